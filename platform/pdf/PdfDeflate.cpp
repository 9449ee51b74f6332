#include "platform/pdf/PdfDeflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr unsigned kHashBits = 13;
constexpr size_t kMinMatch = 4;
constexpr size_t kMaxMatch = 258;
constexpr uint32_t kWindow = 32768;
// Input of one block: a match may run up to kMaxMatch - 1 bytes past it, and
// the block still fits one stored block (at most 65535 bytes).
constexpr size_t kChunk = 32768;
// Positions are kept as 32-bit numbers past FBase.
constexpr size_t kMaxInput = size_t(1) << 30;
// Content shorter than this may be cheaper in the fixed code or stored.
constexpr size_t kSmallInput = 2048;

constexpr unsigned kNumLitLen = 286;
constexpr unsigned kNumDist = 30;
constexpr unsigned kNumCodeLen = 19;
constexpr unsigned kEndOfBlock = 256;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLenOrder[kNumCodeLen] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct TTables {
    uint8_t LenSym[kMaxMatch + 1] = {};    // match length -> length symbol - 257
    uint8_t DistSmall[256] = {};           // distance - 1 below 256 -> distance symbol
    uint8_t DistLarge[256] = {};           // (distance - 1) / 128 -> distance symbol
    uint8_t Reverse8[256] = {};
    constexpr TTables()
    {
        for (unsigned s = 0; s < 29; ++s) {
            const unsigned end = s == 28 ? kMaxMatch + 1 : kLenBase[s + 1];
            for (unsigned l = kLenBase[s]; l < end && l <= kMaxMatch; ++l)
                LenSym[l] = uint8_t(s);
        }
        for (unsigned s = 0; s < 30; ++s) {
            const unsigned end = s == 29 ? kWindow : kDistBase[s + 1] - 1u;
            for (unsigned d = kDistBase[s] - 1u; d < end; ++d) {
                if (d < 256)
                    DistSmall[d] = uint8_t(s);
                else
                    DistLarge[d >> 7] = uint8_t(s);
            }
        }
        for (unsigned b = 0; b < 256; ++b) {
            unsigned r = 0;
            for (unsigned k = 0; k < 8; ++k)
                if (b & (1u << k))
                    r |= 0x80u >> k;
            Reverse8[b] = uint8_t(r);
        }
    }
};
constexpr TTables kT;

inline unsigned DistSym(uint32_t d1)
{
    return d1 < 256 ? kT.DistSmall[d1] : kT.DistLarge[d1 >> 7];
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint32_t Reverse(uint32_t code, unsigned len)
{
    const uint32_t r = uint32_t(kT.Reverse8[code & 0xFF]) << 8 | kT.Reverse8[(code >> 8) & 0xFF];
    return r >> (16 - len);
}

// How many bytes from a and b are equal, at most max.
inline size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t max)
{
    size_t n = 0;
    while (n + 8 <= max) {
        const uint64_t x = Load64(a + n) ^ Load64(b + n);
        if (x)
            return n + size_t(__builtin_ctzll(x) >> 3);
        n += 8;
    }
    while (n < max && a[n] == b[n])
        ++n;
    return n;
}

