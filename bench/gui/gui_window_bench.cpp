// SPDX-License-Identifier: MIT
// The main window under measurement: built and shown exactly as the program
// entry does it, with the real platform services, then "调试效果" pressed once
// the window has painted and the start page has finished. Prints one line of
// JSON (see gui_bench.h) and ends.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "bench/gui/gui_bench.h"
#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/qt_platform_services.h"

int main(int, char *argv[])
{
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setWindowIcon(chazhaolan::applicationIcon());

    // The preview file is written to the current directory: a scratch one.
    QTemporaryDir directory;
    if (!directory.isValid() || !QDir::setCurrent(directory.path()))
        return 1;

    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    auto *pane = window.findChild<QWebEngineView *>(QStringLiteral("wb1"));
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("btntiaoshi"));
    chazhaolan::guibench::BenchRun run(QStringLiteral("window"), &window, pane,
                                       [preview] { preview->click(); });
    window.show();
    return QApplication::exec();
}
