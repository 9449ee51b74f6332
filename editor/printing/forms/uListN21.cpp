/*
 * Fills and prints a wagon annex from template 9060, in which a wagon owns a block of seven lines,
 * and takes weighings over into its rows. Both print entries end in DrukujNaCzystym, which fills
 * the template for each chosen document and sends it line by line, OdstepLinii choosing the feed
 * after each line. Options, font, attributes and margin text come through Widok, made anew from
 * the program parameters at each use. FLicznikNazw ties UpdateSameNameFields to
 * SameNameFieldAllowed: the first resets it, the second counts with it which goods lines take a
 * copied change.
 */
#include "editor/printing/forms/uListN21.h"

#include "editor/model/uRvParametry.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

using namespace tv;

namespace {

// Spacings of template lines 16-84.
constexpr int kWzorOdstepow[69] = {1, 2, 3, 3, 3, 3, 2, 1, 2, 3, 3, 3, 3, 1, 2, 2, 3, 3, 3, 3, 2, 1, 2,
                                   4, 3, 3, 3, 2, 1, 2, 3, 3, 3, 3, 2, 1, 2, 3, 3, 3, 3, 2, 1, 2, 3, 3,
                                   3, 3, 2, 1, 4, 2, 3, 3, 3, 2, 1, 2, 3, 3, 3, 3, 2, 1, 2, 3, 3, 3, 3};

// Bits of the clean tab's options that fill the summary elements 1110-1114.
constexpr int kBitySum[5] = {0, 1, 3, 4, 2};

}  // namespace

void TListN21::Done()
{
    TLeglNZamknij(*this);
    TZalacznik::Done();
}

void TListN21::GetCommands(TCommandSet& commands)
{
    TZalacznik::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
    commands.DisableCmd(174);
}

// The option is bit 6 on three of the tabs but bit 1 on the blank-paper tab, so bit and tab must
// be chosen together. Without program parameters Widok gives zeros and the answer is false.
bool TListN21::KopiujDoWybranejLinii() const
{
    const TParametryProgramu* p = Parametry();
    const TWidokZalUTI w = Widok();
    switch (p ? p->GetArkusz() : 0) {
    case raPKP: return w.U16(TWidokZalUTI::Opcje2) & (1 << 6);
    case raClean: return w.U16(TWidokZalUTI::Opcje3) & (1 << 1);
    case raUser: return w.U16(TWidokZalUTI::Opcje4) & (1 << 6);
    default: return w.U16(TWidokZalUTI::Opcje1) & (1 << 6);
    }
}

void TListN21::UpdateSameNameFields(const TMessageRecord& record, uint32_t command)
{
    // Counting restarts with each change; a remainder from the previous one would shift the lines
    // that are hit.
    FLicznikNazw = 0;
    TZalacznik::UpdateSameNameFields(record, command);
}

bool TListN21::SameNameFieldAllowed(const TMessageRecord& record)
{
    const TBuforElemInfo* e = Elem(record.Numer);
    if (!e || e->Numer != 1101 || !KopiujDoWybranejLinii())
        return true;
    // Lets the 4th, 8th, 12th goods line through. Other groups return above uncounted, or the step
    // of four would slip.
    return ++FLicznikNazw % 4 == 0;
}

// Without program parameters the view lies over a zeroed static buffer, so options read as off.
// Later calls share that buffer, so nothing may be written through the view.
TWidokZalUTI TListN21::Widok() const
{
    static std::array<uint8_t, TWidokZalUTI::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokZalUTI>(bdWidokZalKon) : TWidokZalUTI(std::span<uint8_t>(pusty));
}

uint16_t TListN21::AtrybutyGrupy(int32_t grupa)
{
    return grupa <= 0 ? 0 : Widok().U16(TWidokZalUTI::Atrybut3);
}

int32_t TListN21::CzcionkaGrupy(int32_t grupa)
{
    return grupa <= 0 ? TZalacznik::CzcionkaGrupy(grupa) : Widok().U16(TWidokZalUTI::Czcionka3) & 0x7F;
}

// A number typed for the spacing wins, 0 included, because the conversion result is tested and not
// the value. Otherwise the word at that place in text 10042 is the default, or 30 when there is
// none.
int32_t TListN21::WartoscOdstepu(int32_t indeks)
{
    const QString t = indeks >= 1 && indeks <= 4 ? Widok().Tekst(TWidokZalUTI::Odstepy3, indeks - 1) : QString();
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (ok)
        return v;
    const QStringList d = RvTekst(10042).split(u' ', Qt::SkipEmptyParts);
    return indeks >= 1 && indeks <= d.size() ? d[indeks - 1].toInt() : 30;
}