// Code lengths of at most maxLen bits for the symbols' frequencies, a
// complete code of at least two symbols (decoders refuse others).
void BuildLengths(const uint32_t* freq, unsigned count, unsigned maxLen, uint8_t* lens)
{
    struct TSym {
        uint32_t Key;
        uint16_t Sym;
    };
    TSym a[kNumLitLen];
    unsigned m = 0;
    for (unsigned s = 0; s < count; ++s) {
        lens[s] = 0;
        if (freq[s])
            a[m++] = {freq[s], uint16_t(s)};
    }
    if (m < 2) {
        // one symbol or none: two codes of one bit
        const unsigned used = m ? a[0].Sym : 0;
        lens[used] = 1;
        lens[used == 0 ? 1 : 0] = 1;
        return;
    }
    std::sort(a, a + m, [](const TSym& x, const TSym& y) { return x.Key != y.Key ? x.Key < y.Key : x.Sym < y.Sym; });
    uint32_t key[kNumLitLen];
    for (unsigned i = 0; i < m; ++i)
        key[i] = a[i].Key;
    // In-place minimum-redundancy lengths (Moffat and Katajainen) over the
    // ascending frequencies: parents first, then depths, then leaf depths.
    const int n = int(m);
    key[0] += key[1];
    int root = 0, leaf = 2;
    for (int next = 1; next < n - 1; ++next) {
        if (leaf >= n || key[root] < key[leaf]) {
            key[next] = key[root];
            key[root++] = uint32_t(next);
        } else {
            key[next] = key[leaf++];
        }
        if (leaf >= n || (root < next && key[root] < key[leaf])) {
            key[next] += key[root];
            key[root++] = uint32_t(next);
        } else {
            key[next] += key[leaf++];
        }
    }
    key[n - 2] = 0;
    for (int next = n - 3; next >= 0; --next)
        key[next] = key[key[next]] + 1;
    int avail = 1, used = 0, depth = 0;
    root = n - 2;
    int next = n - 1;
    while (avail > 0) {
        while (root >= 0 && int(key[root]) == depth) {
            ++used;
            --root;
        }
        while (avail > used) {
            key[next--] = uint32_t(depth);
            --avail;
        }
        avail = 2 * used;
        ++depth;
        used = 0;
    }
    // Lengths past the limit are cut, then codes moved down until the code
    // is complete again.
    uint32_t numCodes[16] = {};
    for (unsigned i = 0; i < m; ++i)
        ++numCodes[std::min<uint32_t>(key[i], maxLen)];
    uint32_t total = 0;
    for (unsigned l = 1; l <= maxLen; ++l)
        total += numCodes[l] << (maxLen - l);
    while (total != (1u << maxLen)) {
        --numCodes[maxLen];
        for (unsigned l = maxLen - 1; l > 0; --l)
            if (numCodes[l]) {
                --numCodes[l];
                numCodes[l + 1] += 2;
                break;
            }
        --total;
    }
    // The least frequent symbols take the longest codes.
    unsigned j = 0;
    for (unsigned l = maxLen; l > 0; --l)
        for (uint32_t k = numCodes[l]; k > 0; --k)
            lens[a[j++].Sym] = uint8_t(l);
}

// Canonical codes, bit-reversed for writing from the low bit.
void MakeCodes(const uint8_t* lens, unsigned count, uint32_t* codes)
{
    unsigned blCount[16] = {};
    for (unsigned s = 0; s < count; ++s)
        ++blCount[lens[s]];
    blCount[0] = 0;
    uint32_t next[16] = {};
    uint32_t code = 0;
    for (unsigned b = 1; b < 16; ++b) {
        code = (code + blCount[b - 1]) << 1;
        next[b] = code;
    }
    for (unsigned s = 0; s < count; ++s)
        codes[s] = lens[s] ? Reverse(next[lens[s]]++, lens[s]) : 0;
}

