// The automatic edit runs after every keystroke: a tree of 20 modifiers over
// a document whose wagon group has 100 lines (goal: under 2 ms a run on one
// CPU). Measured unforced with the edited field in the wagon group (every
// modifier recomputes), forced, and unforced with a field outside every
// active group (nothing to do), for 10 and 100 lines to show the growth.

#include "tests/editor/model/LayoutBuilder.h"
#include "tests/editor/model/RvModelTypes.h"
#include "tests/framework/HbTestRepository.h"
#include "editor/processes/RvProcessTypes.h"
#include "framework/HbAppOptions.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include "BenchRvRepository.h"
#include <benchmark/benchmark.h>

namespace {

// The process types have to be registered before a tree is built, because AddModifier and
// BuildTree choose classes by name and then use the objects created from those names.
void PrepareRepository()
{
    BenchPrepareRvRepositoryOnce([] { RegisterRvProcessTypesInOrder(); });
}

// 10: masses, 11: tares, 12: wagon numbers, 13: row results, 14: texts of
// the lines; 20: twenty sums; 30: a free field outside every active group.
std::vector<TFieldSpec> Layout(int ALines)
{
    // Fields are laid out group after group, not line by line. Five groups grow with ALines and 21
    // fields are fixed, so 10 lines give 71 fields and 100 lines give 521.
    std::vector<TFieldSpec> r;
    auto add = [&](int AGroup, int ACount, int ALen) {
        for (int i = 0; i < ACount; ++i)
            r.push_back(TFieldSpec{AGroup, ALen, 1, QString()});
    };
    add(10, ALines, 7);
    add(11, ALines, 6);
    add(12, ALines, 12);
    add(13, ALines, 8);
    add(14, ALines, 30);
    add(20, 20, 10);
    add(30, 1, 10);
    return r;
}

// Stands in for the editor's cursor: always document 0, field index 1. Run changes only Group,
// which decides which modifiers see an edit of one of their active fields.
class TBenchField : public IDocumentCurrentField {
public:
    int GetCurrentDocIndex() const override { return 0; }
    int GetCurrentFieldId() const override { return Group; }
    int GetCurrentFieldIndex() const override { return 1; }
    int GetCurrentFieldPos() const override { return 0; }
    QString GetDocumentId() const override { return QStringLiteral("BENCH"); }
    int Group = 10;
};

// Adds one modifier that reads the group AValues line by line, with that group and group 11 as its
// active fields. AResultNr is the 1-based place of its sum in group 20; kinds that write elsewhere
// pass 0 and set their result themselves.
template <class T>
T* AddModifier(TRvDokEdycjaAuto& ATree, int AValues, int AResultNr)
{
    TRvDokProcesyGrupaItem* i = ATree.Elementy()->Add();
    i->SetProcesClassName(T::StaticClass()->Name());
    // The item creates its process from the class name set just above, so the cast is valid only
    // because that name is T's own.
    auto* m = static_cast<T*>(i->Proces());
    m->PolaAktywne()->Add()->SetId(AValues);
    m->PolaAktywne()->Add()->SetId(11);
    m->Wartosci()->SetId(AValues);
    m->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    // Decided at compile time: only a T whose result has SetRoundKind gets a place in group 20.
    // For other kinds the block is left out, so the template still compiles for them.
    if constexpr (requires { m->Wynik()->SetRoundKind(rrkRound); }) {
        m->Wynik()->SetId(20);
        m->Wynik()->SetIndeks(AResultNr);
    }
    return m;
}

// Twenty modifiers of the kinds a wagon list uses.
void BuildTree(TRvDokEdycjaAuto& ATree)
{
    // Five kinds, four of each. The three summing kinds take places 1-4, 5-8 and 9-12 of group 20;
    // the other eight modifiers write to groups 13 and 14.
    for (int k = 0; k < 4; ++k) {
        auto* s = AddModifier<TRvDokSumatorInt>(ATree, 10, 1 + k);
        s->SetWarunekIteracjiClassName(QStringLiteral("TRvDokProcesWarunekNumerWagonu"));
        // The condition object can be fetched and cast only after its class name has been set.
        auto* c = static_cast<TRvDokProcesWarunekNumerWagonu*>(s->WarunekIteracji());
        c->Pole()->SetId(12);
        // An offset instead of a fixed index ties the condition to the line being summed.
        c->Pole()->SetIndeksTyp(dfikOffset);
    }
    for (int k = 0; k < 4; ++k)
        AddModifier<TRvDokSumatorCurrency>(ATree, 11, 5 + k)->Wynik()->SetFormat(QStringLiteral("#,##0.00"));
    // The document's wagon numbers have 12 digits, above the 11 set here.
    for (int k = 0; k < 4; ++k)
        AddModifier<TRvDokSumatorMinIloscCyfr>(ATree, 12, 9 + k)->SetIloscCyfr(11);
    for (int k = 0; k < 4; ++k) {
        auto* p = AddModifier<TRvDokSumatorPol>(ATree, 10, 0);
        p->Operand()->SetId(11);
        p->Operand()->SetIndeksTyp(dfikOffset);
        // Replaces any result field AddModifier has set: these modifiers write a value per line,
        // not a single sum.
        p->Wynik()->SetId(13);
        p->Wynik()->SetIndeksTyp(dfikOffset);
    }
    for (int k = 0; k < 4; ++k) {
        auto* g = AddModifier<TRvDokGeneratorWyrazen>(ATree, 12, 0);
        g->Wynik()->SetId(14);
        g->Wynik()->SetIndeksTyp(dfikOffset);
        g->Wynik()->SetCzyscPole(true);
        // Two parts for each line: the text around the wagon number from group 12, then the text
        // around the mass from group 10, formatted as an integer.
        TRvDokGeneratorWyrazenItem* a = g->Wyrazenie()->Add();
        a->Pole()->SetId(12);
        a->Pole()->SetIndeksTyp(dfikOffset);
        a->SetWyrazenie(QStringLiteral("wagon %s"));
        TRvDokGeneratorWyrazenItem* b = g->Wyrazenie()->Add();
        b->Pole()->SetId(10);
        b->Pole()->SetIndeksTyp(dfikOffset);
        b->Pole()->SetTypWartosci(ptwInteger);
        b->Pole()->SetFormat(QStringLiteral("#,##0"));
        b->SetWyrazenie(QStringLiteral("masa %s kg"));
    }
}

// A one-document workbook with its modifier tree. The process keeps pointers to Navigator and
// Field, so the object must stay in place while the process exists.
struct TBenchDocument {
    explicit TBenchDocument(int ALines)
    {
        PrepareRepository();
        auto list = std::make_unique<TDocumentsList>();
        list->SetStructInfo(BuildLayout(Layout(ALines)).release());
        // The layout was released from its smart pointer above; this flag makes the list its
        // owner.
        list->SetStructInfoOwn(true);
        // A plain pointer, kept because the list itself moves into the workbook before it is
        // filled.
        TDocumentsList* l = list.get();
        Workbook.SetDokumentyId(QStringLiteral("BENCH"));
        Workbook.SetDokumentyDane(std::move(list));
        TRvDokDane* d = l->AddNew();
        const TBufElemList& s = *l->StructInfo();
        for (int n = 1; n <= ALines; ++n) {
            d->SetStr(s.IndexOfElem(10, n), QString::number(56000 + n));
            d->SetStr(s.IndexOfElem(11, n), QStringLiteral("235,%1").arg(n % 10));
            d->SetStr(s.IndexOfElem(12, n), QStringLiteral("3151297%1").arg(n, 5, 10, QLatin1Char('0')));
        }
        Navigator.SetSkoroszyt(&Workbook);
        // The process created below takes over the tree. This pointer is for building and counting
        // only and must not be deleted.
        Tree = new TRvDokEdycjaAuto;
        BuildTree(*Tree);
        Process = IPtr<IDocumentAutoEditProcess>(new TRvDocEditAutoProcessDecorator(IPtr<IHbProcess>(Tree)));
        IPtr<IDocumentsListProcessData> data;
        Supports<IDocumentsListProcessData>(Process->GetCustomData(), &data);
        data->SetNavigator(&Navigator);
        Process->SetDocCurrField(&Field);
    }
    ~TBenchDocument()
    {
        // The process goes first, while the navigator, field and workbook it works on still exist;
        // then the navigator lets go of the workbook.
        Process = nullptr;
        Navigator.SetSkoroszyt(nullptr);
    }
    TRvDokSkoroszyt Workbook;
    TRvDokSkoroszytNawigator Navigator;
    TBenchField Field;
    TRvDokEdycjaAuto* Tree = nullptr;
    IPtr<IDocumentAutoEditProcess> Process;
};

void Run(benchmark::State& AState, bool AForce, int AGroup)
{
    TBenchDocument doc(int(AState.range(0)));
    doc.Field.Group = AGroup;
    doc.Process->Execute(AForce);  // the last-values maps filled, as after the first keystroke
    for (auto _ : AState)
        doc.Process->Execute(AForce);
    // Shows 20 when the whole tree was built.
    AState.counters["modifiers"] = double(doc.Tree->Elementy()->Count());
}

void BM_AutoEdit_KeystrokeInWagonGroup(benchmark::State& AState)
{
    Run(AState, false, 10);
}
void BM_AutoEdit_Forced(benchmark::State& AState)
{
    // Group 30 is in no modifier's active fields, so the work measured here comes from the force
    // flag alone.
    Run(AState, true, 30);
}
void BM_AutoEdit_KeystrokeElsewhere(benchmark::State& AState)
{
    // The same field as in the forced run, so the difference between the two is the cost of
    // recomputing.
    Run(AState, false, 30);
}

}  // namespace

BENCHMARK(BM_AutoEdit_KeystrokeInWagonGroup)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoEdit_Forced)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoEdit_KeystrokeElsewhere)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
