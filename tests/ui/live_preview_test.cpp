// SPDX-License-Identifier: MIT
// The live preview in the window: the pane follows the settings without a
// button and without writing a file, shows what 调试效果 shows, keeps the last
// good preview with a quiet note while a setting is not an integer, gives way
// to the built-in pages, and can be turned off. Whatever the page does (leave,
// crash, ask for boxes), the next change shows the settings in a fresh page.

#include <cmath>
#include <functional>

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "tests/ui/event_loop_wait.h"
#include "tests/ui/page_script.h"
#include "tests/ui/window_fixture.h"
#include "core/design_history.h"
#include "generator/commands.h"
#include "ui/design_session.h"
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
    void arrowKeysInThePaneMoveTheBoxAsOneStep();
    void aMoveTheCoreRefusesLeavesTheMargins();
    void arrowKeysStepIntegerFields();
    void thePageCannotChangeTheSettings();
    void aNavigationOfThePageThenAChangeLoadsAfresh_data();
    void aNavigationOfThePageThenAChangeLoadsAfresh();
    void anEndedRendererIsNoticedAndReplaced();
    void anUpdateNotDoneInTimeIsNoticed();
    void noDragOverAStalePage();
    void offDropsAQueuedUpdate();
    void boxesThePageAsksForAreNotOpened();
    void aRemovedScriptLeavesNoTimerRunning();
    void keysAndSplicesGiveTheDocumentOfTheWholePage();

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
        return chazhaolan::test::waitFor([&] { return live().isCurrent() && isPreviewPageUrl(pane().url()); }, 30000);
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
        return chazhaolan::test::waitFor(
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
    // Waits until the dragging script of the page the pane shows is ready,
    // and knows whether the box may be dragged (it learns it a moment after
    // the window decides).
    bool waitForDragging(bool allowed = true) const
    {
        return chazhaolan::test::waitFor(
            [&] {
                return evaluate(pane(),
                                QStringLiteral("window.chazhaolanBoxDragging !== undefined && "
                                               "chazhaolanBoxDragging.ready() && "
                                               "chazhaolanBoxDragging.allowed() === %1")
                                    .arg(allowed ? QStringLiteral("true") : QStringLiteral("false")),
                                QWebEngineScript::ApplicationWorld)
                    .toBool();
            },
            30000);
    }
    QString text(const char *field) const { return control<QLineEdit>(QString::fromLatin1(field))->text(); }
    bool previewFileExists() const { return QFileInfo::exists(QDir::current().filePath(QStringLiteral("files.html"))); }
    // The value of the page's submit button; empty when there is none.
    QString buttonValue() const
    {
        return evaluate(pane(), QStringLiteral("document.querySelector('form input[type=submit]') ? "
                                               "document.querySelector('form input[type=submit]').value : ''"))
            .toString();
    }
    // Has the page the pane shows record where it last saw the mouse.
    void watchTheMouse() const
    {
        evaluate(pane(), QStringLiteral("window.lastMove = null; window.addEventListener('mousemove', function (e) {"
                                        "  if (e.isTrusted) window.lastMove = [e.clientX, e.clientY];"
                                        "});"));
    }
    // Whether the page has seen the mouse at `at` (after the dragging script,
    // which listens before the page's own listener).
    bool mouseSeenAt(QPoint at) const
    {
        const double zoom = pane().zoomFactor();
        const QVariantList last = evaluate(pane(), QStringLiteral("window.lastMove")).toList();
        return last.size() == 2 && std::abs(last[0].toDouble() * zoom - at.x()) < zoom &&
               std::abs(last[1].toDouble() * zoom - at.y()) < zoom;
    }
    // Counts every modal box that opens, and closes it, so that a box cannot
    // hold the test up.
    void countBoxes()
    {
        auto *watch = new QTimer(form_.get());
        QObject::connect(watch, &QTimer::timeout, watch, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ++boxes_;
                box->close();
            }
        });
        watch->start(20);
    }
    int boxes_ = 0;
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

    // The note is set by the update that would have changed the page: once
    // it shows, that update is over, and a round trip to the page comes after
    // anything it could have sent there.
    QSignalSpy loads(pane().page(), &QWebEnginePage::loadStarted);
    type(QStringLiteral("edtdingbianju"), QStringLiteral("1O"));
    QTRY_VERIFY(note().isVisible());
    QCOMPARE(note().text(), QStringLiteral("'1O' is not a valid integer value."));
    QCOMPARE(evaluate(pane(), kDocument).toString(), good);
    QVERIFY(loads.isEmpty());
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
    QSignalSpy finished(&pane(), &QWebEngineView::loadFinished);
    control<QAction>(QStringLiteral("N3"))->trigger();
    const QUrl announcement(QString::fromLatin1(announcementPageAddress));
    // The start page has finished, and a round trip to it came after: an
    // update of the live preview would have been started before either.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && pane().url() == announcement, 30000);
    QVERIFY(evaluate(pane(), kDocument).toString().contains(QStringLiteral("四步用法")));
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

    QSignalSpy problems(&live(), &LivePreview::problemChanged);
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("off"));
    type(QStringLiteral("edtgaodu"), QStringLiteral("x"));
    QVERIFY(note().isHidden());

    // 调试效果 behaves as it always did.
    control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages[0].text, QStringLiteral("'x' is not a valid integer value."));

    // On again: the next change brings the preview. It is the first page
    // the pane was sent to since the start page, and no update before it
    // named the problem.
    QVERIFY(problems.isEmpty());
    entry->trigger();
    type(QStringLiteral("edtgaodu"), QStringLiteral("35"));
    QVERIFY(waitForPreview());
    for (const QList<QVariant> &problem : problems)
        QVERIFY2(!problem[0].toString().contains(QStringLiteral("'x'")), qPrintable(problem[0].toString()));
    const QList<QWebEngineHistoryItem> visited = pane().history()->items();
    QCOMPARE(visited.size(), 2);
    QCOMPARE(visited[0].url(), start);
    QVERIFY(isPreviewPageUrl(visited[1].url()));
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

    // A second drag, from where the box is now, after a pause: a step of its
    // own (moves a moment apart are one, as typing is).
    QTest::qWait(int(core::DesignHistory::kTypingPauseMs) + 100);
    QVERIFY(waitForDragging());
    QVERIFY(scrollToTheBox());
    drag(pointOn(QStringLiteral("input.submit")), QPoint(10, -5));
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("20"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("15"));

    // Ctrl+Z in the pane puts the box back where the first drag left it:
    // both margins in one step, and the preview follows.
    QTest::keyClick(pane().focusProxy(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text("edtyoubianju"), QStringLiteral("30"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("20"));
    QVERIFY(waitForPreview());
    QTRY_VERIFY(evaluate(pane(), kDocument).toString().contains(box));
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
    QVERIFY(waitForDragging(false));
    QVERIFY(scrollToTheBox());
    watchTheMouse();
    // The page saw the mouse where the drag ended (after the dragging script
    // did): the box did not follow it.
    const QPoint button = pointOn(QStringLiteral("input.submit"));
    drag(button, QPoint(-30, 20));
    QTRY_VERIFY_WITH_TIMEOUT(mouseSeenAt(button + QPoint(-30, 20)), 10000);
    QCOMPARE(pointOn(QStringLiteral("input.submit")), button);
    QCOMPARE(text("edtyoubianju"), QStringLiteral("right"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("0"));
}

void LivePreviewTest::arrowKeysInThePaneMoveTheBoxAsOneStep()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("keys"));
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    QWidget *keys = pane().focusProxy();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    keys->setFocus();
    QTRY_VERIFY(keys->hasFocus());
    // A pixel left, ten down, a pixel left: each shown before the next key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString right;
        QString top;
    } burst[] = {{Qt::Key_Left, {}, QStringLiteral("1"), QStringLiteral("0")},
                 {Qt::Key_Down, Qt::ShiftModifier, QStringLiteral("1"), QStringLiteral("10")},
                 {Qt::Key_Left, {}, QStringLiteral("2"), QStringLiteral("10")}};
    for (const auto &press : burst) {
        QTest::keyClick(keys, press.key, press.modifiers);
        QTRY_COMPARE(text("edtyoubianju") + QLatin1Char(',') + text("edtdingbianju"),
                     press.right + QLatin1Char(',') + press.top);
        QVERIFY(waitForPreview());
        QVERIFY(waitForDragging());
    }
    QTRY_VERIFY(evaluate(pane(), kDocument).toString().contains(QStringLiteral("top:-145px;right:2px")));

    // The burst is one step: Ctrl+Z in the pane puts the box back at once,
    // and the typing before it stays.
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text("edtyoubianju"), QStringLiteral("0"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("0"));
    QCOMPARE(text("edtanniuwenzi"), QStringLiteral("keys"));
}

