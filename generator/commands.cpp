// SPDX-License-Identifier: MIT
#include "generator/commands.h"

#include <optional>
#include <utility>

#include "generator/page.h"
#include "generator/preview_file.h"
#include "generator/search_box.h"
#include "generator/shop_address.h"

namespace chazhaolan {

void PreviewRun::rethrowError() const
{
    if (error)
        std::rethrow_exception(error);
}

namespace {

// The steps in their order, each result recorded as soon as it exists, so
// that a failure leaves every earlier result in place.
void runPreviewSteps(const TSearchBoxSettings &typed, PreviewStep last, PreviewRun &run)
{
    const TSearchBoxGeometry geometry = deriveGeometry(typed);

    // The normalised address is the shop address from here on. The settings
    // are copied only when it differs: the custom code may be megabytes.
    NormalisedAddress address = normaliseShopAddress(typed.edtdizhi);
    std::optional<TSearchBoxSettings> normalised;
    if (address.changed) {
        normalised = typed;
        normalised->edtdizhi = std::move(address.address);
        run.normalisedAddress = normalised->edtdizhi;
    }
    const TSearchBoxSettings &settings = normalised ? *normalised : typed;

    run.hotWordStrips = buildHotWordStrip(settings);
    if (last == PreviewStep::HotWordStrips)
        return;

    run.searchBoxMarkup = buildSearchBoxMarkup(settings, geometry, run.hotWordStrips->strip);
    if (last == PreviewStep::SearchBoxMarkup)
        return;

    run.previewForm = buildPreviewForm(settings, geometry);
    if (last == PreviewStep::PreviewForm)
        return;

    run.previewPage = assemblePreviewPage(settings, geometry, *run.previewForm,
                                          run.hotWordStrips->previewStrip);
    if (last == PreviewStep::PreviewPage)
        return;

    writePreviewFile(*run.previewPage);
    run.location = previewFilePath();
}

} // namespace

PreviewRun runPreviewCommand(const TSearchBoxSettings &settings, PreviewStep last)
{
    PreviewRun run;
    try {
        runPreviewSteps(settings, last, run);
    } catch (...) {
        run.error = std::current_exception();
    }
    return run;
}

PreviewPartsRun runPreviewPageParts(const TSearchBoxSettings &settings)
{
    // Every setting but the custom code, which no part reads.
    TSearchBoxSettings box;
    for (const SettingInfo &info : kSettings) {
        if (info.member != &TSearchBoxSettings::mmozidingyi)
            box.*info.member = settings.*info.member;
    }
    box.mmozidingyi.clear();
    PreviewPartsRun result;
    PreviewRun run = runPreviewCommand(box, PreviewStep::PreviewForm);
    if (run.error) {
        result.error = run.error;
        return result;
    }
    if (run.normalisedAddress)
        box.edtdizhi = *run.normalisedAddress;
    result.parts = assemblePreviewPageParts(box, deriveGeometry(box), *run.previewForm,
                                            run.hotWordStrips->previewStrip);
    return result;
}

std::string runCombinedCodeCommand(const TSearchBoxSettings &settings,
                                   std::string_view searchBoxBuffer)
{
    return buildCombinedCode(settings, deriveGeometry(settings), searchBoxBuffer);
}

} // namespace chazhaolan
