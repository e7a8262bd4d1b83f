// SPDX-License-Identifier: MIT
#include "tests/scenarios/random_steps.h"

#include <array>
#include <string_view>

#include "core/ready_made.h"
#include "generator/settings.h"

namespace chazhaolan::scenarios {

namespace {

// Texts a user types, pastes or drops: words, numbers that are and are not
// integers, lines in every break, markup, addresses and colours.
constexpr std::array<std::string_view, 22> kTexts = {
    "",         "夏季新品",          "12",           "0",          "-3",           "宽",
    "300",      "甲\n乙",            "第一行\r\n第二行", "丙\r丁",     "<b>粗</b>",    "新品|特价|包邮",
    "http://shop1.taobao.com", "https://shop2.taobao.com/", "#FF0000", " 空格 ", "行\u2028分隔",
    "\r\n",     "99999999999999999999", "原稿的",  "新稿",         "<img src=\"x.jpg\"/>\r\n"};

// The design files a user opens: each file stands for one name.
struct FileChoice {
    std::string_view file;
    std::string_view fileName;
};
constexpr std::array<FileChoice, 3> kFiles = {
    {{"a", "原稿.chazhaolan.json"}, {"b", "新稿.chazhaolan.json"}, {"c", "店 铺..json"}}};

// What a file holds: good designs, one with bare LF in its custom code and
// between its lines, one that is broken.
constexpr std::array<std::string_view, 5> kFileTexts = {
    "{\"edtguanjianzi\": \"原稿的\"}",
    "{\"edtguanjianzi\": \"新稿\", \"edtreci\": \"甲|乙\", \"edtgaodu\": \"40\"}",
    "{\n  \"mmozidingyi\": \"<p>\\n甲\\n</p>\\n\",\n  \"edtanniuwenzi\": \"LF\"\n}\n",
    "{}",
    "{\"edtguanjianzi\": "};

constexpr std::array<std::string_view, 3> kAnswers = {"save", "discard", "cancel"};

class Generator {
public:
    Generator(Pick &pick, Player &player) : pick_(pick), player_(player) {}

    std::vector<json> next()
    {
        if (player_.busy() && pick_(4) != 0)
            return {{{"answer", std::string(kAnswers[pick_(3)])}}};
        switch (pick_(21)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return {edit(pick_(4) == 0 ? "paste" : "type")};
        case 4:
            return {json("endTyping")};
        case 5:
            return {drag()};
        case 6:
        case 7:
            return {json("undo")};
        case 8:
            return {json("redo")};
        case 9:
            return {json("preview")};
        case 10:
            return {openDesign()};
        case 11:
            return {command({{"readyMade", pick_(core::readyMadeDesigns().size())}})};
        case 12:
            return {command({{"restoreDefaults", true}})};
        case 13:
            return {command({{"save", true}})};
        case 14:
            return {command({{"saveAs", true}})};
        case 15:
            return {behindTheUsersBack()};
        case 16:
            return {{{"keepSession", now()}}};
        case 17:
            return endRun();
        case 18:
            return {command({{"restoreSession", "offered"}})};
        case 19:
            return {moveBox()};
        default:
            return {command({{"close", true}})};
        }
    }

private:
    std::int64_t now()
    {
        static constexpr std::array<std::int64_t, 4> kPauses = {30, 200, 900, 1500};
        clock_ += kPauses[pick_(kPauses.size())];
        return clock_;
    }

    std::string anyText() { return std::string(kTexts[pick_(kTexts.size())]); }

    json edit(const char *how)
    {
        const std::size_t field = pick_(kSettings.size());
        std::string text = anyText();
        // Typing adds to what the field holds now and then, as keys do.
        if (pick_(3) == 0)
            text = "键" + text;
        return {{how, {std::string(kSettings[field].name), text, now()}}};
    }

    json drag()
    {
        static constexpr std::array<std::string_view, 2> kMargins = {"edtyoubianju", "edtdingbianju"};
        json texts = json::object();
        for (std::string_view margin : kMargins)
            texts[std::string(margin)] = std::to_string(static_cast<int>(pick_(400)) - 50);
        return {{"drag", texts}};
    }

    // A move of the box: an arrow key's, a drag's, none, or one beyond the
    // largest; the moves a moment apart are a burst.
    json moveBox()
    {
        static constexpr std::array<int, 8> kDistances = {1, -1, 10, -10, 0, -120, 35, 100001};
        return {{"moveBox", {kDistances[pick_(kDistances.size())], kDistances[pick_(kDistances.size())], now()}}};
    }

    // The answers a command step holds: to the question (or none: it waits),
    // the save dialog's choice, a failed write, the question before a file
    // changed behind the user's back is written over.
    json command(json step)
    {
        if (pick_(4) != 0)
            step["answer"] = std::string(kAnswers[pick_(3)]);
        if (pick_(3) != 0) {
            const FileChoice &to = kFiles[pick_(kFiles.size())];
            step["saveTo"] = {std::string(to.file), std::string(to.fileName)};
        }
        if (pick_(8) == 0)
            step["writeFails"] = "无法写入";
        if (pick_(3) != 0)
            step["overwrite"] = pick_(2) == 0 ? "save" : "cancel";
        return step;
    }

    json openDesign()
    {
        json open = json::object();
        if (pick_(6) != 0) {
            const FileChoice &file = kFiles[pick_(kFiles.size())];
            open["file"] = std::string(file.file);
            open["fileName"] = std::string(file.fileName);
            if (pick_(3) != 0)
                open["bytes"] = std::string(kFileTexts[pick_(kFileTexts.size())]);
        }
        return command({{"openDesign", open}});
    }

    json behindTheUsersBack()
    {
        const std::string file(kFiles[pick_(kFiles.size())].file);
        switch (pick_(3)) {
        case 0:
            return {{"putFile", {file, std::string(kFileTexts[pick_(kFileTexts.size())])}}};
        case 1:
            return {{"deleteFile", file}};
        default:
            return {{"putLargeFile", file}};
        }
    }

    // The run or visit ends: the front has kept its last change; closed or
    // killed, the next run is a new one, reloaded, the visit continues.
    std::vector<json> endRun()
    {
        std::vector<json> steps = {{{"keepSession", now()}}};
        if (pick_(3) == 0) {
            steps.push_back({{"newRun", player_.runId()}});
            steps.push_back({{"continueSession", player_.runId()}});
        } else {
            steps.push_back({{"newRun", "visit-" + std::to_string(player_.runs() + 1)}});
        }
        return steps;
    }

    Pick &pick_;
    Player &player_;
    std::int64_t clock_ = 0;
};

} // namespace

json playRandomScenario(Pick &pick, Player &player, const std::string &name, std::size_t maxSteps,
                        std::vector<std::string> &failures)
{
    player.start(name, failures);
    Generator generator(pick, player);
    json steps = json::array();
    const std::size_t length = 1 + pick(maxSteps);
    while (steps.size() < length && !pick.exhausted()) {
        for (json &step : generator.next()) {
            player.step(step);
            steps.push_back(std::move(step));
        }
    }
    return {{"name", name}, {"steps", steps}, {"expect", json::object()}};
}

} // namespace chazhaolan::scenarios
