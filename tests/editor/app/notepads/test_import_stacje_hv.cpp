// The HV station import wizard over two station files read by a configured
// reading process: the page order with and without border stations, the
// file checks, the lists with their column cursors and keyboard languages,
// the value text of a station, the options kept between runs, and the
// shipped configuration of the import reading the files into its lists.
#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "editor/app/notepads/uRvAppImportSlownikStacjeHVKreator.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/notepads/uRvDocSzablonyWybor.h"
#include "editor/processes/uRvDocProcesy.h"
#include "editor/processes/uRvDokImportSlownik.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetUtils.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/HbXMLSerializerCore.h"
#include "textui/ListBoxData.h"

#include "FormsFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <pugixml.hpp>

namespace {

const QString kFixtures = QStringLiteral(RAIL_HV_FIXTURES);
// The three views lie under one branch, which lets TearDown remove them with a single delete.
const QString kWidokPola = QStringLiteral("\\Test\\HV\\Pola");
const QString kWidokStacje = QStringLiteral("\\Test\\HV\\Stacje");
const QString kWidokGraniczne = QStringLiteral("\\Test\\HV\\Graniczne");

// Keeps the pushed languages in order, so that a test can compare the joined stack on each wizard
// page: a list left without its pop would show as an extra entry.
class TKlawiaturaHV : public TInterfacedObject, public virtual IRvAppKeyboardController {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLangIsoId() override { return Stos.isEmpty() ? QString() : Stos.last(); }
    IPtr<IRvAppKeyControler> GetKeyController() override { return nullptr; }
    void SetCurrLangIsoId(const QString&) override {}
    void PushLanguage(const QString& id) override { Stos << id; }
    void PopLanguage() override
    {
        // A pop on an empty stack is ignored, as QStringList must not remove from an empty list.
        if (!Stos.isEmpty())
            Stos.removeLast();
    }
    QStringList Stos;
};

// Names a single folder, the first database folder, and leaves the others empty. The wizard builds
// its default file names from that folder, so it has to end in a separator.
class TSciezki : public TInterfacedObject, public virtual IRvOpcjeSciezki {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TSciezki(QString AFolder) : FFolder(std::move(AFolder)) {}
    QString FolderBazaDanych1() override { return FFolder; }
    QString FolderBazaDanych2() override { return QString(); }
    QString FolderDokumenty() override { return QString(); }
    QString FolderEksporty() override { return QString(); }
    QString FolderWydruki() override { return QString(); }
    QString FFolder;
};

// The configured reading: "Odczytaj dane" reads the file list into the
// container as memory tables.
class TOdczyt : public TInterfacedObject, public virtual IProcesyRepozytorium {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(const QString& AName, const IPtr<IInterface>& AData, bool) override
    {
        // The name is noted but does not choose the work: whatever process is asked for, the file
        // list in AData is read. Tests compare the notes to see what was asked for and how often.
        Wywolania << AName;
        TRvAppDataSetReadFromFileList p;
        // The reading process is a local variable, so reference counting must not delete it.
        p.RemoveReferenceCount();
        p.SetCustomData(AData);
        p.Execute();
    }
    QStringList Wywolania;
};

void StoreFixtureView(const QString& AFile, const QString& APath)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kFixtures + AFile).toUtf8().constData()));
    // The root element's type attribute names the class to create, so the same helper stores views
    // of different classes as long as they are registered.
    const QString type = QString::fromUtf8(doc.document_element().attribute("type").value());
    std::unique_ptr<::TObject> view(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
    ASSERT_TRUE(view);
    // The unique_ptr owns the view. Reference counting is switched off before anything else takes
    // an interface to it, or the object could be deleted twice.
    if (auto* p = dynamic_cast<THbInterfacedPersistent*>(view.get()))
        p->RemoveReferenceCount();
    THbXMLSerializerCore::ObjectDeserializeFromNode(view.get(), doc.document_element());
    TRvModelEnvironment::Repo()->OptionsSet(APath, view.get(), {osoAllowCreate});
}

