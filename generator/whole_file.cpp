// SPDX-License-Identifier: MIT
#include "generator/whole_file.h"

#include <cerrno>
#include <cstdio>

#include "generator/system.h"

namespace chazhaolan {

WholeFile readWholeFile(const std::string &path, std::size_t limit)
{
    WholeFile result;
    std::FILE *file = os::openForReading(path);
    if (file == nullptr) {
        result.error = errno;
        return result;
    }

    char chunk[65536];
    std::size_t got = 0;
    // fread gives 0 both at the end and on an error; ferror tells them apart afterwards.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        result.content.append(chunk, got);
        // Checked after appending, so a file of exactly `limit` bytes passes and the content
        // overshoots by at most one chunk.
        if (result.content.size() > limit) {
            std::fclose(file);
            result.content.clear();
            result.tooLarge = true;
            return result;
        }
    }
    const bool failed = std::ferror(file) != 0;
    // Saved first, because fclose may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        result.content.clear();
        result.error = error;
    }
    return result;
}

} // namespace chazhaolan
