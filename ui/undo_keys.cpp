// SPDX-License-Identifier: MIT
#include "ui/undo_keys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace chazhaolan {

UndoKeys::UndoKeys(QList<QKeySequence> undoKeys, QList<QKeySequence> redoKeys, std::function<void()> undo,
                   std::function<void()> redo, QObject *parent)
    : QObject(parent)
    , undoKeys_(std::move(undoKeys))
    , redoKeys_(std::move(redoKeys))
    , undo_(std::move(undo))
    , redo_(std::move(redo))
{
}

void UndoKeys::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

void UndoKeys::watchPane(QWidget *pane)
{
    pane_ = pane;
    pane->installEventFilter(this);
    for (QObject *child : pane->children())
        child->installEventFilter(this);
}

bool UndoKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pane_ && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Taken here on either event: the widget neither overrides the
        // menu's shortcut with its own undo nor acts on the key.
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        const bool undo = undoKeys_.contains(key);
        if (undo || redoKeys_.contains(key)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                (undo ? undo_ : redo_)();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace chazhaolan
