// SPDX-License-Identifier: MIT
// The library's texts for the golden settings, byte for byte against the
// golden files in tests/data/golden (checked by hand when they were made).
#include <string>

#include <gtest/gtest.h>

#include "generator/generator.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"

using namespace chazhaolan;
using namespace chazhaolan::test;

namespace {

TEST(Golden, EveryTextOfThePreviewAndTheCombinedCode)
{
    const TSearchBoxSettings settings = goldenSettings();
    ASSERT_EQ(settings.edtreci, "\"春装|新款\" 连衣裙|T恤");
    ASSERT_NE(settings.mmozidingyi.find("\r\n"), std::string::npos);

    const TempCurrentDir dir;
    const PreviewRun run = runPreviewCommand(settings);
    ASSERT_EQ(run.error, nullptr);
    EXPECT_EQ(run.normalisedAddress, "http://chunzhuang.taobao.com");
    EXPECT_EQ(run.searchBoxMarkup, goldenFile("search-box.html"));
    EXPECT_EQ(run.previewPage, goldenFile("preview-page.html"));
    EXPECT_EQ(readFile("files.html"), goldenFile("files.html"));
    const PreviewPartsRun parts = runPreviewPageParts(settings);
    ASSERT_TRUE(parts.parts);
    EXPECT_EQ(parts.parts->head + settings.mmozidingyi + parts.parts->tail, goldenFile("preview-page.html"));
    EXPECT_EQ(runCombinedCodeCommand(settings, goldenFile("search-box.html")),
              goldenFile("combined-code.html"));
}

} // namespace
