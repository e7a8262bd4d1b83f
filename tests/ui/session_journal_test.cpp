// SPDX-License-Identifier: MIT
// The kept session's journal: a run's file read back with the changes
// appended after it was written. Whatever the journal holds (a line cut
// short, a line that is not one, a journal left from before the file was
// written again, a journal without the file), reading gives the file's
// design with each whole change that follows it, never less than the file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/design_core.h"
#include "core/field_text.h"
#include "tests/support/qt_files.h"
#include "ui/design_io.h"
#include "ui/last_session.h"
#include "ui/session_journal.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::writeFileBytes;

// A design as a run holds it through four changes: typing in a field, in
// the custom code, then another design's file.
std::vector<core::KeptSession> states()
{
    core::KeptSession start;
    start.settings.edtguanjianzi = "连衣裙";
    start.settings.mmozidingyi.assign(100'000, 'x');
    start.settings.mmozidingyi += "\r\n<div>第二行</div>";
    start.name = "店";
    start.file = "/home/店主/店.chazhaolan.json";
    start.fileStamp = "abc";

    core::KeptSession typed = start;
    typed.settings.edtguanjianzi = "连衣裙新";
    typed.modified = true;
    core::KeptSession code = typed;
    code.settings.mmozidingyi.insert(50'000, "字\r\n");
    core::KeptSession other = code;
    other.name = "新稿";
    other.file = "/home/店主/新稿.chazhaolan.json";
    other.fileStamp = "def";
    other.modified = false;
    return {start, typed, code, other};
}

QByteArray linesBetween(const std::vector<core::KeptSession> &states, std::size_t from, std::size_t to)
{
    QByteArray lines;
    for (std::size_t i = from; i < to; ++i)
        lines += journalLine(states[i], states[i + 1]);
    return lines;
}

bool sameSession(const core::KeptSession &a, const core::KeptSession &b)
{
    return a.settings == b.settings && a.name == b.name && a.file == b.file && a.fileStamp == b.fileStamp &&
           a.modified == b.modified;
}

} // namespace

class SessionJournalTest : public QObject {
    Q_OBJECT

private slots:
    void splicesKeepWholeCharacters_data();
    void splicesKeepWholeCharacters();
    void readWithJournal_data();
    void readWithJournal();
    void journalAloneAfterTheFileWentIsNoSession();
};

void SessionJournalTest::splicesKeepWholeCharacters_data()
{
    // Texts before and after one change of the custom code; characters that
    // share their first bytes (子 and 字), line breaks, all and nothing.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("a character for another sharing its first bytes") << QStringLiteral("子") << QStringLiteral("字");
    QTest::newRow("the same, inside a text") << QStringLiteral("a子b") << QStringLiteral("a字b");
    QTest::newRow("typed after characters sharing bytes") << QStringLiteral("字字") << QStringLiteral("字子字");
    QTest::newRow("from nothing") << QString() << QStringLiteral("全新\r\n的");
    QTest::newRow("to nothing") << QStringLiteral("删掉") << QString();
    QTest::newRow("a line break in the middle") << QStringLiteral("一行\r\n二行") << QStringLiteral("一行\r\n\r\n二行");
    QTest::newRow("quotes and a backslash") << QStringLiteral("a") << QStringLiteral("a\"\\\t</b>");
}

void SessionJournalTest::splicesKeepWholeCharacters()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    core::KeptSession was;
    was.settings.mmozidingyi = before.toStdString();
    core::KeptSession now = was;
    now.settings.mmozidingyi = after.toStdString();
    now.modified = true;

    const QByteArray line = journalLine(was, now);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    core::KeptSession replayed = was;
    QCOMPARE(replayJournal(replayed, 0, journalHeader(0) + line), 1);
    QVERIFY(sameSession(replayed, now));
    // Nothing changed, nothing to write.
    QVERIFY(journalLine(now, now).isEmpty());

    // Typed: the same line, and the journal's design is the new one.
    core::KeptSession typed = was;
    QCOMPARE(typingLine(typed, core::settingIndex("mmozidingyi"), now.settings.mmozidingyi, true), line);
    QVERIFY(sameSession(typed, now));
    QVERIFY(typingLine(typed, core::settingIndex("mmozidingyi"), now.settings.mmozidingyi, true).isEmpty());

    // Typed, as the design core's record of the key says: the same line.
    const std::size_t code = core::settingIndex("mmozidingyi");
    core::DesignCore design;
    design.changeAsOneStep({{code, was.settings.mmozidingyi}});
    const core::Changes changes = design.edit(code, std::string_view(now.settings.mmozidingyi), 5000);
    if (before != after) {
        QCOMPARE(changes.fields.size(), std::size_t(1));
        core::KeptSession recorded = was;
        QCOMPARE(typingLine(recorded, changes.fields.front(), now.settings.mmozidingyi, true), line);
        QVERIFY(sameSession(recorded, now));
    }
}

