// SPDX-License-Identifier: MIT
// Random scenarios of a user at the design core (tests/scenarios), chosen by
// RapidCheck, which shrinks a scenario that breaks a promise to a short one:
// such a scenario becomes a row of scenarios.json. The promises are checked
// after every step (tests/scenarios/player.h says which), and at the end
// that 提取代码 and the design file are chazhaolan-gen's bytes.
//
// More of them: RC_PARAMS="max_success=2000" build/tests/core/random_scenarios_test
// or chazhaolan-scenarios COUNT, which a seed makes again.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "tests/scenarios/bytes_check.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/random_steps.h"

namespace chazhaolan::scenarios {
namespace {

class RapidCheckPick : public Pick {
public:
    std::size_t operator()(std::size_t n) override { return *rc::gen::inRange<std::size_t>(0, n); }
};

RC_GTEST_PROP(RandomScenarios, KeepTheCorePromises, ())
{
    RapidCheckPick pick;
    Player player(Player::Checks::EveryStep);
    player.checkBytesWith(sameBytesAsTheCommandLine);
    std::vector<std::string> failures;
    const json scenario = playRandomScenario(pick, player, "random", 40, failures);
    player.result();
    if (!failures.empty())
        RC_FAIL(failures.front() + "\nin the scenario: " + scenario.dump());
}

} // namespace
} // namespace chazhaolan::scenarios
