// SPDX-License-Identifier: MIT
// The settings fields and the design session over them, without a window or
// a web engine: the twenty-one fields made as the window makes them, on a
// plain widget. The fields show the session's design and tell of every
// edit the user makes; the session holds a design's name and file, marks it changed while
// the fields differ from it, and asks before letting changes go. The same
// through the window's menu and title: design_session_test.

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "generator/design_file.h"
#include "tests/support/qt_files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/fake_platform_services.h"
#include "tests/ui/test_main.h"
#include "core/field_text.h"
#include "core/ready_made.h"
#include "ui/colour_fields.h"
#include "ui/control_builder.h"
#include "ui/controls.h"
#include "ui/design_io.h"
#include "ui/design_session.h"
#include "ui/settings_fields.h"

using namespace chazhaolan;

using chazhaolan::test::fileBytes;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFileBytes;

namespace {

const std::set<std::string> kColourFields = {"edtguanjianzise", "edtsexi", "edtrecise",
                                             "edtwenbense", "edtwenzise"};

// The twenty-one fields, each of its kind, made by the control builder on a
// plain widget that is never shown, showing the design of a session (the
// defaults, as at start).
struct Fields {
    Fields()
        : make(scale, fields)
    {
        auto *group = make.group(&panel, "grp", "edtdizhi", 0, 0, 400, 400);
        for (const SettingInfo &setting : kSettings) {
            const std::string name(setting.name);
            if (kColourFields.contains(name))
                make.colourEdit(group, name.c_str(), 0, 0, 50, Qt::red);
            else if (name == "cbbxiankuan")
                make.editableList(group, name.c_str(), 0, 0, 50,
                                  {QStringLiteral("0"), QStringLiteral("1")});
            else if (name == "mmozidingyi")
                make.memo(group, name.c_str(), 0, 0, 300, 200);
            else
                make.edit(group, name.c_str(), 0, 0, 50);
        }
    }

    template <typename Control>
    Control *field(const char *name) const
    {
        return qobject_cast<Control *>(fields.field(name));
    }

    // What the widgets themselves show, as settings.
    TSearchBoxSettings shown() const
    {
        TSearchBoxSettings settings;
        for (const SettingInfo &setting : kSettings) {
            QWidget *widget = fields.field(setting.name);
            QString text;
            if (auto *list = qobject_cast<QComboBox *>(widget))
                text = list->currentText();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
                text = memoText(*memo);
            else
                text = qobject_cast<QLineEdit *>(widget)->text();
            settings.*setting.member = text.toStdString();
        }
        return settings;
    }

    QWidget panel;
    DesignScale scale;
    SettingsFields fields;
    ControlBuilder make;
};

// The fields with a session over them.
struct ShownFields : Fields {
    ShownFields()
        : session(fields, services)
    {
    }
    FakePlatformServices services;
    DesignSession session;
};

} // namespace

class SettingsFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void showsAndReadsEverySetting();
    void editIsToldForEveryKindOfField();
};

void SettingsFieldsTest::showsAndReadsEverySetting()
{
    ShownFields made;
    QVERIFY(made.fields.read() == TSearchBoxSettings());
    QVERIFY(made.shown() == TSearchBoxSettings());
    for (const SettingInfo &setting : kSettings) {
        QWidget *field = made.fields.field(setting.name);
        QVERIFY(field);
        QCOMPARE(field->objectName().toStdString(), std::string(setting.name));
    }
    QVERIFY(!made.fields.field("edtgaodux"));
    QCOMPARE(made.fields.field("edtgaodu")->accessibleName(), QStringLiteral("搜索框高度："));

    // A different text in every field, so that two fields swapped would show;
    // the multi-line field gives each line break back as CR LF.
    TSearchBoxSettings settings;
    for (const SettingInfo &setting : kSettings)
        settings.*setting.member = std::string(setting.name) + " 值 \"x\"";
    settings.mmozidingyi = "<p>\r\n第二行\n第三行\r";
    made.field<ColourEdit>("edtwenzise")->showPickedColour(QColor(0, 0, 0));
    made.session.fill(settings);
    settings.mmozidingyi = "<p>\r\n第二行\r\n第三行\r\n";
    QVERIFY(made.fields.read() == settings);
    QVERIFY(made.shown() == settings);
    // A colour picked for the design let go is gone.
    QCOMPARE(made.field<ColourEdit>("edtwenzise")->palette().color(QPalette::Base), QColor(Qt::red));

    // The drop-down list's own text counts, also one not in its list.
    made.field<QComboBox>("cbbxiankuan")->setEditText(QStringLiteral("7"));
    QCOMPARE(made.fields.read().cbbxiankuan, std::string("7"));
}

