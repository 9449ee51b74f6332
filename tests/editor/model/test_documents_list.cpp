#include "LayoutBuilder.h"
#include "editor/model/uRvDocumentsList.h"
#include <gtest/gtest.h>

TEST(DocumentKinds, HashIsCrc16SpiFujitsu)
{
    EXPECT_EQ(Crc16AugCcitt("123456789", 9), 0xE5CC);
    TRvDokumentInfoItem i;
    i.SetDokumentId(QStringLiteral("LP"));
    const char16_t lp[] = u"LP";
    EXPECT_EQ(i.DokumentIdHash(), Crc16AugCcitt(lp, 4));
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* ids[][3] = {{"LP", "10", "N_LP"}, {"CIM2006", "20", "N_CIM"}, {"SMGS", "30", ""},
                                {"LP_ZAL2002", "40", ""}};
        for (auto& r : ids) {
            TRvDokumentInfoItem* i = C.Dokumenty().Add();
            i->SetDokumentId(QString::fromLatin1(r[0]));
            i->Id = QString::fromLatin1(r[1]);
            i->SzablonyId = QString::fromLatin1(r[2]);
            i->Nazwa = QStringLiteral("Nazwa ") + QString::fromLatin1(r[0]);
        }
    }
    TRvDokumentyInfo C;
};

TEST_F(CatalogueTest, LookUpsIgnoreCaseAndFallBackToTheIndex)
{
    auto& d = C.Dokumenty();
    EXPECT_EQ(d.IndexOfDokumentId(QStringLiteral("cim2006")), 1);
    EXPECT_EQ(d.ItemById(QStringLiteral("3"))->DokumentId(), QStringLiteral("LP_ZAL2002"));
    EXPECT_EQ(d.ItemById(QStringLiteral("20"))->DokumentId(), QStringLiteral("CIM2006"));
    EXPECT_EQ(d.ItemBySzablonId(QStringLiteral("n_cim"))->DokumentId(), QStringLiteral("CIM2006"));
    EXPECT_EQ(d.ItemByHash(d.Items(2)->DokumentIdHash())->DokumentId(), QStringLiteral("SMGS"));
    EXPECT_EQ(d.ItemByHash(1)->DokumentId(), QStringLiteral("CIM2006"));
    struct Row {
        std::function<void()> Call;
        const char* Text;
    } rows[] = {
        {[&] { d.ItemByDokumentId(QStringLiteral("X")); },
         "Nie znaleziono informacji o dokumencie o identyfikatorze: X"},
        {[&] { d.ItemById(QStringLiteral("7")); },
         "Nie znaleziono informacji o dokumencie z identyfikatorem rodzaju: 7"},
        {[&] { d.ItemByHash(70); }, "Nie znaleziono informacji o dokumencie z identyfikatorem rodzaju: 70"},
        {[&] { d.ItemBySzablonId(QStringLiteral("Q")); },
         "Nie znaleziono informacji o dokumencie z identyfikatorem szablonu: Q"},
    };
    for (const Row& r : rows) {
        try {
            r.Call();
            ADD_FAILURE() << r.Text;
        } catch (const EItemNotFound& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(r.Text));
        }
    }
}

