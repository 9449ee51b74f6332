/*
 * Runs the automatic edit of a document over a small workbook and checks the texts its modifiers
 * leave behind. The fixture keeps one process tree behind a decorator; Add puts a modifier with
 * its triggering groups into the tree, and Walk and Result name the fields it goes through and the
 * ones it reads or writes. Run then sets the edited group, executes the tree and tells by check
 * sum whether the document changed. The last two tests need no fixture: they cover an unsupported
 * value kind and the lookup of a stored process.
 */
#include "RvProcessTestEnv.h"
#include "platform/rtl/Format.h"

namespace {

// 10: five values; 20: the sum; 30: five unit masses, 31: two wagon tares,
// 32: two wagon sums; 40/41/42: three rows of operand, value and result;
// 50: a text of 30; 60: three wagon numbers.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(10, 5, 6), Group(20, 1, 8), Group(30, 5, 6), Group(31, 2, 6), Group(32, 2, 8),
                   Group(40, 3, 6), Group(41, 3, 6), Group(42, 3, 8), Group(50, 1, 30), Group(60, 3, 20)});
}

// Sets the group and the iterator that supply the modifier's steps. The default goes up through
// the group; the expression test passes the single-field iterator instead.
void Walk(TRvDokModyfikatorWartosci& AM, int AGroup, const QString& AIterator = QStringLiteral("TRvDokIteratorGrupy"))
{
    AM.Wartosci()->SetId(AGroup);
    AM.Wartosci()->SetIteratorClassName(AIterator);
}

// Fills in any field reference, so it also serves operands, tares and condition fields. With
// dfikOffset and index 0 the reference follows the step: step 2 of group 41 writes 42:2.
void Result(TRvDokProcesPole* AR, int AGroup, int AIndeks = 1, TRvDocumentFieldIndexKind ATyp = dfikDirect)
{
    AR->SetId(AGroup);
    AR->SetIndeks(AIndeks);
    AR->SetIndeksTyp(ATyp);
}

// The automatic edit as the form window runs it: the tree's own data with
// the window's navigator and current field, driven through the decorator.
class AutoEdit : public ::testing::Test {
protected:
    AutoEdit() : W(Layout())
    {
        Tree = new TRvDokEdycjaAuto;
        // The decorator takes a counted reference to the tree, and the raw pointer stays usable
        // only while Process lives.
        Process = IPtr<IDocumentAutoEditProcess>(new TRvDocEditAutoProcessDecorator(IPtr<IHbProcess>(Tree)));
        IPtr<IDocumentsListProcessData> data;
        EXPECT_TRUE(Supports<IDocumentsListProcessData>(Process->GetCustomData(), &data));
        // The navigator goes into the data the process already owns; no custom data is assigned
        // from outside.
        data->SetNavigator(&W.Navigator);
        Process->SetDocCurrField(&W.Current);
    }
    template <class T>
    T* Add(std::initializer_list<int> AActive)
    {
        TRvDokProcesyGrupaItem* i = Tree->Elementy()->Add();
        // The class name creates the process object, so it must be set before Proces() is cast to
        // the type.
        i->SetProcesClassName(T::StaticClass()->Name());
        auto* m = static_cast<T*>(i->Proces());
        // These are the groups whose editing lets an unforced run reach the modifier.
        for (int id : AActive)
            m->PolaAktywne()->Add()->SetId(id);
        return m;
    }
    // True when the run changed the document (the window's redraw test).
    bool Run(bool AForce, int AEditedGroup)
    {
        // The current field stands for the one just edited. Forced runs ignore it, which is why
        // some tests pass 0.
        W.Current.FieldId = AEditedGroup;
        // Rewriting a field with the text it already holds leaves the check sum alone, so such a
        // run counts as no change.
        const uint32_t before = W.Doc().DataCRC32();
        Process->Execute(AForce);
        return W.Doc().DataCRC32() != before;
    }
    TTestWorkbook W;
    TRvDokEdycjaAuto* Tree;
    IPtr<IDocumentAutoEditProcess> Process;
};

}  // namespace

TEST_F(AutoEdit, UnforcedRunsOnlyForTheActiveGroups)
{
    auto* s = Add<TRvDokSumatorInt>({10});
    Walk(*s, 10);
    Result(s->Wynik(), 20);
    W.Set(10, 1, QStringLiteral("5"));
    // The space is read as a thousands separator: 5 + 1200 gives 1205.
    W.Set(10, 4, QStringLiteral("1 200"));
    // Group 30 is not among the active groups, so the unforced run leaves the sum blank.
    EXPECT_FALSE(Run(false, 30));
    EXPECT_EQ(W.Text(20, 1), QString());
    EXPECT_TRUE(Run(false, 10));
    // Get keeps the padding that Text drops: four digits stand right-aligned in a field of eight.
    EXPECT_EQ(W.Get(20, 1), QStringLiteral("    1205"));
    EXPECT_FALSE(Run(false, 10));  // nothing new: the check sum stays
    W.Set(10, 2, QStringLiteral("1"));
    EXPECT_TRUE(Run(true, 30));  // forced: whatever the field
    EXPECT_EQ(W.Text(20, 1), QStringLiteral("1206"));
}

