// SPDX-License-Identifier: MIT
// A design opened from the file manager: the desktop entry starts the
// program with the file's path and the window adopts the design; a file that
// is not a design, or a damaged one, gets the design reader's message in the
// error box over a window that keeps the defaults, and no file changes.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "generator/design_file.h"
#include "tests/support/qt_files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/window_fixture.h"
#include "ui/design_io.h"
#include "ui/last_session.h"
#include "ui/product.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;
using chazhaolan::test::keptFiles;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFileBytes;

TSearchBoxSettings someDesign()
{
    TSearchBoxSettings settings;
    settings.edtdizhi = "http://妙笔-shop.taobao.com";
    settings.edtreci = "春装|\"长 裙\"|T恤";
    settings.edtgaodu = "40";
    return settings;
}

// The command line of the desktop entry at `entry` for a double-click on
// `file`: its Exec key split at the spaces, the field code %f made the
// file's path. Empty when the entry has no Exec key or uses quoting or
// another field code, which this reading does not follow.
QStringList commandForFile(const QString &entry, const QString &file)
{
    QFile text(entry);
    if (!text.open(QIODevice::ReadOnly))
        return {};
    while (!text.atEnd()) {
        const QString line = QString::fromUtf8(text.readLine()).trimmed();
        if (!line.startsWith(QStringLiteral("Exec=")))
            continue;
        QStringList command = line.mid(5).split(u' ', Qt::SkipEmptyParts);
        for (QString &argument : command) {
            if (argument == QStringLiteral("%f"))
                argument = file;
            else if (argument.contains(u'%') || argument.contains(u'"'))
                return {};
        }
        return command;
    }
    return {};
}

} // namespace

class FileManagerTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void desktopEntryOpensTheDesign();
    void notADesignKeepsTheDefaults_data();
    void notADesignKeepsTheDefaults();

private:
    QString folder() const { return QString::fromStdString(directory_->path().string()); }
    QString path(const QString &name) const { return folder() + u'/' + name; }
};

void FileManagerTest::desktopEntryOpensTheDesign()
{
    // The real program, started as a launcher runs the desktop entry for a
    // design saved under the window's ending: the command found where the
    // build put it, as a launcher finds it on the PATH.
    const QString design = path(QStringLiteral("春季 上新.chazhaolan.json"));
    QVERIFY(writeFileBytes(design, toBytes(designFileText(someDesign()))));
    QStringList command = commandForFile(QStringLiteral(CHAZHAOLAN_DESKTOP_ENTRY), design);
    QVERIFY2(command.contains(design), qPrintable(command.join(u' ')));
    const QString program = QStandardPaths::findExecutable(
        command.takeFirst(), {QFileInfo(QStringLiteral(CHAZHAOLAN_PROGRAM)).absolutePath()});
    QVERIFY(!program.isEmpty());

    // The design it holds shows in the session file it keeps.
    const QString dataHome = path(QStringLiteral("data"));
    QProcess running;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(QDir::homePath());
    running.start(program, command);
    QVERIFY2(running.waitForStarted(), qPrintable(running.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(!keptFiles(dataHome).isEmpty(), 60000);
    running.kill();
    QVERIFY(running.waitForFinished());

    const QStringList kept = keptFiles(dataHome);
    QCOMPARE(kept.size(), 1);
    const core::KeptSession held = LastSession::read(kept[0]);
    QCOMPARE(QString::fromStdString(held.file), design);
    QCOMPARE(QString::fromStdString(held.name), QStringLiteral("春季 上新"));
    QVERIFY(held.settings == someDesign());
    QVERIFY(!held.modified);
    QCOMPARE(fileBytes(design), toBytes(designFileText(someDesign())));
}

void FileManagerTest::notADesignKeepsTheDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<none>": no file
    QTest::addColumn<QString>("reason");

    const auto row = [](const char *name, const QByteArray &content, const char *reason) {
        QTest::newRow(name) << QString::fromUtf8(name) << content << QString::fromUtf8(reason);
    };
    // Opened with the program, whatever the desktop takes it for.
    row("横幅.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "文件不是 UTF-8 编码的文字（第 1 行第 1 个字有误），不是设计文件");
    row("package.json", "{\"name\": \"shop\", \"version\": \"2.0\"}\n", "其中的“name”不是本工具的设置");
    // A design cut short, and one that was never written.
    row("春季.chazhaolan.json", toBytes(designFileText(someDesign())).left(60),
        "文件的格式不对（第 3 行第 12 个字有误），不是设计文件");
    row("下载失败.chazhaolan.json", "", "文件是空的");
    row("已删除.chazhaolan.json", "<none>", "文件不存在");
}

void FileManagerTest::notADesignKeepsTheDefaults()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    const QString file = path(name);
    if (content != "<none>")
        QVERIFY(writeFileBytes(file, content));
    // What the program does with the path it was started with, once the
    // window is up.
    form_->openDesign(file);

    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages[0].kind, MessageKind::Error);
    QCOMPARE(services_->messages[0].text,
             QStringLiteral("无法打开设计“%1”：%2。").arg(QDir::toNativeSeparators(file), reason));
    QVERIFY(services_->questions.isEmpty());
    QVERIFY(form_->readSettings() == TSearchBoxSettings());
    QVERIFY(form_->designName().isEmpty());
    QVERIFY(form_->designPath().isEmpty());
    QCOMPARE(form_->windowTitle(), QString::fromUtf8(windowCaption));
    // The file as it was, and nothing beside it.
    const QStringList present = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (content == "<none>") {
        QVERIFY(present.isEmpty());
    } else {
        QCOMPARE(present, QStringList{name});
        QCOMPARE(fileBytes(file), content);
    }
}

QTEST_MAIN(FileManagerTest)
#include "file_manager_test.moc"
