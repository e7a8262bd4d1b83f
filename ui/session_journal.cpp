// SPDX-License-Identifier: MIT
#include "ui/session_journal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/design_history.h"
#include "core/field_text.h"
#include "generator/settings.h"

namespace chazhaolan {

namespace {

// Leaves the quoting and escaping to QJsonDocument: a"b becomes ["a\"b"], and without its brackets
// "a\"b". A newline in the text comes out as the escape \n, so a value never breaks the rule of
// one change to a line.
QByteArray jsonString(const std::string &text)
{
    // A one-element array's compact text is "[" + the string + "]".
    const QByteArray array =
        QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. In 中 (E4
// B8 AD) the offsets 1 and 2 are inside the character, 0 and 3 are not. The end of the text counts
// as a boundary.
bool insideCharacter(const std::string &text, std::size_t at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The splice that makes `after` of `before`, widened to whole characters
// (the common start and end are found byte by byte, and two characters may
// share their first bytes), so that both texts are valid UTF-8.
core::FieldSplice characterSplice(std::size_t field, const std::string &before, const std::string &after)
{
    // For 中 (E4 B8 AD) changed to 乭 (E4 B9 AD) only the middle byte differs: the start moves back
    // from 1 to 0 and both ends move on from 2 to 3, so three whole bytes replace three.
    const core::FieldSplice bytes = core::spliceBetween(field, before, after);
    std::size_t at = bytes.at;
    while (at > 0 && (insideCharacter(before, at) || insideCharacter(after, at)))
        --at;
    std::size_t endBefore = bytes.at + bytes.removed.size();
    std::size_t endAfter = bytes.at + bytes.inserted.size();
    // What follows is the same in both texts.
    while (insideCharacter(before, endBefore)) {
        ++endBefore;
        ++endAfter;
    }
    return {field, at, before.substr(at, endBefore - at), after.substr(at, endAfter - at)};
}

// A line's splice, checked against the text it applies to.
struct Splice {
    // Chooses the text to change, so that one loop can apply splices to different fields.
    std::string TSearchBoxSettings::*member = nullptr;
    // Places and lengths count UTF-8 bytes of the field as it stands before the line is applied.
    std::size_t at = 0;
    std::size_t removed = 0;
    std::string inserted;
};

std::optional<std::size_t> byteCount(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The range test is written so that NaN fails it as well. A fraction fails on the way back
    // from the integer: 2.5 gives 2, which differs.
    const double number = value.toDouble();
    // Within the texts a kept file can hold, which doubles give exactly.
    if (!(number >= 0 && number <= 1e12) || number != double(std::size_t(number)))
        return std::nullopt;
    return std::size_t(number);
}

// The splices of a line, each against its field in `settings`; nullopt when
// one cannot be applied (an unknown or repeated field, a place outside the
// text or inside a character).
std::optional<std::vector<Splice>> splicesOf(const QJsonValue &value, const TSearchBoxSettings &settings)
{
    // A line without the key changes no field. That is an empty list, kept apart from nullopt,
    // which refuses the line.
    if (value.isUndefined())
        return std::vector<Splice>();
    if (!value.isArray())
        return std::nullopt;
    std::vector<Splice> splices;
    for (const QJsonValue &entry : value.toArray()) {
        // An entry that is not an object gives an empty one here, whose missing values are then
        // refused below.
        const QJsonObject object = entry.toObject();
        const QJsonValue field = object.value(QStringLiteral("field"));
        const QJsonValue inserted = object.value(QStringLiteral("inserted"));
        const std::optional<std::size_t> at = byteCount(object.value(QStringLiteral("at")));
        const std::optional<std::size_t> removed = byteCount(object.value(QStringLiteral("removed")));
        if (!field.isString() || !inserted.isString() || !at || !removed)
            return std::nullopt;
        const std::size_t index = core::settingIndex(field.toString().toStdString());
        if (index >= kSettings.size())
            return std::nullopt;
        Splice splice{kSettings[index].member, *at, *removed, inserted.toString().toStdString()};
        // A second splice of one field would be checked against the old text but applied to the
        // text the first had already shifted.
        for (const Splice &earlier : splices)
            if (earlier.member == splice.member)
                return std::nullopt;
        const std::string &text = settings.*splice.member;
        // The place is tested first, so the subtraction cannot wrap, and no sum of two numbers
        // from the line is needed for the range: in a text of 10 bytes, a splice at 8 may remove
        // at most 2.
        if (splice.at > text.size() || splice.removed > text.size() - splice.at ||
            insideCharacter(text, splice.at) || insideCharacter(text, splice.at + splice.removed))
            return std::nullopt;
        splices.push_back(std::move(splice));
    }
    return splices;
}

// Applies one change's line to `kept` whole; false, changing nothing, when
// it cannot be applied.
bool applyLine(core::KeptSession &kept, QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject change = document.object();
    // Checked against the settings before anything is changed, together with the other values; a
    // refusal must leave the session untouched.
    const std::optional<std::vector<Splice>> splices = splicesOf(change.value(QStringLiteral("splices")), kept.settings);
    const QJsonValue name = change.value(QStringLiteral("designName"));
    const QJsonValue path = change.value(QStringLiteral("designPath"));
    const QJsonValue stamp = change.value(QStringLiteral("designStamp"));
    const QJsonValue modified = change.value(QStringLiteral("modified"));
    // An absent key means that the value did not change. A present one of another type, null
    // included, refuses the whole line.
    const auto textOrAbsent = [](const QJsonValue &value) { return value.isString() || value.isUndefined(); };
    if (!splices || !textOrAbsent(name) || !textOrAbsent(path) || !textOrAbsent(stamp) ||
        !(modified.isBool() || modified.isUndefined()))
        return false;

    // Nothing from here on refuses the line, so it takes effect as a whole.
    for (const Splice &splice : *splices)
        (kept.settings.*splice.member).replace(splice.at, splice.removed, splice.inserted);
    if (name.isString())
        kept.name = name.toString().toStdString();
    if (path.isString())
        kept.file = path.toString().toStdString();
    if (stamp.isString())
        kept.fileStamp = stamp.toString().toStdString();
    if (modified.isBool())
        kept.modified = modified.toBool();
    return true;
}

} // namespace

// For 7 this gives {"follows":7} and a newline. journalFollows() compares these exact bytes, so
// both sides must use this function.
QByteArray journalHeader(std::uint64_t written)
{
    return "{\"follows\":" + QByteArray::number(qulonglong(written)) + "}\n";
}

namespace {

// The splice of the setting at `field` as a line's entry.
QByteArray spliceEntry(const core::FieldSplice &splice)
{
    // The name goes in unescaped, so setting names must need no JSON escapes.
    const std::string_view name = kSettings[splice.field].name;
    // Only the length of the removed text is written, as replay finds the text itself in the
    // session.
    return "{\"field\":\"" + QByteArray(name.data(), qsizetype(name.size())) +
           "\",\"at\":" + QByteArray::number(qulonglong(splice.at)) +
           ",\"removed\":" + QByteArray::number(qulonglong(splice.removed.size())) +
           ",\"inserted\":" + jsonString(splice.inserted) + '}';
}

// One change's line: a JSON object of the entries added, with its newline.
class Line {
public:
    void add(const char *key, const QByteArray &value)
    {
        // The first entry opens the object, later ones follow a comma, and text() closes it. The
        // value must already be JSON.
        text_ += (text_.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + value;
    }
    void addSplices(const QByteArray &splices)
    {
        if (!splices.isEmpty())
            add("splices", '[' + splices + ']');
    }
    void addModified(bool before, bool after)
    {
        if (after != before)
            add("modified", after ? "true" : "false");
    }
    // Empty when nothing was added.
    QByteArray text() const { return text_.isEmpty() ? QByteArray() : text_ + "}\n"; }

private:
    QByteArray text_;
};

} // namespace

// Equal sessions give an empty result, not an empty object. Otherwise only the differences are
// written, and applying the line to `before` leads to `after`.
QByteArray journalLine(const core::KeptSession &before, const core::KeptSession &after)
{
    QByteArray splices;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const std::string &was = before.settings.*kSettings[i].member;
        const std::string &now = after.settings.*kSettings[i].member;
        if (was == now)
            continue;
        if (!splices.isEmpty())
            splices += ',';
        splices += spliceEntry(characterSplice(i, was, now));
    }
    Line line;
    line.addSplices(splices);
    if (after.name != before.name)
        line.add("designName", jsonString(after.name));
    if (after.file != before.file)
        line.add("designPath", jsonString(after.file));
    if (after.fileStamp != before.fileStamp)
        line.add("designStamp", jsonString(after.fileStamp));
    line.addModified(before.modified, after.modified);
    return line.text();
}

// Compares one field and the modified mark, then brings `kept` up to date, so the next call
// measures its splice from the text this line leads to.
QByteArray typingLine(core::KeptSession &kept, std::size_t field, const std::string &text, bool modified)
{
    std::string &was = kept.settings.*kSettings[field].member;
    Line line;
    if (was != text)
        line.addSplices(spliceEntry(characterSplice(field, was, text)));
    line.addModified(kept.modified, modified);
    // Only now, since the splice and the modified entry are made from the old values.
    was = text;
    kept.modified = modified;
    return line.text();
}

// Takes the splice from the change instead of searching both texts for the difference.
QByteArray typingLine(core::KeptSession &kept, const core::FieldChange &change, const std::string &text,
                      bool modified)
{
    std::string &was = kept.settings.*kSettings[change.field].member;
    const std::string inserted = core::fieldText(change.field, change.splice.inserted);
    // With 10 bytes before, 2 removed and 3 inserted, `text` must have 11; otherwise the texts are
    // compared in full. Only lengths are checked, so `change` and `text` must describe the same
    // edit.
    if (change.bytesAt > was.size() || change.bytesRemoved > was.size() - change.bytesAt ||
        was.size() - change.bytesRemoved + inserted.size() != text.size())
        return typingLine(kept, change.field, text, modified);
    Line line;
    // This splice is not widened, so its bounds must lie between characters: splicesOf() refuses
    // any other.
    line.addSplices(
        spliceEntry({change.field, change.bytesAt, was.substr(change.bytesAt, change.bytesRemoved), inserted}));
    line.addModified(kept.modified, modified);
    was.replace(change.bytesAt, change.bytesRemoved, inserted);
    kept.modified = modified;
    return line.text();
}

bool journalFollows(QByteArrayView journal, std::uint64_t written)
{
    // A header cut off before its newline does not count.
    const qsizetype end = journal.indexOf('\n');
    return end >= 0 && journal.first(end + 1) == journalHeader(written);
}

// Returns how many lines were applied and leaves `kept` as the last of them made it. Replay stops
// at the first line that fails, because the places in later lines are measured in the texts that
// earlier ones produce.
int replayJournal(core::KeptSession &kept, std::uint64_t written, QByteArrayView journal)
{
    if (!journalFollows(journal, written))
        return 0;
    int applied = 0;
    qsizetype start = journal.indexOf('\n') + 1;
    for (;;) {
        const qsizetype end = journal.indexOf('\n', start);
        // A line without its newline was being written when the run ended.
        if (end < 0 || !applyLine(kept, journal.sliced(start, end - start)))
            return applied;
        ++applied;
        // After the last complete line this is the journal's end, where no newline is found and
        // the loop returns.
        start = end + 1;
    }
}

} // namespace chazhaolan