// The shipped object at a repository path ("\\Aplikacja\\..."), read from
// its source file.
std::unique_ptr<::TObject> Shipped(const QString& APath)
{
    QString file = APath;
    // Repository paths use backslashes while the source files lie in folders, so the path is
    // turned into a file path before the extension is added.
    file.replace(u'\\', u'/');
    pugi::xml_document doc;
    // This function returns a value, which rules out a fatal gtest assertion; the failure is
    // recorded and the function goes on.
    EXPECT_TRUE(doc.load_file((QStringLiteral(RV_REPOSITORY_SOURCES) + file + QStringLiteral(".xml")).toUtf8().constData()))
        << file.toStdString();
    const QString type = QString::fromUtf8(doc.document_element().attribute("type").value());
    std::unique_ptr<::TObject> o(TClassRegistry::Instance().CreateObject(type, TPersistent::StaticClass()));
    // A type the registry cannot create gives an empty pointer, which the callers check through
    // their own assertions.
    if (!o)
        return o;
    if (auto* p = dynamic_cast<THbInterfacedPersistent*>(o.get()))
        p->RemoveReferenceCount();
    THbXMLSerializerCore::ObjectDeserializeFromNode(o.get(), doc.document_element());
    return o;
}

TEvent Command(uint32_t c)
{
    // The braces zero the remaining fields, so the event carries nothing but its kind and command.
    TEvent e{};
    e.What = evCommand;
    e.Command = c;
    return e;
}

// Runs the wizard on copies of two station files in a temporary folder. SetUp supplies the folder,
// the keyboard and the views, Run adds a fresh data container and shows the dialog to a function
// playing the user, and TearDown restores the hook and empties the test branch of the repository.
class StationsHV : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        static bool once = false;
        if (!once) {
            once = true;
            RegisterRvAppImportSlownikTypes();
            RegisterListBoxDataTypes();
        }
        ASSERT_TRUE(Dir.isValid());
        // The trailing separator lets the tests and the wizard's defaults append a file name
        // directly.
        Folder = QDir::toNativeSeparators(Dir.path()) + u'/';
        // The files are copied, so a run works on its own folder and not on the fixtures.
        QFile::copy(kFixtures + QStringLiteral("/Stacje.adb"), Dir.filePath(QStringLiteral("Stacje.adb")));
        QFile::copy(kFixtures + QStringLiteral("/StacjeGraniczne.adb"), Dir.filePath(QStringLiteral("StacjeGraniczne.adb")));
        GlobalContainer().RegisterInstance<IRvOpcjeSciezki>(IPtr<IRvOpcjeSciezki>(new TSciezki(Folder)));
        Klawiatura = IPtr<TKlawiaturaHV>(new TKlawiaturaHV);
        GlobalContainer().RegisterInstance<IRvAppKeyboardController>(
            IPtr<IRvAppKeyboardController>(static_cast<IRvAppKeyboardController*>(Klawiatura.get())));
        StoreFixtureView(QStringLiteral("/WidokPola.xml"), kWidokPola);
        StoreFixtureView(QStringLiteral("/WidokStacje.xml"), kWidokStacje);
        StoreFixtureView(QStringLiteral("/WidokStacjeGraniczne.xml"), kWidokGraniczne);
        // Options left by an earlier test would change the file names, ticked fields or starting
        // row of the next run. The check comes first because a test that cancels leaves none
        // behind.
        if (TRvModelEnvironment::Repo()->HasOptions(RvImportStacjeHVOpcjePath))
            TRvModelEnvironment::Repo()->DeleteElement(RvImportStacjeHVOpcjePath);
        Saved = RvImportSlownikUruchom();
    }
    void TearDown() override
    {
        // The hook set by a test may refer to that test's local variables, so it goes before
        // anything else is undone.
        RvImportSlownikUruchom() = Saved;
        TRvModelEnvironment::Repo()->DeleteElement(QStringLiteral("\\Test"));
        Klawiatura = nullptr;
        FormsTest::TearDown();
    }
    // Assembles what the wizard works with: a result, a file list, a list of values and the
    // reading process.
    IPtr<IInterface> RunData()
    {
        IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessResult*>(new THbProcessResult))));
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IDataSetFileList*>(new TDataSetFileList))));
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IValuesList*>(new TValuesListData))));
        // Replaced on each run, so Wywolania tells about the last run alone. The member keeps the
        // object reachable after the container is gone.
        Odczyt = IPtr<TOdczyt>(new TOdczyt);
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProcesyRepozytorium*>(Odczyt.get()))));
        return IPtr<IInterface>(static_cast<IInterface*>(c.get()));
    }
    // One run; Play is the user.
    IPtr<IInterface> Run(TRvProcesKreatorImportSlownikStacjeHV& AWizard, std::function<uint32_t(TImportStacjiHVDialog*)> APlay)
    {
        // The wizard takes its three list views from these addresses, so they must be set before
        // Execute.
        AWizard.SetAdresWidokPolaImportu(kWidokPola);
        AWizard.SetAdresWidokStacje(kWidokStacje);
        AWizard.SetAdresWidokStacjeGraniczne(kWidokGraniczne);
        RvImportSlownikUruchom() = [APlay](TView* v) {
            auto* d = dynamic_cast<TImportStacjiHVDialog*>(v);
            EXPECT_NE(d, nullptr);
            // The dialog stands on the desktop while the user's part runs, which the checks of
            // visibility and focus rely on. Delete takes it off without freeing it, as the dialog
            // is not this hook's to destroy.
            DeskTop->Insert(d);
            const uint32_t r = APlay(d);
            DeskTop->Delete(d);
            return r;
        };
        const IPtr<IInterface> data = RunData();
        AWizard.SetCustomData(data);
        AWizard.Execute();
        return data;
    }
    // Ticks the border stations in the field list.
    static void ZGranicznymi(TImportStacjiHVDialog* d) { d->PolaImportu->Checked->SetChecked(1, true); }
    // Pages count from 0: the file names, the stations, the border stations, and the last page
    // with the command to carry out the import.
    static int Strona(TImportStacjiHVDialog* d) { return d->Strony().GetCurrPageIndex(); }
    QTemporaryDir Dir;
    QString Folder;
    IPtr<TKlawiaturaHV> Klawiatura;
    IPtr<TOdczyt> Odczyt;
    std::function<uint32_t(TView*)> Saved;
};

