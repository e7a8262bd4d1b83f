// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

namespace chazhaolan::test {

// The real program's data folder (its kept sessions) is the one under
// `dataHome` while this lives: a test reads and writes what the program
// started from it does.
class ProgramDataFolder {
public:
    explicit ProgramDataFolder(const QString &dataHome)
        : oldDataHome_(qgetenv("XDG_DATA_HOME"))
        , oldName_(QCoreApplication::applicationName())
    {
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        QStandardPaths::setTestModeEnabled(false);
        QCoreApplication::setApplicationName(QStringLiteral("chazhaolan"));
    }
    ~ProgramDataFolder()
    {
        qputenv("XDG_DATA_HOME", oldDataHome_);
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(oldName_);
    }
    ProgramDataFolder(const ProgramDataFolder &) = delete;
    ProgramDataFolder &operator=(const ProgramDataFolder &) = delete;

private:
    QByteArray oldDataHome_;
    QString oldName_;
};

} // namespace chazhaolan::test
