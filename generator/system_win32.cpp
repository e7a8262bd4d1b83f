// SPDX-License-Identifier: MIT
// Writing the preview file on Windows: the generator's only calls to the
// operating system there. Names and the system's texts cross in UTF-16 and
// are UTF-8 everywhere else.
#include "generator/preview_file.h"
#include "generator/system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "generator/errors.h"

namespace chazhaolan {

namespace {

std::string toUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring toWide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

// The current directory as the system reports it ("D:\tools", or "D:\" at a
// drive's root); empty when it cannot be had.
std::string currentDirectory()
{
    DWORD size = GetCurrentDirectoryW(0, nullptr); // with the terminating NUL
    while (size > 0) {
        std::wstring directory(size, L'\0');
        const DWORD length = GetCurrentDirectoryW(size, directory.data());
        if (length == 0)
            break;
        if (length < size) {
            directory.resize(length);
            return toUtf8(directory);
        }
        size = length; // it grew in between
    }
    return {};
}

// True when `text` ends with the ideographic full stop U+3002, which ends the
// system's texts in Chinese.
bool endsWithIdeographicFullStop(std::string_view text)
{
    return text.ends_with("\xE3\x80\x82");
}

// The system's text for an error code, in the user's language, without
// trailing blanks, control characters and full stops, ready to follow the
// message's own full stop.
std::string systemErrorText(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text = length > 0 ? toUtf8(std::wstring_view(buffer, length)) : std::string();
    LocalFree(buffer);

    for (;;) {
        if (endsWithIdeographicFullStop(text)) {
            text.resize(text.size() - 3);
            continue;
        }
        if (text.empty())
            break;
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 32 && last != '.')
            break;
        text.pop_back();
    }
    if (text.empty())
        text = "System error " + std::to_string(code);
    return text;
}

// Closes the file when the write is left, also by an error.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and tells whether the system took every byte.
    bool close()
    {
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

private:
    HANDLE handle_;
};

} // namespace

void writePreviewFile(std::string_view pageText)
{
    const std::string bytes = previewFileBytes(pageText);
    const std::wstring name = toWide(kPreviewFileName);

    // Shared with no one while it is written: another program that holds the
    // file open makes this a create error, and none can read half a page.
    FileHandle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        throw EFCreateError("Cannot create file \"" + previewFilePath() + "\". " + systemErrorText(error));
    }

    // One write; only a page of more than 4 GiB takes more than one.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, UINT32_MAX));
        DWORD done = 0;
        if (!WriteFile(file.get(), bytes.data() + written, piece, &done, nullptr) || done != piece)
            throw EWriteError("Stream write error");
        written += done;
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
    return directory.back() == '\\' || directory.back() == '/' ? directory + name : directory + "\\" + name;
}


std::FILE *openForReading(const std::string &path)
{
    const std::wstring name = toWide(path);
    if (name.empty() && !path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(name.c_str(), L"rb");
}

} // namespace chazhaolan
