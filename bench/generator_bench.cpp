// SPDX-License-Identifier: MIT
// Speed of the generator on the defaults, on many hot words and on a large
// custom code. Every case reports its output as bytes per second, as bytes
// per nanosecond (bytes_per_ns) and, in the counter x_memcpy, how many times
// longer it takes per output byte than a memcpy streaming from memory, one
// copy beyond the last-level cache measured once in the same run
// (copyAnchor). custom_code/preview_file_bytes, the bytes of files.html, is
// the case scripts/bench sets beside that anchor.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "generator/generator.h"

namespace chazhaolan {
namespace {

std::string hotWords(int count)
{
    static const char *const stems[] = {"连衣裙", "tshirt", "夏季新款", "sale-", "牛仔裤men", "包邮"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += '|';
        text += stems[i % 6];
        text += std::to_string(i);
    }
    return text;
}

// Shop HTML of at least `bytes` bytes, each line ended by CR LF: item cells,
// price lines and tables, with Chinese text in attributes and content.
std::string customCode(std::size_t bytes)
{
    std::string code;
    code.reserve(bytes + 512);
    for (int i = 0; code.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            code += "<div class=\"item\"><a href=\"http://item.taobao.com/item.htm?id=52013" + n +
                    "\" target=\"_blank\"><img src=\"http://img.alicdn.com/imgextra/i2/" + n +
                    "/banner-" + n + ".jpg\" alt=\"夏季新款连衣裙 第" + n +
                    "款\" width=\"190\" height=\"190\"/></a></div>\r\n";
            break;
        case 1:
            code += "<p class=\"price\" style=\"color:#f30;font-size:14px\">¥" + n +
                    ".00 包邮 限时折扣，满199减20</p>\r\n";
            break;
        case 2:
            code += "<table style=\"width:950px;border:0\"><tr><td>热卖推荐</td><td>new arrival " + n +
                    "</td><td><a href=\"http://shop.taobao.com/search.htm?keyword=" + n +
                    "\">more</a></td></tr></table>\r\n";
            break;
        default:
            code += "<div style=\"height:10px;clear:both\"></div>\r\n";
            break;
        }
    }
    return code;
}

// The preview command's texts with the defaults, up to the page, and the text
// the file write puts through the line list. Output: markup and file text.
void defaultsPreviewCommand(benchmark::State &state)
{
    const TSearchBoxSettings settings;
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
        const std::string &markup = *run.searchBoxMarkup;
        const std::string fileText = lineListRoundTrip(*run.previewPage);
        benchmark::DoNotOptimize(markup.data());
        benchmark::DoNotOptimize(fileText.data());
        outputBytes = markup.size() + fileText.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(defaultsPreviewCommand)->Name("defaults/preview_command");

// "提取代码" with the defaults: geometry, then the combined code around the
// search-box markup of a preview.
void defaultsCombinedCode(benchmark::State &state)
{
    const TSearchBoxSettings settings;
    const std::string markup =
        *runPreviewCommand(settings, PreviewStep::SearchBoxMarkup).searchBoxMarkup;
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string code = runCombinedCodeCommand(settings, markup);
        benchmark::DoNotOptimize(code.data());
        outputBytes = code.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(defaultsCombinedCode)->Name("defaults/combined_code");

TSearchBoxSettings withHotWords(int count)
{
    TSearchBoxSettings settings;
    settings.edtreci = hotWords(count);
    return settings;
}

// Output: the bytes of all words.
void hotWordsSplit(benchmark::State &state)
{
    const TSearchBoxSettings settings = withHotWords(static_cast<int>(state.range(0)));
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::vector<std::string> words = splitHotWords(settings.edtreci);
        benchmark::DoNotOptimize(words.data());
        outputBytes = 0;
        for (const std::string &word : words)
            outputBytes += word.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(hotWordsSplit)->Name("hot_words/split")->ArgName("words")->Arg(1000)->Arg(10000);

// Splitting included. Output: both strips.
void hotWordsStrip(benchmark::State &state)
{
    const TSearchBoxSettings settings = withHotWords(static_cast<int>(state.range(0)));
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const THotWordStrip strips = buildHotWordStrip(settings);
        benchmark::DoNotOptimize(strips.strip.data());
        benchmark::DoNotOptimize(strips.previewStrip.data());
        outputBytes = strips.strip.size() + strips.previewStrip.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(hotWordsStrip)->Name("hot_words/strip")->ArgName("words")->Arg(1000)->Arg(10000);

// The search-box markup ending in a strip of that many links.
void hotWordsSearchBoxMarkup(benchmark::State &state)
{
    const TSearchBoxSettings settings = withHotWords(static_cast<int>(state.range(0)));
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    const std::string strip = buildHotWordStrip(settings).strip;
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string markup = buildSearchBoxMarkup(settings, geometry, strip);
        benchmark::DoNotOptimize(markup.data());
        outputBytes = markup.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(hotWordsSearchBoxMarkup)
    ->Name("hot_words/search_box_markup")->ArgName("words")->Arg(1000)->Arg(10000);

constexpr std::size_t kMegabyte = 1024 * 1024;

TSearchBoxSettings withCustomCode(std::int64_t megabytes)
{
    TSearchBoxSettings settings;
    settings.mmozidingyi = customCode(static_cast<std::size_t>(megabytes) * kMegabyte);
    return settings;
}

// The preview page and the line-list pass of the file write. Output: the
// file text.
void customCodePreviewPage(benchmark::State &state)
{
    const TSearchBoxSettings settings = withCustomCode(state.range(0));
    const TSearchBoxGeometry geometry = deriveGeometry(settings);
    const std::string previewStrip = buildHotWordStrip(settings).previewStrip;
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string page =
            assemblePreviewPage(settings, geometry, buildPreviewForm(settings, geometry), previewStrip);
        const std::string fileText = lineListRoundTrip(page);
        benchmark::DoNotOptimize(fileText.data());
        outputBytes = fileText.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(customCodePreviewPage)
    ->Name("custom_code/preview_page")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void customCodeCombinedCode(benchmark::State &state)
{
    const TSearchBoxSettings settings = withCustomCode(state.range(0));
    const std::string markup =
        *runPreviewCommand(settings, PreviewStep::SearchBoxMarkup).searchBoxMarkup;
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string code = runCombinedCodeCommand(settings, markup);
        benchmark::DoNotOptimize(code.data());
        outputBytes = code.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(customCodeCombinedCode)
    ->Name("custom_code/combined_code")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The encoding of the file text into the preview file's code page. Output:
// the encoded bytes.
void customCodeGb18030(benchmark::State &state)
{
    const TSearchBoxSettings settings = withCustomCode(state.range(0));
    const std::string fileText =
        lineListRoundTrip(*runPreviewCommand(settings, PreviewStep::PreviewPage).previewPage);
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const std::string encoded = toGb18030(fileText);
        benchmark::DoNotOptimize(encoded.data());
        outputBytes = encoded.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(customCodeGb18030)
    ->Name("custom_code/gb18030")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// End to end in memory: the bytes of files.html from the settings (the
// preview command up to the page, then the line breaks and the encoding in
// one pass). Output: the file's bytes.
void customCodePreviewFileBytes(benchmark::State &state)
{
    const TSearchBoxSettings settings = withCustomCode(state.range(0));
    std::size_t outputBytes = 0;
    const double start = cpuSeconds();
    for (auto _ : state) {
        const PreviewRun run = runPreviewCommand(settings, PreviewStep::PreviewPage);
        const std::string bytes = previewFileBytes(*run.previewPage);
        benchmark::DoNotOptimize(bytes.data());
        outputBytes = bytes.size();
    }
    reportOutput(state, cpuSeconds() - start, outputBytes);
}
BENCHMARK(customCodePreviewFileBytes)
    ->Name("custom_code/preview_file_bytes")->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace chazhaolan

int main(int argc, char **argv)
{
    // Keep freed memory in the process. By default glibc gives blocks of a few
    // megabytes back to the system when they are freed, depending on what was
    // freed before, and the next iteration pays for fresh pages: on a virtual
    // machine that can cost more than the generator's own work and makes the
    // figures depend on the order of the cases.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    benchmark::AddCustomContext("malloc", "freed memory kept in the process between iterations");
    benchmark::AddCustomContext(
        "x_memcpy", "CPU time per output byte / CPU time per byte of a memcpy beyond the last-level cache");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The anchor is measured here, before any case, and written among the
    // context lines, where scripts/bench reads it.
    const chazhaolan::CopyAnchor &anchor = chazhaolan::copyAnchor();
    benchmark::AddCustomContext("anchor_cache_bytes", std::to_string(anchor.cacheBytes));
    benchmark::AddCustomContext("anchor_cache_source", anchor.cacheSource);
    benchmark::AddCustomContext("anchor_buffer_bytes", std::to_string(anchor.bufferBytes));
    benchmark::AddCustomContext("anchor_buffer_rule", anchor.bufferRule);
    benchmark::AddCustomContext("anchor_bytes_per_ns", std::to_string(anchor.bytesPerNs));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
