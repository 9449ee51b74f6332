/*
 * Lets the user pick a station and, if wanted, a border station from two imported files, and hands
 * the choice back through the run's data. Execute loads the saved options, gives the dialog
 * callbacks for reading data and choosing a file, and runs it. Going on from page 1 checks the
 * files; arriving on page 2 calls back into the process, which runs the reading step and supplies
 * the data sets behind the lists. Both sides work on the same import options object. SetCustomData
 * comes before Execute, since it adds the container in which the read data sets are looked up.
 */
#include "editor/app/notepads/uRvAppImportSlownikStacjeHVKreator.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDbIntf.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

#include <QFileInfo>

using namespace tv;

namespace {

QString FolderBazyDanych()
{
    IPtr<IRvOpcjeSciezki> s = ServiceLocator::TryGetService<IRvOpcjeSciezki>();
    QString f = s ? s->FolderBazaDanych1() : QString();
    if (!f.isEmpty() && !f.endsWith(u'\\') && !f.endsWith(u'/'))
        f += u'\\';
    return f;
}

// The lookup ignores surrounding blanks and letter case, so a name typed in other capitals still
// counts as existing. A folder with that name does not, because of isFile.
bool PlikIstnieje(const QString& AName)
{
    return QFileInfo(FindFileCaseInsensitive(NativePath(AName.trimmed()))).isFile();
}

}  // namespace

// ---------------------------------------------------------------- options

TRvAppImportStacjeHVOpcje::TRvAppImportStacjeHVOpcje()
    : FPlikStacje(DomyslnyPlikStacje()), FPlikStacjeGraniczne(DomyslnyPlikStacjeGraniczne())
{
}

QString TRvAppImportStacjeHVOpcje::DomyslnyPlikStacje()
{
    return FolderBazyDanych() + QStringLiteral("Stacje.adb");
}

QString TRvAppImportStacjeHVOpcje::DomyslnyPlikStacjeGraniczne()
{
    return FolderBazyDanych() + QStringLiteral("StacjeGraniczne.adb");
}

// The default is worked out again on every call, so the answer follows the current database folder
// and not the one in force when the object was made. With the default C:\Baza\Stacje.adb, the name
// c:\baza\stacje.adb gives false.
bool TRvAppImportStacjeHVOpcje::PlikStacjeStored() const
{
    return FPlikStacje.compare(DomyslnyPlikStacje(), Qt::CaseInsensitive) != 0;
}

bool TRvAppImportStacjeHVOpcje::PlikStacjeGraniczneStored() const
{
    return FPlikStacjeGraniczne.compare(DomyslnyPlikStacjeGraniczne(), Qt::CaseInsensitive) != 0;
}

