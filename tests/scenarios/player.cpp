// SPDX-License-Identifier: MIT
#include "tests/scenarios/player.h"

#include <algorithm>
#include <stdexcept>

#include "core/field_text.h"
#include "core/ready_made.h"
#include "generator/design_file.h"
#include "generator/errors.h"

namespace chazhaolan::scenarios {

using core::Answer;
using core::settingIndex;
using core::DesignCore;
using core::KeptSession;
using core::FileMenuEntry;
using core::kFileMenuEntries;
using core::StepKey;
using core::isIntegerField;
using core::steppedInteger;
using core::Request;
using Kind = Request::Kind;

namespace {

// The step's action: the first of these keys it holds (the same list as the
// node runner's).
const char *const kActions[] = {"type",          "paste",           "pickColour",   "stepInteger", "endTyping",
                                "drag",          "moveBox",         "undo",         "redo",        "preview",
                                "openDesign",    "readyMade",       "restoreDefaults", "save",     "saveAs",
                                "close",         "restoreSession",  "keepSession",  "newRun",      "putFile",
                                "deleteFile",    "expect",          "answer",       "continueSession",
                                "putLargeFile"};
// The commands that take no data.
const std::map<std::string, Request (DesignCore::*)()> kCommands = {
    {"restoreDefaults", &DesignCore::restoreDefaults},
    {"save", &DesignCore::save},
    {"saveAs", &DesignCore::saveAs},
    {"close", &DesignCore::close}};
// Steps that are not the user's edits or commands: they may act while a
// command waits for an answer.
const std::set<std::string> kNotTheUsers = {"answer", "expect", "keepSession", "newRun", "putFile",
                                            "deleteFile", "putLargeFile"};

// The colour fields painted in a picked colour, in the settings' order:
// "setting colour" each.
json pickedJson(const DesignCore &core)
{
    // A field whose picked colour is empty is left out, so the list is shorter than the settings;
    // a colour picked for edtsexi gives an entry such as "edtsexi #123".
    json picked = json::array();
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        if (!core.pickedColour(field).empty())
            picked.push_back(std::string(kSettings[field].name) + " " + core.pickedColour(field));
    }
    return picked;
}

// The 文件 entries that can be chosen now, by id.
json choosableJson(const DesignCore &core)
{
    // The ids stand in the menu table's order, and matches() compares arrays by position, so a
    // scenario must list them in that order too.
    json ids = json::array();
    for (const FileMenuEntry &entry : kFileMenuEntries) {
        if (core.canChoose(entry.enabled))
            ids.push_back(std::string(entry.id));
    }
    return ids;
}

std::size_t fieldOf(const json &name)
{
    // settingIndex answers an unknown name with the number of settings. Throwing here keeps a
    // misspelt name in a scenario from being used as an index past the end of the table.
    const std::size_t field = settingIndex(name.get<std::string>());
    if (field == kSettings.size())
        throw std::invalid_argument("no setting named " + name.get<std::string>());
    return field;
}

json settingsJson(const TSearchBoxSettings &settings)
{
    json object = json::object();
    // Goes through the settings table, so a setting added there shows up in states, records and
    // failure texts without a change here.
    for (const SettingInfo &setting : kSettings)
        object[std::string(setting.name)] = settings.*setting.member;
    return object;
}

json recordJson(const KeptSession &record)
{
    // The cast makes the time a JSON integer, so it is written without a fraction.
    return {{"id", record.id},     {"time", static_cast<std::int64_t>(record.time)},
            {"name", record.name}, {"file", record.file},
            {"modified", record.modified}, {"settings", settingsJson(record.settings)},
            {"fileStamp", record.fileStamp}};
}

json requestJson(const Request &request)
{
    // The bytes are given by their count alone, so an expectation on a request can ask for the
    // size of what is written but not for its content.
    return {{"kind", requestKindName(request.kind)},
            {"succeeded", request.succeeded},
            {"text", request.text},
            {"file", request.file},
            {"name", request.name},
            {"bytes", request.bytes.size()}};
}

// Whether `actual` is what `expected` asks: objects by the expected keys,
// arrays element by element, anything else equal.
bool matches(const json &expected, const json &actual)
{
    // Keys the scenario does not name are ignored at every depth, so {"kind": "x"} matches a
    // request with that kind whatever its other keys hold, and {} matches any object.
    if (expected.is_object()) {
        if (!actual.is_object())
            return false;
        for (const auto &[key, value] : expected.items()) {
            if (!actual.contains(key) || !matches(value, actual[key]))
                return false;
        }
        return true;
    }
    if (expected.is_array()) {
        // Unlike objects, arrays must agree in length: an expected [] matches only an empty array,
        // and one request too many is a mismatch.
        if (!actual.is_array() || actual.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!matches(expected[i], actual[i]))
                return false;
        }
        return true;
    }
    return expected == actual;
}

