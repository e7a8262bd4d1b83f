// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include "generator/generator.h"
#include "tests/support/files.h"

using namespace chazhaolan;
using chazhaolan::test::inCurrentDirectory;
using chazhaolan::test::readFile;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Checks that `text` is the system's text for `code` with its end trimmed:
// nothing but full stops, blanks and line ends cut off, and none left.
testing::AssertionResult isSystemTextFor(const std::string &text, DWORD code)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, so the call takes the pointer's own address cast to a string pointer.
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // Going through fs::path gives UTF-8 whatever the system's code page is, so the result can be
    // compared bytewise with an error's text.
    const std::u8string full = fs::path(std::wstring(buffer, length)).u8string();
    // The text was copied into `full` above, so the system's buffer can go now.
    LocalFree(buffer);
    const std::string system(full.begin(), full.end());
    // An empty text is refused first, because every string starts with the empty one and the
    // prefix test alone would let it pass.
    if (text.empty() || !system.starts_with(text))
        return testing::AssertionFailure() << "'" << text << "' does not start '" << system << "'";
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative
    // there and count as below a blank.
    if (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ' || text.ends_with("\xE3\x80\x82"))
        return testing::AssertionFailure() << "'" << text << "' ends with a full stop or a blank";
    // The set is matched byte by byte, so each byte of the multi-byte stop may stand in the cut
    // end on its own.
    if (system.substr(text.size()).find_first_not_of(". \r\n\t\xE3\x80\x82") != std::string::npos)
        return testing::AssertionFailure() << "more than the end of '" << system << "' was cut";
    return testing::AssertionSuccess();
}
#endif

// Each test runs in a fresh temporary current directory.
class PreviewFile : public testing::Test {
protected:
    // Built before the test's body and destroyed after it, so the bare name "files.html" in a test
    // means a file in this directory.
    chazhaolan::test::TempCurrentDir directory_;
};

TEST_F(PreviewFile, HoldsThePageInGb18030WithCrLfAndNoBom)
{
    TSearchBoxSettings s;
    // A lone LF, a lone CR and a character outside the Basic Multilingual Plane: the first two
    // must become CR LF, the last a four-byte GB18030 sequence.
    s.mmozidingyi = "<p>\nbanner\r😀</p>";
    const std::string page = *runPreviewCommand(s, PreviewStep::PreviewPage).previewPage;
    writePreviewFile(page);

    const std::string bytes = readFile("files.html");
    // The file is the page passed through a line list, which settles its line ends, and then
    // encoded.
    EXPECT_EQ(bytes, toGb18030(lineListRoundTrip(page)));
    EXPECT_EQ(bytes.rfind("<style>", 0), 0u) << "no byte-order mark";
    // 14 is the 12 characters of "</div></div>" and the CR LF after them. A shorter file would
    // make the unsigned subtraction below wrap round.
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "</div></div>\r\n");
    // The two bytes just before those 14.
    EXPECT_EQ(bytes.substr(bytes.size() - 16, 2), "\r\n") << "the strip's own line end precedes the closing";
    EXPECT_NE(bytes.find("<p>\r\nbanner\r\n\x94\x39\xFC\x36</p>"), std::string::npos);
    EXPECT_NE(bytes.find("\xC8\xC8\xCB\xD1\xA3\xBA"), std::string::npos) << "热搜： in GBK bytes";
    // Scanning single bytes is sound here, as no byte of a multi-byte GB18030 character has the
    // value of CR or LF.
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
    // The first page is 1012 bytes and the second far shorter, so a write that did not cut the
    // file down would leave a tail of x's.
    writePreviewFile(std::string(1000, 'x') + "</div></div>");
    writePreviewFile("short</div></div>");
    // The page came without a line end; the CR LF is added on writing.
    EXPECT_EQ(readFile("files.html"), "short</div></div>\r\n");
}

