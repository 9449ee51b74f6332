/*
 * Holds a document's fields in one flat buffer of UTF-16 units and reads, writes, shifts and
 * checks them through a separately supplied layout. Layout indexes start at 1. A 32-bit used
 * length sits in the two units before a field's text, and sub-fields share the length of the field
 * they lie in. Writers cut the text to the field, zero the rest and may raise the used length but
 * not lower it, so a shortened value reads back with NULs at its end, which the readers and
 * DropTrailingNuls allow for. SetFieldSize must come before field access; it and Clear also run
 * the optional initialisation process.
 */
#include "editor/model/uRvDokDane.h"
#include "documents/workbook/uShtSheetData.h"
#include "framework/HbPackageManager.h"
#include "framework/HbStrUtils.h"
#include "platform/rtti/Rtti.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include <QRandomGenerator>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>
#include <zlib.h>

namespace {

bool IsBlankOrNul(char16_t c)
{
    return c == 0 || c == u' ';
}

// AChars is a set of characters, not a suffix: each end loses units for as long as they belong to
// the set, in whatever order they stand.
QString StripEnds(const QString& AText, const QString& AChars)
{
    qsizetype b = 0, e = AText.size();
    while (b < e && AChars.contains(AText[b]))
        ++b;
    while (e > b && AChars.contains(AText[e - 1]))
        --e;
    return AText.mid(b, e - b);
}

// Fields are short: filled and copied inline, since the C library's
// routines on this machine use AVX-512 registers and switching between them
// and the SSE2 code around costs more than the few units themselves.
[[gnu::always_inline]] inline void ZeroUnits(char16_t* AAt, size_t ACount)
{
    // whole stores, the last overlapping; a long run is the library's,
    // whose string stores write memory faster than a loop
    if (ACount > 2048) {
        std::memset(AAt, 0, ACount * 2);
    } else if (ACount >= 8) {
#ifdef __SSE2__
        // the compiler must not see the zero, or it makes the loop a memset call
        __m128i z = _mm_setzero_si128();
        __asm__("" : "+x"(z));
        // For 11 units the loop writes 0 to 7 and stops, as 8 + 8 exceeds 11; the store after it
        // covers 3 to 10. The shorter branches overlap in the same way, so no store goes past
        // ACount.
        for (size_t k = 0; k + 8 <= ACount; k += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(AAt + k), z);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AAt + ACount - 8), z);
#else
        std::memset(AAt, 0, ACount * 2);
#endif
    } else if (ACount >= 4) {
        const uint64_t z = 0;
        std::memcpy(AAt, &z, 8);
        std::memcpy(AAt + ACount - 4, &z, 8);
    } else if (ACount >= 2) {
        const uint32_t z = 0;
        std::memcpy(AAt, &z, 4);
        std::memcpy(AAt + ACount - 2, &z, 4);
    } else if (ACount == 1) {
        AAt[0] = u'\0';
    }
}

// A random (version 4) identity, as QUuid::createUuid makes one, from the
// securely seeded generator: createUuid asks the system's source each time,
// which on this machine's processor instruction costs more than making the
// rest of a document read from a workbook, whose identity then replaces it.
QUuid NewDocumentId()
{
    quint32 r[4];
    QRandomGenerator::global()->fillRange(r);
    QUuid id;
    id.data1 = r[0];
    id.data2 = ushort(r[1]);
    // Keeps 12 random bits and puts the version 4 in the top four: a high half of 0xABCD gives
    // 0x4BCD.
    id.data3 = ushort(((r[1] >> 16) & 0x0FFF) | 0x4000);
    std::memcpy(id.data4, &r[2], 8);
    // The two top bits become binary 10, the variant of a standard UUID, so 0xFF turns into 0xBF.
    id.data4[0] = uchar((id.data4[0] & 0x3F) | 0x80);
    return id;
}

}  // namespace

// Cuts everything up to and including the space character, so tabs, line breaks and the NULs left
// behind a shortened value go too.
QString RvTrimRight(const QString& AText)
{
    qsizetype e = AText.size();
    while (e > 0 && AText[e - 1].unicode() <= u' ')
        --e;
    return AText.left(e);
}

TRvDokDane::TRvDokDane() : FID(NewDocumentId()), FExtraThousandSeparators(QStringLiteral(" ")) {}

// The process belongs to the document and is deleted directly, not released. The member is nulled
// first, so it does not point at an object that is being destroyed.
TRvDokDane::~TRvDokDane()
{
    delete std::exchange(FProcesDaneIni, nullptr);
}

