/*
 * Runs a wizard that generates a report or a data export from documents in three pages: choosing a
 * definition by name, showing its rows, and the run with its progress. Execute collects the names
 * and calls Kreator, which ties the dialog to the process data through callbacks. Leaving page 1
 * sets the chosen id, runs the definition's preparation and reading processes from the object
 * repository and builds the row view; "~W~ykonaj" on page 3 starts the generation while the dialog
 * is still open. All steps share one process data object, filled by CreateCustomData, and the
 * options that name the view and its data set. The id must be set before any address is built, and
 * the data prepared before the view is fetched.
 */
#include "editor/app/wizards/uRvAppKreatorRaportu.h"

#include "editor/app/TvDialogCreator.h"
#include "editor/app/wizards/uRvRaporty.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvKreatorPostep.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvAppReportUtils.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetBuilders.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"
#include "textui/MsgBox.h"

#include <QDir>
#include <memory>

using namespace tv;

inline const QString RvKindGenerowanieRaportow = QStringLiteral("Generowanie raportów");
inline const QString RvKindGenerowanieEksportu = QStringLiteral("Generowanie eksportu danych");

// Copies just the view's address and its data set name, the two values the wizard needs to find
// and bind the row list. A destination of another class is left to the base class.
void TRvKreatorGenerowaniaRaportuOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvKreatorGenerowaniaRaportuOpcje*>(ADest)) {
        d->FWidokDataSetNazwa = FWidokDataSetNazwa;
        d->FWidokAdres = FWidokAdres;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

QString RvEksportyBrakDefinicjiTekst()
{
    return QStringLiteral("Nie znaleziono definicji eksportów danych z dokumentów.") + QStringLiteral("\r\r")
           + QStringLiteral("Definicje eksportu danych z dokumentów mogą być przygotowane na życzenie użytkownika "
                            "aplikacji.")
           + QStringLiteral("\r\r") + QStringLiteral("Prosimy o kontakt z producentem programu.");
}

namespace {

// Takes the interface name as Latin-1 characters, the form in which Wymagany passes
// I::InterfaceName, and reports it with the class whose data lacks it.
[[noreturn]] void BrakInterfejsu(const QString& AKlasa, const char* AInterfejs)
{
    throw HbException(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                             {Variant(AKlasa), Variant(QString::fromLatin1(AInterfejs))}));
}

// Fetches an interface the wizard cannot work without. Both a refusal and a null pointer end in
// the exception, so callers may use the result without a check.
template <class I>
IPtr<I> Wymagany(const IPtr<IInterface>& ADane, const QString& AKlasa)
{
    IPtr<I> out;
    if (!CustomDataSupports<I>(ADane, &out) || !out)
        BrakInterfejsu(AKlasa, I::InterfaceName);
    return out;
}

// Runs the repository process at the address with the data; the
// repository's error when there is none.
void UruchomProcesRepozytorium(const QString& AAdres, const IPtr<IInterface>& ADane)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    // The process is fetched as a clone for this one run, so the data set on it below goes to the
    // clone and not to the stored object.
    repo->GetInterfaceClone(AAdres, IHbProcess::IID, intf);
    IPtr<IHbProcess> proces;
    if (!Supports<IHbProcess>(intf, &proces) || !proces)
        throw EAppOptionsException(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje klasy: TRvProces"),
                                   {AAdres});
    // Taking the data is optional: a process without this interface is still executed, just
    // without it. The data has to be handed over before Execute.
    if (IPtr<IHbProcessSetCustomData> s; Supports<IHbProcessSetCustomData>(proces, &s) && s)
        s->SetCustomData(ADane);
    proces->Execute();
}

// The report's (export's) folder, its data view and how the wizard loads
// and runs it.
class TKonfiguracja {
public:
    // AInfo is kept as a plain pointer, so the caller must hold the interface for as long as this
    // object is used; Kreator does so with its local info.
    TKonfiguracja(IPtr<IInterface> ADane, IDocumentDataFunctionInfo* AInfo, bool AEksport)
        : FDane(std::move(ADane)), FInfo(AInfo), FEksport(AEksport)
    {
    }
    // Built anew on each call from the info's current properties address, so it follows the last
    // SetId. With "Odczyt" the result is that address followed by "\Odczyt".
    QString Adres(const QString& ACzesc) const { return FInfo->GetPropertiesAddress() + u'\\' + ACzesc; }

