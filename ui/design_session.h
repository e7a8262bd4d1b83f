// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <QObject>
#include <QString>

#include "generator/settings.h"

class QTimer;

namespace chazhaolan {

class PlatformServices;
class SettingsFields;

// The design the window holds. A design is the twenty-one settings; the
// window holds one at a time: none at start (the defaults, no name), or one
// opened from a file or a ready-made design, or saved to a file. It has a
// name (the file's name without ".json", or the ready-made design's), a file
// (none for a ready-made design not yet saved), and counts as changed while
// the fields differ from it as it was opened or last saved. Letting a named
// design with unsaved changes go (closing the window, opening another design)
// asks whether to save it first.
//
// Every method that reads or writes a file may throw DesignProblem with the
// whole message for the user; the fields are then as they were.
class DesignSession : public QObject {
    Q_OBJECT
public:
    // `fields` and `services` must outlive the session.
    DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent = nullptr);

    // The design's name; empty when the window holds none.
    QString name() const { return name_; }
    // The file the design was opened from or saved to; empty when none.
    QString path() const { return path_; }
    // Whether the fields differ from the design as it was opened or saved.
    bool isModified() const { return modified_; }

    // 打开设计: the user chooses a file; it is read, then the design held so
    // far is let go (asking first), then the file's design is adopted.
    void open();
    // Adopts the design file at `path` without asking (a file named at start).
    void openFile(const QString &path);
    // Reads the ready-made design `index` of kReadyMadeDesigns and adopts it,
    // not tied to a file, once the design held so far may be let go.
    void openReadyMade(std::size_t index);
    // 保存设计: into the design's file, or where the user chooses when it has
    // none. False when nothing was saved (the user cancelled).
    bool save();
    // 设计另存为: where the user chooses. False when the user cancelled.
    bool saveAs();
    // 恢复默认设置: the fields get the defaults; the design stays the one held,
    // now differing from its file.
    void restoreDefaults();
    // Whether the design held may be let go: true when it has no unsaved
    // changes, or the user saved them or let them go.
    bool confirmLettingGo();
    // Adopts settings kept from an earlier run (the last session) as the
    // design called `name` from the file at `path` (both may be empty). The
    // changed mark compares them with that file as it is now (a file that is
    // gone or unreadable: changed); with no file, with the ready-made design
    // of that name, or else `wasModified` (the mark as it was kept) stands.
    void adoptRestored(const TSearchBoxSettings &settings, const QString &path,
                       const QString &name, bool wasModified);

signals:
    // The name or the changed mark is different: the title must follow.
    void titleChanged();

private:
    void adopt(const TSearchBoxSettings &settings, const QString &path, const QString &name);
    void write(const QString &path);
    void holdDesign(const QString &path, const QString &name, const TSearchBoxSettings &saved);
    void settingChanged();
    void checkForChanges();
    bool hasUnsavedChanges() const;
    QString startFolder() const;

    SettingsFields &fields_;
    PlatformServices &services_;
    QString path_;
    QString name_;
    // The settings as the design was opened or last saved.
    TSearchBoxSettings saved_;
    bool modified_ = false;
    // The design's file could not be read back on a restore: the fields
    // count as changed whatever they hold, until the design is saved or let go.
    bool baselineLost_ = false;
    // Compares the fields with the design once the events of an edit are done.
    QTimer *changeCheck_ = nullptr;
    // Where the file dialogs start: the folder of the last design opened or saved.
    QString folder_;
};

} // namespace chazhaolan
