// SPDX-License-Identifier: MIT
#include "cli/inputs.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "cli/quoting.h"
#include "generator/design_file.h"
#include "generator/utf8.h"
#include "generator/whole_file.h"

namespace chazhaolan::cli {

// Turns the options into the inputs a command works from, and every failure it detects into a
// UsageError that names the file or argument. gatherInputs() runs the steps in a fixed order: the
// settings file, the assignments, then the buffer file. Each step can also be called alone, and
// changes its target only once its new value has been read and checked.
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
        // These three reasons share one message and differ only in the detail, which goes through
        // printable() so that control characters and broken UTF-8 are shown as escapes.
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
        // Each case above throws, so this is reached only for a reason that has no case.
        throw UsageError(file + ": " + error.what());
    }
}

void applyAssignment(const std::string &assignment, TSearchBoxSettings &settings)
{
    // The first "=" splits the argument: "edtgaodu=a=b" gives the value "a=b", and "edtgaodu="
    // sets an empty text.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        throw UsageError("--set expects NAME=VALUE, not " + shown(assignment));

    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    // Points into settings itself, so the assignment at the end changes the caller's object.
    std::string *field = settingByName(settings, name);
    if (field == nullptr)
        throw UsageError("unknown setting " + shown(name));
    if (!isValidUtf8(value))
        throw UsageError("the value of setting " + shown(name) + " is not valid UTF-8: " +
                         shown(value));
    *field = value;
}

std::string readBufferFile(const std::string &path)
{
    WholeFile file = readWholeFile(path);
    if (file.error != 0)
        throw UsageError("cannot read buffer file " + shown(path) + ": " + std::strerror(file.error));
    if (!isValidUtf8(file.content))
        throw UsageError("buffer file " + shown(path) + " is not valid UTF-8");
    // The content is a member of a local object, which a plain return would copy; the move avoids
    // that for a large file.
    return std::move(file.content);
}

Inputs gatherInputs(const Options &options)
{
    Inputs inputs;
    if (const std::string *settingsFile = options.settingsFile())
        applySettingsFile(*settingsFile, inputs.settings);
    // Assignments must follow the settings file, which replaces the whole settings object and
    // would undo them. A later one wins: 40 and then 50 for edtgaodu leaves 50.
    for (const std::string &assignment : options.assignments)
        applyAssignment(assignment, inputs.settings);
    if (options.bufferFile)
        inputs.searchBoxBuffer = readBufferFile(*options.bufferFile);
    return inputs;
}

} // namespace chazhaolan::cli
