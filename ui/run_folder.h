// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace chazhaolan {

// A name for something of this run's own (its folder, its session file):
// <UTC start time>-<process id>-<n>, n counting such names within the process.
QString newRunName();
// Whether `name` is a name newRunName() gives.
bool isRunName(const QString &name);
// The lock of a run at `path`, held while the run lives: it has no stale
// time, so a live run's lock is never taken as stale however old it is;
// a lock whose process is gone is (QLockFile checks the process id).
std::unique_ptr<QLockFile> runLock(const QString &path);
// Whether the run that held the lock at `path` has ended (closed or killed):
// its lock could be taken. It is let go again at once, which removes it.
bool runHasEnded(const QString &lockPath);

// The folder of one run of the program, where its preview file goes: a
// folder of its own in the cache folder, so that runs at the same time never
// share a preview file and the folder the program was started in is never
// written to.
//
// In the cache folder each run has the folder <start time>-<pid>-<n> and
// beside it the lock <start time>-<pid>-<n>.lock, held while the run lives
// (QLockFile with no stale time: a live run's lock is never taken as stale,
// however old; a lock whose process is gone is). A new run takes the locks
// of ended runs (closed, or killed) and removes what they left: the
// preview file, then the empty folder (never anything else), then the lock.
//
// When the cache folder cannot be made or used, the run's folder is a
// private temporary folder (QTemporaryDir, in the system's temporary
// folder) instead, and problem() says so.
class RunFolder {
public:
    // Makes this run's folder in `cacheFolder` (the user's, cacheFolder()).
    explicit RunFolder(const QString &cacheFolder);
    // Removes the preview file from the run's folder, the folder once empty,
    // then the lock.
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    // The run's folder; empty when not even a temporary folder could be made.
    QString path() const { return path_; }
    // One line on why the cache folder is not used, naming the folder used
    // instead; empty when the cache folder is used.
    QString problem() const { return problem_; }

private:
    bool makeInCacheFolder(const QString &cacheFolder);
    void makeTemporary();

    QString path_;
    QString problem_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace chazhaolan
