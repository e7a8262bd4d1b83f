// SPDX-License-Identifier: MIT
// The live preview in the main window, measured beside 调试效果 in one run.
//
// The window is built and shown as the program entry does it, with the real
// platform services. Once it has painted and the start page has finished:
//
//   live      keystrokes into the button's text field (edtanniuwenzi), one at
//             a time, each timed from the key event to the pane's frame that
//             shows it; every result is checked against the page's submit
//             button;
//   tiaoshi   as many clicks on 调试效果, each timed to the pane's
//             loadFinished for files.html and to the frame after it;
//   1 MB      the custom code set to about 1 MB of script-free markup, then
//             bursts of keystrokes every 100 ms into the button's text field
//             and, separately, appended to the custom code itself: for each
//             keystroke the longest the GUI thread was blocked, and for each
//             burst the catch-up from its last keystroke to the frame that
//             shows it; with the live preview off, also the time each
//             keystroke's events took to handle (wall and the GUI thread's
//             CPU, in microseconds), the same typing once more at the end
//             with the kept session no longer told of changes: the cost of
//             keeping each change beside the rest of a key's work.
//             Before that, the floor of the code field: the same typing into the
//             same text field alone, in a window of its own.
//
// Everything goes through the shipped live preview: the bench only types,
// clicks and watches the pane. The live and tiaoshi samples alternate in
// blocks, so slow phases of a shared machine fall on both.
//
// A frame: the bench adds a script of its own to the pane's page, in the
// world the live preview's update script runs in. It watches the document
// for any change but its own title (the in-place update puts only the nodes
// that differ in place) and for the load event (a load); each time it asks
// for an animation frame and, in that
// frame's callback (run just before the frame is drawn), sets the title to a
// token holding the document, a serial and the time of the callback. The
// frame is then the first paint of the pane's drawing widget at or after that
// callback; when no paint follows within kPaintWaitMs, the token's arrival at
// the window stands in (marked "paint":false).
//
// The GUI thread's blocking is read off a 1 ms timer on that thread: the
// longest gap between two of its ticks in the interval of a keystroke (from
// the keystroke to the next one). It includes the key event itself and all
// the live preview does for it, but also any time the machine's cores were
// taken by other processes.
//
// Prints one line of JSON for every sample and one for every figure
// ("summary"); scripts/live-bench makes the table.

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "bench/gui/gui_bench.h"
#include "generator/commands.h"
#include "generator/preview_file.h"
#include "generator/settings.h"
#include "ui/Unitchazhaolan.h"
#include "ui/app_icon.h"
#include "ui/controls.h"
#include "ui/design_session.h"
#include "ui/last_session.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/qt_platform_services.h"

using chazhaolan::guibench::realtimeNs;

namespace {

// Live changes and 调试效果 clicks each; LIVE_BENCH_CHANGES sets another
// number (an even one) for a quick look.
const int kChanges = qEnvironmentVariableIsSet("LIVE_BENCH_CHANGES")
                         ? qEnvironmentVariableIntValue("LIVE_BENCH_CHANGES")
                         : 60;
constexpr int kBlocks = 2;           // alternating blocks of each
constexpr int kBursts = 6;           // per field with the 1 MB custom code,
constexpr int kBurstKeystrokes = 8;  // of as many keystrokes,
constexpr int kKeystrokeMs = 100;    // that far apart
constexpr int kWaitMs = 30000;       // for any one result
constexpr int kPaintWaitMs = 300;    // for the paint after a frame's callback
constexpr qsizetype kLargeCodeBytes = 1 << 20;

double ms(std::int64_t from, std::int64_t to)
{
    return double(to - from) / 1e6;
}

double us(std::int64_t from, std::int64_t to)
{
    return double(to - from) / 1e3;
}

std::int64_t threadCpuNs()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return std::int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
}

// Runs the event loop until `done` holds or `limitMs` has passed; no sleeps,
// so a result is seen as soon as the event that brings it is handled.
bool waitUntil(const std::function<bool()> &done, int limitMs = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = limitMs - clock.elapsed();
        if (left <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        int(std::min<qint64>(left, 50)));
    }
    return true;
}

