// SPDX-License-Identifier: MIT
// What a new user meets: the built-in start page, a default preview that
// shows the search box over the served sample banner, Qt's Chinese texts,
// one-line fields, a close that deletes only the preview it wrote, and a pane that cannot read local files.
// The colour fields' left button and the window's start size are tested
// without a window (colour_fields_test, design_size_test).

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "generator/generator.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/page_script.h"
#include "tests/ui/window_fixture.h"
#include "ui/application.h"

using namespace chazhaolan;

class FirstRunTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startTestProgram();
        translated_ = useChinese(*qApp);
    }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void startPageWorksOffline();
    void defaultPreviewShowsTheBoxOverTheBanner();
    void paneCannotReadLocalFiles();
    void boxesSpeakChinese();
    void oneLineFieldsKeepTheFirstLineOfAPaste_data();
    void oneLineFieldsKeepTheFirstLineOfAPaste();
    void closeDeletesOnlyAPreviewItWrote_data();
    void closeDeletesOnlyAPreviewItWrote();

private:
    QWebEngineView &pane() { return *form_->findChild<QWebEngineView *>(QStringLiteral("wb1")); }
    // Runs 调试效果 and waits until the pane has loaded files.html.
    void previewAndWait();

    bool translated_ = false;
};

void FirstRunTest::previewAndWait()
{
    QSignalSpy finished(&pane(), &QWebEngineView::loadFinished);
    form_->findChild<QPushButton *>(QStringLiteral("btntiaoshi"))->click();
    QVERIFY(services_->messages.empty());
    const QUrl file = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("files.html")));
    QTRY_VERIFY_WITH_TIMEOUT(pane().url() == file && !finished.isEmpty() &&
                                 finished.last().at(0).toBool(),
                             30000);
}

void FirstRunTest::startPageWorksOffline()
{
    QTRY_COMPARE_WITH_TIMEOUT(pane().url(), QUrl(QString::fromLatin1(announcementPageAddress)), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(pane().title(), QStringLiteral("chazhaolan 淘宝店铺搜索框生成器"), 30000);
    const QString text = evaluate(pane(), QStringLiteral("document.body.innerText")).toString();
    QVERIFY2(text.contains(QString::fromUtf8(kVersion.data(), qsizetype(kVersion.size()))),
             qPrintable(text));
}

void FirstRunTest::defaultPreviewShowsTheBoxOverTheBanner()
{
    previewAndWait();
    // The banner of the default custom code is served from inside the program.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(pane(), QStringLiteral("document.images[0].complete ? document.images[0].naturalWidth + 'x' + "
                                        "document.images[0].naturalHeight : 'loading'"))
            .toString(),
        QStringLiteral("950x150"), 10000);
    // The search form lies in the frame's visible rectangle, at its top right.
    // The markup lifts the box 5 px more than the banner is high, so its top
    // 5 px stand above the frame's edge, as they do in the shop.
    const QString placement = evaluate(pane(), QStringLiteral(R"(
        (function () {
            const frame = document.querySelector('div').getBoundingClientRect();
            const form = document.forms[0].getBoundingClientRect();
            const inside = form.left >= frame.left && form.right <= frame.right + 1 &&
                           form.top >= frame.top - 5 && form.bottom <= frame.bottom;
            return (inside ? 'inside ' : 'outside ') + JSON.stringify([frame, form]);
        })())")).toString();
    QVERIFY2(placement.startsWith(QStringLiteral("inside ")), qPrintable(placement));
}

