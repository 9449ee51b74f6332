#include "platform/db/MemTable.h"
#include "platform/rtl/Format.h"
#include <QBuffer>
#include <QVarLengthArray>
#include <pugixml.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>

int CompareFieldValues(const Variant& a, const Variant& b, bool noCase)
{
    bool an = a.IsClear(), bn = b.IsClear();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.IsString() || b.IsString()) {
        int r = QString::compare(VarToStr(a), VarToStr(b), noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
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

TMemTable::TMemTable(TComponent* owner) : TDataSet(owner) {}

void TMemTable::InternalOpen()
{
    FIndexPartsValid = false;
    if (FPendingStore) {
        SetStore(std::move(FPendingStore));
        FPendingStore.reset();
    } else if (!Store()) {
        SetStore(std::make_shared<TRowStore>());
    }
}

void TMemTable::InternalClose()
{
    FIndexPartsValid = false;
    SetStore(nullptr);
}

void TMemTable::CreateDataSet()
{
    CheckInactive();
    if (FieldDefs().Count() == 0)
        for (TField* f : FieldList())
            if (f->FieldKind() == fkData)
                FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    FPendingStore = std::make_shared<TRowStore>();
    Open();
}

void TMemTable::EmptyDataSet()
{
    CheckActive();
    CheckBrowseMode();
    Store()->Rows.clear();
    StoreChanged();
    First();
}

void TMemTable::CopyDataSet(TDataSet* source, bool withStructure)
{
    if (withStructure && !Active()) {
        FieldDefs().Clear();
        for (TField* f : source->FieldList())
            if (f->FieldKind() == fkData)
                FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
        CreateDataSet();
    }
    CheckActive();
    QList<QPair<TField*, TField*>> map;
    for (TField* f : FieldList())
        if (f->FieldKind() == fkData)
            if (TField* s = source->FindField(f->FieldName()))
                map << qMakePair(f, s);
    DisableControls();
    try {
        for (int row = 0; row < source->RecordCount(); ++row) {
            Append();
            for (auto& [dst, src] : map)
                dst->SetValue(source->RowValue(row, src));
            Post();
        }
    } catch (...) {
        if (State() == dsInsert) Cancel();
        EnableControls();
        throw;
    }
    EnableControls();
    First();
}

void TMemTable::CloneCursor(TMemTable* source)
{
    source->CheckActive();
    if (Active())
        Close();
    FieldDefs() = source->FieldDefs();
    FPendingStore = source->Store();
    Open();
}

const QVector<TMemTable::IndexPart>& TMemTable::ParseIndex() const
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

int TMemTable::CompareViewOrder(const TRecordBuffer& a, const TRecordBuffer& b) const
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
    // case-sensitive texts: 8 UTF-16 units after the prefix all texts share,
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
        case Text:
            texts.resize(column.size());
            for (size_t i = 0; i < column.size(); ++i)
                if (!clear[i])
                    texts[i] = VarToStr(column[i]);
            if (!noCase)
                MakeKeys();
            break;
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

void TMemTable::SortView(QVector<TRecordPtr>& view) const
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

int TMemTable::CompareKeys(const TRecordBuffer& record, const QList<Variant>& keys) const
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

bool TMemTable::RecordInRange(const TRecordBuffer& record) const
{
    if (!FRanged)
        return true;
    return CompareKeys(record, FRangeStart) >= 0 && CompareKeys(record, FRangeEnd) <= 0;
}

bool TMemTable::RangeView(QVector<TRecordPtr>& view)
{
    const std::shared_ptr<TRowStore>& store = Store();
    if (!FRanged || !store)
        return false;
    const int version = store->Version;
    const bool cacheValid = FSortedStore == store.get() && FSortedVersion == version && FSortedIndex == FIndexFieldNames;
    if (!cacheValid) {
        if (FRangeVersion != version) {
            FRangeVersion = version;   // the first range over these rows: test each row
            FSortedStore = nullptr;
            return false;
        }
        FSortedAll = store->Rows;
        SortView(FSortedAll);
        FSortedStore = store.get();
        FSortedVersion = version;
        FSortedIndex = FIndexFieldNames;
    }
    auto lo = std::lower_bound(FSortedAll.cbegin(), FSortedAll.cend(), 0, [&](const TRecordPtr& r, int) {
        return CompareKeys(*r, FRangeStart) < 0;
    });
    auto hi = std::upper_bound(lo, FSortedAll.cend(), 0, [&](int, const TRecordPtr& r) {
        return CompareKeys(*r, FRangeEnd) > 0;
    });
    view = QVector<TRecordPtr>(lo, hi);
    return true;
}

void TMemTable::Reindex()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildView(true);
    DataEvent(deDataSetChange);
}

void TMemTable::SetIndexFieldNames(const QString& names)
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

void TMemTable::SetRange(const QList<Variant>& startValues, const QList<Variant>& endValues)
{
    CheckActive();
    if (FIndexFieldNames.trimmed().isEmpty())
        DatabaseError(QStringLiteral("No index currently active"));
    FRanged = true;
    FRangeStart = startValues;
    FRangeEnd = endValues;
    CheckBrowseMode();
    RebuildView(false);
    First();
}

void TMemTable::CancelRange()
{
    if (!FRanged)
        return;
    FRanged = false;
    FRangeStart.clear();
    FRangeEnd.clear();
    if (Active()) {
        CheckBrowseMode();
        RebuildView(true);
        DataEvent(deDataSetChange);
    }
}

// ---------------------------------------------------------------- storage

namespace {
QString ValueToText(const Variant& v, TFieldType type)
{
    switch (type) {
    case ftBoolean: return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        return FormatDateTime(QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss.zzz"), v.ToDateTime(), TFormatSettings::Invariant());
    case ftCurrency: case ftBCD: return CurrToStr(v.ToCurrency(), TFormatSettings::Invariant());
    case ftFloat: case ftFMTBcd: case ftSingle: case ftExtended: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.ToDouble());
        return QString::fromLatin1(buf);
    }
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        return QString::fromLatin1(v.ToAnsiString().toBase64());
    default:
        if (IsIntegerFieldType(type)) return QString::number(v.ToInt64());
        return v.ToString();
    }
}

Variant TextToValue(const QString& s, TFieldType type)
{
    switch (type) {
    case ftBoolean: return Variant(s == QLatin1String("1"));
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: {
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            throw EDatabaseError(QStringLiteral("Invalid date value in memory table data: %1").arg(s));
        return Variant(QDateTimeToDateTime(dt));
    }
    case ftCurrency: case ftBCD: return Variant(StrToCurr(s, TFormatSettings::Invariant()));
    case ftFloat: case ftFMTBcd: case ftSingle: case ftExtended:
        return Variant(StrToFloat(s, TFormatSettings::Invariant()));
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        return Variant::FromAnsiString(QByteArray::fromBase64(s.toLatin1()));
    default:
        if (IsIntegerFieldType(type)) return Variant::FromInteger(StrToInt64(s), varInt64);
        return Variant(s);
    }
}

// The format nests four levels (MemTable, Rows, Row, V); a file nested far
// deeper is damaged or hostile and is refused before anything reads it.
constexpr int MaxMemTableDepth = 16;

// Nesting depth of the elements, counted without recursion; stops counting
// once it is above stopAbove.
int ElementDepth(const pugi::xml_node& doc, int stopAbove)
{
    int depth = 1, deepest = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && depth > deepest) {
            deepest = depth;
            if (deepest > stopAbove)
                break;
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        while (n && !n.next_sibling() && n != doc) {
            n = n.parent();
            --depth;
        }
        if (!n || n == doc)
            break;
        n = n.next_sibling();
    }
    return deepest;
}

