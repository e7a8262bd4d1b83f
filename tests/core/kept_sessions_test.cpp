// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/kept_sessions.h"

namespace chazhaolan::core {
namespace {

KeptSession record(const std::string &id, double time)
{
    KeptSession kept;
    kept.id = id;
    kept.time = time;
    return kept;
}

TEST(KeptSessions, TheNewestEndedRunIsOfferedAndTheOldestGo)
{
    std::vector<KeptSession> records;
    for (int i = 0; i < 8; ++i)
        records.push_back(record("run" + std::to_string(i), 100.0 + i));
    // This run's own record and a live run's are never offered nor pruned.
    const std::set<std::string> live{"run7"};
    const std::optional<KeptSession> offered = sessionToOffer(records, "run6", live);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->id, "run5");
    // Ended: run0 .. run5, newest first; the five newest stay.
    EXPECT_EQ(sessionsToPrune(records, "run6", live), std::vector<std::string>{"run0"});
    EXPECT_FALSE(sessionToOffer({record("own", 1)}, "own", {}));
    // A run that took every change back kept the unnamed defaults: the run
    // before it, with work to bring back, is offered.
    KeptSession work = record("work", 10);
    work.settings.edtgaodu = "50";
    EXPECT_EQ(sessionToOffer({work, record("undone", 20)}, "x", {})->id, "work");
    // Written at the same time: the greater id is the newer.
    EXPECT_EQ(sessionToOffer({record("a", 5), record("b", 5)}, "x", {})->id, "b");
}

TEST(KeptSessions, OnlyANamedOrChangedDesignIsWorthANote)
{
    KeptSession kept = record("a", 1);
    EXPECT_FALSE(worthNoting(kept));
    kept.name = "简约红";
    EXPECT_TRUE(worthNoting(kept));
    kept.name.clear();
    kept.settings.edtgaodu = "40";
    EXPECT_TRUE(worthNoting(kept));
}

// The record waits for a pause of a second in the changes, and never more
// than five seconds after the first change not written.
TEST(KeptSessions, TheRecordIsDueAtAPauseAndNotLongAfterTheFirstChange)
{
    struct Case {
        std::int64_t first, now, wait;
    };
    for (const Case &c : {Case{0, 0, 1000}, Case{0, 3500, 1000}, Case{0, 4200, 800}, Case{0, 5000, 0},
                          Case{0, 9000, 0}, Case{100, 100, 1000}}) {
        EXPECT_EQ(keptRecordWait(c.first, c.now), c.wait) << c.first << " " << c.now;
    }
    // A front's own pause (a test's shorter one) counts the same way.
    EXPECT_EQ(keptRecordWait(0, 10, 50, 5000), 50);
}

} // namespace
} // namespace chazhaolan::core