TEST_F(AutoEdit, ConditionsGateTheModifierAndItsSteps)
{
    auto* s = Add<TRvDokSumatorInt>({10});
    Walk(*s, 10);
    Result(s->Wynik(), 20);
    s->SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekAutoEdycjaTryb"));
    // This condition gates the modifier as a whole, while the iteration condition below decides
    // about single steps.
    static_cast<TRvDokProcesWarunekAutoEdycjaTryb*>(s->Warunek())->SetTrybWymagany(twWymuszony);
    s->SetWarunekIteracjiClassName(QStringLiteral("TRvDokProcesWarunekWartoscPolaInt"));
    auto* big = static_cast<TRvDokProcesWarunekWartoscPolaInt*>(s->WarunekIteracji());
    // Offset 0 in the walked group makes the condition test the value of the step itself.
    Result(big->Pole(), 10, 0, dfikOffset);
    big->SetWarunek(woWiekszy);
    big->SetWartosc(10);
    W.Set(10, 1, QStringLiteral("5"));
    W.Set(10, 2, QStringLiteral("50"));
    W.Set(10, 3, QStringLiteral("500"));
    EXPECT_FALSE(Run(false, 10));  // only forced runs
    EXPECT_TRUE(Run(true, 10));
    // 5 is not above 10 and drops out, which leaves 50 + 500.
    EXPECT_EQ(W.Text(20, 1), QStringLiteral("550"));
}

TEST_F(AutoEdit, IntMultiAddsTheExtraFieldsOfEachStep)
{
    auto* s = Add<TRvDokSumatorIntMulti>({10});
    Walk(*s, 10);
    Result(s->Wynik(), 20);
    TRvDokProcesPoleItem* extra = s->PolaSumDodat()->Add();
    Result(extra->Pole(), 30, 0, dfikOffset);
    // An inactive entry has no field set and must be passed over without a lookup.
    s->PolaSumDodat()->Add()->SetActive(false);
    W.Set(10, 1, QStringLiteral("1"));
    W.Set(30, 1, QStringLiteral("10"));
    W.Set(30, 5, QStringLiteral("100"));
    Run(true, 0);
    // 1 + 10 + 100: field 30:5 counts although 10:5, the step it belongs to, is blank.
    EXPECT_EQ(W.Text(20, 1), QStringLiteral("111"));
}

TEST_F(AutoEdit, UnitMassesGiveOneSumPerFullWagon)
{
    auto* s = Add<TRvDokSumatorMasyUTIInt>({30});
    Walk(*s, 30);
    Result(s->Wynik(), 32, 0, dfikOffset);
    Result(s->PoleWagonTara(), 31, 0, dfikOffset);
    // Two units fill a wagon. Wagon 1 gets 100 + 200 plus its tare of 20, wagon 2 gets 300 + 400
    // plus 30; the fifth unit never completes a third.
    s->SetWagonIloscUTI(2);
    for (int i = 1; i <= 5; ++i)
        W.Set(30, i, QString::number(i * 100));
    W.Set(31, 1, QStringLiteral("20"));
    W.Set(31, 2, QStringLiteral("30"));
    Run(false, 30);
    EXPECT_EQ(W.Text(32, 1), QStringLiteral("320"));
    EXPECT_EQ(W.Text(32, 2), QStringLiteral("730"));  // the fifth unit is not written anywhere
    // The units per wagon act as a divisor, so zero raises an error instead of yielding no sums.
    s->SetWagonIloscUTI(0);
    try {
        Run(false, 30);
        FAIL() << "no error";
    } catch (const EDivByZero& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Division by zero"));
    }
}

TEST_F(AutoEdit, CurrencySumShowsTheDecimalsOfTheMostPreciseAddend)
{
    auto* s = Add<TRvDokSumatorCurrencyAutoFormat>({10});
    Walk(*s, 10);
    Result(s->Wynik(), 20);
    // The run rewrites this format, it does not just read it: 2,25 brings two decimals.
    s->Wynik()->SetFormat(QStringLiteral("#,##0"));
    W.Set(10, 1, QStringLiteral("1,5"));
    W.Set(10, 2, QStringLiteral("2,25"));
    Run(false, 10);
    EXPECT_EQ(W.Get(20, 1), QStringLiteral("    3,75"));
    EXPECT_EQ(s->Wynik()->Format(), QStringLiteral("#,##0.00"));
    // With 2 in place of 2,25 the most precise addend is 1,5, so the stored format shrinks to one
    // decimal as well.
    W.Set(10, 2, QStringLiteral("2"));
    Run(false, 10);
    EXPECT_EQ(W.Get(20, 1), QStringLiteral("     3,5"));
    EXPECT_EQ(s->Wynik()->Format(), QStringLiteral("#,##0.0"));
}

