// SPDX-License-Identifier: MIT
#include "generator/preview_file.h"

#include "generator/gb18030.h"

namespace chazhaolan {

std::string previewFileBytes(std::string_view pageText)
{
    // The line list's round trip and the encoding, in one pass.
    return lineListToGb18030(pageText);
}

std::string previewFileLocation()
{
    // The same path the create error names, formed by the system's file.
    return previewFilePath();
}

} // namespace chazhaolan
