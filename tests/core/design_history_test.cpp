// SPDX-License-Identifier: MIT
#include <random>

#include <gtest/gtest.h>

#include "core/design_history.h"
#include "core/field_text.h"

namespace chazhaolan::core {
namespace {

// Random typing, deleting and pasting in a few fields, joined into steps or
// not: undoing every step gives back the start and redoing them the last
// state again, byte for byte.
TEST(DesignHistory, UndoAndRedoRetraceEveryStepExactly)
{
    std::mt19937 random(7);
    const std::size_t fields[] = {settingIndex("edtguanjianzi"), settingIndex("mmozidingyi"),
                                  settingIndex("edtreci")};
    DesignHistory history;
    TSearchBoxSettings settings;
    std::int64_t now = 0;
    for (int edit = 0; edit < 60; ++edit) {
        const std::size_t field = fields[random() % 3];
        std::string &text = settings.*kSettings[field].member;
        const std::string before = text;
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        const std::size_t removed = std::min<std::size_t>(random() % 3, text.size() - at);
        text.replace(at, removed, std::string(random() % 4, char('a' + random() % 26)));
        now += random() % 3 == 0 ? 5000 : 100;
        history.recordTyping(field, before, text, now);
        if (random() % 5 == 0)
            history.closeTyping();
    }
    // Undo all, counting the steps; redo all.
    TSearchBoxSettings undone = settings;
    int steps = 0;
    while (history.undo(undone))
        ++steps;
    EXPECT_EQ(undone, TSearchBoxSettings());
    EXPECT_GT(steps, 3);
    EXPECT_LT(steps, 60);
    while (history.redo(undone))
        --steps;
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(undone, settings);
}

TEST(DesignHistory, TypingJoinsUntilAnotherFieldAPauseOrAClose)
{
    const std::size_t keyword = settingIndex("edtguanjianzi");
    const std::size_t height = settingIndex("edtgaodu");
    DesignHistory history;
    TSearchBoxSettings settings;
    const auto type = [&](std::size_t field, const std::string &text, std::int64_t at) {
        std::string &held = settings.*kSettings[field].member;
        const std::string before = held;
        held = text;
        history.recordTyping(field, before, held, at);
    };
    type(keyword, "妙笔88夏", 0);
    type(keyword, "妙笔88夏季", 200);   // joins
    type(height, "40", 300);            // another field
    type(height, "405", 2000);          // after a pause
    history.closeTyping();
    type(height, "4050", 2100);         // after a close
    TSearchBoxSettings undone = settings;
    ASSERT_TRUE(history.undo(undone));
    EXPECT_EQ(undone.edtgaodu, "405");
    ASSERT_TRUE(history.undo(undone));
    EXPECT_EQ(undone.edtgaodu, "40");
    ASSERT_TRUE(history.undo(undone));
    EXPECT_EQ(undone.edtgaodu, "35");
    ASSERT_TRUE(history.undo(undone));
    EXPECT_EQ(undone.edtguanjianzi, "妙笔88");
    EXPECT_FALSE(history.undo(undone));
    // A new change after an undo drops the redo list.
    ASSERT_TRUE(history.redo(undone));
    EXPECT_TRUE(history.canRedo());
    history.recordTyping(height, "35", "3", 9000);
    EXPECT_FALSE(history.canRedo());
}

// Typing into a 1 MB custom code keeps what was typed, not the code.
TEST(DesignHistory, StepsKeepWhatChangedNotTheDesign)
{
    const std::size_t code = settingIndex("mmozidingyi");
    DesignHistory history;
    std::string text(1 << 20, 'x');
    for (int step = 0; step < 150; ++step) {
        const std::string before = text;
        text.insert(text.size() / 2, "新");
        history.recordTyping(code, before, text, step * 5000);
    }
    EXPECT_LT(history.keptBytes(), std::size_t(64) * 1024);
    // The oldest steps went: at most kSteps are kept.
    TSearchBoxSettings settings;
    settings.mmozidingyi = text;
    int steps = 0;
    while (history.undo(settings))
        ++steps;
    EXPECT_EQ(steps, int(DesignHistory::kSteps));
}

} // namespace
} // namespace chazhaolan::core
