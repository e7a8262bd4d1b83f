// SPDX-License-Identifier: MIT
#include "ui/preview_pane.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

#include "generator/page.h"
#include "generator/settings.h"

namespace chazhaolan {

namespace {

// The scheme under which the pane is given the built-in pictures and the live preview.
constexpr char kPaneScheme[] = "chazhaolan";

// The web engine learns of a scheme only before it starts: registered while
// the program loads, before any application object or view exists.
const bool kPaneSchemeRegistered = [] {
    QWebEngineUrlScheme scheme(kPaneScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

// Answers chazhaolan://pictures/NAME with the built-in picture NAME, and
// chazhaolan://preview/... with the live preview's page as it was last set.
class PaneServer : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (isPreviewPageUrl(job->requestUrl())) {
            // No character set: the pane's default, GBK, as for files.html.
            auto *page = new QBuffer(job);
            page->setData(previewPage);
            page->open(QIODevice::ReadOnly);
            job->reply(QByteArrayLiteral("text/html"), page);
            return;
        }
        auto *file = new QFile(QStringLiteral(":/chazhaolan/") + job->requestUrl().fileName(), job);
        if (job->requestUrl().host() != QStringLiteral("pictures") || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(QByteArrayLiteral("image/jpeg"), file);
    }

    QByteArray previewPage;
};

QUrl urlOf(std::string_view address)
{
    return QUrl(QString::fromUtf8(address.data(), qsizetype(address.size())));
}

} // namespace

void SamplePictures::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    static const QUrl banner = urlOf(kDefaultBannerAddress);
    static const QUrl background = urlOf(kPreviewBackgroundAddress);
    if (info.requestUrl() == banner)
        info.redirect(QUrl(QStringLiteral("chazhaolan://pictures/sample-banner.jpg")));
    else if (info.requestUrl() == background)
        info.redirect(QUrl(QStringLiteral("chazhaolan://pictures/preview-background.jpg")));
}

void setUpPreviewPane(QWebEngineView &pane)
{
    // An off-the-record profile of the pane's own, so nothing of the user's
    // pages is kept and no other web view is affected.
    // The profile outlives the page: made after the pane beside it, it goes
    // after the pane and the page with it.
    Q_ASSERT(kPaneSchemeRegistered);
    auto *profile = new QWebEngineProfile(pane.parent());
    profile->setUrlRequestInterceptor(new SamplePictures(profile));
    profile->installUrlSchemeHandler(kPaneScheme, new PaneServer(profile));
    profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
    auto *page = new QWebEnginePage(profile, &pane);
    page->settings()->setDefaultTextEncoding(QStringLiteral("GBK"));
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    pane.setPage(page);
}

void setPreviewPage(QWebEngineView &pane, const QByteArray &bytes)
{
    auto *server = pane.page()->profile()->findChild<PaneServer *>();
    Q_ASSERT(server != nullptr);
    server->previewPage = bytes;
}

QUrl previewPageUrl(quint64 serial)
{
    return QUrl(QStringLiteral("chazhaolan://preview/%1/files.html").arg(serial));
}

bool isPreviewPageUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String(kPaneScheme) && url.host() == QStringLiteral("preview");
}

} // namespace chazhaolan
