/*
 * Builds and runs modal text-mode dialogs for choosing a printer and for editing print profiles,
 * their form-to-printer bindings and a few options. The two functions at the end are the entry
 * points; they create a dialog, run it and free it, and a choice is copied out before that because
 * the controls go with their dialog. The settings window edits the service's data module directly:
 * adding, renaming and deleting work on it at once, whereas the options are stored only on OK. Its
 * caller keeps an earlier copy of the module to restore on cancel, and writes the configuration
 * after OK.
 */
#include "editor/printing/uRvRawportDialogi.h"
#include "editor/printing/uRvAppRawport.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"
#include <algorithm>
#include <functional>

using namespace tv;

namespace {

// Commands of the settings window's own buttons, handled in TFConfig::HandleEvent. PokazPowiazania
// switches the two for deleting and renaming a profile, and the one for deleting a binding, on and
// off.
constexpr uint32_t cmProfilDodaj = 3460;
constexpr uint32_t cmProfilUsun = 3461;
constexpr uint32_t cmProfilZmien = 3462;
constexpr uint32_t cmPowiazanieDodaj = 3463;
constexpr uint32_t cmPowiazanieUsun = 3464;
// Has no case in TFConfig::HandleEvent, so the button's command passes on to TDialog.
constexpr uint32_t cmPomoc = 9;
constexpr uint32_t hcRawport = 20;

// A list of texts; the owner hears of every move of the focus.
class TLista : public TListViewer {
public:
    TLista(const TRect& bounds, TScrollBar* bar) : TListViewer(bounds, 1, nullptr, bar) {}
    // Replaces the texts and focuses AFocused, held to the list: -1 becomes 0, and 5 in a list of
    // three becomes 2. For an empty list FocusItem is not called here, so OnFocus is not either.
    void Ustaw(const QStringList& AItems, int AFocused)
    {
        // The texts come before SetRange and FocusItem because GetText and Wybrany read them.
        Pozycje = AItems;
        SetRange(int32_t(Pozycje.size()));
        if (!Pozycje.isEmpty())
            FocusItem(std::clamp(AFocused, 0, int(Pozycje.size()) - 1));
        DrawView();
    }
    QString GetText(int32_t item, int maxLen) override
    {
        return item >= 0 && item < Pozycje.size() ? Pozycje[item].left(maxLen) : QString();
    }
    void FocusItem(int32_t item) override
    {
        // The base class moves Focused first, so the callback already sees the new item through
        // Wybrany.
        TListViewer::FocusItem(item);
        if (OnFocus)
            OnFocus(item);
    }
    // Empty when no item is focused; callers take an empty result as no choice.
    QString Wybrany() const { return Focused >= 0 && Focused < Pozycje.size() ? Pozycje[Focused] : QString(); }
    QStringList Pozycje;
    std::function<void(int)> OnFocus;
};

TLista* WstawListe(TGroup& AOwner, const TRect& ABounds)
{
    // The bar takes the column just right of ABounds, which the caller must leave free: a list
    // whose right edge is 31 has its bar in column 31. Once inserted, both views belong to AOwner
    // and are freed with it.
    auto* bar = new TScrollBar(R(ABounds.B.X, ABounds.A.Y, ABounds.B.X + 1, ABounds.B.Y));
    AOwner.Insert(bar);
    auto* l = new TLista(ABounds, bar);
    AOwner.Insert(l);
    return l;
}

// Runs the dialog modally; the caller frees it.
uint32_t Uruchom(TDialog* ADialog)
{
    // Without a running program the result is cmCancel, so callers need no separate path and free
    // the dialog as usual.
    return Application && DeskTop ? DeskTop->ExecView(ADialog) : cmCancel;
}

// ---------------------------------------------------------------- printer choice

class TFPrinterSelect : public TDialog {
public:
    TFPrinterSelect(const QStringList& APrinters, const QString& APrinter, int AWidth)
        : TDialog(R(0, 0, AWidth, 14), QStringLiteral("Wybierz drukarkę"))
    {
        Options |= ofCentered;
        Lista = WstawListe(*this, R(2, 3, AWidth - 3, 10));
        Insert(new TLabel(R(2, 2, 22, 3), QStringLiteral("Dostępne drukarki:"), Lista));
        Insert(new TButton(R(AWidth / 2 - 12, 11, AWidth / 2 - 2, 13), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(AWidth / 2 + 1, 11, AWidth / 2 + 11, 13), QStringLiteral("Anuluj"), cmCancel, bfNormal));
        // A printer that is not in the list gives -1, and the first one is focused instead.
        const int i = int(APrinters.indexOf(APrinter));
        Lista->Ustaw(APrinters, i < 0 ? 0 : i);
        // Moves the focus on from the last inserted control to the first, so the order of the
        // Insert calls decides where the user starts.
        SelectNext(false);
    }
    void HandleEvent(TEvent& event) override
    {
        // Picking an item in the list counts as OK. InfoPtr names the sender, so a broadcast from
        // another list is not mistaken for it.
        if (event.What == evBroadcast && event.Command == cmListItemSelected && event.InfoPtr == Lista) {
            EndModal(cmOK);
            ClearEvent(event);
            return;
        }
        TDialog::HandleEvent(event);
    }
    TLista* Lista;
};

// ---------------------------------------------------------------- profile name

class TfProfilEdycja : public TDialog {
public:
    TfProfilEdycja(const QString& ACaption, const QString& ANazwa) : TDialog(R(0, 0, 46, 9), ACaption)
    {
        Options |= ofCentered;
        Nazwa = new TInputLine(R(10, 2, 43, 3), 60);
        Insert(Nazwa);
        Insert(new TLabel(R(2, 2, 9, 3), QStringLiteral("Nazwa:"), Nazwa));
        Insert(new TButton(R(10, 5, 20, 7), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(24, 5, 34, 7), QStringLiteral("Anuluj"), cmCancel, bfNormal));
        Nazwa->Data = ANazwa;
        Nazwa->SelectAll(true);
        SelectNext(false);
    }
    // OK only for a name that is not blank.
    bool Valid(uint32_t command) override
    {
        if (command == cmOK && Nazwa->Data.trimmed().isEmpty())
            return false;
        return TDialog::Valid(command);
    }
    TInputLine* Nazwa;
};

// ANazwa is both the text shown at first and the result, which comes back trimmed: "  Biuro "
// gives "Biuro". It is written only on OK, so a cancelled call leaves the caller's value alone.
bool NazwaProfilu(const QString& ACaption, QString& ANazwa)
{
    auto* d = new TfProfilEdycja(ACaption, ANazwa);
    // Kept so that the text can be read after the run but before Free(), which destroys the input
    // line too.
    TInputLine* linia = d->Nazwa;
    const uint32_t r = Uruchom(d);
    const QString nazwa = linia->Data.trimmed();
    d->Free();
    if (r != cmOK)
        return false;
    ANazwa = nazwa;
    return true;
}

// ---------------------------------------------------------------- binding

class TfPowiazanieEdycja : public TDialog {
public:
    TfPowiazanieEdycja(const QStringList& APrinters, const QString& ACurrent, const QStringList& AForms)
        : TDialog(R(0, 0, 66, 15), QStringLiteral("Dodaj powiązanie drukarki z formularzem"))
    {
        Options |= ofCentered;
        Drukarki = WstawListe(*this, R(2, 3, 31, 11));
        Insert(new TLabel(R(2, 2, 12, 3), QStringLiteral("Drukarka:"), Drukarki));
        Formularze = WstawListe(*this, R(34, 3, 63, 11));
        Insert(new TLabel(R(34, 2, 45, 3), QStringLiteral("Formularz:"), Formularze));
        Insert(new TButton(R(20, 12, 30, 14), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(34, 12, 44, 14), QStringLiteral("Anuluj"), cmCancel, bfNormal));
        const int i = int(APrinters.indexOf(ACurrent));
        Drukarki->Ustaw(APrinters, i < 0 ? 0 : i);
        Formularze->Ustaw(AForms, 0);
        SelectNext(false);
    }
    bool Valid(uint32_t command) override
    {
        if (command == cmOK) {
            // An empty list has no chosen text, so OK is refused with a message. Other commands
            // skip both checks, which lets Anuluj close the window without a choice.
            if (Drukarki->Wybrany().isEmpty()) {
                MessageBox(QStringLiteral("Nie wybrano drukarki dla powiązania."), {}, mfError | mfOKButton);
                return false;
            }
            if (Formularze->Wybrany().isEmpty()) {
                MessageBox(QStringLiteral("Nie wybrano formularza dla powiązania."), {}, mfError | mfOKButton);
                return false;
            }
        }
        return TDialog::Valid(command);
    }
    TLista* Drukarki;
    TLista* Formularze;
};

// ---------------------------------------------------------------- settings

class TFConfig : public TDialog {
public:
    TFConfig(TRvAppWinPrint& AService) : TDialog(R(0, 0, 78, 22), QStringLiteral("Raw Port - ustawienia")), FService(AService)
    {
        Options |= ofCentered;
        HelpCtx = hcRawport;
        Profile = WstawListe(*this, R(2, 2, 25, 11));
        Insert(new TLabel(R(2, 1, 11, 2), QStringLiteral("Profile:"), Profile));
        Insert(new TButton(R(2, 11, 10, 13), QStringLiteral("~D~odaj"), cmProfilDodaj, bfNormal));
        Insert(new TButton(R(10, 11, 18, 13), QStringLiteral("~U~suń"), cmProfilUsun, bfNormal));
        Insert(new TButton(R(18, 11, 26, 13), QStringLiteral("~Z~mień"), cmProfilZmien, bfNormal));
        Powiazania = WstawListe(*this, R(28, 2, 75, 11));
        Insert(new TLabel(R(28, 1, 40, 2), QStringLiteral("Powiązania:"), Powiazania));
        Insert(new TButton(R(28, 11, 37, 13), QStringLiteral("Dod~a~j"), cmPowiazanieDodaj, bfNormal));
        Insert(new TButton(R(37, 11, 46, 13), QStringLiteral("Usu~ń~"), cmPowiazanieUsun, bfNormal));
        Wybor = new TCheckBoxes(R(2, 14, 40, 15), NewSItem(QStringLiteral("Wybór drukarki przed drukowaniem")));
        Insert(Wybor);
        Fragment = new TInputLine(R(33, 16, 75, 17), 100);
        Insert(Fragment);
        Insert(new TLabel(R(2, 16, 32, 17), QStringLiteral("Wyszukaj po fragmencie nazwy:"), Fragment));
        Tryb = new TRadioButtons(R(48, 13, 75, 15),
                                 NewSItem(QStringLiteral("Brak"),
                                          NewSItem(QStringLiteral("Podstawowe"),
                                                   NewSItem(QStringLiteral("Dokładne"), NewSItem(QStringLiteral("Szczegółowe"))))));
        Insert(Tryb);
        Insert(new TLabel(R(48, 12, 64, 13), QStringLiteral("Tryb logowania:"), Tryb));
        Insert(new TButton(R(30, 19, 40, 21), QStringLiteral("O~K~"), cmOK, bfDefault));
        Insert(new TButton(R(42, 19, 52, 21), QStringLiteral("Anuluj"), cmCancel, bfNormal));
        Insert(new TButton(R(54, 19, 64, 21), QStringLiteral("Pomoc"), cmPomoc, bfNormal));
        TdmMain& d = FService.Dane();
        // The check boxes exchange a 16-bit word with one bit per box; the single box here is bit
        // 0, which Zapisz reads back with & 1.
        uint16_t wybor = d.FDrukWyborDrukarki ? 1 : 0;
        Wybor->SetData(&wybor);
        Fragment->Data = d.FDrukWyszukajFragment;
        // There are four radio buttons, so the stored level is held to 0-3: a 7 would select the
        // last one.
        uint16_t tryb = uint16_t(std::clamp(d.FTrybLogowania, 0, 3));
        Tryb->SetData(&tryb);
        // Set once Powiazania exists, since the callback fills that list, and before PokazProfile
        // moves the focus for the first time.
        Profile->OnFocus = [this](int) { PokazPowiazania(); };
        PokazProfile(0);
        SelectNext(false);
    }

