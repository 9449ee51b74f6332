/*
 * Checks how TPropsStorage turns component properties into text and back, with an in-memory Medium
 * behind its callbacks. Lines such as "PWybrane.Width" name a component and a property, and each
 * travels with the component as its attached object. Simple values go into the form's section
 * under "PWybrane_Width", while the entries of string lists and collections get a section of their
 * own, such as "FNotatnik.PWybrane_Lines". The types have to be registered before the first store
 * or load, as the properties are found by their registered names. Text that cannot be converted
 * leaves the property as it was.
 */
#include "framework/ui/stores/HbProps.h"
#include "platform/rtl/Format.h"
#include <QMap>
#include <gtest/gtest.h>

namespace {

enum TPropOpt { poFirst, poSecond, poThird, poFourth };
using TPropOpts = TSet<TPropOpt>;

// Collection item with one registered field, which is stored as "Item0_Value", "Item1_Value" and
// so on.
class TPropItem : public TCollectionItem {
    HB_CLASS(TPropItem, TCollectionItem)
public:
    int Value = 0;
};

class TPropSubject : public TComponent {
    HB_CLASS(TPropSubject, TComponent)
public:
    // Giving the collection its item class makes Add() create TPropItem objects, which the casts
    // in the tests rely on.
    explicit TPropSubject(TComponent* owner = nullptr) : TComponent(owner), Items(TPropItem::StaticClass()) {}
    int Width = 0;
    TPropOpts Opts;
    double Ratio = 0;
    QString Caption;  // a Unicode string: never stored
    TPropOpt Kind = poFirst;
    TComponent* Ref = nullptr;
    THbPersistentStrings Lines;
    TCollection Items;
    // This property and Items are registered with a getter and no setter, so loading fills the
    // object behind the pointer. The getter is const but has to hand out something that can be
    // changed.
    THbPersistentStrings* GetLines() const { return const_cast<THbPersistentStrings*>(&Lines); }
    TCollection* GetItems() const { return const_cast<TCollection*>(&Items); }
};

void RegisterTypes()
{
    // The registration is shared by the process while SetUp runs for each test, so the guard lets
    // it happen once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The names are listed in the order of the enumerators. The last argument names the set type
    // built on this enumeration.
    RegisterEnumType<TPropOpt>(QStringLiteral("TPropOpt"),
                               {QStringLiteral("poFirst"), QStringLiteral("poSecond"), QStringLiteral("poThird"), QStringLiteral("poFourth")},
                               QStringLiteral("TPropOpts"));
    ClassRegistrar<TPropItem>().Field("Value", &TPropItem::Value);
    ClassRegistrar<TPropSubject>()
        .Field("Width", &TPropSubject::Width)
        .Field("Opts", &TPropSubject::Opts)
        .Field("Ratio", &TPropSubject::Ratio)
        .Field("Caption", &TPropSubject::Caption)
        .Field("Kind", &TPropSubject::Kind)
        .Field("Ref", &TPropSubject::Ref)
        .Property<THbPersistentStrings*>("Lines", &TPropSubject::GetLines)
        .Property<TCollection*>("Items", &TPropSubject::GetItems);
}

// An in-memory medium: section -> ident -> value, with a record of erasures.
struct Medium {
    QMap<QString, QMap<QString, QString>> Data;
    QStringList Erased;
    // The callbacks capture this object, so it has to outlive the storage. The fixture declares
    // medium before store for that reason.
    void Bind(TPropsStorage& s)
    {
        // QMap::value does not insert missing keys, so reading leaves Data unchanged and later
        // contains() checks stay meaningful.
        s.OnReadString = [this](const QString& sec, const QString& id, const QString& def) {
            return Data.value(sec).value(id, def);
        };
        s.OnWriteString = [this](const QString& sec, const QString& id, const QString& v) { Data[sec][id] = v; };
        s.OnEraseSection = [this](const QString& sec) {
            // Recorded even when the section does not exist, so that tests can see the request
            // itself.
            Erased.append(sec);
            Data.remove(sec);
        };
    }
};

class PropsStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTypes();
        // The format settings are global and one test changes the decimal separator, so TearDown
        // puts the saved copy back.
        savedFs = FormatSettings();
        form.SetName(QStringLiteral("FNotatnik"));
        // Owned by form and freed with it.
        panel = new TPropSubject(&form);
        panel->SetName(QStringLiteral("PWybrane"));
        medium.Bind(store);
        store.Section = QStringLiteral("FNotatnik");
    }
    void TearDown() override { FormatSettings() = savedFs; }

    void Store(const QString& line)
    {
        THbCompList list;
        list.AddObject(line, panel);
        store.StoreObjectsProps(&form, &list);
    }
    void Load(const QString& line)
    {
        THbCompList list;
        list.AddObject(line, panel);
        store.LoadObjectsProps(&form, &list);
    }

    TFormatSettings savedFs;
    TComponent form;
    TPropSubject* panel = nullptr;
    Medium medium;
    TPropsStorage store;
};

