// SPDX-License-Identifier: MIT
#include "core/field_units.h"

namespace chazhaolan::core {

namespace {

// The units byte `at` of `text` counts for: a character's lead byte counts
// for the whole character (two for one beyond U+FFFF), its continuation
// bytes for none, the LF of a CR LF pair for none.
std::size_t unitsOfByte(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0) == 0x80)
        return 0;
    if (byte >= 0xF0)
        return 2;
    if (byte == '\n' && at > 0 && text[at - 1] == '\r')
        return 0;
    return 1;
}

} // namespace

std::size_t unitsOf(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        units += unitsOfByte(text, at);
    return units;
}

bool startsCharacter(std::string_view text, std::size_t at)
{
    return at == 0 || at >= text.size() || unitsOfByte(text, at) != 0;
}

std::optional<std::size_t> bytesAt(std::string_view text, UnitPlace from, std::size_t unit)
{
    std::size_t units = from.units;
    std::size_t at = from.bytes;
    while (units < unit) {
        if (at >= text.size())
            return std::nullopt;
        units += unitsOfByte(text, at);
        ++at;
        while (at < text.size() && unitsOfByte(text, at) == 0)
            ++at;
    }
    while (units > unit) {
        if (at == 0)
            return std::nullopt;
        --at;
        units -= unitsOfByte(text, at);
    }
    // Past the unit: it lay inside a character of two units.
    if (units != unit)
        return std::nullopt;
    return at;
}

std::string withLineFeeds(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            shown += text[at];
    }
    return shown;
}

} // namespace chazhaolan::core