void idle(int forMs)
{
    const std::int64_t until = realtimeNs() + std::int64_t(forMs) * 1000000;
    waitUntil([&] { return realtimeNs() >= until; }, forMs + 1000);
}

struct Figure {
    double median = 0, p95 = 0, max = 0;
    int n = 0;
};

// Nearest-rank percentiles.
Figure figureOf(std::vector<double> values)
{
    Figure figure;
    figure.n = int(values.size());
    if (values.empty())
        return figure;
    std::sort(values.begin(), values.end());
    const auto rank = [&](double p) {
        const auto i = std::size_t(std::ceil(p * double(values.size())));
        return values[std::clamp<std::size_t>(i, 1, values.size()) - 1];
    };
    const std::size_t n = values.size();
    figure.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    figure.p95 = rank(0.95);
    figure.max = values.back();
    return figure;
}

void printSummary(const char *name, const std::vector<double> &values)
{
    const Figure f = figureOf(values);
    std::printf("{\"program\":\"live\",\"summary\":\"%s\",\"n\":%d,\"median\":%.1f,\"p95\":%.1f,"
                "\"max\":%.1f}\n",
                name, f.n, f.median, f.p95, f.max);
    std::fflush(stdout);
}

QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The frame marker, in the live preview's world (see the top of this file).
const char kFrameMarker[] = R"js(
(function () {
  var doc = Math.random().toString(36).slice(2);
  var serial = 0;
  function mark() {
    var n = ++serial;
    window.benchLatestFrame = doc + ':' + n;
    requestAnimationFrame(function () {
      document.title = 'bench-frame:' + doc + ':' + n + ':' +
                       (performance.timeOrigin + performance.now()).toFixed(3);
    });
  }
  window.benchMark = mark;
  // Any change of the document but the marker's own title.
  function isTitle(node) {
    for (; node; node = node.parentNode)
      if (node.nodeName === 'TITLE') return true;
    return false;
  }
  new MutationObserver(function (records) {
    for (var i = 0; i < records.length; ++i) {
      var r = records[i];
      var added = Array.prototype.every.call(r.addedNodes, isTitle) &&
                  Array.prototype.every.call(r.removedNodes, isTitle);
      if (!isTitle(r.target) && !(r.type === 'childList' && added && r.addedNodes.length + r.removedNodes.length > 0))
        return mark();
    }
  }).observe(document, {childList: true, subtree: true, attributes: true, characterData: true});
  addEventListener('load', mark);
})();
)js";

// About `bytes` of script-free markup, one row a line.
QString largeCustomCode(qsizetype bytes)
{
    QString code;
    code.reserve(bytes + 100);
    for (int row = 0; code.size() < bytes; ++row)
        code += QStringLiteral("<div class=\"row\">row %1: <b>bold</b> plain text of the row</div>\n")
                    .arg(row);
    return code;
}

class Bench : public QObject {
public:
    Bench(chazhaolan::Tfrmchazhaolan &window)
        : window_(window)
        , pane_(*window.findChild<QWebEngineView *>(QStringLiteral("wb1")))
        , live_(*window.findChild<chazhaolan::LivePreview *>())
        , button_(*window.findChild<QLineEdit *>(QStringLiteral("edtanniuwenzi")))
        , code_(*window.findChild<QPlainTextEdit *>(QStringLiteral("mmozidingyi")))
        , preview_(*window.findChild<QPushButton *>(QStringLiteral("btntiaoshi")))
    {
        QWebEngineScript marker;
        marker.setName(QStringLiteral("bench-frame-marker"));
        marker.setSourceCode(QString::fromUtf8(kFrameMarker));
        marker.setInjectionPoint(QWebEngineScript::DocumentCreation);
        marker.setWorldId(QWebEngineScript::ApplicationWorld);
        marker.setRunsOnSubFrames(false);
        pane_.page()->scripts().insert(marker);

        connect(pane_.page(), &QWebEnginePage::titleChanged, this, &Bench::titleChanged);
        connect(&live_, &chazhaolan::LivePreview::shown, this, [this] {
            ++shown_;
            lastShown_ = realtimeNs();
        });
        connect(&pane_, &QWebEngineView::loadFinished, this, [this](bool loaded) {
            ++loads_;
            lastLoad_ = realtimeNs();
            lastLoadOk_ = loaded;
        });
        heartbeat_.setTimerType(Qt::PreciseTimer);
        heartbeat_.setInterval(1);
        connect(&heartbeat_, &QTimer::timeout, this, [this] {
            ticks_.push_back(realtimeNs());
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            tickCpu_.push_back(std::int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec);
        });
        qApp->installEventFilter(this);
    }