void FirstRunTest::paneCannotReadLocalFiles()
{
    // A custom code that tries to read a local file with both ways a script has.
    auto *customCode = form_->findChild<QPlainTextEdit *>(QStringLiteral("mmozidingyi"));
    customCode->setPlainText(QStringLiteral(R"(<script>
window.xhrResult = undefined; window.fetchResult = undefined;
try {
  var request = new XMLHttpRequest();
  request.onload = function () { window.xhrResult = 'read:' + request.responseText; };
  request.onerror = function () { window.xhrResult = 'blocked'; };
  request.open('GET', 'file:///etc/hostname');
  request.send();
} catch (e) { window.xhrResult = 'blocked'; }
fetch('file:///etc/hostname').then(function (r) { return r.text(); })
  .then(function (t) { window.fetchResult = 'read:' + t; }, function () { window.fetchResult = 'blocked'; });
</script>)"));
    previewAndWait();
    const QString check = QStringLiteral("String(window.xhrResult) + ',' + String(window.fetchResult)");
    QTRY_VERIFY_WITH_TIMEOUT(!evaluate(pane(), check).toString().contains(QStringLiteral("undefined")), 10000);
    QCOMPARE(evaluate(pane(), check).toString(), QStringLiteral("blocked,blocked"));
}

void FirstRunTest::boxesSpeakChinese()
{
    if (!translated_)
        QSKIP("Qt's Chinese translation is not installed");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

void FirstRunTest::oneLineFieldsKeepTheFirstLineOfAPaste_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("a spreadsheet cell") << QStringLiteral("edtwenbenkuan") << QStringLiteral("") << 0 << QStringLiteral("200\r\n") << QStringLiteral("200");
    QTest::newRow("an address with a line break") << QStringLiteral("edtdizhi") << QStringLiteral("") << 0
                                                  << QStringLiteral("http://a.taobao.com\n") << QStringLiteral("http://a.taobao.com");
    QTest::newRow("two lines, the first stays") << QStringLiteral("edtreci") << QStringLiteral("") << 0 << QStringLiteral("连衣裙|T恤\r裤子") << QStringLiteral("连衣裙|T恤");
    QTest::newRow("in the middle of a text") << QStringLiteral("edtanniuwenzi") << QStringLiteral("ab") << 1 << QStringLiteral("b\nx") << QStringLiteral("abb");
    QTest::newRow("a break first leaves nothing of it") << QStringLiteral("edtgaodu") << QStringLiteral("35") << 2 << QStringLiteral("\r\n40") << QStringLiteral("35");
    QTest::newRow("no break: unchanged") << QStringLiteral("edtsexi") << QStringLiteral("") << 0 << QStringLiteral("#abc") << QStringLiteral("#abc");
    QTest::newRow("the drop-down list's text") << QStringLiteral("cbbxiankuan") << QStringLiteral("") << 0 << QStringLiteral("2\r\n") << QStringLiteral("2");
}

void FirstRunTest::oneLineFieldsKeepTheFirstLineOfAPaste()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);

    QWidget *widget = form_->findChild<QWidget *>(field);
    auto *combo = qobject_cast<QComboBox *>(widget);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(widget);
    QVERIFY(edit);
    edit->setText(before);
    edit->setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), after);
    TSearchBoxSettings expected;
    *settingByName(expected, field.toStdString()) = after.toStdString();
    QVERIFY(form_->readSettings() == expected);
}

void FirstRunTest::closeDeletesOnlyAPreviewItWrote_data()
{
    // What the window did before it closed: nothing, 调试效果 that wrote the
    // preview file, or 调试效果 stopped by a setting before it wrote anything.
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no preview") << QStringLiteral("35") << false << false;
    QTest::newRow("preview written") << QStringLiteral("35") << true << true;
    QTest::newRow("preview failed") << QStringLiteral("高") << true << false;
}

void FirstRunTest::closeDeletesOnlyAPreviewItWrote()
{
    QFETCH(QString, height);
    QFETCH(bool, preview);
    QFETCH(bool, deleted);

    form_->findChild<QLineEdit *>(QStringLiteral("edtgaodu"))->setText(height);
    if (preview)
        form_->findChild<QPushButton *>(QStringLiteral("btntiaoshi"))->click();
    QCOMPARE(services_->messages.empty(), height == QStringLiteral("35"));
    QVERIFY(form_->close());
    QCOMPARE(services_->deleted, deleted ? QStringList{QStringLiteral("files.html")} : QStringList());
}

QTEST_MAIN(FirstRunTest)
#include "first_run_test.moc"