TEST_F(PreviewFile, PathIsTheCurrentDirectoryAndTheName)
{
#ifdef _WIN32
    EXPECT_EQ(previewFilePath(), fs::current_path().string() + "\\files.html");
#else
    EXPECT_EQ(previewFilePath(), fs::current_path().string() + "/files.html");
#endif

    // At a root (a slash, or a drive's "D:\") the root's own separator serves.
    const chazhaolan::test::CurrentDirectory root(fs::current_path().root_path());
    // The root path already ends in its separator, so the name follows directly: "/" gives
    // "/files.html", with no second slash.
    EXPECT_EQ(previewFilePath(), fs::current_path().root_path().string() + "files.html");
    // The helper that the error tests build their expected messages with has to agree with the
    // generator, at a root too.
    EXPECT_EQ(previewFilePath(), inCurrentDirectory("files.html"));
}

TEST_F(PreviewFile, CannotCreateNamesTheFullPathAndLeavesWhatWasThere)
{
    // A directory of that name cannot be opened for writing, which makes the create fail without
    // touching permissions.
    fs::create_directory("files.html");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the write is tried.
    std::ofstream("files.html/kept") << "content";
    try {
        writePreviewFile("page</div></div>");
        FAIL() << "no error";
    } catch (const EFCreateError &error) {
        const std::string message = error.what();
        const std::string start = "Cannot create file \"" + inCurrentDirectory("files.html") + "\". ";
        // An ASSERT, since substr below would throw if the message were shorter than its expected
        // start.
        ASSERT_TRUE(message.starts_with(start)) << message;
#ifdef _WIN32
        // The system's wording depends on its language, so it is compared with what the system
        // says for the code, not with a fixed text.
        EXPECT_TRUE(isSystemTextFor(message.substr(start.size()), ERROR_ACCESS_DENIED));
#else
        EXPECT_EQ(message.substr(start.size()), "Is a directory");
#endif
    }
    EXPECT_EQ(readFile("files.html/kept"), "content");
}

// Another program that holds files.html open without sharing it keeps it
// from being written; the file keeps what it held.
TEST_F(PreviewFile, HeldOpenByAnotherProgramIsACreateError)
{
#ifdef _WIN32
    chazhaolan::test::writeFile("files.html", "earlier preview");
    // A share mode of 0 refuses any further open while this handle lives, even from the same
    // process, so the test can play the other program itself.
    const HANDLE held = CreateFileW(L"files.html", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        writePreviewFile("page</div></div>");
        // Not FAIL, which would return from the test and leave the handle open.
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &error) {
        const std::string message = error.what();
        const std::string start = "Cannot create file \"" + inCurrentDirectory("files.html") + "\". ";
        EXPECT_TRUE(message.starts_with(start)) << message;
        EXPECT_TRUE(isSystemTextFor(message.substr(start.size()), ERROR_SHARING_VIOLATION)) << message;
    }
    // Closed before the file is read back, as the handle would shut that read out as well.
    CloseHandle(held);
    EXPECT_EQ(readFile("files.html"), "earlier preview");

    // Written, the file is closed again: another program may now hold it alone.
    writePreviewFile("page</div></div>");
    // Opening without sharing succeeds only if nobody still has the file open for access, so a
    // handle left open by the write would show here.
    const HANDLE after = CreateFileW(L"files.html", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    CloseHandle(after);
#else
    GTEST_SKIP() << "Windows only: POSIX files open without sharing rules";
#endif
}

TEST_F(PreviewFile, ShortWriteOnAFullDeviceIsAStreamWriteError)
{
    // On Linux /dev/full can be opened, but writes to it fail for lack of space.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Opening follows the link to the device, so creating succeeds and the failure comes at the
    // writing, which has an error type of its own.
    fs::create_symlink("/dev/full", "files.html");
    try {
        writePreviewFile("page</div></div>");
        FAIL() << "no error";
    } catch (const EWriteError &error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
}

} // namespace
