// SPDX-License-Identifier: MIT
#pragma once
// What the page's values are in C++ and back, for every file of the page's
// binding (binding_*.cpp): strings as UTF-8, settings as plain objects of
// strings and a setting by its name, bytes as Uint8Arrays, and errors of a
// wrong call as JavaScript Errors.
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <emscripten/val.h>

#include "core/field_text.h"
#include "generator/commands.h"
#include "generator/errors.h"
#include "generator/settings.h"

namespace chazhaolan::web {

using emscripten::val;

// A call the page made wrongly (a setting that is not a string, a command
// that does not exist) ends as a JavaScript Error with the reason, not as a
// bare C++ exception the page cannot read.
[[noreturn]] inline void throwJsError(const std::exception &error)
{
    val::global("Error").new_(std::string(error.what())).throw_();
}

// A JavaScript string's UTF-8 bytes, as TextEncoder makes them: a lone
// surrogate (which a pasted text can hold) becomes U+FFFD. Embind's own
// conversion of a string would join a lone surrogate with the character
// after it into another character and lose that one. Encoded straight into
// the module's memory (a UTF-16 unit makes at most three bytes): a custom
// code of a megabyte goes in in a millisecond, where embind's byte-by-byte
// copy of an encoded array took twenty.
inline std::string utf8Of(const val &text)
{
    if (!text.isString())
        throw std::invalid_argument("a text is not a string");
    static const val encoder = val::global("TextEncoder").new_();
    std::string bytes(text["length"].as<std::size_t>() * 3, '\0');
    const val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char *>(bytes.data())));
    bytes.resize(encoder.call<val>("encodeInto", text, view)["written"].as<std::size_t>());
    return bytes;
}

// A Uint8Array's bytes, copied into the module's memory at once.
inline std::string bytesOf(const val &array)
{
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char *>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

// UTF-8 text as a JavaScript string, decoded by TextDecoder straight from the
// module's memory (embind's own conversion of a long string is several
// times slower).
inline val jsString(std::string_view text)
{
    static const val decoder = val::global("TextDecoder").new_();
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char *>(text.data()))));
}

// The field of the setting named `name`.
inline std::size_t fieldOf(const val &name)
{
    const std::size_t field = core::settingIndex(utf8Of(name));
    if (field == kSettings.size())
        throw std::invalid_argument("no setting named " + utf8Of(name));
    return field;
}

inline TSearchBoxSettings settingsFrom(const val &object)
{
    TSearchBoxSettings settings;
    for (const SettingInfo &setting : kSettings) {
        const val value = object[std::string(setting.name)];
        if (value.isUndefined())
            continue;
        if (!value.isString())
            throw std::invalid_argument("the value of " + std::string(setting.name) + " is not a string");
        settings.*setting.member = utf8Of(value);
    }
    return settings;
}

inline val objectFrom(const TSearchBoxSettings &settings)
{
    val object = val::object();
    for (const SettingInfo &setting : kSettings)
        object.set(std::string(setting.name), jsString(settings.*setting.member));
    return object;
}

// The bytes as a Uint8Array of their own (not a view of the module's memory,
// which the next call may move).
inline val bytesFrom(std::string_view bytes)
{
    const val view(emscripten::typed_memory_view(bytes.size(),
                                                 reinterpret_cast<const unsigned char *>(bytes.data())));
    return val::global("Uint8Array").new_(view);
}

inline val textResult(const std::string &text)
{
    val result = val::object();
    result.set("text", jsString(text));
    return result;
}

inline val errorResult(const std::string &message)
{
    val result = val::object();
    result.set("error", jsString(message));
    return result;
}

// What 调试效果 reached, for the page: {searchBox, page}, each where the run
// reached it, and {error}, the generator's message, where it stopped.
inline val previewObject(const PreviewRun &run)
{
    val result = val::object();
    if (run.searchBoxMarkup)
        result.set("searchBox", jsString(*run.searchBoxMarkup));
    if (run.previewPage)
        result.set("page", jsString(*run.previewPage));
    try {
        run.rethrowError();
    } catch (const GeneratorError &error) {
        result.set("error", error.message());
    }
    return result;
}

} // namespace chazhaolan::web