void SettingsFieldsTest::editIsToldForEveryKindOfField()
{
    Fields made;
    QSignalSpy edited(&made.fields, &SettingsFields::edited);
    const auto told = [](std::size_t field, std::size_t at, std::size_t removed, const QString &text) {
        return std::tuple(field, at, removed, text);
    };
    // The last edit told: its field, where, how much went, what came.
    const auto last = [&edited] {
        const auto splice = edited.last().at(1).value<core::TextSplice>();
        return std::tuple(edited.last().at(0).value<std::size_t>(), splice.at, splice.removed,
                          QString::fromStdString(splice.inserted));
    };
    made.field<QLineEdit>("edtgaodu")->setText(QStringLiteral("40"));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(last(), told(core::settingIndex("edtgaodu"), 0, 0, QStringLiteral("40")));
    QTest::keyClicks(made.field<QLineEdit>("edtsexi"), QStringLiteral("#"));
    QCOMPARE(edited.size(), 2);
    QCOMPARE(last(), told(core::settingIndex("edtsexi"), 0, 0, QStringLiteral("#")));
    made.field<QComboBox>("cbbxiankuan")->setEditText(QStringLiteral("3"));
    QCOMPARE(edited.size(), 3);
    QCOMPARE(last(), told(core::settingIndex("cbbxiankuan"), 0, 0, QStringLiteral("3")));
    made.field<QLineEdit>("edtgaodu")->setText(QStringLiteral("4😀0"));
    QCOMPARE(last(), told(core::settingIndex("edtgaodu"), 1, 0, QStringLiteral("😀")));
    made.field<QLineEdit>("edtgaodu")->setText(QStringLiteral("4😁0"));
    QCOMPARE(last(), told(core::settingIndex("edtgaodu"), 1, 2, QStringLiteral("😁")));
    // The multi-line field tells the range it changed, its block ends as LF.
    auto *memo = made.field<QPlainTextEdit>("mmozidingyi");
    memo->setPlainText(QStringLiteral("<p>\n"));
    QCOMPARE(edited.size(), 6);
    QCOMPARE(last(), told(core::settingIndex("mmozidingyi"), 0, 0, QStringLiteral("<p>\n")));
    QTextCursor cursor(memo->document());
    cursor.setPosition(1);
    cursor.insertText(QStringLiteral("甲\n乙"));
    QCOMPARE(last(), told(core::settingIndex("mmozidingyi"), 1, 0, QStringLiteral("甲\n乙")));
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(last(), told(core::settingIndex("mmozidingyi"), 0, 3, QString()));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("尾"));
    QCOMPARE(last(), told(core::settingIndex("mmozidingyi"), 4, 0, QStringLiteral("尾")));
    // A paste keeps its first line: the field tells what it holds after that.
    made.field<QLineEdit>("edtreci")->setText(QStringLiteral("春装\n夏装"));
    QCOMPARE(last(), told(core::settingIndex("edtreci"), 0, 0, QStringLiteral("春装")));
    // The design shown in the fields is no edit.
    FakePlatformServices services;
    DesignSession session(made.fields, services);
    edited.clear();
    TSearchBoxSettings design;
    design.edtgaodu = "55";
    session.fill(design);
    QVERIFY(edited.isEmpty());
    QCOMPARE(made.field<QLineEdit>("edtgaodu")->text(), QStringLiteral("55"));
}

// ---------------------------------------------------------------------------

class DesignSessionUnitTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void adoptingAFileHoldsItsNameAndPath();
    void typingMarksTheDesignChangedAndTypingBackUnmarks();
    void lettingChangesGo_data();
    void lettingChangesGo();
    void saveWithoutAFileAsksWhere();
    void restoreDefaultsKeepsTheDesign();
    void aMegabyteOfCodeShowsWhatTheDesignHolds();

private:
    QString path(const QString &name) const { return directory_->filePath(name); }
    // Writes `settings` as the design file `name` and adopts it.
    QString openDesign(const QString &name, const TSearchBoxSettings &settings);
    QLineEdit *edit(const char *name) const { return made_->field<QLineEdit>(name); }

    std::unique_ptr<QTemporaryDir> directory_;
    std::unique_ptr<FakePlatformServices> services_;
    std::unique_ptr<Fields> made_;
    std::unique_ptr<DesignSession> session_;
};