// Between documents only the process class and the process settings travel. The buffer and the
// identity stay as they are in the target; Clone is what copies the buffer.
void TRvDokDane::AssignTo(TPersistent* ADest) const
{
    auto* d = dynamic_cast<TRvDokDane*>(ADest);
    if (!d) {
        TRvDocDaneBase::AssignTo(ADest);
        return;
    }
    if (d == this)
        return;
    // Must precede the Assign: it makes the target's process object, or keeps the present one when
    // the class already matches.
    d->SetProcesDaneIniClass(FProcesDaneIniClass);
    if (FProcesDaneIni)
        d->FProcesDaneIni->Assign(FProcesDaneIni);
}

QString TRvDokDane::ProcesDaneIniClassName() const
{
    return FProcesDaneIniClass ? FProcesDaneIniClass->Name() : QString();
}

// An empty name removes the process. Otherwise the class must descend from TRvProces and be
// creatable, which the cast in SetProcesDaneIniClass relies on.
void TRvDokDane::SetProcesDaneIniClassName(const QString& AValue)
{
    if (AValue.isEmpty()) {
        SetProcesDaneIniClass(nullptr);
        return;
    }
    TClass c = THbPackageManager::FindClass(AValue, true);
    if (!c->InheritsFrom(TRvProces::StaticClass()) || !c->CanCreate())
        throw EInvalidCast(
            QStringLiteral("Class %1 is not inherited after: %2").arg(c->Name(), TRvProces::StaticClass()->Name()));
    SetProcesDaneIniClass(c);
}

void TRvDokDane::SetProcesDaneIniClass(TClass AValue)
{
    // The same class keeps the existing object with its settings; a different class discards both
    // and starts with a new process.
    if (AValue == FProcesDaneIniClass)
        return;
    delete std::exchange(FProcesDaneIni, nullptr);
    FProcesDaneIniClass = AValue;
    if (!AValue)
        return;
    auto* p = static_cast<TRvProces*>(THbOwnedInterfacedPersistent::Create(AValue, this));
    // owned by the document: a released interface reference must not free it
    p->RemoveReferenceCount();
    FProcesDaneIni = p;
}

// Copies the settings and does not take AValue over: the document makes its own process of the
// same class, and the caller keeps the one passed in.
void TRvDokDane::SetProcesDaneIni(TRvProces* AValue)
{
    if (AValue == FProcesDaneIni)
        return;
    if (!AValue) {
        SetProcesDaneIniClass(nullptr);
        return;
    }
    SetProcesDaneIniClass(AValue->ClassType());
    FProcesDaneIni->Assign(AValue);
}

void TRvDokDane::SetFieldSize(int ASize)
{
    // Asking again for the current size does nothing, which lets Clone write into a document that
    // already has its buffer. A different size on an existing buffer raises.
    if (ASize == FFieldSize && (ASize == 0 || !FField.empty()))
        return;
    if (!FField.empty() || FFieldSize != 0)
        throw Exception(QStringLiteral("FieldSize already initialized"));
    if (ASize < 0 || ASize % 2 != 0)
        throw Exception(QStringLiteral("FieldSize already initialized"));
    // ASize counts bytes while the buffer counts units, so 10 bytes make 5 units. Zero units also
    // mean zero used lengths, hence empty fields.
    FField.assign(size_t(ASize / 2), u'\0');
    FFieldSize = ASize;
    InitToolsData();
}

// Raises when there is no layout or the layout has no such index. The group overloads of IsEmpty
// and SetStr call it with 0 when the layout is absent, just to get this exception.
void TRvDokDane::CheckIndex(int AIndex) const
{
    if (!FStructInfo || !FStructInfo->GetEl(AIndex))
        throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {Variant(AIndex)}));
}

void TRvDokDane::RaiseRange(int APos)
{
    // a layout that does not fit the buffer must not reach past it
    throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {Variant(APos)}));
}

int32_t TRvDokDane::ReadUsedLength(uint16_t ABufPos) const
{
    // The length occupies the two units before the text: for a position of 10 these are units 8
    // and 9. It is copied with memcpy because the storage is an array of 16-bit units, not of
    // int32_t.
    CheckRange(int(ABufPos) - 2, 2);
    int32_t v;
    std::memcpy(&v, FField.data() + ABufPos - 2, 4);
    return v;
}

