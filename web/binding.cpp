// SPDX-License-Identifier: MIT
// The generator for the browser: embind functions over generator/, nothing
// of its own. Every text the page shows or hands on comes from here, made by
// the same calls as chazhaolan-gen's (cli/cli.cpp), so that the page and the
// command line give the same bytes for the same settings.
//
// Settings go in and out as a plain object whose keys are setting names and
// whose values are strings; a name the object lacks keeps its default. A
// command gives {text} or, where the generator stops with its message,
// {error}.
#include <cerrno>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "chazhaolan/version.h"
#include "core/page_scripts.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/commands.h"
#include "generator/design_file.h"
#include "generator/design_messages.h"
#include "generator/errors.h"
#include "generator/geometry.h"
#include "generator/integers.h"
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

// The settings table: each setting's name, group, caption (as the window's
// label shows it, and without its marks), default text and integer place, in
// the table's order.
val settingsTable()
{
    val table = val::array();
    for (const SettingInfo &setting : kSettings) {
        val entry = val::object();
        entry.set("name", std::string(setting.name));
        entry.set("group", std::string(setting.group));
        entry.set("caption", std::string(setting.caption));
        entry.set("plainCaption", std::string(plainCaption(setting)));
        entry.set("defaultText", std::string(setting.defaultText));
        entry.set("integerOrder", setting.integerOrder);
        entry.set("hint", std::string(words::fieldHint(setting.name)));
        table.call<void>("push", entry);
    }
    return table;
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

// The bytes of files.html for a page, as 调试效果 writes them (GB18030, CR
// LF), for the download.
val filesHtml(const val &page)
{
    try {
        return bytesFrom(previewFileBytes(utf8Of(page)));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The tool's own words (core/words.h) that the page shows, by the names it
// uses them by. The 文件 entries' captions come with the menu's table
// (fileMenu()), the questions whole from the design core.
val windowWords()
{
    val result = val::object();
    for (const words::NamedWord &word : words::kPageWords)
        result.set(std::string(word.key), std::string(word.text));
    // The messages as {title, text, box}: shown in the box, or else in the
    // quiet line.
    for (const words::Message &message : words::kMessages) {
        val shown = val::object();
        shown.set("title", std::string(message.title));
        shown.set("text", std::string(message.text));
        shown.set("box", message.shownIn == words::ShownIn::Box);
        result.set(std::string(message.key), shown);
    }
    return result;
}

// The error box's text for a message (words::errorBoxText).
std::string errorBoxText(const val &message)
{
    try {
        return words::errorBoxText(utf8Of(message));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The error box's title for the page file's path (words::applicationTitle).
std::string applicationTitle(const val &path)
{
    try {
        return words::applicationTitle(utf8Of(path));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The ready-made designs in the 模板 menu's order: [{stem, name, settings}],
// each read as 打开设计 reads a file.
val readyMadeDesigns()
{
    val list = val::array();
    for (const core::ReadyMadeDesign &design : core::readyMadeDesigns()) {
        val entry = val::object();
        entry.set("stem", std::string(design.stem));
        entry.set("name", std::string(design.name));
        entry.set("settings", objectFrom(parseDesign(std::string(design.bytes), std::string(design.name))));
        list.call<void>("push", entry);
    }
    return list;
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

// The error box's words for a design file the browser could not read, named
// `shownName`: why, from the name of the browser's error (NotFoundError: the
// file is gone; NotAllowedError or SecurityError: no permission; any other:
// an input or output error), in the words the window uses for the system's;
// "TooLarge" for a file larger than maxDesignFileSize, which is not read.
std::string cannotReadDesign(const val &shownName, const std::string &errorName)
{
    if (errorName == "TooLarge") {
        try {
            const std::string name = utf8Of(shownName);
            return designReadMessage(DesignFileError(DesignFileError::Reason::TooLarge, name), name);
        } catch (const std::invalid_argument &invalid) {
            throwJsError(invalid);
        }
    }
    const int error = errorName == "NotFoundError"                                       ? ENOENT
                      : errorName == "NotAllowedError" || errorName == "SecurityError" ? EACCES
                                                                                        : EIO;
    try {
        return designReadMessage(DesignFileError(DesignFileError::Reason::CannotRead, {}, {}, 0, error),
                                 utf8Of(shownName));
    } catch (const std::invalid_argument &invalid) {
        throwJsError(invalid);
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

EMSCRIPTEN_BINDINGS(chazhaolan)
{
    emscripten::function("settingsTable", &settingsTable);
    emscripten::function("runCommand", &runCommand);
    emscripten::function("runPreview", &runPreview);
    emscripten::function("filesHtml", &filesHtml);
    emscripten::function("readDesign", &readDesign);
    emscripten::function("cannotReadDesign", &cannotReadDesign);
    emscripten::constant("maxDesignFileSize", static_cast<double>(kMaxDesignFileSize));
    emscripten::function("writeDesign", &writeDesign);
    emscripten::function("windowWords", &windowWords);
    emscripten::function("errorBoxText", &errorBoxText);
    emscripten::function("applicationTitle", &applicationTitle);
    emscripten::function("readyMadeDesigns", &readyMadeDesigns);
    emscripten::constant("initialSearchBoxBuffer", std::string(kInitialSearchBoxBuffer));
    // The two pictures the window serves from inside the program, which the
    // page shows from inside itself.
    emscripten::constant("sampleBannerAddress", std::string(kDefaultBannerAddress));
    emscripten::constant("previewBackgroundAddress", std::string(kPreviewBackgroundAddress));
    // The name 调试效果 writes the preview page under, for its download.
    emscripten::constant("previewFileName", std::string(kPreviewFileName));
    // The version, the window's and chazhaolan-gen's.
    emscripten::constant("version", std::string(kVersion));
}

} // namespace chazhaolan::web