// A target of another class goes to the base method, which decides what to do with it. A new field
// of this class has to be added to the copied ones here, or copies will silently keep their old
// value.
void TRvAppImportStacjeHVOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvAppImportStacjeHVOpcje*>(ADest)) {
        d->FPlikStacje = FPlikStacje;
        d->FPlikStacjeGraniczne = FPlikStacjeGraniczne;
        d->FPolaImportu.Assign(FPolaImportu);
        d->FStacjeGraniczneLastId = FStacjeGraniczneLastId;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// ---------------------------------------------------------------- dialog

TImportStacjiHVDialog::TImportStacjiHVDialog()
    : TCreatorDialog(R(1, 1, 77, 23), QStringLiteral("Import stacji HV")),
      FOpcje(std::make_unique<TRvDialogImportStacjeHVKreatorOpcje>())
{
    Options |= ofCentered;
    HelpCtx = 7015;
    // The bounds give 22 rows, so h - 7 is 15 and the station list fills rows 2 to 14. The value
    // line takes row 16, the separator row 17 and the buttons start at row 18.
    const int h = Size.Y;
    TPageControler& s = Strony();
    for (int i = 0; i < 4; ++i)
        s.AddPage();
    // A view must be both inserted in the dialog and registered with the page controller; one that
    // is only inserted shows on every page, as the separator and Anuluj do. Page numbers here
    // count from 0, one less than in the comments below.
    auto na = [&](int page, TView* v) {
        Insert(v);
        s.AddView(v, page);
        return v;
    };
    // 1: the files and the fields
    PlikStacje = new TInputLine(R(2, 4, 69, 5), 1024);
    na(0, PlikStacje);
    na(0, new TLabel(R(2, 3, 40, 4), QStringLiteral("Nazwa pliku ~s~tacji:"), PlikStacje));
    na(0, new TButton(R(69, 4, 74, 6), QStringLiteral("↓"), cmPlikStacji, bfNormal));
    PlikStacjeGraniczne = new TInputLine(R(2, 8, 69, 9), 1024);
    na(0, PlikStacjeGraniczne);
    na(0, new TLabel(R(2, 7, 40, 8), QStringLiteral("Nazwa pliku stacji ~g~ranicznych:"), PlikStacjeGraniczne));
    na(0, new TButton(R(69, 8, 74, 10), QStringLiteral("↓"), cmPlikStacjiGranicznych, bfNormal));
    PolaImportu = new TCheckListBox(R(2, 11, 37, 12), 1, nullptr);
    na(0, PolaImportu);
    // 2: the stations
    StacjeTytul = new TStaticText(R(2, 1, 73, 2), QString());
    na(1, StacjeTytul);
    auto* bar = new TScrollBar(R(73, 2, 74, h - 7));
    na(1, bar);
    Stacje = new TListBoxIntf(R(2, 2, 73, h - 7), 1, bar);
    na(1, Stacje);
    StacjaWartosc = new TValueText(R(2, h - 6, 74, h - 5), 80);
    na(1, StacjaWartosc);
    // 3: the border stations
    StacjeGraniczneTytul = new TStaticText(R(2, 1, 73, 2), QString());
    na(2, StacjeGraniczneTytul);
    auto* bar2 = new TScrollBar(R(73, 2, 74, h - 6));
    na(2, bar2);
    // This list is one row taller than the one for stations, because its page has no value line
    // under it.
    StacjeGraniczne = new TListBoxIntf(R(2, 2, 73, h - 6), 1, bar2);
    na(2, StacjeGraniczne);
    // 4: the run
    na(3, new TStaticText(R(2, 2, 60, 3), QStringLiteral("Wpisz wybrane stacje do dokumentu...")));
    // Wykonaj and Dalej are both default buttons. They never compete for Enter, since Dalej is
    // registered for pages 0 to 2 and Wykonaj for page 3 alone.
    Wykonaj = new TButton(R(62, h - 4, 74, h - 2), QStringLiteral("~W~ykonaj"), cmOK, bfDefault);
    na(3, Wykonaj);
    // every page
    Insert(new TStaticText(R(1, h - 5, 75, h - 4), QString(74, QChar(0x2500))));
    Insert(new TButton(R(2, h - 4, 14, h - 2), QStringLiteral("~A~nuluj"), cmCancel, bfNormal));
    auto* wstecz = new TButton(R(36, h - 4, 48, h - 2), QStringLiteral("< ~W~stecz"), cmStronaPoprzednia, bfNormal);
    Insert(wstecz);
    for (int p = 1; p < 4; ++p)
        s.AddView(wstecz, p);
    auto* dalej = new TButton(R(49, h - 4, 61, h - 2), QStringLiteral("~D~alej >"), cmStronaNastepna, bfDefault);
    Insert(dalej);
    for (int p = 0; p < 3; ++p)
        s.AddView(dalej, p);
    // The enabled state of commands is shared by the whole application, and reaching the last page
    // disables cmStronaNastepna. Without this, a wizard opened after a finished one would start
    // with Dalej greyed out.
    EnableCommand(cmStronaNastepna);
    EnableCommand(cmStronaPoprzednia);
    // only the first page's views show
    s.HideControls();
    s.SetCurrPageIndex(0);
    PlikStacje->Select();
    FKlawiatura = ServiceLocator::TryGetService<IRvAppKeyboardController>();
}

// A list that still has the focus when the dialog closes may get no release event, so its language
// would stay pushed. The counter says how many pushes are left to undo.
TImportStacjiHVDialog::~TImportStacjiHVDialog()
{
    for (; FNaKlawiaturze > 0; --FNaKlawiaturze)
        if (FKlawiatura)
            FKlawiatura->PopLanguage();
}

void TImportStacjiHVDialog::Przygotuj(const IPtr<IListBoxData>& APolaImportu)
{
    TRvAppImportStacjeHVOpcje* o = FOpcje->OpcjeImportu;
    if (o) {
        PlikStacje->Data = o->PlikStacje();
        PlikStacjeGraniczne->Data = o->PlikStacjeGraniczne();
    }
    FPolaWidok = APolaImportu;
    // The saved ticks go into the list data before the list box receives it, so the box starts out
    // showing them. Data without checked strings leaves the options' field list unused here.
    if (IPtr<IListBoxDataCheckedStrings> c; o && Supports<IListBoxDataCheckedStrings>(FPolaWidok, &c) && c)
        c->GetSelectedItems()->Assign(o->PolaImportu());
    if (FPolaWidok)
        PolaImportu->SetList(FPolaWidok);
    DrawView();
}

// Moves page 1 into the import options and throws if a needed file is unnamed or missing. The
// values reach the options before the check and before the user accepts the wizard, but they are
// written to the repository only after an accepted run.
void TImportStacjiHVDialog::SprawdzPliki()
{
    TRvAppImportStacjeHVOpcje* o = FOpcje->OpcjeImportu;
    if (!o)
        return;
    o->SetPlikStacje(PlikStacje->Data);
    o->SetPlikStacjeGraniczne(PlikStacjeGraniczne->Data);
    // The ticks must be copied before the checks below, because ImportStacjeGraniczne looks for
    // the entry "StacjeGraniczne" in this very list.
    if (IPtr<IListBoxDataCheckedStrings> c; Supports<IListBoxDataCheckedStrings>(FPolaWidok, &c) && c)
        o->PolaImportu().Assign(*c->GetSelectedItems());
    // The faulty field is selected before the throw, so the user returns to the place that needs
    // correcting. An empty name is tested first to give it a message of its own.
    auto sprawdz = [](TInputLine* AInput, const QString& AName, const char* APusty, const char* ABrak) {
        if (AName.trimmed().isEmpty()) {
            AInput->Select();
            throw HbException(QString::fromUtf8(APusty));
        }
        if (!PlikIstnieje(AName)) {
            AInput->Select();
            throw HbException(QString::fromUtf8(ABrak));
        }
    };
    sprawdz(PlikStacje, o->PlikStacje(), "Nie podano nazwy pliku z danymi stacji.",
            "Podany plik z danymi stacji nie istnieje.");
    if (o->ImportStacjeGraniczne())
        sprawdz(PlikStacjeGraniczne, o->PlikStacjeGraniczne(), "Nie podano nazwy pliku z danymi stacji granicznych.",
                "Podany plik z danymi stacji granicznych nie istnieje.");
}

// Runs after each reading, as the data sets may be different ones from those of an earlier visit
// to the page. The views are bound to the data sets first and only then given to the list boxes.
void TImportStacjiHVDialog::PrzygotujListy()
{
    FStacjeWidok = RvImportSlownikWidok(FOpcje->AdresWidokStacje);
    StacjeTytul->SetText(RvImportSlownikPrzygotujWidok(FStacjeWidok, FOpcje->Stacje, StacjeTytul->Size.X));
    if (FStacjeWidok) {
        Stacje->SetList(FStacjeWidok);
        Stacje->MoveSearchColumn(2);
    }
    // The pointer is null when border stations are not imported, and page 3 is then skipped, so
    // its list can stay as it is.
    if (!FOpcje->FStacjeGraniczne)
        return;
    FStacjeGraniczneWidok = RvImportSlownikWidok(FOpcje->AdresWidokStacjeGraniczne);
    StacjeGraniczneTytul->SetText(
        RvImportSlownikPrzygotujWidok(FStacjeGraniczneWidok, FOpcje->FStacjeGraniczne, StacjeGraniczneTytul->Size.X));
    if (FStacjeGraniczneWidok) {
        StacjeGraniczne->SetList(FStacjeGraniczneWidok);
        TDataSet* g = FOpcje->FStacjeGraniczne;
        const int last = FOpcje->OpcjeImportu ? FOpcje->OpcjeImportu->StacjeGraniczneLastId() : 0;
        // Puts the cursor on the border station accepted last time; an id of 0 means none is
        // remembered. Records count from 1 and list items from 0, so a station found at record 5
        // focuses item 4.
        if (last > 0 && g && g->Active() && g->Locate(QStringLiteral("Id"), Variant(last)))
            StacjeGraniczne->FocusItem(g->RecNo() - 1);
        StacjeGraniczne->MoveSearchColumn(1);
    }
}

// Selecting the field makes it the dialog's current view, which is then read back as the target.
// The chooser works on a copy of the text, so a cancelled choice leaves the field untouched.
void TImportStacjiHVDialog::WybierzPlik(TInputLine* AInput)
{
    AInput->Select();
    auto* pole = dynamic_cast<TInputLine*>(Current);
    if (!pole || dynamic_cast<TComboBox*>(pole))
        return;
    QString nazwa = pole->Data;
    if (!FOpcje->WybierzPlik(nazwa))
        return;
    pole->Data = nazwa;
    pole->SelectAll(true);
    pole->DrawView();
}

// Shows BREST_NAME of the focused station under the list. The data set is moved to the focused row
// first, item 0 being record 1; an empty set or a focus outside the records leaves the old text in
// place.
void TImportStacjiHVDialog::PokazWartosc()
{
    TDataSet* s = FOpcje->Stacje;
    if (!s || !s->Active() || s->IsEmpty() || Stacje->Focused < 0 || Stacje->Focused >= s->RecordCount())
        return;
    s->SetRecNo(Stacje->Focused + 1);
    TField* f = s->FindField(QStringLiteral("BREST_NAME"));
    StacjaWartosc->SetText(u' ' + (f ? f->DisplayText() : QString()));
}

void TImportStacjiHVDialog::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && (event.Command == cmPlikStacji || event.Command == cmPlikStacjiGranicznych)) {
        WybierzPlik(event.Command == cmPlikStacji ? PlikStacje : PlikStacjeGraniczne);
        ClearEvent(event);
        return;
    }
    // The kind of command is noted before the base class runs, because a handled event may be
    // cleared and would no longer tell.
    const bool dalej = event.What == evCommand && event.Command == cmStronaNastepna;
    const bool wstecz = event.What == evCommand && event.Command == cmStronaPoprzednia;
    // The check stands before the base call, which does the page change: an exception here leaves
    // the user on the first page.
    if (dalej && Strony().GetCurrPageIndex() == 0)
        SprawdzPliki();
    TCreatorDialog::HandleEvent(event);
    if (dalej) {
        // The index is now that of the page arrived at, so each case prepares the page about to be
        // used.
        switch (Strony().GetCurrPageIndex()) {
        case 1:
            // The files are read on every arrival from page 1, so names or ticks changed after
            // going back take effect. The lists can be filled only after that.
            FOpcje->OdczytajDane();
            PrzygotujListy();
            Stacje->Select();
            break;
        case 2:
            if (FOpcje->ImportStacjeGraniczne()) {
                StacjeGraniczne->Select();
                break;
            }
            // Without border stations the third page is passed over: index 2 moves on to 3 and the
            // work for the last page follows in the same step.
            Strony().PageNext();
            [[fallthrough]];
        case 3:
            DisableCommand(cmStronaNastepna);
            Wykonaj->Select();
            break;
        default:
            break;
        }
        return;
    }
    if (wstecz) {
        // The same skip in reverse: stepping back from index 3 lands on 2, and a second step
        // brings the user to the station list at 1.
        if (Strony().GetCurrPageIndex() == 2 && !FOpcje->ImportStacjeGraniczne())
            Strony().PagePrior();
        EnableCommand(cmStronaNastepna);
        return;
    }
    if (event.What != evBroadcast)
        return;
    // Each list has its own typing language for the search, Russian for stations and Polish for
    // border stations. Pushes are counted so that every one is matched by a pop, either on losing
    // the focus or in the destructor.
    if (event.Command == cmReceivedFocus && (event.InfoPtr == Stacje || event.InfoPtr == StacjeGraniczne)) {
        if (FKlawiatura) {
            FKlawiatura->PushLanguage(event.InfoPtr == Stacje ? QStringLiteral("rus") : QStringLiteral("pol"));
            ++FNaKlawiaturze;
        }
    } else if (event.Command == cmReleasedFocus && (event.InfoPtr == Stacje || event.InfoPtr == StacjeGraniczne)) {
        if (FKlawiatura && FNaKlawiaturze > 0) {
            FKlawiatura->PopLanguage();
            --FNaKlawiaturze;
        }
    } else if (event.Command == cmListItemFocused && event.InfoPtr == Stacje) {
        PokazWartosc();
    }
}