void LivePreviewTest::aMoveTheCoreRefusesLeavesTheMargins()
{
    // Moves the window takes from the page (two numbers) that the core does
    // not make: beyond the largest, part of a pixel, none; then one it makes.
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("moves"));
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    evaluate(pane(),
             QStringLiteral("new QWebChannel(qt.webChannelTransport, function (channel) {"
                            "  var bridge = channel.objects.boxDragging;"
                            "  [[1.5, 2], [100001, 0], [0, -100001], [4294967326, 0], [1e300, 1], [0, 0], [-30, 20]]"
                            "    .forEach(function (args) { bridge.moved.apply(bridge, args); });"
                            "});"),
             QWebEngineScript::ApplicationWorld);
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("30"));
    QCOMPARE(text("edtdingbianju"), QStringLiteral("20"));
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
    // The report stands where a banner would, so the box is in view.
    const QString hostile = QStringLiteral(R"(<div id="report" style="height:150px"></div><script>
var found = [typeof qt, typeof QWebChannel, typeof chazhaolanBoxDragging].join(',');
document.getElementById('report').textContent = found;
window.fakes = 0;
function fake() {
  ++window.fakes;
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
    TSearchBoxSettings expected = form_->readSettings();
    QTRY_COMPARE(evaluate(pane(), QStringLiteral("document.getElementById('report').textContent")).toString(),
                 QStringLiteral("undefined,undefined,undefined"));
    QTRY_VERIFY(evaluate(pane(), QStringLiteral("window.fakes")).toInt() >= 20);
    // The user's own drag after the fakes: its move reaches the window after
    // any the page could have made, and it alone changes the margins.
    QVERIFY(scrollToTheBox());
    drag(pointOn(QStringLiteral("input.submit")), QPoint(-30, 20));
    QTRY_COMPARE(text("edtyoubianju"), QStringLiteral("30"));
    expected.edtyoubianju = "30";
    expected.edtdingbianju = "20";
    QVERIFY(form_->readSettings() == expected);
    QVERIFY(services_->messages.empty() && services_->copied.isEmpty() && services_->opened.isEmpty());
}

void LivePreviewTest::aNavigationOfThePageThenAChangeLoadsAfresh_data()
{
    // How the pane is taken from the live page without the live preview's
    // doing: by the user (a link, the context menu's Back and Reload) or by
    // the page's own script.
    QTest::addColumn<QString>("how");
    QTest::newRow("a link clicked") << QStringLiteral("link");
    QTest::newRow("Back") << QStringLiteral("back");
    QTest::newRow("Reload") << QStringLiteral("reload");
    QTest::newRow("a script sets the location") << QStringLiteral("script");
}

void LivePreviewTest::aNavigationOfThePageThenAChangeLoadsAfresh()
{
    QFETCH(QString, how);
    // The start page is in the pane's history, for Back.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(pane(), kDocument).toString().contains(QStringLiteral("四步用法")), 30000);
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))
        ->setPlainText(QStringLiteral("<a id=\"away\" href=\"about:blank\" style=\"display:block;"
                                      "width:300px;height:100px\">away</a>"));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("one"));
    QVERIFY(waitForPreview());
    // The next value in place: the page is no longer the one the pane loaded.
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("two"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("two"));

    QSignalSpy finished(&pane(), &QWebEngineView::loadFinished);
    if (how == QStringLiteral("link")) {
        const QPoint link = pointOn(QStringLiteral("#away"));
        QTest::mouseClick(pane().focusProxy(), Qt::LeftButton, {}, link);
    } else if (how == QStringLiteral("back")) {
        pane().triggerPageAction(QWebEnginePage::Back);
    } else if (how == QStringLiteral("reload")) {
        pane().triggerPageAction(QWebEnginePage::Reload);
    } else {
        evaluate(pane(), QStringLiteral("location.href = 'about:blank'"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    if (how == QStringLiteral("reload")) {
        // Reloaded, the live page shows the settings as they are.
        QVERIFY(isPreviewPageUrl(pane().url()));
        QCOMPARE(buttonValue(), QStringLiteral("two"));
    } else {
        QVERIFY(!isPreviewPageUrl(pane().url()));
    }
    // A mark in the document the navigation brought: a fresh page has none.
    evaluate(pane(), QStringLiteral("window.foreign = true"));

    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("three"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("three"));
    QCOMPARE(evaluate(pane(), QStringLiteral("typeof window.foreign")).toString(), QStringLiteral("undefined"));
}

void LivePreviewTest::anEndedRendererIsNoticedAndReplaced()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("one"));
    QVERIFY(waitForPreview());
    const qint64 renderer = pane().page()->renderProcessPid();
    QVERIFY(renderer > 0);
    QSignalSpy ended(pane().page(), &QWebEnginePage::renderProcessTerminated);
    QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 30000);
    // The note says so, in one line.
    QTRY_VERIFY(note().isVisible());
    QCOMPARE(note().text(), QStringLiteral("预览页面意外结束了，下次修改时重新载入。"));

    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("two"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("two"));
    QVERIFY(pane().page()->renderProcessPid() != renderer);
}

