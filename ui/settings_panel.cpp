// SPDX-License-Identifier: MIT
#include "ui/settings_panel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include "core/file_menu.h"
#include "core/settings_form.h"
#include "core/words.h"
#include "ui/colour_fields.h"
#include "ui/control_builder.h"
#include "ui/field_keys.h"
#include "ui/controls.h"

namespace chazhaolan {

namespace {

// Where a control of the panel sits in the window's design, and how large it
// is, before scaling: a group box in the panel, a field or a button in its
// group. A one-line field is 21 high.
struct Place {
    std::string_view name;
    int left;
    int top;
    int width;
    int height = 21;
};

constexpr Place kGroupPlaces[] = {
    {"grp1", 17, 22, 329, 145}, {"grpreci", 17, 190, 329, 73}, {"grp2", 366, 22, 329, 110},
    {"grp3", 366, 153, 329, 110}, {"grp4", 713, 22, 353, 339}, {"grp5", 17, 286, 678, 75},
};

constexpr Place kFieldPlaces[] = {
    {"edtdizhi", 88, 34, 225},       {"edtgaodu", 88, 71, 65},         {"edtguanjianzi", 248, 71, 65},
    {"edtguanjianzise", 88, 107, 65}, {"edtsexi", 248, 107, 65},        {"edtreci", 16, 34, 266},
    {"edtrecise", 292, 34, 21},      {"edtwenbenkuan", 59, 34, 50},    {"edtwenbense", 154, 34, 50},
    {"cbbxiankuan", 263, 34, 50},    {"edtwenbenbeijing", 59, 71, 145}, {"edtwenbentukuan", 263, 71, 50},
    {"edtanniukuan", 59, 30, 50},    {"edtanniuwenzi", 154, 30, 50},   {"edtwenzise", 263, 30, 50},
    {"edtanniubeijing", 59, 65, 254}, {"edtzidingyikuan", 51, 35, 50},  {"edtzidingyigao", 154, 35, 50},
    {"mmozidingyi", 16, 69, 321, 257}, {"edtyoubianju", 59, 35, 50},   {"edtdingbianju", 164, 35, 50},
    {"btntiaoshi", 236, 26, 80, 35}, {"btnchazhaolan", 440, 26, 108, 35}, {"btntiqu", 554, 26, 108, 35},
};

// A label's place (its size is its caption's).
constexpr Place kLabelPlaces[] = {
    {"lbl1", 16, 38, 0},   {"lbl2", 16, 75, 0},   {"lbl3", 176, 75, 0}, {"lbl4", 16, 111, 0},
    {"lbl5", 176, 111, 0}, {"lbl7", 16, 38, 0},   {"lbl8", 118, 38, 0}, {"lbl9", 215, 38, 0},
    {"lbl10", 16, 75, 0},  {"lbl16", 215, 75, 0}, {"lbl6", 16, 34, 0},  {"lbl11", 118, 34, 0},
    {"lbl12", 215, 34, 0}, {"lbl13", 16, 69, 0},  {"lbl17", 16, 39, 0}, {"lbl18", 118, 39, 0},
    {"lbl14", 16, 39, 0},  {"lbl15", 118, 39, 0},
};

template <std::size_t size>
const Place &placeOf(const Place (&places)[size], std::string_view name)
{
    for (const Place &place : places) {
        if (place.name == name)
            return place;
    }
    Q_ASSERT_X(false, "placeOf", "a control without a place");
    return places[0];
}

// The colour fields' backgrounds at start (black text on each): the grey of a
// scroll bar's track, red, black, or the window's field colour (no colour
// given here).
struct StartColour {
    std::string_view name;
    ColourEdit *SettingsPanel::*member;
    QColor background;
};

} // namespace

SettingsPanel::SettingsPanel(QWidget *parent, const DesignScale &scale, SettingsFields &fields)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnl1"));
    setAutoFillBackground(true);
    const ControlBuilder make(scale, fields);
    const StartColour startColours[] = {
        {"edtguanjianzise", &SettingsPanel::edtguanjianzise, QColor(0xc8, 0xc8, 0xc8)},
        {"edtsexi", &SettingsPanel::edtsexi, Qt::red},
        {"edtrecise", &SettingsPanel::edtrecise, Qt::black},
        {"edtwenbense", &SettingsPanel::edtwenbense, {}},
        {"edtwenzise", &SettingsPanel::edtwenzise, {}},
    };
    const QColor window = palette().color(QPalette::Base);

    // The form's table gives the groups, fields and buttons in the keyboard's
    // order (they are made in it, and Tab follows it), each field's kind,
    // caption, hint and list items, and the fields' access keys
    // (FieldAccessKeys); the positions and sizes are the window's own.
    QGroupBox *group = nullptr;
    const core::FormGroup *current = nullptr;
    for (const core::FormControl &control : core::kFormInTabOrder) {
        const core::FormGroup &owner = core::kFormGroups[control.field ? control.field->group : core::kButtonsGroup];
        if (&owner != current) {
            current = &owner;
            const Place &place = placeOf(kGroupPlaces, owner.id);
            group = make.group(this, place.name.data(), owner.firstSetting.data(), place.left, place.top,
                               place.width, place.height);
        }
        if (control.button) {
            const Place &place = placeOf(kFieldPlaces, control.button->id);
            const core::ButtonCaption &caption = core::commandButton(control.button->id);
            auto *button = make.control<QPushButton>(group, place.name.data(), place.left, place.top,
                                                     place.width, place.height);
            button->setText(withAccessKey(caption.caption, caption.accessKey));
            (caption.id == "btntiaoshi" ? btntiaoshi : caption.id == "btntiqu" ? btntiqu : btnchazhaolan) = button;
            continue;
        }
        const core::FormField &field = *control.field;
        const Place &place = placeOf(kFieldPlaces, field.name);
        const char *name = place.name.data();
        QWidget *widget = nullptr;
        switch (field.kind) {
        case core::FieldKind::Line:
        case core::FieldKind::Integer:
            widget = make.edit(group, name, place.left, place.top, place.width);
            break;
        case core::FieldKind::Colour:
            for (const StartColour &colour : startColours) {
                if (colour.name == field.name) {
                    this->*colour.member = make.colourEdit(group, name, place.left, place.top, place.width,
                                                           colour.background.isValid() ? colour.background : window);
                    widget = this->*colour.member;
                }
            }
            break;
        case core::FieldKind::List: {
            QStringList items;
            for (std::string_view item : field.items)
                items.append(fromUtf8(item));
            widget = make.editableList(group, name, place.left, place.top, place.width, items);
            break;
        }
        case core::FieldKind::Code:
            widget = make.memo(group, name, place.left, place.top, place.width, place.height);
            break;
        }
        Q_ASSERT(widget != nullptr);
        if (!field.hint.empty())
            widget->setToolTip(fromUtf8(field.hint));
        if (!field.label.empty()) {
            const Place &label = placeOf(kLabelPlaces, field.label);
            make.label(group, field.label.data(), label.left, label.top, widget);
        } else if (field.name == owner.firstSetting) {
            // The group's caption names its first field when it has no label.
            widget->setAccessibleName(fromUtf8(core::caption(owner)));
        }
    }
    btntiaoshi->setToolTip(fromUtf8(words::kPreviewButtonHint));
    new FieldAccessKeys(this);
}

} // namespace chazhaolan
