// SPDX-License-Identifier: MIT
// The last session: each window keeps its design in a file of its own while
// it is used and when it closes; 恢复上次的设置 in a new window brings back
// the newest of a window that has ended (closed, or the program killed),
// whatever the new window did first, never that of a window still open; a
// quiet note at start says one is kept; a damaged session file changes
// nothing.

#include <functional>
#include <utility>
#include <vector>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "generator/design_file.h"
#include "tests/support/qt_files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/program_data_folder.h"
#include "tests/ui/window_fixture.h"
#include "core/design_core.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "ui/design_io.h"
#include "ui/last_session.h"
#include "ui/product.h"
#include "ui/run_folder.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;
using chazhaolan::test::ProgramDataFolder;
using chazhaolan::test::keptFiles;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFileBytes;

QString titleFor(const QString &design, bool modified)
{
    const QString caption = QString::fromUtf8(windowCaption);
    return design.isEmpty() ? caption
                            : design + (modified ? QStringLiteral("*") : QString()) +
                                  QStringLiteral(" - ") + caption;
}

TSearchBoxSettings someDesign()
{
    TSearchBoxSettings settings;
    settings.edtdizhi = "http://妙笔-shop.taobao.com";
    settings.edtguanjianzi = "\"新品\" 连衣裙";
    settings.cbbxiankuan = "2";
    settings.mmozidingyi = "<div>第一行</div>\r\n<div>第二行</div>";
    return settings;
}

// The test program's own session files (QStandardPaths' test mode).
void removeSessionFiles()
{
    QDir(LastSession::folder()).removeRecursively();
    const QString older = LastSession::olderFilePath();
    if (QFileInfo(older).isDir())
        QDir(older).removeRecursively();
    else
        QFile::remove(older);
}

// Writes `bytes` as the file at `path`, written `age` seconds ago.
void writeFileWritten(const QString &path, const QByteArray &bytes, int age)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush() || !file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

// The file of an ended run `name` (its lock is gone) that kept `design`.
QString endedRunFile(const QString &name)
{
    return LastSession::folder() + u'/' + name + QStringLiteral(".json");
}

core::KeptSession withAddress(const QString &address)
{
    core::KeptSession design;
    design.settings.edtdizhi = address.toStdString();
    return design;
}

std::string keptKeyword(const QString &file)
{
    return LastSession::read(file).settings.edtguanjianzi;
}

} // namespace

class LastSessionTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init()
    {
        removeSessionFiles();
        openWindow();
    }
    void cleanup()
    {
        closeWindow();
        removeSessionFiles();
    }

    void keptAtCloseComesBack_data();
    void keptAtCloseComesBack();
    void keptWhileTypingWithoutClosing();
    void journalHoldsWhatIsShownAfterEveryChange();
    void aKeyInAMegabyteOfCodeJournalsTheKey();
    void restoredDesignAsksBeforeWritingOverItsChangedFile_data();
    void restoredDesignAsksBeforeWritingOverItsChangedFile();
    void runThatChangesNothingKeepsNothing();
    void keptAfterTheProgramIsKilled();
    void windowsAtOnceKeepTheirOwnFiles();
    void newestEndedRunComesBack_data();
    void newestEndedRunComesBack();
    void startNoteNamesTheEntry_data();
    void startNoteNamesTheEntry();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();

