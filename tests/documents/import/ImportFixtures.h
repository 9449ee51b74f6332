/*
 * Builds what an import test runs on: mapping rows that say which source field fills which report
 * field, the preparator that gives them to a filter, a document that remembers part of what is set
 * on it, and memory tables that receive the data. A test lists MapRow values, TTestPreparator
 * turns them into a new table through MakeMapping at each Prepare, and the filter writes into
 * tables made by AddTable or Levels. Column then reads one field of the result back for
 * comparison. The field definitions of a table are complete before its CreateDataSet call.
 */
#pragma once
// Small pieces the import tests share: a mapping table built in memory, a
// document that records its attachments, a container of memory tables.

#include "documents/import/uPlikiObsluga.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "platform/db/MemTable.h"

#include <memory>

// One row of the mapping table. The defaults describe a plain field of the table "Dane" in version
// 1 of "ltTest", so a test sets just what differs.
struct MapRow {
    QString dokument = QStringLiteral("ltTest");
    int wersja = 1;
    QString zbior = QStringLiteral("Dane");
    QString pole, plik;
    bool wyrazenie = false;
    int podzial = 0;
    int numer = 1;
    // Null leaves PolaNumOd empty in the table, which is not the same as storing the number 0
    // there.
    Variant od = Variant::Null();
    // The number of numbered fields a pattern in plik stands for: "UW%d" with 3 covers UW1, UW2
    // and UW3.
    int ilosc = 1;
};

inline std::unique_ptr<TMemTable> MakeMapping(const QList<MapRow>& rows, const QString& kind = QStringLiteral("ltTest"))
{
    auto t = std::make_unique<TMemTable>();
    auto& d = t->FieldDefs();
    d.Add(QStringLiteral("Dokument"), ftString, 20);
    d.Add(QStringLiteral("Wersja"), ftInteger);
    d.Add(QStringLiteral("Zbior"), ftString, 20);
    d.Add(QStringLiteral("PoleRaportu"), ftString, 40);
    d.Add(QStringLiteral("PolePliku"), ftString, 250);
    d.Add(QStringLiteral("Wyrazenie"), ftBoolean);
    d.Add(QStringLiteral("PodzialLinii"), ftInteger);
    d.Add(QStringLiteral("Numer"), ftInteger);
    d.Add(QStringLiteral("PolaNumOd"), ftInteger);
    d.Add(QStringLiteral("PolaNumIlosc"), ftInteger);
    t->CreateDataSet();
    for (const MapRow& r : rows)
        t->AppendRecord({Variant(r.dokument), Variant(r.wersja), Variant(r.zbior), Variant(r.pole), Variant(r.plik),
                         Variant(r.wyrazenie), Variant(r.podzial), Variant(r.numer), r.od, Variant(r.ilosc)});
    // Rows of another document kind stay in the table but are hidden, so a MapRow whose dokument
    // differs from kind has no effect on a reader that keeps this filter.
    t->SetFilter(QStringLiteral("Dokument = '%1'").arg(kind));
    t->SetFiltered(true);
    // The highest version comes first; within a version the rows of one report field stand
    // together, ordered by Numer.
    t->SetIndexFieldNames(QStringLiteral("Wersja:D;PoleRaportu;Numer"));
    return t;
}

// A preparator that hands out a copy of a table made by the test.
class TTestPreparator : public TInterfacedObject, public virtual IDocumentImportFilterMetaDataPreparator {
    HB_CLASS(TTestPreparator, TInterfacedObject)
public:
    explicit TTestPreparator(QList<MapRow> rows) : FRows(std::move(rows)) {}
    // Both bases declare these three methods. Sending them to TInterfacedObject leaves one
    // reference count, whichever interface the object is held by.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetKind() override { return QStringLiteral("ltTest"); }
    void SetKind(const QString&) override {}
    // Each call builds a new table and gives up its ownership, so the caller has to free it. The
    // kind is fixed to the default of MakeMapping, whatever SetKind was given.
    TDataSet* Prepare() override { return MakeMapping(FRows).release(); }

private:
    QList<MapRow> FRows;
};

class TTestDocument : public TInterfacedObject, public virtual IDocument {
    HB_CLASS(TTestDocument, TInterfacedObject)
public:
    // The attachments exist from the start, so a test can read them without setting any first.
    TTestDocument() : att(new TDocumentDataAttachments) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbDataSetContainer> GetDataContainer() override { return data; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return att; }
    bool GetDocumentMaster() override { return false; }
    QString GetDocumentName() override { return QString(); }
    QString GetFileName() override { return fileName; }
    QString GetKind() override { return kind; }
    QWidget* GetPreviewControl() override { return nullptr; }
    QString GetTitle() override { return QString(); }
    void SetDataContainer(const IPtr<IHbDataSetContainer>& v) override { data = v; }
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>& v) override { att = v; }
    void SetDocumentMaster(bool) override {}
    void SetDocumentName(const QString&) override {}
    void SetFileName(const QString& v) override { fileName = v; }
    void SetKind(const QString& v) override { kind = v; }
    void SetTemplateSymbol(const QString&) override {}
    void SetTitle(const QString&) override {}
    void AssignData(const IPtr<IDocument>&) override {}
    bool DocumentAttachmentsOwn() override { return true; }
    void ExportToFile(const QString&, const QString&, const QString&, QStringList&) override {}
    void ExportToPdfFile(const QString&) override {}
    void PrepareData() override {}
    void PrepareReport(bool, bool) override {}
    void Preview(bool) override {}
    void Print(bool, bool, int) override {}
    QString fileName, kind;
    IPtr<IHbDataSetContainer> data;
    IPtr<IDocumentDataAttachments> att;
};

// A memory table with string fields of these names (and types where given).
inline TMemTable* AddTable(TComponent* owner, const QStringList& fields, const QList<TFieldType>& types = {})
{
    auto* t = new TMemTable(owner);
    // A field without an entry in types becomes a string of 250; other types get size 0, as their
    // length is fixed by the type.
    for (int i = 0; i < fields.size(); ++i)
        t->FieldDefs().Add(fields[i], types.value(i, ftString), types.value(i, ftString) == ftString ? 250 : 0);
    t->CreateDataSet();
    return t;
}

// A container of memory tables with fields, linked as the report modules link them.
inline IPtr<IHbDataSetContainer> Levels(const QString& moduleClass, const QList<QStringList>& fields)
{
    IPtr<IHbDataSetContainer> data = CreateQdDocumentDataSets(moduleClass);
    for (int i = 0; i < data->GetCount(); ++i) {
        // The cast relies on the container holding memory tables at every level.
        auto* t = static_cast<TMemTable*>(data->GetItems(i));
        const bool master = i == 0;
        // MasterId and Lp come before the test's own fields, and level 0 has no Lp.
        t->FieldDefs().Add(QStringLiteral("MasterId"), ftInteger);
        if (!master)
            t->FieldDefs().Add(QStringLiteral("Lp"), ftInteger);
        // A level beyond the end of the given list gets an empty list here, so it has the key
        // fields alone.
        for (const QString& f : fields.value(i))
            t->FieldDefs().Add(f, ftString, 100);
        t->CreateDataSet();
    }
    return data;
}

// Reads the rows visible under the current filter and range, in index order, and leaves the cursor
// at the end. A null comes back as an empty string.
inline QStringList Column(TDataSet* ds, const QString& field)
{
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(field)->AsString();
    return r;
}
