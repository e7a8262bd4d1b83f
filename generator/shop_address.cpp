// SPDX-License-Identifier: MIT
#include "generator/shop_address.h"

namespace chazhaolan {

NormalisedAddress normaliseShopAddress(std::string_view address)
{
    // "h" never occurs inside a multi-byte UTF-8 character, so a byte search
    // only ever finds whole characters.
    constexpr std::string_view from = "https";
    constexpr std::string_view to = "http";

    NormalisedAddress result;
    result.address.reserve(address.size());
    std::size_t start = 0;
    for (std::size_t at = address.find(from); at != std::string_view::npos;
         at = address.find(from, start)) {
        result.address.append(address.substr(start, at - start));
        result.address.append(to);
        start = at + from.size();
        result.changed = true;
    }
    result.address.append(address.substr(start));
    return result;
}

} // namespace chazhaolan
