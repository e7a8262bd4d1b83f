// SPDX-License-Identifier: MIT
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/files.h"

// Starts a program with posix_spawn, waits for it up to a deadline, and gives back its exit status
// and output. runProgram first describes the child's three standard streams in a SpawnActions
// object, then spawns the child and polls waitpid until it ends or is killed. The output files lie
// in a temporary directory that lives as long as the call, so they are read back after the wait
// and before the return.
extern char **environ;

namespace chazhaolan::test {

namespace {

// Closes the spawn actions on every way out.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions &) = delete;
    SpawnActions &operator=(const SpawnActions &) = delete;
    posix_spawn_file_actions_t *get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

ProcessResult runProgram(const std::string &program, const std::vector<std::string> &args,
                         const ProcessOptions &options)
{
    // Both streams go to files: no pipe to drain, whatever the amount.
    const TempDir capture;
    const std::string outPath =
        options.stdoutPath.empty() ? (capture.path() / "stdout").string() : options.stdoutPath;
    const std::string errPath = (capture.path() / "stderr").string();

    // argv points into these strings, so the vector must be complete before the first pointer is
    // taken: growing it later could move them.
    std::vector<std::string> argvText = {program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0,
                                     options.stdinPath.empty() ? "/dev/null" : options.stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, outPath.c_str(),
                                     options.stdoutReadOnly ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(actions.get(), 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH.
    const int spawned = posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));

    ProcessResult result;
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.deadline;
    for (;;) {
        // WNOHANG gives 0 while the child still runs, which leads on to the deadline check; an
        // interrupted call is simply tried again.
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            break;
        if (done == -1 && errno != EINTR)
            throw std::runtime_error("cannot wait for " + program + ": " + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so that no zombie stays behind.
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal fails WIFEXITED and keeps the status -1.
    if (!result.timedOut && WIFEXITED(wstatus))
        result.exitStatus = WEXITSTATUS(wstatus);
    if (options.stdoutPath.empty())
        result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

} // namespace chazhaolan::test
