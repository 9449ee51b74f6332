// The document instance creator: the class of a document type from
// "DokumentyKlasy" with conditions over the options, and creation of
// registered module classes only.

#include "LoaderFixtures.h"
#include "documents/contract/DictionaryFixtures.h"

#include "documents/contract/udmSlowniki.h"
#include "printprog/shell/options/uQDOpcje.h"

namespace {

// A module whose constructor names it, as a designed data module would be.
class TNamedTestModule : public TQdLoadModule {
    HB_CLASS(TNamedTestModule, TQdLoadModule)
public:
    // Two components of one owner may not share a name, so a fixed name here would clash on the
    // second creation unless Tworz clears it.
    explicit TNamedTestModule(TComponent* AOwner = nullptr) : TQdLoadModule(AOwner) { SetName(QStringLiteral("dmTest")); }
};

// Registered by name, but no report module.
class TOutsideComponent : public TComponent {
    // Registration makes the class findable by name; it is still refused, because it does not
    // descend from the module base.
    HB_CLASS(TOutsideComponent, TComponent)
public:
    explicit TOutsideComponent(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

// Sets up a creator over a small "DokumentyKlasy" table in a temporary dictionary folder. The "lt"
// types fall into two groups: some only exercise the choice of a class name, the others go on to
// creating an object from it.
class TCreatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestOpcje();
        ClassRegistrar<TNamedTestModule>();
        ClassRegistrar<TOutsideComponent>();
        ClassRegistrar<TTestOpcje>();
        const auto row = [](const char* t, const char* o, const char* k) {
            return QList<Variant>{Variant(t), Variant(QString::fromUtf8(o)), Variant(k)};
        };
        // Row order is part of the data. For "ltB" with three copies both conditions hold and the
        // upper row wins; for "ltA" the row without a condition must stand last, or it would hide
        // the one above it.
        FDir.Write(QStringLiteral("DokumentyKlasy"),
                   {QStringLiteral("Typ:ftString:30"), QStringLiteral("Opcje:ftString:250"),
                    QStringLiteral("NazwaKlasy:ftString:60")},
                   {row("ltA", "R7GenerujKarteProbyHamulca = False", "TKlasaA1"),
                    row("ltA", "", "TKlasaA2"),
                    row("ltB", "LiczbaKopii > 2", "TKlasaB1"),
                    row("ltB", "LiczbaKopii > 0", "TKlasaB2"),
                    row("ltC", "LiczbaKopii > 5", "TKlasaC"),
                    row("ltD", "", ""),
                    row("ltE", "NieMaTakiejOpcji = 1", "TKlasaE"),
                    row("ltOk", "", "TNamedTestModule"),
                    row("ltNieZarejestrowany", "", "TNieMa"),
                    row("ltObcy", "", "TOutsideComponent"),
                    row("ltNieKomponent", "", "TTestOpcje")});
        FSlowniki = std::make_unique<TdmSlowniki>(FDir.Path());
        // FCreatorOwner owns the creator and frees it, so FCreator is a plain pointer that must
        // not be deleted here.
        FCreator = new TdmDokumentyKreator(&FCreatorOwner, FSlowniki.get());
        FCreator->SetOpcje(&FOpcje);
        FCreator->SetModuleBase(TQdLoadModule::StaticClass());
    }

    // Members are destroyed in reverse order, so the owner and its creator go before the
    // dictionaries and the folder they were read from.
    TDictionaryFolder FDir;
    std::unique_ptr<TdmSlowniki> FSlowniki;
    TComponent FCreatorOwner;
    TdmDokumentyKreator* FCreator = nullptr;
    TTestOpcje FOpcje;
};

TEST_F(TCreatorTest, TheFirstRowWhoseConditionHoldsGivesTheClass)
{
    const struct {
        const char* type;
        bool card;
        int copies;
        const char* result;  // a class name, or the message raised
    } cases[] = {
        {"ltA", true, 1, "TKlasaA2"},   // a false condition, then a row without one
        {"ltA", false, 1, "TKlasaA1"},
        {"LTA", true, 1, "TKlasaA2"},   // types ignore case
        {"ltB", true, 3, "TKlasaB1"},
        {"ltB", true, 1, "TKlasaB2"},
        {"ltC", true, 1, "Exception: Nie znaleziono klasy obsługującej typ dokumentu: ltC."},
        {"ltD", true, 1, "Exception: Nie znaleziono klasy obsługującej typ dokumentu: ltD."},
        {"ltBrak", true, 1, "Exception: Nie znaleziono informacji o klasie obsługującej dokument typu: ltBrak"},
        // the type is compared, never pasted into an expression
        {"ltA' or Typ <> '", true, 1,
         "Exception: Nie znaleziono informacji o klasie obsługującej dokument typu: ltA' or Typ <> '"},
    };
    for (const auto& c : cases) {
        // The options object is shared by all cases, so both values are set each time and no case
        // depends on the one before.
        FOpcje.R7GenerujKarteProbyHamulca = c.card;
        FOpcje.LiczbaKopii = c.copies;
        QString result;
        // MessageOf gives the exception's class and text, or an empty string if nothing was
        // thrown. One column can therefore hold either a class name or an expected error.
        const QString error = MessageOf([&] { result = FCreator->KlasaDokumentu(QString::fromUtf8(c.type)); });
        EXPECT_EQ(error.isEmpty() ? result : error, QString::fromUtf8(c.result)) << c.type << " " << c.card << " " << c.copies;
    }
    // a condition over an option the object does not have is an error, not a silent miss
    EXPECT_THROW(FCreator->KlasaDokumentu(QStringLiteral("ltE")), Exception);
}

TEST_F(TCreatorTest, OnlyRegisteredClassesOfTheModuleBaseAreCreated)
{
    TComponent owner;
    TComponent* first = FCreator->Tworz(QStringLiteral("ltOk"), &owner);
    // the name goes, so a second module of the class fits under the same owner
    TComponent* second = FCreator->Tworz(QStringLiteral("ltOk"), &owner);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ClassName(), QStringLiteral("TNamedTestModule"));
    EXPECT_TRUE(first->Name().isEmpty());
    EXPECT_EQ(first->Owner(), &owner);
    EXPECT_EQ(second->Owner(), &owner);
    // Both modules are now with the owner, and this count of 2 is the baseline for the refusals
    // below.
    EXPECT_EQ(owner.ComponentCount(), 2);

