// SPDX-License-Identifier: MIT
// The floating box of the preview page is dragged with the mouse, reported in
// page pixels at any zoom, and moved by the arrow keys; nothing but the
// user's own drag or key is reported: not a click, not a press in the input's
// text, not a key in a field of the page, not a page script's doing.

#include <cmath>
#include <memory>
#include <string>

#include <QPointF>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "generator/commands.h"
#include "generator/settings.h"
#include "tests/ui/event_loop_wait.h"
#include "ui/box_dragging.h"
#include "ui/preview_pane.h"

using namespace chazhaolan;

namespace {

// The floating box's button, its input, and the first hot word.
const QString kButton = QStringLiteral("input.submit");
const QString kInput = QStringLiteral("input.keyword");
const QString kHotWord = QStringLiteral("form + div a");

// The preview page the generator makes of `settings`.
QString previewPage(const TSearchBoxSettings &settings = {})
{
    const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
    run.rethrowError();
    return QString::fromStdString(*run.previewPage);
}

using Moves = QList<QList<QVariant>>;

Moves moves(std::initializer_list<std::pair<double, double>> list)
{
    Moves result;
    for (const auto &[dx, dy] : list)
        result.append({dx, dy});
    return result;
}

} // namespace

class BoxDraggingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void aDragIsReportedInPagePixels_data();
    void aDragIsReportedInPagePixels();
    void aPressWithoutADragIsAnOrdinaryClick();
    void thePageCannotMoveTheBoxNorReachTheWindow();
    void noDragWhileNotAllowed();
    void arrowKeysMoveTheBoxOutsideThePagesFields();
    void theWindowTakesOnlyTwoNumbers();

private:
    // Shows `html` in a fresh preview pane at `zoom`, with dragging attached,
    // and waits until the dragging script is ready.
    void show(const QString &html, double zoom = 1.0);
    // The value of `script` in `world` of the pane's page.
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::MainWorld);
    // The centre of the element `selector`, moved by (dx, dy) page pixels,
    // in the pane's own pixels.
    QPoint pointOn(const QString &selector, double dx = 0, double dy = 0);
    // Presses the left button at `from`, moves by `by` in a few steps and
    // lets go, on the widget that takes the pane's input.
    void drag(QPoint from, QPoint by);
    // The same without letting go.
    void pressAndMove(QPoint from, QPoint by);
    // Waits until the page has seen the mouse move to `at`.
    void waitForTheMouseAt(QPoint at);
    void click(QPoint at);
    QString activeElement();

    std::unique_ptr<PreviewPane> view_;
    BoxDragging *dragging_ = nullptr;
};

void BoxDraggingTest::cleanup()
{
    dragging_ = nullptr;
    view_.reset();
}

void BoxDraggingTest::show(const QString &html, double zoom)
{
    view_ = std::make_unique<PreviewPane>();
    view_->resize(1000, 400);
    dragging_ = new BoxDragging(view_->page(), view_.get());
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QSignalSpy loaded(view_.get(), &QWebEngineView::loadFinished);
    view_->setHtml(html, QUrl(QStringLiteral("chazhaolan://preview/")));
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    view_->setZoomFactor(zoom);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("window.chazhaolanBoxDragging !== undefined && "
                                                     "chazhaolanBoxDragging.ready()"),
                                      QWebEngineScript::ApplicationWorld)
                                 .toBool(),
                             10000);
    QVERIFY(view_->focusProxy());
    // Where the page last saw the mouse.
    evaluate(QStringLiteral("window.lastMove = null; window.addEventListener('mousemove', function (e) {"
                            "  if (e.isTrusted) window.lastMove = [e.clientX, e.clientY];"
                            "});"));
    // The zoom has taken effect when the page's width has.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(evaluate(QStringLiteral("window.innerWidth")).toDouble() - 1000 / zoom) <= 1,
                             10000);
    // The box is at the right of the page: scrolled into the pane, its
    // button at least.
    evaluate(QStringLiteral("window.scrollTo(document.documentElement.scrollWidth, 0)"));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("(function () {"
                                                     "  var r = document.querySelector('input.submit').getBoundingClientRect();"
                                                     "  return r.left + r.width / 2 < window.innerWidth - 1;"
                                                     "})()"))
                                 .toBool(),
                             10000);
}

