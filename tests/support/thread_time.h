// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The processor time of the calling thread, for the tests that compare the
// cost of a command at two sizes of input: the time the thread itself worked,
// which other programs busy on the machine do not add to as they add to the
// time on the clock.
namespace chazhaolan::test {

// Milliseconds of processor time (user and system) the calling thread has
// used since it started.
std::int64_t threadMilliseconds();

// The milliseconds of the calling thread's processor time that `action` takes.
template <typename Action>
std::int64_t threadMillisecondsOf(Action &&action)
{
    const std::int64_t start = threadMilliseconds();
    action();
    return threadMilliseconds() - start;
}

} // namespace chazhaolan::test
