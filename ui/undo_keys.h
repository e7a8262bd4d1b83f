// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace chazhaolan {

// Undo and redo in the widgets that would take them for their own: the
// fields (whose own undo knows only their own typing) and the preview pane
// (whose page would take the keys). There the keys of the window's 撤销 and
// 重做 entries, and the 撤销 and 重做 of a field's context menu, are those
// entries: they undo and redo the whole design, and the widget's own undo
// never acts.
class UndoKeys : public QObject {
    Q_OBJECT
public:
    // `undo` and `redo` are the window's entries; they must outlive this.
    UndoKeys(QAction *undo, QAction *redo, QObject *parent = nullptr);

    // Takes the keys and the context menu of `widget`.
    void watch(QWidget *widget);
    // Takes the keys of `pane` and of each of its children, also those made
    // later (its render widget is made anew with each render process).
    void watchPane(QWidget *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showContextMenu(QObject *watched, QEvent *event);

    QAction *undo_;
    QAction *redo_;
    QWidget *pane_ = nullptr;
};

} // namespace chazhaolan
