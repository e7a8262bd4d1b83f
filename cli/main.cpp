// SPDX-License-Identifier: MIT
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/platform.h"

int main(int argc, char **argv)
{
    try {
        chazhaolan::cli::useBinaryStandardStreams();
        const std::vector<std::string> args = chazhaolan::cli::programArguments(argc, argv);
        return chazhaolan::cli::runCli(args, std::cout, std::cerr);
    } catch (const std::exception &error) {
        // Last resort for what the generator does not report as its own
        // error (such as running out of memory): a message and a failure
        // status instead of an abort.
        std::cerr << "chazhaolan-gen: " << error.what() << "\n";
        return chazhaolan::cli::kExitFailure;
    }
}