struct TFixedCode {
    uint8_t LitLen[288] = {};
    uint8_t Dist[32] = {};
    constexpr TFixedCode()
    {
        for (unsigned s = 0; s < 288; ++s)
            LitLen[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        for (unsigned s = 0; s < 32; ++s)
            Dist[s] = 5;
    }
};
constexpr TFixedCode kFixed;

// Code lengths made once from the symbols this compressor's parse gives over
// sample report pages (rules, frames, text boxes with hex glyph strings,
// numbers of two decimals, lines ended either way), every printable
// character a little more likely than counted and every other byte, length
// and distance still given a code. Page content is written from this small
// alphabet, so the code fits pages of every report.
constexpr uint8_t kPageLitLens[kNumLitLen] = {
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 6, 14, 14, 6, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    5, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 6, 9, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 13, 13, 10, 13, 10, 13,
    13, 8, 8, 7, 8, 9, 9, 10, 13, 13, 13, 13, 13, 13, 13, 13, 13, 10, 10, 10, 8, 13, 13, 10, 13, 12, 12, 10, 12, 10, 12, 12,
    12, 12, 12, 12, 9, 10, 10, 10, 12, 12, 10, 12, 10, 9, 10, 12, 12, 10, 9, 12, 12, 12, 12, 10, 12, 12, 12, 12, 12, 12, 12, 14,
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
    11, 14, 3, 5, 4, 4, 6, 7, 6, 5, 5, 7, 8, 6, 5, 6, 7, 10, 9, 6, 10, 8, 7, 7, 12, 9, 14, 14, 14, 14};
constexpr uint8_t kPageDistLens[kNumDist] = {12, 9, 12, 9, 9, 7, 7, 7, 4, 7, 3, 6, 5, 4, 4, 6,
                                             4, 5,  4, 4, 3, 4, 3, 6, 6, 6, 7, 11, 11, 11};


// A code ready to write: per symbol its bit-reversed code in the low half
// and its length above, per match length the length code with its extra
// bits, and for a code of its own the block header that tells it.
struct TBlockCode {
    uint32_t Lit[288] = {};
    uint32_t LenBits[kMaxMatch + 1] = {};
    uint8_t LenCount[kMaxMatch + 1] = {};
    uint32_t Dist[32] = {};
    uint8_t LitLens[288] = {};
    uint8_t DistLens[32] = {};
    unsigned Type = 1;              // 1 fixed, 2 told in the header
    // HLIT.. and the code lengths, from the low bit: at most 14 bits, 19
    // lengths of 3 bits and 316 lengths of 14 bits with their repeat counts
    uint8_t Header[576] = {};
    unsigned HeaderBits = 0;

