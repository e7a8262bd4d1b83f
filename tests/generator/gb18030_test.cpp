// SPDX-License-Identifier: MIT
// The table-driven GB18030 encoder. Known codes everywhere; where glibc is
// there, byte for byte against its iconv, which the table was made from:
// every code point, invalid UTF-8, and the one-pass line-list encoding.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "generator/gb18030.h"
#include "generator/line_list.h"

#if defined(__GLIBC__)
#include <cerrno>
#include <iconv.h>
#endif

using namespace chazhaolan;
using namespace std::string_view_literals;

namespace {

// U+FFFD in GB18030.
const std::string R = "\x84\x31\xA4\x37";

// Makes byte differences readable in failure messages, as in "D6 D0 ". The cast to unsigned char
// matters: a negative char would be widened with its sign and print as FFFFFFD6, too long for the
// four-byte buffer.
std::string hex(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        text += digits;
    }
    return text;
}

// Picks the length from the code point's size and does not reject surrogates, so callers keep
// those out. U+4E2D takes the three-byte branch and gives E4 B8 AD.
[[maybe_unused]] std::string utf8(char32_t cp) // the iconv comparisons' input
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Shifts bind tighter than & and |, so this is 0xC0 | (cp >> 6). U+00A4 gives C2, then A4.
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // U+1F600 gives F0 9F 98 80: the top three bits, then three groups of six.
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Uses std::string on both sides so that inputs and results may hold NUL bytes.
struct Case {
    std::string input;
    std::string expected;
};

