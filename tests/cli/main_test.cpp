// SPDX-License-Identifier: MIT
// Runs the built chazhaolan-gen as its own process, to prove what main() hands
// to the streams and returns as the exit status.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chazhaolan/version.h"
#include "cli/cli.h"
#include "generator/generator.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/process.h"

namespace chazhaolan::cli {
namespace {

using test::ProcessResult;

ProcessResult runGen(const std::vector<std::string> &args, const test::ProcessOptions &options = {})
{
    return test::runProgram(CHAZHAOLAN_GEN_PATH, args, options);
}

TEST(CliExecutable, StreamsAndExitStatusOfEachOutcome)
{
    const ProcessResult success = runGen({"search-box"});
    EXPECT_EQ(success.exitStatus, 0);
    EXPECT_EQ(success.out, runPreviewCommand(TSearchBoxSettings{}, PreviewStep::SearchBoxMarkup).searchBoxMarkup);
    EXPECT_EQ(success.err, "");

    const ProcessResult failure = runGen({"--set", "edtwenbenkuan=b", "search-box"});
    EXPECT_EQ(failure.exitStatus, 1);
    EXPECT_EQ(failure.out, "");
    EXPECT_EQ(failure.err, "'b' is not a valid integer value\n");

    const ProcessResult usage = runGen({"bogus"});
    EXPECT_EQ(usage.exitStatus, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_TRUE(usage.err.starts_with("chazhaolan-gen: ")) << usage.err;

    const ProcessResult version = runGen({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "chazhaolan-gen " + std::string(chazhaolan::kVersion) + "\n");
}

// The program gets its arguments and opens its files as the user wrote them:
// Chinese, characters outside the BMP, quotes, backslashes, blanks, line
// ends, an empty argument. (On Windows they cross the wide command line and
// wide file names.) Each run gives what the same arguments give in-process.
TEST(CliExecutable, ArgumentsAndFileNamesArriveWhole)
{
    const test::TempDir dir;
    const std::string settings = dir.write("设置 😀.json", R"({"edtreci": "连衣裙|T恤"})");
    const std::string buffer = dir.write("缓冲区 😀.html", "<b>热搜</b>\r\n");
    const std::vector<std::string> cases[] = {
        {"--settings", settings, "hot-words"},
        {"--set", "edtreci=连衣裙|\"T恤\"|😀|a\\\"b\\|c d\\\\|\t", "hot-words"},
        {"--set", "mmozidingyi=<p title=\"x y\">横幅\r\n\r😀\n</p>", "--buffer", buffer, "combined-code"},
        {"--set", "edtgaodu=三十五", "preview-form"},
        {"--set", "edt名字=1", "search-box"},
        {"--set", "edtreci=a", ""},
    };
    for (const std::vector<std::string> &args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::ostringstream out;
        std::ostringstream err;
        const int status = runCli(args, out, err);
        const ProcessResult result = runGen(args);
        EXPECT_EQ(result.exitStatus, status);
        EXPECT_EQ(result.out, out.str());
        EXPECT_EQ(result.err, err.str());
    }
    EXPECT_EQ(runGen(cases[0]).out, R"(["连衣裙","T恤"])");
}

// Many designs through the program's own standard input and into a folder
// of a Chinese name: the same as in-process, CR LF line ends and all.
TEST(CliExecutable, ManyDesignsFromStandardInput)
{
    namespace fs = std::filesystem;
    const test::TempCurrentDir dir;
    const std::string lines = "{\"name\": \"店 一\", \"settings\": {\"edtreci\": \"连衣裙\"}}\r\n"
                              "{\"name\": \"二\", \"settings\": {\"edtgaodu\": \"x\"}, \"buffer\": \"a\\r\\nb\"}\r\n";
    const std::string input = dir.write("designs.jsonl", lines);
    const fs::path folder(u8"输出 1");
    // The files in the folder, and removes it.
    const auto takeFolder = [&folder] {
        std::vector<std::pair<std::string, std::string>> files;
        if (fs::exists(folder)) {
            for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
                const std::u8string name = entry.path().filename().u8string();
                files.emplace_back(std::string(name.begin(), name.end()), test::readFile(entry.path()));
            }
            std::sort(files.begin(), files.end());
            fs::remove_all(folder);
        }
        return files;
    };
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--json-lines", "search-box", "preview-page", "combined-code"},
          std::vector<std::string>{"--json-lines", "--output-dir", "输出 1", "search-box", "preview"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::istringstream in(lines);
        std::ostringstream out;
        std::ostringstream err;
        const int status = runCli(args, in, out, err);
        const auto files = takeFolder();
        const ProcessResult result = runGen(args, {.stdinPath = input});
        EXPECT_EQ(status, 1);
        EXPECT_EQ(result.exitStatus, status);
        EXPECT_EQ(result.out, out.str());
        EXPECT_EQ(result.err, err.str());
        EXPECT_EQ(takeFolder(), files);
    }
}

// Output that does not arrive is a failure, said on standard error, for
// each way the program writes: a full device where there is /dev/full, and on
// every system a standard output that takes no writes (a file opened for
// reading only).
TEST(CliExecutable, UnwritableOutputIsAFailureWithAMessage)
{
    const test::TempDir dir;
    std::vector<test::ProcessOptions> outputs = {{.stdoutPath = dir.write("read-only", ""), .stdoutReadOnly = true}};
    if (std::filesystem::exists("/dev/full"))
        outputs.push_back({.stdoutPath = "/dev/full"});
    const std::vector<std::string> cases[] = {{"preview-page"}, {"--version"}, {"--help"}};
    for (const test::ProcessOptions &output : outputs) {
        for (const std::vector<std::string> &args : cases) {
            SCOPED_TRACE(output.stdoutPath + " " + args[0]);
            const ProcessResult result = runGen(args, output);
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_EQ(result.err, "chazhaolan-gen: cannot write to standard output\n");
        }
    }
}

TEST(CliExecutable, HugeSettingsPassThroughWhole)
{
    // 10 MB of custom code, 100,000 hot words, a NUL and a character outside the BMP.
    TSearchBoxSettings settings;
    std::string json = "{\"mmozidingyi\": \"";
    settings.mmozidingyi.clear();
    while (settings.mmozidingyi.size() < 10'000'000)
        settings.mmozidingyi += "<img src=\"http://img.example/b.jpg\" alt=\"横幅\"/>\r\n";
    for (char c : settings.mmozidingyi) {
        if (c == '"')
            json += "\\\"";
        else if (c == '\r')
            json += "\\r";
        else if (c == '\n')
            json += "\\n";
        else
            json += c;
    }
    settings.edtreci.clear();
    json += "\", \"edtreci\": \"";
    for (int i = 0; i < 100'000; ++i) {
        const std::string word = (i ? "|热" : "热") + std::to_string(i);
        settings.edtreci += word;
        json += word;
    }
    settings.edtguanjianzi = std::string("a\0😀", 6);
    json += "\", \"edtguanjianzi\": \"a\\u0000😀\"}";

    const test::TempDir dir;
    const std::string file = dir.write("settings.json", json);
    const ProcessResult page = runGen({"--settings", file, "preview-page"});
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    EXPECT_EQ(page.out, runPreviewCommand(settings, PreviewStep::PreviewPage).previewPage);
}

// The golden files are what the program gives for the golden settings.
TEST(CliExecutable, GivesTheGoldenFilesForTheGoldenSettings)
{
    const std::string settings = test::testDataPath("golden/settings.json").string();
    const std::string buffer = test::testDataPath("golden/search-box.html").string();
    struct Case {
        std::vector<std::string> args;
        const char *golden;
    };
    const Case cases[] = {
        {{"--settings", settings, "search-box"}, "search-box.html"},
        {{"--settings", settings, "preview-page"}, "preview-page.html"},
        {{"--settings", settings, "--buffer", buffer, "combined-code"}, "combined-code.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const ProcessResult result = runGen(c.args);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.out, test::goldenFile(c.golden));
    }

    const test::TempCurrentDir dir;
    const ProcessResult preview = runGen({"--settings", settings, "preview"});
    EXPECT_EQ(preview.exitStatus, 0) << preview.err;
    EXPECT_EQ(preview.out, test::inCurrentDirectory("files.html"));
    EXPECT_EQ(test::readFile("files.html"), test::goldenFile("files.html"));
}

} // namespace
} // namespace chazhaolan::cli
