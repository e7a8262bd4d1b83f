// SPDX-License-Identifier: MIT
#include "core/design_core.h"

#include <algorithm>
#include <cctype>

#include "core/field_text.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"

namespace chazhaolan::core {

namespace {

std::string &textOf(TSearchBoxSettings &settings, std::size_t field)
{
    return settings.*kSettings[field].member;
}

const std::string &textOf(const TSearchBoxSettings &settings, std::size_t field)
{
    return settings.*kSettings[field].member;
}

bool endsWithNoCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

Request done(bool succeeded)
{
    Request request;
    request.succeeded = succeeded;
    return request;
}

} // namespace

std::string designNameOf(std::string_view fileName)
{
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
    // "%1" stands once in the words; the name goes in as it is, whatever it holds.
    const std::string_view question = words::kUnsavedNamedQuestion;
    const std::size_t at = question.find("%1");
    std::string text(question.substr(0, at));
    text += name;
    text += question.substr(at + 2);
    return text;
}

DesignCore::DesignCore()
{
    held_.baseline = std::make_shared<const TSearchBoxSettings>(settings_);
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

void DesignCore::setField(std::size_t field, std::string text)
{
    textOf(settings_, field) = std::move(text);
    differs_[field] = textOf(settings_, field) != textOf(*held_.baseline, field);
}

void DesignCore::updateModified()
{
    modified_ = hasUnsavedChanges();
}

bool DesignCore::hasUnsavedChanges() const
{
    return held_.baselineLost || std::find(differs_.begin(), differs_.end(), true) != differs_.end();
}

void DesignCore::setHeld(HeldDesign held)
{
    held_ = std::move(held);
    for (std::size_t field = 0; field < kSettings.size(); ++field)
        differs_[field] = textOf(settings_, field) != textOf(*held_.baseline, field);
}

const std::string &DesignCore::edit(std::size_t field, std::string_view text, std::int64_t nowMs)
{
    if (busy()) {
        // A command waits for the user: the field shows the design again.
        changedFields_[field] = true;
        return textOf(settings_, field);
    }
    std::string held = fieldText(field, text);
    // A one-line field that was given lines shows the first alone; the
    // multi-line field shows its line breaks its own way, whichever the core
    // holds.
    if (!isMultiLine(field) && held != text)
        changedFields_[field] = true;
    if (held == textOf(settings_, field))
        return textOf(settings_, field);
    history_.recordTyping(field, textOf(settings_, field), held, nowMs);
    setField(field, std::move(held));
    updateModified();
    changed();
    return textOf(settings_, field);
}

void DesignCore::changeAsOneStep(const std::vector<std::pair<std::size_t, std::string>> &texts)
{
    if (busy())
        return;
    DesignHistory::Step step;
    TSearchBoxSettings after = settings_;
    for (const auto &[field, text] : texts)
        textOf(after, field) = fieldText(field, text);
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        if (textOf(after, field) != textOf(settings_, field)) {
            step.splices.push_back(spliceBetween(field, textOf(settings_, field), textOf(after, field)));
            setField(field, std::move(textOf(after, field)));
            changedFields_[field] = true;
        }
    }
    if (step.splices.empty())
        return;
    history_.record(std::move(step));
    updateModified();
    changed();
}

void DesignCore::replaceDesign(const TSearchBoxSettings &settings, std::optional<HeldDesign> held)
{
    DesignHistory::Step step;
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        const std::string &now = textOf(settings_, field);
        const std::string &next = textOf(settings, field);
        if (now != next) {
            step.splices.push_back(spliceBetween(field, now, next));
            textOf(settings_, field) = next;
            changedFields_[field] = true;
        }
    }
    if (held) {
        step.heldBefore = held_;
        step.heldAfter = *held;
        setHeld(std::move(*held));
    } else {
        setHeld(held_);
    }
    // A replacement is a step even when it changes no setting: undo brings
    // back the design held before it.
    history_.record(std::move(step));
    updateModified();
    changed();
}

bool DesignCore::undo()
{
    if (busy())
        return false;
    const DesignHistory::Step *step = history_.undo(settings_);
    if (!step)
        return false;
    for (const FieldSplice &splice : step->splices)
        changedFields_[splice.field] = true;
    setHeld(step->heldBefore ? *step->heldBefore : held_);
    updateModified();
    changed();
    return true;
}

bool DesignCore::redo()
{
    if (busy())
        return false;
    const DesignHistory::Step *step = history_.redo(settings_);
    if (!step)
        return false;
    for (const FieldSplice &splice : step->splices)
        changedFields_[splice.field] = true;
    setHeld(step->heldAfter ? *step->heldAfter : held_);
    updateModified();
    changed();
    return true;
}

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

PreviewRun DesignCore::preview(PreviewStep last)
{
    if (busy())
        return {};
    history_.closeTyping();
    PreviewRun run = runPreviewCommand(settings_, last);
    if (run.normalisedAddress)
        changeAsOneStep({{settingIndex("edtdizhi"), *run.normalisedAddress}});
    if (run.searchBoxMarkup)
        searchBoxBuffer_ = *run.searchBoxMarkup;
    return run;
}

