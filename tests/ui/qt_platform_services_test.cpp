// SPDX-License-Identifier: MIT
// The platform services over Qt: the clipboard, file deletion, and the real
// colour dialog and message boxes, driven while they are open.

#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "tests/support/qt_files.h"
#include "ui/qt_platform_services.h"

using namespace chazhaolan;

namespace {

// While it lives, acts on the modal dialog of type Dialog as soon as one is
// open, and tells whether it did. Gives up after 10 s: then the first modal
// window open, whatever it is, is closed, so that the call that opened it
// returns instead of waiting forever (a dialog slow to open on a busy machine
// is still acted on).
template <typename Dialog>
class DialogWatch {
public:
    // Has to be constructed before the call that opens the dialog, because that call blocks. The
    // timer still fires then, as a modal dialog runs its own event loop, and `act` is called from
    // inside it.
    explicit DialogWatch(std::function<void(Dialog *)> act)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<Dialog *>(modal);
            // Keeps polling while no modal window is open, even after the deadline, and while a
            // modal window of another type is open before the deadline. A matching dialog gets
            // through at once, however late it opens.
            if (!dialog && (!modal || !deadline_.hasExpired()))
                return;
            // Stopped before acting, so that one watch handles at most one dialog, even if `act`
            // lets events run.
            timer_.stop();
            if (dialog) {
                acted_ = true;
                act(dialog);
            } else if (modal) {
                // `acted_` stays false here, so the test's check of acted() fails instead of the
                // test hanging.
                modal->close();
            }
        });
        timer_.start(10);
    }
    // The timer's callback holds `this`, so a copy would not be the object it updates.
    DialogWatch(const DialogWatch &) = delete;
    DialogWatch &operator=(const DialogWatch &) = delete;

    bool acted() const { return acted_; }

private:
    QTimer timer_;
    // Counts from the construction of the watch, not from the opening of the dialog.
    QDeadlineTimer deadline_{10'000};
    bool acted_ = false;
};

using chazhaolan::test::fileBytes;

// Ends `box` without any of its buttons, as `way` says: "<title bar>", the
// close a window manager sends for its title bar's button; "<ended>", the
// box ended by the program (as any end of its event loop does).
void endWithoutAButton(QMessageBox *box, const QString &way)
{
    // Any other text does nothing, so callers can pass a button's label or an empty string without
    // checking first.
    if (way == QStringLiteral("<title bar>"))
        box->close();
    else if (way == QStringLiteral("<ended>"))
        box->reject();
}

} // namespace

// The tests share one services object and run in the order of their declaration. Those that open a
// dialog create a DialogWatch first, then make the blocking call. The watch's callback copies what
// the dialog shows into local variables and ends the dialog, and the comparisons follow once the
// call has returned. The last test relies on the colour dialog tests having run before it.
class QtPlatformServicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copyTextIsExact_data();
    void copyTextIsExact();
    void deleteFile();
    void colourDialogPosition_data();
    void colourDialogPosition();
    void pickColorConfirmed();
    void pickColorCancelledKeepsNothing();
    void messageBoxes_data();
    void messageBoxes();
    void saveQuestion_data();
    void saveQuestion();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void saveDialogAddsTheEnding_data();
    void saveDialogAddsTheEnding();
    void openDialogCancelled();
    void customColoursNeverReachTheUserSettings();

private:
    // Path and content of the Qt settings file as they were before the services existed, for the
    // last test to compare with.
    QString userSettingsFile_;
    QByteArray userSettingsBefore_;
    // Created in initTestCase() rather than with the test object, so that the settings file can be
    // read first.
    std::unique_ptr<QtPlatformServices> services_;
};

// The order matters. Once the services exist, the same QSettings expression is expected to name a
// file under their settingsDirectory(), so the user's own path and bytes have to be taken before
// that.
void QtPlatformServicesTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    userSettingsFile_ = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    userSettingsBefore_ = fileBytes(userSettingsFile_);
    services_ = std::make_unique<QtPlatformServices>();
}

// Each row holds characters that a conversion on the way could change: line endings that might be
// unified, and a no-break space that might become a plain one.
void QtPlatformServicesTest::copyTextIsExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF and Chinese") << QStringLiteral("<div>热搜：</div>\r\n");
    QTest::newRow("lone CR and LF") << QStringLiteral("a\rb\nc");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
}

