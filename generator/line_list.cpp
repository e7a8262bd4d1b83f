#include "generator/line_list.h"

#include <cstring>

namespace chazhaolan {

namespace {

// Calls `onLine` with each line of `text`, split at every CR LF pair, lone CR
// and lone LF. A break at the very end starts no further line. A NUL is an
// ordinary character: it does not end the text, so nothing after it is lost.
template <typename OnLine>
void forEachLine(std::string_view text, OnLine onLine)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    auto find = [end](const char *from, char c) {
        const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    // The next CR and the next LF, each searched for again only once passed.
    const char *nextCr = find(p, '\r');
    const char *nextLf = find(p, '\n');
    while (p < end) {
        const char *lineBreak = nextCr < nextLf ? nextCr : nextLf;
        onLine(std::string_view(p, static_cast<std::size_t>(lineBreak - p)));
        if (lineBreak == end)
            break;
        p = lineBreak + 1;
        if (*lineBreak == '\r' && p < end && *p == '\n')
            ++p; // CR LF is one break
        if (nextCr < p)
            nextCr = find(p, '\r');
        if (nextLf < p)
            nextLf = find(p, '\n');
    }
}

} // namespace

void LineList::add(std::string line)
{
    lines_.push_back(std::move(line));
}

void LineList::setText(std::string_view text)
{
    lines_.clear();
    forEachLine(text, [this](std::string_view line) { lines_.emplace_back(line); });
}

std::string LineList::text() const
{
    std::size_t size = 0;
    for (const std::string &line : lines_)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string &line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string lineListRoundTrip(std::string_view text)
{
    std::string result;
    // Room for the text, a final CR LF and a few lone breaks that grow by a byte.
    result.reserve(text.size() + text.size() / 16 + 2);
    forEachLine(text, [&result](std::string_view line) {
        result += line;
        result += "\r\n";
    });
    return result;
}

} // namespace chazhaolan
