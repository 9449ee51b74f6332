/*
 * Runs the R7 train list: the choice of a direction for its stations and the import of weighings
 * into its rows. The direction command works from the focus: a station group is filled from its
 * first field, while inside a row the cursor position decides which station part is meant and
 * filling starts at that row. In both cases WpiszStacje does the writing down to the group's last
 * field.
 */
#include "editor/printing/forms/uListN75.h"

#include "editor/app/forms/uListN.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "textui/Dialogs.h"

using namespace tv;

void TListN75::Done()
{
    TLeglNZamknij(*this);
    TWykazWagonow::Done();
}

void TListN75::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        // The command is consumed here whatever has the focus; WybierzKierunek simply does nothing
        // outside its groups.
        WybierzKierunek();
        ClearEvent(event);
        return;
    }
    TWykazWagonow::HandleEvent(event);
}

void TListN75::GetCommands(TCommandSet& commands)
{
    TWykazWagonow::GetCommands(commands);
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    // 163, 164 and 166 are switched off by the range above, so enabling must come last.
    for (uint32_t c : {174u, 181u, 210u})
        commands.DisableCmd(c);
    for (uint32_t c : {163u, 164u, 166u, 187u})
        commands.EnableCmd(c);
}

void TListN75::WpiszStacje(int grupa, int od)
{
    // Counts the fields from `od` to the end, both included: 40 fields from 38 on make 3. A start
    // past the end writes nothing.
    const int ile = GroupElemCount(grupa) - od + 1;
    if (ile <= 0)
        return;
    // The numbers in 2816 follow only when the station was written, which keeps the two columns in
    // step.
    if (WpiszKierunek(1, grupa, od, ElemLen(grupa, 1), ile, 0, false, false) && grupa == 2815) {
        const int ileNr = GroupElemCount(2816) - od + 1;
        if (ileNr > 0)
            WpiszKierunek(2, 2816, od, ElemLen(2816, 1), ileNr, 0, false, false);
    }
}

void TListN75::WybierzKierunek()
{
    const int g = FocusedGroup();
    if (g == 2803 || g == 2804 || g == 2814 || g == 2815) {
        WpiszStacje(g, 1);
        return;
    }
    if (g != 2800)
        return;
    const int wiersz = FocusedElem();
    const auto* linia = dynamic_cast<const TInputLine*>(FocusedControl());
    if (wiersz <= 0 || !linia)
        return;
    for (int grupa : {2814, 2815}) {
        const TBuforElemInfo* e = FindElem(grupa, wiersz);
        if (!e)
            continue;
        // the part's first character in the line (the cursor counts from 0)
        const int od = e->OwnerPhysCharPos() - 1;
        // A part starting at position 21 with length 10 covers cursor positions 20 to 29; a cursor
        // between the parts matches neither and changes nothing.
        if (linia->CurPos >= od && linia->CurPos < od + e->Len) {
            WpiszStacje(grupa, wiersz);
            return;
        }
    }
}

void TListN75::WpiszDateImportu(const QDateTime& teraz)
{
    WpiszTekst(teraz.date().toString(QStringLiteral("dd.MM.yyyy")), 2802, 1);
}

void TListN75::WpiszWierszImportu(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik)
{
    if (wynik.Pola[0])
        WpiszTekst(Fragment(w, 6, 15).remove(u'-').trimmed(), 2805, wiersz);
    // The mass is copied as the record spells it, while the tare is a number and gets two
    // decimals, such as 24.50.
    if (wynik.Pola[4])
        WpiszTekst(Fragment(w, 46, 6), 2811, wiersz);
    if (wynik.Pola[2])
        WpiszTekst(QString::number(w.Tara, 'f', 2), 2812, wiersz);
}

TPrnLN* TRvAppFormKreatorR7::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN75(formKind != RvFormaNotatnik, std::move(workbook), s);
}
