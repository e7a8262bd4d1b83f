// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "generator/geometry.h"
#include "generator/hot_words.h"
#include "generator/page.h"
#include "generator/settings.h"

namespace chazhaolan {

// What the two buffers hold before any command has filled them.
inline constexpr std::string_view kInitialSearchBoxBuffer = "mmosousuo\r\n";
inline constexpr std::string_view kInitialCodeBuffer = "mmodaima\r\n";

// The steps of the preview command ("调试效果"), in their order. A run can stop
// after any of them; by default it goes through to the file.
enum class PreviewStep {
    HotWordStrips,   // the integer settings, the address, both hot-word strips
    SearchBoxMarkup, // the search-box markup for the search-box buffer
    PreviewForm,     // the preview form; the height is read as an integer here
    PreviewPage,     // the preview page around it
    PreviewFile,     // files.html written, and the location to show it from
};

// How far a run of the preview command got. Every result it reached is set;
// the front applies each one (the address to its field, the markup to the
// search-box buffer, the location to the preview pane) and then reports the
// error, if any, that stopped the run.
struct PreviewRun {
    // The normalised shop address, set only when normalising changed it.
    std::optional<std::string> normalisedAddress;
    std::optional<THotWordStrip> hotWordStrips;
    std::optional<std::string> searchBoxMarkup;
    std::optional<std::string> previewForm;
    std::optional<std::string> previewPage;
    // Where the written file is shown from.
    std::optional<std::string> location;
    // The error that stopped the run before the step asked for; null when
    // every step went through.
    std::exception_ptr error;

    // Throws the error that stopped the run, if there was one.
    void rethrowError() const;
};

// The preview command up to `last`: the seven integer settings and the
// geometry (an invalid one stops the run before anything is produced); the
// address normalisation, whose result is the shop address from then on; the
// hot-word strips; the search-box markup (the height as typed); the preview
// form (the height read as an integer: an invalid height stops the run with
// the markup already made); the preview page; files.html in the current
// directory and its location. Never throws: a failure is kept in the result.
PreviewRun runPreviewCommand(const TSearchBoxSettings &settings,
                             PreviewStep last = PreviewStep::PreviewFile);

// The preview page of runPreviewCommand(settings, PreviewStep::PreviewPage)
// in parts, around the custom code (PreviewPageParts), or the error that
// stops that run: what the live preview shows. The custom code is neither
// read nor copied, so its size costs nothing here.
struct PreviewPartsRun {
    std::optional<PreviewPageParts> parts;
    std::exception_ptr error;
};
PreviewPartsRun runPreviewPageParts(const TSearchBoxSettings &settings);

// The combined-code command ("提取代码"): reads the seven integer settings
// afresh and wraps the search-box buffer's text in the frame. Throws
// EConvertError, before anything is built, when an integer setting is invalid.
std::string runCombinedCodeCommand(const TSearchBoxSettings &settings,
                                   std::string_view searchBoxBuffer);

} // namespace chazhaolan