TEST_F(StationsHV, WithoutBorderStationsThePagesSkipTheBorderList)
{
    TRvProcesKreatorImportSlownikStacjeHV w;
    w.RemoveReferenceCount();
    QList<int> pages;
    QStringList keys;
    Run(w, [&](TImportStacjiHVDialog* d) {
        // the default names: the first database folder's files
        EXPECT_EQ(d->PlikStacje->Data, Folder + QStringLiteral("Stacje.adb"));
        // only the first page shows
        EXPECT_TRUE(d->PlikStacje->GetState(sfVisible));
        EXPECT_FALSE(d->Stacje->GetState(sfVisible));
        EXPECT_FALSE(d->StacjeGraniczne->GetState(sfVisible));
        EXPECT_FALSE(d->Wykonaj->GetState(sfVisible));
        // Leaving the first page is what checks the file names and has the data read.
        TEvent e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        pages << Strona(d);
        keys << Klawiatura->Stos.join(u',');
        // the stations list starts in its third column
        EXPECT_EQ(d->Stacje->GetText(0, 80).left(d->Stacje->SearchCol - 1), QStringLiteral("1  │200001 │"));
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        // Without a border tick the step from page 1 leads to page 3, and the stations list gives
        // its language back on the way, so the stack is empty here.
        pages << Strona(d);
        keys << Klawiatura->Stos.join(u',');
        e = Command(cmStronaPoprzednia);
        d->HandleEvent(e);
        // The way back skips the border page too: from 3 to 1.
        pages << Strona(d);
        return cmCancel;
    });
    EXPECT_EQ(pages, (QList<int>{1, 3, 1}));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("rus"), QString()}));
    // One reading, although the stations page was entered twice: coming back from the last page
    // does not read the files again.
    EXPECT_EQ(Odczyt->Wywolania, QStringList{RvImportStacjeHVOdczytajDane});
    // The run was cancelled on the stations page, and closing the dialog there must not leave a
    // language behind.
    EXPECT_TRUE(Klawiatura->Stos.isEmpty());
    // cancelled: nothing stored
    EXPECT_FALSE(TRvModelEnvironment::Repo()->HasOptions(RvImportStacjeHVOpcjePath));
}