void DesignSessionUnitTest::init()
{
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    services_ = std::make_unique<FakePlatformServices>();
    made_ = std::make_unique<Fields>();
    session_ = std::make_unique<DesignSession>(made_->fields, *services_);
}

void DesignSessionUnitTest::cleanup()
{
    session_.reset();
    made_.reset();
    services_.reset();
    directory_.reset();
}

QString DesignSessionUnitTest::openDesign(const QString &name, const TSearchBoxSettings &settings)
{
    const QString file = path(name);
    if (!writeFileBytes(file, toBytes(designFileText(settings))))
        qFatal("cannot write %s", qPrintable(file));
    session_->openFile(file);
    return file;
}

void DesignSessionUnitTest::adoptingAFileHoldsItsNameAndPath()
{
    QVERIFY(session_->name().isEmpty());
    QVERIFY(session_->path().isEmpty());

    QSignalSpy titleChanged(session_.get(), &DesignSession::titleChanged);
    TSearchBoxSettings design;
    design.edtreci = "春装|连衣裙";
    const QString file = openDesign(QStringLiteral("春季.json"), design);
    QCOMPARE(session_->name(), QStringLiteral("春季"));
    QCOMPARE(session_->path(), file);
    QVERIFY(!session_->isModified());
    QCOMPARE(titleChanged.size(), 1);
    QVERIFY(made_->fields.read() == design);
}

void DesignSessionUnitTest::typingMarksTheDesignChangedAndTypingBackUnmarks()
{
    // The unnamed design at start differs from the fields once they change.
    edit("edtgaodu")->setText(QStringLiteral("40"));
    QTRY_VERIFY(session_->isModified());

    openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    QSignalSpy titleChanged(session_.get(), &DesignSession::titleChanged);
    QLineEdit *height = edit("edtgaodu");
    QTest::keyClicks(height, QStringLiteral("5"));
    QVERIFY(session_->isModified());
    QCOMPARE(titleChanged.size(), 1);
    // More typing: still changed, the title stays.
    QTest::keyClicks(height, QStringLiteral("5"));
    QTest::qWait(0);
    QCOMPARE(titleChanged.size(), 1);

    QTest::keyClick(height, Qt::Key_Backspace);
    QTest::keyClick(height, Qt::Key_Backspace);
    QTRY_VERIFY(!session_->isModified());
    QCOMPARE(titleChanged.size(), 2);
}

void DesignSessionUnitTest::lettingChangesGo_data()
{
    QTest::addColumn<SaveChangesAnswer>("answer");
    QTest::addColumn<bool>("letGo");
    QTest::addColumn<bool>("saved");
    QTest::newRow("保存") << SaveChangesAnswer::Save << true << true;
    QTest::newRow("不保存") << SaveChangesAnswer::Discard << true << false;
    QTest::newRow("取消") << SaveChangesAnswer::Cancel << false << false;
}

void DesignSessionUnitTest::lettingChangesGo()
{
    QFETCH(SaveChangesAnswer, answer);
    QFETCH(bool, letGo);
    QFETCH(bool, saved);

    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    // Unchanged: nothing to ask.
    QVERIFY(session_->confirmClosing());
    QVERIFY(services_->questions.isEmpty());

    edit("edtgaodu")->setText(QStringLiteral("40"));
    services_->questionAnswers.push_back(answer);
    QCOMPARE(session_->confirmClosing(), letGo);
    QCOMPARE(services_->questions, QStringList{questionFor(QStringLiteral("design"))});
    TSearchBoxSettings expected;
    if (saved)
        expected.edtgaodu = "40";
    QCOMPARE(fileBytes(file), toBytes(designFileText(expected)));
    QTRY_COMPARE(session_->isModified(), !saved);
    QVERIFY(services_->saveSuggestions.isEmpty()); // the design's own file
}