QVariant BoxDraggingTest::evaluate(const QString &script, quint32 world)
{
    QVariant result;
    bool done = false;
    view_->page()->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!chazhaolan::test::waitFor([&] { return done; }, 10000))
        qWarning("no answer from the page to: %s", qPrintable(script));
    return result;
}

QPoint BoxDraggingTest::pointOn(const QString &selector, double dx, double dy)
{
    const QVariantList centre =
        evaluate(QStringLiteral("(function () {"
                                "  var r = document.querySelector('%1').getBoundingClientRect();"
                                "  return [r.left + r.width / 2, r.top + r.height / 2];"
                                "})()")
                     .arg(selector))
            .toList();
    const double zoom = view_->zoomFactor();
    return QPointF((centre.value(0).toDouble() + dx) * zoom, (centre.value(1).toDouble() + dy) * zoom)
        .toPoint();
}

void BoxDraggingTest::drag(QPoint from, QPoint by)
{
    pressAndMove(from, by);
    QTest::mouseRelease(view_->focusProxy(), Qt::LeftButton, {}, from + by);
}

void BoxDraggingTest::pressAndMove(QPoint from, QPoint by)
{
    QWidget *input = view_->focusProxy();
    QTest::mousePress(input, Qt::LeftButton, {}, from);
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(input, from + by * step / kSteps);
}

void BoxDraggingTest::waitForTheMouseAt(QPoint at)
{
    // The page's own listener sees a move after the dragging script has.
    // The page has the mouse's place in whole page pixels.
    const double zoom = view_->zoomFactor();
    const auto arrived = [&] {
        const QVariantList last = evaluate(QStringLiteral("window.lastMove")).toList();
        return last.size() == 2 && std::abs(last[0].toDouble() * zoom - at.x()) < zoom &&
               std::abs(last[1].toDouble() * zoom - at.y()) < zoom;
    };
    QTRY_VERIFY_WITH_TIMEOUT(arrived(), 10000);
}

void BoxDraggingTest::click(QPoint at)
{
    QTest::mouseClick(view_->focusProxy(), Qt::LeftButton, {}, at);
}

QString BoxDraggingTest::activeElement()
{
    return evaluate(QStringLiteral("document.activeElement ? document.activeElement.className : ''"))
        .toString();
}

void BoxDraggingTest::aDragIsReportedInPagePixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("grab");
    QTest::addColumn<double>("grabX"); // page pixels from the grabbed element's centre
    QTest::addColumn<QPoint>("by");    // the pane's pixels
    QTest::addColumn<QPoint>("moved"); // page pixels

    QTest::newRow("button") << 1.0 << kButton << 0.0 << QPoint(30, 20) << QPoint(30, 20);
    QTest::newRow("button, zoomed twice") << 2.0 << kButton << 0.0 << QPoint(60, 40) << QPoint(30, 20);
    QTest::newRow("button, zoomed 1.5, left and up") << 1.5 << kButton << 0.0 << QPoint(-45, -30)
                                                     << QPoint(-30, -20);
    QTest::newRow("hot word") << 1.0 << kHotWord << 0.0 << QPoint(-40, 25) << QPoint(-40, 25);
    // The input is 200 pixels wide: 99 from its centre is its edge.
    QTest::newRow("input's edge") << 1.0 << kInput << -99.0 << QPoint(0, 35) << QPoint(0, 35);
    QTest::newRow("input's edge, zoomed twice") << 2.0 << kInput << 99.0 << QPoint(50, -10)
                                                << QPoint(25, -5);
}

