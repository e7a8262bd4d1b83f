// SPDX-License-Identifier: MIT
// Integer reading: any text either reads as a value whose number text reads
// back as the same value, or fails with the message that names the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "generator/generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace chazhaolan;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::int32_t value = 0;
    try {
        value = readInteger(text);
    } catch (const EConvertError &error) {
        FUZZ_CHECK(error.message() == "'" + text + "' is not a valid integer value");
        return 0;
    }
    const std::string digits = numberText(value);
    FUZZ_CHECK(readInteger(digits) == value);
    FUZZ_CHECK(numberText(readInteger(digits)) == digits);
    // Leading spaces never change the value; a trailing one always makes the text invalid.
    FUZZ_CHECK(readInteger(" " + text) == value);
    bool trailingRejected = false;
    try {
        readInteger(text + " ");
    } catch (const EConvertError &) {
        trailingRejected = true;
    }
    FUZZ_CHECK(trailingRejected);
    return 0;
}
