// Small processes of the repository's configuration: a message that stops a
// process group, a field set to a value, the UTI annex net mass of a wagon.
#include "RvProcessTestEnv.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/processes/uRvDocProcesyMale.h"

namespace {

// The R27 "number the lists" option as a condition the test switches.
class ConditionSwitch {
public:
    // The parameters are global state. The destructor resets them while P still exists, so a later
    // test cannot reach a destroyed object.
    ConditionSwitch() { SetRvParametryProgramu(&P); }
    ~ConditionSwitch() { SetRvParametryProgramu(nullptr); }
    // Writes the whole options word, so switching this option on or off also clears its other
    // bits.
    void Set(bool on) { P.Widok<TWidokR274>(bdWidokR274).SetU16(TWidokR274::OpcjeOgolne, on ? 1 : 0); }
    TRvDokR27OpcjeNumerujWykazy Warunek;
    TParametryProgramu P;
};

}  // namespace

TEST(StopWithMessage, TheMessageIsRaisedOnlyWhileTheConditionHolds)
{
    TTestWorkbook wb(Group(1, 1, 5));
    TRvProcesGenerujWyjatek p;
    static_cast<TRvGeneratorWyjatkuKomunikat*>(p.Wyjatek())->SetKomunikat(QStringLiteral("Brak numeru wagonu."));
    p.SetCustomData(wb.Data);
    // No condition has been set yet, and a process without one raises its message.
    try {
        p.Execute();
        FAIL() << "no message";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak numeru wagonu."));
    }
    ConditionSwitch c;
    p.SetWarunek(&c.Warunek);
    // The condition reads the global parameters at each run, so switching them is enough and it
    // need not be assigned again.
    c.Set(false);
    EXPECT_NO_THROW(p.Execute());
    c.Set(true);
    EXPECT_THROW(p.Execute(), HbException);
    // a copy keeps the message
    TRvProcesGenerujWyjatek copy;
    copy.Assign(&p);
    EXPECT_EQ(static_cast<TRvGeneratorWyjatkuKomunikat*>(copy.Wyjatek())->Komunikat(), QStringLiteral("Brak numeru wagonu."));
}

TEST(SetFieldValue, TheValueIsWrittenAsTextUnlessTheConditionSaysNo)
{
    TTestWorkbook wb(Group(1, 2, 5));
    TRvDokUstawDanePola p;
    p.Pole()->SetId(1);
    p.Pole()->SetIndeks(2);
    p.SetWartosc(Variant(42));
    ConditionSwitch c;
    p.SetWarunek(&c.Warunek);
    // The data here is a single document, not the documents list. The inner cast picks the
    // interface through which the common base is reached.
    IPtr<IInterface> doc(static_cast<IInterface*>(static_cast<IDocumentData*>(&wb.Doc())));
    p.SetCustomData(doc);
    c.Set(false);
    p.Execute();
    EXPECT_EQ(wb.Text(1, 2), QString());
    c.Set(true);
    p.Execute();
    EXPECT_EQ(wb.Text(1, 2), QStringLiteral("42"));
    // The neighbouring field stays blank, so only the addressed number was written.
    EXPECT_EQ(wb.Text(1, 1), QString());
    // a copy keeps the field, the value and the condition
    TRvDokUstawDanePola copy;
    copy.Assign(&p);
    EXPECT_EQ(copy.Pole()->Indeks(), 2);
    EXPECT_EQ(copy.Wartosc().ToString(), QStringLiteral("42"));
    EXPECT_NE(dynamic_cast<TRvDokR27OpcjeNumerujWykazy*>(copy.Warunek()), nullptr);
}

TEST(UtiNetMass, AWagonSumsItsFourGoodsLinesAndAMissingLineIsAnError)
{
    TTestWorkbook wb(Group(1135, 8, 6));
    // Field nr holds nr times 100, which makes each sum show which four fields went into it.
    for (int nr = 1; nr <= 8; ++nr)
        wb.Set(1135, nr, QString::number(nr * 100));
    IPtr<TRvDokIteratorPolInfo> it(new TRvDokIteratorPolInfo);
    it->SetDane(&wb.Doc());
    TRvDokLPZalUTIMasaNettoTowaru m;
    it->SetIndeks(2);
    // Wagon n takes fields 4n-3 to 4n: wagon 2 reads 5 to 8 and gives 2600, wagon 1 reads 1 to 4
    // and gives 1000.
    EXPECT_EQ(m.Odczytaj(it.get()).ToInt(), 500 + 600 + 700 + 800);
    it->SetIndeks(1);
    EXPECT_EQ(m.Odczytaj(it.get()).ToInt(), 1000);
    // Wagon 3 would start at field 9 of a group of eight, and the first absent field is the one
    // named in the error.
    it->SetIndeks(3);
    try {
        m.Odczytaj(it.get());
        FAIL() << "no error";
    } catch (const EFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 1135, nr w grupie: 9"));
    }
}
