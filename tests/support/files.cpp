// SPDX-License-Identifier: MIT
#include "tests/support/files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#ifdef _WIN32
#include <random>
#endif

namespace chazhaolan::test {

namespace fs = std::filesystem;

// An empty file gives an empty string, which a caller can tell from nullopt, a file that could not
// be opened.
std::optional<std::string> tryReadFile(const fs::path &file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string bytes(std::istreambuf_iterator<char>(stream), {});
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

std::string readFile(const fs::path &file)
{
    std::optional<std::string> bytes = tryReadFile(file);
    if (!bytes)
        throw std::runtime_error("cannot read " + file.string());
    // Moved because *bytes is no local variable's name, so a plain return would copy the whole
    // text.
    return std::move(*bytes);
}

void writeFile(const fs::path &file, std::string_view bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only then is seen by the check
    // below; the destructor would swallow it.
    stream.close();
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

// Appends the name as text, so its bytes stay as given. A root directory already ends in a
// separator: "/" and "a" give "/a", "/tmp" and "a" give "/tmp/a".
std::string inCurrentDirectory(std::string_view name)
{
    const fs::path directory = fs::current_path();
    std::string path = directory.string();
    if (directory != directory.root_path())
        path += static_cast<char>(fs::path::preferred_separator);
    return path.append(name);
}

TempDir::TempDir()
{
#ifdef _WIN32
    // No mkdtemp: a random name, which create_directory makes only when
    // nothing has it yet.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("chazhaolan-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
#else
    std::string pattern = (fs::temp_directory_path() / "chazhaolan-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so the pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
#endif
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a file it cannot remove without throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, std::string_view bytes) const
{
    // Through char8_t: on Windows a path made from a char string reads it in
    // the ANSI code page.
    const fs::path file = path_ / std::u8string(name.begin(), name.end());
    writeFile(file, bytes);
    const std::u8string utf8 = file.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The working directory belongs to the whole process, so nested objects must end in reverse order
// to restore the first one.
CurrentDirectory::CurrentDirectory(const fs::path &directory)
    : previous_(fs::current_path())
{
    fs::current_path(directory);
}

CurrentDirectory::~CurrentDirectory()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

} // namespace chazhaolan::test