TEST_F(PropsStorageTest, SetRoundTripsAndReadsNamesInAnyOrder)
{
    panel->Opts = {poSecond, poFourth};
    Store(QStringLiteral("PWybrane.Opts"));
    EXPECT_EQ(medium.Data["FNotatnik"]["PWybrane_Opts"], QStringLiteral("[poSecond,poFourth]"));

    struct Case { const char* text; TPropOpts expected; };
    // Names may come in another order or be separated by a space, empty brackets clear the set,
    // and an unknown name is skipped while the known ones still count.
    const Case cases[] = {
        {"[poSecond,poFourth]", {poSecond, poFourth}},
        {"[poFourth poSecond]", {poSecond, poFourth}},
        {"[]", {}},
        {"[poSecond,NoSuchName]", {poSecond}},
    };
    for (const Case& c : cases) {
        // Shares no member with the expected sets, so anything left over from before the load
        // would show.
        panel->Opts = {poFirst, poThird};
        medium.Data["FNotatnik"]["PWybrane_Opts"] = QString::fromLatin1(c.text);
        Load(QStringLiteral("PWybrane.Opts"));
        EXPECT_EQ(panel->Opts, c.expected) << c.text;
    }
}

// The stored text uses a dot whatever the current separator is, which keeps it readable under
// other regional settings.
TEST_F(PropsStorageTest, FloatWrittenWithDotReadUnderCommaSeparator)
{
    FormatSettings().DecimalSeparator = u',';
    panel->Ratio = 1.5;
    Store(QStringLiteral("PWybrane.Ratio"));
    EXPECT_EQ(medium.Data["FNotatnik"]["PWybrane_Ratio"], QStringLiteral("1.5"));
    panel->Ratio = 0;
    Load(QStringLiteral("PWybrane.Ratio"));
    EXPECT_DOUBLE_EQ(panel->Ratio, 1.5);
    // Unreadable text must leave the 1.5 loaded before, not reset it to zero.
    medium.Data["FNotatnik"]["PWybrane_Ratio"] = QStringLiteral("abc");
    Load(QStringLiteral("PWybrane.Ratio"));
    EXPECT_DOUBLE_EQ(panel->Ratio, 1.5);
}

TEST_F(PropsStorageTest, BadOrOutOfRangeValuesKeepTheCurrentValue)
{
    panel->Width = 200;
    panel->Kind = poThird;
    // The long number exceeds the largest 32-bit int, 2147483647, and is refused rather than cut
    // down to fit.
    for (const char* bad : {"abc", "99999999999", ""}) {
        medium.Data["FNotatnik"]["PWybrane_Width"] = QString::fromLatin1(bad);
        medium.Data["FNotatnik"]["PWybrane_Kind"] = QString::fromLatin1(bad);
        THbCompList list;
        list.AddObject(QStringLiteral("PWybrane.Width"), panel);
        list.AddObject(QStringLiteral("PWybrane.Kind"), panel);
        store.LoadObjectsProps(&form, &list);
        EXPECT_EQ(panel->Width, 200) << bad;
        EXPECT_EQ(panel->Kind, poThird) << bad;
    }
    // Enumeration names are matched without regard to case.
    medium.Data["FNotatnik"]["PWybrane_Kind"] = QStringLiteral("POSECOND");
    Load(QStringLiteral("PWybrane.Kind"));
    EXPECT_EQ(panel->Kind, poSecond);
}

