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

// Whether every line break of `text` is already a CR LF pair: what the
// multi-line field gives back, so that a key there is checked at memchr's
// speed rather than rebuilt.
bool breaksAreCrLf(std::string_view text)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at))));
         ++at) {
        if (at == begin || at[-1] != '\r')
            return false;
    }
    for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, '\r', std::size_t(end - at))));
         ++at) {
        if (at + 1 == end || at[1] != '\n')
            return false;
    }
    for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, '\xE2', std::size_t(end - at))));
         ++at) {
        const std::string_view rest(at, std::size_t(end - at));
        if (rest.substr(0, 3) == kLineSeparator || rest.substr(0, 3) == kParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

std::string codeText(std::string_view text)
{
    if (breaksAreCrLf(text))
        return std::string(text);
    std::string code;
    code.reserve(text.size() + text.size() / 32);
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
