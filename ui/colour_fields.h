// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include <QColor>
#include <QLineEdit>
#include <QString>

#include "ui/platform_services.h"

namespace chazhaolan {

// A colour with red in the lowest byte, green in the next and blue in the
// third (0x00BBGGRR); the highest byte is ignored.
using TColor = std::uint32_t;

// "#" and the red, green and blue bytes of `colour` as two upper-case
// hexadecimal digits each: 0x00563412 gives "#123456".
QString ColorToHex(TColor colour);

// The TColor of `colour`'s red, green and blue.
TColor toTColor(const QColor &colour);

// The colour dialog's state, shared by the five colour fields: the colour
// last confirmed (black at start) and the custom colour slots as the last
// confirmed dialog left them (all empty at start).
struct ColourDialogState {
    QColor colour = Qt::black;
    CustomColours customColours = emptyCustomColours();
};

// An edit field for a colour setting. Any text may be typed into it; a
// left-button double-click reports doubleClicked, and the window then offers
// the colour dialog. The field starts in its start colours (its design's
// background and black text); a confirmed colour paints it that colour, text
// and background alike, for as long as the design says the colour holds.
// Typing changes only the text, never the colours.
class ColourEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Sets the background the field starts with (and returns to) and paints it.
    void setStartBackground(const QColor &background);
    // Paints the field in its start colours again.
    void resetColours();
    // Puts `colour`'s text form into the field and paints it that colour,
    // then tells colourPicked.
    void showPickedColour(const QColor &colour);
    // Paints the field in `picked` ("#RRGGBB"), or in its start colours
    // when `picked` is empty.
    void showColour(const QString &picked);

    QColor startBackground() const { return startBackground_; }

signals:
    void doubleClicked();
    // A colour was confirmed for the field: its text form ("#RRGGBB").
    void colourPicked(const QString &colour);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paint(const QColor &background, const QColor &text);

    QColor startBackground_ = Qt::white;
};

// A double-click on `field`: the colour dialog opens with `state`'s colour and
// custom colours; a confirmed choice becomes `state` and is shown by the field.
// A cancelled dialog changes nothing.
void pickColourFor(ColourEdit &field, ColourDialogState &state, PlatformServices &services);

} // namespace chazhaolan