// The settings of a design file's text as the fields hold them; nullopt when
// it is no design file.
std::optional<TSearchBoxSettings> designIn(const std::string &text)
{
    try {
        // Brought to the form the fields hold, the settings can be compared with the core's by ==;
        // the raw ones could differ without any edit.
        return core::asFieldsHoldThem(parseDesign(text, "file"));
    } catch (const DesignFileError &) {
        return std::nullopt;
    }
}

// The design's settings, name, file and changed mark, as a text to show.
std::string shown(const DesignCore &core)
{
    return json{{"settings", settingsJson(core.settings())},
                {"name", core.name()},
                {"file", core.file()},
                {"modified", core.modified()}}
        .dump();
}

// Whether two cores show the same design: settings, name, file and (when
// asked) changed mark.
bool sameDesign(const DesignCore &a, const DesignCore &b, bool modifiedToo = true)
{
    // The mark is left out when the file the design is compared with has changed meanwhile, as
    // checkKept finds out.
    return a.settings() == b.settings() && a.name() == b.name() && a.file() == b.file() &&
           (!modifiedToo || a.modified() == b.modified());
}

// The ready-made designs as the fields hold them, by name.
const std::map<std::string, TSearchBoxSettings> &readyMadeSettings()
{
    // Built once, at the first call. A design that does not read is left out, and checkChangedMark
    // then expects nothing of its mark.
    static const std::map<std::string, TSearchBoxSettings> settings = [] {
        std::map<std::string, TSearchBoxSettings> byName;
        for (const core::ReadyMadeDesign &design : core::readyMadeDesigns()) {
            if (const std::optional<TSearchBoxSettings> read = designIn(std::string(design.bytes)))
                byName.emplace(std::string(design.name), *read);
        }
        return byName;
    }();
    return settings;
}

} // namespace

std::string canonical(const json &value)
{
    // Indented by two spaces and closed with a newline, so that results can be compared as text.
    return value.dump(2) + "\n";
}

json Player::play(const json &scenario, std::vector<std::string> &failures)
{
    // start must come before the first step: it sets where failures go and which settings undoing
    // has to lead back to. A scenario without "expect" is checked against an empty object, which
    // asks nothing of the result.
    start(scenario["name"].get<std::string>(), failures);
    for (const json &each : scenario["steps"])
        step(each);
    return result(scenario.value("expect", json::object()));
}

void Player::start(const std::string &name, std::vector<std::string> &failures)
{
    // Only the address is kept, so the caller's vector must live as long as steps are played and
    // checked. The core is not renewed here; the undo check takes its settings at this moment as
    // the start of the history.
    failures_ = &failures;
    name_ = name;
    historyStart_ = core_->settings();
}

void Player::step(const json &each)
{
    // Counted before the step acts, so the first step is step 1 and a failure or exception during
    // it carries its number.
    ++stepsPlayed_;
    where_ = name_ + ", step " + std::to_string(stepsPlayed_);
    // A step without data may be written as a bare string: "undo" becomes {"undo": true}, and the
    // rest of the player sees objects only.
    const json step = each.is_string() ? json{{each.get<std::string>(), true}} : each;
    // Both must be read before act, since the step itself may start or end a command and change
    // the revision.
    const bool busyBefore = core_->busy();
    const std::uint64_t revisionBefore = core_->revision();
    act(step);
    // Taken whether or not the log is on, so the core goes through the same calls either way.
    const std::vector<std::size_t> fields = core_->takeChangedFields();
    if (logging_ && !fields.empty()) {
        json changed = json::array();
        for (const std::size_t field : fields)
            changed.push_back(std::string(kSettings[field].name));
        log_.push_back({{"changed", changed}});
    }
    if (checks_ != Checks::None)
        checkPromises(step, busyBefore, revisionBefore);
}

