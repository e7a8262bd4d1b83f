// SPDX-License-Identifier: MIT
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/settings.h"

using namespace chazhaolan;

namespace {

// Checks the derived box geometry and the margins after a move against tables of settings typed as
// text. Each case starts from the defaults and overrides a few settings, so the expected numbers
// show what those settings contribute. The move tests feed the new margins back into
// deriveGeometry and require the box to shift by exactly the move. Results wrap around in 32 bits,
// and some cases depend on it. The error tests pin down which setting is read first when several
// are invalid.
struct GeometryCase {
    const char *what;
    std::vector<std::pair<const char *, const char *>> settings;
    TSearchBoxGeometry expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it, failures would describe the case less readably.
void PrintTo(const GeometryCase &c, std::ostream *out)
{
    *out << c.what;
}

class DeriveGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(DeriveGeometry, ComputesTheFiveValues)
{
    TSearchBoxSettings settings;
    // Names in the table must be ones settingByName knows, since its result is dereferenced at
    // once.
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

// A border of 2 adds four times its width to the box, 275 + 8 = 283, and takes 4 from boxRight.
// With text 10 and image 30, the width is 10 + 75 + 30 = 115. A top margin of 200 turns the lift
// into 155 - 200 = -45, and 2147483647 + 1 wraps to INT_MIN. The case names become test names, so
// they must be unique and free of blanks and punctuation.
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
    // The order in which deriveGeometry must parse; changing it there changes which error the user
    // sees.
    const char *const order[] = {"edtwenbenkuan", "edtanniukuan", "cbbxiankuan", "edtwenbentukuan",
                                 "edtzidingyigao", "edtdingbianju", "edtyoubianju"};
    for (std::size_t first = 0; first < std::size(order); ++first) {
        TSearchBoxSettings settings;
        // Everything from this position on is invalid and everything before it keeps a valid
        // default. The error can then name order[first] only if reading goes in this order and
        // stops at once.
        for (std::size_t k = first; k < std::size(order); ++k)
            *settingByName(settings, order[k]) = std::string("bad-") + order[k];
        try {
            deriveGeometry(settings);
            FAIL() << "no error with " << order[first] << " invalid";
        } catch (const EConvertError &error) {
            // The bad text contains the setting's name, so the message tells which setting was
            // being read.
            EXPECT_EQ(error.what(), std::string("'bad-") + order[first] + "' is not a valid integer value");
        }
    }
}

// Starting margins as typed, a move to the right and down, and the margins expected as decimal
// text.
struct MoveCase {
    const char *what;
    const char *youbianju;
    const char *dingbianju;
    std::int32_t dx;
    std::int32_t dy;
    TBoxMargins expected;
};

void PrintTo(const MoveCase &c, std::ostream *out)
{
    *out << c.what;
}

class MarginsAfterMove : public testing::TestWithParam<MoveCase> {};

TEST_P(MarginsAfterMove, GivesTheMarginsAndTheBoxLandsThere)
{
    const MoveCase &c = GetParam();
    TSearchBoxSettings settings;
    settings.edtyoubianju = c.youbianju;
    settings.edtdingbianju = c.dingbianju;
    // Settings the geometry also reads, so the landing check is not only
    // about the defaults.
    settings.cbbxiankuan = "3";
    settings.edtwenbentukuan = "17";
    settings.edtzidingyigao = "240";

    const TBoxMargins margins = marginsAfterMove(settings, c.dx, c.dy);
    EXPECT_EQ(margins.edtyoubianju, c.expected.edtyoubianju);
    EXPECT_EQ(margins.edtdingbianju, c.expected.edtdingbianju);

    // The page puts the box at top:-boxLift and right:boxRight: moving it
    // right by dx and down by dy is boxRight - dx and boxLift - dy (in 32 bits).
    const TSearchBoxGeometry before = deriveGeometry(settings);
    // Only the two margins change between the two calls, so a difference in the geometry comes
    // from them alone.
    settings.edtyoubianju = margins.edtyoubianju;
    settings.edtdingbianju = margins.edtdingbianju;
    const TSearchBoxGeometry after = deriveGeometry(settings);
    // Unsigned arithmetic wraps, where signed overflow would be undefined. The first case moves by
    // 30 and 20, so boxRight drops by 30 and boxLift by 20.
    EXPECT_EQ(std::uint32_t(after.boxRight), std::uint32_t(before.boxRight) - std::uint32_t(c.dx));
    EXPECT_EQ(std::uint32_t(after.boxLift), std::uint32_t(before.boxLift) - std::uint32_t(c.dy));
    EXPECT_EQ(after.boxWidth, before.boxWidth);
}

// The right margin falls by dx and the top margin grows by dy. " +12" moved by -1 gives 13, and
// "$10", which is 16, moved by 1 gives 17. In the largest moves, 5 + 2147483648 wraps to
// -2147483643 and 5 + 2147483647 to -2147483644.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarginsAfterMove,
    testing::Values(
        MoveCase{"rightAndDown", "0", "0", 30, 20, {"-30", "20"}},
        MoveCase{"leftAndUp", "10", "50", -30, -20, {"40", "30"}},
        MoveCase{"noMove", "7", "-3", 0, 0, {"7", "-3"}},
        MoveCase{"negativeMargins", "-100", "-200", 25, -25, {"-125", "-225"}},
        MoveCase{"readAsIntegers", " +12", "$10", -1, 1, {"13", "17"}},
        MoveCase{"rightWrapsUp", "-2147483648", "0", 1, 0, {"2147483647", "0"}},
        MoveCase{"rightWrapsDown", "2147483647", "0", -1, 0, {"-2147483648", "0"}},
        MoveCase{"topWrapsUp", "0", "2147483600", 0, 100, {"0", "-2147483596"}},
        MoveCase{"topWrapsDown", "0", "-2147483648", 0, -1, {"0", "2147483647"}},
        MoveCase{"largestMoves", "5", "5", INT_MIN, INT_MAX, {"-2147483643", "-2147483644"}}),
    [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.what); });

TEST(MarginsAfterMove, AMarginThatIsNotAnIntegerIsReportedTopFirst)
{
    // Only the last case has two bad margins, and its message names "t", so the top margin is read
    // before the right one.
    const struct {
        const char *youbianju;
        const char *dingbianju;
        const char *message;
    } cases[] = {
        {"12px", "0", "'12px' is not a valid integer value"},
        {"0", "", "'' is not a valid integer value"},
        {"r", "t", "'t' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        TSearchBoxSettings settings;
        settings.edtyoubianju = c.youbianju;
        settings.edtdingbianju = c.dingbianju;
        try {
            marginsAfterMove(settings, 1, 1);
            ADD_FAILURE() << "no error for " << c.youbianju << " / " << c.dingbianju;
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.what(), std::string(c.message));
        }
    }
    // The other integer settings are not read.
    TSearchBoxSettings settings;
    // deriveGeometry would reject this text, so success shows that the move parses the margins
    // alone. Both default to 0, giving 0 - 1 and 0 + 2.
    settings.edtwenbenkuan = "wide";
    EXPECT_EQ(marginsAfterMove(settings, 1, 2), (TBoxMargins{"-1", "2"}));
}

} // namespace
