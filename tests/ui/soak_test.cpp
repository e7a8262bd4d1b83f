// SPDX-License-Identifier: MIT
// The window under a long run of commands: 1,000 previews, 1,000 combined codes
// and 1,000 copies, each giving what the first gave, with the memory and the
// open files of the process flat once warmed up.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "generator/generator.h"
#include "tests/support/qt_files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/fake_platform_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unitchazhaolan.h"
#include "ui/controls.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;

// The resident memory of this process, in KiB.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// The open file descriptors of this process and what each refers to (the
// directory listing itself holds one of them, the same at every count).
std::map<int, std::string> openDescriptors()
{
    std::map<int, std::string> descriptors;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        descriptors[std::stoi(entry.path().filename().string())] = error ? "?" : target.string();
    }
    return descriptors;
}

QString describe(const std::map<int, std::string> &descriptors)
{
    QStringList lines;
    for (const auto &[fd, target] : descriptors)
        lines.append(QStringLiteral("%1 -> %2").arg(fd).arg(QString::fromStdString(target)));
    return lines.join(QStringLiteral("; "));
}

// Lets the queued and deferred work of the commands run to its end.
void settle()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

class SoakTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thousandsOfCommandsGiveTheSameResults();

private:
    void preview();
    void combinedCode();
    void copySearchBox();
    void runCommands(int each);

    QPushButton *previewButton_ = nullptr;
    QPushButton *combinedCodeButton_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QString searchBoxBuffer() const { return QString::fromStdString(form_->design().searchBoxBuffer()); }
    QString combinedCodeBuffer() const { return QString::fromStdString(form_->design().codeBuffer()); }
    QLineEdit *shopAddress_ = nullptr;
    QWebEngineView *pane_ = nullptr;
    int panesLoaded_ = 0;

    // What the first run of each command gave.
    bool firstPreviewDone_ = false;
    QByteArray file_;
    QString markup_;
    QString address_;
    QString combinedCode_;
    QString combinedCodeBox_;
    QString copyBox_;
};

void SoakTest::initTestCase()
{
    startTestProgram();
    openWindow();

    previewButton_ = form_->findChild<QPushButton *>(QStringLiteral("btntiaoshi"));
    combinedCodeButton_ = form_->findChild<QPushButton *>(QStringLiteral("btntiqu"));
    copyButton_ = form_->findChild<QPushButton *>(QStringLiteral("btnchazhaolan"));
    shopAddress_ = form_->findChild<QLineEdit *>(QStringLiteral("edtdizhi"));
    pane_ = form_->findChild<QWebEngineView *>(QStringLiteral("wb1"));
    QVERIFY(previewButton_ && combinedCodeButton_ && copyButton_ && shopAddress_ && pane_);

    // The start page, built into the program, ends its load before the run.
    int announcementLoads = 0;
    const QMetaObject::Connection announcement =
        connect(pane_, &QWebEngineView::loadFinished, this, [&] { ++announcementLoads; });
    QTRY_VERIFY_WITH_TIMEOUT(announcementLoads > 0, 30000);
    disconnect(announcement);
    connect(pane_, &QWebEngineView::loadFinished, this, [this](bool ok) { panesLoaded_ += ok; });

    // The first preview also normalises the address; every later one leaves it.
    shopAddress_->setText(QStringLiteral("https://shop1.taobao.com"));
}

void SoakTest::cleanupTestCase()
{
    closeWindow();
}

