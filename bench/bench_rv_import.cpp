// An import of data-set rows into a dispatch-note-like group of 10 lines
// (four columns, each written by an expression-to-field process): 10,000
// rows fill 1,000 documents (goal: under 1 s on one CPU); 1,000 rows show
// how the cost grows.

#include "tests/editor/model/LayoutBuilder.h"
#include "tests/editor/model/RvModelTypes.h"
#include "tests/framework/HbTestRepository.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/processes/RvProcessTypes.h"
#include "framework/HbAppOptions.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include "BenchRvRepository.h"
#include <benchmark/benchmark.h>

namespace {

// ImportTree names its processes, iterator and index calculator as text, so their types must be
// registered before it runs.
void PrepareRepository()
{
    BenchPrepareRvRepositoryOnce([] { RegisterRvProcessTypesInOrder(); });
}

// The order matters: Rows lists its values in this order, and ImportTree sends the first column to
// group 10, the next to 11, and so on. The names also serve as the expressions that read the
// columns.
const char* const kColumns[] = {"RODZAJ", "LICZBA", "TOWAR", "KIERUNEK"};

// Groups 10..13: ten lines each.
std::vector<TFieldSpec> Layout()
{
    // Four groups of ten fields, 40 in all. Each row takes one field from every group, so a
    // document is full after ten rows.
    std::vector<TFieldSpec> r;
    for (int g = 10; g <= 13; ++g)
        for (int i = 0; i < 10; ++i)
            r.push_back(TFieldSpec{g, 20, 1, QString()});
    return r;
}

std::unique_ptr<TMemTable> Rows(int ACount)
{
    auto t = std::make_unique<TMemTable>();
    for (const char* c : kColumns)
        t->FieldDefs().Add(QString::fromLatin1(c), ftWideString, 20);
    t->CreateDataSet();
    // The count repeats every 60 rows while the goods text differs in each: row 125 has 5 and
    // "Węgiel 125". The values fit the 20 characters of both the table and the layout.
    for (int i = 0; i < ACount; ++i)
        t->AppendRecord({Variant(QStringLiteral("Eaos")), Variant(QString::number(i % 60)),
                         Variant(QStringLiteral("Węgiel %1").arg(i)), Variant(QStringLiteral("Gdańsk Port"))});
    return t;
}

// The wagon import tree of the developer tool's fixture.
IPtr<IHbProcess> ImportTree()
{
    auto* tree = new TRvDokProcesyGrupa;
    // Takes a reference at once, so the tree is held while it is being filled; the plain pointer
    // is used only as long as this reference lives.
    IPtr<IHbProcess> ref(static_cast<IHbProcess*>(tree));
    // Added ahead of the import, whose expressions refer to the data set's columns by name.
    tree->Procesy()->Add()->SetProcesClassName(QStringLiteral("TRvAppDataSetToExpressionDataSource"));
    TRvDokProcesyGrupaItem* item = tree->Procesy()->Add();
    item->SetProcesClassName(QStringLiteral("TRvDokProcesImport"));
    auto* import = static_cast<TRvDokProcesImport*>(item->Proces());
    import->SetIteratorClassName(QStringLiteral("TRvDokIteratorImportuPozycjeGrupy"));
    import->Iterator()->SetId(10);
    import->SetOperacjaClassName(QStringLiteral("TRvDokProcesyGrupa"));
    // The operation is itself a group of processes, one per column, which the import applies to
    // the lines.
    auto* lines = static_cast<TRvDokProcesyGrupa*>(import->Operacja());
    int group = 10;
    for (const char* c : kColumns) {
        TRvDokProcesyGrupaItem* i = lines->Procesy()->Add();
        i->SetProcesClassName(QStringLiteral("TRvDokProcesDaneZWyrazenia"));
        auto* p = static_cast<TRvDokProcesDaneZWyrazenia*>(i->Proces());
        p->SetWyrazenie(QString::fromLatin1(c));
        p->SetIndeksClassName(QStringLiteral("TRvDokIndeksKalkulatorIterator"));
        // Gives RODZAJ group 10, LICZBA 11, TOWAR 12 and KIERUNEK 13; the offset on the next line
        // leaves the line within the group to the iterator.
        p->Wynik()->SetId(group++);
        p->Wynik()->SetIndeksTyp(dfikOffset);
    }
    return ref;
}

void BM_Import_RowsIntoTenLineGroup(benchmark::State& AState)
{
    PrepareRepository();
    const int rows = int(AState.range(0));
    std::unique_ptr<TMemTable> table = Rows(rows);
    // Table and tree are built once and reused; workbook, navigator and process data are new in
    // each iteration, so every import starts from a single empty document.
    IPtr<IHbProcess> tree = ImportTree();
    int documents = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        TRvDokSkoroszyt workbook;
        auto list = std::make_unique<TDocumentsList>();
        list->SetStructInfo(BuildLayout(Layout()).release());
        list->SetStructInfoOwn(true);
        TDocumentsList* docs = list.get();
        workbook.SetDokumentyDane(std::move(list));
        docs->AddNew();
        TRvDokSkoroszytNawigator navigator;
        navigator.SetSkoroszyt(&workbook);
        auto* data = new THbInterfaceContainer;
        // The cast goes through IHbInterfaceContainer to say which base's IInterface is meant. The
        // reference keeps the container alive while data is used as a plain pointer.
        IPtr<IInterface> custom(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(data)));
        auto* listData = new TDocumentProcessData;
        listData->SetNavigator(&navigator);
        data->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IDocumentsListProcessData*>(listData))));
        // The temporary returned by the call lives to the end of the statement, long enough for
        // the new IPtr to take its own reference.
        data->Add(IPtr<IInterface>(static_cast<IInterface*>(CreateProcessDataDataSet(table.get()).get())));
        AState.ResumeTiming();

        IPtr<IHbProcessSetCustomData> set;
        Supports<IHbProcessSetCustomData>(tree.get(), &set);
        // The tree must have its data before Execute: through it the processes reach the navigator
        // and the rows.
        set->SetCustomData(custom);
        tree->Execute();

        AState.PauseTiming();
        // Read now, because the list disappears with the workbook at the end of the iteration.
        documents = docs->GetCount();
        // The tree outlives this iteration, so it must give up the data that points to the local
        // navigator. The container is then emptied and the navigator detached before the workbook
        // is destroyed.
        set->SetCustomData(nullptr);
        data->Clear();
        navigator.SetSkoroszyt(nullptr);
        AState.ResumeTiming();
    }
    AState.counters["documents"] = documents;
    AState.counters["rows"] = rows;
}

}  // namespace

// The argument is the number of rows: 1,000 rows need 100 documents, 10,000 need 1,000.
BENCHMARK(BM_Import_RowsIntoTenLineGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
