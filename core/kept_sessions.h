// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generator/settings.h"

namespace chazhaolan::core {

// The design a run (the window) or a visit (the page) keeps so that a later
// one's 恢复上次的设置 brings it back. Each front stores these records its
// own way (files with a lock, IndexedDB with Web Locks); the rules over them
// are here.
struct KeptSession {
    // The run or visit that kept it.
    std::string id;
    // When it was written, in milliseconds of any one clock.
    double time = 0;
    TSearchBoxSettings settings;
    // The design's name ("" when none) and file ("" when none).
    std::string name;
    std::string file;
    // Whether the design had unsaved changes.
    bool modified = false;
    // The front's stamp of the file as the run or visit last read or wrote
    // it ("" when none is known): a later 保存设计 asks before it overwrites
    // a file that no longer has it.
    std::string fileStamp;
};

// How many ended runs' or visits' records are kept.
inline constexpr std::size_t kKeptSessions = 5;

// The records of runs or visits that have ended (neither `ownId` nor among
// `live`), newest first; of two written at the same time, the greater id first.
std::vector<const KeptSession *> endedSessions(const std::vector<KeptSession> &records,
                                               const std::string &ownId, const std::set<std::string> &live);

// The record 恢复上次的设置 brings back: the newest ended one worth noting
// (a record of the unnamed defaults brings nothing back), else the newest
// ended one; none when no run or visit has ended with a record.
std::optional<KeptSession> sessionToOffer(const std::vector<KeptSession> &records, const std::string &ownId,
                                          const std::set<std::string> &live);

// The ids of the ended records beyond the newest kKeptSessions, which go.
std::vector<std::string> sessionsToPrune(const std::vector<KeptSession> &records, const std::string &ownId,
                                         const std::set<std::string> &live);

// Whether the start tells the user that `newest` is there to bring back: it
// holds a named design, or settings other than the defaults.
bool worthNoting(const KeptSession &newest);

// When the kept record is written after a change: once the changes pause
// for `pauseMs`, and at most `longestMs` after the first change not yet
// written, so that steady typing is kept too. Gives how long to wait from
// `nowMs` (a change now), when the first change not written came at
// `firstUnwrittenMs` (the same clock). What is typed in between is safe in
// each front's own way (the window's journal, the page's store at hide).
inline constexpr std::int64_t kKeptRecordPauseMs = 1000;
inline constexpr std::int64_t kKeptRecordLongestWaitMs = 5000;
std::int64_t keptRecordWait(std::int64_t firstUnwrittenMs, std::int64_t nowMs,
                            std::int64_t pauseMs = kKeptRecordPauseMs,
                            std::int64_t longestMs = kKeptRecordLongestWaitMs);

} // namespace chazhaolan::core
