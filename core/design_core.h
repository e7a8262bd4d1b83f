// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/changes.h"
#include "core/design_history.h"
#include "core/field_units.h"
#include "core/file_menu.h"
#include "core/kept_sessions.h"
#include "generator/commands.h"
#include "generator/settings.h"

namespace chazhaolan::core {

// The user's answer when a design with unsaved changes is about to be let go:
// save it first, let the changes go, or keep it as it is.
enum class Answer { Save, Discard, Cancel };

// What a command needs of its front before it can go on: the front does it
// and tells the core the outcome through the method named in each kind. The
// window does each at once (its boxes are modal); the page awaits each.
struct Request {
    enum class Kind {
        // The command is over: `succeeded` says whether it did its work (a
        // save that was cancelled or failed, a question answered 取消: not).
        Done,
        // Ask `text` with 保存, 不保存 and 取消; then answer().
        Ask,
        // The open dialog for a design file, near `file` (the design's file,
        // if any); then fileChosen() or cancelled().
        ChooseFileToOpen,
        // The save dialog offering the file name `name`, near `file`; then
        // fileChosen() or cancelled().
        ChooseFileToSave,
        // Read the file `file` (`name` is how messages name it); then
        // fileRead() with its bytes, or fileUnreadable() with the message.
        ReadFile,
        // Write `bytes` into the file `file` whole or not at all (no file: a
        // download named `name`); then fileWritten() or fileNotWritten().
        WriteFile,
        // Show `text` in the error box; the command is over, not succeeded.
        ShowError,
        // Show `text` as the one-line note (nothing went wrong and nothing
        // changed: there was nothing to do); the command is over, not
        // succeeded.
        ShowNote,
        // Tell the stamp of the file `file` as it is now, the same kind of
        // stamp the front gave when it read or wrote it (`name` is how
        // messages name it); then fileStamped(), with "" when the file is
        // gone, or fileNotWritable() when the front may not write it.
        StampFile,
        // Ask `text` with 保存 and 取消 (the file changed or went since it was
        // read or written); then answer() with Save or Cancel.
        AskToOverwrite,
    };
    Kind kind = Kind::Done;
    bool succeeded = true;
    std::string text;
    std::string file;
    std::string name;
    std::string bytes;
    // What the step that gave this request changed (a design replaced, the
    // name, the file or the changed mark), for the front to draw.
    Changes changes;
};

// 调试效果's run, with what it changed: an address normalised into its field.
struct PreviewResult : PreviewRun {
    Changes changes;
};

// The name of a request's kind, as the page and the scenarios' logs write
// it ("done", "askToOverwrite", ...).
std::string_view requestKindName(Request::Kind kind);

// The design a front holds and everything it does with it, written once for
// every front: the twenty-one settings as the fields hold them, the design's
// name and file, its baseline and changed mark, undo and redo over the whole
// design, which replacements ask and what each answer does, and what the
// kept session writes. The fronts show it and report to it.
//
// While a command waits for its front (busy()), no other command, undo,
// redo, move of the box, preview or edit acts: each is refused and changes
// nothing (a refused edit's field is in the record's `show`, to be shown
// again).
//
// Every call that changes anything returns the record of what it changed
// (Changes); a front draws from it.
class DesignCore {
public:
    // Every setting at its default; unnamed, with no file, unchanged.
    DesignCore();

    // ---- the design
    const TSearchBoxSettings &settings() const { return settings_; }
    const std::string &text(std::size_t field) const;
    const std::string &name() const { return held_.name; }
    const std::string &file() const { return held_.file; }
    bool modified() const { return modified_; }
    // The window's title: "name*" and " - " before the caption while a
    // design is named, the caption alone otherwise.
    std::string title() const;
    // Grows with every change of the settings, the name, the file or the
    // changed mark: a view compares it to know whether to draw again.
    std::uint64_t revision() const { return revision_; }

