// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>

#include "core/changes.h"
#include "generator/settings.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace chazhaolan {

namespace core {
class DesignCore;
}

class ColourEdit;

// The twenty-one fields of the settings, in the order of the settings table:
// a view of the design the core holds. They show its texts and tell of every
// change the user makes to one of them; the settings themselves are the
// core's. Each field is known by its object name, the setting's name. Every
// kind of field (an edit field, a colour field, the editable drop-down list,
// the multi-line field) is told apart once, when it is added.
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

    // The design the fields show from now on: every field gets its text.
    void showDesign(const core::DesignCore &design);
    // The twenty-one settings as the design holds them (the fields show them).
    const TSearchBoxSettings &read() const;
    // Puts the design's text of the setting at `index` into its field; not
    // told as an edit. A colour field is painted as the design says.
    void show(std::size_t index);
    // Makes the field of `change` show the design's text by its splice (the
    // multi-line field changes the splice's range alone; a one-line field,
    // whose text is short, takes the design's text); not told as an edit.
    void show(const core::FieldChange &change);
    // Paints the colour field at `index` as the design says.
    void paint(std::size_t index);

    // The field of the setting called `name`; nullptr for no such setting.
    QWidget *field(std::string_view name) const;
    // The widgets that take the keys typed into the fields (the drop-down
    // list's own edit field in place of the list).
    std::vector<QWidget *> keyTargets() const;

signals:
    // The user changed the field of the setting at `index`: typed, pasted,
    // dropped, picked or stepped; `splice` is the change, in the field's
    // units, its inserted text's line breaks as LF.
    void edited(std::size_t index, const core::TextSplice &splice);
    // A colour was confirmed in the colour dialog of the colour field at
    // `index` (its text is told by edited() first).
    void colourPicked(std::size_t index, const QString &colour);
    // The keyboard left a field.
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field {
        QWidget *widget = nullptr;
        std::function<QString()> text;
        std::function<void(const QString &)> setText;
        // A one-line field's text as last told or shown, to find what a
        // change changed in it.
        QString told;
    };
    // Adds the field and gives the slot that its change signal is to call.
    std::function<void()> add(QWidget *widget, QWidget *keyTarget, std::function<QString()> text,
                              std::function<void(const QString &)> setText);
    // The multi-line field's document changed: `removed` characters at
    // `position` gave way to `added`.
    void codeChanged(std::size_t index, QPlainTextEdit *field, int position, int removed, int added);

    std::array<Field, kSettings.size()> fields_{};
    std::vector<QWidget *> keyTargets_;
    const core::DesignCore *design_ = nullptr;
    // Set while a field is given the design's text.
    bool showing_ = false;
    // The multi-line field's length in characters, as of its last change.
    int codeLength_ = 0;
};

// The caption of the group box that holds the setting called `name`, from the
// settings table.
QString groupCaption(std::string_view name);

} // namespace chazhaolan