    void HandleEvent(TEvent& event) override
    {
        // Picking a profile in the list renames it, without going through the cmProfilZmien
        // command.
        if (event.What == evBroadcast && event.Command == cmListItemSelected && event.InfoPtr == Profile) {
            ClearEvent(event);
            Zmien();
            return;
        }
        if (event.What == evCommand) {
            switch (event.Command) {
            // ClearEvent marks the command as used before the handler opens modal windows of its
            // own, and the return keeps it from TDialog.
            case cmProfilDodaj: ClearEvent(event); Dodaj(); return;
            case cmProfilUsun: ClearEvent(event); Usun(); return;
            case cmProfilZmien: ClearEvent(event); Zmien(); return;
            case cmPowiazanieDodaj: ClearEvent(event); DodajPowiazanie(); return;
            case cmPowiazanieUsun: ClearEvent(event); UsunPowiazanie(); return;
            // The options are stored first; break then hands the command on uncleared, so that
            // TDialog can end the window with it.
            case cmOK: Zapisz(); break;
            default: break;
            }
        }
        TDialog::HandleEvent(event);
    }

private:
    TdmMain& D() { return FService.Dane(); }
    QStringList NazwyProfili()
    {
        QStringList n;
        for (const TRawportProfil& p : D().Profile())
            n << p.Nazwa;
        return n;
    }
    // The basic profile is recognised by its name alone, in upper or lower case.
    bool Podstawowy() { return Profile->Wybrany().compare(RawportProfilPodstawowy, Qt::CaseInsensitive) == 0; }
    void PokazProfile(int AFocused)
    {
        Profile->Ustaw(NazwyProfili(), AFocused);
        // Needed for an empty list, where Ustaw does not reach OnFocus; otherwise it fills the
        // bindings a second time.
        PokazPowiazania();
    }
    void PokazPowiazania()
    {
        // The data module is given the focused profile's name before its bindings are read, so
        // this call must stay ahead of the loop.
        D().ProfilUstawPowiazania(Profile->Wybrany());
        QStringList rows;
        // The rows keep the order of Powiazania(), because UsunPowiazanie passes the focused row's
        // number as the index. arg() with two texts fills both places in one pass, so a %2 inside
        // a form's name stays as it is.
        for (const TRawportPowiazanie& b : D().Powiazania())
            rows << QStringLiteral("%1 → %2").arg(b.FormularzNazwa, b.Drukarka);
        Powiazania->Ustaw(rows, 0);
        // deleting and renaming concern profiles other than the basic one
        const TCommandSet profil = CommandSetOf({cmProfilUsun, cmProfilZmien});
        // Disabling the commands stops the buttons only. Usun and Zmien test for the basic profile
        // again, as picking a list item calls Zmien directly.
        Podstawowy() ? DisableCommands(profil) : EnableCommands(profil);
        rows.isEmpty() ? DisableCommand(cmPowiazanieUsun) : EnableCommands(CommandSetOf({cmPowiazanieUsun}));
    }
    void Blad(const QString& AText) { MessageBox(AText, {}, mfError | mfOKButton); }
    void Dodaj()
    {
        QString nazwa;
        if (!NazwaProfilu(QStringLiteral("Nowy profil"), nazwa))
            return;
        try {
            D().ProfilDodaj(nazwa);
        } catch (const Exception& e) {
            Blad(e.Message());
            return;
        }
        // The list is filled again from the data module, with the focus on the new profile's index
        // there.
        PokazProfile(D().ProfilIndeks(nazwa));
    }
    void Usun()
    {
        const QString nazwa = Profile->Wybrany();
        if (nazwa.isEmpty() || Podstawowy())
            return;
        if (MessageBox(QStringLiteral("Usunąć profil: %s"), {nazwa}, mfConfirmation | mfYesButton | mfNoButton) != cmYes)
            return;
        try {
            D().ProfilUsun(nazwa);
        } catch (const Exception& e) {
            Blad(e.Message());
            return;
        }
        // Focused still holds the deleted row's number, so the profile after it moves under the
        // focus. The limit matters for the last row: deleting row 2 of three leaves two, and
        // min(2, 1) = 1.
        PokazProfile(std::min(int(Profile->Focused), int(D().Profile().size()) - 1));
    }
    void Zmien()
    {
        const QString stara = Profile->Wybrany();
        if (stara.isEmpty() || Podstawowy())
            return;
        // The dialog overwrites nazwa, while the old name is still needed afterwards to look up
        // the profile's id.
        QString nazwa = stara;
        if (!NazwaProfilu(QStringLiteral("Zmiana profilu"), nazwa))
            return;
        try {
            D().ProfilZmienNazwe(D().ProfilId(stara), nazwa);
        } catch (const Exception& e) {
            Blad(e.Message());
            return;
        }
        PokazProfile(D().ProfilIndeks(nazwa));
    }
    void DodajPowiazanie()
    {
        QStringList wolne;
        D().FormularzeWpiszNaListe(wolne, true);
        auto* d = new TfPowiazanieEdycja(FService.Printers().Printers(), FService.Printers().DefaultPrinter(), wolne);
        TLista* drukarki = d->Drukarki;
        TLista* formularze = d->Formularze;
        const uint32_t r = Uruchom(d);
        // Both choices are copied before Free() takes the lists away; after a cancel the copies
        // are not used.
        const QString drukarka = drukarki->Wybrany();
        const QString formularz = formularze->Wybrany();
        d->Free();
        if (r != cmOK)
            return;
        try {
            D().PowiazanieDodaj(D().ProfilId(Profile->Wybrany()), formularz, drukarka);
        } catch (const Exception& e) {
            Blad(e.Message());
        }
        // Runs after a failed add as well, so the list shows what the data module really holds.
        PokazPowiazania();
    }
    void UsunPowiazanie()
    {
        if (Powiazania->Pozycje.isEmpty())
            return;
        D().PowiazanieUsun(Powiazania->Focused);
        PokazPowiazania();
    }
    void Zapisz()
    {
        // Changes only the data module; RawportUstawienia writes the configuration once the window
        // has closed.
        uint16_t wybor = 0, tryb = 0;
        Wybor->GetData(&wybor);
        Tryb->GetData(&tryb);
        D().FDrukWyborDrukarki = wybor & 1;
        D().FDrukWyszukajFragment = Fragment->Data;
        D().FTrybLogowania = tryb;
    }

