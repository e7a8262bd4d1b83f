// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QObject>

class QLabel;
class QWidget;

namespace chazhaolan {

// The settings fields' access keys in the window, from the form's table:
// Alt and a field's key take the keyboard to the field, its text selected
// as Tab gives it. Fields of one caption share their key, and it goes to
// the next of them after the one in hand. While Alt is held down, each key
// is shown as a tip on its field's corner: the captions keep their design
// width, which has no room for a "(K)".
class FieldAccessKeys : public QObject {
public:
    // Over the fields made under `panel`, each found by its setting's name.
    explicit FieldAccessKeys(QWidget *panel);

    // Whether the tips are shown.
    bool tipsShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTips(bool shown);

    QWidget *panel_;
    std::vector<QLabel *> tips_;
};

} // namespace chazhaolan
