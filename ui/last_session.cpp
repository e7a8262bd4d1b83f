// SPDX-License-Identifier: MIT
#include "ui/last_session.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "generator/design_file.h"
#include "generator/utf8.h"
#include "ui/design_io.h"
#include "ui/design_session.h"
#include "ui/run_folder.h"
#include "ui/session_journal.h"
#include "core/words.h"

namespace chazhaolan {

namespace {

// The largest file read back: the settings of a design file and a little more.
constexpr qint64 kMaxFileSize = qint64(kMaxDesignFileSize) + 64 * 1024;

QByteArray jsonString(const QString &text)
{
    // A one-element array's compact text is "[" + the string + "]".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

[[noreturn]] void damaged(const QString &path, const QString &reason)
{
    throw DesignProblem(QStringLiteral("上次的设置无法恢复：文件“%1”%2，已忽略。")
                            .arg(QDir::toNativeSeparators(path), reason));
}

const QString kFileSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kJournalSuffix = QStringLiteral(".journal");

// The id of the file earlier versions kept among the runs' records (no run
// is named so).
const std::string kOlderId = "last-session";

// The kept files as records for the core's rules: each run's file in the
// sessions folder but the run `ownName`'s (its id the run's name, its time
// when the file or its journal was last written; the settings are read only
// from the file offered), and the runs still alive. Locks of ended runs that
// kept no file go on the way (taking a lock and letting it go removes it).
struct SessionFiles {
    std::vector<core::KeptSession> records;
    std::set<std::string> live;
    std::map<std::string, QString> paths;

    void add(const std::string &id, const QFileInfo &file)
    {
        core::KeptSession record;
        record.id = id;
        QDateTime written = file.lastModified();
        const QFileInfo journal(LastSession::journalPath(file.filePath()));
        if (journal.exists() && (!file.exists() || journal.lastModified() > written))
            written = journal.lastModified();
        record.time = double(written.toMSecsSinceEpoch());
        records.push_back(std::move(record));
        paths[id] = file.filePath();
    }
};

SessionFiles sessionFiles(const QString &ownName)
{
    const QDir folder(LastSession::folder());
    QStringList names;
    for (const QString &entry : folder.entryList(QDir::Files)) {
        const QString name = QFileInfo(entry).completeBaseName();
        if ((entry.endsWith(kFileSuffix) || entry.endsWith(kLockSuffix) || entry.endsWith(kJournalSuffix)) &&
            isRunName(name) && name != ownName && !names.contains(name))
            names.append(name);
    }
    SessionFiles files;
    for (const QString &name : names) {
        const QFileInfo file(folder.filePath(name + kFileSuffix));
        if (!runHasEnded(folder.filePath(name + kLockSuffix)))
            files.live.insert(name.toStdString());
        if (file.exists() || QFileInfo::exists(LastSession::journalPath(file.filePath())))
            files.add(name.toStdString(), file);
    }
    return files;
}

} // namespace

LastSession::LastSession(DesignSession &session, QObject *parent)
    : QObject(parent)
    , session_(session)
    , name_(newRunName())
    , writeTimer_(new QTimer(this))
{
    writeTimer_->setSingleShot(true);
    clock_.start();
    connect(writeTimer_, &QTimer::timeout, this, &LastSession::writeNow);
    connect(&session_, &DesignSession::snapshotChanged, this, &LastSession::changed);
    connect(&session_, &DesignSession::noteShown, this, &LastSession::showNote);

    QDir().mkpath(folder());
    path_ = folder() + u'/' + name_ + kFileSuffix;
    lock_ = runLock(folder() + u'/' + name_ + kLockSuffix);
    if (!lock_->tryLock(0))
        qWarning("chazhaolan: cannot lock the session file in %s", qPrintable(folder()));

    // The ended runs' files beyond the newest few go; the file of earlier
    // versions is not among them and stays.
    const SessionFiles files = sessionFiles(name_);
    for (const std::string &id : core::sessionsToPrune(files.records, name_.toStdString(), files.live)) {
        QFile::remove(files.paths.at(id));
        QFile::remove(journalPath(files.paths.at(id)));
    }
    try {
        const std::optional<core::KeptSession> newest = offered();
        // Posted: the window connects to note() once this is made.
        if (newest && core::worthNoting(*newest))
            QMetaObject::invokeMethod(
                this,
                [this] { showNote(QString::fromUtf8(words::kLastSessionKept)); },
                Qt::QueuedConnection);
    } catch (const DesignProblem &) {
        // Named by 恢复上次的设置, not at start.
    }
}

LastSession::~LastSession() = default;

QString LastSession::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/sessions");
}

QString LastSession::olderFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/last-session.json");
}

