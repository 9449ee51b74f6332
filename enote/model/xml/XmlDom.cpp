#include "enote/model/xml/XmlDom.h"
#include "platform/rtl/AnsiCodePage.h"
#include <cctype>
#include <cstring>
#include <emmintrin.h>
#include <string>
#include <string_view>
#include <utility>

namespace XmlDom {

namespace {

// Without parse_escapes: references are decoded by DecodeReferences below, so
// that an unknown one is an error instead of text.
constexpr unsigned LoadOptions = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_declaration | pugi::parse_ws_pcdata;

bool IsUtf8Name(const QByteArray& e)
{
    const QByteArray l = e.toLower();
    return l == "utf-8" || l == "utf8";
}

// The encoding named by the declaration at the start of an ASCII-compatible
// document; empty when there is no declaration or it names none.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray decl = bytes.left(end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=')
        return {};
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return {};
    const char quote = decl[i++];
    const qsizetype close = decl.indexOf(quote, i);
    if (close < 0)
        return {};
    return decl.mid(i, close - i);
}

bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

[[noreturn]] void BadReference(const char* from, size_t length)
{
    throw EXMLDOMError(QStringLiteral("Unknown entity reference \"%1\"")
                           .arg(QString::fromUtf8(from, qsizetype(std::min<size_t>(length, 40)))));
}

// Decodes the predefined entities and character references of a raw text;
// anything else after "&" raises.
std::string DecodeReferences(const char* s)
{
    std::string out;
    out.reserve(std::strlen(s));
    while (*s) {
        if (*s != '&') {
            out += *s++;
            continue;
        }
        const char* semi = std::strchr(s, ';');
        if (!semi || semi - s > 12)
            BadReference(s, semi ? size_t(semi - s + 1) : std::strlen(s));
        const std::string name(s + 1, semi);
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "apos") out += '\'';
        else if (name == "quot") out += '"';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            uint32_t c = 0;
            bool ok = !digits.empty();
            for (char d : digits) {
                uint32_t v;
                if (d >= '0' && d <= '9') v = uint32_t(d - '0');
                else if (hex && d >= 'a' && d <= 'f') v = uint32_t(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F') v = uint32_t(d - 'A' + 10);
                else { ok = false; break; }
                c = c * (hex ? 16 : 10) + v;
                if (c > 0x10FFFF) { ok = false; break; }
            }
            if (!ok || !IsXmlChar(c))
                BadReference(s, size_t(semi - s + 1));
            AppendUtf8(out, c);
        } else {
            BadReference(s, size_t(semi - s + 1));
        }
        s = semi + 1;
    }
    return out;
}

// A raw control character (other than tab, LF and CR) is no XML: the parser
// would take it in and the writer give it back as a reference no reader takes.
// Refuses raw control characters; tells whether the text holds a reference.
bool ScanText(const char* s)
{
    bool reference = false;
    for (const char* p = s; *p; ++p) {
        if (uchar(*p) < 0x20 && *p != '\t' && *p != '\n' && *p != '\r')
            throw EXMLDOMError(QStringLiteral("XML parse error: control character 0x%1 is not allowed")
                                   .arg(uint(uchar(*p)), 2, 16, QLatin1Char('0')));
        reference |= *p == '&';
    }
    return reference;
}

// Walks the whole tree without recursion: refuses raw control characters,
// decodes references in text and attribute values (those of the declaration
// too, which the writer escapes again) and bounds the nesting depth.
// The library walks the tree (one call a node rather than one a link); an
// error stops the walk and is raised after it.
class TDecodeWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& n) override
    {
        try {
            const pugi::xml_node_type type = n.type();
            if (type == pugi::node_element || type == pugi::node_declaration) {
                if (depth() + 1 > MaxXMLNestingDepth)
                    throw EXMLDOMError(QStringLiteral("XML elements are nested deeper than %1 levels").arg(MaxXMLNestingDepth));
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                    if (ScanText(a.value()))
                        a.set_value(DecodeReferences(a.value()).c_str());
                }
            } else if (ScanText(n.value()) && type == pugi::node_pcdata) {
                n.set_value(DecodeReferences(n.value()).c_str());
            }
            return true;
        } catch (const EXMLDOMError& e) {
            Error = e.Message();
            return false;
        }
    }
    QString Error;
};

