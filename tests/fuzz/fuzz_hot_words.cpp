// SPDX-License-Identifier: MIT
// The hot-word split and strip: without quotes no word holds a blank or "|"
// and the words stand in the text in order; every word without a line break
// appears in its link twice, address and text, the links in the words' order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> words = splitHotWords(text);

    if (text.find('"') == std::string::npos) {
        std::size_t from = 0;
        for (const std::string &word : words) {
            for (char c : word) {
                const auto code = static_cast<unsigned char>(c);
                FUZZ_CHECK(c != '|' && (code == 0 || code > 32));
            }
            const std::size_t at = text.find(word, from);
            FUZZ_CHECK(at != std::string::npos);
            from = at + word.size();
        }
    }

    TSearchBoxSettings settings;
    settings.edtreci = text;
    const THotWordStrip strip = buildHotWordStrip(settings);
    // The links stand in the strip in the words' order, so each is looked
    // for after the one before: one pass over the strip, not one per word.
    std::size_t linkFrom = 0;
    for (const std::string &word : words) {
        if (word.find_first_of("\r\n") != std::string::npos)
            continue;
        const std::string link = "/search.htm?keyword=" + word + "\" target=\"_blank\">" + word + "</a>&nbsp;";
        const std::size_t at = strip.strip.find(link, linkFrom);
        FUZZ_CHECK(at != std::string::npos);
        linkFrom = at + link.size();
    }
    FUZZ_CHECK(strip.strip.ends_with("</div>\r\n"));
    FUZZ_CHECK(strip.previewStrip == "<div style=\"font-size:12px;margin-top:-10px;\">" + strip.strip + "</div>\r\n");
    return 0;
}
