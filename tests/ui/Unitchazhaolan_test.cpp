// SPDX-License-Identifier: MIT
// The main window with a recording fake for the desktop, in two classes: what
// it shows when it opens (layout, texts, defaults, its fields, the keyboard's
// order), checked in one window; and what it does (the commands and what each
// leaves behind, the same texts as chazhaolan-gen for the golden settings, the
// error box and the colour fields), each test in a window of its own.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "generator/generator.h"
#include "tests/support/golden.h"
#include "tests/support/qt_files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/fake_platform_services.h"
#include "tests/ui/test_main.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unitchazhaolan.h"
#include "ui/controls.h"
#include "ui/error_box.h"

using namespace chazhaolan;

using chazhaolan::test::fileBytes;
using chazhaolan::test::toBytes;
using chazhaolan::test::writeFile;

namespace {

// What the preview command makes of `settings`, up to the page (no file written).
PreviewRun previewTexts(const TSearchBoxSettings &settings)
{
    // The tests dereference searchBoxMarkup and previewPage of the result without a check, so pass
    // only settings that carry the command through to the page; the callers here all pass the
    // defaults.
    return runPreviewCommand(settings, PreviewStep::PreviewPage);
}

} // namespace

// The window and reading its controls: what both test classes share.
class WindowChecks : protected WindowFixture {
protected:
    // Serves the one-line fields only. The list cbbxiankuan and the memo mmozidingyi are other
    // widget types, and the tests set those through their own calls.
    void setText(const QString &field, const QString &text) const
    {
        control<QLineEdit>(field)->setText(text);
    }
    // The commands' buffer called `name`: the search box's (mmosousuo) or the code's (mmodaima).
    QString buffer(const QString &name) const
    {
        // Every name other than mmosousuo gives the code's buffer, so a misspelt name is not
        // noticed here but shows as a wrong text in the comparison.
        return QString::fromStdString(name == QStringLiteral("mmosousuo") ? form_->design().searchBoxBuffer()
                                                                          : form_->design().codeBuffer());
    }
    // The address the pane shows; it changes once a load has begun.
    QUrl paneUrl() const { return control<QWebEngineView>(QStringLiteral("wb1"))->url(); }
    // The address the pane was last sent to. Loading sets it before load()
    // returns (previewWritesTheFileAndShowsIt checks that), so right after a
    // command it tells where the command sent the pane, without waiting.
    QUrl paneRequestedUrl() const
    {
        return control<QWebEngineView>(QStringLiteral("wb1"))->page()->requestedUrl();
    }
    static QUrl announcementUrl() { return QUrl(QString::fromLatin1(announcementPageAddress)); }
    void click(const QString &button) const { control<QPushButton>(button)->click(); }
    QUrl previewFileUrl() const
    {
        // Built from the current directory at the moment of the call, so it matches the preview
        // only while the directory is the one in which the button was clicked.
        return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("files.html")));
    }
    QString focusedControl(const QStringList &names) const;
    void verifyOneErrorBox(const QString &text) const;
    void verifyOneSuccessBox(const QString &text) const;
};

// What the window shows when it opens: its size, the controls' places and
// texts, the frame, the menu bar, the fields' start, the keyboard's order.
// One window serves the whole class; a test that changes it puts it back.
class WindowLayoutTest : public QObject, private WindowChecks {
    Q_OBJECT

private slots:
    // Qt Test calls these two once around the whole class and runs the tests in the order they are
    // declared. With one shared window, that order matters: tabVisitsTheControlsInOrder expects
    // the keyboard focus where the window's opening put it, so it must stay ahead of
    // accessKeysTakeTheKeyboardToTheirFields, which moves it.
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { closeWindow(); }

    void clientAreaAtDesignSize();
    void controlGeometry_data();
    void controlGeometry();
    void texts_data();
    void texts();
    void windowFrameFontAndIcon();
    void menuBarHoldsTheFileMenuThenThreeCommands();
    void fieldsStartWithTheirDefaults();
    void colourFieldsStartWithTheirColours_data();
    void colourFieldsStartWithTheirColours();
    void everySettingHasOneField();
    void everyFieldIsASetting();
    void tabVisitsTheControlsInOrder();
    void accessKeysTakeTheKeyboardToTheirFields();
};

// What the window does: the commands and what each leaves behind, typing,
// the same texts as chazhaolan-gen, the colour dialog, closing. Every test
// has a fresh window.
class WindowCommandsTest : public QObject, private WindowChecks {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row as well as every plain test, so each
    // row of a table also starts from an untouched window with no messages of the row before.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void panelKeepsItsHeightWhenTheWindowShrinks();
    void typedTextIsReadAsTyped();
    void fillsAndReadsEverySetting();

    void previewWritesTheFileAndShowsIt();
    void previewNormalisesTheAddress();
    void previewStopsAtAnInvalidHeight();
    void previewStopsAtAnInvalidEarlierSetting_data();
    void previewStopsAtAnInvalidEarlierSetting();
    void previewReportsAFileError();
    void copySearchBoxBeforeAnyPreview();
    void combinedCodeBeforeAnyPreview();
    void combinedCodeAfterSettingsChanged();
    void combinedCodeStopsAtAnInvalidSetting();
    void menuCommands();
    void closeDeletesThePreviewFile_data();
    void closeDeletesThePreviewFile();
    void goldenSettingsGiveTheGoldenTexts();

    void colourPick_data();
    void colourPick();
    void colourDialogSharesItsColourAndSlots();
};

// Climbs from the widget that has the keyboard to the nearest ancestor whose name is in `names`,
// so focus on an inner part of a control counts as focus on that control. When nothing on the way
// up is listed, or nothing has the focus, the answer is a text that equals no control's name, and
// the comparison fails readably.
QString WindowChecks::focusedControl(const QStringList &names) const
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (names.contains(widget->objectName()))
            return widget->objectName();
    }
    return QStringLiteral("<none>");
}

// Demands exactly one message since the window opened or the list was last cleared, so a test that
// runs two commands must clear `messages` in between. A failed QCOMPARE leaves only this helper:
// the calling test is marked as failed but goes on with its next line.
void WindowChecks::verifyOneErrorBox(const QString &text) const
{
    // Has to come first: on a mismatch it returns, so front() is never called on an empty list.
    QCOMPARE(services_->messages.size(), std::size_t(1));
    const FakePlatformServices::Message &box = services_->messages.front();
    QCOMPARE(box.kind, MessageKind::Error);
    QCOMPARE(box.title, chazhaolan::applicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.text, text);
}

