/*
 * Runs the three-page conversion wizard as a chain of modal dialogs. Execute gathers the data set,
 * ticks, views and conversion callback into one TRvKonwersjaKreatorStrony;
 * RvKonwersjaKreatorUruchom then builds, shows and frees one page at a time and picks the next by
 * the command that ended it. The ticks and the data set live outside the dialogs, so they survive
 * a step back. Progress reaches the conversion through the custom data container. Enabled commands
 * are global state shared by the pages, which is why pages 1 and 3 set them explicitly.
 */
#include "editor/notepads/uRvAppSzablonyKonwersjaKreator.h"

#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "editor/model/uRvKreatorPostep.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "textui/SpeedBar.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDataSetUtils.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"
#include "textui/MsgBox.h"

using namespace tv;

namespace {

namespace P = RvSzablonyListaPola;

// The rule, the buttons and the list bounds are computed from these two, so a changed size moves
// them together.
constexpr int kSzerokosc = 75, kWysokosc = 22;
constexpr uint32_t cmWstecz = 1301;

// The default columns of both lists: name, record count (or the read
// error) and, for the results, the result.
IPtr<TListBoxDataSetData> Widok(TDataSet* ADs, bool AWyniki)
{
    IPtr<TListBoxDataSetData> w(new TListBoxDataSetData);
    TListBoxColumnItem* c = w->Columns()->Add();
    c->SetExpression(P::Nazwa);
    // Name, separator and count take 50 + 1 + 12 = 63 of the list's 70 columns; with results the
    // name shrinks to 30 to leave room for the result text.
    c->SetWidth(AWyniki ? 30 : 50);
    c->SetSeparator(QStringLiteral(" "));
    if (AWyniki) {
        c = w->Columns()->Add();
        c->SetExpression(P::Wynik);
    } else {
        c = w->Columns()->Add();
        c->SetExpression(P::IloscPozycji);
        c->SetWidth(12);
    }
    w->SetDataSet(ADs);
    return w;
}

// Next needs a ticked row; re-evaluated on every tick.
class TSzablonyListBox : public TCheckListBox {
public:
    using TCheckListBox::TCheckListBox;
    std::function<bool()> Wybrane;
    void SelectItem(int32_t item) override
    {
        // The inherited call must come first, so that the test sees the tick it has just changed.
        TCheckListBox::SelectItem(item);
        UpdateNext();
    }
    void UpdateNext()
    {
        bool any = false;
        // A supplied test replaces the scan of the ticks. The scan ends at the first ticked row,
        // and without a tick source the answer is no.
        if (Wybrane) {
            any = Wybrane();
        } else {
            for (int i = 0; i < GetCount() && !any; ++i)
                any = Checked && Checked->GetChecked(i);
        }
        if (any)
            TView::EnableCommand(cmNext);
        else
            TView::DisableCommand(cmNext);
    }
};

// The result line follows the focused row.
class TWynikiListBox : public TListBoxIntf {
public:
    TWynikiListBox(const TRect& bounds, TScrollBar* bar, TDataSet* ds) : TListBoxIntf(bounds, 1, bar), FDs(ds) {}
    TInputLine* Wynik = nullptr;
    void FocusItem(int32_t item) override
    {
        TListBoxIntf::FocusItem(item);
        ShowWynik();
    }
    void ShowWynik()
    {
        // An empty result list has no row 0, so the line then keeps what it shows.
        if (!Wynik || Focused < 0 || Focused >= FDs->RecordCount())
            return;
        // List rows follow the record order: Focused 3 moves three records past the first, to the
        // fourth. The shared data set's cursor stays there afterwards.
        FDs->First();
        FDs->MoveBy(Focused);
        Wynik->Data = FDs->FieldByName(P::Wynik)->AsString();
        Wynik->DrawView();
    }

private:
    TDataSet* FDs;
};

// Typed text is replaced by the focused row's result again.
class TWynikLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    TWynikiListBox* Lista = nullptr;
    void HandleEvent(TEvent& event) override
    {
        // The edit is let through first and then overwritten, so the line stays navigable while
        // its text cannot be changed for good.
        TInputLine::HandleEvent(event);
        if (Lista)
            Lista->ShowWynik();
    }
};