QString LastSession::journalPath(const QString &path)
{
    QString journal = path;
    if (journal.endsWith(kFileSuffix))
        journal.chop(kFileSuffix.size());
    return journal + kJournalSuffix;
}

QByteArray LastSession::fileText(const core::KeptSession &kept, std::uint64_t written)
{
    std::string settings = designFileText(kept.settings);
    if (!settings.empty() && settings.back() == '\n')
        settings.pop_back();
    QByteArray text = "{\n  \"designName\": " + jsonString(QString::fromStdString(kept.name)) +
                      ",\n  \"designPath\": " + jsonString(QString::fromStdString(kept.file)) +
                      ",\n  \"designStamp\": " + jsonString(QString::fromStdString(kept.fileStamp)) +
                      ",\n  \"modified\": " + (kept.modified ? "true" : "false") +
                      ",\n  \"settings\": ";
    text += QByteArray::fromStdString(settings);
    if (written != 0)
        text += ",\n  \"written\": " + QByteArray::number(qulonglong(written));
    text += "\n}\n";
    return text;
}

namespace {

// The largest journal read back: a few replacements of the largest design.
constexpr qint64 kMaxJournalSize = 4 * kMaxFileSize;

// The journal of the run's file at `path`, as far as it can be read; empty
// when there is none.
QByteArray journalBytes(const QString &path)
{
    QFile journal(LastSession::journalPath(path));
    if (!journal.open(QIODevice::ReadOnly) || journal.size() > kMaxJournalSize)
        return {};
    return journal.read(kMaxJournalSize);
}

core::KeptSession readFile(const QString &path, std::uint64_t &written);

} // namespace

core::KeptSession LastSession::read(const QString &path)
{
    const QByteArray journal = journalBytes(path);
    std::uint64_t written = 0;
    // A run ended before it first wrote its file: the journal follows the
    // design every run starts with.
    core::KeptSession kept = !QFileInfo::exists(path) && journalFollows(journal, 0) ? core::KeptSession()
                                                                                    : readFile(path, written);
    replayJournal(kept, written, journal);
    return kept;
}

namespace {

core::KeptSession readFile(const QString &path, std::uint64_t &written)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        damaged(path, QStringLiteral("是一个文件夹"));
    if (!file.open(QIODevice::ReadOnly))
        damaged(path, QStringLiteral("无法读取（%1）").arg(file.errorString()));
    if (file.size() > kMaxFileSize)
        damaged(path, QStringLiteral("太大"));
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        damaged(path, QStringLiteral("无法读取（%1）").arg(file.errorString()));
    if (!isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        damaged(path, QStringLiteral("不是 UTF-8 编码的文字"));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        damaged(path, QStringLiteral("已损坏"));
    const QJsonObject root = document.object();
    const QJsonValue settings = root.value(QStringLiteral("settings"));
    const QJsonValue designPath = root.value(QStringLiteral("designPath"));
    const QJsonValue designName = root.value(QStringLiteral("designName"));
    const QJsonValue modified = root.value(QStringLiteral("modified"));
    // Files of earlier versions have no stamp and no count of writes.
    const QJsonValue designStamp = root.value(QStringLiteral("designStamp"));
    const QJsonValue writes = root.value(QStringLiteral("written"));
    if (!settings.isObject() || !designPath.isString() || !designName.isString() ||
        !modified.isBool() || !(designStamp.isString() || designStamp.isUndefined()) ||
        !(writes.isUndefined() || (writes.isDouble() && writes.toDouble() >= 1 && writes.toDouble() <= 1e15 &&
                                   writes.toDouble() == double(std::uint64_t(writes.toDouble())))))
        damaged(path, QStringLiteral("已损坏"));
    written = writes.isUndefined() ? 0 : std::uint64_t(writes.toDouble());

    core::KeptSession kept;
    // The settings pass the checks of a design file.
    const QByteArray settingsText = QJsonDocument(settings.toObject()).toJson(QJsonDocument::Compact);
    try {
        kept.settings = parseDesign(std::string_view(settingsText.constData(), std::size_t(settingsText.size())),
                                    path.toStdString());
    } catch (const DesignFileError &) {
        damaged(path, QStringLiteral("中的设置有误"));
    }
    kept.file = designPath.toString().toStdString();
    kept.name = designName.toString().toStdString();
    kept.modified = modified.toBool();
    kept.fileStamp = designStamp.toString().toStdString();
    return kept;
}

} // namespace