// ---------------------------------------------------------------- process

TRvProcesKreatorImportSlownikStacjeHV::TRvProcesKreatorImportSlownikStacjeHV() = default;

TRvProcesKreatorImportSlownikStacjeHV::~TRvProcesKreatorImportSlownikStacjeHV() = default;

// Only the configured addresses are copied. The options object and the repository belong to one
// run's process, and a copy gets its own in Execute.
void TRvProcesKreatorImportSlownikStacjeHV::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesKreatorImportSlownikStacjeHV*>(ADest)) {
        d->FAdresWidokPolaImportu = FAdresWidokPolaImportu;
        d->FAdresWidokStacje = FAdresWidokStacje;
        d->FAdresWidokStacjeGraniczne = FAdresWidokStacjeGraniczne;
        d->FAdresProcesWyborPliku = FAdresProcesWyborPliku;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvProcesKreatorImportSlownikStacjeHV::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    IPtr<IHbInterfaceContainer> c = CustomDataSupports<IHbInterfaceContainer>(ACustomData.get(), true);
    IPtr<IHbDataSetContainer> zbiory = ServiceLocator::TryGetService<IHbDataSetContainer>();
    // With no container service registered, an internal one is made and the run data keeps it. The
    // data sets thus have an owner either way.
    if (!zbiory)
        zbiory = IPtr<IHbDataSetContainer>(new THbDataSetContainerInternal);
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(zbiory.get())));
}

