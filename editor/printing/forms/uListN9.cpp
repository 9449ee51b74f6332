/*
 * Fills and prints the R16 label and lets the user choose its stations. A text template is loaded
 * into a buffer of lines, a table places pieces of the document's fields at fixed lines and
 * columns, and the direction number is drawn in large characters built from 5 by 5 patterns. The
 * lines are then queued one by one, some in double height. The template is loaded anew for each
 * document because the filling overwrites it.
 */
#include "editor/printing/forms/uListN9.h"

#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

using namespace tv;

namespace {

// Where characters a..b of a field go: template line (from 0) and the column
// of character a (from 1).
struct TUmieszczenie {
    int Grupa, Nr, Od, Do, Linia, Kolumna;
};

// One field may be cut into several pieces. Field 1 of 1600 goes to columns 39-40, 42-43, 45-51
// and 53, leaving single columns between them as the template has them. The line numbers must
// match the template and the double-height lines chosen in DrukujNaCzystym.
constexpr TUmieszczenie kUmieszczenia[] = {
    {1600, 1, 1, 2, 11, 39},  {1600, 1, 3, 4, 11, 42},  {1600, 1, 5, 11, 11, 45}, {1600, 1, 12, 12, 11, 53},
    {1601, 1, 1, 2, 12, 45},  {1601, 1, 3, 5, 12, 48},  {1602, 1, 1, 2, 13, 45},  {1602, 1, 3, 5, 13, 48},
    {1603, 1, 1, 3, 14, 48},  {1604, 1, 1, 40, 16, 14}, {1605, 1, 1, 40, 18, 14}, {1606, 1, 1, 40, 20, 14},
    {1606, 2, 1, 40, 21, 14}, {1606, 3, 1, 40, 22, 14}, {1607, 1, 1, 35, 24, 19}, {1608, 1, 1, 2, 25, 19},
    {1608, 1, 3, 4, 25, 22},  {1608, 1, 5, 8, 25, 25},  {1609, 1, 1, 40, 26, 14}, {1609, 2, 1, 40, 27, 14},
    {1609, 3, 1, 40, 28, 14}, {1609, 4, 1, 40, 29, 14}, {1609, 5, 1, 40, 30, 14},
};

// The first column (from 1) of each large character.
constexpr int kKolumnyCyfr[5] = {6, 14, 22, 38, 46};

// Overwrites characters without shifting the rest of the line. A short line is first padded: 40
// characters at column 14 need a length of 53. Lines the template lacks are ignored.
void Wpisz(QStringList& linie, int linia, int kolumna, const QString& tekst)
{
    if (linia < 0 || linia >= linie.size() || kolumna < 1)
        return;
    QString& l = linie[linia];
    const int od = kolumna - 1;
    if (l.size() < od + tekst.size())
        l = l.leftJustified(od + tekst.size(), u' ');
    l.replace(od, tekst.size(), tekst);
}

}  // namespace

void RvWypelnijNalepkeR16(QStringList& linie, const std::function<QString(int, int)>& pole)
{
    for (const TUmieszczenie& u : kUmieszczenia) {
        const int ile = u.Do - u.Od + 1;
        // Each piece is padded to its full width, so a short or empty field blanks out whatever
        // the template holds there.
        Wpisz(linie, u.Linia, u.Kolumna, pole(u.Grupa, u.Nr).mid(u.Od - 1, ile).leftJustified(ile, u' '));
    }
    const QString kierunek = pole(1605, 2);
    // Only five places exist, so further characters are dropped.
    for (int p = 0; p < 5 && p < kierunek.size(); ++p) {
        const QChar c = kierunek[p];
        // only the digits have patterns of their own; the texts after 3309
        // are not drawings
        if (c < u'0' || c > u'9')
            continue;
        // The digit codes 48 to 57 lead to texts 3300 to 3309, each read as five rows of five
        // characters.
        const QString wzor = RvTekst(3252 + c.unicode()).left(25);
        for (int i = 0; i < wzor.size(); ++i)
            Wpisz(linie, 3 + i / 5, kKolumnyCyfr[p] + i % 5, QString(wzor[i]));
    }
}

void TListN9::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TListN9::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        WybierzKierunek();
        ClearEvent(event);
        return;
    }
    TImpLN::HandleEvent(event);
}

void TListN9::GetCommands(TCommandSet& commands)
{
    TImpLN::GetCommands(commands);
    // 163 and the direction command are left as the base class set them instead of being disabled
    // and enabled again.
    for (uint32_t c = 162; c <= 171; ++c)
        if (c != 163 && c != cmKierunekR5)
            commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 177u})
        commands.DisableCmd(c);
}

void TListN9::WybierzKierunek()
{
    const int g = FocusedGroup();
    if (g == 1604) {
        // The second field is written only if the first call succeeds, so a choice that fails does
        // not leave a new companion beside the old station.
        if (WpiszKierunek(1, 1604, 1, ElemLen(1604, 1), 1, 0, false, false))
            WpiszKierunek(0, 1607, 1, ElemLen(1607, 1), 1, 0, true, false);
    } else if (g == 1605) {
        if (WpiszKierunek(1, 1605, 1, ElemLen(1605, 1), 1, 0, false, false))
            WpiszKierunek(2, 1605, 2, ElemLen(1605, 2), 1, 0, false, false);
    }
}

void TListN9::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    // Without a template the method ends before anything is queued.
    if (!WzorCzystego(9066, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertElite();
    q->InsertStartBold();
    LF(37);
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](const TRvDokDane& d, int) {
        WczytajCzysty(wzor);
        QStringList& linie = *Czysty();
        RvWypelnijNalepkeR16(linie, [this, &d](int grupa, int nr) {
            QString t;
            PobierzTekst(d, grupa, nr, t);
            // Padding to the field length keeps the places of the pieces fixed; the lower bound of
            // 0 covers a negative length.
            return t.leftJustified(std::max(ElemLen(grupa, nr), 0), u' ');
        });
        for (int n = 0; n < int(linie.size()); ++n) {
            if (n == 11 || n == 16)
                q->InsertStart2Height();
            else if (n == 12 || n == 20)
                q->InsertEnd2Height();
            DrukujLancuch(RvTrimRight(linie[n]));
            q->InsertCRLF();
            // Bold and elite are set again after each line, so the next one starts in the same
            // type.
            q->InsertStartBold();
            q->InsertElite();
        }
        q->InsertPicaCondensed();
        StopkaWersji(0, 1);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorR16::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The structures are built first because they need the workbook's id, which is out of reach
    // once the workbook is moved.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN9(formKind != RvFormaNotatnik, std::move(workbook), s);
}
