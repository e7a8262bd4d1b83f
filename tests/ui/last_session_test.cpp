// SPDX-License-Identifier: MIT
// The last session: the settings kept while the window is used and when it
// closes, brought back by 恢复上次的设置 in a new window, also after the
// program was killed; a damaged session file changes nothing.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "generator/design_file.h"
#include "tests/support/qt_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/design_io.h"
#include "ui/last_session.h"
#include "ui/product.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;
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

void removeSessionFile()
{
    const QString path = LastSession::filePath();
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

class LastSessionTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init()
    {
        removeSessionFile();
        openWindow();
    }
    void cleanup()
    {
        closeWindow();
        removeSessionFile();
    }

    void keptAtCloseComesBack_data();
    void keptAtCloseComesBack();
    void keptWhileTypingWithoutClosing();
    void keptAfterTheProgramIsKilled();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();

private:
    void restore() const { control<QAction>(QStringLiteral("mnushangci"))->trigger(); }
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
        control<QAction>(designNameOf(QString::fromUtf8(kReadyMadeDesigns[0].file)))->trigger();
        name = QString::fromUtf8(kReadyMadeDesigns[0].name);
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

void LastSessionTest::keptWhileTypingWithoutClosing()
{
    const QString sessionFile = LastSession::filePath();
    auto *field = control<QLineEdit>(QStringLiteral("edtguanjianzi"));
    // A character every tenth of a second: the write follows the first
    // change, it is not put off while the typing goes on.
    QString typed;
    for (int i = 0; i < 300 && !QFileInfo::exists(sessionFile); ++i) {
        typed += u'字';
        field->setText(typed);
        QTest::qWait(100);
    }
    QVERIFY(QFileInfo::exists(sessionFile));
    const LastSession::Kept kept = LastSession::read(sessionFile);
    QVERIFY(typed.startsWith(QString::fromStdString(kept.settings.edtguanjianzi)));
    QVERIFY(!kept.settings.edtguanjianzi.empty());

    // The rest follows, once.
    QTRY_COMPARE(QString::fromStdString(LastSession::read(sessionFile).settings.edtguanjianzi), typed);
    // Nothing changed since: nothing is written, not even at close.
    QVERIFY(QFile::remove(sessionFile));
    QTest::qWait(1500);
    QVERIFY(form_->close());
    QVERIFY(!QFileInfo::exists(sessionFile));
}

void LastSessionTest::keptAfterTheProgramIsKilled()
{
    // The real program opens a design named on its command line (a change
    // like any other) and is killed without warning once it kept it.
    const QString dataHome = path(QStringLiteral("data"));
    const QString design = writeDesign(QStringLiteral("杀掉前的设计.json"), someDesign());
    const QString sessionFile = dataHome + QStringLiteral("/chazhaolan/last-session.json");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CHAZHAOLAN_PROGRAM), {design});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sessionFile), 60000);
    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    // Here, with the program's data folder.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QString oldName = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    QStandardPaths::setTestModeEnabled(false);
    QCoreApplication::setApplicationName(QStringLiteral("chazhaolan"));
    const QString restoredFrom = LastSession::filePath();
    restore();
    qputenv("XDG_DATA_HOME", oldDataHome);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(oldName);

    QCOMPARE(restoredFrom, sessionFile);
    QCOMPARE(form_->readSettings(), someDesign());
    QCOMPARE(form_->designPath(), design);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("杀掉前的设计"), false));
    QVERIFY(!note()->isVisible());
}

void LastSessionTest::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // a file of `bytes`, a folder in its place, or none
    LastSession::Kept good;
    good.settings = someDesign();
    good.designName = QStringLiteral("好的");
    const QByteArray whole = LastSession::fileText(good);
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << QStringLiteral("file");
    QTest::newRow("not UTF-8") << QByteArray(whole).replace("妙笔", "\xe5\xa6\xff\xfe") << QStringLiteral("file");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("file");
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("file");
    QTest::newRow("a design file") << toBytes(designFileText(someDesign())) << QStringLiteral("file");
    QTest::newRow("unknown setting")
        << QByteArray(whole).replace("\"edtdizhi\"", "\"edtnothing\"") << QStringLiteral("file");
    QTest::newRow("setting not text") << QByteArray(whole).replace("\"2\"", "2") << QStringLiteral("file");
    QTest::newRow("name not text")
        << QByteArray(whole).replace("\"designName\": \"好的\"", "\"designName\": 3") << QStringLiteral("file");
    QTest::newRow("a folder") << QByteArray() << QStringLiteral("folder");
    QTest::newRow("none yet") << QByteArray() << QStringLiteral("none");
}

void LastSessionTest::damagedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);

    const QString sessionFile = LastSession::filePath();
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
    // Left as it was: not deleted, not mended.
    if (kind == QStringLiteral("file"))
        QCOMPARE(fileBytes(sessionFile), bytes);
    QCOMPARE(fileBytes(design), toBytes(designFileText(someDesign())));

    // The next change takes the note away; its write replaces a damaged file.
    control<QLineEdit>(QStringLiteral("edtreci"))->setText(QStringLiteral("再改"));
    QTRY_VERIFY(!note()->isVisible());
    const auto keptReci = [&sessionFile] {
        try {
            return LastSession::read(sessionFile).settings.edtreci;
        } catch (const DesignProblem &) {
            return std::string();
        }
    };
    if (kind != QStringLiteral("folder"))
        QTRY_COMPARE(keptReci(), std::string("再改"));
}

QTEST_MAIN(LastSessionTest)
#include "last_session_test.moc"
