// SPDX-License-Identifier: MIT
// The run's folder for the preview file: one of its own in the cache folder
// for each run, also for runs at the same time; what an ended run left is
// removed by the next start, and nothing else; without a cache folder a
// private temporary one, never the folder the program was started in.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "tests/support/files.h"
#include "tests/support/qt_files.h"
#include "ui/run_folder.h"

using namespace chazhaolan;
using chazhaolan::test::fileBytes;
using chazhaolan::test::writeFileBytes;

namespace {

QString previewIn(const QString &folder)
{
    return folder + QStringLiteral("/files.html");
}

// A process id that no process has now: that of a process that has ended.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.1")});
    if (!process.waitForStarted())
        qFatal("cannot run /bin/sleep");
    const qint64 pid = process.processId();
    if (!process.waitForFinished())
        qFatal("/bin/sleep did not end");
    return pid;
}

} // namespace

class RunFolderTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        temporary_ = std::make_unique<chazhaolan::test::TempCurrentDir>();
        start_ = QDir::currentPath();
        cache_ = start_ + QStringLiteral("/cache/chazhaolan");
    }
    void cleanup() { temporary_.reset(); }

    void runsAtTheSameTimeKeepTheirOwnPreview();
    void anEndedRunsFolderGoesAtTheNextStart();
    void withoutACacheFolderAPrivateTemporaryOne();

private:
    std::unique_ptr<chazhaolan::test::TempCurrentDir> temporary_;
    QString start_;
    QString cache_;
};

void RunFolderTest::runsAtTheSameTimeKeepTheirOwnPreview()
{
    auto first = std::make_unique<RunFolder>(cache_);
    auto second = std::make_unique<RunFolder>(cache_);
    QVERIFY(first->problem().isEmpty());
    QCOMPARE(QFileInfo(first->path()).absolutePath(), cache_);
    QCOMPARE(QFileInfo(second->path()).absolutePath(), cache_);
    QVERIFY(first->path() != second->path());
    QVERIFY(writeFileBytes(previewIn(first->path()), "first"));
    QVERIFY(writeFileBytes(previewIn(second->path()), "second"));

    // A third start leaves the live runs' folders alone.
    { const RunFolder third(cache_); }
    QCOMPARE(fileBytes(previewIn(first->path())), QByteArray("first"));

    // The first run ends: its folder goes, the second's preview stays.
    const QString firstPath = first->path();
    first.reset();
    QVERIFY(!QFileInfo::exists(firstPath));
    QCOMPARE(fileBytes(previewIn(second->path())), QByteArray("second"));
    const QString secondPath = second->path();
    second.reset();
    QCOMPARE(QDir(cache_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void RunFolderTest::anEndedRunsFolderGoesAtTheNextStart()
{
    // Two killed runs: their locks name a process that is gone. One left
    // its preview, the other a file of the user's as well, which stays with
    // its folder. A live run whose lock is a day old (on a file system
    // without file locks nothing else tells it from a stale one) keeps its
    // folder. A folder and a file of the user's in the cache folder stay.
    const qint64 pid = endedProcessId();
    QVERIFY(pid > 0);
    const QByteArray killed = QByteArray::number(pid) + "\nchazhaolan\n\n";
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n\n";
    const QList<std::pair<QString, QByteArray>> runs = {
        {QStringLiteral("20250101-101010000-1-1"), killed},
        {QStringLiteral("20250101-101010000-2-1"), killed},
        {QStringLiteral("20250101-101010000-3-1"), live}};
    for (const auto &[run, lock] : runs) {
        QVERIFY(QDir().mkpath(cache_ + u'/' + run));
        QVERIFY(writeFileBytes(previewIn(cache_ + u'/' + run), "preview"));
        QFile lockFile(cache_ + u'/' + run + QStringLiteral(".lock"));
        QVERIFY(lockFile.open(QIODevice::WriteOnly) && lockFile.write(lock) == lock.size() && lockFile.flush());
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    QVERIFY(writeFileBytes(cache_ + QStringLiteral("/20250101-101010000-2-1/notes.txt"), "user"));
    QVERIFY(QDir().mkpath(cache_ + QStringLiteral("/mine")));
    QVERIFY(writeFileBytes(previewIn(cache_), "an earlier version's"));

    const RunFolder next(cache_);
    QStringList left = QDir(cache_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeOne(QFileInfo(next.path()).fileName());
    left.removeOne(QFileInfo(next.path()).fileName() + QStringLiteral(".lock"));
    QCOMPARE(left, (QStringList{QStringLiteral("20250101-101010000-2-1"), QStringLiteral("20250101-101010000-3-1"),
                                QStringLiteral("20250101-101010000-3-1.lock"), QStringLiteral("files.html"),
                                QStringLiteral("mine")}));
    QCOMPARE(QDir(cache_ + QStringLiteral("/20250101-101010000-2-1")).entryList(QDir::Files),
             QStringList{QStringLiteral("notes.txt")});
    QCOMPARE(fileBytes(previewIn(cache_ + QStringLiteral("/20250101-101010000-3-1"))), QByteArray("preview"));
}

void RunFolderTest::withoutACacheFolderAPrivateTemporaryOne()
{
    // The cache folder's place is taken by a file; the user's files.html is
    // in the folder the program starts in.
    QVERIFY(writeFileBytes(start_ + QStringLiteral("/cache"), "not a folder"));
    QVERIFY(writeFileBytes(previewIn(start_), "the user's"));
    auto run = std::make_unique<RunFolder>(cache_);
    const QString folder = run->path();
    QVERIFY(!folder.isEmpty());
    QCOMPARE(QFileInfo(folder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    QVERIFY(folder != start_);
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(run->problem().contains(cache_));
    QVERIFY(run->problem().contains(folder));
    QVERIFY(!run->problem().contains(u'\n'));

    QVERIFY(writeFileBytes(previewIn(folder), "preview"));
    run.reset();
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(fileBytes(previewIn(start_)), QByteArray("the user's"));
}

QTEST_GUILESS_MAIN(RunFolderTest)
#include "run_folder_test.moc"
