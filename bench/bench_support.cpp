// SPDX-License-Identifier: MIT
#include "bench/bench_support.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace chazhaolan {
namespace {

constexpr std::size_t kMebibyte = 1024 * 1024;
// Assumed when neither sysconf nor sysfs tells the cache's size.
constexpr std::size_t kUnknownCacheBytes = 64 * kMebibyte;
// The anchor copies twice the last-level cache into a second buffer as large:
// between one copy's touch of a byte and the next copy's, four times the
// cache's size of other bytes goes through the cache, so nothing is left in it
// from the copy before. At least kAnchorFloorBytes, so that a cache reported
// smaller than it is still leaves the copy beyond it. Not more than twice:
// both buffers are written once before the copies, and on a virtual machine
// those first writes can cost far more than the copies (about four CPU
// seconds a GiB on one with 2 cores that reports a 508 MiB cache).
constexpr std::size_t kAnchorCacheMultiple = 2;
constexpr std::size_t kAnchorFloorBytes = 256 * kMebibyte;

// The largest of cpu0's caches in sysfs ("32K", "1024K", "32M"), 0 when sysfs
// lists none.
std::size_t sysfsLargestCache()
{
    std::size_t largest = 0;
    for (int index = 0;; ++index) {
        std::ifstream in("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size");
        if (!in)
            break;
        std::size_t size = 0;
        char unit = 0;
        if (!(in >> size))
            continue;
        in >> unit;
        if (unit == 'K')
            size *= 1024;
        else if (unit == 'M')
            size *= kMebibyte;
        else if (unit == 'G')
            size *= 1024 * kMebibyte;
        largest = std::max(largest, size);
    }
    return largest;
}

// The last-level cache: glibc's sysconf (level 3, else level 2), else sysfs,
// else kUnknownCacheBytes.
void findLastLevelCache(CopyAnchor &anchor)
{
#if defined(_SC_LEVEL3_CACHE_SIZE) && defined(_SC_LEVEL2_CACHE_SIZE)
    if (const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE); l3 > 0) {
        anchor.cacheBytes = static_cast<std::size_t>(l3);
        anchor.cacheSource = "sysconf L3";
        return;
    }
    if (const long l2 = sysconf(_SC_LEVEL2_CACHE_SIZE); l2 > 0) {
        anchor.cacheBytes = static_cast<std::size_t>(l2);
        anchor.cacheSource = "sysconf L2";
        return;
    }
#endif
    if (const std::size_t largest = sysfsLargestCache(); largest > 0) {
        anchor.cacheBytes = largest;
        anchor.cacheSource = "sysfs";
        return;
    }
    anchor.cacheBytes = kUnknownCacheBytes;
    anchor.cacheSource = "unknown, default";
}

CopyAnchor measureCopyAnchor()
{
    CopyAnchor anchor;
    findLastLevelCache(anchor);
    anchor.bufferBytes = std::max(kAnchorCacheMultiple * anchor.cacheBytes, kAnchorFloorBytes);
    anchor.bufferRule = std::to_string(kAnchorCacheMultiple) + " x the cache, at least " +
                        std::to_string(kAnchorFloorBytes / kMebibyte) + " MiB";
    anchor.bytesPerNs = static_cast<double>(anchor.bufferBytes) / (memcpySeconds(anchor.bufferBytes) * 1e9);
    return anchor;
}

} // namespace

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

const CopyAnchor &copyAnchor()
{
    static const CopyAnchor anchor = measureCopyAnchor();
    return anchor;
}

void reportOutput(benchmark::State &state, double loopSeconds, std::size_t outputBytes)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(outputBytes));
    const double iterationSeconds = loopSeconds / static_cast<double>(iterations);
    const double bytesPerNs = static_cast<double>(outputBytes) / (iterationSeconds * 1e9);
    state.counters["bytes_per_ns"] = bytesPerNs;
    state.counters["x_memcpy"] = copyAnchor().bytesPerNs / bytesPerNs;
    state.counters["x_memcpy_in_cache"] = iterationSeconds / memcpySeconds(outputBytes);
}

} // namespace chazhaolan
