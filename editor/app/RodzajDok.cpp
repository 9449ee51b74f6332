/*
 * Lets the user choose the kind of a new document and, for kinds with templates, the active entry.
 * The dialog copies the catalogue into FRodzaje, whose indexes match the rows of the kinds list.
 * Focusing a kind loads its entries into the second list; the entry chosen is remembered per kind
 * and written to the active-ids service on OK. NowyZWyboremRodzaju runs the dialog on a record
 * from the parameters, saves the record and opens the document.
 */
#include "editor/app/RodzajDok.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTemplatesActiveIntf.h"
#include "editor/notepads/uRvTemplatesData.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

#include <algorithm>
#include <cstring>

using namespace tv;

namespace {

class TRodzajeDane : public TInterfacedObject, public virtual IListBoxData {
    HB_CLASS(TRodzajeDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRodzajeDane(QStringList names) : FNames(std::move(names)) {}
    int32_t GetCount() override { return int32_t(FNames.size()); }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        // value() gives an empty text for an index out of range; a limit of 0 or less means the
        // whole name.
        const QString s = FNames.value(index);
        return maxLen > 0 ? s.left(maxLen) : s;
    }

private:
    QStringList FNames;
};

class TPozycjeDane : public TInterfacedObject, public virtual IListBoxData {
    HB_CLASS(TPozycjeDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TPozycjeDane(std::shared_ptr<TRvTemplatesData> dane) : FDane(std::move(dane)) {}
    int32_t GetCount() override { return FDane ? FDane->GetCount() : 0; }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        return FDane ? FDane->GetText(index, maxLen > 0 ? maxLen : -1) : QString();
    }

private:
    // Shared with the dialog, so the entries stay alive as long as the list holds this adapter,
    // even after the dialog has dropped its own pointer.
    std::shared_ptr<TRvTemplatesData> FDane;
};

// Queues the command instead of handling it at once, so a double click ends the dialog by the same
// path through HandleEvent as the OK button.
void SendOK(TView* to)
{
    TEvent e{};
    e.What = evCommand;
    e.Command = cmOK;
    e.InfoPtr = to;
    to->PutEvent(e);
}

}  // namespace

TRect TRodzajDokumentuDialog::Granice(TPoint desktop)
{
    // These are right and bottom edges, with left and top at 1. An 80 by 23 desktop gives 74 and
    // 17, raised to the minimum of 75 and 22.
    const int w = std::clamp(desktop.X - 6, 75, 96);
    const int h = std::max(desktop.Y - 6, 22);
    return R(1, 1, w, h);
}

