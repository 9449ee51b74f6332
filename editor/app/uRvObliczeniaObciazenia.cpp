/*
 * Checks wagon loads against their permitted mass and cuts overloads down to it. Two functions
 * work on a plain data set: one computes limits, differences, statuses and counters, the other
 * levels the net mass of chosen rows. The dialog calls both and edits the data set directly, and
 * the wizard process wraps the dialog and can start a generating process after OK. The document
 * process copies document lines into a temporary table, runs the wizard over it and, once
 * confirmed, writes the net masses back.
 */
#include "editor/app/uRvObliczeniaObciazenia.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/Validate.h"

#include <cmath>
#include <optional>

using namespace tv;

namespace {

// An empty field reads as 0.
double Liczba(TDataSet* ds, const QString& name)
{
    TField* f = ds->FieldByName(name);
    return f->IsNull() ? 0 : f->AsFloat();
}

// Edits the current row; an error cancels the edit and passes on.
template <class F>
void EdytujWiersz(TDataSet* ds, F&& zmiana)
{
    ds->Edit();
    try {
        zmiana();
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

template <class I>
IPtr<I> Dane(const IPtr<IInterface>& custom, const char* nazwa, const QString& klasa)
{
    // Fetches an interface that the process cannot work without. The exception names the class and
    // the interface, so callers use the result without a null test.
    IPtr<I> out;
    if (!CustomDataSupports<I>(custom, &out) || !out)
        throw HbException(QStringLiteral("Struktura danych dla klasy: %1 nie obsługuje interfejsu: %2")
                              .arg(klasa, QString::fromLatin1(nazwa)));
    return out;
}

}  // namespace

// Recomputes every row and counts the problem rows. With an axle load of 20000, 4 axles and a tare
// of 22000, the permitted mass is 20000 * 4 - 22000 = 58000. A net mass of 60000 then gives a
// difference of -2000, about 3.45 percent, and the overloaded status.
void ObciazeniaKontrola(TDataSet* ds, IObliczeniaObciazeniaStatystyka* s)
{
    // Cleared before the data set is tested, so a run without one leaves no counts from an earlier
    // check.
    if (s)
        s->Clear();
    if (!ds)
        return;
    // Bound controls stay still during the walk; both the normal and the failing path switch them
    // on again.
    ds->DisableControls();
    const TBookmark miejsce = ds->RecordCount() > 0 ? ds->Bookmark() : TBookmark();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            EdytujWiersz(ds, [&] {
                TField* dopuszczalna = ds->FieldByName(QStringLiteral("MasaDopuszczalna"));
                const double granica = Liczba(ds, QStringLiteral("GranicaObciazenia"));
                const double nacisk = Liczba(ds, QStringLiteral("NaciskNaOs"));
                const double osie = Liczba(ds, QStringLiteral("IloscOsi"));
                const double tara = Liczba(ds, QStringLiteral("MasaWlasna"));
                // An entered limit wins over the calculation. Without one, the axle load, axle
                // count and tare must all be above zero; otherwise the permitted mass is emptied.
                if (granica != 0)
                    dopuszczalna->SetAsFloat(granica);
                else if (nacisk > 0 && osie > 0 && tara > 0)
                    dopuszczalna->SetAsFloat(nacisk * osie - tara);
                else
                    dopuszczalna->Clear();
                // Read back from the field, so the status rests on the value actually stored in
                // the row.
                const double masa = dopuszczalna->IsNull() ? 0 : dopuszczalna->AsFloat();
                TField* status = ds->FieldByName(QStringLiteral("Status"));
                if (masa < 1) {
                    // no permitted mass: the differences stay as they were
                    status->SetAsString(ObciazenieZleWpisane);
                    if (s)
                        s->SetInfoBladDanych(s->GetInfoBladDanych() + 1);
                    // Leaves just the row's callback: EdytujWiersz still posts the status, and the
                    // walk goes on to the next row.
                    return;
                }
                const double roznica = masa - Liczba(ds, QStringLiteral("MasaNetto"));
                ds->FieldByName(QStringLiteral("RoznicaKg"))->SetAsFloat(roznica);
                // The mass is at least 1 here, so the division is defined. The percentage has no
                // sign; the direction shows in RoznicaKg and Status.
                ds->FieldByName(QStringLiteral("RoznicaProcent"))->SetAsFloat(std::fabs(roznica / masa) * 100);
                if (roznica == 0)
                    status->SetAsString(ObciazenieOK);
                else if (roznica < 0) {
                    status->SetAsString(ObciazeniePrzeciazone);
                    if (s)
                        s->SetInfoPrzekroczonaWaga(s->GetInfoPrzekroczonaWaga() + 1);
                } else {
                    status->SetAsString(ObciazenieNiedowazone);
                    if (s)
                        s->SetInfoNiedowazone(s->GetInfoNiedowazone() + 1);
                }
            });
        }
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    // Goes back to the row the caller stood on while the controls are still off, so they do not
    // follow the jump. An empty data set gave no bookmark.
    if (!miejsce.isEmpty() && ds->BookmarkValid(miejsce))
        ds->GotoBookmark(miejsce);
    ds->EnableControls();
}

// Lowers the net mass to the permitted mass and never raises it: with a limit of 58000, 60000
// becomes 58000 and 50000 stays. Status, differences and counters are not touched, so
// ObciazeniaKontrola has to run before, to set the limits, and again afterwards.
void ObciazeniaWyrownanie(TDataSet* ds, const QList<TBookmark>& rows)
{
    if (!ds)
        return;
    for (const TBookmark& b : rows) {
        // A bookmark whose row is gone is skipped, and the others are still handled.
        if (!ds->BookmarkValid(b))
            continue;
        ds->GotoBookmark(b);
        const double dopuszczalna = Liczba(ds, QStringLiteral("MasaDopuszczalna"));
        // a wrongly entered row has no permitted mass to cut to: its net
        // mass stays
        if (dopuszczalna >= 1 && Liczba(ds, QStringLiteral("MasaNetto")) > dopuszczalna)
            EdytujWiersz(ds, [&] { ds->FieldByName(QStringLiteral("MasaNetto"))->SetAsFloat(dopuszczalna); });
    }
}

void TRvObliczeniaObciazeniaKontrola::Execute()
{
    const IPtr<IInterface> custom = GetCustomData();
    IPtr<IHbProcessDataDataSet> ds = Dane<IHbProcessDataDataSet>(custom, "IHbProcessDataDataSet", ClassName());
    // The statistics are required here, unlike in the wizard, which makes its own when none are
    // supplied.
    IPtr<IObliczeniaObciazeniaStatystyka> s =
        Dane<IObliczeniaObciazeniaStatystyka>(custom, "IObliczeniaObciazeniaStatystyka", ClassName());
    ObciazeniaKontrola(ds->GetDataSet(), s.get());
}

void TRvObliczeniaObciazeniaWyrownanie::Execute()
{
    IPtr<IHbProcessDataDataSetRowsList> rows =
        Dane<IHbProcessDataDataSetRowsList>(GetCustomData(), "IHbProcessDataDataSetRowsList", ClassName());
    const IPtr<IHbBookmarkList> lista = rows->GetDataList();
    // Without a bookmark list no row is levelled; a missing selection does not mean all rows.
    ObciazeniaWyrownanie(rows->GetDataSet(), lista ? lista->ToArray() : QList<TBookmark>());
}

// ---------------------------------------------------------------- the wizard

namespace {

constexpr uint32_t cmWyrownaj = 212;
constexpr uint32_t cmObciazeniaZaznaczenie = 60701;

// Tells the dialog that a tick changed.
// 0-999, or nothing while the wagon has no axle load yet: an empty input
// must not hold the focus.
class TNaciskValidator : public TRangeValidator {
public:
    TNaciskValidator() : TRangeValidator(0, 999) {}
    bool IsValid(const QString& text) override { return text.trimmed().isEmpty() || TRangeValidator::IsValid(text); }
};

class TObciazeniaLista : public TCheckListBox {
public:
    using TCheckListBox::TCheckListBox;
    void SelectItem(int32_t item) override
    {
        // The tick changes first, because the dialog answers the message by counting the ticked
        // rows.
        TCheckListBox::SelectItem(item);
        Message(Owner, evBroadcast, cmObciazeniaZaznaczenie, this);
    }
    void FocusItem(int32_t item) override
    {
        // The focus moves first, because the dialog answers by showing the axle load of the
        // focused row.
        TCheckListBox::FocusItem(item);
        Message(Owner, evBroadcast, cmListItemFocused, this);
    }
};

// Shows the wagons with tick boxes, the counters and an axle load input. Levelling and typing
// write to the data set at once and Cancel does not undo them, so a caller that must discard
// changes has to work on a copy, as the document process does.
class TObciazeniaDialog : public TDialog {
public:
    TObciazeniaDialog(TDataSet* ds, const IPtr<IObliczeniaObciazeniaStatystyka>& stat, const IPtr<IListBoxData>& widok,
                      int wysokoscPulpitu)
        : TDialog(Granice(wysokoscPulpitu), QStringLiteral("Obliczanie obciążenia wagonów")), FDs(ds), FStat(stat)
    {
        Options |= ofCentered;
        HelpCtx = 902;
        const int h = Size.Y;
        // Ticks are kept as bookmarks in this object. It is also given to the view when the view
        // supports it, so what the list shows and what the buttons act on come from one place.
        FZaznaczone = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(ds));
        IPtr<IListBoxDataCheckedControl> c;
        if (Supports<IListBoxDataCheckedControl>(widok, &c) && c)
            c->SetCheckedControl(IPtr<IListBoxDataChecked>(FZaznaczone.get()));
        IPtr<IListBoxDataTitle> t;
        if (Supports<IListBoxDataTitle>(widok, &t) && t) {
            // over the columns: a row starts after a blank and its tick box
            const QString przed(5, u' ');
            Insert(new TStaticText(R(1, 1, 78, 2), przed + t->GetTitleLine(0, 72)));
            Insert(new TStaticText(R(1, 2, 78, 3), przed + t->GetTitleLine(1, 72)));
        }
        auto* pasek = new TScrollBar(R(78, 3, 79, h - 8));
        Insert(pasek);
        FLista = new TObciazeniaLista(R(1, 3, 78, h - 8), 1, pasek);
        FLista->SetList(widok);
        Insert(FLista);
        auto napis = [this](int x1, int y, int x2, const char* t) { Insert(new TStaticText(R(x1, y, x2, y + 1), QString::fromUtf8(t))); };
        auto licznik = [this](int x1, int y, int x2) {
            auto* v = new TStaticText(R(x1, y, x2, y + 1), QString());
            Insert(v);
            return v;
        };
        napis(2, h - 7, 22, "Źle wypełnione dane:");
        FBledne = licznik(26, h - 7, 36);
        napis(41, h - 7, 47, "Razem:");
        FRazem = licznik(50, h - 7, 61);
        napis(2, h - 6, 20, "Przekroczona waga:");
        FPrzekroczone = licznik(26, h - 6, 36);
        FNacisk = new TInputLine(R(49, h - 6, 54, h - 5), 3);
        FNacisk->SetValidatorChecked(new TNaciskValidator);
        Insert(FNacisk);
        Insert(new TLabel(R(40, h - 6, 48, h - 5), QStringLiteral("Nacis~k~:"), FNacisk));
        napis(55, h - 6, 62, "t*10/oś");
        napis(2, h - 5, 24, "Wagonów niedoważonych:");
        FNiedowazone = licznik(26, h - 5, 36);
        Insert(new TButton(R(18, h - 3, 30, h - 1), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(34, h - 3, 46, h - 1), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
        Insert(new TButton(R(50, h - 3, 62, h - 1), QStringLiteral("~W~yrównaj"), cmWyrownaj, bfNormal));
        // The check comes first, as it sets the list's range and the counters; then the input and
        // the button are brought in line with the focused row and the ticks.
        Kontrola();
        PokazNacisk();
        UstawWyrownaj();
        FLista->Select();
    }

    static TRect Granice(int wysokoscPulpitu)
    {
        // Below 29 desktop rows the bottom edge is fixed at 22; from there on it leaves 6 rows
        // free, so 29 gives 23 and 50 gives 44.
        const int d = wysokoscPulpitu < 29 ? 22 : wysokoscPulpitu - 6;
        return R(0, 1, 80, d);
    }

    void HandleEvent(TEvent& event) override
    {
        if (event.What == evCommand && event.Command == cmWyrownaj) {
            ClearEvent(event);
            if (FZaznaczone->BookmarkList() && FZaznaczone->BookmarkList()->GetCount() > 0) {
                ObciazeniaWyrownanie(FDs, FZaznaczone->BookmarkList()->ToArray());
                // Levelling changed just the net masses; this brings the statuses, differences and
                // counters up to date.
                Kontrola();
            }
            return;
        }
        TDialog::HandleEvent(event);
        // Tested after the base class has run, so a broadcast it has cleared is not handled a
        // second time.
        if (event.What != evBroadcast)
            return;
        if (event.Command == cmListItemFocused && event.InfoPtr == FLista)
            PokazNacisk();
        else if (event.Command == cmObciazeniaZaznaczenie && event.InfoPtr == FLista)
            UstawWyrownaj();
        else if (event.Command == cmInputLineChanged && event.InfoPtr == FNacisk && !FUstawiam)
            ZmienNacisk();
    }

    void Done() override
    {
        // the commands' set outlives the dialog
        EnableCommand(cmWyrownaj);
        TDialog::Done();
    }

private:
    void Kontrola()
    {
        ObciazeniaKontrola(FDs, FStat.get());
        const auto liczba = [](int n) { return FormatFloat(QStringLiteral(",0"), n); };
        auto pokaz = [](TStaticText* v, const QString& t) {
            // Padded on the left to the control's width, so the numbers line up at their right
            // edge.
            v->SetText(t.rightJustified(v->Size.X));
            v->DrawView();
        };
        pokaz(FBledne, liczba(FStat ? FStat->GetInfoBladDanych() : 0));
        pokaz(FPrzekroczone, liczba(FStat ? FStat->GetInfoPrzekroczonaWaga() : 0));
        pokaz(FNiedowazone, liczba(FStat ? FStat->GetInfoNiedowazone() : 0));
        pokaz(FRazem, liczba(FDs ? FDs->RecordCount() : 0));
        // The rows changed underneath the list, so its range is set anew and the visible rows are
        // redrawn.
        FLista->SetRange(FLista->GetCount());
        FLista->DrawView();
    }

    bool NaWierszu(int index)
    {
        if (!FDs || index < 0 || index >= FDs->RecordCount())
            return false;
        // A list position is taken as the number of steps from the first record, so the list and
        // the data set must run in the same order. Index 3 is First and then three rows forward.
        FDs->First();
        FDs->MoveBy(index);
        return true;
    }

    void PokazNacisk()
    {
        // Positions by the focused item instead of trusting the cursor, which the checks and edits
        // move about.
        if (!NaWierszu(FLista->Focused))
            return;
        TField* f = FDs->FieldByName(QStringLiteral("NaciskNaOs"));
        FUstawiam = true;
        // Stored values are 100 times the shown ones: 20000 appears as 200, that is 20.0 t per
        // axle. The whole-number division drops the rest, so 22550 shows as 225.
        FNacisk->Data = f->IsNull() ? QString() : QString::number(int64_t(f->AsFloat()) / 100);
        FNacisk->SelectAll(true);
        FNacisk->DrawView();
        FUstawiam = false;
    }

    // Writes the typed axle load to the ticked rows, or to every row when none is ticked, and
    // checks the loads again. Typing 200 stores 20000.
    void ZmienNacisk()
    {
        bool ok = false;
        const int wartosc = FNacisk->Data.trimmed().toInt(&ok);
        // An emptied input is not a number and leaves the rows as they are.
        if (!ok || !FDs)
            return;
        IPtr<IHbBookmarkList> lista = FZaznaczone->BookmarkList();
        const bool wszystkie = !lista || lista->GetCount() == 0;
        const auto ustaw = [&] {
            FDs->Edit();
            try {
                FDs->FieldByName(QStringLiteral("NaciskNaOs"))->SetAsInteger(wartosc * 100);
                FDs->Post();
            } catch (...) {
                // The edit is cancelled before the error passes on, so the data set is not left in
                // edit mode.
                FDs->Cancel();
                throw;
            }
        };
        if (wszystkie) {
            for (FDs->First(); !FDs->Eof(); FDs->Next())
                ustaw();
        } else {
            for (const TBookmark& b : lista->ToArray())
                if (FDs->BookmarkValid(b)) {
                    FDs->GotoBookmark(b);
                    ustaw();
                }
        }
        Kontrola();
    }

    void UstawWyrownaj()
    {
        // Levelling works on ticked rows, so its button is live only while there is at least one.
        IPtr<IHbBookmarkList> lista = FZaznaczone->BookmarkList();
        if (lista && lista->GetCount() > 0)
            EnableCommand(cmWyrownaj);
        else
            DisableCommand(cmWyrownaj);
    }

    // Borrowed: the caller's data set has to outlive the dialog.
    TDataSet* FDs;
    IPtr<IObliczeniaObciazeniaStatystyka> FStat;
    IPtr<TListBoxCheckedDataSet> FZaznaczone;
    TObciazeniaLista* FLista = nullptr;
    TInputLine* FNacisk = nullptr;
    TStaticText *FBledne = nullptr, *FRazem = nullptr, *FPrzekroczone = nullptr, *FNiedowazone = nullptr;
    // True while PokazNacisk fills the input. Without it, showing a row could write the shortened
    // number back, to every row if none is ticked.
    bool FUstawiam = false;
};

}  // namespace

// The caller owns the returned dialog and has to free it after running it.
TDialog* ObciazeniaDialog(TDataSet* dataSet, const IPtr<IObliczeniaObciazeniaStatystyka>& statystyka,
                          const IPtr<IListBoxData>& widok, int wysokoscPulpitu)
{
    return new TObciazeniaDialog(dataSet, statystyka, widok, wysokoscPulpitu);
}

std::function<uint32_t(TView*)>& TRvProcesKreatorObliczeniaObciazenia::Uruchom()
{
    // Returned by reference, so the way the dialog is run can be replaced for the whole program.
    // Without a desktop the default answers as if cancelled.
    static std::function<uint32_t(TView*)> f = [](TView* d) { return DeskTop ? DeskTop->ExecView(d) : cmCancel; };
    return f;
}

void TRvProcesKreatorObliczeniaObciazenia::SetCustomData(const IPtr<IInterface>& data)
{
    TRvProces::SetCustomData(data);
    IPtr<IHbInterfaceContainer> c;
    // Put into the caller's own container, so the caller can read the counters after the run.
    // Statistics already there are kept.
    if (Supports<IHbInterfaceContainer>(data, &c) && c && !CustomDataSupports<IObliczeniaObciazeniaStatystyka>(data))
        c->Add(IPtr<IInterface>(new TObliczeniaObciazeniaStatystyka));
}

void TRvKreatorObliczeniaObciazeniaParametry::Wczytaj(const IPtr<IInterface>& custom, const QString& klasa)
{
    IPtr<IHbProcessDataDataSet> dane = Dane<IHbProcessDataDataSet>(custom, "IHbProcessDataDataSet", klasa);
    IPtr<IObliczeniaObciazeniaStatystyka> stat;
    CustomDataSupports<IObliczeniaObciazeniaStatystyka>(custom, &stat);
    // Covers custom data that brought no statistics and is no container to add them to; these
    // counters are then reachable through the parameters object.
    if (!stat)
        stat = IPtr<IObliczeniaObciazeniaStatystyka>(new TObliczeniaObciazeniaStatystyka);
    // Assigned last, so a missing data set interface throws before the previous parameters are
    // replaced.
    FDataSet = dane->GetDataSet();
    FStatystyka = stat;
}

void TRvProcesKreatorObliczeniaObciazenia::Execute()
{
    // Reset on each run, so a cancel or an exception does not leave the confirmation of an earlier
    // one.
    FPotwierdzony = false;
    const IPtr<IInterface> custom = GetCustomData();
    FParametry.Wczytaj(custom, ClassName());
    TDataSet* ds = FParametry.DataSet();
    const IPtr<IObliczeniaObciazeniaStatystyka> stat = FParametry.Statystyka();
    // the view of the list, a copy over this data set
    IPtr<IListBoxData> widok;
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
        IPtr<IInterface> intf;
        InterfaceTable::Ensure<IListBoxData>();
        // Without a repository or without this entry the view stays empty, and the exception below
        // ends the run before a dialog is made.
        if (repo->FindInterfaceClone(ObciazeniaWidokSciezka, IListBoxData::IID, intf) && intf)
            Supports<IListBoxData>(intf, &widok);
    }
    if (!widok)
        throw HbException(QStringLiteral("Nie znaleziono widoku: %1").arg(ObciazeniaWidokSciezka));
    IPtr<IHbProcessDataDataSet> w;
    // The view gets its data set before the dialog is built, because the dialog's constructor
    // already asks the list for its count.
    if (Supports<IHbProcessDataDataSet>(widok, &w) && w)
        w->SetDataSet(ds);
    const int wysokosc = DeskTop ? DeskTop->Size.Y : 25;
    TDialog* d = ObciazeniaDialog(ds, stat, widok, wysokosc);
    uint32_t wynik = cmCancel;
    try {
        wynik = Uruchom()(d);
    } catch (...) {
        d->Free();
        throw;
    }
    d->Free();
    // On cancel no generating process starts, and FPotwierdzony stays false for the caller to
    // read.
    if (wynik != cmOK)
        return;
    FPotwierdzony = true;
    IPtr<IDocumentGenerateProcessData> generuj;
    // Generating is optional: without a process in the custom data the confirmed wizard is
    // finished here.
    if (!CustomDataSupports<IDocumentGenerateProcessData>(custom, &generuj) || !generuj || !generuj->GetProcess())
        return;
    IPtr<IHbProcess> proces = generuj->GetProcess();
    IPtr<IDocumentsListProcessData> dokumenty;
    IPtr<IDocumentGenerateOptionsData> opcje;
    // The document is handed over when the list is present and the process has options to take it;
    // otherwise the process runs with the options it has.
    if (CustomDataSupports<IDocumentsListProcessData>(custom, &dokumenty) && dokumenty
        && CustomDataSupports<IDocumentGenerateOptionsData>(proces->GetCustomData(), &opcje) && opcje)
        opcje->SetDocument(dokumenty->GetDocData());
    proces->Execute();
}

// ---------------------------------------------------------------- over the documents

std::function<IPtr<IHbProcess>()>& TRvObliczeniaObciazeniaDokumentow::Kreator()
{
    // Makes a new wizard for each run; the reference lets another creator take its place.
    static std::function<IPtr<IHbProcess>()> f = [] { return IPtr<IHbProcess>(new TRvProcesKreatorObliczeniaObciazenia); };
    return f;
}

void TRvObliczeniaObciazeniaDokumentow::AssignTo(TPersistent* dest) const
{
    // A setting added to this class has to be copied here too, or assigned objects lose it. Other
    // targets go to the base class.
    if (auto* d = dynamic_cast<TRvObliczeniaObciazeniaDokumentow*>(dest)) {
        d->FDokumentId = FDokumentId;
        d->FGrupaNumer = FGrupaNumer;
        d->FGrupaOsie = FGrupaOsie;
        d->FGrupaTara = FGrupaTara;
        d->FGrupaNetto = FGrupaNetto;
        d->FGrupaGranica = FGrupaGranica;
        d->FMnoznikTary = FMnoznikTary;
        d->FMnoznikNetto = FMnoznikNetto;
        d->FMnoznikGranicy = FMnoznikGranicy;
        return;
    }
    TRvProces::AssignTo(dest);
}

namespace {

// A field's number (a comma read as a point, blanks dropped) times the
// multiplier; nothing for an empty or non-numeric text.
std::optional<double> Masa(const QString& text, int mnoznik)
{
    QString t = text;
    t.remove(u' ');
    // Null characters and non-breaking spaces go as well, since either would make the conversion
    // fail. "1 234,5" becomes "1234.5", and with a multiplier of 1000 gives 1234500.
    t.remove(QChar(0));
    t.remove(QChar(0x00A0));
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v * mnoznik;
}

}  // namespace

// Gives each wagon line of the documents a row in a temporary table, runs the wizard over the
// table and copies the net masses back after confirmation. Until then the loop below does not
// touch the documents, so a cancel drops the wizard's edits together with the table.
void TRvObliczeniaObciazeniaDokumentow::Execute()
{
    IPtr<IDocumentsListProcessData> dane =
        Dane<IDocumentsListProcessData>(GetCustomData(), "IDocumentsListProcessData", ClassName());
    TAbstractDocumentsList* dokumenty = dane->GetDocuments();
    if (!dokumenty || !dokumenty->StructInfo())
        return;
    // With no document id configured, documents of every kind are accepted; otherwise the ids must
    // match, ignoring case.
    if (!FDokumentId.isEmpty() && dokumenty->GetDocumentId().compare(FDokumentId, Qt::CaseInsensitive) != 0)
        throw HbException(QStringLiteral("Obliczenie obciążenia wagonów nie jest określone dla dokumentu: %1")
                              .arg(dokumenty->GetDocumentId()));
    const TBufElemList* uklad = dokumenty->StructInfo();
    // Lives on the stack while the wizard works through a pointer to it, so nothing may keep that
    // pointer after Execute returns. NaciskNaOs is not filled from the documents; it stays empty
    // until the user types it.
    TMemTable t;
    for (const char* n : {"NaciskNaOs", "IloscOsi", "MasaWlasna", "MasaNetto", "GranicaObciazenia", "MasaDopuszczalna",
                          "RoznicaKg", "Dokument", "Linia"})
        t.FieldDefs().Add(QString::fromLatin1(n), ftInteger);
    t.FieldDefs().Add(QStringLiteral("RoznicaProcent"), ftFloat);
    t.FieldDefs().Add(QStringLiteral("Status"), ftString, 20);
    t.FieldDefs().Add(QStringLiteral("NumerWagonu"), ftString, 20);
    t.CreateDataSet();
    // The wagon number group decides how many lines are read from each document.
    const int linie = uklad->GetGroupCount(FGrupaNumer);
    for (int d = 0; d < dokumenty->GetCount(); ++d) {
        const TRvDokDane* dok = dokumenty->GetItems(d);
        for (int k = 1; k <= linie; ++k) {
            const QString numer = dok->GetStrTrim(FGrupaNumer, k);
            // A line without a wagon number gets no row, so row numbers and line numbers can
            // differ.
            if (numer.isEmpty())
                continue;
            t.Append();
            auto ustaw = [&](const char* pole, int grupa, int mnoznik) {
                // A group number of 0 or less means not configured, and a group may have fewer
                // lines than the wagon numbers; either way the field stays empty.
                if (grupa <= 0 || k > uklad->GetGroupCount(grupa))
                    return;
                // Scaled and rounded to whole units: "23,456" with a multiplier of 1000 is stored
                // as 23456. Text that is no number leaves the field empty, which the check reads
                // as 0.
                if (const std::optional<double> v = Masa(dok->GetStr(grupa, k), mnoznik))
                    t.FieldByName(QString::fromLatin1(pole))->SetAsInteger(int(std::lround(*v)));
            };
            ustaw("IloscOsi", FGrupaOsie, 1);
            ustaw("MasaWlasna", FGrupaTara, FMnoznikTary);
            ustaw("MasaNetto", FGrupaNetto, FMnoznikNetto);
            ustaw("GranicaObciazenia", FGrupaGranica, FMnoznikGranicy);
            // The document index and the 1-based line are the way back from this row to its
            // source.
            t.FieldByName(QStringLiteral("Dokument"))->SetAsInteger(d);
            t.FieldByName(QStringLiteral("Linia"))->SetAsInteger(k);
            t.FieldByName(QStringLiteral("NumerWagonu"))->SetAsString(numer);
            t.Post();
        }
    }
    IPtr<IHbProcess> kreator = Kreator()();
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(&t))));
    // The document list travels along, so the wizard can pass the document on to a generating
    // process.
    c->Add(IPtr<IInterface>(dane.get()));
    IPtr<IHbProcessSetCustomData> set;
    if (Supports<IHbProcessSetCustomData>(kreator, &set) && set)
        set->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
    kreator->Execute();
    // A replaced creator may return another class. Its result cannot be asked for a confirmation,
    // so it counts as confirmed.
    auto* k = dynamic_cast<TRvProcesKreatorObliczeniaObciazenia*>(kreator.get());
    if (k && !k->Potwierdzony())
        return;
    // the net masses back, in the field's unit
    for (t.First(); !t.Eof(); t.Next()) {
        TField* netto = t.FieldByName(QStringLiteral("MasaNetto"));
        const int d = t.FieldByName(QStringLiteral("Dokument"))->AsInteger();
        const int linia = t.FieldByName(QStringLiteral("Linia"))->AsInteger();
        // Rows without a net mass, or with no group to write to, leave the document alone.
        if (netto->IsNull() || FGrupaNetto <= 0 || d >= dokumenty->GetCount())
            continue;
        TRvDokDane* dok = dokumenty->GetItems(d);
        // Undoes the multiplier used on reading, taking at least 1 so that a zero setting does not
        // divide by zero. 58000 with 1000 gives 58, and the format adds up to three decimals where
        // needed.
        const double v = netto->AsFloat() / std::max(FMnoznikNetto, 1);
        const QString tekst = FormatFloat(QStringLiteral("0.###"), v);
        // Compares masses, not texts: "58,000" with a multiplier of 1000 already means 58000, so
        // it keeps its spelling and is not rewritten as "58".
        if (Masa(dok->GetStr(FGrupaNetto, linia), FMnoznikNetto) != std::optional<double>(netto->AsFloat()))
            dok->SetStr(FGrupaNetto, linia, 0, tekst);
    }
}

