// SPDX-License-Identifier: MIT
// One close request ends the program.
//
// Starts the real program on a 1366 x 768 display of its own (Xvfb), with a
// busy loop on every processor, in a fresh temporary current and home
// folder each run: a new user's first start on a busy machine. A while after
// the main window is first mapped (3 s unless told), the test sends
// WM_DELETE_WINDOW, the way a window manager does when the user clicks the
// close button, once, to the program's window that is viewable at that
// moment, and expects the program to end with status 0 within 5 seconds,
// having removed its own folder on its way out, and the window it closed
// must be the one first shown: a window destroyed and made anew after it was
// shown loses a request sent in between (see app/main.cpp). Only the
// program's own files go: a files.html of the user's in the folder it starts
// from and one in the cache folder that is not this run's stay. Every second
// run starts with a cache folder that cannot be made: the program says so on
// its error output and keeps its preview in a private temporary folder, gone
// too at the end. A failed run reports where the request went and what a
// second request does. Skips (77) when Xvfb is not installed.
//
// Usage: close_request_test PROGRAM [RUNS [DELAY_MS]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x11_windows.h"

namespace {

using chazhaolan::test::viewableWindowOf;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kExitLimit = 5s;
constexpr auto kShowLimit = 60s;
constexpr int kDefaultRuns = 20;
constexpr long kDefaultDelayMs = 3000;

std::optional<std::string> findInPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos)
            end = directories.size();
        const std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

