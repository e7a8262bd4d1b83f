// SPDX-License-Identifier: MIT
#include "generator/design_file.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "generator/utf8.h"
#include "generator/whole_file.h"

namespace chazhaolan {

namespace {

const char *summary(DesignFileError::Reason reason)
{
    using Reason = DesignFileError::Reason;
    switch (reason) {
    case Reason::CannotRead:
        return "design file cannot be read";
    case Reason::TooLarge:
        return "design file is too large";
    case Reason::Empty:
        return "design file is empty";
    case Reason::InvalidUtf8:
        return "design file is not UTF-8 text";
    case Reason::NotJson:
        return "design file is not valid JSON";
    case Reason::NotAnObject:
        return "design file does not hold a JSON object";
    case Reason::UnknownSetting:
        return "design file names an unknown setting";
    case Reason::NotAString:
        return "design file holds a setting that is not a string";
    }
    return "design file cannot be used";
}

} // namespace

DesignFileError::DesignFileError(Reason reason, std::string path, std::string detail,
                                 std::size_t byte, int systemError)
    : std::runtime_error(summary(reason))
    , reason_(reason)
    , path_(std::move(path))
    , detail_(std::move(detail))
    , byte_(byte)
    , systemError_(systemError)
{
}

void DesignFileError::locateIn(std::string_view text)
{
    const std::size_t end = std::min(byte_ > 0 ? byte_ - 1 : 0, text.size());
    line_ = 1;
    column_ = 1;
    for (std::size_t pos = 0; pos < end; ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else if ((byte & 0xC0) != 0x80) { // each character counts once, at its first byte
            ++column_;
        }
    }
}

TSearchBoxSettings parseDesign(std::string_view text, const std::string &path,
                               const TSearchBoxSettings &base)
{
    using Reason = DesignFileError::Reason;
    if (text.size() > kMaxDesignFileSize)
        throw DesignFileError(Reason::TooLarge, path);

    // A text the parser refuses: blanks only are an empty file; otherwise
    // the first byte that is not UTF-8, if any, is the fault, else `byte`.
    auto refused = [&](std::string_view reason, std::size_t byte) {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return DesignFileError(Reason::Empty, path, std::string(reason));
        const std::size_t bad = firstInvalidUtf8(text);
        DesignFileError fault = bad != std::string_view::npos
                                    ? DesignFileError(Reason::InvalidUtf8, path, std::string(reason), bad + 1)
                                    : DesignFileError(Reason::NotJson, path, std::string(reason), byte);
        fault.locateIn(text);
        return fault;
    };

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error &error) {
        // The parser also rejects text that is not valid UTF-8. Its message
        // starts with an identifier in brackets that tells the user nothing.
        std::string_view reason = error.what();
        if (const std::size_t end = reason.find("] "); reason.starts_with('[') && end != reason.npos)
            reason.remove_prefix(end + 2);
        throw refused(reason, error.byte);
    } catch (const nlohmann::json::out_of_range &error) {
        // A number too large for a double ("1e400") stops the parser with
        // this error instead, which names the number but not its place: the
        // place is where that number first stands in the text.
        std::string_view reason = error.what();
        if (const std::size_t end = reason.find("] "); reason.starts_with('[') && end != reason.npos)
            reason.remove_prefix(end + 2);
        std::size_t byte = 1;
        if (const std::size_t open = reason.find('\''), close = reason.rfind('\'');
            open != reason.npos && close > open) {
            if (const std::size_t at = text.find(reason.substr(open + 1, close - open - 1)); at != text.npos)
                byte = at + 1;
        }
        throw refused(reason, byte);
    }
    // The parser takes a NUL byte outside a string for the end of the text
    // and reads no further (inside a string it refuses one). A NUL in the
    // text is never JSON, and what follows it was not looked at: refuse it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw refused("syntax error - a NUL byte outside a string", nul + 1);
    if (!document.is_object())
        throw DesignFileError(Reason::NotAnObject, path);

    // Into a copy: a fault found half-way changes nothing.
    TSearchBoxSettings settings = base;
    for (const auto &[name, value] : document.items()) {
        std::string *field = settingByName(settings, name);
        if (field == nullptr)
            throw DesignFileError(Reason::UnknownSetting, path, name);
        if (!value.is_string())
            throw DesignFileError(Reason::NotAString, path, name);
        *field = value.get<std::string>();
    }
    return settings;
}

TSearchBoxSettings readDesignFile(const std::string &path, const TSearchBoxSettings &base)
{
    using Reason = DesignFileError::Reason;
    const WholeFile file = readWholeFile(path, kMaxDesignFileSize);
    if (file.tooLarge)
        throw DesignFileError(Reason::TooLarge, path);
    if (file.error != 0)
        throw DesignFileError(Reason::CannotRead, path, {}, 0, file.error);
    return parseDesign(file.content, path, base);
}

std::string designFileText(const TSearchBoxSettings &settings)
{
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const SettingInfo &setting : kSettings) {
        const std::string &text = settings.*setting.member;
        if (!isValidUtf8(text))
            throw std::invalid_argument("the setting " + std::string(setting.name) +
                                        " is not valid UTF-8");
        document[std::string(setting.name)] = text;
    }
    std::string text = document.dump(2);
    text.push_back('\n');
    return text;
}

} // namespace chazhaolan
