// The local index of every data set: "Name;Date:D;Kraj:N" over the rows it
// holds, texts in Polish alphabetical order.
#include "platform/db/DB.h"
#include "platform/rtl/TextOrder.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

int CompareFieldValues(const Variant& a, const Variant& b, bool noCase)
{
    bool an = a.IsClear(), bn = b.IsClear();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.IsString() || b.IsString()) {
        return CompareTextOrder(VarToStr(a), VarToStr(b), noCase);
    }
    if (a.VarType() == varBoolean && b.VarType() == varBoolean)
        return int(a.ToBool()) - int(b.ToBool());
    if (a.IsOrdinal() && b.IsOrdinal()) {
        int64_t x = a.ToInt64(), y = b.ToInt64();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.VarType() == varCurrency && b.VarType() == varCurrency) {
        auto x = a.ToCurrency(), y = b.ToCurrency();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    double x = a.ToDouble(), y = b.ToDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

const QVector<TDataSet::IndexPart>& TDataSet::ParseIndex() const
{
    if (FIndexPartsValid)
        return FIndexParts;
    QVector<IndexPart> parts;
    for (QString spec : FIndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        spec = spec.trimmed();
        QString flags;
        int colon = spec.indexOf(u':');
        if (colon >= 0) {
            flags = spec.mid(colon + 1).toUpper();
            spec = spec.left(colon).trimmed();
        }
        IndexPart p;
        // through the field, so calculated fields sort too
        p.field = FieldByName(spec);
        p.descending = flags.contains(u'D');
        p.noCase = flags.contains(u'N');
        parts << p;
    }
    FIndexParts = parts;
    FIndexPartsValid = true;
    return FIndexParts;
}

int TDataSet::CompareViewOrder(const TRecordBuffer& a, const TRecordBuffer& b) const
{
    for (const IndexPart& p : ParseIndex()) {
        int c = CompareFieldValues(RecordValue(a, p.field), RecordValue(b, p.field), p.noCase);
        if (c != 0)
            return p.descending ? -c : c;
    }
    return 0;
}

namespace {
// Rows, their values and their texts each lie in blocks of their own: the
// loops over a million of them ask for the memory a few rows ahead, so that
// the reads overlap instead of waiting one by one.
constexpr size_t PrefetchAhead = 8;
inline void Prefetch(const void* p) { __builtin_prefetch(p); }

// A row's key in one index field: numbers that order its value against the
// other rows' values without reading them again, which is all most
// comparisons need.
struct SortKey {
    uint64_t hi = 0, lo = 0;
    // the tag (KeyHasValue, KeyDecides, the text's length below them) above
    // the row's place in the view being sorted
    uint64_t tail = 0;
    uint32_t Row() const { return uint32_t(tail); }
    uint32_t Tag() const { return uint32_t(tail >> 32); }
};
// Null and Empty have no value: they order before every value.
constexpr uint32_t KeyHasValue = 1u << 31;
// Two keys that both decide and are equal in hi, lo and length are equal
// values; otherwise equal numbers leave the order to the values.
constexpr uint32_t KeyDecides = 1u << 30;
constexpr uint32_t KeyLengthMask = KeyDecides - 1;
constexpr int KeyUndecided = 2;

// -1, 0 or 1, or KeyUndecided.
inline int CompareKeys(const SortKey& a, const SortKey& b)
{
    const uint32_t ta = a.Tag(), tb = b.Tag();
    if ((ta ^ tb) & KeyHasValue)
        return (ta & KeyHasValue) ? 1 : -1;
    if (!(ta & KeyHasValue))
        return 0;
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    if (ta & tb & KeyDecides) {
        const uint32_t la = ta & KeyLengthMask, lb = tb & KeyLengthMask;
        return la < lb ? -1 : la > lb ? 1 : 0;
    }
    return KeyUndecided;
}

// Byte k of a text's plain key for k below the text's length (see
// TextOrderPlainKeyByte): the unit, an ASCII capital folded.
inline unsigned char PlainKeyUnit(QChar AUnit)
{
    const unsigned c = AUnit.unicode();
    return (c - 'A') < 26u ? (unsigned char)(c + ('a' - 'A')) : (unsigned char)c;
}

// The kinds of characters of a column's texts, and the prefix all of them
// and all their plain keys share: what tells how the texts are keyed.
struct TTextSurvey {
    unsigned Classes = 0;
    QString First;
    bool HaveFirst = false;
    qsizetype SharedUnits = 0, SharedKey = 0;

    void Add(const QString& t)
    {
        Classes |= TextOrderClasses(t);
        if (!HaveFirst) {
            First = t;
            HaveFirst = true;
            SharedUnits = t.size();
            SharedKey = 2 * t.size() + 1;
            return;
        }
        const QChar* u = t.constData();
        const QChar* f = First.constData();
        qsizetype k = 0;
        for (const qsizetype m = std::min(SharedUnits, t.size()); k < m && u[k] == f[k];)
            ++k;
        SharedUnits = k;
        // the keys' bytes below both lengths are the folded units
        const qsizetype m = std::min(SharedKey, 2 * t.size() + 1);
        const qsizetype units = std::min({m, t.size(), First.size()});
        k = 0;
        while (k < units && PlainKeyUnit(u[k]) == PlainKeyUnit(f[k]))
            ++k;
        if (k == units)
            while (k < m && TextOrderPlainKeyByte(t, k) == TextOrderPlainKeyByte(First, k))
                ++k;
        SharedKey = k;
    }
};

// One index field over the rows being sorted: each row's value read once in
// place (the rows stay unchanged while they are sorted) and its key, in the
// form that orders exactly as CompareFieldValues does: texts, integers,
// Booleans or floats when the whole column is of that kind, the values
// themselves when it mixes kinds.
struct SortColumn {
    enum Kind { Text, Integer, Boolean, Float, Mixed } kind = Text;
    // how texts order: by code point (case-insensitively when noCase), by
    // plain byte keys, or by collation keys
    enum TextForm { CodePoint, Plain, Collated } form = CodePoint;
    bool noCase = false;
    bool descending = false;
    bool hasNaN = false;
    size_t clearCount = 0;  // rows with no value
    bool noted = false;     // a value was noted: kind is its kind
    std::vector<const Variant*> values;  // each row's value (Mixed keeps them)
    std::vector<Variant> owned;          // values read by copy (lookups): values point here
    std::vector<const QString*> texts;   // each row's text, nullptr for no value
    std::vector<QString> converted;      // texts of values of other string forms: texts point here
    std::vector<QCollatorSortKey> collated;
    std::vector<double> floats;
    // the prefix all texts (their plain keys) share: keys are taken after it
    qsizetype shared = 0;
    // keys by row (the first field's are taken to be the elements sorted)
    std::vector<SortKey> keys;
    bool keysMade = false;  // in the pass that reads the values, or by Fill in its pass
    // rows whose texts tell the form and shared prefix Fill makes keys in
    static constexpr size_t SampleRows = 64;

    static TextForm FormOf(const TTextSurvey& aSurvey, bool aNoCase)
    {
        if (TextOrderByCodePoint(aSurvey.Classes, aNoCase))
            return CodePoint;
        return TextOrderByPlainKey(aSurvey.Classes, aNoCase) ? Plain : Collated;
    }
    static qsizetype SharedOf(const TTextSurvey& aSurvey, TextForm aForm)
    {
        return aForm == CodePoint ? aSurvey.SharedUnits : aForm == Plain ? aSurvey.SharedKey : 0;
    }

    static Kind KindOf(const Variant& v)
    {
        if (v.IsString())
            return Text;
        if (v.VarType() == varBoolean)
            return Boolean;
        if (v.IsOrdinal())
            return Integer;
        if (v.VarType() == varDouble || v.VarType() == varSingle)
            return Float;
        return Mixed;
    }

    bool HasValue(size_t i) const { return !values[i]->IsClear(); }

    // Takes row i's value into the column's kind (as the values are read).
    void Note(size_t i)
    {
        const Variant& v = *values[i];
        if (v.IsClear()) {
            ++clearCount;
            return;
        }
        const Kind k = KindOf(v);
        if (!noted)
            kind = k;
        else if (k != kind)
            kind = Mixed;
        noted = true;
    }

    // The texts' work, each row's in the pass that reads its text while the
    // text is in the cache: the key in the form and after the shared prefix
    // that the first rows show. The whole column shares no longer a prefix
    // than some of its rows: when the column agrees with them the keys stand,
    // else they are made again in a pass.
    TTextSurvey survey;
    std::vector<uint32_t> convertedRows;
    TextForm guess = CodePoint;
    qsizetype guessShared = 0;
    bool textsRead = false;  // TextRow has seen every row

    // sample: the first rows' values (SampleRows of them with texts, or all)
    template <class ValueOf>
    void BeginTexts(size_t n, ValueOf valueOf)
    {
        texts.assign(n, nullptr);
        keys.resize(n);
        TTextSurvey sample;
        for (size_t i = 0, seen = 0; i < n && seen < SampleRows; ++i) {
            const Variant& v = valueOf(i);
            if (const QString* t = !v.IsClear() ? v.UnicodeText() : nullptr) {
                sample.Add(*t);
                ++seen;
            }
        }
        guess = FormOf(sample, noCase);
        guessShared = SharedOf(sample, guess);
    }

    // Row i, whose value is a text or none.
    void TextRow(size_t i)
    {
        const Variant& v = *values[i];
        if (v.IsClear()) {
            keys[i].tail = uint32_t(i);
            return;
        }
        const QString* t = v.UnicodeText();
        if (t) {
            texts[i] = t;
        } else {
            converted.push_back(VarToStr(v));
            convertedRows.push_back(uint32_t(i));
            t = &converted.back();  // used only within this step
        }
        survey.Add(*t);
        if (guess != Collated) {
            SortKey& key = keys[i];
            uint32_t tag = KeyHasValue;
            TextKey(*t, guess, guessShared, key, tag);
            key.tail = (uint64_t(tag) << 32) | uint32_t(i);
        }
    }

    // Reads the texts, numbers and keys of the values, once all are noted.
    void Fill()
    {
        const size_t n = values.size();
        switch (kind) {
        case Text: {
            if (!textsRead) {
                BeginTexts(n, [this](size_t i) -> const Variant& { return *values[i]; });
                for (size_t i = 0; i < n; ++i) {
                    if (i + 2 * PrefetchAhead < n)
                        Prefetch(values[i + 2 * PrefetchAhead]);
                    if (i + PrefetchAhead < n)
                        if (const QString* t = values[i + PrefetchAhead]->UnicodeText())
                            Prefetch(t->constData());
                    TextRow(i);
                }
            }
            // pointers into the converted texts once that list is complete
            for (size_t k = 0; k < convertedRows.size(); ++k)
                texts[convertedRows[k]] = &converted[k];
            form = FormOf(survey, noCase);
            shared = SharedOf(survey, form);
            keysMade = guess != Collated && form == guess && shared == guessShared;
            if (form == Collated) {
                collated.reserve(n);
                for (const QString* t : texts)
                    collated.push_back(TextOrderKey(t ? *t : QString(), noCase));
            }
            break;
        }
        case Float:
            floats.assign(n, 0);
            for (size_t i = 0; i < n; ++i)
                if (HasValue(i)) {
                    floats[i] = values[i]->ToDouble();
                    hasNaN |= std::isnan(floats[i]);
                }
            break;
        case Integer:
        case Boolean:
        case Mixed:
            break;
        }
    }

    // The key numbers and tag bits of a text, its keys taken aShared units
    // (CodePoint) or key bytes (Plain) in; none for Collated.
    void TextKey(const QString& t, TextForm aForm, qsizetype aShared, SortKey& key, uint32_t& tag) const
    {
        if (aForm == CodePoint) {
            // 8 UTF-16 units after the shared prefix, big-endian, short
            // texts padded with zeros: texts that end within them differ
            // from each other only in length when the units are equal
            const QChar* u = t.constData();
            const qsizetype len = t.size();
            const auto unit = [&](qsizetype k) {
                unsigned c = aShared + k < len ? u[aShared + k].unicode() : 0u;
                // only ASCII letters here: Qt folds them so without regard to case
                if (noCase && (c - 'A') < 26u)
                    c += 'a' - 'A';
                return uint64_t(c);
            };
            for (qsizetype k = 0; k < 4; ++k)
                key.hi = (key.hi << 16) | unit(k);
            for (qsizetype k = 4; k < 8; ++k)
                key.lo = (key.lo << 16) | unit(k);
            if (len <= aShared + 8 && len <= qsizetype(KeyLengthMask))
                tag |= KeyDecides | uint32_t(len);
        } else if (aForm == Plain) {
            // the key's 16 bytes after the shared prefix: a shorter key
            // differs from a longer one at its 0 byte, so keys within them
            // are equal when the numbers are. The bytes TextOrderPlainKeyByte
            // gives, by its three stretches: folded units, the 0 byte, cases.
            const QChar* u = t.constData();
            const qsizetype len = 2 * t.size() + 1, units = t.size();
            unsigned char b[16];
            qsizetype at = aShared;
            int k = 0;
            for (; k < 16 && at < units; ++k, ++at)
                b[k] = PlainKeyUnit(u[at]);
            if (k < 16 && at == units)
                b[k++] = 0, ++at;
            for (; k < 16 && at < len; ++k, ++at)
                b[k] = (unsigned(u[at - units - 1].unicode()) - 'A') < 26u ? 1 : 0;
            for (; k < 16; ++k)
                b[k] = 0;
            uint64_t hi, lo;
            std::memcpy(&hi, b, 8);
            std::memcpy(&lo, b + 8, 8);
            key.hi = __builtin_bswap64(hi);
            key.lo = __builtin_bswap64(lo);
            if (len <= aShared + 16 && len <= qsizetype(KeyLengthMask))
                tag |= KeyDecides | uint32_t(len);
        }
    }

    SortKey Key(size_t i) const
    {
        SortKey key;
        uint32_t tag = 0;
        const auto done = [&] {
            key.tail = (uint64_t(tag) << 32) | uint32_t(i);
            return key;
        };
        if (!HasValue(i))
            return done();
        tag = KeyHasValue;
        switch (kind) {
        case Text:
            TextKey(*texts[i], form, shared, key, tag);
            break;
        case Integer:
        case Boolean: {
            const int64_t v = kind == Boolean ? int64_t(values[i]->ToBool()) : values[i]->ToInt64();
            key.hi = uint64_t(v) ^ (uint64_t(1) << 63);
            tag |= KeyDecides;
            break;
        }
        case Float:
            if (!hasNaN) {
                // the bits of a double turned into a number that orders as the doubles do
                uint64_t bits = 0;
                const double d = floats[i] == 0 ? 0.0 : floats[i];  // -0 equals 0
                std::memcpy(&bits, &d, sizeof bits);
                key.hi = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
                tag |= KeyDecides;
            }
            break;
        case Mixed:
            break;
        }
        return done();
    }

    // Every row's key, unless Fill made them.
    void MakeKeys()
    {
        if (keysMade)
            return;
        const size_t n = values.size();
        keys.resize(n);
        // a row's value (a text's header lies in it) asked for two steps
        // ahead, the text's characters one step ahead
        for (size_t i = 0; i < n; ++i) {
            if (i + 2 * PrefetchAhead < n)
                Prefetch(values[i + 2 * PrefetchAhead]);
            if (kind == Text && i + PrefetchAhead < n)
                if (const QString* t = texts[i + PrefetchAhead])
                    Prefetch(t->constData());
            keys[i] = Key(i);
        }
        keysMade = true;
    }

    // Two rows that both have values; -1, 0 or 1.
    int CompareValues(uint32_t a, uint32_t b) const
    {
        switch (kind) {
        case Text: {
            int r = 0;
            if (form == Plain)
                return CompareTextOrderPlainKeys(*texts[a], *texts[b]);
            if (form == Collated)
                r = collated[a].compare(collated[b]);
            else
                r = QString::compare(*texts[a], *texts[b], noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        case Float:
            return floats[a] < floats[b] ? -1 : floats[a] > floats[b] ? 1 : 0;
        case Integer:  // their keys always decide
        case Boolean:
        case Mixed:
            break;
        }
        return CompareFieldValues(*values[a], *values[b], noCase);
    }

    int Compare(const SortKey& a, const SortKey& b) const
    {
        const int r = CompareKeys(a, b);
        return r != KeyUndecided ? r : CompareValues(a.Row(), b.Row());
    }
};

// Byte k of a key's numbers, the most significant first: hi, then lo.
constexpr int KeyBytes = 16;
inline unsigned KeyByte(const SortKey& key, int k)
{
    return unsigned((k < 8 ? key.hi : key.lo) >> (56 - 8 * (k & 7))) & 0xFF;
}

inline bool KeyNumbersBefore(const SortKey& a, const SortKey& b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi;
    if (a.lo != b.lo)
        return a.lo < b.lo;
    return a.Row() < b.Row();
}

// Sorts keys given in row order by their numbers (hi, lo), keeping keys of
// equal numbers in row order: a stable radix sort on their bytes from the
// most significant down, skipping the bytes all keys share, until a part is
// small enough for a comparison sort. A pass reads each key twice however
// alike the keys are, where a comparison sort over a million keys compares
// each about twenty times, mostly out of cache.
class TKeyRadixSort {
public:
    // scratch: room for count keys, the caller's
    TKeyRadixSort(SortKey* keys, SortKey* scratch, size_t count) : FKeys(keys), FScratch(scratch), FCount(count)
    {
        // which bytes vary at all
        uint64_t orHi = 0, andHi = ~uint64_t(0), orLo = 0, andLo = ~uint64_t(0);
        for (size_t i = 0; i < FCount; ++i) {
            orHi |= FKeys[i].hi;
            andHi &= FKeys[i].hi;
            orLo |= FKeys[i].lo;
            andLo &= FKeys[i].lo;
        }
        SortKey differ;
        differ.hi = orHi ^ andHi;
        differ.lo = orLo ^ andLo;
        for (int k = 0; k < KeyBytes; ++k)
            if (KeyByte(differ, k))
                FVarying.push_back(k);
    }

    void Run()
    {
        if (FCount < 2 || FVarying.empty())
            return;
        Sort(FKeys, FScratch, FCount, 0, true);
    }

private:
    static constexpr size_t SmallPart = 64;

    // keys: the part, in the caller's list when home, else in the scratch
    // list (other: the same place in the other list). A pass moves the part
    // into the other list and sorts each run of one byte there, so no pass
    // copies back: a part comes home once, when it is sorted.
    void Sort(SortKey* keys, SortKey* other, size_t n, size_t level, bool home)
    {
        while (level < FVarying.size()) {
            if (n <= SmallPart) {
                std::sort(keys, keys + n, KeyNumbersBefore);
                break;
            }
            const int k = FVarying[level];
            size_t count[256] = {};
            for (size_t i = 0; i < n; ++i)
                ++count[KeyByte(keys[i], k)];
            if (count[KeyByte(keys[0], k)] == n) {
                ++level;  // the same byte in every key of this part
                continue;
            }
            size_t at[256];
            size_t sum = 0;
            for (int b = 0; b < 256; ++b) {
                at[b] = sum;
                sum += count[b];
            }
            for (size_t i = 0; i < n; ++i)
                other[at[KeyByte(keys[i], k)]++] = keys[i];
            size_t start = 0;
            for (int b = 0; b < 256; ++b) {
                if (count[b] > 1)
                    Sort(other + start, keys + start, count[b], level + 1, !home);
                else if (count[b] == 1 && home)
                    keys[start] = other[start];
                start += count[b];
            }
            return;
        }
        // sorted (keys of equal numbers stay in row order)
        if (!home)
            std::copy(keys, keys + n, other);
    }

    SortKey* FKeys;
    SortKey* FScratch;
    size_t FCount;
    std::vector<int> FVarying;
};

// Sorts the keys of the rows by every index field in turn: by a field's key
// numbers, then the rows whose values are equal in it by the next field the
// same way; only rows of equal numbers that the numbers do not tell apart are
// compared by their values. Ties stay in row order.
class TIndexSort {
public:
    // order: the first field's keys, in row order
    TIndexSort(const std::vector<SortColumn>& columns, std::vector<SortKey>& order)
        : FColumns(columns), FOrder(order), FScratch(order.size())
    {
    }

    void Run() { SortFrom(0, FOrder.size(), 0, FColumns[0].clearCount); }

private:
    // -1, 0 or 1: two rows of equal key numbers in field p, by field p and
    // the fields after it
    int CompareFrom(const SortKey& a, const SortKey& b, size_t p) const
    {
        int r = FColumns[p].Compare(a, b);
        if (r != 0)
            return FColumns[p].descending ? -r : r;
        for (size_t q = p + 1; q < FColumns.size(); ++q) {
            const SortColumn& c = FColumns[q];
            r = c.Compare(c.keys[a.Row()], c.keys[b.Row()]);
            if (r != 0)
                return c.descending ? -r : r;
        }
        return 0;
    }

    // order[begin, end): rows equal in the fields before p, in row order, with
    // field p's keys, clear of them with no value
    void SortFrom(size_t begin, size_t end, size_t p, size_t clear)
    {
        if (end - begin < 2)
            return;
        const SortColumn& c = FColumns[p];
        SortKey* keys = FOrder.data();
        // the rows with no value first (last when descending), in their order,
        // as they order against the rest
        const size_t valueBegin = c.descending ? begin : begin + clear;
        const size_t valueEnd = valueBegin + (end - begin - clear);
        const size_t clearBegin = c.descending ? valueEnd : begin;
        if (clear != 0 && clear != end - begin) {
            SortKey* to = FScratch.data();
            for (size_t i = begin, atClear = clearBegin, atValue = valueBegin; i < end; ++i)
                to[(keys[i].Tag() & KeyHasValue) ? atValue++ : atClear++] = keys[i];
            std::copy(to + begin, to + end, keys + begin);
        }
        // by the keys' numbers (turned over when descending: equal numbers stay in row order)
        if (c.descending)
            for (size_t i = valueBegin; i < valueEnd; ++i) {
                keys[i].hi = ~keys[i].hi;
                keys[i].lo = ~keys[i].lo;
            }
        if (valueEnd - valueBegin <= SmallRange)
            std::sort(keys + valueBegin, keys + valueEnd, KeyNumbersBefore);
        else
            TKeyRadixSort(keys + valueBegin, FScratch.data() + valueBegin, valueEnd - valueBegin).Run();
        const bool last = p + 1 == FColumns.size();
        for (size_t i = valueBegin; i < valueEnd;) {
            size_t j = i + 1;
            bool decided = (keys[i].Tag() & KeyDecides) != 0;
            while (j < valueEnd && keys[j].hi == keys[i].hi && keys[j].lo == keys[i].lo) {
                decided = decided && keys[j].Tag() == keys[i].Tag();
                ++j;
            }
            if (j - i > 1) {
                if (decided) {
                    // equal values: by the next field
                    if (!last)
                        Next(i, j, p);
                } else {
                    // a merge sort: the fewest comparisons of values, which may be
                    // costly (collation keys), and rows of equal values in row order
                    std::stable_sort(keys + i, keys + j, [this, p](const SortKey& a, const SortKey& b) {
                        return CompareFrom(a, b, p) < 0;
                    });
                }
            }
            i = j;
        }
        if (!last)
            Next(clearBegin, clearBegin + clear, p);
    }

    // order[begin, end) by the fields after p
    void Next(size_t begin, size_t end, size_t p)
    {
        if (end - begin < 2)
            return;
        const SortColumn& c = FColumns[p + 1];
        size_t clear = 0;
        for (size_t i = begin; i < end; ++i) {
            FOrder[i] = c.keys[FOrder[i].Row()];
            clear += !(FOrder[i].Tag() & KeyHasValue);
        }
        SortFrom(begin, end, p + 1, clear);
    }

    static constexpr size_t SmallRange = 64;
    const std::vector<SortColumn>& FColumns;
    std::vector<SortKey>& FOrder;
    std::vector<SortKey> FScratch;
};
} // namespace

bool TDataSet::IndexOrder(const QVector<TRecordPtr>& rows, std::vector<uint32_t>& place) const
{
    if (FIndexFieldNames.trimmed().isEmpty())
        return false;
    const QVector<IndexPart>& parts = ParseIndex();
    const size_t n = size_t(rows.size());
    if (n < 2 || parts.isEmpty())
        return false;
    // read each row's values once, in place, then sort the first field's keys
    // (which carry the row numbers) by them
    std::vector<SortColumn> columns(size_t(parts.size()));
    for (size_t p = 0; p < columns.size(); ++p) {
        SortColumn& c = columns[p];
        const TField* field = parts[qsizetype(p)].field;
        c.noCase = parts[qsizetype(p)].noCase;
        c.descending = parts[qsizetype(p)].descending;
        c.values.resize(n);
        if (field->Lookup()) {
            c.owned.resize(n);
            for (size_t i = 0; i < n; ++i)
                c.owned[i] = RecordValue(*rows[qsizetype(i)], field);
            for (size_t i = 0; i < n; ++i) {
                c.values[i] = &c.owned[i];
                c.Note(i);
            }
        } else {
            const auto valueOf = [&](size_t i) -> const Variant& { return *RecordValueInPlace(*rows[qsizetype(i)], field); };
            // a column whose first value is a text: each text's work is done
            // in the pass that reads the values (undone by a value of
            // another kind, which makes the column mixed)
            size_t first = 0;
            while (first < n && valueOf(first).IsClear())
                ++first;
            const SortColumn::Kind firstKind = first < n ? SortColumn::KindOf(valueOf(first)) : SortColumn::Mixed;
            const bool inPass = firstKind == SortColumn::Text;
            if (inPass)
                c.BeginTexts(n, valueOf);
            // so are the keys of integers and Booleans, which need nothing else
            const bool keysInPass = firstKind == SortColumn::Integer || firstKind == SortColumn::Boolean;
            if (keysInPass)
                c.keys.resize(n);
            // a row's record asked for a step ahead of reading its value, the
            // value a step ahead of asking for its text's characters, those
            // a step ahead of the row's value being noted (and its text's
            // work done)
            constexpr size_t Step = PrefetchAhead;
            for (size_t i = 0; i < n + 2 * Step; ++i) {
                if (i + Step < n)
                    Prefetch(rows[qsizetype(i + Step)].get());
                if (i < n) {
                    c.values[i] = RecordValueInPlace(*rows[qsizetype(i)], field);
                    Prefetch(c.values[i]);
                }
                if (inPass && i >= Step && i - Step < n)
                    if (const QString* t = c.values[i - Step]->UnicodeText())
                        Prefetch(t->constData());
                if (i >= 2 * Step) {
                    const size_t r = i - 2 * Step;
                    c.Note(r);
                    if (inPass && c.kind == SortColumn::Text)
                        c.TextRow(r);
                    else if (keysInPass && c.kind == firstKind)
                        c.keys[r] = c.Key(r);
                }
            }
            c.textsRead = inPass && c.kind == SortColumn::Text;
            c.keysMade = keysInPass && c.kind == firstKind;
        }
        c.Fill();
        c.MakeKeys();
    }
    // the first field's keys in row order, sorted with the other fields'
    std::vector<SortKey> order = std::move(columns[0].keys);
    TIndexSort(columns, order).Run();
    place.resize(n);
    for (size_t k = 0; k < n; ++k)
        place[order[k].Row()] = uint32_t(k);
    return true;
}

void TDataSet::SortView(QVector<TRecordPtr>& view) const
{
    std::vector<uint32_t> place;
    if (!IndexOrder(view, place))
        return;
    // each row to its place, in view order: the rows' shared counts change in
    // the order the rows lie in memory rather than at random
    const size_t n = place.size();
    const QVector<TRecordPtr>& rows = std::as_const(view);
    QVector<TRecordPtr> sorted(view.size());
    TRecordPtr* to = sorted.data();
    if (view.isDetached()) {
        TRecordPtr* from = view.data();
        for (size_t r = 0; r < n; ++r) {
            if (r + PrefetchAhead < n)
                __builtin_prefetch(&to[place[r + PrefetchAhead]], 1);
            to[place[r]] = std::move(from[r]);
        }
    } else {
        // the rows' list is shared (the store's own): copy, leaving it as it is
        for (size_t r = 0; r < n; ++r) {
            // the row's count and its place in the new list, both written
            if (r + PrefetchAhead < n) {
                __builtin_prefetch(rows[qsizetype(r + PrefetchAhead)].get(), 1);
                __builtin_prefetch(&to[place[r + PrefetchAhead]], 1);
            }
            to[place[r]] = rows[qsizetype(r)];
        }
    }
    view = std::move(sorted);
}

bool TDataSet::MoveViewRows(const QVector<TRecordPtr>& rows, const std::vector<uint32_t>& place, TRecordPtr* to)
{
    // FViewStoreRows is trusted only as far as both lists confirm it: every
    // row of the view is the store row it names, and each new place is
    // filled once; else the references moved so far go back.
    const size_t n = place.size();
    if (FViewStoreRows.size() != n || size_t(FView.size()) != n || size_t(rows.size()) != n)
        return false;
    TRecordPtr* from = FView.data();
    const uint32_t* storeRow = FViewStoreRows.data();
    for (size_t k = 0; k < n; ++k) {
        if (k + PrefetchAhead < n && storeRow[k + PrefetchAhead] < n) {
            __builtin_prefetch(&rows[qsizetype(storeRow[k + PrefetchAhead])]);
            __builtin_prefetch(&to[place[storeRow[k + PrefetchAhead]]], 1);
        }
        const uint32_t s = storeRow[k];
        TRecordPtr* at = s < n ? &to[place[s]] : nullptr;
        if (!at || *at || !from[k] || from[k].get() != rows[qsizetype(s)].get()) {
            while (k-- > 0)
                from[k] = std::move(to[place[storeRow[k]]]);
            return false;
        }
        *at = std::move(from[k]);
    }
    return true;
}

int TDataSet::SortStoreRows(QVector<TRecordPtr>& view)
{
    const QVector<TRecordPtr>& rows = FStore->Rows;
    std::vector<uint32_t> place;
    if (!IndexOrder(rows, place)) {
        view = rows;  // share the store's list until one of its rows changes
        std::vector<uint32_t>().swap(FViewStoreRows);
        return -1;
    }
    const size_t n = place.size();
    // The view being replaced holds a reference to every row when it is the
    // store's list or its rows in an earlier order: those references move to
    // the rows' new places, so no row's shared count changes (an atomic step
    // and a read of the row each, in the old order: at random in memory).
    const bool shared = FView.constData() == rows.constData() && size_t(FView.size()) == n;
    QVector<TRecordPtr> sorted(rows.size());
    TRecordPtr* to = sorted.data();
    const bool held = !shared && FView.isDetached() && MoveViewRows(rows, place, to);
    if (!held) {
        // copied from the store's list in its order, the order the rows lie in memory
        for (size_t r = 0; r < n; ++r) {
            if (r + PrefetchAhead < n) {
                __builtin_prefetch(rows[qsizetype(r + PrefetchAhead)].get(), 1);
                __builtin_prefetch(&to[place[r + PrefetchAhead]], 1);
            }
            to[place[r]] = rows[qsizetype(r)];
        }
    }
    int current = -1;
    if (FCur >= 0 && size_t(FCur) < n && (shared || held))
        current = int(place[shared ? size_t(FCur) : FViewStoreRows[size_t(FCur)]]);
    FViewStoreRows.resize(n);
    for (size_t r = 0; r < n; ++r)
        FViewStoreRows[place[r]] = uint32_t(r);
    view = std::move(sorted);
    return current;
}

int TDataSet::CompareIndexKeys(const TRecordBuffer& record, const QList<Variant>& keys) const
{
    const QVector<IndexPart>& parts = ParseIndex();
    for (int i = 0; i < keys.size() && i < parts.size(); ++i) {
        Variant v = RecordValue(record, parts[i].field);
        int c = CompareFieldValues(v, keys[i], parts[i].noCase);
        if (c != 0)
            return parts[i].descending ? -c : c;
    }
    return 0;
}

void TDataSet::Reindex()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildView(true);
    DataEvent(deDataSetChange);
}

void TDataSet::SetIndexFieldNames(const QString& names)
{
    if (names == FIndexFieldNames)
        return;
    QString old = FIndexFieldNames;
    FIndexFieldNames = names;
    FIndexPartsValid = false;
    if (Active()) {
        try {
            ParseIndex();  // raises for an unknown field
        } catch (...) {
            FIndexFieldNames = old;
            FIndexPartsValid = false;
            throw;
        }
        Reindex();
    }
}
