// SPDX-License-Identifier: MIT
#include "ui/live_preview.h"

#include <algorithm>
#include <utility>

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "generator/commands.h"
#include "generator/errors.h"
#include "ui/box_dragging.h"
#include "core/page_scripts.h"
#include "ui/design_session.h"
#include "ui/error_box.h"
#include "ui/preview_pane.h"

namespace chazhaolan {

namespace {

// Whether a page part may be put in place without a load: parsing it apart
// from a load gives the same document unless it holds a script (a load runs
// it, and a patch would leave the old page's timers and handlers running) or
// noscript elements (parsed as text where scripts run).
bool updatableInPlace(const std::string &part)
{
    return !core::holdsScript(part) && !core::holdsElement(part, "noscript");
}

// `text` (UTF-8) as a script's string literal, in one pass: a megabyte of
// custom code is quoted in a few milliseconds.
std::string javaScriptString(const std::string &text)
{
    std::string quoted;
    quoted.reserve(text.size() + text.size() / 16 + 2);
    quoted += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                quoted += "\\u00";
                quoted += kHex[(c >> 4) & 0xf];
                quoted += kHex[c & 0xf];
            } else if (c == '\xe2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                       (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
                // LINE SEPARATOR and PARAGRAPH SEPARATOR end a line in older scripts.
                quoted += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
                i += 2;
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

// The note's words for what it tells of the pane.
const QString kDialogIgnored = QStringLiteral("预览页面想弹出对话框，已忽略。");
const QString kRendererEnded = QStringLiteral("预览页面意外结束了，下次修改时重新载入。");
const QString kUpdateTooSlow = QStringLiteral("预览页面没有及时更新，下次修改时重新载入。");

} // namespace

LivePreview::LivePreview(PreviewPane &pane, DesignSession &session, QObject *parent)
    : QObject(parent)
    , pane_(pane)
    , session_(session)
    , next_(new QTimer(this))
    , watchdog_(new QTimer(this))
    , dragging_(new BoxDragging(&pane.previewPage(), this))
    , codeScan_(session.settings().mmozidingyi)
{
    // The update waits until the events of an edit are done, so a paste, or a
    // design filled in at once, makes one update.
    next_->setSingleShot(true);
    next_->setInterval(0);
    connect(next_, &QTimer::timeout, this, &LivePreview::update);
    watchdog_->setSingleShot(true);
    watchdog_->setInterval(kUpdateLimitMs);
    connect(watchdog_, &QTimer::timeout, this, [this] { giveUp(kUpdateTooSlow); });
    connect(&session_, &DesignSession::settingsChanged, this, &LivePreview::settingsChanged);
    // A reload is given the page of the settings the pane was last given.
    pane_.setPreviewPageSource([this] { return parts_.head + session_.settings().mmozidingyi + parts_.tail; });
    connect(dragging_, &BoxDragging::boxMoved, this, &LivePreview::boxMoved);
    connect(&pane_, &QWebEngineView::loadFinished, this, &LivePreview::loadFinished);
    PreviewPage &page = pane_.previewPage();
    connect(&page, &PreviewPage::navigationStarting, this, &LivePreview::navigationStarting);
    // Some navigations start no request (about:blank, the page's history
    // API): the address they leave shows them.
    connect(&pane_, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        if ((showing_ || loading_) && url.adjusted(QUrl::RemoveFragment) != previewPageUrl(serial_))
            leftThePage();
    });
    connect(&page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // No load can finish in a renderer that has ended.
        expecting_ = false;
        loading_ = false;
        giveUp(kRendererEnded);
    });
    connect(&page, &PreviewPage::dialogIgnored, this, [this] {
        if (notice_.isEmpty())
            setNotice(kDialogIgnored);
    });
    updateDragging();
}

void LivePreview::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        // A change waiting for its update stays unshown until the next one.
        next_->stop();
        setProblem(QString());
        setNotice(QString());
    }
    updateDragging();
}

