// SPDX-License-Identifier: MIT
#include "ui/control_builder.h"

#include <limits>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextOption>

#include "ui/colour_fields.h"
#include "ui/controls.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

// A one-line field takes any length of text and keeps one line of a paste.
void makeOneLine(QLineEdit *field)
{
    field->setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(field);
}

} // namespace

QGroupBox *ControlBuilder::group(QWidget *parent, const char *name, const char *firstField, int left,
                                 int top, int width, int height) const
{
    auto *group = control<QGroupBox>(parent, name, left, top, width, height);
    group->setTitle(groupCaption(firstField));
    return group;
}

QLineEdit *ControlBuilder::edit(QGroupBox *group, const char *name, int left, int top, int width) const
{
    auto *field = control<QLineEdit>(group, name, left, top, width, 21);
    makeOneLine(field);
    fields_.add(field);
    return field;
}

ColourEdit *ControlBuilder::colourEdit(QGroupBox *group, const char *name, int left, int top,
                                       int width, const QColor &background) const
{
    auto *field = control<ColourEdit>(group, name, left, top, width, 21);
    makeOneLine(field);
    field->setStartBackground(background);
    fields_.add(field);
    return field;
}

QComboBox *ControlBuilder::editableList(QGroupBox *group, const char *name, int left, int top,
                                        int width, const QStringList &items) const
{
    auto *list = control<QComboBox>(group, name, left, top, width, 21);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    makeOneLine(list->lineEdit());
    list->addItems(items);
    fields_.add(list);
    return list;
}

QPlainTextEdit *ControlBuilder::memo(QGroupBox *group, const char *name, int left, int top,
                                     int width, int height) const
{
    auto *field = control<QPlainTextEdit>(group, name, left, top, width, height);
    // Enter starts a new line, Tab leaves the field; long lines wrap on screen only.
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setTabChangesFocus(true);
    // Lines wrap between words; only a word wider than the field breaks
    // anywhere. Qt wraps a line without word boundaries in time that grows
    // with the square of its length, and pasted minified HTML is one such line.
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    fields_.add(field);
    return field;
}

QLabel *ControlBuilder::label(QGroupBox *group, const char *name, int left, int top,
                              QWidget *field) const
{
    // The label's caption is its field's caption in the settings table; it
    // names the field to assistive tools (its buddy).
    auto *label = new QLabel(field->accessibleName(), group);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    label->move(scale_(left), scale_(top));
    label->adjustSize(); // a label takes the size of its caption
    return label;
}

} // namespace chazhaolan
