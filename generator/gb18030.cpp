#include "generator/gb18030.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include "generator/errors.h"

namespace chazhaolan {

std::string toGb18030(std::string_view utf8)
{
    // U+FFFD in GB18030, for bytes that are not valid UTF-8.
    constexpr std::string_view kReplacement = "\x84\x31\xA4\x37";

    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw GeneratorError("The GB18030 encoding is not available");

    std::string out(utf8.size() + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    std::size_t outUsed = 0;
    auto room = [&](std::size_t needed) {
        if (out.size() - outUsed < needed)
            out.resize(std::max(out.size() * 2, outUsed + needed));
    };
    while (inLeft > 0) {
        char *outNext = out.data() + outUsed;
        std::size_t outLeft = out.size() - outUsed;
        const std::size_t result = iconv(converter, &in, &inLeft, &outNext, &outLeft);
        outUsed = static_cast<std::size_t>(outNext - out.data());
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            room(out.size());
            continue;
        }
        // EILSEQ or EINVAL: a byte that starts no valid character here.
        room(kReplacement.size());
        std::copy(kReplacement.begin(), kReplacement.end(), out.begin() + static_cast<std::ptrdiff_t>(outUsed));
        outUsed += kReplacement.size();
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    out.resize(outUsed);
    return out;
}

} // namespace chazhaolan
