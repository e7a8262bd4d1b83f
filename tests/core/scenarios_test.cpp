// SPDX-License-Identifier: MIT
// The scenarios of scenarios.json (its "about" says what a step does), played
// over the design core by a scripted front that answers every request from
// the step's data and logs it. Each scenario's expectations must hold, and
// the results must be scenario_results.json byte for byte: the same bytes
// web/test/scenarios.js makes of the module's core, so the two fronts' cores
// are shown to agree.
//
// When the results change on purpose, rewrite the file and review its diff:
//   CHAZHAOLAN_WRITE_SCENARIO_RESULTS=1 build/tests/core/core_tests --gtest_filter='Scenarios.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/design_core.h"
#include "core/field_text.h"
#include "core/kept_sessions.h"
#include "generator/errors.h"

namespace chazhaolan::core {
namespace {

using nlohmann::json;
using Kind = Request::Kind;

const std::string kDir = CHAZHAOLAN_SCENARIOS_DIR;

// The step's action: the first of these keys it holds (the same list as the
// node runner's).
const char *const kActions[] = {"type",   "paste",      "endTyping",   "drag",         "undo",
                                "redo",   "preview",    "openDesign",  "readyMade",    "restoreDefaults",
                                "save",   "saveAs",     "close",       "restoreSession", "keepSession",
                                "newRun", "putFile",    "deleteFile",  "expect",       "answer",
                                "continueSession"};
// The commands that take no data.
const std::map<std::string, Request (DesignCore::*)()> kCommands = {
    {"restoreDefaults", &DesignCore::restoreDefaults},
    {"save", &DesignCore::save},
    {"saveAs", &DesignCore::saveAs},
    {"close", &DesignCore::close}};

std::string readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two-space indentation, keys sorted, UTF-8 as it is, a final newline: what
// JSON.stringify gives of the same values with sorted keys.
std::string canonical(const json &value)
{
    return value.dump(2) + "\n";
}

std::size_t fieldOf(const json &name)
{
    const std::size_t field = settingIndex(name.get<std::string>());
    if (field == kSettings.size())
        throw std::invalid_argument("no setting named " + name.get<std::string>());
    return field;
}

json settingsJson(const TSearchBoxSettings &settings)
{
    json object = json::object();
    for (const SettingInfo &setting : kSettings)
        object[std::string(setting.name)] = settings.*setting.member;
    return object;
}

json recordJson(const KeptSession &record)
{
    return {{"id", record.id},     {"time", static_cast<std::int64_t>(record.time)},
            {"name", record.name}, {"file", record.file},
            {"modified", record.modified}, {"settings", settingsJson(record.settings)},
            {"fileStamp", record.fileStamp}};
}

json requestJson(const Request &request)
{
    static constexpr const char *kKinds[] = {"done",      "ask",       "chooseFileToOpen", "chooseFileToSave",
                                             "readFile",  "writeFile", "showError",        "stampFile",
                                             "askToOverwrite"};
    return {{"kind", kKinds[static_cast<int>(request.kind)]},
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

// One scenario played by the scripted front.
class Player {
public:
    json play(const json &scenario, std::vector<std::string> &failures)
    {
        failures_ = &failures;
        name_ = scenario["name"].get<std::string>();
        int number = 0;
        for (const json &step : scenario["steps"]) {
            ++number;
            where_ = name_ + ", step " + std::to_string(number);
            act(step.is_string() ? json{{step.get<std::string>(), true}} : step);
            json changed = json::array();
            for (const std::size_t field : core_->takeChangedFields())
                changed.push_back(std::string(kSettings[field].name));
            if (!changed.empty())
                log_.push_back({{"changed", changed}});
        }
        json result = state();
        result["scenario"] = name_;
        result["log"] = log_;
        result["kept"] = json::array();
        for (const KeptSession &record : kept_)
            result["kept"].push_back(recordJson(record));
        // 提取代码 after 调试效果, and the bytes 设计另存为 writes.
        result["code"] = nullptr;
        result["designFile"] = nullptr;
        if (!core_->busy()) {
            core_->preview(PreviewStep::PreviewPage);
            try {
                result["code"] = {{"text", core_->combineCode()}};
            } catch (const GeneratorError &error) {
                result["code"] = {{"error", error.message()}};
            }
            const Request choose = core_->saveAs();
            const Request write = core_->fileChosen("design-file", choose.name);
            if (write.kind == Kind::WriteFile)
                result["designFile"] = write.bytes;
            core_->fileWritten();
        }
        where_ = name_ + ", the end";
        check(scenario["expect"], result);
        return result;
    }

private:
    json state() const
    {
        return {{"settings", settingsJson(core_->settings())},
                {"name", core_->name()},
                {"file", core_->file()},
                {"modified", core_->modified()},
                {"title", core_->title()},
                {"canUndo", core_->canUndo()},
                {"canRedo", core_->canRedo()},
                {"busy", core_->busy()}};
    }

    void check(const json &expect, const json &result)
    {
        for (const auto &[key, expected] : expect.items()) {
            json actual;
            if (key == "requests") {
                actual = lastRequests_;
            } else if (settingIndex(key) < kSettings.size()) {
                actual = result["settings"][key];
            } else if (key.size() > 3 && key.ends_with("Has")) {
                json text = result.value(key.substr(0, key.size() - 3), json());
                if (text.is_object())
                    text = text.value("text", json());
                if (!text.is_string() || text.get<std::string>().find(expected.get<std::string>()) == std::string::npos)
                    failures_->push_back(where_ + ": " + key + ": " + text.dump() + " does not hold " + expected.dump());
                continue;
            } else {
                actual = result.value(key, json());
            }
            if (!matches(expected, actual))
                failures_->push_back(where_ + ": " + key + " is " + actual.dump() + ", expected " + expected.dump());
        }
    }

    void act(const json &step)
    {
        std::string action;
        for (const char *key : kActions) {
            if (step.contains(key)) {
                action = key;
                break;
            }
        }
        const json &data = action.empty() ? step : step[action];
        if (action == "type" || action == "paste") {
            const std::string text = data[1].get<std::string>();
            const std::string &held = core_->edit(fieldOf(data[0]), text, data[2].get<std::int64_t>());
            if (held != text)
                log_.push_back({{"fieldHolds", held}});
        } else if (action == "endTyping") {
            core_->endTyping();
        } else if (action == "drag") {
            std::vector<std::pair<std::size_t, std::string>> texts;
            for (const auto &[name, text] : data.items())
                texts.emplace_back(fieldOf(name), text.get<std::string>());
            core_->changeAsOneStep(texts);
        } else if (action == "undo") {
            log_.push_back({{"undo", core_->undo()}});
        } else if (action == "redo") {
            log_.push_back({{"redo", core_->redo()}});
        } else if (action == "preview") {
            const PreviewRun run = core_->preview(PreviewStep::PreviewPage);
            json made = json::object();
            if (run.searchBoxMarkup)
                made["searchBox"] = run.searchBoxMarkup->size();
            if (run.previewPage)
                made["page"] = run.previewPage->size();
            try {
                run.rethrowError();
            } catch (const GeneratorError &error) {
                made["error"] = error.message();
            }
            log_.push_back({{"preview", made}});
        } else if (action == "openDesign") {
            if (data.contains("bytes"))
                putFile(data["file"].get<std::string>(), data["bytes"].get<std::string>());
            drive(core_->open(), step);
        } else if (action == "readyMade") {
            drive(core_->openReadyMade(data.get<std::size_t>()), step);
        } else if (kCommands.contains(action)) {
            drive(((*core_).*kCommands.at(action))(), step);
        } else if (action == "restoreSession") {
            const std::optional<KeptSession> offered = sessionToOffer(kept_, runId_, {});
            log_.push_back({{"offered", offered ? json{{"id", offered->id}, {"worthNoting", worthNoting(*offered)}}
                                                : json()}});
            if (offered)
                drive(core_->restoreSession(*offered), step);
        } else if (action == "continueSession") {
            const auto own = std::find_if(kept_.begin(), kept_.end(),
                                          [&](const KeptSession &record) { return record.id == data.get<std::string>(); });
            if (own != kept_.end())
                drive(core_->continueSession(*own), step);
        } else if (action == "keepSession") {
            const std::optional<KeptSession> record = core_->sessionToKeep(runId_, data.get<double>());
            log_.push_back({{"kept", record ? json(record->id) : json()}});
            if (record) {
                std::erase_if(kept_, [&](const KeptSession &old) { return old.id == record->id; });
                kept_.push_back(*record);
            }
        } else if (action == "newRun") {
            core_ = std::make_unique<DesignCore>();
            runId_ = data.get<std::string>();
        } else if (action == "putFile") {
            putFile(data[0].get<std::string>(), data[1].get<std::string>());
        } else if (action == "deleteFile") {
            files_.erase(data.get<std::string>());
        } else if (action == "expect") {
            json now = state();
            now["log"] = log_;
            check(data, now);
        } else if (action == "answer") {
            drive(answerTo(step), step);
        } else {
            throw std::invalid_argument(where_ + ": no action in " + step.dump());
        }
    }

    // The front's files have a stamp of their own for each content put in
    // them: "stamp-" and a count.
    void putFile(const std::string &file, const std::string &bytes)
    {
        files_[file] = bytes;
        stamps_[file] = "stamp-" + std::to_string(++lastStamp_);
    }

    Request answerTo(const json &step)
    {
        const std::string answer = step["answer"].get<std::string>();
        return core_->answer(answer == "save" ? Answer::Save : answer == "discard" ? Answer::Discard : Answer::Cancel);
    }

    // Carries out the requests of a command until it is over, or until a
    // question the step does not answer.
    void drive(Request request, const json &step)
    {
        lastRequests_ = json::array();
        for (;;) {
            lastRequests_.push_back(requestJson(request));
            log_.push_back({{"request", requestJson(request)}});
            switch (request.kind) {
            case Kind::Done:
            case Kind::ShowError:
                return;
            case Kind::Ask:
                if (!step.contains("answer"))
                    return;
                request = answerTo(step);
                break;
            case Kind::AskToOverwrite:
                if (!step.contains("overwrite"))
                    return;
                request = core_->answer(step["overwrite"].get<std::string>() == "save" ? Answer::Save : Answer::Cancel);
                break;
            case Kind::ChooseFileToOpen: {
                const json open = step.value("openDesign", json::object());
                request = open.contains("file") ? core_->fileChosen(open["file"].get<std::string>(),
                                                                    open["fileName"].get<std::string>())
                                                : core_->cancelled();
                break;
            }
            case Kind::ChooseFileToSave:
                request = step.contains("saveTo") ? core_->fileChosen(step["saveTo"][0].get<std::string>(),
                                                                      step["saveTo"][1].get<std::string>())
                                                  : core_->cancelled();
                break;
            case Kind::ReadFile: {
                const auto file = files_.find(request.file);
                request = file == files_.end() ? core_->fileUnreadable("找不到文件“" + request.name + "”")
                                               : core_->fileRead(file->second, {}, stamps_[request.file]);
                break;
            }
            case Kind::StampFile:
                request = core_->fileStamped(files_.contains(request.file) ? stamps_[request.file] : std::string());
                break;
            case Kind::WriteFile:
                if (step.contains("writeFails")) {
                    request = core_->fileNotWritten(step["writeFails"].get<std::string>());
                } else {
                    putFile(request.file, request.bytes);
                    request = core_->fileWritten(stamps_[request.file]);
                }
                break;
            }
        }
    }

    std::unique_ptr<DesignCore> core_ = std::make_unique<DesignCore>();
    std::string runId_ = "visit-1";
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> stamps_;
    int lastStamp_ = 0;
    std::vector<KeptSession> kept_;
    json log_ = json::array();
    json lastRequests_ = json::array();
    std::string name_;
    std::string where_;
    std::vector<std::string> *failures_ = nullptr;
};

TEST(Scenarios, MeetTheirExpectationsAndGiveTheKeptResults)
{
    const json table = json::parse(readWhole(kDir + "/scenarios.json"));
    std::vector<std::string> failures;
    json results = json::array();
    for (const json &scenario : table["scenarios"])
        results.push_back(Player().play(scenario, failures));
    for (const std::string &failure : failures)
        ADD_FAILURE() << failure;

    const std::string path = kDir + "/scenario_results.json";
    const std::string made = canonical(results);
    if (const char *write = std::getenv("CHAZHAOLAN_WRITE_SCENARIO_RESULTS"); write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << made;
        GTEST_SKIP() << "wrote " << path;
    }
    // A difference shows best as the diff of the file rewritten as above.
    EXPECT_TRUE(made == readWhole(path)) << "the results differ from " << path
                                         << "; CHAZHAOLAN_WRITE_SCENARIO_RESULTS=1 rewrites it";
}

} // namespace
} // namespace chazhaolan::core
