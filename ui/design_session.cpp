// SPDX-License-Identifier: MIT
#include "ui/design_session.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "ui/design_io.h"
#include "ui/platform_services.h"
#include "ui/settings_fields.h"
#include "core/words.h"

namespace chazhaolan {

namespace {

// How many steps undo() can take back; the oldest go first.
constexpr std::size_t kUndoSteps = 50;

} // namespace

DesignSession::DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent)
    : QObject(parent)
    , fields_(fields)
    , services_(services)
    , saved_(fields.read())
    , changeCheck_(new QTimer(this))
{
    changeCheck_->setSingleShot(true);
    changeCheck_->setInterval(0);
    connect(changeCheck_, &QTimer::timeout, this, &DesignSession::checkForChanges);
    connect(&fields_, &SettingsFields::changed, this, &DesignSession::settingChanged);
}

const TSearchBoxSettings &DesignSession::settings() const
{
    return fields_.read();
}

DesignSnapshot DesignSession::snapshot() const
{
    return {fields_.read(), path_, name_, modified_};
}

void DesignSession::holdDesign(const QString &path, const QString &name,
                               const TSearchBoxSettings &saved)
{
    path_ = path;
    name_ = name;
    saved_ = saved;
    modified_ = false;
    baselineLost_ = false;
    if (!path.isEmpty())
        folder_ = QFileInfo(path).absolutePath();
    emit titleChanged();
    emit snapshotChanged();
}

DesignSession::Held DesignSession::held() const
{
    return {snapshot(), saved_, baselineLost_};
}

void DesignSession::restoreHeld(const Held &held)
{
    filling_ = true;
    fields_.fill(held.design.settings);
    filling_ = false;
    path_ = held.design.path;
    name_ = held.design.name;
    saved_ = held.baseline;
    baselineLost_ = held.baselineLost;
    modified_ = hasUnsavedChanges();
    emit titleChanged();
    emit snapshotChanged();
}

void DesignSession::pushUndoStep()
{
    if (undoSteps_.size() == kUndoSteps)
        undoSteps_.erase(undoSteps_.begin());
    undoSteps_.push_back(held());
    lastChangeWasStep_ = true;
    emit undoAvailable(true);
}

void DesignSession::undo()
{
    if (undoSteps_.empty())
        return;
    const Held previous = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    restoreHeld(previous);
    lastChangeWasStep_ = !undoSteps_.empty();
    if (undoSteps_.empty())
        emit undoAvailable(false);
}

void DesignSession::changeAsOneStep(const std::vector<std::pair<std::string_view, QString>> &texts)
{
    pushUndoStep();
    filling_ = true;
    for (const auto &[name, text] : texts)
        fields_.setText(name, text);
    filling_ = false;
}

void DesignSession::adopt(const TSearchBoxSettings &settings, const QString &path,
                          const QString &name)
{
    pushUndoStep();
    filling_ = true;
    fields_.fill(settings);
    filling_ = false;
    // As the fields hold it: a one-line field keeps a setting's first line only.
    holdDesign(path, name, fields_.read());
}

void DesignSession::write(const QString &path)
{
    const TSearchBoxSettings settings = fields_.read();
    saveDesign(path, settings);
    holdDesign(path, designNameOf(path), settings);
}

void DesignSession::settingChanged()
{
    // Typed by the user: Ctrl+Z is the field's own from now on.
    if (!filling_)
        lastChangeWasStep_ = false;
    // The comparison waits until the edit's events are done, so a paste is
    // compared once.
    changeCheck_->start();
    emit settingsChanged();
    emit snapshotChanged();
}

void DesignSession::checkForChanges()
{
    const bool modified = hasUnsavedChanges();
    if (modified != modified_) {
        modified_ = modified;
        emit titleChanged();
        emit snapshotChanged();
    }
}

bool DesignSession::hasUnsavedChanges() const
{
    return baselineLost_ || fields_.read() != saved_;
}

bool DesignSession::adoptRestored(const DesignSnapshot &kept)
{
    if (!confirmLettingGo())
        return false;
    // What the design's file holds now: the baseline the changed mark compares with.
    std::optional<TSearchBoxSettings> baseline;
    try {
        if (!kept.path.isEmpty()) {
            baseline = loadDesign(kept.path);
        } else {
            for (const ReadyMadeDesign &design : kReadyMadeDesigns) {
                if (QString::fromUtf8(design.name) == kept.name)
                    baseline = loadDesign(readyMadeDesignPath(design), kept.name);
            }
        }
    } catch (const DesignProblem &) {
        // The file is gone or damaged: the restored settings differ from it.
        baseline.reset();
    }
    pushUndoStep();
    filling_ = true;
    if (baseline) {
        // As the fields would hold it: a one-line field keeps a setting's first line only.
        fields_.fill(*baseline);
        baseline = fields_.read();
    }
    fields_.fill(kept.settings);
    filling_ = false;
    const bool unnamedAndChanged = kept.name.isEmpty() && kept.modified;
    holdDesign(kept.path, kept.name, baseline ? *baseline : fields_.read());
    // A file that is gone differs from whatever the fields hold; so does the
    // unnamed design that was changed when it was kept (from the defaults or
    // whatever the run started with).
    baselineLost_ = (!baseline && (kept.modified || !kept.path.isEmpty())) || unnamedAndChanged;
    checkForChanges();
    return true;
}

bool DesignSession::confirmLettingGo()
{
    if (!hasUnsavedChanges())
        return true;
    switch (services_.askToSaveChanges(name_)) {
    case SaveChangesAnswer::Save:
        return save();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool DesignSession::confirmClosing()
{
    return name_.isEmpty() || confirmLettingGo();
}

QString DesignSession::startFolder() const
{
    if (!folder_.isEmpty())
        return folder_;
    // No design opened or saved yet: the user's documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void DesignSession::open()
{
    const std::optional<QString> chosen = services_.chooseDesignToOpen(startFolder());
    if (!chosen)
        return;
    // The question first, then the file: a 保存 onto the chosen file is what
    // gets loaded. A file that cannot be opened then changes nothing.
    if (!confirmLettingGo())
        return;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const TSearchBoxSettings settings = loadDesign(path);
    adopt(settings, path, designNameOf(path));
}

void DesignSession::openFile(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    adopt(loadDesign(file), file, designNameOf(file));
}

void DesignSession::openReadyMade(std::size_t index)
{
    const ReadyMadeDesign &design = kReadyMadeDesigns[index];
    const QString name = QString::fromUtf8(design.name);
    // Not tied to a file: 保存设计 asks where to save it.
    if (!confirmLettingGo())
        return;
    adopt(loadDesign(readyMadeDesignPath(design), name), QString(), name);
}

bool DesignSession::save()
{
    if (path_.isEmpty())
        return saveAs();
    write(path_);
    return true;
}

bool DesignSession::saveAs()
{
    const QString suggested =
        !path_.isEmpty()
            ? path_
            : startFolder() + u'/' + (name_.isEmpty() ? QString::fromUtf8(words::kUnnamedDesign) : name_) +
                  kDesignFileEnding;
    const std::optional<QString> path = services_.chooseDesignToSave(suggested);
    if (!path)
        return false;
    write(QFileInfo(*path).absoluteFilePath());
    return true;
}

void DesignSession::restoreDefaults()
{
    if (!confirmLettingGo())
        return;
    pushUndoStep();
    filling_ = true;
    fields_.fill(TSearchBoxSettings());
    filling_ = false;
}

} // namespace chazhaolan