TEST_F(PropsStorageTest, StringListSectionErasedAndCountOnlyWhenNotEmpty)
{
    // The list is still empty: its section is erased, which removes items from an earlier save,
    // and no Count is written, so the section does not come into being.
    Store(QStringLiteral("PWybrane.Lines"));
    EXPECT_TRUE(medium.Erased.contains(QStringLiteral("FNotatnik.PWybrane_Lines")));
    EXPECT_FALSE(medium.Data.contains(QStringLiteral("FNotatnik.PWybrane_Lines")));

    panel->Lines.Strings().AddStrings(QStringList{QStringLiteral("a"), QStringLiteral("ż")});
    Store(QStringLiteral("PWybrane.Lines"));
    const auto sec = medium.Data.value(QStringLiteral("FNotatnik.PWybrane_Lines"));
    EXPECT_EQ(sec.value("Count"), QStringLiteral("2"));
    // Items are numbered from zero, so this is the second string.
    EXPECT_EQ(sec.value("Item1"), QStringLiteral("ż"));

    panel->Lines.Strings().Clear();
    Load(QStringLiteral("PWybrane.Lines"));
    ASSERT_EQ(panel->Lines.Strings().Count(), 2);
    EXPECT_EQ(panel->Lines.Strings().Get(0), QStringLiteral("a"));

    // A count of zero is treated as nothing stored, and the two strings loaded before remain.
    medium.Data["FNotatnik.PWybrane_Lines"]["Count"] = QStringLiteral("0");
    Load(QStringLiteral("PWybrane.Lines"));
    EXPECT_EQ(panel->Lines.Strings().Count(), 2);
}

TEST_F(PropsStorageTest, CollectionStoredWithThreeLoadsIntoFiveAsThree)
{
    for (int v : {7, 8, 9})
        static_cast<TPropItem*>(panel->Items.Add())->Value = v;
    Store(QStringLiteral("PWybrane.Items"));
    // A collection's count sits in the form's section, unlike that of a string list, which sits
    // beside its items.
    EXPECT_EQ(medium.Data["FNotatnik"]["PWybrane_Items.Count"], QStringLiteral("3"));
    EXPECT_EQ(medium.Data["FNotatnik.PWybrane_Items"]["Item2_Value"], QStringLiteral("9"));

    panel->Items.Clear();
    // Two items more than were stored: loading has to drop the surplus as well as set the values.
    for (int i = 0; i < 5; ++i)
        panel->Items.Add();
    Load(QStringLiteral("PWybrane.Items"));
    ASSERT_EQ(panel->Items.Count(), 3);
    EXPECT_EQ(static_cast<TPropItem*>(panel->Items.GetItem(0))->Value, 7);
    EXPECT_EQ(static_cast<TPropItem*>(panel->Items.GetItem(2))->Value, 9);
    // Zero means that no update begun on the collection is left open, which would hold back its
    // change notices.
    EXPECT_EQ(panel->Items.UpdateCount(), 0);
}

