// SPDX-License-Identifier: MIT
#include "core/kept_sessions.h"

#include <algorithm>

namespace chazhaolan::core {

// Picks from the kept records the one to bring back and the ones to drop, and times the next
// write. Both choices start from the same newest-first list of ended runs, so they agree on which
// are newest. That list points into `records`, which must stay alive and unchanged while it is
// used.
std::vector<const KeptSession *> endedSessions(const std::vector<KeptSession> &records,
                                               const std::string &ownId, const std::set<std::string> &live)
{
    std::vector<const KeptSession *> ended;
    for (const KeptSession &record : records) {
        if (record.id != ownId && !live.contains(record.id))
            ended.push_back(&record);
    }
    // std::sort is not stable: without the id, records of equal time could come out in either
    // order.
    std::sort(ended.begin(), ended.end(), [](const KeptSession *a, const KeptSession *b) {
        return a->time != b->time ? a->time > b->time : a->id > b->id;
    });
    return ended;
}

std::optional<KeptSession> sessionToOffer(const std::vector<KeptSession> &records, const std::string &ownId,
                                          const std::set<std::string> &live)
{
    const std::vector<const KeptSession *> ended = endedSessions(records, ownId, live);
    if (ended.empty())
        return std::nullopt;
    // A run that changed its design and then took every change back keeps
    // the unnamed defaults: that brings nothing back and must not hide the
    // work of a run before it.
    for (const KeptSession *record : ended) {
        if (worthNoting(*record))
            return *record;
    }
    return *ended.front();
}

std::vector<std::string> sessionsToPrune(const std::vector<KeptSession> &records, const std::string &ownId,
                                         const std::set<std::string> &live)
{
    const std::vector<const KeptSession *> ended = endedSessions(records, ownId, live);
    std::vector<std::string> pruned;
    // With 7 ended records, those at 5 and 6 go; with 5 or fewer the loop does not run.
    for (std::size_t i = kKeptSessions; i < ended.size(); ++i)
        pruned.push_back(ended[i]->id);
    return pruned;
}

bool worthNoting(const KeptSession &newest)
{
    return !newest.name.empty() || newest.settings != TSearchBoxSettings();
}

std::int64_t keptRecordWait(std::int64_t firstUnwrittenMs, std::int64_t nowMs, std::int64_t pauseMs,
                            std::int64_t longestMs)
{
    // By default, a change 4500 ms after the first unwritten one waits min(1000, 500) = 500 ms; at
    // 6000 ms, -1000 becomes 0.
    return std::max<std::int64_t>(0, std::min(pauseMs, firstUnwrittenMs + longestMs - nowMs));
}

} // namespace chazhaolan::core