void QtPlatformServicesTest::copyTextIsExact()
{
    QFETCH(QString, text);
    services_->copyText(text);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

// The relative name resolves against the temporary current directory, which is why the file is
// then looked for under directory.path().
void QtPlatformServicesTest::deleteFile()
{
    const chazhaolan::test::TempCurrentDir directory;
    chazhaolan::test::writeFile("files.html", "");
    services_->deleteFile(QStringLiteral("files.html"));
    QVERIFY(!std::filesystem::exists(directory.path() / "files.html"));
    services_->deleteFile(QStringLiteral("files.html")); // missing: nothing happens
}

void QtPlatformServicesTest::colourDialogPosition_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("position");
    // Centred across and a third of the free height down: (1920 - 522) / 2 = 699 and (1080 - 400)
    // / 3 = 226.67, cut to 226.
    QTest::newRow("primary") << QRect(0, 0, 1920, 1080) << QSize(522, 400) << QPoint(699, 226);
    // The offset is cut before the monitor's origin is added: (1280 - 521) / 2 = 379.5 gives 379,
    // so x is -901. Cutting the sum -900.5 toward zero would give -900 instead.
    QTest::newRow("left of the primary, rounded down")
        << QRect(-1280, 0, 1280, 1024) << QSize(521, 401) << QPoint(-1280 + 379, 207);
    // Negative free space gives negative offsets: (400 - 523) / 2 = -61.5 becomes -61, and (300 -
    // 401) / 3 = -33.67 becomes -33. Rounding down would give -62 and -34.
    QTest::newRow("dialog larger than the monitor, rounded toward zero")
        << QRect(0, 0, 400, 300) << QSize(523, 401) << QPoint(-61, -33);
}

void QtPlatformServicesTest::colourDialogPosition()
{
    QFETCH(QRect, monitor);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, position);
    QCOMPARE(chazhaolan::colourDialogPosition(monitor, dialog), position);
}

void QtPlatformServicesTest::pickColorConfirmed()
{
    CustomColours customColours = emptyCustomColours();
    // One slot that differs from the empty set, so that the comparison shows whether the given
    // colours reached the dialog.
    customColours[5] = QColor(0, 0, 255);

    QColor initial;
    CustomColours offered;
    bool qtOwnDialog = false;
    QPoint position;
    QPoint expectedPosition;
    const DialogWatch<QColorDialog> watch([&](QColorDialog *dialog) {
        initial = dialog->currentColor();
        // Qt keeps the custom colours in static storage for the whole process, not in the dialog,
        // so they are read through static calls while the dialog is open.
        for (int slot = 0; slot < 16; ++slot)
            offered[slot] = QColorDialog::customColor(slot);
        qtOwnDialog = dialog->testOption(QColorDialog::DontUseNativeDialog);
        position = dialog->pos();
        // Worked out while the dialog is open, because its size depends on the style and fonts of
        // the machine.
        expectedPosition = chazhaolan::colourDialogPosition(
            QGuiApplication::primaryScreen()->geometry(), dialog->size());
        QColorDialog::setCustomColor(2, QColor(0, 128, 0)); // what "Add to Custom Colors" does
        dialog->setCurrentColor(QColor(18, 52, 86));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, protected there
    });
    const std::optional<ColourChoice> choice = services_->pickColour(QColor(255, 0, 0), customColours);
    QVERIFY(watch.acted());

    QCOMPARE(initial, QColor(255, 0, 0));
    QVERIFY(offered == customColours);
    QVERIFY(qtOwnDialog);
    QCOMPARE(position, expectedPosition);
    QVERIFY(choice);
    QCOMPARE(choice->colour, QColor(18, 52, 86));
    // The result has to hold both the slot changed in the dialog and the untouched ones, including
    // the blue in slot 5.
    CustomColours kept = customColours;
    kept[2] = QColor(0, 128, 0);
    QVERIFY(choice->customColours == kept);
}

// Changes both a custom slot and the current colour before rejecting, so that either of them
// leaking out of a cancelled dialog would show.
void QtPlatformServicesTest::pickColorCancelledKeepsNothing()
{
    const DialogWatch<QColorDialog> cancel([](QColorDialog *dialog) {
        QColorDialog::setCustomColor(7, QColor(255, 255, 0));
        dialog->setCurrentColor(QColor(0, 255, 0));
        dialog->reject();
    });
    QVERIFY(!services_->pickColour(QColor(Qt::black), emptyCustomColours()));
    QVERIFY(cancel.acted());

    // The next dialog offers the slots it is given, not those the cancelled one left.
    QColor slot7;
    // The first watch is still alive here, but its timer stopped when it acted, so it cannot take
    // this dialog.
    const DialogWatch<QColorDialog> look([&](QColorDialog *dialog) {
        slot7 = QColorDialog::customColor(7);
        dialog->reject();
    });
    QVERIFY(!services_->pickColour(QColor(Qt::black), emptyCustomColours()));
    QVERIFY(look.acted());
    // White is what an empty slot holds; yellow would mean that the cancelled dialog's change had
    // survived in Qt's static storage.
    QCOMPARE(slot7, QColor(Qt::white));
}

