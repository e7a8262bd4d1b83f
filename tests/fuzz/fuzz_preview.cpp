// SPDX-License-Identifier: MIT
// The whole preview command on arbitrary settings: the input is split at
// byte 0x1E into the twenty-one settings, in the order of the settings table.
// A run either stops with a conversion error or gives a search-box markup
// holding every setting it carries and a preview file ending the page with
// "</div></div>" and CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    // Made once, then every setting swapped for a string made to its size
    // (so that AddressSanitizer sees a read past its end), the settings past
    // the input's end for their defaults. Twenty-one defaults made for each
    // input and then replaced cost a good part of the runs.
    static TSearchBoxSettings settings;
    const auto put = [](std::string &setting, std::string_view value) {
        std::string fresh(value);
        setting.swap(fresh);
    };
    std::size_t start = 0;
    for (const SettingInfo &field : kSettings) {
        if (start > input.size()) {
            put(settings.*field.member, field.defaultText);
            continue;
        }
        const std::size_t end = std::min(input.find('\x1e', start), input.size());
        put(settings.*field.member, input.substr(start, end - start));
        start = end + 1;
    }

    const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
    if (!run.hotWordStrips) {
        // Only an invalid integer setting stops the run this early.
        FUZZ_CHECK(run.error && !run.searchBoxMarkup && !run.normalisedAddress);
        return 0;
    }
    FUZZ_CHECK(run.normalisedAddress.has_value() == (settings.edtdizhi.find("https") != std::string::npos));
    if (run.normalisedAddress)
        settings.edtdizhi = *run.normalisedAddress;

    FUZZ_CHECK(run.searchBoxMarkup.has_value());
    const std::string &markup = *run.searchBoxMarkup;
    for (const std::string *carried :
         {&settings.edtdizhi, &settings.edtgaodu, &settings.edtsexi, &settings.cbbxiankuan, &settings.edtwenbenbeijing,
          &settings.edtwenbense, &settings.edtwenbentukuan, &settings.edtguanjianzise, &settings.edtguanjianzi,
          &settings.edtwenzise, &settings.edtanniukuan, &settings.edtanniubeijing, &settings.edtanniuwenzi})
        FUZZ_CHECK(markup.find(*carried) != std::string::npos);
    FUZZ_CHECK(markup.ends_with(run.hotWordStrips->strip));

    if (!run.previewPage) {
        // The height is the only setting read after the markup is made.
        FUZZ_CHECK(run.error != nullptr);
        bool heightInvalid = false;
        try {
            readInteger(settings.edtgaodu);
        } catch (const EConvertError &) {
            heightInvalid = true;
        }
        FUZZ_CHECK(heightInvalid);
        return 0;
    }
    FUZZ_CHECK(run.error == nullptr);
    const std::string &page = *run.previewPage;
    for (const std::string *carried : {&settings.edtzidingyikuan, &settings.edtzidingyigao, &settings.mmozidingyi})
        FUZZ_CHECK(page.find(*carried) != std::string::npos);
    FUZZ_CHECK(previewFileBytes(page).ends_with("</div></div>\r\n"));
    const std::string code = runCombinedCodeCommand(settings, markup);
    const std::string_view closing = "</div></div>";
    FUZZ_CHECK(code.ends_with(closing) &&
               std::string_view(code).substr(0, code.size() - closing.size()).ends_with(markup));
    return 0;
}
