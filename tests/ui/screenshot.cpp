// SPDX-License-Identifier: MIT
// Shows the window with the real services, presses "调试效果", waits for the
// preview to load and saves a picture of the window as the screen shows it.
// Usage: chazhaolan_screenshot OUTPUT.png [--start-page] (run it in a scratch
// directory: the
// preview file is written to the current directory). Everything is as a new
// user sees it: the default settings over the sample banner the pane serves.

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include "ui/Unitchazhaolan.h"
#include "ui/application.h"
#include "ui/qt_platform_services.h"

int main(int argc, char *argv[])
{
    const bool startPage = argc == 3 && QByteArray(argv[2]) == "--start-page";
    if (argc != 2 && !startPage) {
        std::fputs("usage: chazhaolan_screenshot OUTPUT.png [--start-page]\n", stderr);
        return 2;
    }
    const QString output = QFile::decodeName(argv[1]);

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    chazhaolan::useChinese(application);
    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    window.show();

    auto *pane = window.findChild<QWebEngineView *>(QStringLiteral("wb1"));
    QObject::connect(pane, &QWebEngineView::loadFinished, &window, [&](bool loaded) {
        // The picture of the start page, or of the preview.
        if (pane->url().isLocalFile() == startPage)
            return;
        if (!loaded) {
            std::fputs("chazhaolan_screenshot: the preview did not load\n", stderr);
            QApplication::exit(1);
            return;
        }
        // Give the compositor a moment to put the page on the screen.
        QTimer::singleShot(1500, &window, [&] {
            const QRect frame = window.frameGeometry();
            const QPixmap picture =
                window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            QApplication::exit(picture.save(output) ? 0 : 1);
        });
    });
    if (!startPage) {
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