TEST_F(StationsHV, WithBorderStationsTheBorderListFollowsInPolish)
{
    TRvProcesKreatorImportSlownikStacjeHV w;
    w.RemoveReferenceCount();
    QList<int> pages;
    QString keys, value, borderCursor;
    Run(w, [&](TImportStacjiHVDialog* d) {
        // The tick is set while the first page is open, since the choice decides which pages
        // follow.
        ZGranicznymi(d);
        TEvent e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        d->Stacje->FocusItem(1);
        // The value text follows the focused station, so it is read right after the focus moved to
        // the second row and before the page changes.
        value = d->StacjaWartosc->Text;
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        pages << Strona(d);
        // Only pol is expected: the stations list has taken its rus off the stack before the
        // border list pushes its own language.
        keys = Klawiatura->Stos.join(u',');
        // The text left of the search column shows where the cursor is. Here it is the id and one
        // separator, so the cursor starts in the second column.
        borderCursor = d->StacjeGraniczne->GetText(0, 80).left(d->StacjeGraniczne->SearchCol - 1);
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        pages << Strona(d);
        e = Command(cmStronaPoprzednia);
        d->HandleEvent(e);
        pages << Strona(d);
        return cmCancel;
    });
    EXPECT_EQ(pages, (QList<int>{2, 3, 2}));
    EXPECT_EQ(value, QStringLiteral(" Brześć Centralny"));
    EXPECT_EQ(keys, QStringLiteral("pol"));
    EXPECT_EQ(borderCursor, QStringLiteral("11 │"));
}

TEST_F(StationsHV, FileNamesAreCheckedOnTheFirstPage)
{
    // An empty Blad means the names are accepted. FocusStacje tells whether the first file input
    // must be the current view after the error.
    struct Case {
        const char* Stacje;
        const char* Graniczne;
        bool ZGranicznymi;
        const char* Blad;
        bool FocusStacje;
    };
    // The last case names a border file that does not exist but leaves the border stations
    // unticked, so the file is not checked and the page changes.
    const Case cases[] = {
        {"   ", "StacjeGraniczne.adb", false, "Nie podano nazwy pliku z danymi stacji.", true},
        {"Brak.adb", "StacjeGraniczne.adb", false, "Podany plik z danymi stacji nie istnieje.", true},
        {"Stacje.adb", "  ", true, "Nie podano nazwy pliku z danymi stacji granicznych.", false},
        {"Stacje.adb", "Brak.adb", true, "Podany plik z danymi stacji granicznych nie istnieje.", false},
        {"Stacje.adb", "Brak.adb", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Blad);
        TRvProcesKreatorImportSlownikStacjeHV w;
        w.RemoveReferenceCount();
        QString blad;
        int page = -1;
        bool focusStacje = false;
        Run(w, [&](TImportStacjiHVDialog* d) {
            if (c.ZGranicznymi)
                ZGranicznymi(d);
            // A blank name is passed on without the folder; with it the text would be a path and
            // the check for a missing name would not be reached.
            auto name = [&](const char* n) {
                const QString s = QString::fromUtf8(n);
                return s.trimmed().isEmpty() ? s : Folder + s;
            };
            // The other input is selected first, so finding PlikStacje current afterwards shows
            // that the check moved the focus there.
            d->PlikStacjeGraniczne->Select();
            d->PlikStacje->Data = name(c.Stacje);
            d->PlikStacjeGraniczne->Data = name(c.Graniczne);
            TEvent e = Command(cmStronaNastepna);
            // A refused name arrives as an exception out of HandleEvent, and the page is read
            // after it to show that the dialog stayed where it was.
            try {
                d->HandleEvent(e);
            } catch (const HbException& x) {
                blad = x.Message();
            }
            page = Strona(d);
            focusStacje = d->Current == d->PlikStacje;
            return cmCancel;
        });
        EXPECT_EQ(blad, QString::fromUtf8(c.Blad));
        // The first character of Blad serves as the condition: a message means page 0, an empty
        // text means the step to page 1.
        EXPECT_EQ(page, *c.Blad ? 0 : 1);
        // Once the names are accepted the first page is left, so its focus is compared for the
        // refused cases alone.
        if (*c.Blad) {
            EXPECT_EQ(focusStacje, c.FocusStacje);
        }
    }
}

