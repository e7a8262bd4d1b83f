// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/arguments.h"
#include "generator/commands.h"
#include "generator/settings.h"

namespace chazhaolan::cli {

// What a command works from once the options have been applied.
struct Inputs {
    TSearchBoxSettings settings;
    std::string searchBoxBuffer{kInitialSearchBoxBuffer};
};

// The inputs the options name, starting from the defaults:
// - the settings file (--settings), a design file (generator/design_file.h):
//   one JSON object whose keys are setting names and whose values are
//   strings (UTF-8);
// - then each "NAME=VALUE" of --set in order, VALUE being everything after
//   the first "=", which must be valid UTF-8;
// - the search-box buffer (--buffer), the file's bytes, which must be valid
//   UTF-8.
// Throws UsageError naming the file or the argument and what is wrong with it.
Inputs gatherInputs(const Options &options);

// The steps of gatherInputs(), for a run of many designs. Each throws
// UsageError as gatherInputs() does.
// Applies the settings file at `path` to `settings`; on failure they stay as they were.
void applySettingsFile(const std::string &path, TSearchBoxSettings &settings);
// Applies one "NAME=VALUE" argument of --set.
void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings);
// The search-box buffer's text from the file at `path`, byte for byte.
std::string readBufferFile(const std::string &path);

} // namespace chazhaolan::cli
