// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "generator/settings.h"

class QTimer;

namespace chazhaolan {

class DesignSession;
class SettingsFields;

// The last session: the window's settings, kept in a file of the program's
// own (never a design file of the user's) so that 恢复上次的设置 brings them
// back after the window was closed or the program was ended without warning.
//
// The file, last-session.json in the user's data folder
// (QStandardPaths::AppLocalDataLocation), is a JSON object (UTF-8):
//   "settings"   the design file's object of the twenty-one settings (as
//                saveDesign writes it, read back with the design file checks)
//   "designPath" the file of the design held, "" when none
//   "designName" the design's name, "" when the window held none
//   "modified"   whether the design had unsaved changes
// It is written whole or not at all (QSaveFile), at most two seconds after
// the first change since it was last written, and when the window closes;
// nothing is written while nothing changed since the last write.
class LastSession : public QObject {
    Q_OBJECT
public:
    // What the file keeps.
    struct Kept {
        TSearchBoxSettings settings;
        QString designPath;
        QString designName;
        bool modified = false;
    };

    // `fields` and `session` must outlive the last session. Changes are
    // watched from now on: the settings the fields hold now are not written.
    LastSession(SettingsFields &fields, DesignSession &session, QObject *parent = nullptr);

    // Where the file is kept.
    static QString filePath();
    // The file's text for `kept`; the settings must be valid UTF-8.
    static QByteArray fileText(const Kept &kept);
    // Reads the file at `path`. Throws DesignProblem with a one-line message
    // when it cannot be read or is not a last session file.
    static Kept read(const QString &path);

    // Writes the file now if anything changed since the last write (the
    // window closes). A write that fails is reported on the error output and
    // leaves the old file as it was.
    void writeNow();
    // 恢复上次的设置: reads the file, lets the design held go (asking first),
    // then adopts the kept settings as the kept design. A file that is
    // missing or cannot be read changes nothing and is named in note().
    // May throw DesignProblem from saving the design held.
    void restore();

signals:
    // A one-line note for the user; empty once the fields change again.
    void note(const QString &text);

private:
    void changed();

    SettingsFields &fields_;
    DesignSession &session_;
    // Fires once, at most this long after the first change since the last write.
    QTimer *writeTimer_ = nullptr;
    bool dirty_ = false;
    bool noteShown_ = false;
    // The text last written, or read back by a restore.
    QByteArray written_;
};

} // namespace chazhaolan
