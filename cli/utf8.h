#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chazhaolan::cli {

// Length of the well-formed UTF-8 sequence that starts at text[pos], or 0
// when none does (stray continuation byte, overlong form, surrogate, a code
// point above U+10FFFF, or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

bool isValidUtf8(std::string_view text);

// `text` for a message line: control characters and bytes that are not part
// of valid UTF-8 are written as \xNN, so that whatever the user passed, the
// message stays one readable line.
std::string printable(std::string_view text);

// `text` as printable() gives it, in single quotes.
std::string shown(std::string_view text);

} // namespace chazhaolan::cli