void QtPlatformServicesTest::messageBoxes_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("success") << false << int(QMessageBox::NoIcon);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

void QtPlatformServicesTest::messageBoxes()
{
    QFETCH(bool, error);
    QFETCH(int, icon);

    // NoIcon has the value 0, so -1 keeps a callback that never ran from looking like a box
    // without an icon.
    int shownIcon = -1;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    const DialogWatch<QMessageBox> watch([&](QMessageBox *box) {
        shownIcon = int(box->icon());
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // Ends the box's event loop, which lets showMessage() return.
        box->button(QMessageBox::Ok)->click();
    });
    services_->showMessage(error ? MessageKind::Error : MessageKind::Information,
                           QStringLiteral("提示信息"), QStringLiteral("搜索框生成并提取成功！"));
    QVERIFY(watch.acted());

    QCOMPARE(shownIcon, icon);
    QCOMPARE(title, QStringLiteral("提示信息"));
    QCOMPARE(text, QStringLiteral("搜索框生成并提取成功！"));
    // Compares the whole set, so an additional button fails the test as well.
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void QtPlatformServicesTest::saveQuestion_data()
{
    QTest::addColumn<QString>("button"); // empty: Esc; or a way without a button
    QTest::addColumn<SaveChangesAnswer>("answer");
    // A button's text() includes the & that marks its access key, so the label has to be given in
    // full to match.
    QTest::newRow("保存") << QStringLiteral("保存(&S)") << SaveChangesAnswer::Save;
    QTest::newRow("不保存") << QStringLiteral("不保存(&N)") << SaveChangesAnswer::Discard;
    QTest::newRow("取消") << QStringLiteral("取消(&C)") << SaveChangesAnswer::Cancel;
    QTest::newRow("Esc") << QString() << SaveChangesAnswer::Cancel;
    QTest::newRow("the title bar's close") << QStringLiteral("<title bar>") << SaveChangesAnswer::Cancel;
    QTest::newRow("ended by the program") << QStringLiteral("<ended>") << SaveChangesAnswer::Cancel;
}

void QtPlatformServicesTest::saveQuestion()
{
    QFETCH(QString, button);
    QFETCH(SaveChangesAnswer, answer);

    QString title;
    QString text;
    QStringList buttons;
    int icon = -1;
    const DialogWatch<QMessageBox> watch([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = int(box->icon());
        // The loop goes on after a click, so every label is collected. The click ends the box's
        // event loop, but the box itself stays alive until this callback has returned.
        for (QAbstractButton *shown : box->buttons()) {
            buttons.append(shown->text());
            if (shown->text() == button)
                shown->click();
        }
        // An empty label matches none of the buttons, so in that row the key alone ends the box.
        if (button.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        endWithoutAButton(box, button);
    });
    QCOMPARE(services_->askToSaveChanges(QStringLiteral("设计“简约红”的修改还没有保存。要先保存吗？")), answer);
    QVERIFY(watch.acted());
    QCOMPARE(title, QStringLiteral("保存设计"));
    QCOMPARE(text, QStringLiteral("设计“简约红”的修改还没有保存。要先保存吗？"));
    QCOMPARE(icon, int(QMessageBox::Question));
    // The order of buttons() is not what is tested. Sorting goes by character code, which puts 不
    // before 保 before 取, as in the expected list.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("不保存(&N)"), QStringLiteral("保存(&S)"), QStringLiteral("取消(&C)")}));
}

void QtPlatformServicesTest::overwriteQuestion_data()
{
    // The button clicked, or the key pressed in the box.
    QTest::addColumn<QString>("button");
    // 0 stands for no key, in the rows that end the box by a button or by other means.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("保存") << QStringLiteral("保存(&S)") << 0 << true;
    QTest::newRow("取消") << QStringLiteral("取消(&C)") << 0 << false;
    // The letter is sent without Alt, as a message box accepts its access keys on their own.
    QTest::newRow("S: 保存's access key") << QString() << int(Qt::Key_S) << true;
    QTest::newRow("C: 取消's access key") << QString() << int(Qt::Key_C) << false;
    QTest::newRow("Esc") << QString() << int(Qt::Key_Escape) << false;
    // Return presses the default button, so this row pins that the default is not to overwrite.
    QTest::newRow("Enter: the default") << QString() << int(Qt::Key_Return) << false;
    QTest::newRow("the title bar's close") << QStringLiteral("<title bar>") << 0 << false;
    QTest::newRow("ended by the program") << QStringLiteral("<ended>") << 0 << false;
}

void QtPlatformServicesTest::overwriteQuestion()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, overwrite);

    const QString question = QStringLiteral("设计“店”的文件在打开或上次保存之后被别处改动过。要用现在的设计覆盖它吗？");
    QString text;
    QStringList buttons;
    const DialogWatch<QMessageBox> watch([&](QMessageBox *box) {
        text = box->text();
        for (QAbstractButton *shown : box->buttons()) {
            buttons.append(shown->text());
            if (shown->text() == button)
                shown->click();
        }
        // At most one of the three ways applies in a row: a matching label, a key, or one of the
        // texts in angle brackets.
        if (key != 0)
            QTest::keyClick(box, Qt::Key(key));
        endWithoutAButton(box, button);
    });
    QCOMPARE(services_->askToOverwrite(question), overwrite);
    QVERIFY(watch.acted());
    QCOMPARE(text, question);
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("保存(&S)"), QStringLiteral("取消(&C)")}));
}

