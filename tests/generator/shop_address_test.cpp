// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "generator/shop_address.h"

using namespace chazhaolan;

namespace {

// Each "https" found loses its s, wherever it stands, and `changed` tells whether there was one.
TEST(NormaliseShopAddress, TurnsEveryHttpsIntoHttpInOnePass)
{
    struct Case {
        const char *address;
        const char *expected;
        bool changed;
    };
    // "httpss" shows the single pass: it becomes "https", which is not looked at again. Capitals
    // do not match, so such an address stays unchanged.
    const Case cases[] = {
        {"https://shop.taobao.com", "http://shop.taobao.com", true},
        {"https://a.com/https", "http://a.com/http", true},
        {"httpss", "https", true},
        {"店https铺", "店http铺", true},
        {"HTTPS://shop.taobao.com", "HTTPS://shop.taobao.com", false},
        {"http://shop.taobao.com", "http://shop.taobao.com", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        const NormalisedAddress result = normaliseShopAddress(c.address);
        EXPECT_EQ(result.address, c.expected) << c.address;
        EXPECT_EQ(result.changed, c.changed) << c.address;
    }
}

} // namespace
