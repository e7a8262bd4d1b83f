// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/generator.h"

using namespace chazhaolan;

namespace {

using Words = std::vector<std::string>;

// The setting as typed and the words expected from it, in order, with empty words and duplicates
// kept.
struct SplitCase {
    std::string text;
    Words words;
};

// PrintToString quotes and escapes the text, so tabs, line breaks and control characters stay
// visible in failure messages.
void PrintTo(const SplitCase &c, std::ostream *out)
{
    *out << testing::PrintToString(c.text);
}

class SplitHotWords : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitHotWords, GivesTheWordsInOrder)
{
    EXPECT_EQ(splitHotWords(GetParam().text), GetParam().words) << testing::PrintToString(GetParam().text);
}

// Bars and runs of blanks or control characters both separate, and blanks around a bar belong to
// it, so "a | b" has two words. A bar as the very last character leaves an empty word after it,
// but "a| " gives only "a". A quote is special only at the start of a word: there it protects bars
// and blanks, a doubled quote stands for one, and the closing quote ends the word even with no
// separator, so "ab"cd is two words.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitHotWords,
    testing::Values(
        SplitCase{"百变画廊|整店横幅|妙笔88", {"百变画廊", "整店横幅", "妙笔88"}},
        SplitCase{"", {}},
        SplitCase{"   ", {}},
        SplitCase{"|", {"", ""}},
        SplitCase{"a|", {"a", ""}},
        SplitCase{"a| ", {"a"}},
        SplitCase{"a |", {"a", ""}},
        SplitCase{"|a", {"", "a"}},
        SplitCase{"a||b", {"a", "", "b"}},
        SplitCase{"a| |b", {"a", "", "b"}},
        SplitCase{"a b", {"a", "b"}},
        SplitCase{"a\tb", {"a", "b"}},
        SplitCase{"a | b", {"a", "b"}},
        SplitCase{" a ", {"a"}},
        SplitCase{"a\x01\x1f b", {"a", "b"}},
        SplitCase{"\"a b\"|c", {"a b", "c"}},
        SplitCase{"\"a|b\"", {"a|b"}},
        SplitCase{"\"a\"\"b\"", {"a\"b"}},
        SplitCase{"\"\"", {""}},
        SplitCase{"\"ab\"cd", {"ab", "cd"}},
        SplitCase{"a\"b", {"a\"b"}},
        SplitCase{"a\"b c\"", {"a\"b", "c\""}},
        SplitCase{"a|a|a", {"a", "a", "a"}},
        // GBK writes 亅 as 81 7C: its second byte is the code of "|", yet it is one character.
        SplitCase{"亅亅|b", {"亅亅", "b"}},
        SplitCase{"😀|x", {"😀", "x"}},
        // A quoted word without its closing quote runs whole to the end of the text.
        SplitCase{"\"abc", {"abc"}},
        SplitCase{"x|\"a b|c", {"x", "a b|c"}},
        SplitCase{"\"a\"\"b", {"a\"b"}},
        SplitCase{"\"", {""}},
        SplitCase{"\"a\r\nb\"", {"a\r\nb"}}));

// Builds one expected link without its line break. The word goes unescaped into both the address
// and the visible text, so a change to either place breaks the comparison.
std::string link(const std::string &colour, const std::string &address, const std::string &word)
{
    return "<a style=\"text-decoration:none;color:" + colour + "\" href=\"" + address +
           "/search.htm?keyword=" + word + "\" target=\"_blank\">" + word + "</a>&nbsp;";
}

TEST(BuildHotWordStrip, DefaultsGiveFourLinesAndTheLiftedPreviewStrip)
{
    TSearchBoxSettings settings;
    settings.edtdizhi = "http://a.taobao.com";
    const THotWordStrip strip = buildHotWordStrip(settings);

    const std::string a = settings.edtdizhi;
    // Three default words give four lines: the heading shares the first with its link, and the
    // closing tag has the last to itself.
    const std::string expected =
        "<div style=\"font-size:12px;margin-top:5px;color:#000\">热搜：" + link("#000", a, "百变画廊") + "\r\n" +
        link("#000", a, "整店横幅") + "\r\n" + link("#000", a, "妙笔88") + "\r\n" + "</div>\r\n";
    EXPECT_EQ(strip.strip, expected);
    // The preview version is the finished strip, unchanged, inside one more div with a negative
    // top margin.
    EXPECT_EQ(strip.previewStrip,
              "<div style=\"font-size:12px;margin-top:-10px;\">" + expected + "</div>\r\n");
}

TEST(BuildHotWordStrip, EdgeCases)
{
    struct Case {
        const char *what;
        std::string reci;
        std::string strip;
    };
    // Expected only when the setting is not empty. Blanks alone count as not empty, so they give
    // the colour and heading but no links.
    const std::string head = "<div style=\"font-size:12px;margin-top:5px;color:red\">热搜：";
    const std::string a = "http://a";
    // "|" is two empty words and still yields two links, each with an empty keyword. A lone LF
    // inside a quoted word comes out as CR LF in both places where the word appears, because the
    // strip is put together as a list of lines.
    const Case cases[] = {
        {"empty setting: no colour, no heading", "", "<div style=\"font-size:12px;margin-top:5px;\"></div>\r\n"},
        {"blanks only: heading, no links", "  ", head + "</div>\r\n"},
        {"two empty words", "|", head + link("red", a, "") + "\r\n" + link("red", a, "") + "\r\n</div>\r\n"},
        {"unescaped word, twice", "<b>&\"", head + link("red", a, "<b>&\"") + "\r\n</div>\r\n"},
        {"line break inside a quoted word becomes CR LF", "\"x\ny\"",
         head + "<a style=\"text-decoration:none;color:red\" href=\"http://a/search.htm?keyword=x\r\n"
                "y\" target=\"_blank\">x\r\ny</a>&nbsp;\r\n</div>\r\n"},
    };
    for (const Case &c : cases) {
        TSearchBoxSettings settings;
        settings.edtdizhi = a;
        settings.edtrecise = "red";
        settings.edtreci = c.reci;
        const THotWordStrip strip = buildHotWordStrip(settings);
        EXPECT_EQ(strip.strip, c.strip) << c.what;
        EXPECT_EQ(strip.previewStrip, "<div style=\"font-size:12px;margin-top:-10px;\">" + c.strip + "</div>\r\n")
            << c.what;
    }
}

// Fifty words alternate between two values, so merging duplicates or sorting would change the line
// count or the order.
TEST(BuildHotWordStrip, OneLinePerWordInOrderWithDuplicates)
{
    TSearchBoxSettings settings;
    std::string reci;
    for (int i = 0; i < 50; ++i) {
        if (i > 0)
            reci += '|';
        reci += i % 2 ? "dup" : "词";
    }
    settings.edtreci = reci;
    LineList lines;
    lines.setText(buildHotWordStrip(settings).strip);
    ASSERT_EQ(lines.count(), 51u);
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], link("#000", settings.edtdizhi, i % 2 ? "dup" : "词"));
}

} // namespace
