// SPDX-License-Identifier: MIT
#include "generator/page.h"

#include "generator/integers.h"
#include "generator/join.h"

namespace chazhaolan {

namespace {

// The frame around the custom code: the outer frame's opening, before the
// code, and the opening of the box that floats over it, after the code.
// Both texts built here continue with the box's content and close with
// "</div></div>".
void appendFrameStart(std::string &text, const TSearchBoxSettings &s)
{
    appendPieces(text, {
        "<div style=\"width:",            // 1
        s.edtzidingyikuan,                // 2
        "px;height:",                     // 3
        s.edtzidingyigao,                 // 4
        "px;overflow:hidden\">",          // 5
    });
}

void appendBoxOpening(std::string &text, const TSearchBoxSettings &s, const TSearchBoxGeometry &g)
{
    appendPieces(text, {
        "<div style=\"width:",            // 7
        numberText(g.boxWidth),           // 8
        "px; height:",                    // 9
        s.edtgaodu,                       // 10
        "px;position:relative;top:-",     // 11
        numberText(g.boxLift),            // 12
        "px;right:",                      // 13
        numberText(g.boxRight),           // 14
        "px;float:right\">",              // 15
    });
}

// The frame opening, the custom code (piece 6) between its two halves.
// Appended in place: the custom code can be large.
void appendFrameOpening(std::string &text, const TSearchBoxSettings &s, const TSearchBoxGeometry &g)
{
    appendFrameStart(text, s);
    text.append(s.mmozidingyi);
    appendBoxOpening(text, s, g);
}

// Room for the frame opening: its settings and numbers and its fixed pieces.
std::size_t frameOpeningSize(const TSearchBoxSettings &s)
{
    return s.edtzidingyikuan.size() + s.edtzidingyigao.size() + s.mmozidingyi.size() + s.edtgaodu.size() + 200;
}

constexpr std::string_view kFrameClosing = "</div></div>";

void appendPageHead(std::string &text)
{
    appendPieces(text, {
        "<style>body { background-image: url(",              // 1
        kPreviewBackgroundAddress,                           // 2
        ");padding-left:7px;padding-top:2px;}</style>",      // 3
    });
}

} // namespace

std::string assemblePreviewPage(const TSearchBoxSettings &settings,
                                const TSearchBoxGeometry &geometry,
                                std::string_view previewForm,
                                std::string_view previewHotWordStrip)
{
    std::string page;
    page.reserve(200 + frameOpeningSize(settings) + previewForm.size() + previewHotWordStrip.size());
    appendPageHead(page);                                   // 1-3
    appendFrameOpening(page, settings, geometry);           // 4
    appendPieces(page, {
        previewForm,                                         // 5
        previewHotWordStrip,                                 // 6
        kFrameClosing,                                       // 7
    });
    return page;
}

PreviewPageParts assemblePreviewPageParts(const TSearchBoxSettings &settings,
                                          const TSearchBoxGeometry &geometry,
                                          std::string_view previewForm,
                                          std::string_view previewHotWordStrip)
{
    PreviewPageParts parts;
    appendPageHead(parts.head);
    appendFrameStart(parts.head, settings);
    appendBoxOpening(parts.tail, settings, geometry);
    appendPieces(parts.tail, {previewForm, previewHotWordStrip, kFrameClosing});
    return parts;
}

std::string buildCombinedCode(const TSearchBoxSettings &settings,
                              const TSearchBoxGeometry &geometry,
                              std::string_view searchBoxBuffer)
{
    std::string code;
    code.reserve(frameOpeningSize(settings) + searchBoxBuffer.size() + kFrameClosing.size());
    appendFrameOpening(code, settings, geometry);                 // 1
    appendPieces(code, {searchBoxBuffer, kFrameClosing});         // 2 unchanged, 3
    return code;
}

} // namespace chazhaolan