void TRvDokDane::WriteUsedLength(uint16_t ABufPos, int32_t ALength)
{
    CheckRange(int(ABufPos) - 2, 2);
    std::memcpy(FField.data() + ABufPos - 2, &ALength, 4);
}

int TRvDokDane::UsedLength(int AIndex) const
{
    CheckIndex(AIndex);
    const TBuforElemInfo* e = FStructInfo->GetEl(AIndex);
    if (e->Rodzaj == kRodzajNoData)
        return 0;
    // For a sub-field, top is where the enclosing field starts and offset is how far into it the
    // sub-field lies; the stored length belongs to the enclosing field.
    int offset = 0;
    uint16_t top = FStructInfo->FieldPos(AIndex, offset);
    int used = ReadUsedLength(top);
    if (!e->IsVirtual())
        return used;
    // With 8 units used, a sub-field at offset 5 has 3, or fewer if its Len is smaller. With 2
    // used the result is -3, so callers must treat anything below 1 as empty.
    return std::min(used - offset, e->Len);
}

QString TRvDokDane::GetStr(int AIndex) const
{
    int used = UsedLength(AIndex);
    if (used <= 0)
        return QString();
    const TBuforElemInfo* e = FStructInfo->GetEl(AIndex);
    // The used length comes from the buffer itself, so it is checked against the buffer's bounds
    // before the units are copied into the string.
    CheckRange(e->BufPos, used);
    return QString(reinterpret_cast<const QChar*>(FField.data() + e->BufPos), used);
}

QString TRvDokDane::GetStr(int AGrupa, int ANrWGr) const
{
    int i = FStructInfo ? FStructInfo->IndexOfElem(AGrupa, ANrWGr) : 0;
    // A field missing from the group gives an empty string here, not an exception.
    return i > 0 ? GetStr(i) : QString();
}

QString TRvDokDane::GetStrTrim(int AGrupa, int ANrWGr) const
{
    return RvTrimRight(GetStr(AGrupa, ANrWGr));
}

// Without a layout, or with an unknown index, the field counts as empty; the overload taking a
// group raises when there is no layout.
bool TRvDokDane::IsEmpty(int AIndex) const
{
    if (!FStructInfo || !FStructInfo->GetEl(AIndex))
        return true;
    const TBuforElemInfo* e = FStructInfo->GetEl(AIndex);
    if (e->Rodzaj == kRodzajNoData)
        return true;
    int offset = 0;
    uint16_t top = FStructInfo->FieldPos(AIndex, offset);
    int used = ReadUsedLength(top);
    if (used <= 0)
        return true;
    // Only the field's own Len units are looked at, since the used length may also cover
    // neighbouring sub-fields. Spaces and NULs count as blank, so a field filled with spaces is
    // empty although its used length is not 0.
    int n = std::min(used, e->Len);
    CheckRange(e->BufPos, n);
    for (int k = 0; k < n; ++k)
        if (!IsBlankOrNul(FField[size_t(e->BufPos + k)]))
            return false;
    return true;
}

bool TRvDokDane::IsEmpty(int AGrupa, int ANrWGr) const
{
    if (!FStructInfo)
        CheckIndex(0);
    return IsEmpty(FStructInfo->IndexOf(FStructInfo->GetElem(AGrupa, ANrWGr)));
}

int TRvDokDane::GetIntDef(int AIndex, int ADefault) const
{
    // NULs are removed because a shortened value keeps its old used length: "12" written over
    // "1234" reads back as "12" and two NULs, which would not parse as a number.
    QString s = StripNumberThousandSep(GetStr(AIndex).trimmed().remove(QChar(0)), FExtraThousandSeparators);
    int v;
    return TryStrToInt(s, v) ? v : ADefault;
}

int TRvDokDane::GetIntDef(int AGrupa, int ANrWGr, int ADefault) const
{
    int i = FStructInfo ? FStructInfo->IndexOfElem(AGrupa, ANrWGr) : 0;
    return i > 0 ? GetIntDef(i, ADefault) : ADefault;
}

Currency TRvDokDane::GetCurrDef(int AIndex, const Currency& ADefault) const
{
    QString s = StripNumberThousandSep(GetStr(AIndex).trimmed().remove(QChar(0)), FExtraThousandSeparators);
    Currency v;
    return TryStrToCurr(s, v) ? v : ADefault;
}

