// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace chazhaolan {

// The preview file's name, relative to the current directory.
inline constexpr std::string_view kPreviewFileName = "files.html";

// The bytes of the preview file for a page: every line break made CR LF with
// one at the end, encoded in GB18030 without byte-order mark.
std::string previewFileBytes(std::string_view pageText);

// Writes the page to files.html in the current directory, as previewFileBytes
// gives it. Throws EFCreateError when the file cannot be created or emptied
// (an existing file keeps its content) and EWriteError when not every byte
// could be written; the file is closed on every path.
void writePreviewFile(std::string_view pageText);

// The full path of files.html: the current directory as the system reports
// it, a separator, and the name. At the root the separator is the root's own.
// Names the file in the create error, and is where the preview pane is sent
// once the file has been written.
std::string previewFilePath();

} // namespace chazhaolan
