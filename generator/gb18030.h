// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace chazhaolan {

// The text in the code page of the preview file (GB18030, no byte-order
// mark), byte for byte what glibc's iconv gives. A byte that does not start a
// valid UTF-8 character here (stray, overlong, surrogate, beyond U+10FFFF,
// cut short), and the first byte of a character that has no code (24
// private-use code points), is written as U+FFFD ("\x84\x31\xA4\x37");
// encoding goes on at the next byte.
// Needs no system converter; cannot fail.
std::string toGb18030(std::string_view utf8);

// The bytes of the preview file: toGb18030(lineListRoundTrip(text)), every
// CR LF, lone CR and lone LF written as CR LF and a non-empty text ended by
// CR LF, in one pass without the intermediate text.
std::string lineListToGb18030(std::string_view text);

} // namespace chazhaolan
