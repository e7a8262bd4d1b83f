#include "tests/support/files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace chazhaolan::test {

namespace fs = std::filesystem;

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
    return std::move(*bytes);
}

void writeFile(const fs::path &file, std::string_view bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "chazhaolan-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, std::string_view bytes) const
{
    const fs::path file = path_ / name;
    writeFile(file, bytes);
    return file.string();
}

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
