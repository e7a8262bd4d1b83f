// SPDX-License-Identifier: MIT
#include "core/design_core.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/field_text.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"
#include "generator/errors.h"
#include "generator/geometry.h"

namespace chazhaolan::core {

namespace {

// Holds the design being edited as a set of setting texts and carries it from one state to the
// next. A change compares old and new texts, marks the fields that differ, records a step in
// history_, and then refreshes the modified mark and the revision. Each field is also compared
// with the baseline of the held design, and those flags decide whether anything counts as unsaved.
// The editing commands change nothing while busy() is true, and what they did change is gathered
// in changes_ and handed out through take(). Preview and session keeping read the same settings,
// the latter using the revision to tell whether there is anything new.
bool endsWithNoCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) {
                          // tolower is undefined for negative values, which UTF-8 bytes above 0x7F
                          // can be as plain char, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::string designNameOf(std::string_view fileName)
{
    // At most one ending is removed, whatever its case: "Shop.JSON" gives "Shop". A name that is
    // nothing but an ending, such as ".json", is kept whole so that the result is not empty.
    for (const std::string_view ending : {words::kDesignFileEnding, std::string_view(".json")}) {
        if (fileName.size() > ending.size() && endsWithNoCase(fileName, ending))
            return std::string(fileName.substr(0, fileName.size() - ending.size()));
    }
    return std::string(fileName);
}

std::string saveQuestion(std::string_view name)
{
    if (name.empty())
        return std::string(words::kUnsavedUnnamedQuestion);
    return questionNaming(words::kUnsavedNamedQuestion, name);
}

// `question` must contain "%1", because the position found is used unchecked. For "Keep %1?" it is
// 5 and copying resumes at 7; a "%1" inside the name is not replaced again.
std::string questionNaming(std::string_view question, std::string_view name)
{
    // "%1" stands once in the words; the name goes in as it is, whatever it holds.
    const std::size_t at = question.find("%1");
    std::string text(question.substr(0, at));
    text += name;
    text += question.substr(at + 2);
    return text;
}

std::string_view requestKindName(Request::Kind kind)
{
    using Kind = Request::Kind;
    switch (kind) {
    case Kind::Done: return "done";
    case Kind::Ask: return "ask";
    case Kind::ChooseFileToOpen: return "chooseFileToOpen";
    case Kind::ChooseFileToSave: return "chooseFileToSave";
    case Kind::ReadFile: return "readFile";
    case Kind::WriteFile: return "writeFile";
    case Kind::ShowError: return "showError";
    case Kind::ShowNote: return "showNote";
    case Kind::StampFile: return "stampFile";
    case Kind::AskToOverwrite: return "askToOverwrite";
    }
    return "done";
}

std::string cannotSaveMessage(std::string_view shownName, std::string_view reason, bool fileWasThere)
{
    // "无法保存设计“%1”：%2。": the name and the reason go in as they are.
    const std::string_view pattern = words::kCannotSaveDesign;
    // Both places are found in the pattern before anything is inserted, so a name containing "%2"
    // cannot shift them. "%1" must come before "%2": in "A%1B%2C" they are at 1 and 4, and the
    // middle part is 4 - 1 - 2 = 1 character, "B".
    const std::size_t name = pattern.find("%1");
    const std::size_t why = pattern.find("%2");
    std::string text(pattern.substr(0, name));
    text += shownName;
    text += pattern.substr(name + 2, why - name - 2);
    text += reason;
    text += pattern.substr(why + 2);
    if (fileWasThere)
        text += words::kOriginalFileUnchanged;
    return text;
}

DesignCore::DesignCore()
{
    // The baseline is dereferenced without a null check by setField and setHeld, so it exists from
    // the start.
    held_.baseline = std::make_shared<const TSearchBoxSettings>(settings_);
    shownTitle_ = title();
}

const std::string &DesignCore::text(std::size_t field) const
{
    return textOf(settings_, field);
}

std::string DesignCore::title() const
{
    if (held_.name.empty())
        return std::string(words::kWindowCaption);
    return held_.name + (modified_ ? "*" : "") + " - " + std::string(words::kWindowCaption);
}

// ---------------------------------------------------------------------------
// The design and its steps

void DesignCore::changed()
{
    ++revision_;
}

// Keeps only the field's own flag in step with its text; callers follow with updateModified() and
// changed() once all their fields are set.
void DesignCore::setField(std::size_t field, std::string text)
{
    textOf(settings_, field) = std::move(text);
    differs_[field] = textOf(settings_, field) != textOf(*held_.baseline, field);
}

// An empty entry in picked_ means no colour picked, so a field without one causes no repaint.
void DesignCore::letPickGo(std::size_t field)
{
    if (picked_[field].empty())
        return;
    picked_[field].clear();
    changedFields_[field] = true;
    changes_.paint.push_back(field);
}

Changes DesignCore::pickColour(std::size_t field, std::string_view colour, std::int64_t nowMs)
{
    // Marked before the busy check, so the field is reported by takeChangedFields() even when the
    // pick is refused.
    changedFields_[field] = true;
    if (busy())
        return take();
    // Typed by the dialog, not in the field: the field shows it too.
    const std::size_t typed = changes_.fields.size();
    typeText(field, fieldText(field, colour), nowMs);
    // A longer list means the typing really added a change, and that entry is the last one.
    if (changes_.fields.size() > typed)
        changes_.show.push_back(changes_.fields.back());
    if (picked_[field] != colour) {
        picked_[field] = colour;
        changes_.paint.push_back(field);
    }
    return take();
}

void DesignCore::updateModified()
{
    modified_ = hasUnsavedChanges();
}

bool DesignCore::hasUnsavedChanges() const
{
    // A lost baseline counts as unsaved even when every text equals the baseline still held.
    return held_.baselineLost || std::find(differs_.begin(), differs_.end(), true) != differs_.end();
}

// Every flag is recomputed because the baseline may be another one, so settings_ must already hold
// its new texts. Taking the argument by value lets callers pass held_ itself.
void DesignCore::setHeld(HeldDesign held)
{
    held_ = std::move(held);
    for (std::size_t field = 0; field < kSettings.size(); ++field)
        differs_[field] = textOf(settings_, field) != textOf(*held_.baseline, field);
}

Changes DesignCore::changeAsOneStep(const std::vector<std::pair<std::size_t, std::string>> &texts)
{
    changeFields(texts);
    return take();
}

void DesignCore::changeFields(const std::vector<std::pair<std::size_t, std::string>> &texts)
{
    if (busy())
        return;
    DesignHistory::Step step;
    TSearchBoxSettings after = settings_;
    // Edits are collected in a copy first: when a field is listed twice the last text wins, and a
    // field that ends as it began adds nothing to the step.
    for (const auto &[field, text] : texts)
        textOf(after, field) = fieldText(field, text);
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        if (textOf(after, field) != textOf(settings_, field)) {
            // The splice needs the old text in settings_ and the new one in `after`, so it is made
            // before setField moves the new text over.
            step.splices.push_back(spliceBetween(field, textOf(settings_, field), textOf(after, field)));
            touch(field);
            setField(field, std::move(textOf(after, field)));
            changedFields_[field] = true;
            letPickGo(field);
        }
    }
    if (step.splices.empty())
        return;
    history_.record(std::move(step));
    updateModified();
    changed();
}

Changes DesignCore::moveBox(double dx, double dy, std::int64_t nowMs)
{
    const auto whole = [](double distance) {
        // Tested before the casts below, since converting NaN or an out-of-range double to an
        // integer is undefined. A distance of 2.5 fails because trunc gives 2.
        return std::isfinite(distance) && distance == std::trunc(distance) && std::fabs(distance) <= kLargestBoxMove;
    };
    if (busy() || !whole(dx) || !whole(dy) || (dx == 0 && dy == 0))
        return take();
    TBoxMargins margins;
    try {
        margins = marginsAfterMove(settings_, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    } catch (const GeneratorError &) {
        return take(); // a margin is not an integer
    }
    std::vector<DesignHistory::FieldChange> changes;
    for (auto &[field, text] : {std::pair{settingIndex("edtyoubianju"), std::move(margins.edtyoubianju)},
                                std::pair{settingIndex("edtdingbianju"), std::move(margins.edtdingbianju)}}) {
        if (text != textOf(settings_, field))
            changes.push_back({field, textOf(settings_, field), text});
    }
    if (changes.empty())
        return take();
    // Recorded while `after` still holds the new margins; the loop below moves them out.
    history_.recordMove(changes, nowMs);
    for (DesignHistory::FieldChange &change : changes) {
        touch(change.field);
        setField(change.field, std::move(change.after));
        changedFields_[change.field] = true;
    }
    updateModified();
    changed();
    return take();
}

// Without `held` the name, file and baseline stay, so the new texts are measured against the old
// baseline.
void DesignCore::replaceDesign(const TSearchBoxSettings &settings, std::optional<HeldDesign> held)
{
    DesignHistory::Step step;
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        const std::string &now = textOf(settings_, field);
        const std::string &next = textOf(settings, field);
        if (now != next) {
            step.splices.push_back(spliceBetween(field, now, next));
            touch(field);
            textOf(settings_, field) = next;
            changedFields_[field] = true;
        }
    }
    // The colours picked belong to the design let go.
    for (std::size_t field = 0; field < kSettings.size(); ++field)
        letPickGo(field);
    if (held) {
        // Both sides are copied before setHeld overwrites held_ and `*held` is moved from.
        step.heldBefore = held_;
        step.heldAfter = *held;
        setHeld(std::move(*held));
    } else {
        setHeld(held_);
    }
    // A replacement is a step even when it changes no setting: undo brings
    // back the design held before it.
    history_.record(std::move(step));
    changes_.replaced = true;
    updateModified();
    changed();
}

Changes DesignCore::undo()
{
    if (busy() || !history_.nextUndo())
        return take();
    // The fields are touched while settings_ still has the texts from before the undo, as
    // history_.undo rewrites them in place.
    for (const FieldSplice &splice : history_.nextUndo()->splices)
        touch(splice.field);
    const DesignHistory::Step *step = history_.undo(settings_);
    for (const FieldSplice &splice : step->splices) {
        changedFields_[splice.field] = true;
        letPickGo(splice.field);
    }
    // A step that replaced no held design keeps the current one, but its flags are still
    // recomputed for the texts brought back.
    setHeld(step->heldBefore ? *step->heldBefore : held_);
    updateModified();
    changed();
    return take();
}

Changes DesignCore::redo()
{
    if (busy() || !history_.nextRedo())
        return take();
    for (const FieldSplice &splice : history_.nextRedo()->splices)
        touch(splice.field);
    const DesignHistory::Step *step = history_.redo(settings_);
    for (const FieldSplice &splice : step->splices) {
        changedFields_[splice.field] = true;
        letPickGo(splice.field);
    }
    // The mirror of undo: the held design comes from heldAfter.
    setHeld(step->heldAfter ? *step->heldAfter : held_);
    updateModified();
    changed();
    return take();
}

// Reading clears the marks, so a second call with no change between gives an empty list. Fields
// come in settings order.
std::vector<std::size_t> DesignCore::takeChangedFields()
{
    std::vector<std::size_t> fields;
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        if (changedFields_[field])
            fields.push_back(field);
        changedFields_[field] = false;
    }
    return fields;
}

