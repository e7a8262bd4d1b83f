// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "generator/settings.h"

class QTimer;

namespace chazhaolan {

class PlatformServices;
class SettingsFields;

// The design the window holds, as one value: the twenty-one settings, the
// file it was opened from or saved to (empty when none), its name (empty when
// the window holds none) and whether the settings differ from the design as
// it was last opened, saved, restored or started.
struct DesignSnapshot {
    TSearchBoxSettings settings;
    QString path;
    QString name;
    bool modified = false;
};

// The design the window holds. A design is the twenty-one settings; the
// window holds one at a time: at start the defaults, with no name, or one
// opened from a file or a ready-made design, saved to a file, or restored
// from the last session. It has a name (its file's name without the ending, or
// the ready-made design's), a file (none for a ready-made design not yet
// saved, and none for the unnamed design), and counts as changed while the
// fields differ from it as it was opened, saved, restored or started.
//
// Nothing the user typed is replaced without a question: every replacement of
// the fields (opening a design, a ready-made one, the defaults, the last
// session) asks first whenever the design held has unsaved changes, named or
// not, and each replacement is one step that undo() takes back, as is a
// change made by the window itself (a dragged box).
//
// Every method that reads or writes a file may throw DesignProblem with the
// whole message for the user; the fields are then as they were.
class DesignSession : public QObject {
    Q_OBJECT
public:
    // `fields` and `services` must outlive the session. The design held at
    // first is what the fields hold now, unnamed and unchanged.
    DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent = nullptr);

    // The design's name; empty when the window holds none.
    QString name() const { return name_; }
    // The file the design was opened from or saved to; empty when none.
    QString path() const { return path_; }
    // Whether the fields differ from the design as it was opened or saved.
    bool isModified() const { return modified_; }
    // The settings as the fields hold them now (read once per change).
    const TSearchBoxSettings &settings() const;
    // The design as one value.
    DesignSnapshot snapshot() const;

    // 打开设计: the user chooses a file; the design held so far is let go
    // (asking first), then the file is read and its design adopted, so a 保存
    // on that same file is what gets loaded.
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
    // 恢复默认设置: once the design held may be let go, the fields get the
    // defaults; the design stays the one held, now differing from its file.
    void restoreDefaults();
    // Whether the design held may be let go: true when it has no unsaved
    // changes, or the user saved them or let them go.
    bool confirmLettingGo();
    // Whether the window may close: a named design with unsaved changes asks
    // as confirmLettingGo() does; the unnamed design is kept by the last
    // session and closes without a question.
    bool confirmClosing();
    // Adopts a design kept from an earlier run (the last session), once the
    // design held may be let go; false when the user kept it. The changed
    // mark compares the kept settings with the kept design's file as it is
    // now (a file that is gone or unreadable: changed); with no file, with
    // the ready-made design of that name, or else the kept mark stands.
    bool adoptRestored(const DesignSnapshot &kept);

    // Puts each text into the field of the setting it names, as one step
    // that undo() takes back (a dragged box's two margins).
    void changeAsOneStep(const std::vector<std::pair<std::string_view, QString>> &texts);
    // Whether there is a step to take back.
    bool canUndo() const { return !undoSteps_.empty(); }
    // Takes back the last step: the design as it was before it.
    void undo();
    // Whether the last change of the fields was such a step (not typing), so
    // that Ctrl+Z in a field takes it back rather than the field's own typing.
    bool lastChangeWasStep() const { return lastChangeWasStep_; }

signals:
    // The name or the changed mark is different: the title must follow.
    void titleChanged();
    // A setting is different (typed, pasted, picked, filled or undone).
    void settingsChanged();
    // Anything of the snapshot is different: a setting, the name, the file
    // or the changed mark.
    void snapshotChanged();
    // Whether undo() has a step to take back.
    void undoAvailable(bool available);

private:
    // What undo() brings back.
    struct Held {
        DesignSnapshot design;
        TSearchBoxSettings baseline;
        bool baselineLost = false;
    };
    Held held() const;
    void restoreHeld(const Held &held);
    void pushUndoStep();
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
    // The settings as the design was opened, saved, restored or started.
    TSearchBoxSettings saved_;
    bool modified_ = false;
    // The design's file could not be read back on a restore: the fields
    // count as changed whatever they hold, until the design is saved or let go.
    bool baselineLost_ = false;
    // Compares the fields with the design once the events of an edit are done.
    QTimer *changeCheck_ = nullptr;
    // Where the file dialogs start: the folder of the last design opened or saved.
    QString folder_;
    // The steps undo() takes back, the last one last; at most kUndoSteps.
    std::vector<Held> undoSteps_;
    bool lastChangeWasStep_ = false;
    // Set while the session itself fills the fields.
    bool filling_ = false;
};

} // namespace chazhaolan
