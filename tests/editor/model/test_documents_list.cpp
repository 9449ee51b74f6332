/*
 * Checks the catalogue of document kinds and the list that holds documents of one kind. The
 * catalogue tests share a fixture of four entries and look them up through the collection, through
 * the application adapter and again after a trip through XML text. The list tests start from a
 * three-field layout handed over to the list, which passes its layout and buffer size on to the
 * documents it adds. The last test registers a line-information class under a kind and fetches it
 * through a document, so the path runs from document to list, to the list's kind, to the global
 * container.
 */
#include "LayoutBuilder.h"
#include "RvModelTestEnv.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbXMLSerializerOXml.h"
#include <gtest/gtest.h>

// one repository for every test of this program
static ::testing::Environment* const gRvModelEnvironment = ::testing::AddGlobalTestEnvironment(new TRvModelEnvironment);

TEST(DocumentKinds, HashIsCrc16SpiFujitsu)
{
    // 0xE5CC is the published check value of this CRC variant for the nine ASCII digits, so it
    // pins polynomial, start value and bit order together.
    EXPECT_EQ(Crc16AugCcitt("123456789", 9), 0xE5CC);
    TRvDokumentInfoItem i;
    i.SetDokumentId(QStringLiteral("LP"));
    const char16_t lp[] = u"LP";
    // The hash runs over the UTF-16 bytes of the id: two characters of two bytes give the length
    // 4, and the terminating NUL is left out.
    EXPECT_EQ(i.DokumentIdHash(), Crc16AugCcitt(lp, 4));
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The columns are the document id, the Id and the template id. The order matters because
        // the tests below also address entries by position 0 to 3.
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
    // No entry has the Id "3", so the text is taken as an index and gives the fourth entry. "20"
    // on the next line equals an Id and is found by it, although it would be out of range as an
    // index.
    EXPECT_EQ(d.ItemById(QStringLiteral("3"))->DokumentId(), QStringLiteral("LP_ZAL2002"));
    EXPECT_EQ(d.ItemById(QStringLiteral("20"))->DokumentId(), QStringLiteral("CIM2006"));
    EXPECT_EQ(d.ItemBySzablonId(QStringLiteral("n_cim"))->DokumentId(), QStringLiteral("CIM2006"));
    EXPECT_EQ(d.ItemByHash(d.Items(2)->DokumentIdHash())->DokumentId(), QStringLiteral("SMGS"));
    // The hash look-up has the same fallback: no id hashes to 1, so 1 selects the second entry.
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
    // The values miss both ways: 7 and 70 match no Id or hash and also lie beyond the last index
    // 3. The message text is part of the contract and is compared whole.
    for (const Row& r : rows) {
        try {
            r.Call();
            // Reached when the call did not throw. ADD_FAILURE records that and lets the remaining
            // rows run, where FAIL would leave the test.
            ADD_FAILURE() << r.Text;
        } catch (const EItemNotFound& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(r.Text));
        }
    }
}