    // ---- edits the fronts report
    // The user changed the text of the field of the setting at `field` by
    // `splice` (typed, pasted, dropped, cut; in the field's units, see
    // TextSplice) at `nowMs` (any clock in milliseconds): typing in one field
    // is one step with the typing that follows it there, until another
    // field, a command, a move of the box or a pause. The field holds what
    // its rule makes of its text with the splice in it (fieldText): a
    // one-line field given lines keeps the first, and shows it (`show`); the
    // multi-line field holds every line break as CR LF whatever form its
    // view gives them in. What it costs is the splice's and the distance
    // from the place the field's last edit was made. A splice beyond the
    // field's text, or inside a character, changes nothing and the field
    // shows the design again (`show`).
    Changes edit(std::size_t field, const TextSplice &splice, std::int64_t nowMs);
    // The same, given the field's whole text `text` (what it costs is the
    // text's).
    Changes edit(std::size_t field, std::string_view text, std::int64_t nowMs);
    // The user left the field: typing there later is a step of its own.
    void endTyping() { history_.closeTyping(); }
    // A change the tool makes of several fields as one step (a design filled
    // in at once).
    Changes changeAsOneStep(const std::vector<std::pair<std::size_t, std::string>> &texts);
    // The largest move of the box, either way along either axis, that moves it.
    static constexpr double kLargestBoxMove = 100000;
    // The user moved the floating box `dx` page pixels to the right and `dy`
    // down (negative: left, up) at `nowMs`, the clock of edit(): a drag let
    // go, an arrow key. The right and top margins take the values that put
    // it there (marginsAfterMove), as one step with the moves that follow it
    // until another step, a command or a pause, as typing is: a burst of
    // arrow keys is one step. Nothing moves (an empty record) for a
    // distance that is not a whole number of at most kLargestBoxMove, for no
    // move at all, or while a margin is not an integer (or busy()).
    Changes moveBox(double dx, double dy, std::int64_t nowMs);

    // The user confirmed `colour` in the colour dialog of the colour field
    // at `field`: the field holds it as if it were typed, and is painted in
    // it (text and background alike). A picked colour belongs to the text it
    // was picked with: it goes when the core puts another text in the field
    // (undo, redo, a drag) and, for every field, when a design replaces the
    // one held. Typing changes the text alone and keeps the paint. The field
    // is in the record's `paint`, to be drawn with it.
    Changes pickColour(std::size_t field, std::string_view colour, std::int64_t nowMs);
    // The colour the field at `field` is painted in; "" for its start colours.
    const std::string &pickedColour(std::size_t field) const { return picked_[field]; }

    // Whether a 文件 entry enabled `when` can be chosen now: never while a
    // command waits for an answer.
    bool canChoose(MenuEnabled when) const
    {
        return !busy() && (when == MenuEnabled::Always || (when == MenuEnabled::WhenUndo && canUndo()) ||
                           (when == MenuEnabled::WhenRedo && canRedo()));
    }
    bool canUndo() const { return !busy() && history_.canUndo(); }
    bool canRedo() const { return !busy() && history_.canRedo(); }
    // Takes back the newest step when canUndo(); otherwise changes nothing.
    Changes undo();
    // Brings back the newest step undo took back when canRedo().
    Changes redo();
    // The fields the core changed (undo, redo, a replacement, a move of the
    // box) since the last call: a view puts their texts in. Edits reported by
    // the view itself are not among them unless the field's rule changed the
    // text. The records (Changes) say the same; this stays for the fronts
    // that still ask.
    std::vector<std::size_t> takeChangedFields();

    // ---- the three commands' buffers
    // 调试效果 up to `last` (the window has the file written; the page offers
    // the page as a download instead): an address normalised goes into its
    // field as a step of its own, the markup into the search-box buffer;
    // what the run reached stays done, and the run tells where it stopped.
    PreviewResult preview(PreviewStep last = PreviewStep::PreviewFile);
    // What 提取搜索框 copies: the markup of the last 调试效果 that made one,
    // or the buffer's first text.
    const std::string &searchBoxBuffer() const { return searchBoxBuffer_; }
    // 提取代码: the custom code with the search-box buffer floating over it,
    // kept as the code buffer. Throws EConvertError, changing nothing, when
    // an integer setting is not an integer.
    const std::string &combineCode();
    const std::string &codeBuffer() const { return codeBuffer_; }

