// SPDX-License-Identifier: MIT
// The window's fields and the settings table: each setting has exactly one
// field, each field a setting, and the window reads back what it was given.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "generator/generator.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

using namespace chazhaolan;

class SettingsFieldsTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void everySettingHasOneField();
    void everyFieldIsASetting();
    void fillsAndReadsEverySetting();
};

void SettingsFieldsTest::everySettingHasOneField()
{
    for (const SettingInfo &setting : kSettings) {
        const QString name = QString::fromUtf8(setting.name);
        QCOMPARE(form_->findChildren<QWidget *>(name).size(), 1);
    }
}

void SettingsFieldsTest::everyFieldIsASetting()
{
    // Every place the user can type into, but the two covered buffers and the
    // drop-down list's own line.
    QStringList fields;
    for (QWidget *widget : form_->findChildren<QWidget *>()) {
        const bool typable = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
                             qobject_cast<QPlainTextEdit *>(widget);
        if (!typable || qobject_cast<TextBuffer *>(widget) ||
            qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        fields.append(widget->objectName());
        QVERIFY2(findSetting(widget->objectName().toStdString()) != nullptr,
                 qPrintable(widget->objectName()));
    }
    QCOMPARE(fields.size(), qsizetype(kSettings.size()));
}

void SettingsFieldsTest::fillsAndReadsEverySetting()
{
    QVERIFY(form_->readSettings() == TSearchBoxSettings());

    // A different text in every field, so that two fields swapped would show.
    TSearchBoxSettings settings;
    for (const SettingInfo &setting : kSettings)
        settings.*setting.member = std::string(setting.name) + " 值 \"x\"";
    settings.mmozidingyi = "<p>\r\n第二行\r\n";
    form_->fillSettings(settings);
    QVERIFY(form_->readSettings() == settings);
}

QTEST_MAIN(SettingsFieldsTest)
#include "settings_fields_test.moc"