// The counterpart of verifyOneErrorBox for a finished command. The title here is a fixed text,
// while an error box takes its title from the program's own path.
void WindowChecks::verifyOneSuccessBox(const QString &text) const
{
    QCOMPARE(services_->messages.size(), std::size_t(1));
    const FakePlatformServices::Message &box = services_->messages.front();
    QCOMPARE(box.kind, MessageKind::Information);
    QCOMPARE(box.title, QStringLiteral("提示信息"));
    QCOMPARE(box.text, text);
}

// ---------------------------------------------------------------------------
// Layout

void WindowLayoutTest::clientAreaAtDesignSize()
{
    // Positions and sizes in these tests are design units and go through scaled() before they are
    // compared with pixels. The factor depends on the font, so it is logged to make a failure on
    // another machine readable.
    qInfo("design scale for this font: %d px for 1000", form_->scaled(1000));
    // On a screen too small for it the window starts smaller (tested apart);
    // here the test makes it its design size, and its start size comes back after.
    const auto restore = qScopeGuard([this, start = form_->size()] { form_->resize(start); });
    // 792 is the height below the menu bar, so the bar's own height is added to get the window's.
    // Of the 792 units the pane takes the upper 410 and the panel the lower 382.
    form_->resize(form_->scaled(1084), form_->scaled(792) + control(QStringLiteral("mm1"))->height());
    const int width = form_->scaled(1084);
    QCOMPARE(form_->centralWidget()->size(), QSize(width, form_->scaled(792)));
    QVERIFY(form_->centralWidget()->y() >= control(QStringLiteral("mm1"))->height());
    QCOMPARE(control(QStringLiteral("wb1"))->geometry(), QRect(0, 0, width, form_->scaled(410)));
    QCOMPARE(control(QStringLiteral("pnl1"))->geometry(),
             QRect(0, form_->scaled(410), width, form_->scaled(382)));
}

void WindowLayoutTest::controlGeometry_data()
{
    // Qt Test calls this function first and then runs controlGeometry once for each row. The
    // rectangles are in design units relative to the parent named in the row, not to the window.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("design");

    const auto row = [](const char *name, const char *parent, int left, int top, int width,
                        int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << QRect(left, top, width, height);
    };
    // The groups line up, which helps when one is moved: grpreci and grp3 end at the same height
    // (190 + 73 = 153 + 110 = 263), so do grp4 and grp5 (22 + 339 = 286 + 75 = 361), and grp5 ends
    // on the right where grp2 and grp3 do (17 + 678 = 366 + 329 = 695).
    row("grp1", "pnl1", 17, 22, 329, 145);
    row("grpreci", "pnl1", 17, 190, 329, 73);
    row("grp2", "pnl1", 366, 22, 329, 110);
    row("grp3", "pnl1", 366, 153, 329, 110);
    row("grp4", "pnl1", 713, 22, 353, 339);
    row("grp5", "pnl1", 17, 286, 678, 75);
    row("edtdizhi", "grp1", 88, 34, 225, 21);
    row("edtsexi", "grp1", 248, 107, 65, 21);
    row("edtrecise", "grpreci", 292, 34, 21, 21);
    row("cbbxiankuan", "grp2", 263, 34, 50, 21);
    row("edtwenbenbeijing", "grp2", 59, 71, 145, 21);
    row("edtanniubeijing", "grp3", 59, 65, 254, 21);
    row("mmozidingyi", "grp4", 16, 69, 321, 257);
    row("edtzidingyikuan", "grp4", 51, 35, 50, 21);
    row("edtdingbianju", "grp5", 164, 35, 50, 21);
    row("btntiaoshi", "grp5", 236, 26, 80, 35);
    row("btnchazhaolan", "grp5", 440, 26, 108, 35);
    row("btntiqu", "grp5", 554, 26, 108, 35);
    // Labels size themselves to their caption: only their place is fixed.
    row("lbl1", "grp1", 16, 38, 0, 0);
    row("lbl16", "grp2", 215, 75, 0, 0);
    row("lbl13", "grp3", 16, 69, 0, 0);
    row("lbl15", "grp5", 118, 39, 0, 0);
}

void WindowLayoutTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, design);

    const QWidget *widget = control(name);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Each coordinate is scaled by itself from the design number. An expected value made by adding
    // two scaled numbers could differ by a pixel of rounding.
    QCOMPARE(widget->pos(), QPoint(form_->scaled(design.left()), form_->scaled(design.top())));
    // A width of 0 in the table marks a label, for which only the place is compared. The cast
    // below is used without a null check, so a row of width 0 must name a QLabel.
    if (design.width() > 0) {
        QCOMPARE(widget->size(), QSize(form_->scaled(design.width()), form_->scaled(design.height())));
    } else {
        const auto *label = qobject_cast<const QLabel *>(widget);
        QVERIFY(label->width() >= label->sizeHint().width()); // nothing clipped
    }
}

void WindowLayoutTest::texts_data()
{
    // The property is a column of its own and is read by name, so one test covers titles,
    // captions, tips and accessible names, of widgets and of menu actions alike.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    // The row's name joins control and property, because one control can have several rows:
    // btntiaoshi.text and btntiaoshi.toolTip stay apart in the test's output.
    const auto row = [](const char *name, const char *property, const QString &expected) {
        QTest::addRow("%s.%s", name, property)
            << QString::fromLatin1(name) << QByteArray(property) << expected;
    };
    row("grp1", "title", QStringLiteral("① 属性设置"));
    row("grpreci", "title", QStringLiteral("② 热词：用 | 隔开，不启用则留空"));
    row("grp2", "title", QStringLiteral("③ 文本框属性"));
    row("grp3", "title", QStringLiteral("④ 按钮属性"));
    row("grp4", "title", QStringLiteral("⑤ 自定义代码"));
    row("grp5", "title", QStringLiteral("⑥ 搜索框输出："));
    row("lbl1", "text", QStringLiteral("*  店铺地址："));
    row("lbl2", "text", QStringLiteral("搜索框高度："));
    row("lbl3", "text", QStringLiteral("默认关键字："));
    row("lbl4", "text", QStringLiteral("关键字颜色："));
    row("lbl5", "text", QStringLiteral("搜索框色系："));
    row("lbl6", "text", QStringLiteral("宽度："));
    row("lbl7", "text", QStringLiteral("宽度："));
    row("lbl8", "text", QStringLiteral("底色："));
    row("lbl9", "text", QStringLiteral("边线宽："));
    row("lbl10", "text", QStringLiteral("背景图："));
    row("lbl11", "text", QStringLiteral("文字："));
    row("lbl12", "text", QStringLiteral("文字色："));
    row("lbl13", "text", QStringLiteral("背景图："));
    row("lbl14", "text", QStringLiteral("右边距："));
    row("lbl15", "text", QStringLiteral("顶边距："));
    row("lbl16", "text", QStringLiteral("图宽度："));
    row("lbl17", "text", QStringLiteral("宽度："));
    row("lbl18", "text", QStringLiteral("高度："));
    // The text property keeps the ampersand that marks the access key, so the expected captions of
    // the buttons and menu commands contain it too.
    row("btntiaoshi", "text", QStringLiteral("调试效果(&P)"));
    row("btnchazhaolan", "text", QStringLiteral("提取搜索框(&B)"));
    row("btntiqu", "text", QStringLiteral("提取代码(&C)"));
    row("btntiaoshi", "toolTip", QStringLiteral("点击次数调试效果"));
    row("edtdizhi", "toolTip", QStringLiteral("注意要输入短地址到.com结束"));
    row("edtgaodu", "toolTip", QStringLiteral("整个搜索框的高度"));
    row("edtsexi", "toolTip", QStringLiteral("搜索按钮及线框的颜色"));
    row("N3", "text", QStringLiteral(" 首页公告(&H) "));
    row("N1", "text", QStringLiteral(" 新版下载(&N) "));
    row("N2", "text", QStringLiteral(" 视频教程(&V) "));
    // A field's accessible name is the caption of its label: the three texts here are those of
    // lbl2, lbl9 and lbl12 above. Changing such a caption means changing both rows.
    row("edtgaodu", "accessibleName", QStringLiteral("搜索框高度："));
    row("cbbxiankuan", "accessibleName", QStringLiteral("边线宽："));
    row("edtwenzise", "accessibleName", QStringLiteral("文字色："));
}

void WindowLayoutTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);

    // Looked up as a plain QObject because N1, N2 and N3 are actions, not widgets.
    const QObject *object = form_->findChild<QObject *>(name);
    QVERIFY(object);
    // A property the object does not have gives an empty string, which fails against every row,
    // since no expected text is empty.
    QCOMPARE(object->property(property.constData()).toString(), expected);
}

void WindowLayoutTest::windowFrameFontAndIcon()
{
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form_->windowTitle().contains(QStringLiteral("chazhaolan")));
    QVERIFY(form_->windowTitle().contains(QStringLiteral("开发组")));
    QCOMPARE(form_->font().family(), QStringLiteral("Tahoma"));
    // pixelSize() is -1 for a font whose size was set in points, so this also holds the window to
    // a size in pixels.
    QCOMPARE(form_->font().pixelSize(), 11);
    // QIcon does not enlarge pixmaps: an icon made only of images up to 64 pixels would give 64 by
    // 64 here.
    QCOMPARE(form_->windowIcon().pixmap(128, 128).size(), QSize(128, 128));

    // Centred on the desktop, never left of or above its corner.
    const QRect desktop = form_->screen()->virtualGeometry();
    // The frame, with its title bar and borders, is what must lie on the desktop, not just the
    // client area.
    const QRect frame = form_->frameGeometry();
    QVERIFY(frame.left() >= desktop.left());
    QVERIFY(frame.top() >= desktop.top());
    // A window wider than the desktop cannot be both centred and kept from passing the left edge.
    // With a frame of 1084 pixels at 0 on a desktop of 800, the centres are 541 and 399, so
    // centring is checked only when the frame fits. The one pixel allowed is the rounding of the
    // integer centres.
    if (frame.width() <= desktop.width())
        QVERIFY(qAbs(frame.center().x() - desktop.center().x()) <= 1);
}

void WindowLayoutTest::menuBarHoldsTheFileMenuThenThreeCommands()
{
    // The 文件 menu first (tests/ui/design_session_test), then the three commands.
    QList<QAction *> entries = control<QMenuBar>(QStringLiteral("mm1"))->actions();
    QCOMPARE(entries.size(), 4);
    // takeFirst() removes the file menu from the list, so the indexes and the loop below see only
    // the three commands.
    QCOMPARE(entries.takeFirst()->menu(), control<QMenu>(QStringLiteral("mnuwenjian")));
    QCOMPARE(entries[0]->objectName(), QStringLiteral("N3"));
    QCOMPARE(entries[1]->objectName(), QStringLiteral("N1"));
    QCOMPARE(entries[2]->objectName(), QStringLiteral("N2"));
    for (const QAction *entry : entries) {
        QVERIFY(!entry->menu()); // a command, no drop-down list
        // The Alt letters of these commands come from the ampersand in their captions and are no
        // QAction shortcuts, so an empty shortcut does not contradict Alt+H working in
        // menuCommands.
        QVERIFY(entry->shortcut().isEmpty());
    }
    QCOMPARE(form_->menuBar(), control<QMenuBar>(QStringLiteral("mm1")));
}

void WindowLayoutTest::fieldsStartWithTheirDefaults()
{
    // Compares the whole set of settings at once: the texts in the fields must equal those of a
    // default-constructed TSearchBoxSettings, so a default changed in one place only fails here.
    QVERIFY(form_->readSettings() == TSearchBoxSettings{});
    // Each buffer starts as its own name and a CR LF. The tests of commands run before any preview
    // build on this: the first text is what btnchazhaolan then copies and what btntiqu takes as
    // the search box.
    QCOMPARE(buffer(QStringLiteral("mmosousuo")), QStringLiteral("mmosousuo\r\n"));
    QCOMPARE(buffer(QStringLiteral("mmodaima")), QStringLiteral("mmodaima\r\n"));

    const auto *borderWidth = control<QComboBox>(QStringLiteral("cbbxiankuan"));
    QVERIFY(borderWidth->isEditable());
    QCOMPARE(borderWidth->count(), 4);
    // The items are the numbers 0 to 3, each at the index equal to itself, so the current index 0
    // also means that the item 0 is chosen.
    for (int item = 0; item < 4; ++item)
        QCOMPARE(borderWidth->itemText(item), QString::number(item));
    QCOMPARE(borderWidth->currentIndex(), 0);

    // The page loads asynchronously and url() changes only once the load has begun, hence the wait
    // of up to 20 seconds instead of a plain comparison.
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), announcementUrl(), 20000);
}

void WindowLayoutTest::colourFieldsStartWithTheirColours_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("background");

    // The application's ordinary field colour, expected for the two fields that start without a
    // paint of their own. It is asked for at run time because it depends on the desktop's style.
    const QColor window = QApplication::palette().color(QPalette::Base);
    QTest::newRow("edtsexi") << QStringLiteral("edtsexi") << QColor(Qt::red);
    QTest::newRow("edtrecise") << QStringLiteral("edtrecise") << QColor(Qt::black);
    QTest::newRow("edtwenbense") << QStringLiteral("edtwenbense") << window;
    QTest::newRow("edtwenzise") << QStringLiteral("edtwenzise") << window;
}

