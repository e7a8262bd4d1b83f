// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace chazhaolan {

// The failures the generator reports. Each carries the exact message the user
// is shown; nothing in the generator catches them.
class GeneratorError : public std::runtime_error {
public:
    explicit GeneratorError(const std::string &message) : std::runtime_error(message), message_(message) {}

    // The whole message, also where a setting's text put a NUL into it
    // (what() would end there).
    const std::string &message() const noexcept { return message_; }

private:
    std::string message_;
};

// A setting that must be an integer is not: "'<text>' is not a valid integer value".
class EConvertError : public GeneratorError {
public:
    using GeneratorError::GeneratorError;
};

// The preview file cannot be created or emptied:
// "Cannot create file \"<full path>\". <system error text>".
class EFCreateError : public GeneratorError {
public:
    using GeneratorError::GeneratorError;
};

// Fewer bytes reached the preview file than the text holds: "Stream write error".
class EWriteError : public GeneratorError {
public:
    using GeneratorError::GeneratorError;
};

} // namespace chazhaolan
