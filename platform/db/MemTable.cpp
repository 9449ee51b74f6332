/*
 * Keeps a table's rows in a shared row store and moves them to and from XML. Creating, loading and
 * cloning put their rows in FPendingStore and then call Open, where InternalOpen hands them to the
 * data set; without pending rows a persistent table reads its file. Closing writes a persistent
 * table back and lets go of the store. Ranges are tested row by row with RecordInRange until
 * enough were asked over unchanged rows, after which RangeView searches a sorted copy. That copy
 * holds for one store, version and index, so whatever changes the rows must also change the
 * store's Version.
 */
#include "platform/db/MemTable.h"
#include "platform/rtl/Format.h"
#include <QBuffer>
#include <QFileInfo>
#include <QVarLengthArray>
#include <pugixml.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>

TMemTable::TMemTable(TComponent* owner) : TDataSet(owner) {}

// The first source that applies gives the rows: a pending store, a store already set, the
// persistent file, or a new empty store. A pending store wins over the file, so CreateDataSet
// opens empty even when a saved file exists.
void TMemTable::InternalOpen()
{
    if (FPendingStore) {
        SetStore(std::move(FPendingStore));
        FPendingStore.reset();
    } else if (!Store()) {
        const QString& file = FResourceOptions.PersistentFileName;
        if (FResourceOptions.Persistent && !file.isEmpty() && QFileInfo::exists(file)) {
            // Parsed into locals first, so a damaged file raises before the definitions or the
            // store change.
            TFieldDefs defs;
            std::shared_ptr<TRowStore> store;
            ParseStored(LoadFileBytes(file), defs, store);
            FieldDefs() = defs;
            SetStore(std::move(store));
        } else {
            SetStore(std::make_shared<TRowStore>());
        }
    }
}

void TMemTable::InternalClose()
{
    // Drops the store on every way out, a failed save included. Being a destructor it runs after
    // the write, which still needs the rows.
    struct Release {
        TMemTable* t;
        ~Release() { t->SetStore(nullptr); }
    } release{this};
    const QString& file = FResourceOptions.PersistentFileName;
    if (FResourceOptions.Persistent && !file.isEmpty() && Store()) {
        // the rows as they are at closing, written beside the file and renamed
        TMemoryStream ms;
        WriteStored(ms);
        SaveFileAtomic(file, ms.Data());
    }
}

TMemTable::~TMemTable()
{
    // a persistent table saves its rows when it goes while open
    if (Active() && FResourceOptions.Persistent) {
        // Close has to run here, while the object is still a TMemTable: from the base destructor a
        // virtual call would no longer reach InternalClose above. A failed save is swallowed,
        // because an exception leaving a destructor ends the program.
        try {
            Close();
        } catch (...) {
        }
    }
}

void TMemTable::CreateDataSet()
{
    CheckInactive();
    // Definitions already present win; the fields supply them only when there are none.
    if (FieldDefs().Count() == 0)
        for (TField* f : FieldList())
            if (f->FieldKind() == fkData)
                FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    // Setting this before Open keeps InternalOpen away from the persistent file. The next close of
    // a persistent table then replaces the rows in that file with the new ones.
    FPendingStore = std::make_shared<TRowStore>();
    Open();
}

// The store may be shared through CloneCursor, so this takes the rows from the clones too. Rows is
// cleared directly, without deleting record by record, hence the StoreChanged call after it.
void TMemTable::EmptyDataSet()
{
    CheckActive();
    CheckBrowseMode();
    Store()->Rows.clear();
    StoreChanged();
    First();
}

// Rows are added to those already here, one Append and Post for each row of source. Fields pair up
// by name: a target field without a partner gets no value from the copy, and a source field
// without one is left behind. A closed table with withStructure false raises in CheckActive.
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
        // Cancels just the row in hand; rows posted before the failure stay. EnableControls is
        // needed on this path as well, to pair with DisableControls.
        if (State() == dsInsert) Cancel();
        EnableControls();
        throw;
    }
    EnableControls();
    First();
}

// Both tables then hold one TRowStore, which lives until the last of them lets go. Closing comes
// first because InternalClose drops the current store and, for a persistent table, saves the old
// rows under the old definitions.
void TMemTable::CloneCursor(TMemTable* source)
{
    source->CheckActive();
    if (Active())
        Close();
    FieldDefs() = source->FieldDefs();
    FPendingStore = source->Store();
    Open();
}

// The row-by-row form of the range test. RangeView must pick the same rows by searching, so a
// change to either comparison belongs in both places.
bool TMemTable::RecordInRange(const TRecordBuffer& record) const
{
    if (!FRanged)
        return true;
    return CompareIndexKeys(record, FRangeStart) >= 0 && CompareIndexKeys(record, FRangeEnd) <= 0;
}

