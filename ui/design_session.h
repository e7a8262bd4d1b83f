// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "core/design_core.h"
#include "generator/settings.h"

namespace chazhaolan {

class PlatformServices;
class SettingsFields;

// The design the window holds: the design core, shown by the settings fields
// and told of every edit made in them, its commands carried out with the
// desktop's boxes and dialogs. What a design is, what asks and what each
// answer does, and what undo and redo take back are the core's; this is the
// window's side of it: the question box, the file dialogs (starting in the
// design's folder, else the folder of the design last opened or saved, else
// the user's documents), reading and writing the files by path, and the
// files' stamps (a SHA-256 of the bytes read, written or found), with which
// the core sees a file another program changed before 保存设计 writes over it.
//
// Every command runs to its end before it returns: the boxes are modal.
// While one waits for the user, no other command, undo or redo acts, and an
// edit made meanwhile is put back. However a box or a dialog ends (a button,
// Esc, its title bar's close, an error on the way), the core hears an answer:
// a command never stays waiting. A command the user must hear of failing
// throws DesignProblem with the whole message; the design is then as the
// core left it (as it was, for a file that could not be opened).
class DesignSession : public QObject {
    Q_OBJECT
public:
    // `fields` and `services` must outlive the session. The design held at
    // first has every setting at its default, unnamed and unchanged; the
    // fields show it from now on.
    DesignSession(SettingsFields &fields, PlatformServices &services, QObject *parent = nullptr);

    const core::DesignCore &core() const { return core_; }

    // The design's name; empty when the window holds none.
    QString name() const { return QString::fromStdString(core_.name()); }
    // The file the design was opened from or saved to; empty when none.
    QString path() const { return QString::fromStdString(core_.file()); }
    bool isModified() const { return core_.modified(); }
    const TSearchBoxSettings &settings() const { return core_.settings(); }
    // Whether a command waits for the user.
    bool busy() const { return core_.busy(); }
    // While the signals of a key typed (or text pasted or dropped) in a
    // field are emitted, the setting of that field: only its text and the
    // changed mark differ. Nothing otherwise.
    std::optional<std::size_t> fieldBeingTyped() const { return typedField_; }
    // While the signals of a change are emitted, its record; null otherwise.
    const core::Changes *changesBeingDrawn() const { return drawing_; }

    // The commands; each gives whether it did its work (the user cancelled,
    // or the design held was kept: not).
    bool open();                                       // 打开设计
    bool openFile(const QString &path);                // a file named at start, without asking
    bool openReadyMade(std::size_t index);             // 模板 (core::readyMadeDesigns())
    bool save();                                       // 保存设计
    bool saveAs();                                     // 设计另存为
    bool restoreDefaults();                            // 恢复默认设置
    // 恢复上次的设置 of the record offered (none: the note says so).
    bool restoreSession(const std::optional<core::KeptSession> &kept);
    // Whether the window may close: a named design with unsaved changes asks first.
    bool confirmClosing();

    // Puts `settings` into every field as one step that undo takes back,
    // the colour fields in their start colours.
    void fill(const TSearchBoxSettings &settings);
    // The user moved the floating box `dx` page pixels to the right and `dy`
    // down (a drag let go, an arrow key): the core's move of its margins
    // (core::DesignCore::moveBox), shown in their fields.
    void moveBox(double dx, double dy);

    // The record the last session keeps when anything changed since the
    // last one (core::DesignCore::sessionToKeep).
    std::optional<core::KeptSession> sessionToKeep(const std::string &id, double time)
    {
        return core_.sessionToKeep(id, time);
    }

    bool canUndo() const { return core_.canUndo(); }
    bool canRedo() const { return core_.canRedo(); }
    bool canChoose(core::MenuEnabled when) const { return core_.canChoose(when); }
    void undo();
    void redo();

    // 调试效果 over the design: an address made whole goes into its field.
    PreviewRun preview();
    const std::string &searchBoxBuffer() const { return core_.searchBoxBuffer(); }
    // 提取代码's combined code. Throws EConvertError as the core does.
    const std::string &combineCode() { return core_.combineCode(); }

signals:
    // The title (name and changed mark) is different.
    void titleChanged();
    // Settings are different (typed, pasted, picked, replaced, undone):
    // `changes` is the record of what changed.
    void settingsChanged(const core::Changes &changes);
    // Anything of the design is different: a setting, the name, the file
    // or the changed mark.
    void snapshotChanged();
    // After every change and every step of a command: what may be chosen
    // (undo, redo, anything at all while a command waits) may differ.
    void stateChanged();
    // A command ended with a one-line note for the user, not an error.
    void noteShown(const QString &text);

private:
    bool drive(core::Request request);
    // Carries out `request` (one that waits for the window); the core's next request.
    core::Request carryOut(const core::Request &request);
    core::Request choose(const std::optional<QString> &chosen);
    core::Request read(const QString &path);
    core::Request write(const core::Request &request);
    void edited(std::size_t index, const core::TextSplice &splice);
    // Shows what `changes` says changed, and tells of it.
    void draw(const core::Changes &changes);
    QString startFolder() const;

    core::DesignCore core_;
    SettingsFields &fields_;
    PlatformServices &services_;
    // The clock of the typing: one step until a pause.
    QElapsedTimer clock_;
    // The folder of the design last opened or saved.
    QString folder_;
    std::optional<std::size_t> typedField_;
    // The record being drawn now.
    const core::Changes *drawing_ = nullptr;
    std::uint64_t shownRevision_ = 0;
};

} // namespace chazhaolan
