// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/scenarios/player.h"

namespace chazhaolan::scenarios {

// Where a random scenario's choices come from: a seeded generator (the
// runner), RapidCheck (which then shrinks a failing scenario) or the bytes
// of a fuzzer's input (the action decoder).
class Pick {
public:
    virtual ~Pick() = default;
    // A number from 0 to n - 1 (n > 0).
    virtual std::size_t operator()(std::size_t n) = 0;
    // No more choices: the scenario ends.
    virtual bool exhausted() const { return false; }
};

// A user's random scenario of at most `maxSteps` steps in the vocabulary
// of tests/core/scenarios.json: typing, pasting and dropping text into any
// field (lines into a one-line field too), 模板, 打开设计 of a good, broken,
// bare-LF, too large or missing file, 保存设计 and 设计另存为 (a file
// changed or removed behind the user's back, a failed write), a drag, undo
// and redo, each question with each answer, and the run ending at any
// moment (closed, killed or reloaded) followed by 恢复上次的设置. Each step
// is chosen after the steps before it were played by `player`, which ends
// in the state after the last. Gives the scenario {name, steps, expect}.
json playRandomScenario(Pick &pick, Player &player, const std::string &name, std::size_t maxSteps,
                        std::vector<std::string> &failures);

} // namespace chazhaolan::scenarios