private:
    void restore() const { control<QAction>(QStringLiteral("mnushangci"))->trigger(); }
    LastSession &lastSession() const { return *form_->findChild<LastSession *>(); }
    // A new window in place of the one shown, which goes without closing
    // (as when the program is killed: nothing is written).
    void replaceWindow()
    {
        form_.reset();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 5000);
        form_ = std::make_unique<Tfrmchazhaolan>(*services_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // Returns once the events posted so far (the note a window posts at start) are handled.
    static void handlePostedEvents()
    {
        bool handled = false;
        QMetaObject::invokeMethod(qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(handled);
    }
    QString path(const QString &name) const
    {
        return QString::fromStdString(directory_->path().string()) + u'/' + name;
    }
    QString writeDesign(const QString &name, const TSearchBoxSettings &settings) const
    {
        const QString file = path(name);
        if (!writeFileBytes(file, toBytes(designFileText(settings))))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
    // Closes the window as the user does, then shows a new one; the
    // temporary folder with the design files stays.
    void closeAndReopen()
    {
        QVERIFY(form_->close());
        form_.reset();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 5000);
        form_ = std::make_unique<Tfrmchazhaolan>(*services_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    QLabel *note() const { return control<QLabel>(QStringLiteral("lblshishi")); }
};

void LastSessionTest::keptAtCloseComesBack_data()
{
    // How the design is held: none, opened from a file, or a ready-made one;
    // whether a field is typed in after that; whether its file is gone when
    // the session is restored. The restored design is changed when it
    // differs from its file as it is then.
    QTest::addColumn<QString>("design");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("fileGone");
    QTest::addColumn<bool>("modified");
    QTest::newRow("no design, typed") << QString() << true << false << false;
    QTest::newRow("design, typed") << QStringLiteral("我的设计") << true << false << true;
    QTest::newRow("design, unchanged") << QStringLiteral("我的设计") << false << false << false;
    QTest::newRow("design, unchanged, file gone") << QStringLiteral("我的设计") << false << true << true;
    QTest::newRow("ready-made, typed") << QStringLiteral("ready-made") << true << false << true;
}

void LastSessionTest::keptAtCloseComesBack()
{
    QFETCH(QString, design);
    QFETCH(bool, typed);
    QFETCH(bool, fileGone);
    QFETCH(bool, modified);

    QString file;
    QString name = design;
    if (design == QStringLiteral("ready-made")) {
        control<QAction>(QString::fromUtf8(core::readyMadeDesigns()[0].stem))->trigger();
        name = QString::fromUtf8(core::readyMadeDesigns()[0].name);
    } else if (!design.isEmpty()) {
        file = writeDesign(design + QStringLiteral(".json"), someDesign());
        form_->openDesign(file);
    }
    if (typed)
        control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("打过的字 \"引号\""));
    QTRY_COMPARE(form_->windowTitle(), titleFor(name, typed && !name.isEmpty()));
    const TSearchBoxSettings kept = form_->readSettings();

    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    closeAndReopen();
    if (fileGone)
        QVERIFY(QFile::remove(file));

    // The new window starts with the defaults.
    QCOMPARE(form_->readSettings(), TSearchBoxSettings());
    QCOMPARE(form_->windowTitle(), titleFor(QString(), false));

    restore();
    QCOMPARE(form_->readSettings(), kept);
    QCOMPARE(form_->designName(), name);
    QCOMPARE(form_->designPath(), file);
    QTRY_COMPARE(form_->windowTitle(), titleFor(name, modified));
    QVERIFY(services_->messages.empty());
    QVERIFY(!note()->isVisible());
    // The user's design file is never the session's.
    if (!file.isEmpty() && !fileGone)
        QCOMPARE(fileBytes(file), toBytes(designFileText(someDesign())));
}

void LastSessionTest::restoredDesignAsksBeforeWritingOverItsChangedFile_data()
{
    // Whether another program changes the design's file between the runs.
    QTest::addColumn<bool>("changedElsewhere");
    QTest::newRow("changed elsewhere") << true;
    QTest::newRow("as the run left it") << false;
}

void LastSessionTest::restoredDesignAsksBeforeWritingOverItsChangedFile()
{
    // The file as the run that kept the session last read it goes with the
    // session: 保存设计 in a later run asks before it writes over a change
    // made since, though the file was read again when the session came back.
    QFETCH(bool, changedElsewhere);
    const QString file = writeDesign(QStringLiteral("店.json"), someDesign());
    form_->openDesign(file);
    control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("关闭前打的字"));
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    closeAndReopen();
    TSearchBoxSettings elsewhere = someDesign();
    elsewhere.edtreci = "别的程序写的";
    if (changedElsewhere)
        QVERIFY(writeFileBytes(file, toBytes(designFileText(elsewhere))));
    const QByteArray before = fileBytes(file);

    restore();
    QCOMPARE(form_->designPath(), file);
    control<QAction>(QStringLiteral("mnubaocun"))->trigger();
    if (!changedElsewhere) {
        QVERIFY(services_->overwriteQuestions.isEmpty());
        QCOMPARE(fileBytes(file), toBytes(designFileText(form_->readSettings())));
        return;
    }
    QCOMPARE(services_->overwriteQuestions,
             QStringList{QString::fromStdString(core::questionNaming(words::kFileChangedQuestion, "店"))});
    QCOMPARE(fileBytes(file), before);
    QVERIFY(services_->messages.empty());
}

void LastSessionTest::keptWhileTypingWithoutClosing()
{
    const QString sessionFile = lastSession().filePath();
    auto *field = control<QLineEdit>(QStringLiteral("edtguanjianzi"));
    // A write delay of a fifth of a second stands for the window's second,
    // and a character every fiftieth of one for the typing: the write
    // follows the first change, it is not put off while the typing goes on.
    lastSession().setWriteDelay(200);
    QString typed;
    for (int i = 0; i < 300 && !QFileInfo::exists(sessionFile); ++i) {
        typed += u'字';
        field->setText(typed);
        QTest::qWait(20);
    }
    QVERIFY(QFileInfo::exists(sessionFile));
    const core::KeptSession kept = LastSession::read(sessionFile);
    QVERIFY(typed.startsWith(QString::fromStdString(kept.settings.edtguanjianzi)));
    QVERIFY(!kept.settings.edtguanjianzi.empty());

    // The rest follows, once, and the journal that held it meanwhile goes.
    QTRY_COMPARE(QString::fromStdString(keptKeyword(sessionFile)), typed);
    QTRY_VERIFY(!QFileInfo::exists(LastSession::journalPath(sessionFile)));
    // Nothing changed since: a write (the timer's, or the close's) writes nothing.
    QVERIFY(QFile::remove(sessionFile));
    lastSession().writeNow();
    QVERIFY(!QFileInfo::exists(sessionFile));
    QVERIFY(form_->close());
    QVERIFY(!QFileInfo::exists(sessionFile));
}

void LastSessionTest::journalHoldsWhatIsShownAfterEveryChange()
{
    // Typing, commands and undo, with a write of the file among them: after
    // each, the run's file read with its journal is the design shown.
    lastSession().setWriteDelay(3600 * 1000);
    const QString sessionFile = lastSession().filePath();
    const QString design = writeDesign(QStringLiteral("日志.json"), someDesign());
    auto *code = control<QPlainTextEdit>(QStringLiteral("mmozidingyi"));
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"typed", [&] { control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("子")); }},
        {"typed a character sharing bytes", [&] { control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("字")); }},
        {"opened", [&] { form_->openDesign(design); }},
        {"typed in the custom code", [&] {
             code->moveCursor(QTextCursor::End);
             code->insertPlainText(QStringLiteral("\n<p>新行</p>"));
         }},
        {"file written", [&] { lastSession().writeNow(); }},
        {"ready-made", [&] {
             services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
             control<QAction>(QString::fromUtf8(core::readyMadeDesigns()[0].stem))->trigger();
         }},
        {"undone", [&] { control<QAction>(QStringLiteral("mnuchexiao"))->trigger(); }},
        {"typed after the undo", [&] { control<QLineEdit>(QStringLiteral("edtreci"))->setText(QStringLiteral("词")); }},
    };
    for (const auto &[step, act] : steps) {
        act();
        const core::KeptSession kept = LastSession::read(sessionFile);
        QVERIFY2(kept.settings == form_->readSettings(), step);
        QCOMPARE(QString::fromStdString(kept.name), form_->designName());
        QCOMPARE(QString::fromStdString(kept.file), form_->designPath());
        QCOMPARE(kept.modified, form_->design().modified());
    }
    QVERIFY(services_->messages.empty());
}

