// SPDX-License-Identifier: MIT
// The two commands as the fronts run them: where the preview command stops,
// what it has made by then and what it leaves on disk; the combined code's
// own reading of the integer settings.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generator/generator.h"
#include "tests/support/files.h"

using namespace chazhaolan;
using chazhaolan::test::readFile;
using chazhaolan::test::TempCurrentDir;
namespace fs = std::filesystem;

namespace {

// The message of the error that stopped the run, or "" when none did.
std::string errorMessage(const PreviewRun &run)
{
    try {
        // With no stored error this call has to return normally, so that control reaches the empty
        // string below. An exception that is not a GeneratorError leaves the helper and fails the
        // test.
        run.rethrowError();
    } catch (const GeneratorError &error) {
        return error.message();
    }
    return {};
}

// Each case runs the whole command in its own temporary current directory, then compares three
// things: the error, which results were made, and what files.html holds afterwards.
TEST(PreviewCommand, StopsAtTheFirstFailureWithEveryEarlierResult)
{
    enum class Disk { Earlier, Blocked }; // files.html as an earlier preview left it, or a directory
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> settings;
        Disk disk;
        // The flags follow the order of the command's steps, so a stopped run reads as true values
        // followed by false ones. An invalid height gives true, true, false, false, false: strips
        // and markup are made, and the run stops before the form.
        bool strips, markup, form, page, location;
        // Only a prefix is compared, so the file case need not spell out what follows the opening
        // quote.
        std::string error; // the start of its message; "" for none
    };
    const Case cases[] = {
        {"invalid integer setting", {{"edtanniukuan", "75px"}}, Disk::Earlier,
         false, false, false, false, false, "'75px' is not a valid integer value"},
        {"invalid height", {{"edtgaodu", "35px"}}, Disk::Earlier,
         true, true, false, false, false, "'35px' is not a valid integer value"},
        {"file cannot be created", {}, Disk::Blocked,
         true, true, true, true, false, "Cannot create file \""},
        {"success", {}, Disk::Earlier, true, true, true, true, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The command is given no path and the test uses the relative name files.html, so the
        // current directory decides which file is meant. A new one for each case keeps one case's
        // file from reaching the next.
        const TempCurrentDir dir;
        if (c.disk == Disk::Blocked) {
            fs::create_directory("files.html");
            dir.write("files.html/kept", "kept");
        } else {
            dir.write("files.html", "earlier preview");
        }
        TSearchBoxSettings settings;
        // The default address has no https, so without this line normalisedAddress would stay
        // empty and its checks would have nothing to compare.
        settings.edtdizhi = "https://shop1.taobao.com";
        for (const auto &[name, text] : c.settings)
            *settingByName(settings, name) = text;

        const PreviewRun run = runPreviewCommand(settings);

        // For the success case the expected text is empty, and an empty prefix matches any
        // message. The next check is what catches an unexpected error there.
        EXPECT_EQ(errorMessage(run).substr(0, c.error.size()), c.error);
        EXPECT_EQ(run.error == nullptr, c.error.empty());
        // The address is normalised together with the strips, never before
        // the integer settings have been read.
        EXPECT_EQ(run.normalisedAddress.has_value(), c.strips);
        // A failed EXPECT does not end the test, so the optional is tested again before it is
        // dereferenced.
        if (run.normalisedAddress) {
            EXPECT_EQ(*run.normalisedAddress, "http://shop1.taobao.com");
        }
        EXPECT_EQ(run.hotWordStrips.has_value(), c.strips);
        EXPECT_EQ(run.searchBoxMarkup.has_value(), c.markup);
        EXPECT_EQ(run.previewForm.has_value(), c.form);
        EXPECT_EQ(run.previewPage.has_value(), c.page);
        EXPECT_EQ(run.location.has_value(), c.location);
        // In the invalid height case the typed "35px" is followed by the markup's own unit, so the
        // text looked for contains "height:35pxpx;".
        if (run.searchBoxMarkup) {
            // The markup carries the height as typed and the normalised address.
            EXPECT_NE(run.searchBoxMarkup->find("<form style=\"height:" + settings.edtgaodu + "px;\" "
                                                "action=\"http://shop1.taobao.com/search.htm"),
                      std::string::npos);
            EXPECT_EQ(run.searchBoxMarkup->find("https"), std::string::npos);
        }

        // Three outcomes on disk: a finished run replaces the earlier file with the page's bytes,
        // a blocked one leaves the directory and its content, and a run stopped by a setting
        // leaves the earlier preview untouched.
        if (c.location) {
            EXPECT_EQ(*run.location, test::inCurrentDirectory("files.html"));
            EXPECT_EQ(readFile("files.html"), previewFileBytes(*run.previewPage));
        } else if (c.disk == Disk::Blocked) {
            EXPECT_TRUE(fs::is_directory("files.html"));
            EXPECT_EQ(readFile("files.html/kept"), "kept");
        } else {
            EXPECT_EQ(readFile("files.html"), "earlier preview");
        }
    }
}

TEST(PreviewCommand, EndsAfterTheStepAskedForWithoutError)
{
    using Step = PreviewStep;
    // The number is how many of the five results exist once that step is done, so each check below
    // compares it with the position of its own result.
    const std::pair<Step, int> steps[] = {
        {Step::HotWordStrips, 1}, {Step::SearchBoxMarkup, 2}, {Step::PreviewForm, 3},
        {Step::PreviewPage, 4},   {Step::PreviewFile, 5},
    };
    for (const auto &[last, reached] : steps) {
        SCOPED_TRACE(reached);
        const TempCurrentDir dir;
        const PreviewRun run = runPreviewCommand(TSearchBoxSettings{}, last);
        // Stopping at the requested step is not a failure, so no error may be set even though
        // later results are missing.
        EXPECT_EQ(run.error, nullptr);
        EXPECT_FALSE(run.normalisedAddress) << "the default address has no https";
        EXPECT_EQ(run.hotWordStrips.has_value(), reached >= 1);
        EXPECT_EQ(run.searchBoxMarkup.has_value(), reached >= 2);
        EXPECT_EQ(run.previewForm.has_value(), reached >= 3);
        EXPECT_EQ(run.previewPage.has_value(), reached >= 4);
        EXPECT_EQ(run.location.has_value(), reached >= 5);
        // The directory starts without files.html, so its presence shows that the last step wrote
        // it.
        EXPECT_EQ(fs::exists("files.html"), reached >= 5);
    }
}

// The height is pasted in as text, so "35px" goes through and comes out as "35pxpx", while a
// malformed value in any of the seven others throws. The buffer passed in must appear unchanged
// just before the two closing tags.
TEST(CombinedCodeCommand, ReadsTheSevenIntegerSettingsButNotTheHeight)
{
    TSearchBoxSettings settings;
    settings.edtgaodu = "35px";
    const std::string code = runCombinedCodeCommand(settings, "<b>buffer</b>\n");
    EXPECT_NE(code.find("px; height:35pxpx;position:relative"), std::string::npos) << code;
    EXPECT_TRUE(code.ends_with("float:right\"><b>buffer</b>\n</div></div>")) << code;

    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        std::string message;
    };
    // The first seven cases each spoil a different setting, with varied faults: letters, empty
    // text, a fraction, a unit, a blank after the sign and a trailing blank. The last spoils two
    // and lists edtanniukuan first, yet expects the message for edtwenbenkuan, so the order of
    // assignment does not matter.
    const Case cases[] = {
        {{{"edtwenbenkuan", "b"}}, "'b' is not a valid integer value"},
        {{{"edtanniukuan", ""}}, "'' is not a valid integer value"},
        {{{"cbbxiankuan", "1.5"}}, "'1.5' is not a valid integer value"},
        {{{"edtwenbentukuan", "x"}}, "'x' is not a valid integer value"},
        {{{"edtzidingyigao", "150px"}}, "'150px' is not a valid integer value"},
        {{{"edtdingbianju", "- 5"}}, "'- 5' is not a valid integer value"},
        {{{"edtyoubianju", "0 "}}, "'0 ' is not a valid integer value"},
        // The first in reading order is the one reported.
        {{{"edtanniukuan", "a"}, {"edtwenbenkuan", "b"}}, "'b' is not a valid integer value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.settings));
        TSearchBoxSettings invalid;
        for (const auto &[name, text] : c.settings)
            *settingByName(invalid, name) = text;
        try {
            runCombinedCodeCommand(invalid, kInitialSearchBoxBuffer);
            // Reached only if the call did not throw; without it a setting that is no longer read
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
