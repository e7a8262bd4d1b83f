// SPDX-License-Identifier: MIT
// The main window under measurement: built and shown exactly as the program
// entry does it, with the real platform services, then "调试效果" pressed once
// the window has painted and the start page has finished. Prints one line of
// JSON (see gui_bench.h) and ends.


#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "bench/gui/gui_bench.h"
#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/qt_platform_services.h"

int main(int, char *argv[])
{
    QTemporaryDir scratch;
    if (!chazhaolan::guibench::prepareBenchProcess(scratch))
        return 1;

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setWindowIcon(chazhaolan::applicationIcon());

    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    auto *pane = window.findChild<QWebEngineView *>(QStringLiteral("wb1"));
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("btntiaoshi"));
    chazhaolan::guibench::BenchRun run(QStringLiteral("window"), &window, pane,
                                       [preview] { preview->click(); });
    window.show();
    return QApplication::exec();
}