const std::string &DesignCore::combineCode()
{
    codeBuffer_ = runCombinedCodeCommand(settings_, searchBoxBuffer_);
    return codeBuffer_;
}

// ---------------------------------------------------------------------------
// Commands that may ask

Request DesignCore::begin(Command command)
{
    if (busy())
        return done(false);
    history_.closeTyping();
    pending_.emplace();
    pending_->command = command;
    return done(true);
}

Request DesignCore::finish(bool succeeded)
{
    pending_.reset();
    return done(succeeded);
}

Request DesignCore::fail(const std::string &message)
{
    pending_.reset();
    Request request;
    request.kind = Request::Kind::ShowError;
    request.succeeded = false;
    request.text = message;
    return request;
}

Request DesignCore::askFirst()
{
    if (!hasUnsavedChanges())
        return proceed();
    pending_->stage = Stage::Question;
    Request request;
    request.kind = Request::Kind::Ask;
    request.text = saveQuestion(held_.name);
    return request;
}

Request DesignCore::open()
{
    if (busy())
        return done(false);
    begin(Command::Open);
    pending_->stage = Stage::ChooseToOpen;
    Request request;
    request.kind = Request::Kind::ChooseFileToOpen;
    request.file = held_.file;
    return request;
}

Request DesignCore::openFile(const std::string &file, const std::string &fileName)
{
    if (busy())
        return done(false);
    begin(Command::OpenFile);
    pending_->file = file;
    pending_->fileName = fileName;
    return proceed();
}

Request DesignCore::save()
{
    if (busy())
        return done(false);
    begin(Command::Save);
    return startSave();
}

Request DesignCore::saveAs()
{
    if (busy())
        return done(false);
    begin(Command::SaveAs);
    pending_->stage = Stage::ChooseToSave;
    Request request;
    request.kind = Request::Kind::ChooseFileToSave;
    request.file = held_.file;
    request.name = (held_.name.empty() ? std::string(words::kUnnamedDesign) : held_.name) +
                   std::string(words::kDesignFileEnding);
    return request;
}

Request DesignCore::restoreDefaults()
{
    if (busy())
        return done(false);
    begin(Command::RestoreDefaults);
    return askFirst();
}

Request DesignCore::openReadyMade(std::size_t index)
{
    if (busy() || index >= readyMadeDesigns().size())
        return done(false);
    begin(Command::ReadyMade);
    pending_->readyMade = index;
    return askFirst();
}

Request DesignCore::restoreSession(const KeptSession &kept)
{
    if (busy())
        return done(false);
    begin(Command::RestoreSession);
    pending_->kept = kept;
    return askFirst();
}

Request DesignCore::close()
{
    if (busy())
        return done(false);
    if (held_.name.empty())
        return done(true);
    begin(Command::Close);
    return askFirst();
}

Request DesignCore::startSave()
{
    if (held_.file.empty()) {
        pending_->stage = Stage::ChooseToSave;
        Request request;
        request.kind = Request::Kind::ChooseFileToSave;
        request.name = (held_.name.empty() ? std::string(words::kUnnamedDesign) : held_.name) +
                       std::string(words::kDesignFileEnding);
        return request;
    }
    return writeTo(held_.file, std::string());
}

Request DesignCore::writeTo(const std::string &file, const std::string &fileName)
{
    pending_->stage = Stage::Write;
    pending_->saveFile = file;
    pending_->saveName = fileName;
    pending_->savedSettings = settings_;
    Request request;
    request.kind = Request::Kind::WriteFile;
    request.file = file;
    request.name = fileName;
    request.bytes = designFileText(settings_);
    return request;
}

Request DesignCore::proceed()
{
    Pending &pending = *pending_;
    switch (pending.command) {
    case Command::Open:
    case Command::OpenFile: {
        pending.stage = Stage::Read;
        Request request;
        request.kind = Request::Kind::ReadFile;
        request.file = pending.file;
        request.name = pending.fileName;
        return request;
    }
    case Command::ReadyMade: {
        const ReadyMadeDesign &design = readyMadeDesigns()[pending.readyMade];
        const std::string name(design.name);
        TSearchBoxSettings settings;
        try {
            settings = asFieldsHoldThem(parseDesign(design.bytes, name));
        } catch (const DesignFileError &error) {
            return fail(designReadMessage(error, name));
        }
        // Not tied to a file: 保存设计 asks where to save it.
        replaceDesign(settings, HeldDesign{name, {}, std::make_shared<const TSearchBoxSettings>(settings), false});
        return finish(true);
    }
    case Command::RestoreDefaults:
        // The design stays the one held, now differing from its file.
        replaceDesign(TSearchBoxSettings(), std::nullopt);
        return finish(true);
    case Command::RestoreSession: {
        const KeptSession &kept = *pending.kept;
        if (!kept.file.empty()) {
            pending.stage = Stage::ReadBaseline;
            Request request;
            request.kind = Request::Kind::ReadFile;
            request.file = kept.file;
            request.name = kept.name;
            return request;
        }
        std::optional<TSearchBoxSettings> baseline;
        for (const ReadyMadeDesign &design : readyMadeDesigns()) {
            try {
                if (design.name == kept.name && !kept.name.empty())
                    baseline = parseDesign(design.bytes, kept.name);
            } catch (const DesignFileError &) {
                // No baseline: the kept changed mark stands.
            }
        }
        adoptRestored(baseline);
        return finish(true);
    }
    case Command::Save:
    case Command::SaveAs:
    case Command::Close:
        return finish(true);
    }
    return finish(false);
}