void WindowLayoutTest::colourFieldsStartWithTheirColours()
{
    QFETCH(QString, field);
    QFETCH(QColor, background);

    const QPalette palette = control(field)->palette();
    QCOMPARE(palette.color(QPalette::Base), background);
    // The text colour is black in all four rows, including edtrecise, whose background is black as
    // well.
    QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
}

void WindowLayoutTest::everySettingHasOneField()
{
    for (const SettingInfo &setting : kSettings) {
        const QString name = QString::fromUtf8(setting.name);
        // findChildren looks through the whole window, so the count rejects a missing field as
        // well as a name given to two widgets.
        QCOMPARE(form_->findChildren<QWidget *>(name).size(), 1);
    }
}

void WindowLayoutTest::everyFieldIsASetting()
{
    // Every place the user can type into, but the drop-down list's own line.
    QStringList fields;
    // The other direction of everySettingHasOneField: it starts from the widgets and asks for a
    // setting. Together the two keep fields and settings one to one, so a field added to the
    // window needs an entry in kSettings and the reverse.
    for (QWidget *widget : form_->findChildren<QWidget *>()) {
        const bool typable = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
                             qobject_cast<QPlainTextEdit *>(widget);
        // An editable QComboBox holds a QLineEdit as a child. Counted by itself, it would be a
        // field without a setting.
        if (!typable || qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        fields.append(widget->objectName());
        QVERIFY2(findSetting(widget->objectName().toStdString()) != nullptr,
                 qPrintable(widget->objectName()));
    }
    QCOMPARE(fields.size(), qsizetype(kSettings.size()));
}

void WindowLayoutTest::tabVisitsTheControlsInOrder()
{
    // The order is not the one seen on the screen: edtrecise, in the second group, comes at the
    // very end, mmozidingyi comes before edtzidingyikuan, which lies above it, and btntiqu comes
    // before btnchazhaolan, which lies to its left. Do not sort this list by position.
    const QStringList settingsChain = {
        QStringLiteral("edtdizhi"),        QStringLiteral("edtgaodu"),
        QStringLiteral("edtguanjianzi"),   QStringLiteral("edtguanjianzise"),
        QStringLiteral("edtsexi"),         QStringLiteral("edtwenbenkuan"),
        QStringLiteral("edtwenbense"),     QStringLiteral("edtwenbenbeijing"),
        QStringLiteral("cbbxiankuan"),     QStringLiteral("edtwenbentukuan"),
        QStringLiteral("edtanniukuan"),    QStringLiteral("edtwenzise"),
        QStringLiteral("edtanniubeijing"), QStringLiteral("edtanniuwenzi"),
        QStringLiteral("mmozidingyi"),     QStringLiteral("edtzidingyikuan"),
        QStringLiteral("edtzidingyigao"),  QStringLiteral("edtyoubianju"),
        QStringLiteral("edtdingbianju"),   QStringLiteral("btntiaoshi"),
        QStringLiteral("btntiqu"),         QStringLiteral("btnchazhaolan"),
        QStringLiteral("edtreci"),         QStringLiteral("edtrecise"),
    };
    const QStringList windowChain = settingsChain + QStringList{QStringLiteral("wb1")};

    // The keyboard walks the settings panel.
    form_->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and there would be no widget
    // to send the keys to.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // No setFocus comes before this, so it also checks that the window opens with the keyboard in
    // the address field.
    QCOMPARE(focusedControl(windowChain), settingsChain.first());
    for (const QString &expected : settingsChain.mid(1)) {
        // The key goes to whichever control has the focus now, so each step starts where the last
        // one ended. The way leads through mmozidingyi, a multi-line editor, where Tab must move
        // on and not be typed into the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(windowChain), expected);
        // A field reached by keyboard has its whole text selected.
        if (const auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QCOMPARE(edit->selectedText(), edit->text());
    }

    // After the panel the chain goes on with the pane (which itself passes
    // Tab to the page it shows).
    QStringList visited;
    QWidget *widget = control(settingsChain.first());
    // The focus chain is a ring, so the walk ends when it is back at the first field. It also
    // passes containers, labels and inner widgets; the filter keeps the listed names, each at its
    // first appearance, and the comparison then checks both completeness and order.
    do {
        if (windowChain.contains(widget->objectName()) && !visited.contains(widget->objectName()))
            visited.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != control(settingsChain.first()));
    QCOMPARE(visited, windowChain);
}

// Alt and a field's key take the keyboard there, from anywhere in the window,
// with a one-line field's text selected; a key that three 宽度 share goes
// from one to the next; a group's key goes to its first field. The keys'
// tips show while Alt is held.
void WindowLayoutTest::accessKeysTakeTheKeyboardToTheirFields()
{
    const QStringList names = {QStringLiteral("edtdizhi"),      QStringLiteral("cbbxiankuan"),
                               QStringLiteral("edtwenbenkuan"), QStringLiteral("edtanniukuan"),
                               QStringLiteral("edtzidingyikuan"), QStringLiteral("mmozidingyi"),
                               QStringLiteral("edtreci"),       QStringLiteral("edtyoubianju")};
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Starts on a button that is not in `names`, so a first key that does nothing is noticed at
    // once.
    control(QStringLiteral("btntiaoshi"))->setFocus();
    // The order of the presses is part of the test. The four K in a row go from edtwenbenkuan to
    // edtanniukuan to edtzidingyikuan and back to edtwenbenkuan; a press put between them would
    // change where the next K starts.
    const struct {
        Qt::Key key;
        const char *field;
    } presses[] = {
        {Qt::Key_X, "cbbxiankuan"},    {Qt::Key_K, "edtwenbenkuan"}, {Qt::Key_K, "edtanniukuan"},
        {Qt::Key_K, "edtzidingyikuan"}, {Qt::Key_K, "edtwenbenkuan"}, {Qt::Key_Z, "mmozidingyi"},
        {Qt::Key_R, "edtreci"},        {Qt::Key_O, "edtyoubianju"},  {Qt::Key_D, "edtdizhi"},
    };
    for (const auto &press : presses) {
        QTest::keyClick(QApplication::focusWidget(), press.key, Qt::AltModifier);
        QCOMPARE(focusedControl(names), QString::fromLatin1(press.field));
        // Leaves out mmozidingyi, which is no QLineEdit: its text need not be selected.
        if (const auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QCOMPARE(edit->selectedText(), edit->text());
    }

    const QLabel *tip = form_->findChild<QLabel *>(QStringLiteral("tip_edtgaodu"));
    QVERIFY(tip);
    QVERIFY(!tip->isVisible());
    // Presses the key without releasing it, and the tip must be there at once, with no wait. The
    // release below belongs to the check, and also leaves the shared window without a held key.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), QStringLiteral("G"));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    QVERIFY(!tip->isVisible());
}

// ---------------------------------------------------------------------------
// Resizing and typing

void WindowCommandsTest::panelKeepsItsHeightWhenTheWindowShrinks()
{
    form_->resize(700, 500);
    // Measured, not calculated from 500, because the menu bar takes a part of the window's height.
    const QSize client = form_->centralWidget()->size();
    // All the height lost comes off the pane. At a scale of 1 and a client height of 480, the
    // panel starts at 480 - 382 = 98 and the pane is 98 high. The new layout may need a turn of
    // the event loop, hence the retrying comparison.
    QTRY_COMPARE(control(QStringLiteral("pnl1"))->geometry(),
                 QRect(0, client.height() - form_->scaled(382), client.width(),
                       form_->scaled(382)));
    QCOMPARE(control(QStringLiteral("wb1"))->geometry(),
             QRect(0, 0, client.width(), client.height() - form_->scaled(382)));
    // At a scale of 1 this group starts at 713, beyond a window 700 wide: the groups keep their
    // places and are not moved together.
    QCOMPARE(control(QStringLiteral("grp4"))->pos(),
             QPoint(form_->scaled(713), form_->scaled(22)));
}

void WindowCommandsTest::typedTextIsReadAsTyped()
{
    auto *borderWidth = control<QComboBox>(QStringLiteral("cbbxiankuan"));
    // The typed 7 has to replace the 0 the field starts with, not to be added to it.
    borderWidth->lineEdit()->selectAll();
    QTest::keyClicks(borderWidth->lineEdit(), QStringLiteral("7"));
    // By default an editable QComboBox adds its text to the list when Return is pressed, so
    // without this key the count of 4 below would prove nothing.
    QTest::keyClick(borderWidth->lineEdit(), Qt::Key_Return);

    auto *customCode = control<QPlainTextEdit>(QStringLiteral("mmozidingyi"));
    customCode->clear();
    QTest::keyClicks(customCode, QStringLiteral("<p>"));
    QTest::keyClick(customCode, Qt::Key_Return);
    QTest::keyClicks(customCode, QStringLiteral("a b"));
    QTest::keyClick(customCode, Qt::Key_Return);

    const TSearchBoxSettings settings = form_->readSettings();
    QCOMPARE(settings.cbbxiankuan, std::string("7"));
    QCOMPARE(borderWidth->count(), 4); // a typed text is not added to the list
    // Each Return is one line break in the editor and comes back as CR LF, the last one included.
    QCOMPARE(settings.mmozidingyi, std::string("<p>\r\na b\r\n"));
}

void WindowCommandsTest::fillsAndReadsEverySetting()
{
    QVERIFY(form_->readSettings() == TSearchBoxSettings());

    // A different text in every field, so that two fields swapped would show.
    TSearchBoxSettings settings;
    // Gives edtreci, for example, the text edtreci 值 "x": a Chinese character and quotes have to
    // survive the way through the field. The integer settings get such a text too, since filling
    // and reading do not check numbers.
    for (const SettingInfo &setting : kSettings)
        settings.*setting.member = std::string(setting.name) + " 值 \"x\"";
    // Replaces the one-line text set by the loop, because this field holds lines. They are written
    // with CR LF, the form in which the field gives them back; a lone LF would fail the comparison
    // below.
    settings.mmozidingyi = "<p>\r\n第二行\r\n";
    form_->fillSettings(settings);
    QVERIFY(form_->readSettings() == settings);
    // Every field shows its own setting.
    for (const SettingInfo &setting : kSettings) {
        // Reading the controls directly is needed besides the round trip: if filling and reading
        // both mixed up the same two fields, the settings would still come back equal. The three
        // branches cover the kinds of field there are, and whatever is neither list nor memo must
        // be a QLineEdit.
        QWidget *field = control(QString::fromUtf8(setting.name));
        QString shown;
        if (const auto *list = qobject_cast<QComboBox *>(field))
            shown = list->currentText();
        else if (const auto *memo = qobject_cast<QPlainTextEdit *>(field))
            shown = memoText(*memo);
        else
            shown = qobject_cast<QLineEdit *>(field)->text();
        QCOMPARE(shown.toStdString(), settings.*setting.member);
    }
}

// ---------------------------------------------------------------------------
// The preview command

void WindowCommandsTest::previewWritesTheFileAndShowsIt()
{
    click(QStringLiteral("btntiaoshi"));

    // The pane is sent to the file during the click: the other preview
    // tests rely on that to see, without waiting, that it was not.
    QCOMPARE(paneRequestedUrl(), previewFileUrl());
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), previewFileUrl(), 20000);
    QVERIFY(services_->messages.empty());
    // The expectation comes from the generator's own functions, so this test shows that the window
    // passes their result on unchanged. Whether the texts themselves are right is held by the
    // golden files in goldenSettingsGiveTheGoldenTexts.
    const PreviewRun expected = previewTexts(TSearchBoxSettings{});
    QCOMPARE(buffer(QStringLiteral("mmosousuo")), QString::fromStdString(*expected.searchBoxMarkup));
    const QByteArray file = fileBytes(QStringLiteral("files.html"));
    QCOMPARE(file, toBytes(previewFileBytes(*expected.previewPage)));
    QVERIFY(file.endsWith("</div></div>\r\n"));
    QVERIFY(file.contains("\xC8\xC8\xCB\xD1\xA3\xBA")); // 热搜： in GB18030, no byte-order mark
    QVERIFY(!file.startsWith("\xef\xbb\xbf"));

    // A second preview replaces the file whole.
    setText(QStringLiteral("edtreci"), QString());
    click(QStringLiteral("btntiaoshi"));
    QVERIFY(!fileBytes(QStringLiteral("files.html")).contains("\xC8\xC8\xCB\xD1\xA3\xBA"));
}

void WindowCommandsTest::previewNormalisesTheAddress()
{
    // Each "https" becomes "http", wherever it stands, in a single pass: the "httpss" at the end
    // turns into "https" and is not shortened again. The result is also written back into the
    // field, which the first comparison reads.
    setText(QStringLiteral("edtdizhi"), QStringLiteral("https://shop1.taobao.com/httpss"));
    click(QStringLiteral("btntiaoshi"));

    QVERIFY(services_->messages.empty());
    QCOMPARE(control<QLineEdit>(QStringLiteral("edtdizhi"))->text(),
             QStringLiteral("http://shop1.taobao.com/https"));
    QVERIFY(buffer(QStringLiteral("mmosousuo"))
                .contains(QStringLiteral("action=\"http://shop1.taobao.com/https/search.htm")));
    QVERIFY(!buffer(QStringLiteral("mmosousuo")).contains(QStringLiteral("https://")));
}

void WindowCommandsTest::previewStopsAtAnInvalidHeight()
{
    // A known earlier content tells a file left alone from one written anew or removed.
    writeFile("files.html", "earlier preview");
    setText(QStringLiteral("edtdizhi"), QStringLiteral("https://shop1.taobao.com"));
    setText(QStringLiteral("edtgaodu"), QStringLiteral("35px"));
    click(QStringLiteral("btntiaoshi"));

    verifyOneErrorBox(QStringLiteral("'35px' is not a valid integer value."));
    // The address is normalised and the buffer holds the new markup, built
    // with the height as typed; the file and the pane are as before.
    QCOMPARE(control<QLineEdit>(QStringLiteral("edtdizhi"))->text(),
             QStringLiteral("http://shop1.taobao.com"));
    TSearchBoxSettings typed;
    typed.edtdizhi = "https://shop1.taobao.com";
    typed.edtgaodu = "35px";
    const QString markup = QString::fromStdString(
        *runPreviewCommand(typed, PreviewStep::SearchBoxMarkup).searchBoxMarkup);
    // The markup is built before the height is read as a number, so a wrong height still replaces
    // the buffer. The expected text comes from the same command stopped after its markup step,
    // before that number matters.
    QCOMPARE(buffer(QStringLiteral("mmosousuo")), markup);
    // The typed text goes into the markup as it is and the markup adds its own unit: "35px"
    // followed by "px".
    QVERIFY(buffer(QStringLiteral("mmosousuo")).contains(QStringLiteral("height:35pxpx;")));
    QCOMPARE(fileBytes(QStringLiteral("files.html")), QByteArray("earlier preview"));
    QCOMPARE(paneRequestedUrl(), announcementUrl()); // where the window's start sent it

    // "提取搜索框" now copies that markup.
    services_->messages.clear();
    click(QStringLiteral("btnchazhaolan"));
    QCOMPARE(services_->copied, QStringList{markup});
    verifyOneSuccessBox(QStringLiteral("搜索框生成并提取成功！"));
}

void WindowCommandsTest::previewStopsAtAnInvalidEarlierSetting_data()
{
    // A row can set several fields, which the last one needs to show which of two wrong settings
    // is reported.
    QTest::addColumn<QStringList>("assignments"); // "field=text"
    QTest::addColumn<QString>("message");

    // The rows are the ways in which a text fails to be an integer: a decimal fraction, a blank
    // after the digits, nothing at all, a letter, full-width digits, a blank after the sign, and a
    // lone $. The message quotes the text unchanged, with its blanks.
    QTest::newRow("edtwenbenkuan") << QStringList{QStringLiteral("edtwenbenkuan=1.5")}
                                   << QStringLiteral("'1.5' is not a valid integer value.");
    QTest::newRow("edtanniukuan") << QStringList{QStringLiteral("edtanniukuan=75 ")}
                                  << QStringLiteral("'75 ' is not a valid integer value.");
    QTest::newRow("cbbxiankuan") << QStringList{QStringLiteral("cbbxiankuan=")}
                                 << QStringLiteral("'' is not a valid integer value.");
    QTest::newRow("edtwenbentukuan") << QStringList{QStringLiteral("edtwenbentukuan=x")}
                                     << QStringLiteral("'x' is not a valid integer value.");
    QTest::newRow("edtzidingyigao") << QStringList{QStringLiteral("edtzidingyigao=１５０")}
                                    << QStringLiteral("'１５０' is not a valid integer value.");
    QTest::newRow("edtdingbianju") << QStringList{QStringLiteral("edtdingbianju=- 5")}
                                   << QStringLiteral("'- 5' is not a valid integer value.");
    QTest::newRow("edtyoubianju") << QStringList{QStringLiteral("edtyoubianju=$")}
                                  << QStringLiteral("'$' is not a valid integer value.");
    // Both widths are wrong and edtanniukuan is even filled in first, yet the message names 'b':
    // edtwenbenkuan is read before edtanniukuan, and the first failure ends the command.
    QTest::newRow("first in reading order")
        << QStringList{QStringLiteral("edtanniukuan=a"), QStringLiteral("edtwenbenkuan=b")}
        << QStringLiteral("'b' is not a valid integer value.");
}

void WindowCommandsTest::previewStopsAtAnInvalidEarlierSetting()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, message);

    writeFile("files.html", "earlier preview");
    setText(QStringLiteral("edtdizhi"), QStringLiteral("https://shop1.taobao.com"));
    for (const QString &assignment : assignments) {
        // Splits at the first equals sign only and trims nothing: "cbbxiankuan=" gives an empty
        // text, and "edtanniukuan=75 " keeps its blank, which is the very thing that row tests.
        const QString field = assignment.section(u'=', 0, 0);
        const QString text = assignment.section(u'=', 1);
        if (field == QStringLiteral("cbbxiankuan"))
            control<QComboBox>(field)->setCurrentText(text);
        else
            setText(field, text);
    }
    click(QStringLiteral("btntiaoshi"));

    verifyOneErrorBox(message);
    // These settings are read before anything is changed, unlike the height in
    // previewStopsAtAnInvalidHeight: the address keeps its https and the buffer its starting text.
    QCOMPARE(control<QLineEdit>(QStringLiteral("edtdizhi"))->text(),
             QStringLiteral("https://shop1.taobao.com"));
    QCOMPARE(buffer(QStringLiteral("mmosousuo")), QStringLiteral("mmosousuo\r\n"));
    QCOMPARE(fileBytes(QStringLiteral("files.html")), QByteArray("earlier preview"));
    QCOMPARE(paneRequestedUrl(), announcementUrl()); // where the window's start sent it
}

