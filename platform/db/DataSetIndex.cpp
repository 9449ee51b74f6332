// The local index of every data set: "Name;Date:D;Kraj:N" over the rows it
// holds, texts in Polish alphabetical order.
#include "platform/db/DB.h"
#include "platform/rtl/TextOrder.h"
#include <algorithm>
#include <string>
#include <string_view>
#include <optional>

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
// One index field's values over the rows being sorted, read once and kept in
// the narrowest form that orders exactly as CompareFieldValues does: texts,
// integers, Booleans or floats when the whole column is of that kind, the
// values themselves when it mixes kinds.
struct SortColumn {
    enum Kind { Text, Integer, Boolean, Float, Mixed } kind = Text;
    bool noCase = false;
    bool descending = false;
    std::vector<uint8_t> clear;  // Null or Empty: before every value
    std::vector<QString> texts;
    // texts that do not order by code point: their collation keys, made once per row
    std::vector<QCollatorSortKey> collated;
    // texts of digits, spaces and letters A-Z of both cases: plain byte keys,
    // key i at plain[plainAt[i], plainAt[i + 1])
    std::string plain;
    std::vector<size_t> plainAt;
    // case-sensitive texts in code-point order: 8 UTF-16 units after the prefix all texts share,
    // big-endian, short texts padded with zeros: keys that differ order
    // their texts; equal keys leave it to the whole texts
    std::vector<uint64_t> keyHi, keyLo;
    std::vector<uint32_t> lengths;
    qsizetype keyEnd = 0;  // texts no longer than this are wholly in their keys
    std::vector<int64_t> integers;
    std::vector<double> floats;
    std::vector<Variant> values;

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

    void Fill(std::vector<Variant>&& column)
    {
        bool first = true;
        for (const Variant& v : column) {
            if (v.IsClear())
                continue;
            const Kind k = KindOf(v);
            if (first)
                kind = k;
            else if (k != kind)
                kind = Mixed;
            first = false;
        }
        clear.resize(column.size());
        for (size_t i = 0; i < column.size(); ++i)
            clear[i] = column[i].IsClear();
        switch (kind) {
        case Text: {
            texts.resize(column.size());
            unsigned classes = 0;  // in the same pass: the text is in the cache now
            for (size_t i = 0; i < column.size(); ++i)
                if (!clear[i]) {
                    texts[i] = VarToStr(column[i]);
                    classes |= TextOrderClasses(texts[i]);
                }
            if (!TextOrderByCodePoint(classes, noCase) && TextOrderByPlainKey(classes, noCase)) {
                plainAt.reserve(texts.size() + 1);
                for (const QString& t : texts) {
                    plainAt.push_back(plain.size());
                    AppendTextOrderPlainKey(t, plain);
                }
                plainAt.push_back(plain.size());
                MakePlainPrefixKeys();
            } else if (!TextOrderByCodePoint(classes, noCase)) {
                collated.reserve(texts.size());
                for (const QString& t : texts)
                    collated.push_back(TextOrderKey(t, noCase));
            } else if (!noCase) {
                MakeKeys();
            }
            break;
        }
        case Integer:
        case Boolean:
            integers.resize(column.size());
            for (size_t i = 0; i < column.size(); ++i)
                if (!clear[i])
                    integers[i] = kind == Boolean ? int64_t(column[i].ToBool()) : column[i].ToInt64();
            break;
        case Float:
            floats.resize(column.size());
            for (size_t i = 0; i < column.size(); ++i)
                if (!clear[i])
                    floats[i] = column[i].ToDouble();
            break;
        case Mixed:
            values = std::move(column);
            break;
        }
    }

