// The file dialogs as processes of the options repository, the folder list
// under a filter, the list-file update after a rename, and the recent files.

#include "editor/app/files/uRvAppPliki.h"
#include "editor/app/files/uRvAppPlikiOstatnie.h"
#include "editor/app/files/uRvPlikiDialog.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbTestFolders.h"
#include "framework/HbTestRepository.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/os/HbShellJumpList.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(RvPlikiFolder, FoldersThenFilesUnderTheFilterLetterCaseAside)
{
    THbTestFolders folders;
    // The names mix letter cases, a letter outside ASCII, a dot file and a file one level down. No
    // case below expects .ukryty.sht or x.sht: dot files are left out and the listing does not go
    // into subfolders.
    for (const char* f : {"dok/b.SHT", "dok/a.sht", "dok/c.txt", "dok/Ż.xml", "dok/.ukryty.sht", "dok/sub/x.sht"})
        folders.WriteFile(QString::fromUtf8(f), "x");
    QDir().mkpath(folders.Path("dok/Archiwum"));
    const QString dok = folders.Path("dok");
    struct TCase {
        const char* Filtr;
        // Counts the filters from 1, so the loop takes element Index - 1. With the two-filter
        // text, 2 picks the masks after "Wszystkie (*.*)".
        int Index;
        bool Foldery;
        QStringList Oczekiwane;
    };
    // The filter text alternates a description and its masks, split by "|", and a semicolon
    // separates several masks of one filter. "*.XML" still finds Ż.xml, and "*.sht" finds b.SHT.
    // The expected order is the parent, then the folders, then the files; with Foldery set the
    // files are dropped.
    const std::vector<TCase> cases = {
        {"Skoroszyty (*.sht)|*.sht|Wszystkie (*.*)|*.*", 1, false, {"../", "Archiwum/", "sub/", "a.sht", "b.SHT"}},
        {"Skoroszyty (*.sht)|*.sht|Wszystkie (*.*)|*.*", 2, false,
         {"../", "Archiwum/", "sub/", "a.sht", "b.SHT", "c.txt", "Ż.xml"}},
        {"Dokumenty|*.sht;*.XML", 1, false, {"../", "Archiwum/", "sub/", "a.sht", "b.SHT", "Ż.xml"}},
        {"", 1, true, {"../", "Archiwum/", "sub/"}},
    };
    for (const TCase& c : cases) {
        const QList<TRvPlikiFiltr> filtry = RvPlikiFiltry(QString::fromUtf8(c.Filtr));
        // Guards the at() below. An empty filter text also passes with index 1, because it still
        // gives one filter.
        ASSERT_GE(filtry.size(), c.Index) << c.Filtr;
        EXPECT_EQ(RvPlikiFolderu(dok, filtry.at(c.Index - 1).Maski, c.Foldery), c.Oczekiwane) << c.Filtr;
    }
    EXPECT_EQ(RvPlikiFiltry(QString()).first().Maski, QStringList{"*.*"}) << "no filter: every file";
    // The root has no parent folder to go up to.
    EXPECT_FALSE(RvPlikiFolderu(QStringLiteral("/"), {"*"}, true).contains(QStringLiteral("../")));
}

// Expands %APPDIR% as the profile's files service does.
class TParametryPlikiDouble : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFolderDane() override { return QString(); }
    QString GetFolderProfilAplikacji() override { return QString(); }
    QString GetFolderProfilUzytkownika() override { return QString(); }
    QString GetPlikNazwaDbParamsIni() override { return QString(); }
    QString GetProfilOpis() override { return QString(); }
    QString Rozwin(const QString& v) override
    {
        // Works on a copy, as replace changes the string in place. Only the macro is replaced:
        // "%APPDIR%\Dane" keeps its backslash here, so the path reaches the caller still in that
        // form.
        QString r = v;
        return r.replace(QStringLiteral("%APPDIR%"), qEnvironmentVariable("HB_APPDIR"));
    }
};

