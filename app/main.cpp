// chazhaolan: the window that generates a Taobao shop's search box.

#include <cstdio>

#include <unistd.h>

#include <QApplication>

#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/qt_platform_services.h"

int main(int, char *argv[])
{
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("chazhaolan: running as root, so the web engine's sandbox is off\n", stderr);
    }

    // The program takes no arguments: Qt is shown the program's name only.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setWindowIcon(chazhaolan::applicationIcon());

    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    window.show();
    return QApplication::exec();
}