void LivePreviewTest::anUpdateNotDoneInTimeIsNoticed()
{
    // A limit of a fifth of a second stands for the window's few seconds:
    // the test does not wait them out.
    constexpr int limit = 200;
    live().setUpdateLimit(limit);
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("one"));
    QVERIFY(waitForPreview());
    // The page keeps its renderer busy well past the live preview's limit:
    // the next update cannot be done in time.
    evaluate(pane(), QStringLiteral("setTimeout(function () { var t = Date.now(); while (Date.now() - t < %1) {} }, 0)")
                         .arg(limit + 1500));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("two"));
    QTRY_COMPARE_WITH_TIMEOUT(note().text(), QStringLiteral("预览页面没有及时更新，下次修改时重新载入。"), 30000);
    QVERIFY(note().isVisible());

    // The next change is shown, in a fresh page.
    evaluate(pane(), QStringLiteral("window.stale = true"));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("three"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("three"));
    QCOMPARE(evaluate(pane(), QStringLiteral("typeof window.stale")).toString(), QStringLiteral("undefined"));
    QTRY_VERIFY(note().isHidden());
}

void LivePreviewTest::noDragOverAStalePage()
{
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("drag"));
    QVERIFY(waitForPreview());
    QVERIFY(waitForDragging());
    QVERIFY(scrollToTheBox());
    watchTheMouse();
    // The page shows the box at a top margin of 0; the fields now say 50,
    // but the height is not an integer, so no page shows that.
    type(QStringLiteral("edtgaodu"), QStringLiteral("3x"));
    type(QStringLiteral("edtdingbianju"), QStringLiteral("50"));
    QTRY_VERIFY(note().isVisible());
    QVERIFY(waitForDragging(false));
    const QPoint button = pointOn(QStringLiteral("input.submit"));
    drag(button, QPoint(0, 10));
    QTRY_VERIFY_WITH_TIMEOUT(mouseSeenAt(button + QPoint(0, 10)), 10000);
    QCOMPARE(pointOn(QStringLiteral("input.submit")), button);
    // A later change shows: any move would have reached the window before it.
    type(QStringLiteral("edtgaodu"), QStringLiteral("35"));
    QVERIFY(waitForPreview());
    QCOMPARE(text("edtdingbianju"), QStringLiteral("50"));
    QCOMPARE(text("edtyoubianju"), QStringLiteral("0"));
}

