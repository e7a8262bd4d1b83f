// SPDX-License-Identifier: MIT
#include "bench/bench_support.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace chazhaolan {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double memcpySeconds(std::size_t bytes)
{
    std::vector<char> from(bytes, 'a');
    std::vector<char> to(bytes, 'b');
    const auto batch = [&](long copies) {
        const double start = cpuSeconds();
        for (long i = 0; i < copies; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        return cpuSeconds() - start;
    };
    long copies = 1;
    while (batch(copies) < 1e-3)
        copies *= 2;
    double best = batch(copies);
    for (int i = 0; i < 4; ++i)
        best = std::min(best, batch(copies));
    return best / static_cast<double>(copies);
}

void reportOutput(benchmark::State &state, double loopSeconds, std::size_t outputBytes)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(outputBytes));
    state.counters["x_memcpy"] =
        loopSeconds / static_cast<double>(iterations) / memcpySeconds(outputBytes);
}

// `count` hot words joined by "|": Chinese, ASCII and mixed words in turn.

} // namespace chazhaolan
