// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "generator/utf8.h"

namespace chazhaolan::cli {

// The UTF-8 checks live with the generator; the command line uses them as its own.
using chazhaolan::isValidUtf8;
using chazhaolan::utf8SequenceLength;

// `text` for a message line: control characters and bytes that are not part
// of valid UTF-8 are written as \xNN, so that whatever the user passed, the
// message stays one readable line.
std::string printable(std::string_view text);

// `text` as printable() gives it, in single quotes.
std::string shown(std::string_view text);

} // namespace chazhaolan::cli
