// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files and directories for the tests: reading a whole file, a temporary
// directory, and a temporary current directory. Standard C++ only, so every
// test program can use them.
namespace chazhaolan::test {

// The whole file, byte for byte, or nothing when it cannot be opened.
std::optional<std::string> tryReadFile(const std::filesystem::path &file);

// The whole file, byte for byte. Throws std::runtime_error naming the file
// when it cannot be opened.
std::string readFile(const std::filesystem::path &file);

// Writes `bytes` as the whole file. Throws std::runtime_error on failure.
void writeFile(const std::filesystem::path &file, std::string_view bytes);

// The full path of the file `name` in the current directory as the system
// writes it: the directory, the platform's separator (a slash, a backslash on
// Windows) unless the directory is a root, and the name.
std::string inCurrentDirectory(std::string_view name);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Writes `bytes` to the file `name` (UTF-8) in the directory and gives its
    // path (UTF-8).
    std::string write(const std::string &name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Makes `directory` the current directory for the object's lifetime; the
// destructor goes back to the previous one, also when a check has failed or
// an exception is on its way.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path &directory);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh temporary directory that is the current directory while the object
// lives. The previous directory is back before the temporary one is removed.
class TempCurrentDir : public TempDir {
public:
    TempCurrentDir() : current_(path()) {}

private:
    CurrentDirectory current_;
};

} // namespace chazhaolan::test
