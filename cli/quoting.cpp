// SPDX-License-Identifier: MIT
#include "cli/quoting.h"

#include <cstdio>

#include "generator/utf8.h"

namespace chazhaolan::cli {

std::string printable(std::string_view text)
{
    std::string result;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8SequenceLength(text, pos);
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            result += escape;
            pos += 1;
        } else {
            result.append(text.substr(pos, length));
            pos += length;
        }
    }
    return result;
}

std::string shown(std::string_view text)
{
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about
    // a literal joined to a string with operator+.
    std::string result(1, '\'');
    result.append(printable(text));
    result.push_back('\'');
    return result;
}

} // namespace chazhaolan::cli
