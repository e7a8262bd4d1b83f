// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include "cli/quoting.h"

namespace chazhaolan::cli {

bool Options::manyDesigns() const
{
    if (outputFolder || sources.size() > 1)
        return true;
    return !sources.empty() && sources.front().kind != DesignSource::Kind::SettingsFile;
}

const std::string *Options::settingsFile() const
{
    return sources.empty() ? nullptr : &sources.front().path;
}

Options parseArguments(const std::vector<std::string> &args)
{
    Options options;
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
        if (arg == "--json-lines") {
            options.sources.push_back({DesignSource::Kind::JsonLines, {}});
            continue;
        }

        if (arg.size() < 2 || arg[0] != '-') {
            options.commands.push_back(arg);
            continue;
        }

        // An option with an argument, given as "--option VALUE" or "--option=VALUE".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (name != "--settings" && name != "--set" && name != "--buffer" && name != "--designs" &&
            name != "--output-dir")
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
        if (name == "--settings" || name == "--designs") {
            options.sources.push_back(
                {name == "--settings" ? DesignSource::Kind::SettingsFile : DesignSource::Kind::Folder, value});
            continue;
        }
        std::optional<std::string> &file = name == "--buffer" ? options.bufferFile : options.outputFolder;
        if (file)
            throw UsageError("option " + name + " given more than once");
        file = value;
    }
    // One design takes one command; many designs take any number.
    if (!options.manyDesigns() && options.commands.size() > 1)
        throw UsageError("more than one command: " + shown(options.commands[0]) + " and " +
                         shown(options.commands[1]) + " (many commands need many designs: try --help)");
    return options;
}

} // namespace chazhaolan::cli