// The longer ending is added only to a name without one; a name that already ends in .json is
// kept, so that a file of the older kind can be saved under its own name.
void QtPlatformServicesTest::saveDialogAddsTheEnding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no ending") << QStringLiteral("新设计") << QStringLiteral("新设计.chazhaolan.json");
    QTest::newRow("the old ending") << QStringLiteral("旧设计.json") << QStringLiteral("旧设计.json");
}

void QtPlatformServicesTest::saveDialogAddsTheEnding()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QString title;
    QString startFolder;
    QString startName;
    QStringList filters;
    const DialogWatch<QFileDialog> watch([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // The object name of the name field in Qt's own file dialog. A native dialog would have no
        // such child, so the test depends on Qt's dialog being used.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Read before the field is overwritten below, since it shows the name the dialog proposed.
        startName = name->text();
        // The name goes into the field as typed. selectFile() would leave a
        // field that has the focus as it is, and whether the dialog has been
        // activated yet when this runs depends on the machine's load.
        name->setText(typed);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, protected there
    });
    // The one path given here supplies two things checked below: its directory is where the dialog
    // starts, and its last part is the proposed name.
    const std::optional<QString> answer =
        services_->chooseDesignToSave(folder.filePath(QStringLiteral("简约红.chazhaolan.json")));
    QVERIFY(watch.acted());
    QCOMPARE(title, QStringLiteral("保存设计"));
    QCOMPARE(startFolder, folder.path());
    QCOMPARE(startName, QStringLiteral("简约红.chazhaolan.json"));
    QCOMPARE(filters, QStringList{QStringLiteral("设计文件 (*.chazhaolan.json *.json)")});
    QVERIFY(answer);
    // The answer is a full path in the start folder, not just the name that was typed.
    QCOMPARE(*answer, folder.filePath(chosen));
}

// Rejecting the dialog has to give an empty result. The folder and filters are copied inside the
// callback, while the dialog still exists.
void QtPlatformServicesTest::openDialogCancelled()
{
    QTemporaryDir folder;
    QString startFolder;
    QStringList filters;
    const DialogWatch<QFileDialog> watch([&](QFileDialog *dialog) {
        startFolder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    QVERIFY(!services_->chooseDesignToOpen(folder.path()));
    QVERIFY(watch.acted());
    QCOMPARE(startFolder, folder.path());
    // Designs of either ending, the window's first.
    QCOMPARE(filters, (QStringList{QStringLiteral("设计文件 (*.chazhaolan.json *.json)"),
                                   QStringLiteral("所有文件 (*)")}));
}

// The slash added to the directory keeps a sibling with the same beginning from matching: /tmp/a/
// is no prefix of /tmp/ab/file.
void QtPlatformServicesTest::customColoursNeverReachTheUserSettings()
{
    // Runs after the dialogs above have set custom colours and been destroyed.
    QVERIFY(QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
                .fileName()
                .startsWith(services_->settingsDirectory() + u'/'));
    // Compares the bytes at the path remembered from initTestCase(), because asking QSettings
    // again would now name the redirected file.
    QCOMPARE(fileBytes(userSettingsFile_), userSettingsBefore_);
}

// Creates a full QApplication, which the dialogs and the clipboard need.
QTEST_MAIN(QtPlatformServicesTest)
#include "qt_platform_services_test.moc"
