#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "generator/generator.h"
#include "tests/support/files.h"

using namespace chazhaolan;
using chazhaolan::test::readFile;
namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh temporary current directory.
class PreviewFile : public testing::Test {
protected:
    chazhaolan::test::TempCurrentDir directory_;
};

TEST_F(PreviewFile, HoldsThePageInGb18030WithCrLfAndNoBom)
{
    TSearchBoxSettings s;
    s.mmozidingyi = "<p>\nbanner\r😀</p>";
    const std::string page = *runPreviewCommand(s, PreviewStep::PreviewPage).previewPage;
    writePreviewFile(page);

    const std::string bytes = readFile("files.html");
    EXPECT_EQ(bytes, toGb18030(lineListRoundTrip(page)));
    EXPECT_EQ(bytes.rfind("<style>", 0), 0u) << "no byte-order mark";
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "</div></div>\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 16, 2), "\r\n") << "the strip's own line end precedes the closing";
    EXPECT_NE(bytes.find("<p>\r\nbanner\r\n\x94\x39\xFC\x36</p>"), std::string::npos);
    EXPECT_NE(bytes.find("\xC8\xC8\xCB\xD1\xA3\xBA"), std::string::npos) << "热搜： in GBK bytes";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
        }
    }
}

TEST_F(PreviewFile, ReplacesTheWholeFileEachTime)
{
    writePreviewFile(std::string(1000, 'x') + "</div></div>");
    writePreviewFile("short</div></div>");
    EXPECT_EQ(readFile("files.html"), "short</div></div>\r\n");
}

TEST_F(PreviewFile, LocationIsTheCurrentDirectoryAndTheName)
{
    EXPECT_EQ(previewFileLocation(), fs::current_path().string() + "/files.html");
}

TEST_F(PreviewFile, CannotCreateNamesTheFullPathAndLeavesWhatWasThere)
{
    fs::create_directory("files.html");
    std::ofstream("files.html/kept") << "content";
    try {
        writePreviewFile("page</div></div>");
        FAIL() << "no error";
    } catch (const EFCreateError &error) {
        EXPECT_EQ(error.what(), "Cannot create file \"" + fs::current_path().string() +
                                    "/files.html\". Is a directory");
    }
    EXPECT_EQ(readFile("files.html/kept"), "content");
}

TEST_F(PreviewFile, ShortWriteOnAFullDeviceIsAStreamWriteError)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", "files.html");
    try {
        writePreviewFile("page</div></div>");
        FAIL() << "no error";
    } catch (const EWriteError &error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
}

TEST(Gb18030, KeepsEveryCharacterAndReplacesInvalidUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain ASCII <a href=\"x\">", "plain ASCII <a href=\"x\">"},
        {"热搜：", "\xC8\xC8\xCB\xD1\xA3\xBA"},
        {"亅", "\x81\x7C"},
        {"€", "\xA2\xE3"},
        {"😀", "\x94\x39\xFC\x36"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"a\xFF" "b", "a\x84\x31\xA4\x37" "b"},
        {"\xE7\x83", "\x84\x31\xA4\x37\x84\x31\xA4\x37"},
        {"\xED\xA0\x80", "\x84\x31\xA4\x37\x84\x31\xA4\x37\x84\x31\xA4\x37"},
        {"", ""},
    };
    for (const auto &[utf8, gb] : cases)
        EXPECT_EQ(toGb18030(utf8), gb) << testing::PrintToString(utf8);
}

} // namespace
