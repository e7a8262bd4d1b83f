// SPDX-License-Identifier: MIT
// The toolkit's floor: one web view of the main window's client size with the
// same default text encoding, loading the same start page and then the same
// preview file, and nothing else. Prints one line of JSON (see gui_bench.h)
// and ends.


#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "bench/gui/gui_bench.h"
#include "generator/generator.h"
#include "ui/Unitchazhaolan.h"

namespace {

// files.html as "调试效果" writes it for the window's settings at start.
void writeDefaultPreviewFile()
{
    using namespace chazhaolan;
    runPreviewCommand(TSearchBoxSettings()).rethrowError();
}

} // namespace

int main(int, char *argv[])
{
    QTemporaryDir scratch;
    if (!chazhaolan::guibench::prepareBenchProcess(scratch))
        return 1;

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    writeDefaultPreviewFile();
    const QUrl previewFile = QUrl::fromLocalFile(
        QDir::cleanPath(QString::fromStdString(chazhaolan::previewFilePath())));

    QWebEngineView view;
    view.page()->settings()->setDefaultTextEncoding(QStringLiteral("GBK"));
    view.resize(1084, 792);
    view.load(QUrl(QString::fromLatin1(chazhaolan::announcementPageAddress)));
    chazhaolan::guibench::BenchRun run(QStringLiteral("floor"), &view, &view,
                                       [&] { view.load(previewFile); });
    view.show();
    return QApplication::exec();
}
