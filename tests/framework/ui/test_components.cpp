/*
 * Feeds property streams that use old names to an object whose THbPropertyConverter sends each
 * value to its present place. Load writes name and value pairs into memory and plays them back
 * through DefineProperties, where the converter looks up the name in its map, follows the target
 * path and sets the property found there. Paths go through names registered with ClassRegistrar,
 * so RegisterTestClasses has to run before a grid is loaded. A last test covers the component
 * helpers of the notepad base class.
 */
#include "framework/ui/HbComponents.h"
#include "framework/ui/HbNotepadBase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtti/Rtti.h"
#include <gtest/gtest.h>

namespace {

// Target object of the moved values. Three fields are registered and can be set by name; Legacy is
// reachable only through DefineProperties.
class TLayoutStore : public TPersistent {
    HB_CLASS(TLayoutStore, TPersistent)
public:
    QString StoreObject;
    QString StoreSection;
    int StoreParams = 0;
    QString Legacy;  // not published: read by the store itself
    void DefineProperties(TFiler& filer) override
    {
        // There is no write procedure and the has-data flag is false, so Legacy can be read from
        // old streams but is never written.
        filer.DefineProperty(QStringLiteral("Legacy"), [this](TReader& r) { Legacy = r.ReadString(); }, nullptr, false);
    }
};

// Component whose layout settings have moved into a separate store object, which it creates and
// deletes itself.
class TOldGrid : public TComponent {
    HB_CLASS(TOldGrid, TComponent)
public:
    // Every grid starts with this mapping; the tests add theirs to it.
    TOldGrid() { Converter.AddMap(QStringLiteral("DataStore"), QStringLiteral("LayoutStore.StoreObject")); }
    ~TOldGrid() override { delete Store; }
    TLayoutStore* Store = new TLayoutStore();
    TLayoutStore* LayoutStore() const { return Store; }
    QString DecoratorActive;
    THbPropertyConverter Converter;
    void DefineProperties(TFiler& filer) override
    {
        // DefineProperties is called for writing too; the cast gives null for a writer, and
        // conversion applies only to reading.
        if (auto* r = dynamic_cast<TReader*>(&filer))
            Converter.Read(this, *r, this);
    }
};

void RegisterTestClasses()
{
    // The static initializer runs once per process, so every test may call this without
    // registering the classes twice.
    static bool once = [] {
        ClassRegistrar<TLayoutStore>()
            .Field(QStringLiteral("StoreObject"), &TLayoutStore::StoreObject)
            .Field(QStringLiteral("StoreSection"), &TLayoutStore::StoreSection)
            .Field(QStringLiteral("StoreParams"), &TLayoutStore::StoreParams);
        ClassRegistrar<TOldGrid>()
            .Field(QStringLiteral("LayoutStore"), &TOldGrid::Store)
            .Field(QStringLiteral("DecoratorActive"), &TOldGrid::DecoratorActive);
        return true;
    }();
    (void)once;
}

// Writes name = value pairs as defined properties and reads them back into grid.
void Load(TOldGrid& grid, const QList<QPair<QString, Variant>>& props)
{
    TMemoryStream stream;
    {
        // The inner block ends the writer's life before the stream is rewound and read.
        TWriter w(stream);
        for (const auto& p : props)
            w.DefineProperty(p.first, nullptr,
                             [&](TWriter& wr) {
                                 // Anything that is not a string is written as an integer, so the
                                 // pairs should hold only strings and whole numbers.
                                 if (p.second.IsString())
                                     wr.WriteString(p.second.ToString());
                                 else
                                     wr.WriteInteger(p.second.ToInt64());
                             },
                             true);
    }
    stream.SetPosition(0);
    TReader r(stream);
    while (!r.EndOfStream()) {
        r.ReadPropName();
        grid.DefineProperties(r);
        // A value nobody took must be stepped over, otherwise the next ReadPropName would start in
        // the middle of it.
        if (!r.Handled())
            r.SkipValue();
    }
}

TEST(PropertyConverter, MovedValueLandsInItsNewPlace)
{
    RegisterTestClasses();
    TOldGrid grid;
    Load(grid, {{QStringLiteral("DataStore"), Variant(QStringLiteral("Wykaz"))}});
    EXPECT_EQ(grid.Store->StoreObject, QStringLiteral("Wykaz"));
}

TEST(PropertyConverter, PrefixKeysAndRootAndUnresolvablePathsAreSkipped)
{
    RegisterTestClasses();
    TOldGrid grid;
    // The part matched by the star is added to the target: StoreSection leaves "Section", giving
    // LayoutStore.StoreSection, and StoreParams ends in LayoutStore.StoreParams in the same way.
    // <Root> resolves to the grid, which passes itself to Read.
    grid.Converter.AddMap(QStringLiteral("Store*"), QStringLiteral("<Root>.LayoutStore.Store"));
    // The first step of this path does not exist, so the value is dropped without an error.
    // StoreParams comes after it in the stream and shows that reading goes on from the right
    // position.
    grid.Converter.AddMap(QStringLiteral("Gone"), QStringLiteral("Nowhere.Value"));
    grid.Converter.AddMap(QStringLiteral("DecoratorsActive"), QStringLiteral("DecoratorActive"));
    Load(grid, {{QStringLiteral("StoreSection"), Variant(QStringLiteral("Siatka"))},
                {QStringLiteral("Gone"), Variant(QStringLiteral("x"))},
                {QStringLiteral("StoreParams"), Variant(7)},
                {QStringLiteral("DecoratorsActive"), Variant(QStringLiteral("Tak"))}});
    EXPECT_EQ(grid.Store->StoreSection, QStringLiteral("Siatka"));
    EXPECT_EQ(grid.Store->StoreParams, 7);
    EXPECT_EQ(grid.DecoratorActive, QStringLiteral("Tak"));
}

TEST(PropertyConverter, AnotherObjectReadsAnUnpublishedNameItself)
{
    RegisterTestClasses();
    TOldGrid grid;
    // Legacy is not registered, so setting it by name is impossible; the value is offered to the
    // store's own DefineProperties instead.
    grid.Converter.AddMap(QStringLiteral("OldLegacy"), QStringLiteral("LayoutStore.Legacy"));
    grid.Converter.AddMap(QStringLiteral("OldUnknown"), QStringLiteral("LayoutStore.Unknown"));
    Load(grid, {{QStringLiteral("OldLegacy"), Variant(QStringLiteral("stary układ"))},
                {QStringLiteral("OldUnknown"), Variant(QStringLiteral("pominięty"))},
                {QStringLiteral("DataStore"), Variant(QStringLiteral("Wykaz"))}});
    EXPECT_EQ(grid.Store->Legacy, QStringLiteral("stary układ"));
    // Nobody reads the unknown one: it is passed over and reading goes on.
    EXPECT_EQ(grid.Store->StoreObject, QStringLiteral("Wykaz"));
}

TEST(PropertyConverter, MissingPropertyOnTheInstanceItselfRaises)
{
    RegisterTestClasses();
    TOldGrid grid;
    // A path without a dot names a property of the grid itself. Failing to find it raises, whereas
    // a path that breaks at another object is skipped.
    grid.Converter.AddMap(QStringLiteral("Old"), QStringLiteral("Brak"));
    try {
        Load(grid, {{QStringLiteral("Old"), Variant(1)}});
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Własność: Brak nie istnieje lub nie jest typu published."));
    }
}

TEST(NotepadBase, ComponentHelpersAsMethods)
{
    TCustomNotatnik pad;
    auto* child = new TCustomNotatnik(&pad);
    // Only owned components are searched: pad is of the same class but is not returned.
    EXPECT_EQ(pad.FindComponentByClass(TCustomNotatnik::StaticClass()), child);
    pad.RemoveComponents(TCustomNotatnik::StaticClass());
    EXPECT_EQ(pad.ComponentCount(), 0);
    EXPECT_FALSE(pad.Loading());
    HbNotepad::TFieldKinds kinds{HbNotepad::fkFieldID, HbNotepad::fkData};
    EXPECT_TRUE(kinds.Contains(HbNotepad::fkData));
    EXPECT_FALSE(kinds.Contains(HbNotepad::fkOther));
}

} // namespace
