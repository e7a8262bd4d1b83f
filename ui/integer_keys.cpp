// SPDX-License-Identifier: MIT
#include "ui/integer_keys.h"

#include <cstdint>
#include <string>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "generator/errors.h"
#include "generator/integers.h"
#include "generator/settings.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

// The step of a key: 0 for a key that does not step.
int stepOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return 1;
    case Qt::Key_Down:
        return -1;
    case Qt::Key_PageUp:
        return 10;
    case Qt::Key_PageDown:
        return -10;
    default:
        return 0;
    }
}

// The line edit whose text a watched widget steps: the field itself, or the
// drop-down list's line edit.
QLineEdit *steppedEdit(QObject *watched)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched))
        return edit;
    if (auto *list = qobject_cast<QComboBox *>(watched))
        return list->lineEdit();
    return nullptr;
}

} // namespace

void IntegerStepping::install(QLineEdit *field)
{
    field->installEventFilter(this);
}

void IntegerStepping::install(QComboBox *field)
{
    // The list takes the keys itself when it has the focus, its line edit
    // when that has it: either way the key is stepped before the list sees it.
    field->installEventFilter(this);
    if (QLineEdit *edit = field->lineEdit())
        edit->installEventFilter(this);
}

void IntegerStepping::installOnIntegerFields(const SettingsFields &fields)
{
    for (const SettingInfo &setting : kSettings) {
        if (setting.integerOrder <= 0)
            continue;
        QWidget *field = fields.field(setting.name);
        if (auto *list = qobject_cast<QComboBox *>(field))
            install(list);
        else if (auto *edit = qobject_cast<QLineEdit *>(field))
            install(edit);
    }
}

std::optional<QString> IntegerStepping::steppedText(const QString &text, int key)
{
    const int step = stepOf(key);
    if (step == 0)
        return std::nullopt;
    std::int32_t value = 0;
    try {
        value = readInteger(text.toStdString());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
    // 32-bit wrap-around, as the generator computes.
    const auto stepped = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                                   static_cast<std::uint32_t>(step));
    return QString::fromStdString(numberText(stepped));
}

bool IntegerStepping::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QLineEdit *edit = steppedEdit(watched);
    if (!edit || edit->isReadOnly() || !edit->isEnabled())
        return false;
    const std::optional<QString> text = steppedText(edit->text(), key->key());
    if (!text)
        return false;
    // Replaces the whole text as typing over a selection of all of it would:
    // one step of the undo history, textEdited and textChanged.
    edit->selectAll();
    edit->insert(*text);
    key->accept();
    return true;
}

} // namespace chazhaolan
