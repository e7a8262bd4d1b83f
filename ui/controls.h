// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include <string_view>

namespace chazhaolan {

// The design's UTF-8 text as the toolkit's string.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text of a multi-line field as the commands read it: every line break as
// CR LF (Enter ends a line with CR LF, as the field is given its lines at
// start) and every other character exactly as it stands, a no-break space too.
QString memoText(const QPlainTextEdit &memo);

// The text up to its first CR or LF.
QString firstLine(const QString &text);

// Makes `field` hold one line: what a paste, a drop or a middle-click inserts
// keeps only its first line (the text up to its first CR or LF).
void keepOneLine(QLineEdit *field);

// A caption with its access key in Qt's form: "(&K)" after the text and
// before a closing "..." ("打开设计..." and 'O' give "打开设计(&O)...").
QString withAccessKey(std::string_view caption, char key);

} // namespace chazhaolan
