// SPDX-License-Identifier: MIT
// The Windows chazhaolan-gen.exe, run by wine, and the Linux chazhaolan-gen
// on the same settings and arguments: every command's standard output,
// standard error and exit status, and the bytes of files.html, are the same.
// Where the two systems must differ (the full path of files.html, the
// system's text in the create error) the test says exactly how.
//
//   same_bytes_test LINUX_GEN WINE WINDOWS_GEN_EXE [gtest options]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/process.h"

namespace chazhaolan {
namespace {

namespace fs = std::filesystem;

std::string linuxGen;
std::string wine;
std::string windowsGen;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::optional<std::string> file; // files.html after the run, when it is a file
    std::map<std::string, std::string> folder; // the files in the folder "out" after the run
};

// The folder many designs are written to.
const fs::path kOut = "out";

// Runs one of the two programs in the current directory, from which a
// files.html and an "out" of an earlier run have been removed; standard
// input reads the file `input` when one is named.
Outcome run(bool windows, const std::vector<std::string> &args, const std::string &input = {})
{
    if (fs::is_regular_file("files.html"))
        fs::remove("files.html");
    fs::remove_all(kOut);
    std::vector<std::string> programArgs = args;
    if (windows)
        programArgs.insert(programArgs.begin(), windowsGen);
    const test::ProcessResult result =
        test::runProgram(windows ? wine : linuxGen, programArgs, {.stdinPath = input});
    Outcome outcome{result.exitStatus, result.out, result.err, std::nullopt, {}};
    // The line of tests/windows/wine-retry saying that wine failed to run the
    // program and it ran again is not the program's: shown, not compared.
    const std::string note = outcome.err.substr(0, outcome.err.find('\n') + 1);
    if (windows && note.starts_with("wine: ") && note.ends_with(" ran again\n")) {
        std::cout << note;
        outcome.err.erase(0, note.size());
    }
    if (fs::is_regular_file("files.html"))
        outcome.file = test::readFile("files.html");
    if (fs::is_directory(kOut)) {
        for (const fs::directory_entry &entry : fs::directory_iterator(kOut))
            outcome.folder[entry.path().filename().string()] = test::readFile(entry.path());
    }
    return outcome;
}

// A Linux path as the Windows program sees it under wine: the root is drive
// Z:, the separator a backslash.
std::string asWineSees(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

// Text with every kind of line end, quotes, Chinese and a character outside
// the BMP.
const std::string kMixed = "<p class=\"横幅\" title='单'>连衣裙\r\n第二行\r第三行\n😀 &amp; \\\"</p>\r\n";

class SameBytes : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings as a JSON file: escapes for the line ends and quotes.
        const std::string settings =
            R"({"mmozidingyi": "<p class=\"横幅\">连衣裙\r\n第二行\r第三行\n😀 \\ end</p>",)"
            R"( "edtreci": "连衣裙|\"T恤\"|😀|a&b|\r\n换行", "edtguanjianzi": "搜 \"索\" 😀",)"
            R"( "edtdizhi": "https://店.example/https", "edtrecise": "#ff0000"})";
        dir_.write("settings.json", settings);
        dir_.write("设置 😀.json", R"({"edtreci": "中文名|😀"})");
        dir_.write("buffer.html", kMixed);
        dir_.write("broken.json", "{\"edtgaodu\": ");
        dir_.write("array.json", R"(["edtgaodu"])");
        dir_.write("gbk.html", "\xC8\xC8\xCB\xD1");
        fs::create_directory("designs 设计");
        dir_.write("designs 设计/默认 😀.json", "{}");
        dir_.write("designs 设计/settings.json", settings);
        dir_.write("designs 设计/设置 😀.chazhaolan.json", R"({"edtreci": "中文名|😀"})");
    }

    // Both programs with `args` (and standard input from the file `input`):
    // everything the user can see is the same.
    void expectSame(const std::vector<std::string> &args, const std::string &input = {})
    {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome onLinux = run(false, args, input);
        const Outcome onWindows = run(true, args, input);
        EXPECT_EQ(onWindows.status, onLinux.status);
        EXPECT_EQ(onWindows.out, onLinux.out);
        EXPECT_EQ(onWindows.err, onLinux.err);
        EXPECT_EQ(onWindows.file, onLinux.file);
        EXPECT_EQ(onWindows.folder, onLinux.folder);
    }

    test::TempCurrentDir dir_;
};

