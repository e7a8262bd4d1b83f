// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "generator/geometry.h"

namespace chazhaolan {

// The geometry as one line of JSON, its five sizes in the order of
// TSearchBoxGeometry: {"boxWidth":..,"boxLift":..,"boxRight":..,
// "keywordWidthCopy":..,"keywordWidthPreview":..}.
std::string geometryJson(const TSearchBoxGeometry &geometry);

// The hot words splitHotWords finds in `text`, as one line of JSON: an array
// of strings. `text` must be valid UTF-8.
std::string hotWordsJson(std::string_view text);

} // namespace chazhaolan
