// SPDX-License-Identifier: MIT
#include "ui/preview_pane.h"

#include <QBuffer>
#include <QCoreApplication>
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
#include "generator/preview_file.h"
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

QUrl urlOf(std::string_view address)
{
    return QUrl(QString::fromUtf8(address.data(), qsizetype(address.size())));
}

} // namespace

// Answers chazhaolan://pictures/NAME with the built-in picture NAME, and
// chazhaolan://preview/... with the live preview's page as its source gives
// it, encoded when asked for (a reload gets the page of the settings as they are).
class PaneServer : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (isPreviewPageUrl(job->requestUrl())) {
            // No character set: the pane's default, GBK, as for files.html.
            auto *bytes = new QBuffer(job);
            bytes->setData(QByteArray::fromStdString(previewFileBytes(page ? page() : std::string())));
            bytes->open(QIODevice::ReadOnly);
            job->reply(QByteArrayLiteral("text/html"), bytes);
            return;
        }
        auto *file = new QFile(QStringLiteral(":/chazhaolan/") + job->requestUrl().fileName(), job);
        if (job->requestUrl().host() != QStringLiteral("pictures") || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(QByteArrayLiteral("image/jpeg"), file);
    }

    std::function<std::string()> page;
};

void SamplePictures::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    static const QUrl banner = urlOf(kDefaultBannerAddress);
    static const QUrl background = urlOf(kPreviewBackgroundAddress);
    if (info.requestUrl() == banner)
        info.redirect(QUrl(QStringLiteral("chazhaolan://pictures/sample-banner.jpg")));
    else if (info.requestUrl() == background)
        info.redirect(QUrl(QStringLiteral("chazhaolan://pictures/preview-background.jpg")));
}

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

void PreviewPage::javaScriptAlert(const QUrl &, const QString &)
{
    emit dialogIgnored();
}

bool PreviewPage::javaScriptConfirm(const QUrl &, const QString &message)
{
    // The web engine asks whether a page that handles beforeunload may be
    // left by a confirm with its own words: the page is always left.
    static const QString leaving = QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    if (message == leaving)
        return true;
    emit dialogIgnored();
    return false;
}

bool PreviewPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    emit dialogIgnored();
    return false;
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame)
        emit navigationStarting(url, type);
    return true;
}

PreviewPane::PreviewPane(QWidget *parent)
    : QWebEngineView(parent)
{
    // An off-the-record profile of the pane's own, so nothing of the user's
    // pages is kept and no other web view is affected. The profile must
    // outlive its page: the page goes first, in the destructor.
    Q_ASSERT(kPaneSchemeRegistered);
    auto *profile = new QWebEngineProfile(this);
    profile->setUrlRequestInterceptor(new SamplePictures(profile));
    server_ = new PaneServer(profile);
    profile->installUrlSchemeHandler(kPaneScheme, server_);
    profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
    page_ = new PreviewPage(profile, this);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("GBK"));
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    setPage(page_);
}

PreviewPane::~PreviewPane()
{
    // The page lets go of the view as it goes.
    delete page_;
}

void PreviewPane::setPreviewPageSource(std::function<std::string()> page)
{
    server_->page = std::move(page);
}

QUrl previewPageUrl(quint64 serial)
{
    return QUrl(QStringLiteral("chazhaolan://preview/%1/files.html").arg(serial));
}

bool isPreviewPageUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String(kPaneScheme) && url.host() == QStringLiteral("preview");
}

QString resourceText(const QString &path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT(opened);
    Q_UNUSED(opened);
    return QString::fromUtf8(file.readAll());
}

} // namespace chazhaolan