void LivePreview::setUpdateLimit(int milliseconds)
{
    watchdog_->setInterval(milliseconds);
}

void LivePreview::paneTakenOver()
{
    // Whatever was under way is the other page's now.
    next_->stop();
    watchdog_->stop();
    pending_ = false;
    showing_ = false;
    busy_ = false;
    expecting_ = false;
    loading_ = false;
    paneKeepsParts_ = false;
    setNotice(QString());
    updateDragging();
}

void LivePreview::settingsChanged(const core::Changes &changes)
{
    const std::string &code = session_.settings().mmozidingyi;
    codeScan_.follow(code, changes);
    if (changes.replaced) {
        codeSplices_.clear();
        codeReplaced_ = true;
    }
    for (const core::FieldChange &change : changes.fields) {
        if (kSettings[change.field].member != &TSearchBoxSettings::mmozidingyi || changes.replaced)
            continue;
        if (codeReplaced_)
            continue;
        // Many keys while the pane is busy are sent as their splices, up to
        // about the code's own size; more, and the code is sent whole.
        spliceBytes_ += change.splice.inserted.size();
        if (change.splice.removed == core::TextSplice::kToTheEnd || spliceBytes_ > code.size() + 4096) {
            codeSplices_.clear();
            codeReplaced_ = true;
        } else {
            codeSplices_.push_back(change.splice);
        }
    }
    pending_ = true;
    if (enabled_ && !busy_)
        next_->start();
    updateDragging();
}

void LivePreview::update()
{
    pending_ = false;
    PreviewPartsRun run = runPreviewPageParts(session_.settings());
    if (!run.parts) {
        // The last good preview stays; the custom code's splices wait.
        setProblem(errorBoxTextOf(run.error));
        updateDragging();
        return;
    }
    setProblem(QString());
    const bool codeChanged = codeReplaced_ || !codeSplices_.empty();
    if (showing_ && !codeChanged && *run.parts == parts_) {
        updateDragging();
        emit shown();
        return;
    }
    show(std::move(*run.parts));
}

void LivePreview::show(PreviewPageParts parts)
{
    busy_ = true;
    watchdog_->start();
    const quint64 update = ++updates_;
    const bool scriptFree = updatableInPlace(parts.head) && updatableInPlace(parts.tail) &&
                            !codeScan_.holdsScript() && !codeScan_.holdsNoscript();
    const bool codeReplaced = codeReplaced_ || !paneKeepsParts_;
    const std::vector<core::TextSplice> splices = std::exchange(codeSplices_, {});
    codeReplaced_ = false;
    spliceBytes_ = 0;
    parts_ = std::move(parts);
    if (showing_ && pageScriptFree_ && scriptFree) {
        // Parsed as a load parses it, then put in the place of the old
        // document: the parser's own rules, no request, no new page
        // (page_patch.js, which the browser edition runs too). The pane
        // keeps the page's parts: a box's setting sends the head and the
        // tail, a key in the custom code its splice.
        std::string script;
        if (codeReplaced) {
            static const std::string patchScript =
                resourceText(QStringLiteral(":/chazhaolan/page_patch.js")).toStdString();
            script = patchScript + "\nkeepPageParts(document, " + javaScriptString(parts_.head) + ", " +
                     javaScriptString(session_.settings().mmozidingyi) + ", " + javaScriptString(parts_.tail) +
                     ");\npatchKeptPage(document);";
        } else if (!splices.empty()) {
            for (const core::TextSplice &splice : splices)
                script += "spliceCode(document, " + std::to_string(splice.at) + ", " + std::to_string(splice.removed) +
                          ", " + javaScriptString(splice.inserted) + ");\n";
            script += "Object.assign(keptPageParts(document), {head: " + javaScriptString(parts_.head) +
                      ", tail: " + javaScriptString(parts_.tail) + "});\npatchKeptPage(document);";
        } else {
            script = "patchPageBox(document, " + javaScriptString(parts_.head) + ", " + javaScriptString(parts_.tail) +
                     ") || patchKeptPage(document);";
        }
        paneKeepsParts_ = true;
        pane_.page()->runJavaScript(QString::fromUtf8(script.data(), qsizetype(script.size())),
                                    QWebEngineScript::ApplicationWorld,
                                    [this, update](const QVariant &) {
                                        if (busy_ && showing_ && update == updates_)
                                            finished();
                                    });
        return;
    }
    // A load: the pane's server gives the page of these parts around the
    // custom code as it is.
    paneKeepsParts_ = false;
    pageScriptFree_ = scriptFree;
    showing_ = false;
    expecting_ = true;
    loading_ = true;
    pane_.load(previewPageUrl(++serial_));
}

