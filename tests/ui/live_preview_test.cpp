// SPDX-License-Identifier: MIT
// The live preview in the window: the pane follows the settings without a
// button and without writing a file, shows what 调试效果 shows, keeps the last
// good preview with a quiet note while a setting is not an integer, gives way
// to the built-in pages, and can be turned off.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "tests/ui/window_fixture.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/product.h"

using namespace chazhaolan;

namespace {

// The value of a script in the page the pane shows; invalid when none came.
QVariant evaluate(QWebEngineView &pane, const QString &script)
{
    QVariant result;
    bool done = false;
    pane.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

// The document as the page's parser made it: what the user sees.
const QString kDocument = QStringLiteral("document.documentElement.outerHTML");

} // namespace

class LivePreviewTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void typedValueAppearsWithoutAButton();
    void showsWhatThePreviewCommandShows_data();
    void showsWhatThePreviewCommandShows();
    void badIntegerKeepsTheLastGoodPreview();
    void builtInPagesUntilTheNextChange();
    void offLeavesThePaneToTheCommands();

private:
    QWebEngineView &pane() const { return *control<QWebEngineView>(QStringLiteral("wb1")); }
    LivePreview &live() const { return *form_->findChild<LivePreview *>(); }
    QLabel &note() const { return *control<QLabel>(QStringLiteral("lblshishi")); }
    void type(const QString &field, const QString &text) const
    {
        // As typed over the field's text (keyClicks takes ASCII only).
        auto *edit = control<QLineEdit>(field);
        edit->selectAll();
        edit->insert(text);
    }
    // Waits until the live preview shows the latest settings.
    bool waitForPreview() const
    {
        QSignalSpy shown(&live(), &LivePreview::shown);
        return QTest::qWaitFor([&] { return !shown.isEmpty() && isPreviewPageUrl(pane().url()); }, 30000);
    }
    bool previewFileExists() const { return QFileInfo::exists(QDir::current().filePath(QStringLiteral("files.html"))); }
};

void LivePreviewTest::typedValueAppearsWithoutAButton()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("找找"));
    QTRY_VERIFY_WITH_TIMEOUT(isPreviewPageUrl(pane().url()), 30000);
    const QString button = QStringLiteral("document.querySelector('form input[type=submit]') ? "
                                          "document.querySelector('form input[type=submit]').value : ''");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(pane(), button).toString(), QStringLiteral("找找"), 30000);

    // The next keystroke updates the page in place, without a load.
    const QUrl url = pane().url();
    control<QLineEdit>(QStringLiteral("edtanniuwenzi"))->insert(QStringLiteral("看"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(pane(), button).toString(), QStringLiteral("找找看"), 30000);
    QCOMPARE(pane().url(), url);

    // Nothing is written: files.html is 调试效果's alone.
    QVERIFY(!previewFileExists());
    QVERIFY(services_->messages.empty());
}

void LivePreviewTest::showsWhatThePreviewCommandShows_data()
{
    QTest::addColumn<QString>("customCode");
    // Updated in place; then a page whose script must run, so it is loaded.
    QTest::newRow("in place") << QStringLiteral("<p class=\"横幅\">banner <b>bold<i>unclosed</p>\r\n<table><td>cell");
    QTest::newRow("with a script")
        << QStringLiteral("<div id=\"d\"></div><script>document.getElementById('d').textContent = 'ran'</script>");
}

void LivePreviewTest::showsWhatThePreviewCommandShows()
{
    // Every setting counts, also the ones that change the parse around the box.
    QFETCH(QString, customCode);
    type(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    QVERIFY(waitForPreview());
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))->setPlainText(customCode);
    type(QStringLiteral("edtreci"), QStringLiteral("春装|\"长 裙\""));
    type(QStringLiteral("edtdizhi"), QStringLiteral("https://my.taobao.com"));
    QVERIFY(waitForPreview());
    const QString live = evaluate(pane(), kDocument).toString();
    QVERIFY(!live.isEmpty());
    // The live preview changes no field: the address is normalised in the
    // page only, as 调试效果 would make it.
    QCOMPARE(control<QLineEdit>(QStringLiteral("edtdizhi"))->text(), QStringLiteral("https://my.taobao.com"));

    QSignalSpy finished(&pane(), &QWebEngineView::loadFinished);
    control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    QVERIFY(services_->messages.empty());
    QTRY_VERIFY_WITH_TIMEOUT(pane().url().isLocalFile() && !finished.isEmpty(), 30000);
    QCOMPARE(evaluate(pane(), kDocument).toString(), live);
}

void LivePreviewTest::badIntegerKeepsTheLastGoodPreview()
{
    type(QStringLiteral("edtwenbenkuan"), QStringLiteral("180"));
    QVERIFY(waitForPreview());
    const QString good = evaluate(pane(), kDocument).toString();
    QVERIFY(note().isHidden());

    type(QStringLiteral("edtdingbianju"), QStringLiteral("1O"));
    QTRY_VERIFY(note().isVisible());
    QCOMPARE(note().text(), QStringLiteral("'1O' is not a valid integer value."));
    QTest::qWait(200);
    QCOMPARE(evaluate(pane(), kDocument).toString(), good);
    QVERIFY(services_->messages.empty());

    type(QStringLiteral("edtdingbianju"), QStringLiteral("10"));
    QTRY_VERIFY(note().isHidden());
    QVERIFY(waitForPreview());
    QVERIFY(evaluate(pane(), kDocument).toString() != good);
}

void LivePreviewTest::builtInPagesUntilTheNextChange()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("go"));
    QVERIFY(waitForPreview());
    control<QAction>(QStringLiteral("N3"))->trigger();
    const QUrl announcement(QString::fromLatin1(announcementPageAddress));
    QTRY_COMPARE_WITH_TIMEOUT(pane().url(), announcement, 30000);
    QTest::qWait(200);
    QCOMPARE(pane().url(), announcement);

    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("back"));
    QVERIFY(waitForPreview());
}

void LivePreviewTest::offLeavesThePaneToTheCommands()
{
    auto *entry = control<QAction>(QStringLiteral("mnushishi"));
    QVERIFY(entry->isCheckable() && entry->isChecked());
    entry->trigger();
    QVERIFY(!entry->isChecked());
    const QUrl start(QString::fromLatin1(announcementPageAddress));
    QTRY_COMPARE_WITH_TIMEOUT(pane().url(), start, 30000);

    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("off"));
    type(QStringLiteral("edtgaodu"), QStringLiteral("x"));
    QTest::qWait(300);
    QCOMPARE(pane().url(), start);
    QVERIFY(note().isHidden());

    // 调试效果 behaves as it always did.
    control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages[0].text, QStringLiteral("'x' is not a valid integer value."));

    // On again: the next change brings the preview.
    entry->trigger();
    type(QStringLiteral("edtgaodu"), QStringLiteral("35"));
    QVERIFY(waitForPreview());
}

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
