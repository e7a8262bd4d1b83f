// SPDX-License-Identifier: MIT
#include "ui/box_dragging.h"

#include <optional>

#include <QJsonValue>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "ui/preview_pane.h"

namespace chazhaolan {

namespace {

// The name under which the script finds the bridge on the channel.
constexpr char kBridgeName[] = "boxDragging";
// The name of the script on the page.
constexpr char kScriptName[] = "chazhaolan-box-dragging";

// A distance from the page: a number (whether it moves the box is the
// design core's rule).
std::optional<double> distance(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

// What the dragging script sees of the window: whether it may move the box,
// and one call to report a move. Its arguments are taken as plain values and
// checked here: whatever the page passes, only two numbers go further.
class BoxDraggingBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool allowed READ allowed NOTIFY allowedChanged)
public:
    explicit BoxDraggingBridge(BoxDragging *owner) : QObject(owner), owner_(owner) {}

    bool allowed() const { return allowed_; }
    void setAllowed(bool allowed)
    {
        if (allowed_ == allowed)
            return;
        allowed_ = allowed;
        emit allowedChanged(allowed_);
    }

    Q_INVOKABLE void moved(const QJsonValue &dx, const QJsonValue &dy)
    {
        const std::optional<double> x = distance(dx);
        const std::optional<double> y = distance(dy);
        if (!allowed_ || !x || !y)
            return;
        emit owner_->boxMoved(*x, *y);
    }

signals:
    void allowedChanged(bool allowed);

private:
    BoxDragging *owner_;
    bool allowed_ = true;
};

BoxDragging::BoxDragging(QWebEnginePage *page, QObject *parent)
    : QObject(parent), page_(page), bridge_(new BoxDraggingBridge(this)), channel_(new QWebChannel(this))
{
    channel_->registerObject(QLatin1String(kBridgeName), bridge_);
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);

    // The channel's client library, the dragging script both fronts run and
    // the window's bridge to it, one script so that each part is there
    // before the next starts.
    QWebEngineScript script;
    script.setName(QLatin1String(kScriptName));
    script.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         QStringLiteral("\n") +
                         resourceText(QStringLiteral(":/chazhaolan/box_dragging.js")) +
                         QStringLiteral("\n") +
                         resourceText(QStringLiteral(":/chazhaolan/box_dragging_channel.js")));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

BoxDragging::~BoxDragging()
{
    if (!page_)
        return;
    if (page_->webChannel() == channel_)
        page_->setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
    for (const QWebEngineScript &script : page_->scripts().find(QLatin1String(kScriptName)))
        page_->scripts().remove(script);
}

void BoxDragging::setDraggingAllowed(bool allowed)
{
    bridge_->setAllowed(allowed);
}

bool BoxDragging::draggingAllowed() const
{
    return bridge_->allowed();
}

} // namespace chazhaolan

#include "box_dragging.moc"
