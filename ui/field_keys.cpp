// SPDX-License-Identifier: MIT
#include "ui/field_keys.h"

#include <set>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

#include "core/settings_form.h"

namespace chazhaolan {

FieldAccessKeys::FieldAccessKeys(QWidget *panel)
    : QObject(panel)
    , panel_(panel)
{
    std::set<char> keys;
    for (const core::FormControl &control : core::kFormInTabOrder) {
        if (!control.field || core::accessKeyOf(*control.field) == 0)
            continue;
        const char key = core::accessKeyOf(*control.field);
        keys.insert(key);
        auto *field = panel->findChild<QWidget *>(QString::fromUtf8(control.field->name));
        Q_ASSERT(field != nullptr);

        auto *tip = new QLabel(QString(QLatin1Char(key)), field->parentWidget());
        tip->setObjectName(QStringLiteral("tip_") + field->objectName());
        tip->setStyleSheet(QStringLiteral("background: #ffffe1; color: black; border: 1px solid #767676; "
                                          "padding: 0 2px;"));
        tip->adjustSize();
        // Over the field's top left corner, clear of its text.
        tip->move(field->x() - tip->width() / 2, field->y() - tip->height() + 3);
        tip->hide();
        tips_.push_back(tip);
    }
    for (const char key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (key - 'A'))), panel);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            // The field in hand: the focus, or the field that holds it (the
            // drop-down list's own edit field).
            std::string current;
            for (QWidget *focus = QApplication::focusWidget(); focus && focus != panel_;
                 focus = focus->parentWidget()) {
                if (core::formField(focus->objectName().toStdString())) {
                    current = focus->objectName().toStdString();
                    break;
                }
            }
            const core::FormField *field = core::fieldOfAccessKey(key, current);
            panel_->findChild<QWidget *>(QString::fromUtf8(field->name))->setFocus(Qt::ShortcutFocusReason);
        });
    }
    qApp->installEventFilter(this);
}

bool FieldAccessKeys::tipsShown() const
{
    return !tips_.empty() && tips_.front()->isVisible();
}

void FieldAccessKeys::showTips(bool shown)
{
    for (QLabel *tip : tips_) {
        tip->setVisible(shown);
        if (shown)
            tip->raise();
    }
}

bool FieldAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Alt alone held down in the panel's window shows the tips; letting it
    // go, or the window losing the keyboard, hides them.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == panel_->window())
            // Alt's own press holds Alt among its modifiers on some platforms.
            showTips(type == QEvent::KeyPress && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier);
    } else if (type == QEvent::WindowDeactivate && watched == panel_->window()) {
        showTips(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace chazhaolan
