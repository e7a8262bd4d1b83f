// SPDX-License-Identifier: MIT
#include "ui/field_keys.h"

#include <map>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

#include "core/settings_form.h"

namespace chazhaolan {

namespace {

// The field's access key: its label's, or its group's for the group's first
// field when that has no label (0: none).
char accessKeyOf(const core::FormField &field)
{
    const core::FormGroup &group = core::kFormGroups[field.group];
    if (field.accessKey != 0)
        return field.accessKey;
    return group.firstSetting == field.name ? group.accessKey : 0;
}

} // namespace

FieldAccessKeys::FieldAccessKeys(QWidget *panel)
    : QObject(panel)
    , panel_(panel)
{
    // Each key's fields, in the keyboard's order.
    std::map<char, std::vector<QWidget *>> fieldsOfKey;
    for (const core::FormControl &control : core::kFormInTabOrder) {
        if (!control.field || accessKeyOf(*control.field) == 0)
            continue;
        const char key = accessKeyOf(*control.field);
        auto *field = panel->findChild<QWidget *>(QString::fromUtf8(control.field->name));
        Q_ASSERT(field != nullptr);
        fieldsOfKey[key].push_back(field);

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
    for (const auto &[key, fields] : fieldsOfKey) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (key - 'A'))), panel);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [fields] {
            const QWidget *focus = QApplication::focusWidget();
            std::size_t next = 0;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (focus && (fields[i] == focus || fields[i]->isAncestorOf(focus)))
                    next = (i + 1) % fields.size();
            }
            fields[next]->setFocus(Qt::ShortcutFocusReason);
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