// The dialogs stored in a repository of the test's own, run by a stand-in
// that records what the dialog was started with and answers as told.
class RvAppPliki : public ::testing::Test {
protected:
    // The order matters: the container and the options are emptied first, so nothing of an earlier
    // test is left, and the registrations come after that because Clear would drop them.
    void SetUp() override
    {
        GlobalContainer().Clear();
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterRvAppPliki();
        RegisterRvAppPlikiOstatnie();
        HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
        GlobalContainer().RegisterInstance<ICommonParametryPliki>(
            IPtr<ICommonParametryPliki>(new TParametryPlikiDouble));
        // Start is copied before Wynik is written, so it shows what the process handed over and
        // not the answer. Odpowiedz and Ok are read through this at the time of the call, so a
        // test may change them between two runs.
        SetRvPlikiDialogWykonaj([this](TRvPlikiDialogStan& s) {
            Start = s;
            s.Wynik = Odpowiedz;
            return Ok;
        });
    }
    void TearDown() override
    {
        SetRvPlikiDialogWykonaj(nullptr);
        GlobalContainer().Clear();
        HbAppOptionsFinalize();
    }
    // Stores a process of type T under the path, from which CreateProcess later makes the one the
    // test runs. The dialog settings are filled in only when T derives from
    // TRvAppPlikiDialogProces; another type would be stored as constructed.
    template <class T>
    void Zapisz(const QString& sciezka, const QString& initialDir = QString())
    {
        IPtr<T> p(new T);
        if (auto* d = dynamic_cast<TRvAppPlikiDialogProces*>(p.get())) {
            d->Dialog()->SetTitle(QStringLiteral("Tytuł"));
            d->Dialog()->SetFilter(QStringLiteral("Skoroszyty (*.sht)|*.sht"));
            d->Dialog()->SetDefaultExt(QStringLiteral("sht"));
            d->Dialog()->SetInitialDir(initialDir);
        }
        ServiceLocator::GetService<IHbObjectRepository>()->OptionsSet(sciezka, p.get(), {osoAllowCreate});
    }

    // As a member it is built before SetUp runs and removed after TearDown, so the folders are
    // there for the whole test.
    THbTestFolders Folders;
    TRvPlikiDialogStan Start;
    QStringList Odpowiedz;
    bool Ok = true;
};

TEST_F(RvAppPliki, OpenDialogStartsInTheExpandedStoredFolderAndFillsTheListOnOkOnly)
{
    const QString sciezka = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - otwórz pliki");
    Zapisz<TRvAppPlikiOtworzDialog>(sciezka, QStringLiteral("%APPDIR%\\Dane"));
    IPtr<IHbProcess> p = CreateProcess(sciezka);
    IPtr<IRvAppPlikiOdczytDane> dane = CustomDataSupports<IRvAppPlikiOdczytDane>(p->GetCustomData().get(), true);
    // Differs from the default, which the second process below shows to be true, so the check on
    // Start.WielePlikow proves that the value travels from the data to the dialog.
    dane->SetOpcjaWielePlikow(false);
    Odpowiedz = {QStringLiteral("/d/a.sht")};
    EXPECT_TRUE(RunDialogProcess(p));
    EXPECT_EQ(Start.Folder, Folders.Path("app/Dane")) << "macros expanded, a path of this system";
    EXPECT_EQ(Start.Tytul, QStringLiteral("Tytuł"));
    EXPECT_EQ(Start.Filtr, QStringLiteral("Skoroszyty (*.sht)|*.sht"));
    EXPECT_FALSE(Start.WielePlikow);
    EXPECT_EQ(dane->GetPliki(), Odpowiedz);

    // A folder in the data wins over the stored one; a cancel leaves the data.
    IPtr<IHbProcess> q = CreateProcess(sciezka);
    CustomDataSupports<IRvAppPlikiFolder>(q->GetCustomData().get(), true)->SetFolder(QStringLiteral("/tmp"));
    IPtr<IRvAppPlikiOdczytDane> d2 = CustomDataSupports<IRvAppPlikiOdczytDane>(q->GetCustomData().get(), true);
    d2->GetPliki() = QStringList{QStringLiteral("stary")};
    Ok = false;
    EXPECT_FALSE(RunDialogProcess(q));
    EXPECT_EQ(Start.Folder, QStringLiteral("/tmp"));
    EXPECT_TRUE(Start.WielePlikow) << "many files by default";
    EXPECT_EQ(d2->GetPliki(), QStringList{QStringLiteral("stary")});
}

