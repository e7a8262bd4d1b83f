// SPDX-License-Identifier: MIT
// Many designs in one run: every text the bytes of one run of that design and
// command; a design that fails reported with its name while the others go
// through; the names of the files in the output folder.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "tests/cli/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"

namespace chazhaolan::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::readFile;

// How a design file in the folder "." is named in messages.
#ifdef _WIN32
const std::string kHere = ".\\";
#else
// The single run in the failure test names its file as this prefix plus the file name, so its
// message is, character for character, the one the folder run gives for the same file.
const std::string kHere = "./";
#endif

// "preview" is left out because it writes a file instead of printing text, so the tests add it by
// hand where an output folder is given. The size of this list also feeds the count of expected
// files.
const std::vector<std::string> kTextCommands = {"geometry",     "hot-words",    "hot-word-strip",
                                                "preview-strip", "search-box",  "preview-form",
                                                "preview-page",  "combined-code", "settings"};

// Calls runCli in this process with string streams, so a test can supply standard input and
// compare both outputs byte for byte.
CliResult runWithInput(const std::vector<std::string> &args, const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Json::parse throws on a malformed or empty line, so output that is not strictly one JSON value
// per line fails the calling test.
std::vector<Json> jsonLines(const std::string &text)
{
    std::vector<Json> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

// The names of the files in `folder`, as UTF-8.
std::set<std::string> filesIn(const fs::path &folder)
{
    // Directory iteration has no fixed order. A set makes the comparison with the expected names
    // independent of it.
    std::set<std::string> names;
    // Not recursive: a subfolder counts as one name and its content is not listed.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        // u8string() gives UTF-8 whatever the system's narrow encoding is. Its characters are
        // char8_t, so they are copied one by one into a plain string.
        const std::u8string name = entry.path().filename().u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

// A path from UTF-8, on every system.
fs::path utf8Path(const std::string &name)
{
    // A path built straight from a std::string would be read in the native narrow encoding, which
    // on Windows need not be UTF-8.
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string fileEnding(const std::string &command)
{
    // Three commands give JSON and the other text commands HTML, so design "settings" with
    // "geometry" is expected in settings.geometry.json. "preview" must not be passed here: its
    // file ends in .files.html.
    return command == "geometry" || command == "hot-words" || command == "settings" ? ".json" : ".html";
}

// The golden settings and the ready-made designs, from a file and a folder,
// written to files and as JSON lines: each text what one run gives.
TEST(CliManyDesigns, EveryTextIsWhatOneRunGives)
{
    // Declared before anything is run, because "out" and "files.html" below are relative names
    // that have to land in the temporary folder.
    const test::TempCurrentDir dir;
    const std::string golden = test::testDataPath("golden/settings.json").string();
    const std::string buffer = test::testDataPath("golden/search-box.html").string();
    const std::string designs = test::testDataPath("../../data/designs").string();
    // The order matters: line n of the output is compared with entry n here. The settings file
    // comes first, under its name without the ending, then the folder's designs in alphabetical
    // order.
    std::vector<std::pair<std::string, std::string>> files = {{"settings", golden}};
    for (const char *name : {"elegant-black", "fresh-green", "ocean-blue", "simple-red", "warm-orange"})
        files.emplace_back(name, designs + "/" + name + ".json");
    // Given to the joint run and to each single run alike, so both start from the same input. The
    // quotes in the second hot word keep its space inside the word.
    const std::vector<std::string> common = {"--buffer", buffer, "--set", "edtreci=连衣裙|\"T 恤\""};

    std::vector<std::string> args = {"--settings", golden, "--designs", designs};
    args.insert(args.end(), common.begin(), common.end());
    // Copied before any command is added, so the two joint runs share their designs and options
    // and differ in the output folder and the extra "preview".
    std::vector<std::string> toFiles = args;
    toFiles.insert(toFiles.end(), {"--output-dir", "out", "preview"});
    toFiles.insert(toFiles.end(), kTextCommands.begin(), kTextCommands.end());
    const CliResult made = run(toFiles);
    ASSERT_EQ(made.status, kExitSuccess) << made.err;
    // The joined text is empty only if both streams are, so a run that writes files must print
    // nothing at all.
    EXPECT_EQ(made.out + made.err, "");
    args.insert(args.end(), kTextCommands.begin(), kTextCommands.end());
    const std::vector<Json> lines = jsonLines(run(args).out);
    // An assertion that stops the test, because the loop below indexes lines by the position in
    // files.
    ASSERT_EQ(lines.size(), files.size());
    // Six designs times nine text commands plus the preview file: 6 * (9 + 1) = 60 files.
    EXPECT_EQ(filesIn("out").size(), files.size() * (kTextCommands.size() + 1));

    for (std::size_t n = 0; n < files.size(); ++n) {
        const auto &[name, file] = files[n];
        SCOPED_TRACE(name);
        EXPECT_EQ(lines[n]["name"], name);
        EXPECT_EQ(lines[n]["errors"], Json::object());
        std::vector<std::string> one = {"--settings", file};
        one.insert(one.end(), common.begin(), common.end());
        for (const std::string &command : kTextCommands) {
            SCOPED_TRACE(command);
            // A fresh copy for each command: without an output folder, a second command in the
            // same call is a usage error.
            std::vector<std::string> oneRun = one;
            oneRun.push_back(command);
            const CliResult alone = run(oneRun);
            ASSERT_EQ(alone.status, kExitSuccess);
            EXPECT_EQ(readFile(fs::path("out") / (name + "." + command + fileEnding(command))), alone.out);
            EXPECT_EQ(lines[n]["texts"][command], alone.out);
        }
        // A single preview run writes files.html in the current directory, and the next design's
        // run replaces it, so it has to be compared within this iteration.
        one.push_back("preview");
        ASSERT_EQ(run(one).status, kExitSuccess);
        EXPECT_EQ(readFile(fs::path("out") / (name + ".files.html")), readFile("files.html"));
    }

    // And the golden files themselves.
    ASSERT_EQ(run({"--settings", golden, "--buffer", buffer, "--output-dir", "golden", "search-box", "preview-page",
                   "combined-code", "preview"})
                  .status,
              kExitSuccess);
    // The loop above compares the program only with itself and would miss a change that hits joint
    // and single runs alike. The stored files catch that. The loop variable hides the settings
    // path of the same name.
    for (const char *golden : {"search-box.html", "preview-page.html", "combined-code.html", "files.html"})
        EXPECT_EQ(readFile(fs::path("golden") / ("settings." + std::string(golden))), test::goldenFile(golden))
            << golden;
}

// A design that fails, in the middle: its name and the message one run
// gives, on standard error and in its line; the others go through, and the
// status says that one failed.
TEST(CliManyDesigns, ADesignThatFailsIsReportedAndTheOthersGoOn)
{
    const test::TempCurrentDir dir;
    // The leading digits fix the order in which the designs are reported, and the failing ones sit
    // between two that work.
    dir.write("1 first.json", R"({"edtgaodu": "40"})");
    // Fails in one command only: the search box takes the height as typed, while the preview form
    // reads it as an integer.
    dir.write("2 height.json", R"({"edtgaodu": "35px"})");
    dir.write("3 broken.json", R"({"edtgaodu": )");
    dir.write("4 last.json", R"({"edtreci": "末"})");
    // Has no .json ending and must be passed over: four designs are expected below, not five.
    dir.write("notes.txt", "not a design");
    const std::string notInteger = "'35px' is not a valid integer value";
    const std::string broken = run({"--settings", kHere + "3 broken.json", "search-box"}).err;
    ASSERT_TRUE(broken.starts_with("chazhaolan-gen: settings file ")) << broken;
    // Cuts the message out of the line: "chazhaolan-gen: " is 16 characters, and the line break at
    // the end makes the seventeenth to drop.
    const std::string brokenMessage = broken.substr(16, broken.size() - 17);

    const CliResult lines = run({"--designs", ".", "search-box", "preview-form"});
    EXPECT_EQ(lines.status, kExitFailure);
    // A failing command is named between the design and the message. A design that cannot be read
    // at all has no command to name.
    EXPECT_EQ(lines.err, "chazhaolan-gen: design '2 height': preview-form: " + notInteger + "\n" +
                             "chazhaolan-gen: design '3 broken': " + brokenMessage + "\n");
    const std::vector<Json> got = jsonLines(lines.out);
    ASSERT_EQ(got.size(), 4u);
    // The design file sets the height alone, so equality with a plain --set run also shows that
    // absent settings keep their defaults.
    EXPECT_EQ(got[0]["texts"]["preview-form"], run({"--set", "edtgaodu=40", "preview-form"}).out);
    EXPECT_EQ(got[1]["texts"]["search-box"], run({"--set", "edtgaodu=35px", "search-box"}).out);
    EXPECT_EQ(got[1]["errors"], Json({{"preview-form", notInteger}}));
    // Compares the whole object: an unreadable design has a single "error" and neither "texts" nor
    // "errors".
    EXPECT_EQ(got[2], Json({{"name", "3 broken"}, {"error", brokenMessage}}));
    EXPECT_EQ(got[3]["texts"]["search-box"], run({"--set", "edtreci=末", "search-box"}).out);

    const CliResult files = run({"--designs", ".", "--output-dir", "out", "search-box", "preview-form"});
    EXPECT_EQ(files.status, kExitFailure);
    EXPECT_EQ(files.err, lines.err);
    // Two files, one, none and two. A failed command leaves no file behind, not even an empty one.
    EXPECT_EQ(filesIn("out"), (std::set<std::string>{"1 first.search-box.html", "1 first.preview-form.html",
                                                     "2 height.search-box.html", "4 last.search-box.html",
                                                     "4 last.preview-form.html"}));
}

// The names of the files: each in the output folder, whatever the design's
// name holds; two designs never share a file, and a file that is there
// already is not written over.
TEST(CliManyDesigns, FileNamesStayInTheFolderAndNeverWriteOverAFile)
{
    const test::TempCurrentDir dir;
    fs::create_directory("out");
    test::writeFile("out/mine.geometry.json", "the user's own");
    struct Case {
        std::string name;
        std::string file; // the file's name less ".geometry.json"; empty: none written
    };
    // The order matters. "a/b\c:d" takes a_b_c_d first, so the literal a_b_c_d becomes (2), and
    // A_B_C_D becomes (3) because names differing only in case count as equal. Windows device
    // names get a leading underscore, also with an ending, but "console" merely begins like one.
    // ".." may stay, since the full name is "...geometry.json".
    const Case cases[] = {
        {"shop one", "shop one"},
        {"连衣裙 店", "连衣裙 店"},
        {"..", ".."},
        {"../up", ".._up"},
        {"a/b\\c:d", "a_b_c_d"},
        {"a_b_c_d", "a_b_c_d (2)"},
        {"A_B_C_D", "A_B_C_D (3)"},
        {"tab\there\n", "tab_here_"},
        {"", "_"},
        {"con", "_con"},
        {"Nul.txt", "_Nul.txt"},
        {"COM\xC2\xB9", "_COM\xC2\xB9"},
        {"lpt0.x", "_lpt0.x"},
        {"console", "console"},
        {"mine", ""},
    };
    std::string input;
    std::set<std::string> expected = {"mine.geometry.json"};
    for (const Case &c : cases) {
        // dump() escapes the tab and the line break in a name, so each design stays on one input
        // line.
        input += Json({{"name", c.name}, {"settings", Json::object()}, {"commands", {"geometry"}}}).dump() + "\n";
        if (!c.file.empty())
            expected.insert(c.file + ".geometry.json");
    }
    const CliResult result = runWithInput({"--json-lines", "--output-dir", "out"}, input);
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_TRUE(result.err.starts_with("chazhaolan-gen: design 'mine': geometry: cannot write file 'out")) << result.err;
    // One line in all: names that were merely altered or numbered are not reported as errors.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(filesIn("out"), expected);
    // If "../up" were used unchanged, its file would appear here, beside the folder.
    EXPECT_EQ(filesIn("."), (std::set<std::string>{"out"})) << "nothing outside the folder";
    EXPECT_EQ(readFile("out/mine.geometry.json"), "the user's own");
    EXPECT_EQ(readFile(utf8Path("out/连衣裙 店.geometry.json")), run({"geometry"}).out);
}

// JSON lines in: each line's settings, buffer and commands, or the reason
// the line is no design; one line out for each, in order.
TEST(CliManyDesigns, JsonLinesInAndOut)
{
    // An empty `out` stands for two cases: a blank line, which gives no output, and the line that
    // is not JSON, where only the start of the message is checked.
    struct Case {
        std::string line;
        std::string out; // the line that comes out
    };
    const std::string defaults = run({"hot-words"}).out;
    const Case cases[] = {
        {R"({"name": "词", "settings": {"edtreci": "a|\"b c\""}, "commands": ["hot-words"]})",
         R"({"name":"词","texts":{"hot-words":"[\"a\",\"b c\"]"},"errors":{}})"},
        {R"({"settings": {}, "buffer": "<b>\u0000</b>", "commands": ["geometry", "combined-code"]})",
         Json({{"name", "line 2"},
               {"texts", {{"geometry", run({"geometry"}).out},
                          {"combined-code", run({"combined-code"}).out.substr(0, run({"combined-code"}).out.find("mmosousuo")) +
                                                std::string("<b>\0</b></div></div>", 20)}}},
               {"errors", Json::object()}})
             .dump()},
        {R"({"name": "default commands"})",
         Json({{"name", "default commands"}, {"texts", {{"hot-words", defaults}}}, {"errors", Json::object()}}).dump()},
        {"   ", ""},
        {R"({"name": "x", "settings": {"edtwenbenkuan": "b"}, "commands": ["hot-words", "geometry"]})",
         Json({{"name", "x"}, {"texts", {{"hot-words", defaults}}},
               {"errors", {{"geometry", "'b' is not a valid integer value"}}}})
             .dump()},
        {"{\"name\": ", ""}, // not JSON: checked below
        {R"(["a"])", R"({"name":"line 7","error":"line 7 does not hold a JSON object"})"},
        {R"({"name": "m", "setting": {}})", R"({"name":"m","error":"line 8: unknown member 'setting'"})"},
        {R"({"settings": {"edtnope": "1"}})", R"({"name":"line 9","error":"line 9: unknown setting 'edtnope'"})"},
        {R"({"settings": {"edtgaodu": 40}})",
         R"({"name":"line 10","error":"line 10: the value of 'edtgaodu' is not a string"})"},
        {R"({"settings": [], "name": "s"})", R"({"name":"s","error":"line 11: \"settings\" is not a JSON object"})"},
        {R"({"commands": ["bogus"]})",
         R"j({"name":"line 12","error":"line 12: unknown command 'bogus' (try --help)"})j"},
        {R"({"commands": ["preview"]})",
         R"({"name":"line 13","error":"line 13: the preview command writes a file: it needs --output-dir"})"},
        {R"({"commands": "search-box"})",
         R"({"name":"line 14","error":"line 14: \"commands\" is not an array of strings"})"},
        {R"({"commands": ["geometry", "geometry"]})",
         R"({"name":"line 15","error":"line 15: command 'geometry' given twice"})"},
        {R"({"name": 7})", R"({"name":"line 16","error":"line 16: 'name' is not a string"})"},
    };
    std::string input;
    // Ending the lines in CR LF checks that the carriage return disturbs neither the parsing nor
    // the recognition of a blank line.
    for (const Case &c : cases)
        input += c.line + "\r\n";
    // A line's own buffer stands in for --buffer's.
    const test::TempDir dir;
    const std::string buffer = dir.write("buffer.html", "from --buffer");
    // The hot-words command given here applies to lines without "commands" of their own, such as
    // the third.
    const CliResult result = runWithInput({"--json-lines", "--buffer", buffer, "hot-words"}, input);
    EXPECT_EQ(result.status, kExitFailure);
    std::istringstream lines(result.out);
    std::string line;
    for (const Case &c : cases) {
        if (c.line.find_first_not_of(' ') == std::string::npos)
            continue;
        SCOPED_TRACE(c.line);
        // Stops at the first missing line; going on would compare an old line with the next case.
        ASSERT_TRUE(std::getline(lines, line));
        // The other lines are compared as parsed JSON, so spacing and member order do not matter.
        if (c.out.empty())
            EXPECT_TRUE(line.starts_with(R"({"name":"line 6","error":"line 6 is not valid JSON: )")) << line;
        else
            EXPECT_EQ(Json::parse(line), Json::parse(c.out));
    }
    // Nothing may be left over, which also shows that the blank line gave no output.
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_NE(result.err.find("chazhaolan-gen: design 'x': geometry: 'b' is not a valid integer value\n"),
              std::string::npos)
        << result.err;
}

