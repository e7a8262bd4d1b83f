// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QLatin1String>
#include <QStringList>
#include <QWidget>

#include "ui/design_size.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace chazhaolan {

class ColourEdit;
class SettingsFields;

// Makes the window's controls at their design places: each named as the
// design names it, at its design rectangle scaled for the window's font. A
// setting's field is added to the settings fields, which give it its caption.
class ControlBuilder {
public:
    ControlBuilder(const DesignScale &scale, SettingsFields &fields)
        : scale_(scale)
        , fields_(fields)
    {
    }

    template <typename Control>
    Control *control(QWidget *parent, const char *name, int left, int top, int width, int height) const
    {
        auto *control = new Control(parent);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(scale_.rect(left, top, width, height));
        return control;
    }

    // A group box whose caption is the group of the setting `firstField` in
    // the settings table.
    QGroupBox *group(QWidget *parent, const char *name, const char *firstField, int left, int top,
                     int width, int height) const;
    // A one-line field of the design's height (21) for any length of text.
    QLineEdit *edit(QGroupBox *group, const char *name, int left, int top, int width) const;
    // A colour field, in its start colours: `background`, black text.
    ColourEdit *colourEdit(QGroupBox *group, const char *name, int left, int top, int width,
                           const QColor &background) const;
    // An editable drop-down list offering `items`; its text is what counts, so
    // any typed text does, and a typed text is not added to the list.
    QComboBox *editableList(QGroupBox *group, const char *name, int left, int top, int width,
                            const QStringList &items) const;
    // The multi-line field of the setting `name`.
    QPlainTextEdit *memo(QGroupBox *group, const char *name, int left, int top, int width,
                         int height) const;
    // A label with its field's caption, at its design place and its caption's size.
    QLabel *label(QGroupBox *group, const char *name, int left, int top, QWidget *field) const;

private:
    const DesignScale &scale_;
    SettingsFields &fields_;
};

} // namespace chazhaolan
