// SPDX-License-Identifier: MIT
#pragma once

// The tool's own words, for the window and the page alike: the captions of
// the menu entries and buttons, and what the boxes and the note say. Each is
// written here once. The captions of the settings themselves are in the
// settings table (generator/settings.h), their hints in the form's
// (core/settings_form.h).

#include <array>
#include <string>
#include <string_view>

namespace chazhaolan::words {

// The window's title; a design's name and changed mark go before it.
inline constexpr std::string_view kWindowCaption = "chazhaolan 淘宝店铺搜索框生成器 — chazhaolan 开发组";

// The 文件 menu and its entries (their access keys are in the menu's table,
// core/file_menu.h).
inline constexpr std::string_view kFileMenu = "文件";
inline constexpr std::string_view kOpenDesign = "打开设计...";
inline constexpr std::string_view kSaveDesign = "保存设计";
inline constexpr std::string_view kSaveDesignAs = "设计另存为...";
inline constexpr std::string_view kUndo = "撤销";
inline constexpr std::string_view kRedo = "重做";
inline constexpr std::string_view kRestoreDefaults = "恢复默认设置";
inline constexpr std::string_view kRestoreLastSession = "恢复上次的设置";
inline constexpr std::string_view kReadyMadeMenu = "模板";
inline constexpr std::string_view kLivePreview = "实时预览";
inline constexpr std::string_view kQuit = "退出";

// The three commands' buttons.
inline constexpr std::string_view kPreviewButton = "调试效果";
inline constexpr std::string_view kPreviewButtonHint = "点击次数调试效果";
inline constexpr std::string_view kCopyCodeButton = "提取代码";
inline constexpr std::string_view kCopySearchBoxButton = "提取搜索框";

// The message box after 提取搜索框 and 提取代码.
inline constexpr std::string_view kSuccessTitle = "提示信息";
inline constexpr std::string_view kSearchBoxCopied = "搜索框生成并提取成功！";
inline constexpr std::string_view kCodeCopied = "搜索框与自定义代码结合生成并提取完毕！";

// The question before unsaved changes are let go, its title and its answers.
// The unnamed design (the settings as typed since the start) has no name to
// give; the named one's question holds the name in place of "%1".
inline constexpr std::string_view kSaveQuestionTitle = "保存设计";
inline constexpr std::string_view kUnsavedUnnamedQuestion = "当前的设置还没有保存为设计。要先保存吗？";
inline constexpr std::string_view kUnsavedNamedQuestion = "设计“%1”的修改还没有保存。要先保存吗？";
inline constexpr std::string_view kSaveAnswer = "保存";
inline constexpr std::string_view kDiscardAnswer = "不保存";
inline constexpr std::string_view kCancelAnswer = "取消";

// The question before 保存设计 writes over the design's file when the file
// is no longer as the design last read or wrote it: changed by another
// window, tab or program, or gone. "%1" stands for the design's name. The
// answers are 保存 (write over it all the same) and 取消.
inline constexpr std::string_view kFileChangedQuestion =
    "设计“%1”的文件在打开或上次保存之后被别处改动过。要用现在的设计覆盖它吗？";
inline constexpr std::string_view kFileGoneQuestion =
    "设计“%1”的文件在打开或上次保存之后已经不在原处。要在原处重新保存吗？";

// The ending a design file gets when it is named for the user: the desktop
// knows a file with it as a design. A design ending in ".json" alone opens
// all the same.
inline constexpr std::string_view kDesignFileEnding = ".chazhaolan.json";

// The file dialogs' titles, and the name a new design is offered under.
inline constexpr std::string_view kOpenDialogTitle = "打开设计";
inline constexpr std::string_view kSaveDialogTitle = "保存设计";
inline constexpr std::string_view kUnnamedDesign = "我的设计";

// A design that could not be saved: the file ("%1") and the reason ("%2"),
// and what is added when the file was there before.
inline constexpr std::string_view kCannotSaveDesign = "无法保存设计“%1”：%2。";
inline constexpr std::string_view kOriginalFileUnchanged = "原来的文件没有改动。";

// The kept session: the start's note when an ended run's settings are there
// to bring back, and the note when 恢复上次的设置 finds none.
inline constexpr std::string_view kLastSessionKept = "上次的设置已保留：选择 文件 › 恢复上次的设置 可以恢复。";
inline constexpr std::string_view kNoLastSession = "还没有上次的设置可以恢复。";

// How each of the tool's own messages is shown, the same in every front:
// in a box that waits for 确定 (the news that a command did its work, as
// the error box does an error's), or in the quiet line over the preview
// (news that needs no answer and changes nothing). The questions are boxes
// of their own; the live preview's notes are the quiet line's.
enum class ShownIn { Box, QuietLine };
struct Message {
    std::string_view key; // the page's name for it
    std::string_view title; // the box's title; empty for the quiet line
    std::string_view text;
    ShownIn shownIn;
};
inline constexpr Message kSearchBoxCopiedMessage{"searchBoxCopied", kSuccessTitle, kSearchBoxCopied, ShownIn::Box};
inline constexpr Message kCodeCopiedMessage{"codeCopied", kSuccessTitle, kCodeCopied, ShownIn::Box};
inline constexpr Message kLastSessionKeptMessage{"lastSessionKept", {}, kLastSessionKept, ShownIn::QuietLine};
inline constexpr Message kNoLastSessionMessage{"noLastSession", {}, kNoLastSession, ShownIn::QuietLine};
inline constexpr std::array<Message, 4> kMessages{
    {kSearchBoxCopiedMessage, kCodeCopiedMessage, kLastSessionKeptMessage, kNoLastSessionMessage}};

// The words the page takes from here by name (its menu's captions come with
// the 文件 menu's table, its questions from the core): each word's key in
// the page and the word.
struct NamedWord {
    std::string_view key;
    std::string_view text;
};
inline constexpr std::array<NamedWord, 11> kPageWords{{
    {"fileMenu", kFileMenu},
    {"previewButton", kPreviewButton},
    {"previewButtonHint", kPreviewButtonHint},
    {"copyCodeButton", kCopyCodeButton},
    {"copySearchBoxButton", kCopySearchBoxButton},
    {"saveQuestionTitle", kSaveQuestionTitle},
    {"saveAnswer", kSaveAnswer},
    {"discardAnswer", kDiscardAnswer},
    {"cancelAnswer", kCancelAnswer},
    {"openDialogTitle", kOpenDialogTitle},
    {"saveDialogTitle", kSaveDialogTitle},
}};

// The text of the error box: the error's message with a "." appended when the
// message is not empty and its last character sorts after "." (every letter,
// digit and non-ASCII character does; ".", ")", "!" and a blank do not). In
// UTF-8 the last byte tells: a non-ASCII character's last byte is above ".".
inline std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

// The title of the error box, made from the program file's path (the page:
// the page file's): its name after the last "/", cut before the first ".",
// the first character kept and the rest with A to Z in lower case
// ("/opt/MyTool.Setup.bin" gives "Mytool", "chazhaolan.html" "chazhaolan").
inline std::string applicationTitle(std::string_view programPath)
{
    std::string_view name = programPath.substr(programPath.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // The first character whole, however many bytes it takes in UTF-8.
    std::size_t rest = name.empty() ? 0 : 1;
    while (rest < title.size() && (static_cast<unsigned char>(title[rest]) & 0xC0) == 0x80)
        ++rest;
    for (std::size_t i = rest; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

} // namespace chazhaolan::words
