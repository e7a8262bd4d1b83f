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
    // Shown only now, after the constructor's first page load: that load puts
    // the preview pane's render widget into the window, and a window that
    // holds such a widget needs an OpenGL surface. Qt picks a window's surface
    // when it first makes its native window, at show(). Had the render widget
    // come in after that, Qt would destroy the shown X window and make a new
    // one, and a close request the window manager sent to the first one in
    // between is never seen: the user's click on the close button does
    // nothing (tests/ui/close_request_test).
    window.show();
    return QApplication::exec();
}
