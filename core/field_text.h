// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "generator/settings.h"

namespace chazhaolan::core {

// The text of the setting at `index` of kSettings in `settings`.
inline std::string &textOf(TSearchBoxSettings &settings, std::size_t index)
{
    return settings.*kSettings[index].member;
}
inline const std::string &textOf(const TSearchBoxSettings &settings, std::size_t index)
{
    return settings.*kSettings[index].member;
}

// What a field makes of a text put into it, typed, pasted, dropped or read
// from a design: every front's fields hold exactly this, so that the same
// design gives the same bytes everywhere. (chazhaolan-gen has no fields and
// takes a settings file's text as it is.)

// The text up to its first CR or LF: what a one-line field keeps.
std::string_view firstLine(std::string_view text);

// The custom code as the multi-line field gives it back: every line break (a
// CR LF pair, a lone CR, a lone LF, U+2028 and U+2029) as CR LF.
std::string codeText(std::string_view text);

// Whether the setting at `index` of kSettings has the multi-line field.
bool isMultiLine(std::size_t index);

// What the field of the setting at `index` holds once `text` is put into it.
std::string fieldText(std::size_t index, std::string_view text);

// The keys that step an integer field: Up and Down by 1, Page Up and Page
// Down by 10.
enum class StepKey { Up, Down, PageUp, PageDown };

// Whether the setting at `index` is an integer whose field the keys step.
bool isIntegerField(std::size_t index);

// The text `key` steps `text` to: read as the generator reads an integer
// (leading spaces, a sign, decimal or hexadecimal), stepped, and written as
// the generator writes one, wrapping in 32 bits as the generator computes;
// nullopt when `text` is not an integer.
std::optional<std::string> steppedInteger(std::string_view text, StepKey key);

// Every setting as its field holds it.
TSearchBoxSettings asFieldsHoldThem(const TSearchBoxSettings &settings);

// The index in kSettings of the setting called `name`; kSettings.size() for
// no such setting.
std::size_t settingIndex(std::string_view name);

} // namespace chazhaolan::core
