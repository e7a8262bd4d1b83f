// SPDX-License-Identifier: MIT
#include "cli/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/arguments.h"
#include "cli/platform.h"
#include "cli/utf8.h"
#include "generator/design_file.h"
#include "generator/system.h"

namespace chazhaolan::cli {

// Turns what the user names on the command line into bytes or settings: a file read whole, a
// settings file applied at once, or a single NAME=VALUE. Failures found here leave as UsageError,
// with paths, names and values quoted through shown() so that odd bytes cannot break the message
// line. Both apply functions finish their checks before they assign, so a throw leaves the
// caller's settings as they were.
std::string readWholeFile(const std::string &path, std::string_view what)
{
    const auto fail = [&](int error) {
        throw UsageError("cannot read " + std::string(what) + " " + shown(path) + ": " +
                         std::strerror(error));
    };

    std::FILE *file = os::openForReading(path);
    if (file == nullptr)
        fail(errno);

    std::string content;
    char chunk[65536];
    std::size_t got = 0;
    // fread() gives 0 both at the end of the file and on an error, so ferror() has to tell them
    // apart after the loop; an empty file gives an empty string.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose(), which may set errno itself.
    const int error = errno;
    std::fclose(file);
    if (failed)
        fail(error);
    return content;
}

void applySettingsFile(const std::string &path, TSearchBoxSettings &settings)
{
    using Reason = DesignFileError::Reason;
    try {
        settings = readDesignFile(path, settings);
    } catch (const DesignFileError &error) {
        const std::string file = "settings file " + shown(path);
        switch (error.reason()) {
        case Reason::CannotRead:
            throw UsageError("cannot read " + file + ": " + std::strerror(error.systemError()));
        case Reason::TooLarge:
            throw UsageError(file + " is larger than 64 MB");
        case Reason::Empty:
        case Reason::InvalidUtf8:
        case Reason::NotJson:
            throw UsageError(file + " is not valid JSON: " + printable(error.detail()));
        case Reason::NotAnObject:
            throw UsageError(file + " does not hold a JSON object");
        case Reason::UnknownSetting:
            throw UsageError(file + ": unknown setting " + shown(error.detail()));
        case Reason::NotAString:
            throw UsageError(file + ": the value of " + shown(error.detail()) + " is not a string");
        }
        // Each case above throws, so only a reason that none of them names gets here.
        throw UsageError(file + ": " + error.what());
    }
}

void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings)
{
    // The first "=" splits: "a=b=c" gives the name "a" and the value "b=c", and "a=" gives an
    // empty value.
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