void LastSessionTest::aKeyInAMegabyteOfCodeJournalsTheKey()
{
    // Keys typed into a megabyte of custom code: each journal line holds
    // the key, not the code, and the file read with its journal is the
    // design shown.
    lastSession().setWriteDelay(3600 * 1000);
    TSearchBoxSettings large = someDesign();
    large.mmozidingyi.clear();
    while (large.mmozidingyi.size() < 1'000'000)
        large.mmozidingyi += "<p>夏季新品 😀</p>\r\n";
    form_->openDesign(writeDesign(QStringLiteral("大.json"), large));
    lastSession().writeNow();
    const QString journal = LastSession::journalPath(lastSession().filePath());
    auto *code = control<QPlainTextEdit>(QStringLiteral("mmozidingyi"));
    code->setFocus();
    QTextCursor cursor = code->textCursor();
    cursor.setPosition(500'000);
    code->setTextCursor(cursor);
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("新")}) {
        const qint64 before = QFileInfo(journal).size();
        // The character as an input method commits it.
        QInputMethodEvent committed;
        committed.setCommitString(key);
        QApplication::sendEvent(code, &committed);
        QVERIFY(QFileInfo(journal).size() > before);
        QVERIFY2(QFileInfo(journal).size() - before < 200, qPrintable(key));
    }
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_Backspace);
    QVERIFY(QFileInfo(journal).size() < 2'000);
    const core::KeptSession kept = LastSession::read(lastSession().filePath());
    QVERIFY(kept.settings == form_->readSettings());
    QCOMPARE(kept.settings.mmozidingyi.size(), large.mmozidingyi.size() + 1);
}

