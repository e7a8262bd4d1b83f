// SPDX-License-Identifier: MIT
#include "generator/search_box.h"

#include "generator/integers.h"
#include "generator/join.h"

namespace chazhaolan {

namespace {

// What sets the two variants of the search form apart; every other piece of
// the form is the same in both, in the same order.
struct FormVariant {
    std::string opening;                  // the form's opening, up to its action
    std::int32_t keywordWidth;            // the keyword input's width
    std::string_view keywordHeightPrefix; // what follows the keyword width, before the height
    std::string_view buttonHeightPrefix;  // what follows the button width, before its height
    std::string buttonHeight;             // the button's height
    std::string_view afterForm;           // what follows "</form>"
};

// The search form. Comments name each piece's number in the search-box
// markup (S) and in the preview form (P); both count from the form's opening.
std::string buildForm(const TSearchBoxSettings &s, const FormVariant &v)
{
    const std::string keywordWidth = numberText(v.keywordWidth);
    return join({
        v.opening,                                                   // S1-3 / P1
        s.edtdizhi,                                                  // S4  / P2
        "/search.htm?search=y&v=1\" method=\"post\" target=\"_blank\">", // S5 / P3
        "\t<input class=\"keyword\" name=\"keyword\"  type=\"text\" style=\"border:", // S6 / P4
        s.edtsexi,                                                   // S7  / P5
        " ",                                                         // S8  / P6
        s.cbbxiankuan,                                               // S9  / P7
        "px solid; width:",                                          // S10 / P8
        keywordWidth,                                                // S11 / P9
        v.keywordHeightPrefix,                                       // S12-13 / P10-11
        s.edtgaodu,                                                  // S14 / P12
        "px;background:url(",                                        // S15 / P13
        s.edtwenbenbeijing,                                          // S16 / P14
        ") ",                                                        // S17 / P15
        s.edtwenbense,                                               // S18 / P16
        " no-repeat; padding-left:",                                 // S19 / P17
        s.edtwenbentukuan,                                           // S20 / P18
        "px; color:",                                                // S21 / P19
        s.edtguanjianzise,                                           // S22 / P20
        "\" value=\"",                                               // S23 / P21
        s.edtguanjianzi,                                             // S24 / P22
        "\" /><input class=\"submit\" ",                             // S25 / P23
        "style=\"border:",                                           // S26 / P24
        s.cbbxiankuan,                                               // S27 / P25
        "px solid ",                                                 // S28 / P26
        s.edtsexi,                                                   // S29 / P27
        "; color:",                                                  // S30 / P28
        s.edtwenzise,                                                // S31 / P29
        ";width:",                                                   // S32 / P30
        s.edtanniukuan,                                              // S33 / P31
        v.buttonHeightPrefix,                                        // S34 / P32
        v.buttonHeight,                                              // S35 / P33
        "px; background:url(",                                       // S36 / P34
        s.edtanniubeijing,                                           // S37 / P35
        ") ",                                                        // S38 / P36
        s.edtsexi,                                                   // S39 / P37
        "; font-weight:700\" ",                                      // S40 / P38
        "type=\"submit\" name=\"submit\"  value=\"",                 // S41 / P39
        s.edtanniuwenzi,                                             // S42 / P40
        "\"/>",                                                      // S43 / P41
        "</form>",                                                   // S44 / P42
        v.afterForm,                                                 // S45 / -
    });
}

} // namespace

std::string buildSearchBoxMarkup(const TSearchBoxSettings &settings,
                                 const TSearchBoxGeometry &geometry,
                                 std::string_view hotWordStrip)
{
    return buildForm(settings, FormVariant{
        .opening = join({"<form style=\"height:", settings.edtgaodu, "px;\" action=\""}),
        .keywordWidth = geometry.keywordWidthCopy,
        .keywordHeightPrefix = "px;line-height:",
        .buttonHeightPrefix = "px;line-height:",
        .buttonHeight = settings.edtgaodu, // as typed
        .afterForm = hotWordStrip,
    });
}

std::string buildPreviewForm(const TSearchBoxSettings &settings,
                             const TSearchBoxGeometry &geometry)
{
    return buildForm(settings, FormVariant{
        .opening = "<form action=\"",
        .keywordWidth = geometry.keywordWidthPreview,
        .keywordHeightPrefix = "px; height:",
        .buttonHeightPrefix = "px;height:",
        .buttonHeight = numberText(readInteger(settings.edtgaodu)), // the height read as an integer
        .afterForm = {},
    });
}

} // namespace chazhaolan
