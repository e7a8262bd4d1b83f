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

// One entry of the 文件 menu: its name (the window's object name, the page's
// element id), caption, shortcut (in the portable form "Ctrl+Shift+S"; a
// second one after ", "), when it is enabled, and whether a separator comes
// before it. The 模板 entry is the submenu of readyMadeDesigns(); 实时预览
// is checked and on at every start; 退出 is the window's alone.
struct FileMenuEntry {
    std::string_view id;
    std::string_view caption;
    std::string_view shortcut;
    MenuCommand command;
    MenuEnabled enabled = MenuEnabled::Always;
    bool separatorBefore = false;
    bool windowOnly = false;
};

// The 文件 menu, in its order; both fronts build their menus from it.
inline constexpr std::array<FileMenuEntry, 10> kFileMenuEntries{{
    {"mnudakai", words::kOpenDesign, "Ctrl+O", MenuCommand::Open},
    {"mnubaocun", words::kSaveDesign, "Ctrl+S", MenuCommand::Save},
    {"mnulingcun", words::kSaveDesignAs, "Ctrl+Shift+S", MenuCommand::SaveAs},
    {"mnuchexiao", words::kUndo, "Ctrl+Z", MenuCommand::Undo, MenuEnabled::WhenUndo, true},
    {"mnuchongzuo", words::kRedo, "Ctrl+Shift+Z, Ctrl+Y", MenuCommand::Redo, MenuEnabled::WhenRedo},
    {"mnumoren", words::kRestoreDefaults, "", MenuCommand::RestoreDefaults},
    {"mnushangci", words::kRestoreLastSession, "", MenuCommand::RestoreLastSession},
    {"mnumoban", words::kReadyMadeMenu, "", MenuCommand::ReadyMade},
    {"mnushishi", words::kLivePreview, "Ctrl+L", MenuCommand::LivePreview, MenuEnabled::Always, true},
    {"mnutuichu", words::kQuit, "", MenuCommand::Quit, MenuEnabled::Always, true, true},
}};

} // namespace chazhaolan::core
