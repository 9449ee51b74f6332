// The LP annex for intermodal units: the blank-paper layout on every sheet
// kind, the wagon blocks left out after the last filled wagon, and the
// spacing of each template line.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN21.h"
#include "editor/processes/fields/uRvTableInputLine.h"

namespace {

using namespace tv;

class LpZalUtiTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LPZALUTI.TXT"), app + QStringLiteral("/Maski/LPZALUTI.TXT"));
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        try {
            if (catalogue->Dokumenty().ItemByDokumentId(QStringLiteral("LP_ZalUTI")))
                return;
        } catch (const Exception&) {
            // not yet in the catalogue
        }
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/LP_ZalUTI.wsp"), app + QStringLiteral("/Struktury/LP_ZalUTI.wsp"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LP_ZalUTI.msk"), app + QStringLiteral("/Maski/LP_ZalUTI.msk"));
        TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
        item->SetDokumentId(QStringLiteral("LP_ZalUTI"));
        item->Id = QStringLiteral("rjZalaczKon");
        item->Nazwa = QStringLiteral("Załącznik UTI do listu przewozowego");
        item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\LP_ZalUTI.wsp");
        item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\LP_ZalUTI.msk");
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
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

}  // namespace