void DesignCore::adoptRestored(const std::optional<TSearchBoxSettings> &baseline)
{
    const KeptSession &kept = *pending_->kept;
    const TSearchBoxSettings settings = asFieldsHoldThem(kept.settings);
    HeldDesign held{kept.name, kept.file,
                    std::make_shared<const TSearchBoxSettings>(baseline ? asFieldsHoldThem(*baseline) : settings),
                    false};
    // A file that is gone differs from whatever the fields hold; so does the
    // unnamed design that was changed when it was kept (from the defaults or
    // whatever the run started with).
    held.baselineLost = (!baseline && (kept.modified || !kept.file.empty())) || (kept.name.empty() && kept.modified);
    replaceDesign(settings, std::move(held));
}

Request DesignCore::answer(Answer answer)
{
    if (!pending_ || pending_->stage != Stage::Question)
        return done(false);
    switch (answer) {
    case Answer::Save:
        pending_->savingFirst = true;
        return startSave();
    case Answer::Discard:
        return proceed();
    case Answer::Cancel:
        break;
    }
    return finish(false);
}

Request DesignCore::fileChosen(const std::string &file, const std::string &fileName)
{
    if (!pending_)
        return done(false);
    if (pending_->stage == Stage::ChooseToOpen) {
        // The question first, then the file: a 保存 onto the chosen file is
        // what gets read.
        pending_->file = file;
        pending_->fileName = fileName;
        return askFirst();
    }
    if (pending_->stage == Stage::ChooseToSave)
        return writeTo(file, fileName);
    return done(false);
}

Request DesignCore::cancelled()
{
    if (!pending_ || (pending_->stage != Stage::ChooseToOpen && pending_->stage != Stage::ChooseToSave))
        return done(false);
    return finish(false);
}

Request DesignCore::fileRead(std::string_view bytes, const std::string &shownName)
{
    if (!pending_)
        return done(false);
    if (pending_->stage == Stage::ReadBaseline) {
        std::optional<TSearchBoxSettings> baseline;
        try {
            baseline = parseDesign(bytes, pending_->kept->file);
        } catch (const DesignFileError &) {
            // Damaged since: the restored settings differ from it.
        }
        adoptRestored(baseline);
        return finish(true);
    }
    if (pending_->stage != Stage::Read)
        return done(false);
    TSearchBoxSettings settings;
    try {
        settings = asFieldsHoldThem(parseDesign(bytes, pending_->fileName));
    } catch (const DesignFileError &error) {
        return fail(designReadMessage(error, shownName.empty() ? pending_->fileName : shownName));
    }
    replaceDesign(settings, HeldDesign{designNameOf(pending_->fileName), pending_->file,
                                       std::make_shared<const TSearchBoxSettings>(settings), false});
    return finish(true);
}

Request DesignCore::fileUnreadable(const std::string &message)
{
    if (!pending_)
        return done(false);
    if (pending_->stage == Stage::ReadBaseline) {
        adoptRestored(std::nullopt);
        return finish(true);
    }
    return fail(message);
}

Request DesignCore::fileWritten()
{
    if (!pending_ || pending_->stage != Stage::Write)
        return done(false);
    Pending &pending = *pending_;
    HeldDesign held{pending.saveName.empty() ? held_.name : designNameOf(pending.saveName), pending.saveFile,
                    std::make_shared<const TSearchBoxSettings>(std::move(pending.savedSettings)), false};
    // Undo and redo that bring back a design of this file compare it with
    // what the file holds now.
    if (!held.file.empty())
        history_.rebase(held.file, held.baseline);
    setHeld(std::move(held));
    updateModified();
    changed();
    if (pending.savingFirst) {
        pending.savingFirst = false;
        return proceed();
    }
    return finish(true);
}

Request DesignCore::fileNotWritten(const std::string &message)
{
    if (!pending_ || pending_->stage != Stage::Write)
        return done(false);
    return fail(message);
}

// ---------------------------------------------------------------------------
// The kept session

void DesignCore::sessionNotKept()
{
    keptRevision_ = 0;
}

std::optional<KeptSession> DesignCore::sessionToKeep(const std::string &id, double time)
{
    if (revision_ == keptRevision_)
        return std::nullopt;
    keptRevision_ = revision_;
    return KeptSession{id, time, settings_, held_.name, held_.file, modified_};
}

} // namespace chazhaolan::core
