// SPDX-License-Identifier: MIT
// The window's sizes and places as arithmetic, without a window: design
// lengths scaled for the font, the panel and the pane in the client area, the
// start size on a small screen, and the place on the desktop.

#include <QTest>

#include "ui/design_size.h"

using namespace chazhaolan;

// Feeds plain numbers to the sizing functions and compares the pixels they return, so a slip in
// rounding or clamping shows without a screen. Qt Test calls a slot's _data partner first, then
// runs the slot once for each row added there. The two halves meet only in the column names:
// QFETCH finds a column by the name and type given to addColumn, so both must change together.
class DesignSizeTest : public QObject {
    Q_OBJECT

private slots:
    void designScaleRoundsToTheNearestPixel_data();
    void designScaleRoundsToTheNearestPixel();
    void layoutClientArea_data();
    void layoutClientArea();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void centredOnDesktop_data();
    void centredOnDesktop();
};

void DesignSizeTest::designScaleRoundsToTheNearestPixel_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("pixels");
    QTest::newRow("the design's font") << 1.0 << 382 << 382;
    // 15.0 keeps the division in floating point; 15 / 13 would be 1 and leave 1084 unscaled.
    QTest::newRow("15 px lines: 1084 x 15/13 = 1250.8") << 15.0 / 13 << 1084 << 1251;
    QTest::newRow("15 px lines: 21 x 15/13 = 24.2") << 15.0 / 13 << 21 << 24;
    // 17 x 1.5 is exactly 25.5, a true tie, which must go to 26.
    QTest::newRow("a half rounds up") << 1.5 << 17 << 26;
    QTest::newRow("nothing stays nothing") << 2.0 << 0 << 0;
}

void DesignSizeTest::designScaleRoundsToTheNearestPixel()
{
    QFETCH(double, factor);
    QFETCH(int, design);
    QFETCH(int, pixels);
    const DesignScale scale(factor);
    QCOMPARE(scale(design), pixels);
    // The height of 1 goes through the scale too: at 1.5 it becomes 2.
    QCOMPARE(scale.rect(design, 0, design, 1), QRect(pixels, 0, pixels, scale(1)));
}

void DesignSizeTest::layoutClientArea_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("pane");
    QTest::newRow("the design's size") << 1.0 << QSize(1084, 792) << QRect(0, 410, 1084, 382)
                                       << QRect(0, 0, 1084, 410);
    QTest::newRow("smaller: the pane gives up height")
        << 1.0 << QSize(700, 500) << QRect(0, 118, 700, 382) << QRect(0, 0, 700, 118);
    // The panel is 382 x 15/13 = 440.8, so 441, and the pane gets the rest, 914 - 441 = 473.
    QTest::newRow("a larger font") << 15.0 / 13 << QSize(1251, 914) << QRect(0, 473, 1251, 441)
                                   << QRect(0, 0, 1251, 473);
    QTest::newRow("just the panel") << 1.0 << QSize(500, 382) << QRect(0, 0, 500, 382)
                                    << QRect(0, 0, 500, 0);
    // The panel stays on the bottom edge, so its top is 300 - 382 = -82, while the pane's height
    // stops at 0.
    QTest::newRow("lower than the panel: no pane, the panel keeps its height")
        << 1.0 << QSize(500, 300) << QRect(0, -82, 500, 382) << QRect(0, 0, 500, 0);
}

void DesignSizeTest::layoutClientArea()
{
    QFETCH(double, factor);
    QFETCH(QSize, client);
    QFETCH(QRect, panel);
    QFETCH(QRect, pane);
    // The namespace is needed here: inside the class the bare name finds the test slot, which
    // takes no arguments.
    const ClientAreaLayout layout = chazhaolan::layoutClientArea(client, DesignScale(factor));
    QCOMPARE(layout.panel, panel);
    QCOMPARE(layout.pane, pane);
}

void DesignSizeTest::windowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("expected");
    const QSize design(1084, 813);
    QTest::newRow("a large screen: the design's size") << QSize(1920, 1040) << design;
    // Each side is limited by itself: 1084 fits into 1366, but 813 is cut to 738.
    QTest::newRow("a 1366 x 768 laptop") << QSize(1366, 768 - 30) << QSize(1084, 738);
    QTest::newRow("narrow and low") << QSize(1000, 600) << QSize(1000, 600);
    QTest::newRow("no room left: nothing, never negative") << QSize(-5, 0) << QSize(0, 0);
}

void DesignSizeTest::windowFitsTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, expected);
    // Must stay equal to `design` in the data function, which the first row expects back.
    QCOMPARE(windowStartSize(QSize(1084, 813), available), expected);
}

void DesignSizeTest::centredOnDesktop_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("one monitor") << QRect(0, 0, 1920, 1080) << QSize(1100, 850) << QPoint(410, 115);
    QTest::newRow("an odd margin rounds toward the corner")
        << QRect(0, 0, 1366, 768) << QSize(1085, 761) << QPoint(140, 3);
    QTest::newRow("larger than the desktop: at its corner")
        << QRect(0, 0, 1000, 600) << QSize(1100, 850) << QPoint(0, 0);
    // The desktop's corner is added to half the margin: -1280 + (3200 - 1100) / 2 = -230 and -200
    // + (1280 - 850) / 2 = 15.
    QTest::newRow("a monitor left of and above the primary")
        << QRect(-1280, -200, 3200, 1280) << QSize(1100, 850) << QPoint(-230, 15);
    QTest::newRow("larger than a desktop with a negative corner")
        << QRect(-1280, -200, 1000, 600) << QSize(1100, 850) << QPoint(-1280, -200);
}

void DesignSizeTest::centredOnDesktop()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, window);
    QFETCH(QPoint, place);
    const QPoint placed = chazhaolan::centredOnDesktop(desktop, window);
    QCOMPARE(placed, place);
    // Reached only when the place matched, so these two hold the rows themselves to the rule that
    // the window's corner never lies left of or above the desktop's.
    QVERIFY(placed.x() >= desktop.left());
    QVERIFY(placed.y() >= desktop.top());
}

QTEST_GUILESS_MAIN(DesignSizeTest)
#include "design_size_test.moc"