// Next and previous end the page like OK and Cancel do; next first runs
// the page's action while the page still shows.
class TStrona : public TDialog {
public:
    using TDialog::TDialog;
    std::function<void()> PrzedDalej;
    void HandleEvent(TEvent& event) override
    {
        TDialog::HandleEvent(event);
        // TDialog ends itself for OK and Cancel; these two commands need it done here, and only
        // while the page is running modally.
        if (event.What == evCommand && (event.Command == cmNext || event.Command == cmWstecz) && (State & sfModal)) {
            const uint32_t command = event.Command;
            ClearEvent(event);
            // EndModal comes last, so the status text and bar stay visible during the action; an
            // action that throws never reaches it.
            if (command == cmNext && PrzedDalej)
                PrzedDalej();
            EndModal(command);
        }
    }
};

TStrona* NowaStrona(const QString& ATytul)
{
    // Centred in the application: a screen of 80 x 25 gives x = 2 and y = 1 after integer
    // division.
    const int x = (Application->Size.X - kSzerokosc) / 2, y = (Application->Size.Y - kWysokosc) / 2;
    auto* d = new TStrona(TRect{{x, y}, {x + kSzerokosc, y + kWysokosc}}, ATytul);
    d->Flags &= uint8_t(~wfClose);
    d->Insert(new TStaticText(TRect{{2, kWysokosc - 5}, {kSzerokosc - 2, kWysokosc - 4}}, QString(kSzerokosc - 4, QChar(0x2500))));
    return d;
}

TButton* Przyciski(TDialog* d, const QString& ANext, uint32_t ACommand, bool AWstecz)
{
    const int y = kWysokosc - 3;
    // Buttons are 13 columns wide with one column between them: back spans 31 to 44, cancel 45 to
    // 58 and next 59 to 72. The next button is returned so that a page can select it.
    auto* next = new TButton(TRect{{kSzerokosc - 16, y}, {kSzerokosc - 3, y + 2}}, ANext, ACommand, bfDefault);
    d->Insert(next);
    if (AWstecz) {
        d->Insert(new TButton(TRect{{kSzerokosc - 44, y}, {kSzerokosc - 31, y + 2}}, QStringLiteral("< ~W~stecz"),
                              cmWstecz, bfNormal));
        d->Insert(new TButton(TRect{{kSzerokosc - 30, y}, {kSzerokosc - 17, y + 2}}, QStringLiteral("~A~nuluj"),
                              cmCancel, bfNormal));
    }
    return next;
}

uint32_t Wykonaj(TDialog* d)
{
    // A failure frees the dialog here; after a normal return the caller still owns it and must
    // free it.
    uint32_t r;
    try {
        r = Application->ExecView(d);
    } catch (...) {
        d->Free();
        throw;
    }
    return r;
}

IPtr<IHbObjectRepository> Repozytorium()
{
    return ServiceLocator::TryGetService<IHbObjectRepository>();
}

}  // namespace

IPtr<IListBoxData> RvKonwersjaWidok(const QString& APath, TDataSet* ADataSet, const IPtr<TListBoxDataSetData>& ADefault,
                                    QString& ALabel, IHbObjectRepository* ARepo)
{
    if (!APath.isEmpty()) {
        // The caller's repository takes precedence over the registered one; with neither, the
        // default view below is used.
        if (IPtr<IHbObjectRepository> repo = ARepo ? IPtr<IHbObjectRepository>(ARepo) : Repozytorium()) {
            InterfaceTable::Ensure<IListBoxData>();
            IPtr<IInterface> intf;
            IPtr<IListBoxData> w;
            bool found = false;
            try {
                found = repo->FindInterfaceClone(APath, IListBoxData::IID, intf) && Supports<IListBoxData>(intf, &w);
            } catch (const Exception&) {
                // a definition that cannot be read is one that is not there
            }
            if (found) {
                // The copy is bound to this run's data set; a view without that interface is
                // returned as it is.
                if (IPtr<IHbProcessDataDataSet> d; Supports<IHbProcessDataDataSet>(w, &d))
                    d->SetDataSet(ADataSet);
                if (IPtr<IListBoxDataTitle> t; Supports<IListBoxDataTitle>(w, &t)) {
                    // A blank title keeps the caller's label, which therefore has to be set before
                    // the call.
                    const QString label = t->GetTitleLine(0, kSzerokosc - 5).trimmed();
                    if (!label.isEmpty())
                        ALabel = label;
                }
                return w;
            }
        }
    }
    ADefault->SetDataSet(ADataSet);
    return IPtr<IListBoxData>(ADefault.get());
}

