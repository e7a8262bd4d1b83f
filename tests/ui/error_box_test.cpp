// SPDX-License-Identifier: MIT
// The error box's text and title, without a window.

#include <QTest>

#include "ui/error_box.h"

// Checks two string functions through tables of input and expected output: one ends a message with
// a full stop where its last character calls for it, the other makes a window title from a
// program's path. Each _data slot fills the rows that its partner then runs through one by one.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
};

void ErrorBoxTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("Stream write error") << QStringLiteral("Stream write error.");
    QTest::newRow("Chinese") << QStringLiteral("出错") << QStringLiteral("出错.");
    // The slash is U+002F, right after the full stop at U+002E, so this row and the next pin both
    // sides of the limit: from the slash on a stop is added, up to the full stop the message stays
    // as it is.
    QTest::newRow("slash, just after the full stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
    QTest::newRow("parenthesis") << QStringLiteral("(a)") << QStringLiteral("(a)");
    QTest::newRow("exclamation") << QStringLiteral("a!") << QStringLiteral("a!");
    QTest::newRow("hyphen") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("blank") << QStringLiteral("a ") << QStringLiteral("a ");
    QTest::newRow("empty") << QString() << QString();
}

void ErrorBoxTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(chazhaolan::errorBoxText(message), shown);
}

void ErrorBoxTest::applicationTitle_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/chazhaolan") << QStringLiteral("chazhaolan");
    // The dot in the directory does not count, the name ends at its own first dot, and only the
    // letters after the first become small.
    QTest::newRow("dots and capitals") << QStringLiteral("/opt/x.y/MyTool.Setup.EXE") << QStringLiteral("Mytool");
    QTest::newRow("no directory") << QStringLiteral("ABC") << QStringLiteral("Abc");
    QTest::newRow("a first character of several bytes")
        << QStringLiteral("/opt/查找LAN.bin") << QStringLiteral("查找lan");
}

void ErrorBoxTest::applicationTitle()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    QCOMPARE(chazhaolan::applicationTitle(program), title);
}

QTEST_GUILESS_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
