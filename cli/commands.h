// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/inputs.h"

namespace chazhaolan::cli {

// One command of chazhaolan-gen: the text it makes from the inputs. A
// failure of the generator is thrown as GeneratorError.
struct Command {
    std::string_view name;
    std::string (*run)(const Inputs &);
    std::string_view summary;
    // How a run of many designs names the command's file after the design's
    // name: NAME + fileEnding.
    std::string_view fileEnding;
};

// Every command, in the order of --help.
std::span<const Command> commands();

// The command called `name`, or nullptr.
const Command *findCommand(std::string_view name);

// The preview command writes a file in the current directory and prints its
// location; in a run of many designs it gives the file's bytes instead.
inline constexpr std::string_view kPreviewCommand = "preview";
std::string previewFileText(const Inputs &inputs);

} // namespace chazhaolan::cli