    const struct {
        const char* type;
        const char* error;
    } refused[] = {
        {"ltNieZarejestrowany", "EClassNotFound: Class TNieMa not found"},
        {"ltObcy", "EInvalidCast: Class TOutsideComponent is not inherited after: TQdLoadModule"},
        {"ltNieKomponent", "EInvalidCast: Class TTestOpcje is not inherited after: TQdLoadModule"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(MessageOf([&] { FCreator->Tworz(QString::fromUtf8(c.type), &owner); }), QString::fromUtf8(c.error))
            << c.type;
        // A refused class leaves nothing behind: the check comes before an object is handed to the
        // owner, or the object is removed again.
        EXPECT_EQ(owner.ComponentCount(), 2) << c.type;
    }
    // the module base itself must be a component
    EXPECT_THROW(FCreator->SetModuleBase(TTestOpcje::StaticClass()), EInvalidCast);
    // A rejected base does not replace the one set in SetUp.
    EXPECT_EQ(FCreator->ModuleBase(), TQdLoadModule::StaticClass());
}

TEST_F(TCreatorTest, AsAnInterfaceItIsNotReferenceCounted)
{
    {
        // Holding the creator through an interface must not free it when the block ends, since its
        // owner would then free it a second time.
        IPtr<IDocumentInstanceCreator> held(FCreator);
        EXPECT_EQ(held->KlasaDokumentu(QStringLiteral("ltOk")), QStringLiteral("TNamedTestModule"));
    }
    // its owner frees it; the reference above did not
    EXPECT_EQ(FCreatorOwner.ComponentCount(), 1);
}

// Uses the program's real options. The rows run from the narrowest condition to none, and the enum
// value r16A4 is compared with its name as text.
TEST(DokumentyKreator, ConditionsReadTheProgramsOptionsByName)
{
    RegisterQDOpcjeTypes();
    TDictionaryFolder dir;
    dir.Write(QStringLiteral("DokumentyKlasy"),
              {QStringLiteral("Typ:ftString:30"), QStringLiteral("Opcje:ftString:250"), QStringLiteral("NazwaKlasy:ftString:60")},
              {{Variant("ltR16"), Variant("R16DrukRodzaj = 'r16A4' and R16DrukDwieKopieNaA4"), Variant("TNalepkaA4x2")},
               {Variant("ltR16"), Variant("R16DrukRodzaj = 'r16A4'"), Variant("TNalepkaA4")},
               {Variant("ltR16"), Variant::Null(), Variant("TNalepkaA5")}});
    TdmSlowniki dm(dir.Path());
    TQDOpcje opcje;
    // No module base is set, as KlasaDokumentu only returns a class name and creates nothing.
    TdmDokumentyKreator creator(nullptr, &dm);
    creator.SetOpcje(&opcje);
    // With default options both conditions fail and the row with a Null condition applies, so Null
    // counts as no condition, just like an empty string.
    EXPECT_EQ(creator.KlasaDokumentu(QStringLiteral("ltR16")), QStringLiteral("TNalepkaA5"));
    opcje.R16DrukRodzaj = r16A4;
    // The copies flag is still off, so the "and" in the first row fails and the second row is
    // taken.
    EXPECT_EQ(creator.KlasaDokumentu(QStringLiteral("ltR16")), QStringLiteral("TNalepkaA4"));
    opcje.R16DrukDwieKopieNaA4 = true;
    EXPECT_EQ(creator.KlasaDokumentu(QStringLiteral("ltR16")), QStringLiteral("TNalepkaA4x2"));
}

} // namespace
