// SPDX-License-Identifier: MIT
// The arrow and page keys step an integer field's number, and do what they
// did before over any other text.

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/integer_keys.h"
#include "ui/settings_fields.h"

using namespace chazhaolan;

// Sends synthesized key clicks to line edits and combo boxes on which an IntegerStepping was
// installed, then checks the text left behind. The first test runs from a table of keys and
// modifiers; the others look at signals and undo, at a combo box whose list competes for the same
// keys, and at which settings get the stepping at all. Each test builds its own stepping object
// before the widgets, so it outlives them, and none of the widgets has to be shown.
class IntegerKeysTest : public QObject {
    Q_OBJECT

private slots:
    void stepsAnIntegerText_data();
    void stepsAnIntegerText();
    void aStepIsOneEditThatCanBeUndone();
    void theDropDownListStepsItsTextOrPicksAnItem();
    void installsOnTheIntegerSettingsOnly();
};

void IntegerKeysTest::stepsAnIntegerText_data()
{
    // QFETCH looks a column up by name and needs the exact type, so key and modifiers travel as
    // int and are cast back for the click.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const int none = Qt::NoModifier;
    QTest::newRow("up") << "5" << int(Qt::Key_Up) << none << "6";
    QTest::newRow("down below zero") << "0" << int(Qt::Key_Down) << none << "-1";
    QTest::newRow("page up") << "-3" << int(Qt::Key_PageUp) << none << "7";
    QTest::newRow("page down") << "100" << int(Qt::Key_PageDown) << none << "90";
    QTest::newRow("keypad up") << "5" << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "6";
    // A leading blank, a plus sign and hexadecimal are all read: 0x1F is 31, and the step writes
    // 32 in decimal.
    QTest::newRow("read as an integer, written plainly") << " +0x1F" << int(Qt::Key_Up) << none << "32";
    // Steps wrap within 32 bits: one above 2147483647 is -2147483648, and -2147483645 less 10
    // comes round to 2147483641.
    QTest::newRow("wraps up") << "2147483647" << int(Qt::Key_Up) << none << "-2147483648";
    QTest::newRow("wraps down") << "-2147483645" << int(Qt::Key_PageDown) << none << "2147483641";
    QTest::newRow("not an integer") << "12px" << int(Qt::Key_Up) << none << "12px";
    QTest::newRow("empty") << "" << int(Qt::Key_PageUp) << none << "";
    // Unlike the leading blank above, a trailing one makes the text no integer, so it stays as it
    // is.
    QTest::newRow("trailing blank") << "5 " << int(Qt::Key_Up) << none << "5 ";
    QTest::newRow("with shift") << "5" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "5";
    QTest::newRow("with ctrl") << "5" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "5";
    QTest::newRow("another key") << "5" << int(Qt::Key_Left) << none << "5";
}

void IntegerKeysTest::stepsAnIntegerText()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    IntegerStepping stepping;
    QLineEdit field(text);
    stepping.install(&field);
    QTest::keyClick(&field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field.text(), expected);
}

void IntegerKeysTest::aStepIsOneEditThatCanBeUndone()
{
    IntegerStepping stepping;
    QLineEdit field(QStringLiteral("41"));
    stepping.install(&field);
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.text(), QStringLiteral("42"));
    // One change, straight to 42: clearing the field and then inserting would count two.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("42"));
    // QLineEdit::setText emits no textEdited and clears the undo history, so the step has to go in
    // as a user's edit.
    QCOMPARE(edited.count(), 1);
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("41"));

    // A read-only field keeps its text.
    field.setReadOnly(true);
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.text(), QStringLiteral("41"));
}

void IntegerKeysTest::theDropDownListStepsItsTextOrPicksAnItem()
{
    IntegerStepping stepping;
    QComboBox list;
    list.setEditable(true);
    list.setInsertPolicy(QComboBox::NoInsert);
    list.addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    stepping.install(&list);
    // Watched only from here, so the "0" that addItems put in the line edit is not counted.
    QSignalSpy changed(list.lineEdit(), &QLineEdit::textChanged);

    // The keys reach the list or its line edit, whichever has the focus.
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.currentText(), QStringLiteral("1"));
    QTest::keyClick(list.lineEdit(), Qt::Key_PageUp);
    QCOMPARE(list.currentText(), QStringLiteral("11"));
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentText(), QStringLiteral("10"));
    QCOMPARE(changed.count(), 3);
    // The steps changed the text alone. The first item stays current even though the text passed
    // through "1", which is also an item.
    QCOMPARE(list.currentIndex(), 0);

    // Over a text that is not a number the list picks the next item.
    list.setCurrentIndex(1);
    // Changes the text but leaves item 1 current, so Down moves on to item 2, whereas over a
    // number it would have subtracted one.
    list.lineEdit()->setText(QStringLiteral("thin"));
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex(), 2);
    QCOMPARE(list.currentText(), QStringLiteral("2"));
}

void IntegerKeysTest::installsOnTheIntegerSettingsOnly()
{
    SettingsFields fields;
    QLineEdit width(QStringLiteral("200"));
    width.setObjectName(QStringLiteral("edtwenbenkuan"));
    // Holds a number too, yet must stay 88: the setting named by the object name decides, not the
    // text.
    QLineEdit keyword(QStringLiteral("88"));
    keyword.setObjectName(QStringLiteral("edtguanjianzi"));
    QLineEdit right(QStringLiteral("0"));
    right.setObjectName(QStringLiteral("edtyoubianju"));
    QComboBox border;
    border.setObjectName(QStringLiteral("cbbxiankuan"));
    border.setEditable(true);
    border.setEditText(QStringLiteral("2"));
    fields.add(&width);
    fields.add(&keyword);
    fields.add(&right);
    fields.add(&border);

    IntegerStepping stepping;
    stepping.installOnIntegerFields(fields);
    QTest::keyClick(&width, Qt::Key_PageDown);
    QTest::keyClick(&keyword, Qt::Key_Up);
    QTest::keyClick(&right, Qt::Key_Down);
    QTest::keyClick(&border, Qt::Key_Up);
    QCOMPARE(width.text(), QStringLiteral("190"));
    QCOMPARE(keyword.text(), QStringLiteral("88"));
    QCOMPARE(right.text(), QStringLiteral("-1"));
    QCOMPARE(border.currentText(), QStringLiteral("3"));
}

// Supplies the main function with the QApplication that widgets need.
QTEST_MAIN(IntegerKeysTest)
#include "integer_keys_test.moc"
