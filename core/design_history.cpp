// SPDX-License-Identifier: MIT
#include "core/design_history.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/field_text.h"

namespace chazhaolan::core {

namespace {

// How many bytes `a` and `b` (`n` each) have in common from their start:
// eight bytes at a time, then one at a time in the word that differs (a key
// in a megabyte is found at the speed of words, memcmp in the page's
// WebAssembly being a byte loop).
std::size_t commonHead(const char *a, const char *b, std::size_t n)
{
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        // `i` stays at the start of the differing word, so the byte loop below finds the exact
        // place: with the first difference at byte 13, this stops at 8 and that loop counts on to
        // 13.
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many bytes `a` and `b` have in common at their ends, at most `n`.
std::size_t commonTail(const std::string &a, const std::string &b, std::size_t n)
{
    const char *endA = a.data() + a.size();
    const char *endB = b.data() + b.size();
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, endA - i - 8, 8);
        std::memcpy(&y, endB - i - 8, 8);
        if (x != y)
            break;
    }
    while (i < n && endA[-1 - std::ptrdiff_t(i)] == endB[-1 - std::ptrdiff_t(i)])
        ++i;
    return i;
}

// `first` made B of the text before it (A), `next` makes `after` (C) of B:
// `first` becomes the one splice that makes C of A. Their union in B's
// places runs from `low` to `highB`; outside it A, B and C agree. B is not
// kept: its bytes are C's outside `next`, and `next.removed` inside it.
void joinSplices(FieldSplice &first, const FieldSplice &next, const std::string &after)
{
    const std::size_t nextEnd = next.at + next.removed.size();
    // B's bytes from `from` to `to`.
    const auto bytesOfB = [&](std::size_t from, std::size_t to) {
        std::string bytes;
        if (from < next.at)
            bytes += after.substr(from, std::min(to, next.at) - from);
        if (std::max(from, next.at) < std::min(to, nextEnd))
            bytes += next.removed.substr(std::max(from, next.at) - next.at,
                                         std::min(to, nextEnd) - std::max(from, next.at));
        if (std::max(from, nextEnd) < to) {
            const std::size_t start = std::max(from, nextEnd);
            bytes += after.substr(start - nextEnd + next.at + next.inserted.size(), to - start);
        }
        return bytes;
    };
    const std::size_t low = std::min(first.at, next.at);
    const std::size_t firstEnd = first.at + first.inserted.size();
    const std::size_t highB = std::max(firstEnd, nextEnd);
    std::string removed = first.at > low ? bytesOfB(low, first.at) : std::string();
    removed += first.removed;
    if (highB > firstEnd)
        removed += bytesOfB(firstEnd, highB);
    const std::size_t highC = highB - next.removed.size() + next.inserted.size();
    first = {first.field, low, std::move(removed), after.substr(low, highC - low)};
}

} // namespace

FieldSplice spliceBetween(std::size_t field, const std::string &before, const std::string &after)
{
    const std::size_t head = commonHead(before.data(), after.data(), std::min(before.size(), after.size()));
    // The tail may use only what the head left of the shorter text. For "aa" to "aaa" the head is
    // 2 and the tail 0; an overlap would make the lengths below wrap around.
    const std::size_t tail = commonTail(before, after, std::min(before.size(), after.size()) - head);
    return {field, head, before.substr(head, before.size() - head - tail),
            after.substr(head, after.size() - head - tail)};
}

DesignHistory::Step *DesignHistory::joining(Step::Burst burst, std::int64_t nowMs)
{
    if (!burstOpen_ || undo_.empty())
        return nullptr;
    Step &last = undo_.back();
    // A clock that ran backwards also starts a new step. Each joined change renews `lastKeyMs`, so
    // a burst can last far longer than the pause.
    if (last.burst != burst || nowMs < last.lastKeyMs || nowMs - last.lastKeyMs > kTypingPauseMs)
        return nullptr;
    return &last;
}

void DesignHistory::recordTyping(std::size_t field, const std::string &before, const std::string &after,
                                 std::int64_t nowMs)
{
    recordTyping(spliceBetween(field, before, after), after, nowMs);
}

