// The LP annex for intermodal units: the blank-paper layout on every sheet
// kind, the wagon blocks left out after the last filled wagon, the spacing
// of each template line, the weighings taken into its wagon rows and the
// copy of a goods line to the chosen lines.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN21.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "editor/printing/uRvParametryDruku.h"

namespace {

using namespace tv;

class LpZalUtiTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LPZALUTI.TXT"), app + QStringLiteral("/Maski/LPZALUTI.TXT"));
        DodajRodzaj(QStringLiteral("LP_ZalUTI"), QStringLiteral("rjZalaczKon"),
                    QStringLiteral("Załącznik UTI do listu przewozowego"));
    }
    TListN21* Open()
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("LP_ZalUTI")));
        wb->SetDokumentyId(QStringLiteral("LP_ZalUTI"));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new TListN21(true, std::move(wb), s);
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        w->PytanieImportu = [this] {
            ++Pytania;
            return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst();
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    TListN21* Zal() { return static_cast<TListN21*>(Okno); }
    TWidokZalUTI Section() { return Params->Widok<TWidokZalUTI>(bdWidokZalKon); }
    void FillWagons(int n)
    {
        for (int i = 1; i <= n; ++i)
            Set(1121, i, QStringLiteral("3380455%1").arg(i, 4, 10, QLatin1Char('0')) + u'1');
        Okno->LoadDocument();
    }
    QStringList Print()
    {
        Log().clear();
        Zal()->Drukuj(rdBiezacy);
        return Take();
    }
    // Weighings of wagons 33-80-4550101-1, ...: axles "04", net mass
    // 58.5 t, load limit "2 2,5" in places 53-58, tare 21.4 t.
    static TWynikWazenia Weighings(int n)
    {
        TWynikWazenia w;
        w.Pola.set();
        for (int i = 1; i <= n; ++i) {
            QString t(60, u' ');
            const QString wagon = QStringLiteral("33-80-455%1-1").arg(100 + i, 4, 10, QLatin1Char('0'));
            t.replace(5, wagon.size(), wagon);
            t.replace(21, 6, QStringLiteral("KOD123"));
            t.replace(42, 2, QStringLiteral("04"));
            t.replace(45, 6, QStringLiteral("58.500"));
            t.replace(52, 5, QStringLiteral("2 2,5"));
            w.Wiersze.push_back({t, 21.4, QString(), QString(), QString()});
        }
        return w;
    }
    int FilledRows(int doc)
    {
        int n = 0;
        for (int i = 1; i <= Okno->GroupElemCount(1121); ++i)
            n += !Text(1121, i, doc).trimmed().isEmpty();
        return n;
    }
    int Pytania = 0;
};