Currency TRvDokDane::GetCurrDef(int AGrupa, int ANrWGr, const Currency& ADefault) const
{
    int i = FStructInfo ? FStructInfo->IndexOfElem(AGrupa, ANrWGr) : 0;
    return i > 0 ? GetCurrDef(i, ADefault) : ADefault;
}

QString TRvDokDane::GetGroupFlowText(int AGrupa, const QString& ALineSeparator) const
{
    const QString strip = ALineSeparator + u' ';
    QString r;
    const int count = FStructInfo ? FStructInfo->GetGroupCount(AGrupa) : 0;
    // Stripping after each join makes blank lines vanish: with "; " as separator, the lines "A",
    // "" and "B" give "A", "A" and then "A; B". Separator characters at the ends of the text
    // collected so far are lost as well.
    for (int n = 1; n <= count; ++n)
        r = StripEnds(r + ALineSeparator + RvTrimRight(GetStr(AGrupa, n)).trimmed(), strip);
    return r;
}

int TRvDokDane::GroupFirstFreeLine(int AGrupa, int ASzukajOdNrWGr) const
{
    int n = ASzukajOdNrWGr < 0 ? (FStructInfo ? FStructInfo->GetGroupCount(AGrupa) : 0) : ASzukajOdNrWGr;
    for (; n >= 1; --n)
        if (FStructInfo->FindElem(AGrupa, n) && !IsEmpty(AGrupa, n))
            return n + 1;
    return 1;
}

void TRvDokDane::SetStr(int AIndex, const QString& AText, int AOptions)
{
    // Empty text leaves the field as it was unless kSetStrClear is given; callers that move or
    // clear lines therefore pass that option.
    if (AText.isEmpty() && !(AOptions & kSetStrClear))
        return;
    const int count = FStructInfo ? FStructInfo->Count() : 0;
    if (AIndex < 1 || AIndex > count)
        throw EFieldNotFound(Format(QStringLiteral("Nieprawidłowa wartość indeksu: %d. Dopuszczalny zakres: %d-%d."),
                                    {Variant(AIndex), Variant(1), Variant(count)}));
    const TBuforElemInfo* e = FStructInfo->GetEl(AIndex);
    CheckRange(e->BufPos, e->Len);
    SetStrAt(PlaceOf(*FStructInfo, AIndex), AText.constData(), AText.size());
}

// Works out the positions of a field once, so that SetStrAt and SetUtf8At can write it without
// asking the layout again. The result fits only buffers arranged by this same layout.
TRvDokDane::TFieldPlace TRvDokDane::PlaceOf(const TBufElemList& ALayout, int AIndex)
{
    const TBuforElemInfo* e = ALayout.GetElem(AIndex);
    TFieldPlace p;
    p.BufPos = e->BufPos;
    p.Len = e->Len;
    p.Top = ALayout.FieldPos(AIndex, p.Offset);
    return p;
}

// inline in the writers of a field: it runs once per value a workbook holds
[[gnu::always_inline]] inline void TRvDokDane::SetUsedAt(const TFieldPlace& APlace, int AWritten)
{
    const int written = AWritten;
    const int offset = APlace.Offset;
    const uint16_t top = APlace.Top;
    // the used length is read and written in one place: checked once
    CheckRange(int(top) - 2, 2);
    char16_t* const at = FField.data() + top - 2;
    int32_t used;
    std::memcpy(&used, at, 4);
    const int32_t now = written + offset;
    // The length only grows here. Writing 3 units at offset 5 into a value with 2 used gives 8:
    // units 2 to 4 turn from NUL into spaces, so the enclosing value has no NULs before the new
    // part. A shorter rewrite leaves the length alone.
    if (now > used) {
        if (offset > 0) {
            // what lies before the sub-field becomes part of the value
            char16_t* t = FField.data() + top;
            for (int k = std::max(used, 0); k < offset; ++k)
                if (t[k] == u'\0')
                    t[k] = u' ';
        }
        std::memcpy(at, &now, 4);
    }
}

void TRvDokDane::SetStrAt(const TFieldPlace& APlace, const QChar* AText, qsizetype ASize)
{
    const int len = APlace.Len;
    const int written = int(std::min<qsizetype>(ASize, len));
    CheckRange(APlace.BufPos, len);
    char16_t* dst = FField.data() + APlace.BufPos;
    if (written > 0)
        ShtCopyBytes(reinterpret_cast<char*>(dst), reinterpret_cast<const char*>(AText), size_t(written) * 2);
    // The rest of the field must be zeroed: the used length does not shrink, so the tail of a
    // longer old value would otherwise still be read.
    ZeroUnits(dst + written, size_t(len - written));
    SetUsedAt(APlace, written);
}

