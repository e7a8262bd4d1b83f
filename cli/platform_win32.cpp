// SPDX-License-Identifier: MIT
// chazhaolan-gen on Windows: the command line crosses in UTF-16 (file names do
// in the generator's system calls), the standard streams in binary mode.
#include "cli/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "generator/system.h"

namespace chazhaolan::cli {

std::vector<std::string> programArguments(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) // out of memory: the ANSI arguments are better than none
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(os::utf8FromWide(wide[i])); // a lone surrogate becomes U+FFFD
    LocalFree(wide);
    return args;
}

void useBinaryStandardStreams()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace chazhaolan::cli