TEST_F(LpZalUtiTest, EverySheetKindPrintsTheBlankPaperLayout)
{
    for (TRodzajWydruku r : {raBD, raPKP, raUser, raClean}) {
        SCOPED_TRACE(int(r));
        SetSheet(r);
        Open();
        FillWagons(1);
        const QStringList log = Print();
        EXPECT_TRUE(log.contains(QStringLiteral("' Numer wagonu  Masa wł. Ład.    Osi Numer UTI      Masa UTI NHM'")));
        EXPECT_TRUE(log.contains(QStringLiteral("' 338045500011'")));
        EXPECT_EQ(Params->GetArkusz(), r) << "the sheet in use is restored";
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpZalUtiTest, OnlyFilledLinesLeavesOutTheBlocksAfterTheLastWagon)
{
    SetSheet(raBD);
    struct Case {
        uint16_t options;
        int wagons;
        int blocks;  // unit-line groups printed
    };
    for (const Case& c : std::vector<Case>{{1, 3, 3}, {0, 3, 10}, {1, 10, 10}}) {
        SCOPED_TRACE(std::to_string(c.options) + " " + std::to_string(c.wagons));
        Section().SetU16(TWidokZalUTI::Opcje3, c.options);
        Open();
        FillWagons(c.wagons);
        const QStringList log = Print();
        EXPECT_EQ(log.count(QStringLiteral("'     4.'")), c.blocks);
        EXPECT_TRUE(log.contains(QStringLiteral("'Podpis nadawcy: ......................'"))) << "the lines after the blocks";
        Okno->Free();
        Okno = nullptr;
    }
    // no filled wagon: the document is not printed
    Section().SetU16(TWidokZalUTI::Opcje3, 1);
    Open();
    const QStringList log = Print();
    EXPECT_EQ(Messages, QStringList{RvTekst(3123)});
    EXPECT_FALSE(log.contains(QStringLiteral("'Podpis nadawcy: ......................'")));
}

TEST_F(LpZalUtiTest, TemplateLinesTakeTheSpacingOfThePattern)
{
    struct Case {
        int line, spacing;
    };
    for (const Case& c : std::vector<Case>{{1, 4}, {15, 4}, {16, 1}, {17, 2}, {18, 3}, {22, 2}, {23, 1}, {39, 4}, {66, 4},
                                           {84, 3}, {85, 4}})
        EXPECT_EQ(TListN21::OdstepLinii(c.line), c.spacing) << c.line;
    // the blank tab's spacings, else the defaults text
    Open();
    Section().SetTekst(TWidokZalUTI::Odstepy3, QStringLiteral("18"), 1);
    EXPECT_EQ(Zal()->WartoscOdstepu(2), 18);
    EXPECT_EQ(Zal()->WartoscOdstepu(1), RvTekst(10042).split(u' ')[0].toInt());
}

// Weighings fill the wagon rows (ten per document, five with "Tylko jedna
// strona załącznika" on the DezadaRira tab) without sheet numbering or net
// mass; the question of a partly filled annex appends or blanks the rows.
TEST_F(LpZalUtiTest, WeighingsFillTheWagonRowsOfEachDocument)
{
    struct Case {
        uint16_t options;  // the DezadaRira tab's
        int weighings;
        std::vector<int> rows;  // filled rows per document afterwards
    };
    for (const Case& c : std::vector<Case>{{0, 7, {7}}, {0, 12, {10, 2}}, {1, 7, {5, 2}}, {1, 5, {5}}}) {
        SCOPED_TRACE(std::to_string(c.options) + " " + std::to_string(c.weighings));
        Section().SetU16(TWidokZalUTI::Opcje1, c.options);
        SetSheet(raPKP);  // the limit is the DezadaRira tab's whatever the sheet
        Open();
        // a "31" in the box the LP annex numbers its sheets in stays as typed
        Set(1105, 1, QStringLiteral("31"));
        Okno->LoadDocument();
        Zal()->ImportWierszy(Weighings(c.weighings));
        EXPECT_EQ(Pytania, 0) << "an empty annex is not asked about";
        ASSERT_EQ(Okno->Documents()->GetCount(), int(c.rows.size()));
        for (size_t d = 0; d < c.rows.size(); ++d)
            EXPECT_EQ(FilledRows(int(d)), c.rows[d]) << "document " << d;
        EXPECT_EQ(Text(1105, 1, 0).trimmed(), QStringLiteral("31"));
        // the items of a row
        EXPECT_EQ(Text(1121, 1, 0), QStringLiteral("338045501011"));
        EXPECT_EQ(Text(1122, 1, 0), QStringLiteral("21400").rightJustified(Okno->ElemLen(1122, 1), u' '));
        EXPECT_EQ(Text(1123, 1, 0), QStringLiteral("225"));
        EXPECT_EQ(Text(1124, 1, 0), QStringLiteral("04"));
        Okno->Free();
        Okno = nullptr;
        Section().SetU16(TWidokZalUTI::Opcje1, 0);
    }
    struct Answer {
        uint32_t answer;
        int filled;
        QString row1;
    };
    for (const Answer& a : std::vector<Answer>{{cmYes, 5, QStringLiteral("338045500011")},
                                               {cmNo, 2, QStringLiteral("338045501011")},
                                               {cmCancel, 3, QStringLiteral("338045500011")}}) {
        SCOPED_TRACE(a.answer);
        Open();
        FillWagons(3);
        Pytania = 0;
        Answers = {a.answer};
        Zal()->ImportWierszy(Weighings(2));
        EXPECT_EQ(Pytania, 1);
        EXPECT_EQ(Okno->Documents()->GetCount(), 1);
        EXPECT_EQ(FilledRows(0), a.filled);
        EXPECT_EQ(Text(1121, 1, 0), a.row1);
        Okno->Free();
        Okno = nullptr;
    }
}

// "Kopiuj do wybranej linii": a goods line copied to the lines of its name
// reaches only every fourth after it (the same unit line of the following
// wagons), on the tab of the sheet in use; without it every line.
TEST_F(LpZalUtiTest, CopyToTheChosenLineReachesEveryFourthGoodsLine)
{
    struct Case {
        TRodzajWydruku sheet;
        int off;        // the options word of the sheet's tab
        uint16_t bit;
        bool everyFourth;
    };
    for (const Case& c : std::vector<Case>{{raBD, 70, 1 << 6, true},
                                           {raPKP, 252, 1 << 6, true},
                                           {raClean, 336, 1 << 1, true},
                                           {raUser, 457, 1 << 6, true},
                                           {raBD, 252, 1 << 6, false},
                                           {raClean, 336, 1 << 6, false}}) {
        SCOPED_TRACE(std::to_string(int(c.sheet)) + " " + std::to_string(c.off));
        Params->Blok(bdWidokZalKon)[size_t(c.off)] = uint8_t(c.bit);
        SetSheet(c.sheet);
        Open();
        ASSERT_EQ(Okno->GroupElemCount(1101), 40);
        int idx = 0;
        ASSERT_NE(Okno->FindElem(1101, 2, &idx), nullptr);
        TMessageRecord r;
        r.Data = QStringLiteral("Węgiel kamienny");
        r.Numer = idx;
        Okno->UpdateSameNameFields(r, cmRvSameNameLine);
        QList<int> reached;
        for (int n = 1; n <= 40; ++n)
            if (Shown(1101, n).trimmed() == r.Data)
                reached << n;
        QList<int> expected;
        for (int n = 3; n <= 40; ++n)
            if (!c.everyFourth || (n - 2) % 4 == 0)
                expected << n;
        EXPECT_EQ(reached, expected);
        // a second change counts anew
        r.Data = QStringLiteral("Koks");
        Okno->UpdateSameNameFields(r, cmRvSameNameLine);
        EXPECT_EQ(Shown(1101, 6).trimmed(), QStringLiteral("Koks"));
        EXPECT_EQ(Shown(1101, 5).trimmed() == QStringLiteral("Koks"), !c.everyFourth);
        Params->Blok(bdWidokZalKon)[size_t(c.off)] = 0;
        Okno->Free();
        Okno = nullptr;
    }
}

// The window its creator makes: a wagon line moved down one takes its four
// unit lines (fields 4n + i - 4 of group 1101) four numbers on with it.
TEST_F(LpZalUtiTest, AMovedWagonLineTakesItsFourUnitLinesWithIt)
{
    RegisterRvParametryDrukuTypes();
    TWindow* w = TRvAppFormKreatorListPolskiZalacznikUTI().CreateDoc(QStringLiteral("LP_ZalUTI"), RvFormaDokumenty);
    ASSERT_NE(w, nullptr);
    auto* form = static_cast<TPrnLN*>(w);
    auto wagon = [&](int n) { return static_cast<TTableInputLine*>(TRvAppFormKreator::FieldView(form, 1121, n)); };
    ASSERT_TRUE(wagon(1)->IsKindOf(vkTruckNumInputLine));
    ASSERT_NE(wagon(1)->WagonSwap, nullptr);
    ASSERT_NE(wagon(10)->WagonSwap, nullptr);
    for (int i = 1; i <= 4; ++i) {
        TRvAppFormKreator::FieldView(form, 1101, i)->Data = QStringLiteral("A%1").arg(i);
        TRvAppFormKreator::FieldView(form, 1101, 4 + i)->Data = QStringLiteral("B%1").arg(i);
    }
    wagon(1)->Data = QStringLiteral("33804550101");
    wagon(1)->WagonSwap->Swap(wagon(1), wagon(2));
    EXPECT_EQ(wagon(2)->Data, QStringLiteral("33804550101"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(TRvAppFormKreator::FieldView(form, 1101, i)->Data, QStringLiteral("B%1").arg(i)) << i;
        EXPECT_EQ(TRvAppFormKreator::FieldView(form, 1101, 4 + i)->Data, QStringLiteral("A%1").arg(i)) << i;
    }
    w->Free();
}

// A wagon list whose swap group lacks a field: the window is not made and
// the user reads which field is missing.
TEST_F(LpZalUtiTest, AMissingSwapFieldStopsTheWindowNamingTheField)
{
    struct TBezPola : TRvAppFormKreatorListPolskiZalacznikUTI {
        void PrepareControls(TPrnLN* form, TRvDokSkoroszyt*) override { PrepareWagonSwap(form, 1199, 1); }
    };
    RegisterRvParametryDrukuTypes();
    IPtr<IRvAppFormularzKreator> k(new TBezPola);
    try {
        k->CreateDoc(QStringLiteral("LP_ZalUTI"), RvFormaDokumenty);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 1199, nr w grupie: 1")) << e.Message().toStdString();
    }
}

}  // namespace
