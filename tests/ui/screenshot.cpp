// SPDX-License-Identifier: MIT
// Shows the window with the real services, presses "调试效果", waits for the
// preview to load and saves a picture of the window as the screen shows it.
// Usage: chazhaolan_screenshot OUTPUT.png [--start-page | --placing] (run it
// in a scratch directory: the preview file is written to the current
// directory). Everything is as a new user sees it: the default settings over
// the sample banner the pane serves. --placing shows the live preview instead,
// with the box dragged once and being dragged again by the mouse.

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include "ui/Unitchazhaolan.h"
#include "ui/application.h"
#include "ui/live_preview.h"
#include "ui/qt_platform_services.h"

namespace {

// Sends a mouse event to the pane's page at `at` (pane coordinates).
void mouse(QWebEngineView *pane, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget *target = pane->focusProxy();
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Drags the box by `by` from its button, in steps; lets go when `release`.
void dragTheBox(QWebEngineView *pane, QPoint by, bool release, std::function<void()> then)
{
    pane->page()->runJavaScript(
        QStringLiteral("(function () { var r = document.querySelector('input.submit').getBoundingClientRect();"
                       "  return [r.left + r.width / 2, r.top + r.height / 2]; })()"),
        [=](const QVariant &centre) {
            const QPoint from(int(centre.toList().value(0).toDouble()), int(centre.toList().value(1).toDouble()));
            mouse(pane, QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int step = 1; step <= 10; ++step)
                mouse(pane, QEvent::MouseMove, from + by * step / 10, Qt::LeftButton);
            if (release)
                mouse(pane, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
            QTimer::singleShot(1500, pane, then);
        });
}

} // namespace

int main(int argc, char *argv[])
{
    const bool startPage = argc == 3 && QByteArray(argv[2]) == "--start-page";
    const bool placing = argc == 3 && QByteArray(argv[2]) == "--placing";
    if (argc != 2 && !startPage && !placing) {
        std::fputs("usage: chazhaolan_screenshot OUTPUT.png [--start-page | --placing]\n", stderr);
        return 2;
    }
    const QString output = QFile::decodeName(argv[1]);
    // The user's data and cache folders are left alone: the last session and
    // the preview file go to a temporary folder that goes with the program.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fputs("chazhaolan_screenshot: no temporary folder\n", stderr);
        return 1;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    chazhaolan::useChinese(application);
    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    window.show();

    auto *pane = window.findChild<QWebEngineView *>(QStringLiteral("wb1"));
    const auto grab = [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap picture =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QApplication::exit(picture.save(output) ? 0 : 1);
    };
    if (placing) {
        // A change brings the live preview; the box is dragged to the left
        // and down and let go, then taken again and held on its way back.
        auto *live = window.findChild<chazhaolan::LivePreview *>();
        QTimer::singleShot(1000, &window, [&] {
            window.findChild<QLineEdit *>(QStringLiteral("edtanniuwenzi"))->setText(QStringLiteral("搜 索"));
        });
        auto *ready = new QTimer(&window);
        QObject::connect(ready, &QTimer::timeout, &window, [&, ready, live] {
            if (!live->isCurrent())
                return;
            ready->stop();
            QTimer::singleShot(1500, &window, [&, pane] {
                dragTheBox(pane, QPoint(-160, 60), true, [&, pane] {
                    dragTheBox(pane, QPoint(-90, -25), false, grab);
                });
            });
        });
        ready->start(100);
    }
    QObject::connect(pane, &QWebEngineView::loadFinished, &window, [&](bool loaded) {
        // The picture of the start page, or of the preview.
        if (placing || pane->url().isLocalFile() == startPage)
            return;
        if (!loaded) {
            std::fputs("chazhaolan_screenshot: the preview did not load\n", stderr);
            QApplication::exit(1);
            return;
        }
        // Give the compositor a moment to put the page on the screen.
        QTimer::singleShot(1500, &window, grab);
    });
    if (!startPage && !placing) {
        QTimer::singleShot(1000, &window, [&] {
            window.findChild<QPushButton *>(QStringLiteral("btntiaoshi"))->click();
        });
    }
    QTimer::singleShot(60000, &window, [] {
        std::fputs("chazhaolan_screenshot: timed out\n", stderr);
        QApplication::exit(1);
    });
    return QApplication::exec();
}