void RvKonwersjaKreatorUruchom(const TRvKonwersjaKreatorStrony& AStrony)
{
    TDataSet* ds = AStrony.DataSet;
    // The view needs its tick source before page 1 builds the list; a view that cannot carry ticks
    // is shown without them.
    if (IPtr<IListBoxDataCheckedControl> c; Supports<IListBoxDataCheckedControl>(AStrony.Pozycje, &c))
        c->SetCheckedControl(IPtr<IListBoxDataChecked>(AStrony.Zaznaczenia.get()));
    if (AStrony.Przygotuj)
        AStrony.Przygotuj();
    int strona = 0;
    // Back on page 1 leaves strona at 0, so that page is simply built again; back on page 2
    // returns to it. Other ways out of these two pages, next aside, raise EAbort after the dialog
    // has been freed. Page 3 just returns.
    for (;;) {
        TStrona* d = NowaStrona(AStrony.Tytul);
        uint32_t r = cmCancel;
        if (strona == 0) {
            TView::DisableCommand(cmOK);
            auto* bar = new TScrollBar(TRect{{kSzerokosc - 3, 3}, {kSzerokosc - 2, kWysokosc - 5}});
            d->Insert(bar);
            auto* lb = new TSzablonyListBox(TRect{{2, 3}, {kSzerokosc - 3, kWysokosc - 5}}, 1, bar);
            lb->Wybrane = AStrony.Wybrane;
            lb->SetList(AStrony.Pozycje);
            d->Insert(lb);
            d->Insert(new TLabel(TRect{{2, 2}, {kSzerokosc - 3, 3}}, AStrony.PozycjeEtykieta, lb));
            Przyciski(d, QStringLiteral("~D~alej >"), cmNext, true);
            lb->Select();
            // Sets the next button for the ticks already present, before the user has touched the
            // list.
            lb->UpdateNext();
            r = Wykonaj(d);
            d->Free();
            if (r == cmNext)
                strona = 1;
            else if (r != cmWstecz)
                throw EAbort();
        } else if (strona == 1) {
            const int w = AStrony.NaglowekSzerokosc > 0 ? AStrony.NaglowekSzerokosc : int(AStrony.Naglowek.size());
            d->Insert(new TStaticText(TRect{{3, 2}, {3 + w, 3}}, AStrony.Naglowek));
            auto* status = new TStaticText(TRect{{3, 5}, {kSzerokosc - 3, 6}}, QString());
            d->Insert(status);
            auto* pasek = new TProgressBar(TRect{{3, 7}, {kSzerokosc - 3, 8}});
            d->Insert(pasek);
            Przyciski(d, QStringLiteral("~W~ykonaj"), cmNext, true)->Select();
            // The captured views belong to d, and so does this callback, so the pointers hold for
            // as long as it can be called.
            d->PrzedDalej = [&AStrony, status, pasek] {
                if (AStrony.Wykonaj)
                    AStrony.Wykonaj(IPtr<IProgress>(new TRvKreatorPostep(pasek, status)));
            };
            r = Wykonaj(d);
            d->Free();
            if (r == cmWstecz) {
                strona = 0;
                continue;
            }
            if (r != cmNext)
                throw EAbort();
            strona = 2;
        } else {
            // Page 1 disabled this command, and the close button below sends it.
            TView::EnableCommand(cmOK);
            auto* bar = new TScrollBar(TRect{{kSzerokosc - 3, 3}, {kSzerokosc - 2, kWysokosc - 8}});
            d->Insert(bar);
            auto* lb = new TWynikiListBox(TRect{{2, 3}, {kSzerokosc - 3, kWysokosc - 8}}, bar, ds);
            lb->SetList(AStrony.Wyniki);
            d->Insert(lb);
            d->Insert(new TLabel(TRect{{2, 2}, {kSzerokosc - 3, 3}}, AStrony.WynikiEtykieta, lb));
            auto* wynik = new TWynikLine(TRect{{22, kWysokosc - 6}, {kSzerokosc - 3, kWysokosc - 5}}, 0);
            wynik->Lista = lb;
            lb->Wynik = wynik;
            d->Insert(wynik);
            d->Insert(new TLabel(TRect{{2, kWysokosc - 6}, {21, kWysokosc - 5}}, QStringLiteral("Wynik dla pozycji:"), wynik));
            Przyciski(d, QStringLiteral("~Z~amknij"), cmOK, false);
            lb->Select();
            // Fills the result line for the first row; the line must already be linked to the
            // list.
            lb->FocusItem(0);
            r = Wykonaj(d);
            d->Free();
            return;
        }
    }
}

