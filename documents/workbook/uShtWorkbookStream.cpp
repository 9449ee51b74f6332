#include "documents/workbook/uShtWorkbookStream.h"
#include "platform/rtl/Misc.h"
#include <algorithm>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

enum : uint8_t {
    kSpace = 1,       // XML whitespace
    kNameStart = 2,   // may begin a name
    kNameChar = 4,    // may go on in a name
    kAttrPlain = 8,   // stands for itself in an attribute value
    kTextPlain = 16,  // stands for itself in element content
};

constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t f = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            f |= kSpace;
        // names as pugixml reads them: any byte of a multi-byte character counts
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80)
            f |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            f |= kNameChar;
        if (c != 0 && c != '&' && c != '"' && c != '\'' && c != '\t' && c != '\n' && c != '\r')
            f |= kAttrPlain;
        if (c != 0 && c != '&' && c != '<' && c != '\r')
            f |= kTextPlain;
        t[size_t(c)] = f;
    }
    return t;
}

constexpr std::array<uint8_t, 256> kClass = MakeClasses();

inline uint8_t Class(char c) { return kClass[uint8_t(c)]; }

// The first byte from p on that may not stand for itself in an attribute
// value: '&', a quote or a control character (the callers look at it again).
[[gnu::always_inline]] inline const char* SkipAttributePlain(const char* p, const char* end)
{
#ifdef __SSE2__
    const __m128i amp = _mm_set1_epi8('&'), dquote = _mm_set1_epi8('"'), squote = _mm_set1_epi8('\''),
                  control = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, dquote)),
                                          _mm_or_si128(_mm_cmpeq_epi8(x, squote), _mm_cmpeq_epi8(_mm_min_epu8(x, control), x)));
        if (const int mask = _mm_movemask_epi8(stop))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && (Class(*p) & kAttrPlain))
        ++p;
    return p;
}

// The first byte from p on that may not go on in a name (kNameChar); names
// are short, so four bytes a bounds check rather than a vector.
[[gnu::always_inline]] inline const char* SkipNameChars(const char* p, const char* end)
{
    for (; end - p >= 4; p += 4) {
        if (!(Class(p[0]) & kNameChar))
            return p;
        if (!(Class(p[1]) & kNameChar))
            return p + 1;
        if (!(Class(p[2]) & kNameChar))
            return p + 2;
        if (!(Class(p[3]) & kNameChar))
            return p + 3;
    }
    while (p < end && (Class(*p) & kNameChar))
        ++p;
    return p;
}

// The first byte from p on that is AStop or zero, or end: content the reader
// passes over is mostly short, but a long run goes 16 bytes a step.
[[gnu::always_inline]] inline const char* FindOrZero(const char* p, const char* end, char AStop)
{
#ifdef __SSE2__
    if (p < end && *p == AStop)
        return p;
    const __m128i stop = _mm_set1_epi8(AStop), zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, stop), _mm_cmpeq_epi8(x, zero))))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != AStop && *p != 0)
        ++p;
    return p;
}

// Thrown inside the reader: the document goes to the tree reader.
struct TLeaveToTree {};

[[noreturn]] void Leave() { throw TLeaveToTree(); }

// What an element is to the workbook, decided from its parent's role and its name.
enum class TRole : uint8_t {
    Document,    // (the parent of the document element)
    Wrapper,     // a document element other than "Skoroszyt"
    Root,        // "Skoroszyt"
    Sheets,      // "Dokumenty"
    Sheet,       // any child of "Dokumenty"
    Attachments, // "DokumentyZalaczone" in a sheet
    Attachment,  // "DokumentZalaczony" in it
    Field,       // any other child of a sheet: a field of an old file
    FieldInner,  // inside such a field: its text counts
    Ignore,
    // the path of a note's texts (see TShtNoteTextsRequest)
    NoteData,       // "DocumentsData" in the root
    NoteDocuments,  // "Documents" in it
    NoteClass,      // one of the classes asked for, in it
    NoteItem,       // the item asked for, in it
    NoteField,      // its first field asked for: its first text counts
};

bool IsAsciiName(const char* AName, size_t ALength, const char* AAscii)
{
    const size_t n = std::strlen(AAscii);
    return ALength == n && std::memcmp(AName, AAscii, n) == 0;
}

