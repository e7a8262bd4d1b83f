// SPDX-License-Identifier: MIT
#include "generator/utf8.h"

namespace chazhaolan {

// The lead byte fixes the length and the range of the second byte; later bytes need only be
// continuation bytes. `pos` must lie inside the text.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    // char may be signed, which would make bytes from 0x80 up negative in the comparisons.
    const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        // E0 80 to E0 9F would encode values below U+0800, which fit in two bytes.
        secondLow = 0xA0;
    } else if (lead >= 0xE1 && lead <= 0xEC) {
        length = 3;
    } else if (lead == 0xED) {
        length = 3;
        // ED A0 would begin the surrogates at U+D800.
        secondHigh = 0x9F;
    } else if (lead >= 0xEE && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        secondLow = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        // F4 90 would already be U+110000.
        secondHigh = 0x8F;
    } else {
        return 0;
    }

    // Has to come before the reads below, which would otherwise run past the end.
    if (text.size() - pos < length)
        return 0;
    if (byteAt(pos + 1) < secondLow || byteAt(pos + 1) > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byteAt(pos + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

std::size_t firstInvalidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8SequenceLength(text, pos);
        if (length == 0)
            return pos;
        pos += length;
    }
    return std::string_view::npos;
}

bool isValidUtf8(std::string_view text)
{
    return firstInvalidUtf8(text) == std::string_view::npos;
}

} // namespace chazhaolan
