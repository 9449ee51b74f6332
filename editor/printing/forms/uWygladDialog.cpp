/*
 * Holds the behaviour the tabbed appearance dialogs share, the item-list helpers and the
 * send-by-mail dialog. A derived dialog registers its spacing inputs by page with AddDefault. The
 * base then keeps cmDomyslne enabled only on pages that have such inputs, and on that command
 * refills them from a text of numbers. DefaultsTextId, which a derived class overrides, names the
 * text for each page. The mail dialog stands apart: its values are loaded, edited modally and
 * handed back only after cmOK.
 */
#include "editor/printing/forms/uWygladDialog.h"

#include "editor/model/uRvAppIntf.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"

using namespace tv;

TSItem* Puste(int n)
{
    TSItem* s = nullptr;
    for (int i = 0; i < n; ++i)
        s = NewSItem(QString(), s);
    return s;
}

TSItem* Lista(std::initializer_list<const char*> teksty)
{
    TSItem* s = nullptr;
    // NewSItem puts an item in front of the list it is given, so the texts are taken from last to
    // first and the first one ends up at the head, as bit or choice 0.
    for (auto it = std::rbegin(teksty); it != std::rend(teksty); ++it)
        s = NewSItem(QString::fromUtf8(*it), s);
    return s;
}

TWygladDialog::TWygladDialog(const TRect& bounds, const QString& title) : TDialog(bounds, title)
{
    // This is capacity only, not a limit: the LP dialog puts 27 inputs into one list.
    for (auto& d : Domyslne)
        d.reserve(20);
}

uint32_t TWygladDialog::Powiadom(const QString& text, uint32_t flags)
{
    return Komunikat ? Komunikat(text, flags) : MessageBox(text, {}, flags);
}

int TWygladDialog::CurrentPage() const
{
    return Strony ? Strony->GetCurrentPage() : 0;
}

bool TWygladDialog::PageHasDefaults(int page)
{
    return page >= 0 && page <= 3 && !Domyslne[size_t(page)].empty();
}

void TWygladDialog::AddDefault(int page, TInputLine* input)
{
    if (page >= 0 && page <= 3)
        Domyslne[size_t(page)].push_back(input);
}

void TWygladDialog::Done()
{
    // The flag, the page pointer and the lists are all settled before the base call, since that
    // call destroys the views they refer to.
    FZamykany = true;
    Strony = nullptr;
    for (auto& d : Domyslne)
        d.clear();
    TDialog::Done();
}

void TWygladDialog::HandleEvent(TEvent& event)
{
    if (FZamykany)
        return;
    if (event.What == evCommand && event.Command == cmDomyslne) {
        RestoreDefaults();
        ClearEvent(event);
        return;
    }
    // Worked out before the base handler runs, because handling may clear the event and its fields
    // could no longer be tested.
    const bool zmiana = event.What == evBroadcast && event.Command == cmZmianaStrony && Strony
                        && event.InfoPtr == Strony;
    TDialog::HandleEvent(event);
    // FStrona starts at -1, so the first event handled with tabs present also sets the command.
    if (zmiana || (Strony && CurrentPage() != FStrona)) {
        FStrona = CurrentPage();
        UpdateDefaultsCommand();
    }
}

void TWygladDialog::UpdateDefaultsCommand()
{
    TCommandSet c;
    c.EnableCmd(cmDomyslne);
    if (PageHasDefaults(CurrentPage()))
        EnableCommands(c);
    else
        DisableCommands(c);
}