    // Preparation and reading, then the wizard options.
    void PrzygotujDane(TRvKreatorGenerowaniaRaportuOpcje& AOpcje)
    {
        // Preparation comes first, then reading, both on the same data. An exception in either one
        // skips what follows, so the options are not loaded for data that failed to load.
        UruchomProcesRepozytorium(Adres(QStringLiteral("Preparacja danych")), FDane);
        UruchomProcesRepozytorium(Adres(QStringLiteral("Odczyt")), FDane);
        IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
        // The clone belongs to this function and is freed on return; AOpcje takes over its values
        // by Assign. If the clone is not a persistent object, AOpcje keeps the values it had.
        std::unique_ptr<::TObject> o(repo->GetObjectClone(Adres(QStringLiteral("Kreator\\Opcje"))));
        if (auto* p = dynamic_cast<::TPersistent*>(o.get()))
            AOpcje.Assign(p);
    }
    void Wykonaj() { UruchomProcesRepozytorium(Adres(QStringLiteral("Wykonanie")), FDane); }

    // The data view; the repository's error when it is missing.
    IPtr<IListBoxData> Widok(const TRvKreatorGenerowaniaRaportuOpcje& AOpcje) const
    {
        // The view lies under the definition's id in a folder that depends on the kind. For a
        // report with id "A" and view address "B" the path is "%Konfiguracja%\Raporty\A\B"; an
        // export differs only in the folder.
        const QString folder = FEksport ? QStringLiteral("%Konfiguracja%\\Eksporty danych\\")
                                        : QStringLiteral("%Konfiguracja%\\Raporty\\");
        IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
        InterfaceTable::Ensure<IListBoxData>();
        IPtr<IInterface> intf;
        repo->GetInterfaceClone(folder + FInfo->GetId() + u'\\' + AOpcje.WidokAdres(), IListBoxData::IID, intf);
        IPtr<IListBoxData> w;
        // The result of Supports is not tested: an object that is no list box data gives a null
        // view, which the dialog shows as an empty list.
        Supports<IListBoxData>(intf, &w);
        return w;
    }

private:
    IPtr<IInterface> FDane;
    IDocumentDataFunctionInfo* FInfo;
    bool FEksport;
};