// Publishes the classes and their properties by name. The multipliers default to 1, which takes
// the field's number as it is. The wizard is entered both under the process kind and in the
// selected list, so removal has to cover both.
void RegisterRvObliczeniaObciazenia()
{
    RegisterKind(RvKindProcesy, RvKindProcesy);
    using D = TRvObliczeniaObciazeniaDokumentow;
    ClassRegistrar<D>()
        .Property<QString>(QStringLiteral("DokumentId"), &D::DokumentId, &D::SetDokumentId)
        .TypeName("TRvDokumentId")
        .Property<int>(QStringLiteral("GrupaNumer"), &D::GrupaNumer, &D::SetGrupaNumer)
        .Property<int>(QStringLiteral("GrupaOsie"), &D::GrupaOsie, &D::SetGrupaOsie)
        .Property<int>(QStringLiteral("GrupaTara"), &D::GrupaTara, &D::SetGrupaTara)
        .Property<int>(QStringLiteral("GrupaNetto"), &D::GrupaNetto, &D::SetGrupaNetto)
        .Property<int>(QStringLiteral("GrupaGranica"), &D::GrupaGranica, &D::SetGrupaGranica)
        .Property<int>(QStringLiteral("MnoznikTary"), &D::MnoznikTary, &D::SetMnoznikTary)
        .Default(Variant(1))
        .Property<int>(QStringLiteral("MnoznikNetto"), &D::MnoznikNetto, &D::SetMnoznikNetto)
        .Default(Variant(1))
        .Property<int>(QStringLiteral("MnoznikGranicy"), &D::MnoznikGranicy, &D::SetMnoznikGranicy)
        .Default(Variant(1));
    RegisterKindClass(RvKindProcesy, D::StaticClass(), QStringLiteral("Obliczenie obciążenia wagonów"));
    ClassRegistrar<TRvObliczeniaObciazeniaKontrola>();
    ClassRegistrar<TRvObliczeniaObciazeniaWyrownanie>();
    ClassRegistrar<TRvProcesKreatorObliczeniaObciazenia>();
    using P = TRvKreatorObliczeniaObciazeniaParametry;
    // The three counters are registered without setters, so through the registry they can be read
    // but not changed.
    ClassRegistrar<P>()
        .Property<TDataSet*>(QStringLiteral("DataSet"), &P::DataSet, &P::SetDataSet)
        .Property<int>(QStringLiteral("InfoBladDanych"), &P::InfoBladDanych)
        .Property<int>(QStringLiteral("InfoPrzekroczonaWaga"), &P::InfoPrzekroczonaWaga)
        .Property<int>(QStringLiteral("InfoNiedowazone"), &P::InfoNiedowazone);
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorObliczeniaObciazenia::StaticClass(),
                      QStringLiteral("Kreator obliczenia obciążenia"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorObliczeniaObciazenia::StaticClass(),
                          QStringLiteral("Kreator obliczenia obciążenia"));
}

void UnregisterRvObliczeniaObciazenia()
{
    // The kind and list entries go before the classes themselves are unregistered, so no entry is
    // left naming a class the registry has dropped.
    UnregisterKindClass(RvKindProcesy, TRvObliczeniaObciazeniaDokumentow::StaticClass(), false);
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorObliczeniaObciazenia::StaticClass(), false);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorObliczeniaObciazenia::StaticClass());
    TClassRegistry::Instance().Unregister(TRvProcesKreatorObliczeniaObciazenia::StaticClass());
    TClassRegistry::Instance().Unregister(TRvKreatorObliczeniaObciazeniaParametry::StaticClass());
}
