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
};

// Runs one of the two programs in the current directory, from which a
// files.html of an earlier run has been removed.
Outcome run(bool windows, const std::vector<std::string> &args)
{
    if (fs::is_regular_file("files.html"))
        fs::remove("files.html");
    std::vector<std::string> programArgs = args;
    if (windows)
        programArgs.insert(programArgs.begin(), windowsGen);
    const test::ProcessResult result = test::runProgram(windows ? wine : linuxGen, programArgs);
    Outcome outcome{result.exitStatus, result.out, result.err, std::nullopt};
    // The line of tests/windows/wine-retry saying that wine failed to run the
    // program and it ran again is not the program's: shown, not compared.
    const std::string note = outcome.err.substr(0, outcome.err.find('\n') + 1);
    if (windows && note.starts_with("wine: ") && note.ends_with(" ran again\n")) {
        std::cout << note;
        outcome.err.erase(0, note.size());
    }
    if (fs::is_regular_file("files.html"))
        outcome.file = test::readFile("files.html");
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
    }

    // Both programs with `args`: everything the user can see is the same.
    void expectSame(const std::vector<std::string> &args)
    {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome onLinux = run(false, args);
        const Outcome onWindows = run(true, args);
        EXPECT_EQ(onWindows.status, onLinux.status);
        EXPECT_EQ(onWindows.out, onLinux.out);
        EXPECT_EQ(onWindows.err, onLinux.err);
        EXPECT_EQ(onWindows.file, onLinux.file);
    }

    test::TempCurrentDir dir_;
};

const char *const kCommands[] = {"geometry",     "hot-words",    "hot-word-strip", "preview-strip", "search-box",
                                 "preview-form", "preview-page", "combined-code"};

TEST_F(SameBytes, EveryCommandOnTheSameSettings)
{
    const std::vector<std::string> withEverything = {
        "--settings", "settings.json",                                            //
        "--set", "mmozidingyi=" + kMixed,                                         //
        "--set", "edtreci=热搜|\"引号\"|a\\\"b\\|c d\\\\|😀|\r\n|\r|\n|x y",       //
        "--set", "edtguanjianzi=\t前 \"后\" 😀 \\\\",                              //
        "--buffer", "buffer.html"};
    for (const char *command : kCommands) {
        expectSame({command});
        std::vector<std::string> args = withEverything;
        args.emplace_back(command);
        expectSame(args);
        expectSame({"--settings", "settings.json", command});
    }
    expectSame({"--settings", "设置 😀.json", "hot-words"});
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
        {"--settings", "missing.json", "search-box"},              // files that cannot be used
        {"--settings", "broken.json", "search-box"},               //
        {"--settings", "array.json", "search-box"},                //
        {"--buffer", "gbk.html", "combined-code"},                 //
        {"--settings", "settings.json", "--settings", "settings.json", "search-box"},
    };
    for (const std::vector<std::string> &args : cases)
        expectSame(args);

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