    TBlockCode(const uint8_t* litLens, unsigned nLit, const uint8_t* distLens, unsigned nDist, bool told);
};

TBlockCode::TBlockCode(const uint8_t* litLens, unsigned nLit, const uint8_t* distLens, unsigned nDist, bool told)
{
    std::memcpy(LitLens, litLens, nLit);
    std::memcpy(DistLens, distLens, nDist);
    uint32_t codes[288];
    MakeCodes(LitLens, nLit, codes);
    for (unsigned s = 0; s < nLit; ++s)
        Lit[s] = codes[s] | uint32_t(LitLens[s]) << 16;
    MakeCodes(DistLens, nDist, codes);
    for (unsigned s = 0; s < nDist; ++s)
        Dist[s] = codes[s] | uint32_t(DistLens[s]) << 16;
    for (unsigned l = 3; l <= kMaxMatch; ++l) {
        const unsigned s = kT.LenSym[l];
        LenBits[l] = (Lit[257 + s] & 0xFFFF) | uint32_t(l - kLenBase[s]) << LitLens[257 + s];
        LenCount[l] = uint8_t(LitLens[257 + s] + kLenExtra[s]);
    }
    if (!told)
        return;
    Type = 2;
    unsigned hlit = nLit;
    while (hlit > 257 && LitLens[hlit - 1] == 0)
        --hlit;
    unsigned hdist = nDist;
    while (hdist > 1 && DistLens[hdist - 1] == 0)
        --hdist;
    uint8_t all[288 + 32];
    std::memcpy(all, LitLens, hlit);
    std::memcpy(all + hlit, DistLens, hdist);
    const unsigned total = hlit + hdist;
    // Run-length items of the lengths: symbol in the low byte, repeat count
    // (its extra bits) above.
    uint16_t runs[288 + 32];
    unsigned nRuns = 0;
    uint32_t clFreq[kNumCodeLen] = {};
    for (unsigned k = 0; k < total;) {
        const uint8_t len = all[k];
        unsigned run = 1;
        while (k + run < total && all[k + run] == len)
            ++run;
        k += run;
        if (len == 0) {
            while (run >= 11) {
                const unsigned r = std::min(run, 138u);
                runs[nRuns++] = uint16_t(18 | (r - 11) << 8);
                ++clFreq[18];
                run -= r;
            }
            if (run >= 3) {
                runs[nRuns++] = uint16_t(17 | (run - 3) << 8);
                ++clFreq[17];
                run = 0;
            }
        } else {
            runs[nRuns++] = len;
            ++clFreq[len];
            --run;
            while (run >= 3) {
                const unsigned r = std::min(run, 6u);
                runs[nRuns++] = uint16_t(16 | (r - 3) << 8);
                ++clFreq[16];
                run -= r;
            }
        }
        for (; run > 0; --run) {
            runs[nRuns++] = len;
            ++clFreq[len];
        }
    }
    uint8_t clLens[kNumCodeLen];
    BuildLengths(clFreq, kNumCodeLen, 7, clLens);
    uint32_t clCodes[kNumCodeLen];
    MakeCodes(clLens, kNumCodeLen, clCodes);
    unsigned hclen = kNumCodeLen;
    while (hclen > 4 && clLens[kCodeLenOrder[hclen - 1]] == 0)
        --hclen;
    auto put = [this](uint32_t v, unsigned n) {
        for (unsigned b = 0; b < n; ++b, ++HeaderBits)
            if (v >> b & 1)
                Header[HeaderBits >> 3] |= uint8_t(1u << (HeaderBits & 7));
    };
    put(hlit - 257, 5);
    put(hdist - 1, 5);
    put(hclen - 4, 4);
    for (unsigned k = 0; k < hclen; ++k)
        put(clLens[kCodeLenOrder[k]], 3);
    static constexpr uint8_t kRunExtra[3] = {2, 3, 7};
    for (unsigned k = 0; k < nRuns; ++k) {
        const unsigned sym = runs[k] & 0xFF;
        put(clCodes[sym], clLens[sym]);
        if (sym >= 16)
            put(runs[k] >> 8, kRunExtra[sym - 16]);
    }
}

const TBlockCode& FixedCode()
{
    static const TBlockCode code(kFixed.LitLen, 288, kFixed.Dist, 32, false);
    return code;
}

const TBlockCode& PageCode()
{
    static const TBlockCode code(kPageLitLens, kNumLitLen, kPageDistLens, kNumDist, true);
    return code;
}

// Greedy LZ77: at each position the last position of the same four bytes,
// if within the window, and the longest run from it; of a match's bytes only
// one is entered in the table.
template <class Sink>
size_t Parse(const uint8_t* in, size_t begin, size_t chunkEnd, size_t size, uint32_t* table, uint32_t base, Sink& sink)
{
    const size_t hashEnd = size >= kMinMatch ? size - kMinMatch + 1 : 0;
    size_t i = begin;
    while (i < chunkEnd) {
        if (i < hashEnd) {
            const uint32_t cur = Load32(in + i);
            const uint32_t h = (cur * 0x9E3779B1u) >> (32 - kHashBits);
            const uint32_t cand = table[h];
            const uint32_t here = base + uint32_t(i);
            table[h] = here;
            if (cand >= base && here - cand <= kWindow && Load32(in + (cand - base)) == cur) {
                const size_t c = cand - base;
                const size_t max = std::min(kMaxMatch, size - i);
                const size_t len = kMinMatch + MatchLength(in + c + kMinMatch, in + i + kMinMatch, max - kMinMatch);
                sink.Match(unsigned(len), here - cand - 1);
                // One position near the match's end is entered too: the bytes
                // there often start a later match.
                const size_t j = i + len - 2;
                if (j < hashEnd)
                    table[(Load32(in + j) * 0x9E3779B1u) >> (32 - kHashBits)] = base + uint32_t(j);
                i += len;
                continue;
            }
        }
        sink.Literal(in[i]);
        ++i;
    }
    return i;
}

// Literals and matches kept with their symbols' counts, for a choice of
// code before anything is written.
struct TItemSink {
    uint32_t* Items;
    size_t Count = 0;
    uint32_t LitFreq[kNumLitLen] = {};
    uint32_t DistFreq[kNumDist] = {};
    void Literal(uint8_t b)
    {
        Items[Count++] = b;
        ++LitFreq[b];
    }
    void Match(unsigned len, uint32_t d1)
    {
        Items[Count++] = uint32_t(len) << 16 | d1;
        ++LitFreq[257 + kT.LenSym[len]];
        ++DistFreq[DistSym(d1)];
    }
};

// Literals and matches written as they come, in a code chosen before.
struct TBitSink {
    const TBlockCode& Code;
    uint8_t* Put;
    uint64_t Bits;
    unsigned Count;
    void Flush()
    {
        std::memcpy(Put, &Bits, 8);
        Put += Count >> 3;
        Bits >>= Count & 56;
        Count &= 7;
    }
    void Literal(uint8_t b)
    {
        const uint32_t c = Code.Lit[b];
        Bits |= uint64_t(c & 0xFFFF) << Count;
        Count += c >> 16;
        Flush();
    }
    void Match(unsigned len, uint32_t d1)
    {
        Bits |= uint64_t(Code.LenBits[len]) << Count;
        Count += Code.LenCount[len];
        const unsigned ds = DistSym(d1);
        const uint32_t c = Code.Dist[ds];
        Bits |= uint64_t((c & 0xFFFF) | (d1 + 1 - kDistBase[ds]) << (c >> 16)) << Count;
        Count += (c >> 16) + kDistExtra[ds];
        Flush();
    }
};

} // namespace

