// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace chazhaolan {

// A file read whole, or why it could not be.
struct WholeFile {
    std::string content; // byte for byte; empty when the file could not be read
    int error = 0;         // errno when the file could not be opened or read, 0 otherwise
    bool tooLarge = false; // it holds more than the limit; reading stopped there
};

// Reads the file at `path` (a UTF-8 name) whole, in chunks, so that a pipe or
// a device works too. Stops as soon as the file is known to hold more than
// `limit` bytes. Cannot fail otherwise: what went wrong is in the result.
WholeFile readWholeFile(const std::string &path,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());

} // namespace chazhaolan
