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

// The command line of chazhaolan-gen, as given.
struct Options {
    std::optional<std::string> settingsFile;
    std::vector<std::string> assignments; // the "NAME=VALUE" arguments of --set, in order
    std::optional<std::string> bufferFile;
    std::optional<std::string> command;
    bool help = false;
    bool version = false;
};

// Reads the arguments that follow the program name. --help and --version end
// the reading where they stand. Throws UsageError.
Options parseArguments(const std::vector<std::string> &args);

} // namespace chazhaolan::cli
