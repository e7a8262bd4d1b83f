// SPDX-License-Identifier: MIT
// Designs in the window: the 文件 menu, opening and saving design files, the
// title, the question about unsaved changes, and the ready-made designs.

#include <filesystem>
#include <stdexcept>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "core/design_core.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/design_file.h"
#include "generator/generator.h"
#include "generator/preview_file.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/window_fixture.h"
#include "ui/colour_fields.h"
#include "tests/support/qt_files.h"
#include "ui/design_session.h"
#include "ui/product.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::fileBytes;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFileBytes;

QString titleFor(const QString &design)
{
    const QString caption = QString::fromUtf8(windowCaption);
    return design.isEmpty() ? caption : design + QStringLiteral(" - ") + caption;
}

// A design with Chinese, quotes and a custom code of a megabyte in CR LF lines.
TSearchBoxSettings richDesign()
{
    TSearchBoxSettings settings;
    settings.edtdizhi = "http://妙笔-shop.taobao.com";
    settings.edtguanjianzi = "\"新品\" 'single' \\ 连衣裙";
    settings.edtreci = "春装|\"长 裙\"|T恤";
    settings.edtanniuwenzi = "搜 索";
    settings.cbbxiankuan = "2";
    settings.mmozidingyi.clear();
    while (settings.mmozidingyi.size() < 1'000'000)
        settings.mmozidingyi += "<div class=\"横幅\" title='引号'>\r\n第二行 \"双引号\" &amp;</div>\r\n";
    return settings;
}

} // namespace

class DesignSessionTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void fileMenuComesFirst();
    void openAndSaveGiveBackTheDesign();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void failedSaveKeepsTheDesign();
    void titleMarksUnsavedChanges();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void closingWithAFailedSaveStaysOpen();
    void openingAnotherDesignAsksToo();
    void restoreDefaultsKeepsTheDesign();
    void replacingUnsavedWorkAsksAndCtrlZBringsItBack_data();
    void replacingUnsavedWorkAsksAndCtrlZBringsItBack();
    void openingTheHeldFileAfterSavingLoadsWhatWasSaved();
    void savingOverAFileChangedElsewhereAsksFirst_data();
    void savingOverAFileChangedElsewhereAsksFirst();
    void ctrlZInThePaneTakesBackAStep();
    void undoAndRedoAreTheDesignsWhereverTheKeyboardIs_data();
    void undoAndRedoAreTheDesignsWhereverTheKeyboardIs();
    void fieldMenusOfferTheDesignsUndo_data();
    void fieldMenusOfferTheDesignsUndo();
    void saveAsKeepsTheOriginalThroughUndoAndRedo();
    void nothingActsWhileTheQuestionIsOpen();
    void aQuestionEndedByAnErrorIsCancelled();
    void questionNamesTheDesignAsItIs();
    void readyMadeDesignsMatchTheCommandLine();
    void adoptingADesignGivesBackTheStartColours_data();
    void adoptingADesignGivesBackTheStartColours();

private:
    void trigger(const QString &entry) const { control<QAction>(entry)->trigger(); }
    QString folder() const { return QString::fromStdString(directory_->path().string()); }
    QString path(const QString &name) const { return folder() + u'/' + name; }
    // Writes `settings` as the design file `name` and opens it in the window.
    QString openDesign(const QString &name, const TSearchBoxSettings &settings) const
    {
        const QString file = path(name);
        if (!writeFileBytes(file, toBytes(designFileText(settings))))
            qFatal("cannot write %s", qPrintable(file));
        form_->openDesign(file);
        return file;
    }
    void edit(const QString &field, const QString &text) const { control<QLineEdit>(field)->setText(text); }
    // Types `text` a character at a time (keyClicks takes Latin-1 only).
    static void type(QWidget *field, const QString &text)
    {
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
    // The widget of the pane that has the keyboard.
    QWidget *paneKeys() const
    {
        QWidget *pane = control<QWidget>(QStringLiteral("wb1"))->focusProxy();
        if (!pane)
            qFatal("the pane has no render widget");
        return pane;
    }
};