void LastSessionTest::runThatChangesNothingKeepsNothing()
{
    // An ended run kept a design. A window that only looks (the keyboard in
    // a field, the two copy commands) and closes keeps no file of its own,
    // so the next window still offers that design.
    writeFileWritten(endedRunFile(QStringLiteral("20250101-101010000-1-1")),
                     LastSession::fileText(withAddress(QStringLiteral("http://kept.taobao.com"))), 60);
    replaceWindow();
    const QString ownFile = lastSession().filePath();
    control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setFocus();
    control<QPushButton>(QStringLiteral("btnchazhaolan"))->click();
    control<QPushButton>(QStringLiteral("btntiqu"))->click();
    closeAndReopen();
    QVERIFY(!QFileInfo::exists(ownFile));

    restore();
    QCOMPARE(form_->readSettings().edtdizhi, std::string("http://kept.taobao.com"));
    QVERIFY(services_->questions.isEmpty());
}

void LastSessionTest::keptAfterTheProgramIsKilled()
{
    // The real program opens a design named on its command line (a change
    // like any other) and is killed without warning once it kept it.
    const QString dataHome = path(QStringLiteral("data"));
    const QString design = writeDesign(QStringLiteral("杀掉前的设计.json"), someDesign());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CHAZHAOLAN_PROGRAM), {design});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(!keptFiles(dataHome).isEmpty(), 60000);
    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    // A new window here, with the program's data folder. Whatever it does
    // first, and keeps, 恢复上次的设置 brings back what the killed program had.
    const ProgramDataFolder programData(dataHome);
    replaceWindow();
    control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("新窗口打的字"));
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    control<QAction>(QString::fromUtf8(core::readyMadeDesigns()[0].stem))->trigger();
    control<QAction>(QStringLiteral("mnumoren"))->trigger();
    QCOMPARE(form_->readSettings(), TSearchBoxSettings());
    lastSession().writeNow();
    QVERIFY(QFileInfo::exists(lastSession().filePath()));

    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    restore();
    QVERIFY(services_->questionAnswers.empty());
    QCOMPARE(form_->readSettings(), someDesign());
    QCOMPARE(form_->designPath(), design);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("杀掉前的设计"), false));
    QVERIFY(!note()->isVisible());

    // The killed program's preview folder goes at the next start.
    const QString cache = path(QStringLiteral("cache/chazhaolan"));
    QCOMPARE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    auto next = std::make_unique<RunFolder>(cache);
    QCOMPARE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QFileInfo(next->path()).fileName(), QFileInfo(next->path()).fileName() + QStringLiteral(".lock")}));
}