TEST_F(StationsHV, AcceptedRunsKeepTheLastBorderStationAndHandOverTheChoice)
{
    // a border station that is gone: the list starts on its first row
    {
        // No border station has the id 99, so the stored choice cannot be found in the list.
        TRvAppImportStacjeHVOpcje o;
        o.SetStacjeGraniczneLastId(99);
        TRvModelEnvironment::Repo()->OptionsSet(RvImportStacjeHVOpcjePath, 0, &o, {osoAllowCreate});
    }
    TRvProcesKreatorImportSlownikStacjeHV w;
    w.RemoveReferenceCount();
    int start = -1;
    IPtr<IInterface> data = Run(w, [&](TImportStacjiHVDialog* d) {
        ZGranicznymi(d);
        TEvent e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        d->Stacje->FocusItem(2);
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        // Read before the focus is moved, so it is the row the wizard chose itself.
        start = d->StacjeGraniczne->Focused;
        d->StacjeGraniczne->FocusItem(2);
        return cmOK;
    });
    EXPECT_EQ(start, 0);
    EXPECT_TRUE(CustomDataSupports<IHbProcessResult>(data.get(), true)->GetResult());
    // The ticked fields are handed over as text, one name to a line, each ended by a carriage
    // return and line feed. Only the border stations were ticked.
    EXPECT_EQ(CustomDataSupports<IValuesList>(data.get(), true)->GetValues().Text(), QStringLiteral("StacjeGraniczne\r\n"));
    IPtr<IHbDataSetContainer> zbiory = CustomDataSupports<IHbDataSetContainer>(data.get(), true);
    // The data set stays on the row focused in the dialog: row 2 of the stations is the one with
    // the code 350001.
    EXPECT_EQ(zbiory->FindByName(RvImportStacjeHVStacje)->FieldByName(QStringLiteral("KOD"))->AsString(), QStringLiteral("350001"));
    // On acceptance the id of the focused border row is taken into the options, here 13 from row
    // 2.
    EXPECT_EQ(w.Opcje()->StacjeGraniczneLastId(), 13);

    // the next run, a new wizard: it starts on Dorohusk and, accepted
    // unchanged, keeps it
    TRvProcesKreatorImportSlownikStacjeHV again;
    again.RemoveReferenceCount();
    Run(again, [&](TImportStacjiHVDialog* d) {
        EXPECT_EQ(d->PolaImportu->Checked->GetChecked(1), true);  // the fields of the last run
        TEvent e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        // The variable still holds 0 from the first run, so the 2 expected below can come only
        // from the stored id 13 being found again.
        start = d->StacjeGraniczne->Focused;
        return cmOK;
    });
    EXPECT_EQ(start, 2);
    // The options are read from the repository into a fresh object, so the 13 checked is the
    // stored value and not one kept in a wizard.
    TRvAppImportStacjeHVOpcje stored;
    ::TObject* o = &stored;
    TRvModelEnvironment::Repo()->GetOptionsValues(RvImportStacjeHVOpcjePath, o, true);
    EXPECT_EQ(stored.StacjeGraniczneLastId(), 13);
}

