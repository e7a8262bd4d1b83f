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

namespace chazhaolan {

DesignSession::DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent)
    : QObject(parent)
    , fields_(fields)
    , services_(services)
    , changeCheck_(new QTimer(this))
{
    changeCheck_->setSingleShot(true);
    changeCheck_->setInterval(0);
    connect(changeCheck_, &QTimer::timeout, this, &DesignSession::checkForChanges);
    connect(&fields_, &SettingsFields::changed, this, &DesignSession::settingChanged);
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
}

void DesignSession::adopt(const TSearchBoxSettings &settings, const QString &path,
                          const QString &name)
{
    fields_.fill(settings);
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
    // Without a design there is nothing to compare with. The comparison
    // waits until the edit's events are done, so a paste is compared once.
    if (!name_.isEmpty())
        changeCheck_->start();
}

void DesignSession::checkForChanges()
{
    const bool modified = hasUnsavedChanges();
    if (modified != modified_) {
        modified_ = modified;
        emit titleChanged();
    }
}

bool DesignSession::hasUnsavedChanges() const
{
    return !name_.isEmpty() && (baselineLost_ || fields_.read() != saved_);
}

void DesignSession::adoptRestored(const TSearchBoxSettings &settings, const QString &path,
                                  const QString &name, bool wasModified)
{
    // What the design's file holds now: the baseline the changed mark compares with.
    std::optional<TSearchBoxSettings> baseline;
    try {
        if (!path.isEmpty()) {
            baseline = loadDesign(path);
        } else {
            for (const ReadyMadeDesign &design : kReadyMadeDesigns) {
                if (QString::fromUtf8(design.name) == name)
                    baseline = loadDesign(readyMadeDesignPath(design), name);
            }
        }
    } catch (const DesignProblem &) {
        // The file is gone or damaged: the restored settings differ from it.
        baseline.reset();
    }
    if (baseline) {
        // As the fields would hold it: a one-line field keeps a setting's first line only.
        fields_.fill(*baseline);
        baseline = fields_.read();
    }
    fields_.fill(settings);
    holdDesign(path, name, baseline ? *baseline : fields_.read());
    if (name.isEmpty())
        return;
    // A file that is gone differs from whatever the fields hold.
    baselineLost_ = !baseline && (wasModified || !path.isEmpty());
    checkForChanges();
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
    // Read first: a file that cannot be opened changes nothing and asks nothing.
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const TSearchBoxSettings settings = loadDesign(path);
    if (confirmLettingGo())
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
    const TSearchBoxSettings settings = loadDesign(readyMadeDesignPath(design), name);
    // Not tied to a file: 保存设计 asks where to save it.
    if (confirmLettingGo())
        adopt(settings, QString(), name);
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
            : startFolder() + u'/' + (name_.isEmpty() ? QStringLiteral("我的设计") : name_) +
                  QStringLiteral(".json");
    const std::optional<QString> path = services_.chooseDesignToSave(suggested);
    if (!path)
        return false;
    write(QFileInfo(*path).absoluteFilePath());
    return true;
}

void DesignSession::restoreDefaults()
{
    fields_.fill(TSearchBoxSettings());
}

} // namespace chazhaolan
