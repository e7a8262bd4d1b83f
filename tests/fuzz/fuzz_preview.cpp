// The whole preview command on arbitrary settings: the input is split at
// byte 0x1E into the twenty-one settings, in the order of the settings table.
// A run either stops with a conversion error or gives a search-box markup
// holding every setting it carries and a preview file ending the page with
// "</div></div>" and CR LF.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string input(reinterpret_cast<const char *>(data), size);

    TSearchBoxSettings settings;
    std::size_t start = 0;
    for (const SettingField &field : kSettingFields) {
        if (start > input.size())
            break;
        const std::size_t end = std::min(input.find('\x1e', start), input.size());
        settings.*field.member = input.substr(start, end - start);
        start = end + 1;
    }

    TSearchBoxGeometry geometry;
    try {
        geometry = deriveGeometry(settings);
    } catch (const EConvertError &) {
        return 0;
    }
    const NormalisedAddress address = normaliseShopAddress(settings.edtdizhi);
    FUZZ_CHECK(address.changed == (settings.edtdizhi.find("https") != std::string::npos));
    settings.edtdizhi = address.address;

    const THotWordStrip strip = buildHotWordStrip(settings);
    const std::string markup = buildSearchBoxMarkup(settings, geometry, strip.strip);
    for (const std::string *carried :
         {&settings.edtdizhi, &settings.edtgaodu, &settings.edtsexi, &settings.cbbxiankuan, &settings.edtwenbenbeijing,
          &settings.edtwenbense, &settings.edtwenbentukuan, &settings.edtguanjianzise, &settings.edtguanjianzi,
          &settings.edtwenzise, &settings.edtanniukuan, &settings.edtanniubeijing, &settings.edtanniuwenzi})
        FUZZ_CHECK(markup.find(*carried) != std::string::npos);
    FUZZ_CHECK(markup.ends_with(strip.strip));

    std::string page;
    try {
        page = buildPreviewPage(settings, geometry, strip.previewStrip);
    } catch (const EConvertError &) {
        bool heightInvalid = false;
        try {
            readInteger(settings.edtgaodu);
        } catch (const EConvertError &) {
            heightInvalid = true;
        }
        FUZZ_CHECK(heightInvalid);
        return 0;
    }
    for (const std::string *carried : {&settings.edtzidingyikuan, &settings.edtzidingyigao, &settings.mmozidingyi})
        FUZZ_CHECK(page.find(*carried) != std::string::npos);
    const std::string file = toGb18030(lineListRoundTrip(page));
    FUZZ_CHECK(file.ends_with("</div></div>\r\n"));
    FUZZ_CHECK(buildCombinedCode(settings, geometry, markup).ends_with(markup + "</div></div>"));
    return 0;
}