TPdfDeflater::TPdfDeflater()
    : FTable(size_t(1) << kHashBits, 0)
{
}

size_t TPdfDeflater::Bound(size_t size)
{
    // A block in the page code before it is found longer than stored: at
    // most 15 bits a byte and its header; the zlib header and Adler-32; room
    // for the bit writer's whole-word stores.
    return 2 * size + (size / kChunk + 1) * (sizeof(TBlockCode::Header) + 16) + 32;
}

std::string_view TPdfDeflater::Compress(const char* data, size_t size)
{
    if (size > kMaxInput)
        throw std::length_error("page content too long to compress");
    if (uint64_t(FBase) + size >= (uint64_t(1) << 31)) {
        std::fill(FTable.begin(), FTable.end(), 0);
        FBase = 1;
    }
    const size_t bound = Bound(size);
    if (FOut.size() < bound)
        FOut.resize(bound);
    if (size < kSmallInput && FItems.size() < size + 1)
        FItems.resize(size + 1);
    // The caller's work between two streams pushes the table out of the
    // first-level cache; for a page, fetching it at once costs less than a
    // wait at each of its lines the parse comes upon.
    if (size >= kSmallInput)
        for (size_t k = 0; k < FTable.size(); k += 64 / sizeof(uint32_t))
            __builtin_prefetch(FTable.data() + k, 1);
    FPut = FOut.data();
    *FPut++ = 0x78;   // deflate, 32 KB window
    *FPut++ = 0x01;   // fastest level; header check
    FBits = 0;
    FBitCount = 0;
    const auto* in = reinterpret_cast<const uint8_t*>(data);
    size_t pos = 0;
    do {
        pos = CompressBlock(in, pos, std::min(size, pos + kChunk), size);
    } while (pos < size);
    AlignToByte();
    const uint32_t adler = libdeflate_adler32(1, data, size);
    for (int k = 3; k >= 0; --k)
        *FPut++ = uint8_t(adler >> (8 * k));
    FBase += uint32_t(size);
    return std::string_view(reinterpret_cast<const char*>(FOut.data()), size_t(FPut - FOut.data()));
}

void TPdfDeflater::FlushBits()
{
    std::memcpy(FPut, &FBits, 8);
    FPut += FBitCount >> 3;
    FBits >>= FBitCount & 56;
    FBitCount &= 7;
}

void TPdfDeflater::AlignToByte()
{
    FlushBits();
    if (FBitCount) {
        *FPut++ = uint8_t(FBits);
        FBits = 0;
        FBitCount = 0;
    }
}

void TPdfDeflater::PutHeader(unsigned type, const uint8_t* header, unsigned bits, bool last)
{
    PutBits((last ? 1 : 0) | type << 1, 3);
    FlushBits();
    unsigned k = 0;
    for (; k + 32 <= bits; k += 32) {
        uint32_t w;
        std::memcpy(&w, header + k / 8, 4);
        PutBits(w, 32);
        FlushBits();
    }
    for (; k < bits; k += 8) {
        const unsigned n = std::min(8u, bits - k);
        PutBits(header[k / 8] & ((1u << n) - 1), n);
        FlushBits();
    }
}