void LastSessionTest::windowsAtOnceKeepTheirOwnFiles()
{
    FakePlatformServices otherServices;
    auto other = std::make_unique<Tfrmchazhaolan>(otherServices);
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    control<QLineEdit>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("这个窗口"));
    other->findChild<QLineEdit *>(QStringLiteral("edtguanjianzi"))->setText(QStringLiteral("另一个窗口"));
    LastSession &otherSession = *other->findChild<LastSession *>();
    lastSession().writeNow();
    otherSession.writeNow();
    QVERIFY(lastSession().filePath() != otherSession.filePath());
    QCOMPARE(keptKeyword(lastSession().filePath()), std::string("这个窗口"));
    QCOMPARE(keptKeyword(otherSession.filePath()), std::string("另一个窗口"));

    // Neither window's file is the last session while it is open.
    restore();
    QTRY_VERIFY(note()->isVisible());
    QCOMPARE(form_->readSettings().edtguanjianzi, std::string("这个窗口"));

    // Closed, the other window's is.
    const QString otherFile = otherSession.filePath();
    QVERIFY(other->close());
    other.reset();
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    restore();
    QCOMPARE(form_->readSettings().edtguanjianzi, std::string("另一个窗口"));
    QCOMPARE(keptKeyword(otherFile), std::string("另一个窗口"));
}

void LastSessionTest::newestEndedRunComesBack_data()
{
    // Where the file of earlier versions (last-session.json) stands among
    // seven ended runs' files, an hour apart: the oldest, or the newest.
    QTest::addColumn<bool>("olderIsNewest");
    QTest::newRow("a run's file is the newest") << false;
    QTest::newRow("the earlier versions' file is the newest") << true;
}

void LastSessionTest::newestEndedRunComesBack()
{
    QFETCH(bool, olderIsNewest);

    QStringList runs;
    for (int i = 1; i <= 7; ++i) {
        runs.append(endedRunFile(QStringLiteral("2025010%1-101010000-1-1").arg(i)));
        writeFileWritten(runs.last(), LastSession::fileText(withAddress(QStringLiteral("http://shop%1.taobao.com").arg(i))),
                         3600 * i);
    }
    writeFileWritten(LastSession::olderFilePath(),
                     LastSession::fileText(withAddress(QStringLiteral("http://older.taobao.com"))),
                     olderIsNewest ? 60 : 3600 * 10);
    // The newest and the oldest run left journals too (that change nothing).
    for (const qsizetype run : {qsizetype(0), runs.size() - 1})
        writeFileWritten(LastSession::journalPath(runs[run]), "{\"follows\":0}\n", 3600 * int(run + 1));
    // A window still open, whose file is newer than all of them.
    FakePlatformServices otherServices;
    auto other = std::make_unique<Tfrmchazhaolan>(otherServices);
    other->findChild<QLineEdit *>(QStringLiteral("edtdizhi"))->setText(QStringLiteral("http://open.taobao.com"));
    other->findChild<LastSession *>()->writeNow();

    // A new window keeps the five newest ended runs' files, the earlier
    // versions' and the open window's.
    FakePlatformServices nextServices;
    auto next = std::make_unique<Tfrmchazhaolan>(nextServices);
    for (int i = 0; i < runs.size(); ++i)
        QVERIFY2(QFileInfo::exists(runs[i]) == (i < int(core::kKeptSessions)), qPrintable(runs[i]));
    // A run's journal goes with its file.
    QVERIFY(QFileInfo::exists(LastSession::journalPath(runs.first())));
    QVERIFY(!QFileInfo::exists(LastSession::journalPath(runs.last())));
    QVERIFY(QFileInfo::exists(LastSession::olderFilePath()));
    QVERIFY(QFileInfo::exists(other->findChild<LastSession *>()->filePath()));

    next->findChild<QAction *>(QStringLiteral("mnushangci"))->trigger();
    QCOMPARE(QString::fromStdString(next->readSettings().edtdizhi),
             olderIsNewest ? QStringLiteral("http://older.taobao.com") : QStringLiteral("http://shop1.taobao.com"));
    QVERIFY(nextServices.messages.empty());
    next.reset();
    other.reset();
}

void LastSessionTest::startNoteNamesTheEntry_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("the defaults kept") << false;
    QTest::newRow("a changed design kept") << true;
}

