// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace chazhaolan {

// The twenty-one settings, each the UTF-8 text of its field on the main window,
// exactly as typed: nothing is trimmed, checked or escaped. A new record holds
// every setting's default text (kSettings gives them).
struct TSearchBoxSettings {
    TSearchBoxSettings();

    std::string edtdizhi;
    std::string edtgaodu;
    std::string edtguanjianzi;
    std::string edtguanjianzise;
    std::string edtsexi;
    std::string edtreci;
    std::string edtrecise;
    std::string edtwenbenkuan;
    std::string edtwenbense;
    std::string cbbxiankuan;
    std::string edtwenbenbeijing;
    std::string edtwenbentukuan;
    std::string edtanniukuan;
    std::string edtanniuwenzi;
    std::string edtwenzise;
    std::string edtanniubeijing;
    std::string edtzidingyikuan;
    std::string edtzidingyigao;
    std::string mmozidingyi;
    std::string edtyoubianju;
    std::string edtdingbianju;

    bool operator==(const TSearchBoxSettings &) const = default;
};

// The example shop whose address the shop-address field starts with.
inline constexpr std::string_view kExampleShopAddress = "http://chazhaolan-demo.taobao.com";

// The banner picture of the default custom code. The custom code holds its
// address split over its second and third line.
inline constexpr std::string_view kDefaultBannerAddress =
    "http://img.alicdn.com/imgextra/chazhaolan/demo-banner-950x150.jpg";

// What one setting is: its identifier (the field's name), where its text is
// kept, its default text, its place in the order in which the commands read
// their integer settings (0: never read as an integer), its group on the window
// and the caption of its field there.
struct SettingInfo {
    std::string_view name;
    std::string TSearchBoxSettings::*member;
    std::string_view defaultText;
    int integerOrder;
    std::string_view group;
    std::string_view caption;
};

// The settings table: every setting once, in the order of the window's groups.
// The groups are the captions of the window's group boxes; a field's caption is
// its label's text, or for a field without a label of its own (the hot words
// and their colour, the custom code) the name the window gives it.
inline constexpr std::array<SettingInfo, 21> kSettings{{
    {"edtdizhi", &TSearchBoxSettings::edtdizhi, kExampleShopAddress, 0, "① 属性设置", "*  店铺地址："},
    {"edtgaodu", &TSearchBoxSettings::edtgaodu, "35", 8, "① 属性设置", "搜索框高度："},
    {"edtguanjianzi", &TSearchBoxSettings::edtguanjianzi, "妙笔88", 0, "① 属性设置", "默认关键字："},
    {"edtguanjianzise", &TSearchBoxSettings::edtguanjianzise, "#ccc", 0, "① 属性设置", "关键字颜色："},
    {"edtsexi", &TSearchBoxSettings::edtsexi, "#f30", 0, "① 属性设置", "搜索框色系："},
    {"edtreci", &TSearchBoxSettings::edtreci, "百变画廊|整店横幅|妙笔88", 0, "② 热词：用 | 隔开，不启用则留空", "热词"},
    {"edtrecise", &TSearchBoxSettings::edtrecise, "#000", 0, "② 热词：用 | 隔开，不启用则留空", "热词颜色"},
    {"edtwenbenkuan", &TSearchBoxSettings::edtwenbenkuan, "200", 1, "③ 文本框属性", "宽度："},
    {"edtwenbense", &TSearchBoxSettings::edtwenbense, "#fff", 0, "③ 文本框属性", "底色："},
    {"cbbxiankuan", &TSearchBoxSettings::cbbxiankuan, "0", 3, "③ 文本框属性", "边线宽："},
    {"edtwenbenbeijing", &TSearchBoxSettings::edtwenbenbeijing, "none", 0, "③ 文本框属性", "背景图："},
    {"edtwenbentukuan", &TSearchBoxSettings::edtwenbentukuan, "0", 4, "③ 文本框属性", "图宽度："},
    {"edtanniukuan", &TSearchBoxSettings::edtanniukuan, "75", 2, "④ 按钮属性", "宽度："},
    {"edtanniuwenzi", &TSearchBoxSettings::edtanniuwenzi, "Search", 0, "④ 按钮属性", "文字："},
    {"edtwenzise", &TSearchBoxSettings::edtwenzise, "#fff", 0, "④ 按钮属性", "文字色："},
    {"edtanniubeijing", &TSearchBoxSettings::edtanniubeijing, "none", 0, "④ 按钮属性", "背景图："},
    {"edtzidingyikuan", &TSearchBoxSettings::edtzidingyikuan, "950", 0, "⑤ 自定义代码", "宽度："},
    {"edtzidingyigao", &TSearchBoxSettings::edtzidingyigao, "150", 5, "⑤ 自定义代码", "高度："},
    // Three lines, each ended by CR LF; the break after the second falls
    // inside the banner's address, as the window's design stores the text.
    {"mmozidingyi", &TSearchBoxSettings::mmozidingyi,
     "<img \r\nsrc=\"http://img.alicdn.com/imgextra/chazhaolan/\r\ndemo-banner-950x150.jpg\" alt=\" 01.jpg\"/>\r\n",
     0, "⑤ 自定义代码", "自定义代码"},
    {"edtyoubianju", &TSearchBoxSettings::edtyoubianju, "0", 7, "⑥ 搜索框输出：", "右边距："},
    {"edtdingbianju", &TSearchBoxSettings::edtdingbianju, "0", 6, "⑥ 搜索框输出：", "顶边距："},
}};

// The entry of the setting called `name`, or nullptr when no setting has that name.
const SettingInfo *findSetting(std::string_view name);

// The field of the setting called `name`, or nullptr when no setting has that name.
std::string *settingByName(TSearchBoxSettings &settings, std::string_view name);

// The caption without the marks the window puts around it ("*  店铺地址：" gives
// "店铺地址"): for lists of settings outside the window.
std::string_view plainCaption(const SettingInfo &setting);

} // namespace chazhaolan