void TPdfDeflater::PutStored(const uint8_t* data, size_t n, bool last)
{
    PutBits(last ? 1 : 0, 3);
    AlignToByte();
    FPut[0] = uint8_t(n);
    FPut[1] = uint8_t(n >> 8);
    FPut[2] = uint8_t(~n);
    FPut[3] = uint8_t(~n >> 8);
    std::memcpy(FPut + 4, data, n);
    FPut += 4 + n;
}

uint64_t TPdfDeflater::StoredBits(size_t n, unsigned bitCount)
{
    // block type, padding to a byte, LEN and NLEN, the bytes
    return 3 + ((8 - (bitCount + 3) % 8) % 8) + 32 + 8 * uint64_t(n);
}

size_t TPdfDeflater::CompressBlock(const uint8_t* in, size_t begin, size_t chunkEnd, size_t size)
{
    if (size >= kSmallInput) {
        // Written in the page code while parsing; stored instead if that came
        // out longer.
        const TBlockCode& code = PageCode();
        const bool last = chunkEnd == size;
        uint8_t* const put0 = FPut;
        const uint64_t bits0 = FBits;
        const unsigned count0 = FBitCount;
        PutHeader(code.Type, code.Header, code.HeaderBits, last);
        TBitSink sink{code, FPut, FBits, FBitCount};
        const size_t end = Parse(in, begin, chunkEnd, size, FTable.data(), FBase, sink);
        FPut = sink.Put;
        FBits = sink.Bits;
        FBitCount = sink.Count;
        PutBits(code.Lit[kEndOfBlock] & 0xFFFF, code.Lit[kEndOfBlock] >> 16);
        FlushBits();
        const uint64_t written = uint64_t(FPut - put0) * 8 + FBitCount - count0;
        if (written > StoredBits(end - begin, count0)) {
            FPut = put0;
            FBits = bits0;
            FBitCount = count0;
            PutStored(in + begin, end - begin, end == size);
        } else if (!last && end == size) {
            // a match ran to the end: an empty last block closes the stream
            PutBits(1 | 1u << 1, 3);
            PutBits(0, 7);
            FlushBits();
        }
        return end;
    }

    // Short content: parsed first, then the cheapest of the fixed code, the
    // page code and stored bytes.
    TItemSink items{FItems.data()};
    const size_t end = Parse(in, begin, chunkEnd, size, FTable.data(), FBase, items);
    const bool last = end == size;
    items.LitFreq[kEndOfBlock] = 1;
    const TBlockCode* const codes[2] = {&FixedCode(), &PageCode()};
    uint64_t cost[2];
    for (int c = 0; c < 2; ++c) {
        const TBlockCode& code = *codes[c];
        uint64_t bits = 3 + code.HeaderBits;
        for (unsigned s = 0; s < kNumLitLen; ++s)
            bits += uint64_t(items.LitFreq[s]) * (code.LitLens[s] + (s > 256 ? kLenExtra[s - 257] : 0));
        for (unsigned s = 0; s < kNumDist; ++s)
            bits += uint64_t(items.DistFreq[s]) * (code.DistLens[s] + kDistExtra[s]);
        cost[c] = bits;
    }
    if (StoredBits(end - begin, FBitCount) <= std::min(cost[0], cost[1])) {
        PutStored(in + begin, end - begin, last);
        return end;
    }
    const TBlockCode& code = *codes[cost[1] < cost[0] ? 1 : 0];
    PutHeader(code.Type, code.Header, code.HeaderBits, last);
    TBitSink sink{code, FPut, FBits, FBitCount};
    for (size_t k = 0; k < items.Count; ++k) {
        const uint32_t item = FItems[k];
        if (item < 0x10000)
            sink.Literal(uint8_t(item));
        else
            sink.Match(item >> 16, item & 0xFFFF);
    }
    FPut = sink.Put;
    FBits = sink.Bits;
    FBitCount = sink.Count;
    PutBits(code.Lit[kEndOfBlock] & 0xFFFF, code.Lit[kEndOfBlock] >> 16);
    FlushBits();
    return end;
}
