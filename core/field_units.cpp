// SPDX-License-Identifier: MIT
#include "core/field_units.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

// The top bit of each byte of `x` that is `byte`, and no other bit.
constexpr std::uint64_t bytesEqual(std::uint64_t x, unsigned char byte)
{
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t t = x ^ (0x0101010101010101u * byte);
    return ~(((t & lows) + lows) | t | lows);
}

// How many bytes of `x` have their top bit set (its only bits set): summed
// into the top byte by one multiplication, where no machine count of bits is.
constexpr std::size_t topBits(std::uint64_t x)
{
    return std::size_t(((x >> 7) * 0x0101010101010101u) >> 56);
}

std::size_t unitsOf(std::string_view text)
{
    // Eight bytes at a time (on a little-endian machine: byte i of the text
    // is byte i of the word from its low end): each byte counts one, less a
    // continuation byte (10xxxxxx: the top bit of x & ~(x << 1)), more a lead
    // byte of four (11110xxx: of x & (x << 1) & (x << 2) & (x << 3)), less
    // the LF of a CR LF pair.
    constexpr std::uint64_t tops = 0x8080808080808080u;
    std::size_t units = 0;
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (std::uint64_t x; at + 8 <= text.size(); at += 8) {
            std::memcpy(&x, text.data() + at, 8);
            const std::uint64_t crBefore =
                (bytesEqual(x, '\r') << 8) | (at > 0 && text[at - 1] == '\r' ? 0x80u : 0u);
            units += 8 + topBits(x & (x << 1) & (x << 2) & (x << 3) & tops) -
                     topBits((x & ~(x << 1) & tops) | (bytesEqual(x, '\n') & crBefore));
        }
    }
    for (; at < text.size(); ++at)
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
