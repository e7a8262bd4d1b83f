// SPDX-License-Identifier: MIT
#include "core/ready_made.h"

namespace chazhaolan::core {

namespace {

// Holds the ready-made designs in a constant table and hands out a view without copying.
constexpr ReadyMadeDesign kReadyMadeDesigns[] = {
#include "core/ready_made_designs.inc"
};

} // namespace

std::span<const ReadyMadeDesign> readyMadeDesigns()
{
    return kReadyMadeDesigns;
}

} // namespace chazhaolan::core
