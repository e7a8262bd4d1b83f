// SPDX-License-Identifier: MIT
#pragma once

// The settings form, as both fronts build it: the six groups, each setting's
// field in its group (its kind, label, hint, list items and place in the
// keyboard's order) and the access keys. The window adds the places and
// sizes, the page its style sheet; the words are plain text, and each front
// writes an access key in its own form. A field's caption and its group's
// caption are the settings table's (generator/settings.h).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "generator/settings.h"

namespace chazhaolan::core {

// What kind of field a setting has: a one-line field (Integer: one whose
// text the commands read as a whole number, and whose keys step it), a
// colour field (a double-click picks its colour), the editable drop-down
// list, and the multi-line field of the custom code.
enum class FieldKind { Line, Integer, Colour, List, Code };

// One group box: its name (the window's object name, the page's id), the
// setting whose group names it (the settings table holds the caption), its
// place in the keyboard's order among the groups, and its own access key,
// for a group whose first field has no label (0: none).
struct FormGroup {
    std::string_view id;
    std::string_view firstSetting;
    int tabOrder;
    char accessKey = 0;
};

// The groups, in the order of their circled numbers.
inline constexpr std::array<FormGroup, 6> kFormGroups{{
    {"grp1", "edtdizhi", 0},
    {"grpreci", "edtreci", 5, 'R'},
    {"grp2", "edtwenbenkuan", 1},
    {"grp3", "edtanniukuan", 2},
    {"grp4", "mmozidingyi", 3, 'Z'},
    {"grp5", "edtyoubianju", 4},
}};

// The border width's list.
inline constexpr std::array<std::string_view, 4> kBorderWidths{"0", "1", "2", "3"};

// One setting's field: the setting, its kind, its group (an index into
// kFormGroups), its place in the keyboard's order within the group, its
// label's name (empty: the group's caption names the field), its label's
// access key (0 for a field without a label), its hint (empty: none) and a
// list's items.
struct FormField {
    std::string_view name;
    FieldKind kind;
    std::size_t group;
    int tabOrder;
    std::string_view label;
    char accessKey;
    std::string_view hint = {};
    std::span<const std::string_view> items = {};
};

// The access keys: for each caption a letter of its pinyin, the initial of a
// syllable where one is free (宽度 K, 背景图 J: jing), else another letter
// of it (底色 I: di). Fields of one caption share it, and the key goes from
// one to the next in the keyboard's order. No key is one of the window's
// own (文件 F, the buttons P B C, the menu bar's H N V).
inline constexpr std::array<FormField, 21> kFormFields{{
    {"edtdizhi", FieldKind::Line, 0, 0, "lbl1", 'D', "注意要输入短地址到.com结束"},
    {"edtgaodu", FieldKind::Integer, 0, 1, "lbl2", 'G', "整个搜索框的高度"},
    {"edtguanjianzi", FieldKind::Line, 0, 2, "lbl3", 'M'},
    {"edtguanjianzise", FieldKind::Colour, 0, 3, "lbl4", 'Y'},
    {"edtsexi", FieldKind::Colour, 0, 4, "lbl5", 'S', "搜索按钮及线框的颜色"},
    {"edtreci", FieldKind::Line, 1, 0, {}, 0},
    {"edtrecise", FieldKind::Colour, 1, 1, {}, 0},
    {"edtwenbenkuan", FieldKind::Integer, 2, 0, "lbl7", 'K'},
    {"edtwenbense", FieldKind::Colour, 2, 1, "lbl8", 'I'},
    {"cbbxiankuan", FieldKind::List, 2, 3, "lbl9", 'X', {}, kBorderWidths},
    {"edtwenbenbeijing", FieldKind::Line, 2, 2, "lbl10", 'J'},
    {"edtwenbentukuan", FieldKind::Integer, 2, 4, "lbl16", 'T'},
    {"edtanniukuan", FieldKind::Integer, 3, 0, "lbl6", 'K'},
    {"edtanniuwenzi", FieldKind::Line, 3, 3, "lbl11", 'W'},
    {"edtwenzise", FieldKind::Colour, 3, 1, "lbl12", 'E'},
    {"edtanniubeijing", FieldKind::Line, 3, 2, "lbl13", 'J'},
    {"edtzidingyikuan", FieldKind::Line, 4, 1, "lbl17", 'K'},
    {"edtzidingyigao", FieldKind::Integer, 4, 2, "lbl18", 'A'},
    {"mmozidingyi", FieldKind::Code, 4, 0, {}, 0},
    {"edtyoubianju", FieldKind::Integer, 5, 0, "lbl14", 'O'},
    {"edtdingbianju", FieldKind::Integer, 5, 1, "lbl15", 'U'},
}};

// The command buttons' group (⑥), and each button's place in the keyboard's
// order there, after its two fields; their captions and keys are in
// core/file_menu.h.
inline constexpr std::size_t kButtonsGroup = 5;
struct FormButton {
    std::string_view id;
    int tabOrder;
};
inline constexpr std::array<FormButton, 3> kFormButtons{{
    {"btntiaoshi", 2},
    {"btnchazhaolan", 4},
    {"btntiqu", 3},
}};

// The settings table's entry of the setting called `name` (one that is there).
constexpr const SettingInfo &settingInfo(std::string_view name)
{
    for (const SettingInfo &setting : kSettings) {
        if (setting.name == name)
            return setting;
    }
    return kSettings[0];
}

// A group's caption and a field's, as the settings table gives them.
constexpr std::string_view caption(const FormGroup &group)
{
    return settingInfo(group.firstSetting).group;
}
constexpr std::string_view caption(const FormField &field)
{
    return settingInfo(field.name).caption;
}

// The form field of the setting called `name`; nullptr for no such setting.
constexpr const FormField *formField(std::string_view name)
{
    for (const FormField &field : kFormFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

// The hint of the setting called `name`; empty for a field without one.
constexpr std::string_view fieldHint(std::string_view name)
{
    const FormField *field = formField(name);
    return field ? field->hint : std::string_view();
}

// One control of the form in the keyboard's order: a setting's field or a
// command button (exactly one of the two).
struct FormControl {
    const FormField *field = nullptr;
    const FormButton *button = nullptr;
};

// Every field and button, in the keyboard's order: the groups by their
// order, and in each group its fields and buttons by theirs. Both fronts
// make the form in this order, which Tab follows.
constexpr std::array<FormControl, kFormFields.size() + kFormButtons.size()> formInTabOrder()
{
    std::array<FormControl, kFormFields.size() + kFormButtons.size()> order{};
    std::size_t next = 0;
    for (int groupOrder = 0; groupOrder < int(kFormGroups.size()); ++groupOrder) {
        std::size_t group = 0;
        while (kFormGroups[group].tabOrder != groupOrder)
            ++group;
        for (int place = 0; place < int(order.size()); ++place) {
            for (const FormField &field : kFormFields) {
                if (field.group == group && field.tabOrder == place)
                    order[next++].field = &field;
            }
            for (const FormButton &button : kFormButtons) {
                if (group == kButtonsGroup && button.tabOrder == place)
                    order[next++].button = &button;
            }
        }
    }
    return order;
}

// The form's order, made once.
inline constexpr auto kFormInTabOrder = formInTabOrder();

// The field's access key: its label's, or its group's own for the group's
// first field, which has no label (0: none).
constexpr char accessKeyOf(const FormField &field)
{
    if (field.accessKey != 0)
        return field.accessKey;
    const FormGroup &group = kFormGroups[field.group];
    return group.firstSetting == field.name ? group.accessKey : 0;
}

// The field that Alt and `key` (an upper-case letter) take the keyboard to
// from the field called `current` ("" for none): fields of one caption share
// its key, and it goes to the next of them after `current` in the keyboard's
// order, else to the first. nullptr for a key no field has.
constexpr const FormField *fieldOfAccessKey(char key, std::string_view current)
{
    const FormField *first = nullptr;
    bool afterCurrent = false;
    for (const FormControl &control : kFormInTabOrder) {
        if (!control.field || accessKeyOf(*control.field) != key)
            continue;
        if (afterCurrent)
            return control.field;
        if (!first)
            first = control.field;
        afterCurrent = control.field->name == current;
    }
    return first;
}

// The table holds each setting once, in the settings table's order, and its
// kinds agree with how the commands read the settings.
constexpr bool formAgreesWithSettings()
{
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const FormField &field = kFormFields[i];
        if (field.name != kSettings[i].name || field.group >= kFormGroups.size() ||
            settingInfo(field.name).group != caption(kFormGroups[field.group]))
            return false;
        const bool integer = kSettings[i].integerOrder > 0;
        if (field.kind != FieldKind::List && (field.kind == FieldKind::Integer) != integer)
            return false;
        if ((field.kind == FieldKind::List) != !field.items.empty())
            return false;
        if (field.label.empty() != (field.accessKey == 0))
            return false;
    }
    // That every place of kFormInTabOrder holds a control is the form's
    // test's to check: a compiler with the sanitizers on does not compare
    // the table's addresses while it compiles.
    return true;
}
static_assert(formAgreesWithSettings());

} // namespace chazhaolan::core
