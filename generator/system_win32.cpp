// SPDX-License-Identifier: MIT
// The generator's calls to the operating system on Windows (system.h). Names
// and the system's texts cross in UTF-16 and are UTF-8 everywhere else.
#include "generator/system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace chazhaolan::os {

namespace {

// The class keeps its handle as an integer, so that system.h needs no Windows header; this turns
// it back for the system calls.
HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

std::string utf8FromWide(std::wstring_view text)
{
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call has no buffer and only measures; the second fills a string of exactly that
    // size. As the length is passed in, no terminating NUL is counted: "é" is one UTF-16 unit and
    // gives 2.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring wideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // Measures and then fills like utf8FromWide, counting UTF-16 units: the three bytes of "店"
    // give 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

std::string currentDirectory()
{
    DWORD size = GetCurrentDirectoryW(0, nullptr); // with the terminating NUL
    while (size > 0) {
        std::wstring directory(size, L'\0');
        const DWORD length = GetCurrentDirectoryW(size, directory.data());
        if (length == 0)
            break;
        // On success the length leaves out the NUL, so it is below the size: "D:\" asks for 4 and
        // returns 3. A buffer that is too small gives the needed size instead, NUL included, and
        // the loop tries again with that.
        if (length < size) {
            directory.resize(length);
            return utf8FromWide(directory);
        }
        size = length; // it grew in between
    }
    return {};
}

std::string_view directorySeparators()
{
    return "\\/";
}

std::string errorText(ErrorCode code)
{
    wchar_t *buffer = nullptr;
    // The system allocates the buffer and stores its address in the pointer, hence the cast.
    // Placeholders such as %1 stay in the text, because no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text = length > 0 ? utf8FromWide(std::wstring_view(buffer, length)) : std::string();
    // The buffer belongs to this function and is freed once the text is copied. After a failure
    // the pointer is still null, which LocalFree accepts.
    LocalFree(buffer);
    return text;
}

OutputFile::OutputFile(const std::string &name)
{
    // Shared with no one while it is written.
    const HANDLE file = CreateFileW(wideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is INVALID_HANDLE_VALUE, not null; handle_ then keeps kClosed.
    if (file == INVALID_HANDLE_VALUE)
        error_ = GetLastError();
    else
        handle_ = reinterpret_cast<std::intptr_t>(file);
}

OutputFile::~OutputFile()
{
    if (isOpen())
        CloseHandle(handleOf(handle_));
}

std::size_t OutputFile::write(const char *data, std::size_t size)
{
    // One call takes at most 4 GiB.
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, UINT32_MAX));
    DWORD done = 0;
    if (!WriteFile(handleOf(handle_), data, piece, &done, nullptr))
        return 0;
    // This can be less than `size`, and the caller has to pass the rest again: of 5 GiB, one call
    // offers 4 GiB less one byte.
    return done;
}

bool OutputFile::close()
{
    const BOOL closed = CloseHandle(handleOf(handle_));
    // Cleared even when closing failed, so that the destructor does not try again.
    handle_ = kClosed;
    return closed != 0;
}

std::FILE *openForReading(const std::string &path)
{
    const std::wstring name = wideFromUtf8(path);
    // A path that became empty was refused by the conversion. errno is set by hand, since
    // readWholeFile takes the reason from there.
    if (name.empty() && !path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(name.c_str(), L"rb");
}

} // namespace chazhaolan::os
