#pragma once

#include <stdexcept>
#include <string>

namespace chazhaolan {

// The failures the generator reports. Each carries the exact message the user
// is shown; nothing in the generator catches them.
class GeneratorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
