#pragma once

// A zlib-format (RFC 1950/1951) compressor for PDF page content: greedy
// LZ77 over a hash table of positions that needs no clearing between
// streams, written in a Huffman code made in advance for page content (so a
// page is parsed and written in one pass); short content may take the fixed
// code, and a block that would not shrink is stored.
//
// Ownership: a TPdfDeflater owns its tables and its output buffer; the view
// Compress returns points into that buffer and is valid until the next call
// of Compress or the deflater's end. One deflater serves one thread.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TPdfDeflater {
public:
    TPdfDeflater();
    TPdfDeflater(const TPdfDeflater&) = delete;
    TPdfDeflater& operator=(const TPdfDeflater&) = delete;

    // Content over 1 GiB is refused with std::length_error.
    std::string_view Compress(const char* data, size_t size);

    // Room Compress takes for size bytes of input (a block is written before
    // it may be found longer than stored). The stream it gives is never
    // longer than the input plus 6 bytes a block of 32 KB and the zlib framing.
    static size_t Bound(size_t size);

private:
    // Parses from begin to at least chunkEnd (a match may run on), writes
    // the block and returns where it ended.
    size_t CompressBlock(const uint8_t* in, size_t begin, size_t chunkEnd, size_t size);
    void PutBits(uint64_t v, unsigned n)
    {
        FBits |= v << FBitCount;
        FBitCount += n;
    }
    // Writes the whole bytes of the bit buffer (at most 56 bits may be in it).
    void FlushBits();
    void AlignToByte();
    void PutHeader(unsigned type, const uint8_t* header, unsigned bits, bool last);
    void PutStored(const uint8_t* data, size_t n, bool last);
    static uint64_t StoredBits(size_t n, unsigned bitCount);

    std::vector<uint32_t> FTable;   // hash of 4 bytes -> FBase + position
    uint32_t FBase = 1;             // entries below it belong to earlier streams
    std::vector<uint32_t> FItems;   // a block's literals and matches
    std::vector<uint8_t> FOut;
    uint8_t* FPut = nullptr;        // next byte of FOut to write
    uint64_t FBits = 0;
    unsigned FBitCount = 0;
};