void SoakTest::preview()
{
    // The pane's load of the file ends before the next command. A local loop
    // returns the moment it does (QTRY_ polls only every 50 ms).
    const int loadsBefore = panesLoaded_;
    QEventLoop loop;
    connect(pane_, &QWebEngineView::loadFinished, &loop, [&loop](bool ok) {
        if (ok)
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    previewButton_->click();
    if (panesLoaded_ == loadsBefore)
        loop.exec();
    QVERIFY(panesLoaded_ > loadsBefore);

    QVERIFY(services_->messages.empty());
    if (!firstPreviewDone_) {
        firstPreviewDone_ = true;
        file_ = fileBytes(QStringLiteral("files.html"));
        markup_ = searchBoxBuffer();
        address_ = shopAddress_->text();
        // The first is the library's own result for these settings.
        const TSearchBoxSettings settings = form_->readSettings();
        QCOMPARE(settings.edtdizhi, std::string("http://shop1.taobao.com"));
        const PreviewRun expected = runPreviewCommand(settings, PreviewStep::PreviewPage);
        QVERIFY(expected.error == nullptr);
        QCOMPARE(markup_.toStdString(), *expected.searchBoxMarkup);
        QCOMPARE(file_.toStdString(), previewFileBytes(*expected.previewPage));
        return;
    }
    QCOMPARE(fileBytes(QStringLiteral("files.html")), file_);
    QCOMPARE(searchBoxBuffer(), markup_);
    QCOMPARE(shopAddress_->text(), address_);
}

void SoakTest::combinedCode()
{
    combinedCodeButton_->click();
    QCoreApplication::processEvents();

    QCOMPARE(services_->copied.size(), 1);
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages.front().kind, MessageKind::Information);
    if (combinedCode_.isNull()) {
        combinedCode_ = services_->copied.front();
        combinedCodeBox_ = services_->messages.front().text;
        QCOMPARE(combinedCode_.toStdString(),
                 runCombinedCodeCommand(form_->readSettings(), markup_.toStdString()));
    }
    QCOMPARE(services_->copied.front(), combinedCode_);
    QCOMPARE(combinedCodeBuffer(), combinedCode_);
    QCOMPARE(services_->messages.front().text, combinedCodeBox_);
    // The record is emptied: 1,000 held codes would count as the window's memory.
    services_->copied.clear();
    services_->messages.clear();
}

void SoakTest::copySearchBox()
{
    copyButton_->click();
    QCoreApplication::processEvents();

    QCOMPARE(services_->copied, QStringList{markup_});
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages.front().kind, MessageKind::Information);
    if (copyBox_.isNull())
        copyBox_ = services_->messages.front().text;
    QCOMPARE(services_->messages.front().text, copyBox_);
    services_->copied.clear();
    services_->messages.clear();
}

// `each` previews, then `each` combined codes, then `each` copies.
void SoakTest::runCommands(int each)
{
    struct Command {
        const char *name;
        void (SoakTest::*run)();
    };
    for (const Command &command : {Command{"previews", &SoakTest::preview},
                                   Command{"combined codes", &SoakTest::combinedCode},
                                   Command{"copies", &SoakTest::copySearchBox}}) {
        for (int run = 0; run < each; ++run) {
            (this->*command.run)();
            if (QTest::currentTestFailed()) {
                qWarning("stopped at run %d of the %s", run + 1, command.name);
                return;
            }
        }
        settle();
        qInfo("%d %s: VmRSS %ld KiB", each, command.name, residentKiB());
    }
}

void SoakTest::thousandsOfCommandsGiveTheSameResults()
{
    constexpr int warmUp = 100;
    constexpr int total = 1000;
    QElapsedTimer clock;
    clock.start();

    runCommands(warmUp);
    if (QTest::currentTestFailed())
        return;
    const long warmRss = residentKiB();
    const std::map<int, std::string> warmDescriptors = openDescriptors();
    qInfo("after %d of each command (%lld ms): VmRSS %ld KiB, %zu open descriptors", warmUp,
          clock.elapsed(), warmRss, warmDescriptors.size());

    runCommands(total - warmUp);
    if (QTest::currentTestFailed())
        return;
    const long endRss = residentKiB();
    const std::map<int, std::string> endDescriptors = openDescriptors();
    qInfo("after %d of each command (%lld ms): VmRSS %ld KiB (%+ld KiB), %zu open descriptors",
          total, clock.elapsed(), endRss, endRss - warmRss, endDescriptors.size());
    qInfo("pane loads of the preview file: %d", panesLoaded_);
    // Qt's global thread pool keeps the threads of start-up, each with an
    // eventfd, until they are 30 s idle: the count may fall during the run.
    const auto notIn = [](const std::map<int, std::string> &these,
                          const std::map<int, std::string> &those) {
        std::map<int, std::string> missing;
        for (const auto &[fd, target] : these) {
            if (!those.contains(fd) || those.at(fd) != target)
                missing[fd] = target;
        }
        return missing;
    };
    const std::map<int, std::string> closed = notIn(warmDescriptors, endDescriptors);
    const std::map<int, std::string> opened = notIn(endDescriptors, warmDescriptors);
    qInfo("descriptors closed since warm-up: [%s]; opened: [%s]", qPrintable(describe(closed)),
          qPrintable(describe(opened)));

    QVERIFY2(endRss - warmRss < 5 * 1024,
             qPrintable(QStringLiteral("VmRSS grew by %1 KiB").arg(endRss - warmRss)));
    QVERIFY2(endDescriptors.size() <= warmDescriptors.size(),
             qPrintable(QStringLiteral("opened since warm-up: %1").arg(describe(opened))));
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
