// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "core/words.h"

namespace chazhaolan::core {

// What a 文件 menu entry does.
enum class MenuCommand { Open, Save, SaveAs, Undo, Redo, RestoreDefaults, RestoreLastSession, ReadyMade, LivePreview, Quit };

// When an entry can be chosen (never while a command waits for an answer).
enum class MenuEnabled { Always, WhenUndo, WhenRedo };

// A keyboard shortcut: Ctrl (Cmd on a Mac), Shift when `shift`, and the
// letter `key` ("A" to "Z"); no key: none.
struct Shortcut {
    char key = 0;
    bool shift = false;
};

// One entry of the 文件 menu: its name (the window's object name, the page's
// element id), caption, access key (the letter that picks it while the menu
// is open; each front marks it its own way), up to two shortcuts (the first
// is shown beside the entry), when it is enabled, and whether a separator
// comes before it. The 模板 entry is the submenu of readyMadeDesigns();
// 实时预览 is checked and on at every start; 退出 is the window's alone.
struct FileMenuEntry {
    std::string_view id;
    std::string_view caption;
    char accessKey;
    std::array<Shortcut, 2> shortcuts;
    MenuCommand command;
    MenuEnabled enabled = MenuEnabled::Always;
    bool separatorBefore = false;
    bool windowOnly = false;
};

// The 文件 menu, in its order; both fronts build their menus from it. The
// access keys differ from one another.
inline constexpr std::array<FileMenuEntry, 10> kFileMenuEntries{{
    {"mnudakai", words::kOpenDesign, 'O', {{{'O'}}}, MenuCommand::Open},
    {"mnubaocun", words::kSaveDesign, 'S', {{{'S'}}}, MenuCommand::Save},
    {"mnulingcun", words::kSaveDesignAs, 'A', {{{'S', true}}}, MenuCommand::SaveAs},
    {"mnuchexiao", words::kUndo, 'U', {{{'Z'}}}, MenuCommand::Undo, MenuEnabled::WhenUndo, true},
    {"mnuchongzuo", words::kRedo, 'R', {{{'Z', true}, {'Y'}}}, MenuCommand::Redo, MenuEnabled::WhenRedo},
    {"mnumoren", words::kRestoreDefaults, 'D', {}, MenuCommand::RestoreDefaults},
    {"mnushangci", words::kRestoreLastSession, 'L', {}, MenuCommand::RestoreLastSession},
    {"mnumoban", words::kReadyMadeMenu, 'T', {}, MenuCommand::ReadyMade},
    {"mnushishi", words::kLivePreview, 'P', {{{'L'}}}, MenuCommand::LivePreview, MenuEnabled::Always, true},
    {"mnutuichu", words::kQuit, 'X', {}, MenuCommand::Quit, MenuEnabled::Always, true, true},
}};

// The window's (and the page's) own keys: the 文件 menu's access key, the
// three commands' buttons with theirs, and the answers of the boxes. None
// of the menu's and the buttons' keys is another's, nor one of the
// window's other menu captions (H, N, V).
inline constexpr char kFileMenuKey = 'F';

struct ButtonCaption {
    std::string_view id;
    std::string_view caption;
    char accessKey;
};
inline constexpr std::array<ButtonCaption, 3> kCommandButtons{{
    {"btntiaoshi", words::kPreviewButton, 'P'},
    {"btnchazhaolan", words::kCopySearchBoxButton, 'B'},
    {"btntiqu", words::kCopyCodeButton, 'C'},
}};

// The command button called `id` (one of kCommandButtons).
constexpr const ButtonCaption &commandButton(std::string_view id)
{
    for (const ButtonCaption &button : kCommandButtons) {
        if (button.id == id)
            return button;
    }
    return kCommandButtons[0];
}

// The answers' access keys, within their box.
inline constexpr char kSaveAnswerKey = 'S';
inline constexpr char kDiscardAnswerKey = 'N';
inline constexpr char kCancelAnswerKey = 'C';

} // namespace chazhaolan::core
