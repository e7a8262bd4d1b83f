// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include "generator/design_file.h"
#include "generator/generator.h"

namespace chazhaolan::cli {
namespace {

// The preview command run up to `last`, giving what that step made; a
// failure on the way is thrown, so each text fails exactly where the
// window's command would.
PreviewRun previewUpTo(const Inputs &inputs, PreviewStep last)
{
    // The table's functions dereference the result of their step without testing it, so a failure
    // has to be thrown here before the run is handed back.
    PreviewRun run = runPreviewCommand(inputs.settings, last);
    run.rethrowError();
    return run;
}

std::string geometryText(const Inputs &inputs)
{
    return geometryJson(deriveGeometry(inputs.settings));
}

std::string hotWordsText(const Inputs &inputs)
{
    // Only edtreci is read, so the values of the other settings cannot make this command fail.
    return hotWordsJson(inputs.settings.edtreci);
}

// Names must be unique, because findCommand() returns the first match. The lambdas capture
// nothing, which lets them convert to the plain function pointer in Command::run. Each returns its
// string by value, so the text is taken out before the temporary PreviewRun it comes from is
// destroyed.
const Command kCommands[] = {
    {"geometry", geometryText, "the sizes of the floating box, as a JSON object", ".geometry.json"},
    {"hot-words", hotWordsText, "the hot words of edtreci, as a JSON array of strings", ".hot-words.json"},
    {"hot-word-strip",
     [](const Inputs &in) { return previewUpTo(in, PreviewStep::HotWordStrips).hotWordStrips->strip; },
     "the line of hot-word links under the search form", ".hot-word-strip.html"},
    {"preview-strip",
     [](const Inputs &in) {
         return previewUpTo(in, PreviewStep::HotWordStrips).hotWordStrips->previewStrip;
     },
     "the hot-word strip as the preview page carries it", ".preview-strip.html"},
    {"search-box",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::SearchBoxMarkup).searchBoxMarkup; },
     "the search-box markup that is pasted into the shop", ".search-box.html"},
    {"preview-form",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewForm).previewForm; },
     "the search form as the preview page shows it", ".preview-form.html"},
    {"preview-page",
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewPage).previewPage; },
     "the preview page", ".preview-page.html"},
    {"combined-code",
     [](const Inputs &in) { return runCombinedCodeCommand(in.settings, in.searchBoxBuffer); },
     "the custom code with the search-box buffer floating over it", ".combined-code.html"},
    {kPreviewCommand,
     [](const Inputs &in) { return *previewUpTo(in, PreviewStep::PreviewFile).location; },
     "write files.html in the current directory and print its location", ".files.html"},
    {"settings", [](const Inputs &in) { return designFileText(in.settings); },
     "the settings as a design file, which --settings reads back", ".settings.json"},
};

} // namespace

// The span views the static table, so it and pointers to its entries stay valid for the whole run.
std::span<const Command> commands()
{
    return kCommands;
}

// The comparison is exact and case-sensitive: "Geometry" or "geo" finds nothing, and the caller
// must handle the nullptr.
const Command *findCommand(std::string_view name)
{
    for (const Command &command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string previewFileText(const Inputs &inputs)
{
    // Stops at PreviewPage instead of going on to PreviewFile, the step the preview command itself
    // runs to, and makes the bytes from the page in memory. Many designs can thus each have their
    // own bytes without sharing one files.html.
    return previewFileBytes(*previewUpTo(inputs, PreviewStep::PreviewPage).previewPage);
}

} // namespace chazhaolan::cli
