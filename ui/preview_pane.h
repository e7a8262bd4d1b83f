// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineView;

namespace chazhaolan {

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

// Gives the preview pane its own page: a private profile that keeps nothing
// on disk and serves the sample pictures, GBK as the default text encoding
// (the preview file is GB18030 without a character-set declaration), and no
// reading of local files by the pages it shows (the user's custom code runs
// there; its scripts still run, as they would in the shop).
void setUpPreviewPane(QWebEngineView &pane);

// The live preview's page for `pane` (set up by setUpPreviewPane): the bytes
// the pane is given, from memory, for previewPageUrl(). Nothing is written.
void setPreviewPage(QWebEngineView &pane, const QByteArray &bytes);
// The address under which the pane is given the live preview's page; each
// `serial` is a new address, so every new page is a new load.
QUrl previewPageUrl(quint64 serial);
// Whether `url` is an address of the live preview's page.
bool isPreviewPageUrl(const QUrl &url);

} // namespace chazhaolan
