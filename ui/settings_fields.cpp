// SPDX-License-Identifier: MIT
#include "ui/settings_fields.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/design_core.h"
#include "ui/colour_fields.h"
#include "ui/controls.h"

namespace chazhaolan {

namespace {

// Ties the form's widgets to the settings table and to the design being shown. Adding a widget
// looks up its object name, stores a getter and a setter at the setting's table position and hands
// back a slot that emits edited(). In the other direction, show() copies the design's text into
// the widget with showing_ set, which keeps that slot quiet. The design is held by pointer and
// only read, so it must outlive its use here.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The widget's object name must be set before this runs; the assert checks the lookup in debug
// builds only.
const SettingInfo &settingOf(const QWidget *widget)
{
    const SettingInfo *setting = findSetting(widget->objectName().toStdString());
    Q_ASSERT(setting != nullptr);
    return *setting;
}

} // namespace

QString groupCaption(std::string_view name)
{
    const SettingInfo *setting = findSetting(name);
    Q_ASSERT(setting != nullptr);
    return fromUtf8(setting->group);
}

std::function<void()> SettingsFields::add(QWidget *widget, QWidget *keyTarget, std::function<QString()> text,
                                          std::function<void(const QString &)> setText)
{
    const SettingInfo &setting = settingOf(widget);
    widget->setAccessibleName(fromUtf8(setting.caption));
    // The setting is an element of kSettings itself, so its distance from the start is its index:
    // the third entry gives 2.
    const std::size_t index = std::size_t(&setting - kSettings.data());
    fields_[index] = {widget, std::move(text), std::move(setText)};
    keyTargets_.push_back(keyTarget);
    keyTarget->installEventFilter(this);
    // The drop-down list has its inner edit field as key target, so both are watched; otherwise
    // the two are one widget and one filter is enough.
    if (keyTarget != widget)
        widget->installEventFilter(this);
    // What the field holds once the change is made: a one-line field has
    // already cut a pasted text to its first line by then.
    return [this, index] {
        if (!showing_)
            emit edited(index, fields_[index].text());
    };
}

void SettingsFields::add(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this,
            add(field, field, [field] { return field->text(); },
                [field](const QString &text) { field->setText(text); }));
}

void SettingsFields::add(ColourEdit *field)
{
    // The cast picks the QLineEdit overload; without it this function would call itself without
    // end.
    add(static_cast<QLineEdit *>(field));
    const std::size_t index = std::size_t(&settingOf(field) - kSettings.data());
    connect(field, &ColourEdit::colourPicked, this, [this, index](const QString &colour) {
        if (!showing_)
            emit colourPicked(index, colour);
    });
}

// The list must already be editable, as lineEdit() is null otherwise.
void SettingsFields::add(QComboBox *field)
{
    // The list's own text is what counts, whether chosen or typed.
    connect(field->lineEdit(), &QLineEdit::textChanged, this,
            add(field, field->lineEdit(), [field] { return field->currentText(); },
                [field](const QString &text) { field->setCurrentText(text); }));
}

void SettingsFields::add(QPlainTextEdit *field)
{
    // Undo and redo are the design's, over every field at once.
    field->setUndoRedoEnabled(false);
    connect(field, &QPlainTextEdit::textChanged, this,
            add(field, field, [field] { return memoText(*field); },
                [field](const QString &text) { field->setPlainText(text); }));
}

void SettingsFields::showDesign(const core::DesignCore &design)
{
    design_ = &design;
    // Every setting needs its field added by now: show() calls the stored getter, and an empty
    // std::function throws.
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        show(i);
}

const TSearchBoxSettings &SettingsFields::read() const
{
    Q_ASSERT(design_ != nullptr);
    return design_->settings();
}

void SettingsFields::show(std::size_t index)
{
    Q_ASSERT(design_ != nullptr);
    const Field &field = fields_[index];
    const QString text = QString::fromStdString(design_->text(index));
    showing_ = true;
    // Setting even an equal text would move the cursor, so a field being typed in is left alone.
    if (field.text() != text)
        field.setText(text);
    showing_ = false;
    // Done even when the text was equal, so the painted colour follows the design on its own.
    if (auto *colour = qobject_cast<ColourEdit *>(field.widget))
        colour->showColour(fromUtf8(design_->pickedColour(index)));
}

QWidget *SettingsFields::field(std::string_view name) const
{
    const SettingInfo *setting = findSetting(name);
    return setting ? fields_[std::size_t(setting - kSettings.data())].widget : nullptr;
}

std::vector<QWidget *> SettingsFields::keyTargets() const
{
    return keyTargets_;
}

bool SettingsFields::eventFilter(QObject *watched, QEvent *event)
{
    // Qt also sends FocusOut when the window loses activation, so left() does not always mean a
    // move to another field.
    if (event->type() == QEvent::FocusOut)
        emit left();
    return QObject::eventFilter(watched, event);
}

} // namespace chazhaolan
