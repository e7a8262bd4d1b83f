// SPDX-License-Identifier: MIT
#include "tests/support/thread_time.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <time.h>
#endif

namespace chazhaolan::test {

// Reads the calling thread's processor time, kernel and user together, from the platform's thread
// clock and cuts it to whole milliseconds; on Windows a failed query gives 0.
std::int64_t threadMilliseconds()
{
#ifdef _WIN32
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0;
    // Each time counts 100 ns units in two 32-bit halves.
    const auto units = [](const FILETIME &time) {
        return std::int64_t(time.dwHighDateTime) << 32 | std::int64_t(time.dwLowDateTime);
    };
    // One millisecond is 10,000 units, and the division drops the rest: 25,000 units give 2.
    return (units(kernel) + units(user)) / 10'000;
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
#endif
}

} // namespace chazhaolan::test