namespace {

// Writes the UTF-16 units Qt's decoder makes of well-formed UTF-8, up to
// AMax units, to AOut; a four-byte character that finds one unit of room
// leaves its first. The units written, or -1 at bytes that are not
// well-formed (Qt's decoder would put replacement characters there).
int DecodeUtf8(const char* AText, size_t ASize, char16_t* AOut, int AMax)
{
    const auto* s = reinterpret_cast<const uint8_t*>(AText);
    size_t k = 0;
    int n = 0;
    // Tests the bound as well as the bit pattern, so a character cut off at the end of the input
    // counts as malformed and nothing is read past ASize.
    auto cont = [&](size_t at) { return at < ASize && (s[at] & 0xC0) == 0x80; };
    // Decoding stops once the room is used up, so bytes beyond that point are not checked for
    // being well-formed.
    while (k < ASize && n < AMax) {
        // plain ASCII, the most of a workbook, sixteen, eight or four bytes at a time
#ifdef __SSE2__
        if (ASize - k >= 16 && AMax - n >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
            // A zero mask means that no byte has its top bit set, so the block is plain ASCII and
            // pairing each byte with a zero byte gives its UTF-16 unit.
            if (_mm_movemask_epi8(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + n), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + n + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
                n += 16;
                k += 16;
                continue;
            }
        }
#endif
        // Taken only with 4 to 7 bytes left; longer rests belong to the eight-byte step below, or
        // go byte by byte when the output has less room than that.
        if (ASize - k < 8 && ASize - k >= 4 && AMax - n >= 4) {
            uint32_t w;
            std::memcpy(&w, s + k, 4);
            if ((w & 0x80808080u) == 0) {
#ifdef __SSE2__
                const __m128i v = _mm_cvtsi32_si128(int(w));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut + n), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
#else
                for (int j = 0; j < 4; ++j)
                    AOut[n + j] = s[k + size_t(j)];
#endif
                n += 4;
                k += 4;
                continue;
            }
        }
        if (ASize - k >= 8 && AMax - n >= 8) {
            uint64_t w;
            std::memcpy(&w, s + k, 8);
            if ((w & 0x8080808080808080ull) == 0) {
#ifdef __SSE2__
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + k));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + n), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
#else
                for (int j = 0; j < 8; ++j)
                    AOut[n + j] = s[k + size_t(j)];
#endif
                n += 8;
                k += 8;
                continue;
            }
        }
        const uint8_t b = s[k];
        if (b < 0x80) {
            AOut[n++] = b;
            ++k;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (!cont(k + 1))
                return -1;
            // Bytes C5 82 give 5 << 6 | 2, which is 0x142. Lead bytes C0 and C1 are refused
            // because they could only start overlong forms.
            AOut[n++] = char16_t((b & 0x1F) << 6 | (s[k + 1] & 0x3F));
            k += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (!cont(k + 1) || !cont(k + 2))
                return -1;
            const uint8_t b1 = s[k + 1];
            // overlong forms and UTF-16 surrogates are not characters
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F))
                return -1;
            AOut[n++] = char16_t((b & 0x0F) << 12 | (b1 & 0x3F) << 6 | (s[k + 2] & 0x3F));
            k += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (!cont(k + 1) || !cont(k + 2) || !cont(k + 3))
                return -1;
            const uint8_t b1 = s[k + 1];
            // After F0 a second byte below 90 would be an overlong form, and after F4 one above 8F
            // would pass U+10FFFF, the last code point.
            if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
                return -1;
            const uint32_t c = uint32_t(b & 0x07) << 18 | uint32_t(b1 & 0x3F) << 12 | uint32_t(s[k + 2] & 0x3F) << 6
                               | uint32_t(s[k + 3] & 0x3F);
            // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            AOut[n++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
            if (n < AMax)
                AOut[n++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            k += 4;
        } else {
            return -1;
        }
    }
    return n;
}

