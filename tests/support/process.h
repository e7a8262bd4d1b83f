// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <vector>

// Running a program as a process of its own and seeing what it did.
namespace chazhaolan::test {

struct ProcessResult {
    int exitStatus = -1; // the exit status, or -1 when the process did not exit normally
    bool timedOut = false; // killed at the deadline
    std::string out;
    std::string err;
};

struct ProcessOptions {
    // When not empty, standard output goes to this file (e.g. /dev/full) and
    // `out` stays empty.
    std::string stdoutPath{};
    // The stdoutPath file, which must exist, is opened for reading only:
    // every write to standard output fails (where there is no /dev/full).
    bool stdoutReadOnly = false;
    // When not empty, standard input reads this file; otherwise it is empty.
    std::string stdinPath{};
    // How long the process may run before it is killed.
    std::chrono::milliseconds deadline{120'000};
};

// Runs `program` (a path) with `args`, standard input /dev/null or stdinPath, and
// captures its exit status, standard output and standard error. Throws
// std::runtime_error when the program cannot be started.
ProcessResult runProgram(const std::string &program, const std::vector<std::string> &args,
                         const ProcessOptions &options = {});

} // namespace chazhaolan::test