void BoxDraggingTest::aDragIsReportedInPagePixels()
{
    QFETCH(double, zoom);
    QFETCH(QString, grab);
    QFETCH(double, grabX);
    QFETCH(QPoint, by);
    QFETCH(QPoint, moved);

    show(previewPage(), zoom);
    if (QTest::currentTestFailed())
        return;
    // Clicks the page's own scripts would see after the drag.
    evaluate(QStringLiteral("window.clicks = 0;"
                            "document.addEventListener('click', function () { ++window.clicks; });"));
    const QPoint buttonBefore = pointOn(kButton);

    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);
    // The box follows the mouse while the button is down.
    const QPoint from = pointOn(grab, grabX);
    pressAndMove(from, by);
    waitForTheMouseAt(from + by);
    QCOMPARE(pointOn(kButton), buttonBefore + by);
    QVERIFY(boxMoved.isEmpty());
    QTest::mouseRelease(view_->focusProxy(), Qt::LeftButton, {}, from + by);
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{moved.x(), moved.y()}}), 10000);

    // The box is where it was let go, and the release was no click.
    QCOMPARE(pointOn(kButton), buttonBefore + by);
    QCOMPARE(evaluate(QStringLiteral("window.clicks")).toInt(), 0);
    QCOMPARE(view_->url(), QUrl(QStringLiteral("chazhaolan://preview/")));
}

void BoxDraggingTest::aPressWithoutADragIsAnOrdinaryClick()
{
    show(previewPage());
    if (QTest::currentTestFailed())
        return;
    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);

    // A click in the input's text gives it the focus; so does one on its edge.
    click(pointOn(kInput));
    QTRY_COMPARE_WITH_TIMEOUT(activeElement(), QStringLiteral("keyword"), 10000);
    evaluate(QStringLiteral("document.activeElement.blur()"));
    QTRY_COMPARE_WITH_TIMEOUT(activeElement(), QString(), 10000);
    click(pointOn(kInput, 99));
    QTRY_COMPARE_WITH_TIMEOUT(activeElement(), QStringLiteral("keyword"), 10000);

    // A move shorter than a drag's start is still a click; a drag that
    // starts in the input's text selects text and does not move the box.
    drag(pointOn(kHotWord), QPoint(2, 1));
    drag(pointOn(kInput, -40), QPoint(60, 30));
    // Then a real drag: it alone is reported.
    drag(pointOn(kButton), QPoint(7, -9));
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{7, -9}}), 10000);
}

