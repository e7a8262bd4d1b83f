// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What chazhaolan-gen needs from the operating system beyond standard C++ and
// the generator's own calls (generator/system.h, which opens its files):
// platform_posix.cpp or platform_win32.cpp, chosen by CMake. Names and
// paths are UTF-8; a failure is given as the system's text for it, without
// a full stop at the end.
namespace chazhaolan::cli {

// The arguments that follow the program name, as UTF-8. On Windows they are
// read from the wide command line: `argv` holds them in the ANSI code page,
// where 连衣裙 arrives as "???".
std::vector<std::string> programArguments(int argc, char **argv);

// Makes the standard streams pass every byte through as it is (on Windows
// the C runtime would write each LF as CR LF, and read CR LF as LF).
void useBinaryStandardStreams();

// The names of the regular files in `folder` (not those in its folders), in
// no particular order; nothing when it cannot be read, and `error` says why.
std::vector<std::string> filesInFolder(const std::string &folder, std::string &error);

// Makes the folder `folder` unless it is one already; the error when it
// cannot be made (its parent is missing, or a file has its name).
std::optional<std::string> makeFolder(const std::string &folder);

// Creates the file `path`, which must not exist yet, and writes `bytes` to
// it whole; the error when it exists or cannot be written. A file that was
// created but not written whole is removed again: it was no one else's.
std::optional<std::string> writeNewFile(const std::string &path, std::string_view bytes);

} // namespace chazhaolan::cli