TEST_F(CatalogueTest, ApplicationInterface)
{
    IRvAppDokumentyInfo* a = C.AppInfo();
    // Repeated calls hand out the same adapter, so callers may compare the pointers.
    EXPECT_EQ(a, C.AppInfo());
    EXPECT_EQ(a->DokumentNazwa(QStringLiteral("lp")), QStringLiteral("Nazwa LP"));
    EXPECT_EQ(a->DokumentIdToSzablonId(QStringLiteral("LP")), QStringLiteral("N_LP"));
    EXPECT_EQ(a->GetCount(), 4);
    EXPECT_EQ(a->GetDocumentsId(2), QStringLiteral("SMGS"));
    EXPECT_EQ(a->IdToDokumentId(QStringLiteral("10")), QStringLiteral("LP"));
    EXPECT_TRUE(a->TemplateSupports(QStringLiteral("LP")));
    // An adapter can be created without a catalogue; the error comes with the call that needs one.
    auto detached = CreateRvAppDokumentyInfo(nullptr);
    try {
        detached->DokumentNazwa(QStringLiteral("LP"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DocumentsInfo is not assigned."));
    }
    TRvDokumentyInfo copy;
    copy.Assign(&C);
    // The copied entry must hash like its source, or look-ups by hash would differ between the two
    // catalogues.
    EXPECT_EQ(copy.Dokumenty().Items(3)->DokumentIdHash(), C.Dokumenty().Items(3)->DokumentIdHash());
    // the adapter of a freed catalogue says so instead of reading freed memory
    IPtr<IRvAppDokumentyInfo> kept;
    {
        TRvDokumentyInfo temporary;
        temporary.Assign(&C);
        // The adapter is reference counted, so this reference keeps it alive after the catalogue
        // is destroyed at the end of the block.
        kept = temporary.AppInfo();
        EXPECT_EQ(kept->GetCount(), 4);
    }
    // With the catalogue gone the count reads 0, so a loop over the entries simply does nothing,
    // while a look-up throws.
    EXPECT_EQ(kept->GetCount(), 0);
    EXPECT_THROW(kept->IdToDokumentId(QStringLiteral("10")), Exception);
}

// The stored form keeps every field; the hash follows the id.
TEST_F(CatalogueTest, RoundTripThroughTheStoredForm)
{
    // SetUp does not touch these three members. Without values set here, a serializer that dropped
    // them would go unnoticed, since both sides would hold the initial values.
    C.Dokumenty().Items(2)->Szablony = false;
    C.Dokumenty().Items(0)->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\LP.wsp");
    C.Dokumenty().Items(0)->PlikMaski = QStringLiteral("LP.msk");
    const QString text = THbXMLSerializerCore::ObjectSerializeToString(&C);
    TRvDokumentyInfo back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, text);
    // An ASSERT, because the loop below indexes four entries and must not run on a shorter list.
    ASSERT_EQ(back.Dokumenty().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TRvDokumentInfoItem* a = C.Dokumenty().Items(i);
        const TRvDokumentInfoItem* b = back.Dokumenty().Items(i);
        EXPECT_EQ(b->DokumentId(), a->DokumentId());
        EXPECT_EQ(b->DokumentIdHash(), a->DokumentIdHash());
        EXPECT_EQ(b->Id, a->Id);
        EXPECT_EQ(b->Nazwa, a->Nazwa);
        EXPECT_EQ(b->PlikWSP, a->PlikWSP);
        EXPECT_EQ(b->PlikMaski, a->PlikMaski);
        EXPECT_EQ(b->Szablony, a->Szablony);
        EXPECT_EQ(b->SzablonyId, a->SzablonyId);
    }
    // The hash is not written to the text, so the equal hashes above show that loading computes it
    // again from the id.
    EXPECT_FALSE(text.contains(QStringLiteral("DokumentIdHash")));
}

TEST(DocIdToValue, KeysIgnoreCase)
{
    // The constructor argument is the answer for keys that were not added: "LP" gives "def", while
    // "CIM" finds the entry added as "cim".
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
        // release() gives up the pointer, so from here on the list owns the layout. The clones
        // made below only borrow it.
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
    // A field takes two bytes per character plus four more: 14 for each of the two fields of
    // length 5 and 10 for the one of length 3, 38 bytes in all.
    EXPECT_EQ(L.GetBufferSize(), (5 * 2 + 4) * 2 + 3 * 2 + 4);
    // With false the document gets the buffer size but no layout, and it is not put in the list:
    // the count below stays 1.
    auto loose = L.DocumentCreate(false);
    EXPECT_EQ(loose->GetStructInfo(), nullptr);
    EXPECT_EQ(loose->FieldSize(), L.GetBufferSize());
    EXPECT_EQ(L.GetCount(), 1);
}

TEST_F(ListTest, DocumentOfAnotherSizeIsRefused)
{
    auto d = std::make_unique<TRvDokDane>();
    d->SetFieldSize(8);
    // The list's layout needs 38 bytes and this document has 8. Reading it through the layout
    // would run past its buffer, so Add must throw.
    EXPECT_THROW(L.Add(std::move(d)), Exception);
}

TEST_F(ListTest, ChangedAfterADeleteWithoutChangedDocuments)
{
    L.AddNew();
    L.AddNew();
    L.ChangedClear();
    EXPECT_FALSE(L.Changed());
    // The remaining document is unchanged, so the list has to remember the deletion itself.
    // ChangedClear resets that memory as well, and the next change is then seen through the
    // document.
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
        // The clone is destroyed at the end of this block. As it does not own the layout, the
        // list's layout must still be usable afterwards.
        auto c = L.CreateClone();
        EXPECT_EQ(c->StructInfo(), L.StructInfo());
        EXPECT_FALSE(c->StructInfoOwn());
        L.DocumentCloneAll(*c);
        EXPECT_EQ(c->GetItems(0)->GetStr(1), QStringLiteral("abc"));
    }
    EXPECT_EQ(L.StructInfo()->Count(), 3);  // still alive
    EXPECT_EQ(L.AddNew()->GetStr(1), QString());
}

namespace testinfo {

// Lines are the fields of group 1; a line is empty when its field is.
class TInfoT : public TRvDokDataInfoBase {
    HB_CLASS(TInfoT, TRvDokDataInfoBase)
public:
    int LinesCount() override { return 10; }
    // The line number is used directly as a field index, which works because line n is field n in
    // the layout built below. Numbers start at 1.
    bool LineIsEmpty(int ANumber) override { return DocumentData()->IsEmpty(ANumber); }
};

}  // namespace testinfo

TEST_F(ListTest, LineInformationOfTheKindComesFromTheContainer)
{
    TRvDokDane* d = L.AddNew();
    // The kind "T" has nothing registered, so the answer is null and not an exception.
    EXPECT_EQ(DocumentDataInfo(*d), nullptr);
    TRvDokDataInfoBase::Register<testinfo::TInfoT>(QStringLiteral("LinesT"));
    // Registration files a factory under a service id with the kind in its middle; look-ups depend
    // on this exact spelling.
    EXPECT_TRUE(GlobalContainer().HasServiceId(QStringLiteral("RV_DOC_LINES_INFO_LinesT_FACTORY")));
    TDocumentsList other;
    other.SetDocumentId(QStringLiteral("LinesT"));
    std::vector<TFieldSpec> fields;
    for (int i = 0; i < 10; ++i)
        fields.push_back({1, 2, 1, QStringLiteral("F%1").arg(i)});
    other.SetStructInfo(BuildLayout(fields).release());
    TRvDokDane* doc = other.AddNew();
    for (int i = 1; i <= 3; ++i)
        doc->SetStr(i, QStringLiteral("x"));
    IPtr<IDocumentDataInfo> info = DocumentDataInfo(*doc);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FirstEmptyLine(), 4);
    // a line past the last filled one does not count
    doc->SetStr(7, QStringLiteral("y"));
    EXPECT_EQ(DocumentDataInfo(*doc)->FirstEmptyLine(), 8);
    // another kind on the same list: its own (none)
    other.SetDocumentId(QStringLiteral("InnyT"));
    EXPECT_EQ(DocumentDataInfo(*doc), nullptr);
    // A class that is not derived from the line-information base is refused at registration,
    // before a look-up could hand it out.
    EXPECT_THROW(TRvDokDataInfoBase::Register(TRvDokDane::StaticClass(), QStringLiteral("X")), EInvalidCast);
}