void DesignSessionTest::fileMenuComesFirst()
{
    const QList<QAction *> bar = control<QMenuBar>(QStringLiteral("mm1"))->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->menu(), control<QMenu>(QStringLiteral("mnuwenjian")));
    QCOMPARE(bar[0]->text(), QStringLiteral(" 文件(&F) "));

    struct Entry {
        const char *name;
        const char *caption;
        QList<QKeySequence> shortcuts;
        bool enabled;
    };
    const Entry entries[] = {
        {"mnudakai", "打开设计(&O)...", {QKeySequence(Qt::CTRL | Qt::Key_O)}, true},
        {"mnubaocun", "保存设计(&S)", {QKeySequence(Qt::CTRL | Qt::Key_S)}, true},
        {"mnulingcun", "设计另存为(&A)...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, true},
        {"", "", {}, true},
        // Nothing to take back or bring back yet.
        {"mnuchexiao", "撤销(&U)", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, false},
        {"mnuchongzuo", "重做(&R)", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, false},
        {"mnumoren", "恢复默认设置(&D)", {}, true},
        {"mnushangci", "恢复上次的设置(&L)", {}, true},
        {"", "模板(&T)", {}, true},
        {"", "", {}, true},
        {"mnushishi", "实时预览(&P)", {QKeySequence(Qt::CTRL | Qt::Key_L)}, true},
        {"", "", {}, true},
        {"mnutuichu", "退出(&X)", {}, true},
    };
    const QList<QAction *> menu = control<QMenu>(QStringLiteral("mnuwenjian"))->actions();
    QCOMPARE(menu.size(), qsizetype(std::size(entries)));
    for (qsizetype i = 0; i < menu.size(); ++i) {
        QCOMPARE(menu[i]->text(), QString::fromUtf8(entries[i].caption));
        QCOMPARE(menu[i]->shortcuts(), entries[i].shortcuts);
        QCOMPARE(menu[i]->isEnabled(), entries[i].enabled);
        if (*entries[i].name)
            QCOMPARE(menu[i]->objectName(), QString::fromUtf8(entries[i].name));
    }
    QCOMPARE(menu[8]->menu(), control<QMenu>(QStringLiteral("mnumoban")));
    QVERIFY(menu[10]->isCheckable() && menu[10]->isChecked());

    // Each ready-made design's entry is named after its file.
    const QList<QAction *> readyMade = control<QMenu>(QStringLiteral("mnumoban"))->actions();
    QCOMPARE(readyMade.size(), qsizetype(core::readyMadeDesigns().size()));
    for (qsizetype i = 0; i < readyMade.size(); ++i) {
        QCOMPARE(readyMade[i]->text(), QString::fromUtf8(core::readyMadeDesigns()[std::size_t(i)].name));
        QCOMPARE(readyMade[i]->objectName(), QString::fromUtf8(core::readyMadeDesigns()[std::size_t(i)].stem));
    }

    // 退出 closes the window as its close button does.
    trigger(QStringLiteral("mnutuichu"));
    QVERIFY(!form_->isVisible());
    // No preview was written: there is nothing of this run's to delete.
    QVERIFY(services_->deleted.isEmpty());
    QVERIFY(services_->questions.isEmpty());
}

void DesignSessionTest::openAndSaveGiveBackTheDesign()
{
    const TSearchBoxSettings design = richDesign();
    const QString file = openDesign(QStringLiteral("我的设计.json"), design);
    QVERIFY(services_->messages.empty());
    QVERIFY(form_->readSettings() == design);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("我的设计")));
    // Nothing but the settings: the buffers are as they were.
    QCOMPARE(form_->design().searchBoxBuffer(), std::string("mmosousuo\r\n"));
    QCOMPARE(form_->design().codeBuffer(), std::string("mmodaima\r\n"));

    // 设计另存为 writes the same bytes; the window now holds the new file.
    const QString copy = path(QStringLiteral("copy.json"));
    services_->saveAnswers.push_back(copy);
    trigger(QStringLiteral("mnulingcun"));
    QVERIFY(services_->messages.empty());
    QCOMPARE(services_->saveSuggestions, QStringList{file});
    QCOMPARE(fileBytes(copy), fileBytes(file));
    QCOMPARE(form_->designPath(), copy);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("copy")));

    // Ctrl+S saves to it without a dialog; the first file stays as it was.
    edit(QStringLiteral("edtgaodu"), QStringLiteral("48"));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    TSearchBoxSettings changed = design;
    changed.edtgaodu = "48";
    QCOMPARE(fileBytes(copy), toBytes(designFileText(changed)));
    QCOMPARE(fileBytes(file), toBytes(designFileText(design)));
    QCOMPARE(services_->saveSuggestions.size(), 1);

    // Ctrl+O opens through the dialog, which starts in the design's folder.
    services_->openAnswers.push_back(file);
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(services_->openFolders, QStringList{folder()});
    QVERIFY(form_->readSettings() == design);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("我的设计")));
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::badFileChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<none>": no file; "<folder>": a folder
    QTest::addColumn<QString>("reason");

    const auto row = [](const char *name, const QByteArray &content, const char *reason) {
        QTest::newRow(name) << QString::fromUtf8(name) << content << QString::fromUtf8(reason);
    };
    row("missing.json", "<none>", "文件不存在");
    row("folder.json", "<folder>", "这是一个文件夹，不是文件");
    row("empty.json", "", "文件是空的");
    row("huge.json", "<huge>", "文件大于 64 MB，不是设计文件");
    row("gbk.json", "{\"edtreci\": \"\xC8\xC8\"}",
        "文件不是 UTF-8 编码的文字（第 1 行第 14 个字有误），不是设计文件");
    row("broken.json", "{\"edtreci\": \"热词\",\n}", "文件的格式不对（第 2 行第 1 个字有误），不是设计文件");
    row("array.json", "[\"edtgaodu\"]", "文件里没有一组设置（设计文件以 { 开头、以 } 结尾）");
    row("number.json", "{\"edtgaodu\": 35}", "设置“edtgaodu”（搜索框高度）的值不是文字，应写在英文双引号里");
    row("unknown.json", "{\"edtgaodu\": \"40\", \"高度\": \"35\"}", "其中的“高度”不是本工具的设置");
}

