/*
 * Runs the R27 wagon list: its commands, its row limit, the import of weighings into rows and the
 * building of the form with its printing parts. An imported weighing arrives as a text record plus
 * flags saying which parts are usable; the flagged parts are cut out, reformatted and written to
 * the row's groups. The row limit is asked of a service that is looked up on first use and let go
 * in Done.
 */
#include "editor/printing/forms/uListN74.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"
#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"
#include "textui/MsgBox.h"

#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/processes/uRvDokR2X.h"
#include "platform/di/Container.h"

#include <cmath>

using namespace tv;

void TListN74::Done()
{
    FLiczbaWierszy = nullptr;
    TLeglNZamknij(*this);
    TWykazWagonow::Done();
}

void TListN74::HandleEvent(TEvent& event)
{
    if (event.What == evCommand) {
        if (event.Command == cmKierunekR5 && FocusedGroup() == 361) {
            WpiszKierunek(1, 361, 1, ElemLen(361, 1), GroupElemCount(361), 0, false, true);
            ClearEvent(event);
            return;
        }
        if (event.Command == cmEdycjaAutomatyczna) {
            AutoEdycja(1);
            ClearEvent(event);
            return;
        }
    }
    TWykazWagonow::HandleEvent(event);
}

void TListN74::GetCommands(TCommandSet& commands)
{
    TWykazWagonow::GetCommands(commands);
    // The whole range goes off first and the exceptions come back on afterwards; 163, 164 and 181
    // are in both sets, so the reverse order would leave them disabled.
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u})
        commands.DisableCmd(c);
    for (uint32_t c : {163u, 164u, 181u, 187u})
        commands.EnableCmd(c);
}

int TListN74::WierszyNaDokument()
{
    const int linie = GroupElemCount(368);
    // A failed lookup leaves the reference null, so the next call tries again.
    if (!FLiczbaWierszy)
        FLiczbaWierszy = ServiceLocator::TryGetService<IDokR27WagonyMaksIlosc>();
    const int n = FLiczbaWierszy ? FLiczbaWierszy->MaksIloscWagonow() : -1;
    // never more rows than the list has lines
    return n < 0 ? linie : std::min(n, linie);
}

bool TListN74::WierszPusty(const TRvDokDane& d, int wiersz) const
{
    return Pole(d, 368, wiersz).trimmed().isEmpty() && Pole(d, 372, wiersz).trimmed().isEmpty();
}

void TListN74::WyczyscWiersze(int od, int doWiersza)
{
    for (int g : {368, 372, 379, 380})
        WyczyscPola(g, od, doWiersza);
}

// Examples: 24.5 gives "24,50", 123.46 gives "123,5" and 1234.6 gives " 1235". The limits apply
// before rounding, so 99.5 already has one decimal.
QString TListN74::TekstMasy(double tony)
{
    const double m = std::fabs(tony);
    // Written as a negation so that a NaN, which fails every comparison, also ends up as blanks.
    if (!(m > 1))
        return QString(5, u' ');
    const int miejsca = m > 999 ? 0 : m > 99 ? 1 : 2;
    return QString::number(tony, 'f', miejsca).replace(u'.', u',').rightJustified(5, u' ');
}

QString TListN74::ZnakLadunku(double tony)
{
    // The mass is rounded to tenths first, so 0.04 t counts as empty and 0.5 t as loaded, even
    // though TekstMasy shows blanks for both.
    return std::llround(tony * 10) > 0 ? QStringLiteral("  Ł  ") : QStringLiteral(" Pr. ");
}

void TListN74::WpiszDateImportu(const QDateTime& teraz)
{
    WpiszTekst(teraz.date().toString(QStringLiteral("dd.MM.yyyy")), 364, 3);
    WpiszTekst(teraz.time().toString(QStringLiteral("HH:mm")), 365, 3);
}

void TListN74::WpiszWierszImportu(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik)
{
    if (wynik.Pola[0])
        WpiszTekst(Fragment(w, 6, 15).remove(u'-').trimmed(), 372, wiersz);
    if (wynik.Pola[4]) {
        const double tony = Fragment(w, 46, 6).trimmed().replace(u',', u'.').toDouble();
        WpiszTekst(TekstMasy(tony), 380, wiersz);
        WpiszTekst(ZnakLadunku(tony), 379, wiersz);
    }
}

TPrnLN* TRvAppFormKreatorR27::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id is read before the workbook is moved into the form; after the move the pointer is
    // null.
    const QString id = workbook->GetDokumentyId();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    IPtr<TRvDocWykazR27PrintOptions> opcje(new TRvDocWykazR27PrintOptions(id, params));
    IPtr<TRvDocumentPrinterDskFactory> drukarka(new TRvDocumentPrinterDskFactory(
        id, -140, 12, 136, 142, IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocWykazR27PrinterFactoryOptions(params)),
        IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
    drukarka->SetParametryDruku(params);
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(IPtr<IRvDocumentPrinterFactory>(drukarka.get()),
                                                                      IPtr<IRvSectionsPrintInfo>(opcje.get()), nullptr,
                                                                      IPtr<IRvSheetPrintOptions>(opcje.get())));
    auto* form = new TListN74(formKind != RvFormaNotatnik, std::move(workbook), s);
    // The warning callback and the sheet engine factory both need the form, so they are attached
    // after it exists. The callback holds a plain pointer and does not keep the form alive.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvDocPrintWykazR27BellerFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)),
        IPtr<IRvWydrukR27BellerPrintOptions>(new TRvDocWykazR27BellerPrintOptions),
        IPtr<IRvDocPrintOptionsInfo>(new TRvDocWykazR27OptionsInfo(form)))));
    return form;
}
