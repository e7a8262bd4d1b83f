// SPDX-License-Identifier: MIT
// The window's text functions that need no window: the error box's text and
// title, and the colour fields' hexadecimal form.

#include <QTest>

#include "ui/Unitchazhaolan.h"
#include "ui/error_box.h"

// Checks three functions that turn a value into display text, each through a table of inputs and
// expected results. Qt Test runs a function once for each row of the _data function that shares
// its name, and QFETCH finds a column by its name and exact type, so the two have to change
// together.
class PureFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
    void ColorToHex_data();
    void ColorToHex();
};

// The rows pin where a full stop is added: after a letter, a Chinese character or a slash, but not
// after a blank or one of the marks . ) ! and -. The slash is the character code directly above
// the full stop, so it guards the edge of that range.
void PureFunctionsTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("Stream write error") << QStringLiteral("Stream write error.");
    QTest::newRow("Chinese") << QStringLiteral("出错") << QStringLiteral("出错.");
    QTest::newRow("slash, just after the full stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
    QTest::newRow("parenthesis") << QStringLiteral("(a)") << QStringLiteral("(a)");
    QTest::newRow("exclamation") << QStringLiteral("a!") << QStringLiteral("a!");
    QTest::newRow("hyphen") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("blank") << QStringLiteral("a ") << QStringLiteral("a ");
    QTest::newRow("empty") << QString() << QString();
}

void PureFunctionsTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(chazhaolan::errorBoxText(message), shown);
}

void PureFunctionsTest::applicationTitle_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/chazhaolan") << QStringLiteral("chazhaolan");
    // The dots in the directory do not count. The file name is cut at its first dot, giving
    // MyTool, and the letters after the first become lower case. The first letter stays as it is,
    // which the plain row shows with its small c.
    QTest::newRow("dots and capitals") << QStringLiteral("/opt/x.y/MyTool.Setup.EXE") << QStringLiteral("Mytool");
    QTest::newRow("no directory") << QStringLiteral("ABC") << QStringLiteral("Abc");
}

void PureFunctionsTest::applicationTitle()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    QCOMPARE(chazhaolan::applicationTitle(program), title);
}

void PureFunctionsTest::ColorToHex_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("hex");
    QTest::newRow("red") << uint(0x000000ff) << QStringLiteral("#FF0000");
    QTest::newRow("blue") << uint(0x00ff0000) << QStringLiteral("#0000FF");
    // Red sits in the lowest byte: 0x00563412 holds red 12, green 34 and blue 56, and the text
    // lists them in that order.
    QTest::newRow("mixed") << uint(0x00563412) << QStringLiteral("#123456");
    // Each channel keeps two digits, so red 1 is written as 01.
    QTest::newRow("leading zeros") << uint(0x000f0a01) << QStringLiteral("#010A0F");
    QTest::newRow("white") << uint(0x00ffffff) << QStringLiteral("#FFFFFF");
    QTest::newRow("black") << uint(0) << QStringLiteral("#000000");
    QTest::newRow("highest byte ignored") << uint(0xff563412) << QStringLiteral("#123456");
}

void PureFunctionsTest::ColorToHex()
{
    QFETCH(uint, colour);
    QFETCH(QString, hex);
    QCOMPARE(chazhaolan::ColorToHex(colour), hex);
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(PureFunctionsTest)
#include "pure_functions_test.moc"