void Player::checkTheEnd()
{
    // With checks after every step the last step has had these already, and with none they are not
    // wanted. While a command waits for an answer they are left out, as they are after a step.
    if (checks_ == Checks::AtTheEnd && !core_->busy()) {
        where_ = name_ + ", the end";
        checkUndoAndRedo();
        checkChangedMark();
    }
}

json Player::result(const json &expect)
{
    checkTheEnd();
    // The state and the log are taken before the preview and the save below, which act on the core
    // itself; the result shows the design as the last step left it. Nothing should be played after
    // this.
    json result = state();
    result["scenario"] = name_;
    result["log"] = log_;
    result["kept"] = json::array();
    for (const KeptSession &record : kept_)
        result["kept"].push_back(recordJson(record));
    // 提取代码 after 调试效果, and the bytes 设计另存为 writes.
    result["code"] = nullptr;
    // Both stay null when a question is still open, because no further command is given to the
    // core then.
    result["designFile"] = nullptr;
    if (!core_->busy()) {
        // Run first because the code is combined from the search-box buffer, which also goes to
        // the bytes check below.
        core_->preview(PreviewStep::PreviewPage);
        std::optional<std::string> code;
        try {
            code = core_->combineCode();
            // An object with either "text" or "error": "codeHas" in an expectation looks into
            // "text", so it fails when the core refused.
            result["code"] = {{"text", *code}};
        } catch (const GeneratorError &error) {
            result["code"] = {{"error", error.message()}};
        }
        // Settings file and buffer are copied before the save goes through the core, so the
        // comparison starts from the design as it stood.
        const std::string settingsFile = designFileText(core_->settings());
        const std::string searchBoxBuffer = core_->searchBoxBuffer();
        const Request choose = core_->saveAs();
        // The name the core suggests is chosen unchanged. If it asks for anything but a write,
        // "designFile" stays null.
        const Request write = core_->fileChosen("design-file", choose.name);
        if (write.kind == Kind::WriteFile)
            result["designFile"] = write.bytes;
        core_->fileWritten();
        where_ = name_ + ", the end";
        if (bytesCheck_) {
            // The code is nullopt here when the core refused, and the check then wants a refusal
            // from the other side as well.
            const std::string failure = bytesCheck_(settingsFile, searchBoxBuffer, code, write.bytes);
            if (!failure.empty())
                fail(failure);
        }
    }
    // Set again for the case of an open question, which skips the block above, so that failed
    // expectations are not put down to the last step.
    where_ = name_ + ", the end";
    check(expect, result);
    return result;
}

void Player::log(json entry)
{
    // Entries reach the list only while logging is on, so expectations on the log need it.
    if (logging_)
        log_.push_back(std::move(entry));
}

void Player::fail(const std::string &what)
{
    // Writes through the pointer set by start, so no check may run before it.
    failures_->push_back(where_ + ": " + what);
}

json Player::state() const
{
    // Both the "expect" step and the final result start from this object, so a key added here can
    // be asked for in either.
    return {{"settings", settingsJson(core_->settings())},
            {"name", core_->name()},
            {"file", core_->file()},
            {"modified", core_->modified()},
            {"title", core_->title()},
            {"canUndo", core_->canUndo()},
            {"canRedo", core_->canRedo()},
            {"busy", core_->busy()},
            {"picked", pickedJson(*core_)},
            {"choosable", choosableJson(*core_)}};
}

void Player::check(const json &expect, const json &result)
{
    for (const auto &[key, expected] : expect.items()) {
        json actual;
        if (key == "requests") {
            // The requests of the latest command driven, not of the whole scenario; with logging
            // off, driving a command leaves this list empty.
            actual = lastRequests_;
        } else if (settingIndex(key) < kSettings.size()) {
            // A setting can be named directly: {"edtgaodu": "40"} is looked up under "settings".
            actual = result["settings"][key];
        } else if (key.size() > 3 && key.ends_with("Has")) {
            // "codeHas" drops its last three letters and looks at "code"; as that is an object,
            // its "text" is searched. A missing key or a missing text gives null, which is
            // reported as a failure.
            json text = result.value(key.substr(0, key.size() - 3), json());
            if (text.is_object())
                text = text.value("text", json());
            if (!text.is_string() || text.get<std::string>().find(expected.get<std::string>()) == std::string::npos)
                fail(key + ": " + text.dump() + " does not hold " + expected.dump());
            continue;
        } else {
            // A key the result lacks counts as null, so expecting null is met by a missing key
            // too.
            actual = result.value(key, json());
        }
        if (!matches(expected, actual))
            fail(key + " is " + actual.dump() + ", expected " + expected.dump());
    }
}

