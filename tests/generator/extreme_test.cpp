// SPDX-License-Identifier: MIT
// Inputs far beyond what a shop owner types: huge texts, many words, NUL and
// control characters, characters outside the BMP. Each goes through the whole
// preview command and the combined code without loss.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "generator/generator.h"
#include "tests/support/files.h"

using namespace chazhaolan;

namespace {

// Pushes oversized and unusual settings through the preview command and searches the results for
// the input instead of comparing whole pages. The helper runs the command in a temporary directory
// and gathers the markup and page from memory and files.html from disk. The two in-memory texts
// stay UTF-8 with the typed line breaks, while the file holds GB18030 bytes with CR LF, so the
// tests look for different bytes in each. The closing tags at the end of the file show that
// nothing was cut off.
struct PreviewTexts {
    std::string markup;
    std::string page;
    std::string file;
};

// The preview command's texts, and the file it writes, in a temporary directory.
PreviewTexts runPreview(const TSearchBoxSettings &settings)
{
    // Has to live until the return value is built, because files.html is read back by its relative
    // name.
    const chazhaolan::test::TempCurrentDir directory;
    const PreviewRun run = runPreviewCommand(settings);
    // Raises an error recorded by the run before the two optional texts are dereferenced, which
    // would be undefined for a text that was not produced.
    run.rethrowError();
    return {*run.searchBoxMarkup, *run.previewPage, chazhaolan::test::readFile("files.html")};
}

TEST(ExtremeInputs, TenMegabytesOfCustomCode)
{
    TSearchBoxSettings settings;
    std::string line = "<img src=\"http://img.example/banner.jpg\" alt=\"横幅\"/>\n";
    while (settings.mmozidingyi.size() < 10'000'000)
        settings.mmozidingyi += line;
    const PreviewTexts run = runPreview(settings);
    EXPECT_NE(run.page.find(settings.mmozidingyi), std::string::npos);
    EXPECT_TRUE(run.file.ends_with("</div></div>\r\n"));
    // The four bytes are 横幅 in GB18030, and the LF after the tag has become CR LF. The match spans
    // the join of two repeated lines.
    EXPECT_NE(run.file.find("alt=\"\xBA\xE1\xB7\xF9\"/>\r\n<img"), std::string::npos);
    EXPECT_NE(runCombinedCodeCommand(settings, run.markup).find(settings.mmozidingyi), std::string::npos);
}

TEST(ExtremeInputs, HundredThousandHotWords)
{
    TSearchBoxSettings settings;
    settings.edtreci.clear();
    for (int i = 0; i < 100'000; ++i)
        settings.edtreci += (i ? "|热" : "热") + std::to_string(i);
    ASSERT_EQ(splitHotWords(settings.edtreci).size(), 100'000u);
    LineList strip;
    strip.setText(buildHotWordStrip(settings).strip);
    // One line for each word plus the closing tag. The heading shares the first word's line, so
    // the last word, 热99999, is at index 99,999.
    EXPECT_EQ(strip.count(), 100'001u);
    EXPECT_NE(strip[99'999].find("keyword=热99999\""), std::string::npos);
    EXPECT_TRUE(runPreview(settings).file.ends_with("</div></div>\r\n"));
}

TEST(ExtremeInputs, OneMegabyteInEveryTextSetting)
{
    // These keep their defaults. Filler in one of the seven that the geometry parses would raise
    // EConvertError before a page exists.
    const std::set<std::string_view> integers = {"edtwenbenkuan", "edtanniukuan", "cbbxiankuan",
                                                 "edtwenbentukuan", "edtzidingyigao", "edtdingbianju",
                                                 "edtyoubianju", "edtgaodu"};
    TSearchBoxSettings settings;
    // Ends in a three-byte character, so a cut at the tail would show.
    const std::string big = std::string(1'000'000, 'x') + "终";
    for (const SettingInfo &field : kSettings) {
        // The setting's own name in front makes each text different, so finding one cannot be
        // satisfied by another setting's filler.
        if (!integers.contains(field.name))
            settings.*field.member = std::string(field.name) + big;
    }
    const PreviewTexts run = runPreview(settings);
    for (const SettingInfo &field : kSettings) {
        const std::string &text = settings.*field.member;
        EXPECT_TRUE(run.markup.find(text) != std::string::npos || run.page.find(text) != std::string::npos)
            << field.name;
    }
    EXPECT_TRUE(run.file.ends_with("</div></div>\r\n"));
}

TEST(ExtremeInputs, NulControlAndAstralCharactersLandUnchanged)
{
    TSearchBoxSettings settings;
    // The explicit length keeps the bytes after the NUL: six single bytes and four for the emoji
    // make 10.
    settings.edtguanjianzi = std::string("a\0b\x01\x1f\x7f😀", 10);
    settings.mmozidingyi = std::string("<p>\0</p>\x0b", 9);
    settings.edtreci = "😀|\x7f|\"x\0y\"";
    settings.edtreci.push_back('\0');
    const PreviewTexts run = runPreview(settings);
    EXPECT_NE(run.markup.find(settings.edtguanjianzi), std::string::npos);
    EXPECT_NE(run.markup.find("keyword=😀\" target=\"_blank\">😀</a>"), std::string::npos);
    EXPECT_NE(run.file.find(std::string("<p>\0</p>\x0b", 9)), std::string::npos);
    // The emoji's four-byte GB18030 code, so it was encoded and not replaced.
    EXPECT_NE(run.file.find("\x94\x39\xFC\x36"), std::string::npos);
    EXPECT_TRUE(run.file.ends_with("</div></div>\r\n"));
}

} // namespace