TEST_F(StationsHV, FileNamesAreStoredOnlyWhenTheyDifferFromTheDefaults)
{
    TRvAppImportStacjeHVOpcje o;
    // Serializes the options as they stand and lists the names of the elements written, which
    // shows what would be stored without looking at the values.
    auto stored = [&o] {
        pugi::xml_document doc;
        THbXMLSerializerCore::ObjectSerializeToNode(&o, doc);
        QStringList names;
        for (pugi::xml_node n : doc.document_element().children())
            names << QString::fromUtf8(n.name());
        return names.join(u',');
    };
    // Untouched options write the last border id alone; default file names and an empty field list
    // are left out.
    EXPECT_EQ(stored(), QStringLiteral("StacjeGraniczneLastId"));
    // The default path in capitals still counts as the default, so the comparison ignores case and
    // no PlikStacje element appears below.
    o.SetPlikStacje((Folder + QStringLiteral("Stacje.adb")).toUpper());
    o.PolaImportu().Add(QStringLiteral("Stacja"));
    EXPECT_EQ(stored(), QStringLiteral("PolaImportu,StacjeGraniczneLastId"));
    o.SetPlikStacje(Folder + QStringLiteral("Inne.adb"));
    // The file name is the default one but the folder differs, and that is enough for the element
    // to be written: the whole path is compared.
    o.SetPlikStacjeGraniczne(QStringLiteral("/srv/StacjeGraniczne.adb"));
    EXPECT_EQ(stored(), QStringLiteral("PlikStacje,PlikStacjeGraniczne,PolaImportu,StacjeGraniczneLastId"));
}

