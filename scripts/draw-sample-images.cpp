// SPDX-License-Identifier: MIT
// Draws the two pictures the preview pane serves offline: the 950 x 150 banner
// of the default custom code and the tiled background of the preview page.
// Built and run by scripts/draw-sample-images; the only argument is the
// directory to write into.
//
// The search box floats at the banner's top right with the default settings
// (275 px input and button, 35 px high, the hot words under it), so the banner
// keeps its top right 310 x 70 px plain and light and puts its own content on
// the left and in the middle.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const char *const kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

QFont font(const QString &family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool save(const QImage &image, const QString &path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true); // smaller Huffman tables, still baseline
    writer.setProgressiveScanWrite(false);
    if (writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return true;
    std::fprintf(stderr, "draw-sample-images: %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

QImage banner(const QString &family)
{
    QImage image(950, 150, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Warm on the left, almost white on the right where the search box sits.
    QLinearGradient sky(0, 0, 950, 0);
    sky.setColorAt(0.0, QColor(0xff, 0xdd, 0xc6));
    sky.setColorAt(0.55, QColor(0xff, 0xf0, 0xe3));
    sky.setColorAt(1.0, QColor(0xff, 0xfb, 0xf6));
    p.fillRect(image.rect(), sky);

    // Circles breaking in from the left edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 112, 64, 70));
    p.drawEllipse(QPointF(-6, 152), 118, 118);
    p.setBrush(QColor(255, 170, 50, 110));
    p.drawEllipse(QPointF(78, 26), 30, 30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd9, 0x4a, 0x1e), 2.5));
    p.drawEllipse(QPointF(118, 122), 9, 9);

    // Shop name and slogan.
    const int left = 150;
    p.setPen(QColor(0x93, 0x30, 0x10));
    p.setFont(font(family, 50, true));
    p.drawText(left, 74, QStringLiteral("百变画廊"));

    const QString slogan = QStringLiteral("新品上市 · 全场包邮");
    const QFont sloganFont = font(family, 20);
    const int pill = QFontMetrics(sloganFont).horizontalAdvance(slogan) + 40;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x55, 0x22));
    p.drawRoundedRect(QRectF(left, 90, pill, 36), 18, 18);
    p.setPen(Qt::white);
    p.setFont(sloganFont);
    p.drawText(QRectF(left, 90, pill, 36), Qt::AlignCenter, slogan);

    // Tilted squares and a row of dots in the middle.
    struct Tile { QPointF centre; double side; QColor colour; };
    const Tile tiles[] = {
        {{478, 62}, 46, QColor(255, 98, 50, 150)},
        {{528, 96}, 38, QColor(255, 176, 48, 170)},
        {{575, 58}, 30, QColor(38, 160, 150, 140)},
        {{612, 104}, 20, QColor(255, 98, 50, 110)},
    };
    p.setPen(Qt::NoPen);
    for (const Tile &t : tiles) {
        p.save();
        p.translate(t.centre);
        p.rotate(45);
        p.setBrush(t.colour);
        p.drawRoundedRect(QRectF(-t.side / 2, -t.side / 2, t.side, t.side), 5, 5);
        p.restore();
    }
    p.setBrush(QColor(0xd9, 0x4a, 0x1e, 120));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(440 + i * 14, 128), 2.5, 2.5);
    p.setPen(QPen(QColor(38, 160, 150, 150), 2));
    p.drawLine(QPointF(420, 32), QPointF(452, 32));
    p.drawLine(QPointF(420, 40), QPointF(440, 40));

    // A soft wave along the bottom edge.
    QPainterPath wave(QPointF(0, 150));
    wave.lineTo(0, 138);
    wave.cubicTo(220, 122, 420, 152, 640, 136);
    wave.cubicTo(780, 126, 880, 134, 950, 128);
    wave.lineTo(950, 150);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 70, 45));
    p.drawPath(wave);

    p.setPen(QColor(0xa8, 0x6a, 0x52));
    p.setFont(font(family, 12));
    p.drawText(QRectF(0, 0, 936, 144), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("chazhaolan 示例横幅"));
    return image;
}

// 64 x 64, repeats seamlessly: a pale paper tone with two offset dots.
QImage background()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf4, 0xf0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe6, 0xe0, 0xd8));
    p.drawEllipse(QPointF(16, 16), 2.2, 2.2);
    p.drawEllipse(QPointF(48, 48), 2.2, 2.2);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-sample-images OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "draw-sample-images: cannot load %s (package fonts-wqy-microhei)\n",
                     kFontFile);
        return 1;
    }
    const bool ok = save(banner(families.first()), out.filePath(QStringLiteral("sample-banner.jpg")), 85)
                    && save(background(), out.filePath(QStringLiteral("preview-background.jpg")), 90);
    return ok ? 0 : 1;
}