// The wizard's window. It knows nothing of reports or repositories: Przygotuj turns a chosen name
// into a list view, PoWykonaj does the generation, and the dialog decides when each may run. Pages
// are counted from 0 in the code, so "page 1" in the comments is index 0.
class TKreatorRaportuDialog : public TCreatorDialog {
public:
    TKreatorRaportuDialog(const TRvKreatorRaportuRodzaj& ARodzaj, const QStringList& ANazwy)
        : TCreatorDialog(R(0, 0, 67, 22), ARodzaj.Tytul), FRodzaj(ARodzaj)
    {
        Options |= ofCentered;
        TPageControler& s = Strony();
        for (int i = 0; i < 3; ++i)
            s.AddPage();
        // page 1: the names
        Na(0, new TStaticText(R(2, 1, 64, 2), ARodzaj.Strona1));
        FNazwy.SetText(ANazwy.join(u'\n'));
        // The number of names decides whether the user can leave page 1, so an empty ANazwy must
        // give a count of 0 and not one blank entry.
        if (ANazwy.isEmpty())
            FNazwy.Clear();
        auto* pasekNazw = new TScrollBar(R(64, 3, 65, 16));
        Na(0, pasekNazw);
        FListaNazw = new TListBoxIntf(R(2, 3, 64, 16), 1, pasekNazw);
        // The list data is given the address of the member FNazwy, not of the constructor's
        // argument, so the names stay available while the dialog is open.
        FListaNazw->SetList(IPtr<IListBoxData>(new TListBoxStringListData(&FNazwy)));
        Na(0, FListaNazw);
        // page 2: the rows, headed by the view's title lines
        FTytul1 = new TStaticText(R(2, 1, 64, 2), QString());
        FTytul2 = new TStaticText(R(2, 2, 64, 3), QString());
        Na(1, FTytul1);
        Na(1, FTytul2);
        auto* pasek = new TScrollBar(R(64, 3, 65, 16));
        Na(1, pasek);
        // The plain list and the tick list below take the same rectangle and share one scroll bar.
        // PokazWidok gives the view to one of them and NaStronie hides the other.
        FWiersze = new TListBoxIntf(R(2, 3, 64, 16), 1, pasek);
        Na(1, FWiersze);
        FWierszeZaznacz = new TCheckListBox(R(2, 3, 64, 16), 1, pasek);
        Na(1, FWierszeZaznacz);
        // page 3: the run
        Na(2, new TStaticText(R(2, 1, 64, 2), QStringLiteral("Generowanie dokumentu")));
        FStatus = new TStaticText(R(3, 3, 64, 4), QString());
        Na(2, FStatus);
        FPostep = new TProgressBar(R(3, 5, 64, 6));
        Na(2, FPostep);
        // the buttons under a line
        Insert(new TStaticText(R(1, 17, 66, 18), QString(64, QChar(0x2500))));
        // Inserted without being assigned to a page, unlike the other buttons, so cancelling is
        // not tied to any single page.
        Insert(new TButton(R(2, 18, 14, 20), QStringLiteral("~A~nuluj"), cmCancel, bfNormal));
        FWstecz = new TButton(R(27, 18, 39, 20), QStringLiteral("< ~W~stecz"), cmStronaPoprzednia, bfNormal);
        // "< ~W~stecz" belongs to indexes 1 and 2, "~D~alej >" to 0 and 1, "~W~ykonaj" to 2 alone.
        // The last two are both default buttons, but no page has both.
        for (int p = 1; p < 3; ++p)
            s.AddView(FWstecz, p);
        Insert(FWstecz);
        FDalej = new TButton(R(40, 18, 52, 20), QStringLiteral("~D~alej >"), cmStronaNastepna, bfDefault);
        for (int p = 0; p < 2; ++p)
            s.AddView(FDalej, p);
        Insert(FDalej);
        FWykonaj = new TButton(R(53, 18, 65, 20), QStringLiteral("~W~ykonaj"), cmOK, bfDefault);
        s.AddView(FWykonaj, 2);
        Insert(FWykonaj);
        // The page rules come after the controller has been set to the first page, because
        // NaStronie adjusts command states and focus on top of what the controller does.
        s.HideControls();
        s.SetCurrPageIndex(0);
        NaStronie(0);
        FListaNazw->Select();
    }

    TStaticText* Status() const { return FStatus; }
    TProgressBar* Postep() const { return FPostep; }

    // Moving from page 1: the chosen name; the view to show (may be none)
    // with its checked-rows source when it ticks rows.
    std::function<IPtr<IListBoxData>(const QString&)> Przygotuj;
    std::function<void()> PoWykonaj;

    // Checks and callbacks run before the event reaches the base class, which turns the page or
    // ends the dialog. An exception thrown by a callback therefore leaves the dialog on the page
    // it was on. Refused commands are cleared so that nothing further acts on them.
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evCommand) {
            switch (event.Command) {
            case cmStronaNastepna:
                // The row view is made anew each time page 1 is left, so going back and choosing
                // another name replaces the earlier rows. The count is tested first because the
                // focused index is then used to pick the name.
                if (Strony().GetCurrPageIndex() == 0) {
                    if (FNazwy.Count() == 0) {
                        ClearEvent(event);
                        return;
                    }
                    // a failure stays on page 1
                    PokazWidok(Przygotuj ? Przygotuj(FNazwy[FListaNazw->Focused]) : IPtr<IListBoxData>());
                } else if (Strony().GetCurrPageIndex() == 1 && !FRodzaj.Eksport && WierszeIlosc() == 0) {
                    // A report needs at least one row to go on, while an export may go on with
                    // none. With 0 rows a report stays on index 1 and an export moves to 2.
                    ClearEvent(event);
                    return;
                }
                [[fallthrough]];
            case cmStronaPoprzednia:
                TCreatorDialog::HandleEvent(event);
                // The index is read again after the base class has handled the command, so the
                // rules applied are those of the page arrived at.
                NaStronie(Strony().GetCurrPageIndex());
                return;
            case cmOK:
                // Generation may start only from the run page; on the others cmOK is dropped,
                // which keeps the dialog from ending with nothing generated.
                if (Strony().GetCurrPageIndex() != 2) {
                    ClearEvent(event);
                    return;
                }
                if (PoWykonaj)
                    PoWykonaj();  // a failure leaves the dialog open
                break;
            default:
                break;
            }
        }
        TCreatorDialog::HandleEvent(event);
    }

