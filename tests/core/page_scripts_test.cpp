// SPDX-License-Identifier: MIT
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/page_scripts.h"

namespace chazhaolan::core {
namespace {

TEST(PageScripts, ScriptsHandlersAndJavascriptAddressesAreFound)
{
    // Names match in either case, and a line break ends a tag name just as > does. A handler may
    // follow a tab or a slash and have spaces before its equals sign, while "on = 2" in plain text
    // is no handler.
    const struct {
        const char *html;
        bool holds;
    } cases[] = {
        {"<p>横幅</p>", false},
        {"<SCRIPT>x()</SCRIPT>", true},
        {"<script\nsrc=a>", true},
        {"<img src=a onerror=\"setInterval(f, 9)\">", true},
        {"<img src=a\tONLOAD = f()>", true},
        {"<img/onerror=f()>", true},
        {"<a href=\"JavaScript:void(0)\">x</a>", true},
        // Words that only look like it.
        {"<p>one=1, on = 2</p>", false},
        {"<p>online shop</p>", false},
        {"<scripts>", false},
        {"<noscript>x</noscript>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(holdsScript(c.html), c.holds) << c.html;
}

TEST(PageScripts, ElementsAreFoundByWholeName)
{
    EXPECT_TRUE(holdsElement("<NoScript>x", "noscript"));
    // The end of the text also ends a name, so a tag cut short still counts.
    EXPECT_TRUE(holdsElement("a<noscript", "noscript"));
    EXPECT_FALSE(holdsElement("<noscripts>", "noscript"));
}

// Random splices of texts made of the pieces that matches are made of (and
// break them): after each, the kept scan answers as the whole scan of the
// text does.
TEST(ScriptScan, AfterEverySpliceItAnswersAsTheWholeScan)
{
    const char *const pieces[] = {"<script", "<noscript", "<SCRIPT>", "javascript:", "JavaScript", " on", "onload",
                                  "on", "=", " ", "\r\n", "\t", "a", "x", "<", ">", "/", "\"", "'", "中", ":",
                                  "o", "n", "s", "<p>"};
    std::mt19937 random(34);
    const auto piecesText = [&](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    for (int run = 0; run < 300; ++run) {
        std::string text = piecesText(random() % 40);
        ScriptScan scan(text);
        for (int step = 0; step < 40; ++step) {
            const std::size_t at = random() % (text.size() + 1);
            const std::size_t removed = random() % (text.size() - at + 1) / (random() % 3 == 0 ? 1 : 4);
            const std::string inserted = piecesText(random() % 4);
            text.replace(at, removed, inserted);
            scan.spliced(text, at, removed, inserted.size());
            ASSERT_EQ(scan.holdsScript(), holdsScript(text)) << run << "/" << step << ": " << text;
            ASSERT_EQ(scan.holdsNoscript(), holdsElement(text, "noscript")) << run << "/" << step << ": " << text;
        }
    }
}

// The code's scan follows the splices of its field (in the field's units,
// line breaks as LF) in the design's text (CR LF), from anywhere to
// anywhere: as the whole scan.
TEST(CodeScripts, FollowsTheFieldsSplicesAsTheWholeScan)
{
    // A field's text as its units, each one character (a line break one).
    const char *const units[] = {"<", "s", "c", "r", "i", "p", "t", ">", "o", "n", "=", " ", "\n", "中", "j", "a",
                                 "v", ":", "\"", "/", "x"};
    std::mt19937 random(2);
    for (int run = 0; run < 200; ++run) {
        std::vector<std::string> field;
        const auto design = [&] {
            std::string text;
            for (const std::string &unit : field)
                text += unit == "\n" ? "\r\n" : unit;
            return text;
        };
        CodeScripts scripts(design());
        for (int step = 0; step < 60; ++step) {
            const std::size_t at = random() % (field.size() + 1);
            const std::size_t removed = std::min<std::size_t>(random() % 6, field.size() - at);
            std::vector<std::string> inserted(random() % 5);
            std::string insertedText;
            for (std::string &unit : inserted) {
                unit = units[random() % std::size(units)];
                insertedText += unit;
            }
            field.erase(field.begin() + std::ptrdiff_t(at), field.begin() + std::ptrdiff_t(at + removed));
            field.insert(field.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
            const std::string code = design();
            scripts.follow(code, {at, removed, insertedText});
            ASSERT_EQ(scripts.holdsScript(), holdsScript(code)) << run << "/" << step << ": " << code;
            ASSERT_EQ(scripts.holdsNoscript(), holdsElement(code, "noscript")) << run << "/" << step;
        }
    }
}

// A handler's name can run on over many letters and blanks: a splice far
// from its "on" still makes or breaks it.
TEST(ScriptScan, AHandlerMadeOrBrokenFarFromItsStart)
{
    std::string text = "<img onerror" + std::string(5000, ' ') + "x";
    ScriptScan scan(text);
    EXPECT_FALSE(scan.holdsScript());
    text.back() = '=';
    scan.spliced(text, text.size() - 1, 1, 1);
    EXPECT_TRUE(scan.holdsScript());
    text.insert(text.size() - 1, "!");
    scan.spliced(text, text.size() - 2, 0, 1);
    EXPECT_FALSE(scan.holdsScript());
}

} // namespace
} // namespace chazhaolan::core