TEST_F(RvAppPliki, SaveAndFolderDialogsStartFromTheNameInTheirData)
{
    const QString zapis = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - zapisz pliki");
    const QString folder = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - wybór folderu");
    Zapisz<TRvAppPlikiZapiszDialog>(zapis);
    Zapisz<TRvAppFolderWybierzDialog>(folder);

    IPtr<IHbProcess> p = CreateProcess(zapis);
    IPtr<IRvAppPlikiZapisDane> dane = CustomDataSupports<IRvAppPlikiZapisDane>(p->GetCustomData().get(), true);
    // Two dots in the name show that only the last suffix is cut: the dialog gets the folder /dok
    // and the name lista.wagonow.
    dane->SetPlik(QStringLiteral("/dok/lista.wagonow.sht"));
    Odpowiedz = {QStringLiteral("/inny/nowy.sht")};
    EXPECT_TRUE(RunDialogProcess(p));
    EXPECT_EQ(Start.Folder, QStringLiteral("/dok"));
    EXPECT_EQ(Start.Nazwa, QStringLiteral("lista.wagonow"));
    EXPECT_EQ(Start.DomyslneRozszerzenie, QStringLiteral("sht"));
    EXPECT_EQ(dane->GetPlik(), QStringLiteral("/inny/nowy.sht"));

    // The paths dialog hands its line over as a folder.
    IPtr<IHbProcess> f = CreateProcess(folder);
    IPtr<IRvAppPlikiFolder> wybor = CustomDataSupports<IRvAppPlikiFolder>(f->GetCustomData().get(), true);
    wybor->SetFolder(QStringLiteral("/dane"));
    Odpowiedz = {QStringLiteral("/dane/2026")};
    EXPECT_TRUE(RunDialogProcess(f));
    EXPECT_EQ(Start.Rodzaj, TRvPlikiDialogStan::rdFolder);
    EXPECT_EQ(Start.Folder, QStringLiteral("/dane"));
    EXPECT_EQ(wybor->GetFolder(), QStringLiteral("/dane/2026"));
    // The same data answers through both interfaces, so a caller that knows only
    // IRvAppPlikiZapisDane can read the chosen folder as its file.
    EXPECT_EQ(CustomDataSupports<IRvAppPlikiZapisDane>(f->GetCustomData().get(), true)->GetPlik(),
              QStringLiteral("/dane/2026"));
}

// The command line as the list-file process asks it.
class TCommandLineDouble : public TInterfacedObject, public virtual IRvAppCommandLineParams {
public:
    HB_INTERFACED_OBJECT_METHODS
    TCommandLineDouble(QString lista, bool dz) : FLista(std::move(lista)), FDz(dz) {}
    bool GetModeAdmin() override { return false; }
    QStringList GetOpenFileNames() override { return {}; }
    // With GetSaveOnPrint, the only answer the test varies or fills; the others are fixed values.
    QString GetOpenFileNamesList() override { return FLista; }
    QString GetPrintParamsFile() override { return {}; }
    bool GetPrintParamsFileExclude() override { return false; }
    bool GetPrintParamsOnlyFromDsk() override { return false; }
    QString GetProfileName() override { return {}; }
    bool GetSaveOnPrint() override { return FDz; }
    QString GetTempDirSuffix() override { return {}; }
    bool HasNonSwitchParams() override { return true; }
    bool ParamIsFileList(const QString&) override { return false; }
    bool ParamIsFileName(const QString&) override { return false; }

private:
    QString FLista;
    bool FDz;
};