    int run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == &window_)
                windowPainted_ = true;
            // The widget the web engine draws the pane's frames into.
            if (widget == pane_.focusProxy() || (widget != &pane_ && pane_.isAncestorOf(widget)))
                paints_.push_back(realtimeNs());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Frame {
        std::int64_t callbackNs = 0; // the animation frame's callback, renderer clock
        std::int64_t arrivedNs = 0;  // the token's arrival at the window
        std::int64_t paintNs = 0;    // the pane's first paint after the callback; 0 if none
        bool ok = false;
    };

    void titleChanged(const QString &title)
    {
        const QStringList parts = title.split(u':');
        if (parts.size() != 4 || parts[0] != QStringLiteral("bench-frame"))
            return;
        Frame &frame = frames_[parts[1] + u':' + parts[2]];
        frame.arrivedNs = realtimeNs();
        frame.callbackNs = std::int64_t(parts[3].toDouble() * 1e6);
    }

    std::optional<QVariant> evaluate(const QString &script)
    {
        std::optional<QVariant> result;
        pane_.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                    [&result](const QVariant &value) { result = value; });
        if (!waitUntil([&] { return result.has_value(); }))
            return std::nullopt;
        return result;
    }

    // The frame that shows what the document holds now: the latest one the
    // marker asked for.
    Frame frameOfNow()
    {
        const std::optional<QVariant> latest = evaluate(QStringLiteral("window.benchLatestFrame"));
        if (!latest || latest->toString().isEmpty())
            return {};
        const QString key = latest->toString();
        if (!waitUntil([&] { return frames_.count(key) != 0; }))
            return {};
        Frame frame = frames_[key];
        const auto painted = [&] {
            for (std::int64_t paint : paints_)
                if (paint >= frame.callbackNs)
                    return paint;
            return std::int64_t(0);
        };
        waitUntil([&] { return painted() != 0; }, kPaintWaitMs);
        frame.paintNs = painted();
        frame.ok = true;
        return frame;
    }

    static std::int64_t frameNs(const Frame &frame)
    {
        return frame.paintNs ? frame.paintNs : frame.arrivedNs;
    }

    void key(QWidget &field, int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &press);
        QApplication::sendEvent(&field, &release);
    }

    // The next keystroke of the live block: letters up to eight after the
    // start text, then as many backspaces.
    void nextKeystroke(int i)
    {
        const bool typing = (i / 8) % 2 == 0;
        if (typing)
            key(button_, Qt::Key_A + i % 8, QString(QChar(u'a' + i % 8)));
        else
            key(button_, Qt::Key_Backspace, QString());
    }

    QString submitValue()
    {
        const auto value = evaluate(QStringLiteral(
            "(function () { var b = document.querySelector('form input[type=submit]');"
            " return b ? b.value : null; })()"));
        return value ? value->toString() : QString();
    }

    bool liveBlock(int first, int count);
    bool previewBlock(int first, int count);
    bool largeCode();
    bool backToLivePreview();
    // `live`: the live preview is on, and the catch-up is measured; else the
    // last keystroke's interval is as long as the others.
    bool largeKeystrokes(const char *field, QWidget &target, const std::function<void(int)> &type,
                         bool live = true);
    void breakdown();

    chazhaolan::Tfrmchazhaolan &window_;
    QWebEngineView &pane_;
    chazhaolan::LivePreview &live_;
    QLineEdit &button_;
    QPlainTextEdit &code_;
    QPushButton &preview_;

    bool windowPainted_ = false;
    int shown_ = 0;
    std::int64_t lastShown_ = 0;
    int loads_ = 0;
    std::int64_t lastLoad_ = 0;
    bool lastLoadOk_ = false;
    std::map<QString, Frame> frames_;
    std::vector<std::int64_t> paints_;
    QTimer heartbeat_;
    std::vector<std::int64_t> ticks_;
    // The GUI thread's CPU time at each tick.
    std::vector<std::int64_t> tickCpu_;

    std::vector<double> liveShown_, liveFrame_, liveCallback_;
    std::vector<double> previewLoaded_, previewFrame_;
};

