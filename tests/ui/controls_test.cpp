// SPDX-License-Identifier: MIT
// The window's own kinds of control without a window: a buffer gives back
// exactly the text put into it.

#include <QTest>

#include "ui/controls.h"

using namespace chazhaolan;

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void bufferGivesBackItsTextExactly_data();
    void bufferGivesBackItsTextExactly();
};

void ControlsTest::bufferGivesBackItsTextExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("lone LF") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QStringLiteral("a\rb\r");
    QTest::newRow("LF CR") << QStringLiteral("a\n\rb");
    QTest::newRow("empty") << QString();
    QTest::newRow("tab and no-break space") << QStringLiteral("a\t\u00a0b");
}

void ControlsTest::bufferGivesBackItsTextExactly()
{
    QFETCH(QString, text);
    TextBuffer buffer(nullptr);
    buffer.setBufferText(QStringLiteral("mmosousuo\r\n"));
    buffer.setBufferText(text);
    QCOMPARE(buffer.bufferText(), text);
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
