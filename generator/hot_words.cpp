// SPDX-License-Identifier: MIT
#include "generator/hot_words.h"

#include "generator/line_list.h"

namespace chazhaolan {

namespace {

// Blanks are the codes 1 to 32: the space, the tab and every other control
// character. Bytes of multi-byte UTF-8 characters are all above 127, so a
// byte walk never takes part of a character for a blank, "|" or a quote.
bool isBlank(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

} // namespace

std::vector<std::string> splitHotWords(std::string_view text)
{
    constexpr char delimiter = '|';
    constexpr char quote = '"';

    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };

    skipBlanks();
    while (i < n) {
        std::string word;
        if (text[i] == quote) {
            // A quoted word: up to the first quote not doubled; a doubled
            // quote stands for one. Without a closing quote the word runs
            // whole to the end of the text.
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        word += quote;
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                word += text[i];
                ++i;
            }
        } else {
            // A plain word: up to the first blank or "|"; empty at a "|".
            const std::size_t start = i;
            while (i < n && !isBlank(text[i]) && text[i] != delimiter)
                ++i;
            word.assign(text.substr(start, i - start));
        }
        words.push_back(std::move(word));

        skipBlanks();
        if (i < n && text[i] == delimiter) {
            if (i + 1 == n)
                words.emplace_back(); // a "|" that ends the text ends with an empty word
            ++i;
            skipBlanks();
        }
    }
    return words;
}

THotWordStrip buildHotWordStrip(const TSearchBoxSettings &settings)
{
    const std::string &colour = settings.edtrecise;
    const std::string &shopAddress = settings.edtdizhi;

    LineList links;
    for (const std::string &word : splitHotWords(settings.edtreci)) {
        std::string link;
        link.reserve(120 + colour.size() + shopAddress.size() + 2 * word.size());
        link += "<a style=\"text-decoration:none;color:"; // 1
        link += colour;                                   // 2
        link += "\" href=\"";                             // 3
        link += shopAddress;                              // 4
        link += "/search.htm?keyword=";                   // 5
        link += word;                                     // 6
        link += "\" target=\"_blank\">";                  // 7
        link += word;                                     // 8 the word again, as the link's text
        link += "</a>&nbsp;";                             // 9
        links.add(std::move(link));
    }

    // The test is on the setting's text: blanks only still give the heading.
    std::string strip;
    if (!settings.edtreci.empty()) {
        strip = "<div style=\"font-size:12px;margin-top:5px;color:";
        strip += colour;
        strip += "\">";
        strip += "热搜：";
        strip += links.text();
        strip += "</div>";
    } else {
        strip = "<div style=\"font-size:12px;margin-top:5px;\"></div>";
    }

    THotWordStrip result;
    result.strip = lineListRoundTrip(strip);
    result.previewStrip = lineListRoundTrip(
        "<div style=\"font-size:12px;margin-top:-10px;\">" + result.strip + "</div>");
    return result;
}

} // namespace chazhaolan
