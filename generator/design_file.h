// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "generator/settings.h"

namespace chazhaolan {

// A design file holds the twenty-one settings of one design: a JSON object
// (UTF-8) whose keys are setting names and whose values are the settings'
// texts as strings. Written with every setting, in the settings table's order,
// two-space indentation and a final newline; read with any subset in any
// order, a missing setting keeping its default, so that an older design
// still opens. `chazhaolan-gen --settings` reads the same files.

// The largest design file that is read. A design of this tool is a few
// kilobytes, a megabyte with a large custom code; a bigger file is not one.
inline constexpr std::size_t kMaxDesignFileSize = std::size_t{64} * 1024 * 1024;

// Why a design file could not be read. Each front words the reason for its
// own users; what() is a short English summary.
class DesignFileError : public std::runtime_error {
public:
    enum class Reason {
        CannotRead,     // the file cannot be opened or read; systemError() says why
        TooLarge,       // larger than kMaxDesignFileSize
        Empty,          // nothing but blanks; detail() is the parser's account
        InvalidUtf8,    // not UTF-8 text; byte() is where the first bad byte stands
        NotJson,        // not JSON; detail() is the parser's account, byte() where it stopped
        NotAnObject,    // JSON, but not an object
        UnknownSetting, // a key that names no setting; detail() is the key
        NotAString,     // a setting whose value is not a string; detail() is its name
    };

    DesignFileError(Reason reason, std::string path, std::string detail = {}, std::size_t byte = 0,
                    int systemError = 0);

    Reason reason() const noexcept { return reason_; }
    // The file's path as it was given.
    const std::string &path() const noexcept { return path_; }
    const std::string &detail() const noexcept { return detail_; }
    // For InvalidUtf8 and NotJson: the place of the offending byte, counted
    // from 1, and its line and column (in characters), counted from 1.
    std::size_t byte() const noexcept { return byte_; }
    std::size_t line() const noexcept { return line_; }
    std::size_t column() const noexcept { return column_; }
    // Sets line() and column() from byte() within `text`.
    void locateIn(std::string_view text);
    // For CannotRead: the system's error number (errno).
    int systemError() const noexcept { return systemError_; }

private:
    Reason reason_;
    std::string path_;
    std::string detail_;
    std::size_t byte_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    int systemError_;
};

// The settings of the design text `text`, starting from `base`: each setting
// the text names replaces the one in `base`. `path` names the text's file in
// errors. Throws DesignFileError and then changes nothing.
TSearchBoxSettings parseDesign(std::string_view text, const std::string &path,
                               const TSearchBoxSettings &base = TSearchBoxSettings());

// The settings of the design file at `path` (read whole, byte for byte),
// starting from `base` as parseDesign does. Throws DesignFileError.
TSearchBoxSettings readDesignFile(const std::string &path,
                                  const TSearchBoxSettings &base = TSearchBoxSettings());

// The design file's text for `settings`. Every setting must be valid UTF-8
// (throws std::invalid_argument naming the setting otherwise); a NUL or
// another control character is written as a JSON escape.
std::string designFileText(const TSearchBoxSettings &settings);

} // namespace chazhaolan
