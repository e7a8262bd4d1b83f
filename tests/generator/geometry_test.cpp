// SPDX-License-Identifier: MIT
#include <climits>
#include <cstddef>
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

} // namespace