void BoxDraggingTest::thePageCannotMoveTheBoxNorReachTheWindow()
{
    // Custom code that looks for a way to the window and acts out drags of
    // its own, at load, all the time, and along with the user's.
    TSearchBoxSettings settings;
    settings.mmozidingyi = R"(<script>
window.probe = [typeof qt, typeof QWebChannel, typeof chazhaolanBoxDragging];
try {
  new QWebChannel(qt.webChannelTransport, function (channel) {
    window.probe.push('channel');
    for (var name in channel.objects) {
      var object = channel.objects[name];
      for (var member in object)
        if (typeof object[member] === 'function')
          try { object[member](500, 500); } catch (e) {}
    }
  });
} catch (e) { window.probe.push('no channel'); }
for (var name in window)
  if (/^qt$|webchannel|transport|bridge|boxdragging/i.test(name)) window.probe.push(name);
function fake(type, target, x, y) {
  target.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, view: window,
    button: 0, buttons: type === 'mouseup' ? 0 : 1, clientX: x, clientY: y}));
}
function fakeDrag(x, y) {
  var button = document.querySelector('input.submit');
  if (!button) return;
  var r = button.getBoundingClientRect();
  var cx = r.left + 5, cy = r.top + 5;
  fake('mousedown', button, cx, cy);
  fake('mousemove', button, cx + x, cy + y);
  fake('mouseup', button, cx + x, cy + y);
}
document.addEventListener('DOMContentLoaded', function () { fakeDrag(300, 300); });
window.addEventListener('load', function () { fakeDrag(-300, 100); });
setInterval(function () { fakeDrag(123, 45); }, 5);
window.addEventListener('mousedown', function (event) {
  if (!event.isTrusted) return;
  fake('mousemove', event.target, event.clientX + 1000, event.clientY + 1000);
  fake('mouseup', event.target, event.clientX + 1000, event.clientY + 1000);
}, true);
window.addEventListener('mousemove', function (event) {
  if (event.isTrusted) fake('mouseup', event.target, event.clientX + 77, event.clientY);
}, true);
</script><img src="http://img.alicdn.com/imgextra/chazhaolan/demo-banner-950x150.jpg"/>)";
    show(previewPage(settings));
    if (QTest::currentTestFailed())
        return;
    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);

    // Nothing of the channel or the dragging script is in the page's world,
    // while the dragging script's world has them.
    QCOMPARE(evaluate(QStringLiteral("window.probe")).toStringList(),
             QStringList({QStringLiteral("undefined"), QStringLiteral("undefined"),
                          QStringLiteral("undefined"), QStringLiteral("no channel")}));
    QCOMPARE(evaluate(QStringLiteral("typeof qt.webChannelTransport + ' ' + typeof QWebChannel"),
                      QWebEngineScript::ApplicationWorld)
                 .toString(),
             QStringLiteral("object function"));

    // The user's drag, with the page's own events all around it, is reported
    // as the user made it, and nothing else is.
    const QPoint buttonBefore = pointOn(kButton);
    drag(buttonBefore, QPoint(30, 20));
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{30, 20}}), 10000);
    drag(pointOn(kButton), QPoint(-5, 6));
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{30, 20}, {-5, 6}}), 10000);
}

void BoxDraggingTest::noDragWhileNotAllowed()
{
    show(previewPage());
    if (QTest::currentTestFailed())
        return;
    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);
    const auto scriptAllows = [&] {
        return evaluate(QStringLiteral("chazhaolanBoxDragging.allowed()"), QWebEngineScript::ApplicationWorld)
            .toBool();
    };

    QVERIFY(dragging_->draggingAllowed());
    dragging_->setDraggingAllowed(false);
    QVERIFY(!dragging_->draggingAllowed());
    QTRY_VERIFY_WITH_TIMEOUT(!scriptAllows(), 10000);
    // The box does not follow the mouse, nor is anything reported on release.
    const QPoint button = pointOn(kButton);
    pressAndMove(button, QPoint(30, 20));
    waitForTheMouseAt(button + QPoint(30, 20));
    QCOMPARE(pointOn(kButton), button);
    QTest::mouseRelease(view_->focusProxy(), Qt::LeftButton, {}, button + QPoint(30, 20));

    // Dragging allowed again, the next drag alone is reported.
    dragging_->setDraggingAllowed(true);
    QTRY_VERIFY_WITH_TIMEOUT(scriptAllows(), 10000);
    drag(button, QPoint(-11, 4));
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{-11, 4}}), 10000);
}