    // ---- commands that may ask
    // Each starts a command and gives its first request; the front carries
    // out every request until one is Done or ShowError.
    Request open();                                  // 打开设计
    Request openFile(const std::string &file, const std::string &fileName); // a file named at start
    Request save();                                  // 保存设计
    Request saveAs();                                // 设计另存为
    Request restoreDefaults();                       // 恢复默认设置
    Request openReadyMade(std::size_t index);        // 模板 (readyMadeDesigns())
    // 恢复上次的设置 of the record the kept-session rules offer; with none
    // to offer, the note says so (nothing failed, so no error box).
    Request restoreSession(const std::optional<KeptSession> &kept);
    // The front's own kept record brought back at its start (the page
    // reloaded): as restoreSession, without a question and leaving nothing
    // to undo.
    Request continueSession(const KeptSession &kept);
    // Whether the front may close: a named design with unsaved changes asks
    // first; the unnamed design is kept by the kept session.
    Request close();
    // Whether close() would not let the front close at once: a named design
    // with unsaved changes asks first, and nothing closes while a command
    // waits. A plain question, which starts nothing (the page lets the
    // browser ask its own question then).
    bool closeAsks() const { return busy() || (!held_.name.empty() && hasUnsavedChanges()); }

    // ---- the front's outcomes
    Request answer(Answer answer);
    // `file` is the front's token for the chosen file, `fileName` its name
    // (the design's name is made of it).
    Request fileChosen(const std::string &file, const std::string &fileName);
    Request cancelled();
    // `shownName`, when given, names the file in the message for a file
    // that is not a design (the window names the whole path). `stamp` is the
    // front's stamp of the file as read or written ("" when it has none:
    // nothing is checked before the file is written over).
    Request fileRead(std::string_view bytes, const std::string &shownName = {}, const std::string &stamp = {});
    Request fileUnreadable(const std::string &message);
    Request fileWritten(const std::string &stamp = {});
    // The file could not be written for `reason` (in words the user can act
    // on); `shownName` names it in the message, `fileWasThere` tells whether
    // a file was there before the write, which then stays as it was.
    Request fileNotWritten(const std::string &shownName, const std::string &reason, bool fileWasThere);
    // The stamp StampFile asked for ("" for a file that is gone).
    Request fileStamped(const std::string &stamp);
    // The front may not write the design's file (the user refused the
    // browser's permission): the save dialog instead.
    Request fileNotWritable();

    // The front could not carry out the request a command waits at (its box
    // or dialog failed): the command ends there as 取消 ends it, leaving the
    // design as it is, and no command waits.
    Request abandon() { return reported(finish(false)); }

    // Whether a command waits for its front.
    bool busy() const { return pending_.has_value(); }

    // ---- the kept session
    // The record to keep when anything changed since the last one kept (a
    // run or visit that changed nothing keeps nothing and so never hides an
    // older session); nullopt otherwise. Counts as kept from now on.
    std::optional<KeptSession> sessionToKeep(const std::string &id, double time);
    // The record sessionToKeep gave could not be stored: the next call gives
    // one again, changed or not.
    void sessionNotKept();

    // The bytes the undo and redo steps keep.
    std::size_t historyBytes() const { return history_.keptBytes(); }

private:
    enum class Command {
        Open,
        OpenFile,
        Save,
        SaveAs,
        RestoreDefaults,
        ReadyMade,
        RestoreSession,
        ContinueSession,
        Close
    };
    // Where a command waits.
    enum class Stage { Question, ChooseToOpen, ChooseToSave, Write, Read, ReadBaseline, Stamp, Overwrite };
    struct Pending {
        Command command = Command::Open;
        Stage stage = Stage::Question;
        // After a save answered in a question, the command goes on.
        bool savingFirst = false;
        std::size_t readyMade = 0;
        std::string file;     // the file to open
        std::string fileName; // its name
        std::string saveFile; // the file being written
        std::string saveName;
        TSearchBoxSettings savedSettings;
        std::optional<KeptSession> kept;
    };

    // Where a field's units are in its bytes: the place of its last edit
    // (an edit near it reads only the distance), and the units of its whole
    // text once counted. Forgotten whenever the core changes the text itself.
    struct Places {
        UnitPlace anchor;
        std::optional<std::size_t> units;
    };

