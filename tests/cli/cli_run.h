// SPDX-License-Identifier: MIT
#pragma once

// The command line run in-process, and the texts its commands print as the
// generator's two commands give them.
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "generator/commands.h"
#include "generator/settings.h"

namespace chazhaolan::cli {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline CliResult run(const std::vector<std::string> &args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Every text the commands print, as the library's two commands give it for `settings`.
struct ExpectedText {
    std::string command;
    std::string text;
};

inline std::vector<ExpectedText> expectedTexts(const TSearchBoxSettings &settings, const std::string &buffer)
{
    const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
    run.rethrowError();
    return {
        {"hot-word-strip", run.hotWordStrips->strip},
        {"preview-strip", run.hotWordStrips->previewStrip},
        {"search-box", *run.searchBoxMarkup},
        {"preview-form", *run.previewForm},
        {"preview-page", *run.previewPage},
        {"combined-code", runCombinedCodeCommand(settings, buffer)},
    };
}

} // namespace chazhaolan::cli
