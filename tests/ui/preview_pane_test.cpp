// SPDX-License-Identifier: MIT
// The preview pane really loads the file that "调试效果" writes, and shows its
// Chinese text as such.

#include <algorithm>

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "tests/support/files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/fake_platform_services.h"
#include "ui/Unitchazhaolan.h"

using namespace chazhaolan;

// Clicks the form's preview button and waits until the web pane has loaded the written file, then
// reads the page back as plain text and looks for Chinese words in it. The click returns before
// the page is loaded, and both the load and the text arrive through the event loop, so each is
// waited for with its own time limit.
class PreviewPaneTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void paneShowsThePreviewFile();
};

void PreviewPaneTest::paneShowsThePreviewFile()
{
    // Outlives the inner block, so the form and its pane are gone before the directory is.
    const chazhaolan::test::TempCurrentDir directory;
    {
        FakePlatformServices services;
        Tfrmchazhaolan form(services);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *pane = form.findChild<QWebEngineView *>(QStringLiteral("wb1"));
        QVERIFY(pane);
        QCOMPARE(pane->page()->settings()->defaultTextEncoding(), QStringLiteral("GBK"));

        // Set up before the click, since a spy records only signals emitted after its creation.
        QSignalSpy finished(pane, &QWebEngineView::loadFinished);
        form.findChild<QPushButton *>(QStringLiteral("btntiaoshi"))->click();
        QVERIFY(services.messages.empty());

        // The start page may still report its own load first.
        const QUrl file = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("files.html")));
        // A recorded false does not end the wait, because one true among the signals is enough
        // once the URL matches.
        const auto loadedFile = [&] {
            return pane->url() == file &&
                   std::any_of(finished.cbegin(), finished.cend(),
                               [](const QList<QVariant> &arguments) { return arguments[0].toBool(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(loadedFile(), 30000);

        QString text;
        bool received = false;
        pane->page()->toPlainText([&](const QString &pageText) {
            text = pageText;
            received = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(received, 10000);
        for (const QString &word :
             {QStringLiteral("热搜："), QStringLiteral("百变画廊"), QStringLiteral("整店横幅"),
              QStringLiteral("妙笔88")})
            QVERIFY2(text.contains(word), qPrintable(text));
    }
}

QTEST_MAIN(PreviewPaneTest)
#include "preview_pane_test.moc"
