// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/line_list.h"

using namespace chazhaolan;

namespace {

// Splits text at CR LF, CR or LF, then checks the count, each line and the text read back, in
// which every line ends with CR LF.
TEST(LineList, SetTextSplitsEveryKindOfBreakAndReadsBackWithCrLf)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::string readBack;
    };
    // A final break ends the last line and does not start another: "a\r\n" is one line,
    // "a\r\n\r\n" two. NUL is ordinary text.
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
        // The one-call form must agree with setText followed by text().
        EXPECT_EQ(lineListRoundTrip(c.text), c.readBack);
    }
}

} // namespace
