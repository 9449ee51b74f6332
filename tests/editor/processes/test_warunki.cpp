/*
 * Tries process conditions on a small workbook of text fields. A typical test points a condition
 * at a field with Pole(), gives it the workbook's data with Prepare and reads the answer of
 * Check(0). Check looks at the field's text at the time of the call, so one prepared condition can
 * be asked again after w.Set. Later tests join conditions into a group, feed one from an interface
 * container in place of the workbook, and send a group through XML and back.
 */
#include "RvProcessTestEnv.h"
#include "framework/HbXMLSerializerOXml.h"

namespace {

// Group 10: three fields of 20.
std::vector<TFieldSpec> Layout()
{
    return Group(10, 3, 20);
}

// The item creates its condition from the class name, so the name has to be set before Warunek()
// is asked, and the cast holds only for that class. The item keeps the condition; the caller must
// not delete it.
template <class T>
T* FieldCondition(TRvDokProcesWarunekItem* AItem, int ANumer)
{
    AItem->SetWarunekClassName(T::StaticClass()->Name());
    auto* c = static_cast<T*>(AItem->Warunek());
    c->Pole()->SetId(10);
    c->Pole()->SetIndeks(ANumer);
    return c;
}

}  // namespace

TEST(Conditions, WagonNumber)
{
    TTestWorkbook w(Layout());
    TRvDokProcesWarunekNumerWagonu c;
    c.Pole()->SetId(10);
    c.Pole()->SetIndeks(1);
    c.Prepare(w.Data);
    // Blanks and the dash are passed over: 2+2+1+3+3+1 gives twelve digits.
    w.Set(10, 1, QStringLiteral("31 51 4 567 890-1"));
    EXPECT_TRUE(c.Check(0));
    w.Set(10, 1, QStringLiteral("          "));
    EXPECT_FALSE(c.Check(0));
    c.SetNegatyw(true);
    EXPECT_TRUE(c.Check(0));
    // only the first twelve digits count
    c.SetNegatyw(false);
    c.SetMinDigitsCount(13);
    // Fourteen digits are typed, but the count stops at 12, which is below the minimum of 13.
    w.Set(10, 1, QStringLiteral("12345678901234"));
    EXPECT_FALSE(c.Check(0));
}

struct CompareCase {
    QString Text;
    TRvWarunekOperator Op;
    Currency Wartosc;
    bool Expected;
};

class CurrencyCompare : public ::testing::TestWithParam<CompareCase> {};

// The field is the left operand and Wartosc the right: "1,5" with woWiekszy asks whether 1.5 > 1.
// The comma is the decimal sign.
TEST_P(CurrencyCompare, ValueOnTheLeft)
{
    TTestWorkbook w(Layout());
    TRvDokProcesWarunekWartoscPolaCurr c;
    c.Pole()->SetId(10);
    c.Pole()->SetIndeks(2);
    c.SetWarunek(GetParam().Op);
    c.SetWartosc(GetParam().Wartosc);
    w.Set(10, 2, GetParam().Text);
    c.Prepare(w.Data);
    EXPECT_EQ(c.Check(0), GetParam().Expected);
}

// 1,0001 differs from 1 in the fourth decimal place, the last one Currency holds, so this case
// shows that the text is not rounded before the comparison.
INSTANTIATE_TEST_SUITE_P(Cases, CurrencyCompare,
                         ::testing::Values(CompareCase{QString(), woMniejszyRowny, Currency(), true},  // empty reads 0
                                           CompareCase{QStringLiteral("1,5"), woWiekszy, Currency(1), true},
                                           CompareCase{QStringLiteral("1,5"), woMniejszy, Currency(1), false},
                                           CompareCase{QStringLiteral("1,0001"), woRozny, Currency(1), true},
                                           CompareCase{QStringLiteral("2"), woRowny, Currency(2), true},
                                           CompareCase{QStringLiteral("2"), woWiekszyRowny, Currency(3), false}));

TEST(Conditions, IntegerAndCheckBox)
{
    TTestWorkbook w(Layout());
    TRvDokProcesWarunekWartoscPolaInt i;
    i.Pole()->SetId(10);
    i.Pole()->SetIndeks(1);
    i.SetWarunek(woWiekszy);
    i.SetWartosc(-1);
    i.Prepare(w.Data);
    EXPECT_TRUE(i.Check(0));  // empty is 0 > -1
    w.Set(10, 1, QStringLiteral("-5"));
    EXPECT_FALSE(i.Check(0));
    TRvDokProcesWarunekCheckBox b;
    b.Pole()->SetId(10);
    b.Pole()->SetIndeks(1);
    b.Prepare(w.Data);
    EXPECT_FALSE(b.Check(0));
    w.Set(10, 1, QStringLiteral("1"));
    EXPECT_TRUE(b.Check(0));
}