#ifdef __SSE2__
// Writes a short ASCII value that fits its field (1 to 32 bytes, at most
// AMax) as two overlapping stores of its first and last bytes widened to
// units, without a loop; false, with nothing written, for any other value.
[[gnu::always_inline]] inline bool StoreShortAscii(const char* AText, size_t ASize, char16_t* AOut, int AMax)
{
    // An empty value is refused too and goes to the general decoder, which writes 0 units, so that
    // the field is then zeroed.
    if (ASize == 0 || ASize > 32 || ASize > size_t(AMax))
        return false;
    if (ASize < 4) {
        const auto* s = reinterpret_cast<const uint8_t*>(AText);
        // The three indexes cover sizes 1 to 3 without branching: 0, 0, 0 for one byte, 0, 1, 1
        // for two and 0, 1, 2 for three.
        const uint8_t last = s[ASize - 1], middle = s[ASize / 2];
        if (((s[0] | middle | last) & 0x80) != 0)
            return false;
        AOut[0] = s[0];
        AOut[ASize / 2] = middle;
        AOut[ASize - 1] = last;
        return true;
    }
    const __m128i zero = _mm_setzero_si128();
    if (ASize > 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText + ASize - 16));
        // Both blocks are tested before the first store, so a refused value leaves the field
        // untouched. For 20 bytes the blocks are 0 to 15 and 4 to 19; where they overlap, the same
        // units are written twice.
        if (_mm_movemask_epi8(_mm_or_si128(first, last)) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut), _mm_unpacklo_epi8(first, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + 8), _mm_unpackhi_epi8(first, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + ASize - 16), _mm_unpacklo_epi8(last, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + ASize - 8), _mm_unpackhi_epi8(last, zero));
        return true;
    }
    if (ASize >= 8) {
        uint64_t first, last;
        std::memcpy(&first, AText, 8);
        std::memcpy(&last, AText + ASize - 8, 8);
        if (((first | last) & 0x8080808080808080ull) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut), _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(first)), zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + ASize - 8),
                         _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(last)), zero));
        return true;
    }
    uint32_t first, last;
    std::memcpy(&first, AText, 4);
    std::memcpy(&last, AText + ASize - 4, 4);
    if (((first | last) & 0x80808080u) != 0)
        return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut), _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(first)), zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut + ASize - 4), _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(last)), zero));
    return true;
}
#endif

}  // namespace

bool TRvDokDane::SetUtf8At(const TFieldPlace& APlace, const char* AText, size_t ASize)
{
    const int len = APlace.Len;
    CheckRange(APlace.BufPos, len);
    char16_t* dst = FField.data() + APlace.BufPos;
#ifdef __SSE2__
    // most values of a workbook: a few ASCII bytes
    if (StoreShortAscii(AText, ASize, dst, len)) {
        // The subtraction cannot wrap, because StoreShortAscii accepts only values no longer than
        // the field.
        ZeroUnits(dst + ASize, size_t(len) - ASize);
        SetUsedAt(APlace, int(ASize));
        return true;
    }
#endif
    return SetUtf8Decoded(APlace, AText, ASize);
}

// apart from SetUtf8At, whose short path then needs few registers saved
[[gnu::noinline]] bool TRvDokDane::SetUtf8Decoded(const TFieldPlace& APlace, const char* AText, size_t ASize)
{
    const int len = APlace.Len;
    // The range is not checked again: SetUtf8At has done that, and this method must be reached
    // through it.
    char16_t* dst = FField.data() + APlace.BufPos;
    const int written = DecodeUtf8(AText, ASize, dst, len);
    // Malformed input may already have left units in the field: 41 FF writes "A" and then fails.
    // The zero fill and the used length are not touched in that case, so after false the field
    // holds a mix of old and new text.
    if (written < 0)
        return false;
    ZeroUnits(dst + written, size_t(len - written));
    SetUsedAt(APlace, written);
    return true;
}


void TRvDokDane::SetStr(int AGrupa, int ANrWGr, int AOptions, const QString& AText)
{
    if (!FStructInfo)
        CheckIndex(0);
    SetStr(FStructInfo->IndexOf(FStructInfo->GetElem(AGrupa, ANrWGr)), AText, AOptions);
}

// Leaves NULs and the old used length, whereas ClearGroup writes spaces over the full width of
// each line.
void TRvDokDane::ClearField(int AGrupa, int ANrWGr)
{
    SetStr(AGrupa, ANrWGr, kSetStrClear, QString());
}

void TRvDokDane::FillField(int AIndex, QChar APattern, int ALength)
{
    CheckIndex(AIndex);
    // A length of 0 stands for the whole field; a longer one than the field holds is cut by the
    // write.
    int n = ALength == 0 ? FStructInfo->GetEl(AIndex)->Len : ALength;
    SetStr(AIndex, QString(n, APattern), kSetStrClear);
}

