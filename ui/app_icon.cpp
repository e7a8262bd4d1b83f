// SPDX-License-Identifier: MIT
#include "ui/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace chazhaolan {

// Renders the SVG resource afresh at each size, so no listed size is a scaled bitmap; QPixmap
// needs the QGuiApplication to exist first.
QIcon applicationIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/chazhaolan/chazhaolan.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves
        // gaps.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Painting must finish before the image is converted.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace chazhaolan
