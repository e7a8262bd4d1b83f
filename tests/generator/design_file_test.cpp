// SPDX-License-Identifier: MIT
// Design files: the text written for a design, reading it back, and every
// reason a file is refused.

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "generator/design_file.h"
#include "generator/geometry.h"
#include "generator/integers.h"
#include "tests/support/files.h"

using namespace chazhaolan;
using test::TempDir;
using Reason = DesignFileError::Reason;

namespace {

// Every kind of character a setting can hold: Chinese, quotes, a backslash,
// CR LF and lone CR and LF, a tab, a NUL, a character outside the BMP, the
// line and paragraph separators, a no-break space.
TSearchBoxSettings trickySettings()
{
    TSearchBoxSettings settings;
    for (const SettingInfo &setting : kSettings)
        settings.*setting.member = std::string(setting.name) + " 值";
    settings.edtguanjianzi = "\"引号\" 'single' \\back\\slash";
    settings.edtreci = std::string("a\0b|😀|\t|\u2028\u2029|\u00a0", 21);
    settings.mmozidingyi = "<p class=\"x\">\r\n第二行\rlone CR\nlone LF</p>\r\n";
    return settings;
}

TEST(DesignFileText, EverySettingInTableOrderIndentedWithAFinalNewline)
{
    EXPECT_EQ(designFileText(TSearchBoxSettings()),
              "{\n"
              "  \"edtdizhi\": \"http://chazhaolan-demo.taobao.com\",\n"
              "  \"edtgaodu\": \"35\",\n"
              "  \"edtguanjianzi\": \"妙笔88\",\n"
              "  \"edtguanjianzise\": \"#ccc\",\n"
              "  \"edtsexi\": \"#f30\",\n"
              "  \"edtreci\": \"百变画廊|整店横幅|妙笔88\",\n"
              "  \"edtrecise\": \"#000\",\n"
              "  \"edtwenbenkuan\": \"200\",\n"
              "  \"edtwenbense\": \"#fff\",\n"
              "  \"cbbxiankuan\": \"0\",\n"
              "  \"edtwenbenbeijing\": \"none\",\n"
              "  \"edtwenbentukuan\": \"0\",\n"
              "  \"edtanniukuan\": \"75\",\n"
              "  \"edtanniuwenzi\": \"Search\",\n"
              "  \"edtwenzise\": \"#fff\",\n"
              "  \"edtanniubeijing\": \"none\",\n"
              "  \"edtzidingyikuan\": \"950\",\n"
              "  \"edtzidingyigao\": \"150\",\n"
              "  \"mmozidingyi\": \"<img \\r\\nsrc=\\\"http://img.alicdn.com/imgextra/chazhaolan/\\r\\n"
              "demo-banner-950x150.jpg\\\" alt=\\\" 01.jpg\\\"/>\\r\\n\",\n"
              "  \"edtyoubianju\": \"0\",\n"
              "  \"edtdingbianju\": \"0\"\n"
              "}\n");
}

TEST(DesignFileText, ReadsBackAsTheSameSettings)
{
    const TSearchBoxSettings settings = trickySettings();
    const std::string text = designFileText(settings);
    EXPECT_EQ(parseDesign(text, "x.json"), settings);
    EXPECT_NE(text.find("\\u0000"), std::string::npos);
    EXPECT_NE(text.find("😀"), std::string::npos); // UTF-8 as it is, not escaped

    TempDir dir;
    EXPECT_EQ(readDesignFile(dir.write("x.json", text)), settings);

    TSearchBoxSettings invalid;
    invalid.edtsexi = "\xFF";
    EXPECT_THROW(designFileText(invalid), std::invalid_argument);
}

TEST(DesignFileRead, MissingSettingsKeepTheirDefaultsOrTheBase)
{
    EXPECT_EQ(parseDesign("{}", "x.json"), TSearchBoxSettings());

    TSearchBoxSettings expected;
    expected.edtgaodu = "40";
    expected.edtreci = "";
    EXPECT_EQ(parseDesign("\xEF\xBB\xBF { \"edtreci\": \"\", \"edtgaodu\": \"40\" }\r\n", "x.json"), expected);

    TSearchBoxSettings base;
    base.edtsexi = "#123";
    expected.edtsexi = "#123";
    EXPECT_EQ(parseDesign(R"({"edtgaodu": "40", "edtreci": ""})", "x.json", base), expected);
}

struct BadText {
    const char *name;
    std::string text;
    Reason reason;
    std::string detail; // the key, or a piece of the parser's account
    std::size_t line = 0;
    std::size_t column = 0;
};

void PrintTo(const BadText &c, std::ostream *out)
{
    *out << c.name;
}

const BadText kBadTexts[] = {
    {"empty", "", Reason::Empty, "unexpected end of input"},
    {"blanks", " \r\n\t", Reason::Empty, "unexpected end of input"},
    {"cut short", "{\"edtgaodu\": ", Reason::NotJson, "unexpected end of input", 1, 14},
    {"two objects", "{}\n {}", Reason::NotJson, "expected end of input", 2, 2},
    {"single quotes", "{'edtgaodu': '40'}", Reason::NotJson, "invalid literal", 1, 2},
    {"after Chinese", "{\"edtreci\": \"热词\",}", Reason::NotJson, "expected string literal", 1, 18},
    {"Latin-1", "{\n\"edtreci\": \"caf\xE9\"}", Reason::InvalidUtf8, "ill-formed UTF-8", 2, 16},
    {"GBK outside a string", "\xC8\xC8{}", Reason::InvalidUtf8, "invalid literal", 1, 1},
    {"UTF-16", std::string("\xFF\xFE{\0}\0", 6), Reason::InvalidUtf8, "invalid literal", 1, 1},
    {"NUL after the object", std::string("{}\0{\"edtgaodu\": 35}", 19), Reason::NotJson, "NUL byte", 1, 3},
    {"NUL after a number", std::string("7\0o", 3), Reason::NotJson, "NUL byte", 1, 2},
    {"not UTF-8 after a NUL", std::string("{}\0\x9B", 4), Reason::InvalidUtf8, "NUL byte", 1, 4},
    {"number too large", "{\"edtgaodu\": 1e400}", Reason::NotJson, "number overflow", 1, 14},
    {"array", R"(["edtgaodu"])", Reason::NotAnObject, ""},
    {"string", R"("edtgaodu")", Reason::NotAnObject, ""},
    {"number value", R"({"edtgaodu": 35})", Reason::NotAString, "edtgaodu"},
    {"null value", R"({"edtgaodu": null})", Reason::NotAString, "edtgaodu"},
    {"object value", R"({"mmozidingyi": {"a": "b"}})", Reason::NotAString, "mmozidingyi"},
    {"unknown name", R"({"edtheight": "35"})", Reason::UnknownSetting, "edtheight"},
    {"name in capitals", R"({"EDTGAODU": "35"})", Reason::UnknownSetting, "EDTGAODU"},
    {"first fault by name", R"({"zz": "1", "edtgaodu": 2})", Reason::NotAString, "edtgaodu"},
};

class DesignFileBadText : public testing::TestWithParam<BadText> {};

TEST_P(DesignFileBadText, IsRefusedWithItsReason)
{
    const BadText &c = GetParam();
    try {
        parseDesign(c.text, "设计.json");
        FAIL() << "accepted";
    } catch (const DesignFileError &error) {
        EXPECT_EQ(error.reason(), c.reason);
        EXPECT_EQ(error.path(), "设计.json");
        if (c.reason == Reason::UnknownSetting || c.reason == Reason::NotAString) {
            EXPECT_EQ(error.detail(), c.detail);
        } else {
            EXPECT_NE(error.detail().find(c.detail), std::string::npos) << error.detail();
        }
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.column(), c.column);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DesignFileBadText, testing::ValuesIn(kBadTexts),
                         [](const testing::TestParamInfo<BadText> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

Reason readingFails(const std::string &path, int *systemError = nullptr)
{
    try {
        readDesignFile(path);
    } catch (const DesignFileError &error) {
        EXPECT_EQ(error.path(), path);
        if (systemError != nullptr)
            *systemError = error.systemError();
        return error.reason();
    }
    ADD_FAILURE() << path << " was read";
    return Reason::NotJson;
}

TEST(DesignFileRead, FilesThatCannotBeRead)
{
    TempDir dir;
    int error = 0;
    EXPECT_EQ(readingFails((dir.path() / "missing.json").string(), &error), Reason::CannotRead);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(readingFails(dir.path().string(), &error), Reason::CannotRead);
#ifdef _WIN32
    EXPECT_EQ(error, EACCES); // Windows refuses to open a folder as a file
#else
    EXPECT_EQ(error, EISDIR);
#endif
}

TEST(DesignFileRead, SixtyFourMegabytesAtMost)
{
    // Files of NULs: one at the limit is read (and found not to be JSON), one
    // byte more is refused as too large, and so is a file of many gigabytes,
    // without being read whole.
    TempDir dir;
    const std::string file = dir.write("big.json", "");
    for (const auto &[size, reason] : {std::pair{std::uintmax_t{kMaxDesignFileSize}, Reason::NotJson},
                                       std::pair{std::uintmax_t{kMaxDesignFileSize} + 1, Reason::TooLarge},
                                       std::pair{std::uintmax_t{8} << 30, Reason::TooLarge}}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(file, size);
        EXPECT_EQ(readingFails(file), reason);
    }
    EXPECT_THROW(parseDesign(std::string(kMaxDesignFileSize + 1, '\0'), "big.json"), DesignFileError);
}

} // namespace

// The ready-made designs in data/designs: each written as the program writes
// a design, over the sample banner, with a box that sits inside the banner's
// top right and whole-number sizes.
TEST(ReadyMadeDesigns, FitTheSampleBanner)
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(CHAZHAOLAN_DESIGNS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        ++count;
        ASSERT_EQ(entry.path().extension(), ".json");
        const TSearchBoxSettings design = readDesignFile(entry.path().string());
        EXPECT_EQ(test::readFile(entry.path()), designFileText(design));

        const TSearchBoxSettings defaults;
        EXPECT_EQ(design.mmozidingyi, defaults.mmozidingyi);
        EXPECT_EQ(design.edtzidingyikuan, "950");
        EXPECT_EQ(design.edtzidingyigao, "150");
        EXPECT_EQ(design.edtwenbentukuan, "0");

        const TSearchBoxGeometry geometry = deriveGeometry(design); // throws unless whole numbers
        const std::int64_t height = readInteger(design.edtgaodu);
        const std::int64_t border = readInteger(design.cbbxiankuan);
        const std::int64_t top = readInteger(design.edtdingbianju);
        const std::int64_t right = readInteger(design.edtyoubianju);
        // The box is raised over the banner to 5 px above its top, then
        // lowered by the top margin; the hot words take about 25 px below it.
        EXPECT_GE(top, 5);
        EXPECT_LE(top - 5 + height + 2 * border + (design.edtreci.empty() ? 0 : 25), 150);
        EXPECT_GE(geometry.boxRight, 0);
        EXPECT_LE(right + geometry.boxWidth, 950 - 200); // right of the banner's title
        EXPECT_GT(height, 20);
    }
    EXPECT_GE(count, 4);
}