void LastSession::showNote(const QString &text)
{
    noteShown_ = !text.isEmpty();
    emit note(text);
}

void LastSession::setWriteDelay(int milliseconds)
{
    writeDelayMs_ = milliseconds;
}

std::optional<core::KeptSession> LastSession::offered() const
{
    SessionFiles files = sessionFiles(name_);
    const QFileInfo older(olderFilePath());
    if (older.exists())
        files.add(kOlderId, older);
    std::optional<core::KeptSession> newest = core::sessionToOffer(files.records, name_.toStdString(), files.live);
    if (!newest)
        return std::nullopt;
    core::KeptSession kept = read(files.paths.at(newest->id));
    kept.id = newest->id;
    kept.time = newest->time;
    return kept;
}

void LastSession::changed()
{
    // Each change goes into the journal as it happens. A key typed changes
    // one field and the changed mark: the line is made of them alone,
    // without a copy of the whole design.
    QByteArray line;
    const core::Changes *changes = session_.changesBeingDrawn();
    if (const std::optional<std::size_t> field = session_.fieldBeingTyped(); field && changes &&
                                                                              changes->fields.size() == 1) {
        line = typingLine(journaled_, changes->fields.front(), session_.core().text(*field), session_.isModified());
    } else if (field) {
        line = typingLine(journaled_, *field, session_.core().text(*field), session_.isModified());
    } else if (std::optional<core::KeptSession> kept =
                   session_.sessionToKeep(name_.toStdString(), double(QDateTime::currentMSecsSinceEpoch()))) {
        line = journalLine(journaled_, *kept);
        journaled_ = std::move(*kept);
    }
    if (!line.isEmpty()) {
        unwritten_ = true;
        appendToJournal(line);
    }
    // Written once the changes pause, and at most a few seconds after the
    // first change not written (the design core's rule); the journal holds
    // each change until then.
    const qint64 now = clock_.elapsed();
    if (!firstUnwritten_)
        firstUnwritten_ = now;
    writeTimer_->start(int(core::keptRecordWait(*firstUnwritten_, now, writeDelayMs_,
                                                std::max<qint64>(writeDelayMs_, core::kKeptRecordLongestWaitMs))));
    if (noteShown_)
        showNote(QString());
}

void LastSession::appendToJournal(const QByteArray &line)
{
    if (journalBroken_)
        return;
    QByteArray bytes;
    if (!journal_) {
        journal_ = std::make_unique<QFile>(journalPath(path_));
        QDir().mkpath(folder());
        if (!journal_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            qWarning("chazhaolan: cannot keep changes in %s: %s", qPrintable(journal_->fileName()),
                     qPrintable(journal_->errorString()));
            journalBroken_ = true;
            journal_.reset();
            return;
        }
        bytes = journalHeader(written_);
    }
    bytes += line;
    if (journal_->write(bytes) == bytes.size())
        return;
    // A line cut short ends the replay: later lines would be lost behind it.
    // The write of the file takes the changes in instead.
    qWarning("chazhaolan: cannot keep changes in %s: %s", qPrintable(journal_->fileName()),
             qPrintable(journal_->errorString()));
    journalBroken_ = true;
    journal_.reset();
}

void LastSession::writeNow()
{
    writeTimer_->stop();
    firstUnwritten_.reset();
    if (!unwritten_)
        return;
    QByteArray text;
    try {
        text = fileText(journaled_, written_ + 1);
    } catch (const std::invalid_argument &error) {
        qWarning("chazhaolan: the last session is not kept: %s", error.what());
        return;
    }
    QDir().mkpath(folder());
    QSaveFile file(path_);
    file.setDirectWriteFallback(false);
    if (!(file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())) {
        // The journal still holds the changes; the next change writes again.
        qWarning("chazhaolan: cannot keep the last session in %s: %s", qPrintable(path_),
                 qPrintable(file.errorString()));
        return;
    }
    // The file holds every change: the journal, which follows the write
    // before, goes (left behind, it is read as out of date).
    ++written_;
    unwritten_ = false;
    journal_.reset();
    journalBroken_ = false;
    QFile::remove(journalPath(path_));
}

void LastSession::restore()
{
    std::optional<core::KeptSession> kept;
    try {
        kept = offered();
    } catch (const DesignProblem &problem) {
        // The kept file could not be read: a note, as at the start.
        showNote(problem.message());
        return;
    }
    session_.restoreSession(kept);
}

} // namespace chazhaolan