void LivePreviewTest::offDropsAQueuedUpdate()
{
    // A page that holds a script is loaded, and the page of "two" takes a while.
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))
        ->setPlainText(QStringLiteral("<script>document.addEventListener('DOMContentLoaded', function () {"
                                      "  if (document.querySelector('input.submit').value !== 'two') return;"
                                      "  var t = Date.now(); while (Date.now() - t < 1500) {}"
                                      "});</script>"));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("one"));
    QVERIFY(waitForPreview());

    QSignalSpy started(pane().page(), &QWebEnginePage::loadStarted);
    QSignalSpy finished(&pane(), &QWebEngineView::loadFinished);
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("two"));
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 30000);
    // While "two" loads, "three" waits; then the live preview is turned off.
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("three"));
    auto *entry = control<QAction>(QStringLiteral("mnushishi"));
    entry->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    QCOMPARE(buttonValue(), QStringLiteral("two"));

    // On again, the next change is shown: the pages the pane was sent to
    // are the live pages of "one", "two" and this change, none between.
    entry->trigger();
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("four"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("four"));
    int livePages = 0;
    for (const QWebEngineHistoryItem &item : pane().history()->items())
        livePages += isPreviewPageUrl(item.url());
    QCOMPARE(livePages, 3);
}

void LivePreviewTest::boxesThePageAsksForAreNotOpened()
{
    countBoxes();
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))
        ->setPlainText(QStringLiteral("<div id=\"n\"></div><script>window.answers = [];"
                                      "setInterval(function () { alert('a'); answers.push(confirm('c'), prompt('p', 'x')); }, 10);"
                                      "window.onbeforeunload = function (e) { e.preventDefault(); return 'stay'; };"
                                      "</script>"));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("one"));
    QVERIFY(waitForPreview());
    QTRY_VERIFY(evaluate(pane(), QStringLiteral("answers.length")).toInt() >= 20);
    // confirm and prompt are answered as cancelled.
    QVERIFY(evaluate(pane(), QStringLiteral("answers[0] === false && answers[1] === null")).toBool());
    QTRY_VERIFY(note().isVisible());
    QCOMPARE(note().text(), QStringLiteral("预览页面想弹出对话框，已忽略。"));
    // The page the user clicked in asks before it is left: it is left all
    // the same, for the next change's page.
    QTest::mouseClick(pane().focusProxy(), Qt::LeftButton, {}, QPoint(5, 5));
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("two"));
    QVERIFY(waitForPreview());
    QCOMPARE(buttonValue(), QStringLiteral("two"));
    QCOMPARE(boxes_, 0);
}

