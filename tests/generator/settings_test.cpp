// SPDX-License-Identifier: MIT
#include <climits>
#include <set>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "generator/generator.h"

using namespace chazhaolan;

namespace {

struct ValidInteger {
    const char *text;
    std::int32_t value;
};

void PrintTo(const ValidInteger &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

const ValidInteger kValidIntegers[] = {
    {"0", 0},          {" 12", 12},       {"   12", 12},      {"+7", 7},
    {"-0", 0},         {"007", 7},        {"$1F", 31},        {"x1f", 31},
    {"X1F", 31},       {"0x1F", 31},      {"0X1f", 31},       {"$FFFFFFFF", -1},
    {"-$1", -1},       {"$000000001", 1}, {"$80000000", INT_MIN},
    {"-$FFFFFFFF", 1}, {"-$80000000", INT_MIN},               {"+$10", 16},
    {"2147483647", INT_MAX},              {"-2147483648", INT_MIN},
    {"000000000000000000002147483647", INT_MAX},             {"-0x7fffffff", -INT_MAX},
};

class ReadIntegerValid : public testing::TestWithParam<ValidInteger> {};

TEST_P(ReadIntegerValid, GivesTheValue)
{
    EXPECT_EQ(readInteger(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerValid, testing::ValuesIn(kValidIntegers));

const char *const kInvalidIntegers[] = {
    "12 ", "", "   ", "-", "+", "$", "x", "0x", "1.5", "1e3", "- 5", "--5", "+-5", "\t5",
    "５", "$100000000", "$-1", "0x1G", "2147483648", "-2147483649", "99999999999999999999",
    "5a", "12\n", "1 2",
};

class ReadIntegerInvalid : public testing::TestWithParam<const char *> {};

TEST_P(ReadIntegerInvalid, FailsNamingTheWholeText)
{
    const std::string text = GetParam();
    try {
        readInteger(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
    }
}

TEST(ReadIntegerInvalid, MessageKeepsTextAfterANul)
{
    const std::string text("1\0 2", 4);
    try {
        readInteger(text);
        FAIL();
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerInvalid, testing::ValuesIn(kInvalidIntegers));

TEST(NumberText, ShortestDecimalDigitsReadBackUnchanged)
{
    const std::pair<std::int32_t, const char *> cases[] = {
        {0, "0"}, {7, "7"}, {-45, "-45"}, {200, "200"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(numberText(value), text);
        EXPECT_EQ(readInteger(numberText(value)), value);
    }
}

struct GeometryCase {
    const char *what;
    std::vector<std::pair<const char *, const char *>> settings;
    TSearchBoxGeometry expected;
};

void PrintTo(const GeometryCase &c, std::ostream *out)
{
    *out << c.what;
}

class DeriveGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(DeriveGeometry, ComputesTheFiveValues)
{
    TSearchBoxSettings settings;
    for (const auto &[name, value] : GetParam().settings)
        *settingByName(settings, name) = value;
    const TSearchBoxGeometry g = deriveGeometry(settings);
    const TSearchBoxGeometry &e = GetParam().expected;
    EXPECT_EQ(g.boxWidth, e.boxWidth);
    EXPECT_EQ(g.boxLift, e.boxLift);
    EXPECT_EQ(g.boxRight, e.boxRight);
    EXPECT_EQ(g.keywordWidthCopy, e.keywordWidthCopy);
    EXPECT_EQ(g.keywordWidthPreview, e.keywordWidthPreview);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveGeometry,
    testing::Values(
        GeometryCase{"defaults", {}, {275, 155, 0, 200, 200}},
        GeometryCase{"border2", {{"cbbxiankuan", "2"}}, {283, 155, -4, 200, 196}},
        GeometryCase{"borderTyped7", {{"cbbxiankuan", "7"}}, {303, 155, -14, 200, 186}},
        GeometryCase{"imageWidth", {{"edtwenbenkuan", "10"}, {"edtwenbentukuan", "30"}}, {115, 155, -30, -20, 10}},
        GeometryCase{"topMargin", {{"edtdingbianju", "200"}, {"edtzidingyigao", "150"}}, {275, -45, 0, 200, 200}},
        GeometryCase{"wraps", {{"edtwenbenkuan", "2147483647"}, {"edtanniukuan", "1"}},
                     {INT_MIN, 155, 0, INT_MAX, INT_MAX}},
        GeometryCase{"leadingBlank", {{"edtanniukuan", " 75"}}, {275, 155, 0, 200, 200}},
        GeometryCase{"textOnlySettingsUnread",
                     {{"edtzidingyikuan", "abc"}, {"edtgaodu", "35px"}}, {275, 155, 0, 200, 200}}),
    [](const testing::TestParamInfo<GeometryCase> &info) { return std::string(info.param.what); });

TEST(DeriveGeometry, ReadsTheSevenIntegersInOrderAndStopsAtTheFirstInvalid)
{
    const char *const order[] = {"edtwenbenkuan", "edtanniukuan", "cbbxiankuan", "edtwenbentukuan",
                                 "edtzidingyigao", "edtdingbianju", "edtyoubianju"};
    for (std::size_t first = 0; first < std::size(order); ++first) {
        TSearchBoxSettings settings;
        for (std::size_t k = first; k < std::size(order); ++k)
            *settingByName(settings, order[k]) = std::string("bad-") + order[k];
        try {
            deriveGeometry(settings);
            FAIL() << "no error with " << order[first] << " invalid";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.what(), std::string("'bad-") + order[first] + "' is not a valid integer value");
        }
    }
}

TEST(NormaliseShopAddress, TurnsEveryHttpsIntoHttpInOnePass)
{
    struct Case {
        const char *address;
        const char *expected;
        bool changed;
    };
    const Case cases[] = {
        {"https://shop.taobao.com", "http://shop.taobao.com", true},
        {"https://a.com/https", "http://a.com/http", true},
        {"httpss", "https", true},
        {"店https铺", "店http铺", true},
        {"HTTPS://shop.taobao.com", "HTTPS://shop.taobao.com", false},
        {"http://shop.taobao.com", "http://shop.taobao.com", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        const NormalisedAddress result = normaliseShopAddress(c.address);
        EXPECT_EQ(result.address, c.expected) << c.address;
        EXPECT_EQ(result.changed, c.changed) << c.address;
    }
}

TEST(Settings, DefaultsAndNames)
{
    const TSearchBoxSettings settings;
    EXPECT_EQ(settings.edtdizhi.rfind("http://", 0), 0u);
    EXPECT_NE(settings.edtdizhi.back(), '/');
    EXPECT_EQ(settings.edtreci, "百变画廊|整店横幅|妙笔88");

    // Three lines, each ended by CR LF, the second break inside the banner address.
    const std::string &code = settings.mmozidingyi;
    EXPECT_EQ(code.rfind("<img \r\nsrc=\"", 0), 0u);
    EXPECT_TRUE(code.ends_with(".jpg\" alt=\" 01.jpg\"/>\r\n"));
    LineList lines;
    lines.setText(code);
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_EQ(lines.text(), code);

    std::set<std::string_view> names;
    TSearchBoxSettings changed;
    for (const SettingInfo &field : kSettings) {
        names.insert(field.name);
        EXPECT_EQ(settingByName(changed, field.name), &(changed.*field.member));
    }
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(settingByName(changed, "edtunknown"), nullptr);
}

TEST(LineList, SetTextSplitsEveryKindOfBreakAndReadsBackWithCrLf)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::string readBack;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"a", {"a"}, "a\r\n"},
        {"a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"a\nb\rc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"a\r\n", {"a"}, "a\r\n"},
        {"a\r\n\r\n", {"a", ""}, "a\r\n\r\n"},
        {"\r\n", {""}, "\r\n"},
        {"\r\r\n\n", {"", "", ""}, "\r\n\r\n\r\n"},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}, std::string("a\0b\r\nc\r\n", 8)},
    };
    for (const Case &c : cases) {
        LineList list;
        list.setText(c.text);
        ASSERT_EQ(list.count(), c.lines.size()) << testing::PrintToString(c.text);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(list[i], c.lines[i]);
        EXPECT_EQ(list.text(), c.readBack);
        EXPECT_EQ(lineListRoundTrip(c.text), c.readBack);
    }
}

} // namespace
