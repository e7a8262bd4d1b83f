// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "chazhaolan/version.h"
#include "core/words.h"

namespace chazhaolan {

// The start page, built into the program: shown in the preview pane at start
// and by the menu entry " 首页公告(&H) ". It works offline.
inline constexpr char announcementPageAddress[] = "qrc:/chazhaolan/start.html";

// The page that offers new versions and the video tutorials, opened in the
// user's browser by " 新版下载(&N) " and " 视频教程(&V) ": the project's web
// address. A build without one shows the built-in about and help pages in
// the preview pane instead, so that no entry leads to a page that does not exist.
inline constexpr const char *sharePageAddress = kHomepage;
inline constexpr char aboutPageAddress[] = "qrc:/chazhaolan/about.html";
inline constexpr char helpPageAddress[] = "qrc:/chazhaolan/help.html";

// The window's caption: the tool and its makers.
inline constexpr std::string_view windowCaption = words::kWindowCaption;

} // namespace chazhaolan
