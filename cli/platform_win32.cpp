// SPDX-License-Identifier: MIT
// chazhaolan-gen on Windows: the command line and file names cross in UTF-16
// (as they do in the generator's system calls), the standard streams in
// binary mode.
#include "cli/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "generator/system.h"

namespace chazhaolan::cli {
namespace {

// The system's text for GetLastError()'s code, without the line end and the
// full stop (also the ideographic one) it ends with.
std::string lastErrorText()
{
    // Read first, because later system calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    std::string text = os::errorText(code);
    constexpr std::string_view kIdeographicFullStop = "\xE3\x80\x82";
    // The endings can be mixed, so one is taken off per turn: "Access is denied." with CR LF loses
    // the LF, the CR and then the full stop.
    for (;;) {
        if (text.ends_with(kIdeographicFullStop)) {
            text.resize(text.size() - kIdeographicFullStop.size());
        } else if (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || text.back() == '.')) {
            text.pop_back();
        } else {
            break;
        }
    }
    return text.empty() ? "System error " + std::to_string(code) : text;
}

} // namespace

std::vector<std::string> programArguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) // out of memory: the ANSI arguments are better than none
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    // The wide command line includes the program name at index 0, so the arguments start at 1.
    for (int i = 1; i < count; ++i)
        args.push_back(os::utf8FromWide(wide[i])); // a lone surrogate becomes U+FFFD
    // CommandLineToArgvW returns the pointers and strings as one block, freed by this single call
    // once they have been converted.
    LocalFree(wide);
    return args;
}

void useBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> filesInFolder(const std::string &folder, std::string &error)
{
    std::wstring pattern = os::wideFromUtf8(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern.push_back(L'\\');
    pattern.push_back(L'*');
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        error = lastErrorText();
        return {};
    }
    std::vector<std::string> names;
    // FindFirstFileW has already filled in the first entry, so it is handled before the next is
    // asked for.
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0)
            names.push_back(os::utf8FromWide(found.cFileName));
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on failure, and only the last error tells
    // them apart. It is read before FindClose() can change it.
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    if (!complete)
        error = lastErrorText();
    FindClose(search);
    // A listing that broke off is dropped whole, so a caller never takes part of a folder for all
    // of it.
    return complete ? names : std::vector<std::string>();
}

std::optional<std::string> makeFolder(const std::string &folder)
{
    const std::wstring wide = os::wideFromUtf8(folder);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return std::nullopt;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return std::nullopt;
        // GetFileAttributesW may have changed the last error, so the code is put back for the
        // message about a file that has the folder's name.
        SetLastError(ERROR_ALREADY_EXISTS);
    }
    return lastErrorText();
}

std::optional<std::string> writeNewFile(const std::string &path, std::string_view bytes)
{
    const std::wstring wide = os::wideFromUtf8(path);
    // CREATE_NEW fails when the path exists, so the test and the creation are one step.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastErrorText();
    std::optional<std::string> error;
    while (!bytes.empty() && !error) {
        // WriteFile counts in a DWORD, which a size_t can exceed, so at most 1 GiB goes out per
        // call; 2.5 GiB takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            // A write that stored nothing but left no error code would otherwise yield a message
            // about success.
            if (GetLastError() == ERROR_SUCCESS)
                SetLastError(ERROR_DISK_FULL);
            error = lastErrorText();
        }
        bytes.remove_prefix(written);
    }
    if (!CloseHandle(file) && !error)
        error = lastErrorText();
    // The file was opened without sharing, so it can be deleted only after its handle is closed.
    // The error text was already taken, so these calls cannot alter it.
    if (error)
        DeleteFileW(wide.c_str());
    return error;
}

} // namespace chazhaolan::cli
