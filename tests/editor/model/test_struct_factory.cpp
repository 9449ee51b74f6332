/*
 * Checks how a document kind is found: from a catalogue stored in the repository to an empty
 * document list with its field layout, between field names and ids, and from a nested object up to
 * the kind it belongs to. The catalogue tests place an info object at a repository path and then
 * ask the factory or a container service, which must reflect what the path holds at that moment.
 * The last tests follow owner links, first through small nodes on the stack and then through the
 * repository's own objects.
 */
#include "RvModelTestEnv.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"
#include <QFile>
#include <QDir>
#include <gtest/gtest.h>

// The catalogue as the repository keeps it; the structure file lies in the
// program folder under a name with a path macro and backslashes.
TEST(StructFactory, EmptyListOfTheKindWithItsLayout)
{
    const QString dir = TRvModelEnvironment::Folders->Path(QStringLiteral("app/Struktury"));
    QDir().mkpath(dir);
    // QFile::copy does not overwrite an existing target, so a copy left by an earlier run has to
    // go first or the assertion below fails.
    QFile::remove(dir + QStringLiteral("/CIM2006.wsp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_STRUCT_DIR "/CIM2006.wsp"), dir + QStringLiteral("/CIM2006.wsp")));
    TRvDokumentyInfo info;
    TRvDokumentInfoItem* i = info.Dokumenty().Add();
    i->SetDokumentId(QStringLiteral("CIM2006"));
    i->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\CIM2006.wsp");
    // This kind is in the catalogue but its file is not put in the folder, which keeps "kind
    // unknown" and "file cannot be opened" apart in the checks below.
    TRvDokumentInfoItem* missing = info.Dokumenty().Add();
    missing->SetDokumentId(QStringLiteral("BRAK"));
    missing->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\brak.wsp");
    TRvRepoPath stored(RV_DOKUMENTY_LISTA_PATH, &info);

    TRvDocumentStructFactory f;
    // The id is given in lower case although the entry holds CIM2006: the look-up must ignore
    // case.
    auto list = f.CreateStruct(QStringLiteral("cim2006"));
    EXPECT_EQ(list->GetCount(), 0);
    ASSERT_NE(list->DocumentInfo(), nullptr);
    EXPECT_EQ(list->DocumentInfo(), RvDokumentyInfo()->Dokumenty().Items(0));  // the repository's, not a copy
    EXPECT_EQ(list->DocumentInfo()->DokumentId(), QStringLiteral("CIM2006"));
    ASSERT_NE(list->StructInfo(), nullptr);
    EXPECT_TRUE(list->StructInfoOwn());
    // A field that is not virtual takes its Len characters plus two more, at two bytes each, so
    // Len 10 adds 10 * 2 + 4 = 24 bytes. Virtual fields add nothing to the size. GetEl counts from
    // 1.
    int expected = 0;
    for (int k = 1; k <= list->StructInfo()->Count(); ++k)
        if (!list->StructInfo()->GetEl(k)->IsVirtual())
            expected += list->StructInfo()->GetEl(k)->Len * 2 + 4;
    EXPECT_EQ(list->GetBufferSize(), expected);
    EXPECT_EQ(list->StructInfo()->Count(), 163);

    // SMGS has no catalogue entry, so the search itself fails; BRAK is found and fails only when
    // its file is opened. Callers can tell the two cases by the exception class.
    EXPECT_THROW(f.CreateStruct(QStringLiteral("SMGS")), EItemNotFound);
    EXPECT_THROW(f.CreateStruct(QStringLiteral("BRAK")), EFOpenError);

    // the container's structure factory is the documents one
    IPtr<IRvDocumentStructFactory> service = ServiceLocator::GetService<IRvDocumentStructFactory>();
    ASSERT_TRUE(service);
    auto viaContainer = service->CreateStruct(QStringLiteral("CIM2006"));
    EXPECT_NE(dynamic_cast<TDocumentsList*>(viaContainer.get()), nullptr);
    EXPECT_EQ(viaContainer->StructInfo()->Count(), 163);
}

// A kind added to the catalogue in the repository is known to the factory
// and to the application's catalogue service from then on.
TEST(StructFactory, KindAddedInTheRepositoryShowsInTheCatalogue)
{
    TRvDokumentyInfo info;
    info.Dokumenty().Add()->SetDokumentId(QStringLiteral("LP"));
    info.Dokumenty().Items(0)->PlikWSP = QStringLiteral(CARV_STRUCT_DIR "/LP.wsp");
    TRvRepoPath stored(RV_DOKUMENTY_LISTA_PATH, &info);
    TRvDocumentStructFactory f;
    // This refusal matters for the later step: the same factory object is asked again once the
    // kind has been added.
    EXPECT_THROW(f.CreateStruct(QStringLiteral("CIM2006")), EItemNotFound);
    EXPECT_EQ(ServiceLocator::GetService<IRvAppDokumentyInfo>()->GetCount(), 1);

    TRvDokumentInfoItem* cim = info.Dokumenty().Add();
    cim->SetDokumentId(QStringLiteral("CIM2006"));
    cim->Nazwa = QStringLiteral("List przewozowy CIM");
    cim->PlikWSP = QStringLiteral(CARV_STRUCT_DIR "/CIM2006.wsp");
    // Stores the enlarged catalogue under the same path. The factory that refused CIM2006 above
    // must now build it, so a catalogue remembered from its first call would fail here.
    TRvModelEnvironment::Repo()->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &info, {});
    EXPECT_EQ(f.CreateStruct(QStringLiteral("CIM2006"))->StructInfo()->Count(), 163);
    IPtr<IRvAppDokumentyInfo> app = ServiceLocator::GetService<IRvAppDokumentyInfo>();
    EXPECT_EQ(app->GetCount(), 2);
    EXPECT_EQ(app->DokumentNazwa(QStringLiteral("cim2006")), QStringLiteral("List przewozowy CIM"));
}

TEST(StructFactory, CatalogueOfAnotherClassOrNoneIsRefused)
{
    // Needs the catalogue path to hold nothing at this point; the object of the wrong class is
    // stored only further down.
    TRvDocumentStructFactory f;
    EXPECT_THROW(f.CreateStruct(QStringLiteral("LP")), EAppOptionsException);
    // Caught by hand because the message text is compared as well as the class; FAIL() ends the
    // test if nothing is thrown.
    try {
        ServiceLocator::GetService<IRvAppDokumentyInfo>()->DokumentNazwa(QStringLiteral("LP"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DocumentsInfo is not assigned."));
    }
    // A field list in the catalogue's place must give a cast error, not be treated like a
    // catalogue that is absent.
    TRvPolaInfo other;
    TRvRepoPath stored(RV_DOKUMENTY_LISTA_PATH, &other);
    EXPECT_THROW(f.CreateStruct(QStringLiteral("LP")), EInvalidCast);
}

TEST(FieldNameMap, NamesIgnoreCaseAndFollowRenames)
{
    TRvPolaInfo info;
    TRvPoleInfoItem* a = info.PolaInfo().Add();
    a->SetNazwa(QStringLiteral("Nadawca"));
    a->PoleId = 3;
    // The second item has an id but no name. It serves two edge cases: its display name falls back
    // to the class name, and looking up id 4 gives an empty name.
    info.PolaInfo().Add()->PoleId = 4;
    EXPECT_EQ(info.PolaInfo().IdByName(QStringLiteral("NADAWCA")), 3);
    EXPECT_EQ(a->DisplayName(), QStringLiteral("Nadawca => 3"));
    EXPECT_EQ(info.PolaInfo().Items(1)->DisplayName(), QStringLiteral("TRvPoleInfoItem"));
    // The rename comes after a look-up by the old name, so a name map already built must gain the
    // new name and lose the old one.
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
    // an item added after a look-up is found
    TRvPoleInfoItem* c = info.PolaInfo().Add();
    c->SetNazwa(QStringLiteral("Stacja"));
    c->PoleId = 7;
    EXPECT_EQ(info.PolaInfo().IdByName(QStringLiteral("stacja")), 7);
    // and one deleted is not
    info.PolaInfo().Delete(2);
    // Delete(2) removed the third item, as indexes start at 0; its name must leave the map too, or
    // the look-up would still answer 7.
    EXPECT_THROW(info.PolaInfo().IdByName(QStringLiteral("Stacja")), EPoleNieZnalezione);

    // a copy and a round trip through the stored form keep the map
    TRvPolaInfo copy;
    copy.Assign(&info);
    EXPECT_EQ(copy.PolaInfo().IdByName(QStringLiteral("Odbiorca")), 3);
    TRvPolaInfo back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, THbXMLSerializerCore::ObjectSerializeToString(&info));
    ASSERT_EQ(back.PolaInfo().Count(), 2);
    EXPECT_EQ(back.PolaInfo().IdByName(QStringLiteral("odbiorca")), 3);
    // An id that exists without a name gives an empty string, while the unknown id 9 above throws.
    EXPECT_EQ(back.PolaInfo().NameById(4), QString());
}

namespace {

// A node whose owner is a plain pointer, so a test can build any owner chain on the stack. It does
// not own that object, which must outlive it.
class TNode : public TPersistent {
public:
    explicit TNode(TPersistent* AOwner) : FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

// A node that also answers for a document id. Its reference methods count nothing and return -1,
// so releasing an interface pointer never deletes an instance living on the stack.
class TKindNode : public TNode, public virtual IDocumentId {
public:
    TKindNode(TPersistent* AOwner, const QString& AId) : TNode(AOwner), FId(AId) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString GetDocId() override { return FId; }

private:
    QString FId;
};

}  // namespace

TEST(DocumentIdLookUp, OwnerThreeLevelsUpNamesTheKind)
{
    TKindNode kind(nullptr, QStringLiteral("SMGS"));
    // Lies between the modifier and the real kind with an empty id: the search must pass over it
    // and go on to its owner, giving SMGS.
    TKindNode emptyKind(&kind, QString());
    TNode a(&emptyKind), b(&a), modifier(&b);
    QString id;
    EXPECT_TRUE(FindDocumentId(&modifier, id));
    EXPECT_EQ(id, QStringLiteral("SMGS"));
    EXPECT_EQ(CreateDocumentIdImplementor(&modifier)->GetDocId(), QStringLiteral("SMGS"));
    TNode lone(nullptr);
    // The variable still holds SMGS from the search above, so the empty check proves that a failed
    // search clears it.
    EXPECT_FALSE(FindDocumentId(&lone, id));
    EXPECT_TRUE(id.isEmpty());
}

namespace teststruct {

// A process that does nothing; the test needs only its place in the owner chain.
class TTestModyfikator : public TRvProces {
    HB_CLASS(TTestModyfikator, TRvProces)
public:
    void Execute() override {}
};

}  // namespace teststruct

// In the repository: the settings of a kind lie in a group named after it;
// a process held by a document stored in that group finds the kind through
// the repository's own nodes (document -> its node -> item -> collection ->
// the kind's group), once the kind has a structure entry.
TEST(DocumentIdLookUp, ProcessInsideTheSettingsOfAKind)
{
    // Registration comes before the class name is used below, since the process is created from
    // that name.
    ClassRegistrar<teststruct::TTestModyfikator>();
    TRvDokDane stored;
    stored.SetProcesDaneIniClassName(QStringLiteral("TTestModyfikator"));
    TRvRepoPath dane(RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(QStringLiteral("CIMX")), &stored);
    // The search starts from the repository's object, because the local one is not owned by the
    // repository's nodes.
    auto* doc = dynamic_cast<TRvDokDane*>(
        TRvModelEnvironment::Repo()->GetObject(RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(QStringLiteral("CIMX"))));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->ProcesDaneIni(), nullptr);
    QString id;
    EXPECT_FALSE(FindDocumentId(doc->ProcesDaneIni(), id));  // no structure entry yet
    // An empty field list will do here: the presence of the entry decides, not its content.
    TRvPolaInfo marker;
    TRvRepoPath structure(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\CIMX\\Struktura"), &marker);
    EXPECT_TRUE(FindDocumentId(doc->ProcesDaneIni(), id));
    EXPECT_EQ(id, QStringLiteral("CIMX"));
    EXPECT_EQ(CreateDocumentIdImplementor(doc->ProcesDaneIni())->GetDocId(), QStringLiteral("CIMX"));
}