// Fills view and returns true when the sorted copy can answer. On false view is untouched and the
// rows have to be tested one by one.
bool TMemTable::RangeView(QVector<TRecordPtr>& view)
{
    const std::shared_ptr<TRowStore>& store = Store();
    if (!FRanged || !store)
        return false;
    const int version = store->Version;
    // The store pointer is only compared here, not followed. The index is part of the check
    // because the same rows sorted by other fields cannot be searched with these keys.
    const bool cacheValid = FSortedStore == store.get() && FSortedVersion == version && FSortedIndex == IndexFieldNames();
    if (!cacheValid) {
        // A new version starts the count again. A changed index alone does not, so the copy is
        // sorted anew at once when enough ranges were already tested over these rows.
        if (FRangeVersion != version) {
            FRangeVersion = version;
            FRangeScans = 0;
            FSortedStore = nullptr;
        }
        // Testing each row costs n, sorting them all about n log n: sort only
        // once that many ranges were tested over the same rows, so rows
        // added between ranges never cost a sort each.
        const qsizetype n = store->Rows.size();
        // Two plus the whole part of log2(n). With 1000 rows the loop runs 9 times and enough is
        // 11: eleven ranges are tested row by row and the twelfth sorts.
        int enough = 2;
        for (qsizetype k = n; k > 1; k >>= 1)
            ++enough;
        if (FRangeScans < enough) {
            ++FRangeScans;
            return false;
        }
        FSortedAll = store->Rows;
        SortView(FSortedAll);
        FSortedStore = store.get();
        FSortedVersion = version;
        FSortedIndex = IndexFieldNames();
        // The old hint was a position in the former copy and means nothing in this one.
        FRangeHint = -1;
    }
    const qsizetype n = FSortedAll.size();
    auto before = [&](qsizetype i) { return CompareIndexKeys(*FSortedAll[i], FRangeStart) < 0; };
    auto after = [&](qsizetype i) { return CompareIndexKeys(*FSortedAll[i], FRangeEnd) > 0; };
    // The first row not before the start: where the last range ended when
    // the rows around it say so (two compares), else by binary search.
    qsizetype lo;
    // The hint is a boundary from 0 to n, or -1 for none. It fits when the row before it lies
    // before the start and the row at it does not; at either edge the missing neighbour needs no
    // test.
    const qsizetype h = FRangeHint;
    if (h >= 0 && h <= n && (h == 0 || before(h - 1)) && (h == n || !before(h))) {
        lo = h;
    } else {
        // The 0 is a dummy value: the lambda ignores it and compares with FRangeStart.
        lo = std::lower_bound(FSortedAll.cbegin(), FSortedAll.cend(), 0,
                              [&](const TRecordPtr& r, int) { return CompareIndexKeys(*r, FRangeStart) < 0; }) -
             FSortedAll.cbegin();
    }
    // The first row after the end, searched in steps doubling from lo (a
    // range holds few rows): every row below a is not after the end.
    qsizetype a = lo, step = 1;
    // Example: 100 rows, lo 10, rows 10 to 14 in range. Row 10 passes (a 11, step 2), row 12
    // passes (a 13, step 4), row 16 is after the end and stops the loop. The search below then
    // covers rows 13 to 15 and gives hi 15.
    while (a + step <= n && !after(a + step - 1)) {
        a += step;
        step *= 2;
    }
    // Row a + step - 1 is either known to be after the end or does not exist, so the search stops
    // short of it.
    const qsizetype last = std::min(a + step - 1, n);
    const qsizetype hi = std::upper_bound(FSortedAll.cbegin() + a, FSortedAll.cbegin() + last, 0,
                                          [&](int, const TRecordPtr& r) { return CompareIndexKeys(*r, FRangeEnd) > 0; }) -
                         FSortedAll.cbegin();
    FRangeHint = hi;
    // Copies pointers to the records, not the records. With no row in range lo equals hi, and an
    // empty view is still a full answer.
    view = QVector<TRecordPtr>(FSortedAll.cbegin() + lo, FSortedAll.cbegin() + hi);
    return true;
}

// The open state and the index are checked before anything is stored, so a call refused there
// keeps the former range.
void TMemTable::SetRange(const QList<Variant>& startValues, const QList<Variant>& endValues)
{
    CheckActive();
    if (IndexFieldNames().trimmed().isEmpty())
        DatabaseError(QStringLiteral("No index currently active"));
    FRanged = true;
    FRangeStart = startValues;
    FRangeEnd = endValues;
    CheckBrowseMode();
    RebuildView(false);
    First();
}

