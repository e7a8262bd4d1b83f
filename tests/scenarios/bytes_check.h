// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace chazhaolan::scenarios {

// Whether chazhaolan-gen, run on the design file `settingsFile` (and the
// search-box buffer), gives the core's 提取代码 `code` (nullopt: the core
// refused, so must chazhaolan-gen) and design file: "" when it does, else
// what differs. Runs the program's own entry in this process.
std::string sameBytesAsTheCommandLine(const std::string &settingsFile, const std::string &searchBoxBuffer,
                                      const std::optional<std::string> &code, const std::string &designFile);

} // namespace chazhaolan::scenarios
