// chazhaolan: the window that generates a Taobao shop's search box.

#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <QApplication>

#include "chazhaolan/version.h"
#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/application.h"
#include "ui/qt_platform_services.h"

namespace {

constexpr char kHelp[] =
    "Usage: chazhaolan [OPTION]\n"
    "Open the window that builds the HTML of a Taobao shop's search box.\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "The preview file files.html is written to the folder chazhaolan in the\n"
    "user's cache folder ($XDG_CACHE_HOME, by default ~/.cache) and deleted when\n"
    "the window closes. chazhaolan-gen makes the same texts without a window.\n";

// Answers --help and --version without opening a window; gives the exit
// status, or -1 when the window should open.
int answerCommandLine(int argc, char *argv[])
{
    if (argc < 2)
        return -1;
    const char *argument = argv[1];
    if (std::strcmp(argument, "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (std::strcmp(argument, "--version") == 0) {
        std::printf("chazhaolan %.*s\n", int(chazhaolan::kVersion.size()), chazhaolan::kVersion.data());
        return 0;
    }
    std::fprintf(stderr, "chazhaolan: unrecognised argument '%s' (try --help)\n", argument);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int status = answerCommandLine(argc, argv); status >= 0)
        return status;

    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("chazhaolan: running as root, so the web engine's sandbox is off\n", stderr);
    }

    // Qt is shown the program's name only.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setWindowIcon(chazhaolan::applicationIcon());
    // Ties the window to its desktop entry (the icon and name in a Wayland dock).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(chazhaolan::kApplicationId));
    chazhaolan::useChinese(application);

    // The preview file lives in the program's own folder, never where the
    // program was started from.
    QString error;
    if (!chazhaolan::enterCacheFolder(error))
        std::fprintf(stderr, "chazhaolan: %s; the preview file goes to the current folder\n",
                     qPrintable(error));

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
