// SPDX-License-Identifier: MIT
#include "ui/undo_keys.h"

#include <memory>

#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace chazhaolan {

UndoKeys::UndoKeys(QAction *undo, QAction *redo, QObject *parent)
    : QObject(parent)
    , undo_(undo)
    , redo_(redo)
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
        // entry's shortcut with its own undo nor acts on the key.
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        QAction *entry = undo_->shortcuts().contains(key) ? undo_ : redo_->shortcuts().contains(key) ? redo_ : nullptr;
        if (entry) {
            event->accept();
            // A disabled entry (nothing to take back, a question open) does nothing.
            if (event->type() == QEvent::KeyPress)
                entry->trigger();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        return showContextMenu(watched, event);
    }
    return QObject::eventFilter(watched, event);
}

bool UndoKeys::showContextMenu(QObject *watched, QEvent *event)
{
    std::unique_ptr<QMenu> menu;
    if (auto *line = qobject_cast<QLineEdit *>(watched))
        menu.reset(line->createStandardContextMenu());
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(watched))
        menu.reset(memo->createStandardContextMenu(static_cast<QContextMenuEvent *>(event)->pos()));
    if (!menu)
        return false;
    // The field's own 撤销 and 重做 give way to the window's. The multi-line
    // field names its entries; a one-line field's are known by their
    // captions, in whatever language Qt speaks.
    const auto isEntry = [](const QAction *entry, const char *name, const char *caption) {
        return entry->objectName() == QLatin1String(name) ||
               entry->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", caption);
    };
    for (QAction *entry : menu->actions()) {
        QAction *own = isEntry(entry, "edit-undo", "&Undo")   ? undo_
                       : isEntry(entry, "edit-redo", "&Redo") ? redo_
                                                              : nullptr;
        if (own) {
            menu->insertAction(entry, own);
            menu->removeAction(entry);
        }
    }
    menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

} // namespace chazhaolan
