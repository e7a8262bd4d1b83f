// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QObject>
#include <QString>

#include <string>

class QTimer;
class QWebEngineView;

namespace chazhaolan {

class BoxDragging;
class SettingsFields;

// The live preview: whenever a setting changes, the pane shows the page that
// 调试效果 would write for the settings as they are, served from memory
// (nothing is written, no field is changed). A page without scripts is
// updated in place: the page's text is parsed as a load would parse it and
// put in the place of what the pane shows, which is far quicker than a load;
// a page with scripts is loaded anew, so they run as they would from the file.
// Updates never queue up: while one is under way, the latest settings wait,
// and only they are shown next.
//
// The floating box can be dragged in the pane (BoxDragging): on release the
// right and top margins get the values that put it there, and the preview
// follows. While live preview is off, or a margin is not an integer, the box
// cannot be dragged (the note names the margin).
//
// When the settings cannot make a preview (a setting that is not a valid
// integer), the pane keeps the last good preview and problemChanged names the
// problem in the error box's words; it is empty again once mended.
class LivePreview : public QObject {
    Q_OBJECT
public:
    // `pane` and `fields` must outlive the live preview.
    LivePreview(QWebEngineView &pane, SettingsFields &fields, QObject *parent = nullptr);

    // On: the preview follows the settings from the next change on. Off: the
    // pane is left to the commands alone, and no problem is named.
    void setEnabled(bool enabled);
    // The pane was sent to another page (a built-in page, the written file):
    // the next change brings the live preview back.
    void paneTakenOver();

    // Whether the pane shows the preview of the settings as they are now
    // (the last good one while there is a problem).
    bool isCurrent() const { return showing_ && !busy_ && !pending_; }

    // The text of the current problem; empty when the settings make a preview.
    QString problem() const { return problem_; }

signals:
    void problemChanged(const QString &problem);
    // The preview of the settings as they are now is in the pane (for tests
    // and the benchmark); not sent while a newer change waits.
    void shown();

private:
    void settingsChanged();
    void update();
    void finished();
    void setProblem(const QString &problem);
    void load(const std::string &page);
    void boxMoved(int dx, int dy);

    QWebEngineView &pane_;
    SettingsFields &fields_;
    QTimer *next_ = nullptr;
    BoxDragging *dragging_ = nullptr;
    bool enabled_ = true;
    // An update has been asked of the pane and is not done yet.
    bool busy_ = false;
    // The settings changed since the last update began.
    bool pending_ = false;
    // The pane shows a live preview page whose load has finished.
    bool showing_ = false;
    // The page last given to the pane; the serial of its address.
    std::string page_;
    quint64 serial_ = 0;
    QString problem_;
};

// The live preview's note: a quiet line over the foot of the pane, shown only
// while there is a problem, one line however long the message.
class PreviewNote : public QLabel {
    Q_OBJECT
public:
    explicit PreviewNote(QWidget *parent);
    // Shows `problem` (hides the note when it is empty).
    void showProblem(const QString &problem);
    // Places the note over the foot of the pane at `pane`.
    void placeOver(const QRect &pane);

private:
    QRect pane_;
};

} // namespace chazhaolan
