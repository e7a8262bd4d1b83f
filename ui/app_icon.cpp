#include "ui/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace chazhaolan {

QIcon applicationIcon()
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // An orange tile, the colour of the search button at start.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x33, 0x00));
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);

    // A white search box across its middle.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(16, 46, 96, 36), 8, 8);

    // A magnifying glass at the right end of the box.
    QPen glass(QColor(0xff, 0x33, 0x00), 6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(glass);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(84, 60), 10, 10);
    painter.drawLine(QPointF(91, 67), QPointF(100, 76));

    // A caret where the keyword is typed.
    painter.setPen(QPen(QColor(0x66, 0x66, 0x66), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(28, 54), QPointF(28, 74));
    painter.end();

    return QIcon(QPixmap::fromImage(image));
}

} // namespace chazhaolan
