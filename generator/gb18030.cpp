// SPDX-License-Identifier: MIT
#include "generator/gb18030.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

// Sixteen bytes at a time with SSE2 where the processor has it; otherwise, or
// when CHAZHAOLAN_PORTABLE_ENCODER asks for it (so that a build on such a
// processor runs and tests it too), eight at a time in plain C++.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(CHAZHAOLAN_PORTABLE_ENCODER)
#define CHAZHAOLAN_SSE2_ENCODER 1
#include <emmintrin.h>
#endif

namespace chazhaolan {

namespace {

#include "generator/gb18030_table.inc"

constexpr std::uint16_t kFourByte = 0x0000;   // two-byte table: the code point has a four-byte code
constexpr std::uint16_t kUnmappable = 0xFFFF; // two-byte table: it has no code
static_assert(kFourByteRangeFirst[0] == 0x80, "every code point above ASCII lies in a four-byte range");

// U+FFFD, written for each byte that does not start a character we can encode.
constexpr char kReplacement[4] = {'\x84', '\x31', '\xA4', '\x37'};

// The most bytes one step of the encoder writes: a four-byte code.
constexpr std::size_t kLongestPiece = 4;

using Byte = unsigned char;

char *writeReplacement(char *out)
{
    std::memcpy(out, kReplacement, sizeof kReplacement);
    return out + sizeof kReplacement;
}

char *writeTwoByte(std::uint32_t code, char *out)
{
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return out + 2;
}

// The four-byte code at `position` in the run of all four-byte codes, whose
// last byte counts fastest: 0x30..0x39, 0x81..0xFE, 0x30..0x39, then the first.
char *writeFourByte(std::uint32_t position, char *out)
{
    out[3] = static_cast<char>(0x30 + position % 10);
    position /= 10;
    out[2] = static_cast<char>(0x81 + position % 126);
    position /= 126;
    out[1] = static_cast<char>(0x30 + position % 10);
    out[0] = static_cast<char>(0x81 + position / 10);
    return out + 4;
}

// Writes the code of `cp`, a code point above ASCII that has a four-byte code
// unless listed among the two-byte ones above the BMP.
char *writeFourByteCodePoint(std::uint32_t cp, char *out)
{
    if (cp >= kSupplementaryTwoByte[0][0] && cp <= std::end(kSupplementaryTwoByte)[-1][0]) {
        for (const auto &[codePoint, code] : kSupplementaryTwoByte)
            if (codePoint == cp)
                return writeTwoByte(code, out);
    }
    const std::uint32_t *range =
        std::upper_bound(std::begin(kFourByteRangeFirst), std::end(kFourByteRangeFirst), cp) - 1;
    return writeFourByte(kFourByteRangePosition[range - kFourByteRangeFirst] + (cp - *range), out);
}

// The two-byte code of a BMP code point above ASCII, kFourByte or kUnmappable.
std::uint16_t twoByteCode(std::uint32_t cp)
{
    return kTwoByte[cp];
}

struct Step {
    const Byte *in; // where to go on reading
    char *out;      // where to go on writing
};

// Encodes what starts at `p`, a byte at or above 0x80 before `end`: one
// character, or U+FFFD for the byte alone when no valid UTF-8 character
// starts there or the character has no code.
Step encodeCharacter(const Byte *p, const Byte *end, char *out)
{
    const std::uint32_t lead = p[0];
    const auto left = end - p;
    std::uint32_t cp = 0;
    int length = 0;
    if (lead >= 0xE0 && lead < 0xF0) {
        if (left >= 3 && ((p[1] ^ 0x80u) | (p[2] ^ 0x80u)) < 0x40) {
            cp = (lead & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                length = 3;
        }
    } else if (lead >= 0xC2 && lead < 0xE0) {
        if (left >= 2 && (p[1] ^ 0x80u) < 0x40) {
            cp = (lead & 0x1F) << 6 | (p[1] & 0x3Fu);
            length = 2;
        }
    } else if (lead >= 0xF0 && lead < 0xF5) {
        if (left >= 4 && ((p[1] ^ 0x80u) | (p[2] ^ 0x80u) | (p[3] ^ 0x80u)) < 0x40) {
            cp = (lead & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            if (cp >= 0x10000 && cp <= 0x10FFFF)
                return {p + 4, writeFourByteCodePoint(cp, out)};
        }
    }
    const std::uint16_t code = length == 0 ? kUnmappable : twoByteCode(cp);
    if (code == kUnmappable)
        return {p + 1, writeReplacement(out)};
    if (code == kFourByte)
        return {p + length, writeFourByteCodePoint(cp, out)};
    return {p + length, writeTwoByte(code, out)};
}

// Encodes three-byte characters with two-byte codes, as most CJK text is,
// from `p` on while they come and their codes fit before `outEnd`. Returns
// where it stopped; anything else is for encodeCharacter.
const Byte *encodeCjkRun(const Byte *p, const Byte *end, char *&out, const char *outEnd)
{
    const auto characters = std::min(static_cast<std::size_t>(end - p) / 3,
                                     static_cast<std::size_t>(outEnd - out) / 2);
    const Byte *const stop = p + characters * 3;
    char *o = out;
    while (p != stop && (p[0] & 0xF0) == 0xE0 && ((p[1] ^ 0x80u) | (p[2] ^ 0x80u)) < 0x40) {
        const std::uint32_t cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        const std::uint16_t code = twoByteCode(cp); // surrogates: kUnmappable
        if (cp < 0x800 || code == kFourByte || code == kUnmappable)
            break;
        o = writeTwoByte(code, o);
        p += 3;
    }
    out = o;
    return p;
}

// Whether a byte ends a run that is copied unchanged: a byte above ASCII,
// and with `kLineBreaks` also a CR or an LF.
template <bool kLineBreaks>
bool endsRun(Byte b)
{
    return b >= 0x80 || (kLineBreaks && (b == '\r' || b == '\n'));
}

#ifdef CHAZHAOLAN_SSE2_ENCODER

// Sixteen bytes at a time: a byte's lane has its high bit set when it ends
// the run.
template <bool kLineBreaks>
__m128i runEnders(__m128i v)
{
    if constexpr (!kLineBreaks)
        return v;
    const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
    const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    return _mm_or_si128(v, _mm_or_si128(cr, lf));
}

__m128i load(const Byte *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

template <bool kLineBreaks>
const Byte *firstRunEnder(const Byte *p, const Byte *end)
{
    while (end - p >= 32) {
        const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(runEnders<kLineBreaks>(load(p))));
        const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(runEnders<kLineBreaks>(load(p + 16))));
        if ((low | high) != 0)
            return p + std::countr_zero(low | high << 16);
        p += 32;
    }
    while (p != end && !endsRun<kLineBreaks>(*p))
        ++p;
    return p;
}

// Copies bytes from `p` to `out` up to the first that ends the run, the end
// of the input or `outEnd`. Each block of sixteen is stored whole before it
// is looked at; only the bytes before its first run ender count.
template <bool kLineBreaks>
Step copyToRunEnd(const Byte *p, const Byte *end, char *out, const char *outEnd)
{
    while (end - p >= 16 && outEnd - out >= 16) {
        const __m128i block = load(p);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), block);
        const auto enders = static_cast<std::uint32_t>(_mm_movemask_epi8(runEnders<kLineBreaks>(block)));
        if (enders != 0) {
            const int n = std::countr_zero(enders);
            return {p + n, out + n};
        }
        p += 16;
        out += 16;
    }
    while (p != end && out != outEnd && !endsRun<kLineBreaks>(*p))
        *out++ = static_cast<char>(*p++);
    return {p, out};
}

#else

// Eight bytes at a time without SSE2.
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101;
constexpr Word kHighBits = 0x8080808080808080;

Word load(const Byte *p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Non-zero exactly when some byte of `w` is zero.
constexpr Word zeroBytes(Word w)
{
    return (w - kOnes) & ~w & kHighBits;
}

// Non-zero exactly when some byte of `w` ends the run.
template <bool kLineBreaks>
constexpr Word runEnders(Word w)
{
    if constexpr (!kLineBreaks)
        return w & kHighBits;
    return (w | zeroBytes(w ^ (kOnes * '\r')) | zeroBytes(w ^ (kOnes * '\n'))) & kHighBits;
}

template <bool kLineBreaks>
const Byte *firstRunEnder(const Byte *p, const Byte *end)
{
    while (end - p >= 16 && !(runEnders<kLineBreaks>(load(p)) | runEnders<kLineBreaks>(load(p + 8))))
        p += 16;
    while (end - p >= 8 && !runEnders<kLineBreaks>(load(p)))
        p += 8;
    while (p != end && !endsRun<kLineBreaks>(*p))
        ++p;
    return p;
}

template <bool kLineBreaks>
Step copyToRunEnd(const Byte *p, const Byte *end, char *out, const char *outEnd)
{
    const Byte *const stop = firstRunEnder<kLineBreaks>(p, p + std::min(end - p, outEnd - out));
    std::memcpy(out, p, static_cast<std::size_t>(stop - p));
    return {stop, out + (stop - p)};
}

#endif

bool isCrLf(const Byte *p, const Byte *end)
{
    return p[0] == '\r' && end - p >= 2 && p[1] == '\n';
}

// Whether the byte at `p` ends the run: above ASCII and, with
// `kLineBreaks`, a CR or LF that is not part of a CR LF pair. The line
// breaks inside a run are already as the line list writes them.
template <bool kLineBreaks>
bool endsRunHere(const Byte *p, const Byte *end)
{
    return endsRun<kLineBreaks>(*p) && !(kLineBreaks && isCrLf(p, end));
}

// The end of the run at `p`: the input's end or the first byte that ends it.
template <bool kLineBreaks>
const Byte *runEnd(const Byte *p, const Byte *end)
{
    for (;;) {
        p = firstRunEnder<kLineBreaks>(p, end);
        if (p == end || endsRunHere<kLineBreaks>(p, end))
            return p;
        p += 2; // a CR LF pair
    }
}

// Copies the run at `p` to `out`, stopping at its end or at `outEnd`.
template <bool kLineBreaks>
Step copyRun(const Byte *p, const Byte *end, char *out, const char *outEnd)
{
    for (;;) {
        const Step copied = copyToRunEnd<kLineBreaks>(p, end, out, outEnd);
        if (copied.in == end || endsRunHere<kLineBreaks>(copied.in, end) || outEnd - copied.out < 2)
            return copied;
        copied.out[0] = '\r'; // a CR LF pair
        copied.out[1] = '\n';
        p = copied.in + 2;
        out = copied.out + 2;
    }
}

constexpr std::size_t kBufferSize = 4096;

// Both encoders in one: with `kLineBreaks`, every lone CR and lone LF is
// written as CR LF and a non-empty text not ending in a break gets one.
// Runs of bytes that stay as they are, and the codes of the characters
// between them, gather in a buffer that is appended to the text whenever it
// is full; the rest of a run that does not fit is appended straight from the
// input.
template <bool kLineBreaks>
std::string encode(std::string_view input, std::size_t expectedSize)
{
    std::string text;
    text.reserve(expectedSize);
    char buffer[kBufferSize];
    char *const bufferEnd = buffer + kBufferSize;
    char *out = buffer;
    char *const outLimit = bufferEnd - kLongestPiece; // room for one more piece up to here
    const auto flush = [&] {
        text.append(buffer, static_cast<std::size_t>(out - buffer));
        out = buffer;
    };

    const Byte *p = reinterpret_cast<const Byte *>(input.data());
    const Byte *const end = p + input.size();
    while (p != end) {
        const Step copied = copyRun<kLineBreaks>(p, end, out, bufferEnd);
        p = copied.in;
        out = copied.out;
        if (p != end && !endsRunHere<kLineBreaks>(p, end)) { // the buffer is full
            flush();
            const Byte *const rest = p;
            p = runEnd<kLineBreaks>(p, end);
            text.append(reinterpret_cast<const char *>(rest), static_cast<std::size_t>(p - rest));
        }
        if (p == end)
            break;
        if (*p < 0x80) { // a lone CR or LF (kLineBreaks only)
            if (out > outLimit)
                flush();
            *out++ = '\r';
            *out++ = '\n';
            ++p;
            continue;
        }
        do {
            p = encodeCjkRun(p, end, out, bufferEnd);
            if (p == end || *p < 0x80)
                break;
            if (out > outLimit)
                flush();
            const Step step = encodeCharacter(p, end, out);
            p = step.in;
            out = step.out;
        } while (p != end && *p >= 0x80);
    }
    if (kLineBreaks && !input.empty() && input.back() != '\r' && input.back() != '\n') {
        if (out > outLimit)
            flush();
        *out++ = '\r';
        *out++ = '\n';
    }
    flush();
    return text;
}

} // namespace

std::string toGb18030(std::string_view utf8)
{
    // CJK text shrinks (three bytes to two); other text mostly keeps its size.
    return encode<false>(utf8, utf8.size());
}

std::string lineListToGb18030(std::string_view text)
{
    // Room for lone breaks becoming CR LF in text with lines of 32 bytes.
    return encode<true>(text, text.size() + text.size() / 32 + 2);
}

} // namespace chazhaolan
