// SPDX-License-Identifier: MIT
#include "generator/settings.h"

namespace chazhaolan {

TSearchBoxSettings::TSearchBoxSettings()
{
    // A field gets its default only through its row in kSettings; a field without a row would
    // start as an empty string.
    for (const SettingInfo &setting : kSettings)
        this->*setting.member = setting.defaultText;
}

const SettingInfo *findSetting(std::string_view name)
{
    for (const SettingInfo &setting : kSettings) {
        if (setting.name == name)
            return &setting;
    }
    return nullptr;
}

std::string *settingByName(TSearchBoxSettings &settings, std::string_view name)
{
    const SettingInfo *setting = findSetting(name);
    // Points into the caller's record, so it is valid only as long as that record is.
    return setting == nullptr ? nullptr : &(settings.*setting->member);
}

std::string_view plainCaption(const SettingInfo &setting)
{
    std::string_view caption = setting.caption;
    if (caption.starts_with("*  "))
        caption.remove_prefix(3);
    // The full-width colon takes three bytes in UTF-8, so its size comes from the literal.
    if (caption.ends_with("："))
        caption.remove_suffix(std::string_view("：").size());
    return caption;
}

} // namespace chazhaolan
