// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace chazhaolan::cli {

// Exit statuses of chazhaolan-gen.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the generator reported an error, or the output could not be written
inline constexpr int kExitUsage = 2;   // the program was called wrongly

// Runs chazhaolan-gen with the arguments that follow the program name:
//
//   chazhaolan-gen [--settings FILE] [--set NAME=VALUE]... [--buffer FILE] COMMAND
//
// The command's text goes to `out` as it is, with nothing added, and only
// once it has been built whole; messages go to `err`. Returns the exit status.
// A run of many designs (cli/batch.h) reads the JSON lines of --json-lines
// from `in`.
int runCli(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err);
// The same with nothing on standard input.
int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace chazhaolan::cli