TEST_F(RvAppPliki, ListFileTakesTheNewNameAndKeepsTheOldOneLastWithDZOnly)
{
    struct TCase {
        const char* Name;
        bool Dz;
        QString Stara, Nowa;
        QByteArray Oczekiwane;
    };
    // In the first case a.sht takes the place of a.dbf, and a.dbf is added after b.dbf. In the
    // second the added line is "A.DBF", as the process was given it and not as the list spelled
    // it. In the remaining cases the file must stay as it was: no DZ, equal names, an empty old
    // name, or an old name the list does not hold.
    const std::vector<TCase> cases = {
        {"PrintedAndSaved", true, "a.dbf", "a.sht", "a.sht\r\nb.dbf\r\na.dbf\r\n"},
        {"OldNameFoundLetterCaseAside", true, "A.DBF", "a.sht", "a.sht\r\nb.dbf\r\nA.DBF\r\n"},
        {"WithoutDZ", false, "a.dbf", "a.sht", "a.dbf\r\nb.dbf\r\n"},
        {"SameName", true, "a.dbf", "a.dbf", "a.dbf\r\nb.dbf\r\n"},
        {"NoOldName", true, "", "a.sht", "a.dbf\r\nb.dbf\r\n"},
        {"NotInTheList", true, "c.dbf", "c.sht", "a.dbf\r\nb.dbf\r\n"},
    };
    const QString lista = Folders.Path("lista.txt");
    for (const TCase& c : cases) {
        // Written anew for each case, since Execute may have changed it in the one before.
        Folders.WriteFile(QStringLiteral("lista.txt"), "a.dbf\r\nb.dbf\r\n");
        GlobalContainer().RegisterInstance<IRvAppCommandLineParams>(
            IPtr<IRvAppCommandLineParams>(new TCommandLineDouble(lista, c.Dz)));
        // Made directly and not through the repository, so nothing has to be stored with Zapisz
        // first.
        IPtr<IHbProcess> p(new TRvAppPlikiZapiszZmianeDoListyPlikow);
        IPtr<IRvAppZmianaNazwyInfo> info = CustomDataSupports<IRvAppZmianaNazwyInfo>(p->GetCustomData().get(), true);
        info->SetNazwaStara(c.Stara);
        info->SetNazwaNowa(c.Nowa);
        p->Execute();
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compares raw bytes, so the CRLF after each line, the last one included, counts as well.
        EXPECT_EQ(f.readAll(), c.Oczekiwane) << c.Name;
    }
    // A list file that is gone is no error.
    QFile::remove(lista);
    // The container still holds the double of the last case, which names this path and has DZ on.
    IPtr<IHbProcess> p(new TRvAppPlikiZapiszZmianeDoListyPlikow);
    CustomDataSupports<IRvAppZmianaNazwyInfo>(p->GetCustomData().get(), true)->SetNazwaStara(QStringLiteral("a"));
    EXPECT_NO_THROW(p->Execute());
    // The process must not create the list anew either.
    EXPECT_FALSE(QFile::exists(lista));
}

// Asks the container for the service at each call, so it also works after the test has cleared the
// container and registered the service again.
QStringList Lista()
{
    QStringList l;
    ServiceLocator::GetService<IRvPlikiOstatnie>()->GetFileList(l);
    return l;
}

TEST_F(RvAppPliki, RecentFilesKeepTenMostRecentFirstInTheRepositoryAndTheDesktopList)
{
    IPtr<IRvPlikiOstatnie> ost = ServiceLocator::GetService<IRvPlikiOstatnie>();
    QStringList pliki;
    // One file more than the list keeps. The first ten saves leave p10 on top and p1 at the
    // bottom; saving p11 then pushes p1 out.
    for (int i = 1; i <= 11; ++i) {
        pliki << Folders.Path(QStringLiteral("p%1.sht").arg(i));
        Folders.WriteFile(QStringLiteral("p%1.sht").arg(i), "x");
    }
    for (int i = 0; i < 10; ++i)
        ost->SaveFileName(pliki[i]);
    EXPECT_EQ(Lista().size(), 10);
    EXPECT_EQ(Lista().first(), pliki[9]);
    ost->SaveFileName(pliki[10]);
    EXPECT_EQ(Lista().size(), 10);
    EXPECT_FALSE(Lista().contains(pliki[0])) << "the eleventh drops the oldest";
    const QStringList przed = Lista();
    // The list is p11, p10, p9, p8 and so on, so saving its third entry, p9, must give p9, p11,
    // p10, p8. A name already there moves and does not take a second place.
    ost->SaveFileName(przed[2]);
    QStringList oczekiwane = przed;
    oczekiwane.move(2, 0);
    EXPECT_EQ(Lista(), oczekiwane) << "the third moves to the top, nothing dropped";

    // The most recent again: the list stays, the desktop's list still gets it.
    QFile::remove(TJumpList::RecentFileName());
    ost->SaveFileName(oczekiwane.first());
    EXPECT_EQ(Lista(), oczekiwane);
    QFile xbel(TJumpList::RecentFileName());
    ASSERT_TRUE(xbel.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xbel.readAll().contains(QFileInfo(oczekiwane.first()).fileName().toUtf8()));

    // Stored: a new program run reads the same list.
    HbAppOptionsFinalize();
    GlobalContainer().Clear();
    HbAppOptionsInitialize();
    RegisterRvAppPlikiOstatnie();
    HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
    EXPECT_EQ(Lista(), oczekiwane);
}

}  // namespace
