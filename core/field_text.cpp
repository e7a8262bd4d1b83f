// SPDX-License-Identifier: MIT
#include "core/field_text.h"

#include <cstdint>
#include <cstring>

#include "generator/errors.h"
#include "generator/integers.h"

namespace chazhaolan::core {

bool isIntegerField(std::size_t index)
{
    return index < kSettings.size() && kSettings[index].integerOrder > 0;
}

std::optional<std::string> steppedInteger(std::string_view text, StepKey key)
{
    const std::int32_t step = key == StepKey::Up     ? 1
                              : key == StepKey::Down ? -1
                              : key == StepKey::PageUp ? 10
                                                       : -10;
    std::int32_t value = 0;
    try {
        value = readInteger(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
    return numberText(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step)));
}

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

// Whether any byte of the eight in `word` is `byte`: a byte of the XOR is
// zero there, and only a zero byte sets its top bit in (x - 1...) & ~x.
constexpr bool holdsByte(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t x = word ^ (ones * byte);
    return ((x - ones) & ~x & (ones * 0x80)) != 0;
}

Breaks breaksOf(std::string_view text)
{
    Breaks breaks;
    const std::size_t size = text.size();
    const char *const bytes = text.data();
    for (std::size_t i = 0; i < size; ++i) {
        // Eight bytes at a time past those that hold none of the three: the
        // bulk of any text, read at the speed of words where no vector
        // memchr is (the page's WebAssembly).
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if (holdsByte(word, '\n') || holdsByte(word, '\r') || holdsByte(word, 0xE2))
                break;
            i += 8;
        }
        if (i == size)
            break;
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
