// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>

#include "generator/settings.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace chazhaolan {

class ColourEdit;

// The twenty-one fields of the settings, in the order of the settings table:
// reading the settings from them, filling them with a design, and telling
// when any of them changes. Each field is known by its object name, the
// setting's name. Every kind of field (an edit field, a colour field, the
// editable drop-down list, the multi-line field) is told apart once, when it
// is added.
class SettingsFields : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the field of the setting its object name names, with the setting's
    // caption as its accessible name.
    void add(QLineEdit *field);
    void add(ColourEdit *field);
    void add(QComboBox *field);
    void add(QPlainTextEdit *field);

    // The twenty-one settings as the fields hold them now: an edit field's
    // text, the drop-down list's own text, the multi-line field's text with
    // CR LF line breaks. Read from the fields once per change: each field's
    // text is kept until that field changes (a custom code of a megabyte
    // is not copied again when another field changes).
    const TSearchBoxSettings &read() const;
    // Adopts `settings`: puts each setting's text into its field, and gives
    // every colour field back its start colours (a colour picked before
    // belongs to the design that is let go).
    void fill(const TSearchBoxSettings &settings);

    // Puts `text` into the field of the setting called `name`, as if typed.
    void setText(std::string_view name, const QString &text);

    // The field of the setting called `name`; nullptr for no such setting.
    QWidget *field(std::string_view name) const;

signals:
    // Some field's text changed: typed, pasted, picked or filled.
    void changed();

private:
    struct Field {
        QWidget *widget = nullptr;
        std::function<QString()> text;
        std::function<void(const QString &)> setText;
    };
    // Adds the field and gives the slot that its change signal is to call.
    std::function<void()> add(QWidget *widget, std::function<QString()> text,
                              std::function<void(const QString &)> setText);

    std::array<Field, kSettings.size()> fields_{};
    // The settings as last read; a field's setting is read again after it changed.
    mutable TSearchBoxSettings read_;
    mutable std::array<bool, kSettings.size()> stale_{};
    std::vector<ColourEdit *> colourFields_;
};

// The caption of the group box that holds the setting called `name`, from the
// settings table.
QString groupCaption(std::string_view name);

} // namespace chazhaolan
