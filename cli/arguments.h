// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chazhaolan::cli {

// A mistake in how the program was called. Its message is one line, without
// the program name; it ends the run with kExitUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a run of many designs takes them from, in the order given.
struct DesignSource {
    enum class Kind { SettingsFile, Folder, JsonLines };
    Kind kind;
    std::string path; // the file or the folder; empty for JSON lines
};

// The command line of chazhaolan-gen, as given.
struct Options {
    std::vector<DesignSource> sources;     // --settings, --designs and --json-lines, in order
    std::vector<std::string> assignments; // the "NAME=VALUE" arguments of --set, in order
    std::optional<std::string> bufferFile;
    std::optional<std::string> outputFolder; // --output-dir
    std::vector<std::string> commands;
    bool help = false;
    bool version = false;

    // Whether the run makes many designs: more than one settings file, a
    // folder, JSON lines or an output folder. Otherwise it is the run of one
    // design and one command.
    bool manyDesigns() const;
    // The one settings file of a run of one design, if it names one.
    const std::string *settingsFile() const;
};

// Reads the arguments that follow the program name. --help and --version end
// the reading where they stand. Throws UsageError.
Options parseArguments(const std::vector<std::string> &args);

} // namespace chazhaolan::cli
