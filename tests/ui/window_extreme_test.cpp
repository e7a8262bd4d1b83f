// SPDX-License-Identifier: MIT
// The window with inputs far beyond what a shop owner types: megabytes in the
// fields, 100,000 hot words, NUL, control characters and characters outside
// the BMP. The preview, the combined code and the copy each complete and give
// exactly what the generator makes of the settings as typed. The cost of the
// commands at 1x and 10x the input is logged and may grow about linearly; it
// is the window thread's processor time, so a busy machine does not fail it.

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "generator/generator.h"
#include "tests/support/qt_files.h"
#include "tests/support/thread_time.h"
#include "tests/ui/fake_platform_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unitchazhaolan.h"
#include "ui/controls.h"

using namespace chazhaolan;

namespace {

using Fields = QList<std::pair<QString, QString>>; // field name, text

// `count` lines of custom code, each ended by CR LF as the field gives it back.
QString customCode(int count)
{
    QString code;
    for (int line = 0; line < count; ++line)
        code += QStringLiteral("<p class=\"banner\">横幅 %1 😀</p>\r\n").arg(line, 6, 10, QLatin1Char('0'));
    return code;
}

// The milliseconds of the window thread's processor time `command` takes.
template <typename Command>
qint64 millisecondsOf(Command command)
{
    return qint64(chazhaolan::test::threadMillisecondsOf(command));
}

QString hotWords(int count)
{
    QStringList words;
    for (int word = 0; word < count; ++word)
        words.append(QStringLiteral("热%1").arg(word));
    return words.join(u'|');
}

} // namespace

Q_DECLARE_METATYPE(Fields)

class WindowExtremeTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inputsPassThroughWhole_data();
    void inputsPassThroughWhole();
    void commandCostAtOneAndTenTimesTheInput_data();
    void commandCostAtOneAndTenTimesTheInput();

private:
    // Puts `text` into the field and returns the window thread's processor
    // time that took, in ms.
    qint64 setField(const QString &name, const QString &text) const;
    // Runs the preview, the combined code and the copy and compares each
    // result with the library's two commands for `settings`.
    void verifyCommands(const TSearchBoxSettings &settings) const;

};

void WindowExtremeTest::initTestCase()
{
    startTestProgram();
}

void WindowExtremeTest::init()
{
    openWindow();
}

void WindowExtremeTest::cleanup()
{
    closeWindow();
}

qint64 WindowExtremeTest::setField(const QString &name, const QString &text) const
{
    return millisecondsOf([&] {
        if (name == QStringLiteral("mmozidingyi"))
            control<QPlainTextEdit>(name)->setPlainText(text);
        else
            control<QLineEdit>(name)->setText(text);
        // The field lays out and paints its text before the next command.
        QCoreApplication::processEvents();
    });
}

void WindowExtremeTest::verifyCommands(const TSearchBoxSettings &settings) const
{
    services_->copied.clear();
    services_->messages.clear();

    control<QPushButton>(QStringLiteral("btntiaoshi"))->click();
    QVERIFY(services_->messages.empty());
    const PreviewRun expected = runPreviewCommand(settings, PreviewStep::PreviewPage);
    QVERIFY(expected.error == nullptr);
    const std::string &markup = *expected.searchBoxMarkup;
    QVERIFY(control<QLineEdit>(QStringLiteral("edtdizhi"))->text().toStdString() ==
            expected.normalisedAddress.value_or(settings.edtdizhi));
    QVERIFY(form_->design().searchBoxBuffer() == markup);
    const QByteArray file = chazhaolan::test::fileBytes(QStringLiteral("files.html"));
    QVERIFY(file.toStdString() == previewFileBytes(*expected.previewPage));
    QVERIFY(file.endsWith("</div></div>\r\n"));

    control<QPushButton>(QStringLiteral("btntiqu"))->click();
    const std::string code = runCombinedCodeCommand(settings, markup);
    QVERIFY(form_->design().codeBuffer() == code);

    control<QPushButton>(QStringLiteral("btnchazhaolan"))->click();
    QCOMPARE(services_->copied.size(), 2);
    QVERIFY(services_->copied[0].toStdString() == code);
    QVERIFY(services_->copied[1].toStdString() == markup);
    QCOMPARE(services_->messages.size(), std::size_t(2));
    for (const FakePlatformServices::Message &box : services_->messages)
        QCOMPARE(box.kind, MessageKind::Information);
}

// ---------------------------------------------------------------------------

