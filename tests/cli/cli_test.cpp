// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/cli.h"
#include "chazhaolan/version.h"
#include "generator/design_file.h"
#include "generator/generator.h"
#include "tests/cli/cli_run.h"
#include "tests/support/files.h"

namespace chazhaolan::cli {
namespace {

using test::readFile;
using test::TempCurrentDir;
using test::TempDir;

// Runs the command line inside the test process and checks exit status, standard output and
// standard error. Expected texts mostly come from expectedTexts, which calls the generator's
// commands with a settings object; a test gives run the same settings as arguments and compares
// the two. What that list leaves out, such as geometry, hot-words and the help, is checked against
// literals or library values. CliFiles adds a directory for settings and buffer files, and
// CliPreview a current directory for the file that preview writes. Failing commands and usage
// errors are kept apart by their status and the form of their message.
TEST(CliCommands, PrintEachTextOfTheDefaultsExactly)
{
    // The runs below pass no --buffer, so a match for combined-code also shows that the command
    // line falls back to this same buffer text, CR LF included.
    for (const ExpectedText &expected : expectedTexts(TSearchBoxSettings{}, "mmosousuo\r\n")) {
        SCOPED_TRACE(expected.command);
        const CliResult result = run({expected.command});
        EXPECT_EQ(result.status, kExitSuccess);
        EXPECT_EQ(result.out, expected.text);
        EXPECT_EQ(result.err, "");
    }

    // expectedTexts does not cover geometry and hot-words, so their JSON is spelled out here;
    // nothing follows the closing bracket, not even a line end.
    EXPECT_EQ(run({"geometry"}).out,
              R"({"boxWidth":275,"boxLift":155,"boxRight":0,"keywordWidthCopy":200,"keywordWidthPreview":200})");
    EXPECT_EQ(run({"hot-words"}).out, R"(["百变画廊","整店横幅","妙笔88"])");
    const std::string combined = run({"combined-code"}).out;
    // The buffer keeps its own line end in front of the two closing tags, and no line end is added
    // after them.
    EXPECT_TRUE(combined.ends_with("mmosousuo\r\n</div></div>")) << combined;
}

TEST(CliCommands, PreviewTextsUseTheNormalisedAddressAndCombinedCodeKeepsItsInputs)
{
    TSearchBoxSettings settings;
    settings.edtdizhi = "https://shop.example/https";
    settings.edtdingbianju = "200"; // a negative lift: "top:--45px"
    settings.mmozidingyi = "<p>https://banner</p>\n";

    // The values are taken from settings so that the run and the expected texts cannot drift
    // apart. A further field set above needs its own --set pair here, or the two sides describe
    // different settings.
    std::vector<std::string> args = {"--set", "edtdizhi=" + settings.edtdizhi,           //
                                     "--set", "edtdingbianju=" + settings.edtdingbianju, //
                                     "--set", "mmozidingyi=" + settings.mmozidingyi};

    for (const ExpectedText &expected : expectedTexts(settings, "mmosousuo\r\n")) {
        SCOPED_TRACE(expected.command);
        // The command goes onto a copy because args serves every round of the loop, and a second
        // command name on one line is a usage error.
        std::vector<std::string> commandArgs = args;
        commandArgs.push_back(expected.command);
        const CliResult result = run(commandArgs);
        EXPECT_EQ(result.status, kExitSuccess);
        EXPECT_EQ(result.out, expected.text);
    }
    EXPECT_NE(run({"--set", "edtdizhi=https://x", "search-box"}).out.find("action=\"http://x/search.htm"),
              std::string::npos);

    args.push_back("geometry");
    // The 200 given for edtdingbianju takes boxLift from its default 155 down to 155 - 200 = -45,
    // while the other four numbers stay as they were.
    EXPECT_EQ(run(args).out,
              R"({"boxWidth":275,"boxLift":-45,"boxRight":0,"keywordWidthCopy":200,"keywordWidthPreview":200})");
}

// Each command reads the integer settings its command reads, in the same
// order: search-box is built before the height is read, combined-code and
// geometry never read the height, hot-words reads nothing but the hot words.
TEST(CliCommands, FailWhereTheirCommandFails)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // A failing command prints the generator's message as it is, without the "chazhaolan-gen: "
    // prefix that usage errors carry.
    const std::string notAnInteger = " is not a valid integer value\n";
    // Each bad value is quoted in the message, so the quoted text tells which setting was read
    // first: with edtanniukuan=a and edtwenbenkuan=b both bad, 'b' is reported. An empty value is
    // refused instead of falling back to the default, and the trailing blank in '12 ' is refused
    // too. The success rows pair a bad value with a command that does not convert it.
    const Case cases[] = {
        {{"--set", "edtwenbenkuan=b", "search-box"}, kExitFailure, "'b'" + notAnInteger},
        {{"--set", "edtwenbenkuan=", "hot-word-strip"}, kExitFailure, "''" + notAnInteger},
        {{"--set", "edtzidingyigao=12 ", "preview-strip"}, kExitFailure, "'12 '" + notAnInteger},
        {{"--set", "edtanniukuan=a", "--set", "edtwenbenkuan=b", "combined-code"}, kExitFailure,
         "'b'" + notAnInteger},
        {{"--set", "edtyoubianju=z", "geometry"}, kExitFailure, "'z'" + notAnInteger},
        {{"--set", "edtgaodu=35px", "preview-form"}, kExitFailure, "'35px'" + notAnInteger},
        {{"--set", "edtgaodu=35px", "preview-page"}, kExitFailure, "'35px'" + notAnInteger},
        {{"--set", "edtgaodu=35px", "search-box"}, kExitSuccess, ""},
        {{"--set", "edtgaodu=35px", "hot-word-strip"}, kExitSuccess, ""},
        {{"--set", "edtgaodu=35px", "combined-code"}, kExitSuccess, ""},
        {{"--set", "edtgaodu=35px", "geometry"}, kExitSuccess, ""},
        {{"--set", "edtwenbenkuan=b", "hot-words"}, kExitSuccess, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        // A failure must leave standard output empty, so no part of a text may be written before
        // the whole of it has been built.
        if (c.status != kExitSuccess) {
            EXPECT_EQ(result.out, "");
        } else {
            EXPECT_NE(result.out, "");
        }
    }
    // search-box copies the height as text and adds its own unit, so 35px comes out as 35pxpx
    // instead of being rejected.
    EXPECT_NE(run({"--set", "edtgaodu=35px", "search-box"}).out.find("height:35pxpx;"), std::string::npos);
}

TEST(CliCommands, HelpAndVersionGoToStandardOutput)
{
    // --help wins over an unknown command before it and an unknown option after it, so neither may
    // be reported before the whole line has been searched for --help.
    const CliResult help = run({"no-such-command", "--help", "--frobnicate"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: chazhaolan-gen ")) << help.out;
    // The line start and two blanks tie the match to the command list, and the blank after the
    // name keeps "preview" from being satisfied by "preview-strip".
    for (const char *command : {"geometry", "hot-words", "hot-word-strip", "preview-strip", "search-box",
                                "preview-form", "preview-page", "combined-code", "preview", "settings"})
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    // The names come from kSettings, so a setting added to that table without a mention in the
    // help fails here.
    for (const SettingInfo &field : kSettings)
        EXPECT_NE(help.out.find(" " + std::string(field.name)), std::string::npos) << field.name;

    // --version likewise takes over from a valid command: only the version line is printed and no
    // markup.
    const CliResult version = run({"search-box", "--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    EXPECT_EQ(version.out, "chazhaolan-gen " + std::string(chazhaolan::kVersion) + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CliCommands, OutputThatCannotBeWrittenIsAFailure)
{
    // Without a stream buffer the stream has its bad bit set from construction and every write
    // fails, so runCli can only notice by looking at the stream's state.
    std::ostream broken(nullptr); // a stream that accepts nothing
    std::ostringstream err;
    EXPECT_EQ(runCli({"search-box"}, broken, err), kExitFailure);
    EXPECT_EQ(err.str(), "chazhaolan-gen: cannot write to standard output\n");
}

// Holds the directory for the files a test writes; the framework builds a new fixture for each
// test, so file names may repeat between tests.
class CliFiles : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(CliFiles, UsageErrorsAreOneLineAndExitTwo)
{
    const std::string good = dir.write("good.json", R"({"edtgaodu": "40"})");
    const std::string missing = (dir.path() / "missing.json").string();
    struct Case {
        std::vector<std::string> args;
        std::string mentions; // a piece of the message that names the fault
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"bogus"}, "'bogus'"},
        {{"search-box", "geometry"}, "'geometry'"},
        {{"--frob", "search-box"}, "'--frob'"},
        {{"search-box", "--set"}, "--set"},
        {{"search-box", "--settings"}, "--settings"},
        {{"search-box", "--buffer"}, "--buffer"},
        {{"--set", "edtgaodu", "search-box"}, "'edtgaodu'"},
        {{"--set", "edtnope=1", "search-box"}, "'edtnope'"},
        {{"--set", "EDTGAODU=1", "search-box"}, "'EDTGAODU'"},
        {{"--set", "edtreci=a\nb\xFF", "hot-words"}, "'a\\x0Ab\\xFF'"},
        {{"--buffer", good, "--buffer", good, "combined-code"}, "more than once"},
        {{"--settings", missing, "search-box"}, "missing.json"},
        {{"--settings", dir.path().string(), "search-box"}, dir.path().string()},
        {{"--settings", dir.write("broken.json", "{\"edtgaodu\": "), "search-box"}, "broken.json"},
        {{"--settings", dir.write("trailing.json", "{} {}"), "search-box"}, "trailing.json"},
        {{"--settings", dir.write("array.json", R"(["edtgaodu"])"), "search-box"}, "array.json"},
        {{"--settings", dir.write("number.json", R"({"edtgaodu": 35})"), "search-box"}, "'edtgaodu'"},
        {{"--settings", dir.write("null.json", R"({"edtgaodu": null})"), "search-box"}, "'edtgaodu'"},
        {{"--settings", dir.write("name.json", R"({"edtheight": "35"})"), "search-box"}, "'edtheight'"},
        {{"--settings", dir.write("latin1.json", "{\"edtreci\": \"caf\xE9\"}"), "hot-words"}, "latin1.json"},
        {{"--buffer", missing, "combined-code"}, "missing.json"},
        {{"--buffer", dir.write("gbk.html", "\xC8\xC8\xCB\xD1"), "combined-code"}, "gbk.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = run(c.args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("chazhaolan-gen: ")) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.ends_with("\n")) << result.err;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    }
}

// The settings command prints a design file; read back with --settings it
// gives every command the same text as the settings it was printed from.
TEST_F(CliFiles, SettingsCommandReadsBackAsTheSameSettings)
{
    // The file sets edtgaodu and edtreci, and the --set for edtreci below replaces the second; the
    // printed design must therefore hold the merged result, with 40 from the file and the hot
    // words from the argument.
    const std::string base = dir.write("base.json", R"({"edtgaodu": "40", "edtreci": "文件|词"})");
    const std::vector<std::string> args = {
        "--settings", base,                                                  //
        "--set", "edtguanjianzi=\"引号\" \\ 妙笔",                            //
        "--set", "mmozidingyi=<p class=\"a\">\r\n第二行\rCR\nLF\t</p>\r\n", //
        "--set", "edtreci=a|\"b c\"|😀",
    };
    std::vector<std::string> printArgs = args;
    printArgs.push_back("settings");
    const CliResult printed = run(printArgs);
    ASSERT_EQ(printed.status, kExitSuccess) << printed.err;

    // The same merged settings written as fields. Quotes, a backslash, a tab and all three kinds
    // of line end are there because JSON has to escape them and give them back unchanged.
    TSearchBoxSettings expected;
    expected.edtgaodu = "40";
    expected.edtguanjianzi = "\"引号\" \\ 妙笔";
    expected.mmozidingyi = "<p class=\"a\">\r\n第二行\rCR\nLF\t</p>\r\n";
    expected.edtreci = "a|\"b c\"|😀";
    EXPECT_EQ(printed.out, designFileText(expected));

    const std::string design = dir.write("design.json", printed.out);
    // Printing what was just read back must give the same bytes, so saving a design repeatedly
    // does not change it.
    EXPECT_EQ(run({"--settings", design, "settings"}).out, printed.out);
    for (const std::string command : {"geometry", "hot-words", "hot-word-strip", "preview-strip", "search-box",
                                      "preview-form", "preview-page", "combined-code"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> direct = args;
        direct.push_back(command);
        const CliResult fromArgs = run(direct);
        // The printed design alone has to stand in for the base file and the three --set options
        // together.
        const CliResult fromDesign = run({"--settings", design, command});
        EXPECT_EQ(fromDesign.status, kExitSuccess) << fromDesign.err;
        EXPECT_EQ(fromDesign.out, fromArgs.out);
    }
}

// Runs in a directory of its own, since the preview writes into the current directory.
class CliPreview : public testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(CliPreview, WritesTheFileAndPrintsItsLocation)
{
    const CliResult result = run({"preview"});
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.err, "");
    // The location is printed bare, without a line end, and must equal the path the library itself
    // reports.
    EXPECT_EQ(result.out, test::inCurrentDirectory("files.html"));
    EXPECT_EQ(result.out, previewFilePath());
    const std::string written = readFile(dir.path() / "files.html");
    // Unlike the combined-code text, the written file has a CR LF after the closing tags.
    EXPECT_TRUE(written.ends_with("</div></div>\r\n")) << written;
    EXPECT_NE(written.find("<style>body { background-image: url("), std::string::npos);
}

TEST_F(CliPreview, FailuresLeaveTheFileAndPrintNothing)
{
    dir.write("files.html", "earlier preview");
    // preview reads the height, so a bad one has to stop it before the file is opened for writing;
    // otherwise the earlier content would be lost.
    const CliResult height = run({"--set", "edtgaodu=35px", "preview"});
    EXPECT_EQ(height.status, kExitFailure);
    EXPECT_EQ(height.out, "");
    EXPECT_EQ(height.err, "'35px' is not a valid integer value\n");
    EXPECT_EQ(readFile(dir.path() / "files.html"), "earlier preview");

    // A directory in the file's place cannot be created as a file, even by root.
    std::filesystem::remove(dir.path() / "files.html");
    // The earlier file has to be gone first, because a directory cannot be created under a name
    // that a file holds.
    std::filesystem::create_directory(dir.path() / "files.html");
    const CliResult blocked = run({"preview"});
    EXPECT_EQ(blocked.status, kExitFailure);
    EXPECT_EQ(blocked.out, "");
    // A file that cannot be created counts as a failure of the command, so it exits like a bad
    // integer and has no program prefix.
    EXPECT_TRUE(blocked.err.starts_with("Cannot create file \"")) << blocked.err;
    EXPECT_NE(blocked.err.find("files.html"), std::string::npos) << blocked.err;
    EXPECT_TRUE(blocked.err.ends_with("\n")) << blocked.err;
}

} // namespace
} // namespace chazhaolan::cli
