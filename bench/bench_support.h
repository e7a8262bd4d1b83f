// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace chazhaolan {

// The process's CPU time in seconds.
double cpuSeconds();

// CPU seconds one memcpy of `bytes` bytes takes: the best of five batches,
// each batch repeating the copy often enough to last at least a millisecond.
double memcpySeconds(std::size_t bytes);

// Called after the timed loop with its CPU seconds and the bytes one
// iteration hands back: reports bytes per second and, in x_memcpy, how many
// times longer an iteration takes than one memcpy of those bytes.
void reportOutput(benchmark::State &state, double loopSeconds, std::size_t outputBytes);

} // namespace chazhaolan
