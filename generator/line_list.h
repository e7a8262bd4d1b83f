// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace chazhaolan {

// An ordered list of text lines. Adding appends one line unchanged. Setting
// the whole text splits it at every CR LF, lone CR and lone LF (LF CR is two
// breaks; a break at the very end adds no empty last line). Reading the whole
// text gives every line followed by CR LF.
class LineList {
public:
    void add(std::string line);
    void setText(std::string_view text);
    std::string text() const;

    std::size_t count() const { return lines_.size(); }
    const std::string &operator[](std::size_t index) const { return lines_[index]; }

private:
    std::vector<std::string> lines_;
};

// What setting `text` as the whole text of a line list and reading it back
// gives: every line break made CR LF and a CR LF ending a non-empty text.
// One pass, without building the list.
std::string lineListRoundTrip(std::string_view text);

} // namespace chazhaolan