    TRvAppWinPrint& FService;
    TLista* Profile;
    TLista* Powiazania;
    TCheckBoxes* Wybor;
    TInputLine* Fragment;
    TRadioButtons* Tryb;
};

}  // namespace

bool RawportWybierzDrukarke(const QStringList& APrinters, QString& APrinter)
{
    if (!Application || !DeskTop)
        return false;
    // wide enough for the longest name, never beyond the screen
    int width = 40;
    for (const QString& p : APrinters)
        width = std::max(width, int(p.size()) + 8);
    // The list is 5 columns narrower than the window, so the 8 added above leave 3 to spare: a
    // 50-character name gives a width of 58 and a list of 53. A 100-character name asks for 108
    // and on an 80-column desktop gets 80.
    width = std::min(width, int(DeskTop->Size.X));
    auto* d = new TFPrinterSelect(APrinters, APrinter, width);
    TLista* lista = d->Lista;
    const uint32_t r = DeskTop->ExecView(d);
    const QString wybrana = lista->Wybrany();
    d->Free();
    // OK on an empty list counts as cancelled, and APrinter keeps its value.
    if (r != cmOK || wybrana.isEmpty())
        return false;
    APrinter = wybrana;
    return true;
}

void RawportUstawienia(TRvAppWinPrint& AService)
{
    if (!Application || !DeskTop)
        return;
    // the window works on the data module; Anuluj puts back what was there
    const TdmMain przed = AService.Dane();
    // The constructor already calls into the data module through PokazPowiazania, so the copy has
    // to be taken before this line.
    auto* d = new TFConfig(AService);
    const uint32_t r = Uruchom(d);
    d->Free();
    // Only cmOK keeps the changes; closing the window in another way restores the copy just as
    // Anuluj does.
    if (r != cmOK) {
        AService.Dane() = przed;
        return;
    }
    // A failed write is reported, and the changed settings stay in the data module.
    try {
        AService.Dane().KonfiguracjaZapisz();
    } catch (const Exception& e) {
        MessageBox(QStringLiteral("%s"), {e.Message()}, mfError | mfOKButton);
    }
}
