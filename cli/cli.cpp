#include "cli/cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "generator/generator.h"

namespace chazhaolan {
namespace {

constexpr std::string_view kProgramName = "chazhaolan-gen";

// What the search-box buffer holds before any search box has been built.
constexpr std::string_view kInitialSearchBoxBuffer = "mmosousuo\r\n";

// A mistake in how the program was called. Its message is one line, without
// the program name; it ends the run with kExitUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Length of the well-formed UTF-8 sequence that starts at text[pos], or 0
// when none does (stray continuation byte, overlong form, surrogate, a code
// point above U+10FFFF, or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        secondLow = 0xA0;
    } else if (lead >= 0xE1 && lead <= 0xEC) {
        length = 3;
    } else if (lead == 0xED) {
        length = 3;
        secondHigh = 0x9F;
    } else if (lead >= 0xEE && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        secondLow = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        secondHigh = 0x8F;
    } else {
        return 0;
    }

    if (text.size() - pos < length)
        return 0;
    if (byteAt(pos + 1) < secondLow || byteAt(pos + 1) > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byteAt(pos + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// `text` for a message line: control characters and bytes that are not part
// of valid UTF-8 are written as \xNN, so that whatever the user passed, the
// message stays one readable line.
std::string printable(std::string_view text)
{
    std::string result;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8SequenceLength(text, pos);
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            result += escape;
            pos += 1;
        } else {
            result.append(text.substr(pos, length));
            pos += length;
        }
    }
    return result;
}

// `text` as printable() gives it, in single quotes.
std::string shown(std::string_view text)
{
    return "'" + printable(text) + "'";
}

// The whole content of the file at `path`, byte for byte. `what` names the
// file's role in the message when it cannot be read.
std::string readWholeFile(const std::string &path, std::string_view what)
{
    const auto fail = [&](int error) {
        throw UsageError("cannot read " + std::string(what) + " " + shown(path) + ": " +
                         std::strerror(error));
    };

    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        fail(errno);

    std::string content;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        fail(error);
    return content;
}

void applySettingsFile(const std::string &path, TSearchBoxSettings &settings)
{
    const std::string text = readWholeFile(path, "settings file");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        // The parser also rejects text that is not valid UTF-8. Its message
        // starts with an identifier in brackets that tells the user nothing.
        std::string_view reason = error.what();
        if (const std::size_t end = reason.find("] "); reason.starts_with('[') && end != reason.npos)
            reason.remove_prefix(end + 2);
        throw UsageError("settings file " + shown(path) + " is not valid JSON: " + printable(reason));
    }
    if (!document.is_object())
        throw UsageError("settings file " + shown(path) + " does not hold a JSON object");

    for (const auto &[name, value] : document.items()) {
        std::string *field = settingByName(settings, name);
        if (field == nullptr)
            throw UsageError("settings file " + shown(path) + ": unknown setting " + shown(name));
        if (!value.is_string())
            throw UsageError("settings file " + shown(path) + ": the value of " + shown(name) +
                             " is not a string");
        *field = value.get<std::string>();
    }
}

// Applies one "NAME=VALUE" argument of --set; VALUE is everything after the first "=".
void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings)
{
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        throw UsageError("--set expects NAME=VALUE, not " + shown(assignment));

    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    std::string *field = settingByName(settings, name);
    if (field == nullptr)
        throw UsageError("unknown setting " + shown(name));
    if (!isValidUtf8(value))
        throw UsageError("the value of setting " + shown(name) + " is not valid UTF-8: " +
                         shown(value));
    *field = value;
}

// What a command works from once the options have been applied.
struct TInputs {
    TSearchBoxSettings settings;
    std::string searchBoxBuffer{kInitialSearchBoxBuffer};
};

// The texts of the preview command, each the point where its steps stop.
enum class EPreviewStep { HotWordStrip, PreviewStrip, SearchBox, PreviewForm, PreviewPage, WriteFile };

// Runs the preview command's steps in their order up to `last` and gives the
// text that step produces, so each text fails exactly where the command would:
// the integer settings first, then the address normalisation (whose result is
// the shop address from then on), the strips, the search-box markup, the
// preview form with the height read as an integer, the page, and the file.
std::string runPreviewSteps(TSearchBoxSettings settings, EPreviewStep last)
{
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    settings.edtdizhi = normaliseShopAddress(settings.edtdizhi).address;

    const THotWordStrip strips = buildHotWordStrip(settings);
    if (last == EPreviewStep::HotWordStrip)
        return strips.strip;
    if (last == EPreviewStep::PreviewStrip)
        return strips.previewStrip;

    const std::string searchBox = buildSearchBoxMarkup(settings, geometry, strips.strip);
    if (last == EPreviewStep::SearchBox)
        return searchBox;
    if (last == EPreviewStep::PreviewForm)
        return buildPreviewForm(settings, geometry);

    const std::string page = buildPreviewPage(settings, geometry, strips.previewStrip);
    if (last == EPreviewStep::PreviewPage)
        return page;

    writePreviewFile(page);
    return previewFileLocation();
}

std::string geometryText(const TInputs &inputs)
{
    const TSearchBoxGeometry geometry = deriveGeometry(inputs.settings);
    nlohmann::ordered_json object;
    object["boxWidth"] = geometry.boxWidth;
    object["boxLift"] = geometry.boxLift;
    object["boxRight"] = geometry.boxRight;
    object["keywordWidthCopy"] = geometry.keywordWidthCopy;
    object["keywordWidthPreview"] = geometry.keywordWidthPreview;
    return object.dump();
}

