// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <QUrl>

#include <string>
#include <vector>

#include "core/changes.h"
#include "core/page_scripts.h"
#include "generator/page.h"


class QTimer;

namespace chazhaolan {

class BoxDragging;
class DesignSession;
class PreviewPane;

// The live preview: whenever a setting changes, the pane shows the page that
// 调试效果 would write for the settings as they are, served from memory
// (nothing is written, no field is changed). When neither the page shown nor
// the new one holds a script, the new one is updated in place: its text is
// parsed as a load would parse it and put in the place of what the pane
// shows, which is far quicker than a load; otherwise it is loaded anew, so
// the new page's scripts run as they would from the file and the old page's
// are gone. Updates never queue up: while one is under way, the latest
// settings wait, and only they are shown next.
//
// The page is made and sent in parts (PreviewPageParts): the pane keeps the
// page's head, custom code and tail (page_patch.js). A change of a box's
// setting sends the head and the tail alone, and a key in the custom code
// only its splice, as the design core's record gives it; the custom code is
// sent whole only after a load, or when a design replaced the one held.
// Whether the code holds a script is followed through the same splices
// (core::CodeScripts).
//
// The pane is the page's as well as the live preview's: after any navigation
// the live preview did not start (a link, Back or Reload, a script), after
// its renderer ended, or when an update was not done within a few seconds,
// the next change loads the live page afresh. The last two, and a box the
// page asked for (never opened), are told in the note.
//
// The floating box can be moved in the pane (BoxDragging: dragged, or moved
// by the arrow keys) only while the pane shows the page of the settings as
// they are: the design core's move sets the right and top margins that put
// it there, and the preview follows.
//
// When the settings cannot make a preview (a setting that is not a valid
// integer), the pane keeps the last good preview and the note names the
// problem in the error box's words, until it is mended.
class LivePreview : public QObject {
    Q_OBJECT
public:
    // How long an update may take before the live preview gives up on it.
    static constexpr int kUpdateLimitMs = 5000;

    // `pane` and `session` must outlive the live preview.
    LivePreview(PreviewPane &pane, DesignSession &session, QObject *parent = nullptr);

    // On: the preview follows the settings from the next change on. Off: the
    // pane is left to the commands alone, no update waits, and no problem is
    // named.
    void setEnabled(bool enabled);
    // The pane was sent to another page (a built-in page, the written file):
    // the next change brings the live preview back.
    void paneTakenOver();

    // How long an update may take from now on (kUpdateLimitMs unless
    // changed; a test sets a shorter limit rather than wait the whole one).
    void setUpdateLimit(int milliseconds);

    // Whether the pane shows the preview of the settings as they are now
    // (the last good one while there is a problem).
    bool isCurrent() const { return showing_ && !busy_ && !pending_; }

    // The note's text: the current problem, or else what the note tells of
    // the pane; empty when there is nothing to tell.
    QString problem() const { return problem_.isEmpty() ? notice_ : problem_; }

signals:
    // The note's text is different (see problem()).
    void problemChanged(const QString &problem);
    // The preview of the settings as they are now is in the pane (for tests
    // and the benchmark); not sent while a newer change waits.
    void shown();

private:
    void settingsChanged(const core::Changes &changes);
    void update();
    void show(PreviewPageParts parts);
    void loadFinished(bool loaded);
    void navigationStarting(const QUrl &url);
    void leftThePage();
    void finished();
    void stopWaiting();
    void giveUp(const QString &notice);
    void setProblem(const QString &problem);
    void setNotice(const QString &notice);
    void updateDragging();
    void boxMoved(double dx, double dy);

    PreviewPane &pane_;
    DesignSession &session_;
    QTimer *next_ = nullptr;
    QTimer *watchdog_ = nullptr;
    BoxDragging *dragging_ = nullptr;
    bool enabled_ = true;
    // An update has been asked of the pane and is not done yet.
    bool busy_ = false;
    // The settings changed since the last update began.
    bool pending_ = false;
    // The pane shows a live preview page that it loaded, or updated in
    // place since, with nothing else navigated to since.
    bool showing_ = false;
    // The live preview asked the pane to load previewPageUrl(serial_): the
    // navigation has not started yet (expecting_), or its load is not done.
    bool expecting_ = false;
    bool loading_ = false;
    // The parts of the page last given to the pane, and whether that page
    // holds no script; the serial of its address; the number of the last
    // update.
    PreviewPageParts parts_;
    bool pageScriptFree_ = false;
    quint64 serial_ = 0;
    quint64 updates_ = 0;
    QString problem_;
    QString notice_;
    // What holds a script in the custom code as it is.
    core::CodeScripts codeScan_;
    // The page updated in place keeps its parts in the pane's world
    // (page_patch.js): the custom code's splices since it was last given
    // them (their inserted bytes), or whether it is to be given the code
    // whole.
    bool paneKeepsParts_ = false;
    std::vector<core::TextSplice> codeSplices_;
    std::size_t spliceBytes_ = 0;
    bool codeReplaced_ = true;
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
