// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Every call the generator makes to the operating system, and nothing else:
// system_posix.cpp or system_win32.cpp, chosen by CMake. What both systems
// share (the error message, the write loop, the path) is in preview_file.cpp.
namespace chazhaolan::os {

// An error code as the system reports it: errno on POSIX, GetLastError() on
// Windows.
using ErrorCode = unsigned long;

// The current directory as the system reports it ("/home/a", or "D:\tools"
// and "D:\" on Windows); empty when it has none (it was removed while the
// program runs) or it cannot be had.
std::string currentDirectory();

// The characters that separate a directory from a name: the first is the
// one the system puts in, the others it also accepts ("/" on POSIX, "\\/" on
// Windows).
std::string_view directorySeparators();

// The system's text for an error code (UTF-8, in the user's language on
// Windows), as the system gives it: line ends and full stops included.
std::string errorText(ErrorCode code);

// A file created for writing in the current directory, closed when the
// object goes. On Windows it is shared with no one while it is open: another
// program that holds the file makes the creation fail, and none can read a
// half-written file.
class OutputFile {
public:
    // Creates the file `name` (UTF-8), or empties an existing one. When that
    // fails, isOpen() is false and error() tells why; an existing file then
    // keeps its content.
    explicit OutputFile(const std::string &name);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool isOpen() const { return handle_ != kClosed; }
    ErrorCode error() const { return error_; }

    // Writes from the start of `size` bytes and gives how many the system
    // took: at least one, or 0 when it took none (a failure).
    std::size_t write(const char *data, std::size_t size);

    // Closes now and tells whether the system took every byte.
    bool close();

private:
    // A file descriptor, or a Windows HANDLE; -1 (INVALID_HANDLE_VALUE) for none.
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
    ErrorCode error_ = 0;
};

// std::fopen(path, "rb") for a UTF-8 path: nullptr with errno set when the
// file cannot be opened. On Windows the file is opened by its wide name, so
// that any name works whatever the system's code page.
std::FILE *openForReading(const std::string &path);

#ifdef _WIN32
// Text between the system's UTF-16 and UTF-8. A lone surrogate (which a
// command line or a file name can hold), or a byte that is not part of valid
// UTF-8, becomes U+FFFD; a conversion the system refuses gives an empty text.
std::string utf8FromWide(std::wstring_view text);
std::wstring wideFromUtf8(std::string_view text);
#endif

} // namespace chazhaolan::os
