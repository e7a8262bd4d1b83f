// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace chazhaolan {

// Length of the well-formed UTF-8 sequence that starts at text[pos], or 0
// when none does (stray continuation byte, overlong form, surrogate, a code
// point above U+10FFFF, or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// Where the first byte that is not part of well-formed UTF-8 stands, or
// std::string_view::npos when the whole text is well-formed.
std::size_t firstInvalidUtf8(std::string_view text);

bool isValidUtf8(std::string_view text);

} // namespace chazhaolan