bool Bench::liveBlock(int first, int count)
{
    button_.setFocus();
    button_.end(false);
    for (int i = first; i < first + count; ++i) {
        const int shownBefore = shown_;
        const std::int64_t start = realtimeNs();
        nextKeystroke(i);
        if (!waitUntil([&] { return shown_ > shownBefore; })) {
            std::fprintf(stderr, "live: change %d never shown\n", i);
            return false;
        }
        const std::int64_t shown = lastShown_;
        const Frame frame = frameOfNow();
        const bool valueOk = submitValue() == button_.text();
        std::printf("{\"program\":\"live\",\"sample\":\"live_change\",\"i\":%d,\"shown_ms\":%.2f,"
                    "\"callback_ms\":%.2f,\"token_ms\":%.2f,\"frame_ms\":%.2f,\"paint\":%s,"
                    "\"value_ok\":%s}\n",
                    i, ms(start, shown), ms(start, frame.callbackNs), ms(start, frame.arrivedNs),
                    ms(start, frameNs(frame)), frame.paintNs ? "true" : "false",
                    valueOk ? "true" : "false");
        if (!frame.ok || !valueOk) {
            std::fprintf(stderr, "live: change %d: frame %d, value '%s' in the field\n", i,
                         int(frame.ok), qPrintable(button_.text()));
            return false;
        }
        liveShown_.push_back(ms(start, shown));
        liveCallback_.push_back(ms(start, frame.callbackNs));
        liveFrame_.push_back(ms(start, frameNs(frame)));
        idle(30);
    }
    return true;
}

bool Bench::previewBlock(int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        const int loadsBefore = loads_;
        const std::int64_t start = realtimeNs();
        preview_.click();
        if (!waitUntil([&] { return loads_ > loadsBefore && pane_.url().isLocalFile(); }) ||
            !lastLoadOk_) {
            std::fprintf(stderr, "tiaoshi: click %d never loaded\n", i);
            return false;
        }
        const std::int64_t loaded = lastLoad_;
        const Frame frame = frameOfNow();
        std::printf("{\"program\":\"live\",\"sample\":\"tiaoshi_click\",\"i\":%d,\"loaded_ms\":%.2f,"
                    "\"callback_ms\":%.2f,\"token_ms\":%.2f,\"frame_ms\":%.2f,\"paint\":%s}\n",
                    i, ms(start, loaded), ms(start, frame.callbackNs), ms(start, frame.arrivedNs),
                    ms(start, frameNs(frame)), frame.paintNs ? "true" : "false");
        if (!frame.ok)
            return false;
        previewLoaded_.push_back(ms(start, loaded));
        previewFrame_.push_back(ms(start, frameNs(frame)));
        idle(30);
    }
    return true;
}

// Times the generator's steps of one update with the 1 MB custom code, each
// taken alone: reading the settings, making the page, encoding it as the
// pane is given it.
void Bench::breakdown()
{
    const auto timed = [](const char *step, int times, const std::function<void()> &work) {
        std::vector<double> values;
        for (int i = 0; i < times; ++i) {
            const std::int64_t start = realtimeNs();
            work();
            values.push_back(ms(start, realtimeNs()));
        }
        const Figure f = figureOf(values);
        std::printf("{\"program\":\"live\",\"step\":\"%s\",\"n\":%d,\"median\":%.2f,\"max\":%.2f}\n",
                    step, f.n, f.median, f.max);
        std::fflush(stdout);
    };

    chazhaolan::TSearchBoxSettings settings;
    std::optional<std::string> page;
    timed("memo_text", 5, [&] { (void)chazhaolan::memoText(code_); });
    timed("read_settings", 5, [&] { settings = window_.readSettings(); });
    timed("run_preview_command", 5, [&] {
        page = chazhaolan::runPreviewCommand(settings, chazhaolan::PreviewStep::PreviewPage).previewPage;
    });
    if (!page)
        return;
    std::printf("{\"program\":\"live\",\"page_bytes\":%zu}\n", page->size());
    timed("preview_file_bytes", 5, [&] { (void)chazhaolan::previewFileBytes(*page); });
}

