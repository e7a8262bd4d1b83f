#include "cli/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "cli/arguments.h"
#include "cli/platform.h"
#include "cli/utf8.h"

namespace chazhaolan::cli {

std::string readWholeFile(const std::string &path, std::string_view what)
{
    const auto fail = [&](int error) {
        throw UsageError("cannot read " + std::string(what) + " " + shown(path) + ": " +
                         std::strerror(error));
    };

    std::FILE *file = openForReading(path);
    if (file == nullptr)
        fail(errno);

    std::string content;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        fail(error);
    return content;
}

void applySettingsFile(const std::string &path, TSearchBoxSettings &settings)
{
    const std::string text = readWholeFile(path, "settings file");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        // The parser also rejects text that is not valid UTF-8. Its message
        // starts with an identifier in brackets that tells the user nothing.
        std::string_view reason = error.what();
        if (const std::size_t end = reason.find("] "); reason.starts_with('[') && end != reason.npos)
            reason.remove_prefix(end + 2);
        throw UsageError("settings file " + shown(path) + " is not valid JSON: " + printable(reason));
    }
    if (!document.is_object())
        throw UsageError("settings file " + shown(path) + " does not hold a JSON object");

    for (const auto &[name, value] : document.items()) {
        std::string *field = settingByName(settings, name);
        if (field == nullptr)
            throw UsageError("settings file " + shown(path) + ": unknown setting " + shown(name));
        if (!value.is_string())
            throw UsageError("settings file " + shown(path) + ": the value of " + shown(name) +
                             " is not a string");
        *field = value.get<std::string>();
    }
}

void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings)
{
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        throw UsageError("--set expects NAME=VALUE, not " + shown(assignment));

    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    std::string *field = settingByName(settings, name);
    if (field == nullptr)
        throw UsageError("unknown setting " + shown(name));
    if (!isValidUtf8(value))
        throw UsageError("the value of setting " + shown(name) + " is not valid UTF-8: " +
                         shown(value));
    *field = value;
}

} // namespace chazhaolan::cli
