// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include "tests/support/files.h"

// The file helpers for the window's tests, in Qt's types.
namespace chazhaolan::test {

// The whole file `name` (relative to the current directory, absolute, or a
// resource built into the program), or "<cannot read NAME>" so that a
// comparison fails and shows why.
inline QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + name.toUtf8() + '>';
    return file.readAll();
}

// Writes `bytes` as the whole file `name`; false when it cannot.
inline bool writeFileBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray toBytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The session files kept under `folder`, in it or in a folder inside it.
inline QStringList keptFiles(const QString &folder)
{
    QStringList files;
    QDirIterator found(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(found.next());
    return files;
}

} // namespace chazhaolan::test
