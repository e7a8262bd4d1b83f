// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "generator/geometry.h"
#include "generator/settings.h"

namespace chazhaolan {

// The fixed background picture of the preview page.
inline constexpr std::string_view kPreviewBackgroundAddress =
    "http://img.alicdn.com/imgextra/chazhaolan/preview-background.jpg";

// The preview page: the background style, then the custom code in its frame
// with the preview form (built from the same settings) and the preview
// hot-word strip floating over it. Cannot fail.
std::string assemblePreviewPage(const TSearchBoxSettings &settings,
                                const TSearchBoxGeometry &geometry,
                                std::string_view previewForm,
                                std::string_view previewHotWordStrip);

// The custom code in its frame with the search-box buffer's text floating
// over it: what "提取代码" copies. Cannot fail.
std::string buildCombinedCode(const TSearchBoxSettings &settings,
                              const TSearchBoxGeometry &geometry,
                              std::string_view searchBoxBuffer);

} // namespace chazhaolan
