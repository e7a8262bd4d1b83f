// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "core/kept_sessions.h"

class QFile;
class QLockFile;
class QTimer;

namespace chazhaolan {

class DesignSession;

// The last session: the design the window holds, kept in a file of the
// program's own (never a design file of the user's) so that 恢复上次的设置
// brings back what an earlier run had, after its window was closed or the
// program was ended without warning.
//
// Each run keeps its own file, sessions/<start time>-<pid>-<n>.json in the
// user's data folder (QStandardPaths::AppLocalDataLocation), and holds the
// lock beside it (<...>.lock, see runLock) while it lives. 恢复上次的设置
// brings back the newest file (by the time it was written) of a run that has
// ended: its lock is free. A run's own file and those of runs still open are
// never read back, so nothing a run does since its start touches what it can
// restore. last-session.json in the data folder, kept by earlier versions,
// counts as an ended run's file. At start, ended runs' files beyond the
// newest core::kKeptSessions are removed (never last-session.json). Which
// file is offered, which go and what is written are the design core's rules;
// this keeps its records as files.
//
// A file is a JSON object (UTF-8):
//   "settings"   the design file's object of the twenty-one settings (as
//                saveDesign writes it, read back with the design file checks)
//   "designPath" the file of the design held, "" when none
//   "designStamp" the stamp of that file as the run last read or wrote it
//                ("" when none; absent in files of earlier versions): a
//                restored design asks before 保存设计 writes over a file
//                changed since
//   "designName" the design's name, "" when the window held none
//   "modified"   whether the design had unsaved changes
//   "written"    how many times the run wrote the file (absent in files of
//                earlier versions: 0)
// It is written whole or not at all (QSaveFile), at most a second after the
// first change of the design held since it was last written, and when the
// window closes; nothing is written while nothing changed since the last
// write (a run that changes nothing keeps no file, and so never hides an
// older run's).
//
// Between two writes each change goes at once into the run's journal beside
// the file (<...>.journal, see session_journal.h), appended with one write
// of its own: the system keeps what a process wrote when the process is
// killed, so the last key typed survives the run. A write of the file takes
// the journal in, and the journal goes. Reading a run's file replays its
// journal; a run killed before it first wrote its file has a journal alone.
class LastSession : public QObject {
    Q_OBJECT
public:
    // `session` must outlive the last session. Its changes are watched from
    // now on: the design it holds now is not written. When the newest ended
    // run's design differs from the defaults, note() names the menu entry
    // that brings it back, once the event loop runs.
    explicit LastSession(DesignSession &session, QObject *parent = nullptr);
    ~LastSession() override;

    // The folder of the runs' files.
    static QString folder();
    // The file kept by earlier versions.
    static QString olderFilePath();
    // This run's own file.
    QString filePath() const { return path_; }

    // The file's text for `kept` (its id and time are the file's name and
    // time), its `written`th write; the settings must be valid UTF-8.
    static QByteArray fileText(const core::KeptSession &kept, std::uint64_t written = 0);
    // Reads the file at `path` with the changes of its journal (id and time
    // left empty); a journal alone, without the file, holds the whole
    // session. Throws DesignProblem with a one-line message when the file
    // cannot be read or is not a last session file. A journal that cannot
    // be read, or no longer follows the file, is left out.
    static core::KeptSession read(const QString &path);
    // The journal of the run's file at `path`.
    static QString journalPath(const QString &path);

    // How long the changes pause before the file is written, from now on (a
    // second unless changed; a test sets a shorter delay rather than wait).
    // Changes that go on without a pause are written after five times that.
    void setWriteDelay(int milliseconds);

    // Writes this run's file now if anything changed since the last write
    // (the window closes), then lets the journal go. A write that fails is
    // reported on the error output and leaves the old file and the journal
    // as they were.
    void writeNow();
    // 恢复上次的设置: reads the newest ended run's file, lets the design held
    // go (asking first), then adopts the kept design. A file that is missing
    // or cannot be read changes nothing, is left as it is, and is named in
    // note(). May throw DesignProblem from saving the design held.
    void restore();

signals:
    // A one-line note for the user; empty once the design changes again.
    void note(const QString &text);

private:
    void changed();
    void appendToJournal(const QByteArray &line);
    void showNote(const QString &text);
    // The newest ended run's file, read; nullopt when no run has ended with one.
    std::optional<core::KeptSession> offered() const;

    DesignSession &session_;
    // This run's name (newRunName) and file.
    QString name_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    // What the file and the journal hold together, and how many times the
    // file was written.
    core::KeptSession journaled_;
    std::uint64_t written_ = 0;
    // Whether the journal holds changes the file does not.
    bool unwritten_ = false;
    // The journal, open from the first change after a write of the file
    // (unbuffered: each change is one write of its own); broken after a
    // write failed, until the next write of the file.
    std::unique_ptr<QFile> journal_;
    bool journalBroken_ = false;
    // Fires once, at most this long after the first change since the last write.
    QTimer *writeTimer_ = nullptr;
    QElapsedTimer clock_;
    // When the first change not yet written came (clock_).
    std::optional<qint64> firstUnwritten_;
    int writeDelayMs_ = int(core::kKeptRecordPauseMs);
    bool noteShown_ = false;
};

} // namespace chazhaolan
