// SPDX-License-Identifier: MIT
// The random scenarios' action decoder driven by a fuzzer: the input's bytes
// are the choices of a user's scenario (which step, which field and text,
// which file and answer), one byte a choice, until they run out. The
// scenario is played over the design core by the scripted front with every
// promise checked (tests/scenarios/player.h): that nothing acts while a
// question waits after every step, the others at the end; a promise broken
// is a finding, shown with the scenario.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/random_steps.h"

namespace {

using namespace chazhaolan::scenarios;

// One byte a choice, taken modulo the number of choices.
class BytesPick : public Pick {
public:
    BytesPick(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::size_t operator()(std::size_t n) override
    {
        if (at_ == size_)
            return 0;
        return data_[at_++] % n;
    }
    bool exhausted() const override { return at_ == size_; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    BytesPick pick(data, size);
    // Every step's check of undo and redo copies the core twice: at the end
    // alone, the fuzzer tries many more scenarios (the runner and the
    // random test check after every step).
    Player player(Player::Checks::AtTheEnd);
    player.logNothing();
    std::vector<std::string> failures;
    const json scenario = playRandomScenario(pick, player, "fuzz", 256, failures);
    player.checkTheEnd();
    for (const std::string &failure : failures)
        std::fprintf(stderr, "%s\n", failure.c_str());
    if (!failures.empty())
        std::fprintf(stderr, "in the scenario: %s\n", scenario.dump().c_str());
    FUZZ_CHECK(failures.empty());
    return 0;
}
