// SPDX-License-Identifier: MIT
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "generator/line_list.h"
#include "generator/settings.h"

using namespace chazhaolan;

namespace {

// Checks the defaults that other code leans on, and that the settings table and the lookup by name
// lead to the same members.
TEST(Settings, DefaultsAndNames)
{
    const TSearchBoxSettings settings;
    EXPECT_EQ(settings.edtdizhi.rfind("http://", 0), 0u);
    // The forms put "/search.htm" straight after the address.
    EXPECT_NE(settings.edtdizhi.back(), '/');
    EXPECT_EQ(settings.edtreci, "百变画廊|整店横幅|妙笔88");

    // Three lines, each ended by CR LF, the second break inside the banner address.
    const std::string &code = settings.mmozidingyi;
    EXPECT_EQ(code.rfind("<img \r\nsrc=\"", 0), 0u);
    EXPECT_TRUE(code.ends_with(".jpg\" alt=\" 01.jpg\"/>\r\n"));
    LineList lines;
    lines.setText(code);
    ASSERT_EQ(lines.count(), 3u);
    // Splitting into lines and joining again must give the same bytes back.
    EXPECT_EQ(lines.text(), code);

    std::set<std::string_view> names;
    TSearchBoxSettings changed;
    for (const SettingInfo &field : kSettings) {
        names.insert(field.name);
        // Comparing addresses proves that name and member pointer mean the same field, which equal
        // values could not.
        EXPECT_EQ(settingByName(changed, field.name), &(changed.*field.member));
    }
    // A set drops duplicates, so two rows sharing a name would give fewer than 21.
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(settingByName(changed, "edtunknown"), nullptr);
}

} // namespace
