// SPDX-License-Identifier: MIT
// Writing the preview file on POSIX systems: the generator's only calls to
// the operating system.
#include "generator/preview_file.h"
#include "generator/system.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "generator/errors.h"

namespace chazhaolan {

namespace {

// The current directory as the system reports it; empty when it has none
// (it was removed while the program runs).
std::string currentDirectory()
{
    std::error_code error;
    std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string() : directory.string();
}

// The system's text for an error code, without trailing blanks, control
// characters and full stops, ready to follow the message's own full stop.
std::string systemErrorText(int code)
{
    std::string text = std::system_category().message(code);
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 32 && last != '.')
            break;
        text.pop_back();
    }
    return text;
}

// Closes the file when the write is left, also by an error.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether the system took every byte.
    bool close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
    }

private:
    int fd_;
};

} // namespace

void writePreviewFile(std::string_view pageText)
{
    const std::string bytes = previewFileBytes(pageText);
    const std::string name(kPreviewFileName);

    FileDescriptor file(::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        const int error = errno;
        throw EFCreateError("Cannot create file \"" + previewFilePath() + "\". " + systemErrorText(error));
    }

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throw EWriteError("Stream write error");
        written += static_cast<std::size_t>(result);
    }
    if (!file.close())
        throw EWriteError("Stream write error");
}

std::string previewFilePath()
{
    const std::string directory = currentDirectory();
    const std::string name(kPreviewFileName);
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}


std::FILE *openForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

} // namespace chazhaolan
