// Runs the built chazhaolan-gen as its own process, to prove what main() hands
// to the streams and returns as the exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chazhaolan/version.h"
#include "generator/generator.h"
#include "tests/support/temp_dir.h"

// Starts the built program with posix_spawn and compares its exit status and output with what the
// generator library gives in this process. runExecutable sends the child's output to files, waits
// for it to end and only then reads them back into a ProcessResult. Runs that share a TempDir
// reuse the same two files, so they must follow one another. POSIX leaves the declaration of
// environ to the program; it is passed on so that the child gets the same environment.
extern char **environ;

namespace chazhaolan {
namespace {

struct ProcessResult {
    int status = -1; // the exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the executable with `args`, its standard output going to `stdoutPath`
// (a file in `dir` when empty) and its standard error to a file in `dir`.
ProcessResult runExecutable(const TempDir &dir, const std::vector<std::string> &args,
                            const std::string &stdoutPath = "")
{
    const std::string outPath = stdoutPath.empty() ? (dir.path() / "stdout").string() : stdoutPath;
    const std::string errPath = (dir.path() / "stderr").string();

    // By convention the first argument is the program's own path. The strings are copied because
    // posix_spawn takes pointers to non-const char, which args cannot give.
    std::vector<std::string> argvText = {CHAZHAOLAN_GEN_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into argvText, so that vector must neither change nor go away before the
    // spawn. The list has to end with a null pointer.
    std::vector<char *> argv;
    for (std::string &arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both files are opened in the child, as descriptors 1 and 2. O_TRUNC clears what an earlier
    // run in the same directory left, so a shorter output has no old tail. Files also take output
    // of any length without a reader, where an undrained pipe would fill up and block the child.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    ProcessResult result;
    // posix_spawn returns the error number itself. On failure there is no child to wait for, and
    // the result keeps its status of -1.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal has no exit status, so -1 stays and cannot be mistaken for one of
    // the program's own codes.
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    // Output sent to a path of the caller's is not read back: /dev/full, for one, yields zero
    // bytes without end.
    if (stdoutPath.empty())
        result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

TEST(CliExecutable, StreamsAndExitStatusOfEachOutcome)
{
    TempDir dir;

    const ProcessResult success = runExecutable(dir, {"search-box"});
    const TSearchBoxSettings defaults;
    // The expected markup is put together from the library's separate steps: geometry first, then
    // the hot word strip, then the search box that uses both.
    const TSearchBoxGeometry geometry = deriveGeometry(defaults);
    EXPECT_EQ(success.status, 0);
    EXPECT_EQ(success.out, buildSearchBoxMarkup(defaults, geometry, buildHotWordStrip(defaults).strip));
    EXPECT_EQ(success.err, "");

    const ProcessResult failure = runExecutable(dir, {"--set", "edtwenbenkuan=b", "search-box"});
    EXPECT_EQ(failure.status, 1);
    EXPECT_EQ(failure.out, "");
    EXPECT_EQ(failure.err, "'b' is not a valid integer value\n");

    const ProcessResult usage = runExecutable(dir, {"bogus"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_TRUE(usage.err.starts_with("chazhaolan-gen: ")) << usage.err;

    const ProcessResult version = runExecutable(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "chazhaolan-gen " + std::string(chazhaolan::kVersion) + "\n");
}

TEST(CliExecutable, FullOutputDeviceIsAFailure)
{
    TempDir dir;
    // Opening /dev/full succeeds and writing to it fails for lack of space, so the program must
    // check that its output really went out before it returns success.
    const ProcessResult full = runExecutable(dir, {"preview-page"}, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "chazhaolan-gen: cannot write to standard output\n");
}

TEST(CliExecutable, HugeSettingsPassThroughWhole)
{
    // 10 MB of custom code, 100,000 hot words, a NUL and a character outside the BMP.
    TSearchBoxSettings settings;
    // The settings are built twice side by side, raw in the fields and escaped in the JSON text;
    // each change to one needs its match in the other.
    std::string json = "{\"mmozidingyi\": \"";
    settings.mmozidingyi.clear();
    while (settings.mmozidingyi.size() < 10'000'000)
        settings.mmozidingyi += "<img src=\"http://img.example/b.jpg\" alt=\"横幅\"/>\r\n";
    // Only the quote, CR and LF in the repeated snippet need escaping; the UTF-8 bytes of the
    // Chinese text may stand in JSON as they are.
    for (char c : settings.mmozidingyi)
        json += c == '"' ? std::string("\\\"") : c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    settings.edtreci.clear();
    json += "\", \"edtreci\": \"";
    for (int i = 0; i < 100'000; ++i) {
        // The separator goes in front of every word but the first, giving 热0|热1|热2 with no empty
        // word at either end.
        const std::string word = (i ? "|热" : "热") + std::to_string(i);
        settings.edtreci += word;
        json += word;
    }
    // The length counts a, the NUL and the four bytes of the emoji, 1 + 1 + 4 = 6. Without it the
    // string would end at the NUL. A command line argument would end there too, so this value can
    // only arrive through the file.
    settings.edtguanjianzi = std::string("a\0😀", 6);
    json += "\", \"edtguanjianzi\": \"a\\u0000😀\"}";

    TempDir dir;
    const std::string file = dir.write("settings.json", json);
    const ProcessResult page = runExecutable(dir, {"--settings", file, "preview-page"});
    ASSERT_EQ(page.status, 0) << page.err;
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    EXPECT_EQ(page.out, buildPreviewPage(settings, geometry, buildHotWordStrip(settings).previewStrip));
}

} // namespace
} // namespace chazhaolan