void Player::act(const json &step)
{
    std::string action;
    // The order of the list decides: a step with both "openDesign" and "answer" opens a design,
    // and drive uses the answer for the question on the way. That is why "answer" must stand after
    // the commands in the list.
    for (const char *key : kActions) {
        if (step.contains(key)) {
            action = key;
            break;
        }
    }
    // Without an action the whole step stands in, as a key that is not there must not be looked up
    // in a const object; the last branch then throws.
    const json &data = action.empty() ? step : step[action];
    if (action == "type" || action == "paste") {
        const std::string text = data[1].get<std::string>();
        // The data are field, text and time. What the field holds afterwards is logged only when
        // it differs from the text put in.
        core_->edit(fieldOf(data[0]), text, data[2].get<std::int64_t>());
        const std::string &held = core_->text(fieldOf(data[0]));
        if (held != text)
            log({{"fieldHolds", held}});
    } else if (action == "stepInteger") {
        // The field's key as the fronts carry it out: the stepped text put
        // in as typing would.
        static const std::map<std::string, StepKey> kKeys = {
            {"up", StepKey::Up}, {"down", StepKey::Down}, {"pageUp", StepKey::PageUp}, {"pageDown", StepKey::PageDown}};
        const std::size_t field = fieldOf(data[0]);
        // A field that is not an integer field, or a text that cannot be stepped, gives nullopt:
        // null is logged and no edit is made, so no undo step can come from it.
        const std::optional<std::string> stepped =
            isIntegerField(field) ? steppedInteger(core_->text(field), kKeys.at(data[1].get<std::string>()))
                                  : std::nullopt;
        log({{"stepped", stepped ? json(*stepped) : json()}});
        if (stepped)
            core_->edit(field, *stepped, data[2].get<std::int64_t>());
    } else if (action == "pickColour") {
        core_->pickColour(fieldOf(data[0]), data[1].get<std::string>(), data[2].get<std::int64_t>());
    } else if (action == "endTyping") {
        core_->endTyping();
    } else if (action == "drag") {
        std::vector<std::pair<std::size_t, std::string>> texts;
        // All names are looked up before the core is touched, so an unknown one throws with
        // nothing changed.
        for (const auto &[name, text] : data.items())
            texts.emplace_back(fieldOf(name), text.get<std::string>());
        core_->changeAsOneStep(texts);
    } else if (action == "moveBox") {
        // An empty answer from the core means that the box did not move.
        const bool moved =
            !core_->moveBox(data[0].get<double>(), data[1].get<double>(), data[2].get<std::int64_t>()).empty();
        log({{"moveBox", moved}});
    } else if (action == "undo") {
        // Asked before the call, since afterwards it would tell about the next step and not about
        // this one.
        const bool undone = core_->canUndo();
        core_->undo();
        log({{"undo", undone}});
    } else if (action == "redo") {
        const bool redone = core_->canRedo();
        core_->redo();
        log({{"redo", redone}});
    } else if (action == "preview") {
        const PreviewRun run = core_->preview(PreviewStep::PreviewPage);
        json made = json::object();
        // The markup and the page are logged by size, each only if it was made; an error can stand
        // beside them, as a run carries what it finished before it stopped.
        if (run.searchBoxMarkup)
            made["searchBox"] = run.searchBoxMarkup->size();
        if (run.previewPage)
            made["page"] = run.previewPage->size();
        try {
            run.rethrowError();
        } catch (const GeneratorError &error) {
            made["error"] = error.message();
        }
        log({{"preview", made}});
    } else if (action == "openDesign") {
        // A step may bring its file along; it must be in place before the command is driven,
        // because the core's request to read it is served from these files.
        if (data.contains("bytes"))
            putFile(data["file"].get<std::string>(), data["bytes"].get<std::string>());
        drive(core_->open(), step);
    } else if (action == "readyMade") {
        drive(core_->openReadyMade(data.get<std::size_t>()), step);
    } else if (kCommands.contains(action)) {
        drive(((*core_).*kCommands.at(action))(), step);
    } else if (action == "restoreSession") {
        // An offer is logged before the core is asked, and a missing one as null; the core gets
        // the command in both cases, so its reply to having nothing to restore is played too.
        const std::optional<KeptSession> offered = sessionToOffer(kept_, runId_, {});
        log({{"offered", offered ? json{{"id", offered->id}, {"worthNoting", worthNoting(*offered)}}
                                            : json()}});
        if (!offered) {
            drive(core_->restoreSession(std::nullopt), step);
        } else {
            // Answered now or later, it may bring back an unnamed design
            // changed from a start the core does not know.
            restoredUnnamed_ = restoredUnnamed_ || offered->name.empty();
            drive(core_->restoreSession(*offered), step);
            // Only a restore finished within this step is compared, and only if the record belongs
            // to the run that ended last; for an older run there is nothing to compare with.
            if (doneAndSucceeded_) {
                if (checks_ != Checks::None && endedRun_ && endedRun_->id == offered->id &&
                    (core_->settings() != endedRun_->settings || core_->name() != endedRun_->name ||
                     core_->file() != endedRun_->file))
                    fail("恢复上次的设置 did not bring back what the run " + offered->id + " showed at its end");
            }
        }
    } else if (action == "continueSession") {
        const auto own = std::find_if(kept_.begin(), kept_.end(),
                                      [&](const KeptSession &record) { return record.id == data.get<std::string>(); });
        // An id that is not among the kept records makes the step do nothing.
        if (own != kept_.end()) {
            const KeptSession record = *own;
            drive(core_->continueSession(record), step);
            restoredUnnamed_ = restoredUnnamed_ || record.name.empty();
            // With nothing to undo, the history starts from the settings just brought back, so
            // undoing has to lead there; otherwise the earlier start still holds.
            if (!core_->canUndo())
                historyStart_ = core_->settings();
        }
    } else if (action == "keepSession") {
        const std::optional<KeptSession> record = core_->sessionToKeep(runId_, data.get<double>());
        log({{"kept", record ? json(record->id) : json()}});
        if (record) {
            // At most one record is kept for each run: a newer one replaces the older and goes to
            // the end of the list.
            std::erase_if(kept_, [&](const KeptSession &old) { return old.id == record->id; });
            kept_.push_back(*record);
            if (checks_ != Checks::None)
                checkKept(*record);
        }
    } else if (action == "newRun") {
        // What the run showed is saved before its core is replaced, for restoreSession to compare
        // with. The time of 0 and the empty stamp are not looked at there.
        endedRun_ = KeptSession{runId_, 0, core_->settings(), core_->name(), core_->file(), core_->modified(), {}};
        core_ = std::make_unique<DesignCore>();
        runId_ = data.get<std::string>();
        ++runs_;
        historyStart_ = core_->settings();
        // The new core has read no file yet, so nothing is known for comparison. The files, their
        // stamps and the kept records stay, as they would on a disk.
        known_.clear();
        restoredUnnamed_ = false;
    } else if (action == "putFile") {
        putFile(data[0].get<std::string>(), data[1].get<std::string>());
    } else if (action == "putLargeFile") {
        putFile(data.get<std::string>(), "{}");
        // Must follow putFile, which takes the file off the list of large ones.
        large_.insert(data.get<std::string>());
    } else if (action == "deleteFile") {
        // The stamp may stay behind: a request for it looks first whether the file is there.
        files_.erase(data.get<std::string>());
        large_.erase(data.get<std::string>());
    } else if (action == "expect") {
        // The files and the log are added for this step alone; "code", "designFile" and "kept" can
        // be expected only at the end.
        json now = state();
        now["log"] = log_;
        now["files"] = files_;
        check(data, now);
    } else if (action == "answer") {
        drive(answerTo(step), step);
    } else {
        throw std::invalid_argument(where_ + ": no action in " + step.dump());
    }
}

