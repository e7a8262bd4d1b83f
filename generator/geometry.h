// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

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

// The texts of the two margins that put the floating box `dx` page pixels
// further right and `dy` further down than `settings` put it.
struct TBoxMargins {
    std::string edtyoubianju;  // right margin
    std::string edtdingbianju; // top margin

    bool operator==(const TBoxMargins &) const = default;
};

// The box is lifted by (custom code height - top margin + 5) and offset from
// the right by (right margin - image width - 2 * border width), so moving it
// right by dx and down by dy takes right margin - dx and top margin + dy,
// with the same 32-bit wrap-around as the geometry. Reads only the two
// margins, the top margin first as the commands do; one that is not an
// integer throws readInteger's EConvertError. The texts are numberText's.
TBoxMargins marginsAfterMove(const TSearchBoxSettings &settings, std::int32_t dx, std::int32_t dy);

} // namespace chazhaolan
