// SPDX-License-Identifier: MIT
// Saving a design file: whole or not at all. A save that cannot happen says
// why and leaves the old file exactly as it was, with nothing left beside it.
// The design's name from its file's name, whichever ending it has.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/qt_files.h"
#include "core/design_core.h"
#include "ui/design_io.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFileBytes;

TSearchBoxSettings changedDesign()
{
    TSearchBoxSettings settings;
    settings.edtreci = "新|词";
    settings.mmozidingyi.assign(200'000, 'x');
    settings.mmozidingyi += "\r\n";
    return settings;
}

constexpr int kCannotDropRights = 77;

// Runs saveDesign(path, settings) in a child process that, when this one
// runs as root, runs as the user nobody, to whom the permissions apply.
// Gives the child's exit status (0: saved, 1: refused) and the message.
int saveAsUnprivileged(const QString &path, const TSearchBoxSettings &settings, QString &message)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotDropRights);
        try {
            saveDesign(path, settings);
            _exit(0);
        } catch (const DesignProblem &problem) {
            const QByteArray text = problem.message().toUtf8();
            const bool written = write(channel[1], text.constData(), std::size_t(text.size())) == text.size();
            _exit(written ? 1 : 2);
        }
    }
    close(channel[1]);
    QByteArray text;
    char chunk[4096];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    message = QString::fromUtf8(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class DesignIoTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        directory_.reset(new QTemporaryDir);
        QVERIFY(directory_->isValid());
        // Open to the user nobody, who may run a save below.
        QVERIFY(chmod(QFile::encodeName(directory_->path()).constData(), 0755) == 0);
    }
    void cleanup()
    {
        chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0755);
        directory_.reset();
    }

    void replacesTheOldFileWhole();
    void readOnlyFolderKeepsTheOldFile();
    void failures_data();
    void failures();
    void nameLeavesOutTheEnding_data();
    void nameLeavesOutTheEnding();

private:
    QString path(const QString &name) const { return directory_->filePath(name); }
    std::unique_ptr<QTemporaryDir> directory_;
};

void DesignIoTest::replacesTheOldFileWhole()
{
    const QString file = path(QStringLiteral("设计.json"));
    QVERIFY(writeFileBytes(file, QByteArray(300'000, 'o')));
    saveDesign(file, changedDesign());
    QCOMPARE(fileBytes(file), toBytes(designFileText(changedDesign())));
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("设计.json")});
    QVERIFY(readDesignFile(QFile::encodeName(file).toStdString()) == changedDesign());
}

void DesignIoTest::readOnlyFolderKeepsTheOldFile()
{
    const QString folder = path(QStringLiteral("locked"));
    const QString file = folder + QStringLiteral("/design.json");
    QVERIFY(QDir().mkdir(folder));
    const QByteArray old = toBytes(designFileText(TSearchBoxSettings()));
    QVERIFY(writeFileBytes(file, old));
    // The file itself may be written: only writing it in place could change it.
    QVERIFY(chmod(QFile::encodeName(file).constData(), 0666) == 0);
    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    QString message;
    const int status = saveAsUnprivileged(file, changedDesign(), message);
    if (status == kCannotDropRights)
        QSKIP("running as root without the right to become the user nobody");
    QCOMPARE(status, 1);
    QCOMPARE(message, QStringLiteral("无法保存设计“%1”：没有在文件夹“%2”中写入文件的权限。原来的文件没有改动。")
                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder)));
    QCOMPARE(fileBytes(file), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design.json")});
}

void DesignIoTest::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder gone") << QStringLiteral("gone/design.json") << QStringLiteral("文件夹“%1/gone”不存在");
    QTest::newRow("a folder in its place") << QStringLiteral("taken.json") << QStringLiteral("已有同名的文件夹");
}

void DesignIoTest::failures()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkdir(path(QStringLiteral("taken.json"))));
    const QString file = path(name);
    try {
        saveDesign(file, changedDesign());
        QFAIL("saved");
    } catch (const DesignProblem &problem) {
        const QString folder = QDir::toNativeSeparators(directory_->path());
        QCOMPARE(problem.message(), QStringLiteral("无法保存设计“%1”：%2。")
                                        .arg(QDir::toNativeSeparators(file), QString(reason).replace(QStringLiteral("%1"), folder)));
    }
    QCOMPARE(QDir(directory_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("taken.json")});
}

void DesignIoTest::nameLeavesOutTheEnding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    const auto row = [](const char *path, const char *name) {
        QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(name);
    };
    row("/设计/春季.chazhaolan.json", "春季");
    row("/设计/春季.json", "春季");
    row("春季.CHAZHAOLAN.JSON", "春季");
    row("春季 1.0.chazhaolan.json", "春季 1.0");
    row("春季.txt", "春季.txt");
    row("春季", "春季");
    // Nothing but an ending: the name is never empty, which is no design.
    row("/设计/.chazhaolan.json", ".chazhaolan");
    row("/设计/.json", ".json");
}

void DesignIoTest::nameLeavesOutTheEnding()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The window gives the core the file's name.
    QCOMPARE(QString::fromStdString(core::designNameOf(QFileInfo(path).fileName().toStdString())), name);
}

QTEST_GUILESS_MAIN(DesignIoTest)
#include "design_io_test.moc"