void WindowCommandsTest::previewReportsAFileError()
{
    // A directory of the same name makes creating the file fail without any change to permissions,
    // which a privileged user could pass over.
    QVERIFY(QDir::current().mkdir(QStringLiteral("files.html")));
    click(QStringLiteral("btntiaoshi"));

    QCOMPARE(services_->messages.size(), std::size_t(1));
    // verifyOneErrorBox does not fit here, since the reason after the file's name is not a fixed
    // text. Only the beginning with the full path and the closing full stop are compared.
    const QString text = services_->messages.front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot create file \"%1\". ")
                                 .arg(QDir::current().absoluteFilePath(QStringLiteral("files.html")))),
             qPrintable(text));
    QVERIFY(text.endsWith(u'.'));
    QCOMPARE(services_->messages.front().kind, MessageKind::Error);
    // The file is written after the buffer is set, so the new markup stays there and can be copied
    // although the preview failed.
    QCOMPARE(buffer(QStringLiteral("mmosousuo")),
             QString::fromStdString(*previewTexts(TSearchBoxSettings{}).searchBoxMarkup));
    QCOMPARE(paneRequestedUrl(), announcementUrl()); // where the window's start sent it
}

// ---------------------------------------------------------------------------
// The copy commands

void WindowCommandsTest::copySearchBoxBeforeAnyPreview()
{
    click(QStringLiteral("btnchazhaolan"));
    // The command copies the buffer as it stands and generates nothing, so before a preview it
    // hands out the starting text and still reports success.
    QCOMPARE(services_->copied, QStringList{QStringLiteral("mmosousuo\r\n")});
    verifyOneSuccessBox(QStringLiteral("搜索框生成并提取成功！"));
}