void TRvDokDane::FillField(uint8_t APattern)
{
    // Works on bytes and covers the used lengths too, so a pattern of 0x20 makes units of 0x2020
    // rather than spaces.
    if (!FField.empty())
        std::memset(FField.data(), APattern, FField.size() * 2);
}

void TRvDokDane::ClearGroup(int AGrupa)
{
    const int count = FStructInfo ? FStructInfo->GetGroupCount(AGrupa) : 0;
    for (int n = 1; n <= count; ++n)
        SetStr(AGrupa, n, kSetStrClear, QString(FStructInfo->GetElem(AGrupa, n)->Len, u' '));
}

void TRvDokDane::GroupLineDelete(int AGrupa, int AIndex)
{
    const int count = FStructInfo ? FStructInfo->GetGroupCount(AGrupa) : 0;
    for (int n = AIndex; n < count; ++n)
        SetStr(AGrupa, n, kSetStrClear, GetStr(AGrupa, n + 1));
    if (count > 0)
        ClearField(AGrupa, count);
}

void TRvDokDane::GroupLineInsert(int AGrupa, int AIndex)
{
    const int count = FStructInfo ? FStructInfo->GetGroupCount(AGrupa) : 0;
    // Goes downwards for the same reason: inserting at 2 turns A, B, C, D into A, an empty line,
    // B, C. The last line drops out, as the group cannot grow.
    for (int n = count - 1; n >= AIndex; --n)
        SetStr(AGrupa, n + 1, kSetStrClear, GetStr(AGrupa, n));
    if (AIndex >= 1 && AIndex <= count)
        ClearField(AGrupa, AIndex);
}

void TRvDokDane::Copy(TRvDokDane& ASource, int AGroupId)
{
    if (!FStructInfo)
        return;
    // A source without a layout is read through this document's layout for the duration of the
    // copy. It must be taken back on both ways out, or the source would keep a pointer to a layout
    // it was never given.
    const bool borrowed = ASource.FStructInfo == nullptr;
    if (borrowed)
        ASource.FStructInfo = FStructInfo;
    try {
        for (int i = 1; i <= FStructInfo->Count(); ++i) {
            const TBuforElemInfo* e = FStructInfo->GetEl(i);
            if (AGroupId != 0 && e->Numer != AGroupId)
                continue;
            // Wipes the old value with Len NULs, which also raises the used length to at least
            // Len. A 3-unit text in a 10-unit field therefore reads back with NULs behind it until
            // DropTrailingNuls runs.
            FillField(i, QChar(0));
            SetStr(i, ASource.GetStr(i));
        }
    } catch (...) {
        if (borrowed)
            ASource.FStructInfo = nullptr;
        throw;
    }
    if (borrowed)
        ASource.FStructInfo = nullptr;
}

void TRvDokDane::Clone(const TRvDokDane& ASource)
{
    // Comes first because it raises when the target already has a buffer of another size, and
    // because a new buffer is given to the process, whose changes to it the copy then replaces.
    SetFieldSize(ASource.FFieldSize);
    FField = ASource.FField;
}

void TRvDokDane::Clear()
{
    // The used lengths lie in the same buffer and become 0 with it. The buffer keeps its size, and
    // the process then runs again on the blank data.
    std::fill(FField.begin(), FField.end(), u'\0');
    InitToolsData();
}

void TRvDokDane::DropTrailingNuls()
{
    const int count = FStructInfo ? FStructInfo->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        const TBuforElemInfo* e = FStructInfo->GetEl(i);
        // A sub-field has no length of its own; the field around it is trimmed instead.
        if (e->Rodzaj == kRodzajNoData || e->IsVirtual())
            continue;
        int offset = 0;
        const uint16_t top = FStructInfo->FieldPos(i, offset);
        const int32_t used = ReadUsedLength(top);
        if (used <= 0)
            continue;
        // the used length may count sub-fields past Len, never past the buffer
        int32_t n = std::min<int32_t>(used, int32_t(FField.size()) - int32_t(top));
        // "12" followed by two NULs goes from 4 to 2, and a value of nothing but NULs goes to 0.
        // NULs in the middle stay.
        while (n > 0 && FField[size_t(top) + size_t(n - 1)] == u'\0')
            --n;
        if (n != used)
            WriteUsedLength(top, n);
    }
}

