// SPDX-License-Identifier: MIT
// The window's icon and the icon theme's pictures are one drawing: the icon
// the window shows at each size is, pixel for pixel, the picture the build
// rendered for the desktop from the same SVG, and that drawing is the orange
// tile with the white search box.

#include <QIcon>
#include <QImage>
#include <QTest>

#include "ui/app_icon.h"

using namespace chazhaolan;

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheIconTheme_data();
    void sameAsTheIconTheme();
    void orangeTileWithWhiteBox();
};

void AppIconTest::sameAsTheIconTheme_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void AppIconTest::sameAsTheIconTheme()
{
    QFETCH(int, size);
    const QImage shown = applicationIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QString name = QStringLiteral(CHAZHAOLAN_ICON_DIR "/%1x%1/" CHAZHAOLAN_APP_ID ".png").arg(size);
    const QImage themed = QImage(name).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!themed.isNull(), qPrintable(name));
    QCOMPARE(shown.size(), QSize(size, size));
    QVERIFY(shown == themed);
}

void AppIconTest::orangeTileWithWhiteBox()
{
    // In the 128-pixel drawing: the tile from 4 to 124 with round corners,
    // the box from (16, 46) to (112, 82), the glass's ring around (84, 60).
    const QImage image = applicationIcon().pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));
    QCOMPARE(image.pixel(64, 16), qRgb(0xff, 0x33, 0x00));
    QCOMPARE(image.pixel(50, 64), qRgb(0xff, 0xff, 0xff));
    QCOMPARE(image.pixel(84, 51), qRgb(0xff, 0x33, 0x00));
    QCOMPARE(image.pixel(84, 60), qRgb(0xff, 0xff, 0xff));
}

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
