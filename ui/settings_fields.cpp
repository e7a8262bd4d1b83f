// SPDX-License-Identifier: MIT
#include "ui/settings_fields.h"

#include <memory>
#include <optional>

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

void SettingsFields::add(QWidget *widget, std::function<QString()> text,
                         std::function<void(const QString &)> setText)
{
    const SettingInfo &setting = settingOf(widget);
    widget->setAccessibleName(fromUtf8(setting.caption));
    fields_[std::size_t(&setting - kSettings.data())] = {widget, std::move(text), std::move(setText)};
}

void SettingsFields::add(QLineEdit *field)
{
    add(field, [field] { return field->text(); }, [field](const QString &text) { field->setText(text); });
    connect(field, &QLineEdit::textChanged, this, &SettingsFields::changed);
}

void SettingsFields::add(ColourEdit *field)
{
    add(static_cast<QLineEdit *>(field));
    colourFields_.push_back(field);
}

void SettingsFields::add(QComboBox *field)
{
    // The list's own text is what counts, whether chosen or typed.
    add(field, [field] { return field->currentText(); },
        [field](const QString &text) { field->setCurrentText(text); });
    connect(field->lineEdit(), &QLineEdit::textChanged, this, &SettingsFields::changed);
}

void SettingsFields::add(QPlainTextEdit *field)
{
    // Every change of any field reads all of them, and reading a custom code
    // of a megabyte takes milliseconds: its text is kept until it changes.
    // (The cache is cleared before `changed` is sent: connected first.)
    auto kept = std::make_shared<std::optional<QString>>();
    connect(field, &QPlainTextEdit::textChanged, this, [kept] { kept->reset(); });
    add(
        field,
        [field, kept] {
            if (!*kept)
                *kept = memoText(*field);
            return **kept;
        },
        [field](const QString &text) { field->setPlainText(text); });
    connect(field, &QPlainTextEdit::textChanged, this, &SettingsFields::changed);
}

TSearchBoxSettings SettingsFields::read() const
{
    TSearchBoxSettings settings;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        settings.*kSettings[i].member = fields_[i].text().toStdString();
    return settings;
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
