/*
 * Keeps one item of masses, station, addresses and goods text per wagon and lets the user give the
 * ticked ones a gross-mass rule and a packaging mass. Items enter through DodajPozycje;
 * PokazPozycje then attaches the list and ticks everything, so an item added after it stays
 * unticked. Values go from the controls to the items when a control loses the focus or OK is
 * pressed, and from the focused item back to the controls when the list focus moves. Items and
 * tick marks sit in two parallel vectors under one index. The functions at the end load and save
 * the check-box word and read the notepad names.
 */
#include "editor/app/SADDial.h"

#include "editor/app/Aplik.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uNotatnikIndeks.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbBoundObject.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/NumInputLine.h"


using namespace tv;

namespace {

const QChar kKreska(0x2502);

// The items of the dialog's list: its lines and its selection.
class TSADPozycjeDane : public TInterfacedObject, public virtual IListBoxData, public virtual IListBoxDataChecked {
    HB_CLASS(TSADPozycjeDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TSADPozycjeDane(TSADDial* dial) : FDial(dial) {}
    // Counts 0 once Odlacz has run: the object is reference counted, so a list box may still hold
    // it when the dialog is gone.
    int32_t GetCount() override { return FDial ? FDial->LiczbaPozycji() : 0; }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        const QString t = FDial ? FDial->TekstPozycji(index) : QString();
        // A maxLen of 0 or less means the text is not cut.
        return maxLen > 0 ? t.left(maxLen) : t;
    }
    bool GetChecked(int32_t index) override { return FDial && FDial->Zaznaczona(index); }
    void SetChecked(int32_t index, bool value) override
    {
        // FWybor has to be set before an entry can be toggled, since calling an empty
        // std::function throws.
        if (FDial)
            FWybor(index, value);
    }
    void Odlacz() { FDial = nullptr; }
    std::function<void(int32_t, bool)> FWybor;

private:
    TSADDial* FDial;  // not owned; cleared when the dialog goes
};

class TSADNotatnikDane : public TInterfacedObject, public virtual IListBoxData {
    HB_CLASS(TSADNotatnikDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Nazwy;
    int32_t GetCount() override { return int32_t(Nazwy.size()); }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        const QString t = index >= 0 && index < Nazwy.size() ? Nazwy[index] : QString();
        return maxLen > 0 ? t.left(maxLen) : t;
    }
};

bool RowneLinie(const TDaneGenItem& a, const TDaneGenItem& b, bool nadawca)
{
    // The comparison is exact, so a difference in case or blanks alone already makes two parties
    // different.
    if ((nadawca ? a.Nadawca : a.Odbiorca) != (nadawca ? b.Nadawca : b.Odbiorca))
        return false;
    for (int k = 1; k <= TSADGenerateRec::LiniiAdresu; ++k)
        if ((nadawca ? a.NadawcaLinia(k) : a.OdbiorcaLinia(k)) != (nadawca ? b.NadawcaLinia(k) : b.OdbiorcaLinia(k)))
            return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- items

int64_t SADLiczba(const QString& text)
{
    // Reads an optional sign and the digits behind it and ignores the rest: " -45 kg" gives -45,
    // "kg 45" gives 0. At most 18 digits are taken, which always fits int64_t; a longer number is
    // cut to its first 18 digits.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const int start = i;
    while (i < t.size() && t[i].isDigit() && i - start < 18)
        ++i;
    if (i == start)
        return 0;
    bool ok = false;
    const int64_t v = t.left(i).toLongLong(&ok);
    return ok ? v : 0;
}

QString SADMasa(int64_t masa)
{
    return FormatL(7, 0, double(masa));
}

TSADGenerateRec::TSADGenerateRec()
{
    // The masses start as formatted zeros rather than empty texts, so the list columns keep their
    // width. Without Aplik the tare rule stays in force.
    Tara = Netto = MasaOpakowania = Brutto = SADMasa(0);
    if (Aplik)
        FTrybBrutto = Aplik->SADTrybBrutto;
}

QString TSADGenerateRec::OdbiorcaLinia(int n) const
{
    return n >= 1 && n <= LiniiAdresu ? FOdbiorcaLinie[n - 1] : QString();
}

QString TSADGenerateRec::NadawcaLinia(int n) const
{
    return n >= 1 && n <= LiniiAdresu ? FNadawcaLinie[n - 1] : QString();
}

void TSADGenerateRec::UstawOdbiorcaLinia(int n, const QString& text)
{
    if (n >= 1 && n <= LiniiAdresu)
        FOdbiorcaLinie[n - 1] = text;
}

void TSADGenerateRec::UstawNadawcaLinia(int n, const QString& text)
{
    if (n >= 1 && n <= LiniiAdresu)
        FNadawcaLinie[n - 1] = text;
}

void TSADGenerateRec::UstawTrybBrutto(uint16_t tryb)
{
    FTrybBrutto = tryb;
    PrzeliczBrutto();
}

void TSADGenerateRec::SetMasaOpakowania(int masa)
{
    // Leaves Brutto as it was; a caller that wants the new gross mass must call PrzeliczBrutto
    // afterwards.
    MasaOpakowania = SADMasa(masa);
}

void TSADGenerateRec::PrzeliczBrutto()
{
    const int64_t netto = SADLiczba(Netto);
    // With Netto 20000, Tara 12000 and MasaOpakowania 500, rule 0 gives 32000 and rule 1 gives
    // 20500. A mode other than sadBruttoNettoOpak counts as the tare rule.
    Brutto = SADMasa(FTrybBrutto == sadBruttoNettoOpak ? netto + SADLiczba(MasaOpakowania) : netto + SADLiczba(Tara));
}

QString TDaneGenItem::TowarLinia(int n) const
{
    return n >= 1 && n <= LiniiTowaru ? FTowar[n - 1] : QString();
}

int TDaneGenItem::LiczbaLiniiTowaru() const
{
    int n = 0;
    while (n < 2 && !FTowar[n].trimmed().isEmpty())
        ++n;
    for (int k = 2; k < LiniiTowaru; ++k)
        if (!FTowar[k].trimmed().isEmpty())
            ++n;
    return n;
}

void TDaneGenItem::DodajTowar(const QString& text)
{
    QString reszta = UsunZbedneSpacje(text);
    int linia = 1;
    for (int k = LiniiTowaru; k >= 1; --k)
        if (!FTowar[k - 1].trimmed().isEmpty()) {
            linia = k;
            break;
        }
    for (; !reszta.isEmpty() && linia <= LiniiTowaru; ++linia) {
        const int szer = SzerokoscLinii(linia);
        QString tresc = UsunZbedneSpacje(FTowar[linia - 1]);
        if (!tresc.isEmpty())
            tresc += u' ';
        // tresc already includes the separating blank, so a first line of 65 characters counts as
        // full: 65 + 1 reaches the width of 66.
        if (tresc.size() >= szer)
            continue;  // the line is full: the text goes on below
        const QString razem = tresc + reszta;
        // n is measured from the start of the joined text, so it includes tresc. If tresc has 7
        // characters and n is 30, 23 characters come from reszta, and just those are removed from
        // it below.
        const int n = WydzielLinieTekstu(razem, szer);
        if (n <= tresc.size())
            continue;  // not even one word fits behind what is there
        FTowar[linia - 1] = razem.left(n).trimmed();
        reszta = reszta.mid(n - int(tresc.size()));
        // The blank at which the text was split would otherwise begin the next line.
        while (reszta.startsWith(u' '))
            reszta.remove(0, 1);
    }
}

// ---------------------------------------------------------------- dialog

TSADDial::TSADDial(uint16_t przenies, uint16_t trybBrutto)
    : TDialog(R(0, 0, 72, 22), QStringLiteral("Generowanie formularza SAD")), FTrybNowych(trybBrutto)
{
    Options |= ofCentered;
    HelpCtx = hcSADDial;

    Insert(new TStaticText(R(4, 1, 68, 2), QStringLiteral("Lp.  Numer wagonu   Tara w   Netto  Masa op  Brutto   Stacja")));
    auto* pasek = new TScrollBar(R(68, 2, 69, 13));
    Insert(pasek);
    FLista = new TCheckMarkListBox(R(3, 2, 68, 13), 1, pasek);
    FLista->SearchEnabled = false;
    Insert(FLista);
    auto* dane = new TSADPozycjeDane(this);
    // The callback captures the dialog, so it may run only while the dialog exists; Odlacz ensures
    // this by making SetChecked do nothing.
    dane->FWybor = [this](int32_t i, bool v) {
        if (i >= 0 && i < int(FZaznaczone.size()))
            FZaznaczone[size_t(i)] = v;
    };
    // The list box gets this object only in PokazPozycje; until then this reference alone keeps it
    // alive.
    FDanePozycji = IPtr<IInterface>(static_cast<IListBoxData*>(dane));

    // wide enough for all four boxes
    FPrzenies = new TCheckBoxes(
        R(15, 13, 68, 14),
        NewSItem(QStringLiteral("Nadawca"),
                 NewSItem(QStringLiteral("Odbiorca"), NewSItem(QStringLiteral("Towar"), NewSItem(QStringLiteral("Opakowanie"))))));
    FPrzenies->Value = przenies & 0x0F;
    Insert(FPrzenies);
    Insert(new TLabel(R(3, 13, 15, 14), QStringLiteral("Przen~i~ež:"), FPrzenies));

    FBrutto = new TRadioButtons(R(18, 15, 61, 16),
                                NewSItem(QStringLiteral("Tara wagonu + netto"), NewSItem(QStringLiteral("Netto + opak"))));
    FBrutto->Value = trybBrutto == sadBruttoNettoOpak ? 1 : 0;
    Insert(FBrutto);
    Insert(new TLabel(R(3, 15, 18, 16), QStringLiteral("Masa b~r~utto:"), FBrutto));

    FOpakowanie = new TNumInputLine(R(22, 16, 31, 17), 7, 0, 999999);
    Insert(FOpakowanie);
    Insert(new TLabel(R(3, 16, 22, 17), QStringLiteral("Masa o~p~akowania:"), FOpakowanie));

    auto* pasekN = new TScrollBar(R(45, 17, 46, 19));
    Insert(pasekN);
    FNotatnik = new TListBoxIntf(R(15, 17, 45, 19), 1, pasekN);
    Insert(FNotatnik);
    Insert(new TLabel(R(3, 17, 15, 18), QStringLiteral("No~t~atnik:"), FNotatnik));
    // Gives the list its "< Brak >" entry at once, so Notatnik works even if the caller supplies
    // no names.
    UstawNotatnik({});

    Insert(new TButton(R(3, 19, 15, 21), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(16, 19, 28, 21), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    Insert(new TButton(R(29, 19, 41, 21), QStringLiteral("Po~m~oc"), cmSADPomoc, bfNormal));
    Insert(new TButton(R(42, 19, 54, 21), QStringLiteral("Zaznacz"), cmSADZaznacz, bfNormal));
    Insert(new TButton(R(55, 19, 67, 21), QStringLiteral("Odznacz"), cmSADOdznacz, bfNormal));
    FLista->Select();
}

void TSADDial::Done()
{
    // Detaching comes first because the list box may hold its own reference while the base class
    // takes the views down; from here on it sees an empty list instead of reaching into the
    // dialog.
    if (auto* d = dynamic_cast<TSADPozycjeDane*>(FDanePozycji.get()))
        d->Odlacz();
    FDanePozycji = nullptr;
    FDaneNotatnika = nullptr;
    TDialog::Done();
    FPozycje.clear();
}

void TSADDial::DodajPozycje(std::unique_ptr<TDaneGenItem> item)
{
    if (!item)
        return;
    // Replaces the mode the item took from Aplik in its constructor and recomputes its gross mass.
    item->UstawTrybBrutto(FTrybNowych);
    FPozycje.push_back(std::move(item));
    // Must grow together with FPozycje, as both are read with the same index.
    FZaznaczone.push_back(false);
}

TDaneGenItem* TSADDial::DaneGenAt(int n) const
{
    return n >= 0 && n < int(FPozycje.size()) ? FPozycje[size_t(n)].get() : nullptr;
}

void TSADDial::PokazPozycje()
{
    // The masses are public fields that callers fill directly, so Brutto may be out of date until
    // now.
    for (auto& p : FPozycje)
        p->PrzeliczBrutto();
    FLista->SetList(IPtr<IListBoxData>(dynamic_cast<IListBoxData*>(FDanePozycji.get())));
    ZaznaczWszystkie(true);
    // Loads the controls from the focused item, so they don't keep their constructor values if no
    // focus broadcast arrives.
    PokazPozycjeFokus();
}

bool TSADDial::Zaznaczona(int n) const
{
    return n >= 0 && n < int(FZaznaczone.size()) && FZaznaczone[size_t(n)];
}

void TSADDial::ZaznaczWszystkie(bool zaznacz)
{
    std::fill(FZaznaczone.begin(), FZaznaczone.end(), zaznacz);
    FLista->DrawView();
}

bool TSADDial::Przenies(int n) const
{
    // Bit n belongs to box n: a word of 5 means consignor (bit 0) and goods (bit 2).
    return n >= 0 && n < 4 && (FPrzenies->Value & (1u << n)) != 0;
}

uint16_t TSADDial::PrzeniesSlowo() const
{
    return uint16_t(FPrzenies->Value & 0x0F);
}

uint16_t TSADDial::WybranyTrybBrutto() const
{
    return FBrutto->Value == 1 ? sadBruttoNettoOpak : sadBruttoTaraNetto;
}

int TSADDial::Notatnik() const
{
    return std::max(0, int(FNotatnik->Focused));
}

void TSADDial::UstawNotatnik(const QStringList& nazwy)
{
    auto* d = new TSADNotatnikDane;
    // With "< Brak >" at index 0, the focused index equals the 1-based place in nazwy.
    d->Nazwy = QStringList{QStringLiteral("< Brak >")} + nazwy;
    FDaneNotatnika = IPtr<IInterface>(static_cast<IListBoxData*>(d));
    FNotatnik->SetList(IPtr<IListBoxData>(d));
    FNotatnik->FocusItem(0);
}

bool TSADDial::DaneGenNadawcaZmieniony(int n) const
{
    return n >= 1 && n < LiczbaPozycji() && !RowneLinie(*FPozycje[size_t(n)], *FPozycje[size_t(n - 1)], true);
}

bool TSADDial::DaneGenOdbiorcaZmieniony(int n) const
{
    return n >= 1 && n < LiczbaPozycji() && !RowneLinie(*FPozycje[size_t(n)], *FPozycje[size_t(n - 1)], false);
}

bool TSADDial::DaneGenTowarZmieniony(int n) const
{
    if (n < 1 || n >= LiczbaPozycji())
        return false;
    // Lines are compared one by one, so the same words wrapped differently count as a change.
    for (int k = 1; k <= TDaneGenItem::LiniiTowaru; ++k)
        if (FPozycje[size_t(n)]->TowarLinia(k) != FPozycje[size_t(n - 1)]->TowarLinia(k))
            return true;
    return false;
}

QString TSADDial::TekstPozycji(int n) const
{
    const TDaneGenItem* p = DaneGenAt(n);
    if (!p)
        return QString();
    // The masses are already padded to equal width, which lines up the columns; the wagon number
    // and station go in unpadded.
    return QString::number(n + 1).rightJustified(3) + kKreska + p->NumerWagonu + kKreska + p->Tara + kKreska + p->Netto
           + kKreska + p->MasaOpakowania + kKreska + p->Brutto + kKreska + p->Stacja;
}

void TSADDial::ZastosujTrybBrutto()
{
    const uint16_t tryb = WybranyTrybBrutto();
    for (int n = 0; n < LiczbaPozycji(); ++n)
        if (Zaznaczona(n))
            FPozycje[size_t(n)]->UstawTrybBrutto(tryb);
    FLista->DrawView();
}

void TSADDial::ZastosujMaseOpakowania()
{
    const int masa = FOpakowanie->GetValue();
    for (int n = 0; n < LiczbaPozycji(); ++n)
        if (Zaznaczona(n)) {
            // The recomputation has to follow, because the setter doesn't do it. Under the tare
            // rule the gross mass stays the same, but the packaging mass is still stored.
            FPozycje[size_t(n)]->SetMasaOpakowania(masa);
            FPozycje[size_t(n)]->PrzeliczBrutto();
        }
    FLista->DrawView();
}

void TSADDial::PokazPozycjeFokus()
{
    // Only the controls change here, not the item. With an empty list there is no item and the
    // controls keep their values.
    const TDaneGenItem* p = DaneGenAt(FLista->Focused);
    if (!p)
        return;
    FOpakowanie->SetValue(int32_t(SADLiczba(p->MasaOpakowania)));
    FOpakowanie->DrawView();
    FBrutto->Value = p->TrybBrutto() == sadBruttoNettoOpak ? 1 : 0;
    FBrutto->DrawView();
}

void TSADDial::HandleEvent(TEvent& event)
{
    // This has to come before the base handler, which ends the dialog on cmOK. A packaging mass
    // that fails Valid is not given to the items.
    if (event.What == evCommand && event.Command == cmOK) {
        // closing takes the focus off the control as leaving it does
        if (Current == FBrutto)
            ZastosujTrybBrutto();
        else if (Current == FOpakowanie && FOpakowanie->Valid(cmReleasedFocus))
            ZastosujMaseOpakowania();
    }
    TDialog::HandleEvent(event);
    // Broadcasts from other controls arrive here too, so the sender in InfoPtr is checked. The
    // event is not cleared, which leaves it available to other receivers.
    if (event.What == evBroadcast) {
        if (event.Command == cmReleasedFocus && event.InfoPtr == FBrutto)
            ZastosujTrybBrutto();
        else if (event.Command == cmReleasedFocus && event.InfoPtr == FOpakowanie)
            ZastosujMaseOpakowania();
        else if (event.Command == cmListItemFocused && event.InfoPtr == FLista)
            PokazPozycjeFokus();
        return;
    }
    if (event.What == evCommand && (event.Command == cmSADZaznacz || event.Command == cmSADOdznacz)) {
        ZaznaczWszystkie(event.Command == cmSADZaznacz);
        ClearEvent(event);
    }
}

// ---------------------------------------------------------------- settings

uint16_t SADPrzeniesWczytaj()
{
    const QString klucz = RvTekst(9320);
    if (klucz.isEmpty())
        return 0x0F;
    bool ok = false;
    // A stored "21" gives 21 & 15 = 5. A stored 0 is kept and means no boxes, whereas a missing,
    // negative or non-numeric value sets all four.
    const int v = UstawieniaRv().Values(klucz).toInt(&ok);
    return ok && v >= 0 ? uint16_t(v & 0x0F) : 0x0F;
}

void SADPrzeniesZapisz(uint16_t slowo)
{
    // Without a key text there is nowhere to save, and the word is silently dropped.
    const QString klucz = RvTekst(9320);
    if (!klucz.isEmpty())
        UstawieniaRv().SetValue(klucz, QString::number(slowo & 0x0F));
}

QStringList SADNotatnikNazwy()
{
    if (RvTekst(9029).isEmpty())
        return {};
    // An Exception while the index is read counts as no notepad, so the dialog can still open with
    // "< Brak >" alone. Other exception types pass through to the caller.
    try {
        TNotatnikIndeks indeks;
        indeks.Init(Plik(29));
        indeks.Wczytaj();
        return indeks.Nazwy();
    } catch (const Exception&) {
        return {};
    }
}
