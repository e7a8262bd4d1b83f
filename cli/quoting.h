// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// How the command line quotes what the user gave it in its messages.
namespace chazhaolan::cli {

// `text` for a message line: control characters and bytes that are not part
// of valid UTF-8 are written as \xNN, so that whatever the user passed, the
// message stays one readable line.
std::string printable(std::string_view text);

// `text` as printable() gives it, in single quotes.
std::string shown(std::string_view text);

} // namespace chazhaolan::cli
