// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/output_names.h"
#include "cli/platform.h"
#include "cli/quoting.h"
#include "generator/errors.h"
#include "generator/system.h"
#include "generator/utf8.h"

namespace chazhaolan::cli {
namespace {

using Json = nlohmann::ordered_json;

// One design of the run: its name, and its inputs and commands, or the
// message saying why they could not be had.
struct Design {
    std::string name;
    std::optional<std::string> error;
    Inputs inputs;
    std::vector<const Command *> commands;
};

// What one command gave for a design: its text, or the failure's message.
struct Outcome {
    const Command *command;
    std::string text;
    std::optional<std::string> error;
};

// The commands named in `names`, or the message saying which one is wrong.
std::optional<std::string> findCommands(const std::vector<std::string> &names, bool toFiles,
                                        std::vector<const Command *> &found)
{
    for (const std::string &name : names) {
        const Command *command = findCommand(name);
        if (command == nullptr)
            return "unknown command " + shown(name) + " (try --help)";
        if (command->name == kPreviewCommand && !toFiles)
            return "the preview command writes a file: it needs --output-dir";
        if (std::find(found.begin(), found.end(), command) != found.end())
            return "command " + shown(name) + " given twice";
        found.push_back(command);
    }
    return std::nullopt;
}

// A design file's name less its folder and its ending (.chazhaolan.json, as
// the window names them, or .json): the design's name.
std::string designName(const std::string &path)
{
    const std::size_t slash = path.find_last_of(os::directorySeparators());
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const std::string_view ending : {".chazhaolan.json", ".json"}) {
        if (name.size() > ending.size() && name.ends_with(ending)) {
            name.resize(name.size() - ending.size());
            break;
        }
    }
    return name;
}

// Whether `folder` is a drive alone ("C:"), which names the current folder
// on that drive, on a system whose paths have drives: a separator after it
// would name the drive's root instead.
bool isBareDrive(const std::string &folder)
{
    return os::directorySeparators().find('\\') != std::string_view::npos && folder.size() == 2 &&
           folder[1] == ':';
}

// `name` in `folder`, with one separator between them (none after a drive
// alone, which would take the name out of the folder to the drive's root).
std::string inFolder(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && !isBareDrive(folder) &&
        os::directorySeparators().find(folder.back()) == std::string_view::npos)
        return folder + os::directorySeparators().front() + name;
    return folder + name;
}

class ManyDesigns {
public:
    ManyDesigns(const Options &options, std::ostream &out, std::ostream &err)
        : options_(options), out_(out), err_(err)
    {
        if (const std::optional<std::string> wrong = findCommands(options.commands, toFiles(), commands_))
            throw UsageError(*wrong);
        const bool linesGiveCommands =
            std::any_of(options.sources.begin(), options.sources.end(),
                        [](const DesignSource &source) { return source.kind == DesignSource::Kind::JsonLines; });
        if (commands_.empty() && !linesGiveCommands)
            throw UsageError("no command given (try --help)");
        if (options.sources.empty())
            throw UsageError("no designs given: --settings, --designs or --json-lines (try --help)");
        TSearchBoxSettings check; // a wrong --set is wrong for every design
        for (const std::string &assignment : options.assignments)
            applyAssignment(assignment, check);
        if (options.bufferFile)
            buffer_ = readBufferFile(*options.bufferFile);
        // Each folder is read before any design is made.
        for (const DesignSource &source : options.sources) {
            if (source.kind != DesignSource::Kind::Folder)
                continue;
            std::string error;
            std::vector<std::string> names = filesInFolder(source.path, error);
            if (!error.empty())
                throw UsageError("cannot read folder " + shown(source.path) + ": " + error);
            std::erase_if(names, [](const std::string &name) { return !name.ends_with(".json"); });
            std::sort(names.begin(), names.end());
            folderFiles_.push_back(std::move(names));
        }
    }

    // Makes every design; whether all went through.
    bool run(std::istream &in)
    {
        if (toFiles()) {
            if (const std::optional<std::string> error = makeFolder(*options_.outputFolder)) {
                err_ << "chazhaolan-gen: cannot make folder " << shown(*options_.outputFolder) << ": " << *error
                     << "\n";
                return false;
            }
        }
        std::size_t folder = 0;
        for (const DesignSource &source : options_.sources) {
            switch (source.kind) {
            case DesignSource::Kind::SettingsFile:
                make(fromFile(source.path));
                break;
            case DesignSource::Kind::Folder:
                for (const std::string &name : folderFiles_[folder])
                    make(fromFile(inFolder(source.path, name)));
                ++folder;
                break;
            case DesignSource::Kind::JsonLines:
                readLines(in);
                break;
            }
        }
        return !anyFailed_;
    }

private:
    bool toFiles() const { return options_.outputFolder.has_value(); }

    Design fresh(std::string name) const
    {
        Design design{std::move(name), std::nullopt, Inputs{}, commands_};
        design.inputs.searchBoxBuffer = buffer_;
        return design;
    }

    // The --set arguments over the design's own settings.
    void applyAssignments(Design &design) const
    {
        for (const std::string &assignment : options_.assignments)
            applyAssignment(assignment, design.inputs.settings);
    }

    Design fromFile(const std::string &path) const
    {
        Design design = fresh(designName(path));
        try {
            applySettingsFile(path, design.inputs.settings);
        } catch (const UsageError &error) {
            design.error = error.what();
            return design;
        }
        applyAssignments(design);
        return design;
    }

