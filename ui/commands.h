// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QObject>

#include "core/words.h"

class QUrl;

namespace chazhaolan {

class DesignSession;
class PlatformServices;

// The three commands of the settings panel over the design's two buffers:
// 调试效果 builds the search-box markup into the search-box buffer, writes
// the preview page to files.html and shows it; 提取搜索框 copies that
// buffer; 提取代码 wraps it into the combined code, keeps that as the code
// buffer and copies it. The buffers are the design core's.
//
// Each command may throw: an error ends it where it was raised (what it had
// done stays done) and the window shows it in the error box.
class Commands : public QObject {
    Q_OBJECT
public:
    // `session` and `services` must outlive the commands; `showInPane`
    // sends the preview pane to a page.
    Commands(DesignSession &session, PlatformServices &services, std::function<void(const QUrl &)> showInPane,
             QObject *parent = nullptr);

    void preview();
    void copySearchBox();
    void copyCombinedCode();

    // Whether a preview has written files.html in the current directory: only
    // then is it this run's to delete when the window closes.
    bool wrotePreviewFile() const { return wrotePreviewFile_; }

private:
    void show(const words::Message &message);

    DesignSession &session_;
    PlatformServices &services_;
    std::function<void(const QUrl &)> showInPane_;
    bool wrotePreviewFile_ = false;
};

} // namespace chazhaolan
