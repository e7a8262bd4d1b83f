// SPDX-License-Identifier: MIT
#include "ui/settings_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/colour_fields.h"
#include "ui/controls.h"

namespace chazhaolan {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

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

std::function<void()> SettingsFields::add(QWidget *widget, std::function<QString()> text,
                                          std::function<void(const QString &)> setText)
{
    const SettingInfo &setting = settingOf(widget);
    widget->setAccessibleName(fromUtf8(setting.caption));
    const std::size_t index = std::size_t(&setting - kSettings.data());
    fields_[index] = {widget, std::move(text), std::move(setText)};
    stale_[index] = true;
    return [this, index] {
        stale_[index] = true;
        emit changed();
    };
}

void SettingsFields::add(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this,
            add(field, [field] { return field->text(); },
                [field](const QString &text) { field->setText(text); }));
}

void SettingsFields::add(ColourEdit *field)
{
    add(static_cast<QLineEdit *>(field));
    colourFields_.push_back(field);
}

void SettingsFields::add(QComboBox *field)
{
    // The list's own text is what counts, whether chosen or typed.
    connect(field->lineEdit(), &QLineEdit::textChanged, this,
            add(field, [field] { return field->currentText(); },
                [field](const QString &text) { field->setCurrentText(text); }));
}

void SettingsFields::add(QPlainTextEdit *field)
{
    connect(field, &QPlainTextEdit::textChanged, this,
            add(field, [field] { return memoText(*field); },
                [field](const QString &text) { field->setPlainText(text); }));
}

const TSearchBoxSettings &SettingsFields::read() const
{
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (stale_[i]) {
            read_.*kSettings[i].member = fields_[i].text().toStdString();
            stale_[i] = false;
        }
    }
    return read_;
}

void SettingsFields::fill(const TSearchBoxSettings &settings)
{
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        fields_[i].setText(QString::fromStdString(settings.*kSettings[i].member));
    for (ColourEdit *field : colourFields_)
        field->resetColours();
}

void SettingsFields::setText(std::string_view name, const QString &text)
{
    const SettingInfo *setting = findSetting(name);
    Q_ASSERT(setting != nullptr);
    fields_[std::size_t(setting - kSettings.data())].setText(text);
}

QWidget *SettingsFields::field(std::string_view name) const
{
    const SettingInfo *setting = findSetting(name);
    return setting ? fields_[std::size_t(setting - kSettings.data())].widget : nullptr;
}

} // namespace chazhaolan
