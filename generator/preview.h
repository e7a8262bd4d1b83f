#pragma once

#include <string>
#include <string_view>

#include "generator/settings.h"

namespace chazhaolan {

// The fixed background picture of the preview page.
inline constexpr std::string_view kPreviewBackgroundAddress =
    "http://img.alicdn.com/imgextra/chazhaolan/preview-background.jpg";

// The preview file's name, relative to the current directory.
inline constexpr std::string_view kPreviewFileName = "files.html";

// The preview page: the background style, then the custom code in its frame
// with the preview form and the preview hot-word strip floating over it.
// Throws EConvertError when the height is not an integer.
std::string buildPreviewPage(const TSearchBoxSettings &settings,
                             const TSearchBoxGeometry &geometry,
                             std::string_view previewHotWordStrip);

// The custom code in its frame with the search-box buffer's text floating
// over it: what "提取代码" copies. Cannot fail.
std::string buildCombinedCode(const TSearchBoxSettings &settings,
                              const TSearchBoxGeometry &geometry,
                              std::string_view searchBoxBuffer);

// Writes the page to files.html in the current directory: line breaks made
// CR LF with one at the end, encoded in GB18030 without byte-order mark.
// Throws EFCreateError when the file cannot be created or emptied (an
// existing file keeps its content) and EWriteError when not every byte could
// be written; the file is closed on every path.
void writePreviewFile(std::string_view pageText);

// The current directory followed by "/files.html": where the preview pane is
// sent after the file has been written.
std::string previewFileLocation();

// The text in the code page of the preview file (GB18030). A byte that is not
// part of valid UTF-8 is written as U+FFFD would be.
std::string toGb18030(std::string_view utf8);

} // namespace chazhaolan