struct StringWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};
} // namespace

void TMemTable::SaveToStream(TStream& stream) const
{
    CheckActive();
    pugi::xml_document doc;
    auto root = doc.append_child("MemTable");
    root.append_attribute("Version") = 1;
    auto defs = root.append_child("FieldDefs");
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& d = FieldDefs()[i];
        auto n = defs.append_child("FieldDef");
        n.append_attribute("Name") = d.Name.toUtf8().constData();
        n.append_attribute("Type") = FieldTypeName(d.DataType).toUtf8().constData();
        n.append_attribute("Size") = d.Size;
        n.append_attribute("Required") = d.Required ? 1 : 0;
        n.append_attribute("Precision") = d.Precision;
    }
    auto rows = root.append_child("Rows");
    // every row of the store, in store order, whatever the filter or range
    for (const TRecordPtr& r : std::as_const(Store()->Rows)) {
        auto row = rows.append_child("Row");
        for (int i = 0; i < FieldDefs().Count(); ++i) {
            auto v = row.append_child("V");
            const Variant& val = i < r->Values.size() ? r->Values[i] : NullVariant;
            if (val.IsClear())
                v.append_attribute("Null") = 1;
            else
                v.text().set(ValueToText(val, FieldDefs()[i].DataType).toUtf8().constData());
        }
    }
    StringWriter w;
    doc.save(w, "  ", pugi::format_default, pugi::encoding_utf8);
    stream.WriteBytes(w.out);
}

