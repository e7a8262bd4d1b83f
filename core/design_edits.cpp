// SPDX-License-Identifier: MIT
// The edits the fronts report to DesignCore, as splices or whole texts, and
// the records of what each call changed.
#include <algorithm>
#include <limits>
#include <utility>

#include "core/design_core.h"
#include "core/field_text.h"

namespace chazhaolan::core {

namespace {

// Whether a character starts at `byte` after the byte `before` (-1: the
// text's start): not a continuation byte, not the LF of a CR LF pair.
bool startsAt(int before, char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80 && !(byte == '\n' && before == '\r');
}

// Widens `splice` (bytes of `before`) until both its ends lie between
// characters of the text before it and of the text after it, so that the
// fronts' units can say where it is.
void cutAtCharacters(const std::string &before, FieldSplice &splice)
{
    // The byte before the splice, and the first byte after it in a text
    // whose splice holds `part` (-1, 0: none).
    const auto previous = [&] { return splice.at > 0 ? int(before[splice.at - 1]) : -1; };
    const auto first = [&](const std::string &part, std::size_t end) {
        return !part.empty() ? part[0] : end < before.size() ? before[end] : 'x';
    };
    while (splice.at > 0) {
        const std::size_t end = splice.at + splice.removed.size();
        if (startsAt(previous(), first(splice.removed, end)) && startsAt(previous(), first(splice.inserted, end)))
            break;
        --splice.at;
        splice.removed.insert(splice.removed.begin(), before[splice.at]);
        splice.inserted.insert(splice.inserted.begin(), before[splice.at]);
    }
    const auto last = [&](const std::string &part) { return !part.empty() ? int(part.back()) : previous(); };
    for (std::size_t end = splice.at + splice.removed.size(); end < before.size(); ++end) {
        if (startsAt(last(splice.removed), before[end]) && startsAt(last(splice.inserted), before[end]))
            break;
        splice.removed += before[end];
        splice.inserted += before[end];
    }
}

// `removed` giving way to `inserted` at byte `at` of `text`, without what
// the two share at either end.
FieldSplice trimmed(std::size_t field, const std::string &text, std::size_t at, std::size_t end, std::string inserted)
{
    const std::string_view removed(text.data() + at, end - at);
    std::size_t head = 0;
    while (head < removed.size() && head < inserted.size() && removed[head] == inserted[head])
        ++head;
    std::size_t tail = 0;
    while (tail < removed.size() - head && tail < inserted.size() - head &&
           removed[removed.size() - 1 - tail] == inserted[inserted.size() - 1 - tail])
        ++tail;
    FieldSplice splice{field, at + head, std::string(removed.substr(head, removed.size() - head - tail)),
                       inserted.substr(head, inserted.size() - head - tail)};
    cutAtCharacters(text, splice);
    return splice;
}

// Whether a line break of two bytes or more (CR LF, U+2028, U+2029) would
// run across the join of `left` and `right`: the multi-line field's rule
// then reads the joined text otherwise than its two parts.
bool breakAcross(std::string_view left, std::string_view right)
{
    const std::size_t keep = std::min<std::size_t>(left.size(), 2);
    std::string window(left.substr(left.size() - keep));
    window += right.substr(0, 2);
    for (std::size_t i = 0; i + 2 <= window.size(); ++i) {
        const std::string_view each = std::string_view(window).substr(i);
        const bool crLf = each.substr(0, 2) == "\r\n";
        const bool separator = each.substr(0, 3) == "\xE2\x80\xA8" || each.substr(0, 3) == "\xE2\x80\xA9";
        if (i < keep && ((crLf && i + 2 > keep) || (separator && i + 3 > keep)))
            return true;
    }
    return false;
}

// The one-line field's or the code's text as its field shows a splice of it.
std::string shownText(std::size_t field, std::string_view text)
{
    return isMultiLine(field) ? withLineFeeds(text) : std::string(text);
}

// The unit at byte `at` of `text` (the start of a character), counted from
// the place `from` near it.
std::size_t unitsAt(std::string_view text, UnitPlace from, std::size_t at)
{
    return at >= from.bytes ? from.units + unitsOf(text.substr(from.bytes, at - from.bytes))
                            : from.units - unitsOf(text.substr(at, from.bytes - at));
}

// The change that makes `after` of `before` in the field, in its units.
FieldChange unitChange(std::size_t field, const std::string &before, const std::string &after)
{
    FieldSplice bytes = spliceBetween(field, before, after);
    cutAtCharacters(before, bytes);
    return {field,
            {unitsOf(std::string_view(before).substr(0, bytes.at)), unitsOf(bytes.removed),
             shownText(field, bytes.inserted)},
            bytes.at,
            bytes.removed.size()};
}

} // namespace

Changes DesignCore::edit(std::size_t field, const TextSplice &splice, std::int64_t nowMs)
{
    if (field >= kSettings.size())
        return take();
    const std::string &now = textOf(settings_, field);
    const std::optional<std::size_t> at = bytesAtUnit(field, splice.at);
    const std::optional<std::size_t> end =
        at && splice.removed <= std::numeric_limits<std::size_t>::max() - splice.at
            ? bytesAt(now, {splice.at, *at}, splice.at + splice.removed)
            : std::nullopt;
    if (!end) {
        // Not a place in the field's text: the field shows the design again.
        changedFields_[field] = true;
        changes_.show.push_back({field, {0, TextSplice::kToTheEnd, shownText(field, now)}});
        return take();
    }
    if (busy()) {
        // A command waits for the user: the field shows the design again.
        changedFields_[field] = true;
        changes_.show.push_back(
            {field, {splice.at, unitsOf(splice.inserted), shownText(field, now.substr(*at, *end - *at))}});
        return take();
    }
    std::string_view given = splice.inserted;
    if (isMultiLine(field)) {
        // A CR typed before a line break makes one break with it, as in the
        // field's own text (where the break is LF).
        if (!given.empty() && given.back() == '\r' && now.compare(*end, 2, "\r\n") == 0)
            given.remove_suffix(1);
        const std::string_view left = std::string_view(now).substr(0, *at);
        const std::string_view right = std::string_view(now).substr(*end);
        if (breakAcross(left, given.empty() ? right : given) || (!given.empty() && breakAcross(given, right))) {
            // A line break made of both sides' bytes: the rule reads it whole.
            typeText(field, codeText(now.substr(0, *at) + std::string(given) + now.substr(*end)), nowMs);
            return take();
        }
        const FieldSplice bytes = trimmed(field, now, *at, *end, codeText(given));
        if (!bytes.removed.empty() || !bytes.inserted.empty())
            commitTyping(bytes, unitsAt(now, {splice.at, *at}, bytes.at), nowMs);
        return take();
    }
    // A one-line field keeps the first line: what follows a line break in
    // the text inserted goes, and so does the rest of the field.
    const std::string_view line = firstLine(given);
    const bool cut = line.size() != given.size();
    if (cut) {
        changedFields_[field] = true;
        const std::size_t rest = *places_[field].units - splice.at - splice.removed;
        changes_.show.push_back({field, {splice.at + unitsOf(line), unitsOf(given.substr(line.size())) + rest, {}}});
    }
    const FieldSplice bytes = trimmed(field, now, *at, cut ? now.size() : *end, std::string(line));
    if (!bytes.removed.empty() || !bytes.inserted.empty())
        commitTyping(bytes, unitsAt(now, {splice.at, *at}, bytes.at), nowMs);
    return take();
}

Changes DesignCore::edit(std::size_t field, std::string_view text, std::int64_t nowMs)
{
    if (field >= kSettings.size())
        return take();
    if (busy()) {
        // A command waits for the user: the field shows the design again.
        changedFields_[field] = true;
        const std::string shown = isMultiLine(field) ? codeText(text) : std::string(text);
        if (shown != textOf(settings_, field))
            changes_.show.push_back(unitChange(field, shown, textOf(settings_, field)));
        return take();
    }
    const std::string held = fieldText(field, text);
    // A one-line field that was given lines shows the first alone; the
    // multi-line field shows its line breaks its own way, whichever the core
    // holds.
    if (!isMultiLine(field) && held != text) {
        changedFields_[field] = true;
        changes_.show.push_back({field, {unitsOf(held), unitsOf(text.substr(held.size())), {}}});
    }
    typeText(field, held, nowMs);
    return take();
}

void DesignCore::typeText(std::size_t field, const std::string &held, std::int64_t nowMs)
{
    const std::string &now = textOf(settings_, field);
    if (held == now)
        return;
    FieldSplice bytes = spliceBetween(field, now, held);
    cutAtCharacters(now, bytes);
    // Counted from the place of the field's last edit when that is nearer
    // than the start: typing in one place reads only what it typed.
    const UnitPlace &anchor = places_[field].anchor;
    const std::size_t fromAnchor = anchor.bytes > bytes.at ? anchor.bytes - bytes.at : bytes.at - anchor.bytes;
    const std::size_t atUnits = fromAnchor < bytes.at ? unitsAt(now, anchor, bytes.at)
                                                      : unitsOf(std::string_view(now).substr(0, bytes.at));
    commitTyping(std::move(bytes), atUnits, nowMs);
}

void DesignCore::commitTyping(FieldSplice splice, std::size_t atUnits, std::int64_t nowMs)
{
    const std::size_t field = splice.field;
    std::string &text = textOf(settings_, field);
    const std::size_t removedUnits = unitsOf(splice.removed);
    const std::size_t insertedUnits = unitsOf(splice.inserted);
    changes_.fields.push_back(
        {field, {atUnits, removedUnits, shownText(field, splice.inserted)}, splice.at, splice.removed.size()});
    text.replace(splice.at, splice.removed.size(), splice.inserted);
    Places &places = places_[field];
    if (places.units)
        *places.units = *places.units - removedUnits + insertedUnits;
    places.anchor = {atUnits + insertedUnits, splice.at + splice.inserted.size()};
    // Texts of other sizes differ at once; otherwise the bytes typed are the
    // likeliest to differ.
    const std::string &baseline = textOf(*held_.baseline, field);
    differs_[field] = text.size() != baseline.size() ||
                      baseline.compare(splice.at, splice.inserted.size(), splice.inserted) != 0 || text != baseline;
    history_.recordTyping(std::move(splice), text, nowMs);
    updateModified();
    changed();
}

std::optional<std::size_t> DesignCore::bytesAtUnit(std::size_t field, std::size_t unit)
{
    const std::string &text = textOf(settings_, field);
    Places &places = places_[field];
    if (!places.units)
        places.units = unitsOf(text);
    if (unit > *places.units)
        return std::nullopt;
    // From the nearest of the start, the last edit's place and the end.
    const auto distance = [unit](const UnitPlace &place) {
        return place.units > unit ? place.units - unit : unit - place.units;
    };
    UnitPlace from;
    if (distance(places.anchor) < distance(from))
        from = places.anchor;
    if (const UnitPlace end{*places.units, text.size()}; distance(end) < distance(from))
        from = end;
    const std::optional<std::size_t> at = bytesAt(text, from, unit);
    if (at)
        places.anchor = {unit, *at};
    return at;
}

void DesignCore::touch(std::size_t field)
{
    if (!touched_[field])
        touched_[field] = textOf(settings_, field);
    places_[field] = {};
}

Changes DesignCore::take()
{
    for (std::size_t field = 0; field < kSettings.size(); ++field) {
        if (!touched_[field])
            continue;
        if (*touched_[field] != textOf(settings_, field)) {
            const FieldChange change = unitChange(field, *touched_[field], textOf(settings_, field));
            changes_.fields.push_back(change);
            changes_.show.push_back(change);
        }
        touched_[field].reset();
    }
    const auto byField = [](const FieldChange &a, const FieldChange &b) { return a.field < b.field; };
    std::stable_sort(changes_.fields.begin(), changes_.fields.end(), byField);
    std::stable_sort(changes_.show.begin(), changes_.show.end(), byField);
    std::sort(changes_.paint.begin(), changes_.paint.end());
    changes_.paint.erase(std::unique(changes_.paint.begin(), changes_.paint.end()), changes_.paint.end());
    if (std::string title = this->title(); title != shownTitle_) {
        shownTitle_ = std::move(title);
        changes_.title = true;
    }
    if (held_.name != shownName_ || held_.file != shownFile_ || modified_ != shownModified_) {
        shownName_ = held_.name;
        shownFile_ = held_.file;
        shownModified_ = modified_;
        changes_.held = true;
    }
    return std::exchange(changes_, Changes());
}

} // namespace chazhaolan::core