const char *const kCommands[] = {"geometry",     "hot-words",    "hot-word-strip", "preview-strip", "search-box",
                                 "preview-form", "preview-page", "combined-code"};

// Each command's text for each set of settings, in a few runs of many
// designs: a folder of design files, one file with every kind of argument,
// and JSON lines on standard input, as JSON lines and as files.
TEST_F(SameBytes, EveryCommandOnTheSameSettings)
{
    std::vector<std::string> everyCommand(std::begin(kCommands), std::end(kCommands));
    const auto withCommands = [&everyCommand](std::vector<std::string> args) {
        args.insert(args.end(), everyCommand.begin(), everyCommand.end());
        return args;
    };
    const std::vector<std::string> withEverything = {
        "--settings", "settings.json",                                            //
        "--set", "mmozidingyi=" + kMixed,                                         //
        "--set", "edtreci=热搜|\"引号\"|a\\\"b\\|c d\\\\|😀|\r\n|\r|\n|x y",       //
        "--set", "edtguanjianzi=\t前 \"后\" 😀 \\\\",                              //
        "--buffer", "buffer.html"};
    expectSame(withCommands({"--designs", "designs 设计"}));
    expectSame(withCommands({"--designs", "designs 设计", "--output-dir", kOut.string(), "preview"}));
    std::vector<std::string> oneDesign = withEverything;
    oneDesign.insert(oneDesign.end(), {"--output-dir", kOut.string(), "preview"});
    expectSame(withCommands(oneDesign));
    // Names that need care in a folder: blanks, Chinese, "..", separators, a clash.
    const std::string lines = dir_.write(
        "designs.jsonl",
        "{\"name\": \"../上 级\", \"settings\": {\"edtreci\": \"连衣裙\\r\\n\"}, \"buffer\": \"a\\nb\"}\r\n"
        "{\"name\": \"a\\\\b:c\", \"settings\": {\"edtgaodu\": \"三十五\"}}\n"
        "{\"name\": \"A/B:C\", \"commands\": [\"settings\"]}\n"
        "{\"name\": \"con\", \"settings\": {\"edtnope\": \"1\"}}\n");
    expectSame(withCommands({"--json-lines"}), lines);
    expectSame(withCommands({"--json-lines", "--output-dir", kOut.string()}), lines);
    expectSame({"search-box"});
    std::vector<std::string> single = withEverything;
    single.emplace_back("combined-code");
    expectSame(single);
    expectSame({"--help"});
    expectSame({"--version"});
}

