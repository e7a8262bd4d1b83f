// SPDX-License-Identifier: MIT
#include "bench/gui/gui_bench.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include "generator/preview_file.h"

namespace chazhaolan::guibench {

namespace {

// How long a run may take before the program gives up (a box that waits for
// the user would stop it for good).
constexpr int kRunLimitMs = 120000;

std::int64_t clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string readFile(const std::string &name)
{
    std::ifstream file(name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value in kB of the line "`key`: ... kB" of /proc/<pid>/status; 0 when
// the process is gone.
std::int64_t statusKib(const std::string &pid, std::string_view key)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == ':')
            return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return 0;
}

// `pid` and every process below it. A child is listed under the thread that
// started it, so every thread's list is read.
void collectProcessTree(const std::string &pid, std::vector<std::string> &tree)
{
    tree.push_back(pid);
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
        std::istringstream children(readFile(task.path().string() + "/children"));
        std::string child;
        while (children >> child)
            collectProcessTree(child, tree);
    }
}

double milliseconds(std::int64_t from, std::int64_t to)
{
    return double(to - from) / 1e6;
}

} // namespace

bool prepareBenchProcess(QTemporaryDir &scratch)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!scratch.isValid())
        return false;
    // The user's data and cache folders are left alone: the last session
    // and the preview file go to folders of the scratch directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    return QDir::setCurrent(scratch.path());
}

std::int64_t realtimeNs()
{
    return clockNs(CLOCK_REALTIME);
}

std::int64_t processStartNs()
{
    if (const char *given = std::getenv("CHAZHAOLAN_BENCH_START_NS"); given && *given)
        return std::strtoll(given, nullptr, 10);

    // Field 22, the start in clock ticks after boot, is the 20th after the
    // closing parenthesis of the command name.
    const std::string stat = readFile("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 0; i < 20; ++i)
        fields >> field;
    const std::int64_t ticks = std::strtoll(field.c_str(), nullptr, 10);
    const std::int64_t sinceBootNs = ticks * (1000000000 / sysconf(_SC_CLK_TCK));
    return realtimeNs() - (clockNs(CLOCK_BOOTTIME) - sinceBootNs);
}

ProcessTreeMemory::ProcessTreeMemory()
    : thread_([this] {
          while (!stopping_) {
              sample();
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
      })
{
}

ProcessTreeMemory::~ProcessTreeMemory()
{
    if (thread_.joinable())
        stop();
}

void ProcessTreeMemory::stop()
{
    stopping_ = true;
    thread_.join();
    sample();
}

void ProcessTreeMemory::sample()
{
    std::vector<std::string> tree;
    collectProcessTree(std::to_string(getpid()), tree);
    std::int64_t sum = 0;
    for (const std::string &pid : tree)
        sum += statusKib(pid, "VmRSS");
    if (sum > peakKib_) {
        peakKib_ = sum;
        processesAtPeak_ = int(tree.size());
    }
}

BenchRun::BenchRun(QString program, QWidget *window, QWebEngineView *pane,
                   std::function<void()> runPreview)
    : program_(std::move(program))
    , window_(window)
    , pane_(pane)
    , runPreview_(std::move(runPreview))
    , start_(processStartNs())
{
    qApp->installEventFilter(this);
    connect(pane_, &QWebEngineView::loadFinished, this, &BenchRun::paneLoadFinished);
    QTimer::singleShot(kRunLimitMs, this, [this] {
        std::fprintf(stderr, "%s: no result after %d s\n", qPrintable(program_), kRunLimitMs / 1000);
        QCoreApplication::exit(1);
    });
}

bool BenchRun::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint event of the window or of any widget in it: the moment
    // Qt starts drawing the window's first frame.
    if (event->type() == QEvent::Paint && firstPaint_ == 0 && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == window_) {
        firstPaint_ = realtimeNs();
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &BenchRun::startPreviewWhenReady, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void BenchRun::paneLoadFinished(bool loaded)
{
    if (startPageFinished_ == 0) {
        startPageFinished_ = realtimeNs();
        startPageLoaded_ = loaded;
        QMetaObject::invokeMethod(this, &BenchRun::startPreviewWhenReady, Qt::QueuedConnection);
        return;
    }
    if (previewStarted_ != 0 && pane_->url().isLocalFile())
        finish(loaded);
}

void BenchRun::startPreviewWhenReady()
{
    if (firstPaint_ == 0 || startPageFinished_ == 0 || previewStarted_ != 0)
        return;
    previewStarted_ = realtimeNs();
    runPreview_();
}

void BenchRun::finish(bool previewLoaded)
{
    const std::int64_t previewFinished = realtimeNs();
    memory_.stop();
    const std::int64_t ownPeakKib = statusKib(std::to_string(getpid()), "VmHWM");
    const QString previewFile = QString::fromUtf8(kPreviewFileName.data(), kPreviewFileName.size());

    std::printf("{\"program\":\"%s\",\"start_to_first_paint_ms\":%.1f,\"preview_ms\":%.1f,"
                "\"preview_loaded\":%s,\"start_page_ms\":%.1f,\"start_page_loaded\":%s,"
                "\"vm_hwm_kib\":%lld,\"tree_peak_rss_kib\":%lld,\"tree_processes\":%d,"
                "\"window\":\"%dx%d\",\"preview_bytes\":%lld}\n",
                qPrintable(program_), milliseconds(start_, firstPaint_),
                milliseconds(previewStarted_, previewFinished), previewLoaded ? "true" : "false",
                milliseconds(start_, startPageFinished_), startPageLoaded_ ? "true" : "false",
                static_cast<long long>(ownPeakKib), static_cast<long long>(memory_.peakKib()),
                memory_.processesAtPeak(), window_->width(), window_->height(),
                static_cast<long long>(QFileInfo(previewFile).size()));
    std::fflush(stdout);
    QCoreApplication::exit(previewLoaded ? 0 : 1);
}

} // namespace chazhaolan::guibench
