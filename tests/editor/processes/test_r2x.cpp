// The running R2X number (advanced from the number written in a document,
// kept in the object repository, offered to macros) and the R27 print
// options as process conditions.
#include "RvProcessTestEnv.h"

#include "editor/model/RvAppDoubles.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/processes/uRvDokR2X.h"
#include "platform/di/Container.h"

namespace {

// Puts a counter into the shared object repository for each test and takes it out afterwards.
// Counter is declared before Path because Path is given its address, so Counter is also destroyed
// after Path.
class R2XNumber : public ::testing::Test {
protected:
    void SetUp() override
    {
        // None of the expected next numbers below is 5, so a first case that stored nothing cannot
        // pass by chance.
        Counter.SetNumer(5);
        Path = std::make_unique<TRvRepoPath>(RvR2XNumerNastepnyPath, &Counter);
    }
    void TearDown() override
    {
        Path.reset();
        TRvModelEnvironment::Repo()->DeleteElement(RvR2XNumerNastepnyPath);
    }
    // Looks the counter up by its path instead of reading Counter, so the tests see what the
    // repository holds. A missing object or one of another class gives -1.
    int Stored()
    {
        auto* n = dynamic_cast<TRvDokR2XNastepnyNumer*>(TRvModelEnvironment::Repo()->FindObject(RvR2XNumerNastepnyPath));
        return n ? n->Numer() : -1;
    }
    TRvDokR2XNastepnyNumer Counter;
    std::unique_ptr<TRvRepoPath> Path;
};

}  // namespace

TEST(R2XDigits, OnlyTheTrailingDigitsOfTheTrimmedTextCount)
{
    // Leading zeros survive, and blanks and tabs at the ends do not count. "12A" gives nothing
    // because the digits must reach the end of the text.
    const struct {
        const char* text;
        const char* digits;
    } cases[] = {
        {"  00157\t", "00157"}, {"R2X/12/0042", "0042"}, {"157", "157"}, {"ABC", ""}, {"12A", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RvR2XKoncoweCyfry(QString::fromLatin1(c.text)), QString::fromLatin1(c.digits)) << c.text;
}

TEST_F(R2XNumber, TheNumberWrittenInTheDocumentGivesTheNextOneAndItIsStored)
{
    const struct {
        const char* text;
        int next;
    } cases[] = {{"  00157\t", 158}, {"ABC", 1}, {"R/9", 10}};
    // The cases share one stored counter: 158 is still there when "ABC" runs, yet the result is 1
    // and not 159. The next number therefore comes from the document alone, with no digits
    // counting as 0.
    for (const auto& c : cases) {
        TTestWorkbook wb(Group(1, 1, 12));
        wb.Set(1, 1, QString::fromLatin1(c.text));
        TRvDokR2XZapiszNastepnyNumer p;
        p.Pole()->SetId(1);
        p.Pole()->SetIndeks(1);
        p.SetCustomData(wb.Data);
        p.Execute();
        EXPECT_EQ(Stored(), c.next) << c.text;
    }
}

TEST_F(R2XNumber, TheMacroValueIsTheCounterFormattedOrAMarkWithoutOne)
{
    // The number is set both here and on the object found by path, so the test holds whether or
    // not the two are the same object.
    Counter.SetNumer(158);
    TRvDokR2XNastepnyNumer* stored =
        dynamic_cast<TRvDokR2XNastepnyNumer*>(TRvModelEnvironment::Repo()->FindObject(RvR2XNumerNastepnyPath));
    ASSERT_TRUE(stored);
    stored->SetNumer(158);
    TRvMacroValueR2XNumer m;
    EXPECT_EQ(m.PrepareValue(), QStringLiteral("158"));
    m.SetFormat(QStringLiteral("000000"));
    EXPECT_EQ(m.PrepareValue(), QStringLiteral("000158"));
    TRvMacroValueR2XNumer copy;
    copy.Assign(&m);
    EXPECT_EQ(copy.Format(), QStringLiteral("000000"));
    // TearDown repeats these two steps, so they must work on an empty Path and on an element
    // already gone.
    Path.reset();
    TRvModelEnvironment::Repo()->DeleteElement(RvR2XNumerNastepnyPath);
    EXPECT_EQ(m.PrepareValue(), QStringLiteral("_NR_"));
    // the advance then fails with the resolver's message
    TTestWorkbook wb(Group(1, 1, 12));
    TRvDokR2XZapiszNastepnyNumer p;
    p.Pole()->SetId(1);
    p.Pole()->SetIndeks(1);
    p.SetCustomData(wb.Data);
    try {
        p.Execute();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W repozytorium obiektów nie znaleziono obiektu dla ścieżki: ") +
                                   RvR2XNumerNastepnyPath);
    }
}

TEST(R27Conditions, TheOptionsBitsAnswerTheirConditions)
{
    TParametryProgramu p;
    // The conditions take no parameters object, so it is handed over through this global pointer.
    // It points to a local and has to be cleared before the test returns.
    SetRvParametryProgramu(&p);
    TRvDokR27WagonyLiczDlugosci dlugosci;
    TRvDokR27OpcjeNumerujWykazy numeruj;
    TRvDokR27OpcjeSygnaturaPKP sygnatura;
    // Bit 1 drives numeruj, bit 2 dlugosci and bit 8 sygnatura; 11 = 8 + 2 + 1 turns on all three.
    const struct {
        uint16_t bits;
        bool dlugosci, numeruj, sygnatura;
    } cases[] = {{0, false, false, false}, {1, false, true, false}, {2, true, false, false}, {8, false, false, true},
                 {11, true, true, true}};
    // The three conditions are built once and outlive every change of the bits, so Check must read
    // the current value at each call.
    for (const auto& c : cases) {
        p.Widok<TWidokR274>(bdWidokR274).SetU16(TWidokR274::OpcjeOgolne, c.bits);
        EXPECT_EQ(dlugosci.Check(1), c.dlugosci) << c.bits;
        EXPECT_EQ(numeruj.Check(1), c.numeruj) << c.bits;
        EXPECT_EQ(sygnatura.Check(1), c.sygnatura) << c.bits;
    }
    SetRvParametryProgramu(nullptr);
}

TEST(R27Conditions, TheMaximumWagonsHoldsFromLine32OnMatrixSheetsOnlyAndNeverOnGraphicalOnes)
{
    // kept for the binary's life: later tests may resolve it too (no sheet kinds then)
    static IPtr<TTestParametryDruku> druk(new TTestParametryDruku);
    // The lambda reaches druk without a capture because it is static, and each resolve shares that
    // one object.
    GlobalContainer().RegisterFactory<IRvParametryDruku>([] { return IPtr<IRvParametryDruku>(druk.get()); });
    TTestWorkbook wb(Group(3, 40, 5));
    for (TRodzajWydruku arkusz : {raPKP, raGraphic}) {
        // The sheet kind is set before Prepare, and each pass uses a new condition closed by
        // UnPrepare, so nothing carries over from the matrix sheet to the graphical one.
        druk->Arkusze[QStringLiteral("R27")] = arkusz;
        TRvDokR27OpcjeMaksymalnaIloscWagonow w;
        w.Prepare(wb.Data);
        for (int line = 1; line <= 40; ++line)
            EXPECT_EQ(w.Check(wb.Index(3, line)), arkusz != raGraphic && line >= 32) << int(arkusz) << " " << line;
        w.UnPrepare();
    }
    druk->Arkusze.clear();
}
