// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QPushButton;

namespace chazhaolan {

class ColourEdit;
class DesignScale;
class SettingsFields;

// The settings panel under the preview pane: the six numbered groups with the
// twenty-one fields at their design places (scaled for the window's font),
// each with its caption, and the three command buttons. The fields are made
// in the keyboard's order, which Tab follows, and added to `fields`.
class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    SettingsPanel(QWidget *parent, const DesignScale &scale, SettingsFields &fields);

    // The command buttons: 调试效果, 提取搜索框, 提取代码.
    QPushButton *btntiaoshi = nullptr;
    QPushButton *btnchazhaolan = nullptr;
    QPushButton *btntiqu = nullptr;
    // The five colour fields, which pick a colour on a double-click.
    ColourEdit *edtguanjianzise = nullptr;
    ColourEdit *edtsexi = nullptr;
    ColourEdit *edtwenbense = nullptr;
    ColourEdit *edtwenzise = nullptr;
    ColourEdit *edtrecise = nullptr;
};

} // namespace chazhaolan