    // The plain keys' 16 bytes after the prefix they all share, as two
    // big-endian numbers (short keys padded with zeros), as MakeKeys does for texts.
    void MakePlainPrefixKeys()
    {
        const size_t n = plainAt.size() - 1;
        qsizetype shared = -1;
        std::string_view first;
        for (size_t i = 0; i < n; ++i) {
            if (clear[i])
                continue;
            const std::string_view k = PlainKey(i);
            if (shared < 0) {
                first = k;
                shared = qsizetype(k.size());
                continue;
            }
            const qsizetype m = std::min(shared, qsizetype(k.size()));
            qsizetype j = 0;
            while (j < m && k[size_t(j)] == first[size_t(j)])
                ++j;
            shared = j;
        }
        keyEnd = shared + 16;
        keyHi.assign(n, 0);
        keyLo.assign(n, 0);
        lengths.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (clear[i])
                continue;
            const uchar* b = reinterpret_cast<const uchar*>(plain.data() + plainAt[i]);
            const qsizetype len = qsizetype(plainAt[i + 1] - plainAt[i]);
            uint64_t hi = 0, lo = 0;
            for (qsizetype k = 0; k < 8; ++k)
                hi = (hi << 8) | (shared + k < len ? b[shared + k] : 0u);
            for (qsizetype k = 8; k < 16; ++k)
                lo = (lo << 8) | (shared + k < len ? b[shared + k] : 0u);
            keyHi[i] = hi;
            keyLo[i] = lo;
            lengths[i] = uint32_t(std::min<qsizetype>(len, UINT32_MAX));
        }
    }

    std::string_view PlainKey(size_t i) const
    {
        return std::string_view(plain.data() + plainAt[i], plainAt[i + 1] - plainAt[i]);
    }

    void MakeKeys()
    {
        qsizetype shared = -1;
        const QString* first = nullptr;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (clear[i])
                continue;
            if (!first) {
                first = &texts[i];
                shared = first->size();
                continue;
            }
            const QString& t = texts[i];
            qsizetype k = 0;
            const qsizetype m = std::min(shared, t.size());
            while (k < m && t[k] == (*first)[k])
                ++k;
            shared = k;
        }
        keyEnd = shared + 8;
        keyHi.assign(texts.size(), 0);
        keyLo.assign(texts.size(), 0);
        lengths.assign(texts.size(), 0);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (clear[i])
                continue;
            const QChar* u = texts[i].constData();
            const qsizetype len = texts[i].size();
            uint64_t hi = 0, lo = 0;
            for (qsizetype k = 0; k < 4; ++k)
                hi = (hi << 16) | (shared + k < len ? u[shared + k].unicode() : 0u);
            for (qsizetype k = 4; k < 8; ++k)
                lo = (lo << 16) | (shared + k < len ? u[shared + k].unicode() : 0u);
            keyHi[i] = hi;
            keyLo[i] = lo;
            lengths[i] = uint32_t(std::min<qsizetype>(len, UINT32_MAX));
        }
    }

    int Compare(uint32_t a, uint32_t b) const
    {
        if (clear[a] || clear[b])
            return clear[a] == clear[b] ? 0 : (clear[a] ? -1 : 1);
        switch (kind) {
        case Text: {
            if (!plainAt.empty()) {
                if (keyHi[a] != keyHi[b])
                    return keyHi[a] < keyHi[b] ? -1 : 1;
                if (keyLo[a] != keyLo[b])
                    return keyLo[a] < keyLo[b] ? -1 : 1;
                // both keys within the numbers: equal numbers mean equal keys
                // (a shorter key differs from a longer one at its 0 byte)
                if (lengths[a] <= keyEnd && lengths[b] <= keyEnd)
                    return 0;
                const int r = PlainKey(a).compare(PlainKey(b));
                return r < 0 ? -1 : r > 0 ? 1 : 0;
            }
            if (!collated.empty()) {
                const int r = collated[a].compare(collated[b]);
                return r < 0 ? -1 : r > 0 ? 1 : 0;
            }
            if (!keyHi.empty()) {
                if (keyHi[a] != keyHi[b])
                    return keyHi[a] < keyHi[b] ? -1 : 1;
                if (keyLo[a] != keyLo[b])
                    return keyLo[a] < keyLo[b] ? -1 : 1;
                // equal keys: two texts that end within them differ only in length
                if (lengths[a] <= keyEnd && lengths[b] <= keyEnd)
                    return lengths[a] < lengths[b] ? -1 : lengths[a] > lengths[b] ? 1 : 0;
            }
            const int r = QString::compare(texts[a], texts[b], noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        case Integer:
        case Boolean:
            return integers[a] < integers[b] ? -1 : integers[a] > integers[b] ? 1 : 0;
        case Float:
            return floats[a] < floats[b] ? -1 : floats[a] > floats[b] ? 1 : 0;
        case Mixed:
            break;
        }
        return CompareFieldValues(values[a], values[b], noCase);
    }
};
} // namespace

void TDataSet::SortView(QVector<TRecordPtr>& view) const
{
    if (FIndexFieldNames.trimmed().isEmpty())
        return;
    const QVector<IndexPart>& parts = ParseIndex();
    const size_t n = size_t(view.size());
    // read each row's keys once, then sort row numbers by them (stable)
    std::vector<SortColumn> columns(size_t(parts.size()));
    for (size_t p = 0; p < columns.size(); ++p) {
        std::vector<Variant> column;
        column.reserve(n);
        for (const TRecordPtr& r : view)
            column.push_back(RecordValue(*r, parts[qsizetype(p)].field));
        columns[p].noCase = parts[qsizetype(p)].noCase;
        columns[p].descending = parts[qsizetype(p)].descending;
        columns[p].Fill(std::move(column));
    }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (const SortColumn& c : columns) {
            const int r = c.Compare(a, b);
            if (r != 0)
                return c.descending ? r > 0 : r < 0;
        }
        return false;
    });
    QVector<TRecordPtr> sorted;
    sorted.reserve(view.size());
    for (uint32_t i : order)
        sorted.append(std::move(view[qsizetype(i)]));
    view = std::move(sorted);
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
