// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chazhaolan {

// Reads a setting's text as a 32-bit signed integer: leading spaces, one
// optional sign, then decimal digits or a hexadecimal number ("$", "x", "X",
// "0x" or "0X" prefix, at most eight significant digits, two's complement).
// Anything else throws EConvertError "'<text>' is not a valid integer value".
std::int32_t readInteger(std::string_view text);

// The one form in which a number is written into generated text: shortest
// decimal digits, "-" before a negative value.
std::string numberText(std::int32_t value);

} // namespace chazhaolan
