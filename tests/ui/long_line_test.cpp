// One long line in the custom-code field (minified HTML pasted whole): the
// paste and the preview of a megabyte each take well under a second on a quiet
// machine, and ten times the line costs about ten times the time, not a
// hundred. The limits leave room for a busy machine; wrapping the line in
// quadratic time took over a minute for a megabyte.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "generator/generator.h"
#include "tests/ui/window_fixture.h"

using namespace chazhaolan;

namespace {

// Minified HTML: tags and words without a single line break.
QString minifiedLine(qsizetype size)
{
    const QString piece = QStringLiteral("<div class=\"item\"><a href=\"/item.htm?id=1\">连衣裙</a></div>");
    QString line;
    line.reserve(size + piece.size());
    while (line.size() < size)
        line += piece;
    return line;
}

template <typename Action>
qint64 millisecondsOf(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.elapsed();
}

} // namespace

class LongLineTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startTestProgram(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void longLineStaysResponsive();
};

void LongLineTest::longLineStaysResponsive()
{
    auto *customCode = form_->findChild<QPlainTextEdit *>(QStringLiteral("mmozidingyi"));
    auto *preview = form_->findChild<QPushButton *>(QStringLiteral("btntiaoshi"));
    qint64 pasteTimes[2] = {};
    qint64 previewTimes[2] = {};
    for (int scale = 0; scale < 2; ++scale) {
        const QString line = minifiedLine(scale == 0 ? 1'000'000 : 10'000'000);
        QApplication::clipboard()->setText(line);
        customCode->clear();
        customCode->setFocus();
        pasteTimes[scale] = millisecondsOf([&] {
            QTest::keySequence(customCode, QKeySequence::Paste);
            QApplication::processEvents(); // the layout of the pasted line
        });
        QCOMPARE(customCode->document()->characterCount() - 1, line.size());
        previewTimes[scale] = millisecondsOf([&] { preview->click(); });
        QVERIFY(services_->messages.empty());
        qInfo("%s, %lld characters in one line: paste %lld ms, preview %lld ms",
              scale == 0 ? "1x" : "10x", qlonglong(line.size()), pasteTimes[scale], previewTimes[scale]);
    }
    QVERIFY2(pasteTimes[0] < 5000, "pasting a 1 MB line took five seconds or more");
    QVERIFY2(previewTimes[0] < 5000, "the preview of a 1 MB line took five seconds or more");
    // Linear, with room for a busy machine: ten times the text, at most
    // thirty times the time (quadratic wrapping would be a hundred times).
    QVERIFY(pasteTimes[1] <= 30 * std::max<qint64>(pasteTimes[0], 20));
    QVERIFY(previewTimes[1] <= 30 * std::max<qint64>(previewTimes[0], 20));
}

QTEST_MAIN(LongLineTest)
#include "long_line_test.moc"