// Whether the text holds a control character other than tab, LF and CR.
bool HasRawControl(const char* p, const char* AEnd)
{
    const __m128i c1f = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                  cr = _mm_set1_epi8('\r');
    __m128i any = _mm_setzero_si128();
    for (; AEnd - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, c1f), v);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                             _mm_cmpeq_epi8(v, cr));
        any = _mm_or_si128(any, _mm_andnot_si128(allowed, low));
    }
    if (_mm_movemask_epi8(any))
        return true;
    for (; p < AEnd; ++p)
        if (uchar(*p) < 0x20 && *p != '\t' && *p != '\n' && *p != '\r')
            return true;
    return false;
}

// Whether the reference at AAt (an "&") is one DecodeReferences takes.
bool KnownReference(const char* AAt, const char* AEnd)
{
    const char* semi = static_cast<const char*>(std::memchr(AAt, ';', size_t(std::min<ptrdiff_t>(AEnd - AAt, 13))));
    if (!semi)
        return false;
    const std::string_view name(AAt + 1, size_t(semi - AAt - 1));
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return true;
    if (name.size() < 2 || name[0] != '#')
        return false;
    try {
        (void)DecodeReferences(std::string(AAt, semi + 1).c_str());
        return true;
    } catch (const EXMLDOMError&) {
        return false;
    }
}

// Where the tag scan of WalkNotNeeded stands between two stretches of bytes.
struct TTagScan {
    const char* Begin;
    const char* End;
    int Depth = 0;
    bool InTag = false;
    bool EndTag = false;
    char Quote = 0;
    // Element names: the first start tag (the document element's), the last
    // tag's "<", the last tag whose name was looked at, and whether a start
    // tag other than the first has a ":" in its name.
    const char* RootStart = nullptr;
    const char* TagStart = nullptr;
    const char* NameChecked = nullptr;
    bool Prefixed = false;

