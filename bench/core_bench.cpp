// SPDX-License-Identifier: MIT
// The design core under typing: what one key costs it, and what the undo
// steps of that typing keep, with a custom code of a megabyte. A key is told
// as the field's whole text, or as a splice, as the fronts tell it.

#include <benchmark/benchmark.h>

#include <string>

#include "core/design_core.h"
#include "core/field_text.h"
#include "core/field_units.h"

namespace chazhaolan {
namespace {

// A custom code of `bytes` bytes in lines ended by CR LF, as the multi-line
// field gives it.
std::string largeCode(std::size_t bytes)
{
    std::string code;
    while (code.size() < bytes)
        code += "<p class=\"price\" style=\"color:#f30\">¥128.00 包邮 限时折扣</p>\r\n";
    return code;
}

// What the undo steps keep and the design's custom code, as the case's label
// (every case of the run has the same counters, so these are no counters):
// "steps_kib=N design_kib=M".
std::string keptLabel(std::size_t historyBytes, std::size_t designBytes)
{
    return "steps_kib=" + std::to_string(historyBytes / 1024) + " design_kib=" + std::to_string(designBytes / 1024);
}

// One key in the middle of the custom code, typing joined into one step: the
// field's whole text goes to the core, which keeps what changed. Two texts
// take turns (a letter typed, then taken back by Backspace), so the loop
// makes no text of its own.
void keyInCustomCode(benchmark::State &state)
{
    const std::size_t code = core::settingIndex("mmozidingyi");
    core::DesignCore design;
    const std::string without = largeCode(std::size_t(state.range(0)));
    std::string with = without;
    with.insert(with.size() / 2, "新");
    design.edit(code, without, 0);
    std::int64_t now = 0;
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        benchmark::DoNotOptimize(design.edit(code, typed ? with : without, ++now).fields.size());
    }
    state.SetLabel(keptLabel(design.historyBytes(), design.settings().mmozidingyi.size()));
}
BENCHMARK(keyInCustomCode)->Name("core/key_in_custom_code")->ArgName("bytes")->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// One key in the middle of the custom code told as a splice: a letter typed,
// then taken back by Backspace, typing joined into one step.
void spliceInCustomCode(benchmark::State &state)
{
    const std::size_t code = core::settingIndex("mmozidingyi");
    core::DesignCore design;
    const std::string text = largeCode(std::size_t(state.range(0)));
    design.edit(code, text, 0);
    // The keys are a burst of their own, not joined to the megabyte typed.
    design.endTyping();
    // A place in the middle, in the field's units (the code's characters
    // are all in the Basic Multilingual Plane; a line break is one unit).
    const std::size_t middle = core::unitsOf(text) / 2;
    std::int64_t now = 0;
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        const core::TextSplice key = typed ? core::TextSplice{middle, 0, "新"} : core::TextSplice{middle, 1, ""};
        benchmark::DoNotOptimize(design.edit(code, key, ++now).fields.size());
    }
    state.SetLabel(keptLabel(design.historyBytes(), design.settings().mmozidingyi.size()));
}
BENCHMARK(spliceInCustomCode)->Name("core/splice_in_custom_code")->ArgName("bytes")->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Fifty steps of typing in the custom code, each after a pause: the bytes
// the steps keep beyond the design itself, against the code's own size.
void stepsInCustomCode(benchmark::State &state)
{
    const std::size_t code = core::settingIndex("mmozidingyi");
    std::size_t kept = 0;
    std::size_t designBytes = 0;
    for (auto _ : state) {
        core::DesignCore design;
        std::string text = largeCode(std::size_t(state.range(0)));
        design.edit(code, text, 0);
        for (int step = 1; step <= 50; ++step) {
            text.insert(text.size() / 3 + std::size_t(step) * 7, "夏季新品");
            design.edit(code, text, step * 5000);
        }
        kept = design.historyBytes();
        designBytes = design.settings().mmozidingyi.size();
    }
    state.SetLabel(keptLabel(kept, designBytes));
}
BENCHMARK(stepsInCustomCode)->Name("core/fifty_steps_in_custom_code")->ArgName("bytes")->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace chazhaolan