void TWygladDialog::RestoreDefaults()
{
    if (Powiadom(RvTekst(3293), mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    // The page is read after the question has been answered. A page without inputs ends with text
    // 3291, one without a text id with 3292.
    const int page = CurrentPage();
    if (!PageHasDefaults(page)) {
        Powiadom(RvTekst(3291), mfError | mfOKButton);
        return;
    }
    const int id = DefaultsTextId(page);
    if (id == 0) {
        Powiadom(RvTekst(3292), mfError | mfOKButton);
        return;
    }
    ApplyDefaults(Domyslne[size_t(page)], id);
}

bool TWygladDialog::ApplyDefaults(const std::vector<TInputLine*>& inputs, int textId)
{
    const QStringList words = RvTekst(textId).split(u' ', Qt::SkipEmptyParts);
    // Checked before any input is touched, so a refused text changes nothing. By default the
    // counts must be equal: 27 inputs need 27 words, and repeated spaces add none.
    if (DefaultsCountMismatch(int(inputs.size()), int(words.size()))) {
        Powiadom(RvTekst(3290), mfError | mfOKButton);
        return false;
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        bool ok = false;
        // An override of DefaultsCountMismatch may let the counts differ: inputs left without a
        // word get "0", as do words that are no number, and surplus words are ignored. "007" is
        // stored as "7".
        const QString w = i < size_t(words.size()) ? words[qsizetype(i)] : QString();
        const int v = w.toInt(&ok);
        inputs[i]->Data = ok ? QString::number(v) : QStringLiteral("0");
        inputs[i]->DrawView();
    }
    return true;
}

// ---------------------------------------------------------------- send by mail

TWysylkaEmailemDialog::TWysylkaEmailemDialog() : TDialog(R(10, 5, 70, 17), QStringLiteral("Wysyłka e-mailem"))
{
    Options |= ofCentered;
    HelpCtx = 637;
    Opcje = new TCheckBoxes(R(2, 3, 44, 4),
                            NewSItem(QStringLiteral("Obraz ~g~raficzny"), NewSItem(QStringLiteral("Plik ~d~okumentu"))));
    Insert(Opcje);
    Insert(new TLabel(R(2, 2, 20, 3), QStringLiteral("~W~yślij list jako:"), Opcje));
    Insert(new TButton(R(46, 2, 58, 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(46, 5, 58, 7), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(46, 8, 58, 10), QStringLiteral("Po~m~oc"), 9, bfNormal));
    Adresat = new TInputLine(R(2, 6, 44, 7), 40);
    Insert(Adresat);
    Insert(new TLabel(R(2, 5, 19, 6), QStringLiteral("~A~dresat e-maila:"), Adresat));
    Tytul = new TInputLine(R(2, 9, 44, 10), 40);
    Insert(Tytul);
    Insert(new TLabel(R(2, 8, 20, 9), QStringLiteral("~T~ytuł wiadomości:"), Tytul));
    SelectNext(false);
}

bool TWysylkaEmailemDialog::Valid(uint32_t command)
{
    if (!TDialog::Valid(command))
        return false;
    // Only OK needs a choice, so cancelling works with both boxes empty. Returning false keeps the
    // dialog open.
    if (command == cmOK && (Opcje->Value & 3) == 0) {
        const QString t = RvTekst(3239);
        if (Komunikat)
            Komunikat(t, mfError | mfOKButton);
        else
            MessageBox(t, {}, mfError | mfOKButton);
        return false;
    }
    return true;
}

void TWysylkaEmailemDialog::Wczytaj(const TWysylkaEmailemDane& dane)
{
    // Bits above the two boxes are dropped (7 loads as 3), and the texts are cut to the 40
    // characters their inputs hold.
    Opcje->Value = dane.Opcje & 3;
    Adresat->Data = dane.Adresat.left(40);
    Tytul->Data = dane.Tytul.left(40);
}

TWysylkaEmailemDane TWysylkaEmailemDialog::Dane() const
{
    return {uint16_t(Opcje->Value & 3), Adresat->Data, Tytul->Data};
}

uint32_t RvWysylkaEmailem(uint16_t& opcje, QString& adresat, QString& tytul)
{
    if (!DeskTop)
        return cmCancel;
    auto* d = new TWysylkaEmailemDialog;
    d->Wczytaj({opcje, adresat, tytul});
    const uint32_t wynik = DeskTop->ExecView(d);
    if (wynik == cmOK) {
        // The values must be read before Free destroys the controls. After any other command the
        // caller's variables stay as they were.
        const TWysylkaEmailemDane w = d->Dane();
        opcje = w.Opcje;
        adresat = w.Adresat;
        tytul = w.Tytul;
    }
    d->Free();
    return wynik;
}
