#include "generator/settings.h"

#include <charconv>

#include "generator/errors.h"

namespace chazhaolan {

std::string defaultCustomCode()
{
    std::string code;
    code += "<img \r\n";
    code += "src=\"";
    code += kDefaultBannerAddressHead;
    code += "\r\n";
    code += kDefaultBannerAddressTail;
    code += "\" alt=\" 01.jpg\"/>\r\n";
    return code;
}

const std::array<SettingField, 21> kSettingFields{{
    {"edtdizhi", &TSearchBoxSettings::edtdizhi},
    {"edtgaodu", &TSearchBoxSettings::edtgaodu},
    {"edtguanjianzi", &TSearchBoxSettings::edtguanjianzi},
    {"edtguanjianzise", &TSearchBoxSettings::edtguanjianzise},
    {"edtsexi", &TSearchBoxSettings::edtsexi},
    {"edtreci", &TSearchBoxSettings::edtreci},
    {"edtrecise", &TSearchBoxSettings::edtrecise},
    {"edtwenbenkuan", &TSearchBoxSettings::edtwenbenkuan},
    {"edtwenbense", &TSearchBoxSettings::edtwenbense},
    {"cbbxiankuan", &TSearchBoxSettings::cbbxiankuan},
    {"edtwenbenbeijing", &TSearchBoxSettings::edtwenbenbeijing},
    {"edtwenbentukuan", &TSearchBoxSettings::edtwenbentukuan},
    {"edtanniukuan", &TSearchBoxSettings::edtanniukuan},
    {"edtanniuwenzi", &TSearchBoxSettings::edtanniuwenzi},
    {"edtwenzise", &TSearchBoxSettings::edtwenzise},
    {"edtanniubeijing", &TSearchBoxSettings::edtanniubeijing},
    {"edtzidingyikuan", &TSearchBoxSettings::edtzidingyikuan},
    {"edtzidingyigao", &TSearchBoxSettings::edtzidingyigao},
    {"mmozidingyi", &TSearchBoxSettings::mmozidingyi},
    {"edtyoubianju", &TSearchBoxSettings::edtyoubianju},
    {"edtdingbianju", &TSearchBoxSettings::edtdingbianju},
}};

std::string *settingByName(TSearchBoxSettings &settings, std::string_view name)
{
    for (const SettingField &field : kSettingFields) {
        if (field.name == name)
            return &(settings.*field.member);
    }
    return nullptr;
}

namespace {

[[noreturn]] void invalidInteger(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(message);
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t readInteger(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();

    // 1. Leading spaces; only the space itself counts as a blank.
    while (i < n && text[i] == ' ')
        ++i;

    // 2. One optional sign, with nothing between it and the number.
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    // 3. Hexadecimal after "$", "x", "X", "0x" or "0X": at most eight
    //    significant digits, taken as a 32-bit two's-complement number.
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i >= n)
        invalidInteger(text); // empty, blanks only, or a sign or prefix with nothing after it

    std::uint64_t magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                invalidInteger(text);
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
            if (magnitude > 0xFFFFFFFFu)
                invalidInteger(text);
        }
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        if (negative)
            bits = 0u - bits; // negation wraps in 32 bits
        return static_cast<std::int32_t>(bits);
    }

    // 4. Decimal: digits only, up to 2147483647, or 2147483648 with "-".
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            invalidInteger(text);
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        if (magnitude > limit)
            invalidInteger(text);
    }
    const std::uint32_t bits = negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                        : static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(bits);
}

std::string numberText(std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

namespace {

// 32-bit two's-complement arithmetic: a result that leaves the range wraps.
std::int32_t wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace

TSearchBoxGeometry deriveGeometry(const TSearchBoxSettings &settings)
{
    // The reading order decides which invalid setting the user is told about.
    const std::int64_t wenbenkuan = readInteger(settings.edtwenbenkuan);
    const std::int64_t anniukuan = readInteger(settings.edtanniukuan);
    const std::int64_t xiankuan = readInteger(settings.cbbxiankuan);
    const std::int64_t wenbentukuan = readInteger(settings.edtwenbentukuan);
    const std::int64_t zidingyigao = readInteger(settings.edtzidingyigao);
    const std::int64_t dingbianju = readInteger(settings.edtdingbianju);
    const std::int64_t youbianju = readInteger(settings.edtyoubianju);

    TSearchBoxGeometry geometry;
    geometry.boxWidth = wrap(wenbenkuan + anniukuan + 4 * xiankuan + wenbentukuan);
    geometry.boxLift = wrap(zidingyigao - dingbianju + 5);
    geometry.boxRight = wrap(youbianju - wenbentukuan - 2 * xiankuan);
    geometry.keywordWidthCopy = wrap(wenbenkuan - wenbentukuan);
    geometry.keywordWidthPreview = wrap(wenbenkuan - 2 * xiankuan);
    return geometry;
}

NormalisedAddress normaliseShopAddress(std::string_view address)
{
    // "h" never occurs inside a multi-byte UTF-8 character, so a byte search
    // only ever finds whole characters.
    constexpr std::string_view from = "https";
    constexpr std::string_view to = "http";

    NormalisedAddress result;
    result.address.reserve(address.size());
    std::size_t start = 0;
    for (std::size_t at = address.find(from); at != std::string_view::npos;
         at = address.find(from, start)) {
        result.address.append(address.substr(start, at - start));
        result.address.append(to);
        start = at + from.size();
        result.changed = true;
    }
    result.address.append(address.substr(start));
    return result;
}

} // namespace chazhaolan