void TRvProcesKreatorKonwersjaSzablony::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesKreatorKonwersjaSzablony*>(ADest)) {
        d->FAdresSzablonyWidok = FAdresSzablonyWidok;
        d->FAdresWynikiWidok = FAdresWynikiWidok;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvProcesKreatorKonwersjaSzablony::Execute()
{
    const IPtr<IInterface> data = GetCustomData();
    IPtr<IHbProcessDataDataSet> lista = CustomDataSupports<IHbProcessDataDataSet>(data.get(), true);
    TDataSet* ds = lista->GetDataSet();
    // Without rows or a desktop there is nothing to choose from, and the process ends quietly.
    if (!ds || ds->RecordCount() == 0 || !Application)
        return;
    TRvKonwersjaKreatorStrony s;
    s.Tytul = RvKonwersjaSzablonyTytul;
    s.Naglowek = QStringLiteral("Konwersja danych notatników");
    s.NaglowekSzerokosc = 33;
    s.DataSet = ds;
    s.Zaznaczenia = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(ds));
    s.Zaznaczenia->BookmarkList()->SelectAll();
    IPtr<IHbInterfaceContainer> kontener;
    if (Supports<IHbInterfaceContainer>(data, &kontener)) {
        // The ticked rows are offered to the conversion through the custom data; custom data that
        // is no container gets no row list.
        IPtr<THbProcessDataDataSetRowsList> wybrane(new THbProcessDataDataSetRowsList(ds));
        wybrane->SetDataList(s.Zaznaczenia->BookmarkList());
        kontener->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessDataDataSetRowsList*>(wybrane.get()))));
    }
    // a count that could not be read shows as the read error
    if (TField* ilosc = ds->FindField(P::IloscPozycji))
        ilosc->OnGetText = [](TField* f, QString& text, bool display) {
            // A count of -1 displays as "Błąd odczytu", while the text for editing stays "-1".
            text = display ? RvSzablonIloscPozycjiText(f->AsInteger()) : QString::number(f->AsInteger());
        };
    s.PozycjeEtykieta = QStringLiteral("~N~otatniki do konwersji:");
    s.Pozycje = RvKonwersjaWidok(FAdresSzablonyWidok, ds, Widok(ds, false), s.PozycjeEtykieta);
    s.WynikiEtykieta = QStringLiteral("~W~yniki konwersji:");
    s.Wyniki = RvKonwersjaWidok(FAdresWynikiWidok, ds, Widok(ds, true), s.WynikiEtykieta);
    s.Wykonaj = [data, kontener](const IPtr<IProgress>& APostep) {
        // the conversion shows its progress on the page while it runs
        const IPtr<IInterface> postep(static_cast<IInterface*>(APostep.get()));
        // The list conversion looks for IProgress in the custom data, so adding it here links that
        // process to this page. It is taken out again on success and on failure, because the views
        // behind it are freed with the page.
        if (kontener)
            kontener->Add(postep);
        try {
            // The conversion is found by name in the repository and gets the same custom data, now
            // holding the rows and the progress.
            CustomDataSupports<IProcesyRepozytorium>(data.get(), true)->Execute(QStringLiteral("Konwertuj"), data, true);
        } catch (...) {
            if (kontener)
                kontener->Remove(postep);
            throw;
        }
        if (kontener)
            kontener->Remove(postep);
    };
    RvKonwersjaKreatorUruchom(s);
}

void RegisterRvAppSzablonyKonwersjaKreatorTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using K = TRvProcesKreatorKonwersjaSzablony;
    ClassRegistrar<K>()
        .Property<QString>(QStringLiteral("AdresSzablonyWidok"), &K::AdresSzablonyWidok, &K::SetAdresSzablonyWidok)
        .Property<QString>(QStringLiteral("AdresWynikiWidok"), &K::AdresWynikiWidok, &K::SetAdresWynikiWidok);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, K::StaticClass(), QString());
}