bool Bench::largeKeystrokes(const char *field, QWidget &target, const std::function<void(int)> &type,
                            bool live)
{
    target.setFocus();
    waitUntil([] { return false; }, 500);
    ticks_.clear();
    tickCpu_.clear();
    heartbeat_.start();
    // A second without keystrokes: the floor of the gaps.
    waitUntil([] { return false; }, 1000);
    const std::int64_t idleEnd = realtimeNs();

    // The longest gap between ticks in [from, to) (the pair that spans
    // `from` counts: its blocking began before or at the keystroke), and the
    // GUI thread's CPU time in it: near the gap when the thread was working,
    // far below when it waited for a core.
    struct Block {
        double wallMs = 0, cpuMs = 0;
    };
    const auto longestBlock = [&](std::int64_t from, std::int64_t to) {
        Block longest;
        for (std::size_t t = 1; t < ticks_.size(); ++t)
            if (ticks_[t] > from && ticks_[t - 1] < to && ms(ticks_[t - 1], ticks_[t]) > longest.wallMs)
                longest = {ms(ticks_[t - 1], ticks_[t]), ms(tickCpu_[t - 1], tickCpu_[t])};
        return longest;
    };
    const Block idle = longestBlock(0, idleEnd);
    std::printf("{\"program\":\"live\",\"sample\":\"large_%s_idle\",\"longest_block_ms\":%.2f,"
                "\"cpu_ms\":%.2f}\n",
                field, idle.wallMs, idle.cpuMs);

    // Bursts of keystrokes every kKeystrokeMs; with the live preview on,
    // each burst is followed by its catch-up: from the last keystroke to the
    // frame that shows it.
    bool ok = true;
    int stroke = 0;
    std::vector<double> blocks, blockCpu, catchUps, handled, handledCpu;
    for (int burst = 0; burst < kBursts; ++burst) {
        std::vector<std::int64_t> strokes;
        const std::int64_t begin = realtimeNs();
        for (int i = 0; i < kBurstKeystrokes; ++i) {
            const std::int64_t due = begin + std::int64_t(i) * kKeystrokeMs * 1000000;
            waitUntil([&] { return realtimeNs() >= due; }, kKeystrokeMs * 10);
            strokes.push_back(realtimeNs());
            const std::int64_t cpu = threadCpuNs();
            type(stroke++);
            handled.push_back(us(strokes.back(), realtimeNs()));
            handledCpu.push_back(us(cpu, threadCpuNs()));
        }
        const std::int64_t last = strokes.back();
        const int shownBefore = shown_;
        std::int64_t end = last + std::int64_t(kKeystrokeMs) * 1000000;
        if (live) {
            const bool caughtUp = waitUntil([&] { return shown_ > shownBefore && lastShown_ >= last; });
            const std::int64_t shown = lastShown_;
            const Frame frame = caughtUp ? frameOfNow() : Frame{};
            std::printf("{\"program\":\"live\",\"sample\":\"large_%s_catch_up\",\"burst\":%d,"
                        "\"shown_ms\":%.1f,\"callback_ms\":%.1f,\"frame_ms\":%.1f,\"paint\":%s,"
                        "\"caught_up\":%s}\n",
                        field, burst, caughtUp ? ms(last, shown) : -1.0,
                        frame.ok ? ms(last, frame.callbackNs) : -1.0,
                        frame.ok ? ms(last, frameNs(frame)) : -1.0, frame.paintNs ? "true" : "false",
                        caughtUp && frame.ok ? "true" : "false");
            if (!caughtUp || !frame.ok) {
                ok = false;
                break;
            }
            catchUps.push_back(ms(last, frameNs(frame)));
            end = frameNs(frame);
        } else {
            waitUntil([&] { return realtimeNs() >= end; }, kKeystrokeMs * 10);
        }
        // Enough ticks after the last interval.
        waitUntil([] { return false; }, 50);
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const Block block = longestBlock(strokes[i], i + 1 < strokes.size() ? strokes[i + 1] : end);
            blocks.push_back(block.wallMs);
            blockCpu.push_back(block.cpuMs);
            std::printf("{\"program\":\"live\",\"sample\":\"large_%s_keystroke\",\"burst\":%d,\"i\":%zu,"
                        "\"longest_block_ms\":%.2f,\"cpu_ms\":%.2f}\n",
                        field, burst, i, block.wallMs, block.cpuMs);
        }
        // A pause between bursts, as between a user's words.
        waitUntil([] { return false; }, 300);
    }
    heartbeat_.stop();
    printSummary((std::string("large_") + field + "_block_ms").c_str(), blocks);
    printSummary((std::string("large_") + field + "_block_cpu_ms").c_str(), blockCpu);
    if (live) {
        printSummary((std::string("large_") + field + "_catch_up_ms").c_str(), catchUps);
    } else {
        printSummary((std::string("large_") + field + "_key_us").c_str(), handled);
        printSummary((std::string("large_") + field + "_key_cpu_us").c_str(), handledCpu);
    }
    return ok;
}

