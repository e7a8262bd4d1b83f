// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What chazhaolan-gen needs from the operating system beyond standard C++ and
// the generator's own calls (generator/system.h, which opens its files):
// platform_posix.cpp or platform_win32.cpp, chosen by CMake.
namespace chazhaolan::cli {

// The arguments that follow the program name, as UTF-8. On Windows they are
// read from the wide command line: `argv` holds them in the ANSI code page,
// where 连衣裙 arrives as "???".
std::vector<std::string> programArguments(int argc, char **argv);

// Makes standard output and standard error pass every byte through as it is
// (on Windows the C runtime would write each LF as CR LF).
void useBinaryStandardStreams();

} // namespace chazhaolan::cli