void LivePreview::navigationStarting(const QUrl &url)
{
    if (expecting_ && url == previewPageUrl(serial_)) {
        expecting_ = false;
        return;
    }
    leftThePage();
}

void LivePreview::leftThePage()
{
    // Not the live preview's: the document from now on is another's, and
    // any update under way is lost with the one left.
    expecting_ = false;
    loading_ = false;
    showing_ = false;
    paneKeepsParts_ = false;
    if (notice_ == kDialogIgnored)
        setNotice(QString());
    stopWaiting();
    updateDragging();
}

void LivePreview::loadFinished(bool loaded)
{
    if (!loading_ || pane_.url() != previewPageUrl(serial_))
        return;
    loading_ = false;
    showing_ = loaded;
    if (loaded)
        setNotice(QString());
    if (busy_) {
        finished();
    } else if (loaded) {
        // Done after the live preview had given up on it: the page is there.
        if (pending_ && enabled_)
            next_->start();
        else if (!pending_)
            emit shown();
        updateDragging();
    }
}

void LivePreview::boxMoved(double dx, double dy)
{
    // The two fields' changes make one update.
    session_.moveBox(dx, dy);
}

void LivePreview::finished()
{
    busy_ = false;
    watchdog_->stop();
    // The settings changed while the pane was busy: only the latest are shown.
    if (pending_) {
        if (enabled_)
            next_->start();
    } else {
        emit shown();
    }
    updateDragging();
}

void LivePreview::stopWaiting()
{
    watchdog_->stop();
    if (!busy_)
        return;
    busy_ = false;
    if (pending_ && enabled_)
        next_->start();
}

void LivePreview::giveUp(const QString &notice)
{
    // What the pane shows is not known: the next update loads afresh. A load
    // still under way may yet finish and be shown.
    showing_ = false;
    paneKeepsParts_ = false;
    setNotice(notice);
    stopWaiting();
    updateDragging();
}

void LivePreview::setProblem(const QString &problem)
{
    const QString before = this->problem();
    problem_ = problem;
    if (this->problem() != before)
        emit problemChanged(this->problem());
}

void LivePreview::setNotice(const QString &notice)
{
    const QString before = problem();
    notice_ = notice;
    if (problem() != before)
        emit problemChanged(problem());
}

void LivePreview::updateDragging()
{
    // Only over the page of the settings now in the fields.
    dragging_->setDraggingAllowed(enabled_ && problem_.isEmpty() && isCurrent());
}

PreviewNote::PreviewNote(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    const int margin = fontMetrics().height() / 2;
    setContentsMargins(margin, margin / 3, margin, margin / 3);
    hide();
}

void PreviewNote::showProblem(const QString &problem)
{
    // The message quotes the setting, which may be a megabyte long.
    const QString line = QString(problem.left(1000)).replace(u'\n', u' ');
    setText(fontMetrics().elidedText(line, Qt::ElideRight,
                                     std::max(0, pane_.width() - contentsMargins().left() * 2)));
    setToolTip(line);
    setVisible(!problem.isEmpty());
    raise();
}

void PreviewNote::placeOver(const QRect &pane)
{
    pane_ = pane;
    const int height = sizeHint().height();
    setGeometry(pane.left(), pane.bottom() + 1 - height, pane.width(), height);
}

} // namespace chazhaolan