TEST_F(AutoEdit, PlainCurrencyAndDigitCounts)
{
    auto* c = Add<TRvDokSumatorCurrency>({10});
    Walk(*c, 10);
    Result(c->Wynik(), 20);
    auto* n = Add<TRvDokSumatorMinIloscCyfr>({60});
    Walk(*n, 60);
    Result(n->Wynik(), 50);
    // Separators are not counted: 31 51 4567 890-1 has 2 + 2 + 4 + 3 + 1 = 12 digits and
    // qualifies, like the plain twelve-digit number. The four-digit one does not, so the count is
    // 2.
    n->SetIloscCyfr(12);
    W.Set(10, 1, QStringLiteral("0,0001"));
    W.Set(10, 3, QStringLiteral("-2"));
    W.Set(60, 1, QStringLiteral("31 51 4567 890-1"));
    W.Set(60, 2, QStringLiteral("3151"));
    W.Set(60, 3, QStringLiteral("315145678901"));
    Run(true, 0);
    // The small addend survives because the sum keeps four decimals: 0,0001 - 2 is -1,9999.
    EXPECT_EQ(W.Text(20, 1), QStringLiteral("-1,9999"));
    EXPECT_EQ(W.Text(50, 1), QStringLiteral("2"));
}

TEST_F(AutoEdit, RowSumLeavesNeverFilledRowsAndRecomputesAClearedOperandOnce)
{
    auto* s = Add<TRvDokSumatorPol>({40, 41});
    // The steps run over group 41, and offset 0 pairs each with the operand in 40 and the result
    // in 42.
    Walk(*s, 41);
    Result(s->Wynik(), 42, 0, dfikOffset);
    Result(s->Operand(), 40, 0, dfikOffset);
    W.Set(41, 1, QStringLiteral("7"));
    W.Set(41, 2, QStringLiteral("8"));
    W.Set(40, 2, QStringLiteral("2"));
    // Row 1 has a value in 41 but its operand 40:1 was never filled, so this text must survive the
    // run.
    W.Set(42, 1, QStringLiteral("keep"));
    Run(false, 40);
    EXPECT_EQ(W.Text(42, 1), QStringLiteral("keep"));  // never filled
    EXPECT_EQ(W.Text(42, 2), QStringLiteral("10"));
    // Row 2 had an operand in the previous run, so clearing it triggers one more calculation, now
    // with the sum 0.
    W.Set(40, 2, QString());
    W.Set(41, 2, QString());
    EXPECT_TRUE(Run(false, 40));
    EXPECT_EQ(W.Text(42, 2), QString());  // value 0 without WartoscZeroLicz: cleared
    W.Set(42, 2, QStringLiteral("mine"));
    EXPECT_FALSE(Run(false, 40));  // the map remembers the cleared operand
    EXPECT_EQ(W.Text(42, 2), QStringLiteral("mine"));
    // From here blank operands are calculated too: row 1 becomes 7 + 0. The second switch lets a
    // zero be written, so row 2 shows 0 instead of being cleared.
    s->SetObliczajGdyPuste(true);
    s->SetWartoscZeroLicz(true);
    Run(false, 40);
    EXPECT_EQ(W.Text(42, 1), QStringLiteral("7"));
    EXPECT_EQ(W.Text(42, 2), QStringLiteral("0"));
}

TEST_F(AutoEdit, AccessoryMassIsCountTimesUnit)
{
    auto* k = Add<TRvDokKalkulatorMasPrzyborow>({40});
    Walk(*k, 41);
    Result(k->Wynik(), 42, 0, dfikOffset);
    Result(k->Operand(), 40, 0, dfikOffset);
    W.Set(40, 1, QStringLiteral("3"));
    W.Set(41, 1, QStringLiteral("25"));
    // Row 2 has a count but no unit mass and is cleared; row 3 has no count and keeps its text.
    W.Set(40, 2, QStringLiteral("4"));
    W.Set(42, 3, QStringLiteral("keep"));
    Run(false, 40);
    EXPECT_EQ(W.Text(42, 1), QStringLiteral("75"));
    EXPECT_EQ(W.Text(42, 2), QString());  // no unit mass: cleared
    EXPECT_EQ(W.Text(42, 3), QStringLiteral("keep"));
    // A count of 0 is treated as a cleared one: the result becomes 0 times 25 in this run, and the
    // next run no longer touches it.
    W.Set(40, 1, QStringLiteral("0"));
    Run(false, 40);
    EXPECT_EQ(W.Text(42, 1), QStringLiteral("0"));  // a cleared count recomputes once
    W.Set(42, 1, QStringLiteral("mine"));
    EXPECT_FALSE(Run(false, 40));
    EXPECT_EQ(W.Text(42, 1), QStringLiteral("mine"));
}