TRodzajDokumentuDialog::TRodzajDokumentuDialog()
    : TDialog(Granice(DeskTop ? DeskTop->Size : TPoint{80, 23}), RvTekst(3604))
{
    Options |= ofCentered;
    HelpCtx = 552;
    // The same bounds as given to the base class. Left and top, both 1, serve as margins inside
    // the dialog, and the controls are placed from the right and bottom edges to follow its size.
    const TRect r = Granice(DeskTop ? DeskTop->Size : TPoint{80, 23});
    const int right = r.B.X, bottom = r.B.Y, left = r.A.X, top = r.A.Y;
    QStringList names;
    if (TRvDokumentyInfo* katalog = RvDokumentyInfo()) {
        for (int i = 0; i < katalog->Dokumenty().Count(); ++i) {
            const TRvDokumentInfoItem* item = katalog->Dokumenty().Items(i);
            TDaneListow d;
            d.Nazwa = item->Nazwa;
            d.SzablonyId = item->SzablonyId;
            d.MaSzablony = item->Szablony && !item->SzablonyId.isEmpty();
            d.DokumentId = item->DokumentId();
            d.Hash = item->DokumentIdHash();
            // Both containers grow together; the row focused in the kinds list is later used as an
            // index into FRodzaje.
            FRodzaje.push_back(d);
            names << d.Nazwa;
        }
    }
    auto* barPozycji = new TScrollBar(R(right - 4, top + 1, right - 3, bottom - 7));
    Insert(barPozycji);
    FListaPozycji = new TListBoxIntf(R(left + 41, top + 1, right - 4, bottom - 7), 1, barPozycji);
    Insert(FListaPozycji);
    Insert(new TLabel(R(left + 40, top, right - 4, top + 1), RvTekst(3606), FListaPozycji));
    auto* barRodzajow = new TScrollBar(R(left + 38, top + 1, left + 39, bottom - 5));
    Insert(barRodzajow);
    FListaRodzajow = new TListBoxIntf(R(left + 1, top + 1, left + 38, bottom - 5), 1, barRodzajow);
    Insert(FListaRodzajow);
    Insert(new TLabel(R(left, top, left + 38, top + 1), RvTekst(3605), FListaRodzajow));
    FOpcje = new TCheckBoxes(R(left + 41, bottom - 6, right - 3, bottom - 5), NewSItem(RvTekst(3607)));
    Insert(FOpcje);
    Insert(new TButton(R(right - 54, bottom - 4, right - 44, bottom - 2), RvTekst(3295), cmOK, bfDefault));
    Insert(new TButton(R(right - 40, bottom - 4, right - 30, bottom - 2), RvTekst(3296), cmCancel, bfNormal));
    Insert(new TButton(R(right - 27, bottom - 4, right - 18, bottom - 2), RvTekst(3297), 9, bfNormal));
    FListaRodzajow->SetList(IPtr<IListBoxData>(new TRodzajeDane(names)));
    FListaRodzajow->UpdateRange();
    FListaPozycji->SetList(IPtr<IListBoxData>(new TPozycjeDane(nullptr)));
    FListaRodzajow->Select();
}

TRodzajDokumentuDialog::~TRodzajDokumentuDialog() = default;

void TRodzajDokumentuDialog::SetData(const void* rec)
{
    TRodzajDokumentuRec r;
    std::memcpy(&r, rec, sizeof r);
    // Kept for GetData: if no kind is focused, the stored hash goes back unchanged instead of
    // being lost.
    FHash = r.Hash;
    int found = -1;
    for (size_t i = 0; i < FRodzaje.size(); ++i)
        if (FRodzaje[i].Hash == r.Hash)
            found = int(i);
    // a kind that is gone focuses none
    if (found >= 0)
        FListaRodzajow->FocusItem(found);
    else
        FListaRodzajow->Focused = -1;
    FListaRodzajow->DrawView();
    FOpcje->Value = r.Opcje;
    FOpcje->DrawView();
}

void TRodzajDokumentuDialog::GetData(void* rec)
{
    TRodzajDokumentuRec r;
    const int k = FListaRodzajow->Focused;
    r.Hash = k >= 0 && k < int(FRodzaje.size()) ? FRodzaje[size_t(k)].Hash : FHash;
    r.Opcje = uint16_t(FOpcje->Value);
    std::memcpy(rec, &r, sizeof r);
}

void TRodzajDokumentuDialog::PokazPozycje()
{
    const int k = FListaRodzajow->Focused;
    // Showing the same kind again would rebuild the list and move its cursor back to the
    // remembered entry.
    if (k == FPokazany)
        return;
    FPokazany = k;
    FPozycje.reset();
    if (k >= 0 && k < int(FRodzaje.size()) && FRodzaje[size_t(k)].MaSzablony) {
        TDaneListow& d = FRodzaje[size_t(k)];
        // The active id is fetched once per kind. Afterwards Wybrany holds the user's choice,
        // which would be overwritten if the service were asked again on returning to the kind.
        if (!d.Wczytany) {
            if (IPtr<ITemplatesActiveIds> aktywne = ServiceLocator::TryGetService<ITemplatesActiveIds>())
                d.Wybrany = aktywne->GetId(d.SzablonyId);
            d.Wczytany = true;
        }
        if (IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>())
            FPozycje = std::make_shared<TRvTemplatesData>(dane.get(), d.SzablonyId, true);
    }
    FListaPozycji->SetList(IPtr<IListBoxData>(new TPozycjeDane(FPozycje)));
    FListaPozycji->UpdateRange();
    if (FPozycje) {
        const int i = FPozycje->IndexOfId(FRodzaje[size_t(k)].Wybrany);
        // An id that is not in the list gives a negative index; the first entry is focused then.
        FListaPozycji->FocusItem(i > 0 ? i : 0);
    }
    FListaPozycji->DrawView();
}

