// SPDX-License-Identifier: MIT
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "generator/errors.h"
#include "generator/integers.h"

using namespace chazhaolan;

namespace {

// Pins down which texts readInteger accepts and what they are worth, which it rejects with an
// EConvertError quoting the whole text, and that numberText writes values readInteger reads back.
// Accepted and rejected texts each have a table that drives a parameterized test. A text with an
// embedded NUL is tested separately, because the tables hold C strings.
struct ValidInteger {
    const char *text;
    std::int32_t value;
};

void PrintTo(const ValidInteger &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

// Hexadecimal digits fill a 32-bit pattern, so $FFFFFFFF is -1. A minus sign then negates that:
// -$FFFFFFFF is 1, and -$80000000 wraps back to INT_MIN. Leading zeros do not count towards the
// size.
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

// Only spaces, and only in front, are skipped: a tab or a trailing blank fails. One sign may stand
// before the prefix but not after it, so "$-1" fails where "-$1" is valid. Decimal text must fit
// the signed range, and $100000000 needs a 33rd bit.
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
        // Compares message(), since a C string from what() would be read only up to the NUL.
        EXPECT_EQ(error.message(), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerInvalid, testing::ValuesIn(kInvalidIntegers));

TEST(NumberText, ShortestDecimalDigitsReadBackUnchanged)
{
    const std::pair<std::int32_t, const char *> cases[] = {
        {0, "0"}, {7, "7"}, {-45, "-45"}, {200, "200"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    // INT_MIN matters here because it has no positive counterpart in 32 bits, so writing it by
    // negating first would overflow.
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(numberText(value), text);
        EXPECT_EQ(readInteger(numberText(value)), value);
    }
}

} // namespace
