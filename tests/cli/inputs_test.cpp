// SPDX-License-Identifier: MIT
// What the commands work from: the settings file, --set and the buffer file,
// through the command line as the user gives them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "generator/design_file.h"
#include "generator/generator.h"
#include "tests/cli/cli_run.h"
#include "tests/support/files.h"

namespace chazhaolan::cli {
namespace {

// Checks how the command line gathers its input: defaults first, then the settings file, then each
// --set in order, with the buffer file kept apart for combined-code. Each test writes its files
// into the fixture's directory, passes them to run and compares the result with literals or with
// the generator's own text. Commands with short output, hot-words and geometry, serve as probes
// for what was read. The UTF-8 test needs no files and goes through --set alone.
class CliInputs : public testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(CliInputs, SetAppliesAfterTheSettingsFileInOrder)
{
    const std::string settings =
        dir.write("settings.json", R"({"edtreci": "file|words", "edtrecise": "#123", "edtgaodu": "40"})");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // In the second row --set comes before --settings and still wins, so the file is applied first
    // wherever it stands. Of two --set for one name the last counts. Only the first = separates
    // name from value: edtreci=a=b|c gives the value a=b|c and so the words a=b and c. Options may
    // follow the command and may be joined to their value with =. Double quotes round a word are
    // dropped and its blank is kept.
    const Case cases[] = {
        {{"--settings", settings, "hot-words"}, R"(["file","words"])"},
        {{"--set", "edtreci=early", "--settings", settings, "hot-words"}, R"(["early"])"},
        {{"--settings", settings, "--set", "edtreci=one", "--set", "edtreci=a=b|c", "hot-words"},
         R"(["a=b","c"])"},
        {{"hot-words", "--settings=" + settings, "--set=edtreci="}, "[]"},
        {{"--set", "edtreci=\"x y\"|😀", "hot-words"}, R"(["x y","😀"])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = run(c.args);
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, c.out);
    }

    // A NUL that a JSON escape put into a setting reaches the message whole.
    const std::string nul = dir.write("with-nul.json", R"({"edtwenbenkuan": "1\u00002"})");
    const CliResult withNul = run({"--settings", nul, "geometry"});
    EXPECT_EQ(withNul.status, kExitFailure);
    // The expected text is joined from pieces because a plain literal would be cut at the NUL, and
    // "\02" in one literal would be read as a single octal escape.
    EXPECT_EQ(withNul.err, std::string("'1") + '\0' + "2' is not a valid integer value\n");

    // Settings the file does not name keep their defaults; the ones it names reach every text.
    TSearchBoxSettings expected;
    // These three fields must repeat the settings file written at the start of the test; the rest
    // keep the defaults of TSearchBoxSettings.
    expected.edtreci = "file|words";
    expected.edtrecise = "#123";
    expected.edtgaodu = "40";
    for (const ExpectedText &text : expectedTexts(expected, "mmosousuo\r\n")) {
        SCOPED_TRACE(text.command);
        EXPECT_EQ(run({"--settings", settings, text.command}).out, text.text);
    }
}

TEST_F(CliInputs, BufferFileIsWrappedByteForByte)
{
    // The text mixes a lone LF, a lone CR and CR LF, so any conversion of line ends while reading
    // or writing would show.
    const std::string bytes = "<b>\xE7\x83\xAD</b>\nlone LF\rlone CR\r\n\r\n";
    const std::string buffer = dir.write("buffer.html", bytes);
    const CliResult result = run({"--buffer", buffer, "combined-code"});
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.out, runCombinedCodeCommand(TSearchBoxSettings{}, bytes));
    EXPECT_TRUE(result.out.ends_with(bytes + "</div></div>"));

