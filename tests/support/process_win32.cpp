// SPDX-License-Identifier: MIT
// Running a program on Windows: CreateProcessW with its standard handles on
// files, the command line quoted the way the C runtime and
// CommandLineToArgvW read it back.
#include "tests/support/process.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/files.h"

namespace chazhaolan::test {

namespace {

namespace fs = std::filesystem;

fs::path utf8Path(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::wstring wide(const std::string &text)
{
    return utf8Path(text).native();
}

// One argument as the child's runtime splits it back out: in quotes when it
// holds a blank, a quote or a line end, and with the backslashes before a
// quote (or before the closing quote) doubled.
std::wstring quoted(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\r\"") == std::wstring::npos)
        return arg;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result.push_back(c);
    }
    result.append(backslashes * 2, L'\\');
    result.push_back(L'"');
    return result;
}

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (valid())
            CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// A handle the child inherits as one of its standard streams.
HANDLE openInheritable(const fs::path &file, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + file.string() + ": error " + std::to_string(GetLastError()));
    return handle;
}

} // namespace

ProcessResult runProgram(const std::string &program, const std::vector<std::string> &args,
                         const ProcessOptions &options)
{
    // Both streams go to files: no pipe to drain, whatever the amount.
    const TempDir capture;
    const fs::path outPath = options.stdoutPath.empty() ? capture.path() / "stdout" : utf8Path(options.stdoutPath);
    const fs::path errPath = capture.path() / "stderr";

    std::wstring commandLine = quoted(wide(program));
    for (const std::string &arg : args)
        commandLine += L' ' + quoted(wide(arg));

    Handle in(options.stdinPath.empty() ? openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING)
                                        : openInheritable(utf8Path(options.stdinPath), GENERIC_READ, OPEN_EXISTING));
    Handle out(options.stdoutReadOnly ? openInheritable(outPath, GENERIC_READ, OPEN_EXISTING)
                                      : openInheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS));
    Handle err(openInheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started{};
    const std::wstring application = wide(program);
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started))
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    in.reset();
    out.reset();
    err.reset();

    ProcessResult result;
    const auto deadline = static_cast<DWORD>(options.deadline.count());
    if (WaitForSingleObject(process.get(), deadline) == WAIT_TIMEOUT) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), INFINITE);
        result.timedOut = true;
    }
    DWORD code = 0;
    // An exception status (0xC0000005 and the like) is a crash, not an exit.
    if (!result.timedOut && GetExitCodeProcess(process.get(), &code) && code < 0xC0000000)
        result.exitStatus = static_cast<int>(code);
    if (options.stdoutPath.empty())
        result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

} // namespace chazhaolan::test