void DesignSessionTest::badFileChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    // A design is open and changed: neither the fields nor the design change.
    TSearchBoxSettings design;
    design.edtreci = "旧的|热词";
    const QString previous = openDesign(QStringLiteral("previous.json"), design);
    edit(QStringLiteral("edtgaodu"), QStringLiteral("77"));
    const TSearchBoxSettings before = form_->readSettings();

    const QString file = path(name);
    if (content == "<folder>") {
        QVERIFY(QDir().mkdir(file));
    } else if (content == "<huge>") {
        QVERIFY(writeFileBytes(file, ""));
        std::filesystem::resize_file(file.toStdString(), kMaxDesignFileSize + 1);
    } else if (content != "<none>") {
        QVERIFY(writeFileBytes(file, content));
    }
    services_->openAnswers.push_back(file);
    // The question comes first; the changes let go, the file is read and refused.
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    trigger(QStringLiteral("mnudakai"));

    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages[0].kind, MessageKind::Error);
    QCOMPARE(services_->messages[0].text,
             QStringLiteral("无法打开设计“%1”：%2。").arg(QDir::toNativeSeparators(file), reason));
    QCOMPARE(services_->questions, QStringList{questionFor(QStringLiteral("previous"))});
    QVERIFY(form_->readSettings() == before);
    QCOMPARE(form_->designPath(), previous);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("previous*")));
}

void DesignSessionTest::failedSaveKeepsTheDesign()
{
    // The folder of the chosen file has gone: the error box says so, and the
    // design stays tied to its own file, unsaved.
    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtsexi"), QStringLiteral("#123456"));
    const QString gone = path(QStringLiteral("gone"));
    services_->saveAnswers.push_back(gone + QStringLiteral("/design.json"));
    trigger(QStringLiteral("mnulingcun"));

    QCOMPARE(services_->messages.size(), std::size_t(1));
    QCOMPARE(services_->messages[0].text,
             QStringLiteral("无法保存设计“%1/design.json”：文件夹“%1”不存在。").arg(QDir::toNativeSeparators(gone)));
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(form_->designPath(), file);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design*")));
    QCOMPARE(fileBytes(file), toBytes(designFileText(TSearchBoxSettings())));
}

void DesignSessionTest::titleMarksUnsavedChanges()
{
    // No design: the title is the caption, whatever is typed.
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    QTest::qWait(0);
    QCOMPARE(form_->windowTitle(), titleFor(QString()));

    openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("design")));
    auto *customCode = control<QPlainTextEdit>(QStringLiteral("mmozidingyi"));
    customCode->setFocus();
    QTest::keyClicks(customCode, QStringLiteral("x"));
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design*")));
    // Back as it was: no longer changed.
    QTest::keyClick(customCode, Qt::Key_Backspace);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design")));

    control<QComboBox>(QStringLiteral("cbbxiankuan"))->setEditText(QStringLiteral("3"));
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design*")));
    services_->saveAnswers.push_back(path(QStringLiteral("saved.json")));
    trigger(QStringLiteral("mnulingcun"));
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("saved")));
}

void DesignSessionTest::closingAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<SaveChangesAnswer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("保存") << SaveChangesAnswer::Save << true << true;
    QTest::newRow("不保存") << SaveChangesAnswer::Discard << true << false;
    QTest::newRow("取消") << SaveChangesAnswer::Cancel << false << false;
}

