// SPDX-License-Identifier: MIT
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/platform.h"

int main(int argc, char **argv)
{
    // Last resort for what the generator does not report as its own error
    // (such as running out of memory): a message and a failure status
    // instead of an abort. Every failure status comes with a message.
    try {
        chazhaolan::cli::useBinaryStandardStreams();
        const std::vector<std::string> args = chazhaolan::cli::programArguments(argc, argv);
        return chazhaolan::cli::runCli(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception &error) {
        std::cerr << "chazhaolan-gen: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "chazhaolan-gen: unexpected error\n";
    }
    return chazhaolan::cli::kExitFailure;
}
