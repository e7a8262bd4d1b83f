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
#include <QWebEngineScript>
#include <QWebEngineView>

#include "tests/ui/page_script.h"
#include "tests/ui/window_fixture.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/product.h"

using namespace chazhaolan;

namespace {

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
    void draggingTheBoxSetsTheMargins();
    void aDragMarksTheDesignAsChanged();
    void noDragWhileAMarginIsNotAnInteger();
    void arrowKeysStepIntegerFields();
    void thePageCannotChangeTheSettings();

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
        return QTest::qWaitFor([&] { return live().isCurrent() && isPreviewPageUrl(pane().url()); }, 30000);
    }
    // The centre of the element `selector` in the pane's widget coordinates.
    QPoint pointOn(const QString &selector) const
    {
        const QVariantList centre =
            evaluate(pane(), QStringLiteral("(function () {"
                                            "  var r = document.querySelector('%1').getBoundingClientRect();"
                                            "  return [r.left + r.width / 2, r.top + r.height / 2];"
                                            "})()")
                                 .arg(selector))
                .toList();
        return QPointF(centre.value(0).toDouble() * pane().zoomFactor(),
                       centre.value(1).toDouble() * pane().zoomFactor())
            .toPoint();
    }
    // Scrolls the box into the pane (a small screen makes the window narrower
    // than the page) and waits for its button to be there.
    bool scrollToTheBox() const
    {
        evaluate(pane(), QStringLiteral("window.scrollTo(document.documentElement.scrollWidth, 0)"));
        return QTest::qWaitFor(
            [&] {
                return evaluate(pane(), QStringLiteral("(function () {"
                                                       "  var r = document.querySelector('input.submit').getBoundingClientRect();"
                                                       "  return r.left > 40 && r.left + r.width / 2 < window.innerWidth - 1;"
                                                       "})()"))
                    .toBool();
            },
            10000);
    }
    // Presses on `from`, moves by `by` in steps, lets go.
    void drag(QPoint from, QPoint by) const
    {
        QWidget *input = pane().focusProxy();
        QTest::mousePress(input, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(input, from + by * step / 5);
        QTest::mouseRelease(input, Qt::LeftButton, {}, from + by);
    }
    // Waits until the dragging script of the page the pane shows is ready.
    bool waitForDragging() const
    {
        return QTest::qWaitFor(
            [&] {
                return evaluate(pane(),
                                QStringLiteral("window.chazhaolanBoxDragging !== undefined && "
                                               "chazhaolanBoxDragging.ready()"),
                                QWebEngineScript::ApplicationWorld)
                    .toBool();
            },
            30000);
    }
    QString text(const char *field) const { return control<QLineEdit>(QString::fromLatin1(field))->text(); }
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

void LivePreviewTest::draggingTheBoxSetsTheMargins()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("drag"));
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    QVERIFY(scrollToTheBox());
    // 30 page pixels to the left and 20 down: the right margin grows by 30,
    // the top margin by 20, the preview follows, and 提取代码 copies them.
    drag(pointOn(QStringLiteral("input.submit")), QPoint(-30, 20));
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("30"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("20"));
    QVERIFY(waitForPreview());
    const QString box = QStringLiteral("position:relative;top:-135px;right:30px;float:right");
    QTRY_VERIFY(evaluate(pane(), kDocument).toString().contains(box));

    control<QPushButton>(QStringLiteral("btntiqu"))->click();
    QCOMPARE(services_->copied.size(), 1);
    QVERIFY(services_->copied[0].contains(box));

    // A second drag, from where the box is now.
    QVERIFY(waitForDragging());
    QVERIFY(scrollToTheBox());
    drag(pointOn(QStringLiteral("input.submit")), QPoint(10, -5));
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("20"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("15"));
}

void LivePreviewTest::aDragMarksTheDesignAsChanged()
{
    // A ready-made design, its margins 20 and 20: the drag changes it like typing.
    control<QAction>(QStringLiteral("simple-red"))->trigger();
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    QVERIFY(scrollToTheBox());
    const QString caption = QString::fromUtf8(windowCaption);
    QCOMPARE(form_->windowTitle(), QStringLiteral("简约红 - ") + caption);
    drag(pointOn(QStringLiteral("input.submit")), QPoint(-30, 20));
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("50"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("40"));
    QTRY_COMPARE(form_->windowTitle(), QStringLiteral("简约红* - ") + caption);
}

void LivePreviewTest::noDragWhileAMarginIsNotAnInteger()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("drag"));
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    type(QStringLiteral("edtyoubianju"), QStringLiteral("right"));
    QTRY_VERIFY(note().isVisible());
    QCOMPARE(note().text(), QStringLiteral("'right' is not a valid integer value."));
    QVERIFY(scrollToTheBox());
    drag(pointOn(QStringLiteral("input.submit")), QPoint(-30, 20));
    QTest::qWait(300);
    QCOMPARE(text("edtyoubianju"), QStringLiteral("right"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("0"));
}

void LivePreviewTest::arrowKeysStepIntegerFields()
{
    auto *top = control<QLineEdit>(QStringLiteral("edtdingbianju"));
    top->setFocus();
    QTest::keyClick(top, Qt::Key_Up);
    QCOMPARE(top->text(), QStringLiteral("1"));
    QTest::keyClick(top, Qt::Key_PageDown);
    QCOMPARE(top->text(), QStringLiteral("-9"));
    QVERIFY(waitForPreview());
    QTRY_VERIFY(evaluate(pane(), kDocument).toString().contains(QStringLiteral("top:-164px")));

    // A text that is not an integer is left to the keys' usual work.
    auto *words = control<QLineEdit>(QStringLiteral("edtanniuwenzi"));
    QTest::keyClick(words, Qt::Key_Up);
    QCOMPARE(words->text(), QStringLiteral("Search"));
}

void LivePreviewTest::thePageCannotChangeTheSettings()
{
    // A custom code that looks for the window's objects and fakes drags.
    const QString hostile = QStringLiteral(R"(<div id="report"></div><script>
var found = [typeof qt, typeof QWebChannel, typeof chazhaolanBoxDragging].join(',');
document.getElementById('report').textContent = found;
function fake() {
  var form = document.querySelector('form');
  if (!form) return;
  var box = form.parentElement, r = box.getBoundingClientRect();
  var at = function (type, x, y) {
    box.dispatchEvent(new MouseEvent(type, {bubbles: true, button: 0, buttons: 1,
                                            clientX: x, clientY: y}));
  };
  at('mousedown', r.left + 5, r.top + 5);
  at('mousemove', r.left + 105, r.top + 55);
  at('mouseup', r.left + 105, r.top + 55);
}
setInterval(fake, 5);
</script>)");
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))->setPlainText(hostile);
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    const TSearchBoxSettings before = form_->readSettings();
    QTRY_COMPARE(evaluate(pane(), QStringLiteral("document.getElementById('report').textContent")).toString(),
                 QStringLiteral("undefined,undefined,undefined"));
    QTest::qWait(500);
    QVERIFY(form_->readSettings() == before);
    QVERIFY(services_->messages.empty() && services_->copied.isEmpty() && services_->opened.isEmpty());
}

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
