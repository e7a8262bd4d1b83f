// SPDX-License-Identifier: MIT
// The scenarios of scenarios.json (its "about" says what a step does), played
// over the design core by the scripted front of tests/scenarios, which
// answers every request from the step's data and logs it. Each scenario's
// expectations must hold, and the results must be scenario_results.json byte
// for byte: the same bytes web/test/scenarios.js makes of the module's core,
// so the two fronts' cores are shown to agree.
//
// When the results change on purpose, rewrite the file and review its diff:
//   CHAZHAOLAN_WRITE_SCENARIO_RESULTS=1 build/tests/core/core_tests --gtest_filter='Scenarios.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenarios/player.h"

namespace chazhaolan::scenarios {
namespace {

const std::string kDir = CHAZHAOLAN_SCENARIOS_DIR;

std::string readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Scenarios, MeetTheirExpectationsAndGiveTheKeptResults)
{
    const json table = json::parse(readWhole(kDir + "/scenarios.json"));
    std::vector<std::string> failures;
    json results = json::array();
    for (const json &scenario : table["scenarios"])
        results.push_back(Player().play(scenario, failures));
    for (const std::string &failure : failures)
        ADD_FAILURE() << failure;

    const std::string path = kDir + "/scenario_results.json";
    const std::string made = canonical(results);
    if (const char *write = std::getenv("CHAZHAOLAN_WRITE_SCENARIO_RESULTS"); write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << made;
        GTEST_SKIP() << "wrote " << path;
    }
    // A difference shows best as the diff of the file rewritten as above.
    EXPECT_TRUE(made == readWhole(path)) << "the results differ from " << path
                                         << "; CHAZHAOLAN_WRITE_SCENARIO_RESULTS=1 rewrites it";
}

// The table's scenarios keep every promise the random ones are checked for.
TEST(Scenarios, KeepTheCorePromises)
{
    const json table = json::parse(readWhole(kDir + "/scenarios.json"));
    std::vector<std::string> failures;
    for (const json &scenario : table["scenarios"]) {
        json quiet = scenario;
        quiet["expect"] = json::object();
        Player(Player::Checks::EveryStep).play(quiet, failures);
    }
    for (const std::string &failure : failures)
        ADD_FAILURE() << failure;
}

} // namespace
} // namespace chazhaolan::scenarios