    // An empty file is a buffer in its own right: the tags close straight after the opening one,
    // and the default buffer text does not step in.
    const std::string empty = dir.write("empty.html", "");
    EXPECT_TRUE(run({"--buffer", empty, "combined-code"}).out.ends_with("float:right\"></div></div>"));
}

// The settings file's messages, word for word.
TEST_F(CliInputs, SettingsFileMessages)
{
    struct Case {
        std::string name;
        std::string content;
        std::string message; // after "chazhaolan-gen: settings file '<path>'"
    };
    const std::string syntax = " is not valid JSON: parse error at line 1, column ";
    // The column is where the parser gave up. In "{} {}" the second brace is the fourth character.
    // In latin1.json the byte E9 is the 17th and opens a longer sequence, so the fault only shows
    // at the closing quote, the 18th. In name.json the escaped line feed is decoded by the parser
    // and escaped anew as \x0A in the message.
    const Case cases[] = {
        {"empty.json", "", syntax + "1: syntax error while parsing value - unexpected end of input; "
                                    "expected '[', '{', or a literal"},
        {"trailing.json", "{} {}",
         syntax + "4: syntax error while parsing value - unexpected '{'; expected end of input"},
        {"latin1.json", "{\"edtreci\": \"caf\xE9\"}",
         syntax + "18: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                  "last read: '\"caf\\xE9\"'"},
        {"array.json", "[]", " does not hold a JSON object"},
        {"number.json", R"({"edtgaodu": 35})", ": the value of 'edtgaodu' is not a string"},
        {"name.json", "{\"a\\nb\": \"1\"}", ": unknown setting 'a\\x0Ab'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.content);
        const CliResult result = run({"--settings", path, "geometry"});
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.err, "chazhaolan-gen: settings file '" + path + "'" + c.message + "\n");
    }

    const std::string missing = (dir.path() / "missing.json").string();
    EXPECT_EQ(run({"--settings", missing, "geometry"}).err,
              "chazhaolan-gen: cannot read settings file '" + missing + "': No such file or directory\n");
    const std::string huge = dir.write("huge.json", "");
    // resize_file pads with zero bytes, so the file goes one byte over the limit without its
    // content being written out. Zero bytes are no valid JSON either; getting the size message
    // shows that the size is checked before parsing.
    std::filesystem::resize_file(huge, kMaxDesignFileSize + 1);
    const CliResult tooLarge = run({"--settings", huge, "geometry"});
    EXPECT_EQ(tooLarge.status, kExitUsage);
    EXPECT_EQ(tooLarge.err, "chazhaolan-gen: settings file '" + huge + "' is larger than 64 MB\n");
}

TEST(CliUtf8, OnlyWellFormedUtf8IsAccepted)
{
    struct Case {
        const char *value;
        bool valid;
    };
    // The rejected rows sit right beside the limits: E0 9F BF would be U+07FF, which fits in two
    // bytes, F0 8F BF BF would be U+FFFF, which fits in three, and F4 90 80 80 would be U+110000,
    // one past the last code point.
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC2\xA9 \xE5\xA6\x99 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true}, // 2-, 3- and 4-byte, U+10FFFF
        {"\xED\x9F\xBF\xEE\x80\x80", true},                                // either side of the surrogates
        {"\x80", false},                                                   // stray continuation byte
        {"\xC0\xAF", false},                                               // overlong "/"
        {"\xE0\x9F\xBF", false},                                           // overlong three bytes
        {"\xF0\x8F\xBF\xBF", false},                                       // overlong four bytes
        {"\xED\xA0\x80", false},                                           // surrogate U+D800
        {"\xF4\x90\x80\x80", false},                                       // above U+10FFFF
        {"\xE5\xA6", false},                                               // cut short
        {"\xE5\xA6x", false},                                              // cut short by ASCII
        {"\xF8\x88\x80\x80\x80", false},                                   // five-byte form
        {"ok\xFF", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
        const CliResult result = run({"--set", std::string("edtguanjianzi=") + c.value, "search-box"});
        EXPECT_EQ(result.status, c.valid ? kExitSuccess : kExitUsage) << result.err;
        if (c.valid) {
            // An accepted value must also reach the markup with its bytes unchanged, so replacing
            // characters instead of passing them through would fail here.
            EXPECT_NE(result.out.find(std::string("value=\"") + c.value + "\""), std::string::npos);
        }
    }
}

} // namespace
} // namespace chazhaolan::cli