void SessionJournalTest::readWithJournal_data()
{
    // The run's file (the state it holds and its count of writes; none:
    // no file), the journal beside it (none: no journal), and the state read.
    QTest::addColumn<int>("fileState"); // -1: no file
    QTest::addColumn<int>("written");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("journalFile");

    const auto s = states();
    const QByteArray all = journalHeader(1) + linesBetween(s, 0, 3);
    QTest::newRow("file alone") << 0 << 1 << QByteArray() << 0 << false;
    QTest::newRow("file of an earlier version alone") << 0 << 0 << QByteArray() << 0 << false;
    QTest::newRow("every change replayed") << 0 << 1 << all << 3 << true;
    QTest::newRow("last line cut short") << 0 << 1 << all.chopped(1) << 2 << true;
    QTest::newRow("last line cut in half") << 0 << 1 << all.left(all.size() - 20) << 2 << true;
    QTest::newRow("header alone") << 0 << 1 << journalHeader(1) << 0 << true;
    QTest::newRow("header cut short") << 0 << 1 << journalHeader(1).chopped(1) << 0 << true;
    QTest::newRow("empty journal") << 0 << 1 << QByteArray() << 0 << true;
    QTest::newRow("journal without the file")
        << -1 << 0 << journalHeader(0) + journalLine(core::KeptSession(), s[0]) + linesBetween(s, 0, 1) << 1 << true;
    // The run wrote the file again and ended before the journal went: the
    // changes are in the file once, not twice.
    QTest::newRow("file newer than its journal")
        << 2 << 2 << journalHeader(1) + linesBetween(s, 0, 2) << 2 << true;
    QTest::newRow("file of an earlier version, journal of a later write")
        << 0 << 0 << journalHeader(1) + linesBetween(s, 0, 2) << 0 << true;
    QTest::newRow("a line that is not JSON, in the middle")
        << 0 << 1 << journalHeader(1) + linesBetween(s, 0, 1) + "{\"splices\":[\n" + linesBetween(s, 1, 3) << 1
        << true;
    QTest::newRow("a splice outside its field")
        << 0 << 1
        << journalHeader(1) + linesBetween(s, 0, 1) +
               "{\"splices\":[{\"field\":\"edtguanjianzi\",\"at\":99,\"removed\":0,\"inserted\":\"x\"}]}\n" +
               linesBetween(s, 1, 3)
        << 1 << true;
    QTest::newRow("a splice inside a character")
        << 0 << 1
        << journalHeader(1) + "{\"splices\":[{\"field\":\"edtguanjianzi\",\"at\":1,\"removed\":0,\"inserted\":\"x\"}]}\n"
        << 0 << true;
    QTest::newRow("an unknown field")
        << 0 << 1
        << journalHeader(1) + "{\"splices\":[{\"field\":\"edtnothing\",\"at\":0,\"removed\":0,\"inserted\":\"x\"}]}\n"
        << 0 << true;
    QTest::newRow("a name that is not text")
        << 0 << 1 << journalHeader(1) + linesBetween(s, 0, 1) + "{\"designName\":3}\n" << 1 << true;
    QTest::newRow("bytes that are no journal") << 0 << 1 << QByteArray("\xff\xfe\n\x00\x01\n", 6) << 0 << true;
}

void SessionJournalTest::readWithJournal()
{
    QFETCH(int, fileState);
    QFETCH(int, written);
    QFETCH(QByteArray, journal);
    QFETCH(int, expected);
    QFETCH(bool, journalFile);

    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("20250101-101010000-1-1.json"));
    const auto s = states();
    if (fileState >= 0)
        QVERIFY(writeFileBytes(file, LastSession::fileText(s[std::size_t(fileState)], std::uint64_t(written))));
    if (journalFile)
        QVERIFY(writeFileBytes(LastSession::journalPath(file), journal));

    const core::KeptSession read = LastSession::read(file);
    QVERIFY2(sameSession(read, s[std::size_t(expected)]),
             qPrintable(QString::fromStdString(read.settings.edtguanjianzi + " " + read.name)));
}

void SessionJournalTest::journalAloneAfterTheFileWentIsNoSession()
{
    // A journal that follows a write of a file that is gone holds changes of
    // a design no longer there: the file is named as unreadable.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("20250101-101010000-1-1.json"));
    const auto s = states();
    QVERIFY(writeFileBytes(LastSession::journalPath(file), journalHeader(1) + linesBetween(s, 0, 3)));
    QVERIFY_THROWS_EXCEPTION(DesignProblem, LastSession::read(file));
}

QTEST_MAIN(SessionJournalTest)
#include "session_journal_test.moc"
