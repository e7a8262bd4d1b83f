// SPDX-License-Identifier: MIT
// The generator's calls to the operating system on POSIX systems (system.h):
// names and texts are bytes already.
#include "generator/system.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace chazhaolan::os {

std::string currentDirectory()
{
    // With an error_code argument, a failure such as a removed directory is reported instead of
    // thrown.
    std::error_code error;
    std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string() : directory.string();
}

std::string_view directorySeparators()
{
    return "/";
}

std::string errorText(ErrorCode code)
{
    return std::system_category().message(static_cast<int>(code));
}

// O_CLOEXEC keeps the descriptor out of programs started later, and the process's umask narrows
// the mode 0666.
OutputFile::OutputFile(const std::string &name)
    : handle_(::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
{
    if (handle_ < 0) {
        error_ = static_cast<ErrorCode>(errno);
        handle_ = kClosed;
    }
}

OutputFile::~OutputFile()
{
    if (isOpen())
        ::close(static_cast<int>(handle_));
}

std::size_t OutputFile::write(const char *data, std::size_t size)
{
    for (;;) {
        const ssize_t result = ::write(static_cast<int>(handle_), data, size);
        // EINTR means a signal came before any byte was written, so repeating the same call
        // duplicates nothing.
        if (result < 0 && errno == EINTR)
            continue;
        return result > 0 ? static_cast<std::size_t>(result) : 0;
    }
}

bool OutputFile::close()
{
    const int result = ::close(static_cast<int>(handle_));
    // Keeps the destructor from closing the same number again, which could belong to another file
    // by then.
    handle_ = kClosed;
    // An interrupted close counts as done and is not repeated: on Linux the descriptor is already
    // released.
    return result == 0 || errno == EINTR;
}

std::FILE *openForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

} // namespace chazhaolan::os
