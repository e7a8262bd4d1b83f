// SPDX-License-Identifier: MIT
// Speed of the GB18030 encoder on large custom code: ASCII-heavy shop HTML
// (about 1% of its characters Chinese) and Chinese-heavy text, alone and in
// the one pass that also writes the line list's breaks. Like the other
// generator benchmarks, each case reports its output as bytes per second, as
// bytes per nanosecond and, in x_memcpy, how many times longer it takes per
// output byte than the memcpy beyond the last-level cache measured in the
// same run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "generator/gb18030.h"
#include "generator/line_list.h"

namespace chazhaolan {
namespace {


constexpr std::size_t kMegabyte = 1024 * 1024;

// Shop HTML of at least `bytes` bytes, lines ended by `lineBreak`: item
// cells, prices, tables and spacers; about one character in a hundred is
// Chinese.
std::string asciiHeavyText(std::size_t bytes, const std::string &lineBreak)
{
    std::string text;
    text.reserve(bytes + 512);
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            text += "<div class=\"item\"><a href=\"http://item.taobao.com/item.htm?id=52013" + n +
                    "\" target=\"_blank\"><img src=\"http://img.alicdn.com/imgextra/i2/" + n +
                    "/banner-" + n + ".jpg\" alt=\"新款\" width=\"190\" height=\"190\"/></a></div>";
            break;
        case 1:
            text += "<p class=\"price\" style=\"color:#f30;font-size:14px\">&yen;" + n +
                    ".00 <span class=\"tag\">包邮</span></p>";
            break;
        case 2:
            text += "<table style=\"width:950px;border:0\"><tr><td>new arrival " + n +
                    "</td><td><a href=\"http://shop.taobao.com/search.htm?keyword=" + n +
                    "\">more</a></td></tr></table>";
            break;
        default:
            text += "<div style=\"height:10px;clear:both\"></div>";
            break;
        }
        text += lineBreak;
    }
    return text;
}

// Chinese prose of at least `bytes` bytes, CR LF line ends: characters
// spread over the whole CJK block, Chinese punctuation, now and then a
// number.
std::string chineseHeavyText(std::size_t bytes)
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> character(0x4E00, 0x9FA5);
    std::string text;
    text.reserve(bytes + 64);
    for (int i = 1; text.size() < bytes; ++i) {
        const auto cp = static_cast<unsigned>(character(random));
        text += static_cast<char>(0xE0 | cp >> 12);
        text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
        if (i % 40 == 0)
            text += "。\r\n";
        else if (i % 8 == 0)
            text += "，";
        else if (i % 97 == 0)
            text += " 2024 ";
    }
    return text;
}

enum class Text { AsciiHeavy, AsciiHeavyLf, ChineseHeavy };

std::string makeText(Text kind, std::int64_t megabytes)
{
    const std::size_t bytes = static_cast<std::size_t>(megabytes) * kMegabyte;
    switch (kind) {
    case Text::AsciiHeavy: return asciiHeavyText(bytes, "\r\n");
    case Text::AsciiHeavyLf: return asciiHeavyText(bytes, "\n");
    case Text::ChineseHeavy: return chineseHeavyText(bytes);
    }
    return {};
}

// Runs `encode` on the text; output: the encoded bytes.
template <typename Encode>
void encodeText(benchmark::State &state, Text kind, Encode encode)
{
    const std::string text = makeText(kind, state.range(0));
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string encoded = encode(text);
        benchmark::DoNotOptimize(encoded.data());
        outputBytes = encoded.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}

void toGb18030AsciiHeavy(benchmark::State &state)
{
    encodeText(state, Text::AsciiHeavy, [](const std::string &text) { return toGb18030(text); });
}
BENCHMARK(toGb18030AsciiHeavy)
    ->Name("gb18030/ascii_heavy")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void toGb18030ChineseHeavy(benchmark::State &state)
{
    encodeText(state, Text::ChineseHeavy, [](const std::string &text) { return toGb18030(text); });
}
BENCHMARK(toGb18030ChineseHeavy)
    ->Name("gb18030/chinese_heavy")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The preview file's bytes from text whose lines already end in CR LF.
void lineListAsciiHeavy(benchmark::State &state)
{
    encodeText(state, Text::AsciiHeavy, [](const std::string &text) { return lineListToGb18030(text); });
}
BENCHMARK(lineListAsciiHeavy)
    ->Name("gb18030/line_list/ascii_heavy")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// From text with LF line ends, as the editor widget hands it over: every
// break is rewritten.
void lineListAsciiHeavyLf(benchmark::State &state)
{
    encodeText(state, Text::AsciiHeavyLf, [](const std::string &text) { return lineListToGb18030(text); });
}
BENCHMARK(lineListAsciiHeavyLf)
    ->Name("gb18030/line_list/ascii_heavy_lf")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The same bytes in two passes, for comparison.
void lineListTwoPassesAsciiHeavyLf(benchmark::State &state)
{
    encodeText(state, Text::AsciiHeavyLf,
               [](const std::string &text) { return toGb18030(lineListRoundTrip(text)); });
}
BENCHMARK(lineListTwoPassesAsciiHeavyLf)
    ->Name("gb18030/line_list/two_passes_ascii_heavy_lf")->ArgName("MB")->Arg(1)->Arg(10)
    ->Unit(benchmark::kMillisecond);

void lineListChineseHeavy(benchmark::State &state)
{
    encodeText(state, Text::ChineseHeavy, [](const std::string &text) { return lineListToGb18030(text); });
}
BENCHMARK(lineListChineseHeavy)
    ->Name("gb18030/line_list/chinese_heavy")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace chazhaolan
