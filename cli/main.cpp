#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char **argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return chazhaolan::runCli(args, std::cout, std::cerr);
    } catch (const std::exception &error) {
        // Last resort for what the generator does not report as its own
        // error (such as running out of memory): a message and a failure
        // status instead of an abort.
        std::cerr << "chazhaolan-gen: " << error.what() << "\n";
        return chazhaolan::kExitFailure;
    }
}