TEST_F(SameBytes, EveryKindOfFailure)
{
    const std::vector<std::string> cases[] = {
        {"--set", "edtgaodu=三十五", "preview"},                   // not an integer: exit 1
        {"--set", "edtwenbenkuan=12 😀\r\n", "combined-code"},    // the same in the combined code
        {},                                                        // no command: exit 2
        {"bogus"},                                                 //
        {""},                                                      //
        {"search-box", "geometry"},                                //
        {"--frob", "search-box"},                                  //
        {"search-box", "--set"},                                   //
        {"--set", "edt名字\r\n\t=1", "search-box"},                 // unknown setting, control characters
        {"--set", "edtgaodu", "search-box"},                       //
        {"--buffer", "gbk.html", "combined-code"},                 // a file that cannot be used
        // Design files that cannot be used, among good ones, in one run.
        {"--settings", "missing.json", "--settings", "broken.json", "--settings", "array.json", //
         "--settings", "settings.json", "--settings", "settings.json", "search-box"},
    };
    for (const std::vector<std::string> &args : cases)
        expectSame(args);

    // A file in the output folder is not written over: the same message up
    // to the path's separator and the system's text.
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "Windows" : "Linux");
        fs::create_directories("kept");
        test::writeFile("kept/settings.search-box.html", "the user's own");
        const Outcome outcome = run(windows, {"--settings", "settings.json", "--output-dir", "kept", "search-box"});
        EXPECT_EQ(outcome.status, 1);
        const std::string start = "chazhaolan-gen: design 'settings': search-box: cannot write file 'kept";
        EXPECT_TRUE(outcome.err.starts_with(start)) << outcome.err;
        EXPECT_EQ(test::readFile("kept/settings.search-box.html"), "the user's own");
        std::cout << "file there already: " << outcome.err;
    }

    // A folder as the settings file: the same message up to the C runtime's
    // text for the error, which differs.
    const Outcome onLinux = run(false, {"--settings", ".", "search-box"});
    const Outcome onWindows = run(true, {"--settings", ".", "search-box"});
    const std::string start = "chazhaolan-gen: cannot read settings file '.': ";
    EXPECT_EQ(onLinux.err, start + "Is a directory\n");
    EXPECT_EQ(onWindows.err, start + "Permission denied\n");
    EXPECT_EQ(onWindows.status, 2);
    EXPECT_EQ(onLinux.status, 2);
}

TEST_F(SameBytes, PreviewFileAndItsLocation)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"preview"},
          std::vector<std::string>{"--settings", "settings.json", "--set", "mmozidingyi=" + kMixed, "preview"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome onLinux = run(false, args);
        const Outcome onWindows = run(true, args);
        ASSERT_EQ(onLinux.status, 0) << onLinux.err;
        EXPECT_EQ(onWindows.status, 0);
        EXPECT_EQ(onWindows.err, "");
        ASSERT_TRUE(onLinux.file.has_value());
        EXPECT_EQ(onWindows.file, onLinux.file);
        // The location: the same folder, in each system's form.
        EXPECT_EQ(onLinux.out, test::inCurrentDirectory("files.html"));
        EXPECT_EQ(onWindows.out, asWineSees(onLinux.out));
    }

    // A folder in the file's place: the same message up to the system's
    // text, the same status, nothing printed.
    fs::remove("files.html");
    fs::create_directory("files.html");
    const Outcome onLinux = run(false, {"preview"});
    const Outcome onWindows = run(true, {"preview"});
    const std::string linuxStart = "Cannot create file \"" + test::inCurrentDirectory("files.html") + "\". ";
    const std::string windowsStart = "Cannot create file \"" + asWineSees(test::inCurrentDirectory("files.html")) + "\". ";
    EXPECT_EQ(onLinux.err, linuxStart + "Is a directory\n");
    EXPECT_TRUE(onWindows.err.starts_with(windowsStart)) << onWindows.err;
    EXPECT_TRUE(onWindows.err.ends_with("\n")) << onWindows.err;
    EXPECT_GT(onWindows.err.size(), windowsStart.size() + 1) << "the system's text";
    EXPECT_NE(onWindows.err.substr(onWindows.err.size() - 2), ".\n");
    EXPECT_EQ(onWindows.status, 1);
    EXPECT_EQ(onLinux.status, 1);
    EXPECT_EQ(onWindows.out, "");
    EXPECT_EQ(onLinux.out, "");
    std::cout << "create error on Linux:   " << onLinux.err << "create error on Windows: " << onWindows.err;
}

} // namespace
} // namespace chazhaolan

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: same_bytes_test LINUX_GEN WINE WINDOWS_GEN_EXE [gtest options]\n");
        return 2;
    }
    // Absolute: each test runs in a temporary folder of its own.
    chazhaolan::linuxGen = std::filesystem::absolute(argv[1]).string();
    chazhaolan::wine = std::filesystem::absolute(argv[2]).string();
    chazhaolan::windowsGen = std::filesystem::absolute(argv[3]).string();
    return RUN_ALL_TESTS();
}
