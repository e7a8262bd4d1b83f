// SPDX-License-Identifier: MIT
#include "core/page_scripts.h"

#include <algorithm>

#include "core/field_text.h"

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

// The longest stretch a match reads from where it starts, but the letters
// and blanks of an event handler's name: "<noscript" and the byte after it.
constexpr std::size_t kLongestFixedMatch = 10;

// Whether `html` at `at` holds a script-running piece or a noscript element,
// read as holdsScript and holdsElement read them there.
enum class Found { Nothing, Script, Noscript };

bool elementAt(std::string_view html, std::size_t at, std::string_view tag)
{
    if (html[at] != '<' || !startsWithAt(html, at + 1, tag))
        return false;
    const std::size_t end = at + 1 + tag.size();
    return end == html.size() || isBlank(html[end]) || html[end] == '/' || html[end] == '>';
}

// An event handler attribute at `at`: "on" after a blank, "/" or a quote,
// then letters, blanks and "=".
bool handlerAt(std::string_view html, std::size_t at)
{
    if (at == 0 || at + 1 >= html.size() || lower(html[at]) != 'o' || lower(html[at + 1]) != 'n')
        return false;
    const char before = html[at - 1];
    if (!isBlank(before) && before != '/' && before != '"' && before != '\'')
        return false;
    std::size_t i = at + 2;
    const std::size_t letters = i;
    while (i < html.size() && isLetter(html[i]))
        ++i;
    if (i == letters)
        return false;
    while (i < html.size() && isBlank(html[i]))
        ++i;
    return i < html.size() && html[i] == '=';
}

Found foundAt(std::string_view html, std::size_t at)
{
    if (elementAt(html, at, "script"))
        return Found::Script;
    if (elementAt(html, at, "noscript"))
        return Found::Noscript;
    if (at + 1 < html.size() && lower(html[at]) == 'j' && startsWithAt(html, at, "javascript:"))
        return Found::Script;
    return handlerAt(html, at) ? Found::Script : Found::Nothing;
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

ScriptScan::ScriptScan(std::string_view text)
{
    scan(text, 0, text.size(), matches_);
    scripts_ = std::size_t(std::count_if(matches_.begin(), matches_.end(),
                                         [](const Match &m) { return m.kind == Kind::Script; }));
}

void ScriptScan::scan(std::string_view text, std::size_t from, std::size_t to, std::vector<Match> &into) const
{
    for (std::size_t at = from; at < to; ++at) {
        const char c = lower(text[at]);
        if (c != '<' && c != 'j' && c != 'o')
            continue;
        switch (foundAt(text, at)) {
        case Found::Script: into.push_back({at, Kind::Script}); break;
        case Found::Noscript: into.push_back({at, Kind::Noscript}); break;
        case Found::Nothing: break;
        }
    }
}

void ScriptScan::spliced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted)
{
    // A match is read from the byte before its start to its last byte. The
    // ones that read a byte of the splice, or across it, start from `from`
    // (a fixed match's length before it, or further back over the letters
    // and blanks an event handler's name may run over) up to the byte after
    // the splice; every other match reads only bytes the splice kept.
    std::size_t from = at;
    while (from > 0 && (isLetter(text[from - 1]) || isBlank(text[from - 1])))
        --from;
    from = std::min(from, at > kLongestFixedMatch ? at - kLongestFixedMatch : 0);
    const auto starts = [](const Match &m, std::size_t at) { return m.at < at; };
    const auto first = std::lower_bound(matches_.begin(), matches_.end(), from, starts);
    const auto last = std::lower_bound(first, matches_.end(), at + removed + 1, starts);
    for (auto m = first; m != last; ++m)
        scripts_ -= m->kind == Kind::Script;
    std::vector<Match> found;
    scan(text, from, std::min(text.size(), at + inserted + 1), found);
    for (const Match &m : found)
        scripts_ += m.kind == Kind::Script;
    for (auto m = last; m != matches_.end(); ++m)
        m->at = m->at - removed + inserted;
    const auto place = matches_.erase(first, last);
    matches_.insert(place, found.begin(), found.end());
}

bool ScriptScan::holdsScript() const
{
    return scripts_ > 0;
}

bool ScriptScan::holdsNoscript() const
{
    return matches_.size() > scripts_;
}

CodeScripts::CodeScripts(std::string_view code)
    : scan_(code)
    , size_(code.size())
{
}

void CodeScripts::follow(std::string_view code, const TextSplice &splice)
{
    // The inserted text as the design holds it (its line breaks CR LF), and
    // the bytes it took the place of.
    const std::string inserted = codeText(splice.inserted);
    if (splice.removed == TextSplice::kToTheEnd || size_ + inserted.size() < code.size()) {
        *this = CodeScripts(code);
        return;
    }
    const std::size_t removedBytes = size_ + inserted.size() - code.size();
    // The place kept is walked from when the splice left it where it was
    // (before the splice) or moved it along (after it).
    UnitPlace from;
    if (place_.units <= splice.at) {
        from = place_;
    } else if (place_.units >= splice.at + splice.removed) {
        from = {place_.units - splice.removed + unitsOf(splice.inserted),
                place_.bytes - removedBytes + inserted.size()};
    }
    const std::optional<std::size_t> at = bytesAt(code, from, splice.at);
    if (!at || code.compare(*at, inserted.size(), inserted) != 0) {
        // Not a splice of the code as it was: scanned whole.
        *this = CodeScripts(code);
        return;
    }
    scan_.spliced(code, *at, removedBytes, inserted.size());
    place_ = {splice.at + unitsOf(splice.inserted), *at + inserted.size()};
    size_ = code.size();
}

void CodeScripts::follow(std::string_view code, const Changes &changes)
{
    if (changes.replaced) {
        *this = CodeScripts(code);
        return;
    }
    for (const FieldChange &change : changes.fields) {
        if (isMultiLine(change.field))
            follow(code, change.splice);
    }
}

} // namespace chazhaolan::core
