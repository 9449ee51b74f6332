/*
 * Prints a set of dispositions on blank paper, each chosen document through one shared template.
 * HandleEvent switches the sheet to raClean around the two print commands, and the base class's
 * handling then runs under that setting. DrukujNaCzystym does not switch the sheet itself, so a
 * direct call prints with whatever sheet kind is active.
 */
#include "editor/printing/forms/uListN14.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

using namespace tv;

TListN14::TListN14(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TPrnLN(reList, std::move(workbook), std::move(printStructures))
{
    HelpCtx = 1650;
}

void TListN14::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && (event.Command == cmDrukujWszystkie || event.Command == cmDrukujBiezacy)) {
        ZmienRodzajWydruku(raClean);
        // The sheet kind is restored after an exception as well, so a failed print does not change
        // the user's choice.
        try {
            TPrnLN::HandleEvent(event);
        } catch (...) {
            PrzywrocRodzajWydruku();
            throw;
        }
        PrzywrocRodzajWydruku();
        return;
    }
    TPrnLN::HandleEvent(event);
}

void TListN14::GetCommands(TCommandSet& commands)
{
    TPrnLN::GetCommands(commands);
    // The whole range goes, 166 included, since this form has no direction choice of its own.
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 177u, 184u, 185u})
        commands.DisableCmd(c);
}

TOpcjeWydruku TListN14::OpcjeWydruku()
{
    // The options are those of blank paper whatever sheet is active; without parameters they are
    // default ones.
    const TParametryProgramu* p = Parametry();
    return p ? RvOpcjeWydruku(*p, raClean) : TOpcjeWydruku{};
}

void TListN14::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    // Without a template the print ends before the document is stored or the queue is touched.
    if (!WzorCzystego(9068, wzor))
        return;
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    Odstep(0);
    q->InsertPicaCondensed();
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        q->InsertPicaCondensed();
        DrukujCzysty(wzor, d, 10);
        DrukujLinieTestowa();
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorDyspozycjaZestaw::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN14(formKind != RvFormaNotatnik, std::move(workbook), s);
}