void WindowCommandsTest::combinedCodeBeforeAnyPreview()
{
    click(QStringLiteral("btntiqu"));

    // The second argument is the buffer's starting text: this command does not build the search
    // box itself but wraps whatever the buffer holds.
    const QString code = QString::fromStdString(
        runCombinedCodeCommand(TSearchBoxSettings{}, "mmosousuo\r\n"));
    QCOMPARE(buffer(QStringLiteral("mmodaima")), code);
    QCOMPARE(services_->copied, QStringList{code});
    verifyOneSuccessBox(QStringLiteral("搜索框与自定义代码结合生成并提取完毕！"));
}

void WindowCommandsTest::combinedCodeAfterSettingsChanged()
{
    click(QStringLiteral("btntiaoshi"));
    // Made from the defaults, the settings at the time of the click, and passed below as the box
    // that the later changes must not touch.
    const std::string markup = *previewTexts(TSearchBoxSettings{}).searchBoxMarkup;

    // New settings after the preview: the frame follows them, the box keeps
    // the markup of the preview; the height is not read as an integer here.
    setText(QStringLiteral("edtdingbianju"), QStringLiteral("200"));
    setText(QStringLiteral("edtgaodu"), QStringLiteral("35px"));
    control<QPlainTextEdit>(QStringLiteral("mmozidingyi"))->setPlainText(QStringLiteral("<p>a\nb</p>"));
    click(QStringLiteral("btntiqu"));

    TSearchBoxSettings settings;
    settings.edtdingbianju = "200";
    settings.edtgaodu = "35px";
    // The break set as LF in the editor is read back as CR LF. None is added at the end, because
    // the text does not end with one.
    settings.mmozidingyi = "<p>a\r\nb</p>";
    const QString code = QString::fromStdString(runCombinedCodeCommand(settings, markup));
    // Both minus signs belong to the expected text: a negative number is put after a sign that is
    // already there.
    QVERIFY(code.contains(QStringLiteral("top:--45px")));
    QCOMPARE(buffer(QStringLiteral("mmodaima")), code);
    QCOMPARE(services_->copied, QStringList{code});
    verifyOneSuccessBox(QStringLiteral("搜索框与自定义代码结合生成并提取完毕！"));
}