TEST_F(AutoEdit, ExpressionsComposeTextsAndKeepStoredPercentsAsText)
{
    auto* g = Add<TRvDokGeneratorWyrazen>({10});
    // The single-field iterator on 50:1 gives exactly one step, so the text is composed once.
    Walk(*g, 50, QStringLiteral("TRvDokIteratorPola"));
    static_cast<TRvDokIteratorPola*>(g->Wartosci()->Iterator())->SetIndeks(1);
    Result(g->Wynik(), 50);
    // Together with the failing conditions below, this is the setting under which the old text is
    // replaced by a blank.
    g->Wynik()->SetCzyscPole(true);
    TRvDokGeneratorWyrazenItem* a = g->Wyrazenie()->Add();
    Result(a->Pole(), 10, 1);
    a->SetWyrazenie(QStringLiteral("masa %s kg"));
    a->SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    Result(static_cast<TRvDokProcesWarunekPoleZawieraDane*>(a->Warunek())->Pole(), 10, 1);
    TRvDokGeneratorWyrazenItem* b = g->Wyrazenie()->Add();
    Result(b->Pole(), 10, 2);
    b->Pole()->SetTypWartosci(ptwCurrency);
    b->Pole()->SetFormat(QStringLiteral("0.00"));
    // Only %s takes the value; %d and %n must come out unchanged and must not be read as format
    // codes.
    b->SetWyrazenie(QStringLiteral("%d%n=%s"));
    b->SetWarunekClassName(QStringLiteral("TRvDokProcesWarunekPoleZawieraDane"));
    Result(static_cast<TRvDokProcesWarunekPoleZawieraDane*>(b->Warunek())->Pole(), 10, 2);
    W.Set(10, 1, QStringLiteral("12"));
    W.Set(10, 2, QStringLiteral("1,5"));
    Run(false, 10);
    // The two parts are joined by a space, and the 0.00 format has turned 1,5 into 1,50.
    EXPECT_EQ(W.Text(50, 1), QStringLiteral("masa 12 kg %d%n=1,50"));
    W.Set(10, 1, QString());
    W.Set(10, 2, QString());
    Run(false, 10);
    EXPECT_EQ(W.Text(50, 1), QString());  // every condition failed: cleared
}

TEST(Expressions, UnknownValueKindIsReported)
{
    TTestWorkbook w(Groups({Group(10, 1, 4)}));
    TRvDokProcesPoleWyrazenie p;
    p.SetId(10);
    p.SetIndeks(1);
    // The cast forces a kind the conversion has no branch for, which must end in an error and not
    // in an empty text.
    p.SetTypWartosci(static_cast<TRvDokPoleTypWartosci>(7));
    try {
        p.GetAsString(w.Doc(), 0);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieobsługiwany typ wartości."));
    }
}

TEST(AutoEditNode, FoundOnlyWhenTheNodeHoldsAProcess)
{
    const QString path = RvFormatS(RV_DOK_EDYCJA_AUTO_PATH, QStringLiteral("TESTA"));
    EXPECT_EQ(RvDocEditAutoProcessFind(path), nullptr);
    {
        // A repository node can hold an object that is not a process, and the search must answer
        // null for it. The block ends this entry before the real tree takes the same path.
        TRvDokProcesPole notAProcess;
        TRvRepoPath stored(path, &notAProcess);
        EXPECT_EQ(RvDocEditAutoProcessFind(path), nullptr);
    }
    TRvDokEdycjaAuto tree;
    tree.SetDokumentId(QStringLiteral("TESTA"));
    tree.Elementy()->Add()->SetProcesClassName(QStringLiteral("TRvDokSumatorInt"));
    TRvRepoPath stored(path, &tree);
    IPtr<IDocumentAutoEditProcess> p = RvDocEditAutoProcessFind(path);
    ASSERT_NE(p, nullptr);
    // A process that was just found has no current field; its user has to set one before running
    // it.
    EXPECT_EQ(p->GetDocCurrField(), nullptr);
    IPtr<IDocumentProcessOptions> options;
    // The custom data already offers the options interface, so nothing has to be supplied for it.
    EXPECT_TRUE(Supports<IDocumentProcessOptions>(p->GetCustomData(), &options));
}