TEST_F(PropsStorageTest, ComponentReferences)
{
    TComponent other;
    other.SetName(QStringLiteral("FInny"));
    auto* target = new TComponent(&other);
    target->SetName(QStringLiteral("Grid"));
    // References are stored as owner and component name, "FInny.Grid". The owner must be listed as
    // a root to be found on loading, and it is taken off again at the end because it lives on this
    // test's stack.
    TPropsStorage::AddRootComponent(&other, true);

    panel->Ref = target;
    Store(QStringLiteral("PWybrane.Ref"));
    EXPECT_EQ(medium.Data["FNotatnik"]["PWybrane_Ref"], QStringLiteral("FInny.Grid"));

    panel->Ref = nullptr;
    Load(QStringLiteral("PWybrane.Ref"));
    EXPECT_EQ(panel->Ref, target);

    // The marker is written in lower case and read in any case. It sets the reference to null, in
    // contrast to a name that cannot be resolved, which keeps it.
    medium.Data["FNotatnik"]["PWybrane_Ref"] = QStringLiteral("(NULL)");
    Load(QStringLiteral("PWybrane.Ref"));
    EXPECT_EQ(panel->Ref, nullptr);

    panel->Ref = nullptr;
    Store(QStringLiteral("PWybrane.Ref"));
    EXPECT_EQ(medium.Data["FNotatnik"]["PWybrane_Ref"], QStringLiteral("(null)"));

    // An owner that is not open changes nothing.
    panel->Ref = target;
    medium.Data["FNotatnik"]["PWybrane_Ref"] = QStringLiteral("FBrak.Grid");
    Load(QStringLiteral("PWybrane.Ref"));
    EXPECT_EQ(panel->Ref, target);
    TPropsStorage::RemoveRootComponent(&other);
}

TEST_F(PropsStorageTest, RenamedComponentRewritesLineAndIdent)
{
    panel->Width = 120;
    THbCompList list;
    list.AddObject(QStringLiteral("PWybrane.Width"), panel);
    list.AddObject(QStringLiteral("BezKropki"), panel);
    list.AddObject(QStringLiteral("PWybrane.Caption"), panel);
    // The attached object still identifies the component after the rename, so its line is
    // rewritten to the new name. The line without a dot is dropped, which leaves two of three.
    panel->SetName(QStringLiteral("PInny"));
    store.StoreObjectsProps(&form, &list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), QStringLiteral("PInny.Width"));
    EXPECT_EQ(medium.Data["FNotatnik"]["PInny_Width"], QStringLiteral("120"));
    // Unicode strings are neither written nor read.
    EXPECT_FALSE(medium.Data["FNotatnik"].contains(QStringLiteral("PInny_Caption")));
}

TEST(PropsStoredList, SplitMakeAndFindByPath)
{
    QString path, prop;
    // Spaces around each part are trimmed, and the last dot separates the property from the path.
    EXPECT_TRUE(TPropsStorage::SplitStoredItem(QStringLiteral(" Frame . Edit .Text "), path, prop));
    EXPECT_EQ(path, QStringLiteral("Frame.Edit"));
    EXPECT_EQ(prop, QStringLiteral("Text"));
    EXPECT_FALSE(TPropsStorage::SplitStoredItem(QStringLiteral("NoDot"), path, prop));
    EXPECT_FALSE(TPropsStorage::SplitStoredItem(QStringLiteral("Panel."), path, prop));
    // The new name replaces the whole path, not just its last part.
    EXPECT_EQ(TPropsStorage::RenameStoredItem(QStringLiteral("A.B.Width"), QStringLiteral("C")), QStringLiteral("C.Width"));
    EXPECT_EQ(TPropsStorage::MakeStoredItem(QString(), QStringLiteral("W")), QString());

    TComponent root;
    auto* frame = new TComponent(&root);
    frame->SetName(QStringLiteral("Frame"));
    auto* edit = new TComponent(frame);
    edit->SetName(QStringLiteral("Edit"));
    // Each part is looked up among the components owned by the one before it: root owns Frame, and
    // Frame owns Edit.
    EXPECT_EQ(TPropsStorage::FindComponentByPath(QStringLiteral("Frame.Edit"), &root), edit);
    EXPECT_EQ(TPropsStorage::FindComponentByPath(QStringLiteral("Frame.None"), &root), nullptr);

    THbCompList list;
    list.Add(QStringLiteral("Frame.Edit.Width"));
    list.Add(QStringLiteral("Frame.Missing.Width"));
    // Attaches the component found for each line. With true as the last argument, a line whose
    // path leads nowhere is removed.
    TPropsStorage::RefreshStoredList(&root, &list, true);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObject(0), edit);
    EXPECT_EQ(list.CompName(0), QStringLiteral("Frame.Edit"));
}

}  // namespace
