// SPDX-License-Identifier: MIT
#include "ui/run_folder.h"

#include <atomic>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "generator/preview_file.h"

namespace chazhaolan {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

QString previewFileIn(const QString &folder)
{
    return folder + u'/' + QString::fromUtf8(kPreviewFileName.data(), qsizetype(kPreviewFileName.size()));
}

// Removes what an ended run left in its folder: the preview file, then the
// folder itself once it is empty. Anything else in it stays, and so does the folder.
void removeRunFolder(const QString &folder)
{
    QFile::remove(previewFileIn(folder));
    QDir().rmdir(folder);
}

} // namespace

QString newRunName()
{
    static std::atomic<int> count{0};
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + u'-' +
           QString::number(QCoreApplication::applicationPid()) + u'-' + QString::number(++count);
}

bool isRunName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8}-[0-9]{9}-[0-9]+-[0-9]+$"));
    return pattern.match(name).hasMatch();
}

std::unique_ptr<QLockFile> runLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // QLockFile takes a lock older than its stale time as stale even while
    // its process lives; with none, only a lock whose process is gone is.
    lock->setStaleLockTime(0);
    return lock;
}

bool runHasEnded(const QString &lockPath)
{
    return runLock(lockPath)->tryLock(0);
}

RunFolder::RunFolder(const QString &cacheFolder)
{
    if (!makeInCacheFolder(cacheFolder))
        makeTemporary();
}

bool RunFolder::makeInCacheFolder(const QString &cacheFolder)
{
    QDir cache(cacheFolder);
    if (!QDir().mkpath(cacheFolder)) {
        problem_ = QStringLiteral("cannot create the folder %1").arg(cacheFolder);
        return false;
    }
    // What ended runs left: their locks, beside their folders, and folders
    // whose lock is gone.
    const QStringList entries = cache.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        const QString run = entry.endsWith(kLockSuffix) ? entry.chopped(kLockSuffix.size()) : entry;
        if (!isRunName(run) || (run == entry && entries.contains(run + kLockSuffix)))
            continue;
        std::unique_ptr<QLockFile> lock = runLock(cache.filePath(run + kLockSuffix));
        if (lock->tryLock(0))
            removeRunFolder(cache.filePath(run));
    }

    const QString name = newRunName();
    lock_ = runLock(cache.filePath(name + kLockSuffix));
    // The lock first: a folder without one is taken for an ended run's.
    if (!lock_->tryLock(0)) {
        problem_ = QStringLiteral("cannot create a lock in the folder %1").arg(cacheFolder);
        lock_.reset();
        return false;
    }
    if (!cache.mkdir(name)) {
        problem_ = QStringLiteral("cannot create a folder in %1").arg(cacheFolder);
        lock_.reset();
        return false;
    }
    path_ = cache.filePath(name);
    return true;
}

void RunFolder::makeTemporary()
{
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/chazhaolan-preview-XXXXXX"));
    if (!temporary.isValid()) {
        problem_ += QStringLiteral("; nor a temporary folder (%1)").arg(temporary.errorString());
        return;
    }
    // Removed as a run folder is, not with whatever else is in it.
    temporary.setAutoRemove(false);
    path_ = temporary.path();
    problem_ += QStringLiteral("; the preview file goes to the temporary folder %1").arg(path_);
}

RunFolder::~RunFolder()
{
    if (!path_.isEmpty())
        removeRunFolder(path_);
    // The lock goes last, once the folder is gone.
    lock_.reset();
}

} // namespace chazhaolan
