// SPDX-License-Identifier: MIT
#include "ui/design_session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/field_text.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"
#include "generator/whole_file.h"
#include "ui/design_io.h"
#include "ui/platform_services.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

core::Answer toCore(SaveChangesAnswer answer)
{
    // Cancel leaves the switch by break and shares the final return, so a value outside the three
    // enumerators is answered as Cancel too.
    switch (answer) {
    case SaveChangesAnswer::Save:
        return core::Answer::Save;
    case SaveChangesAnswer::Discard:
        return core::Answer::Discard;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return core::Answer::Cancel;
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A design file's stamp: the SHA-256 of its bytes. Unlike a size and a
// modification time it sees every change, also one made within the clock's
// step that keeps the size.
std::string stampOf(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The stamp of the file at `path` as it is now: "" when there is no such
// file; a file that cannot be read, or is larger than a design, has a stamp
// that no design's bytes give.
std::string stampOfFile(const QString &path)
{
    // A folder at `path` fails isFile() as well and so counts as no file.
    if (!QFileInfo(path).isFile())
        return {};
    const WholeFile file = readWholeFile(QFile::encodeName(path).toStdString(), kMaxDesignFileSize);
    // An ordinary stamp is 64 digits from 0-9 and a-f, so the ten letters of "unreadable" can't
    // equal one. The size limit is the one read() uses: a file too large to open is also never
    // hashed here.
    if (file.tooLarge || file.error != 0)
        return "unreadable";
    return stampOf(file.content);
}

} // namespace

DesignSession::DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent)
    : QObject(parent)
    , fields_(fields)
    , services_(services)
{
    // The clock runs before the signals are connected because each edit and colour pick passes its
    // elapsed time to the core.
    clock_.start();
    shownRevision_ = core_.revision();
    // The fields are filled before the connections below exist, so this first filling can't come
    // back to the core as edits.
    fields_.showDesign(core_);
    connect(&fields_, &SettingsFields::edited, this, &DesignSession::edited);
    connect(&fields_, &SettingsFields::colourPicked, this, [this](std::size_t index, const QString &colour) {
        draw(core_.pickColour(index, colour.toStdString(), clock_.elapsed()));
    });
    connect(&fields_, &SettingsFields::left, this, [this] { core_.endTyping(); });
}

void DesignSession::edited(std::size_t index, const core::TextSplice &splice)
{
    // While a command waits for the user, the record shows the field the
    // design again.
    const bool typing = !core_.busy();
    // When a command is waiting, typedField_ stays empty, so slots asking fieldBeingTyped() don't
    // take the restored text for a key typed.
    const core::Changes changes = core_.edit(index, splice, clock_.elapsed());
    if (typing)
        typedField_ = index;
    draw(changes);
    // The mark covers just the signals draw() emits directly; a slot connected through a queue
    // would run after it is cleared.
    typedField_.reset();
}

void DesignSession::draw(const core::Changes &changes)
{
    // Texts and colours reach the fields before a signal goes out, so a slot that reads a field
    // finds its new state.
    for (const core::FieldChange &change : changes.show)
        fields_.show(change);
    for (const std::size_t field : changes.paint)
        fields_.paint(field);
    // Without a file folder_ keeps its old value, which lets startFolder() still offer the last
    // design's folder after an unnamed design takes over.
    if (!core_.file().empty())
        folder_ = QFileInfo(path()).absolutePath();
    // This points at the caller's record, which drive() replaces with the next request. Slots may
    // read it during the signals but must not keep the pointer.
    drawing_ = &changes;
    if (changes.title)
        emit titleChanged();
    if (!changes.fields.empty())
        emit settingsChanged(changes);
    // Anything the kept session holds (a file's stamp among it) counts.
    if (core_.revision() != shownRevision_) {
        // The revision is noted before the signal, so a slot that leads to another draw() doesn't
        // announce the same revision twice.
        shownRevision_ = core_.revision();
        emit snapshotChanged();
    }
    drawing_ = nullptr;
    // By now changesBeingDrawn() gives null again; a slot that needs the record has to use one of
    // the signals above.
    emit stateChanged();
}

QString DesignSession::startFolder() const
{
    if (!core_.file().empty())
        return QFileInfo(path()).absolutePath();
    if (!folder_.isEmpty())
        return folder_;
    // No design opened or saved yet: the user's documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool DesignSession::drive(core::Request request)
{
    using Kind = core::Request::Kind;
    // Each pass draws what the last answer changed, then ends the command or carries out the next
    // request. A WriteFile request, for example, is answered with fileWritten() or
    // fileNotWritten(), and the request either one returns starts the next pass.
    for (;;) {
        draw(request.changes);
        if (request.kind == Kind::Done) {
            return request.succeeded;
        }
        // This throw lies outside the try block, so abandon() is called only for errors raised
        // while a request is being carried out.
        if (request.kind == Kind::ShowError)
            throw DesignProblem(fromUtf8(request.text));
        if (request.kind == Kind::ShowNote) {
            emit noteShown(fromUtf8(request.text));
            return false;
        }
        try {
            request = carryOut(request);
        } catch (...) {
            // The command ends here (the error goes to the error box): the
            // core waits for no answer.
            draw(core_.abandon().changes);
            throw;
        }
    }
}

core::Request DesignSession::carryOut(const core::Request &request)
{
    using Kind = core::Request::Kind;
    switch (request.kind) {
    case Kind::Ask:
        return core_.answer(toCore(services_.askToSaveChanges(fromUtf8(request.text))));
    case Kind::ChooseFileToOpen:
        return choose(services_.chooseDesignToOpen(startFolder()));
    case Kind::ChooseFileToSave:
        // The design's own file, or its name in the folder to start in.
        return choose(services_.chooseDesignToSave(
            request.file.empty() ? startFolder() + u'/' + fromUtf8(request.name) : fromUtf8(request.file)));
    case Kind::ReadFile:
        return read(fromUtf8(request.file));
    case Kind::WriteFile:
        return write(request);
    case Kind::StampFile:
        return core_.fileStamped(stampOfFile(fromUtf8(request.file)));
    case Kind::AskToOverwrite:
        // The yes/no question uses the same answer channel as the save question: yes is sent as
        // Save, no as Cancel, and Discard is not sent from here.
        return core_.answer(services_.askToOverwrite(fromUtf8(request.text)) ? core::Answer::Save
                                                                              : core::Answer::Cancel);
    // drive() returns or throws on these three kinds before it calls this method.
    case Kind::Done:
    case Kind::ShowError:
    case Kind::ShowNote:
        break;
    }
    return request;
}

core::Request DesignSession::choose(const std::optional<QString> &chosen)
{
    if (!chosen)
        return core_.cancelled();
    // The path is made absolute, so a later change of the current directory doesn't alter which
    // file it means. "/home/u/a.json" gives the core that path and the name "a.json".
    const QFileInfo file(*chosen);
    return core_.fileChosen(file.absoluteFilePath().toStdString(), file.fileName().toStdString());
}

core::Request DesignSession::read(const QString &path)
{
    // Messages name the whole path, as the system writes it.
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    const WholeFile file = readWholeFile(QFile::encodeName(path).toStdString(), kMaxDesignFileSize);
    using Reason = DesignFileError::Reason;
    if (file.tooLarge)
        return core_.fileUnreadable(designReadMessage(DesignFileError(Reason::TooLarge, path.toStdString()), shown));
    if (file.error != 0)
        return core_.fileUnreadable(
            designReadMessage(DesignFileError(Reason::CannotRead, path.toStdString(), {}, 0, file.error), shown));
    // The stamp comes from the same bytes the core receives, not from a second read, so it can't
    // describe a version written in between.
    return core_.fileRead(file.content, shown, stampOf(file.content));
}

core::Request DesignSession::write(const core::Request &request)
{
    // A write problem becomes an answer and the core decides what follows; another exception
    // passes on to drive(), which abandons the command.
    try {
        saveDesign(fromUtf8(request.file), request.bytes);
    } catch (const DesignWriteProblem &problem) {
        return core_.fileNotWritten(QDir::toNativeSeparators(fromUtf8(request.file)).toStdString(),
                                    problem.reason().toStdString(), problem.fileWasThere());
    }
    // Stamping the bytes handed to saveDesign(), not the file read back, means a change made right
    // after the save still gives a different stamp later.
    return core_.fileWritten(stampOf(request.bytes));
}

bool DesignSession::open()
{
    return drive(core_.open());
}

bool DesignSession::openFile(const QString &path)
{
    // Builds the same path and name pair as choose(), with no dialog before it.
    const QFileInfo file(path);
    return drive(core_.openFile(file.absoluteFilePath().toStdString(), file.fileName().toStdString()));
}

bool DesignSession::openReadyMade(std::size_t index)
{
    return drive(core_.openReadyMade(index));
}

bool DesignSession::save()
{
    return drive(core_.save());
}

bool DesignSession::saveAs()
{
    return drive(core_.saveAs());
}

bool DesignSession::restoreDefaults()
{
    return drive(core_.restoreDefaults());
}

bool DesignSession::restoreSession(const std::optional<core::KeptSession> &kept)
{
    return drive(core_.restoreSession(kept));
}

bool DesignSession::confirmClosing()
{
    return drive(core_.close());
}

void DesignSession::fill(const TSearchBoxSettings &settings)
{
    if (core_.busy())
        return;
    // Pairs each position in kSettings with that setting's text. They go to the core in one call,
    // since separate calls would not form a single undo step.
    std::vector<std::pair<std::size_t, std::string>> texts;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        texts.emplace_back(i, settings.*kSettings[i].member);
    draw(core_.changeAsOneStep(texts));
}

void DesignSession::moveBox(double dx, double dy)
{
    const core::Changes changes = core_.moveBox(dx, dy, clock_.elapsed());
    // A move that changes nothing is not drawn, so it doesn't emit stateChanged either.
    if (!changes.empty())
        draw(changes);
}

void DesignSession::undo()
{
    draw(core_.undo());
}

void DesignSession::redo()
{
    draw(core_.redo());
}

PreviewRun DesignSession::preview()
{
    core::PreviewResult result = core_.preview();
    // The changes are drawn before the result is moved from. An error of a later step is not
    // thrown here: it travels in the run until the caller uses rethrowError(), after showing the
    // page that was written.
    draw(result.changes);
    PreviewRun run = std::move(result);
    return run;
}

} // namespace chazhaolan
