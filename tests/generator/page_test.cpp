// SPDX-License-Identifier: MIT
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generator/commands.h"
#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/hot_words.h"
#include "generator/page.h"
#include "generator/search_box.h"
#include "generator/settings.h"

using namespace chazhaolan;

namespace {

// Stands before the frame on the preview page; the combined code, tested further down, starts at
// the frame itself.
const std::string kBackground = "<style>body { background-image: url(" + std::string(kPreviewBackgroundAddress) +
                                ");padding-left:7px;padding-top:2px;}</style>";

// The page as the preview command makes it.
TEST(PreviewPage, DefaultsGiveTheFrameTheFormAndTheLiftedStrip)
{
    const TSearchBoxSettings s;
    const TSearchBoxGeometry g = deriveGeometry(s);
    const THotWordStrip strip = buildHotWordStrip(s);
    // With the defaults the width 275 is the text box's 200 plus the button's 75, and the top of
    // -155 is the frame's height of 150 and 5 more.
    EXPECT_EQ(runPreviewCommand(s, PreviewStep::PreviewPage).previewPage,
              kBackground + "<div style=\"width:950px;height:150px;overflow:hidden\">" + s.mmozidingyi +
                  "<div style=\"width:275px; height:35px;position:relative;top:-155px;right:0px;float:right\">" +
                  buildPreviewForm(s, g) + strip.previewStrip + "</div></div>");
}

// The live preview's parts, around the custom code, give the page byte for
// byte, and the error that stops the page stops them.
TEST(PreviewPageParts, AroundTheCodeTheyAreThePage)
{
    struct Case {
        std::vector<std::pair<const char *, const char *>> settings;
        bool fails;
    };
    const Case cases[] = {
        {{}, false},
        {{{"edtdizhi", "https://a.taobao.com"}, {"mmozidingyi", ""}}, false},
        {{{"edtdingbianju", "200"}, {"cbbxiankuan", "2"}, {"mmozidingyi", "<p>open\n<table><tr>"}}, false},
        {{{"edtreci", ""}, {"edtzidingyikuan", "w"}, {"mmozidingyi", "</div></div>\r\n<!--"}}, false},
        {{{"edtgaodu", "abc"}}, true},
        {{{"edtwenbenkuan", "1x"}}, true},
    };
    for (const Case &c : cases) {
        TSearchBoxSettings s;
        // The names must be those of settings, because the pointer is written through at once.
        for (const auto &[name, value] : c.settings)
            *settingByName(s, name) = value;
        const PreviewRun run = runPreviewCommand(s, PreviewStep::PreviewPage);
        const PreviewPartsRun parts = runPreviewPageParts(s);
        // Stops the test on a mismatch, so that the parts read below are there whenever the case
        // is one that succeeds.
        ASSERT_EQ(parts.parts.has_value(), !c.fails);
        if (c.fails) {
            // Rethrowing an empty exception pointer is undefined, so both errors must be there
            // first.
            ASSERT_TRUE(run.error && parts.error);
            try {
                // An exception pointer gives up its message only by being thrown and caught, hence
                // the two nested tries. An error of another type leaves the test and fails it.
                std::rethrow_exception(parts.error);
            } catch (const GeneratorError &error) {
                try {
                    std::rethrow_exception(run.error);
                } catch (const GeneratorError &expected) {
                    EXPECT_EQ(error.message(), expected.message());
                }
            }
            continue;
        }
        EXPECT_EQ(parts.parts->head + s.mmozidingyi + parts.parts->tail, run.previewPage);
        // Neither part depends on the custom code.
        TSearchBoxSettings other = s;
        other.mmozidingyi = "<script>";
        // Only the custom code differs between the two runs, and an unclosed tag in it must leave
        // head and tail as they were.
        EXPECT_EQ(runPreviewPageParts(other).parts, parts.parts);
    }
}

TEST(CombinedCode, WrapsTheBufferUnchanged)
{
    TSearchBoxSettings s;
    s.mmozidingyi = "<p>\nbanner\n";
    const std::string opening = "<div style=\"width:950px;height:150px;overflow:hidden\"><p>\nbanner\n"
                                "<div style=\"width:275px; height:35px;position:relative;top:-155px;right:0px;"
                                "float:right\">";
    // The buffer goes in as it is: its CR LF, and the lone CR in the next check, must come out
    // unchanged.
    EXPECT_EQ(buildCombinedCode(s, deriveGeometry(s), "mmosousuo\r\n"), opening + "mmosousuo\r\n</div></div>");
    EXPECT_EQ(buildCombinedCode(s, deriveGeometry(s), "a\rb\n"), opening + "a\rb\n</div></div>");
}

TEST(Frame, NegativeDerivedValuesAndTypedTexts)
{
    struct Case {
        std::vector<std::pair<const char *, const char *>> settings;
        const char *piece;
    };
    // The minus before the top is fixed text: 155 less a top margin of 200 is -45, which gives two
    // minus signs. The height "abc", which stops the preview in the test above, is copied here as
    // typed, and so is the width "w".
    const Case cases[] = {
        {{{"edtdingbianju", "200"}}, "top:--45px;"},
        {{{"cbbxiankuan", "2"}}, "right:-4px;"},
        {{{"edtgaodu", "abc"}, {"edtzidingyikuan", "w"}}, "<div style=\"width:wpx;height:150px;"},
        {{{"edtgaodu", "abc"}}, "px; height:abcpx;position"},
    };
    for (const Case &c : cases) {
        TSearchBoxSettings s;
        for (const auto &[name, value] : c.settings)
            *settingByName(s, name) = value;
        const std::string code = buildCombinedCode(s, deriveGeometry(s), "");
        EXPECT_NE(code.find(c.piece), std::string::npos) << c.piece << " in " << code;
    }
}

} // namespace
