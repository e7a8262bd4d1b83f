// SPDX-License-Identifier: MIT
#include "generator/integers.h"

#include <charconv>
#include <cstdint>

#include "generator/errors.h"

namespace chazhaolan {

namespace {

[[noreturn]] void invalidInteger(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(message);
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t readInteger(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();

    // 1. Leading spaces; only the space itself counts as a blank.
    while (i < n && text[i] == ' ')
        ++i;

    // 2. One optional sign, with nothing between it and the number.
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    // 3. Hexadecimal after "$", "x", "X", "0x" or "0X": at most eight
    //    significant digits, taken as a 32-bit two's-complement number.
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i >= n)
        invalidInteger(text); // empty, blanks only, or a sign or prefix with nothing after it

    std::uint64_t magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                invalidInteger(text);
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
            if (magnitude > 0xFFFFFFFFu)
                invalidInteger(text);
        }
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        if (negative)
            bits = 0u - bits; // negation wraps in 32 bits
        return static_cast<std::int32_t>(bits);
    }

    // 4. Decimal: digits only, up to 2147483647, or 2147483648 with "-".
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            invalidInteger(text);
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        if (magnitude > limit)
            invalidInteger(text);
    }
    const std::uint32_t bits = negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                        : static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(bits);
}

std::string numberText(std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace chazhaolan