    // A ":" at aColon in the tag whose "<" is at aTag: in its name when no
    // white space comes between. Only a tag's first ":" is looked at, so the
    // bytes of a tag are read once however many it holds.
    void Colon(const char* aTag, const char* aColon)
    {
        if (Prefixed || (aTag && aTag == NameChecked))
            return;
        if (!aTag) {
            Prefixed = true;  // not known: taken as prefixed
            return;
        }
        NameChecked = aTag;
        if (aTag[1] == '/')
            return;  // an end tag has its start tag's name
        for (const char* q = aTag + 1; q < aColon; ++q)
            if (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r')
                return;  // an attribute's
        if (aTag != RootStart)
            Prefixed = true;
    }

    // Takes the "<", ">", ":" and quote events of aMask (bit i: aBase[i])
    // one by one. False when the document needs the walk. A comment, CDATA section or
    // processing instruction is skipped as literal text: then aResume is set
    // past its terminator and the rest of the mask is left.
    bool Events(const char* aBase, uint64_t aMask, const char*& aResume)
    {
        while (aMask) {
            const char* const c = aBase + __builtin_ctzll(aMask);
            aMask &= aMask - 1;
            const char ch = *c;
            if (Quote) {
                if (ch == Quote)
                    Quote = 0;
            } else if (InTag) {
                if (ch == '"' || ch == '\'') {
                    Quote = ch;
                } else if (ch == '>') {
                    if (!EndTag && c[-1] == '/')
                        --Depth;
                    InTag = false;
                } else if (ch == ':') {
                    Colon(TagStart, c);
                } else {
                    return false;  // "<" within a tag
                }
            } else if (ch == '<') {
                const size_t left = size_t(End - c);
                const char next = left >= 2 ? c[1] : '\0';
                if (next == '!' || next == '?') {
                    const char* close = nullptr;
                    size_t closeLength = 0, open = 0;
                    if (left >= 4 && std::memcmp(c, "<!--", 4) == 0)
                        close = "-->", closeLength = 3, open = 4;
                    else if (left >= 9 && std::memcmp(c, "<![CDATA[", 9) == 0)
                        close = "]]>", closeLength = 3, open = 9;
                    else if (next == '?')
                        close = "?>", closeLength = 2, open = 2;
                    else
                        return false;  // a document type: its subset is markup of another kind
                    // literal text to the terminator; a reference in a processing
                    // instruction (the declaration's too) is left to the walk
                    const char* from = c + open;
                    const char* at = static_cast<const char*>(memmem(from, size_t(End - from), close, closeLength));
                    if (!at || (closeLength == 2 && std::memchr(from, '&', size_t(at - from))))
                        return false;
                    aResume = at + closeLength;
                    return true;
                }
                EndTag = next == '/';
                TagStart = c;
                if (!EndTag && !RootStart)
                    RootStart = c;
                if (EndTag)
                    --Depth;
                else if (++Depth > MaxXMLNestingDepth)
                    return false;
                InTag = true;
            }
            // ">", ":" and quotes in text are text
        }
        return true;
    }
};

// Bit i: whether an odd number of the bits 0..i of x is set.
inline uint64_t PrefixXor(uint64_t x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The bits set in a less those set in b.
inline int PopCountDifference(uint64_t a, uint64_t b)
{
    return __builtin_popcountll(a) - __builtin_popcountll(b);
}

// The walk below changes nothing but references and raises nothing for a
// text with no raw control character, only references it takes (none in a
// processing instruction, the declaration's included) and no element nested
// too deep; then the parser's own decoding of references gives the same
// tree. Told from the bytes in a pass at a fraction of the walk's cost. Any
// doubt (a document type, markup it does not follow) leaves it to the walk.
// No raw control character and only references DecodeReferences takes in [AFrom, ATo).
bool PlainStretch(const char* AFrom, const char* ATo, const char* AEnd)
{
    if (HasRawControl(AFrom, ATo))
        return false;
    for (const char* p = AFrom; (p = static_cast<const char*>(std::memchr(p, '&', size_t(ATo - p)))); ++p)
        if (!KnownReference(p, AEnd))
            return false;
    return true;
}

constexpr ptrdiff_t ScanPrefetchAhead = 1024;

// With the machine's bit count instruction where it has one.
// aUnprefixed: set when no element but the first has a ":" in its name.
__attribute__((target_clones("popcnt", "default"))) bool WalkNotNeeded(const char* s, size_t n, bool& aUnprefixed)
{
    aUnprefixed = false;
    const char* const end = s + n;
    // One pass, 64 bytes a step: raw control characters and references, and
    // the nesting depth. A stretch with no quote and no "<!" or "<?" whose
    // "<" and ">" take turns (each "<" opens a tag, each ">" closes one) is
    // settled from its masks: a "<" before "/" ends an element, any other
    // starts one, and a ">" after "/" ends the element its tag started. Any
    // other stretch takes its events one by one. The state lives in locals
    // while stretches are settled from their masks.
    TTagScan scan{s, end};
    int depth = 0;
    bool inTag = false, endTag = false;
    const char* p = s;
    const char* checked = s;  // control characters and references checked up to here
    const __m128i cLt = _mm_set1_epi8('<'), cGt = _mm_set1_epi8('>'), cSlash = _mm_set1_epi8('/'),
                  cDq = _mm_set1_epi8('"'), cSq = _mm_set1_epi8('\''), cBang = _mm_set1_epi8('!'),
                  cQuery = _mm_set1_epi8('?'), cAmp = _mm_set1_epi8('&'), cColon = _mm_set1_epi8(':'),
                  c1f = _mm_set1_epi8(0x1F);
    while (p < end) {
        const char* resume = nullptr;
        if (end - p > 64) {
            uint64_t lt = 0, gt = 0, slash = 0, odd = 0, amp = 0, colon = 0;
            __m128i least = _mm_set1_epi8(char(0xFF));  // the block's least byte
            // the bytes asked for some blocks ahead: the scan outruns the memory
            if (end - p > ScanPrefetchAhead)
                __builtin_prefetch(p + ScanPrefetchAhead);
            // unrolled: each register's masks shifted into place by constants,
            // not by a count in a register (three steps each)
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                lt |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cLt)))) << (16 * k);
                gt |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cGt)))) << (16 * k);
                slash |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cSlash)))) << (16 * k);
                amp |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cAmp)))) << (16 * k);
                colon |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cColon)))) << (16 * k);
                // quotes, "!" and "?": rare in a note, each sends the stretch the slow way
                const __m128i o = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cDq), _mm_cmpeq_epi8(v, cSq)),
                                               _mm_or_si128(_mm_cmpeq_epi8(v, cBang), _mm_cmpeq_epi8(v, cQuery)));
                odd |= uint64_t(unsigned(_mm_movemask_epi8(o))) << (16 * k);
                least = _mm_min_epu8(least, v);
            }
            // a byte below U+0020 at all (white space mostly): look at each
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(least, c1f), least)) && HasRawControl(p, p + 64))
                return false;
            for (; amp; amp &= amp - 1)
                if (!KnownReference(p + __builtin_ctzll(amp), end))
                    return false;
            checked = std::max(checked, p + 64);
            if (!scan.Quote && !odd && p[64] != '!' && p[64] != '?') {
                const uint64_t slashNext = (slash >> 1) | (uint64_t(p[64] == '/') << 63);
                const uint64_t slashBefore = (slash << 1) | uint64_t(p > s && p[-1] == '/');
                const uint64_t events = lt | gt;
                // bit i: inside a tag after byte i, were every event a turn
                const uint64_t inside = PrefixXor(events) ^ (inTag ? ~uint64_t(0) : 0);
                const uint64_t starts = lt & ~slashNext;
                // no more than 64 elements start here: count them only near the bound
                if (!(lt & ~inside) && !(gt & inside)
                    && (depth <= MaxXMLNestingDepth - 64 || depth + PopCountDifference(starts, 0) <= MaxXMLNestingDepth)) {
                    depth += PopCountDifference(starts, (lt & slashNext) | (gt & slashBefore));
                    if (starts && !scan.RootStart)
                        scan.RootStart = p + __builtin_ctzll(starts);
                    // a ":" in a tag (rare but in prefixed names): its tag's "<" is
                    // the last before it here, or the one before this stretch
                    for (uint64_t inTagColon = scan.Prefixed ? 0 : colon & inside; inTagColon;
                         inTagColon &= inTagColon - 1) {
                        const int at = __builtin_ctzll(inTagColon);
                        const uint64_t before = lt & ((uint64_t(1) << at) - 1);
                        scan.Colon(before ? p + (63 - __builtin_clzll(before)) : scan.TagStart, p + at);
                    }
                    if (events)
                        inTag = inside >> 63;
                    if (lt) {
                        endTag = (slashNext >> (63 - __builtin_clzll(lt))) & 1;
                        scan.TagStart = p + (63 - __builtin_clzll(lt));
                    }
                    p += 64;
                    continue;
                }
            }
            uint64_t quotes = 0;
            for (int k = 0; k < 64; ++k)
                if (p[k] == '"' || p[k] == '\'')
                    quotes |= uint64_t(1) << k;
            scan.Depth = depth, scan.InTag = inTag, scan.EndTag = endTag;
            if (!scan.Events(p, lt | gt | quotes | colon, resume))
                return false;
            depth = scan.Depth, inTag = scan.InTag, endTag = scan.EndTag;
            p = resume ? resume : p + 64;
        } else {
            uint64_t mask = 0;
            for (ptrdiff_t i = 0; i < end - p; ++i)
                if (p[i] == '<' || p[i] == '>' || p[i] == '"' || p[i] == '\'' || p[i] == ':')
                    mask |= uint64_t(1) << i;
            if (!PlainStretch(std::max(checked, p), end, end))
                return false;
            checked = end;
            scan.Depth = depth, scan.InTag = inTag, scan.EndTag = endTag;
            if (!scan.Events(p, mask, resume))
                return false;
            depth = scan.Depth, inTag = scan.InTag, endTag = scan.EndTag;
            p = resume ? resume : end;
        }
        // a skipped comment, CDATA section or instruction is checked too
        if (p > checked) {
            if (!PlainStretch(checked, p, end))
                return false;
            checked = p;
        }
    }
    const bool plain = !inTag && !scan.Quote;
    aUnprefixed = plain && !scan.Prefixed;
    return plain;
}

