// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "generator/whole_file.h"
#include "tests/support/files.h"

using namespace chazhaolan;
using chazhaolan::test::TempDir;

namespace {

// Every byte value, NULs and line ends among them, at sizes about the
// reader's chunks of 64 KiB; a limit just under the size stops the read.
TEST(WholeFile, EveryByteUpToTheLimit)
{
    const TempDir dir;
    for (const std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 3u * 65536u + 5u}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 256);
        const std::string path = dir.write("file " + std::to_string(size), bytes);

        const WholeFile whole = readWholeFile(path);
        EXPECT_EQ(whole.error, 0);
        EXPECT_FALSE(whole.tooLarge);
        EXPECT_EQ(whole.content, bytes);
        EXPECT_EQ(readWholeFile(path, size).content, bytes);
        if (size > 0) {
            const WholeFile cut = readWholeFile(path, size - 1);
            EXPECT_TRUE(cut.tooLarge);
            EXPECT_EQ(cut.error, 0);
            EXPECT_EQ(cut.content, "");
        }
    }
}

// Names are UTF-8 (on Windows they cross as wide names); a file that is not
// there gives the system's error number.
TEST(WholeFile, NamesAreUtf8AndAMissingFileIsAnError)
{
    const TempDir dir;
    EXPECT_EQ(readWholeFile(dir.write("设计 😀.json", "{}")).content, "{}");
    const WholeFile missing = readWholeFile((dir.path() / "missing.json").string());
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.tooLarge);
}

} // namespace
