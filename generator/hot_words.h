// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generator/settings.h"

namespace chazhaolan {

// Splits the hot-word setting into words: "|" and blanks (codes 1 to 32)
// separate them, double quotes enclose a word that holds either, and a pair
// of double quotes inside stands for one. A quoted word without its closing
// quote runs to the end of the text.
std::vector<std::string> splitHotWords(std::string_view text);

// The line of hot-word links under the search form, and the same line wrapped
// in the block that lifts it by 10 px for the preview page. Both end in CR LF.
struct THotWordStrip {
    std::string strip;
    std::string previewStrip;
};

// Builds both strips from the hot words, the hot-word colour and the shop
// address of `settings` (which must already be normalised).
THotWordStrip buildHotWordStrip(const TSearchBoxSettings &settings);

} // namespace chazhaolan