void LivePreviewTest::aRemovedScriptLeavesNoTimerRunning()
{
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))
        ->setPlainText(QStringLiteral("<div id=\"n\">banner</div>"
                                      "<script>window.ticks = 0; setInterval(function () { ++ticks; }, 10);</script>"));
    QVERIFY(waitForPreview());
    QTRY_VERIFY(evaluate(pane(), QStringLiteral("window.ticks")).toInt() > 0);

    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))->setPlainText(QStringLiteral("<div id=\"n\">banner</div>"));
    QVERIFY(waitForPreview());
    QCOMPARE(evaluate(pane(), QStringLiteral("typeof window.ticks")).toString(), QStringLiteral("undefined"));
}

// The pane keeps the page in parts: keys in the box's fields and splices of
// the custom code (typing, a paste, deletions at its start, in its middle and
// at its end, a code that leaves a tag open around the box) each leave the
// document that a parse of the whole page makes, updated in place.
void LivePreviewTest::keysAndSplicesGiveTheDocumentOfTheWholePage()
{
    auto *code = control<QPlainTextEdit>(QStringLiteral("mmozidingyi"));
    const auto splice = [&](int at, int removed, const QString &inserted) {
        QTextCursor cursor(code->document());
        cursor.setPosition(at);
        cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
    };
    // The place `back` characters before the code's end.
    const auto end = [&](int back = 0) { return code->document()->characterCount() - 1 - back; };
    const auto key = [&](const QString &field, const QString &text) {
        control<QLineEdit>(field)->insert(text);
    };
    struct Step {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a key in the button's text", [&] { key(QStringLiteral("edtanniuwenzi"), QStringLiteral("找")); }},
        {"typing at the code's end", [&] {
             for (const QString &typed : {QStringLiteral("<"), QStringLiteral("p"), QStringLiteral(">"), QStringLiteral("末")})
                 splice(end(), 0, typed);
         }},
        {"a paste in the middle", [&] { splice(10, 0, QStringLiteral("<i>粘\n贴</i>\n")); }},
        {"a deletion at the start", [&] { splice(0, 5, QString()); }},
        {"a deletion at the end", [&] { splice(end(1), 1, QString()); }},
        {"the frame's width", [&] { key(QStringLiteral("edtzidingyikuan"), QStringLiteral("0")); }},
        {"a table left open", [&] { splice(end(), 0, QStringLiteral("<table><td>格")); }},
        {"a key in the hot words", [&] { key(QStringLiteral("edtreci"), QStringLiteral("|夏装")); }},
        {"the table closed", [&] { splice(end(), 0, QStringLiteral("</table>")); }},
        {"a key in the height", [&] { key(QStringLiteral("edtgaodu"), QStringLiteral("0")); }},
    };
    type(QStringLiteral("edtanniuwenzi"), QStringLiteral("看"));
    QVERIFY(waitForPreview());
    const QUrl url = pane().url();
    auto *session = form_->findChild<DesignSession *>();
    for (const Step &step : steps) {
        step.act();
        QVERIFY2(waitForPreview(), step.what);
        const std::string page = *runPreviewCommand(session->settings(), PreviewStep::PreviewPage).previewPage;
        const QVariant same = evaluate(
            pane(), QStringLiteral("(function (text) {"
                                   "  var whole = new DOMParser().parseFromString(text + '\\n', 'text/html');"
                                   "  return document.documentElement.isEqualNode(whole.documentElement) &&"
                                   "         document.documentElement.outerHTML === whole.documentElement.outerHTML;"
                                   "})(%1)")
                        .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromStdString(page)}).toJson(
                                                   QJsonDocument::Compact))
                                 .mid(1)
                                 .chopped(1)));
        QVERIFY2(same.toBool(), step.what);
    }
    // All of it in place, without a load.
    QCOMPARE(pane().url(), url);
}

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