    // The command steps, each given with its record by the public call of
    // the same name.
    Request openStep();
    Request openFileStep(const std::string &file, const std::string &fileName);
    Request saveStep();
    Request saveAsStep();
    Request restoreDefaultsStep();
    Request openReadyMadeStep(std::size_t index);
    Request restoreSessionStep(const std::optional<KeptSession> &kept);
    Request continueSessionStep(const KeptSession &kept);
    Request closeStep();
    Request answerStep(Answer answer);
    Request fileChosenStep(const std::string &file, const std::string &fileName);
    Request cancelledStep();
    Request fileReadStep(std::string_view bytes, const std::string &shownName, const std::string &stamp);
    Request fileUnreadableStep(const std::string &message);
    Request fileWrittenStep(const std::string &stamp);
    Request fileNotWrittenStep(const std::string &shownName, const std::string &reason, bool fileWasThere);
    Request fileStampedStep(const std::string &stamp);
    Request fileNotWritableStep();
    // `request` with the record of what its call changed.
    Request reported(Request request)
    {
        request.changes = take();
        return request;
    }
    // The record of what changed since the last one was taken.
    Changes take();
    // The core is about to change the field's text itself (not as typed):
    // its record compares the text before with the text after.
    void touch(std::size_t field);
    // The byte where unit `unit` of the field's text is; nullopt beyond it.
    std::optional<std::size_t> bytesAtUnit(std::size_t field, std::size_t unit);
    // Typing that puts the field's rule's `held` in its field.
    void typeText(std::size_t field, const std::string &held, std::int64_t nowMs);
    // Typing that makes `splice` (cut at characters; at unit `atUnits`).
    void commitTyping(FieldSplice splice, std::size_t atUnits, std::int64_t nowMs);
    void changeFields(const std::vector<std::pair<std::size_t, std::string>> &texts);

    // Starts `command`; false (nothing started) while another waits.
    bool begin(Command command);
    Request proceed();
    Request startSave();
    Request chooseToSave();
    Request writeTo(const std::string &file, const std::string &fileName);
    Request checkThenWrite();
    // Keeps `stamp` as `file`'s, or forgets the file's stamp when the front
    // gave none.
    void rememberStamp(const std::string &file, const std::string &stamp);
    Request finish(bool succeeded);
    void fileHolds(const std::string &file, const std::shared_ptr<const TSearchBoxSettings> &baseline);
    Request fail(const std::string &message);
    Request askFirst();
    bool hasUnsavedChanges() const;
    void replaceDesign(const TSearchBoxSettings &settings, std::optional<HeldDesign> held);
    void adoptRestored(const std::optional<TSearchBoxSettings> &baseline);
    void setHeld(HeldDesign held);
    void setField(std::size_t field, std::string text);
    // The field's picked colour goes (the field is drawn again).
    void letPickGo(std::size_t field);
    void updateModified();
    void changed();

    TSearchBoxSettings settings_;
    HeldDesign held_;
    bool modified_ = false;
    // Which fields differ from the baseline.
    std::array<bool, kSettings.size()> differs_{};
    DesignHistory history_;
    std::vector<bool> changedFields_ = std::vector<bool>(kSettings.size());
    std::array<std::string, kSettings.size()> picked_;
    std::optional<Pending> pending_;
    std::string searchBoxBuffer_ = std::string(kInitialSearchBoxBuffer);
    std::string codeBuffer_ = std::string(kInitialCodeBuffer);
    std::uint64_t revision_ = 1;
    std::uint64_t keptRevision_ = 1;
    // The front's stamp of each file as this core last read or wrote it
    // (or as a restored record kept it), by file.
    std::map<std::string, std::string> fileStamps_;
    std::array<Places, kSettings.size()> places_{};
    // The texts before this call of the fields the core changed itself.
    std::array<std::optional<std::string>, kSettings.size()> touched_;
    // What this call changed so far.
    Changes changes_;
    // What the last record was taken against.
    std::string shownTitle_;
    std::string shownName_;
    std::string shownFile_;
    bool shownModified_ = false;
};

// The design's name for a file name: without ".chazhaolan.json" or ".json"
// (of any case), kept whole when nothing else is left.
std::string designNameOf(std::string_view fileName);

// The question before the design `name`'s unsaved changes are let go (the
// unnamed design's when empty): the name stands in the words as it is.
std::string saveQuestion(std::string_view name);

// The error after a design could not be saved into the file `shownName` for
// `reason`: the file that was there before stays as it was, and the message
// says so only when there was one.
std::string cannotSaveMessage(std::string_view shownName, std::string_view reason, bool fileWasThere);

// `question` with the design's `name` in place of its "%1", as it is.
std::string questionNaming(std::string_view question, std::string_view name);

} // namespace chazhaolan::core
