// SPDX-License-Identifier: MIT
#include "core/page_scripts.h"

namespace chazhaolan::core {

namespace {

// Searches page text for signs of a script without parsing it, so a match inside a comment or
// visible text counts too. holdsScript first asks holdsElement for a script element, then walks
// the characters for a javascript: address or a handler attribute. Case is folded for ASCII
// letters only, whatever the locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return lower(c) >= 'a' && lower(c) <= 'z';
}

// Whether `text` at `at` starts with `word` (lower case), in any case.
bool startsWithAt(std::string_view text, std::size_t at, std::string_view word)
{
    // `at` must not exceed text.size(), or the unsigned subtraction wraps; after a found '<', at +
    // 1 is at most the size.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

} // namespace

bool holdsElement(std::string_view html, std::string_view tag)
{
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (!startsWithAt(html, at + 1, tag))
            continue;
        // The character after the name decides: "<scripts>" does not count as "script", "<script>"
        // does.
        const std::size_t end = at + 1 + tag.size();
        if (end == html.size() || isBlank(html[end]) || html[end] == '/' || html[end] == '>')
            return true;
    }
    return false;
}

bool holdsScript(std::string_view html)
{
    if (holdsElement(html, "script"))
        return true;
    for (std::size_t at = 0; at + 1 < html.size(); ++at) {
        const char c = lower(html[at]);
        if (c == 'j' && startsWithAt(html, at, "javascript:"))
            return true;
        // An event handler attribute: a blank, "on", letters, blanks, "=".
        if (c == 'o' && lower(html[at + 1]) == 'n' && at > 0 && (isBlank(html[at - 1]) || html[at - 1] == '/' || html[at - 1] == '"' || html[at - 1] == '\'')) {
            // In " onload =" `i` passes "load", then the blank, and stops at "=".
            std::size_t i = at + 2;
            const std::size_t letters = i;
            while (i < html.size() && isLetter(html[i]))
                ++i;
            if (i == letters)
                continue;
            while (i < html.size() && isBlank(html[i]))
                ++i;
            if (i < html.size() && html[i] == '=')
                return true;
        }
    }
    return false;
}

} // namespace chazhaolan::core