void DesignSessionTest::closingAsksAboutUnsavedChanges()
{
    QFETCH(SaveChangesAnswer, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    // Unchanged: closing asks nothing (the window is shown again afterwards).
    QVERIFY(form_->close());
    QVERIFY(services_->questions.isEmpty());
    form_->show();
    services_->deleted.clear();

    control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    services_->questionAnswers.push_back(answer);
    QCOMPARE(form_->close(), closes);
    QCOMPARE(services_->questions, QStringList{questionFor(QStringLiteral("design"))});
    QCOMPARE(form_->isVisible(), !closes);
    // The preview file goes only with the window.
    QCOMPARE(services_->deleted.size(), closes ? 1 : 0);
    TSearchBoxSettings expected;
    if (saved)
        expected.edtgaodu = "40";
    QCOMPARE(fileBytes(file), toBytes(designFileText(expected)));
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::closingWithAFailedSaveStaysOpen()
{
    // A ready-made design has no file: 保存 asks where; cancelling that keeps
    // the window open, and so does a save that fails.
    trigger(QStringLiteral("simple-red"));
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    services_->questionAnswers = {SaveChangesAnswer::Save, SaveChangesAnswer::Save};
    services_->saveAnswers = {std::nullopt, path(QStringLiteral("gone/design.json"))};
    QVERIFY(!form_->close());
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    QCOMPARE(services_->questions, QStringList(2, questionFor(QStringLiteral("简约红"))));
    QCOMPARE(services_->saveSuggestions.size(), 2);
    QVERIFY(services_->saveSuggestions[0].endsWith(QStringLiteral("/简约红.chazhaolan.json")));
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QVERIFY(services_->messages[0].text.startsWith(QStringLiteral("无法保存设计")));
    QVERIFY(services_->deleted.isEmpty());
}

void DesignSessionTest::openingAnotherDesignAsksToo()
{
    TSearchBoxSettings other;
    other.edtsexi = "#0a0";
    const QString otherFile = path(QStringLiteral("other.json"));
    QVERIFY(writeFileBytes(otherFile, toBytes(designFileText(other))));
    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    const TSearchBoxSettings changed = form_->readSettings();

    // 取消: nothing changes.
    services_->openAnswers.push_back(otherFile);
    trigger(QStringLiteral("mnudakai"));
    QVERIFY(form_->readSettings() == changed);
    QCOMPARE(form_->designPath(), file);

    // 保存: the changes go to the old file, then the other opens.
    services_->openAnswers.push_back(otherFile);
    services_->questionAnswers.push_back(SaveChangesAnswer::Save);
    trigger(QStringLiteral("mnudakai"));
    QCOMPARE(fileBytes(file), toBytes(designFileText(changed)));
    QVERIFY(form_->readSettings() == other);
    QCOMPARE(form_->designPath(), otherFile);
    QCOMPARE(services_->questions, QStringList(2, questionFor(QStringLiteral("design"))));
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::restoreDefaultsKeepsTheDesign()
{
    TSearchBoxSettings design;
    design.edtgaodu = "44";
    const QString file = openDesign(QStringLiteral("design.json"), design);
    trigger(QStringLiteral("mnumoren"));
    QVERIFY(form_->readSettings() == TSearchBoxSettings());
    QCOMPARE(form_->designPath(), file);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design*")));
    QCOMPARE(fileBytes(file), toBytes(designFileText(design)));
}

void DesignSessionTest::replacingUnsavedWorkAsksAndCtrlZBringsItBack_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("named");
    QTest::newRow("恢复默认设置, unnamed") << QStringLiteral("mnumoren") << false;
    QTest::newRow("恢复默认设置, named") << QStringLiteral("mnumoren") << true;
    QTest::newRow("模板, unnamed") << QStringLiteral("simple-red") << false;
    QTest::newRow("打开设计, unnamed") << QStringLiteral("mnudakai") << false;
    QTest::newRow("打开设计, named") << QStringLiteral("mnudakai") << true;
}

void DesignSessionTest::replacingUnsavedWorkAsksAndCtrlZBringsItBack()
{
    // An hour of work, unsaved (in no design, or changed since it was opened),
    // and a mis-click on an entry that replaces the fields.
    QFETCH(QString, entry);
    QFETCH(bool, named);
    const QString held = named ? openDesign(QStringLiteral("held.json"), TSearchBoxSettings()) : QString();
    TSearchBoxSettings other;
    other.edtreci = "别的|设计";
    const QString otherFile = path(QStringLiteral("other.json"));
    QVERIFY(writeFileBytes(otherFile, toBytes(designFileText(other))));
    edit(QStringLiteral("edtreci"), QStringLiteral("一小时的|工作"));
    auto *height = control<QLineEdit>(QStringLiteral("edtgaodu"));
    height->setFocus();
    QTest::keyClicks(height, QStringLiteral("9"));
    const TSearchBoxSettings work = form_->readSettings();
    const QString title = titleFor(named ? QStringLiteral("held*") : QString());

    // 取消: nothing changes.
    services_->openAnswers = {otherFile, otherFile};
    trigger(entry);
    QCOMPARE(services_->questions, QStringList{questionFor(named ? QStringLiteral("held") : QString())});
    QVERIFY(form_->readSettings() == work);

    // 不保存: replaced, and Ctrl+Z in the field typed last brings the work back
    // with the design it belonged to.
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    trigger(entry);
    QCOMPARE(services_->questions.size(), 2);
    QVERIFY(form_->readSettings() != work);
    QTest::keyClick(height, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == work);
    QCOMPARE(form_->designPath(), held);
    QTRY_COMPARE(form_->windowTitle(), title);
    // The typing before it is left to take back, and the replacement to bring back.
    QVERIFY(control<QAction>(QStringLiteral("mnuchexiao"))->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("mnuchongzuo"))->isEnabled());
    // Typing after that: Ctrl+Z is the field's own again.
    QTest::keyClicks(height, QStringLiteral("8"));
    QTest::keyClick(height, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == work);
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::openingTheHeldFileAfterSavingLoadsWhatWasSaved()
{
    // 打开设计 on the design's own file, 保存 to the question: what was just
    // saved is what gets loaded, unchanged, and a later 保存 keeps it.
    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    const TSearchBoxSettings changed = form_->readSettings();
    services_->openAnswers.push_back(file);
    services_->questionAnswers.push_back(SaveChangesAnswer::Save);
    trigger(QStringLiteral("mnudakai"));
    QVERIFY(form_->readSettings() == changed);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design")));
    trigger(QStringLiteral("mnubaocun"));
    QCOMPARE(fileBytes(file), toBytes(designFileText(changed)));
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::savingOverAFileChangedElsewhereAsksFirst_data()
{
    // What another program leaves in the design's file after the window
    // saved it (null: it removes the file), and the question 保存设计 asks
    // then (empty: none).
    QTest::addColumn<QByteArray>("elsewhere");
    QTest::addColumn<QString>("question");
    const auto naming = [](std::string_view words) {
        return QString::fromStdString(core::questionNaming(words, "design"));
    };
    const QString changed = naming(words::kFileChangedQuestion);
    TSearchBoxSettings sameSize;
    sameSize.edtgaodu = "41";
    TSearchBoxSettings longer;
    longer.edtreci = "别的程序写的";
    TSearchBoxSettings ours;
    ours.edtgaodu = "40";
    // Written at once after the window's save: the same size and, most
    // likely, the same modification time; only the bytes tell.
    QTest::newRow("changed, same size") << toBytes(designFileText(sameSize)) << changed;
    QTest::newRow("changed, another size") << toBytes(designFileText(longer)) << changed;
    QTest::newRow("removed") << QByteArray() << naming(words::kFileGoneQuestion);
    QTest::newRow("written again with the same bytes") << toBytes(designFileText(ours)) << QString();
}

void DesignSessionTest::savingOverAFileChangedElsewhereAsksFirst()
{
    QFETCH(QByteArray, elsewhere);
    QFETCH(QString, question);
    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    trigger(QStringLiteral("mnubaocun"));
    QVERIFY(services_->overwriteQuestions.isEmpty());
    if (elsewhere.isNull())
        QVERIFY(QFile::remove(file));
    else
        QVERIFY(writeFileBytes(file, elsewhere));

    edit(QStringLiteral("edtgaodu"), QStringLiteral("42"));
    const QByteArray ours = toBytes(designFileText(form_->readSettings()));
    trigger(QStringLiteral("mnubaocun"));
    if (question.isEmpty()) {
        QVERIFY(services_->overwriteQuestions.isEmpty());
        QCOMPARE(fileBytes(file), ours);
        return;
    }
    // 取消: the file stays as the other program left it, the design unsaved.
    QCOMPARE(services_->overwriteQuestions, QStringList{question});
    QCOMPARE(QFileInfo::exists(file), !elsewhere.isNull());
    if (!elsewhere.isNull())
        QCOMPARE(fileBytes(file), elsewhere);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design*")));

    // 保存: written over; saved again, it asks no more.
    services_->overwriteAnswers.push_back(true);
    trigger(QStringLiteral("mnubaocun"));
    QCOMPARE(services_->overwriteQuestions.size(), 2);
    QCOMPARE(fileBytes(file), ours);
    QTRY_COMPARE(form_->windowTitle(), titleFor(QStringLiteral("design")));
    edit(QStringLiteral("edtgaodu"), QStringLiteral("43"));
    trigger(QStringLiteral("mnubaocun"));
    QCOMPARE(services_->overwriteQuestions.size(), 2);
    QCOMPARE(fileBytes(file), toBytes(designFileText(form_->readSettings())));
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::ctrlZInThePaneTakesBackAStep()
{
    // A move of the box (a drag's) while the pane has the keyboard: Ctrl+Z
    // there puts both margins back at once.
    auto *session = form_->findChild<DesignSession *>();
    QVERIFY(session != nullptr);
    const TSearchBoxSettings before = form_->readSettings();
    session->moveBox(-123, 45);
    QCOMPARE(form_->readSettings().edtyoubianju, std::string("123"));
    QWidget *pane = control<QWidget>(QStringLiteral("wb1"))->focusProxy();
    QVERIFY(pane != nullptr);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == before);
}

void DesignSessionTest::undoAndRedoAreTheDesignsWhereverTheKeyboardIs_data()
{
    // How the design came, and where the keyboard is when the keys are pressed.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("keysIn");
    QTest::newRow("打开设计, the pane") << QStringLiteral("mnudakai") << QStringLiteral("wb1");
    QTest::newRow("模板, the pane") << QStringLiteral("simple-red") << QStringLiteral("wb1");
    QTest::newRow("打开设计, the field typed in") << QStringLiteral("mnudakai") << QStringLiteral("edtguanjianzi");
    QTest::newRow("打开设计, the drop-down list") << QStringLiteral("mnudakai") << QStringLiteral("cbbxiankuan");
    QTest::newRow("打开设计, the custom code") << QStringLiteral("mnudakai") << QStringLiteral("mmozidingyi");
}

void DesignSessionTest::undoAndRedoAreTheDesignsWhereverTheKeyboardIs()
{
    // A design opened, a keyword typed, the keyboard elsewhere: Ctrl+Z takes
    // back the typing only, never the opening, and both redo keys bring it back.
    QFETCH(QString, way);
    QFETCH(QString, keysIn);
    TSearchBoxSettings design;
    design.edtguanjianzi = "春装";
    const QString file = path(QStringLiteral("春季.json"));
    QVERIFY(writeFileBytes(file, toBytes(designFileText(design))));
    services_->openAnswers.push_back(file);
    trigger(way);
    const TSearchBoxSettings opened = form_->readSettings();
    const QString title = form_->windowTitle();
    const QString name = form_->designName();
    QVERIFY(!name.isEmpty());

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    auto *keyword = control<QLineEdit>(QStringLiteral("edtguanjianzi"));
    keyword->setFocus();
    keyword->selectAll();
    // Typed a character at a time (keyClicks takes Latin-1 only).
    for (const QChar character : QStringLiteral("夏季新品上架")) {
        QTest::sendKeyEvent(QTest::Press, keyword, Qt::Key_unknown, QString(character), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, keyword, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    TSearchBoxSettings typed = opened;
    typed.edtguanjianzi = "夏季新品上架";
    QVERIFY(form_->readSettings() == typed);

    QWidget *keys = keysIn == QStringLiteral("wb1") ? paneKeys() : control(keysIn);
    if (auto *list = qobject_cast<QComboBox *>(keys))
        keys = list->lineEdit();
    keys->setFocus();
    QTRY_VERIFY(keys->hasFocus());
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == opened);
    QCOMPARE(keyword->text(), QString::fromStdString(opened.edtguanjianzi));
    QCOMPARE(form_->designName(), name);
    QCOMPARE(form_->windowTitle(), title);

    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(form_->readSettings() == typed);
    QCOMPARE(keyword->text(), QStringLiteral("夏季新品上架"));
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == opened);
    QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == typed);
    QCOMPARE(form_->designName(), name);
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::fieldMenusOfferTheDesignsUndo_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("a one-line field") << QStringLiteral("edtgaodu");
    QTest::newRow("the custom code") << QStringLiteral("mmozidingyi");
}

void DesignSessionTest::fieldMenusOfferTheDesignsUndo()
{
    // A field's context menu offers the window's 撤销 and 重做 in place of its own.
    QFETCH(QString, field);
    QWidget *widget = control(field);
    auto *undo = control<QAction>(QStringLiteral("mnuchexiao"));
    auto *redo = control<QAction>(QStringLiteral("mnuchongzuo"));
    // Read while the menu is open: the field's own entries go with it.
    bool shown = false;
    bool offersUndo = false;
    bool offersRedo = false;
    QStringList others;
    QTimer::singleShot(0, this, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        shown = true;
        for (const QAction *entry : menu->actions()) {
            offersUndo = offersUndo || entry == undo;
            offersRedo = offersRedo || entry == redo;
            if (entry != undo && entry != redo)
                others.append(entry->objectName() + u' ' + entry->text());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    QVERIFY(shown);
    QVERIFY(offersUndo);
    QVERIFY(offersRedo);
    // No other entry is an undo or a redo (the field's own show their keys).
    for (const QString &other : others)
        QVERIFY2(!other.contains(QStringLiteral("Ctrl+Z")) && !other.contains(QStringLiteral("Ctrl+Y")) &&
                     !other.startsWith(QStringLiteral("edit-undo")) && !other.startsWith(QStringLiteral("edit-redo")),
                 qPrintable(other));
}

void DesignSessionTest::saveAsKeepsTheOriginalThroughUndoAndRedo()
{
    // 设计另存为 saves the design away from its file: whatever undo and redo
    // take back and bring again, Ctrl+S writes the new file, never the
    // original, which keeps its bytes.
    TSearchBoxSettings original;
    original.edtguanjianzi = "原稿";
    const QString first = openDesign(QStringLiteral("原稿.chazhaolan.json"), original);
    const QByteArray originalBytes = fileBytes(first);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    auto *keyword = control<QLineEdit>(QStringLiteral("edtguanjianzi"));
    keyword->setFocus();
    keyword->selectAll();
    type(keyword, QStringLiteral("新稿"));

    const QString second = path(QStringLiteral("新稿.chazhaolan.json"));
    services_->saveAnswers.push_back(second);
    QTest::keyClick(keyword, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(services_->saveSuggestions, QStringList{first});
    QCOMPARE(form_->designPath(), second);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(keyword, Qt::Key_Z, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(keyword, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(keyword->text(), QStringLiteral("新稿"));
    QCOMPARE(form_->designPath(), second);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("新稿")));

    keyword->end(false);
    type(keyword, QStringLiteral("二"));
    QTest::keyClick(keyword, Qt::Key_S, Qt::ControlModifier);
    TSearchBoxSettings saved = original;
    saved.edtguanjianzi = "新稿二";
    QCOMPARE(fileBytes(second), toBytes(designFileText(saved)));
    QCOMPARE(fileBytes(first), originalBytes);
    QCOMPARE(form_->windowTitle(), titleFor(QStringLiteral("新稿")));
    // Ctrl+S asked nothing.
    QCOMPARE(services_->saveSuggestions.size(), 1);
    QVERIFY(services_->questions.isEmpty());
    QVERIFY(services_->overwriteQuestions.isEmpty());
    QVERIFY(services_->messages.empty());
}

void DesignSessionTest::nothingActsWhileTheQuestionIsOpen()
{
    // While the question waits for an answer, Ctrl+Z, Ctrl+O, typing and a
    // command button reach the window: none of them acts.
    const QString file = openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    const TSearchBoxSettings work = form_->readSettings();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    auto *height = control<QLineEdit>(QStringLiteral("edtgaodu"));
    height->setFocus();

    bool undoOffered = true;
    services_->whileAsking = [&] {
        undoOffered = control<QAction>(QStringLiteral("mnuchexiao"))->isEnabled();
        QTest::keyClick(height, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClicks(height, QStringLiteral("5"));
        control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    };
    services_->openAnswers.push_back(file);
    trigger(QStringLiteral("mnumoren")); // answered 取消
    services_->whileAsking = nullptr;

    QVERIFY(!undoOffered);
    QCOMPARE(services_->questions.size(), 1);
    QVERIFY(services_->openFolders.isEmpty());
    QVERIFY(form_->readSettings() == work);
    QCOMPARE(height->text(), QStringLiteral("40"));
    QVERIFY(!QFileInfo::exists(QString::fromUtf8(kPreviewFileName.data(), qsizetype(kPreviewFileName.size()))));
    QVERIFY(services_->messages.empty());
    // Answered, the window acts again.
    QVERIFY(control<QAction>(QStringLiteral("mnuchexiao"))->isEnabled());
    QTest::keyClick(height, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->readSettings() == TSearchBoxSettings());
}

void DesignSessionTest::aQuestionEndedByAnErrorIsCancelled()
{
    // A question that ends with an error instead of an answer (the box could
    // not be shown) is 取消: the error box says why, the design stays as it
    // was, and the window takes edits and commands again.
    openDesign(QStringLiteral("design.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    const TSearchBoxSettings work = form_->readSettings();
    services_->whileAsking = [] { throw std::runtime_error("no box"); };
    trigger(QStringLiteral("mnumoren"));
    services_->whileAsking = nullptr;

    QCOMPARE(services_->questions.size(), 1);
    QCOMPARE(services_->messages.size(), std::size_t(1));
    QVERIFY(form_->readSettings() == work);
    QVERIFY(control<QAction>(QStringLiteral("mnudakai"))->isEnabled());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("41"));
    QCOMPARE(form_->readSettings().edtgaodu, std::string("41"));
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    trigger(QStringLiteral("mnumoren"));
    QVERIFY(form_->readSettings() == TSearchBoxSettings());
}

void DesignSessionTest::questionNamesTheDesignAsItIs()
{
    // The name goes into the question as it is: no mark in it is read as a
    // place for something else.
    openDesign(QStringLiteral("样式$&甲$'乙%1.json"), TSearchBoxSettings());
    edit(QStringLiteral("edtgaodu"), QStringLiteral("40"));
    trigger(QStringLiteral("mnumoren"));
    QCOMPARE(services_->questions,
             QStringList{QStringLiteral("设计“样式$&甲$'乙%1”的修改还没有保存。要先保存吗？")});
}

void DesignSessionTest::readyMadeDesignsMatchTheCommandLine()
{
    // Every file in data/designs is on the 模板 menu, and the program's copy is that file.
    const QStringList files = QDir(QStringLiteral(CHAZHAOLAN_DESIGNS_DIR)).entryList({QStringLiteral("*.json")});
    QCOMPARE(files.size(), qsizetype(core::readyMadeDesigns().size()));

    QStringList names;
    for (const core::ReadyMadeDesign &design : core::readyMadeDesigns()) {
        const QString stem = QString::fromUtf8(design.stem);
        const QString file = QStringLiteral(CHAZHAOLAN_DESIGNS_DIR "/") + stem + QStringLiteral(".json");
        QVERIFY2(files.contains(stem + QStringLiteral(".json")), qPrintable(stem));
        QCOMPARE(QByteArray(design.bytes.data(), qsizetype(design.bytes.size())), fileBytes(file));
        names.append(QString::fromUtf8(design.name));

        trigger(stem);
        QCOMPARE(form_->windowTitle(), titleFor(names.last()));
        QVERIFY(form_->designPath().isEmpty());
        control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
        QVERIFY(services_->messages.empty());

        QProcess gen;
        gen.start(QStringLiteral(CHAZHAOLAN_GEN_PATH), {QStringLiteral("--settings"), file, QStringLiteral("search-box")});
        QVERIFY(gen.waitForFinished(20000));
        QCOMPARE(gen.exitCode(), 0);
        const QByteArray markup = gen.readAllStandardOutput();
        QVERIFY(markup.startsWith("<form style=\"height:"));
        QCOMPARE(QByteArray::fromStdString(form_->design().searchBoxBuffer()), markup);
    }
    names.removeDuplicates();
    QCOMPARE(names.size(), files.size());
    QVERIFY(services_->questions.isEmpty());
}

void DesignSessionTest::adoptingADesignGivesBackTheStartColours_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("打开设计") << QStringLiteral("mnudakai");
    QTest::newRow("模板") << QStringLiteral("simple-red");
    QTest::newRow("恢复默认设置") << QStringLiteral("mnumoren");
    QTest::newRow("a design given at start") << QString();
}

void DesignSessionTest::adoptingADesignGivesBackTheStartColours()
{
    // A picked colour paints its field; the design adopted next brings its own
    // texts, which must not be drawn in the colour picked for the old one
    // ("#fff" black on black after picking black for 文字色).
    QFETCH(QString, way);
    const QStringList colourFields = {QStringLiteral("edtguanjianzise"), QStringLiteral("edtsexi"),
                                      QStringLiteral("edtrecise"), QStringLiteral("edtwenbense"),
                                      QStringLiteral("edtwenzise")};
    struct Colours {
        QColor background;
        QColor text;
    };
    std::vector<Colours> start;
    for (const QString &name : colourFields) {
        const QPalette palette = control(name)->palette();
        start.push_back({palette.color(QPalette::Base), palette.color(QPalette::Text)});
        services_->colourAnswers.push_back(ColourChoice{QColor(0x12, 0x34, 0x56), emptyCustomColours()});
        QMetaObject::invokeMethod(control<ColourEdit>(name), &ColourEdit::doubleClicked);
        QCOMPARE(control(name)->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    }

    TSearchBoxSettings design;
    design.edtwenzise = "#0a0";
    const QString file = path(QStringLiteral("design.json"));
    QVERIFY(writeFileBytes(file, toBytes(designFileText(design))));
    services_->openAnswers.push_back(file);
    // The picked colours are unsaved changes: let them go.
    services_->questionAnswers.push_back(SaveChangesAnswer::Discard);
    if (way.isEmpty())
        form_->openDesign(file);
    else
        trigger(way);
    QVERIFY(services_->messages.empty());

    for (qsizetype i = 0; i < colourFields.size(); ++i) {
        const QPalette palette = control(colourFields[i])->palette();
        QCOMPARE(palette.color(QPalette::Base), start[std::size_t(i)].background);
        QCOMPARE(palette.color(QPalette::Text), start[std::size_t(i)].text);
    }
    // Typing after the adoption changes only the text.
    edit(QStringLiteral("edtsexi"), QStringLiteral("#123"));
    QCOMPARE(control(QStringLiteral("edtsexi"))->palette().color(QPalette::Base), start[1].background);
}

QTEST_MAIN(DesignSessionTest)
#include "design_session_test.moc"