void DesignHistory::recordTyping(FieldSplice splice, const std::string &after, std::int64_t nowMs)
{
    redo_.clear();
    Step *last = joining(Step::Burst::Typing, nowMs);
    if (last && last->splices.size() == 1 && last->splices.front().field == splice.field) {
        joinSplices(last->splices.front(), splice, after);
        last->lastKeyMs = nowMs;
        return;
    }
    Step step;
    step.splices.push_back(std::move(splice));
    step.burst = Step::Burst::Typing;
    step.lastKeyMs = nowMs;
    record(std::move(step));
    burstOpen_ = true;
}

void DesignHistory::recordMove(const std::vector<FieldChange> &changes, std::int64_t nowMs)
{
    redo_.clear();
    Step *last = joining(Step::Burst::Moves, nowMs);
    if (!last) {
        Step step;
        for (const FieldChange &change : changes)
            step.splices.push_back(spliceBetween(change.field, change.before, change.after));
        step.burst = Step::Burst::Moves;
        step.lastKeyMs = nowMs;
        record(std::move(step));
        burstOpen_ = true;
        return;
    }
    // Each field's splice joins the step's splice of that field, if it has one.
    for (const FieldChange &change : changes) {
        const FieldSplice splice = spliceBetween(change.field, change.before, change.after);
        const auto first = std::find_if(last->splices.begin(), last->splices.end(),
                                        [&](const FieldSplice &each) { return each.field == change.field; });
        if (first == last->splices.end())
            last->splices.push_back(splice);
        else
            joinSplices(*first, splice, change.after);
    }
    last->lastKeyMs = nowMs;
}

void DesignHistory::record(Step step)
{
    redo_.clear();
    burstOpen_ = false;
    undo_.push_back(std::move(step));
    // One push adds one step, so one pop restores the limit.
    if (undo_.size() > kSteps)
        undo_.pop_front();
}

const DesignHistory::Step *DesignHistory::undo(TSearchBoxSettings &settings)
{
    if (undo_.empty())
        return nullptr;
    burstOpen_ = false;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    const Step &step = redo_.back();
    // Backwards, since a later splice's place counts in the text the earlier ones left.
    for (auto splice = step.splices.rbegin(); splice != step.splices.rend(); ++splice)
        textOf(settings, splice->field).replace(splice->at, splice->inserted.size(), splice->removed);
    return &step;
}

const DesignHistory::Step *DesignHistory::redo(TSearchBoxSettings &settings)
{
    if (redo_.empty())
        return nullptr;
    burstOpen_ = false;
    // No limit check is needed: redo steps came from `undo_`, and recording clears them.
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    const Step &step = undo_.back();
    for (const FieldSplice &splice : step.splices)
        textOf(settings, splice.field).replace(splice.at, splice.removed.size(), splice.inserted);
    return &step;
}

template <typename Change> void DesignHistory::changeHeld(Change change)
{
    for (Step &step : undo_) {
        change(step.heldBefore);
        change(step.heldAfter);
    }
    for (Step &step : redo_) {
        change(step.heldBefore);
        change(step.heldAfter);
    }
}

void DesignHistory::rebase(const HeldDesign &saved, const HeldDesign &now)
{
    changeHeld([&](std::optional<HeldDesign> &held) {
        if (held && held->name == saved.name && held->file == saved.file)
            held = now;
    });
    // Also reaches steps that hold the same file under another name, which the pass above leaves
    // alone.
    rebaseFile(now.file, now.baseline);
}

void DesignHistory::rebaseFile(const std::string &file, const std::shared_ptr<const TSearchBoxSettings> &baseline)
{
    // An empty name means no file, and would match every design without one.
    if (file.empty())
        return;
    changeHeld([&](std::optional<HeldDesign> &held) {
        if (held && held->file == file) {
            // A null baseline leaves the old one in place and only sets the flag; a later readable
            // one clears it.
            if (baseline)
                held->baseline = baseline;
            held->baselineLost = !baseline;
        }
    });
}

std::size_t DesignHistory::keptBytes() const
{
    std::size_t bytes = 0;
    const auto count = [&bytes](const Step &step) {
        bytes += sizeof(Step);
        for (const FieldSplice &splice : step.splices)
            bytes += sizeof(FieldSplice) + splice.removed.capacity() + splice.inserted.capacity();
    };
    std::for_each(undo_.begin(), undo_.end(), count);
    std::for_each(redo_.begin(), redo_.end(), count);
    return bytes;
}

} // namespace chazhaolan::core
