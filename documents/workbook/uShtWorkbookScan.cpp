#include "documents/workbook/uShtWorkbookScan.h"
#include "documents/workbook/uShtWorkbookStream.h"
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes that end a name in a tag: whitespace, '/', '>'.
constexpr std::array<uint8_t, 256> MakeTagStops()
{
    std::array<uint8_t, 256> t{};
    for (const char c : {' ', '\t', '\n', '\r', '/', '>'})
        t[uint8_t(c)] |= 1;
    return t;
}
constexpr std::array<uint8_t, 256> kTagStops = MakeTagStops();

// The first c from p on, nil when none. Inline, 16 bytes at a time: the
// runs between tags are short, and a library call for each costs more than
// the scan (the C library's may also switch to AVX-512 registers).
[[gnu::always_inline]] inline const char* Find(const char* p, const char* AEnd, char c)
{
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(c);
    while (AEnd - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < AEnd; ++p)
        if (*p == c)
            return p;
    return nullptr;
}

// The first '>' or quote from p on, nil when none.
[[gnu::always_inline]] inline const char* FindTagEnd(const char* p, const char* AEnd)
{
#ifdef __SSE2__
    const __m128i gt = _mm_set1_epi8('>'), dquote = _mm_set1_epi8('"'), squote = _mm_set1_epi8('\'');
    while (AEnd - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi8(x, gt), _mm_or_si128(_mm_cmpeq_epi8(x, dquote), _mm_cmpeq_epi8(x, squote)));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < AEnd; ++p)
        if (*p == '>' || *p == '"' || *p == '\'')
            return p;
    return nullptr;
}

// After ATerminator from p on; nil when it does not come.
const char* After(const char* p, const char* AEnd, std::string_view ATerminator)
{
    const std::string_view rest(p, size_t(AEnd - p));
    const size_t at = rest.find(ATerminator);
    return at == std::string_view::npos ? nullptr : p + at + ATerminator.size();
}

bool Starts(const char* p, const char* AEnd, std::string_view APrefix)
{
    return size_t(AEnd - p) >= APrefix.size() && std::memcmp(p, APrefix.data(), APrefix.size()) == 0;
}

// Walks the elements of a well-formed document: Start(depth, name) for every
// element (the document element at depth 1; the name only where
// WantsName(depth), else empty), End(depth) when it closes. Text, comments,
// processing instructions and CDATA are passed over. False on anything
// unexpected, when the document ends early or when the handler's Stop() says so.
template <class H>
bool Walk(const QByteArray& ABytes, bool AUtf8Forced, H& AHandler)
{
    const char* p = ABytes.constData();
    const char* const end = p + ABytes.size();
    if (!AUtf8Forced && Starts(p, end, "\xEF\xBB\xBF"))
        p += 3;
    int depth = 0;
    bool rootDone = false;
    while (p < end) {
        const char* lt = Find(p, end, '<');
        if (!lt)
            return depth == 0 && rootDone;
        p = lt + 1;
        if (p >= end)
            return false;
        const char c = *p;
        if (c == '/') {
            const char* gt = Find(p, end, '>');
            if (!gt || depth == 0)
                return false;
            AHandler.End(depth);
            --depth;
            rootDone = depth == 0;
            p = gt + 1;
        } else if (c == '!') {
            if (Starts(p, end, "!--")) {
                p = After(p + 3, end, "-->");
            } else if (Starts(p, end, "![CDATA[")) {
                const char* q = After(p + 8, end, "]]>");
                if (!q || depth == 0)
                    return false;
                p = q;
            } else {
                return false;  // a document type: the streaming reader never takes one
            }
            if (!p)
                return false;
        } else if (c == '?') {
            p = After(p + 1, end, "?>");
            if (!p)
                return false;
        } else {
            if (rootDone || depth >= kShtStreamMaxDepth)
                return false;
            // the end of the tag: the first '>' outside quoted values
            const char* q = p;
            for (;;) {
                q = FindTagEnd(q, end);
                if (!q)
                    return false;
                if (*q == '>')
                    break;
                q = Find(q + 1, end, *q);
                if (!q)
                    return false;
                ++q;
            }
            const bool empty = q[-1] == '/';
            ++q;
            // the name only where the handler looks at it
            std::string_view name;
            if (AHandler.WantsName(depth + 1)) {
                const char* n = p;
                while (n < q && !(kTagStops[uint8_t(*n)] & 1))
                    ++n;
                if (n == p)
                    return false;
                name = std::string_view(p, size_t(n - p));
            }
            p = q;
            AHandler.Start(depth + 1, name);
            if (empty) {
                AHandler.End(depth + 1);
                rootDone = depth == 0;
            } else {
                ++depth;
            }
        }
        if (AHandler.Stop())
            return false;
    }
    return depth == 0 && rootDone;
}

struct TRootName {
    std::string_view Name;
    bool Found = false;
    bool WantsName(int ADepth) const { return ADepth == 1; }
    void Start(int ADepth, std::string_view AName)
    {
        if (ADepth == 1) {
            Name = AName;
            Found = true;
        }
    }
    void End(int) {}
    bool Stop() const { return Found; }
};

struct TSheetChildren {
    bool InSheets = false, SheetsSeen = false, Fault = false;
    int Children = 0;  // of the sheet open now
    bool WantsName(int ADepth) const { return ADepth == 2 || (InSheets && ADepth == 4); }
    void Start(int ADepth, std::string_view AName)
    {
        if (ADepth == 2 && !SheetsSeen && AName == "Dokumenty")
            InSheets = SheetsSeen = true;
        else if (InSheets && ADepth == 3)
            Children = 0;
        else if (InSheets && ADepth == 4 && AName == "DokumentyZalaczone" && ++Children > 1)
            Fault = true;
    }
    void End(int ADepth)
    {
        if (ADepth == 2)
            InSheets = false;
    }
    bool Stop() const { return Fault; }
};

} // namespace

bool ShtDocumentElementName(const QByteArray& ABytes, bool AUtf8Forced, QByteArray& AName)
{
    TRootName h;
    Walk(ABytes, AUtf8Forced, h);
    if (!h.Found)
        return false;
    AName = QByteArray(h.Name.data(), qsizetype(h.Name.size()));
    return true;
}

bool ShtSheetsHoldOneAttachmentListEach(const QByteArray& ABytes, bool AUtf8Forced)
{
    // the usual file has attachments in one sheet at most: no walk then
    const std::string_view all(ABytes.constData(), size_t(ABytes.size()));
    const size_t first = all.find("<DokumentyZalaczone");
    if (first == std::string_view::npos || all.find("<DokumentyZalaczone", first + 1) == std::string_view::npos)
        return true;
    TSheetChildren h;
    return Walk(ABytes, AUtf8Forced, h) && !h.Fault;
}
