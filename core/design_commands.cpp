// SPDX-License-Identifier: MIT
// The commands of DesignCore that may ask: which replacements ask before
// the design held is let go, what each answer does, when a file is chosen,
// read and written, and that nothing else acts while one waits.
#include "core/design_core.h"

#include "core/field_text.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"

namespace chazhaolan::core {

namespace {

Request done(bool succeeded)
{
    Request request;
    request.succeeded = succeeded;
    return request;
}

} // namespace

bool DesignCore::begin(Command command)
{
    if (busy())
        return false;
    history_.closeTyping();
    pending_ = Pending{};
    pending_->command = command;
    return true;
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

Request DesignCore::openStep()
{
    if (!begin(Command::Open))
        return done(false);
    pending_->stage = Stage::ChooseToOpen;
    Request request;
    request.kind = Request::Kind::ChooseFileToOpen;
    request.file = held_.file;
    return request;
}

Request DesignCore::openFileStep(const std::string &file, const std::string &fileName)
{
    if (!begin(Command::OpenFile))
        return done(false);
    pending_->file = file;
    pending_->fileName = fileName;
    return proceed();
}

Request DesignCore::saveStep()
{
    if (!begin(Command::Save))
        return done(false);
    return startSave();
}

Request DesignCore::saveAsStep()
{
    if (!begin(Command::SaveAs))
        return done(false);
    return chooseToSave();
}

Request DesignCore::restoreDefaultsStep()
{
    if (!begin(Command::RestoreDefaults))
        return done(false);
    return askFirst();
}

Request DesignCore::openReadyMadeStep(std::size_t index)
{
    if (index >= readyMadeDesigns().size() || !begin(Command::ReadyMade))
        return done(false);
    pending_->readyMade = index;
    return askFirst();
}

Request DesignCore::restoreSessionStep(const std::optional<KeptSession> &kept)
{
    if (!begin(Command::RestoreSession))
        return done(false);
    if (!kept) {
        pending_.reset();
        Request note = done(false);
        note.kind = Request::Kind::ShowNote;
        note.text = words::kNoLastSession;
        return note;
    }
    pending_->kept = kept;
    return askFirst();
}

Request DesignCore::continueSessionStep(const KeptSession &kept)
{
    if (!begin(Command::ContinueSession))
        return done(false);
    pending_->kept = kept;
    return proceed();
}

Request DesignCore::closeStep()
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
    return held_.file.empty() ? chooseToSave() : checkThenWrite();
}

// 保存设计 onto the design's own file: where the front gave a stamp of it
// when it was read or written, the file is stamped again first, and a file
// changed or gone since asks before it is written.
Request DesignCore::checkThenWrite()
{
    if (!fileStamps_.contains(held_.file))
        return writeTo(held_.file, std::string());
    pending_->stage = Stage::Stamp;
    Request request;
    request.kind = Request::Kind::StampFile;
    request.file = held_.file;
    request.name = held_.name;
    return request;
}

void DesignCore::rememberStamp(const std::string &file, const std::string &stamp)
{
    if (stamp.empty())
        fileStamps_.erase(file);
    else
        fileStamps_[file] = stamp;
}

Request DesignCore::chooseToSave()
{
    pending_->stage = Stage::ChooseToSave;
    Request request;
    request.kind = Request::Kind::ChooseFileToSave;
    request.file = held_.file;
    request.name = (held_.name.empty() ? std::string(words::kUnnamedDesign) : held_.name) +
                   std::string(words::kDesignFileEnding);
    return request;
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
    case Command::RestoreSession:
    case Command::ContinueSession: {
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
    // The file as the record's run or visit last saw it: a change made to
    // it since asks before 保存设计 writes over it.
    if (!kept.file.empty() && !kept.fileStamp.empty())
        fileStamps_[kept.file] = kept.fileStamp;
    replaceDesign(settings, std::move(held));
    // A visit continued after a reload starts with nothing to undo, as
    // every start does.
    if (pending_->command == Command::ContinueSession)
        history_.clear();
}

Request DesignCore::answerStep(Answer answer)
{
    if (pending_ && pending_->stage == Stage::Overwrite) {
        if (answer == Answer::Save)
            return writeTo(held_.file, std::string());
        return finish(false);
    }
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

Request DesignCore::fileChosenStep(const std::string &file, const std::string &fileName)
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

Request DesignCore::cancelledStep()
{
    if (!pending_ || (pending_->stage != Stage::ChooseToOpen && pending_->stage != Stage::ChooseToSave))
        return done(false);
    return finish(false);
}

Request DesignCore::fileReadStep(std::string_view bytes, const std::string &shownName, const std::string &stamp)
{
    if (!pending_)
        return done(false);
    if (pending_->stage == Stage::ReadBaseline) {
        if (!stamp.empty())
            fileStamps_[pending_->kept->file] = stamp;
        std::optional<TSearchBoxSettings> baseline;
        try {
            baseline = parseDesign(bytes, pending_->kept->file);
            fileHolds(pending_->kept->file,
                      std::make_shared<const TSearchBoxSettings>(asFieldsHoldThem(*baseline)));
        } catch (const DesignFileError &) {
            // Damaged since: the restored settings differ from it.
            fileHolds(pending_->kept->file, nullptr);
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
        fileHolds(pending_->file, nullptr);
        return fail(designReadMessage(error, shownName.empty() ? pending_->fileName : shownName));
    }
    rememberStamp(pending_->file, stamp);
    const auto baseline = std::make_shared<const TSearchBoxSettings>(settings);
    fileHolds(pending_->file, baseline);
    replaceDesign(settings, HeldDesign{designNameOf(pending_->fileName), pending_->file, baseline, false});
    return finish(true);
}

// What was just read of `file` is what every design of that file compares
// with: the one held and those undo and redo bring back. A file that could
// not be read as a design (gone, too large, damaged: `baseline` null)
// differs from whatever they hold.
void DesignCore::fileHolds(const std::string &file, const std::shared_ptr<const TSearchBoxSettings> &baseline)
{
    history_.rebaseFile(file, baseline);
    if (!file.empty() && held_.file == file) {
        HeldDesign held = held_;
        if (baseline)
            held.baseline = baseline;
        held.baselineLost = !baseline;
        setHeld(std::move(held));
        updateModified();
        changed();
    }
}

Request DesignCore::fileUnreadableStep(const std::string &message)
{
    if (!pending_)
        return done(false);
    if (pending_->stage == Stage::ReadBaseline) {
        fileHolds(pending_->kept->file, nullptr);
        adoptRestored(std::nullopt);
        return finish(true);
    }
    if (pending_->stage == Stage::Read)
        fileHolds(pending_->file, nullptr);
    return fail(message);
}

Request DesignCore::fileWrittenStep(const std::string &stamp)
{
    if (!pending_ || pending_->stage != Stage::Write)
        return done(false);
    Pending &pending = *pending_;
    rememberStamp(pending.saveFile, stamp);
    HeldDesign held{pending.saveName.empty() ? held_.name : designNameOf(pending.saveName), pending.saveFile,
                    std::make_shared<const TSearchBoxSettings>(std::move(pending.savedSettings)), false};
    // Undo and redo that bring back the design saved bring back the file
    // it was saved as (never the one 设计另存为 kept), and a design of that
    // file compares with what the file holds now.
    history_.rebase(held_, held);
    setHeld(std::move(held));
    updateModified();
    changed();
    if (pending.savingFirst) {
        pending.savingFirst = false;
        return proceed();
    }
    return finish(true);
}

Request DesignCore::fileNotWrittenStep(const std::string &shownName, const std::string &reason, bool fileWasThere)
{
    if (!pending_ || pending_->stage != Stage::Write)
        return done(false);
    return fail(cannotSaveMessage(shownName, reason, fileWasThere));
}

Request DesignCore::fileStampedStep(const std::string &stamp)
{
    if (!pending_ || pending_->stage != Stage::Stamp)
        return done(false);
    const auto known = fileStamps_.find(held_.file);
    if (known != fileStamps_.end() && known->second == stamp)
        return writeTo(held_.file, std::string());
    pending_->stage = Stage::Overwrite;
    Request request;
    request.kind = Request::Kind::AskToOverwrite;
    request.text = questionNaming(stamp.empty() ? words::kFileGoneQuestion : words::kFileChangedQuestion, held_.name);
    request.file = held_.file;
    request.name = held_.name;
    return request;
}

Request DesignCore::fileNotWritableStep()
{
    if (!pending_ || (pending_->stage != Stage::Stamp && pending_->stage != Stage::Write))
        return done(false);
    return chooseToSave();
}

// ---------------------------------------------------------------------------
// The commands as the fronts call them: each step with its record.

Request DesignCore::open() { return reported(openStep()); }
Request DesignCore::openFile(const std::string &file, const std::string &fileName)
{
    return reported(openFileStep(file, fileName));
}
Request DesignCore::save() { return reported(saveStep()); }
Request DesignCore::saveAs() { return reported(saveAsStep()); }
Request DesignCore::restoreDefaults() { return reported(restoreDefaultsStep()); }
Request DesignCore::openReadyMade(std::size_t index) { return reported(openReadyMadeStep(index)); }
Request DesignCore::restoreSession(const std::optional<KeptSession> &kept)
{
    return reported(restoreSessionStep(kept));
}
Request DesignCore::continueSession(const KeptSession &kept) { return reported(continueSessionStep(kept)); }
Request DesignCore::close() { return reported(closeStep()); }
Request DesignCore::answer(Answer answer) { return reported(answerStep(answer)); }
Request DesignCore::fileChosen(const std::string &file, const std::string &fileName)
{
    return reported(fileChosenStep(file, fileName));
}
Request DesignCore::cancelled() { return reported(cancelledStep()); }
Request DesignCore::fileRead(std::string_view bytes, const std::string &shownName, const std::string &stamp)
{
    return reported(fileReadStep(bytes, shownName, stamp));
}
Request DesignCore::fileUnreadable(const std::string &message) { return reported(fileUnreadableStep(message)); }
Request DesignCore::fileWritten(const std::string &stamp) { return reported(fileWrittenStep(stamp)); }
Request DesignCore::fileNotWritten(const std::string &shownName, const std::string &reason, bool fileWasThere)
{
    return reported(fileNotWrittenStep(shownName, reason, fileWasThere));
}
Request DesignCore::fileStamped(const std::string &stamp) { return reported(fileStampedStep(stamp)); }
Request DesignCore::fileNotWritable() { return reported(fileNotWritableStep()); }

} // namespace chazhaolan::core
