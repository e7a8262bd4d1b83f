// SPDX-License-Identifier: MIT
#include "cli/output_names.h"

#include <algorithm>
#include <array>

namespace chazhaolan::cli {
namespace {

std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Whether Windows takes a file named `stem` followed by any ending for a
// device: the part before the first dot, less trailing blanks, is one of
// the reserved names.
bool isDeviceName(std::string_view stem)
{
    // COM and LPT with 0 to 9 and with a superscript one, two or three.
    constexpr std::array<std::string_view, 30> kDevices = {
        "con",  "prn",  "aux",  "nul",  "com0", "com1", "com2", "com3", "com4", "com5",
        "com6", "com7", "com8", "com9", "lpt0", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5",
        "lpt6", "lpt7", "lpt8", "lpt9", "com\xC2\xB9", "com\xC2\xB2", "com\xC2\xB3", "lpt\xC2\xB9", "lpt\xC2\xB2", "lpt\xC2\xB3"};
    std::string base(stem.substr(0, stem.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    return std::find(kDevices.begin(), kDevices.end(), lowerAscii(base)) != kDevices.end();
}

} // namespace

std::string safeFileStem(std::string_view designName)
{
    constexpr std::string_view kRefused = "/\\:*?\"<>|";
    std::string stem;
    for (const char c : designName) {
        const auto byte = static_cast<unsigned char>(c);
        stem.push_back(byte < 0x20 || byte == 0x7F || kRefused.find(c) != std::string_view::npos ? '_' : c);
    }
    if (stem.empty() || isDeviceName(stem))
        stem.insert(stem.begin(), '_');
    return stem;
}

std::string FileStems::claim(std::string_view designName)
{
    const std::string stem = safeFileStem(designName);
    std::string candidate = stem;
    for (int n = 2; !taken_.insert(lowerAscii(candidate)).second; ++n)
        candidate = stem + " (" + std::to_string(n) + ")";
    return candidate;
}

} // namespace chazhaolan::cli
