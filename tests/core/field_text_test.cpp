// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/field_text.h"

namespace chazhaolan::core {
namespace {

TEST(FieldText, CustomCodeHoldsEveryLineBreakAsCrLf)
{
    // A CR LF pair is one break but LF CR is two, so "a\n\rb" gets two CR LF pairs. E2 80 A8 and
    // E2 80 A9 are breaks too; their literals stop before b and c, which a hex escape would
    // otherwise take as digits.
    const struct {
        const char *given;
        const char *held;
    } cases[] = {
        {"<p>\r\n第二行\n第三行\r", "<p>\r\n第二行\r\n第三行\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a\r\nb\r\nc"},
        // Other characters that begin with the same byte stay as they are.
        {"€\xE2\x80\xA6", "€\xE2\x80\xA6"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codeText(c.given), c.held) << c.given;
}

TEST(FieldText, OneLineFieldsKeepTheFirstLineAndTheCodeKeepsAll)
{
    const std::size_t keyword = settingIndex("edtguanjianzi");
    const std::size_t code = settingIndex("mmozidingyi");
    EXPECT_EQ(fieldText(keyword, "夏季\r\n新品"), "夏季");
    // A leading break means the first line is empty; the text after it does not move up.
    EXPECT_EQ(fieldText(keyword, "\n新品"), "");
    EXPECT_EQ(fieldText(code, "夏季\n新品"), "夏季\r\n新品");
    // An unknown name gives one past the last index, so compare with the size before indexing
    // kSettings.
    EXPECT_EQ(settingIndex("nosuch"), kSettings.size());

    TSearchBoxSettings settings;
    settings.edtreci = "甲|乙\r丙";
    settings.mmozidingyi = "x\ny";
    const TSearchBoxSettings held = asFieldsHoldThem(settings);
    EXPECT_EQ(held.edtreci, "甲|乙");
    EXPECT_EQ(held.mmozidingyi, "x\r\ny");
    // The defaults are as the fields hold them.
    EXPECT_EQ(asFieldsHoldThem(TSearchBoxSettings()), TSearchBoxSettings());
}

} // namespace
} // namespace chazhaolan::core
