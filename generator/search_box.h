// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "generator/geometry.h"
#include "generator/settings.h"

namespace chazhaolan {

// The search form as the user copies it: the form with a height of its own,
// followed by the hot-word strip. Cannot fail.
std::string buildSearchBoxMarkup(const TSearchBoxSettings &settings,
                                 const TSearchBoxGeometry &geometry,
                                 std::string_view hotWordStrip);

// The search form as the preview page shows it. Reads the height as an
// integer for the button and throws EConvertError when it is not one.
std::string buildPreviewForm(const TSearchBoxSettings &settings,
                             const TSearchBoxGeometry &geometry);

} // namespace chazhaolan