// Calls that are wrong for every design stop before any is made.
TEST(CliManyDesigns, WrongCallsMakeNothing)
{
    const test::TempCurrentDir dir;
    // A valid design that leaves all settings at their defaults, so each failure below comes from
    // the call and not from the design.
    dir.write("a.json", "{}");
    struct Case {
        std::vector<std::string> args;
        // Only the start of the message after the program's name, because the text for a missing
        // folder goes on after the colon.
        std::string err;
    };
    const Case cases[] = {
        {{"--designs", ".", "bogus"}, "unknown command 'bogus' (try --help)"},
        {{"--designs", "."}, "no command given (try --help)"},
        {{"--designs", ".", "preview"}, "the preview command writes a file: it needs --output-dir"},
        {{"--designs", ".", "geometry", "geometry"}, "command 'geometry' given twice"},
        {{"--designs", "missing", "--output-dir", "out", "geometry"}, "cannot read folder 'missing': "},
        {{"--designs", ".", "--set", "edtnope=1", "--output-dir", "out", "geometry"}, "unknown setting 'edtnope'"},
        {{"--output-dir", "out", "geometry"}, "no designs given: --settings, --designs or --json-lines (try --help)"},
        {{"--settings", "a.json", "search-box", "geometry"}, "more than one command: 'search-box' and 'geometry'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = run(c.args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("chazhaolan-gen: " + c.err)) << result.err;
        // Several of these calls name "out", so this shows that the checks come before the folder
        // is made. The cases share one directory, so a folder left by an earlier case would show
        // up too.
        EXPECT_FALSE(fs::exists("out"));
    }
    // An output folder that cannot be made: a failure, and no design is made.
    const CliResult blocked = run({"--designs", ".", "--output-dir", "a.json", "geometry"});
    // The name belongs to an existing file, so no folder can be made there. The call itself is
    // well formed, hence a failure status and not the usage one.
    EXPECT_EQ(blocked.status, kExitFailure);
    EXPECT_TRUE(blocked.err.starts_with("chazhaolan-gen: cannot make folder 'a.json': ")) << blocked.err;
    EXPECT_EQ(readFile("a.json"), "{}");
}

} // namespace
} // namespace chazhaolan::cli
