// SPDX-License-Identifier: MIT
#include "core/field_text.h"

#include <cstring>

namespace chazhaolan::core {

std::string_view firstLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

namespace {

// U+2028 and U+2029 in UTF-8.
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

// How `text`'s line breaks stand, found in one pass: whether every one is
// already a CR LF pair (what the multi-line field gives back), or else
// whether they are bare LF alone (what a browser's text area gives), and
// how many LF there are.
struct Breaks {
    bool allCrLf = true;
    bool bareLfOnly = true;
    std::size_t lineFeeds = 0;
};

Breaks breaksOf(std::string_view text)
{
    Breaks breaks;
    const std::size_t size = text.size();
    const char *const bytes = text.data();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        // Most bytes are none of the three: one comparison each.
        if (static_cast<unsigned char>(c) > '\r' && c != '\xE2')
            continue;
        if (c == '\n') {
            ++breaks.lineFeeds;
            if (i == 0 || bytes[i - 1] != '\r')
                breaks.allCrLf = false;
        } else if (c == '\r') {
            breaks.bareLfOnly = false;
            if (i + 1 == size || bytes[i + 1] != '\n')
                breaks.allCrLf = false;
        } else if (c == '\xE2') {
            const std::string_view rest = text.substr(i, 3);
            if (rest == kLineSeparator || rest == kParagraphSeparator)
                breaks.allCrLf = breaks.bareLfOnly = false;
        }
    }
    return breaks;
}

} // namespace

std::string codeText(std::string_view text)
{
    const Breaks breaks = breaksOf(text);
    if (breaks.allCrLf)
        return std::string(text);
    std::string code;
    if (breaks.bareLfOnly) {
        code.resize(text.size() + breaks.lineFeeds);
        char *out = code.data();
        std::size_t i = 0;
        for (const char *lf; (lf = static_cast<const char *>(std::memchr(text.data() + i, '\n', text.size() - i)));) {
            const std::size_t length = std::size_t(lf - text.data()) - i;
            std::memcpy(out, text.data() + i, length);
            out += length;
            *out++ = '\r';
            *out++ = '\n';
            i += length + 1;
        }
        std::memcpy(out, text.data() + i, text.size() - i);
        return code;
    }
    code.reserve(text.size() + breaks.lineFeeds + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = text.find_first_of("\r\n\xE2", i);
        if (next == std::string_view::npos) {
            code.append(text.substr(i));
            break;
        }
        code.append(text.substr(i, next - i));
        const std::string_view rest = text.substr(next);
        if (rest.substr(0, 2) == "\r\n") {
            code += "\r\n";
            i = next + 2;
        } else if (rest[0] == '\r' || rest[0] == '\n') {
            code += "\r\n";
            i = next + 1;
        } else if (rest.substr(0, 3) == kLineSeparator || rest.substr(0, 3) == kParagraphSeparator) {
            code += "\r\n";
            i = next + 3;
        } else {
            code += rest[0];
            i = next + 1;
        }
    }
    return code;
}

bool isMultiLine(std::size_t index)
{
    return kSettings[index].member == &TSearchBoxSettings::mmozidingyi;
}

std::string fieldText(std::size_t index, std::string_view text)
{
    return isMultiLine(index) ? codeText(text) : std::string(firstLine(text));
}

TSearchBoxSettings asFieldsHoldThem(const TSearchBoxSettings &settings)
{
    TSearchBoxSettings held;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        held.*kSettings[i].member = fieldText(i, settings.*kSettings[i].member);
    return held;
}

std::size_t settingIndex(std::string_view name)
{
    std::size_t i = 0;
    while (i < kSettings.size() && kSettings[i].name != name)
        ++i;
    return i;
}

} // namespace chazhaolan::core