bool Bench::largeCode()
{
    // The custom code set at once, as a paste or an opened design would.
    const int shownBefore = shown_;
    const std::int64_t start = realtimeNs();
    code_.setPlainText(largeCustomCode(kLargeCodeBytes));
    const std::int64_t set = realtimeNs();
    if (!waitUntil([&] { return shown_ > shownBefore; }))
        return false;
    const Frame frame = frameOfNow();
    std::printf("{\"program\":\"live\",\"sample\":\"large_set\",\"set_text_ms\":%.1f,\"shown_ms\":%.1f,"
                "\"callback_ms\":%.1f,\"frame_ms\":%.1f}\n",
                ms(start, set), ms(start, lastShown_), ms(start, frame.callbackNs), ms(start, frameNs(frame)));
    breakdown();

    // The share of the toolkit and the rest of the window: the same typing,
    // in either field, with the live preview off.
    auto *liveEntry = window_.findChild<QAction *>(QStringLiteral("mnushishi"));
    liveEntry->trigger();
    largeKeystrokes("box_live_off", button_, [this](int i) {
        key(button_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }, false);
    code_.moveCursor(QTextCursor::End);
    largeKeystrokes("code_live_off", code_, [this](int i) {
        key(code_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }, false);
    liveEntry->trigger();
    {
        // The settings changed while off: shown again before the samples.
        const int shownBefore = shown_;
        key(button_, Qt::Key_Z, QStringLiteral("z"));
        if (!waitUntil([&] { return shown_ > shownBefore; }))
            return false;
        frameOfNow();
    }

    bool ok = largeKeystrokes("box", button_, [this](int i) {
        key(button_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    });
    const bool boxValueOk = submitValue() == button_.text();
    code_.moveCursor(QTextCursor::End);
    ok = largeKeystrokes("code", code_, [this](int i) {
        key(code_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }) && ok;
    // The end of the custom code as typed is in the page.
    // The typed characters end the custom code's last line.
    const QString tail = chazhaolan::memoText(code_).right(kBursts * kBurstKeystrokes);
    const auto found = evaluate(QStringLiteral("document.documentElement.outerHTML.indexOf(%1) >= 0")
                                    .arg(jsString(tail)));
    const bool codeValueOk = found && found->toBool();
    std::printf("{\"program\":\"live\",\"sample\":\"large_values\",\"box_ok\":%s,\"code_ok\":%s}\n",
                boxValueOk ? "true" : "false", codeValueOk ? "true" : "false");

    // The same page by a load instead of in place, for comparison.
    {
        live_.paneTakenOver();
        const int shownBefore = shown_;
        const std::int64_t start = realtimeNs();
        key(button_, Qt::Key_Z, QStringLiteral("z"));
        if (waitUntil([&] { return shown_ > shownBefore; })) {
            const std::int64_t shown = lastShown_;
            const Frame frame = frameOfNow();
            std::printf("{\"program\":\"live\",\"sample\":\"large_load\",\"shown_ms\":%.1f,"
                        "\"callback_ms\":%.1f,\"frame_ms\":%.1f}\n",
                        ms(start, shown), ms(start, frame.callbackNs), ms(start, frameNs(frame)));
        }
    }

    // The floor of the code field: the same text field alone, a window of
    // its own of the same size, font and text, with nothing listening to it
    // (no design, no preview, no kept session): what the toolkit itself
    // takes per key with the 1 MB text.
    {
        QPlainTextEdit alone;
        alone.setUndoRedoEnabled(false);
        alone.setFont(code_.font());
        alone.resize(code_.size());
        alone.setPlainText(code_.toPlainText());
        alone.show();
        waitUntil([] { return false; }, 300);
        alone.moveCursor(QTextCursor::End);
        largeKeystrokes("code_alone", alone, [this, &alone](int i) {
            key(alone, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
        }, false);
    }

    // The typing with the live preview off once more, the kept session no
    // longer told of changes (last: it is not told again).
    liveEntry->trigger();
    QObject::disconnect(window_.findChild<chazhaolan::DesignSession *>(), nullptr,
                        window_.findChild<chazhaolan::LastSession *>(), nullptr);
    largeKeystrokes("box_live_off_unkept", button_, [this](int i) {
        key(button_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }, false);
    code_.moveCursor(QTextCursor::End);
    largeKeystrokes("code_live_off_unkept", code_, [this](int i) {
        key(code_, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }, false);
    liveEntry->trigger();
    return ok && boxValueOk && codeValueOk;
}

bool Bench::backToLivePreview()
{
    // A change and its undoing: the settings as they were, the live page again.
    const int shownBefore = shown_;
    key(button_, Qt::Key_Z, QStringLiteral("z"));
    key(button_, Qt::Key_Backspace, QString());
    if (!waitUntil([&] { return shown_ > shownBefore; }))
        return false;
    frameOfNow();
    return true;
}

int Bench::run()
{
    // Ready: the window painted and the start page (built into the program)
    // finished.
    if (!waitUntil([&] { return windowPainted_ && loads_ > 0; })) {
        std::fprintf(stderr, "live: the window never became ready\n");
        return 1;
    }

    // The first change loads the live preview's page; the next ones update
    // it in place. Both kinds once before the samples.
    {
        const int shownBefore = shown_;
        const std::int64_t start = realtimeNs();
        button_.setFocus();
        button_.end(false);
        key(button_, Qt::Key_Z, QStringLiteral("z"));
        if (!waitUntil([&] { return shown_ > shownBefore; }))
            return 1;
        const Frame frame = frameOfNow();
        std::printf("{\"program\":\"live\",\"sample\":\"first_change_load\",\"shown_ms\":%.2f,"
                    "\"frame_ms\":%.2f}\n",
                    ms(start, lastShown_), ms(start, frameNs(frame)));
        key(button_, Qt::Key_Backspace, QString());
        waitUntil([&] { return shown_ > shownBefore + 1; });
        frameOfNow();
    }

    const int perBlock = kChanges / kBlocks;
    for (int block = 0; block < kBlocks; ++block) {
        // After 调试效果 the next change is a load again: not a sample.
        if (block > 0 && !backToLivePreview())
            return 1;
        if (!liveBlock(block * perBlock, perBlock) || !previewBlock(block * perBlock, perBlock))
            return 1;
    }
    printSummary("live_change_shown_ms", liveShown_);
    printSummary("live_change_callback_ms", liveCallback_);
    printSummary("live_change_frame_ms", liveFrame_);
    printSummary("tiaoshi_click_loaded_ms", previewLoaded_);
    printSummary("tiaoshi_click_frame_ms", previewFrame_);

    // Back to the live preview (a load), then the large custom code.
    if (!backToLivePreview())
        return 1;
    if (!largeCode()) {
        std::fprintf(stderr, "live: the 1 MB custom code did not catch up or was not shown\n");
        return 1;
    }
    std::printf("{\"program\":\"live\",\"paints\":%zu}\n", paints_.size());
    return 0;
}

} // namespace

int main(int, char *argv[])
{
    QTemporaryDir scratch;
    if (!chazhaolan::guibench::prepareBenchProcess(scratch))
        return 1;

    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setWindowIcon(chazhaolan::applicationIcon());

    chazhaolan::QtPlatformServices services;
    chazhaolan::Tfrmchazhaolan window(services);
    Bench bench(window);
    window.show();
    int result = 1;
    QTimer::singleShot(0, &window, [&] {
        result = bench.run();
        QCoreApplication::exit(result);
    });
    QApplication::exec();
    return result;
}
