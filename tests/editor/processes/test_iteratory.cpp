/*
 * Walks a small workbook with one field iterator at a time and compares the steps it yields with a
 * literal list. Walk prepares the iterator over the workbook's data, drains its enumerator and
 * copies each step into a TStep, so a test sees index, field number and document together.
 * FilledCondition hangs a condition on an iterator to show which steps it rejects. The later tests
 * cover the index calculators built on these iterators and the creation of iterators from stored
 * class names.
 */
#include "RvProcessTestEnv.h"

namespace {

// Group 10: ten fields of 6.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(10, 10, 6), Group(20, 2, 4)});
}

struct TStep {
    // Position the iterator reports, which is not the field number: with the first two fields
    // skipped, field 3 is reported as step 1.
    int Indeks;
    int Numer;  // number in group 10, 0 for a whole document
    int Doc;
    bool operator==(const TStep&) const = default;
};

void PrintTo(const TStep& s, std::ostream* os)
{
    *os << "{" << s.Indeks << "," << s.Numer << ",doc " << s.Doc << "}";
}

// Every step of a walk of group 10 with the iterator as stored.
std::vector<TStep> Walk(TTestWorkbook& AW, TRvDokCustomIteratorPol& AIt)
{
    TRvDokProcesPoleIteracja pole;
    pole.SetId(10);
    // Prepare has to come before GetEnumerator, since it ties the iterator to the data and to the
    // group named by the local field object.
    AIt.Prepare(AW.Data, &pole);
    std::vector<TStep> r;
    IDocumentProcessFieldsIterator* e = AIt.GetEnumerator();
    // The limit of 100 turns an iterator that never ends into a failed comparison instead of a
    // hanging test.
    while (e->MoveNext() && r.size() < 100) {
        IDocumentProcessIteration* c = e->GetCurrent();
        // A field index of 0 marks a step over a whole document, which has no structure entry to
        // look up.
        const TBuforElemInfo* f = c->GetPoleIndeks() ? AW.List->GetStructInfo()->GetEl(c->GetPoleIndeks()) : nullptr;
        r.push_back({c->GetIndeks(), f ? f->NrWGr : 0, AW.List->IndexOf(c->GetDane())});
    }
    return r;
}

TRvDokProcesWarunekPoleZawieraDane* FilledCondition(TRvDokCustomIteratorPol& AIt, int AGroup = 10)
{
    // Setting the class name creates the condition, so the cast below it depends on this line.
    AIt.SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    auto* c = static_cast<TRvDokProcesWarunekPoleZawieraDane*>(AIt.Warunek());
    c->Pole()->SetId(AGroup);
    // With the offset kind and no index set, the condition looks at the field of the step being
    // checked.
    c->Pole()->SetIndeksTyp(dfikOffset);
    return c;
}

}  // namespace

TEST(Iterators, AscendingSkipsFirstAndLast)
{
    TTestWorkbook w(Layout());
    TRvDokIteratorGrupy it;
    it.SetPominNPierwszych(2);
    it.SetPominNOstatnich(3);
    // Ten fields less two at the start and three at the end leave 3 to 7, and the reported
    // positions start again at 1.
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{1, 3, 0}, {2, 4, 0}, {3, 5, 0}, {4, 6, 0}, {5, 7, 0}}));
    // a second pass gives the same steps
    EXPECT_EQ(Walk(w, it).size(), 5u);
}

TEST(Iterators, AscendingConditionSkipsRejectedSteps)
{
    TTestWorkbook w(Layout());
    w.Set(10, 2, QStringLiteral("x"));
    w.Set(10, 9, QStringLiteral("y"));
    TRvDokIteratorGrupy it;
    FilledCondition(it);
    // Rejected steps still use up their position: field 9 stays step 9 although it is the second
    // one returned.
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{2, 2, 0}, {9, 9, 0}}));
}

TEST(Iterators, DescendingWalksBackAndStopsWhenAllAreSkipped)
{
    TTestWorkbook w(Layout());
    TRvDokIteratorGrupyMalejacy it;
    // Skipping the last seven removes fields 10 to 4, so the backward walk starts at 3 and its
    // positions count down too.
    it.SetPominNOstatnich(7);
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{3, 3, 0}, {2, 2, 0}, {1, 1, 0}}));
    TRvDokIteratorGrupyMalejacy all;
    all.SetPominNOstatnich(10);
    EXPECT_TRUE(Walk(w, all).empty());
}

TEST(Iterators, LastValueGivesTheLastFilledAcceptedField)
{
    TTestWorkbook w(Layout());
    TRvDokIteratorOstatniaWartosc it;
    EXPECT_TRUE(Walk(w, it).empty());  // all blank
    w.Set(10, 4, QStringLiteral("a"));
    // Two spaces count as blank, so field 6 loses to the earlier field 4.
    w.Set(10, 6, QStringLiteral("  "));
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{4, 4, 0}}));
}

