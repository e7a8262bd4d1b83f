// SPDX-License-Identifier: MIT
#include "tests/scenarios/bytes_check.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/cli.h"

namespace chazhaolan::scenarios {

namespace {

// A file of this process's own in the system's temporary folder.
std::string ownFile(const char *what)
{
    // Drawn once per process, so that processes running side by side do not share names.
    static const unsigned run = std::random_device()();
    // Counts the calls, so each file gets its own name; atomic, so that holds across threads too.
    static std::atomic<int> count{0};
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("chazhaolan-scenarios-" + std::to_string(run) + "-" +
                                        std::to_string(++count) + "-" + what);
    return path.string();
}

} // namespace

// Writes both inputs to temporary files, runs the command line once for the code and once for the
// settings, and reports the first difference found.
std::string sameBytesAsTheCommandLine(const std::string &settingsFile, const std::string &searchBoxBuffer,
                                      const std::optional<std::string> &code, const std::string &designFile)
{
    const std::string settingsPath = ownFile("settings.json");
    const std::string bufferPath = ownFile("buffer.html");
    // Binary keeps the line ends as given, and the temporary stream is closed at the end of the
    // statement, before the program reads the file.
    std::ofstream(settingsPath, std::ios::binary) << settingsFile;
    std::ofstream(bufferPath, std::ios::binary) << searchBoxBuffer;
    std::string failure;
    // Replaces `out` with what the run printed. Error text is collected apart, so it cannot mix
    // into the bytes compared.
    const auto run = [&](const std::vector<std::string> &args, std::string &out) {
        std::ostringstream text;
        std::ostringstream err;
        const int status = cli::runCli(args, text, err);
        out = text.str();
        return status;
    };
    std::string made;
    const int codeStatus = run({"--settings", settingsPath, "--buffer", bufferPath, "combined-code"}, made);
    // A refusal is compared by exit status alone: where the core gave no code, any status but 0
    // will do.
    if (code && (codeStatus != 0 || made != *code))
        failure = "chazhaolan-gen's combined-code differs from 提取代码";
    else if (!code && codeStatus == 0)
        failure = "chazhaolan-gen makes a combined-code where 提取代码 refused";
    const int designStatus = run({"--settings", settingsPath, "settings"}, made);
    // An earlier failure is kept rather than overwritten by this one.
    if (failure.empty() && (designStatus != 0 || made != designFile))
        failure = "chazhaolan-gen's settings differ from the design file 设计另存为 writes";
    std::filesystem::remove(settingsPath);
    std::filesystem::remove(bufferPath);
    return failure;
}

} // namespace chazhaolan::scenarios