void TMemTable::LoadFromStream(TStream& stream)
{
    QByteArray data = stream.ReadBytes(stream.Size() - stream.Position());
    pugi::xml_document doc;
    // no DTD, no entities beyond the predefined ones; line ends kept as written (CR LF in memos)
    pugi::xml_parse_result res = doc.load_buffer(data.constData(), size_t(data.size()),
                                                 (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype & ~pugi::parse_eol,
                                                 pugi::encoding_utf8);
    auto root = doc.child("MemTable");
    if (!res || !root)
        throw EDatabaseError(QStringLiteral("Invalid memory table data: %1").arg(QString::fromUtf8(res.description())));
    if (root.attribute("Version").as_int() != 1)
        throw EDatabaseError(QStringLiteral("Unsupported memory table data version: %1").arg(root.attribute("Version").as_int()));
    if (ElementDepth(doc, MaxMemTableDepth) > MaxMemTableDepth)
        throw EDatabaseError(QStringLiteral("Invalid memory table data: elements nested deeper than %1 levels")
                                 .arg(MaxMemTableDepth));
    TFieldDefs defs;
    for (auto n : root.child("FieldDefs").children("FieldDef")) {
        TFieldType t = FieldTypeFromName(QString::fromUtf8(n.attribute("Type").value()));
        // fields are found by name: a field without one, or two of one name,
        // would show one column's values under another
        const QString name = QString::fromUtf8(n.attribute("Name").value());
        if (name.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("Invalid memory table data: field %1 has no name").arg(defs.Count() + 1));
        if (defs.IndexOf(name) >= 0)
            throw EDatabaseError(QStringLiteral("Invalid memory table data: duplicate field name '%1'").arg(name));
        TFieldDef& d = defs.Add(name, t, n.attribute("Size").as_int(), n.attribute("Required").as_int() != 0);
        d.Precision = n.attribute("Precision").as_int();
    }
    auto store = std::make_shared<TRowStore>();
    for (auto row : root.child("Rows").children("Row")) {
        auto rec = std::make_shared<TRecordBuffer>();
        rec->Id = store->NextId++;
        rec->Values.resize(defs.Count());
        int i = 0;
        for (auto v : row.children("V")) {
            if (i >= defs.Count())
                throw EDatabaseError(QStringLiteral("Invalid memory table data: too many values in a row"));
            if (!v.attribute("Null").as_bool())
                rec->Values[i] = TextToValue(QString::fromUtf8(v.text().get()), defs[i].DataType);
            else
                rec->Values[i] = Variant::Null();
            ++i;
        }
        store->Rows.append(rec);
    }
    // everything parsed: only now replace what the table held
    if (Active())
        Close();
    FieldDefs() = defs;
    FPendingStore = store;
    Open();
}

void TMemTable::SaveToFile(const QString& fileName) const
{
    TMemoryStream ms;
    SaveToStream(ms);
    SaveFileAtomic(fileName, ms.Data());
}

void TMemTable::LoadFromFile(const QString& fileName)
{
    TMemoryStream ms(LoadFileBytes(fileName));
    LoadFromStream(ms);
}