void TRodzajDokumentuDialog::ZapamietajWybor()
{
    // Goes by the kind whose entries are shown, not the one focused in the kinds list, since the
    // focus there may already have moved on. With no valid entry the choice becomes 0.
    const int k = FPokazany;
    if (!FPozycje || k < 0 || k >= int(FRodzaje.size()))
        return;
    const int i = FListaPozycji->Focused;
    FRodzaje[size_t(k)].Wybrany = i >= 0 && i < FPozycje->GetCount() ? int32_t(FPozycje->GetId(i)) : 0;
}

void TRodzajDokumentuDialog::ZapiszAktywne()
{
    IPtr<ITemplatesActiveIds> aktywne = ServiceLocator::TryGetService<ITemplatesActiveIds>();
    if (!aktywne)
        return;
    // a kind never looked at keeps its active entry
    for (const TDaneListow& d : FRodzaje)
        if (d.MaSzablony && d.Wczytany)
            aktywne->SetId(d.SzablonyId, d.Wybrany);
}

void TRodzajDokumentuDialog::HandleEvent(TEvent& event)
{
    // The value -2 means that no kind has been shown yet, unlike -1, where none is focused. The
    // first event thus fills the entries for the kind set by SetData.
    if (FPokazany == -2)
        PokazPozycje();
    if (event.What == evCommand && event.Command == cmOK) {
        // Done before the base class handles OK and ends the dialog. The entries list may still
        // have the focus, so its choice is picked up here without waiting for cmReleasedFocus.
        ZapamietajWybor();
        ZapiszAktywne();
    }
    TDialog::HandleEvent(event);
    if (event.What != evBroadcast)
        return;
    if (event.Command == cmListItemFocused && event.InfoPtr == FListaRodzajow) {
        PokazPozycje();
    } else if (event.Command == cmReleasedFocus && event.InfoPtr == FListaPozycji) {
        ZapamietajWybor();
    } else if (event.Command == cmListItemDoubleClick
               && (event.InfoPtr == FListaRodzajow || event.InfoPtr == FListaPozycji)) {
        ClearEvent(event);
        SendOK(this);
    }
}

bool NowyZWyboremRodzaju(TParametryProgramu& parametry, const std::function<void(const QString&)>& open)
{
    std::span<uint8_t> sekcja = parametry.Blok(bdNowyDokument);
    TRodzajDokumentuRec rec;
    std::memcpy(&rec, sekcja.data(), sizeof rec);
    auto* dialog = new TRodzajDokumentuDialog;
    // The keyboard setting is suspended for the run and restored on both ways out, after a normal
    // end and before an exception is passed on.
    parametry.KeyboardSetSuspend();
    uint32_t result = cmCancel;
    try {
        // Without an application the dialog is freed here and the call counts as cancelled.
        result = Application ? Application->ExecuteDialog(dialog, &rec, sizeof rec) : (dialog->Free(), cmCancel);
    } catch (...) {
        parametry.KeyboardSetRestore();
        throw;
    }
    parametry.KeyboardSetRestore();
    if (result != cmOK)
        return false;
    // Compared before the copy below, so confirming the same choice does not mark the parameters
    // changed.
    if (std::memcmp(sekcja.data(), &rec, sizeof rec) != 0)
        parametry.SetZmieniony(true);
    std::memcpy(sekcja.data(), &rec, sizeof rec);
    // The hash may belong to a kind no longer in the catalogue. Nothing is opened then, yet the
    // record is saved and the result is still true.
    const int i = RvDokumentyInfo() ? RvDokumentyInfo()->Dokumenty().IndexOfHashId(rec.Hash) : -1;
    if (i >= 0 && open)
        open(RvDokumentyInfo()->Dokumenty().Items(i)->DokumentId());
    return true;
}
