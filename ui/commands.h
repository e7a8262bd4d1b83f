// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QObject>

class QUrl;
class QWidget;

namespace chazhaolan {

class ControlBuilder;
class PlatformServices;
class SettingsFields;
class TextBuffer;

// The three commands of the settings panel and the two buffers they fill:
// 调试效果 builds the search-box markup into the search-box buffer, writes
// the preview page to files.html and shows it; 提取搜索框 copies that
// buffer; 提取代码 wraps it into the combined code, puts that into the code
// buffer and copies it. The buffers are multi-line fields covered by the
// panel and the pane; they start with their own names.
//
// Each command may throw: an error ends it where it was raised (what it had
// done stays done) and the window shows it in the error box.
class Commands : public QObject {
    Q_OBJECT
public:
    // Makes the two buffers in `client` (first, so that what is made later
    // covers them). `fields` and `services` must outlive the commands;
    // `showInPane` sends the preview pane to a page.
    Commands(QWidget *client, const ControlBuilder &make, SettingsFields &fields,
             PlatformServices &services, std::function<void(const QUrl &)> showInPane);

    void preview();
    void copySearchBox();
    void copyCombinedCode();

    // Whether a preview has written files.html in the current directory: only
    // then is it this run's to delete when the window closes.
    bool wrotePreviewFile() const { return wrotePreviewFile_; }

    TextBuffer *searchBoxBuffer() const { return mmosousuo_; }
    TextBuffer *codeBuffer() const { return mmodaima_; }

private:
    SettingsFields &fields_;
    PlatformServices &services_;
    std::function<void(const QUrl &)> showInPane_;
    TextBuffer *mmodaima_ = nullptr;
    TextBuffer *mmosousuo_ = nullptr;
    bool wrotePreviewFile_ = false;
};

} // namespace chazhaolan
