#include "editor/model/uRvDocumentStructFactory.h"
#include <QDir>
#include <gtest/gtest.h>

TEST(StructFactory, EmptyListOfTheKindWithItsLayout)
{
    TRvDokumentyInfo info;
    TRvDokumentInfoItem* i = info.Dokumenty().Add();
    i->SetDokumentId(QStringLiteral("CIM2006"));
    i->PlikWSP = QStringLiteral("%Struktury%\\CIM2006.wsp");
    SetRvDocumentStructSetup({[&] { return &info; }, [](const QString& p) {
                                  QString s = p;
                                  s.replace(QStringLiteral("%Struktury%"), QStringLiteral(CARV_STRUCT_DIR));
                                  return s.replace(u'\\', u'/');
                              }});
    TRvDocumentStructFactory f;
    auto list = f.CreateStruct(QStringLiteral("cim2006"));
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->DocumentInfo(), i);
    ASSERT_NE(list->StructInfo(), nullptr);
    EXPECT_TRUE(list->StructInfoOwn());
    int expected = 0;
    for (int k = 1; k <= list->StructInfo()->Count(); ++k)
        if (!list->StructInfo()->GetEl(k)->IsVirtual())
            expected += list->StructInfo()->GetEl(k)->Len * 2 + 4;
    EXPECT_EQ(list->GetBufferSize(), expected);
    EXPECT_EQ(list->StructInfo()->Count(), 163);

    EXPECT_THROW(f.CreateStruct(QStringLiteral("SMGS")), EItemNotFound);
    i->PlikWSP = QStringLiteral("%Struktury%\\brak.wsp");
    EXPECT_THROW(f.CreateStruct(QStringLiteral("CIM2006")), EFOpenError);
    SetRvDocumentStructSetup({});
}

TEST(FieldNameMap, NamesIgnoreCaseAndFollowRenames)
{
    TRvPolaInfo info;
    TRvPoleInfoItem* a = info.PolaInfo().Add();
    a->SetNazwa(QStringLiteral("Nadawca"));
    a->PoleId = 3;
    info.PolaInfo().Add()->PoleId = 4;
    EXPECT_EQ(info.PolaInfo().IdByName(QStringLiteral("NADAWCA")), 3);
    EXPECT_EQ(a->DisplayName(), QStringLiteral("Nadawca => 3"));
    EXPECT_EQ(info.PolaInfo().Items(1)->DisplayName(QStringLiteral("d")), QStringLiteral("d"));
    a->SetNazwa(QStringLiteral("Odbiorca"));
    EXPECT_EQ(info.PolaInfo().IdByName(QStringLiteral("odbiorca")), 3);
    try {
        info.PolaInfo().IdByName(QStringLiteral("Nadawca"));
        FAIL();
    } catch (const EPoleNieZnalezione& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o nazwie: Nadawca"));
    }
    EXPECT_EQ(info.PolaInfo().NameById(3), QStringLiteral("Odbiorca"));
    try {
        info.PolaInfo().NameById(9);
        FAIL();
    } catch (const EPoleNieZnalezione& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o identyfikatorze: 9"));
    }
    TRvPolaInfo copy;
    copy.Assign(info);
    EXPECT_EQ(copy.PolaInfo().IdByName(QStringLiteral("Odbiorca")), 3);
}

namespace {

class TNode : public TPersistent {
public:
    explicit TNode(TPersistent* AOwner) : FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

class TKindNode : public TNode, public IDocumentId {
public:
    TKindNode(TPersistent* AOwner, const QString& AId) : TNode(AOwner), FId(AId) {}
    QString GetDocId() const override { return FId; }

private:
    QString FId;
};

}  // namespace

TEST(DocumentIdLookUp, OwnerThreeLevelsUpNamesTheKind)
{
    TKindNode kind(nullptr, QStringLiteral("SMGS"));
    TKindNode emptyKind(&kind, QString());
    TNode a(&emptyKind), b(&a), modifier(&b);
    QString id;
    EXPECT_TRUE(FindDocumentId(&modifier, id));
    EXPECT_EQ(id, QStringLiteral("SMGS"));
    EXPECT_EQ(CreateDocumentIdImplementor(&modifier)->GetDocId(), QStringLiteral("SMGS"));
    TNode lone(nullptr);
    EXPECT_FALSE(FindDocumentId(&lone, id));
    EXPECT_TRUE(id.isEmpty());
}