void DecodeTree(pugi::xml_document& doc)
{
    TDecodeWalker walker;
    if (!doc.traverse(walker))
        throw EXMLDOMError(walker.Error);
}

} // namespace

void TXMLDocument::LoadFromBytes(const QByteArray& bytes)
{
    pugi::xml_document tmp;
    pugi::xml_parse_result r;
    const QByteArray declared = DeclaredEncoding(bytes);
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    bool converted = false;
    QByteArray utf8;
    if (!hasBom && !declared.isEmpty() && !IsUtf8Name(declared) && !declared.toLower().startsWith("utf-16")) {
        for (char c : declared)
            if (!(std::isalnum(uchar(c)) || c == '-' || c == '_' || c == '.' || c == ':'))
                throw EXMLDOMError(QStringLiteral("Unsupported XML encoding \"%1\"").arg(QString::fromLatin1(declared)));
        try {
            utf8 = ConvertFromCodePage(bytes, declared.constData()).toUtf8();
        } catch (const EConvertError&) {
            throw EXMLDOMError(QStringLiteral("Unsupported XML encoding \"%1\"").arg(QString::fromLatin1(declared)));
        }
        converted = true;
    }
    const QByteArray& text = converted ? utf8 : bytes;
    const pugi::xml_encoding encoding = converted ? pugi::encoding_utf8 : pugi::encoding_auto;
    bool unprefixed = false;
    const bool walk = !WalkNotNeeded(text.constData(), size_t(text.size()), unprefixed);
    if (!walk) {
        r = tmp.load_buffer(text.constData(), size_t(text.size()), LoadOptions | pugi::parse_escapes, encoding);
        if (!r)
            tmp.reset();  // the error as the walk's way reports it
    }
    if (walk || !r)
        r = tmp.load_buffer(text.constData(), size_t(text.size()), LoadOptions, encoding);
    if (!r)
        throw EXMLDOMError(QStringLiteral("XML parse error: %1 at offset %2")
                               .arg(QString::fromLatin1(r.description()))
                               .arg(qint64(r.offset)));
    if (walk)
        DecodeTree(tmp);
    // the text is UTF-8 now, and is saved so: the declaration must not say otherwise
    for (pugi::xml_node n = tmp.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_declaration)
            continue;
        pugi::xml_attribute enc = n.attribute("encoding");
        if (enc && (converted || !IsUtf8Name(QByteArray(enc.value()))))
            enc.set_value("utf-8");
    }
    FDoc = std::move(tmp);
    const uint64_t generation = TreeChanged();
    FUnprefixedGeneration = !walk && unprefixed ? generation : 0;
}

