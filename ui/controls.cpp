#include "ui/controls.h"

#include <QTextDocument>

namespace chazhaolan {

QString memoText(const QPlainTextEdit &memo)
{
    // The raw text separates lines with paragraph (and, after Shift+Enter, line)
    // separators and keeps no-break spaces; toPlainText() would make the
    // separators LF and the no-break spaces blanks.
    QString text;
    const QString raw = memo.document()->toRawText();
    text.reserve(raw.size());
    for (const QChar character : raw) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            text += QStringLiteral("\r\n");
        else
            text += character;
    }
    return text;
}

TextBuffer::TextBuffer(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showingText_)
            text_ = memoText(*this);
    });
}

void TextBuffer::setBufferText(const QString &text)
{
    text_ = text;
    showingText_ = true;
    setPlainText(text);
    showingText_ = false;
}

void ColourEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace chazhaolan
