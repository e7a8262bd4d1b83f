// SPDX-License-Identifier: MIT
#include "ui/controls.h"

#include <algorithm>
#include <memory>

#include <QRegularExpression>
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

QString firstLine(const QString &text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

void keepOneLine(QLineEdit *field)
{
    // A line edit takes line breaks from a paste, a drop or the selection as
    // they come. The field holds one line: of what was inserted, only the part
    // before its first line break stays. An insertion leaves the cursor at its
    // end; what follows the cursor is the old text's end, and what precedes
    // the insertion is the part of the old text that the new one begins with.
    auto previous = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, previous](const QString &text) {
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
            *previous = text;
            return;
        }
        const qsizetype end = field->cursorPosition();
        const qsizetype tail = text.size() - end;
        const qsizetype headLimit = std::min(end, std::max<qsizetype>(0, previous->size() - tail));
        qsizetype head = 0;
        while (head < headLimit && text[head] == (*previous)[head])
            ++head;
        const QString inserted = firstLine(text.mid(head, end - head));
        const QString kept = firstLine(text.left(head) + inserted + text.right(tail));
        *previous = kept;
        field->setText(kept);
        field->setCursorPosition(int(std::min(head + inserted.size(), kept.size())));
    });
}

QString withAccessKey(std::string_view caption, char key)
{
    constexpr std::string_view kMore = "...";
    const bool more = caption.ends_with(kMore);
    if (more)
        caption.remove_suffix(kMore.size());
    QString text = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    text += QStringLiteral("(&") + QChar(QLatin1Char(key)) + u')';
    if (more)
        text += QLatin1String("...");
    return text;
}

} // namespace chazhaolan
