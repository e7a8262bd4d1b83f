// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "generator/settings.h"

// The test data in the source tree (tests/data) and the golden files: the
// exact bytes each command gives for one set of settings, written once and
// checked by hand, so that no test takes the code under test as its oracle.
namespace chazhaolan::test {

// A file or directory under tests/data.
std::filesystem::path testDataPath(std::string_view name);

// The settings a settings file gives: the defaults, with each setting the
// file's JSON object names set to its string. Read with a parser of its own,
// not chazhaolan-gen's. Throws std::runtime_error for anything else.
TSearchBoxSettings readSettingsFile(const std::filesystem::path &file);

// The golden settings (tests/data/golden/settings.json).
TSearchBoxSettings goldenSettings();

// The bytes of the golden file `name` in tests/data/golden:
//   search-box.html     the search-box markup
//   preview-page.html   the preview page
//   combined-code.html  the combined code, the search-box markup as buffer
//   files.html          the preview file (GB18030, CR LF)
std::string goldenFile(std::string_view name);

} // namespace chazhaolan::test