void WindowCommandsTest::combinedCodeStopsAtAnInvalidSetting()
{
    setText(QStringLiteral("edtzidingyigao"), QStringLiteral("150px"));
    click(QStringLiteral("btntiqu"));

    verifyOneErrorBox(QStringLiteral("'150px' is not a valid integer value."));
    // The wrong number ends the command before it sets the buffer or reaches the clipboard, so
    // both are as they were at the start.
    QCOMPARE(buffer(QStringLiteral("mmodaima")), QStringLiteral("mmodaima\r\n"));
    QVERIFY(services_->copied.isEmpty());
}

// ---------------------------------------------------------------------------
// Menu and closing

void WindowCommandsTest::menuCommands()
{
    // Without a web address of the project, the built-in pages stand in.
    control<QAction>(QStringLiteral("N1"))->trigger();
    // Waiting for the first page before triggering the next command makes sure that each command
    // is seen to work by itself.
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), QUrl(QString::fromLatin1(aboutPageAddress)), 20000);
    control<QAction>(QStringLiteral("N2"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), QUrl(QString::fromLatin1(helpPageAddress)), 20000);
    // The pages appear in the pane; nothing was handed to the desktop to open.
    QVERIFY(services_->opened.isEmpty());

    // Moves the pane to another page first and waits for it, so that the address after Alt+H is
    // the work of that key and not of an earlier load.
    click(QStringLiteral("btntiaoshi"));
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), previewFileUrl(), 20000);
    // Counts the action's signal, so that a key acting twice is noticed, which the pane's address
    // alone would not show.
    QSignalSpy announcement(control<QAction>(QStringLiteral("N3")), &QAction::triggered);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // H is the letter marked in N3's caption. The key needs an active window, hence the wait
    // before it.
    QTest::keyClick(form_.get(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(announcement.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(paneUrl(), announcementUrl(), 20000);
    QVERIFY(services_->messages.empty());
}

void WindowCommandsTest::closeDeletesThePreviewFile()
{
    // Not written by this run (a file of the user's in the current folder):
    // closing leaves it alone. Written by 调试效果: closing deletes it.
    QFETCH(bool, previewed);
    if (previewed)
        click(QStringLiteral("btntiaoshi"));
    // close() is true only when the window accepts being closed, so this also shows that nothing
    // held it back.
    QVERIFY(form_->close());
    // The fake records the names it is asked to delete. The name is the bare "files.html",
    // relative to the current directory, unlike the full path in the message about a file error.
    QCOMPARE(services_->deleted, previewed ? QStringList{QStringLiteral("files.html")} : QStringList());
}

void WindowCommandsTest::closeDeletesThePreviewFile_data()
{
    // Qt Test pairs this table with its test by name, so it does not matter that it stands after
    // the test here.
    QTest::addColumn<bool>("previewed");
    QTest::newRow("no preview") << false;
    QTest::newRow("after 调试效果") << true;
}

// ---------------------------------------------------------------------------
// The same texts as chazhaolan-gen

void WindowCommandsTest::goldenSettingsGiveTheGoldenTexts()
{
    // The golden files are what chazhaolan-gen gave for these settings.
    const TSearchBoxSettings golden = chazhaolan::test::goldenSettings();
    form_->fillSettings(golden);
    // The custom code's field holds lines: its lone LF and lone CR come back
    // as CR LF like every other line break.
    const std::string fieldCode = "<div class=\"banner\">\r\n"
                                  "<img src=\"http://img.example/spring.jpg\" alt=\"春季横幅\"/>\r\n"
                                  "<p>新品上市</p>\r\n"
                                  "</div>\r\n";
    TSearchBoxSettings typed = golden;
    typed.mmozidingyi = fieldCode;
    // The custom code is the one setting the window gives back changed; every other golden text
    // must come back exactly as it was filled in.
    QVERIFY(form_->readSettings() == typed);

    // This click must come before btntiqu: it puts the golden markup into the buffer from which
    // the combined code is made.
    click(QStringLiteral("btntiaoshi"));
    QVERIFY(services_->messages.empty());
    QCOMPARE(control<QLineEdit>(QStringLiteral("edtdizhi"))->text(),
             QStringLiteral("http://chunzhuang.taobao.com"));
    QCOMPARE(buffer(QStringLiteral("mmosousuo")).toUtf8(),
             toBytes(chazhaolan::test::goldenFile("search-box.html")));
    // The file makes every line break CR LF: the field's line ends change nothing.
    QCOMPARE(fileBytes(QStringLiteral("files.html")), toBytes(chazhaolan::test::goldenFile("files.html")));

    click(QStringLiteral("btntiqu"));
    // The combined code carries the custom code as the field gives it back.
    std::string code = chazhaolan::test::goldenFile("combined-code.html");
    // The golden file has the custom code with its original line ends, so that stretch is replaced
    // by the field's version and every other byte stays under comparison. The check for npos is
    // needed because replace() throws when the position lies beyond the end of the text.
    const std::size_t at = code.find(golden.mmozidingyi);
    QVERIFY(at != std::string::npos);
    code.replace(at, golden.mmozidingyi.size(), fieldCode);
    QCOMPARE(services_->copied.size(), 1);
    QCOMPARE(services_->copied.front().toUtf8(), toBytes(code));
    QCOMPARE(buffer(QStringLiteral("mmodaima")).toUtf8(), toBytes(code));
}

// ---------------------------------------------------------------------------
// Colour fields

void WindowCommandsTest::colourPick_data()
{
    // The text is a # and two upper-case hexadecimal digits each for red, green and blue, with a
    // leading zero where needed: 18, 52, 86 gives #123456, and 10, 11, 171 gives #0A0BAB, as 171
    // is 10 * 16 + 11.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("edtguanjianzise") << QStringLiteral("edtguanjianzise") << QColor(0, 0, 0) << QStringLiteral("#000000");
    QTest::newRow("edtsexi") << QStringLiteral("edtsexi") << QColor(255, 0, 0) << QStringLiteral("#FF0000");
    QTest::newRow("edtrecise") << QStringLiteral("edtrecise") << QColor(255, 255, 255) << QStringLiteral("#FFFFFF");
    QTest::newRow("edtwenbense") << QStringLiteral("edtwenbense") << QColor(18, 52, 86) << QStringLiteral("#123456");
    QTest::newRow("edtwenzise") << QStringLiteral("edtwenzise") << QColor(10, 11, 171) << QStringLiteral("#0A0BAB");
}

void WindowCommandsTest::colourPick()
{
    QFETCH(QString, field);
    QFETCH(QColor, colour);
    QFETCH(QString, text);

    auto *edit = control<QLineEdit>(field);
    const QString before = edit->text();
    const QPalette start = edit->palette();
    // The answer must be waiting before the double-click, because the colour is asked for and
    // applied while the click is handled.
    services_->colourAnswers.push_back(ColourChoice{colour, emptyCustomColours()});
    QTest::mouseDClick(edit, Qt::LeftButton);

    QCOMPARE(services_->colourRequests.size(), std::size_t(1));
    QCOMPARE(services_->colourRequests[0].initial, QColor(Qt::black)); // black at start
    QVERIFY(services_->colourRequests[0].customColours == emptyCustomColours());
    QCOMPARE(edit->text(), text);
    // Background and text both take the picked colour, so the field becomes a plain patch of it
    // and its text cannot be told from the background.
    QCOMPARE(edit->palette().color(QPalette::Base), colour);
    QCOMPARE(edit->palette().color(QPalette::Text), colour);

    // Typing afterwards changes the text only.
    QTest::keyClicks(edit, QStringLiteral("0"));
    QCOMPARE(edit->palette().color(QPalette::Base), colour);

    // Undo puts the text from before the pick back, and the paint goes with
    // it; redo brings the text back, not the paint: a colour belongs to the
    // text it was picked with.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), before);
    QCOMPARE(edit->palette(), start);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit->text(), text + u'0');
    QCOMPARE(edit->palette(), start);
}

void WindowCommandsTest::colourDialogSharesItsColourAndSlots()
{
    auto *scheme = control<QLineEdit>(QStringLiteral("edtsexi"));
    auto *buttonText = control<QLineEdit>(QStringLiteral("edtwenzise"));
    const QPalette buttonTextPalette = buttonText->palette();

    CustomColours confirmedSlots = emptyCustomColours();
    confirmedSlots[3] = QColor(0, 0, 255);
    // One answer for each double-click, used in this order; nullopt stands for a dialog that was
    // cancelled.
    services_->colourAnswers = {ColourChoice{QColor(255, 0, 0), confirmedSlots}, std::nullopt,
                                std::nullopt};

    QTest::mouseDClick(scheme, Qt::LeftButton);     // confirms red, one custom colour
    QTest::mouseDClick(buttonText, Qt::LeftButton); // cancels
    QTest::mouseDClick(buttonText, Qt::LeftButton); // cancels again

    QCOMPARE(services_->colourRequests.size(), std::size_t(3));
    // Both later dialogs belong to the other field and still open with the red and the custom
    // colours confirmed for edtsexi, so this state is shared by all the colour fields. The second
    // cancel is there to show that the first one did not reset it.
    for (std::size_t later = 1; later < 3; ++later) {
        QCOMPARE(services_->colourRequests[later].initial, QColor(255, 0, 0));
        QVERIFY(services_->colourRequests[later].customColours == confirmedSlots);
    }
    QCOMPARE(scheme->text(), QStringLiteral("#FF0000"));
    // A cancelled dialog leaves the field alone: it keeps its starting text, and the palette saved
    // at the top of the test.
    QCOMPARE(buttonText->text(), QStringLiteral("#fff"));
    QCOMPARE(buttonText->palette(), buttonTextPalette);
}

// Both classes in one program.
CHAZHAOLAN_TEST_MAIN(WindowLayoutTest, WindowCommandsTest)

#include "Unitchazhaolan_test.moc"