private:
    void Na(int page, TView* v)
    {
        Insert(v);
        Strony().AddView(v, page);
    }

    // Counts the rows of the view, ticked or not; no view counts as 0.
    int WierszeIlosc() const { return FWidok ? FWidok->GetCount() : 0; }

    // Switches page 2 to another view, or to none. A view that supports IListBoxDataCheckedControl
    // goes to the tick list, any other to the plain list, and the unused box gets a null list so
    // it does not keep the previous view.
    void PokazWidok(const IPtr<IListBoxData>& AWidok)
    {
        FWidok = AWidok;
        FZaznaczany = false;
        if (IPtr<IListBoxDataCheckedControl> c; FWidok && Supports<IListBoxDataCheckedControl>(FWidok, &c) && c)
            FZaznaczany = true;
        // Both title lines stay blank for a view without titles. The width of 62 is that of the
        // title texts, which run from column 2 to 64.
        QString t1, t2;
        if (IPtr<IListBoxDataTitle> t; FWidok && Supports<IListBoxDataTitle>(FWidok, &t) && t) {
            t1 = t->GetTitleLine(0, 62);
            t2 = t->GetTitleLine(1, 62);
        }
        FTytul1->SetText(t1);
        FTytul2->SetText(t2);
        FWiersze->SetList(FZaznaczany ? IPtr<IListBoxData>() : FWidok);
        FWierszeZaznacz->SetList(FZaznaczany ? FWidok : IPtr<IListBoxData>());
    }

    // Sets what the page's rules add to the page controller's commands.
    void NaStronie(int page)
    {
        if (page == 0) {
            // Repeats the test made in HandleEvent, so that the button shows in advance what the
            // command would do.
            SetCmdState(cmStronaNastepna, FNazwy.Count() > 0);
            FListaNazw->Select();
        } else if (page == 1) {
            // only one of the two row lists shows
            (FZaznaczany ? FWiersze : FWierszeZaznacz)->Hide();
            // The box hidden above and the one shown here are opposite picks on the same flag; the
            // shown one must be visible before it takes the focus.
            TListBoxIntf* l = FZaznaczany ? FWierszeZaznacz : FWiersze;
            l->Show();
            l->Select();
            SetCmdState(cmStronaNastepna, FRodzaj.Eksport || WierszeIlosc() > 0);
        } else if (page == 2) {
            DisableCommand(cmStronaNastepna);
            FWykonaj->Select();
        }
    }

    void SetCmdState(uint32_t ACommand, bool AOn)
    {
        if (AOn)
            EnableCommand(ACommand);
        else
            DisableCommand(ACommand);
    }

    TRvKreatorRaportuRodzaj FRodzaj;
    TStringList FNazwy;
    // Kept as the dialog's own reference for counting rows, beside the one given to the list box.
    IPtr<IListBoxData> FWidok;
    // True when the current view ticks rows; set together with FWidok in PokazWidok and read on
    // arrival at page 2.
    bool FZaznaczany = false;
    TListBoxIntf* FListaNazw = nullptr;
    TStaticText* FTytul1 = nullptr;
    TStaticText* FTytul2 = nullptr;
    TListBoxIntf* FWiersze = nullptr;
    TCheckListBox* FWierszeZaznacz = nullptr;
    TStaticText* FStatus = nullptr;
    TProgressBar* FPostep = nullptr;
    TButton* FWstecz = nullptr;
    TButton* FDalej = nullptr;
    TButton* FWykonaj = nullptr;
};

