// SPDX-License-Identifier: MIT
// One long line in the custom-code field (minified HTML pasted whole): the
// paste and the preview of a megabyte each take well under a second on a quiet
// machine, and ten times the line costs about ten times the time, not a
// hundred. The checks count the window thread's processor time, so a busy
// machine does not fail them; wrapping the line in quadratic time took over a
// minute for a megabyte.

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "generator/generator.h"
#include "tests/support/thread_time.h"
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

struct Cost {
    qint64 wall = 0;   // milliseconds on the clock
    qint64 thread = 0; // milliseconds the window's thread worked
};

template <typename Action>
Cost costOf(Action action)
{
    // The window's thread's processor time is what keeps the window from
    // answering, whatever else the machine is busy with.
    QElapsedTimer timer;
    timer.start();
    const qint64 thread = chazhaolan::test::threadMillisecondsOf(action);
    return {timer.elapsed(), thread};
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
    auto *previewButton = form_->findChild<QPushButton *>(QStringLiteral("btntiaoshi"));
    Cost paste[2];
    Cost preview[2];
    for (int scale = 0; scale < 2; ++scale) {
        const QString line = minifiedLine(scale == 0 ? 1'000'000 : 10'000'000);
        QApplication::clipboard()->setText(line);
        customCode->clear();
        customCode->setFocus();
        paste[scale] = costOf([&] {
            QTest::keySequence(customCode, QKeySequence::Paste);
            QApplication::processEvents(); // the layout of the pasted line
        });
        QCOMPARE(customCode->document()->characterCount() - 1, line.size());
        preview[scale] = costOf([&] { previewButton->click(); });
        QVERIFY(services_->messages.empty());
        qInfo("%s, %lld characters in one line: paste %lld ms (window's thread %lld ms), "
              "preview %lld ms (window's thread %lld ms)",
              scale == 0 ? "1x" : "10x", qlonglong(line.size()), paste[scale].wall,
              paste[scale].thread, preview[scale].wall, preview[scale].thread);
    }
    QVERIFY2(paste[0].thread < 2000, "pasting a 1 MB line kept the window busy for 2 s or more");
    QVERIFY2(preview[0].thread < 2000, "the preview of a 1 MB line kept the window busy for 2 s or more");
    // Linear, with room for measuring noise: ten times the text, at most
    // thirty times the work (quadratic wrapping would be a hundred times).
    QVERIFY(paste[1].thread <= 30 * std::max<qint64>(paste[0].thread, 20));
    QVERIFY(preview[1].thread <= 30 * std::max<qint64>(preview[0].thread, 20));
}

QTEST_MAIN(LongLineTest)
#include "long_line_test.moc"
