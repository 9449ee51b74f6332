// The conversions of old form versions: the SMGS goods, charges and
// loaded-by rules over small layouts of the old and new notes, the LP annex
// recognition item and the SMGS 2015 start-up question behind its clock.

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/forms/uRvDocPKPCargoLPOptions.h"
#include "editor/printing/forms/uRvDocSMGS2015Converter.h"
#include "editor/printing/forms/uRvDocSMGS2015StartUpCreators.h"
#include "platform/di/Container.h"
#include "tests/editor/model/LayoutBuilder.h"
#include "textui/Views.h"

#include <gtest/gtest.h>

namespace {

// Checks the move from old forms to new ones at three points: the rules that rewrite SMGS boxes,
// the item that renames an old LP annex, and the question asked at start-up. The box tests fill an
// old layout from Stary, run one converter through Apply into a new layout, and read that with S
// or Towary. The other two tests register an options service in the global container before the
// calls that depend on it, then change the options or the clock between calls and watch the
// outcome follow.
struct TDoc {
    std::unique_ptr<TBufElemList> L;
    TRvDokDane D;
    explicit TDoc(const std::vector<TFieldSpec>& specs) : L(BuildLayout(specs))
    {
        D.SetStructInfo(L.get());
        D.SetFieldSize(L->DataBufferSize(false));
    }
    QString S(int g, int n) const
    {
        QString t = D.GetStr(g, n);
        while (t.endsWith(QChar(0)))
            t.chop(1);
        return t;
    }
    void Set(int g, int n, const QString& t) { D.SetStr(g, n, 0, t); }
};

void Group(std::vector<TFieldSpec>& r, int g, int count, int len)
{
    for (int i = 1; i <= count; ++i)
        r.push_back({g, len, 1, {}});
}

// the old note's goods, codes, container, charges and loaded-by boxes
std::vector<TFieldSpec> Stary()
{
    // Boxes 1310, 1343, 1344 and 1345 have 13 lines apiece, because the goods rule goes by line
    // number and takes a line from either 1345 or 1310.
    std::vector<TFieldSpec> r;
    Group(r, 1310, 13, 61);
    Group(r, 1313, 2, 20);
    Group(r, 1314, 8, 60);
    Group(r, 1315, 5, 30);
    Group(r, 1319, 1, 1);
    Group(r, 1343, 13, 17);
    Group(r, 1344, 13, 17);
    Group(r, 1345, 13, 40);
    Group(r, 1349, 1, 2);
    Group(r, 1358, 1, 40);
    for (int g = 1367; g <= 1371; ++g)
        Group(r, g, 1, 12);
    return r;
}

// The goods box 1345 is the one whose size a test can change: few or short lines force the rule to
// join and cut texts.
std::vector<TFieldSpec> Nowy(int goodsLines = 18, int goodsLen = 61)
{
    std::vector<TFieldSpec> r;
    Group(r, 1314, 8, 61);
    Group(r, 1315, 1, 30);
    Group(r, 1344, 15, 17);
    Group(r, 1345, goodsLines, goodsLen);
    return r;
}

void Apply(IDocumentCopy* rule, TDoc& from, TDoc& to)
{
    IPtr<IDocumentDataSource> src(new TRvDocumentDataSource(&from.D));
    rule->Copy(src.get(), to.D);
}

QString Towary(const TDoc& d)
{
    QStringList l;
    for (int i = 1; i <= d.L->GetGroupCount(1345); ++i)
        l << d.S(1345, i).trimmed();
    // Dropping the empty lines at the end keeps the expected text independent of the box's size;
    // empty lines between texts stay and show as two bars in a row.
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l.join(u'|');
}

TEST(SmgsGoods, NWagonLinesTakeTheLinesBelowThemFromBox1310)
{
    TDoc s(Stary());
    TDoc n(Nowy());
    s.Set(1349, 1, QStringLiteral("3"));
    for (int i = 1; i <= 13; ++i) {
        s.Set(1343, i, QStringLiteral("z%1").arg(i));
        s.Set(1345, i, QStringLiteral("n%1").arg(i));
        s.Set(1310, i, QStringLiteral("t%1").arg(i));
        s.Set(1344, i, QStringLiteral("o%1").arg(i));
    }
    s.Set(1358, 1, QStringLiteral("123456"));
    s.Set(1319, 1, QStringLiteral("X"));
    IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
    Apply(r.get(), s, n);
    // The goods text with its NHM and RID prefixes has exactly 61 characters, one full line of the
    // new box; the z texts start a line of their own.
    EXPECT_EQ(Towary(n), QStringLiteral("NHM: 123456 RID: X n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 t11 t12 t13|z1 z2 z3 z4 z5 z6 z7 "
                                        "z8 z9 z10"));
    EXPECT_EQ(n.S(1344, 10), QStringLiteral("o10"));
    EXPECT_EQ(n.S(1344, 11).trimmed(), QString());
}

TEST(SmgsGoods, WithoutWagonLinesAllThirteenLinesAreGoods)
{
    TDoc s(Stary());
    TDoc n(Nowy());
    for (int i = 1; i <= 13; ++i) {
        s.Set(1345, i, QStringLiteral("n%1").arg(i));
        s.Set(1310, i, QStringLiteral("t%1").arg(i));
    }
    IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
    Apply(r.get(), s, n);
    // Box 1349 is empty here, so the t texts of 1310 must not show up; with 1358 and 1319 empty
    // too, there is no prefix.
    EXPECT_EQ(Towary(n), QStringLiteral("n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 n11 n12 n13"));
}

TEST(SmgsGoods, TheContainerTakesTheLastLine)
{
    TDoc s(Stary());
    TDoc n(Nowy(3, 30));
    s.Set(1345, 1, QStringLiteral("blachy"));
    s.Set(1313, 1, QStringLiteral("20DV"));
    IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
    Apply(r.get(), s, n);
    EXPECT_EQ(Towary(n), QStringLiteral("blachy||Kontener rodzaj: 20DV"));
}

TEST(SmgsGoods, TextsThatFitOnlyJoinedAreJoinedAndTooLongOnesCutHard)
{
    {
        // A needs 2 lines and B 1 of 2: joined they take 2
        TDoc s(Stary());
        TDoc n(Nowy(2, 10));
        s.Set(1345, 1, QStringLiteral("aaaa bbbb cc"));
        s.Set(1343, 1, QStringLiteral("dd"));
        IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
        Apply(r.get(), s, n);
        EXPECT_EQ(Towary(n), QStringLiteral("aaaa bbbb|cc dd"));
    }
    {
        // not even hard cuts fit: joined without a blank, cut after line 2
        TDoc s(Stary());
        TDoc n(Nowy(2, 5));
        // Cut separately, 7 and 5 characters need 2 + 1 lines. Joined they are 12 for a room of 2
        // x 5, so the last two, kl, are lost.
        s.Set(1345, 1, QStringLiteral("abcdefg"));
        s.Set(1343, 1, QStringLiteral("hijkl"));
        IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
        Apply(r.get(), s, n);
        EXPECT_EQ(Towary(n), QStringLiteral("abcde|fghij"));
    }
}

TEST(SmgsCharges, LineSevenJoinsTheOldSevenAndEightAndLineEightTheCodes)
{
    TDoc s(Stary());
    TDoc n(Nowy());
    s.Set(1314, 1, QStringLiteral("p1"));
    s.Set(1314, 8, QStringLiteral("X"));
    s.Set(1367, 1, QStringLiteral("12"));
    s.Set(1369, 1, QStringLiteral("34"));
    n.Set(1314, 2, QStringLiteral("stale"));
    IPtr<IDocumentCopy> r(new TRvDocSMGS2015OplatyConverter);
    Apply(r.get(), s, n);
    EXPECT_EQ(n.S(1314, 1).trimmed(), QStringLiteral("p1"));
    EXPECT_EQ(n.S(1314, 2).trimmed(), QString());
    EXPECT_EQ(RvTrimRight(n.S(1314, 7)), QStringLiteral(" X"));
    EXPECT_EQ(n.S(1314, 8).trimmed(), QStringLiteral("12 34"));  // "12  34 " in one pass
}

TEST(SmgsLoadedBy, TheMarksBecomeTheirText)
{
    // With both marks set the sender's text wins; with neither, the destination keeps what it had.
    struct {
        const char *kolej, *nadawca, *expected;
    } cases[] = {{"X", "", "kolej/железная дорога"}, {"", "X", "nadawca/отправитель"}, {"X", "X", "nadawca/отправитель"},
                 {"", "", "as before"}};
    for (const auto& c : cases) {
        TDoc s(Stary());
        TDoc n(Nowy());
        s.Set(1315, 4, QString::fromUtf8(c.kolej));
        s.Set(1315, 5, QString::fromUtf8(c.nadawca));
        n.Set(1315, 1, QStringLiteral("as before"));
        IPtr<IDocumentCopy> r(new TRvDocSMGS2015ZaladowanoConverter);
        Apply(r.get(), s, n);
        EXPECT_EQ(n.S(1315, 1).trimmed(), QString::fromUtf8(c.expected)) << c.kolej << "/" << c.nadawca;
    }
}

TEST(SmgsGoods, ANewLayoutWithoutTheGoodsBoxRaisesTheFieldError)
{
    TDoc s(Stary());
    TDoc n({{1314, 5, 1, {}}});
    s.Set(1345, 1, QStringLiteral("x"));
    IPtr<IDocumentCopy> r(new TRvDocSMGS2015TowaryConverter);
    try {
        Apply(r.get(), s, n);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 1345, nr w grupie: 1"));
    }
}

class TOpcjeLP : public TInterfacedObject, public virtual IRvDocPKPCargoLPAnnex2002Options {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Wlaczona = false;
    bool GetKonwertujStary() override { return Wlaczona; }
};

TEST(LpAnnexRecognition, AnOldAnnexOpensAsThe2002OneWhileTheOptionIsOn)
{
    IPtr<TOpcjeLP> opcje(new TOpcjeLP);
    TParametryProgramu p;
    EXPECT_FALSE(TRvDocPKPCargoLPAnnex2002Options(&p).GetKonwertujStary());
    TRvDocPKPCargoLPAnnex2002RecognizeItem item;
    // the options service is what the program registers over its parameters
    GlobalContainer().RegisterFactory<IRvDocPKPCargoLPAnnex2002Options>(
        [opcje] { return IPtr<IRvDocPKPCargoLPAnnex2002Options>(opcje); });
    // The loop takes its element type from the first entry, the only one that spells out
    // std::tuple. An id already converted passes unchanged, and lp_zal shows that the comparison
    // minds case.
    for (auto [wlaczona, id, expected] : {std::tuple{false, "LP_ZAL", "LP_ZAL"}, {true, "LP_ZAL", "LP_ZAL2002"},
                                          {true, "LP_ZAL2002", "LP_ZAL2002"}, {true, "lp_zal", "lp_zal"}}) {
        // The registered factory hands out this same object, so the change reaches the item built
        // before the loop.
        opcje->Wlaczona = wlaczona;
        TDocumentRecognizeInfo info(QString::fromLatin1(id), nullptr, false, nullptr, true);
        item.DocumentIdPrepare(info);
        EXPECT_EQ(info.DokumentId(), QString::fromLatin1(expected)) << wlaczona << id;
    }
}

// Only the switch under test reads the real parameters, anew at each call, so a change made by the
// start-up code is seen at once; the other getters return fixed values. P is not owned and must
// outlive the object.
class TOpcjeSMGS : public TInterfacedObject, public virtual IRvDocSMGS2015Options {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TOpcjeSMGS(TParametryProgramu* p) : P(p) {}
    TParametryProgramu* P;
    bool GetFormatujNrWagonow() override { return false; }
    uint16_t GetFormularz() override { return 0; }
    bool GetObliczajSumyTowarow() override { return false; }
    bool GetOdczytujZSMGS() override { return TRvDocSMGS2015Options(P->Blok(bdWidokSMGS2015)).GetOdczytujZSMGS(); }
    QString GetPrzewoznikDomyslny() override { return QString(); }
};

TEST(Smgs2015StartUp, AskedFromTheSwitchDateAtEveryStartUntilTheOptionIsOn)
{
    TParametryProgramu p;
    // parameters of an older installation: the option is off
    p.Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Konwertuj, 0);
    GlobalContainer().RegisterFactory<IRvDocSMGS2015Options>([&p] { return IPtr<IRvDocSMGS2015Options>(new TOpcjeSMGS(&p)); });
    QStringList pytania;
    uint32_t odpowiedz = tv::cmNo;
    // One second before the switch, which falls at 21:00 local time on 30 June, three hours before
    // 1 July begins.
    QDateTime teraz = QDateTime(QDate(2015, 6, 30), QTime(20, 59, 59), Qt::LocalTime);
    // Each call makes a new creator, as a new program start would, so a remembered answer has to
    // live in p. The clock and the answer are captured by reference, and later changes of teraz
    // and odpowiedz take effect.
    const auto start = [&] {
        IPtr<IRvAppSMGS2015ConverterConfigCreator> c(new TRvAppSMGS2015ConfigConverterFactory(
            &p, [&] { return teraz; },
            [&](const QString& t) {
                pytania << t;
                return odpowiedz;
            }));
        c->Execute();
    };
    start();
    EXPECT_TRUE(pytania.isEmpty());
    teraz = teraz.addSecs(1);
    start();
    start();  // No is not remembered
    ASSERT_EQ(pytania.size(), 2);
    EXPECT_EQ(pytania[0], QStringLiteral("Od 1 lipca 2015 r. obowiązują nowe wzory dokumentów SMGS.\rWłączyć konwersję "
                                         "starych listów i załączników SMGS do nowego formatu?"));
    EXPECT_FALSE(TOpcjeSMGS(&p).GetOdczytujZSMGS());
    odpowiedz = tv::cmYes;
    // Yes switches the option on and saves the parameters; without the
    // program's profile here the save's error passes on (rv's own save is
    // driven in its tmux test)
    EXPECT_THROW(start(), Exception);
    // The option is on although start threw, so it was set before the save failed.
    EXPECT_TRUE(TOpcjeSMGS(&p).GetOdczytujZSMGS());
    pytania.clear();
    // The date is still past the switch; the option alone now keeps the question away.
    start();
    EXPECT_TRUE(pytania.isEmpty());
}

}  // namespace