// ---------------------------------------------------------------------------
// The three commands' buffers

PreviewResult DesignCore::preview(PreviewStep last)
{
    PreviewResult result;
    if (busy())
        return result;
    history_.closeTyping();
    static_cast<PreviewRun &>(result) = runPreviewCommand(settings_, last);
    // Going through changeFields makes the rewritten address an ordinary step that undo can take
    // back.
    if (result.normalisedAddress)
        changeFields({{settingIndex("edtdizhi"), *result.normalisedAddress}});
    // A run without markup leaves the earlier markup in place for combineCode().
    if (result.searchBoxMarkup)
        searchBoxBuffer_ = *result.searchBoxMarkup;
    // Taken last so that the address change above is included.
    result.changes = take();
    return result;
}

// The reference is to codeBuffer_, whose content the next call replaces.
const std::string &DesignCore::combineCode()
{
    codeBuffer_ = runCombinedCodeCommand(settings_, searchBoxBuffer_);
    return codeBuffer_;
}

// ---------------------------------------------------------------------------
// The kept session

void DesignCore::sessionNotKept()
{
    // With the kept revision back at 0, sessionToKeep() offers the design again as long as
    // revision_ is not 0 itself.
    keptRevision_ = 0;
}

std::optional<KeptSession> DesignCore::sessionToKeep(const std::string &id, double time)
{
    if (revision_ == keptRevision_)
        return std::nullopt;
    // Counted as kept when handed out, before the caller has stored it; sessionNotKept() takes
    // that back.
    keptRevision_ = revision_;
    const auto stamp = fileStamps_.find(held_.file);
    return KeptSession{id,          time, settings_, held_.name, held_.file, modified_,
                       stamp == fileStamps_.end() ? std::string() : stamp->second};
}

} // namespace chazhaolan::core
