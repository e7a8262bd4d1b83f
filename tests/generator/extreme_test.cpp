// Inputs far beyond what a shop owner types: huge texts, many words, NUL and
// control characters, characters outside the BMP. Each goes through the whole
// preview command and the combined code without loss.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "generator/generator.h"

using namespace chazhaolan;
namespace fs = std::filesystem;

namespace {

struct PreviewRun {
    std::string markup;
    std::string page;
    std::string file;
};

// The preview command's texts, and the file it writes, in a temporary directory.
PreviewRun runPreview(TSearchBoxSettings settings)
{
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    settings.edtdizhi = normaliseShopAddress(settings.edtdizhi).address;
    const THotWordStrip strip = buildHotWordStrip(settings);
    PreviewRun run;
    run.markup = buildSearchBoxMarkup(settings, geometry, strip.strip);
    run.page = buildPreviewPage(settings, geometry, strip.previewStrip);

    const fs::path previous = fs::current_path();
    const fs::path directory = fs::temp_directory_path() / ("chazhaolan-extreme-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    fs::current_path(directory);
    writePreviewFile(run.page);
    std::ifstream in("files.html", std::ios::binary);
    run.file.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    fs::current_path(previous);
    fs::remove_all(directory);
    return run;
}

TEST(ExtremeInputs, TenMegabytesOfCustomCode)
{
    TSearchBoxSettings settings;
    std::string line = "<img src=\"http://img.example/banner.jpg\" alt=\"横幅\"/>\n";
    while (settings.mmozidingyi.size() < 10'000'000)
        settings.mmozidingyi += line;
    const PreviewRun run = runPreview(settings);
    EXPECT_NE(run.page.find(settings.mmozidingyi), std::string::npos);
    EXPECT_TRUE(run.file.ends_with("</div></div>\r\n"));
    EXPECT_NE(run.file.find("alt=\"\xBA\xE1\xB7\xF9\"/>\r\n<img"), std::string::npos);
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    EXPECT_NE(buildCombinedCode(settings, geometry, run.markup).find(settings.mmozidingyi), std::string::npos);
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
    EXPECT_EQ(strip.count(), 100'001u);
    EXPECT_NE(strip[99'999].find("keyword=热99999\""), std::string::npos);
    EXPECT_TRUE(runPreview(settings).file.ends_with("</div></div>\r\n"));
}

TEST(ExtremeInputs, OneMegabyteInEveryTextSetting)
{
    const std::set<std::string_view> integers = {"edtwenbenkuan", "edtanniukuan", "cbbxiankuan",
                                                 "edtwenbentukuan", "edtzidingyigao", "edtdingbianju",
                                                 "edtyoubianju", "edtgaodu"};
    TSearchBoxSettings settings;
    const std::string big = std::string(1'000'000, 'x') + "终";
    for (const SettingInfo &field : kSettings) {
        if (!integers.contains(field.name))
            settings.*field.member = std::string(field.name) + big;
    }
    const PreviewRun run = runPreview(settings);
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
    settings.edtguanjianzi = std::string("a\0b\x01\x1f\x7f😀", 10);
    settings.mmozidingyi = std::string("<p>\0</p>\x0b", 9);
    settings.edtreci = "😀|\x7f|\"x\0y\"";
    settings.edtreci.push_back('\0');
    const PreviewRun run = runPreview(settings);
    EXPECT_NE(run.markup.find(settings.edtguanjianzi), std::string::npos);
    EXPECT_NE(run.markup.find("keyword=😀\" target=\"_blank\">😀</a>"), std::string::npos);
    EXPECT_NE(run.file.find(std::string("<p>\0</p>\x0b", 9)), std::string::npos);
    EXPECT_NE(run.file.find("\x94\x39\xFC\x36"), std::string::npos);
    EXPECT_TRUE(run.file.ends_with("</div></div>\r\n"));
}

} // namespace
