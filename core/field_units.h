// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace chazhaolan::core {

// Places in a field's text as both fronts' fields count them: UTF-16 code
// units, where a line break (CR LF, a lone CR or a lone LF) is one unit.
// The texts are UTF-8; a byte that is no part of a character counts as one.

// A place in a text, in units and in bytes.
struct UnitPlace {
    std::size_t units = 0;
    std::size_t bytes = 0;
};

// The units of `text`.
std::size_t unitsOf(std::string_view text);

// Whether byte `at` of `text` starts a character (or is its end): not a
// continuation byte, not the LF of a CR LF pair.
bool startsCharacter(std::string_view text, std::size_t at);

// The byte of `text` where unit `unit` is, walking from `from` (a place at
// the start of a character): only the units between them are read.
// nullopt when the unit lies past the end or between the two halves of a
// surrogate pair.
std::optional<std::size_t> bytesAt(std::string_view text, UnitPlace from, std::size_t unit);

// `text` with every CR LF as LF: the line breaks as the fronts give them.
std::string withLineFeeds(std::string_view text);

} // namespace chazhaolan::core