// Tells the reading process which files to read, runs it on the same run data and picks up the
// data sets it left there under fixed names.
void TRvProcesKreatorImportSlownikStacjeHV::OdczytajDane(TRvDialogImportStacjeHVKreatorOpcje* AOpcje)
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IDataSetFileList> pliki = CustomDataSupports<IDataSetFileList>(dane.get(), true);
    pliki->AddDataSetFileName(RvImportStacjeHVStacje, NativePath(FOpcje->PlikStacje().trimmed()));
    // the border-stations file is checked only when it is imported: only
    // then is it read, so a missing one does not stop the stations
    const bool graniczne = FOpcje->ImportStacjeGraniczne();
    if (graniczne)
        pliki->AddDataSetFileName(RvImportStacjeHVStacjeGraniczne, NativePath(FOpcje->PlikStacjeGraniczne().trimmed()));
    else
        pliki->RemoveDataSet(RvImportStacjeHVStacjeGraniczne);
    CustomDataSupports<IProcesyRepozytorium>(dane.get(), true)->Execute(RvImportStacjeHVOdczytajDane, dane, true);
    IPtr<IHbDataSetContainer> zbiory = CustomDataSupports<IHbDataSetContainer>(dane.get(), true);
    AOpcje->Stacje = zbiory->FindByName(RvImportStacjeHVStacje);
    AOpcje->FStacjeGraniczne = graniczne ? zbiory->FindByName(RvImportStacjeHVStacjeGraniczne) : nullptr;
    // without its data set a list has nothing to choose from
    if (!AOpcje->Stacje)
        throw HbException(Format(QStringLiteral("Proces odczytu danych nie utworzył zbioru danych: %s"),
                                 {Variant(RvImportStacjeHVStacje)}));
    if (graniczne && !AOpcje->FStacjeGraniczne)
        throw HbException(Format(QStringLiteral("Proces odczytu danych nie utworzył zbioru danych: %s"),
                                 {Variant(RvImportStacjeHVStacjeGraniczne)}));
    // The border set may be null here, and a set the reading process has already opened is left
    // alone.
    for (TDataSet* d : {AOpcje->Stacje, AOpcje->FStacjeGraniczne})
        if (d && !d->Active())
            d->Open();
}

