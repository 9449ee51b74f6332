// The editor's option objects, the program files of the profile and the
// session folder, with every special folder in a temporary folder.

#include "editor/processes/uRvOpcjeObj.h"

#include "framework/HbTestFolders.h"
#include "editor/model/RvAppDoubles.h"
#include "editor/model/RvModelTestEnv.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The folder options live as long as the container that hands them out.
TRvOpcjeSciezki& SharedSciezki()
{
    // The static initializer runs once, so repeated calls return one object and register it a
    // single time. Changes made to it are therefore visible to later tests.
    static TRvOpcjeSciezki* s = [] {
        auto* o = new TRvOpcjeSciezki;
        GlobalContainer().RegisterInstance<IRvOpcjeSciezki>(IPtr<IRvOpcjeSciezki>(o));
        return o;
    }();
    return *s;
}

// Language service whose numbers are the positions in Ids: pl is 0, de is 1 and ru is 2. Unknown
// codes give -1.
class TTestLanguages : public TInterfacedObject, public virtual IRvAppLanguagesInfo {
    HB_CLASS(TTestLanguages, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int Count() override { return int(Ids.size()); }
    IPtr<IRvAppLanguageInfo> Items(int) override { return nullptr; }
    int IndexOfIsoId(const QString& t) override
    {
        // Codes are compared without regard to case, so RU finds ru.
        for (int i = 0; i < Ids.size(); ++i)
            if (Ids[i].compare(t, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    int IndexOfNazwa(const QString&) override { return -1; }
    int IndexOfSkrot(const QString&) override { return -1; }
    QStringList Ids{"pl", "de", "ru"};
};

TEST(OpcjeSciezki, FoldersAreResolvedAndEndInADelimiterUnlessTheyAreNoFolders)
{
    THbTestFolders folders;
    // Only app/dane exists on disk, in lower case. That makes the stored Dane resolve to dane,
    // while the absent Nowy keeps its own spelling.
    QDir().mkpath(folders.Path("app/dane"));
    struct TCase {
        QString Stored, Folder;
    };
    // Texts with an equals sign or a semicolon are no single folder and stay as they are, like
    // blank ones. The others get their macro expanded and end in exactly one delimiter, also when
    // one was stored.
    const TCase cases[] = {
        {"a=b;c", "a=b;c"},
        {"Database=x.fdb", "Database=x.fdb"},
        {"c:\\a;d:\\b", "c:\\a;d:\\b"},
        {"", ""},
        {"   ", "   "},
        {"%APPDIR%\\Dane", folders.Path("app/dane/")},  // found in its stored case too
        {"%APPDIR%\\Nowy\\", folders.Path("app/Nowy/")},
        {"/srv/x/", "/srv/x/"},
    };
    for (const TCase& c : cases) {
        // A new object per case keeps one stored text from influencing the next.
        TRvOpcjeSciezki o;
        o.SetBazaDanych1(c.Stored);
        o.SetWydruki(c.Stored);
        EXPECT_EQ(o.FolderBazaDanych1(), c.Folder) << c.Stored.toStdString();
        EXPECT_EQ(o.FolderWydruki(), c.Folder) << c.Stored.toStdString();
        EXPECT_EQ(o.BazaDanych1(), c.Stored) << "kept as entered";
    }
    TRvOpcjeSciezki a, b;
    a.SetDokumenty("d");
    a.SetEksporty("e");
    a.SetBazaDanych2("b2");
    // Assign must carry over the stored texts; three different values would reveal swapped fields.
    b.Assign(&a);
    EXPECT_EQ(b.Dokumenty(), "d");
    EXPECT_EQ(b.Eksporty(), "e");
    EXPECT_EQ(b.BazaDanych2(), "b2");
}

TEST(OpcjeJezyki, SetsNameTheirLanguages)
{
    GlobalContainer().RegisterInstance<IRvAppLanguagesInfo>(IPtr<IRvAppLanguagesInfo>(new TTestLanguages));
    IPtr<TRvOpcjeJezyki> o(new TRvOpcjeJezyki);
    // Until a set is chosen the selection is -1, since 0 already names the first set.
    EXPECT_EQ(o->Wybrany(), -1);
    // Each comma-separated entry is one set: set 0 is ru and set 1 is xx, a code the language
    // service does not list.
    o->SetZestawyText("ru,xx");
    EXPECT_EQ(o->JezykZestawu(0), "ru");
    EXPECT_EQ(o->JezykZestawu(2), "") << "beyond the list";
    // The answer 2 matches the position of ru in the registered service, while xx gives -1.
    EXPECT_EQ(o->JezykZestawuEnum(0), 2);
    EXPECT_EQ(o->JezykZestawuEnum(1), -1) << "not a keyboard language";
    IPtr<TRvOpcjeJezyki> c(new TRvOpcjeJezyki);
    // The selection is changed after the text, so the copy below has to take over both.
    o->SetWybrany(1);
    c->Assign(o.get());
    EXPECT_EQ(c->Wybrany(), 1);
    EXPECT_EQ(c->ZestawyText(), "ru,xx");
}

class ParametryPlikiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The special folders are redirected before an object under test is created, so no test
        // works on the real profile.
        Folders = std::make_unique<THbTestFolders>();
        Cmd = RegisterDouble<IRvAppCommandLineParams>(new TTestCommandLine);
        Cmd->Profile = "Biuro";
    }
    // Path expected for a file of the profile Biuro, which SetUp puts on the command line.
    QString Profile(const QString& file) const { return Folders->Path("common/Velmora/Carvantis/Biuro/" + file); }
    std::unique_ptr<THbTestFolders> Folders;
    TTestCommandLine* Cmd = nullptr;
};

TEST_F(ParametryPlikiTest, FilesOfTheProfileGivenOnTheCommandLine)
{
    IPtr<TRvAppParametryPliki> p(new TRvAppParametryPliki);
    EXPECT_EQ(p->GetPlikNazwaDSK(), Profile("rv.dsk"));
    EXPECT_EQ(p->GetPlikNazwaDSKOld(), Profile("rv.nst"));
    EXPECT_EQ(p->GetPlikNazwaRvDrukIni(), Profile("rvDruk.ini"));
    EXPECT_EQ(p->GetPlikNazwaRawportIni(), Profile("rawport.ini"));
    EXPECT_EQ(p->GetPlikNazwaRvIni(), Profile("rv.ini"));
    // The same object is asked again after the file appears in upper case. It returns the spelling
    // found on disk, so the first answer was not kept.
    Folders->WriteFile("common/Velmora/Carvantis/Biuro/RV.DSK", "x");
    EXPECT_EQ(p->GetPlikNazwaDSK(), Profile("RV.DSK")) << "found in another case";
}

TEST_F(ParametryPlikiTest, WithoutACommandLineProfileTheIniFilesName)
{
    // With no profile on the command line, the name comes from the Profil entry of the program's
    // ini file, here Dom.
    Cmd->Profile.clear();
    Folders->WriteFile("app/Carvantis.ini", "[Main]\nProfil=Dom\n");
    IPtr<TRvAppParametryPliki> p(new TRvAppParametryPliki);
    EXPECT_EQ(p->GetPlikNazwaDSK(), Folders->Path("common/Velmora/Carvantis/Dom/rv.dsk"));
}

TEST_F(ParametryPlikiTest, TheIniFileIsNamedAsTheFirstCallWithoutTheFolderOptions)
{
    // A fresh object whose first call is this one; the folder options are
    // not asked (none may exist yet).
    IPtr<TRvAppParametryPliki> p(new TRvAppParametryPliki);
    EXPECT_EQ(p->GetPlikNazwaRvIni(), Profile("rv.ini"));
}

TEST_F(ParametryPlikiTest, TheDocumentsMacroFollowsTheFolderOptions)
{
    TRvOpcjeSciezki& s = SharedSciezki();
    IPtr<TRvAppParametryPliki> p(new TRvAppParametryPliki);
    // The folder is stored without a closing delimiter and the macro supplies it, so a.sht can
    // follow directly.
    s.SetDokumenty("/srv/dok");
    EXPECT_EQ(p->Rozwin("%RV_APP_DOCUMENTS%a.sht"), "/srv/dok/a.sht");
    s.SetDokumenty("/srv/inne");
    EXPECT_EQ(p->Rozwin("%RV_APP_DOCUMENTS%a.sht"), "/srv/inne/a.sht") << "defined anew for every call";
    // The shared options outlive this test, so the folder is cleared for whatever runs next.
    s.SetDokumenty("");
}

TEST(SessionTempDir, AFolderOfItsOwnUnderTheTemporaryFolderGoneAtTheEnd)
{
    THbTestFolders folders;
    QDir().mkpath(folders.Path("tmp"));
    TTestCommandLine* cmd = RegisterDouble<IRvAppCommandLineParams>(new TTestCommandLine);
    struct TCase {
        QString Suffix;
        bool Kept;
    };
    // Only the plain name Temp1 becomes a subfolder. An empty suffix and the two with parent steps
    // are ignored, and the session folder itself, ending in .tmp, is returned.
    for (const TCase& c : {TCase{"Temp1", true}, TCase{"", false}, TCase{"../x", false}, TCase{"..", false}}) {
        cmd->Suffix = c.Suffix;
        // Declared outside the block so the paths can still be checked once the object is gone.
        QString dir, unique;
        {
            IPtr<TRvAppSessionTempDir> t(new TRvAppSessionTempDir);
            dir = t->GetDir();
            EXPECT_EQ(t->GetDir(), dir) << "fixed for the run";
            ASSERT_TRUE(dir.startsWith(folders.Path("tmp/~Hb"))) << dir.toStdString();
            EXPECT_TRUE(dir.endsWith(c.Kept ? "/" + c.Suffix + "/" : ".tmp/")) << dir.toStdString();
            // Cuts the path at the first delimiter after the temporary folder. For
            // tmp/~Hb….tmp/Temp1/ that leaves the part up to .tmp, the folder that must disappear.
            unique = dir.left(dir.indexOf(u'/', folders.Path("tmp/").size()));
            EXPECT_TRUE(QDir(unique).exists());
            QDir().mkpath(dir);
            // A file inside makes removal of an empty folder insufficient. It is declared after t
            // and so closed before t removes the folder.
            QFile f(dir + "plik");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_FALSE(QDir(unique).exists()) << "removed with its content";
    }
    // The command line double stays registered, so the suffix is reset.
    cmd->Suffix.clear();
}

}  // namespace

// The language options of the repository answer as the program's
// language-settings service, read afresh at every request.
TEST(OpcjeJezyki, StoredOptionsAreTheLanguageSettingsService)
{
    GlobalContainer().RegisterInstance<IRvAppLanguagesInfo>(IPtr<IRvAppLanguagesInfo>(new TTestLanguages));
    RegisterRvAppParametryJezyki();
    // Nothing is stored at the path yet, and the service answers with an empty code instead of
    // failing.
    EXPECT_EQ(ServiceLocator::GetService<IRvAppParametryJezyki>()->JezykZestawu(0), QString()) << "none stored";
    TRvOpcjeJezyki stored;
    stored.SetZestawyText("de,ru");
    {
        // The options are reachable under this path only inside the block, which is why the last
        // check outside it is empty again.
        TRvRepoPath at(QStringLiteral("\\Aplikacja\\Opcje\\Wpisywanie danych"), &stored);
        // The service is requested after the options were stored, because each request reads them
        // afresh.
        IPtr<IRvAppParametryJezyki> j = ServiceLocator::GetService<IRvAppParametryJezyki>();
        EXPECT_EQ(j->JezykZestawu(0), QStringLiteral("de"));
        EXPECT_EQ(j->JezykZestawuEnum(1), 2);
    }
    EXPECT_EQ(ServiceLocator::GetService<IRvAppParametryJezyki>()->JezykZestawu(1), QString());
}