void TXMLDocument::LoadFromStream(TStream& stream)
{
    const int64_t left = stream.Size() - stream.Position();
    LoadFromBytes(stream.ReadBytes(left > 0 ? left : 0));
}

void TXMLDocument::LoadFromFile(const QString& fileName)
{
    LoadFromBytes(LoadFileBytes(fileName));
}

namespace {

// CR LF and a lone CR as one LF: what every reader makes of a raw CR.
void NormaliseLineEnds(pugi::xml_node n)
{
    const char* v = n.value();
    if (!std::strchr(v, '\r'))
        return;
    std::string out;
    for (; *v; ++v) {
        if (*v != '\r')
            out += *v;
        else if (v[1] != '\n')
            out += '\n';
    }
    n.set_value(out.c_str());
}

} // namespace

QByteArray TXMLDocument::SaveToBytes()
{
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    };
    const auto save = [this] {
        Writer w;
        FDoc.save(w, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom,
                  pugi::encoding_utf8);
        return std::move(w.out);
    };
    QByteArray out = save();
    if (!out.contains('\r'))
        return out;
    // A reader turns a raw CR into LF, so a CR in a text must be written as a
    // character reference to survive (attribute values already are). Comments,
    // CDATA sections and processing instructions cannot hold a reference:
    // their line ends are written as a reader would read them, after which a
    // raw CR in the output can only stand in a text.
    for (pugi::xml_node n = FDoc.first_child(); n;) {
        const pugi::xml_node_type t = n.type();
        if (t == pugi::node_comment || t == pugi::node_cdata || t == pugi::node_pi || t == pugi::node_doctype)
            NormaliseLineEnds(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
    out = save();
    out.replace("\r", "&#13;");
    return out;
}

void TXMLDocument::SaveToStream(TStream& stream)
{
    stream.WriteBytes(SaveToBytes());
}

void TXMLDocument::SaveToFile(const QString& fileName)
{
    SaveFileAtomic(fileName, SaveToBytes());
}

IPtr<IXMLDocument> NewXMLDocument()
{
    return IPtr<IXMLDocument>(new TXMLDocument);
}

} // namespace XmlDom
