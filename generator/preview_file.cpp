#include "generator/preview_file.h"

#include "generator/gb18030.h"
#include "generator/line_list.h"

namespace chazhaolan {

std::string previewFileBytes(std::string_view pageText)
{
    return toGb18030(lineListRoundTrip(pageText));
}

} // namespace chazhaolan
