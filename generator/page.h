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

// The preview page around its custom code: the page is `head`, then the
// custom code, then `tail`, byte for byte. What the live preview keeps and
// sends when a setting other than the custom code changes: neither part
// holds or depends on the custom code.
struct PreviewPageParts {
    std::string head;
    std::string tail;

    bool operator==(const PreviewPageParts &) const = default;
};

// The parts of the page assemblePreviewPage gives for the same arguments,
// made without reading the custom code.
PreviewPageParts assemblePreviewPageParts(const TSearchBoxSettings &settings,
                                          const TSearchBoxGeometry &geometry,
                                          std::string_view previewForm,
                                          std::string_view previewHotWordStrip);

// The custom code in its frame with the search-box buffer's text floating
// over it: what "提取代码" copies. Cannot fail.
std::string buildCombinedCode(const TSearchBoxSettings &settings,
                              const TSearchBoxGeometry &geometry,
                              std::string_view searchBoxBuffer);

} // namespace chazhaolan
