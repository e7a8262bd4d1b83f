// SPDX-License-Identifier: MIT
#pragma once

// What the two GUI benchmark programs measure, taken the same way in both:
// gui_window_bench (the main window) and gui_floor (a bare web view of the
// same size, the least that the toolkit itself costs).
//
// A run: the program builds its window and shows it; the start page load
// begins before the show, as the main window's FormCreate does. Once the window
// has painted and the start page (built into the program) has finished, the
// run times the preview: from the command to the pane's loadFinished for
// files.html. Then it prints one line of JSON and ends the event loop.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include <QObject>
#include <QString>

class QTemporaryDir;
class QWebEngineView;
class QWidget;

namespace chazhaolan::guibench {

// What every benchmark program does first, before its application object:
// the web engine's sandbox off when the program runs as root (the engine
// refuses to start otherwise), `scratch` as the current directory, and
// folders in it as the user's data and cache folders (XDG_DATA_HOME,
// XDG_CACHE_HOME), so a run leaves no last session nor preview file behind.
// False when the scratch directory cannot be had.
bool prepareBenchProcess(QTemporaryDir &scratch);

// CLOCK_REALTIME in nanoseconds.
std::int64_t realtimeNs();

// When this process was started, on CLOCK_REALTIME in nanoseconds: the
// environment variable CHAZHAOLAN_BENCH_START_NS where the caller took it just
// before starting the program (scripts/gui-bench does), otherwise the start
// time in /proc/self/stat (to 1/100 s).
std::int64_t processStartNs();

// Samples the resident memory of this process and all its descendants (the web
// engine's helper processes) every 20 ms on a thread of its own, and keeps the
// largest sum of VmRSS seen, with the number of processes at that moment.
class ProcessTreeMemory {
public:
    ProcessTreeMemory();
    ~ProcessTreeMemory();
    ProcessTreeMemory(const ProcessTreeMemory &) = delete;
    ProcessTreeMemory &operator=(const ProcessTreeMemory &) = delete;

    // Takes a last sample and stops the thread.
    void stop();

    std::int64_t peakKib() const { return peakKib_; }
    int processesAtPeak() const { return processesAtPeak_; }

private:
    void sample();

    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> peakKib_{0};
    std::atomic<int> processesAtPeak_{0};
    std::thread thread_;
};

// One run over `window` and its preview pane. `runPreview` starts the preview
// command; the preview is timed from just before that call.
class BenchRun : public QObject {
public:
    BenchRun(QString program, QWidget *window, QWebEngineView *pane,
             std::function<void()> runPreview);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startPreviewWhenReady();
    void paneLoadFinished(bool loaded);
    void finish(bool previewLoaded);

    QString program_;
    QWidget *window_;
    QWebEngineView *pane_;
    std::function<void()> runPreview_;
    ProcessTreeMemory memory_;

    std::int64_t start_ = 0;
    std::int64_t firstPaint_ = 0;
    std::int64_t startPageFinished_ = 0;
    bool startPageLoaded_ = false;
    std::int64_t previewStarted_ = 0;
};

} // namespace chazhaolan::guibench
