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

} // namespace chazhaolan::cli
