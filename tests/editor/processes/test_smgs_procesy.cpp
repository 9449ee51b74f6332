// The SMGS note's accessory-mass calculator and its amounts-in-words
// conditions, run as the automatic edit runs them.

#include "RvProcessTestEnv.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/processes/uRvDocSMGSProcesy.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"

namespace {

// Options whose word the test sets directly; bit n of Slowo answers GetOpcja(n).
class TTestSMGSOpcje : public TInterfacedObject, public virtual IRvDocSMGSOptions {
    HB_CLASS(TTestSMGSOpcje, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool GetOpcja(int ABit) override { return (Slowo >> ABit) & 1; }
    int GetToolsValue() override { return 0; }
    uint16_t Slowo = 0;
};

// 40: the count; 42: the result; 1312: the marks (three), 1313: the
// containers (two).
std::vector<TFieldSpec> Layout(bool AWithContainers = true)
{
    return AWithContainers ? Groups({Group(40, 1, 6), Group(42, 1, 8), Group(1312, 3, 6), Group(1313, 2, 20)})
                           : Groups({Group(40, 1, 6), Group(42, 1, 8), Group(1312, 3, 6)});
}

class SmgsProcesses : public ::testing::Test {
protected:
    // The calculator is created from its class name in Tree, so its types must be registered
    // before a test builds the edit.
    void SetUp() override { RegisterRvDocSMGSProcesyTypes(); }
    void TearDown() override { UnregisterRvDocSMGSProcesyTypes(); }
    // The calculator in an automatic edit over the workbook: count in 40,
    // result in 42.
    IPtr<IDocumentAutoEditProcess> Tree(TTestWorkbook& W)
    {
        // The plain pointer is kept only to configure the edit; the decorator holds the owning
        // reference. The result refers to the workbook's navigator and current field, so the
        // workbook must outlive it.
        auto* tree = new TRvDokEdycjaAuto;
        IPtr<IDocumentAutoEditProcess> p(new TRvDocEditAutoProcessDecorator(IPtr<IHbProcess>(tree)));
        IPtr<IDocumentsListProcessData> data;
        EXPECT_TRUE(Supports<IDocumentsListProcessData>(p->GetCustomData(), &data));
        data->SetNavigator(&W.Navigator);
        p->SetDocCurrField(&W.Current);
        TRvDokProcesyGrupaItem* i = tree->Elementy()->Add();
        // Setting the class name creates the process of that class, which is why Proces() can be
        // cast on the next line.
        i->SetProcesClassName(QStringLiteral("TRvSMGSKalkulatorMasPrzyborow"));
        auto* k = static_cast<TRvSMGSKalkulatorMasPrzyborow*>(i->Proces());
        k->PolaAktywne()->Add()->SetId(40);
        k->Wartosci()->SetId(40);
        k->Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
        // Index 0 taken as an offset means the same position as the current field, so result and
        // operand stay in the row being edited.
        for (TRvDokProcesPole* f : {static_cast<TRvDokProcesPole*>(k->Wynik()), k->Operand()}) {
            f->SetIndeks(0);
            f->SetIndeksTyp(dfikOffset);
        }
        k->Wynik()->SetId(42);
        k->Operand()->SetId(40);
        // The current field is 40, which is also the calculator's active field; the automatic edit
        // runs the calculator for it.
        W.Current.FieldId = 40;
        return p;
    }
};

}  // namespace

TEST_F(SmgsProcesses, AccessoryMassTakesTheFirstFieldThatGivesANumber)
{
    // The fields are tried in the order of the columns, and the first one that contains a number
    // gives the unit mass. With a count of 3, "25" gives 75; "x" and an empty mark are passed
    // over, and "kontener 20 kg" gives 3 * 20 = 60.
    const struct {
        const char* Znaki2;
        const char* Znaki3;
        const char* Kontener1;
        const char* Kontener2;
        const char* Wynik;
    } cases[] = {
        {"25", "10", "5", "7", "75"},
        {"", "10", "5", "7", "30"},
        {"x", "", "kontener 20 kg", "7", "60"},
        {"", "", "", "zbiornik nr 7", "21"},
        {"", "", "bez masy", "", ""},  // no number: the result is cleared
        {"0", "10", "", "", ""},       // 0 is a value: the unit 0 clears too
    };
    TTestWorkbook W(Layout());
    IPtr<IDocumentAutoEditProcess> p = Tree(W);
    for (const auto& c : cases) {
        W.Set(40, 1, QStringLiteral("3"));
        // An old result is put in before each case, so that a cleared field can be told from one
        // that was never written.
        W.Set(42, 1, QStringLiteral("old"));
        W.Set(1312, 2, QString::fromUtf8(c.Znaki2));
        W.Set(1312, 3, QString::fromUtf8(c.Znaki3));
        W.Set(1313, 1, QString::fromUtf8(c.Kontener1));
        W.Set(1313, 2, QString::fromUtf8(c.Kontener2));
        p->Execute(true);
        EXPECT_EQ(W.Text(42, 1), QString::fromUtf8(c.Wynik)) << c.Znaki2 << "|" << c.Znaki3 << "|" << c.Kontener1;
    }
}

TEST_F(SmgsProcesses, AccessoryMassNeedsItsFields)
{
    // The marks exist but are empty, so the search goes on to the containers, whose group this
    // layout lacks. The missing field stops the process with a message naming group and number; it
    // does not count as an empty one.
    TTestWorkbook W(Layout(false));
    IPtr<IDocumentAutoEditProcess> p = Tree(W);
    W.Set(40, 1, QStringLiteral("3"));
    try {
        p->Execute(true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Nie znaleziono pola grupa: 1313, nr w grupie: 1")))
            << e.Message().toStdString();
    }
}

TEST_F(SmgsProcesses, AmountsInWordsConditionsFollowTheOptionsWord)
{
    // The pointer is kept after the container takes its reference, so the word can be changed
    // between checks. The conditions see each new word, as the loop shows with the same two
    // objects.
    auto* opcje = new TTestSMGSOpcje;
    GlobalContainer().RegisterInstance<IRvDocSMGSOptions>(IPtr<IRvDocSMGSOptions>(opcje));
    TRvSMGSWarunekWartosciSlowne pl;
    TRvSMGSWarunekWartosciSlowneRosyjski ru;
    const struct {
        uint16_t Slowo;
        bool Pl, Ru;
    } cases[] = {{0, false, false}, {0b010, true, false}, {0b100, false, true}, {0b111, true, true}, {0b001, false, false}};
    // Bit 1 switches the Polish condition and bit 2 the Russian one, independently: 0b010 gives
    // only the first, 0b100 only the second. Bit 0 alone switches neither.
    for (const auto& c : cases) {
        opcje->Slowo = c.Slowo;
        EXPECT_EQ(pl.Check(0), c.Pl) << c.Slowo;
        EXPECT_EQ(ru.Check(7), c.Ru) << c.Slowo;
    }
    // listed with their captions
    const QStringList conditions = SelectableClassRegistry().SelectedClass().GetClassList(RV_DOK_PROCESY_WARUNKI_LIST_ID)->SelectClassList();
    EXPECT_TRUE(conditions.contains(QStringLiteral("TRvSMGSWarunekWartosciSlowne=SMGS - licz wartości słowne")));
    EXPECT_TRUE(conditions.contains(
        QStringLiteral("TRvSMGSWarunekWartosciSlowneRosyjski=SMGS - licz wartości słowne - rosyjski")));
    const QStringList processes = SelectableClassRegistry().SelectedClass().GetClassList(RV_PROCESY_LIST_ID)->SelectClassList();
    EXPECT_TRUE(processes.contains(QStringLiteral("TRvSMGSKalkulatorMasPrzyborow=SMGS - kalkulator mas przyborów")));
}
