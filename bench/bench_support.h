// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

namespace chazhaolan {

// The process's CPU time in seconds.
double cpuSeconds();

// CPU seconds one memcpy of `bytes` bytes takes: the best of five batches,
// each batch repeating the copy often enough to last at least a millisecond.
double memcpySeconds(std::size_t bytes);

// The yardstick every case is measured against: memcpy of a buffer twice the
// last-level cache into a second one as large, so that each copy reads and
// writes main memory whatever the size of the machine's caches. A copy of
// only a case's own output bytes would sit in one cache level on one machine
// and in another elsewhere, and its ratio would follow the cache, not the
// generator.
struct CopyAnchor {
    std::size_t cacheBytes = 0;  // the last-level cache, or the default when unknown
    std::string cacheSource;     // where cacheBytes comes from
    std::size_t bufferBytes = 0; // bytes one memcpy copies (into a second buffer as large)
    std::string bufferRule;      // how bufferBytes follows from cacheBytes, in words
    double bytesPerNs = 0;       // memcpy's throughput in bytes per CPU nanosecond
};

// Measured on the first call, then kept for the run. It takes seconds, most
// of them in writing the two buffers once before the copies.
const CopyAnchor &copyAnchor();

// Called after the timed loop with its CPU seconds and the bytes one
// iteration hands back. Reports bytes per second, bytes per CPU nanosecond
// (bytes_per_ns), x_memcpy: the CPU time per output byte over the anchor's
// CPU time per byte, how many times longer the iteration takes than copying
// its output from memory to memory would; and x_memcpy_in_cache: the
// iteration's CPU time over one memcpy of only its output bytes, the ratio
// these benchmarks reported before the anchor, which follows where those
// bytes fit in the machine's caches and is kept for comparison.
void reportOutput(benchmark::State &state, double loopSeconds, std::size_t outputBytes);

} // namespace chazhaolan
