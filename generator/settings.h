#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace chazhaolan {

// The example shop whose address the shop-address field starts with.
inline constexpr std::string_view kExampleShopAddress = "http://chazhaolan-demo.taobao.com";

// The banner picture of the default custom code. Its address is split over the
// second and third line of that code, as the design stores it.
inline constexpr std::string_view kDefaultBannerAddressHead = "http://img.alicdn.com/imgextra/chazhaolan/";
inline constexpr std::string_view kDefaultBannerAddressTail = "demo-banner-950x150.jpg";

// The custom code at start: three lines, each ended by CR LF, the break of the
// second line falling inside the banner's address.
std::string defaultCustomCode();

// The twenty-one settings, each the UTF-8 text of its field on the main window,
// exactly as typed: nothing is trimmed, checked or escaped. Every member starts
// with the field's default text.
struct TSearchBoxSettings {
    // ① general settings
    std::string edtdizhi{kExampleShopAddress}; // shop address
    std::string edtgaodu = "35";               // height of the whole search box
    std::string edtguanjianzi = "妙笔88";      // default keyword
    std::string edtguanjianzise = "#ccc";      // keyword colour
    std::string edtsexi = "#f30";              // colour scheme: borders and button
    // ② hot words
    std::string edtreci = "百变画廊|整店横幅|妙笔88"; // hot words, separated by "|"
    std::string edtrecise = "#000";                   // hot-word colour
    // ③ keyword input
    std::string edtwenbenkuan = "200";   // keyword input width
    std::string edtwenbense = "#fff";    // keyword input background colour
    std::string cbbxiankuan = "0";       // border width of input and button
    std::string edtwenbenbeijing = "none"; // keyword input background image
    std::string edtwenbentukuan = "0";   // width of that image (left inset)
    // ④ button
    std::string edtanniukuan = "75";       // button width
    std::string edtanniuwenzi = "Search";  // button caption
    std::string edtwenzise = "#fff";       // button text colour
    std::string edtanniubeijing = "none";  // button background image
    // ⑤ custom code
    std::string edtzidingyikuan = "950";   // custom code block width
    std::string edtzidingyigao = "150";    // custom code block height
    std::string mmozidingyi = defaultCustomCode(); // the user's own HTML, CR LF line breaks
    // ⑥ search-box output
    std::string edtyoubianju = "0";  // right margin
    std::string edtdingbianju = "0"; // top margin

    bool operator==(const TSearchBoxSettings &) const = default;
};

// Each setting's identifier (its field's name) with its member, in the order of
// the settings table; lets the fronts address a setting by name.
struct SettingField {
    std::string_view name;
    std::string TSearchBoxSettings::*member;
};
extern const std::array<SettingField, 21> kSettingFields;

// The field of the setting called `name`, or nullptr when no setting has that name.
std::string *settingByName(TSearchBoxSettings &settings, std::string_view name);

// Reads a setting's text as a 32-bit signed integer: leading spaces, one
// optional sign, then decimal digits or a hexadecimal number ("$", "x", "X",
// "0x" or "0X" prefix, at most eight significant digits, two's complement).
// Anything else throws EConvertError "'<text>' is not a valid integer value".
std::int32_t readInteger(std::string_view text);

// The one form in which a number is written into generated text: shortest
// decimal digits, "-" before a negative value.
std::string numberText(std::int32_t value);

// The geometry of the floating search box, from the seven integer settings.
struct TSearchBoxGeometry {
    std::int32_t boxWidth = 0;            // width of the floating box
    std::int32_t boxLift = 0;             // how far the box is raised over the custom code
    std::int32_t boxRight = 0;            // its offset from the right
    std::int32_t keywordWidthCopy = 0;    // keyword input width in the search-box markup
    std::int32_t keywordWidthPreview = 0; // keyword input width in the preview form

    bool operator==(const TSearchBoxGeometry &) const = default;
};

// Reads the seven integer settings in the commands' reading order (keyword
// input width, button width, border width, image width, custom code height,
// top margin, right margin), stopping at the first invalid one, and computes
// the geometry with 32-bit wrap-around.
TSearchBoxGeometry deriveGeometry(const TSearchBoxSettings &settings);

// The shop address with every "https" turned into "http", left to right
// without looking at replaced text again, and whether anything changed.
struct NormalisedAddress {
    std::string address;
    bool changed = false;
};
NormalisedAddress normaliseShopAddress(std::string_view address);

} // namespace chazhaolan
