// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace chazhaolan {

// The window's design is drawn for a font whose line height is 13 px; every
// design length grows with the window's actual font.
class DesignScale {
public:
    DesignScale() = default;
    explicit DesignScale(double factor)
        : factor_(factor)
    {
    }
    // The scale for `font`: its line height over the design's 13 px.
    static DesignScale forFont(const QFont &font);

    // A design length in pixels for the window's font, rounded to the nearest.
    int operator()(int designPixels) const { return qRound(designPixels * factor_); }
    // A design rectangle in pixels for the window's font.
    QRect rect(int left, int top, int width, int height) const;

private:
    double factor_ = 1.0;
};

// The window's client area at its design size, without the menu bar.
inline constexpr QSize kDesignClientSize(1084, 792);
// The settings panel's design height; it keeps it at every window size.
inline constexpr int kDesignPanelHeight = 382;

// Where the settings panel and the preview pane go in a client area of size
// `client`: the panel keeps its height at the bottom, full width; the pane
// takes the rest above it (nothing when the client area is lower than the panel).
struct ClientAreaLayout {
    QRect panel;
    QRect pane;
};
ClientAreaLayout layoutClientArea(const QSize &client, const DesignScale &scale);

// The window's size at start: its design size, but no larger than the screen's
// available area.
QSize windowStartSize(const QSize &design, const QSize &available);

// Where a window frame of size `window` goes on the area of all monitors
// `desktop`: centred, never left of or above its corner.
QPoint centredOnDesktop(const QRect &desktop, const QSize &window);

} // namespace chazhaolan
