// SPDX-License-Identifier: MIT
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
    // Same splitting as setText, but runs of lines that already end in CR LF
    // are copied whole: only a lone CR or LF, and a missing last break, make
    // the text read back differ from the text set.
    std::string result;
    result.reserve(text.size() + text.size() / 16 + 2);
    const char *runStart = text.data();
    const char *const end = runStart + text.size();
    forEachLine(text, [&](std::string_view line) {
        const char *lineEnd = line.data() + line.size();
        const bool endsInCrLf = lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n';
        if (endsInCrLf)
            return; // the run goes on over this line and its break
        result.append(runStart, lineEnd);
        result += "\r\n";
        runStart = lineEnd == end ? end : lineEnd + 1;
    });
    result.append(runStart, end);
    return result;
}

} // namespace chazhaolan