void WindowExtremeTest::inputsPassThroughWhole_data()
{
    QTest::addColumn<Fields>("fields");

    // Every setting that no command reads as an integer.
    const std::set<std::string_view> integers = {"edtwenbenkuan", "edtanniukuan", "cbbxiankuan",
                                                 "edtwenbentukuan", "edtzidingyigao",
                                                 "edtdingbianju", "edtyoubianju", "edtgaodu"};
    // A megabyte without a word boundary in each, but in the custom code, whose
    // field wraps its lines on screen: Qt wraps such a run in time that grows
    // with the square of its length (commandCostAtOneAndTenTimesTheInput shows
    // it), about 80 s for a megabyte. There the megabyte is one line of words.
    Fields everyText;
    for (const SettingInfo &field : kSettings) {
        const QString name = QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
        if (name == QStringLiteral("mmozidingyi"))
            everyText.append({name, QStringLiteral("<i>xxxxxxx</i> ").repeated(66'667) + QStringLiteral("终😀")});
        else if (!integers.contains(field.name))
            everyText.append({name, name + QString(1'000'000, u'x') + QStringLiteral("终😀")});
    }
    QTest::newRow("1 MB in every text setting") << everyText;

    const QString nul(1, QChar(0));
    QTest::newRow("NUL, control and astral characters") << Fields{
        {QStringLiteral("edtdizhi"), QStringLiteral("https://😀") + nul + QStringLiteral("\x01.taobao.com")},
        {QStringLiteral("edtguanjianzi"), QStringLiteral("a") + nul + QStringLiteral("b\x01\x1f\x7f😀\t")},
        {QStringLiteral("edtreci"), QStringLiteral("😀|\x7f|\"x") + nul + QStringLiteral("y\"|𠀀\x1b") + nul},
        {QStringLiteral("edtanniuwenzi"), QStringLiteral("搜\x1b[0m😀") + nul},
        {QStringLiteral("edtrecise"), nul + QStringLiteral("\x08#000")},
        {QStringLiteral("mmozidingyi"),
         QStringLiteral("<p>") + nul + QStringLiteral("</p>\x0b\x0c\x1f\t😀\r\n𝄞\x7f\r\n")},
    };
}

void WindowExtremeTest::inputsPassThroughWhole()
{
    QFETCH(Fields, fields);

    for (const auto &[name, text] : fields) {
        const qint64 took = setField(name, text);
        if (took >= 100)
            qInfo("setting %lld characters into %s took %lld ms of the window's thread", qlonglong(text.size()),
                  qPrintable(name), took);
    }
    // The fields give back exactly what was put into them.
    TSearchBoxSettings read = form_->readSettings();
    for (const auto &[name, text] : fields)
        QVERIFY2(*settingByName(read, name.toStdString()) == text.toStdString(), qPrintable(name));

    verifyCommands(read);
}

// ---------------------------------------------------------------------------

void WindowExtremeTest::commandCostAtOneAndTenTimesTheInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("once");
    QTest::addColumn<QString>("tenTimes");

    // About 1 MB and 10 MB of UTF-8.
    QTest::newRow("custom code") << QStringLiteral("mmozidingyi") << customCode(25'000)
                                 << customCode(250'000);
    QTest::newRow("hot words") << QStringLiteral("edtreci") << hotWords(10'000)
                               << hotWords(100'000);
    // Runs without a word boundary: the address goes into the markup, a
    // picture inlined as data into the custom code.
    const auto longAddress = [](int characters) {
        return QStringLiteral("http://%1.taobao.com").arg(QString(characters, u'a'));
    };
    QTest::newRow("address without a word boundary")
        << QStringLiteral("edtdizhi") << longAddress(20'000) << longAddress(200'000);
    const auto inlinePicture = [](int characters) {
        return QStringLiteral("<img src=\"data:image/png;base64,%1\">\r\n")
            .arg(QString(characters, u'A'));
    };
    QTest::newRow("custom code without a word boundary")
        << QStringLiteral("mmozidingyi") << inlinePicture(20'000) << inlinePicture(200'000);
}

void WindowExtremeTest::commandCostAtOneAndTenTimesTheInput()
{
    QFETCH(QString, field);
    QFETCH(QString, once);
    QFETCH(QString, tenTimes);

    qint64 previewTimes[2] = {};
    qint64 combinedTimes[2] = {};
    int scale = 0;
    for (const QString &text : {once, tenTimes}) {
        services_->messages.clear();
        const qint64 setting = setField(field, text);
        TSearchBoxSettings typed;
        *settingByName(typed, field.toStdString()) = text.toStdString();
        QVERIFY(form_->readSettings() == typed);

        // The least of three, so that a first run's warming up counts less.
        qint64 preview = std::numeric_limits<qint64>::max();
        qint64 combined = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            preview = std::min(preview, millisecondsOf([&] { control<QPushButton>(QStringLiteral("btntiaoshi"))->click(); }));
            QVERIFY(services_->messages.empty());
            combined = std::min(combined, millisecondsOf([&] { control<QPushButton>(QStringLiteral("btntiqu"))->click(); }));
            services_->messages.clear();
        }
        const qint64 copy = millisecondsOf([&] { control<QPushButton>(QStringLiteral("btnchazhaolan"))->click(); });
        qInfo("%s, %lld characters, the window thread's processor time: setting the field "
              "%lld ms, preview %lld ms, combined code %lld ms, copy %lld ms",
              scale == 0 ? "1x" : "10x", qlonglong(text.size()), setting, preview, combined, copy);
        previewTimes[scale] = preview;
        combinedTimes[scale++] = combined;

        verifyCommands(form_->readSettings());
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("at 10x the input: preview %.1fx the time, combined code %.1fx",
          double(previewTimes[1]) / double(std::max<qint64>(previewTimes[0], 1)),
          double(combinedTimes[1]) / double(std::max<qint64>(combinedTimes[0], 1)));
    // Linear cost makes it about 10x; only a far steeper growth fails. Below
    // 10 ms a figure is mostly measuring noise.
    for (const qint64 *times : {previewTimes, combinedTimes}) {
        QVERIFY2(times[1] < 40 * std::max<qint64>(times[0], 10),
                 qPrintable(QStringLiteral("%1 ms at 1x, %2 ms at 10x").arg(times[0]).arg(times[1])));
    }
}

QTEST_MAIN(WindowExtremeTest)
#include "window_extreme_test.moc"
