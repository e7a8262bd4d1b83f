// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/commands.h"
#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/hot_words.h"
#include "generator/search_box.h"
#include "generator/settings.h"

using namespace chazhaolan;

namespace {

const std::string kAddress = "http://a.taobao.com";

// The defaults with a known address, so the expected texts do not hang on the default one.
TSearchBoxSettings settingsWithAddress()
{
    TSearchBoxSettings settings;
    settings.edtdizhi = kAddress;
    return settings;
}

TEST(SearchBoxMarkup, DefaultsGiveTheExactFormFollowedByTheStrip)
{
    const TSearchBoxSettings s = settingsWithAddress();
    // Built on its own and handed in: the markup must hold it unchanged, right after the closing
    // form tag.
    const std::string strip = buildHotWordStrip(s).strip;
    EXPECT_EQ(buildSearchBoxMarkup(s, deriveGeometry(s), strip),
              "<form style=\"height:35px;\" action=\"" + kAddress +
                  "/search.htm?search=y&v=1\" method=\"post\" target=\"_blank\">\t<input class=\"keyword\" "
                  "name=\"keyword\"  type=\"text\" style=\"border:#f30 0px solid; width:200px;line-height:35px;"
                  "background:url(none) #fff no-repeat; padding-left:0px; color:#ccc\" value=\"妙笔88\" /><input "
                  "class=\"submit\" style=\"border:0px solid #f30; color:#fff;width:75px;line-height:35px; "
                  "background:url(none) #f30; font-weight:700\" type=\"submit\" name=\"submit\"  "
                  "value=\"Search\"/></form>" +
                  strip);
}

// Unlike the markup, this form has no height of its own, gives its two inputs a height where the
// markup gives a line height, and carries no strip.
TEST(PreviewForm, DefaultsGiveTheExactForm)
{
    const TSearchBoxSettings s = settingsWithAddress();
    EXPECT_EQ(buildPreviewForm(s, deriveGeometry(s)),
              "<form action=\"" + kAddress +
                  "/search.htm?search=y&v=1\" method=\"post\" target=\"_blank\">\t<input class=\"keyword\" "
                  "name=\"keyword\"  type=\"text\" style=\"border:#f30 0px solid; width:200px; height:35px;"
                  "background:url(none) #fff no-repeat; padding-left:0px; color:#ccc\" value=\"妙笔88\" /><input "
                  "class=\"submit\" style=\"border:0px solid #f30; color:#fff;width:75px;height:35px; "
                  "background:url(none) #f30; font-weight:700\" type=\"submit\" name=\"submit\"  "
                  "value=\"Search\"/></form>");
}

TEST(SearchForm, SettingsLandAsTyped)
{
    // One setting changed from the defaults, and pieces of text that must turn up in each of the
    // two forms.
    struct Case {
        const char *setting;
        const char *value;
        std::vector<std::string> inMarkup;
        std::vector<std::string> inPreviewForm;
    };
    // The preview form keeps "035" for the keyword field but gives the button 35, so that one goes
    // through an integer. A picture width of 30 narrows the markup's field to 200 - 30 = 170 and
    // leaves the preview's at 200. A border of 2 does the reverse: 200 - 2 * 2 = 196 in the
    // preview, 200 in the markup. Quotes, blanks and an empty address go in as they are.
    const Case cases[] = {
        {"edtgaodu", "035", {"height:035px;\"", "line-height:035px;background", "line-height:035px; background"},
         {"; height:035px;background", ";height:35px; background"}},
        {"edtwenbentukuan", "30", {"width:170px;", "padding-left:30px;"}, {"width:200px;", "padding-left:30px;"}},
        {"edtguanjianzi", "a\"b", {"value=\"a\"b\" />"}, {"value=\"a\"b\" />"}},
        {"edtdizhi", "", {"action=\"/search.htm?search=y&v=1\""}, {"action=\"/search.htm?search=y&v=1\""}},
        {"edtdizhi", "http://a/", {"http://a//search.htm"}, {"http://a//search.htm"}},
        {"edtanniukuan", " 75", {";width: 75px;"}, {";width: 75px;"}},
        {"cbbxiankuan", "2", {"border:#f30 2px solid; width:200px;", "border:2px solid #f30;"},
         {"border:#f30 2px solid; width:196px;", "border:2px solid #f30;"}},
    };
    for (const Case &c : cases) {
        // Fresh for each case, so no earlier change is carried along.
        TSearchBoxSettings s = settingsWithAddress();
        *settingByName(s, c.setting) = c.value;
        // Derived after the change, because the widths in the geometry come from the settings.
        const TSearchBoxGeometry g = deriveGeometry(s);
        const std::string markup = buildSearchBoxMarkup(s, g, "");
        const std::string form = buildPreviewForm(s, g);
        for (const std::string &piece : c.inMarkup)
            EXPECT_NE(markup.find(piece), std::string::npos) << c.setting << "=" << c.value << ": " << piece;
        for (const std::string &piece : c.inPreviewForm)
            EXPECT_NE(form.find(piece), std::string::npos) << c.setting << "=" << c.value << ": " << piece;
    }
}

// The markup only pastes the height in as text, while the preview form has to turn it into a
// number for the button.
TEST(SearchForm, HeightThatIsNoIntegerFailsOnlyInThePreviewForm)
{
    TSearchBoxSettings s = settingsWithAddress();
    s.edtgaodu = "35px";
    // Outside the try block: deriving the geometry must not fail on this height.
    const TSearchBoxGeometry g = deriveGeometry(s);
    // The unit is added to whatever was typed, so "35px" comes out as "35pxpx".
    EXPECT_NE(buildSearchBoxMarkup(s, g, "").find("<form style=\"height:35pxpx;\""), std::string::npos);
    try {
        buildPreviewForm(s, g);
        FAIL();
    } catch (const EConvertError &error) {
        EXPECT_STREQ(error.what(), "'35px' is not a valid integer value");
    }

    // The preview command stops at the form: no page is made from it.
    const PreviewRun run = runPreviewCommand(s, PreviewStep::PreviewPage);
    // The run holds what was made before the failing step and keeps the error until rethrowError
    // is called; runPreviewCommand itself does not throw it.
    EXPECT_TRUE(run.searchBoxMarkup);
    EXPECT_FALSE(run.previewForm);
    EXPECT_FALSE(run.previewPage);
    EXPECT_THROW(run.rethrowError(), EConvertError);
}

// The width left for the text is 10 - 30 = -20 and goes into the style as it is, not raised to 0.
TEST(SearchBoxMarkup, NegativeKeywordWidthKeepsItsSign)
{
    TSearchBoxSettings s = settingsWithAddress();
    s.edtwenbenkuan = "10";
    s.edtwenbentukuan = "30";
    EXPECT_NE(buildSearchBoxMarkup(s, deriveGeometry(s), "").find("width:-20px;"), std::string::npos);
}

} // namespace