TEST(Conditions, GroupsCombineActiveItems)
{
    TTestWorkbook w(Layout());
    w.Set(10, 1, QStringLiteral("x"));
    TRvDokProcesWarunekGrupa g;
    // The group is prepared while it has no items; those added further down answer from the same
    // workbook without a second Prepare.
    g.Prepare(w.Data);
    EXPECT_TRUE(g.Check(0));  // empty AND
    g.SetWarunkiOperator(woOR);
    EXPECT_FALSE(g.Check(0));  // empty OR
    TRvDokProcesWarunekItem* bare = g.Warunki()->Add();
    EXPECT_FALSE(g.Check(0));  // an active item without a condition fails
    // An inactive item stays in the list at index 0, so the two field conditions get 1 and 2, but
    // it no longer counts in the result.
    bare->SetAktywny(false);
    FieldCondition<TRvDokProcesWarunekPoleZawieraDane>(g.Warunki()->Add(), 2);  // false
    FieldCondition<TRvDokProcesWarunekPoleZawieraDane>(g.Warunki()->Add(), 1);  // true
    EXPECT_TRUE(g.Check(0));
    g.SetWarunkiOperator(woAND);
    EXPECT_FALSE(g.Check(0));
    // Item 1 is the condition on the empty field 2; with it off, the AND is left with the true
    // one.
    g.Warunki()->GetItems(1)->SetAktywny(false);
    EXPECT_TRUE(g.Check(0));
    bare->SetAktywny(true);
    EXPECT_FALSE(g.Check(0));
}

TEST(Conditions, AutoEditModeFollowsTheForceFlag)
{
    TTestWorkbook w(Layout());
    TRvDokProcesWarunekAutoEdycjaTryb c;
    c.SetTrybWymagany(twWymuszony);
    EXPECT_FALSE(c.Check(0));  // no options
    c.Prepare(w.Data);
    EXPECT_FALSE(c.Check(0));
    // Force is raised after Prepare, so the condition reads the options when it is checked and
    // holds no copy of the flag.
    w.Options->SetForce(true);
    EXPECT_TRUE(c.Check(0));
    c.SetTrybWymagany(twUzytkownika);
    EXPECT_FALSE(c.Check(0));
    c.UnPrepare();
    EXPECT_FALSE(c.Check(0));
}

TEST(Conditions, ValuesListNeedsItsData)
{
    TRvDokProcesWarunekListaWartosci c;
    c.SetWartosc(QStringLiteral("ab"));
    IPtr<IHbInterfaceContainer> box(new THbInterfaceContainer);
    IPtr<IInterface> data(static_cast<IInterface*>(box.get()));
    try {
        c.Prepare(data);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Interfejs nie obsługuje interfejsu: "))) << e.Message().toStdString();
    }
    auto* values = new TValuesListData;
    values->Values().Add(QStringLiteral("AB"));
    // The container now offers IValuesList, which the first Prepare lacked. The object goes in
    // through that base, and IPtr takes over the raw pointer.
    box->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IValuesList*>(values))));
    c.Prepare(data);
    // "ab" is found as "AB", so case makes no difference; lwrPozaLista below turns the same match
    // into false.
    EXPECT_TRUE(c.Check(0));
    c.SetRodzaj(lwrPozaLista);
    EXPECT_FALSE(c.Check(0));
}

TEST(Conditions, StoredGroupReadsBackWithItsItems)
{
    TRvDokProcesWarunekGrupa g;
    g.SetWarunkiOperator(woOR);
    auto* c = FieldCondition<TRvDokProcesWarunekNumerWagonu>(g.Warunki()->Add(), 2);
    c->SetMinDigitsCount(5);
    g.Warunki()->GetItems(0)->SetNazwa(QStringLiteral("numer"));
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(&g);
    EXPECT_FALSE(xml.contains(QLatin1String("Negatyw"))) << xml.toStdString();  // defaults are not stored
    TRvDokProcesWarunekGrupa back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, xml);
    ASSERT_EQ(back.Warunki()->Count(), 1);
    EXPECT_EQ(back.WarunkiOperator(), woOR);
    EXPECT_EQ(back.Warunki()->GetItems(0)->DisplayName(), QStringLiteral("numer"));
    auto* bc = dynamic_cast<TRvDokProcesWarunekNumerWagonu*>(back.Warunki()->GetItems(0)->Warunek());
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->MinDigitsCount(), 5);
    EXPECT_EQ(bc->Pole()->Indeks(), 2);
    // a stored class of another line creates nothing
    QString wrong = xml;
    // The name is swapped where it is the whole text of an element, hence the > and < around it.
    // Reading has to throw rather than leave an item without its condition.
    wrong.replace(QLatin1String(">TRvDokProcesWarunekNumerWagonu<"), QLatin1String(">TRvDokSumatorInt<"));
    TRvDokProcesWarunekGrupa refused;
    EXPECT_THROW(THbXMLSerializerCore::ObjectDeserializeFromString(&refused, wrong), Exception);
}