void DesignSessionUnitTest::saveWithoutAFileAsksWhere()
{
    // No design yet: 保存设计 asks where, suggesting 我的设计.chazhaolan.json.
    edit("edtgaodu")->setText(QStringLiteral("40"));
    QVERIFY(!session_->save()); // the dialog cancelled
    QCOMPARE(services_->saveSuggestions.size(), 1);
    QVERIFY(services_->saveSuggestions[0].endsWith(QStringLiteral("/我的设计.chazhaolan.json")));
    QVERIFY(session_->path().isEmpty());

    const QString file = path(QStringLiteral("新的.json"));
    services_->saveAnswers.push_back(file);
    QVERIFY(session_->save());
    QCOMPARE(services_->saveSuggestions.size(), 2);
    QCOMPARE(session_->path(), file);
    QCOMPARE(session_->name(), QStringLiteral("新的"));
    QVERIFY(!session_->isModified());
    TSearchBoxSettings expected;
    expected.edtgaodu = "40";
    QCOMPARE(fileBytes(file), toBytes(designFileText(expected)));

    // Now it has a file: saving again asks nothing.
    edit("edtgaodu")->setText(QStringLiteral("41"));
    QVERIFY(session_->save());
    QCOMPARE(services_->saveSuggestions.size(), 2);
    expected.edtgaodu = "41";
    QCOMPARE(fileBytes(file), toBytes(designFileText(expected)));

    // A ready-made design has no file either: the suggestion bears its name,
    // in the folder of the design saved last.
    session_->openReadyMade(0);
    QVERIFY(session_->path().isEmpty());
    QVERIFY(!session_->save());
    QCOMPARE(services_->saveSuggestions.last(),
             QDir(directory_->path()).filePath(QString::fromUtf8(core::readyMadeDesigns()[0].name)) +
                 QStringLiteral(".chazhaolan.json"));
}

void DesignSessionUnitTest::restoreDefaultsKeepsTheDesign()
{
    TSearchBoxSettings design;
    design.edtgaodu = "44";
    design.edtsexi = "#123456";
    const QString file = openDesign(QStringLiteral("design.json"), design);
    session_->restoreDefaults();
    QVERIFY(made_->fields.read() == TSearchBoxSettings());
    QCOMPARE(session_->name(), QStringLiteral("design"));
    QCOMPARE(session_->path(), file);
    QTRY_VERIFY(session_->isModified());
    QCOMPARE(fileBytes(file), toBytes(designFileText(design)));
}

void DesignSessionUnitTest::aMegabyteOfCodeShowsWhatTheDesignHolds()
{
    // Keys, a paste of lines, a cut across a line break, undo and redo in a
    // megabyte of code: after each the field shows the design's text, and
    // the design holds what the whole-text rule makes of the field's text.
    TSearchBoxSettings design;
    while (design.mmozidingyi.size() < 1'000'000)
        design.mmozidingyi += "<p>夏季 😀</p>\r\n";
    openDesign(QStringLiteral("大.json"), design);
    auto *memo = made_->field<QPlainTextEdit>("mmozidingyi");
    QSignalSpy settingsChanged(session_.get(), &DesignSession::settingsChanged);
    const auto agree = [&](const char *step) {
        const std::string shown = memoText(*memo).toStdString();
        QVERIFY2(shown == session_->settings().mmozidingyi, step);
    };
    memo->setFocus();
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(300'000);
    memo->setTextCursor(cursor);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("新"));
    QApplication::sendEvent(memo, &committed);
    agree("typed");
    QCOMPARE(settingsChanged.size(), 3);
    QCOMPARE(settingsChanged.last().at(0).value<core::Changes>().fields.size(), std::size_t(1));
    QTest::keyClick(memo, Qt::Key_Return);
    agree("a line break typed");
    memo->textCursor().insertText(QStringLiteral("甲\n乙\n"));
    agree("lines pasted");
    cursor = memo->textCursor();
    cursor.setPosition(cursor.position() - 4, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    agree("a cut across line breaks");
    // The typing is one step: undo takes it all back.
    const std::string typed = session_->settings().mmozidingyi;
    session_->undo();
    agree("undone");
    QVERIFY(session_->settings().mmozidingyi == design.mmozidingyi);
    session_->redo();
    agree("redone");
    QVERIFY(session_->settings().mmozidingyi == typed);
    // At the very end, where the document keeps its last block's end.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("w"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Backspace);
    agree("at the end");
    QVERIFY(session_->settings().mmozidingyi.ends_with("</p>"));

    // Lines pasted into a one-line field: it keeps the first.
    QLineEdit *words = edit("edtreci");
    words->selectAll();
    words->insert(QStringLiteral("春装\n夏装"));
    QCOMPARE(words->text().toStdString(), session_->settings().edtreci);
    QCOMPARE(session_->settings().edtreci, std::string("春装"));
}

// Both classes in one program.
CHAZHAOLAN_TEST_MAIN(SettingsFieldsTest, DesignSessionUnitTest)

#include "settings_fields_test.moc"
