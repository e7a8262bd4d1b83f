// SPDX-License-Identifier: MIT
#include "ui/integer_keys.h"

#include <string>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/field_text.h"
#include "generator/settings.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

// The core's stepping key for a key of Qt's; nullopt for a key that does
// not step.
std::optional<core::StepKey> stepKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return core::StepKey::Up;
    case Qt::Key_Down:
        return core::StepKey::Down;
    case Qt::Key_PageUp:
        return core::StepKey::PageUp;
    case Qt::Key_PageDown:
        return core::StepKey::PageDown;
    default:
        return std::nullopt;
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
    for (std::size_t index = 0; index < kSettings.size(); ++index) {
        if (!core::isIntegerField(index))
            continue;
        QWidget *field = fields.field(kSettings[index].name);
        if (auto *list = qobject_cast<QComboBox *>(field))
            install(list);
        else if (auto *edit = qobject_cast<QLineEdit *>(field))
            install(edit);
    }
}

std::optional<QString> IntegerStepping::steppedText(const QString &text, int key)
{
    const std::optional<core::StepKey> step = stepKeyOf(key);
    if (!step)
        return std::nullopt;
    const std::optional<std::string> stepped = core::steppedInteger(text.toStdString(), *step);
    if (!stepped)
        return std::nullopt;
    return QString::fromStdString(*stepped);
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
