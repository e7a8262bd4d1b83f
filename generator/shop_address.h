// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace chazhaolan {

// The shop address with every "https" turned into "http", left to right
// without looking at replaced text again, and whether anything changed. The
// preview command does this before it builds anything from the address.
struct NormalisedAddress {
    std::string address;
    bool changed = false;
};
NormalisedAddress normaliseShopAddress(std::string_view address);

} // namespace chazhaolan