// The front's files have a stamp of their own for each content put in
// them: "stamp-" and a count.
void Player::putFile(const std::string &file, const std::string &bytes)
{
    files_[file] = bytes;
    large_.erase(file);
    // The count goes up on each call, so putting the same bytes again still gives a new stamp, as
    // a rewritten file would have.
    stamps_[file] = "stamp-" + std::to_string(++lastStamp_);
}

// The front reads the file `request` names for `core`: gone or too large,
// it cannot; else its bytes and stamp.
Request Player::readFor(DesignCore &core, const Request &request)
{
    // Takes the core as an argument because checkKept reads the same files into a second core.
    const auto file = files_.find(request.file);
    if (file == files_.end())
        return core.fileUnreadable("找不到文件“" + request.name + "”");
    if (large_.contains(request.file))
        return core.fileUnreadable("文件“" + request.name + "”太大");
    return core.fileRead(file->second, {}, stamps_[request.file]);
}

Request Player::answerTo(const json &step)
{
    const std::string answer = step["answer"].get<std::string>();
    // Any text other than "save" and "discard" counts as cancelling.
    return core_->answer(answer == "save" ? Answer::Save : answer == "discard" ? Answer::Discard : Answer::Cancel);
}

// Carries out the requests of a command until it is over, or until a
// question the step does not answer.
void Player::drive(Request request, const json &step)
{
    // Each command starts its own list. In the loop a request is either the last one, which
    // returns, or is answered, and the core's reply becomes the next request.
    lastRequests_ = json::array();
    for (;;) {
        if (logging_) {
            lastRequests_.push_back(requestJson(request));
            log_.push_back({{"request", requestJson(request)}});
        }
        // Set anew for each request, so after the loop it tells about the last one; a command left
        // at an open question has not succeeded.
        doneAndSucceeded_ = request.kind == Kind::Done && request.succeeded;
        switch (request.kind) {
        case Kind::Done:
        case Kind::ShowError:
        case Kind::ShowNote:
            return;
        case Kind::Ask:
            // Leaves the core busy. A later "answer" step takes the command up again from here.
            if (!step.contains("answer"))
                return;
            request = answerTo(step);
            break;
        case Kind::AskToOverwrite:
            // This question has a key of its own, so that one step can settle both: "answer" for
            // the unsaved changes and "overwrite" for the file in the way.
            if (!step.contains("overwrite"))
                return;
            request = core_->answer(step["overwrite"].get<std::string>() == "save" ? Answer::Save : Answer::Cancel);
            break;
        case Kind::ChooseFileToOpen: {
            // A bare "openDesign" step holds true instead of an object, which contains no "file",
            // so it plays a user who closes the dialog without choosing.
            const json open = step.value("openDesign", json::object());
            request = open.contains("file") ? core_->fileChosen(open["file"].get<std::string>(),
                                                                open["fileName"].get<std::string>())
                                            : core_->cancelled();
            break;
        }
        case Kind::ChooseFileToSave:
            // A pair of file and shown name; without it the dialog is cancelled.
            request = step.contains("saveTo") ? core_->fileChosen(step["saveTo"][0].get<std::string>(),
                                                                  step["saveTo"][1].get<std::string>())
                                              : core_->cancelled();
            break;
        case Kind::ReadFile: {
            // Copied because the next line replaces the request that names the file.
            const std::string read = request.file;
            request = readFor(*core_, request);
            const auto file = files_.find(read);
            std::optional<TSearchBoxSettings> settings;
            if (file != files_.end() && !large_.contains(read))
                settings = designIn(file->second);
            // Remembers what the core has just seen, for the check of the changed mark. A file
            // that is gone, too large or no design is entered as nullopt.
            known_[read] = settings ? std::optional<Known>(Known{file->second, *settings}) : std::nullopt;
            break;
        }
        case Kind::StampFile:
            // An empty stamp stands for a file that is not there.
            request = core_->fileStamped(files_.contains(request.file) ? stamps_[request.file] : std::string());
            break;
        case Kind::WriteFile:
            if (step.contains("writeFails")) {
                // Neither the files nor what is known of them change: the old content, if there
                // was one, stays the one to compare with. The core is also told whether a file of
                // that name exists.
                request = core_->fileNotWritten(request.file, step["writeFails"].get<std::string>(),
                                                files_.contains(request.file));
            } else {
                const std::string written = request.file;
                // The file is put in place before the core is told, so the stamp passed on below
                // is that of the new content. The entry in known_ relies on the written bytes
                // reading back as a design.
                putFile(written, request.bytes);
                known_[written] = Known{request.bytes, *designIn(request.bytes)};
                request = core_->fileWritten(stamps_[written]);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// The promises

void Player::checkPromises(const json &step, bool busyBefore, std::uint64_t revisionBefore)
{
    // Judged by the state before the step, because a step that wrongly acted could also have ended
    // the waiting.
    if (busyBefore) {
        std::string action;
        for (const char *key : kActions) {
            if (step.contains(key)) {
                action = key;
                break;
            }
        }
        // The revision grows with every change of the settings, the name,
        // the file or the changed mark.
        if (!kNotTheUsers.contains(action) && core_->revision() != revisionBefore)
            fail("a " + action + " acted while a command waited for an answer: " + step.dump());
    }
    // Looks at the state after the step: while a question is open the design may be halfway
    // through a command, so these two wait until it is over.
    if (checks_ == Checks::EveryStep && !core_->busy()) {
        checkUndoAndRedo();
        checkChangedMark();
    }
}

void Player::checkUndoAndRedo()
{
    // Everything is done on copies, so the check leaves the core's own design and history
    // untouched. This one goes forward to the newest state and serves as the reference for the
    // end.
    DesignCore redone = *core_;
    while (redone.canRedo())
        redone.redo();
    DesignCore undone = *core_;
    std::size_t steps = 0;
    for (; undone.canUndo(); ++steps)
        undone.undo();
    // The oldest steps go beyond the history's length.
    if (steps < core::DesignHistory::kSteps && undone.settings() != historyStart_)
        fail("undoing every step does not give the settings the history started from: " +
             settingsJson(undone.settings()).dump() + " instead of " + settingsJson(historyStart_).dump());
    // Going back to the start and forward again must end in the same settings, name, file and mark
    // as going forward alone, even if the scenario stopped in the middle of its history.
    while (undone.canRedo())
        undone.redo();
    if (!sameDesign(undone, redone))
        fail("undoing and redoing every step gives " + shown(undone) + ", redoing every step gives " + shown(redone));
}

void Player::checkChangedMark()
{
    const TSearchBoxSettings &settings = core_->settings();
    // Stays empty when there is nothing to compare the design with; the mark is then not judged.
    std::optional<bool> differs;
    if (!core_->file().empty()) {
        const auto known = known_.find(core_->file());
        // A file that was not read as a design gives no settings to match, so the design has to
        // count as changed.
        if (known == known_.end() || !known->second)
            differs = true;
        else
            differs = known->second->settings != settings;
    } else if (!core_->name().empty()) {
        // A name without a file is looked up among the ready-made designs; for any other name no
        // claim is made.
        const auto readyMade = readyMadeSettings().find(core_->name());
        if (readyMade != readyMadeSettings().end())
            differs = readyMade->second != settings;
    } else if (!restoredUnnamed_) {
        // An unnamed design is compared with the defaults. The mark follows the settings, not the
        // edits: edtgaodu typed from 35 to 40 must set it, and typed back to 35 must clear it.
        differs = settings != TSearchBoxSettings();
    }
    if (differs && *differs != core_->modified())
        fail(std::string("the changed mark is ") + (core_->modified() ? "set" : "clear") + " for the design " +
             shown(*core_));
}

void Player::checkKept(const KeptSession &record)
{
    // Plays the next start of the program: a fresh core gets the record and reads what it asks
    // for, until it asks for something else. Reading through readFor and not drive leaves the log
    // and known_ as they are.
    DesignCore later;
    Request request = later.continueSession(record);
    while (request.kind == Kind::ReadFile)
        request = readFor(later, request);
    // A file changed since this run last read or wrote it changes what the
    // design is compared with.
    bool sameFile = true;
    if (!record.file.empty()) {
        // The text itself is compared, not the settings: if the file is gone, too large, was no
        // design or holds other bytes now, the mark may rightly differ, and only settings, name
        // and file are checked.
        const auto known = known_.find(record.file);
        const auto file = files_.find(record.file);
        sameFile = known != known_.end() && known->second && file != files_.end() &&
                   file->second == known->second->text && !large_.contains(record.file);
    }
    if (!sameDesign(*core_, later, sameFile))
        fail("the kept record brings back " + shown(later) + " instead of " + shown(*core_));
}

} // namespace chazhaolan::scenarios
