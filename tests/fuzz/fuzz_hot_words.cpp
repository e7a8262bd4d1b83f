// SPDX-License-Identifier: MIT
// The hot-word split and strip: without quotes no word holds a blank or "|"
// and the words stand in the text in order; every word without a line break
// appears in its link twice, address and text, the links in the words' order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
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

    // Made once, the other settings at their defaults: twenty-one strings
    // made for each input cost a good part of the runs. The hot words are
    // swapped for a string made to their size, so that AddressSanitizer
    // sees a read past their end.
    static TSearchBoxSettings settings;
    std::string hotWords(text);
    settings.edtreci.swap(hotWords);
    const THotWordStrip strip = buildHotWordStrip(settings);
    // The links stand in the strip in the words' order, so each is looked
    // for after the one before: one pass over the strip, not one per word.
    std::size_t linkFrom = 0;
    std::string link;
    for (const std::string &word : words) {
        if (word.find_first_of("\r\n") != std::string::npos)
            continue;
        link.assign("/search.htm?keyword=").append(word).append("\" target=\"_blank\">").append(word).append("</a>&nbsp;");
        const std::size_t at = strip.strip.find(link, linkFrom);
        FUZZ_CHECK(at != std::string::npos);
        linkFrom = at + link.size();
    }
    FUZZ_CHECK(strip.strip.ends_with("</div>\r\n"));
    // The preview strip is the strip in the block that lifts it.
    const std::string_view lift = "<div style=\"font-size:12px;margin-top:-10px;\">";
    const std::string_view liftEnd = "</div>\r\n";
    const std::string_view preview = strip.previewStrip;
    FUZZ_CHECK(preview.size() == lift.size() + strip.strip.size() + liftEnd.size() && preview.starts_with(lift) &&
               preview.substr(lift.size(), strip.strip.size()) == strip.strip && preview.ends_with(liftEnd));
    return 0;
}