TEST(Gb18030Encoder, KnownCodes)
{
    // Invalid input costs one replacement for each byte, not for each broken character, so the ten
    // bytes of C0 80 ED A0 80 F4 90 80 80 FF give ten. A real U+FFFD gives the same code once.
    // Literals such as "\xE4\xB8" "a" are split because a hex escape would otherwise take the
    // following letter as another digit.
    const Case cases[] = {
        {std::string("a\0\x7F", 3), std::string("a\0\x7F", 3)},
        {"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},      // two-byte area
        {"\u0080", "\x81\x30\x81\x30"},            // first four-byte code
        {"\u00A4\u00A5", "\xA1\xE8\x81\x30\x84\x36"},
        {"\uE5E5", "\xA3\xA0"},                    // private use with a two-byte code
        {"\u1E3F\uE7C7", "\xA8\xBC\x81\x35\xF4\x37"},
        {"\uFE10", "\xA6\xD9"},
        {"\uFFFD\uFFFF", R + "\x84\x31\xA4\x39"},
        {"\U00010000\U0010FFFF", "\x90\x30\x81\x30\xE3\x32\x9A\x35"},
        {"\U00020087\U000241FE", "\xFE\x51\xFE\x91"}, // above the BMP with two-byte codes
        {"\uE78D", R + R + R},                     // no code: each of its bytes replaced
        {"a\xE4\xB8", "a" + R + R},                // cut short at the end
        {"\xE4\xB8" "a", R + R + "a"},             // and in the middle
        {"\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xFF", R + R + R + R + R + R + R + R + R + R},
        {"plain ASCII <a href=\"x\">", "plain ASCII <a href=\"x\">"},
        {"热搜：", "\xC8\xC8\xCB\xD1\xA3\xBA"},
        {"亅", "\x81\x7C"},
        {"€", "\xA2\xE3"},
        {"😀", "\x94\x39\xFC\x36"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"a\xFF" "b", "a" + R + "b"},
        {"\xE7\x83", R + R},        // cut short
        {"\xED\xA0\x80", R + R + R}, // surrogate U+D800
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(toGb18030(c.input)), hex(c.expected)) << hex(c.input);
}

// Break patterns of the line list, encoded in the same pass.
const Case kLineListCases[] = {
    {"", ""},
    {"a", "a\r\n"},
    {"\r", "\r\n"},
    {"\n", "\r\n"},
    {"\r\n", "\r\n"},
    {"\n\r", "\r\n\r\n"},
    {"\r\r\n\n", "\r\n\r\n\r\n"},
    {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
    {std::string("\0\r\0", 3), std::string("\0\r\n\0\r\n", 6)},
    {"\u4E2D\n\u6587\r", "\xD6\xD0\r\n\xCE\xC4\r\n"},
    {"\xE4\xB8\n\xE4\xB8", R + R + "\r\n" + R + R + "\r\n"},
    {"0123456789abcdef0123456789abcdef\r\n0123456789abcdef0123456789abcdef\n",
     "0123456789abcdef0123456789abcdef\r\n0123456789abcdef0123456789abcdef\r\n"},
};

TEST(Gb18030Encoder, LineListKnownCases)
{
    // CR LF counts as one break, while a lone CR or LF also ends a line, so "\r\r\n\n" is three
    // empty lines. A last line without a break gets one, and empty text stays empty. A truncated
    // character before a break must not swallow the break.
    for (const Case &c : kLineListCases)
        EXPECT_EQ(hex(lineListToGb18030(c.input)), hex(c.expected)) << hex(c.input);
}

#if defined(__GLIBC__)

// The iconv loop the encoder replaces, kept here as the reference.
std::string iconvGb18030(std::string_view utf8)
{
    constexpr std::string_view kReplacement = "\x84\x31\xA4\x37";

    // The target encoding comes first, the source second. Failure is the value -1, not a null
    // pointer.
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("The GB18030 encoding is not available");

    // Only a first guess: GB18030 can be longer than UTF-8, as with U+0080, which grows from two
    // bytes to four.
    std::string out(utf8.size() + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    std::size_t outUsed = 0;
    // At least doubles the buffer when too little is free. Resizing may move the storage, so the
    // position is kept as the offset outUsed and the pointer is taken afresh in each pass.
    auto room = [&](std::size_t needed) {
        if (out.size() - outUsed < needed)
            out.resize(std::max(out.size() * 2, outUsed + needed));
    };
    // Each pass either finishes, enlarges the output or replaces one bad byte. iconv moves in and
    // inLeft past what it converted, so the next pass resumes at the byte that stopped it.
    while (inLeft > 0) {
        char *outNext = out.data() + outUsed;
        std::size_t outLeft = out.size() - outUsed;
        const std::size_t result = iconv(converter, &in, &inLeft, &outNext, &outLeft);
        // Updated before the result is examined, because iconv may have written valid output
        // before it stopped on an error.
        outUsed = static_cast<std::size_t>(outNext - out.data());
        if (result != static_cast<std::size_t>(-1))
            break;
        // Output full is not an input error: the same input is tried again with more room and
        // nothing is skipped. Asking for out.size() free bytes doubles the buffer once some output
        // is in it.
        if (errno == E2BIG) {
            room(out.size());
            continue;
        }
        // Reached for an invalid sequence, one cut short at the end and a character without a
        // code. Only one byte is skipped, and its leftover continuation bytes then fail one by
        // one, which is why U+E78D yields three replacements.
        room(kReplacement.size());
        std::copy(kReplacement.begin(), kReplacement.end(), out.begin() + static_cast<std::ptrdiff_t>(outUsed));
        outUsed += kReplacement.size();
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    // Drops the unused tail, whose NUL bytes would otherwise count in the comparisons.
    out.resize(outUsed);
    return out;
}

bool isSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Whole planes in one string each; a difference is then narrowed down to the
// code points that differ.
TEST(Gb18030Encoder, EveryCodePointAsIconv)
{
    // Plane 1, for example, runs from U+10000 to U+1FFFF. The surrogates in plane 0 are left out
    // because they have no valid UTF-8 form.
    for (char32_t plane = 0; plane <= 0x10; ++plane) {
        std::string text;
        for (char32_t cp = plane << 16; cp <= (plane << 16 | 0xFFFF); ++cp)
            if (!isSurrogate(cp))
                text += utf8(cp);
        if (toGb18030(text) == iconvGb18030(text))
            continue;
        // Counts per plane, so one wrong range reports ten code points and not thousands.
        int shown = 0;
        for (char32_t cp = plane << 16; cp <= (plane << 16 | 0xFFFF) && shown < 10; ++cp) {
            // A surrogate becomes an empty string, which converts to nothing on both sides and so
            // is not reported.
            const std::string one = isSurrogate(cp) ? std::string() : utf8(cp);
            if (toGb18030(one) != iconvGb18030(one)) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp) << ": "
                              << hex(toGb18030(one)) << "instead of " << hex(iconvGb18030(one));
                ++shown;
            }
        }
    }
}

// Random text, fixed seed: ASCII with line breaks and NUL, valid characters
// of every length (private use and the few above the BMP with two-byte codes
// among them), and broken UTF-8 of every kind, in the middle and at the end.
class RandomText {
public:
    // The engine's numbers are fixed by the standard, but how uniform_int_distribution uses them
    // is left to the library, so a seed repeats its texts within one standard library, not
    // necessarily across several.
    explicit RandomText(std::uint32_t seed) : random_(seed) {}

    // maxPieces limits pieces, not bytes, and zero pieces are possible. About one text in four
    // also ends in the middle of a character, a case that pieces in the middle cannot guarantee.
    std::string text(int maxPieces)
    {
        std::string s;
        const int pieces = number(0, maxPieces);
        for (int i = 0; i < pieces; ++i)
            s += piece();
        if (number(0, 3) == 0)
            s += cutShort();
        return s;
    }

private:
    // Both ends are included, and low must not exceed high.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    char byte(int low, int high) { return static_cast<char>(number(low, high)); }
    char continuation() { return byte(0x80, 0xBF); }

    // Gives code points from U+0080 up, so utf8 returns at least two bytes, which cutShort relies
    // on. Ideographs have two of the seven cases. The U+0800 to U+FFFF range can hit a surrogate,
    // which is turned into U+FFFD before it leaves.
    char32_t codePoint()
    {
        static const char32_t kAboveBmpTwoByte[] = {0x20087, 0x20089, 0x200CC, 0x215D7, 0x2298F, 0x241FE};
        char32_t cp = 0;
        switch (number(0, 6)) {
        case 0: cp = static_cast<char32_t>(number(0x80, 0x7FF)); break;
        case 1:
        case 2: cp = static_cast<char32_t>(number(0x4E00, 0x9FFF)); break;
        case 3: cp = static_cast<char32_t>(number(0xE000, 0xE8FF)); break;
        case 4: cp = static_cast<char32_t>(number(0x800, 0xFFFF)); break;
        case 5: cp = static_cast<char32_t>(number(0x10000, 0x10FFFF)); break;
        default: cp = kAboveBmpTwoByte[number(0, 5)]; break;
        }
        return isSurrogate(cp) ? U'\uFFFD' : cp;
    }

    // A valid character without its last one to three bytes.
    std::string cutShort()
    {
        std::string s = utf8(codePoint());
        // Keeps at least the lead byte and drops at least one. A single-byte character would make
        // the range 1 to 0, which the distribution does not allow.
        s.resize(static_cast<std::size_t>(number(1, static_cast<int>(s.size()) - 1)));
        return s;
    }

    std::string piece()
    {
        // The sv suffix keeps the NUL at the end; a view made from the plain literal would stop
        // before it.
        static constexpr std::string_view kAscii = "<a href=\"x\">\r\n\r\n\t \0"sv;
        switch (number(0, 9)) {
        case 0: {
            std::string s;
            // Characters are drawn one by one, so CR and LF also turn up alone and in reverse
            // order.
            for (int n = number(0, 40); n > 0; --n)
                s += kAscii[static_cast<std::size_t>(number(0, static_cast<int>(kAscii.size()) - 1))];
            return s;
        }
        case 1: return std::string(static_cast<std::size_t>(number(0, 150)), byte('0', 'z'));
        case 2:
        case 3: return utf8(codePoint());
        // Braces build the string from the listed bytes and evaluate them left to right, which
        // fixes the order of the random draws.
        case 4: return std::string{continuation()};                                          // stray
        // C0 and C1 could only start a two-byte form of a character below U+0080, which must be
        // written as one byte.
        case 5: return std::string{byte(0xC0, 0xC1), continuation()};                        // overlong
        case 6: return std::string{'\xE0', byte(0x80, 0x9F), continuation()};                // overlong
        case 7: return std::string{'\xED', byte(0xA0, 0xBF), continuation()};                // surrogate
        case 8: return std::string{byte(0xF4, 0xF7), byte(0x90, 0xBF), continuation(), continuation()}; // > U+10FFFF
        // A character cut short here is followed by whatever piece comes next, even a stray
        // continuation byte that may complete it. In the other branch, F8 to FF never occur in
        // UTF-8, and F0 80 begins an overlong form.
        default: return number(0, 1) ? cutShort() : std::string{byte(0xF8, 0xFF), '\xF0', '\x80'};
        }
    }

    // Every draw advances this state, so adding, removing or reordering a draw changes all later
    // texts of the same seed.
    std::mt19937 random_;
};

TEST(Gb18030Encoder, InvalidUtf8AsIconv)
{
    RandomText random(20240611);
    for (int i = 0; i < 3000; ++i) {
        // Short texts keep a failure readable; the ten long ones, of up to 40,000 pieces, cover
        // large inputs. FAIL ends the test at the first difference.
        const std::string text = random.text(i < 2990 ? 40 : 40000); // the last ones long
        const std::string expected = iconvGb18030(text);
        if (toGb18030(text) != expected)
            FAIL() << hex(text) << "\ngives " << hex(toGb18030(text)) << "\ninstead of " << hex(expected);
    }
}

TEST(Gb18030Encoder, LineListAsIconvAfterRoundTrip)
{
    std::vector<std::string> texts;
    for (const Case &c : kLineListCases)
        texts.push_back(c.input);
    RandomText random(7);
    for (int i = 0; i < 2000; ++i)
        texts.push_back(random.text(i < 1990 ? 60 : 40000));
    for (const std::string &text : texts) {
        // The expected value takes two steps: normalise the breaks in UTF-8, then encode. That
        // equals one pass because CR and LF bytes are never part of a longer UTF-8 character.
        const std::string expected = iconvGb18030(lineListRoundTrip(text));
        if (lineListToGb18030(text) != expected)
            FAIL() << hex(text) << "\ngives " << hex(lineListToGb18030(text)) << "\ninstead of " << hex(expected);
    }
}

#else

// Without glibc's iconv (on Windows) the comparisons are listed as skipped.
TEST(Gb18030Encoder, EveryCodePointAsIconv) { GTEST_SKIP() << "needs glibc's iconv"; }
TEST(Gb18030Encoder, InvalidUtf8AsIconv) { GTEST_SKIP() << "needs glibc's iconv"; }
TEST(Gb18030Encoder, LineListAsIconvAfterRoundTrip) { GTEST_SKIP() << "needs glibc's iconv"; }

#endif

} // namespace
