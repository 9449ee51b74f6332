/*
 * Edits the CIM wagon lists, hands their used rows to the SAD dialog and prints one of them. Code
 * that reads rows first stores the screen into the document, then takes fields through Pole, which
 * turns NUL padding into blanks. In printing, the sheet kind picks the settings behind the
 * wagon-number format, the copies and the margin text. Both print routines queue copy after copy
 * and release the queue with one ProcessData at the end.
 */
#include "editor/printing/forms/uListN66.h"

#include "editor/app/SADDial.h"
#include "editor/app/forms/SADDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/uListN1.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

using namespace tv;

// ---------------------------------------------------------------- both lists

void TWykazWagonowCIM::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TWykazWagonowCIM::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        const int g = FocusedGroup();
        // Only the station groups 1400 and 1401 take the direction; with the focus elsewhere the
        // event stays uncleared and goes on to the base class.
        if (g == 1400 || g == 1401) {
            WpiszKierunek(1, g, 1, ElemLen(g, 1), GroupElemCount(g), 1, false, true);
            ClearEvent(event);
            return;
        }
    }
    TImpLN::HandleEvent(event);
}

void TWykazWagonowCIM::GetCommands(TCommandSet& commands)
{
    TImpLN::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
}

QString TWykazWagonowCIM::Pole(const TRvDokDane& d, int grupa, int nr) const
{
    QString t;
    PobierzTekst(d, grupa, nr, t);
    t.replace(QChar(0), u' ');
    return t;
}

// Stores the screen first, so that a number just typed counts as used. A missing document gives
// row 1. A row without an element in 1406 also ends the search, so a structure with 20 full rows
// returns 21 although the limit is higher.
int TWykazWagonowCIM::PierwszyWolnyWiersz()
{
    StoreDocument();
    const TRvDokDane* d = GetDokument();
    const int wiersze = WierszyNaDokument();
    for (int n = 1; n <= wiersze; ++n)
        if (!d || !FindElem(1406, n) || Pole(*d, 1406, n).trimmed().isEmpty())
            return n;
    return wiersze + 1;
}

void TWykazWagonowCIM::PobierzDaneSAD(TSADDial& dial, int rodzaj)
{
    // Kinds other than 0 add nothing to the dialog.
    if (rodzaj != 0)
        return;
    StoreDocument();
    // Empty lines stay in the result, so index k is field k + 1 of the group; the name and address
    // lines below rely on those positions.
    auto linie = [this](const TRvDokDane& d, int grupa) {
        QStringList l;
        for (int k = 1; k <= GroupElemCount(grupa); ++k)
            l << Pole(d, grupa, k).trimmed();
        return l;
    };
    TAbstractDocumentsList* lista = Documents();
    for (int i = 0; i < lista->GetCount(); ++i) {
        const TRvDokDane& d = *lista->GetItems(i);
        for (int n = 1; n <= WierszyNaDokument(); ++n) {
            // A row counts as used by its field in 1473 alone, the long part of the wagon number;
            // rows failing the check are skipped, not treated as the end of the list.
            if (!FindElem(1473, n) || !SADSiedemCyfr(Pole(d, 1473, n), 1))
                continue;
            auto item = std::make_unique<TDaneGenItem>();
            // Parts 31, 51, 1234567 and 8 become 31-51-1234567-8. They are joined untrimmed, so a
            // short part keeps its blanks.
            item->NumerWagonu = Pole(d, 1471, n) + u'-' + Pole(d, 1472, n) + u'-' + Pole(d, 1473, n) + u'-' +
                                Pole(d, 1474, n);
            // Masses are set to the right in 7 places: 24500 gets two blanks in front, while a
            // longer text is kept whole.
            item->Tara = Pole(d, 1464, n).trimmed().rightJustified(7);
            item->Netto = Pole(d, 1463, n).trimmed().rightJustified(7);
            item->Brutto = Pole(d, 1465, n).trimmed().rightJustified(7);
            item->MasaOpakowania = SADMasa(0);
            item->Stacja = UsunZbedneSpacje(Pole(d, 1401, 1) + u' ' + Pole(d, 1401, 2)).trimmed();
            const QStringList odbiorca = linie(d, 1404), nadawca = linie(d, 1403);
            item->Odbiorca = odbiorca.value(0);
            item->Nadawca = nadawca.value(0);
            for (int k = 1; k <= TSADGenerateRec::LiniiAdresu; ++k) {
                item->UstawOdbiorcaLinia(k, odbiorca.value(k));
                item->UstawNadawcaLinia(k, nadawca.value(k));
            }
            for (const QString& t : linie(d, 1405))
                item->DodajTowar(t);
            dial.DodajPozycje(std::move(item));
        }
    }
}

// ---------------------------------------------------------------- WCIM_2006

TWidokZalCIM2k6 TListN66::Widok() const
{
    // The fallback bytes are static because the returned view is built over them and must stay
    // valid after this call.
    static std::array<uint8_t, TWidokZalCIM2k6::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6) : TWidokZalCIM2k6(std::span<uint8_t>(pusty));
}

