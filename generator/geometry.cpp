// SPDX-License-Identifier: MIT
#include "generator/geometry.h"

#include <array>
#include <cstddef>

#include "generator/integers.h"

namespace chazhaolan {

namespace {

using SettingMember = std::string TSearchBoxSettings::*;

// The settings the geometry is made of, in the order the commands read them:
// the settings table's integer places 1 to 7 (the height, place 8, is read by
// the preview form alone).
constexpr std::size_t kGeometrySettingCount = 7;
constexpr std::array<SettingMember, kGeometrySettingCount> kGeometryReadingOrder = [] {
    std::array<SettingMember, kGeometrySettingCount> order{};
    for (const SettingInfo &setting : kSettings) {
        if (setting.integerOrder >= 1 && setting.integerOrder <= int(kGeometrySettingCount))
            order[std::size_t(setting.integerOrder - 1)] = setting.member;
    }
    return order;
}();

// 32-bit two's-complement arithmetic: a result that leaves the range wraps.
std::int32_t wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace

TSearchBoxGeometry deriveGeometry(const TSearchBoxSettings &settings)
{
    // The reading order decides which invalid setting the user is told about.
    std::array<std::int64_t, kGeometrySettingCount> values{};
    for (std::size_t i = 0; i < kGeometrySettingCount; ++i)
        values[i] = readInteger(settings.*kGeometryReadingOrder[i]);
    const auto value = [&](SettingMember member) {
        std::size_t i = 0;
        while (kGeometryReadingOrder[i] != member)
            ++i;
        return values[i];
    };

    const std::int64_t wenbenkuan = value(&TSearchBoxSettings::edtwenbenkuan);
    const std::int64_t anniukuan = value(&TSearchBoxSettings::edtanniukuan);
    const std::int64_t xiankuan = value(&TSearchBoxSettings::cbbxiankuan);
    const std::int64_t wenbentukuan = value(&TSearchBoxSettings::edtwenbentukuan);
    const std::int64_t zidingyigao = value(&TSearchBoxSettings::edtzidingyigao);
    const std::int64_t dingbianju = value(&TSearchBoxSettings::edtdingbianju);
    const std::int64_t youbianju = value(&TSearchBoxSettings::edtyoubianju);

    TSearchBoxGeometry geometry;
    geometry.boxWidth = wrap(wenbenkuan + anniukuan + 4 * xiankuan + wenbentukuan);
    geometry.boxLift = wrap(zidingyigao - dingbianju + 5);
    geometry.boxRight = wrap(youbianju - wenbentukuan - 2 * xiankuan);
    geometry.keywordWidthCopy = wrap(wenbenkuan - wenbentukuan);
    geometry.keywordWidthPreview = wrap(wenbenkuan - 2 * xiankuan);
    return geometry;
}

TBoxMargins marginsAfterMove(const TSearchBoxSettings &settings, std::int32_t dx, std::int32_t dy)
{
    const std::int64_t dingbianju = readInteger(settings.edtdingbianju);
    const std::int64_t youbianju = readInteger(settings.edtyoubianju);
    return TBoxMargins{
        .edtyoubianju = numberText(wrap(youbianju - dx)),
        .edtdingbianju = numberText(wrap(dingbianju + dy)),
    };
}

} // namespace chazhaolan