template <class I>
void DodajZUslug(IHbInterfaceContainer* AKontener)
{
    AKontener->Add(IPtr<IInterface>(ServiceLocator::GetService<I>()));
}

}  // namespace

// ---------------------------------------------------------------- the process

std::function<uint32_t(TView*)>& TRvProcesKreatorGenerowanieRaportu::Uruchom()
{
    // Returned by reference so that the way the dialog is run can be replaced for the whole
    // program. The default runs it modally on the desktop and answers cmCancel when there is no
    // desktop.
    static std::function<uint32_t(TView*)> f = [](TView* d) { return DeskTop ? DeskTop->ExecView(d) : cmCancel; };
    return f;
}

void TRvProcesKreatorGenerowanieRaportu::CreateCustomData()
{
    // The base class goes first, since the services are added to the FCustomData it leaves behind.
    // If that is not an interface container, nothing is added and Kreator will raise the
    // missing-interface error unless the data supplies the info itself.
    TRvProces::CreateCustomData();
    IPtr<IHbInterfaceContainer> c;
    if (!Supports<IHbInterfaceContainer>(FCustomData, &c) || !c)
        return;
    DodajZUslug<IDocumentsListProcessData>(c.get());
    DodajZUslug<IDocumentReportInfo>(c.get());
    DodajZUslug<IHbDataSetContainer>(c.get());
    DodajZUslug<IHbProcessDataDataSetRowsList>(c.get());
    DodajZUslug<IRvAppRaport>(c.get());
}

// Differs from the report's version in one service: IDocumentDataExportInfo in place of
// IDocumentReportInfo. It has to match what Kreator demands when ARodzaj.Eksport is set.
void TRvProcesKreatorGenerowanieEksportu::CreateCustomData()
{
    TRvProces::CreateCustomData();
    IPtr<IHbInterfaceContainer> c;
    if (!Supports<IHbInterfaceContainer>(FCustomData, &c) || !c)
        return;
    DodajZUslug<IDocumentsListProcessData>(c.get());
    DodajZUslug<IDocumentDataExportInfo>(c.get());
    DodajZUslug<IHbDataSetContainer>(c.get());
    DodajZUslug<IHbProcessDataDataSetRowsList>(c.get());
    DodajZUslug<IRvAppRaport>(c.get());
}

