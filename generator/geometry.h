// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "generator/settings.h"

namespace chazhaolan {

// The geometry of the floating search box, from the seven integer settings.
struct TSearchBoxGeometry {
    std::int32_t boxWidth = 0;            // width of the floating box
    std::int32_t boxLift = 0;             // how far the box is raised over the custom code
    std::int32_t boxRight = 0;            // its offset from the right
    std::int32_t keywordWidthCopy = 0;    // keyword input width in the search-box markup
    std::int32_t keywordWidthPreview = 0; // keyword input width in the preview form

    bool operator==(const TSearchBoxGeometry &) const = default;
};

// Reads the seven integer settings in the commands' reading order (the
// settings table's integer places 1 to 7: keyword input width, button width,
// border width, image width, custom code height, top margin, right margin),
// stopping at the first invalid one, and computes the geometry with 32-bit
// wrap-around.
TSearchBoxGeometry deriveGeometry(const TSearchBoxSettings &settings);

} // namespace chazhaolan
