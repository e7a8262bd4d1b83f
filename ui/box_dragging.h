// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>

class QWebChannel;

namespace chazhaolan {

class BoxDraggingBridge;

// Lets the user drag the preview page's floating search box with the mouse
// and tells how far it was moved, in page (CSS) pixels.
//
// The page is the user's custom code and may run any script, so the only
// thing it can ever make this class say is boxMoved(dx, dy) with two whole
// numbers of at most kLargestMove each way. The dragging script runs in the
// page's application world, apart from the page's own scripts (which share
// the elements but none of the script objects), and talks to this class over
// a web channel installed in that world alone: the page's scripts cannot see
// the channel. The script follows only trusted mouse events (the user's own),
// never events a page script dispatches.
//
// Attach before the page loads what is to be dragged: the script is injected
// into every page loaded from then on (when its document is ready).
class BoxDragging : public QObject {
    Q_OBJECT
public:
    // The largest move, either way along either axis, that is reported.
    static constexpr int kLargestMove = 100000;

    // Attaches to `page`: its web channel, in the application world, and the
    // dragging script. The page's web channel is this class's from now on.
    explicit BoxDragging(QWebEnginePage *page, QObject *parent = nullptr);
    // Takes the channel and the script off the page, if it is still there.
    ~BoxDragging() override;

    // Whether a press on the box starts a drag (at first it does). While not
    // allowed, no drag starts and a drag under way reports nothing on release.
    void setDraggingAllowed(bool allowed);
    bool draggingAllowed() const;

signals:
    // The user dragged the box dx page pixels to the right and dy down
    // (negative: left, up) and let go; never (0, 0).
    void boxMoved(int dx, int dy);

private:
    QPointer<QWebEnginePage> page_;
    BoxDraggingBridge *bridge_;
    QWebChannel *channel_;
};

} // namespace chazhaolan