// Builds the dialog, wires its callbacks to the process data and runs it. The callbacks capture
// locals by reference, so the dialog must not outlive this call; AId turns a shown name into the
// definition's id.
void TRvProcesKreatorGenerowanieRaportu::Kreator(const TRvKreatorRaportuRodzaj& ARodzaj, const QStringList& ANazwy,
                                                 const std::function<QString(const QString&)>& AId)
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IDocumentDataFunctionInfo> info;
    if (ARodzaj.Eksport)
        info = Wymagany<IDocumentDataExportInfo>(dane, ClassName());
    else
        info = Wymagany<IDocumentReportInfo>(dane, ClassName());
    TKonfiguracja konfiguracja(dane, info.get(), ARodzaj.Eksport);
    TRvKreatorGenerowaniaRaportuOpcje opcje;
    auto* d = new TKreatorRaportuDialog(ARodzaj, ANazwy);
    IPtr<TListBoxCheckedDataSet> zaznaczone;
    TRvKreatorGenerowaniaRaportuParametry parametry;
    parametry.Kreator = d;
    // This step also fills opcje, which d->Przygotuj reads afterwards for the view's address and
    // data set name.
    parametry.RaportPrzygotujDane = [&] { konfiguracja.PrzygotujDane(opcje); };
    parametry.RaportWykonaj = [&] { konfiguracja.Wykonaj(); };
    d->Przygotuj = [&](const QString& ANazwa) {
        // Must come first: the addresses of the preparation, the reading, the options and the view
        // all depend on the info.
        info->SetId(AId(ANazwa));
        IPtr<IHbDataSetContainer> zbiory;
        CustomDataSupports<IHbDataSetContainer>(dane, &zbiory);
        // back on page 1 and on again: the data is prepared afresh
        zaznaczone = nullptr;
        // The tick source was built on a data set taken from this container, so the reference to
        // it is dropped above before the container is emptied.
        if (zbiory)
            zbiory->Clear();
        parametry.PrzygotujDane();
        IPtr<IListBoxData> widok = konfiguracja.Widok(opcje);
        // The data set can be looked up only now, after preparation has filled the container and
        // the options have supplied its name. Without a container there is none, and the view gets
        // no tick source.
        TDataSet* zbior = zbiory ? zbiory->FindByName(opcje.WidokDataSetNazwa()) : nullptr;
        if (IPtr<IHbProcessDataDataSet> w; widok && Supports<IHbProcessDataDataSet>(widok, &w) && w)
            w->SetDataSet(zbior);
        if (IPtr<IListBoxDataCheckedControl> c; widok && zbior && Supports<IListBoxDataCheckedControl>(widok, &c) && c) {
            zaznaczone = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(zbior));
            // Every row starts ticked, so going straight on covers the whole list and the user
            // unticks what is not wanted.
            zaznaczone->BookmarkList()->SelectAll();
            c->SetCheckedControl(IPtr<IListBoxDataChecked>(zaznaczone.get()));
            // The process data receives the data set and the bookmark list behind the ticks, which
            // is how the selection reaches the process that performs the generation. This happens
            // only for a view that ticks rows.
            if (IPtr<IHbProcessDataDataSetRowsList> rows; CustomDataSupports<IHbProcessDataDataSetRowsList>(dane, &rows) && rows) {
                rows->SetDataSet(zbior);
                rows->SetDataList(zaznaczone->BookmarkList());
            }
        }
        return widok;
    };
    d->PoWykonaj = [&] { parametry.Wykonaj(); };
    // The cast names the IProgress base as the route to IInterface. The pointer is kept in postep
    // because the same reference is needed again to remove the reporter.
    IPtr<IInterface> postep(static_cast<IProgress*>(new TRvKreatorPostep(d->Postep(), d->Status())));
    IPtr<IHbInterfaceContainer> c;
    if (Supports<IHbInterfaceContainer>(dane, &c) && c)
        c->Add(postep);
    // Cleans up on a normal return and on an exception alike. Being the last local declared,
    // koniec is destroyed first, while the data, options and tick source that the callbacks refer
    // to still exist. The reporter leaves the process data before the dialog is freed, as it would
    // otherwise point at freed views.
    struct TKoniec {
        IHbInterfaceContainer* C;
        IPtr<IInterface>& P;
        TView* D;
        // the reporter points into the dialog's views
        ~TKoniec()
        {
            if (C)
                C->Remove(P);
            D->Free();
        }
    } koniec{c.get(), postep, d};
    // The result is not needed: a generation has already run through PoWykonaj before the dialog
    // closes, and cancelling leaves nothing to do here.
    Uruchom()(d);
}

// Without a registry the wizard still opens, with an empty list. The lambda's use of rejestr holds
// even so, because with no names the dialog never calls Przygotuj, and so never asks for an id.
void TRvProcesKreatorGenerowanieRaportu::Execute()
{
    QStringList nazwy;
    IPtr<IRvAppRaportyInfo> rejestr = RvRaportyInfo();
    if (rejestr)
        rejestr->ListaNazw(nazwy);
    Kreator({QStringLiteral("Generowanie raportu"), QStringLiteral("Dostępne raporty"), false}, nazwy,
            [rejestr](const QString& n) { return rejestr->OpcjeWgNazwy(n); });
}

std::function<void(const QString&)>& TRvProcesKreatorGenerowanieEksportu::Komunikat()
{
    // Replaceable in the same way as Uruchom, so the notice can be shown by something other than a
    // message box.
    static std::function<void(const QString&)> f = [](const QString& t) {
        MessageBox(t, {}, mfInformation | mfOKButton);
    };
    return f;
}

