// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_menu.h"
#include "core/settings_form.h"

namespace chazhaolan::core {
namespace {

// The name of a control in the form's order.
std::string nameOf(const FormControl &control)
{
    if (!control.field && !control.button)
        return "(nothing)";
    return std::string(control.field ? control.field->name : control.button->id);
}

TEST(SettingsForm, MadeInTheWindowsTabOrder)
{
    const std::vector<std::string> expected = {
        "edtdizhi", "edtgaodu", "edtguanjianzi", "edtguanjianzise", "edtsexi",
        "edtwenbenkuan", "edtwenbense", "edtwenbenbeijing", "cbbxiankuan", "edtwenbentukuan",
        "edtanniukuan", "edtwenzise", "edtanniubeijing", "edtanniuwenzi",
        "mmozidingyi", "edtzidingyikuan", "edtzidingyigao",
        "edtyoubianju", "edtdingbianju", "btntiaoshi", "btntiqu", "btnchazhaolan",
        "edtreci", "edtrecise"};
    std::vector<std::string> order;
    for (const FormControl &control : kFormInTabOrder)
        order.push_back(nameOf(control));
    EXPECT_EQ(order, expected);

    // Each field in its setting's group, with the settings table's captions.
    EXPECT_EQ(caption(kFormGroups[formField("edtreci")->group]), "② 热词：用 | 隔开，不启用则留空");
    EXPECT_EQ(caption(*formField("edtdizhi")), "*  店铺地址：");
    EXPECT_EQ(formField("cbbxiankuan")->kind, FieldKind::List);
    EXPECT_EQ(std::vector<std::string_view>(formField("cbbxiankuan")->items.begin(),
                                            formField("cbbxiankuan")->items.end()),
              (std::vector<std::string_view>{"0", "1", "2", "3"}));
    EXPECT_EQ(fieldHint("edtsexi"), "搜索按钮及线框的颜色");
    EXPECT_EQ(fieldHint("edtguanjianzi"), "");
    EXPECT_EQ(formField("nosuch"), nullptr);
}

// Every access key the form shows is a capital letter that is none of the
// window's own keys; one caption has one key, and two captions never share
// one, so that a key always names one caption (fields of the same caption,
// the three 宽度, take turns). Every field but the hot words' colour swatch
// has a key, on its label or its group's caption.
TEST(SettingsForm, AccessKeysAreLettersNoneOfTheWindowsAndOneACaption)
{
    std::set<char> window = {kFileMenuKey, 'H', 'N', 'V'};
    for (const ButtonCaption &button : kCommandButtons)
        window.insert(button.accessKey);
    EXPECT_EQ(window.size(), 7u);

    std::map<char, std::string_view> captionOfKey;
    std::map<std::string_view, char> keyOfCaption;
    const auto check = [&](char key, std::string_view shown) {
        EXPECT_TRUE(key >= 'A' && key <= 'Z') << shown;
        EXPECT_FALSE(window.contains(key)) << shown << " takes the window's " << key;
        const auto [byKey, newKey] = captionOfKey.emplace(key, shown);
        EXPECT_EQ(byKey->second, shown) << key << " is taken by " << byKey->second;
        const auto [byCaption, newCaption] = keyOfCaption.emplace(shown, key);
        EXPECT_EQ(byCaption->second, key) << shown;
    };
    std::size_t keyed = 0;
    for (const FormField &field : kFormFields) {
        const FormGroup &group = kFormGroups[field.group];
        if (field.accessKey != 0) {
            check(field.accessKey, caption(field));
            ++keyed;
        } else if (group.firstSetting == field.name && group.accessKey != 0) {
            check(group.accessKey, caption(group));
            ++keyed;
        }
    }
    EXPECT_EQ(keyed, kFormFields.size() - 1);
    EXPECT_EQ(formField("edtrecise")->accessKey, 0);
}

} // namespace
} // namespace chazhaolan::core
