// SPDX-License-Identifier: MIT
#include "cli/cli.h"

#include <optional>
#include <string_view>
#include <utility>

#include "chazhaolan/version.h"
#include "cli/arguments.h"
#include "cli/inputs.h"
#include "cli/quoting.h"
#include "generator/design_file.h"
#include "generator/generator.h"

namespace chazhaolan::cli {
namespace {

// Turns one command line into one run of the generator. prepare() parses the arguments, finds the
// command in kCommands and gathers its inputs; runCli() then calls the function of that entry and
// writes the text it returns. The same table serves the lookup and the help text, so a new entry
// is both found and listed. A UsageError raised while preparing gives kExitUsage, a GeneratorError
// raised by the command gives kExitFailure, and other exceptions pass through to the caller.
constexpr std::string_view kProgramName = "chazhaolan-gen";

// The preview command run up to `last`, giving what that step made; a
// failure on the way is thrown, so each text fails exactly where the
// window's command would.
PreviewRun previewUpTo(const Inputs &inputs, PreviewStep last)
{
    PreviewRun run = runPreviewCommand(inputs.settings, last);
    // The entries in kCommands dereference the result of their step without testing it, so a
    // stored error has to leave here before they see the run.
    run.rethrowError();
    return run;
}

std::string geometryText(const Inputs &inputs)
{
    return geometryJson(deriveGeometry(inputs.settings));
}

std::string hotWordsText(const Inputs &inputs)
{
    return hotWordsJson(inputs.settings.edtreci);
}

struct Command {
    std::string_view name;
    // A plain function pointer: the lambdas in kCommands can capture nothing and get all they need
    // through Inputs.
    std::string (*run)(const Inputs &);
    std::string_view summary;
};

// The help lists the commands in this order. Names must be unique, because findCommand() stops at
// the first match.
const Command kCommands[] = {
    {"geometry", geometryText, "the sizes of the floating box, as a JSON object"},
    {"hot-words", hotWordsText, "the hot words of edtreci, as a JSON array of strings"},
    {"hot-word-strip",
     [](const Inputs &in) { return previewUpTo(in, PreviewStep::HotWordStrips).hotWordStrips->strip; },
     "the line of hot-word links under the search form"},
    {"preview-strip",
     [](const Inputs &in) {
         return previewUpTo(in, PreviewStep::HotWordStrips).hotWordStrips->previewStrip;
     },
     "the hot-word strip as the preview page carries it"},
    {"search-box",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::SearchBoxMarkup).searchBoxMarkup; },
     "the search-box markup that is pasted into the shop"},
    {"preview-form",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewForm).previewForm; },
     "the search form as the preview page shows it"},
    {"preview-page",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewPage).previewPage; },
     "the preview page"},
    {"combined-code",
     [](const Inputs &in) { return runCombinedCodeCommand(in.settings, in.searchBoxBuffer); },
     "the custom code with the search-box buffer floating over it"},
    {"preview",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewFile).location; },
     "write files.html in the current directory and print its location"},
    {"settings", [](const Inputs &in) { return designFileText(in.settings); },
     "the settings as a design file, which --settings reads back"},
};

// Matches the whole name exactly, with no abbreviations. The pointer leads into the static table,
// so it stays valid for the whole run; an unknown name gives nullptr.
const Command *findCommand(std::string_view name)
{
    for (const Command &command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// Appends "  NAME" padded to `width`, then `text` and a line end.
void appendItem(std::string &help, std::string_view name, std::size_t width, std::string_view text)
{
    help.append("  ");
    help.append(name);
    // "geometry" has 8 characters, so at width 16 it gets 8 spaces. A name as long as the column
    // or longer still gets one; subtracting there would wrap around, as the sizes are unsigned.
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
                "Build the HTML of a shop search box from its settings and print it.\n"
                "\n"
                "Commands:\n");
    for (const Command &command : kCommands)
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
        // Keeps the part of the group before the full-width colon. Where there is none, find()
        // gives npos and the whole group stays.
        std::string field(setting.group.substr(0, setting.group.find("：")));
        field.append(" / ");
        field.append(plainCaption(setting));
        appendItem(text, setting.name, 18, field);
    }
    text.append("\n"
                "Exit status: 0 on success, 1 when a setting is not a valid integer or a file\n"
                "cannot be written, 2 when the program is called wrongly.\n");
    return text;
}

// Parses the arguments and gathers the inputs, or writes help or version to
// `out` and gives nothing. Throws UsageError.
std::optional<std::pair<const Command *, Inputs>> prepare(const std::vector<std::string> &args,
                                                          std::ostream &out)
{
    const Options options = parseArguments(args);
    // Tested before the command is required, so --help and --version work alone and no settings or
    // buffer file is read for them.
    if (options.help) {
        out << helpText();
        return std::nullopt;
    }
    if (options.version) {
        out << kProgramName << " " << kVersion << "\n";
        return std::nullopt;
    }

    if (!options.command)
        throw UsageError("no command given (try --help)");
    // Looked up before the inputs are gathered, so a mistyped command is reported even when a
    // named file is unreadable too.
    const Command *command = findCommand(*options.command);
    if (command == nullptr)
        throw UsageError("unknown command " + shown(*options.command) + " (try --help)");

    // The files are read here, inside prepare(), which is why an unreadable one ends the run with
    // kExitUsage and not kExitFailure.
    return std::make_pair(command, gatherInputs(options));
}

} // namespace

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Still empty after a prepare() that did not throw means help or version has been written; the
    // run then goes straight to the flush below.
    std::optional<std::pair<const Command *, Inputs>> prepared;
    try {
        prepared = prepare(args, out);
    } catch (const UsageError &error) {
        err << kProgramName << ": " << error.what() << "\n";
        return kExitUsage;
    }

    if (prepared) {
        const auto &[command, inputs] = *prepared;
        std::string text;
        try {
            text = command->run(inputs);
        } catch (const GeneratorError &error) {
            // Unlike the other messages, this one goes out without the program name in front.
            err << error.message() << "\n";
            return kExitFailure;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // A run whose output did not arrive has not succeeded.
    out.flush();
    // The flush pushes out what is still buffered, so a full disk, for example, shows up here
    // while the status can still change. Help and version text pass this test too.
    if (!out) {
        err << kProgramName << ": cannot write to standard output\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace chazhaolan::cli