// Closing the table leaves a range set; it goes only here. On a closed table just the fields are
// cleared, as there is no view to rebuild.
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
// Must stay the mirror of TextToValue: a type moved to another case here has to move there too, or
// saved files read back wrongly.
QString ValueToText(const Variant& v, TFieldType type)
{
    switch (type) {
    case ftBoolean: return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        // In this format nn stands for the minutes, since mm is the month. Pure dates and pure
        // times are written as full timestamps too, which is what the reader expects.
        return FormatDateTime(QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss.zzz"), v.ToDateTime(), TFormatSettings::Invariant());
    case ftCurrency: case ftBCD: return CurrToStr(v.ToCurrency(), TFormatSettings::Invariant());
    case ftFloat: case ftFMTBcd: case ftSingle: case ftExtended: {
        char buf[40];
        // Seventeen significant digits are enough to get the same double back; 0.1 is written as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", v.ToDouble());
        return QString::fromLatin1(buf);
    }
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        // Base64, because XML text cannot carry arbitrary bytes such as zero.
        return QString::fromLatin1(v.ToAnsiString().toBase64());
    default:
        if (IsIntegerFieldType(type)) return QString::number(v.ToInt64());
        return v.ToString();
    }
}

// Any boolean text other than "1" reads as false, while a date that does not parse, an empty one
// included, raises.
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
    // MemTable counts as level 1 and a V inside a Row as level 4. The text within V lies one
    // deeper but is no element, so it does not count.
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
        // Climbs from a finished branch to the nearest ancestor that has a next sibling, taking
        // one off depth for each step. Reaching the document node means all was visited.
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

// pugixml may hand over the output in several pieces, so write appends.
struct StringWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};
} // namespace

void TMemTable::SaveToStream(TStream& stream) const
{
    CheckActive();
    WriteStored(stream);
}

// Makes no check of the open state itself: InternalClose calls it while the table is closing, and
// SaveToStream checks before calling.
void TMemTable::WriteStored(TStream& stream) const
{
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
        // Values carry no field name; their position in the row ties them to the definitions. So
        // each definition gets a V, and a record with fewer values than definitions is filled up
        // with nulls.
        for (int i = 0; i < FieldDefs().Count(); ++i) {
            auto v = row.append_child("V");
            const Variant& val = i < r->Values.size() ? r->Values[i] : NullVariant;
            // Null is marked by an attribute, which keeps it apart from an empty string, written
            // as a V without text.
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

// Reads from the stream's current position to its end, so the table data must be the last thing in
// the stream.
void TMemTable::LoadFromStream(TStream& stream)
{
    TFieldDefs defs;
    std::shared_ptr<TRowStore> store;
    ParseStored(stream.ReadBytes(stream.Size() - stream.Position()), defs, store);
    // everything parsed: only now replace what the table held
    if (Active())
        Close();
    // For a persistent table the Close above has just saved the old rows; the loaded ones reach
    // its file at the next close.
    FieldDefs() = defs;
    FPendingStore = store;
    Open();
}

// Callers pass locals for defs and store, since both may be half filled when this raises. Keeping
// white space that is an element's only content preserves a value made up of blanks, while the
// indentation between elements is dropped.
void TMemTable::ParseStored(const QByteArray& data, TFieldDefs& defs, std::shared_ptr<TRowStore>& store)
{
    pugi::xml_document doc;
    // no DTD, no entities beyond the predefined ones; line ends kept as written (CR LF in memos)
    pugi::xml_parse_result res = doc.load_buffer(data.constData(), size_t(data.size()),
                                                 (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype & ~pugi::parse_eol,
                                                 pugi::encoding_utf8);
    auto root = doc.child("MemTable");
    if (!res || !root)
        throw EDatabaseError(QStringLiteral("Invalid memory table data: %1").arg(QString::fromUtf8(res.description())));
    // A missing Version attribute reads as 0 and is refused as well.
    if (root.attribute("Version").as_int() != 1)
        throw EDatabaseError(QStringLiteral("Unsupported memory table data version: %1").arg(root.attribute("Version").as_int()));
    if (ElementDepth(doc, MaxMemTableDepth) > MaxMemTableDepth)
        throw EDatabaseError(QStringLiteral("Invalid memory table data: elements nested deeper than %1 levels")
                                 .arg(MaxMemTableDepth));
    defs.Clear();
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
    store = std::make_shared<TRowStore>();
    for (auto row : root.child("Rows").children("Row")) {
        // A row with fewer V elements than fields is accepted; its remaining values stay as
        // NewRecord made them. Ids are not stored in the file but given anew in file order.
        TRecordPtr rec = NewRecord(defs.Count());
        rec->Id = store->NextId++;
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
}

// The whole text is built in memory before the file is touched, so a closed table or a failed
// conversion leaves an existing file as it was.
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
