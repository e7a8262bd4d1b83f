// SPDX-License-Identifier: MIT
// What the tests and benchmarks check the page's module by, in the module
// they load (chazhaolan-checks: the page's module and this), never in the
// page's: the generator's commands, 调试效果's run and the design file read
// and written, each as chazhaolan-gen makes it, so that the tests can show
// the module gives chazhaolan-gen's bytes; and the design core's queries and
// calls the page has no use for (binding_design.cpp, under
// CHAZHAOLAN_MODULE_CHECKS), for the scenarios and the benchmark.
//
// Settings go in and out as a plain object whose keys are setting names and
// whose values are strings; a name the object lacks keeps its default. A
// command gives {text} or, where the generator stops with its message,
// {error}.
#include <stdexcept>
#include <string>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "generator/commands.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"
#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/json_texts.h"
#include "generator/page.h"
#include "generator/preview_file.h"
#include "generator/settings.h"
#include "web/values.h"

namespace chazhaolan::web {

namespace {

using emscripten::val;

// The preview command up to `last`, as chazhaolan-gen runs it. The file step
// is never asked for here: the page offers files.html's bytes instead.
PreviewRun previewUpTo(const TSearchBoxSettings &settings, PreviewStep last)
{
    PreviewRun run = runPreviewCommand(settings, last);
    run.rethrowError();
    return run;
}

std::string commandText(const std::string &name, const TSearchBoxSettings &settings,
                        const std::string &searchBoxBuffer)
{
    if (name == "geometry")
        return geometryJson(deriveGeometry(settings));
    if (name == "hot-words")
        return hotWordsJson(settings.edtreci);
    if (name == "hot-word-strip")
        return previewUpTo(settings, PreviewStep::HotWordStrips).hotWordStrips->strip;
    if (name == "preview-strip")
        return previewUpTo(settings, PreviewStep::HotWordStrips).hotWordStrips->previewStrip;
    if (name == "search-box")
        return *previewUpTo(settings, PreviewStep::SearchBoxMarkup).searchBoxMarkup;
    if (name == "preview-form")
        return *previewUpTo(settings, PreviewStep::PreviewForm).previewForm;
    if (name == "preview-page")
        return *previewUpTo(settings, PreviewStep::PreviewPage).previewPage;
    if (name == "combined-code")
        return runCombinedCodeCommand(settings, searchBoxBuffer);
    if (name == "settings")
        return designFileText(settings);
    throw std::invalid_argument("no command named " + name);
}

// One command's text for the settings `object` ({text} or {error}, the
// generator's message); `searchBoxBuffer` is what combined-code wraps.
val runCommand(const std::string &name, const val &object, const val &searchBoxBuffer)
{
    try {
        return textResult(commandText(name, settingsFrom(object), utf8Of(searchBoxBuffer)));
    } catch (const GeneratorError &error) {
        return errorResult(error.message());
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// What 调试效果 gives: {page, address (the normalised shop address, when
// normalising changed it), searchBox (the markup for the search-box buffer)},
// and {error} with every result the run reached before it stopped.
val runPreview(const val &object)
{
    PreviewRun run;
    try {
        run = runPreviewCommand(settingsFrom(object), PreviewStep::PreviewPage);
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
    val result = previewObject(run);
    if (run.normalisedAddress)
        result.set("address", *run.normalisedAddress);
    return result;
}

const char *reasonName(DesignFileError::Reason reason)
{
    using Reason = DesignFileError::Reason;
    switch (reason) {
    case Reason::CannotRead:
        return "CannotRead";
    case Reason::TooLarge:
        return "TooLarge";
    case Reason::Empty:
        return "Empty";
    case Reason::InvalidUtf8:
        return "InvalidUtf8";
    case Reason::NotJson:
        return "NotJson";
    case Reason::NotAnObject:
        return "NotAnObject";
    case Reason::UnknownSetting:
        return "UnknownSetting";
    case Reason::NotAString:
        return "NotAString";
    }
    return "CannotRead";
}

// A design file's bytes (a Uint8Array) read as the window reads them:
// {settings} (missing settings at their defaults), or for a file that is not
// a design {message} (the window's error box's words, naming the file as
// `shownName`) with {reason, line, column}: what is wrong and where.
val readDesign(const val &array, const val &shownName)
{
    const std::string bytes = bytesOf(array);
    std::string name;
    try {
        name = utf8Of(shownName);
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
    try {
        val result = val::object();
        result.set("settings", objectFrom(parseDesign(bytes, name)));
        return result;
    } catch (const DesignFileError &error) {
        val result = val::object();
        result.set("message", designReadMessage(error, name));
        result.set("reason", std::string(reasonName(error.reason())));
        result.set("line", static_cast<double>(error.line()));
        result.set("column", static_cast<double>(error.column()));
        return result;
    }
}

// The design file's bytes for the settings, as 保存设计 writes them.
val writeDesign(const val &object)
{
    try {
        return bytesFrom(designFileText(settingsFrom(object)));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(chazhaolan_checks)
{
    emscripten::function("runCommand", &runCommand);
    emscripten::function("runPreview", &runPreview);
    emscripten::function("readDesign", &readDesign);
    emscripten::function("writeDesign", &writeDesign);
    emscripten::constant("initialSearchBoxBuffer", std::string(kInitialSearchBoxBuffer));
}

} // namespace chazhaolan::web
