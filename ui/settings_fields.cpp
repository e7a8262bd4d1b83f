// SPDX-License-Identifier: MIT
#include "ui/settings_fields.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/design_core.h"
#include "ui/colour_fields.h"
#include "ui/controls.h"

namespace chazhaolan {

namespace {

// The widget's object name must be set before this runs; the assert checks the lookup in debug
// builds only.
const SettingInfo &settingOf(const QWidget *widget)
{
    const SettingInfo *setting = findSetting(widget->objectName().toStdString());
    Q_ASSERT(setting != nullptr);
    return *setting;
}

// The splice that makes `after` of `before`: what lies between their common
// start and end, never between the two halves of a surrogate pair.
core::TextSplice spliceBetween(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head > 0 && before[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;
    return {std::size_t(head), std::size_t(before.size() - head - tail),
            after.mid(head, after.size() - head - tail).toStdString()};
}

// The document's characters from `position`, `count` of them, as the design
// takes them: a block's end as LF (the design's rule makes it CR LF).
std::string documentText(QTextDocument &document, int position, int count)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.setPosition(position + count, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.toStdString();
}

// The document's length in characters without its last block's end.
int documentLength(const QTextDocument &document)
{
    return document.characterCount() - 1;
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
    const std::size_t index = std::size_t(&setting - kSettings.data());
    fields_[index] = {widget, std::move(text), std::move(setText), {}};
    keyTargets_.push_back(keyTarget);
    keyTarget->installEventFilter(this);
    if (keyTarget != widget)
        widget->installEventFilter(this);
    // What the field holds once the change is made, against what it held:
    // a one-line field's text is short.
    return [this, index] {
        Field &field = fields_[index];
        QString now = field.text();
        if (!showing_ && now != field.told) {
            const core::TextSplice splice = spliceBetween(field.told, now);
            field.told = std::move(now);
            emit edited(index, splice);
        } else {
            field.told = std::move(now);
        }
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
    add(field, field, [field] { return memoText(*field); },
        [field](const QString &text) { field->setPlainText(text); });
    // Its change is read off the document's range alone: the whole of a
    // megabyte of code is never read for a key.
    const std::size_t index = std::size_t(&settingOf(field) - kSettings.data());
    codeLength_ = documentLength(*field->document());
    connect(field->document(), &QTextDocument::contentsChange, this,
            [this, index, field](int position, int removed, int added) {
                codeChanged(index, field, position, removed, added);
            });
}

void SettingsFields::codeChanged(std::size_t index, QPlainTextEdit *field, int position, int removed, int added)
{
    QTextDocument &document = *field->document();
    const int before = codeLength_;
    const int after = documentLength(document);
    codeLength_ = after;
    if (showing_)
        return;
    // The document counts its last block's end, which no text holds, and
    // reports ranges broader than the change on some edits: the range is
    // taken within the text before, and what was added follows from the
    // lengths.
    position = std::clamp(position, 0, before);
    removed = std::clamp(removed, 0, before - position);
    added = after - (before - removed);
    if (added < 0 || position + added > after) {
        // Not a change of this text: its whole text gives way.
        position = 0;
        removed = before;
        added = after;
    }
    if (removed == 0 && added == 0)
        return;
    emit edited(index, {std::size_t(position), std::size_t(removed), documentText(document, position, added)});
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
    Field &field = fields_[index];
    const QString text = QString::fromStdString(design_->text(index));
    showing_ = true;
    if (field.text() != text)
        field.setText(text);
    field.told = field.text();
    showing_ = false;
    paint(index);
}

void SettingsFields::show(const core::FieldChange &change)
{
    auto *memo = qobject_cast<QPlainTextEdit *>(fields_[change.field].widget);
    if (!memo) {
        show(change.field);
        return;
    }
    QTextDocument &document = *memo->document();
    const int length = documentLength(document);
    const int at = int(std::min<std::size_t>(change.splice.at, std::size_t(length)));
    const int removed = int(std::min<std::size_t>(change.splice.removed, std::size_t(length - at)));
    QTextCursor cursor(&document);
    cursor.setPosition(at);
    cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
    showing_ = true;
    cursor.insertText(QString::fromStdString(change.splice.inserted));
    showing_ = false;
}

void SettingsFields::paint(std::size_t index)
{
    Q_ASSERT(design_ != nullptr);
    if (auto *colour = qobject_cast<ColourEdit *>(fields_[index].widget))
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