// Runs the configured file chooser on a fresh clone with data of its own, apart from the wizard's.
// False means no chooser is configured, the user cancelled or nothing was picked, and AFileName is
// then unchanged; of several files the first is taken.
bool TRvProcesKreatorImportSlownikStacjeHV::WyborPliku(QString& AFileName)
{
    if (FAdresProcesWyborPliku.isEmpty() || !FObjRepo)
        return false;
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    FObjRepo->GetInterfaceClone(FAdresProcesWyborPliku, IHbProcess::IID, intf);
    IPtr<IHbProcess> p;
    if (!Supports<IHbProcess>(intf, &p) || !p)
        throw EIntfNotSupported(QStringLiteral("Obiekt nie obsługuje interfejsu: IHbProcess"));
    const IPtr<IInterface> dane = p->GetCustomData();
    IPtr<IRvAppPlikiOdczytDane> odczyt = CustomDataSupports<IRvAppPlikiOdczytDane>(dane.get(), true);
    odczyt->GetPliki() = QStringList{AFileName};
    CustomDataSupports<IRvAppPlikiFolder>(dane.get(), true)->SetFolder(FolderBazyDanych());
    p->Execute();
    IPtr<IHbProcessResult> wynik = CustomDataSupports<IHbProcessResult>(dane.get(), true);
    if (!wynik->GetResult() || odczyt->GetPliki().isEmpty())
        return false;
    AFileName = odczyt->GetPliki().first();
    return true;
}

