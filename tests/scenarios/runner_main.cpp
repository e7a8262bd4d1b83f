// SPDX-License-Identifier: MIT
// Random scenarios of a user at the design core, played over the native
// core with every promise checked after every step:
//
//   chazhaolan-scenarios COUNT [SEED] [--out DIR]
//   chazhaolan-scenarios --play FILE
//
// Scenario i is made from the seed SEED + i (SEED: 1), so any one can be
// made again alone. Prints how many scenarios it played a second; a broken
// promise is printed with its scenario, and the status is 1. With --out, the
// scenarios (DIR/scenarios.json, as tests/core/scenarios.json holds them)
// and their results (DIR/results.json) are written, for the module's core
// to play the same and give the same bytes (web/test/scenarios.js --random).
// --play plays the scenarios of FILE ({"scenarios": [...]}, or one scenario,
// such as a failure printed) with every promise checked, and prints the
// last scenario's result.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "tests/scenarios/bytes_check.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/random_steps.h"

namespace {

using namespace chazhaolan::scenarios;

class SeededPick : public Pick {
public:
    explicit SeededPick(std::uint64_t seed) : random_(seed) {}
    std::size_t operator()(std::size_t n) override
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

private:
    std::mt19937_64 random_;
};

int usage()
{
    std::cerr << "usage: chazhaolan-scenarios COUNT [SEED] [--out DIR]\n"
                 "       chazhaolan-scenarios --play FILE\n";
    return 2;
}

} // namespace

int play(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const json file = json::parse(in);
    const json scenarios = file.contains("scenarios") ? file["scenarios"] : json::array({file});
    std::vector<std::string> failures;
    json result;
    for (const json &scenario : scenarios) {
        Player player(Player::Checks::EveryStep);
        player.checkBytesWith(sameBytesAsTheCommandLine);
        result = player.play(scenario, failures);
    }
    std::cout << result.dump(2) << "\n";
    for (const std::string &failure : failures)
        std::cerr << failure << "\n";
    return failures.empty() ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--play")
        return play(argv[2]);
    std::uint64_t count = 0;
    std::uint64_t seed = 1;
    std::string out;
    int positional = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--out" && i + 1 < argc)
                out = argv[++i];
            else if (positional == 0 && ++positional)
                count = std::stoull(arg);
            else if (positional == 1 && ++positional)
                seed = std::stoull(arg);
            else
                return usage();
        }
    } catch (const std::exception &) {
        return usage();
    }
    if (count == 0)
        return usage();

    json scenarios = json::array();
    json results = json::array();
    std::size_t steps = 0;
    std::size_t broken = 0;
    const auto started = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < count; ++i) {
        SeededPick pick(seed + i);
        Player player(Player::Checks::EveryStep);
        player.checkBytesWith(sameBytesAsTheCommandLine);
        std::vector<std::string> failures;
        const std::string name = "random " + std::to_string(seed + i);
        json scenario = playRandomScenario(pick, player, name, 40, failures);
        json result = player.result();
        steps += player.stepsPlayed();
        if (!failures.empty()) {
            ++broken;
            for (const std::string &failure : failures)
                std::cerr << failure << "\n";
            std::cerr << "in the scenario: " << scenario.dump() << "\n";
        }
        if (!out.empty()) {
            scenarios.push_back(std::move(scenario));
            results.push_back(std::move(result));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!out.empty()) {
        std::filesystem::create_directories(out);
        std::ofstream(std::filesystem::path(out) / "scenarios.json", std::ios::binary)
            << json{{"scenarios", scenarios}}.dump() << "\n";
        std::ofstream(std::filesystem::path(out) / "results.json", std::ios::binary) << canonical(results);
    }
    std::cout << "chazhaolan-scenarios: " << count << " scenarios (" << steps << " steps, seeds " << seed << " to "
              << seed + count - 1 << ") in " << seconds << " s: " << static_cast<std::uint64_t>(count / seconds)
              << " scenarios a second; " << (broken == 0 ? std::string("every promise kept")
                                                         : std::to_string(broken) + " broke a promise")
              << "\n";
    return broken == 0 ? 0 : 1;
}
