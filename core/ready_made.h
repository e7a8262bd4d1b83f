// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace chazhaolan::core {

// A ready-made design of the 模板 menu: its file's stem (data/designs), the
// name the menu shows, and the file's bytes, built in.
struct ReadyMadeDesign {
    std::string_view stem;
    std::string_view name;
    std::string_view bytes;
};

// The ready-made designs in the menu's order (data/ready_made_designs.cmake).
std::span<const ReadyMadeDesign> readyMadeDesigns();

} // namespace chazhaolan::core
