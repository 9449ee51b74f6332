#include "editor/printing/forms/uListN8.h"

#include "editor/printing/forms/uListN1.h"
#include "editor/printing/uRvDocPrintStructs.h"

using namespace tv;

void TListN8::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TListN8::HandleEvent(TEvent& event)
{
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
    commands.EnableCmd(163);
}

TPrnLN* TRvAppFormKreatorR28::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN8(formKind != RvFormaNotatnik, std::move(workbook), s);
}