TEST(Iterators, SingleFieldGivesOneStepWithoutPosition)
{
    TTestWorkbook w(Layout());
    TRvDokIteratorPola it;
    it.SetIndeks(7);
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{0, 7, 0}}));
}

TEST(Iterators, MissingFieldIsReported)
{
    TTestWorkbook w(Layout());
    TRvDokIteratorPola it;
    it.SetIndeks(11);
    try {
        Walk(w, it);
        FAIL() << "no error";
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 10, nr w grupie: 11"));
    }
}

TEST(Iterators, GroupOverTheWorkbookStartsAtTheFirstDocument)
{
    TTestWorkbook w(Layout(), 2);
    // The second document is current, yet the expected walk begins at document 0. Eight skipped
    // fields leave 9 and 10 in each document, and the position restarts at 1 for the second one.
    w.Current.DocIndex = 1;
    TRvDokIteratorDokumentyGrupa it;
    it.SetPominNPolPierwszych(8);
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{1, 9, 0}, {2, 10, 0}, {1, 9, 1}, {2, 10, 1}}));
}

TEST(Iterators, DocumentsWalkEndsAtTheFirstRejectedDocument)
{
    TTestWorkbook w(Layout(), 3);
    w.Set(10, 1, QStringLiteral("a"), 0);
    w.Set(10, 1, QStringLiteral("c"), 2);
    TRvDokIteratorDokumenty it;
    auto* c = FilledCondition(it);
    // A document step has no field to offset from, so the condition names field 10:1 directly.
    // Document 1 has it blank and ends the walk; the filled document 2 is not reached.
    c->Pole()->SetIndeksTyp(dfikDirect);
    c->Pole()->SetIndeks(1);
    EXPECT_EQ(Walk(w, it), (std::vector<TStep>{{1, 0, 0}}));
}

TEST(IndexCalculators, SearchGivesTheFirstStepOrZero)
{
    TTestWorkbook w(Layout());
    TRvDokIndeksKalkulatorSearch k;
    k.Pole()->SetId(10);
    k.SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    FilledCondition(*k.Iterator());
    k.Prepare(w.Data);
    EXPECT_EQ(k.GetIndeks(), 0);
    // The field is filled after Prepare, and the calculator still finds it: the search runs anew
    // at each GetIndeks.
    w.Set(10, 6, QStringLiteral("x"));
    EXPECT_EQ(k.GetIndeks(), 6);
    EXPECT_THROW(k.SetIteratorClassName(QStringLiteral("TRvDokProcesWarunekCheckBox")), EInvalidCast);
    try {
        k.SetIteratorClassName(QStringLiteral("TRvDokSumatorInt"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wrong class type: TRvDokSumatorInt"));
    }
    // Both refused names above left the earlier iterator in place.
    EXPECT_EQ(k.IteratorClassName(), QStringLiteral("TRvDokIteratorGrupy"));
}

TEST(IndexCalculators, DataWithoutTheInterfaceIsRefused)
{
    // An empty container is a valid object that offers no documents list, which separates this
    // error from a null reference.
    IPtr<IInterface> none(static_cast<IInterface*>(new THbInterfaceContainer));
    TRvDokIndeksKalkulatorDokument d;
    try {
        d.Prepare(none);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvDokIndeksKalkulatorDokument nie "
                                              "obsługuje interfejsu: IDocumentsListProcessData"));
    }
    TRvDokIndeksKalkulatorIterator i;
    EXPECT_THROW(i.Prepare(none), Exception);
    TTestWorkbook w(Layout());
    w.Current.FieldNr = 4;
    // A calculator that refused its data can be prepared again, and then answers the current
    // field's number.
    d.Prepare(w.Data);
    EXPECT_EQ(d.GetIndeks(), 4);
}

TEST(Iterators, StoredClassNamesCreateOnlyTheirLine)
{
    TRvDokProcesPoleIteracja p;
    EXPECT_THROW(p.SetIteratorClassName(QStringLiteral("TRvDokProcesWarunekCheckBox")), EInvalidCast);
    EXPECT_THROW(p.SetIteratorClassName(QStringLiteral("TNieMaTakiejKlasy")), EClassNotFound);
    EXPECT_THROW(p.SetIteratorClassName(QStringLiteral("TRvDokCustomIteratorPol")), EClassNotFound);  // abstract
    EXPECT_EQ(p.Iterator(), nullptr);
    p.SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
    ASSERT_NE(p.Iterator(), nullptr);
    EXPECT_EQ(p.Iterator()->GetOwner(), &p);
    // An empty name removes the iterator, while the three failed names above had left the
    // reference null.
    p.SetIteratorClassName(QString());
    EXPECT_EQ(p.Iterator(), nullptr);
}
