// SPDX-License-Identifier: MIT
// The line list: a text set and read back has only CR LF breaks and ends in
// one; setting that text again and reading it gives it unchanged; the single
// pass gives what the list gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string text(reinterpret_cast<const char *>(data), size);

    LineList list;
    list.setText(text);
    const std::string once = list.text();
    FUZZ_CHECK(once == lineListRoundTrip(text));
    FUZZ_CHECK(text.empty() == once.empty());
    FUZZ_CHECK(once.empty() || once.ends_with("\r\n"));
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i] == '\r')
            FUZZ_CHECK(i + 1 < once.size() && once[i + 1] == '\n');
        if (once[i] == '\n')
            FUZZ_CHECK(i > 0 && once[i - 1] == '\r');
    }

    LineList again;
    again.setText(once);
    FUZZ_CHECK(again.count() == list.count());
    FUZZ_CHECK(again.text() == once);
    return 0;
}