void TRvProcesKreatorImportSlownikStacjeHV::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    FObjRepo = HbObjectRepositoryIntf();
    auto* d = new TImportStacjiHVDialog;
    uint32_t wynik = cmCancel;
    try {
        // The options object survives between runs of the same process, while the stored values
        // are loaded into it each time.
        if (!FOpcje)
            FOpcje = std::make_unique<TRvAppImportStacjeHVOpcje>();
        TObject* o = FOpcje.get();
        FObjRepo->GetOptionsValues(RvImportStacjeHVOpcjePath, o, false);
        TRvDialogImportStacjeHVKreatorOpcje* opcje = d->Opcje();
        opcje->OpcjeImportu = FOpcje.get();
        opcje->AdresWidokPolaImportu = FAdresWidokPolaImportu;
        opcje->AdresWidokStacje = FAdresWidokStacje;
        opcje->AdresWidokStacjeGraniczne = FAdresWidokStacjeGraniczne;
        // The callback holds the dialog's options by plain pointer. That works because the
        // callback is stored inside that same object and cannot outlast it.
        opcje->OnDaneOdczytaj = [this, opcje] { OdczytajDane(opcje); };
        opcje->OnWyborPliku = [this](TObject*, QString& AFileName) { return WyborPliku(AFileName); };
        d->Przygotuj(RvImportSlownikWidok(FAdresWidokPolaImportu));
        wynik = RvImportSlownikUruchom()(d);
        CustomDataSupports<IHbProcessResult>(dane.get(), true)->SetResult(wynik == cmOK);
        if (wynik == cmOK) {
            // The cursors of the data sets carry the choice to whoever uses the run data next. The
            // focused rows are read while the dialog still exists; item 0 becomes record 1.
            if (TDataSet* s = opcje->Stacje; s && s->Active() && !s->IsEmpty())
                s->SetRecNo(d->Stacje->Focused + 1);
            if (TDataSet* g = opcje->FStacjeGraniczne; g && g->Active() && !g->IsEmpty()) {
                g->SetRecNo(d->StacjeGraniczne->Focused + 1);
                // Read after the cursor was moved, so the id is that of the chosen border station;
                // the next run focuses it again.
                FOpcje->SetStacjeGraniczneLastId(g->FieldByName(QStringLiteral("Id"))->AsInteger());
            }
            if (IPtr<IValuesList> v; CustomDataSupports<IValuesList>(dane, &v) && v)
                v->GetValues().Assign(FOpcje->PolaImportu());
            FObjRepo->OptionsSet(RvImportStacjeHVOpcjePath, 0, FOpcje.get(), {osoAllowCreate});
            FObjRepo->Save();
        }
    } catch (...) {
        // The dialog is freed on this path as well, and since saving comes last in the block, an
        // earlier error leaves the stored options as they were.
        d->Free();
        throw;
    }
    d->Free();
}