int TListN66::FormatNumeru() const
{
    const TWidokZalCIM2k6 w = Widok();
    switch (RodzajWydruku()) {
    case raPKP: return w.U16(TWidokZalCIM2k6::Grupow2);
    case raClean: return w.U16(TWidokZalCIM2k6::Grupow3);
    case raUser: return w.U16(TWidokZalCIM2k6::Grupow4);
    // raBD has no case of its own and takes Grupow1 here, whereas in TekstMarginesu the default
    // branch belongs to the user kind.
    default: return w.U16(TWidokZalCIM2k6::Grupow1);
    }
}

// Groups not named here print in every format. With format 1, for example, 1475 prints, 1472 and
// 1460 do not, and the mass group 1463 does.
bool TListN66::GrupaWFormacie(int grupa, int format)
{
    if (grupa == 1460)
        return format == 2;
    if (grupa >= 1471 && grupa <= 1474)
        return format == 0;
    if (grupa == 1475 || (grupa >= 1477 && grupa <= 1479))
        return format == 1;
    return true;
}

bool TListN66::PoleNaCzystym(int element)
{
    const TBuforElemInfo* e = Elem(element);
    // An element without buffer information is let through rather than hidden.
    return !e || GrupaWFormacie(e->Numer, FormatNumeru());
}

// Only spacing 1 on the raClean kind comes from the settings. Text that is not a whole number
// falls back to text 10052, and if that does not parse either the result is 0.
int32_t TListN66::WartoscOdstepu(int32_t indeks)
{
    if (RodzajWydruku() != raClean || indeks != 1)
        return TWykazWagonowCIM::WartoscOdstepu(indeks);
    bool ok = false;
    const int v = Widok().Tekst(TWidokZalCIM2k6::Odstepy3).trimmed().toInt(&ok);
    return ok ? v : RvTekst(10052).trimmed().toInt();
}

int TListN66::Kopie(int kopie) const
{
    const bool podwojne = RodzajWydruku() == raBD && Widok().ArkuszOpcje(raBD, 2);
    return podwojne ? 2 * kopie : kopie;
}

QString TListN66::TekstMarginesu() const
{
    const TWidokZalCIM2k6 w = Widok();
    switch (RodzajWydruku()) {
    case raBD: return w.Tekst(TWidokZalCIM2k6::Zezwolenie1);
    case raPKP: return w.Tekst(TWidokZalCIM2k6::Zezwolenie2);
    case raClean: return w.Tekst(TWidokZalCIM2k6::Zezwolenie3);
    default: return w.Tekst(TWidokZalCIM2k6::Zezwolenie4);
    }
}

void TListN66::DrukujMarginesCIM()
{
    if (!DrukujMargines())
        return;
    QString t = TekstMarginesu();
    if (WydrukiTestoweProgramu())
        LiniaInformacyjna(t);
    if (t.isEmpty())
        return;
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCR();
}

void TListN66::DrukujNaFormularzu(TRodzajDruku sposob)
{
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    DlugoscStrony(12, ltCale);
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    MarginesPrawyWalka(LewyMargines());
    // Without print structures there is no factory, and each copy then carries the margin text
    // only.
    IPtr<IRvSheetPrintFactory> fabryka = StrukturyWydruku() ? StrukturyWydruku()->GetSheetPrintEngineFactory() : nullptr;
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        // The count is raised to at least 1 before Kopie doubles it, so a requested 0 gives one
        // copy, or two with the doubling option on.
        for (int k = 0; k < Kopie(std::max(kopie, 1)); ++k) {
            UstawGore(300);
            Odstep(1);
            if (fabryka)
                fabryka->CreateEngine(&d, q, 0)->Run();
            DrukujMarginesCIM();
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    PrintManager()->ProcessData();
}

void TListN66::DrukujNaCzystym(TRodzajDruku sposob)
{
    const QString nazwa = RvTekst(9174);
    QFile f(NativePath(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + nazwa)));
    // The tests run from left to right: the blank-paper buffer is created only once the template
    // file is open. Nothing has been queued yet, so a failure needs only the buffer released and
    // the message shown.
    if (nazwa.isEmpty() || !f.open(QIODevice::ReadOnly) || !UtworzCzysty()) {
        ZwolnijCzysty();
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return;
    }
    QString wzor = QString::fromUtf8(f.readAll());
    // A leading byte order mark would count as a character and push the first template line one
    // column to the right.
    if (wzor.startsWith(QChar(0xFEFF)))
        wzor.remove(0, 1);
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    // The margin must fit one byte, so it wraps: a left margin of 125 gives 262, sent as 6.
    q->InsertMarginRight(uint8_t((LewyMargines() + 137) % 256));
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            // Filling writes into the buffer, so the template is loaded again for each copy;
            // otherwise one document's text could remain under the next.
            WczytajCzysty(wzor);
            WypelnijCzysty(d);
            // The line is taken by value, which keeps the replacement of NULs out of the buffer
            // itself.
            for (QString linia : *Czysty()) {
                // the buffer pads fields with NULs
                DrukujLancuch(RvTrimRight(linia.replace(QChar(0), u' ')));
                Odstep(1);
            }
            DrukujMarginesCIM();
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}
