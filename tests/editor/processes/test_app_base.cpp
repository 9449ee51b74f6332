// The element lists and the program's own files.

#include "editor/processes/uRvAppBase.h"

#include "framework/HbTestFolders.h"
#include "editor/model/RvAppDoubles.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The order of the calls fixes each entry's index, and the lookups in the test below depend on it.
void AddItem(TElementObjRepoInfo& info, const QString& nazwa, const QString& struktura, bool aktywny = true)
{
    TElementObjRepoInfoItem* i = info.Lista()->Add();
    i->SetNazwa(nazwa);
    i->SetStruktura(struktura);
    i->SetAktywny(aktywny);
}

// The four entries cover one special case each: index 0 has an empty name, 1 and 3 differ in
// letter case alone, and 2 is inactive. Changing their order changes the expected numbers.
TEST(ElementObjRepoInfo, FindsByNameIgnoringCaseAndListsActiveItems)
{
    TElementObjRepoInfo info;
    AddItem(info, "", "\\pusty");
    AddItem(info, "Łódź", "\\a");
    AddItem(info, "Ukryty", "\\b", false);
    AddItem(info, "łódź", "\\c");
    // Both 1 and 3 match once case is ignored, Polish letters included, and the lower index wins.
    EXPECT_EQ(info.Lista()->IndexWgNazwy("ŁÓDŹ"), 1);
    // An empty name is searched for like any other, so it finds entry 0 instead of giving -1.
    EXPECT_EQ(info.Lista()->IndexWgNazwy(""), 0);
    EXPECT_EQ(info.Lista()->IndexWgNazwy("brak"), -1);
    EXPECT_EQ(info.OpcjeWgNazwy("ukryty"), "\\b") << "an inactive item is found";
    QStringList names;
    info.ListaNazw(names);
    // The inactive "Ukryty" is left out, while the empty name and both spellings of the same name
    // stay: the list is neither cleaned nor merged.
    EXPECT_EQ(names, QStringList({"", "Łódź", "łódź"}));
    try {
        // A miss is -1 from IndexWgNazwy but an exception here, with the name as the caller typed
        // it.
        info.OpcjeWgNazwy("Brak");
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono informacji o elemencie o nazwie: Brak");
    }
    EXPECT_EQ(info.Lista()->Items(1)->DisplayName(), "Łódź");
    // An entry with an empty name shows its class name instead.
    EXPECT_EQ(info.Lista()->Items(0)->DisplayName(), "TElementObjRepoInfoItem");
    EXPECT_TRUE(TElementObjRepoInfoItem().Aktywny());

    TElementObjRepoInfo copy;
    copy.Assign(&info);
    ASSERT_EQ(copy.Lista()->Count(), 4);
    // The copy keeps the order, so the first of the two matching names still decides and gives
    // "\\a", not "\\c".
    EXPECT_EQ(copy.OpcjeWgNazwy("łódź"), "\\a");
    EXPECT_FALSE(copy.Lista()->Items(2)->Aktywny());
}

TEST(DialogData, FileDialogsStartWithTheirDefaults)
{
    IPtr<TRvAppPlikiOdczytDane> odczyt(new TRvAppPlikiOdczytDane);
    EXPECT_TRUE(odczyt->GetOpcjaWielePlikow());
    // GetPliki hands out the object's own list, so names appended through one call are there at
    // the next.
    odczyt->GetPliki() << "a" << "b";
    EXPECT_EQ(odczyt->GetPliki().size(), 2);
    IPtr<TRvAppZmianaNazwyInfo> z(new TRvAppZmianaNazwyInfo);
    z->SetNazwaStara("a.sht");
    z->SetNazwaNowa("b.sht");
    EXPECT_EQ(z->GetNazwaStara() + z->GetNazwaNowa(), "a.shtb.sht");
}

class TTestPlikiRozwin : public TInterfacedObject, public virtual IRvAppParametryPliki {
    HB_CLASS(TTestPlikiRozwin, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFolderDane() override { return {}; }
    QString GetFolderProfilAplikacji() override { return {}; }
    QString GetFolderProfilUzytkownika() override { return {}; }
    QString GetPlikNazwaDbParamsIni() override { return {}; }
    QString GetProfilOpis() override { return {}; }
    // QString::replace changes the string in place, so it works on a copy of the constant
    // argument.
    QString Rozwin(const QString& v) override { return QString(v).replace("%APPDIR%", AppDir()); }
    QString GetPlikNazwaDSK() override { return {}; }
    QString GetPlikNazwaDSKOld() override { return {}; }
    QString GetPlikNazwaRvIni() override { return {}; }
    QString GetPlikNazwaRvDrukIni() override { return {}; }
    QString GetPlikNazwaRawportIni() override { return {}; }
};

TEST(ProgramFiles, MasksHelpAndResourcesBesideTheProgram)
{
    THbTestFolders folders;
    RegisterDouble<IRvAppParametryPliki>(new TTestPlikiRozwin);
    // The plain pointer is kept so that the texts can be filled in after the double is registered.
    TTestTeksty* teksty = RegisterDouble<IRvAppTeksty>(new TTestTeksty);
    teksty->Teksty[9005] = "lp.msk";
    teksty->Teksty[9072] = "rv.hlp";
    teksty->Teksty[9073] = "rvang.hlp";
    folders.WriteFile("app/maski/LP.MSK", "x");
    // The text says lp.msk and the disk has maski/LP.MSK; the result must carry the spelling found
    // on disk. The number 5 leads to text 9005.
    EXPECT_EQ(Plik(5), folders.Path("app/maski/LP.MSK")) << "found in its own case";
    // No help file was written, so the path comes back as it was built, with "Maski". Argument 1
    // takes text 9073 and argument 0 takes 9072.
    EXPECT_EQ(PlikPomocy(1), folders.Path("app/Maski/rvang.hlp"));
    EXPECT_EQ(PlikPomocy(0), folders.Path("app/Maski/rv.hlp"));
    EXPECT_EQ(AppDirPlik(), folders.Path("app/"));
    EXPECT_EQ(PlikZasoby(), folders.Path("app/zasoby.res"));
    EXPECT_EQ(PlikLNA(), folders.Path("app/rv.lna"));
    EXPECT_EQ(PlikNM(), folders.Path("app/rv.nm"));
}

}  // namespace

#include "editor/model/uRvParametry.h"
#include "framework/HbAppOptions.h"

namespace {

// On the test program's own options (the whole program shares them), put
// back as they were afterwards.
TEST(ObjRepoAppOptions, TheUserLevelAndTheRootsStoreId)
{
    // This is a reference to the shared list, so it shows what the call below adds; the text saved
    // next is a separate copy for putting the list back.
    TStringList& levels = GlobalOptionsParams()->ConfigHierarchy();
    const QString before = levels.Text();
    TCustomHbOptionsStoreParams* store = GlobalOptions()->StoreParams();
    ASSERT_NE(store, nullptr);
    const QString id = store->ID();
    // A different id goes in first, so the check proves that the call writes the id and did not
    // just find it there.
    store->SetID(QStringLiteral("inny"));
    PrepareObjRepoAppOptions();
    // The level's position is left open; it just has to be present.
    EXPECT_GE(levels.IndexOf("Użytkownik"), 0);
    EXPECT_EQ(store->ID(), "rv_root_config");
    // The checks above are EXPECT and not ASSERT, so a failed one still lets the test reach these
    // two restoring lines.
    levels.SetText(before);
    store->SetID(id);
}

}  // namespace