// Spreads text over ACount fields of a group, AStep apart, or up to the end of the group for -1. A
// width of -1 means each field's own Len. The loop also visits the fields left after the text has
// run out.
int TRvDokDane::WriteText(const QString& AText, int AFirst, int AWidth, int ACount, int AStep, TRozlozenieTekstu AMode)
{
    if (!FStructInfo)
        return 0;
    int count = ACount == -1 ? FStructInfo->CountOfElemToEndGr(AFirst) : ACount;
    if (count <= 0)
        return 0;
    QString text = AText;
    const qsizetype start = text.size();
    int field = AFirst;
    for (int k = 1; k <= count; ++k) {
        if (k > 1)
            field = FStructInfo->IndexOfNextElemInGroup(field, AStep);
        const TBuforElemInfo* e = FStructInfo->GetElem(field);
        const int w = AWidth == -1 ? e->Len : AWidth;
        qsizetype d = w;
        qsizetype cr = text.indexOf(u'\r');
        // A carriage return within the width ends the line early; a line feed by itself does not.
        if (cr >= 0 && cr + 1 <= w)
            d = cr;
        d = std::min(d, text.size());
        // Word wrap applies only when the cut falls inside a word: "ala ma kota" at width 8 would
        // split "kota", so the line ends after the space at 7 units. A word with no break before
        // it is cut at the width.
        if (AMode == srPrzelejWyrazy && d < text.size() && text[d] != u' ' && text[d] != u'\r') {
            for (qsizetype p = d - 1; p >= 0; --p)
                if (text[p] == u' ' || text[p] == u'\r') {
                    d = p + 1;
                    break;
                }
        }
        SetStr(field, QString(w, u' '));
        SetStr(field, text.left(d));
        text.remove(0, d);
        if (text.startsWith(QLatin1String("\r\n")))
            text.remove(0, 2);
        else if (text.startsWith(u'\r'))
            text.remove(0, 1);
    }
    // Counts the line breaks dropped as well as the text written: "ab", CR LF, "cd" into one wide
    // field gives 4, the position from which a caller can go on.
    return int(start - text.size());
}

uint32_t TRvDokDane::DataCRC32() const
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // Covers the whole buffer, used lengths included, so DropTrailingNuls can change the checksum
    // although the visible text stays the same.
    if (!FField.empty())
        crc = crc32(crc, reinterpret_cast<const Bytef*>(FField.data()), uInt(FField.size() * 2));
    return uint32_t(crc);
}

// Compares content and not events: a value altered and then put back exactly, used length
// included, does not count as a change.
bool TRvDokDane::Changed() const
{
    return QString::number(DataCRC32()) != FDataCRC;
}

void TRvDokDane::ChangedClear()
{
    FDataCRC = QString::number(DataCRC32());
}

void TRvDokDane::InitToolsData()
{
    if (!FProcesDaneIni)
        return;
    // The cast names one path to IInterface, and the same pointer is later compared with the
    // process's data and stored in its container.
    IInterface* self = static_cast<IInterface*>(static_cast<IRvDokData*>(this));
    IPtr<IInterface> data = FProcesDaneIni->GetCustomData();
    IPtr<IRvDokData> known;
    // The document is added only if the process does not already hold it, directly or through its
    // custom data, since this method runs again on each Clear.
    if (data.get() != self && !(CustomDataSupports<IRvDokData>(data.get(), &known) && known.get() == this)) {
        IPtr<IHbInterfaceContainer> c;
        if (Supports<IHbInterfaceContainer>(data.get(), &c))
            c->Add(IPtr<IInterface>(self));
    }
    // Runs even when the custom data is no container and the document could not be added to it.
    FProcesDaneIni->Execute();
}

void RegisterRvDokDaneTypes()
{
    // Setting the class name creates the process object. FieldSize has no setter here, since the
    // buffer can be sized only once, through SetFieldSize.
    ClassRegistrar<TRvDokDane>()
        .Property<QString>("ProcesDaneIniClassName", &TRvDokDane::ProcesDaneIniClassName,
                           &TRvDokDane::SetProcesDaneIniClassName)
        .Property<TRvProces*>("ProcesDaneIni", &TRvDokDane::ProcesDaneIni, &TRvDokDane::SetProcesDaneIni)
        .Property<int32_t>("FieldSize", &TRvDokDane::FieldSize)
        .NotStored();
}
