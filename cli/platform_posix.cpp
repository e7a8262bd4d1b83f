// SPDX-License-Identifier: MIT
// chazhaolan-gen on POSIX systems: arguments and streams are bytes already;
// file names are opened by the generator (generator/system.h).
#include "cli/platform.h"

namespace chazhaolan::cli {

std::vector<std::string> programArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams() {}

} // namespace chazhaolan::cli
