// Value lists of the inspector (value and description both ways), their
// links from properties and types, and the document processes' ids shown
// and chosen by name.

#include "RvProcessTestEnv.h"
#include "editor/processes/uHbSelectValues.h"
#include "editor/processes/uRvDocDanePola.h"
#include "editor/processes/uRvDocDesignEditors.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "framework/data/HbDbIntf.h"


namespace {

// A class with two text properties, of which only Kod is published; the difference decides whether
// a value list may be linked to a property.
class TWyborBaza : public TPersistent {
    HB_CLASS(TWyborBaza, TPersistent)
public:
    QString Kod;
    QString Ukryty;
};
// Adds no property of its own, so that a lookup for Kod on it shows whether a link is inherited.
class TWyborPochodny : public TWyborBaza {
    HB_CLASS(TWyborPochodny, TWyborBaza)
};

void RegisterWybor()
{
    // SetUp calls this before each test, but the class registration lasts for the whole run, so it
    // is done once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Public() applies to the field named just before it, so Ukryty is registered yet not
    // published, while Kod stays published.
    ClassRegistrar<TWyborBaza>().Field(QStringLiteral("Kod"), &TWyborBaza::Kod).Field(QStringLiteral("Ukryty"), &TWyborBaza::Ukryty).Public();
    ClassRegistrar<TWyborPochodny>();
}

class SelectValues : public ::testing::Test {
protected:
    void SetUp() override { RegisterWybor(); }
    // The registries are static and would carry list "T" and the link on Kod into the next test.
    // This also runs after tests that registered neither, so removing an absent entry has to be
    // harmless.
    void TearDown() override
    {
        THbSelectValuesRegistry::UnRegisterValuesList(QStringLiteral("T"));
        THbSelectValuesPropertyLinks::UnRegisterPropertySelect(TWyborBaza::StaticClass(), QStringLiteral("Kod"));
    }
};

}  // namespace

