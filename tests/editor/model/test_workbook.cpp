#include "LayoutBuilder.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include <gtest/gtest.h>

namespace {

class TCheckedList : public TDocumentsList, public IDocumentsCheckData {
public:
    void CheckDocument(int AIndex) override
    {
        ++Checks;
        if (GetItems(AIndex)->IsEmpty(1))
            throw ERvDocumentError(QStringLiteral("bez nazwy"));
    }
    int Checks = 0;
};

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto list = std::make_unique<TCheckedList>();
        list->SetStructInfo(BuildLayout({{1, 5, 1, "A"}}).release());
        List = list.get();
        W.SetDokumentyId(QStringLiteral("LP"));
        W.SetDokumentyDane(std::move(list));
        for (int i = 0; i < 3; ++i)
            List->AddNew()->SetStr(1, QStringLiteral("d%1").arg(i));
        N.SetSkoroszyt(&W);
        N.ListenerAdd([this](const void* s, const QString& n) {
            EXPECT_EQ(s, &N);
            Heard.append(n);
        });
    }
    TRvDokSkoroszyt W;
    TCheckedList* List = nullptr;
    TRvDokSkoroszytNawigator N;
    QStringList Heard;
};

}  // namespace

TEST_F(WorkbookTest, ListTakesTheWorkbookKind)
{
    EXPECT_EQ(List->DocumentId(), QStringLiteral("LP"));
    W.SetDokumentyId(QStringLiteral("CIM2006"));
    EXPECT_EQ(List->DocumentId(), QStringLiteral("CIM2006"));
}

TEST_F(WorkbookTest, NextFromTheLastAppendsAnEmptyDocument)
{
    N.SetIndeks(2);
    N.DokumentNastepny();
    EXPECT_EQ(N.GetIlosc(), 4);
    EXPECT_EQ(N.GetIndeks(), 3);
    EXPECT_TRUE(N.GetDokument()->IsEmpty(1));
    EXPECT_EQ(Heard, QStringList{kDokumentDodany});
}

TEST_F(WorkbookTest, PreviousAtTheFirstDoesNothing)
{
    N.DokumentPoprzedni();
    EXPECT_EQ(N.GetIndeks(), 0);
    EXPECT_EQ(List->Checks, 0);
}

TEST_F(WorkbookTest, RefusedDocumentIsNotLeft)
{
    N.SetIndeks(1);
    N.GetDokument()->SetStr(1, QString(), kSetStrClear);
    EXPECT_THROW(N.DokumentNastepny(), ERvDocumentError);
    EXPECT_EQ(N.GetIndeks(), 1);
    EXPECT_THROW(N.DokumentPoprzedni(), ERvDocumentError);
    EXPECT_EQ(N.GetIndeks(), 1);
}

TEST_F(WorkbookTest, DeletingEveryDocumentLeavesIndexMinusOne)
{
    N.SetIndeks(2);
    N.DokumentUsun();
    EXPECT_EQ(N.GetIndeks(), 1);
    N.DokumentUsun();
    N.DokumentUsun();
    EXPECT_EQ(N.GetIlosc(), 0);
    EXPECT_EQ(N.GetIndeks(), -1);
    EXPECT_EQ(N.GetDokument(), nullptr);
    EXPECT_EQ(Heard.size(), 3);
    EXPECT_EQ(Heard.last(), kDokumentUsuniety);
    // moving on from an emptied workbook starts a new document
    N.DokumentNastepny();
    EXPECT_EQ(N.GetIlosc(), 1);
    EXPECT_EQ(N.GetIndeks(), 0);
}

TEST_F(WorkbookTest, BlockedNotificationsAreNotPassedOn)
{
    N.PowiadomieniaBlokuj();
    N.PowiadomieniaBlokuj();
    N.DokumentDodaj();
    N.PowiadomieniaOdblokuj();
    N.DokumentDodaj();
    EXPECT_TRUE(Heard.isEmpty());
    N.PowiadomieniaOdblokuj();
    N.DokumentDodaj();
    EXPECT_EQ(Heard.size(), 1);
}

TEST_F(WorkbookTest, AnotherWorkbookResetsTheIndex)
{
    N.SetIndeks(2);
    TRvDokSkoroszyt other;
    N.SetSkoroszyt(&other);
    EXPECT_EQ(N.GetIndeks(), 0);
    EXPECT_EQ(N.GetDokument(), nullptr);
    W.Notify(&W, kDokumentDodany);
    EXPECT_TRUE(Heard.isEmpty());
    N.SetSkoroszyt(nullptr);  // the navigator never outlives its workbook
}

TEST_F(WorkbookTest, ConvertersAndProcessDataSeeTheNavigator)
{
    N.SetIndeks(1);
    TRvDokSkoroszytNavigatorConvert c(&N);
    EXPECT_EQ(c.GetX(), 3);
    EXPECT_EQ(c.GetY(), 1);
    c.SetY(2);
    TDocumentProcessData pd;
    pd.SetNavigator(&N);
    EXPECT_EQ(pd.GetDocData(), List->GetItems(2));
    EXPECT_EQ(pd.GetDocuments(), List);
    TDocumentReportInfo r;
    r.SetId(QStringLiteral("R1"));
    EXPECT_EQ(r.GetPropertiesAddress(), QStringLiteral("%Konfiguracja%\\Raporty\\R1"));
}
