// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>

class QWebChannel;

namespace chazhaolan {

class BoxDraggingBridge;

// Lets the user move the preview page's floating search box, by dragging it
// with the mouse or by the arrow keys, and tells how far it was moved, in
// page (CSS) pixels.
//
// The page is the user's custom code and may run any script, so the only
// thing it can ever make this class say is boxMoved(dx, dy) with two numbers;
// whether they move the box is the design core's rule
// (core::DesignCore::moveBox). The dragging script runs in the page's
// application world, apart from the page's own scripts (which share the
// elements but none of the script objects), and talks to this class over a
// web channel installed in that world alone: the page's scripts cannot see
// the channel. The script follows only trusted mouse and key events (the
// user's own), never events a page script dispatches.
//
// Attach before the page loads what is to be dragged: the script is injected
// into every page loaded from then on (when its document is ready).
class BoxDragging : public QObject {
    Q_OBJECT
public:
    // Attaches to `page`: its web channel, in the application world, and the
    // dragging script. The page's web channel is this class's from now on.
    explicit BoxDragging(QWebEnginePage *page, QObject *parent = nullptr);
    // Takes the channel and the script off the page, if it is still there.
    ~BoxDragging() override;

    // Whether a press on the box starts a drag and an arrow key moves it (at
    // first they do). While not allowed, no drag starts, a drag under way
    // reports nothing on release, and the arrow keys are the page's.
    void setDraggingAllowed(bool allowed);
    bool draggingAllowed() const;

signals:
    // The user moved the box dx page pixels to the right and dy down
    // (negative: left, up): a drag let go, an arrow key.
    void boxMoved(double dx, double dy);

private:
    QPointer<QWebEnginePage> page_;
    BoxDraggingBridge *bridge_;
    QWebChannel *channel_;
};

} // namespace chazhaolan
