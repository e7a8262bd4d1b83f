// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace chazhaolan {

// The text of a multi-line field as the commands read it: every line break as
// CR LF (Enter ends a line with CR LF, as the field is given its lines at
// start) and every other character exactly as it stands, a no-break space too.
QString memoText(const QPlainTextEdit &memo);

// A multi-line field used as a buffer: it gives back exactly the text put into
// it, CR LF, lone LF and lone CR included. The widget turns every line break
// into a paragraph break, so it only shows the text; the text itself is kept
// here. Should the user ever type into the (covered) field, what it then holds
// becomes the buffer's text, read like any multi-line field.
class TextBuffer : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBuffer(QWidget *parent);

    void setBufferText(const QString &text);
    const QString &bufferText() const { return text_; }

private:
    QString text_;
    bool showingText_ = false;
};

// The text up to its first CR or LF.
QString firstLine(const QString &text);

// Makes `field` hold one line: what a paste, a drop or a middle-click inserts
// keeps only its first line (the text up to its first CR or LF).
void keepOneLine(QLineEdit *field);

} // namespace chazhaolan