long millisecondsSince(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A child process in a process group of its own, so that the web engine's
// helper processes go with it.
pid_t startProcess(const std::vector<std::string> &arguments, const std::string &directory,
                   const std::vector<std::pair<std::string, std::string>> &environment,
                   int keepOpen = -1, const char *output = nullptr)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    if (!directory.empty() && chdir(directory.c_str()) != 0)
        _exit(126);
    if (output != nullptr) {
        const int fd = open(output, O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
    }
    for (const auto &[name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen)
            close(fd);
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

void killGroup(pid_t pid)
{
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Starts Xvfb on a free display; returns its pid and the display's name.
std::optional<std::pair<pid_t, std::string>> startXvfb(const std::string &xvfb)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t pid =
        startProcess({xvfb, "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                      "1366x768x24", "-nolisten", "tcp", "-noreset"},
                     "", {}, pipeEnds[1]);
    close(pipeEnds[1]);
    std::string number;
    char c;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    if (number.empty()) {
        killGroup(pid);
        return std::nullopt;
    }
    return std::make_pair(pid, ":" + number);
}

int lastXError = 0;

int recordXError(Display *, XErrorEvent *error)
{
    lastXError = error->error_code;
    return 0;
}

// What a window manager sends when the user clicks the window's close button,
// sent as a separate client does it: a connection of its own for the one
// request. The XSync is part of sending: it returns once the server has read
// and carried out the request. A sender that only flushes and then closes
// its connection loses some requests on a busy machine, whatever the program
// does: an X server that sees the hang-up before it has read the request
// closes the connection and discards it (Xvfb 21.1 here), and the program is
// sent nothing. (With XFlush and close() of the connection's socket in place
// of XSync and XCloseDisplay, about half the runs here lose the request.)
void sendDeleteWindow(const char *displayName, Window window)
{
    Display *display = XOpenDisplay(displayName);
    if (display == nullptr) {
        std::fprintf(stderr, "close_request_test: cannot open display %s to send\n", displayName);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

// Waits up to `limit` for process pid to end; true, with its status, when it did.
bool endsWithin(pid_t pid, int &status, std::chrono::milliseconds limit)
{
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < limit) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::string contentsOf(const std::filesystem::path &file)
{
    std::ifstream stream(file);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// What is wrong with the files after a run with a cache folder; "" when
// nothing: the user's file and the other files.html kept, the run's own
// folder and its lock gone.
std::string ownFilesProblem(const std::filesystem::path &directory)
{
    const std::filesystem::path cache = directory / "cache" / "chazhaolan";
    if (contentsOf(directory / "files.html") != "the user's own file\n")
        return ", the user's files.html is gone";
    if (contentsOf(cache / "files.html") != "<html></html>\n")
        return ", a files.html not of this run is gone from the cache folder";
    for (const auto &entry : std::filesystem::directory_iterator(cache))
        if (entry.path().filename() != "files.html")
            return ", " + entry.path().filename().string() + " is left in the cache folder";
    return "";
}

// The same after a run whose cache folder could not be made: the user's file
// kept, one line on the error output naming the temporary folder used
// (chazhaolan-preview-XXXXXX), and that folder gone.
std::string unwritableCacheProblem(const std::filesystem::path &directory)
{
    if (contentsOf(directory / "files.html") != "the user's own file\n")
        return ", the user's files.html is gone";
    const std::string output = contentsOf(directory / "output");
    const std::string temporary = (directory / "tmp").string() + "/";
    const std::size_t at = output.find(temporary);
    if (at == std::string::npos)
        return ", no line on the error output names a folder in " + temporary + ": " + output;
    for (const auto &entry : std::filesystem::directory_iterator(directory / "tmp"))
        if (entry.path().filename().string().rfind("chazhaolan-preview-", 0) == 0)
            return ", the temporary folder " + entry.path().filename().string() + " is left";
    return "";
}

// One run; true when the program ended as it should.
bool runOnce(int run, const std::string &program, Display *display,
             std::chrono::milliseconds requestDelay)
{
    std::string directoryTemplate = (std::filesystem::temp_directory_path() /
                                     "chazhaolan-close-XXXXXX").string();
    if (mkdtemp(directoryTemplate.data()) == nullptr) {
        std::perror("close_request_test: mkdtemp");
        return false;
    }
    // A files.html of the user's where the program starts, and one in the
    // cache folder that is not this run's (an earlier version's, or another
    // run's), both to be kept. With an unwritable cache the cache folder's
    // place is taken by a file, and temporary folders go to a folder of the
    // test's own.
    const bool unwritableCache = run % 2 == 0;
    const std::filesystem::path directory = directoryTemplate;
    const std::filesystem::path cache = directory / "cache" / "chazhaolan";
    const std::filesystem::path temporary = directory / "tmp";
    const std::filesystem::path output = directory / "output";
    std::filesystem::create_directories(temporary);
    if (unwritableCache) {
        std::ofstream(directory / "cache") << "not a folder\n";
    } else {
        std::filesystem::create_directories(cache);
        std::ofstream(cache / "files.html") << "<html></html>\n";
    }
    std::ofstream(directory / "files.html") << "the user's own file\n";
    std::ofstream(output).flush();

    const Clock::time_point start = Clock::now();
    const pid_t pid = startProcess({program}, directory.string(),
                                   {{"DISPLAY", DisplayString(display)}, {"QT_QPA_PLATFORM", "xcb"},
                                    {"XDG_CACHE_HOME", (directory / "cache").string()},
                                    {"HOME", directory.string()},
                                    {"TMPDIR", temporary.string()}},
                                   -1, output.c_str());
    bool passed = false;
    std::string outcome;
    int status = 0;
    bool ended = false;

    // The request goes out a while after the window first appears, to the
    // program's window that is viewable at that moment, as a user's click would.
    std::optional<Window> window;
    std::optional<Window> firstWindow;
    long shownAfter = 0;
    Clock::time_point requestAt{};
    while (Clock::now() - start < kShowLimit) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        window = viewableWindowOf(display, pid);
        if (window && !firstWindow) {
            firstWindow = window;
            shownAfter = millisecondsSince(start);
            requestAt = Clock::now() + requestDelay;
        }
        if (window && Clock::now() >= requestAt)
            break;
        std::this_thread::sleep_for(2ms);
    }
    if (!window || ended) {
        outcome = ended ? "ended before its window was shown" : "its window was never shown";
    } else {
        lastXError = 0;
        sendDeleteWindow(DisplayString(display), *window);
        const int sendError = lastXError;
        const Clock::time_point sent = Clock::now();
        ended = endsWithin(pid, status, kExitLimit);
        const char *replaced = *window == *firstWindow ? "" : ", a window other than the first";
        char text[512];
        if (!ended) {
            // Where the request went, and whether a second one gets through.
            const std::optional<Window> now = viewableWindowOf(display, pid);
            XWindowAttributes attributes;
            lastXError = 0;
            const bool exists = XGetWindowAttributes(display, *window, &attributes) && lastXError == 0;
            bool secondEnded = false;
            if (now) {
                sendDeleteWindow(DisplayString(display), *now);
                secondEnded = ended = endsWithin(pid, status, kExitLimit);
            }
            std::snprintf(text, sizeof text,
                          "still running 5 s after the request to window 0x%lx (first shown 0x%lx "
                          "after %ld ms%s%s); that window %s; its viewable window is now 0x%lx; "
                          "a second request %s",
                          *window, *firstWindow, shownAfter, replaced,
                          sendError ? ", X error on sending" : "",
                          exists ? "still exists" : "is gone", now ? *now : 0ul,
                          !now ? "was not sent" : secondEnded ? "ended it" : "was lost too");
        } else {
            const std::string problem = unwritableCache ? unwritableCacheProblem(directory)
                                                        : ownFilesProblem(directory);
            // A window made anew after it was shown is a click lost in
            // between, even when this request came after it.
            passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && problem.empty() &&
                     *replaced == '\0';
            std::snprintf(text, sizeof text,
                          "shown after %ld ms%s%s, ended %ld ms after the request, status %d%s",
                          shownAfter, replaced, unwritableCache ? " (no cache folder)" : "",
                          millisecondsSince(sent),
                          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                          problem.c_str());
        }
        outcome = text;
    }
    // The program's group, whatever is left of it: helper processes, or the
    // program itself when it did not end.
    kill(-pid, SIGKILL);
    if (!ended)
        waitpid(pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    std::printf("run %2d: %s: %s\n", run, passed ? "ok" : "FAILED", outcome.c_str());
    std::fflush(stdout);
    return passed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: close_request_test PROGRAM [RUNS]\n", stderr);
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::atoi(argv[2]) : kDefaultRuns;
    const std::chrono::milliseconds requestDelay(argc > 3 ? std::atol(argv[3]) : kDefaultDelayMs);

    const std::optional<std::string> xvfb = findInPath("Xvfb");
    if (!xvfb) {
        std::puts("SKIP: Xvfb is not installed");
        return 77;
    }
    XSetErrorHandler(recordXError);
    const auto server = startXvfb(*xvfb);
    if (!server) {
        std::fputs("close_request_test: Xvfb did not start\n", stderr);
        return 1;
    }
    // A busy loop on every processor: the program starts under full load.
    std::vector<pid_t> busy;
    for (long i = 0, n = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)); i < n; ++i)
        busy.push_back(startProcess({"/bin/sh", "-c", "while :; do :; done"}, "", {}));

    // One connection throughout, and a server that does not reset when the
    // last client leaves.
    Display *display = XOpenDisplay(server->second.c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "close_request_test: cannot open display %s\n",
                     server->second.c_str());
        for (const pid_t loop : busy)
            killGroup(loop);
        killGroup(server->first);
        return 1;
    }

    const Clock::time_point start = Clock::now();
    int ended = 0;
    for (int run = 1; run <= runs; ++run)
        ended += runOnce(run, program, display, requestDelay) ? 1 : 0;

    XCloseDisplay(display);
    for (const pid_t loop : busy)
        killGroup(loop);
    killGroup(server->first);
    std::printf("%d of %d programs ended on one close request (%ld ms)\n", ended, runs,
                millisecondsSince(start));
    return ended == runs ? 0 : 1;
}
