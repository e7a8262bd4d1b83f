#pragma once

#include <string>
#include <string_view>

namespace chazhaolan {

// The text in the code page of the preview file (GB18030). A byte that is not
// part of valid UTF-8 is written as U+FFFD would be.
std::string toGb18030(std::string_view utf8);

} // namespace chazhaolan