bool TListN21::PoleNaCzystym(int element)
{
    const TBuforElemInfo* e = Elem(element);
    if (!e || e->Numer < 1110 || e->Numer > 1114)
        return true;
    // The bits do not follow the element order: 1112 asks bit 3, 1113 bit 4 and 1114 bit 2.
    return Widok().U16(TWidokZalUTI::Opcje3) & (1 << kBitySum[e->Numer - 1110]);
}

int TListN21::OdstepLinii(int linia)
{
    return linia >= 16 && linia <= 84 ? kWzorOdstepow[linia - 16] : 4;
}

int TListN21::LimitImportu()
{
    return (Widok().U16(TWidokZalUTI::Opcje1) & zoJednaStrona) ? 5 : WierszyNaDokument();
}

void TListN21::WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString&)
{
    // Columns count from 1: fragment(6, 15) is columns 6 to 20 of the weighing's text.
    auto fragment = [&w](int od, int ile) { return w.Tekst.mid(od - 1, ile); };
    if (wynik.Pola[0])
        WpiszTekst(fragment(6, 15).remove(u'-').trimmed(), 1121, wiersz);
    if (wynik.Pola[2])
        WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(ElemLen(1122, wiersz), u' '), 1122,
                   wiersz);
    if (wynik.Pola[3]) {
        // The field takes bare digits, so "52,5" is written as "525".
        QString g = fragment(53, 6);
        g.remove(u' ').remove(u'.').remove(u',');
        WpiszTekst(g, 1123, wiersz);
    }
    if (wynik.Pola[1])
        WpiszTekst(fragment(43, 2), 1124, wiersz);
}

void TListN21::DrukujNaFormularzu(TRodzajDruku sposob)
{
    ZmienRodzajWydruku(raClean);
    try {
        DrukujNaCzystym(sposob);
    } catch (...) {
        // Restored on this path too, or a failed print would leave the form switched to blank
        // paper.
        PrzywrocRodzajWydruku();
        throw;
    }
    PrzywrocRodzajWydruku();
}

void TListN21::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    if (!WzorCzystego(9060, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    const bool tylkoWypelnione = Widok().U16(TWidokZalUTI::Opcje3) & 1;
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        int ostatniWagon = 0;
        // Seeks the last filled row, not the first empty one, so gaps between wagons keep their
        // blocks.
        for (int w = 1; w <= WierszyNaDokument(); ++w)
            if (!Pole(d, 1121, w).trimmed().isEmpty())
                ostatniWagon = w;
        // Leaves this document only; the remaining chosen ones still print.
        if (tylkoWypelnione && ostatniWagon == 0) {
            Powiadomienie(RvTekst(3123), mfInformation | mfOKButton);
            return;
        }
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            UstawGore(150);
            const int32_t f1 = CzcionkaGrupy(1);
            WybierzCzcionke(f1);
            const uint16_t a = AtrybutyGrupy(1);
            if (a & 1)
                q->InsertStartBold();
            if (a & 2)
                q->InsertStartUnderline();
            WczytajCzysty(wzor);
            WypelnijCzysty(d);
            const QStringList& linie = *Czysty();
            for (int n = 1; n <= int(linie.size()); ++n) {
                DrukujLancuch(RvTrimRight(linie[n - 1]));
                Odstep(OdstepLinii(n));
                // the blocks after the last filled wagon's are left out
                if (tylkoWypelnione && n >= 21 && n <= 84 && (n - 21) % 7 == 0 && (n - 21) / 7 + 1 >= ostatniWagon)
                    n = std::max(n, 84);
            }
            // Closed before the margin text, which would otherwise take over the bold or
            // underline.
            if (a & 1)
                q->InsertEndBold();
            if (a & 2)
                q->InsertEndUnderline();
            DrukujTekstMarginesu(Widok().Tekst(TWidokZalUTI::Margines3), -1);
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorListPolskiZalacznikUTI::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The identifier is read before the call below, since moving the workbook leaves this pointer
    // empty.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN21(formKind != RvFormaNotatnik, std::move(workbook), s);
}

void TRvAppFormKreatorListPolskiZalacznikUTI::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    PrepareWagonSwap(form, 1101, 4);
}
