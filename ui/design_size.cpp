// SPDX-License-Identifier: MIT
#include "ui/design_size.h"

#include <algorithm>

#include <QFontMetrics>

namespace chazhaolan {

DesignScale DesignScale::forFont(const QFont &font)
{
    // The system's font for "Tahoma" may be taller than the design's.
    return DesignScale(QFontMetrics(font).height() / 13.0);
}

QRect DesignScale::rect(int left, int top, int width, int height) const
{
    return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
}

ClientAreaLayout layoutClientArea(const QSize &client, const DesignScale &scale)
{
    const int panelHeight = scale(kDesignPanelHeight);
    return {QRect(0, client.height() - panelHeight, client.width(), panelHeight),
            QRect(0, 0, client.width(), std::max(0, client.height() - panelHeight))};
}

QSize windowStartSize(const QSize &design, const QSize &available)
{
    return design.boundedTo(available.expandedTo(QSize(0, 0)));
}

QPoint centredOnDesktop(const QRect &desktop, const QSize &window)
{
    return QPoint(std::max(desktop.left(), desktop.left() + (desktop.width() - window.width()) / 2),
                  std::max(desktop.top(), desktop.top() + (desktop.height() - window.height()) / 2));
}

} // namespace chazhaolan
