// SPDX-License-Identifier: MIT
#include "cli/cli.h"

#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "chazhaolan/version.h"
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/quoting.h"
#include "generator/generator.h"

namespace chazhaolan::cli {
namespace {

// Runs one invocation from arguments to exit status. runCli() parses the arguments and either
// hands a run of many designs to runManyDesigns() or lets prepare() answer help and version, or
// pair one command with its gathered inputs. The command's text is built whole before a byte of it
// goes to the output stream. A usage error returns kExitUsage at once, a generator error
// kExitFailure, and the other paths end at one check that the output really arrived. The help text
// is assembled from the command and setting tables, so their entries show up in it by themselves.
constexpr std::string_view kProgramName = "chazhaolan-gen";

// Appends "  NAME" padded to `width`, then `text` and a line end.
void appendItem(std::string &help, std::string_view name, std::size_t width, std::string_view text)
{
    help.append("  ");
    help.append(name);
    // The unsigned subtraction would wrap for a name longer than the column, so a name that fills
    // it gets one blank instead. With a width of 16, "geometry" (8 characters) gets 8 blanks.
    help.append(name.size() < width ? width - name.size() : 1, ' ');
    help.append(text);
    help.push_back('\n');
}

std::string helpText()
{
    std::string text;
    text.append("Usage: ");
    text.append(kProgramName);
    text.append(" [OPTION]... COMMAND\n"
                "  or:  ");
    text.append(kProgramName);
    text.append(" [OPTION]... DESIGNS... [--output-dir DIR] [COMMAND]...\n"
                "Build the HTML of a shop search box from its settings and print it.\n"
                "With many designs, make each command's text of each design in one run.\n"
                "\n"
                "Commands:\n");
    // The longest command name, "hot-word-strip" with 14 characters, still leaves two blanks in a
    // column of 16; a name of 16 or more would push its summary out of line.
    for (const Command &command : commands())
        appendItem(text, command.name, 16, command.summary);
    text.append("\n"
                "Options:\n"
                "  --settings FILE   start from the settings in FILE, a JSON object whose\n"
                "                    keys are setting names and whose values are strings\n"
                "  --set NAME=VALUE  set one setting; applied after --settings, in order\n"
                "  --buffer FILE     the search-box buffer text for combined-code\n"
                "                    (without it: \"mmosousuo\" and CR LF)\n"
                "  --help            display this help and exit\n"
                "  --version         output version information and exit\n"
                "\n"
                "Settings not given keep their default text. Setting names, each with its\n"
                "field on the window:\n");
    for (const SettingInfo &setting : kSettings) {
        // Only the part of the group before the full-width colon is shown. Without a colon find()
        // gives npos, and substr() then keeps the whole group.
        std::string field(setting.group.substr(0, setting.group.find("：")));
        field.append(" / ");
        field.append(plainCaption(setting));
        appendItem(text, setting.name, 18, field);
    }
    text.append("\n"
                "Many designs:\n"
                "  --settings FILE   given more than once: one design a file, named after the\n"
                "                    file (a.chazhaolan.json and a.json are the design a)\n"
                "  --designs FOLDER  one design each file named *.json in FOLDER, by name\n"
                "  --json-lines      one design each line of standard input, a JSON object\n"
                "                    such as {\"name\": \"a\", \"settings\": {\"edtgaodu\": \"40\"},\n"
                "                    \"commands\": [\"search-box\"], \"buffer\": \"<b>...</b>\"};\n"
                "                    a line without settings has the defaults, without\n"
                "                    commands the COMMANDs, without a name \"line N\"\n"
                "  --output-dir DIR  write each text to a file in DIR (made if missing) named\n"
                "                    after the design and the command: a.search-box.html,\n"
                "                    a.geometry.json, and for preview a.files.html, the bytes\n"
                "                    of its files.html; a file already there is never\n"
                "                    written over (that text fails)\n"
                "The designs go in the order given; --set applies to each after its own\n"
                "settings, and --buffer to each but a line that gives its \"buffer\".\n"
                "Without --output-dir each design is one JSON line on standard output:\n"
                "{\"name\": \"a\", \"texts\": {COMMAND: TEXT, ...}, \"errors\": {COMMAND: MESSAGE}},\n"
                "or {\"name\": \"a\", \"error\": MESSAGE} when the design cannot be read. Each text\n"
                "is byte for byte what one run of the design and the command prints. A design\n"
                "that fails is reported on standard error (\"chazhaolan-gen: design 'a':\n"
                "COMMAND: MESSAGE\") and the others go on. In file names each / \\ : * ? \" < >\n"
                "| and control character of a name becomes _, and a second design of the\n"
                "same file name gets \" (2)\".\n"
                "\n"
                "Exit status: 0 on success, 1 when a setting is not a valid integer or a file\n"
                "cannot be written (with many designs: when any design failed), 2 when the\n"
                "program is called wrongly.\n");
    return text;
}

// Parses the arguments and gathers the inputs, or writes help or version to
// `out` and gives nothing. Throws UsageError.
std::optional<std::pair<const Command *, Inputs>> prepare(const Options &options, std::ostream &out)
{
    // Help and version are answered before the command is looked at, so both work without one.
    // When both are given, help wins.
    if (options.help) {
        out << helpText();
        return std::nullopt;
    }
    if (options.version) {
        out << kProgramName << " " << kVersion << "\n";
        return std::nullopt;
    }

    // This check must come before front(), which needs a list that is not empty.
    if (options.commands.empty())
        throw UsageError("no command given (try --help)");
    const Command *command = findCommand(options.commands.front());
    if (command == nullptr)
        throw UsageError("unknown command " + shown(options.commands.front()) + " (try --help)");

    // The command is looked up before any input file is read, so an unknown command is reported
    // even when the settings file cannot be read either. The pointer refers to the static command
    // table and stays valid after this function returns.
    return std::make_pair(command, gatherInputs(options));
}

} // namespace

int runCli(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err)
{
    // Stays empty after help, version and a run of many designs; only the output check below is
    // then left to do.
    std::optional<std::pair<const Command *, Inputs>> prepared;
    int status = kExitSuccess;
    try {
        const Options options = parseArguments(args);
        // With --help or --version even a call that names many designs goes to prepare(), so no
        // design is made.
        if (options.manyDesigns() && !options.help && !options.version)
            status = runManyDesigns(options, in, out, err);
        else
            prepared = prepare(options, out);
    } catch (const UsageError &error) {
        // Covers errors from parsing, from prepare() and from runManyDesigns() alike.
        err << kProgramName << ": " << error.what() << "\n";
        return kExitUsage;
    }

    if (prepared) {
        const auto &[command, inputs] = *prepared;
        std::string text;
        // Only GeneratorError is turned into a status here; another exception passes on to the
        // handlers in main(). Since the text is still unwritten, a failing command leaves the
        // output empty.
        try {
            text = command->run(inputs);
        } catch (const GeneratorError &error) {
            err << error.message() << "\n";
            return kExitFailure;
        }
        // Writes exactly text.size() bytes without formatting, so zero bytes and line ends pass
        // unchanged.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // A run whose output did not arrive has not succeeded.
    out.flush();
    // Buffered bytes may be refused only at the flush, for example on a full disk, so the stream
    // is tested after it. A failed stream replaces the status of a run of many designs too, and
    // applies to help and version as well.
    if (!out) {
        err << kProgramName << ": cannot write to standard output\n";
        return kExitFailure;
    }
    return status;
}

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // An empty stream is at its end from the first read, so JSON lines read from it give no line.
    std::istringstream nothing;
    return runCli(args, nothing, out, err);
}

} // namespace chazhaolan::cli
