// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "cli/quoting.h"

namespace chazhaolan::cli {
namespace {

// Whatever the user passed stays one readable line in a message: valid UTF-8
// as it is, control characters and bytes outside valid UTF-8 as \xNN.
TEST(Quoting, ControlCharactersAndInvalidBytesAreEscaped)
{
    struct Case {
        std::string text;
        std::string printable;
    };
    const Case cases[] = {
        {"", ""},
        {"plain 'text' \\ 连衣裙 😀", "plain 'text' \\ 连衣裙 😀"},
        {"a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7F\x1F ", "\\x7F\\x1F "},
        {"caf\xE9", "caf\\xE9"},                   // Latin-1
        {"\xC8\xC8\xCB\xD1", "\\xC8\\xC8\\xCB\\xD1"}, // GBK
        {"\xE5\xA6", "\\xE5\\xA6"},                // cut short
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},       // a surrogate
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(printable(c.text), c.printable);
        EXPECT_EQ(shown(c.text), "'" + c.printable + "'");
    }
}

} // namespace
} // namespace chazhaolan::cli
