// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "generator/settings.h"

namespace chazhaolan::cli {

// The whole content of the file at `path`, byte for byte. `what` names the
// file's role in the message when it cannot be read (UsageError).
std::string readWholeFile(const std::string &path, std::string_view what);

// Applies a settings file, which is a design file (generator/design_file.h):
// one JSON object whose keys are setting names and whose values are strings
// (UTF-8). Throws UsageError naming the file and what is wrong with it, and
// then leaves `settings` as it was.
void applySettingsFile(const std::string &path, TSearchBoxSettings &settings);

// Applies one "NAME=VALUE" argument of --set; VALUE is everything after the
// first "=" and must be valid UTF-8. Throws UsageError.
void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings);

} // namespace chazhaolan::cli