// The names the tree reader compares without regard to case (Unicode case folding).
bool SameName(const char* AName, size_t ALength, const char* AAscii)
{
    bool ascii = true;
    for (size_t i = 0; i < ALength && ascii; ++i)
        ascii = uint8_t(AName[i]) < 0x80;
    if (!ascii)
        return SameText(QString::fromUtf8(AName, qsizetype(ALength)), QString::fromLatin1(AAscii));
    if (ALength != std::strlen(AAscii))
        return false;
    for (size_t i = 0; i < ALength; ++i) {
        char a = AName[i], b = AAscii[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}


// The text of a value being unescaped. Appends copy inline (ShtCopyBytes):
// a short value takes a few of them.
class TBytes {
public:
    const char* data() const { return FData.data(); }
    size_t size() const { return FSize; }
    void clear() { FSize = 0; }
    void resize(size_t ASize) { FSize = ASize; }  // never longer
    void assign(const char* AData, size_t ALength)
    {
        FSize = 0;
        append(AData, ALength);
    }
    void append(const char* AData, size_t ALength)
    {
        if (FData.size() - FSize < ALength)
            Grow(ALength);
        ShtCopyBytes(FData.data() + FSize, AData, ALength);
        FSize += ALength;
    }
    TBytes& operator+=(char c)
    {
        if (FData.size() == FSize)
            Grow(1);
        FData[FSize++] = c;
        return *this;
    }

private:
    void Grow(size_t AMore) { FData.resize(std::max(FSize + AMore, FData.size() * 2 + 64)); }

    std::vector<char> FData;
    size_t FSize = 0;
};

[[gnu::always_inline]] inline void AppendUtf8(TBytes& AOut, uint32_t ACode)
{
    if (ACode < 0x80) {
        AOut += char(ACode);
    } else if (ACode < 0x800) {
        AOut += char(0xC0 | (ACode >> 6));
        AOut += char(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
        AOut += char(0xE0 | (ACode >> 12));
        AOut += char(0x80 | ((ACode >> 6) & 0x3F));
        AOut += char(0x80 | (ACode & 0x3F));
    } else {
        AOut += char(0xF0 | (ACode >> 18));
        AOut += char(0x80 | ((ACode >> 12) & 0x3F));
        AOut += char(0x80 | ((ACode >> 6) & 0x3F));
        AOut += char(0x80 | (ACode & 0x3F));
    }
}

class TStreamReader {
public:
    TStreamReader(const char* AData, size_t ASize, const TShtSheetSink* ASink,
                  const TShtNoteTextsRequest* ANoteRequest = nullptr, TShtNoteTexts* ANote = nullptr)
        : p(AData), FEnd(AData + ASize), FSink(ASink), FNoteRequest(ANoteRequest), FNote(ANote)
    {
    }
    void Read(bool AUtf8Forced, TShtWorkbook& AOut);
    void ShareInput(const QByteArray& AInput) { FReader.ShareInput(AInput); }

private:
    struct TOpen {
        const char* Name;
        size_t Length;
        TRole Role;
    };

    bool StartsWith(const char* ALiteral, size_t ALength) const
    {
        return size_t(FEnd - p) >= ALength && std::memcmp(p, ALiteral, ALength) == 0;
    }
    // The byte at p; 0 at the end (a zero byte in the text is never read either).
    uint8_t Peek() const { return p < FEnd ? uint8_t(*p) : 0; }
    bool SkipSpace()
    {
        const char* start = p;
        while (p < FEnd && (Class(*p) & kSpace))
            ++p;
        return p != start;
    }
    void Expect(char c)
    {
        if (p >= FEnd || *p != c)
            Leave();
        ++p;
    }
    size_t Name()
    {
        const char* start = p;
        if (!(Class(char(Peek())) & kNameStart))
            Leave();
        p = SkipNameChars(p + 1, FEnd);
        return size_t(p - start);
    }
    // Moves past the first ATerminator; no zero byte before it.
    void SkipPast(const char* ATerminator, size_t ALength);
    void SkipProcessingInstruction();
    void SkipComment();
    void Cdata(TBytes* AOut);
    void Reference(TBytes& AOut);
    void AttributeValue(char AQuote, TBytes& AOut);
    void SkipAttributeValue(char AQuote);
    bool Text(TBytes& AOut);
    void FieldText() { Text(FFieldText); }
    void NoteText(bool ACdata);
    void SkipText();
    void CheckDeclaredEncoding();
    void Tree();
    void StartTag(TRole AParent);
    void Attribute(TRole ARole);
    [[gnu::noinline]] void KeptAttribute(TRole ARole, const char* AName, size_t ALength, char AQuote);
    void EndTag();
    TRole Decide(TRole AParent, const char* AName, size_t ALength);
    TRole DecideNote(TRole AParent, const char* AName, size_t ALength);
    // most elements are passed over and close with nothing to do
    void Close(TRole ARole)
    {
        if (ARole == TRole::Sheet || ARole == TRole::Attachment || ARole == TRole::Field)
            CloseOwn(ARole);
    }
    void CloseOwn(TRole ARole);

    const char* p;
    const char* const FEnd;
    const TShtSheetSink* FSink;  // nil: the sheets are kept in FOut
    TOpen FOpen[kShtStreamMaxDepth];
    int FDepth = 0;
    bool FRootFound = false, FSheetsFound = false;
    bool FPlain = true;  // see TShtWorkbook::Plain
    bool FHaveId = false, FHaveCount = false, FHaveSize = false;
    TShtWorkbook FOut;
    TShtSheetReader FReader;
    // the sheet being read: its attachments and its fields of old files
    QList<TShtWorkbookAttachment> FAttachments;
    TShtWorkbookAttachment FAttachment;
    bool FHaveFileName = false, FHaveName = false;
    std::vector<std::pair<QString, TBytes>> FFields;
    TBytes FFieldText;
    TBytes FScratch;
    // a note's texts instead of the sheets: both set or both nil
    const TShtNoteTextsRequest* const FNoteRequest;
    TShtNoteTexts* const FNote;
    int FNoteClass = 0;
    bool FNoteFieldSeen = false, FNoteTaken = false, FRootIdTaken = false;
};

void TStreamReader::SkipPast(const char* ATerminator, size_t ALength)
{
    for (;;) {
        p = FindOrZero(p, FEnd, ATerminator[0]);
        if (size_t(FEnd - p) < ALength || *p == 0)
            Leave();
        if (std::memcmp(p, ATerminator, ALength) == 0) {
            p += ALength;
            return;
        }
        ++p;
    }
}

// p at '?' after '<': a target name, then anything up to "?>"
void TStreamReader::SkipProcessingInstruction()
{
    ++p;
    Name();
    SkipPast("?>", 2);
}

// p at '!' after '<'
void TStreamReader::SkipComment()
{
    if (!StartsWith("!--", 3))
        Leave();
    p += 3;
    SkipPast("-->", 3);
}

// p at '!' after '<', known to start "![CDATA["; its text goes to AOut unless nil
void TStreamReader::Cdata(TBytes* AOut)
{
    p += 8;
    for (;;) {
        if (p >= FEnd || *p == 0)
            Leave();
        const char c = *p;
        if (c == ']' && StartsWith("]]>", 3)) {
            p += 3;
            return;
        }
        ++p;
        if (!AOut)
            continue;
        if (c == '\r') {
            // line ends as "\n", as in all content
            if (p < FEnd && *p == '\n')
                ++p;
            *AOut += '\n';
        } else {
            *AOut += c;
        }
    }
}

// p at '&': one of the five entities or a character reference, else the tree reader decides
[[gnu::always_inline]] inline void TStreamReader::Reference(TBytes& AOut)
{
    const size_t left = size_t(FEnd - p);
    auto is = [&](const char* AText, size_t ALength) { return left >= ALength && std::memcmp(p, AText, ALength) == 0; };
    char c = 0;
    size_t n = 0;
    switch (left >= 2 ? p[1] : 0) {
    case 'a':
        if (is("&amp;", 5))
            c = '&', n = 5;
        else if (is("&apos;", 6))
            c = '\'', n = 6;
        break;
    case 'l':
        if (is("&lt;", 4))
            c = '<', n = 4;
        break;
    case 'g':
        if (is("&gt;", 4))
            c = '>', n = 4;
        break;
    case 'q':
        if (is("&quot;", 6))
            c = '"', n = 6;
        break;
    default:
        break;
    }
    if (n) {
        AOut += c;
        p += n;
        return;
    }
    if (!StartsWith("&#", 2))
        Leave();
    const char* s = p + 2;
    uint32_t code = 0;
    size_t digits = 0;
    if (s < FEnd && *s == 'x') {
        for (++s; s < FEnd; ++s, ++digits) {
            const char c = *s;
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = uint32_t(c - 'A' + 10);
            else
                break;
            code = code * 16 + d;
            if (code > 0x10FFFF)
                Leave();
        }
    } else {
        for (; s < FEnd && *s >= '0' && *s <= '9'; ++s, ++digits) {
            code = code * 10 + uint32_t(*s - '0');
            if (code > 0x10FFFF)
                Leave();
        }
    }
    if (digits == 0 || s >= FEnd || *s != ';')
        Leave();
    // U+0000 would end the value and a surrogate is no character: the tree reader keeps its own ways there
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        Leave();
    AppendUtf8(AOut, code);
    p = s + 1;
}

// p after the opening quote; ends after the closing one. Whitespace becomes a
// space (a line end "\r\n" one space), references are resolved.
void TStreamReader::AttributeValue(char AQuote, TBytes& AOut)
{
    for (;;) {
        const char* run = p;
        p = SkipAttributePlain(p, FEnd);
        AOut.append(run, size_t(p - run));
        if (p >= FEnd)
            Leave();
        const char c = *p;
        if (c == AQuote) {
            ++p;
            return;
        }
        switch (c) {
        case '&':
            Reference(AOut);
            break;
        case '\r':
            ++p;
            if (p < FEnd && *p == '\n')
                ++p;
            AOut += ' ';
            break;
        case '\t':
        case '\n':
            ++p;
            AOut += ' ';
            break;
        case 0:
            Leave();
        default:  // the other quote, another control character
            AOut += c;
            ++p;
            break;
        }
    }
}

void TStreamReader::SkipAttributeValue(char AQuote)
{
    p = FindOrZero(p, FEnd, AQuote);
    Expect(AQuote);
}

// Content up to the next markup, appended to AOut; false (and nothing
// appended) for a run of whitespace alone, which is no text node. Line ends
// become "\n"; references are resolved.
bool TStreamReader::Text(TBytes& AOut)
{
    const size_t mark = AOut.size();
    bool text = false;
    for (;;) {
        const char* run = p;
        while (p < FEnd && (Class(*p) & kTextPlain)) {
            if (!(Class(*p) & kSpace))
                text = true;
            ++p;
        }
        AOut.append(run, size_t(p - run));
        if (p >= FEnd)
            Leave();
        const char c = *p;
        if (c == '<')
            break;
        if (c == '&') {
            Reference(AOut);
            text = true;
        } else if (c == '\r') {
            ++p;
            if (p < FEnd && *p == '\n')
                ++p;
            AOut += '\n';
        } else {  // a zero byte
            Leave();
        }
    }
    if (!text)
        AOut.resize(mark);
    return text;
}

// In a note's field: its first text node (character data, or a CDATA section
// even when empty) is the item's text; the rest is passed over.
void TStreamReader::NoteText(bool ACdata)
{
    // no attribute value is being read: its buffer is free
    TBytes& text = FScratch;
    text.clear();
    if (ACdata)
        Cdata(&text);
    else if (!Text(text))
        return;
    FNoteTaken = true;
    // items never nest: the last one is the one being read
    TShtNoteTexts::TText& t = FNote->Texts.back();
    t.Start = FNote->Bytes.size();
    t.Length = qsizetype(text.size());
    FNote->Bytes.append(text.data(), t.Length);
}



void TStreamReader::SkipText()
{
    p = FindOrZero(p, FEnd, '<');
    if (p >= FEnd || *p == 0)
        Leave();
}

// Text with no byte-order mark that names Latin-1 in its declaration is read
// as Latin-1 by the tree reader: leave it there.
void TStreamReader::CheckDeclaredEncoding()
{
    if (!StartsWith("<?xm", 4))
        return;
    const char* q = p;
    while (q + 1 < FEnd && !(q[0] == '?' && q[1] == '>'))
        ++q;
    if (q + 1 >= FEnd)
        Leave();
    std::string decl(p, size_t(q - p));
    for (char& c : decl)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (decl.find("latin1") != std::string::npos || decl.find("iso-8859-1") != std::string::npos)
        Leave();
}

void TStreamReader::Read(bool AUtf8Forced, TShtWorkbook& AOut)
{
    if (!AUtf8Forced) {
        if (StartsWith("\xEF\xBB\xBF", 3)) {
            p += 3;
        } else {
            // UTF-16 or UTF-32 (with or without a byte-order mark), or nothing
            const uint8_t c0 = Peek();
            if (c0 == 0 || c0 == 0xFE || c0 == 0xFF || (c0 == '<' && FEnd - p >= 2 && p[1] == 0))
                Leave();
            CheckDeclaredEncoding();
        }
    }
    bool element = false;
    for (;;) {
        SkipSpace();
        if (p >= FEnd)
            break;
        if (*p != '<')
            Leave();
        ++p;
        const uint8_t c = Peek();
        if (c == '?') {
            SkipProcessingInstruction();
        } else if (c == '!') {
            SkipComment();
        } else {
            if (element)
                Leave();
            element = true;
            Tree();
        }
    }
    if (!element)
        Leave();
    if (!FRootFound && !FNote)
        throw EShtXmlError(QString::fromLatin1(kShtNotAWorkbook));
    FOut.Plain = FPlain && FSheetsFound;
    AOut = std::move(FOut);
}

// p at the name of the document element
void TStreamReader::Tree()
{
    StartTag(TRole::Document);
    while (FDepth > 0) {
        const TRole role = FOpen[FDepth - 1].Role;
        if (role == TRole::Field || role == TRole::FieldInner) {
            FieldText();
        } else if (role == TRole::NoteField && !FNoteTaken) {
            NoteText(false);
        } else {
            const char* text = p;
            SkipText();
            // text among the sheets is a node of the tree
            if (role == TRole::Sheets)
                for (const char* q = text; q < p && FPlain; ++q)
                    FPlain = (Class(*q) & kSpace) != 0;
        }
        ++p;  // '<'
        const uint8_t c = Peek();
        if (c == '/') {
            ++p;
            EndTag();
        } else if (c == '?') {
            SkipProcessingInstruction();
        } else if (c == '!') {
            if (StartsWith("![CDATA[", 8)) {
                FPlain = FPlain && role != TRole::Sheets;
                if (role == TRole::NoteField && !FNoteTaken)
                    NoteText(true);
                else
                    Cdata(role == TRole::Field || role == TRole::FieldInner ? &FFieldText : nullptr);
            }
            else
                SkipComment();
        } else {
            StartTag(role);
        }
    }
}

TRole TStreamReader::Decide(TRole AParent, const char* AName, size_t ALength)
{
    if (FNote)
        return DecideNote(AParent, AName, ALength);
    switch (AParent) {
    case TRole::Document:
        if (SameName(AName, ALength, "Skoroszyt")) {
            FRootFound = true;
            return TRole::Root;
        }
        return TRole::Wrapper;
    case TRole::Wrapper:
        if (!FRootFound && SameName(AName, ALength, "Skoroszyt")) {
            FPlain = FPlain && IsAsciiName(AName, ALength, "Skoroszyt");
            FRootFound = true;
            return TRole::Root;
        }
        return TRole::Ignore;
    case TRole::Root:
        if (!FSheetsFound && SameName(AName, ALength, "Dokumenty")) {
            FPlain = FPlain && IsAsciiName(AName, ALength, "Dokumenty");
            FSheetsFound = true;
            return TRole::Sheets;
        }
        return TRole::Ignore;
    case TRole::Sheets:
        FPlain = FPlain && IsAsciiName(AName, ALength, "Dokument");
        return TRole::Sheet;
    case TRole::Sheet:
        if (IsAsciiName(AName, ALength, "DokumentyZalaczone"))
            return TRole::Attachments;
        FPlain = false;
        return TRole::Field;
    case TRole::Attachments:
        return IsAsciiName(AName, ALength, "DokumentZalaczony") ? TRole::Attachment : TRole::Ignore;
    case TRole::Field:
    case TRole::FieldInner:
        return TRole::FieldInner;
    default:
        return TRole::Ignore;
    }
}

// The note's path only: every other element is passed over, the sheets too.
TRole TStreamReader::DecideNote(TRole AParent, const char* AName, size_t ALength)
{
    const TShtNoteTextsRequest& r = *FNoteRequest;
    switch (AParent) {
    case TRole::Document:
        FRootFound = true;
        FNote->RootIsWorkbook = IsAsciiName(AName, ALength, "Skoroszyt");
        return FNote->RootIsWorkbook ? TRole::Root : TRole::Ignore;
    case TRole::Root:
        return IsAsciiName(AName, ALength, "DocumentsData") ? TRole::NoteData : TRole::Ignore;
    case TRole::NoteData:
        return IsAsciiName(AName, ALength, "Documents") ? TRole::NoteDocuments : TRole::Ignore;
    case TRole::NoteDocuments:
        for (qsizetype i = 0; i < r.Classes.size(); ++i)
            if (size_t(r.Classes[i].size()) == ALength && std::memcmp(AName, r.Classes[i].constData(), ALength) == 0) {
                FNoteClass = int(i);
                return TRole::NoteClass;
            }
        return TRole::Ignore;
    case TRole::NoteClass:
        if (size_t(r.Item.size()) == ALength && std::memcmp(AName, r.Item.constData(), ALength) == 0) {
            FNote->Texts.append(TShtNoteTexts::TText{FNoteClass, 0, 0});
            FNoteFieldSeen = FNoteTaken = false;
            return TRole::NoteItem;
        }
        return TRole::Ignore;
    case TRole::NoteItem:
        if (!FNoteFieldSeen && size_t(r.Field.size()) == ALength && std::memcmp(AName, r.Field.constData(), ALength) == 0) {
            FNoteFieldSeen = true;
            return TRole::NoteField;
        }
        return TRole::Ignore;
    default:
        return TRole::Ignore;
    }
}

// p at the name after '<'
void TStreamReader::StartTag(TRole AParent)
{
    const char* name = p;
    const size_t length = Name();
    if (FDepth >= kShtStreamMaxDepth)
        Leave();
    const TRole role = Decide(AParent, name, length);
    switch (role) {
    case TRole::Sheet:
        FReader.Begin();
        FAttachments.clear();
        FFields.clear();
        break;
    case TRole::Attachment:
        FAttachment = TShtWorkbookAttachment();
        FHaveFileName = FHaveName = false;
        break;
    case TRole::Field:
        FFields.emplace_back(QString::fromUtf8(name, qsizetype(length)), TBytes());
        FFieldText.clear();
        break;
    default:
        break;
    }
    for (;;) {
        const bool space = SkipSpace();
        const uint8_t c = Peek();
        if (c == '>') {
            ++p;
            FOpen[FDepth++] = TOpen{name, length, role};
            return;
        }
        if (c == '/') {
            ++p;
            Expect('>');
            Close(role);
            return;
        }
        // attributes stand apart by whitespace
        if (!space || !(kClass[c] & kNameStart))
            Leave();
        Attribute(role);
    }
}

// p at the attribute's name
void TStreamReader::Attribute(TRole ARole)
{
    const char* name = p;
    size_t length;
    // a sheet mostly repeats the names of the sheet before in their order:
    // match the expected one where it stands rather than look it up
    uint32_t id = UINT32_MAX;
    const char* expected;
    char quote;
    if (ARole == TRole::Sheet && FReader.ExpectedName(expected, length, id) && size_t(FEnd - p) > length + 1
        && p[length] == '=' && p[length + 1] == '"' && ShtSameName(p, size_t(FEnd - p), expected, length)) {
        // as the system writes it: the name, '=' and '"' (neither goes on a name)
        p += length + 2;
        quote = '"';
    } else {
        if (ARole == TRole::Sheet && id != UINT32_MAX && size_t(FEnd - p) > length && ShtSameBytes(p, expected, length)
            && !(Class(p[length]) & kNameChar))
            p += length;
        else {
            id = UINT32_MAX;
            length = Name();
        }
        SkipSpace();
        Expect('=');
        SkipSpace();
        quote = char(Peek());
        if (quote != '"' && quote != '\'')
            Leave();
        ++p;
    }
    switch (ARole) {
    case TRole::Sheet: {
        // most values are plain text: read them where they stand
        const char* value = p;
        p = SkipAttributePlain(p, FEnd);
        const char* text = value;
        size_t size = size_t(p - value);
        if (p < FEnd && *p == quote) {
            ++p;
        } else {
            FScratch.assign(value, size);
            AttributeValue(quote, FScratch);
            text = FScratch.data();
            size = FScratch.size();
        }
        if (id != UINT32_MAX)
            FReader.AddById(id, text, size);
        else
            FReader.Add(name, length, text, size);
        return;
    }
    case TRole::Root:
    case TRole::Attachment:
        KeptAttribute(ARole, name, length, quote);
        return;
    default:
        SkipAttributeValue(quote);
    }
}

// A value of the root or of an attachment, p after its opening quote; rare,
// so kept out of the common path.
void TStreamReader::KeptAttribute(TRole ARole, const char* AName, size_t ALength, char AQuote)
{
    FScratch.clear();
    AttributeValue(AQuote, FScratch);
    if (FNote) {
        // a note's reader wants the root's "Id" alone, as UTF-8
        if (!FRootIdTaken && IsAsciiName(AName, ALength, "Id")) {
            FRootIdTaken = true;
            FNote->RootId = QByteArray(FScratch.data(), qsizetype(FScratch.size()));
        }
        return;
    }
    const QString v = ShtUtf8Text(FScratch.data(), qsizetype(FScratch.size()));
    // the first attribute of a name counts
    auto set = [&](const char* AKnown, bool& AHave, QString& ATarget) {
        if (!AHave && IsAsciiName(AName, ALength, AKnown)) {
            AHave = true;
            ATarget = v;
        }
    };
    if (ARole == TRole::Root) {
        set("Id", FHaveId, FOut.Id);
        set("Ilosc", FHaveCount, FOut.Count);
        set("Size", FHaveSize, FOut.Size);
    } else {
        set("NazwaPliku", FHaveFileName, FAttachment.FileName);
        set("Nazwa", FHaveName, FAttachment.Name);
    }
}

// p after "</"
void TStreamReader::EndTag()
{
    const TOpen& open = FOpen[FDepth - 1];
    // the start tag's name stands before p, so 16 bytes are readable from it when they are from p
    if (!ShtSameName(p, size_t(FEnd - p), open.Name, open.Length))
        Leave();
    p += open.Length;
    if (p < FEnd && (Class(*p) & kNameChar))
        Leave();
    SkipSpace();
    Expect('>');
    --FDepth;
    Close(open.Role);
}

void TStreamReader::CloseOwn(TRole ARole)
{
    switch (ARole) {
    case TRole::Sheet: {
        TShtWorkbookSheet sheet;
        sheet.Data = FReader.Finish();
        // old files keep sections as child elements; an attribute wins, and the first of two
        for (const auto& f : FFields)
            if (!sheet.Data->ContainsKey(f.first))
                sheet.Data->AddOrSetValue(f.first, ShtUtf8Text(f.second.data(), qsizetype(f.second.size())));
        sheet.Attachments = std::move(FAttachments);
        FAttachments = {};
        if (FSink)
            (*FSink)(FOut, sheet);
        else
            FOut.Sheets.append(std::move(sheet));
        break;
    }
    case TRole::Attachment:
        FAttachments.append(std::move(FAttachment));
        break;
    case TRole::Field:
        FFields.back().second = std::move(FFieldText);
        FFieldText.clear();
        break;
    default:
        break;
    }
}

} // namespace

bool ShtReadWorkbookStream(const QByteArray& ABytes, bool AUtf8Forced, TShtWorkbook& AOut)
{
    return ShtReadWorkbookStream(ABytes, AUtf8Forced, AOut, nullptr);
}

bool ShtReadWorkbookStream(const QByteArray& ABytes, bool AUtf8Forced, TShtWorkbook& AOut, const TShtSheetSink& ASink)
{
    // offsets in a sheet's text are 32 bits
    if (ABytes.size() >= qsizetype(UINT32_MAX / 2))
        return false;
    try {
        TStreamReader reader(ABytes.constData(), size_t(ABytes.size()), ASink ? &ASink : nullptr);
        // a sink takes each sheet while ABytes is at hand: its values stay where they stand
        if (ASink)
            reader.ShareInput(ABytes);
        reader.Read(AUtf8Forced, AOut);
        return true;
    } catch (const TLeaveToTree&) {
        return false;
    }
}

bool ShtReadNoteTextsStream(const QByteArray& ABytes, bool AUtf8Forced, const TShtNoteTextsRequest& ARequest,
                            TShtNoteTexts& AOut)
{
    if (ABytes.size() >= qsizetype(UINT32_MAX / 2))
        return false;
    try {
        TShtNoteTexts note;
        TShtWorkbook unused;
        TStreamReader reader(ABytes.constData(), size_t(ABytes.size()), nullptr, &ARequest, &note);
        reader.Read(AUtf8Forced, unused);
        AOut = std::move(note);
        return true;
    } catch (const TLeaveToTree&) {
        return false;
    }
}
