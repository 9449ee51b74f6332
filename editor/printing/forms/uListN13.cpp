/*
 * Prints a form of ten row blocks on blank paper from a text template and supplies the appearance
 * settings that the print reads. Both print entry points lead to DrukujNaCzystym, which switches
 * the active sheet to raClean and hands over to DrukujDyspozycje; there each copy loads the
 * template, fills it and sends it line by line to the print queue. TDyspozycjaWyglad keeps only a
 * pointer to the parameters and opens a view over them on each call, so a changed setting takes
 * effect at the next read.
 */
#include "editor/printing/forms/uListN13.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

using namespace tv;

namespace {

// The first template line (from 0) of wagon row r's block of four.
int PoczatekBloku(int wiersz)
{
    return 5 + 4 * (wiersz - 1);
}

TWidokDyspozycja Sekcja(const TParametryProgramu* p)
{
    static std::array<uint8_t, 22> pusta{};
    return p ? const_cast<TParametryProgramu*>(p)->Widok<TWidokDyspozycja>(bdWidokDyspozycja)
             : TWidokDyspozycja(std::span<uint8_t>(pusta));
}

}  // namespace

// ---------------------------------------------------------------- the section

int32_t TDyspozycjaWyglad::Czcionka(int32_t grupa) const
{
    // The low seven bits are the font; a group outside 1 to 3 gets font 2 without a look at the
    // section.
    return grupa >= 1 && grupa <= 3 ? Sekcja(Parametry).U16(TWidokDyspozycja::Wartosci, grupa - 1) & 0x7F : 2;
}

uint16_t TDyspozycjaWyglad::Atrybuty(int32_t grupa) const
{
    // The attributes follow the three fonts in one array: group 2 has its font at index 1 and its
    // attributes at index 4.
    return grupa >= 1 && grupa <= 3 ? Sekcja(Parametry).U16(TWidokDyspozycja::Wartosci, 3 + grupa - 1) : 0;
}

int32_t TDyspozycjaWyglad::Odstep() const
{
    bool ok = false;
    const int v = Sekcja(Parametry).Tekst(TWidokDyspozycja::Odstep).trimmed().toInt(&ok);
    return ok ? v : 200;
}

uint16_t TDyspozycjaWyglad::Opcje() const
{
    return Sekcja(Parametry).U16(TWidokDyspozycja::Podsumowania);
}

bool TDyspozycjaWyglad::TylkoWypelnione() const
{
    // The stored word has the opposite sense: 0 leaves empty rows out, any other value prints them
    // all.
    return Sekcja(Parametry).U16(TWidokDyspozycja::Drukuj) == 0;
}

int32_t TDyspozycjaWyglad::UkladNumeru() const
{
    return Sekcja(Parametry).U16(TWidokDyspozycja::Grupowanie);
}

// ---------------------------------------------------------------- the form

void TListN13::HandleEvent(TEvent& event)
{
    // The event is cleared even when WybierzKierunek finds another group focused and does nothing,
    // so the base class does not get this command.
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        WybierzKierunek();
        ClearEvent(event);
        return;
    }
    TPrnLN::HandleEvent(event);
}

void TListN13::GetCommands(TCommandSet& commands)
{
    TPrnLN::GetCommands(commands);
    // 166 stays: its direction choice is the form's own
    for (uint32_t c = 162; c <= 171; ++c)
        if (c != cmKierunekR5)
            commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 177u, 184u, 185u})
        commands.DisableCmd(c);
}

void TListN13::WybierzKierunek()
{
    if (FocusedGroup() != 1905)
        return;
    const TBuforElemInfo* e = Elem(FocusedElem());
    if (e)
        WpiszKierunek(1, 1905, e->NrWGr, e->Len, 1, 0, false, false);
}

bool TListN13::PoleNaCzystym(int element)
{
    const TBuforElemInfo* e = Elem(element);
    if (!e)
        return true;
    const uint16_t o = Wyglad().Opcje();
    switch (e->Numer) {
    case 1909: return o & 1;
    case 1911: return o & 2;
    case 1912: return o & 4;
    default: return true;
    }
}

bool TListN13::WierszWypelniony(const TRvDokDane& d, int wiersz) const
{
    for (int g = 1903; g <= 1908; ++g) {
        if (!FindElem(g, wiersz))
            continue;
        QString t;
        PobierzTekst(d, g, wiersz, t);
        // trimmed() does not take off NUL characters, so a field padded with them would count as
        // filled if they stayed.
        t.remove(QChar(0));
        if (!t.trimmed().isEmpty())
            return true;
    }
    return false;
}

void TListN13::DrukujNaCzystym(TRodzajDruku sposob)
{
    // The previous sheet kind has to come back on both ways out, or a print that throws would
    // leave the form on blank paper.
    ZmienRodzajWydruku(raClean);
    try {
        DrukujDyspozycje(sposob);
    } catch (...) {
        PrzywrocRodzajWydruku();
        throw;
    }
    PrzywrocRodzajWydruku();
}

void TListN13::DrukujDyspozycje(TRodzajDruku sposob)
{
    QString wzor;
    if (!WzorCzystego(9067, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    Odstep(1);
    q->InsertPicaCondensed();
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    const TDyspozycjaWyglad w = Wyglad();
    const bool tylkoWypelnione = w.TylkoWypelnione();
    const int razem = Documents()->GetCount() + 1;
    int numer = 0;
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        ++numer;
        // A count of zero or less still gives one copy. The template is loaded anew for each copy
        // because the filling and the copy number change its lines in place.
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            WczytajCzysty(wzor);
            WypelnijCzysty(d);
            QStringList& linie = *Czysty();
            if (!linie.isEmpty()) {
                const QString nr = TekstNumeruEgzemplarza(numer, razem);
                // The number overwrites the first line from position 168 on. A shorter line is
                // padded first: a five-character number needs at least 173 characters.
                QString& l0 = linie[0];
                if (l0.size() < 168 + nr.size())
                    l0 = l0.leftJustified(168 + nr.size(), u' ');
                l0.replace(168, nr.size(), nr);
            }
            Odstep(1);
            for (int n = 0; n < int(linie.size()); ++n) {
                const int wiersz = n >= 5 && n <= 44 ? (n - 5) / 4 + 1 : 0;
                // The test is made only on a block's first line; adding 3 here and 1 in the loop
                // header steps over all four lines without a line feed.
                if (wiersz > 0 && n == PoczatekBloku(wiersz) && tylkoWypelnione && !WierszWypelniony(d, wiersz)) {
                    n += 3;
                    continue;
                }
                DrukujLancuch(RvTrimRight(linie[n]));
                if (wiersz > 0 && n == PoczatekBloku(wiersz) + 1) {
                    // the wagon number on the block's second line, its
                    // groups after the chosen layout
                    QString numerWagonu;
                    PobierzTekst(d, 1907, wiersz, numerWagonu);
                    // A return without a line feed lets the wagon number land on the template line
                    // just printed.
                    q->InsertCR();
                    IdzDoKolumny(129);
                    DrukujPodzielony(numerWagonu.leftJustified(24, u' '), 12, 1, 2, w.UkladNumeru(), true);
                    q->InsertPicaCondensed();
                }
                q->InsertCRLF();
            }
            DrukujLinieTestowa();
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorDyspozycja::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The workbook's id is needed here, so this must come before the move below empties the
    // pointer.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN13(formKind != RvFormaNotatnik, std::move(workbook), s);
}
