// SPDX-License-Identifier: MIT
// chazhaolan-gen on POSIX systems: arguments, streams and file names are
// bytes already.
#include "cli/platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace chazhaolan::cli {

namespace fs = std::filesystem;

// Implements the platform calls with std::filesystem and POSIX file descriptors, passing bytes
// through unconverted and giving failures back as system error text. With an argc of 0 the
// argument range is empty; skipping a program name that is not there would start it past its end.
std::vector<std::string> programArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams() {}

std::vector<std::string> filesInFolder(const std::string &folder, std::string &error)
{
    std::vector<std::string> names;
    std::error_code code;
    // The overloads taking an error code report a failure through it instead of throwing.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        // A separate code, so an entry that cannot be examined, such as a dangling link, is
        // skipped without ending the listing.
        std::error_code statCode;
        if (it->is_regular_file(statCode))
            names.push_back(it->path().filename().string());
    }
    if (code) {
        error = code.message();
        return {};
    }
    return names;
}

std::optional<std::string> makeFolder(const std::string &folder)
{
    std::error_code code;
    fs::create_directory(folder, code);
    if (code)
        return code.message();
    // A folder that already exists is no error for create_directory(), so what now stands at the
    // path decides.
    if (!fs::is_directory(folder, code))
        return std::strerror(ENOTDIR);
    return std::nullopt;
}

std::optional<std::string> writeNewFile(const std::string &path, std::string_view bytes)
{
    // O_EXCL makes the existence test and the creation one step, so an existing file is never
    // opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::strerror(errno);
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so a full disk is reported for it.
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Closing can reveal a late write error, but an earlier error is kept.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0)
        return std::nullopt;
    ::unlink(path.c_str());
    return std::strerror(error);
}

} // namespace chazhaolan::cli
