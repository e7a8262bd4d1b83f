// SPDX-License-Identifier: MIT
// The generator's texts and files for the page: embind functions over
// generator/, nothing of their own, made by the same calls as
// chazhaolan-gen's (cli/cli.cpp): files.html's bytes, the words for a design
// file the browser could not read, and the constants the page shows or
// checks by. The design's own texts come from the design core
// (binding_design.cpp); what the tests compare the module with is in
// binding_checks.cpp.
#include <cerrno>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "chazhaolan/version.h"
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

} // namespace

EMSCRIPTEN_BINDINGS(chazhaolan_texts)
{
    emscripten::function("filesHtml", &filesHtml);
    emscripten::function("cannotReadDesign", &cannotReadDesign);
    emscripten::constant("maxDesignFileSize", static_cast<double>(kMaxDesignFileSize));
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
