// SPDX-License-Identifier: MIT
#include "ui/colour_fields.h"

#include <QMouseEvent>
#include <QPalette>

namespace chazhaolan {

QString ColorToHex(TColor colour)
{
    const unsigned red = colour & 0xff;
    const unsigned green = (colour >> 8) & 0xff;
    const unsigned blue = (colour >> 16) & 0xff;
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor toTColor(const QColor &colour)
{
    return TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
}

void ColourEdit::setStartBackground(const QColor &background)
{
    startBackground_ = background;
    resetColours();
}

void ColourEdit::resetColours()
{
    // A colour field's text is black whatever the window's text colour is.
    paint(startBackground_, Qt::black);
}

void ColourEdit::showPickedColour(const QColor &colour)
{
    const QString text = ColorToHex(toTColor(colour));
    setText(text);
    showColour(text);
    emit colourPicked(text);
}

void ColourEdit::showColour(const QString &picked)
{
    if (picked.isEmpty()) {
        resetColours();
        return;
    }
    // A solid patch: the text reads only while it is selected.
    const QColor colour(picked);
    paint(colour, colour);
}

void ColourEdit::paint(const QColor &background, const QColor &text)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, text);
    setPalette(colours);
}

void ColourEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // The colour dialog belongs to the left button; a right or middle
    // double-click does what it does in any field.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void pickColourFor(ColourEdit &field, ColourDialogState &state, PlatformServices &services)
{
    const std::optional<ColourChoice> choice = services.pickColour(state.colour, state.customColours);
    if (!choice)
        return;
    state.colour = choice->colour;
    state.customColours = choice->customColours;
    field.showPickedColour(choice->colour);
}

} // namespace chazhaolan
