// SPDX-License-Identifier: MIT
// chazhaolan: the window that generates a Taobao shop's search box.

#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "chazhaolan/version.h"
#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/application.h"
#include "ui/qt_platform_services.h"
#include "ui/run_folder.h"

namespace {

constexpr char kHelp[] =
    "Usage: chazhaolan [OPTION] [FILE]\n"
    "Open the window that builds the HTML of a Taobao shop's search box.\n"
    "With FILE, open the design saved in FILE (a JSON file of the settings,\n"
    "as the window's 文件 menu saves it and chazhaolan-gen --settings reads it;\n"
    "the window names a new one NAME.chazhaolan.json, which the desktop opens\n"
    "with this program).\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "The preview file files.html is written to a folder of the run's own in the\n"
    "folder chazhaolan in the user's cache folder ($XDG_CACHE_HOME, by default\n"
    "~/.cache), removed when the window closes. Each run keeps its settings in a\n"
    "file of its own in the folder chazhaolan/sessions in the user's data folder\n"
    "($XDG_DATA_HOME, by default ~/.local/share); 文件 > 恢复上次的设置 brings back\n"
    "those of the last run that has ended.\n"
    "chazhaolan-gen makes the same texts without a window.\n";

// Answers --help and --version without opening a window; gives the exit
// status, or -1 when the window should open. `designFile` is set to the FILE
// argument, if there is one.
int answerCommandLine(int argc, char *argv[], const char *&designFile)
{
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (!optionsEnd && std::strcmp(argument, "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!optionsEnd && std::strcmp(argument, "--version") == 0) {
            std::printf("chazhaolan %.*s\n", int(chazhaolan::kVersion.size()), chazhaolan::kVersion.data());
            return 0;
        }
        if (!optionsEnd && std::strcmp(argument, "--") == 0) {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && argument[0] == '-' && argument[1] != '\0') {
            std::fprintf(stderr, "chazhaolan: unrecognised argument '%s' (try --help)\n", argument);
            return 2;
        }
        if (designFile != nullptr) {
            std::fprintf(stderr, "chazhaolan: more than one file: '%s' and '%s' (try --help)\n",
                         designFile, argument);
            return 2;
        }
        designFile = argument;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *designFile = nullptr;
    if (const int status = answerCommandLine(argc, argv, designFile); status >= 0)
        return status;

    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("chazhaolan: running as root, so the web engine's sandbox is off\n", stderr);
    }

    // Qt is shown the program's name only.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    // The user's data folder (the last session) is named after the program,
    // whatever the file that was started is called.
    QCoreApplication::setApplicationName(QStringLiteral("chazhaolan"));
    QApplication::setWindowIcon(chazhaolan::applicationIcon());
    // Ties the window to its desktop entry (the icon and name in a Wayland dock).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(chazhaolan::kApplicationId));
    chazhaolan::useChinese(application);

    // The design's path, taken before the current folder changes below.
    const QString designPath =
        designFile ? QFileInfo(QFile::decodeName(designFile)).absoluteFilePath() : QString();

    // The preview file lives in this run's own folder, never where the
    // program was started from, nor where another run keeps its own.
    const chazhaolan::RunFolder runFolder(chazhaolan::cacheFolder());
    if (!runFolder.problem().isEmpty())
        std::fprintf(stderr, "chazhaolan: %s\n", qPrintable(runFolder.problem()));
    if (runFolder.path().isEmpty() || !QDir::setCurrent(runFolder.path())) {
        std::fprintf(stderr, "chazhaolan: no folder for the preview file\n");
        return 1;
    }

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
    // Opened once the window is up, so a file that cannot be opened is
    // reported in the error box over it, and the program goes on.
    if (!designPath.isEmpty())
        QTimer::singleShot(0, &window, [&window, designPath] { window.openDesign(designPath); });
    return QApplication::exec();
}
