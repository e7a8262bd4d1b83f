// SPDX-License-Identifier: MIT
#include "ui/live_preview.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "generator/commands.h"
#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/integers.h"
#include "generator/preview_file.h"
#include "ui/box_dragging.h"
#include "ui/error_box.h"
#include "ui/preview_pane.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

// Whether a page may be put in place without a load: parsing it apart from a
// load gives the same document unless it holds scripts (a load runs them) or
// noscript elements (parsed as text where scripts run).
bool updatableInPlace(const std::string &page)
{
    static const auto holds = [](const std::string &text, std::string_view tag) {
        for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
            std::size_t i = 0;
            while (i < tag.size() && at + 1 + i < text.size() &&
                   (text[at + 1 + i] | 0x20) == tag[i])
                ++i;
            if (i == tag.size())
                return true;
        }
        return false;
    };
    return !holds(page, "script") && !holds(page, "noscript");
}

// Whether both margins read as integers: only then can a drag set them.
bool marginsReadable(const TSearchBoxSettings &settings)
{
    try {
        readInteger(settings.edtyoubianju);
        readInteger(settings.edtdingbianju);
        return true;
    } catch (const GeneratorError &) {
        return false;
    }
}

} // namespace

LivePreview::LivePreview(QWebEngineView &pane, SettingsFields &fields, QObject *parent)
    : QObject(parent)
    , pane_(pane)
    , fields_(fields)
    , next_(new QTimer(this))
    , dragging_(new BoxDragging(pane.page(), this))
{
    // The update waits until the events of an edit are done, so a paste, or a
    // design filled in at once, makes one update.
    next_->setSingleShot(true);
    next_->setInterval(0);
    connect(next_, &QTimer::timeout, this, &LivePreview::update);
    connect(&fields_, &SettingsFields::changed, this, &LivePreview::settingsChanged);
    connect(dragging_, &BoxDragging::boxMoved, this, &LivePreview::boxMoved);
    connect(&pane_, &QWebEngineView::loadFinished, this, [this] {
        if (busy_ && pane_.url() == previewPageUrl(serial_)) {
            showing_ = true;
            finished();
        }
    });
}

void LivePreview::setEnabled(bool enabled)
{
    enabled_ = enabled;
    dragging_->setDraggingAllowed(enabled && marginsReadable(fields_.read()));
    if (!enabled) {
        next_->stop();
        setProblem(QString());
    }
}

void LivePreview::paneTakenOver()
{
    // Whatever was under way is the other page's now.
    next_->stop();
    pending_ = false;
    showing_ = false;
    busy_ = false;
    page_.clear();
}

void LivePreview::settingsChanged()
{
    if (enabled_ && !busy_)
        next_->start();
    pending_ = enabled_;
}

void LivePreview::update()
{
    pending_ = false;
    const TSearchBoxSettings settings = fields_.read();
    dragging_->setDraggingAllowed(marginsReadable(settings));
    const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
    if (!run.previewPage) {
        // The last good preview stays.
        setProblem(errorBoxTextOf(run.error));
        return;
    }
    setProblem(QString());
    if (showing_ && *run.previewPage == page_)
        return emit shown();
    load(*run.previewPage);
}

void LivePreview::load(const std::string &page)
{
    busy_ = true;
    if (showing_ && updatableInPlace(page)) {
        // Parsed as a load parses it, then put in the place of the old
        // document: the parser's own rules, no request, no new page.
        // The file's text: the page and the line break the file ends with
        // (the parser reads every CR LF and lone CR as LF, as the file's
        // CR LF line breaks).
        const QString text = QString::fromUtf8(page.data(), qsizetype(page.size())) + u'\n';
        const QByteArray argument = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // Only the nodes that differ from their new version are put in
        // place: an unchanged custom code is not styled, laid out and painted
        // again, which for a large one is most of an update's cost.
        const QString script = QStringLiteral(
            "(function (page) {"
            "  var parsed = new DOMParser().parseFromString(page[0], 'text/html');"
            "  function sameShell(a, b) {"
            "    if (a.nodeType !== 1 || a.nodeName !== b.nodeName ||"
            "        a.childNodes.length !== b.childNodes.length ||"
            "        a.attributes.length !== b.attributes.length) return false;"
            "    for (var i = 0; i < a.attributes.length; ++i) {"
            "      if (a.attributes[i].name !== b.attributes[i].name ||"
            "          a.attributes[i].value !== b.attributes[i].value) return false;"
            "    }"
            "    return true;"
            "  }"
            "  function patch(old, neu) {"
            "    if (sameShell(old, neu)) {"
            "      var o = Array.prototype.slice.call(old.childNodes);"
            "      var n = Array.prototype.slice.call(neu.childNodes);"
            "      for (var i = 0; i < o.length; ++i) patch(o[i], n[i]);"
            "    } else if (!old.isEqualNode(neu)) {"
            "      old.parentNode.replaceChild(document.adoptNode(neu), old);"
            "    }"
            "  }"
            "  patch(document.documentElement, parsed.documentElement);"
            "})(%1)")
                .arg(QString::fromUtf8(argument));
        page_ = page;
        pane_.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                    [this, serial = serial_](const QVariant &) {
                                        if (busy_ && showing_ && serial == serial_)
                                            finished();
                                    });
        return;
    }
    page_ = page;
    setPreviewPage(pane_, QByteArray::fromStdString(previewFileBytes(page)));
    showing_ = false;
    pane_.load(previewPageUrl(++serial_));
}

void LivePreview::boxMoved(int dx, int dy)
{
    // The margins that put the box where it was let go; the two fields'
    // changes make one update.
    try {
        const TBoxMargins margins = marginsAfterMove(fields_.read(), dx, dy);
        fields_.setText("edtyoubianju", QString::fromStdString(margins.edtyoubianju));
        fields_.setText("edtdingbianju", QString::fromStdString(margins.edtdingbianju));
    } catch (const GeneratorError &) {
        // A margin stopped being an integer during the drag: nothing moves.
    }
}

void LivePreview::finished()
{
    busy_ = false;
    // The settings changed while the pane was busy: only the latest are shown.
    if (pending_)
        next_->start();
    else
        emit shown();
}

void LivePreview::setProblem(const QString &problem)
{
    if (problem == problem_)
        return;
    problem_ = problem;
    emit problemChanged(problem_);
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
