// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include "cli/quoting.h"

namespace chazhaolan::cli {

// Walks the arguments once, left to right, and checks only their shape: whether the command,
// settings and files exist is left to prepare() and gatherInputs(). A mistake before --help is
// thrown, one after it is not looked at.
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

        // A lone "-" or an empty argument also lands here as a command, and findCommand() later
        // rejects it.
        if (arg.size() < 2 || arg[0] != '-') {
            if (options.command)
                throw UsageError("more than one command: " + shown(*options.command) + " and " +
                                 shown(arg));
            options.command = arg;
            continue;
        }

        // An option with an argument, given as "--option VALUE" or "--option=VALUE".
        const std::size_t equals = arg.find('=');
        // Without "=", `equals` is npos and the whole argument is the name. "--set=a=b" splits
        // into "--set" and "a=b".
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (name != "--settings" && name != "--set" && name != "--buffer")
            throw UsageError("unrecognised option " + shown(arg) + " (try --help)");
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Taken whatever it looks like: "--buffer --help" names a file "--help".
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

} // namespace chazhaolan::cli
