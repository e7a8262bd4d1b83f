// SPDX-License-Identifier: MIT
#include "ui/settings_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/colour_fields.h"
#include "ui/control_builder.h"
#include "core/file_menu.h"
#include "core/words.h"
#include "ui/controls.h"

namespace chazhaolan {

namespace {

// The grey of a scroll bar's track: the keyword-colour field's background at start.
const QColor kScrollBarGrey(0xc8, 0xc8, 0xc8);

QString hint(std::string_view name)
{
    return QString::fromUtf8(words::fieldHint(name));
}

// The command button's caption with its access key.
QString buttonCaption(std::string_view id)
{
    const core::ButtonCaption &button = core::commandButton(id);
    return withAccessKey(button.caption, button.accessKey);
}

} // namespace

// Builds the panel group by group through one ControlBuilder. The order of the statements matters:
// Qt's Tab order follows creation, so moving a line changes the keyboard's path even though the
// positions stay the same. The hot words are therefore reached last, after the command buttons,
// although their group is numbered ②.
SettingsPanel::SettingsPanel(QWidget *parent, const DesignScale &scale, SettingsFields &fields)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnl1"));
    setAutoFillBackground(true);
    const ControlBuilder make(scale, fields);
    // Read once, as the starting colour of edtwenbense and edtwenzise below.
    const QColor window = palette().color(QPalette::Base);

    // ① the shop and the box: address, height, keyword, its colour, the colour scheme.
    QGroupBox *grp1 = make.group(this, "grp1", "edtdizhi", 17, 22, 329, 145);
    // Places are relative to the group: 88 + 225 ends at 313, which leaves 16 of the group's 329,
    // the same margin as on the left.
    QLineEdit *edtdizhi = make.edit(grp1, "edtdizhi", 88, 34, 225);
    edtdizhi->setToolTip(hint("edtdizhi"));
    // A label takes the field it captions, so the field is made first. Its top is 4 lower than the
    // field's, 38 against 34, and the other groups keep that offset.
    make.label(grp1, "lbl1", 16, 38, edtdizhi);
    QLineEdit *edtgaodu = make.edit(grp1, "edtgaodu", 88, 71, 65);
    edtgaodu->setToolTip(hint("edtgaodu"));
    make.label(grp1, "lbl2", 16, 75, edtgaodu);
    // The inner call runs before the label's, so the field still comes first.
    make.label(grp1, "lbl3", 176, 75, make.edit(grp1, "edtguanjianzi", 248, 71, 65));
    edtguanjianzise = make.colourEdit(grp1, "edtguanjianzise", 88, 107, 65, kScrollBarGrey);
    make.label(grp1, "lbl4", 16, 111, edtguanjianzise);
    edtsexi = make.colourEdit(grp1, "edtsexi", 248, 107, 65, Qt::red);
    edtsexi->setToolTip(hint("edtsexi"));
    make.label(grp1, "lbl5", 176, 111, edtsexi);

    // ③ the keyword input.
    QGroupBox *grp2 = make.group(this, "grp2", "edtwenbenkuan", 366, 22, 329, 110);
    make.label(grp2, "lbl7", 16, 38, make.edit(grp2, "edtwenbenkuan", 59, 34, 50));
    edtwenbense = make.colourEdit(grp2, "edtwenbense", 154, 34, 50, window);
    make.label(grp2, "lbl8", 118, 38, edtwenbense);
    // Made before the list at the right of the first row, so Tab goes down to this row, back up to
    // the list, then down again to edtwenbentukuan.
    make.label(grp2, "lbl10", 16, 75, make.edit(grp2, "edtwenbenbeijing", 59, 71, 145));
    make.label(grp2, "lbl9", 215, 38,
               make.editableList(grp2, "cbbxiankuan", 263, 34, 50,
                                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3")}));
    make.label(grp2, "lbl16", 215, 75, make.edit(grp2, "edtwenbentukuan", 263, 71, 50));

    // ④ the submit button.
    QGroupBox *grp3 = make.group(this, "grp3", "edtanniukuan", 366, 153, 329, 110);
    make.label(grp3, "lbl6", 16, 34, make.edit(grp3, "edtanniukuan", 59, 30, 50));
    edtwenzise = make.colourEdit(grp3, "edtwenzise", 263, 30, 50, window);
    make.label(grp3, "lbl12", 215, 34, edtwenzise);
    make.label(grp3, "lbl13", 16, 69, make.edit(grp3, "edtanniubeijing", 59, 65, 254));
    // Made last though it stands between the other two fields of its row, so Tab gets here after
    // the wide field below.
    make.label(grp3, "lbl11", 118, 34, make.edit(grp3, "edtanniuwenzi", 154, 30, 50));

    // ⑤ the custom code and its size.
    QGroupBox *grp4 = make.group(this, "grp4", "mmozidingyi", 713, 22, 353, 339);
    // Made before the two size fields above it, so Tab enters the code first.
    QPlainTextEdit *mmozidingyi = make.memo(grp4, "mmozidingyi", 16, 69, 321, 257);
    // The memo has no label of its own. This must follow make.memo(), as adding a field sets its
    // accessible name to the setting's caption, which the group's title replaces here.
    mmozidingyi->setAccessibleName(grp4->title());
    make.label(grp4, "lbl17", 16, 39, make.edit(grp4, "edtzidingyikuan", 51, 35, 50));
    make.label(grp4, "lbl18", 118, 39, make.edit(grp4, "edtzidingyigao", 154, 35, 50));

    // ⑥ the box's place, and the three commands.
    QGroupBox *grp5 = make.group(this, "grp5", "edtyoubianju", 17, 286, 678, 75);
    make.label(grp5, "lbl14", 16, 39, make.edit(grp5, "edtyoubianju", 59, 35, 50));
    make.label(grp5, "lbl15", 118, 39, make.edit(grp5, "edtdingbianju", 164, 35, 50));
    // The buttons get no click handlers here; the public pointers let the panel's owner connect
    // them.
    btntiaoshi = make.control<QPushButton>(grp5, "btntiaoshi", 236, 26, 80, 35);
    btntiaoshi->setText(buttonCaption("btntiaoshi"));
    btntiaoshi->setToolTip(QString::fromUtf8(words::kPreviewButtonHint));
    // Made before btnchazhaolan, which stands to its left (440 + 108 = 548, then a gap of 6), so
    // Tab reaches the rightmost button first.
    btntiqu = make.control<QPushButton>(grp5, "btntiqu", 554, 26, 108, 35);
    btntiqu->setText(buttonCaption("btntiqu"));
    btnchazhaolan = make.control<QPushButton>(grp5, "btnchazhaolan", 440, 26, 108, 35);
    btnchazhaolan->setText(buttonCaption("btnchazhaolan"));

    // ② the hot words: the two fields have no labels, the group's caption names them.
    QGroupBox *grpreci = make.group(this, "grpreci", "edtreci", 17, 190, 329, 73);
    QLineEdit *edtreci = make.edit(grpreci, "edtreci", 16, 34, 266);
    edtreci->setAccessibleName(grpreci->title());
    // No accessible name is set here, so this field keeps the one from the settings table. Its
    // right edge, 292 + 21 = 313, matches the fields of the first group.
    edtrecise = make.colourEdit(grpreci, "edtrecise", 292, 34, 21, Qt::black);
}

} // namespace chazhaolan
