// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// The generator's calls to the operating system, beside writing the preview
// file (preview_file.h): system_posix.cpp or system_win32.cpp, chosen by CMake.
namespace chazhaolan {

// std::fopen(path, "rb") for a UTF-8 path: nullptr with errno set when the
// file cannot be opened. On Windows the file is opened by its wide name, so
// that any name works whatever the system's code page.
std::FILE *openForReading(const std::string &path);

} // namespace chazhaolan
