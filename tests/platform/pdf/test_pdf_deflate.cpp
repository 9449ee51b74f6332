// The page content compressor: its streams must inflate to the input in two
// decoders of their own (zlib and libdeflate), whatever the content and size.

#include "platform/pdf/PdfDeflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Empty when both decoders give back the input, else what went wrong.
std::string Inflates(std::string_view z, const std::string& input)
{
    std::vector<unsigned char> back(input.size() + 16);
    uLongf n = uLongf(back.size());
    const int rc = uncompress(back.data(), &n, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size()));
    if (rc != Z_OK)
        return "zlib: error " + std::to_string(rc);
    if (std::string_view(reinterpret_cast<const char*>(back.data()), n) != input)
        return "zlib: other bytes";
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    size_t got = 0;
    const libdeflate_result r = libdeflate_zlib_decompress(d, z.data(), z.size(), back.data(), back.size(), &got);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS)
        return "libdeflate: error " + std::to_string(int(r));
    if (std::string_view(reinterpret_cast<const char*>(back.data()), got) != input)
        return "libdeflate: other bytes";
    return {};
}

// Page content as the writer makes it: rules, boxes, text in hex glyphs.
std::string PageLike(size_t size, std::mt19937& rng)
{
    auto r = [&rng](unsigned m) { return unsigned(rng() % m); };
    std::string s;
    char line[96];
    while (s.size() < size) {
        const unsigned k = r(4);
        if (k == 0)
            snprintf(line, sizeof line, "29.00 %u.%02u m\r\n567.50 %u.39 l\r\nS\r\n", r(800), r(100), r(800));
        else if (k == 1)
            snprintf(line, sizeof line, "q\n%u.25 %u.64 264.00 24.00 re\nW\nn\n", r(600), r(800));
        else if (k == 2)
            snprintf(line, sizeof line, "/F%u %u Tf\n0 0 0 rg\nBT\n%u.13 %u.90 Td\n<", r(3), 7 + r(4), r(500), r(800));
        else
            snprintf(line, sizeof line, "%04X%04X%04X> Tj\nET\nQ\n", 0x31 + r(60), 0x31 + r(60), r(0x200));
        s += line;
    }
    s.resize(size);
    return s;
}

std::string Random(size_t size, std::mt19937& rng)
{
    std::string s(size, '\0');
    for (char& c : s)
        c = char(rng());
    return s;
}

} // namespace

// Sizes around the short-content limit (2048) and the block input (32768,
// plus a match running 257 bytes past it), in kinds that take every path:
// random bytes are stored, a run of one byte is all longest matches, page
// text and hex digits are written in the page code.
TEST(PdfDeflate, EveryKindAndSizeInflatesToItsInput)
{
    const size_t sizes[] = {0, 1, 3, 4, 5, 100, 2047, 2048, 2049, 12700, 32767, 32768, 32769, 33025, 65536, 70000, 1 << 20};
    struct Kind {
        const char* Name;
        std::string (*Make)(size_t, std::mt19937&);
    };
    const Kind kinds[] = {
        {"page", PageLike},
        {"random", Random},
        {"run", [](size_t n, std::mt19937&) { return std::string(n, 'a'); }},
        {"hex",
         [](size_t n, std::mt19937& rng) {
             std::string s;
             char b[8];
             while (s.size() < n) {
                 snprintf(b, sizeof b, "%04X", unsigned(rng() % 65536));
                 s += b;
             }
             s.resize(n);
             return s;
         }},
    };
    std::mt19937 rng(45);
    TPdfDeflater d;
    for (const Kind& kind : kinds)
        for (size_t size : sizes) {
            const std::string input = kind.Make(size, rng);
            const std::string_view z = d.Compress(input.data(), input.size());
            EXPECT_EQ(Inflates(z, input), "") << kind.Name << " of " << size << " bytes";
            EXPECT_LE(z.size(), input.size() + 6 + 6 * (input.size() / 32768 + 1)) << kind.Name << " of " << size;
        }
}

// A page's bytes do not hang on what the deflater compressed before (pages
// go to whichever worker thread is free).
TEST(PdfDeflate, SameInputSameBytesWhateverCameBefore)
{
    std::mt19937 rng(11);
    const std::string page = PageLike(12700, rng);
    const std::string other = PageLike(40000, rng);
    TPdfDeflater fresh, used;
    used.Compress(other.data(), other.size());
    used.Compress(page.data(), page.size());
    const std::string first(fresh.Compress(page.data(), page.size()));
    EXPECT_EQ(std::string(used.Compress(page.data(), page.size())), first);
    EXPECT_EQ(Inflates(first, page), "");
}

// Page-like content shrinks about as much as zlib's fastest level makes it.
TEST(PdfDeflate, PageContentShrinksLikeZlib)
{
    std::mt19937 rng(7);
    const std::string page = PageLike(12700, rng);
    TPdfDeflater d;
    const size_t ours = d.Compress(page.data(), page.size()).size();
    std::vector<unsigned char> z(compressBound(uLong(page.size())));
    uLongf n = uLongf(z.size());
    ASSERT_EQ(compress2(z.data(), &n, reinterpret_cast<const Bytef*>(page.data()), uLong(page.size()), 1), Z_OK);
    EXPECT_LT(double(ours), 1.15 * double(n)) << ours << " against zlib's " << n;
}

// One deflater for many streams: what earlier streams left in its table is
// never taken for a match, also once its positions have wrapped round and
// the table was cleared (past 2 GiB of input in all).
TEST(PdfDeflate, StreamsAfterOthersStandAlone)
{
    std::mt19937 rng(3);
    std::vector<std::string> pages;
    for (int k = 0; k < 4; ++k)
        pages.push_back(PageLike(size_t(4) << 20, rng));
    const std::string filler(size_t(4) << 20, 'x');
    TPdfDeflater d;
    size_t total = 0;
    for (int k = 0; total < (size_t(2080) << 20); ++k) {
        // page content in the first calls and about where positions wrap
        // round (after 2 GiB), quick filler between
        const bool checked = k < 8 || total + pages[0].size() > (size_t(2030) << 20);
        const std::string& input = checked ? pages[size_t(k) % pages.size()] : filler;
        const std::string_view z = d.Compress(input.data(), input.size());
        total += input.size();
        if (checked) {
            ASSERT_EQ(Inflates(z, input), "") << "stream " << k;
        }
    }
}