TEST_F(CatalogueTest, ApplicationInterface)
{
    IRvAppDokumentyInfo* a = C.AppInfo();
    EXPECT_EQ(a, C.AppInfo());
    EXPECT_EQ(a->DokumentNazwa(QStringLiteral("lp")), QStringLiteral("Nazwa LP"));
    EXPECT_EQ(a->DokumentIdToSzablonId(QStringLiteral("LP")), QStringLiteral("N_LP"));
    EXPECT_EQ(a->GetCount(), 4);
    EXPECT_EQ(a->GetDocumentsId(2), QStringLiteral("SMGS"));
    EXPECT_EQ(a->IdToDokumentId(QStringLiteral("10")), QStringLiteral("LP"));
    EXPECT_TRUE(a->TemplateSupports(QStringLiteral("LP")));
    auto detached = CreateRvAppDokumentyInfo(nullptr);
    try {
        detached->DokumentNazwa(QStringLiteral("LP"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DocumentsInfo is not assigned."));
    }
    TRvDokumentyInfo copy;
    copy.Assign(C);
    EXPECT_EQ(copy.Dokumenty().Items(3)->DokumentIdHash(), C.Dokumenty().Items(3)->DokumentIdHash());
}

TEST(DocIdToValue, KeysIgnoreCase)
{
    TRvAppDocIdToValue m(QStringLiteral("def"));
    m.Add(QStringLiteral("cim"), QStringLiteral("x"));
    EXPECT_EQ(m.Value(QStringLiteral("CIM")), QStringLiteral("x"));
    EXPECT_EQ(m.Value(QStringLiteral("LP")), QStringLiteral("def"));
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto layout = BuildLayout({{1, 5, 1, "A"}, {1, 5, 1, "B"}, {2, 3, 1, "C"}});
        L.SetStructInfo(layout.release());
        L.SetDocumentId(QStringLiteral("T"));
    }
    TDocumentsList L;
};

TEST_F(ListTest, NewDocumentsGetTheLayoutAndBuffer)
{
    int index = -1;
    TRvDokDane* d = L.AddNew(&index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(d->GetStructInfo(), L.StructInfo());
    EXPECT_EQ(d->FieldSize(), L.GetBufferSize());
    EXPECT_EQ(d->GetList(), &L);
    EXPECT_EQ(L.GetBufferSize(), (5 * 2 + 4) * 2 + 3 * 2 + 4);
    auto loose = L.DocumentCreate(false);
    EXPECT_EQ(loose->GetStructInfo(), nullptr);
    EXPECT_EQ(loose->FieldSize(), L.GetBufferSize());
    EXPECT_EQ(L.GetCount(), 1);
}

TEST_F(ListTest, DocumentOfAnotherSizeIsRefused)
{
    auto d = std::make_unique<TRvDokDane>();
    d->SetFieldSize(8);
    EXPECT_THROW(L.Add(std::move(d)), Exception);
}

TEST_F(ListTest, ChangedAfterADeleteWithoutChangedDocuments)
{
    L.AddNew();
    L.AddNew();
    L.ChangedClear();
    EXPECT_FALSE(L.Changed());
    L.Delete(0);
    EXPECT_TRUE(L.Changed());
    L.ChangedClear();
    L.GetItems(0)->SetStr(1, QStringLiteral("x"));
    EXPECT_TRUE(L.Changed());
}

TEST_F(ListTest, CloneSharesTheLayout)
{
    L.AddNew()->SetStr(1, QStringLiteral("abc"));
    {
        auto c = L.CreateClone();
        EXPECT_EQ(c->StructInfo(), L.StructInfo());
        EXPECT_FALSE(c->StructInfoOwn());
        L.DocumentCloneAll(*c);
        EXPECT_EQ(c->GetItems(0)->GetStr(1), QStringLiteral("abc"));
    }
    EXPECT_EQ(L.StructInfo()->Count(), 3);  // still alive
    EXPECT_EQ(L.AddNew()->GetStr(1), QString());
}

namespace {

class TInfoT : public TRvDokDataInfoBase {
public:
    using TRvDokDataInfoBase::TRvDokDataInfoBase;
    int LinesCount() const override { return 10; }
    bool LineIsEmpty(int ANumber) const override { return ANumber > 3; }
};

}  // namespace

TEST_F(ListTest, LineInformationOfTheKind)
{
    TRvDokDane* d = L.AddNew();
    EXPECT_EQ(DocumentDataInfo(*d), nullptr);
    RegisterDocumentDataInfo<TInfoT>(QStringLiteral("T"));
    TDocumentsList other;
    other.SetDocumentId(QStringLiteral("T"));
    other.SetStructInfo(BuildLayout({{1, 1, 1, "A"}}).release());
    auto info = DocumentDataInfo(*other.AddNew());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FirstEmptyLine(), 4);
    UnregisterDocumentDataInfoFactory(QStringLiteral("T"));
}
