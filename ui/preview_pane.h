// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace chazhaolan {

class PaneServer;

// Serves the sample banner of the default custom code and the preview page's
// background from inside the program: requests for those two addresses are
// sent to the built-in pictures, so the default preview shows its banner with
// no network. Every other request goes on unchanged.
class SamplePictures : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

// The page the preview pane shows. The user's custom code runs in it, so it
// never opens a box for the page: an alert is dropped, a confirm or a prompt
// is answered as cancelled, and leaving the page is never held up by the
// page's beforeunload. Each box the page asked for is told by
// dialogIgnored(). Every navigation of the main frame about to start is told
// by navigationStarting(), before anything of it is loaded.
class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

signals:
    void dialogIgnored();
    void navigationStarting(const QUrl &url, QWebEnginePage::NavigationType type);

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                          const QString &defaultValue, QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// The preview pane: a web view with a page of its own (PreviewPage) in a
// private profile that keeps nothing on disk and serves the sample pictures
// and the live preview's page, GBK as the default text encoding (the preview
// file is GB18030 without a character-set declaration), and no reading of
// local files by the pages it shows (the user's custom code runs there; its
// scripts still run, as they would in the shop).
class PreviewPane : public QWebEngineView {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);
    ~PreviewPane() override;

    PreviewPage &previewPage() const { return *page_; }

    // Where the live preview's page comes from (UTF-8, as the generator
    // made it): what the pane is given, from memory and encoded as files.html
    // is, for any previewPageUrl() from now on, a reload included. Made when
    // asked for, so that the page need not be joined at every change.
    // Nothing is written.
    void setPreviewPageSource(std::function<std::string()> page);

private:
    PreviewPage *page_ = nullptr;
    PaneServer *server_ = nullptr;
};

// The address under which the pane is given the live preview's page; each
// `serial` is a new address, so every new page is a new load.
// The text of a file built into the program (a script the pane runs).
QString resourceText(const QString &path);

QUrl previewPageUrl(quint64 serial);
// Whether `url` is an address of the live preview's page.
bool isPreviewPageUrl(const QUrl &url);

} // namespace chazhaolan