TEST_F(SelectValues, ValuesAndDescriptionsTranslateBothWays)
{
    THbSelectValues v;
    // A value is the key of its line: registering A1 again replaces the description in place and
    // adds no second line. Descriptions are not unique, so B2 and C3 may share one.
    v.RegisterValue(QStringLiteral("A1"), QStringLiteral("Pierwszy"));
    v.RegisterValue(QStringLiteral("A1"), QStringLiteral("Jedynka"));  // the later description stays
    v.RegisterValue(QStringLiteral("B2"), QStringLiteral("Wspólny"));
    v.RegisterValue(QStringLiteral("C3"), QStringLiteral("wspólny"));
    v.RegisterValue(QStringLiteral("GOLY"));
    EXPECT_EQ(v.Lines(), (QStringList{QStringLiteral("A1=Jedynka"), QStringLiteral("B2=Wspólny"),
                                      QStringLiteral("C3=wspólny"), QStringLiteral("GOLY")}));
    struct Case {
        const char* Desc;
        const char* Value;
    } cases[] = {
        {"jedynka", "A1"},   // letter case does not count
        {"WSPÓLNY", "B2"},   // a shared description gives the first value
        {"c3", "C3"},        // a value given for a description
        {"goly", "GOLY"},    // a bare line
        {"brak", ""},
    };
    // The description is looked for first, without regard to letter case; a text that matches none
    // may still be a value itself. An unknown text gives an empty string and no error.
    for (const Case& c : cases)
        EXPECT_EQ(v.GetValueByDesc(QString::fromUtf8(c.Desc)), QString::fromUtf8(c.Value)) << c.Desc;
    EXPECT_EQ(v.GetDescByValue(QStringLiteral("a1")), QStringLiteral("Jedynka"));
    EXPECT_EQ(v.GetDescByValue(QStringLiteral("GOLY")), QString());  // no description: shown empty
    EXPECT_EQ(v.GetDescByValue(QStringLiteral("X")), QString());

    // without a description the line becomes the bare value; unregistering
    // takes the named line, else the bare one
    v.RegisterValue(QStringLiteral("B2"));
    EXPECT_EQ(v.Lines()[1], QStringLiteral("B2"));
    v.UnRegisterValue(QStringLiteral("C3"));
    v.UnRegisterValue(QStringLiteral("GOLY"));
    QStringList descs, values;
    v.ListOfDesc(descs);
    v.ListOfValues(values);
    // A value without a description gives an empty entry and is not skipped, so index i means the
    // same line in both lists.
    EXPECT_EQ(descs, (QStringList{QStringLiteral("Jedynka"), QString()}));
    EXPECT_EQ(values, (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
}

TEST_F(SelectValues, TheRegistryMakesListsOnDemandAndForgetsUnregisteredOnes)
{
    // Looking a list up does not create it; only a registration does.
    EXPECT_EQ(THbSelectValuesRegistry::SelectValues(QStringLiteral("T")), nullptr);
    QStringList none;
    // Asking an unknown list for its descriptions is allowed and adds nothing.
    THbSelectValuesRegistry::ListOfDesc(QStringLiteral("T"), none);
    EXPECT_TRUE(none.isEmpty());
    THbSelectValuesRegistry::RegisterValue(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("jeden"));
    // The list already exists through the value registered just before. Registering it again
    // returns that same list with its content, as the description "jeden" below shows.
    THbSelectValues* list = THbSelectValuesRegistry::RegisterValuesList(QStringLiteral("T"));
    EXPECT_EQ(THbSelectValuesRegistry::SelectValues(QStringLiteral("T")), list);
    EXPECT_EQ(list->GetDescByValue(QStringLiteral("1")), QStringLiteral("jeden"));
    // Removing the last value empties the list but does not remove it; that takes
    // UnRegisterValuesList.
    THbSelectValuesRegistry::UnRegisterValue(QStringLiteral("T"), QStringLiteral("1"));
    EXPECT_TRUE(list->Lines().isEmpty());
    THbSelectValuesRegistry::UnRegisterValuesList(QStringLiteral("T"));
    EXPECT_EQ(THbSelectValuesRegistry::SelectValues(QStringLiteral("T")), nullptr);
}

TEST_F(SelectValues, APropertyLinkIsTheClassesOwnAndATypeLinkReachesEveryClass)
{
    THbSelectValuesPropertyLinks::RegisterPropertySelect(TWyborBaza::StaticClass(), QStringLiteral("Kod"),
                                                         QStringLiteral("T"));
    EXPECT_EQ(THbSelectValuesPropertyLinks::FindSelectId(TWyborBaza::StaticClass(), QStringLiteral("Kod")),
              QStringLiteral("T"));
    // The derived class has the property but not the link: the lookup goes by the exact class that
    // was registered.
    EXPECT_EQ(THbSelectValuesPropertyLinks::FindSelectId(TWyborPochodny::StaticClass(), QStringLiteral("Kod")),
              QString());
    // a property that is not published cannot be linked
    EXPECT_THROW(THbSelectValuesPropertyLinks::RegisterPropertySelect(TWyborBaza::StaticClass(), QStringLiteral("Ukryty"),
                                                                      QStringLiteral("T")),
                 EPropertyError);
    // A name that does not exist is refused with the same exception as an unpublished property.
    EXPECT_THROW(THbSelectValuesPropertyLinks::RegisterPropertySelect(TWyborBaza::StaticClass(), QStringLiteral("Brak"),
                                                                      QStringLiteral("T")),
                 EPropertyError);

    // the process-data structure id of a data preparation, through its type
    const QString id =
        THbSelectValuesPropertyLinks::FindSelectId(TPrepareCustomDataItem::StaticClass(), QStringLiteral("StructureGUID"));
    EXPECT_EQ(id, RV_APP_PROCESS_DATA_STRUCT_ID);
    // The refused registration above left no link behind.
    EXPECT_EQ(THbSelectValuesPropertyLinks::FindSelectId(TWyborBaza::StaticClass(), QStringLiteral("Ukryty")), QString());
}

TEST(ProcessDataStructIds, TheStoredTextsAreTheInterfacesIds)
{
    const THbSelectValues* list = THbSelectValuesRegistry::SelectValues(RV_APP_PROCESS_DATA_STRUCT_ID);
    ASSERT_NE(list, nullptr);
    // The order matters: the list's values are compared with these by index, so a new entry has to
    // be added at the same place in both.
    const QList<QPair<QString, TGUID>> ids = {
        {QStringLiteral("IHbProcessDataDataSetRowsList"), IHbProcessDataDataSetRowsList::IID},
        {QStringLiteral("IHbDataSetContainer"), IHbDataSetContainer::IID},
        {QStringLiteral("IDataSetFileList"), IDataSetFileList::IID},
        {QStringLiteral("IValuesList"), IValuesList::IID},
        {QStringLiteral("ITemplateDataCreatorData"), TGUID::FromName("ITemplateDataCreatorData")},
    };
    QStringList values;
    list->ListOfValues(values);
    // Asserted before the loop, which indexes both lists by the same number.
    ASSERT_EQ(values.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(values[i], GUIDToString(ids[i].second)) << ids[i].first.toStdString();
        EXPECT_EQ(list->GetValueByDesc(ids[i].first), values[i]);
    }
}

namespace {

// A process part that knows its document kind (or none).
class TCzescRodzaju : public TPersistent, public virtual IDocumentId {
    // Lets a test hand the field-id functions a component that answers for a document kind. With
    // an empty Kind it stands for a component whose kind is not known.
    HB_CLASS(TCzescRodzaju, TPersistent)
public:
    // Only IDocumentId is answered; any other id gives null and E_NOINTERFACE. The cast is needed
    // because the interface part does not have to start at the object's own address.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        *obj = iid == IDocumentId::IID ? static_cast<IDocumentId*>(this) : nullptr;
        return *obj ? S_OK : E_NOINTERFACE;
    }
    // There is no reference counting: the objects are members of the fixture and live as long as
    // it does, so a released interface must not delete them.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString GetDocId() override { return Kind; }
    QString Kind;
};

// The kind TESTD's field-name map.
class FieldIds : public ::testing::Test {
protected:
    // The names are added out of alphabetical order, so that the sorting of the offered values can
    // be seen.
    FieldIds()
    {
        for (auto [name, id] : {std::pair{"WAGON", 20}, std::pair{"NADAWCA", 1003}, std::pair{"ADRES", 1004}}) {
            TRvPoleInfoItem* i = Map.PolaInfo().Add();
            i->SetNazwa(QString::fromLatin1(name));
            i->PoleId = id;
        }
        // The path contains the kind TESTD, and the same text in Known.Kind is what leads from the
        // component to this map. Unknown keeps its empty kind and finds no map.
        Stored = std::make_unique<TRvRepoPath>(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\TESTD\\Struktura"), &Map);
        Known.Kind = QStringLiteral("TESTD");
    }
    TRvPolaInfo Map;
    // Declared after Map and so destroyed before it, which keeps the path from pointing at a map
    // that is gone.
    std::unique_ptr<TRvRepoPath> Stored;
    TCzescRodzaju Known, Unknown;
};

}  // namespace

TEST_F(FieldIds, IdsShowAsTheKindsFieldNames)
{
    // -1 means any field and has its own text even without a component; 0 shows empty. An id
    // without a name, such as 77, is shown as a number, and so is 1003 when the kind is unknown.
    struct Case {
        TObject* Component;
        int32_t Id;
        const char* Shown;
    } cases[] = {
        {&Known, -1, "< Dowolne >"}, {&Known, 0, ""},        {&Known, 1003, "NADAWCA"},
        {&Known, 77, "77"},          {&Unknown, 1003, "1003"}, {nullptr, -1, "< Dowolne >"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RvDokumentPoleIdText(c.Component, c.Id), QString::fromUtf8(c.Shown)) << c.Id;
    // The entry for any field comes first, and the names follow in alphabetical order.
    EXPECT_EQ(RvDokumentPoleIdValues(&Known), (QStringList{QStringLiteral("< Dowolne >"), QStringLiteral("ADRES"),
                                                           QStringLiteral("NADAWCA"), QStringLiteral("WAGON")}));
    EXPECT_TRUE(RvDokumentPoleIdValues(&Unknown).isEmpty());
}

TEST_F(FieldIds, TypedTextsStoreTheirIds)
{
    // Surrounding spaces are dropped and letter case is ignored. Digits are taken as the id
    // itself, which keeps a component of unknown kind editable; a text that is neither a name nor
    // a number becomes 0.
    struct Case {
        TObject* Component;
        const char* Typed;
        int32_t Id;
    } cases[] = {
        {&Known, "  < Dowolne >  ", -1}, {&Known, "   ", 0},     {&Known, "nadawca", 1003}, {&Known, "20", 20},
        {&Known, "NIEZNANE", 0},         {&Unknown, "1004", 1004}, {&Unknown, "WAGON", 0},    {&Unknown, "< Dowolne >", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RvDokumentPoleIdFromText(c.Component, QString::fromUtf8(c.Typed)), c.Id) << c.Typed;
}

TEST(DesignTypes, TheProcessesIdPropertiesCarryTheirTypesAndStoreAsBefore)
{
    const PropertyInfo* id = TRvDokProcesPole::StaticClass()->FindProperty(QStringLiteral("Id"));
    ASSERT_NE(id, nullptr);
    // The type entry itself is compared, so a plain integer property would fail here although it
    // holds the same number.
    EXPECT_EQ(id->Type, BuiltinTypeInfo("TRvDokumentPoleId"));
    TRvDokProcesPole pole;
    pole.SetId(1003);
    TRvDokProcesPole copy;
    // Assign has to carry the id over although the property has a type of its own, and the
    // property still reads as an ordinary integer.
    copy.Assign(&pole);
    EXPECT_EQ(copy.Id(), 1003);
    EXPECT_EQ(id->GetValue(&pole).ToInt64(), 1003);
}