std::string hotWordsText(const TInputs &inputs)
{
    return nlohmann::json(splitHotWords(inputs.settings.edtreci)).dump();
}

std::string combinedCodeText(const TInputs &inputs)
{
    const TSearchBoxGeometry geometry = deriveGeometry(inputs.settings);
    return buildCombinedCode(inputs.settings, geometry, inputs.searchBoxBuffer);
}

struct TCommand {
    std::string_view name;
    std::string (*run)(const TInputs &);
    std::string_view summary;
};

const TCommand kCommands[] = {
    {"geometry", geometryText, "the sizes of the floating box, as a JSON object"},
    {"hot-words", hotWordsText, "the hot words of edtreci, as a JSON array of strings"},
    {"hot-word-strip",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::HotWordStrip); },
     "the line of hot-word links under the search form"},
    {"preview-strip",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::PreviewStrip); },
     "the hot-word strip as the preview page carries it"},
    {"search-box",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::SearchBox); },
     "the search-box markup that is pasted into the shop"},
    {"preview-form",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::PreviewForm); },
     "the search form as the preview page shows it"},
    {"preview-page",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::PreviewPage); },
     "the preview page"},
    {"combined-code", combinedCodeText,
     "the custom code with the search-box buffer floating over it"},
    {"preview",
     [](const TInputs &in) { return runPreviewSteps(in.settings, EPreviewStep::WriteFile); },
     "write files.html in the current directory and print its location"},
};

const TCommand *findCommand(std::string_view name)
{
    for (const TCommand &command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string helpText()
{
    std::string text;
    text += "Usage: ";
    text += kProgramName;
    text += " [OPTION]... COMMAND\n"
            "Build the HTML of a shop search box from its settings and print it.\n"
            "\n"
            "Commands:\n";
    for (const TCommand &command : kCommands) {
        std::string name(command.name);
        name.resize(16, ' ');
        text += "  " + name + std::string(command.summary) + "\n";
    }
    text += "\n"
            "Options:\n"
            "  --settings FILE   start from the settings in FILE, a JSON object whose\n"
            "                    keys are setting names and whose values are strings\n"
            "  --set NAME=VALUE  set one setting; applied after --settings, in order\n"
            "  --buffer FILE     the search-box buffer text for combined-code\n"
            "                    (without it: \"mmosousuo\" and CR LF)\n"
            "  --help            display this help and exit\n"
            "  --version         output version information and exit\n"
            "\n"
            "Settings not given keep their default text. Setting names:\n";
    std::string line = " ";
    for (const SettingField &field : kSettingFields) {
        if (line.size() + 1 + field.name.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(field.name);
    }
    text += line + "\n";
    text += "\n"
            "Exit status: 0 on success, 1 when a setting is not a valid integer or a file\n"
            "cannot be written, 2 when the program is called wrongly.\n";
    return text;
}

struct TOptions {
    std::optional<std::string> settingsFile;
    std::vector<std::string> assignments; // the "NAME=VALUE" arguments of --set, in order
    std::optional<std::string> bufferFile;
    std::optional<std::string> command;
    bool help = false;
    bool version = false;
};

TOptions parseArguments(const std::vector<std::string> &args)
{
    TOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }

        if (arg.size() < 2 || arg[0] != '-') {
            if (options.command)
                throw UsageError("more than one command: " + shown(*options.command) + " and " +
                                 shown(arg));
            options.command = arg;
            continue;
        }

        // An option with an argument, given as "--option VALUE" or "--option=VALUE".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (name != "--settings" && name != "--set" && name != "--buffer")
            throw UsageError("unrecognised option " + shown(arg) + " (try --help)");
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError("option " + name + " needs an argument");
        }

        if (name == "--set") {
            options.assignments.push_back(value);
            continue;
        }
        std::optional<std::string> &file = name == "--settings" ? options.settingsFile
                                                                : options.bufferFile;
        if (file)
            throw UsageError("option " + name + " given more than once");
        file = value;
    }
    return options;
}

// Parses the arguments and gathers the inputs, or writes help or version to
// `out` and gives nothing. Throws UsageError.
std::optional<std::pair<const TCommand *, TInputs>> prepare(const std::vector<std::string> &args,
                                                            std::ostream &out)
{
    const TOptions options = parseArguments(args);
    if (options.help) {
        out << helpText();
        return std::nullopt;
    }
    if (options.version) {
        out << kProgramName << " " << CHAZHAOLAN_VERSION << "\n";
        return std::nullopt;
    }

    if (!options.command)
        throw UsageError("no command given (try --help)");
    const TCommand *command = findCommand(*options.command);
    if (command == nullptr)
        throw UsageError("unknown command " + shown(*options.command) + " (try --help)");

    TInputs inputs;
    if (options.settingsFile)
        applySettingsFile(*options.settingsFile, inputs.settings);
    for (const std::string &assignment : options.assignments)
        applyAssignment(assignment, inputs.settings);
    if (options.bufferFile) {
        inputs.searchBoxBuffer = readWholeFile(*options.bufferFile, "buffer file");
        if (!isValidUtf8(inputs.searchBoxBuffer))
            throw UsageError("buffer file " + shown(*options.bufferFile) + " is not valid UTF-8");
    }
    return std::make_pair(command, std::move(inputs));
}

} // namespace

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::optional<std::pair<const TCommand *, TInputs>> prepared;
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
            err << error.message() << "\n";
            return kExitFailure;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // A run whose output did not arrive has not succeeded.
    out.flush();
    if (!out) {
        err << kProgramName << ": cannot write to standard output\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace chazhaolan
