#pragma once

namespace chazhaolan {

// The publisher's announcement page: shown in the preview pane at start and by
// the menu entry " 首页公告(&H) ".
inline constexpr char announcementPageAddress[] = "http://chazhaolan.example.com/";

// The page that offers new versions and the video tutorials: opened in the
// user's browser by " 新版下载(&N) " and " 视频教程(&V) ".
inline constexpr char sharePageAddress[] = "http://chazhaolan.example.com/download/";

// The window's caption: the tool and its publisher.
inline constexpr char windowCaption[] =
    "chazhaolan 淘宝店铺搜索框生成器 — chazhaolan 开发组 (http://chazhaolan.example.com)";

} // namespace chazhaolan