// Unlike the report wizard, a registry that lists no definitions ends here with a notice instead
// of an empty dialog. The exception serves as a local jump to that notice and also covers the same
// exception raised by ListaNazw. With no registry at all the dialog opens with an empty list.
void TRvProcesKreatorGenerowanieEksportu::Execute()
{
    QStringList nazwy;
    IPtr<IRvAppEksportyDanychInfo> rejestr = RvEksportyDanychInfo();
    try {
        if (rejestr) {
            rejestr->ListaNazw(nazwy);
            if (nazwy.isEmpty())
                throw EEksportyBrakDefinicji(QStringLiteral("Nie znaleziono definicji eksportów danych z dokumentów."));
        }
    } catch (const EEksportyBrakDefinicji&) {
        Komunikat()(RvEksportyBrakDefinicjiTekst());
        return;
    }
    Kreator({QStringLiteral("Generowanie eksportu danych"), QStringLiteral("Dostępne eksporty: "), true}, nazwy,
            [rejestr](const QString& n) { return rejestr->OpcjeWgNazwy(n); });
}

// ---------------------------------------------------------------- registration

void RegisterRvAppKreatorRaportu()
{
    // the configurations build their data sets from these
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbDataSetContainerTypes();
    RegisterHbDataSetBuildersTypes();
    RegisterHbADDataSetCreatorsTypes();
    RegisterHbDataSetUtilsTypes();
    RegisterRvRaporty();
    RegisterRvAppReportUtils();
    using O = TRvKreatorGenerowaniaRaportuOpcje;
    // These property names are what stored options are read by, so renaming one would cut it off
    // from definitions already saved under the old name.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("WidokDataSetNazwa"), &O::WidokDataSetNazwa, &O::SetWidokDataSetNazwa)
        .Property<QString>(QStringLiteral("WidokAdres"), &O::WidokAdres, &O::SetWidokAdres);
    ClassRegistrar<TRvKreatorGenerowaniaEksportuOpcje>();
    ClassRegistrar<TRvProcesKreatorGenerowanieRaportu>();
    ClassRegistrar<TRvProcesKreatorGenerowanieEksportu>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKind(RvKindGenerowanieRaportow, RvKindGenerowanieRaportow);
    RegisterKind(RvKindGenerowanieEksportu, QStringLiteral("Generowanie eksportów danych"));
    // Each wizard process is registered twice, under the general process kind and under its own
    // generation kind, so it can be found in either.
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieRaportu::StaticClass(),
                      QStringLiteral("Kreator generowania raportu"));
    RegisterKindClass(RvKindGenerowanieRaportow, TRvProcesKreatorGenerowanieRaportu::StaticClass(),
                      QStringLiteral("Kreator generowania raportu"));
    RegisterKindClass(RvKindGenerowanieRaportow, O::StaticClass(), QStringLiteral("Opcje kreatora generowania raportu"));
    // The data list view is registered beside the options because a report definition holds its
    // own row view, which TKonfiguracja::Widok fetches.
    RegisterKindClass(RvKindGenerowanieRaportow, TListBoxDataSetData::StaticClass(),
                      QStringLiteral("Widoki - lista danych"));
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieEksportu::StaticClass(),
                      QStringLiteral("Kreator generowania eksportu danych"));
    RegisterKindClass(RvKindGenerowanieEksportu, TRvProcesKreatorGenerowanieEksportu::StaticClass(),
                      QStringLiteral("Kreator generowania eksportu danych"));
    RegisterKindClass(RvKindGenerowanieEksportu, TRvKreatorGenerowaniaEksportuOpcje::StaticClass(),
                      QStringLiteral("Opcje kreatora generowania eksportu danych"));
}

void UnregisterRvAppKreatorRaportu()
{
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieRaportu::StaticClass(), false);
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieEksportu::StaticClass(), false);
    UnregisterRvAppReportUtils();
}
