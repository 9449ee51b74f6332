/*
 * Runs the R28 notice: the direction command for its station group, its command set, and a creator
 * that joins the form to its printer and sheet layout. The creator works in a fixed order, since
 * the form needs the print structures and the sheet engine in turn needs the form. The engine
 * factory is therefore put into the structures after the form has received them.
 */
#include "editor/printing/forms/uListN8.h"

#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"
#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "textui/MsgBox.h"

using namespace tv;

void TListN8::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TListN8::HandleEvent(TEvent& event)
{
    // The command is taken only with the focus in 351; otherwise the base class gets it.
    if (event.What == evCommand && event.Command == cmKierunekR5 && FocusedGroup() == 351) {
        WpiszKierunek(1, 351, 1, ElemLen(351, 1), GroupElemCount(351), 0, false, true);
        ClearEvent(event);
        return;
    }
    TImpLN::HandleEvent(event);
}

void TListN8::GetCommands(TCommandSet& commands)
{
    TImpLN::GetCommands(commands);
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 177u, 184u, 185u})
        commands.DisableCmd(c);
    // 163 lies in the range disabled above, so this line has to stay after the loops.
    commands.EnableCmd(163);
}

TPrnLN* TRvAppFormKreatorR28::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // Must come before the workbook is moved into the form, which empties the pointer.
    const QString id = workbook->GetDokumentyId();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    IPtr<TRvDocWykazR28PrintOptions> opcje(new TRvDocWykazR28PrintOptions(id, params));
    // the R28 form is six inches long; rows past its seventh go on further forms
    IPtr<TRvDocumentPrinterDskFactory> drukarka(new TRvDocumentPrinterDskFactory(
        id, -140, 6, 136, 142, IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocWykazR28PrinterFactoryOptions(params)),
        IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoR28)));
    drukarka->SetParametryDruku(params);
    // The same options object serves as both the section information and the sheet options, so the
    // two roles share one set of values.
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(IPtr<IRvDocumentPrinterFactory>(drukarka.get()),
                                                                      IPtr<IRvSectionsPrintInfo>(opcje.get()), nullptr,
                                                                      IPtr<IRvSheetPrintOptions>(opcje.get())));
    auto* form = new TListN8(formKind != RvFormaNotatnik, std::move(workbook), s);
    // The callback keeps a plain pointer to the form, so the printer factory must not raise
    // warnings once the form is gone.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvDocPrintWykazR28BellerFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)),
        IPtr<IRvWydrukR28BellerPrintOptions>(new TRvDocWykazR28BellerPrintOptions),
        IPtr<IRvDocPrintOptionsInfo>(new TRvDocWykazR28OptionsInfo(form)))));
    return form;
}