    void readLines(std::istream &in)
    {
        std::string line;
        for (std::size_t number = 1; std::getline(in, line); ++number) {
            if (line.ends_with('\r'))
                line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue; // a blank line holds no design
            make(fromLine(line, number));
        }
    }

    // A design from one JSON line: {"name": ..., "settings": {...},
    // "commands": [...], "buffer": ...}, each member but settings optional.
    Design fromLine(const std::string &line, std::size_t number) const
    {
        const std::string label = "line " + std::to_string(number);
        Design design = fresh(label);
        Json object;
        try {
            object = Json::parse(line);
        } catch (const Json::exception &error) {
            design.error = label + " is not valid JSON: " + printable(error.what());
            return design;
        }
        if (!object.is_object()) {
            design.error = label + " does not hold a JSON object";
            return design;
        }
        if (object.contains("name") && object["name"].is_string())
            design.name = object["name"].get<std::string>();
        design.error = readLine(object, label, design);
        return design;
    }

    std::optional<std::string> readLine(const Json &object, const std::string &label, Design &design) const
    {
        for (const auto &[key, value] : object.items()) {
            if (key != "name" && key != "settings" && key != "commands" && key != "buffer")
                return label + ": unknown member " + shown(key);
            if (key != "settings" && key != "commands" && !value.is_string())
                return label + ": " + shown(key) + " is not a string";
        }
        const auto settings = object.find("settings");
        if (settings != object.end()) {
            if (!settings->is_object())
                return label + ": \"settings\" is not a JSON object";
            for (const auto &[name, value] : settings->items()) {
                std::string *field = settingByName(design.inputs.settings, name);
                if (field == nullptr)
                    return label + ": unknown setting " + shown(name);
                if (!value.is_string())
                    return label + ": the value of " + shown(name) + " is not a string";
                *field = value.get<std::string>();
            }
        }
        applyAssignments(design);
        if (object.contains("buffer"))
            design.inputs.searchBoxBuffer = object.at("buffer").get<std::string>();
        const auto commands = object.find("commands");
        if (commands == object.end()) {
            if (commands_.empty())
                return label + " names no commands, and the command line neither";
            return std::nullopt;
        }
        std::vector<std::string> names;
        if (commands->is_array()) {
            for (const Json &name : *commands) {
                if (!name.is_string())
                    break;
                names.push_back(name.get<std::string>());
            }
        }
        if (!commands->is_array() || names.size() != commands->size())
            return label + ": \"commands\" is not an array of strings";
        design.commands.clear();
        if (const std::optional<std::string> wrong = findCommands(names, toFiles(), design.commands))
            return label + ": " + *wrong;
        return std::nullopt;
    }

    void make(const Design &design)
    {
        std::vector<Outcome> outcomes;
        if (!design.error) {
            for (const Command *command : design.commands) {
                Outcome outcome{command, {}, std::nullopt};
                try {
                    outcome.text = command->name == kPreviewCommand ? previewFileText(design.inputs)
                                                                    : command->run(design.inputs);
                } catch (const GeneratorError &error) {
                    outcome.error = error.message();
                }
                outcomes.push_back(std::move(outcome));
            }
        }
        if (toFiles())
            writeFiles(design, outcomes);
        else
            writeLine(design, outcomes);
        report(design, outcomes);
    }

    void writeFiles(const Design &design, std::vector<Outcome> &outcomes)
    {
        if (design.error)
            return;
        const std::string stem = stems_.claim(design.name);
        for (Outcome &outcome : outcomes) {
            if (outcome.error)
                continue;
            const std::string path =
                inFolder(*options_.outputFolder, stem + std::string(outcome.command->fileEnding));
            if (const std::optional<std::string> error = writeNewFile(path, outcome.text))
                outcome.error = "cannot write file " + shown(path) + ": " + *error;
        }
    }

    void writeLine(const Design &design, const std::vector<Outcome> &outcomes)
    {
        // A file's name need not be UTF-8; every text is, as its inputs are.
        Json line = {{"name", isValidUtf8(design.name) ? design.name : printable(design.name)}};
        if (design.error) {
            line["error"] = *design.error;
        } else {
            Json texts = Json::object();
            Json errors = Json::object();
            for (const Outcome &outcome : outcomes) {
                if (outcome.error)
                    errors[std::string(outcome.command->name)] = *outcome.error;
                else
                    texts[std::string(outcome.command->name)] = outcome.text;
            }
            line["texts"] = std::move(texts);
            line["errors"] = std::move(errors);
        }
        out_ << line.dump() << '\n';
        out_.flush();
    }

    // Each failure on `err`: the design, the command, and the message.
    void report(const Design &design, const std::vector<Outcome> &outcomes)
    {
        const std::string start = "chazhaolan-gen: design " + shown(design.name) + ": ";
        if (design.error) {
            err_ << start << *design.error << "\n";
            anyFailed_ = true;
        }
        for (const Outcome &outcome : outcomes) {
            if (outcome.error) {
                err_ << start << outcome.command->name << ": " << *outcome.error << "\n";
                anyFailed_ = true;
            }
        }
    }

    const Options &options_;
    std::ostream &out_;
    std::ostream &err_;
    std::vector<const Command *> commands_; // those of the command line
    std::string buffer_{kInitialSearchBoxBuffer};
    std::vector<std::vector<std::string>> folderFiles_; // the design files of each --designs
    FileStems stems_;
    bool anyFailed_ = false;
};

} // namespace

int runManyDesigns(const Options &options, std::istream &in, std::ostream &out, std::ostream &err)
{
    ManyDesigns run(options, out, err);
    return run.run(in) ? kExitSuccess : kExitFailure;
}

} // namespace chazhaolan::cli