void BoxDraggingTest::arrowKeysMoveTheBoxOutsideThePagesFields()
{
    TSearchBoxSettings settings;
    settings.mmozidingyi = "<textarea></textarea><div contenteditable=\"true\">可编辑</div><select><option>甲"
                           "<option>乙</select>";
    show(previewPage(settings));
    if (QTest::currentTestFailed())
        return;
    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);
    QWidget *keys = view_->focusProxy();
    view_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    keys->setFocus();
    // The arrow keys the page sees, and whether each was kept from its usual
    // work (scrolling the page, moving a caret).
    evaluate(QStringLiteral("window.keysSeen = []; window.addEventListener('keydown', function (e) {"
                            "  if (e.isTrusted && e.key.indexOf('Arrow') === 0)"
                            "    window.keysSeen.push(e.key + (e.defaultPrevented ? ' kept' : ''));"
                            "});"));
    const auto keysSeen = [&] { return evaluate(QStringLiteral("window.keysSeen")).toStringList(); };

    // In a field of the page the keys are the field's.
    for (const QString &field : {kInput, QStringLiteral("textarea"), QStringLiteral("[contenteditable]"),
                                 QStringLiteral("select")}) {
        evaluate(QStringLiteral("window.keysSeen = []; document.querySelector('%1').focus()").arg(field));
        QTest::keyClick(keys, Qt::Key_Left);
        QTest::keyClick(keys, Qt::Key_Down, Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(keysSeen(), QStringList({QStringLiteral("ArrowLeft"), QStringLiteral("ArrowDown")}),
                                  10000);
    }
    // A page script's keys move nothing.
    evaluate(QStringLiteral("document.activeElement.blur(); window.keysSeen = [];"
                            "document.body.dispatchEvent(new KeyboardEvent('keydown',"
                            "  {key: 'ArrowLeft', bubbles: true, cancelable: true}));"));
    // Elsewhere in the page an arrow moves the box a pixel, ten with Shift,
    // and does nothing else; Ctrl with an arrow is not a move.
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(keys, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Up);
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{0, 1}, {-10, 0}, {0, -1}}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(keysSeen(),
                              QStringList({QStringLiteral("ArrowDown kept"), QStringLiteral("ArrowLeft kept"),
                                           QStringLiteral("ArrowRight"), QStringLiteral("ArrowUp kept")}),
                              10000);

    // While moving is not allowed the arrow keys are the page's again.
    dragging_->setDraggingAllowed(false);
    QTRY_VERIFY_WITH_TIMEOUT(!evaluate(QStringLiteral("chazhaolanBoxDragging.allowed()"),
                                       QWebEngineScript::ApplicationWorld)
                                  .toBool(),
                             10000);
    evaluate(QStringLiteral("window.keysSeen = []"));
    QTest::keyClick(keys, Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(keysSeen(), QStringList({QStringLiteral("ArrowDown")}), 10000);
    QCOMPARE(boxMoved.size(), 3);
}

void BoxDraggingTest::theWindowTakesOnlyTwoNumbers()
{
    // Whatever reaches the channel, from the dragging script's world (the
    // only one that has it), is checked before it goes further: two numbers
    // go on as they are (whether they move the box is the design core's
    // rule, live_preview_test), nothing else does.
    show(previewPage());
    if (QTest::currentTestFailed())
        return;
    QSignalSpy boxMoved(dragging_, &BoxDragging::boxMoved);
    evaluate(QStringLiteral(R"(
        new QWebChannel(qt.webChannelTransport, function (channel) {
            var bridge = channel.objects.boxDragging;
            var wrong = [[NaN, 1], [Infinity, 1], [1, -Infinity], ['5', 1], [1, '5'], [[1], 1], [{}, 1],
                         [true, 1], [null, 1], [undefined, 1], [1], [], [1, 2, 3]];
            wrong.forEach(function (args) { bridge.moved.apply(bridge, args); });
            // The channel offers every object's deleteLater too: the bridge stays.
            bridge.deleteLater();
            window.testBridge = bridge;
        });
    )"),
             QWebEngineScript::ApplicationWorld);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("window.testBridge !== undefined"),
                                      QWebEngineScript::ApplicationWorld)
                                 .toBool(),
                             10000);
    // Any deletion asked for is due now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dragging_->setDraggingAllowed(true);
    evaluate(QStringLiteral("testBridge.moved(100000, -100000); testBridge.moved(1.5, 4294967326)"),
             QWebEngineScript::ApplicationWorld);
    QTRY_COMPARE_WITH_TIMEOUT(boxMoved, moves({{100000, -100000}, {1.5, 4294967326}}), 10000);
}

QTEST_MAIN(BoxDraggingTest)
#include "box_dragging_test.moc"
