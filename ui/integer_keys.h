// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;

namespace chazhaolan {

class SettingsFields;

// Up and Down step an integer field's value by 1, Page Up and Page Down by
// 10, when the field's text reads as an integer (readInteger: leading spaces,
// a sign, decimal or hexadecimal). The new text is numberText's, wrapping in
// 32 bits as the generator does, and replaces the field's text the way typing
// would: it can be undone and emits textEdited and textChanged. A text that is
// not an integer, a key with Ctrl, Alt, Shift or Meta, and a read-only field
// leave the key to the field.
//
// In the editable drop-down list the four keys normally pick the next or
// previous item; over an integer text they step the number instead, since
// the list's items are only a few common values of the same number. Over any
// other text they still pick an item.
class IntegerStepping : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Steps `field` on those keys from now on.
    void install(QLineEdit *field);
    // Steps the drop-down list's own text (its line edit) on those keys.
    void install(QComboBox *field);
    // Installs on every integer setting's field among `fields` (the settings
    // table's entries with an integer place): their edit fields and the
    // border width's drop-down list.
    void installOnIntegerFields(const SettingsFields &fields);

    // The text `key` makes of `text`: nullopt when `key` is not a stepping
    // key or `text` is not an integer.
    static std::optional<QString> steppedText(const QString &text, int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace chazhaolan
