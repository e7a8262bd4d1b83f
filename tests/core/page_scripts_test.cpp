// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/page_scripts.h"

namespace chazhaolan::core {
namespace {

TEST(PageScripts, ScriptsHandlersAndJavascriptAddressesAreFound)
{
    // Names match in either case, and a line break ends a tag name just as > does. A handler may
    // follow a tab or a slash and have spaces before its equals sign, while "on = 2" in plain text
    // is no handler.
    const struct {
        const char *html;
        bool holds;
    } cases[] = {
        {"<p>横幅</p>", false},
        {"<SCRIPT>x()</SCRIPT>", true},
        {"<script\nsrc=a>", true},
        {"<img src=a onerror=\"setInterval(f, 9)\">", true},
        {"<img src=a\tONLOAD = f()>", true},
        {"<img/onerror=f()>", true},
        {"<a href=\"JavaScript:void(0)\">x</a>", true},
        // Words that only look like it.
        {"<p>one=1, on = 2</p>", false},
        {"<p>online shop</p>", false},
        {"<scripts>", false},
        {"<noscript>x</noscript>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(holdsScript(c.html), c.holds) << c.html;
}

TEST(PageScripts, ElementsAreFoundByWholeName)
{
    EXPECT_TRUE(holdsElement("<NoScript>x", "noscript"));
    // The end of the text also ends a name, so a tag cut short still counts.
    EXPECT_TRUE(holdsElement("a<noscript", "noscript"));
    EXPECT_FALSE(holdsElement("<noscripts>", "noscript"));
}

} // namespace
} // namespace chazhaolan::core
