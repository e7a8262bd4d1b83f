// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QList>
#include <QKeySequence>
#include <QObject>

class QWidget;

namespace chazhaolan {

// The keys of undo and redo in the widgets that would take them for their
// own: the fields (whose own undo knows only their own typing) and the
// preview pane (whose page would take them). There they undo and redo the
// whole design, as the 文件 menu's entries do, and the widget's own undo
// never acts.
class UndoKeys : public QObject {
    Q_OBJECT
public:
    // `undo` and `redo` run on the keys of `undoKeys` and `redoKeys`.
    UndoKeys(QList<QKeySequence> undoKeys, QList<QKeySequence> redoKeys, std::function<void()> undo,
             std::function<void()> redo, QObject *parent = nullptr);

    // Takes the keys of `widget`.
    void watch(QWidget *widget);
    // Takes the keys of `pane` and of each of its children, also those made
    // later (its render widget is made anew with each render process).
    void watchPane(QWidget *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QKeySequence> undoKeys_;
    QList<QKeySequence> redoKeys_;
    std::function<void()> undo_;
    std::function<void()> redo_;
    QWidget *pane_ = nullptr;
};

} // namespace chazhaolan