void LastSessionTest::startNoteNamesTheEntry()
{
    QFETCH(bool, changed);

    const core::KeptSession kept = changed ? withAddress(QStringLiteral("http://kept.taobao.com")) : core::KeptSession();
    writeFileWritten(endedRunFile(QStringLiteral("20250101-101010000-1-1")), LastSession::fileText(kept), 60);
    replaceWindow();
    handlePostedEvents();
    QCOMPARE(note()->isVisible(), changed);
    if (!changed)
        return;
    QVERIFY(note()->text().contains(QStringLiteral("文件 › 恢复上次的设置")));
    QVERIFY(!note()->text().contains(u'\n'));
    QVERIFY(services_->messages.empty());
    // The first change takes it away.
    control<QLineEdit>(QStringLiteral("edtreci"))->setText(QStringLiteral("改"));
    QTRY_VERIFY(!note()->isVisible());
}

void LastSessionTest::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // a file of `bytes`, a folder in its place, or none
    // An ended run's file, or the one earlier versions kept.
    QTest::addColumn<bool>("older");
    core::KeptSession good;
    good.settings = someDesign();
    good.name = "好的";
    const QByteArray whole = LastSession::fileText(good);
    const QString file = QStringLiteral("file");
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << file << false;
    QTest::newRow("cut short, earlier versions'") << whole.left(whole.size() / 2) << file << true;
    QTest::newRow("not UTF-8") << QByteArray(whole).replace("妙笔", "\xe5\xa6\xff\xfe") << file << false;
    QTest::newRow("empty") << QByteArray() << file << true;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << file << false;
    QTest::newRow("a design file") << toBytes(designFileText(someDesign())) << file << true;
    QTest::newRow("unknown setting") << QByteArray(whole).replace("\"edtdizhi\"", "\"edtnothing\"") << file << false;
    QTest::newRow("setting not text") << QByteArray(whole).replace("\"2\"", "2") << file << false;
    QTest::newRow("name not text")
        << QByteArray(whole).replace("\"designName\": \"好的\"", "\"designName\": 3") << file << false;
    QTest::newRow("a folder") << QByteArray() << QStringLiteral("folder") << true;
    QTest::newRow("none yet") << QByteArray() << QStringLiteral("none") << false;
}

void LastSessionTest::damagedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(bool, older);

    const QString sessionFile =
        older ? LastSession::olderFilePath() : endedRunFile(QStringLiteral("20250101-101010000-1-1"));
    QVERIFY(QDir().mkpath(QFileInfo(sessionFile).absolutePath()));
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(sessionFile + QStringLiteral("/inside")));
    else if (kind == QStringLiteral("file"))
        QVERIFY(writeFileBytes(sessionFile, bytes));

    const QString design = writeDesign(QStringLiteral("手上的.json"), someDesign());
    form_->openDesign(design);
    control<QLineEdit>(QStringLiteral("edtreci"))->setText(QStringLiteral("改过"));
    const TSearchBoxSettings before = form_->readSettings();
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("手上的"), true));

    restore();
    QCOMPARE(form_->readSettings(), before);
    QCOMPARE(form_->designPath(), design);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("手上的"), true));
    QVERIFY(services_->questions.isEmpty());
    QVERIFY(services_->messages.empty());
    QTRY_VERIFY(note()->isVisible());
    QVERIFY(note()->text().contains(QStringLiteral("上次的设置")));
    QVERIFY(!note()->text().contains(u'\n'));

    // The next change takes the note away. The window keeps it in its own
    // file; the damaged one is left as it was: not deleted, not mended.
    control<QLineEdit>(QStringLiteral("edtreci"))->setText(QStringLiteral("再改"));
    QTRY_VERIFY(!note()->isVisible());
    lastSession().writeNow();
    QCOMPARE(LastSession::read(lastSession().filePath()).settings.edtreci, std::string("再改"));
    if (kind == QStringLiteral("file"))
        QCOMPARE(fileBytes(sessionFile), bytes);
    QCOMPARE(QFileInfo(sessionFile).isDir(), kind == QStringLiteral("folder"));
    QCOMPARE(fileBytes(design), toBytes(designFileText(someDesign())));
}

QTEST_MAIN(LastSessionTest)
#include "last_session_test.moc"