TEST_F(StationsHV, TheFileButtonsWithoutAChoiceProcessLeaveTheName)
{
    TRvProcesKreatorImportSlownikStacjeHV w;
    w.RemoveReferenceCount();
    QString name;
    bool focused = false;
    Run(w, [&](TImportStacjiHVDialog* d) {
        // The container made by RunData offers no process for choosing a file. The button must
        // still move the focus to its input and keep the default name in it.
        TEvent e = Command(cmPlikStacjiGranicznych);
        d->HandleEvent(e);
        focused = d->Current == d->PlikStacjeGraniczne;
        name = d->PlikStacjeGraniczne->Data;
        return cmCancel;
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(name, Folder + QStringLiteral("StacjeGraniczne.adb"));
}

TEST_F(StationsHV, TheShippedImportReadsTheFilesAndOffersItsLists)
{
    // the form's process: the border and destination stations of an SMGS
    // note pick the HV stations
    std::unique_ptr<::TObject> o = Shipped(QStringLiteral("\\Aplikacja\\Dokumenty\\Import stacji HV\\Proces"));
    // The start of a chain: this process holds the addresses from which the choice, the repository
    // of processes and the dictionary are loaded in turn, so a wrong address in the shipped
    // configuration stops the test at the step that uses it.
    auto* proces = dynamic_cast<TRvDokProcesImportSlownik*>(o.get());
    ASSERT_NE(proces, nullptr);
    // The list in braces supplies the variable part of the address, SMGS here and StacjeHV for the
    // dictionary further down.
    std::unique_ptr<::TObject> w = Shipped(RvSlownikSciezka(proces->AdresProcesWybor(), {QStringLiteral("SMGS")}));
    auto* wybor = dynamic_cast<TRvSzablonyWyborId*>(w.get());
    ASSERT_NE(wybor, nullptr);
    // Asserted because the loop reads exactly two links, both of which must point to the stations
    // of the HV dictionary.
    ASSERT_EQ(wybor->Powiazania()->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(wybor->Powiazania()->GetItems(i)->SzablonId(), QStringLiteral("StacjeHV:Stacje"));
    std::unique_ptr<::TObject> r = Shipped(proces->AdresProcesRepozytorium());
    auto* procesy = dynamic_cast<TRvDokProcesyRepozytorium*>(r.get());
    ASSERT_NE(procesy, nullptr);
    std::unique_ptr<::TObject> sl = Shipped(RvSlownikSciezka(proces->AdresProcesSlowniki(), {QStringLiteral("StacjeHV")}));
    auto* slownik = dynamic_cast<TRvSlownikOpcje*>(sl.get());
    ASSERT_NE(slownik, nullptr);
    // The wizard belongs to the dictionary object, so sl has to stay alive while kreator is used.
    auto* kreator = dynamic_cast<TRvProcesKreatorImportSlownikStacjeHV*>(slownik->Kreator());
    ASSERT_NE(kreator, nullptr);
    // The wizard looks its views up in the repository, so each is loaded from its source file and
    // stored under the very address the wizard carries.
    for (const QString& path : {kreator->AdresWidokPolaImportu(), kreator->AdresWidokStacje(), kreator->AdresWidokStacjeGraniczne()}) {
        std::unique_ptr<::TObject> view = Shipped(path);
        ASSERT_TRUE(view) << path.toStdString();
        TRvModelEnvironment::Repo()->OptionsSet(path, view.get(), {osoAllowCreate});
    }

    // the run's data as the dictionary import makes it, prepared by the
    // shipped processes
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet))));
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessResult*>(new THbProcessResult))));
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(new THbDataSetContainerInternal)));
    // The container gets an interface to the process object while r stays its owner. As c and data
    // are declared after r, they are released before it.
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProcesyRepozytorium*>(procesy))));
    const IPtr<IInterface> data(static_cast<IInterface*>(c.get()));
    // Must run before KreatorExecute: it brings into the container what the wizard's reading step
    // needs.
    procesy->Execute(RvImportSlownikPreparujProces, data, true);

    QString stacje, graniczne, tytul;
    // Set by hand because the dictionary starts the wizard here, not Run. TearDown puts the former
    // hook back.
    RvImportSlownikUruchom() = [&](TView* v) {
        auto* d = dynamic_cast<TImportStacjiHVDialog*>(v);
        EXPECT_NE(d, nullptr);
        DeskTop->Insert(d);
        ZGranicznymi(d);
        TEvent e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        tytul = d->StacjeTytul->Text;
        d->Stacje->FocusItem(1);
        stacje = d->Stacje->GetText(1, 60).trimmed();
        e = Command(cmStronaNastepna);
        d->HandleEvent(e);
        // Row 0 is focused on purpose, so the record checked after the run does not depend on
        // where the list started.
        d->StacjeGraniczne->FocusItem(0);
        graniczne = d->StacjeGraniczne->GetText(0, 60).trimmed();
        DeskTop->Delete(d);
        return cmOK;
    };
    slownik->KreatorExecute(data);
    EXPECT_TRUE(tytul.contains(QStringLiteral("Nazwa stacji"))) << tytul.toStdString();
    // The row shows the id, the code and the Cyrillic name, while the record read below gives the
    // Polish name of the same station from BREST_NAME.
    EXPECT_EQ(stacje, QStringLiteral("2    │130007 │Брест"));
    EXPECT_EQ(graniczne, QStringLiteral("11   │Terespol"));
    EXPECT_TRUE(CustomDataSupports<IHbProcessResult>(data.get(), true)->GetResult());
    EXPECT_EQ(CustomDataSupports<IValuesList>(data.get(), true)->GetValues().Text(), QStringLiteral("StacjeGraniczne\r\n"));
    IPtr<IHbDataSetContainer> zbiory = CustomDataSupports<IHbDataSetContainer>(data.get(), true);
    // Read through the container after the dialog has closed, which shows that both sets are
    // handed over on the rows focused in it.
    EXPECT_EQ(zbiory->FindByName(RvImportStacjeHVStacje)->FieldByName(QStringLiteral("BREST_NAME"))->AsString(),
              QStringLiteral("Brześć Centralny"));
    EXPECT_EQ(zbiory->FindByName(RvImportStacjeHVStacjeGraniczne)->FieldByName(QStringLiteral("NAZWA"))->AsString(),
              QStringLiteral("Terespol"));
    // These views lie outside the test branch that TearDown deletes, so they are removed here.
    TRvModelEnvironment::Repo()->DeleteElement(QStringLiteral("\\Aplikacja\\Widoki\\Import\\StacjeHV"));
}

TEST_F(StationsHV, TheWizardIsInTheProcessClassList)
{
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(RV_PROCESY_LIST_ID);
    // A list that was not registered comes back as null and would be dereferenced in the next
    // line.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->contains(QStringLiteral("TRvProcesKreatorImportSlownikStacjeHV=Kreator importu danych stacji HV")));
}

}  // namespace
