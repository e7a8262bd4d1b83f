// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace chazhaolan {

// Appends pieces to a text in order with nothing between them.
inline void appendPieces(std::string &text, std::initializer_list<std::string_view> pieces)
{
    for (std::string_view piece : pieces)
        text.append(piece);
}

// Joins fixed pieces and setting texts in order with nothing between them,
// sizing the result once.
inline std::string join(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces)
        text.append(piece);
    return text;
}

} // namespace chazhaolan
