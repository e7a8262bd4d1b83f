// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generator/settings.h"

namespace chazhaolan::core {

// Which design is held besides its settings: its name (empty: none), its
// file (a token the front gives: a path, a handle's key; empty: none), the
// settings as it was opened, saved, restored or started (shared, since many
// steps hold the same), and whether that baseline is lost (the settings count
// as changed whatever they are).
struct HeldDesign {
    std::string name;
    std::string file;
    std::shared_ptr<const TSearchBoxSettings> baseline;
    bool baselineLost = false;
};

// One field's change: at byte `at`, `removed` became `inserted`.
struct FieldSplice {
    std::size_t field = 0;
    std::size_t at = 0;
    std::string removed;
    std::string inserted;
};

// The splice that makes `after` of `before`: what lies between their common
// start and their common end.
FieldSplice spliceBetween(std::size_t field, const std::string &before, const std::string &after);

// The steps undo takes back and redo brings again. A step keeps what it
// changed, never a copy of the whole design: typing in a 1 MB custom code
// keeps the few characters typed.
class DesignHistory {
public:
    // How many steps undo can take back; the oldest go first.
    static constexpr std::size_t kSteps = 100;
    // Typing, or moving the box, after a pause this long starts a step of
    // its own.
    static constexpr std::int64_t kTypingPauseMs = 1000;

    struct Step {
        std::vector<FieldSplice> splices;
        // For a step that replaced the design held: it before and after.
        std::optional<HeldDesign> heldBefore;
        std::optional<HeldDesign> heldAfter;
        // A burst: further changes of the same kind join the step until it
        // is closed or paused (typing, only in the same field).
        enum class Burst { None, Typing, Moves };
        Burst burst = Burst::None;
        std::int64_t lastKeyMs = 0;
    };

    // One field's text before and after a change.
    struct FieldChange {
        std::size_t field = 0;
        std::string before;
        std::string after;
    };

    // Records typing in the setting at `field`, whose text was `before`, at
    // `nowMs`. It joins the newest step when that is typing in the same
    // field, not closed and at most kTypingPauseMs old. Drops the redo list.
    void recordTyping(std::size_t field, const std::string &before, const std::string &after,
                      std::int64_t nowMs);
    // The same for typing that made `after` by `splice`, known as typed:
    // no text is compared, what it costs is the splice's and what it joins.
    void recordTyping(FieldSplice splice, const std::string &after, std::int64_t nowMs);
    // Records a move of the box at `nowMs` that made `changes` (the fields
    // it changed). It joins the newest step when that is a move, not closed
    // and at most kTypingPauseMs old: a burst of moves is one step. Drops
    // the redo list.
    void recordMove(const std::vector<FieldChange> &changes, std::int64_t nowMs);
    // Records a step of its own (a replacement, several fields at once).
    // Drops the redo list.
    void record(Step step);
    // Typing or moving from now on starts a step of its own (another field,
    // a command).
    void closeTyping() { burstOpen_ = false; }
    // Forgets every step: nothing to undo or redo.
    void clear()
    {
        undo_.clear();
        redo_.clear();
        burstOpen_ = false;
    }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Takes the newest step back in `settings`: the step, now on the redo list.
    const Step *undo(TSearchBoxSettings &settings);
    // Brings the newest undone step again in `settings`.
    const Step *redo(TSearchBoxSettings &settings);
    // The step undo (redo) would take back (bring again); null for none.
    const Step *nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const Step *nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

    // The design `saved` (held until now) was written as `now` (its file
    // may be another: 设计另存为). Every step that holds the saved design
    // holds `now` from then on, so undo and redo never tie the design back
    // to a file it was saved away from; every step that holds `now`'s file
    // compares with what the file holds now.
    void rebase(const HeldDesign &saved, const HeldDesign &now);
    // The design file `file` holds `baseline` now (it was read or written;
    // null: it holds no design, it could not be read): every step that holds
    // that file's design compares with it (null: differs whatever it holds).
    void rebaseFile(const std::string &file, const std::shared_ptr<const TSearchBoxSettings> &baseline);

    // The bytes the steps keep.
    std::size_t keptBytes() const;

private:
    // Calls `change` with each step's held design before and after.
    template <typename Change> void changeHeld(Change change);
    // The newest step when a change of the burst `burst` at `nowMs` joins
    // it; null when it starts a step of its own.
    Step *joining(Step::Burst burst, std::int64_t nowMs);

    std::deque<Step> undo_;
    std::vector<Step> redo_;
    bool burstOpen_ = false;
};

} // namespace chazhaolan::core
