// SPDX-License-Identifier: MIT
#include <random>

#include <gtest/gtest.h>

#include "core/design_core.h"
#include "core/field_text.h"
#include "core/field_units.h"
#include "generator/design_file.h"

namespace chazhaolan::core {
namespace {

const std::size_t kKeyword = settingIndex("edtguanjianzi");
const std::size_t kCode = settingIndex("mmozidingyi");
const std::size_t kRight = settingIndex("edtyoubianju");

// A field's text as the fronts' fields hold it: UTF-16, each line break one
// LF. Written here on its own, to check the core's units against.
std::u16string shown(std::string_view utf8)
{
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (point == '\r' && i < utf8.size() && utf8[i] == '\n')
            continue;
        if (point > 0xFFFF) {
            text += char16_t(0xD800 + ((point - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            text += char16_t(point);
        }
    }
    return text;
}

std::string utf8Of(std::u16string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < text.size())
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (point < 0x80) {
            bytes += char(point);
        } else if (point < 0x800) {
            bytes += char(0xC0 | (point >> 6));
            bytes += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            bytes += char(0xE0 | (point >> 12));
            bytes += char(0x80 | ((point >> 6) & 0x3F));
            bytes += char(0x80 | (point & 0x3F));
        } else {
            bytes += char(0xF0 | (point >> 18));
            bytes += char(0x80 | ((point >> 12) & 0x3F));
            bytes += char(0x80 | ((point >> 6) & 0x3F));
            bytes += char(0x80 | (point & 0x3F));
        }
    }
    return bytes;
}

// `text` (as a field shows it) with `splice` in it, its inserted text taken
// as the field counts it.
std::u16string spliced(std::u16string text, const TextSplice &splice)
{
    const std::size_t removed = std::min(splice.removed, text.size() - std::min(splice.at, text.size()));
    return text.replace(splice.at, removed, shown(splice.inserted));
}

// The field's text by the whole-text rule: its rule over the whole text
// the field shows with the splice in it.
std::string byWholeText(std::size_t field, const std::string &before, const TextSplice &splice)
{
    return fieldText(field, utf8Of(spliced(shown(before), splice)));
}

// The field's change in `changes`; null when it has none.
const FieldChange *changeOf(const std::vector<FieldChange> &changes, std::size_t field)
{
    for (const FieldChange &change : changes) {
        if (change.field == field)
            return &change;
    }
    return nullptr;
}

// The field `field` of `core` holds `text` from now on, unchanged: opened so.
void hold(DesignCore &core, std::size_t field, const std::string &text)
{
    TSearchBoxSettings settings;
    settings.*kSettings[field].member = text;
    ASSERT_EQ(core.open().kind, Request::Kind::ChooseFileToOpen);
    ASSERT_EQ(core.fileChosen("/d/a.json", "a.json").kind, Request::Kind::ReadFile);
    ASSERT_EQ(core.fileRead(designFileText(settings)).kind, Request::Kind::Done);
}

struct Case {
    const char *what;
    std::size_t field;
    std::string before;
    TextSplice splice;
    // The splice is refused: nothing changes.
    bool refused = false;
};

// Each splice gives the bytes of the whole-text rule; its record's splice
// turns the field's text before into its text after, and `show` turns what
// the field shows with the edit in it into the design's text.
TEST(DesignEdits, SplicesGiveTheBytesOfTheWholeTextRule)
{
    const std::string lines = "<div>\r\n  甲乙\r\n</div>\r\n";
    const Case cases[] = {
        {"ASCII in the middle", kKeyword, "abcdef", {2, 1, "XY"}},
        {"a key at the end", kKeyword, "abc", {3, 0, "d"}},
        {"a deletion", kKeyword, "abcdef", {1, 4, ""}},
        {"CJK", kKeyword, "精选好物", {2, 1, "新品"}},
        {"CJK replaced by a character sharing its first bytes", kKeyword, "夏季", {0, 1, "复"}},
        {"after an emoji (two units)", kKeyword, "a😀b", {3, 1, "c"}},
        {"an emoji removed", kKeyword, "a😀b", {1, 2, ""}},
        {"an emoji typed", kKeyword, "ab", {1, 0, "🎉"}},
        {"inside an emoji", kKeyword, "a😀b", {2, 0, "x"}, true},
        {"a line break removed from the code", kCode, lines, {5, 1, ""}},
        {"lines typed into the code", kCode, lines, {6, 0, "x\ny\r\nz\rw"}},
        {"the code's paragraph separator", kCode, lines, {0, 0, "p\xE2\x80\xA9q"}},
        {"a lone CR typed", kCode, lines, {2, 0, "\r"}},
        {"the code's last line break", kCode, lines, {13, 1, "尾"}},
        {"lines pasted into a one-line field", kKeyword, "前后", {1, 0, "甲\n乙\n丙"}},
        {"lines pasted over part of a one-line field", kKeyword, "abcdef", {1, 2, "X\r\nY"}},
        {"a pasted line break alone", kKeyword, "abc", {0, 0, "\n"}},
        {"the same text again", kKeyword, "abc", {0, 3, "abc"}},
        {"beyond the end", kKeyword, "abc", {4, 0, "x"}, true},
        {"removing beyond the end", kCode, lines, {10, 10, ""}, true},
        {"a length that runs over", kKeyword, "abc", {1, TextSplice::kToTheEnd, ""}, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        DesignCore core;
        hold(core, each.field, each.before);
        ASSERT_EQ(core.text(each.field), fieldText(each.field, each.before));
        const std::string before = core.text(each.field);
        const Changes changes = core.edit(each.field, each.splice, 0);
        const std::string &after = core.text(each.field);
        // What the field shows with the edit in it, and after the record.
        std::u16string field = each.refused ? u"?" : spliced(shown(before), each.splice);
        for (const FieldChange &show : changes.show) {
            ASSERT_EQ(show.field, each.field);
            field = spliced(field, show.splice);
        }
        // The same text, its line breaks in whatever form the field was given them.
        EXPECT_EQ(field.size(), shown(after).size());
        EXPECT_EQ(fieldText(each.field, utf8Of(field)), after);
        if (each.refused) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(changes.fields.empty());
            ASSERT_EQ(changes.show.size(), 1u);
            EXPECT_EQ(changes.show[0].splice.removed, TextSplice::kToTheEnd);
            continue;
        }
        EXPECT_EQ(after, byWholeText(each.field, before, each.splice));
        const FieldChange *change = changeOf(changes.fields, each.field);
        ASSERT_EQ(change != nullptr, after != before);
        if (change) {
            EXPECT_EQ(utf8Of(spliced(shown(before), change->splice)), withLineFeeds(after));
        }
        EXPECT_EQ(core.modified(), after != before);
    }
}

// Random splices in a text of CJK, emoji, ASCII and line breaks, in a
// one-line field and in the code: each gives the whole-text rule's bytes,
// its record turns the text before into the text after, and undoing every
// step gives back the start.
TEST(DesignEdits, RandomSplicesFollowTheWholeTextRule)
{
    std::mt19937 random(34);
    const std::u16string pieces[] = {u"a", u"Z", u"甲", u"乙", u"\U0001F600", u"\n", u"\r\n", u"\r", u" "};
    const auto piecesOf = [&](std::size_t count) {
        std::u16string text;
        while (count-- > 0)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    for (const std::size_t field : {kKeyword, kCode}) {
        DesignCore core;
        const std::string start = core.text(field);
        std::int64_t now = 0;
        for (int edit = 0; edit < 400; ++edit) {
            const std::u16string before = shown(core.text(field));
            const std::string beforeBytes = core.text(field);
            std::size_t at = random() % (before.size() + 1);
            // Never inside a surrogate pair: a front's field puts no place there.
            if (at > 0 && at < before.size() && (before[at] & 0xFC00) == 0xDC00)
                --at;
            std::size_t removed = std::min<std::size_t>(random() % 4, before.size() - at);
            if (at + removed < before.size() && (before[at + removed] & 0xFC00) == 0xDC00)
                ++removed;
            const TextSplice splice{at, removed, utf8Of(piecesOf(random() % 4))};
            now += random() % 4 == 0 ? 3000 : 50;
            // Every third edit told as the whole text, as a front without
            // splices tells it.
            const Changes changes = edit % 3 == 0 ? core.edit(field, utf8Of(spliced(before, splice)), now)
                                                  : core.edit(field, splice, now);
            ASSERT_EQ(core.text(field), byWholeText(field, beforeBytes, splice)) << "edit " << edit;
            const FieldChange *change = changeOf(changes.fields, field);
            ASSERT_EQ(change != nullptr, core.text(field) != beforeBytes);
            if (change) {
                ASSERT_EQ(utf8Of(spliced(before, change->splice)), withLineFeeds(core.text(field)));
                std::string bytes = beforeBytes;
                bytes.replace(change->bytesAt, change->bytesRemoved, fieldText(field, change->splice.inserted));
                ASSERT_EQ(bytes, core.text(field));
            }
        }
        while (core.canUndo()) {
            const std::string before = core.text(field);
            const Changes changes = core.undo();
            // A burst that typed and took back the same is a step that changes nothing.
            const FieldChange *change = changeOf(changes.fields, field);
            ASSERT_EQ(change != nullptr, core.text(field) != before);
            if (change) {
                EXPECT_EQ(utf8Of(spliced(shown(before), change->splice)), withLineFeeds(core.text(field)));
            }
            EXPECT_EQ(changes.show.size(), change ? 1u : 0u);
        }
        EXPECT_EQ(core.text(field), start);
        EXPECT_FALSE(core.modified());
    }
}

// Typing at the end of a megabyte of code, then at its start, then at the
// end again: each key lands where it was typed.
TEST(DesignEdits, KeysLandWhereTypedInAMegabyteOfCode)
{
    std::string code;
    while (code.size() < (1u << 20))
        code += "<p>夏季新品 😀</p>\r\n";
    DesignCore core;
    hold(core, kCode, code);
    const std::size_t units = shown(code).size();
    std::u16string expected = shown(code);
    const std::size_t opened = core.historyBytes();
    const auto type = [&](std::size_t at, const std::string &text, std::int64_t now) {
        core.edit(kCode, {at, 0, text}, now);
        expected.insert(at, shown(text));
    };
    // Each a step of its own (a pause between them): a burst's step spans
    // what it typed, and from end to start that would be the code.
    type(units, "尾", 0);
    type(units + 1, "巴", 10);
    type(0, "头", 5000);
    type(1, "\n", 5010);
    type(units / 2, "中", 10000);
    type(expected.size(), "末", 15000);
    core.edit(kCode, {expected.size() - 2, 1, ""}, 20000);
    expected.erase(expected.size() - 2, 1);
    EXPECT_TRUE(core.text(kCode) == codeText(utf8Of(expected)));
    // The steps keep the keys, not the code.
    EXPECT_LT(core.historyBytes() - opened, std::size_t(4096));
    for (int step = 0; step < 5; ++step)
        core.undo();
    EXPECT_TRUE(core.text(kCode) == code);
}

// The records of undo, redo, a replacement and a move of the box.
TEST(DesignEdits, EveryCallThatChangesTheDesignSaysWhat)
{
    DesignCore core;
    const std::string keyword = core.text(kKeyword);
    core.edit(kKeyword, {0, 0, "新"}, 0);
    Changes undone = core.undo();
    ASSERT_EQ(undone.fields.size(), 1u);
    EXPECT_EQ(undone.fields[0].field, kKeyword);
    EXPECT_EQ(undone.fields[0].splice.at, 0u);
    EXPECT_EQ(undone.fields[0].splice.removed, 1u);
    EXPECT_EQ(undone.fields[0].splice.inserted, "");
    EXPECT_EQ(undone.show.size(), 1u);
    Changes redone = core.redo();
    ASSERT_EQ(redone.fields.size(), 1u);
    EXPECT_EQ(redone.fields[0].splice.inserted, "新");
    EXPECT_FALSE(core.undo().replaced);

    // A move changes the margins alone; a move that moves nothing, nothing.
    const Changes moved = core.moveBox(5, -3, 100);
    ASSERT_EQ(moved.fields.size(), 2u);
    EXPECT_EQ(moved.fields[0].field, kRight);
    EXPECT_EQ(moved.show.size(), 2u);
    EXPECT_TRUE(core.moveBox(0, 0, 200).empty());
    EXPECT_TRUE(core.moveBox(0.5, 0, 200).empty());

    // 模板 replaces the design: every field that differs, the title, the paint.
    const Changes picked = core.pickColour(settingIndex("edtsexi"), "#FF0000", 300);
    EXPECT_EQ(picked.paint, std::vector<std::size_t>{settingIndex("edtsexi")});
    ASSERT_EQ(picked.show.size(), 1u);
    ASSERT_EQ(core.openReadyMade(0).kind, Request::Kind::Ask);
    const Request done = core.answer(Answer::Discard);
    ASSERT_EQ(done.kind, Request::Kind::Done);
    EXPECT_TRUE(done.changes.replaced);
    EXPECT_TRUE(done.changes.title);
    EXPECT_TRUE(done.changes.held);
    EXPECT_FALSE(done.changes.fields.empty());
    EXPECT_EQ(done.changes.fields.size(), done.changes.show.size());
    EXPECT_EQ(done.changes.paint, std::vector<std::size_t>{settingIndex("edtsexi")});
    for (std::size_t i = 1; i < done.changes.fields.size(); ++i)
        EXPECT_LT(done.changes.fields[i - 1].field, done.changes.fields[i].field);

    // Typing that makes the design unchanged again changes the title back.
    const std::string name = core.text(kKeyword);
    EXPECT_TRUE(core.edit(kKeyword, {0, 0, "x"}, 5000).title);
    const Changes back = core.edit(kKeyword, {0, 1, ""}, 5100);
    EXPECT_TRUE(back.title);
    EXPECT_TRUE(back.held);
    EXPECT_FALSE(core.modified());
}

// While a command waits, an edit changes nothing and the field is shown the
// design again, the edit taken out.
TEST(DesignEdits, AnEditWhileBusyIsTakenOutOfItsField)
{
    DesignCore core;
    hold(core, kCode, "甲\r\n乙");
    ASSERT_EQ(core.open().kind, Request::Kind::ChooseFileToOpen);
    const TextSplice splice{1, 2, "丙\n丁"};
    const Changes changes = core.edit(kCode, splice, 0);
    EXPECT_EQ(core.text(kCode), "甲\r\n乙");
    EXPECT_TRUE(changes.fields.empty());
    ASSERT_EQ(changes.show.size(), 1u);
    EXPECT_EQ(utf8Of(spliced(spliced(u"甲\n乙", splice), changes.show[0].splice)), "甲\n乙");
    const Changes whole = core.edit(kKeyword, std::string_view("别的"), 0);
    ASSERT_EQ(whole.show.size(), 1u);
    EXPECT_EQ(utf8Of(spliced(u"别的", whole.show[0].splice)), core.text(kKeyword));
}

// Every setting's default is what its field holds: the splices' rule
// starts from texts the field's rule keeps as they are.
TEST(DesignEdits, DefaultsAreAsTheFieldsHoldThem)
{
    EXPECT_EQ(asFieldsHoldThem(TSearchBoxSettings()), TSearchBoxSettings());
}

} // namespace
} // namespace chazhaolan::core
