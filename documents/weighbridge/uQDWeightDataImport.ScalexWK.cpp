/*
 * Reads weighings from Scalex WK text files and registers the weighbridge readers with the
 * container. TPivoFile delivers one wagon after another across the files, and Execute copies each
 * into a local list that replaces the import data's list once all are read. Skipped trains are
 * reported after that replacement, so the weighings are already in place when the message appears.
 */
#include "documents/weighbridge/uQDWeightDataImport.ScalexWK.h"
#include "documents/weighbridge/uQDWeightDataImport.ProcelWag.h"
#include "documents/weighbridge/uQDWeightDataImport.Schenck.h"

#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QRegularExpression>

namespace {

} // namespace

// ---------------------------------------------------------------- reader

void TQDWeightDataReaderScalexWKTxt::Execute(TWeightImportData* AData)
{
    // Cleared before anything can throw, so a failed run does not show the skipped trains of the
    // one before.
    FSkipped.clear();
    const IPtr<IHbProgressGroup>& progress = Progress();
    progress->SetInfo(QStringLiteral("Odczytywanie danych ważenia..."));
    TWeightImportOptionsData* options = AData->Options();
    TPivoFile pivo(options->DateFrom(), options->DateTo(), FOptions->ConnectionString());
    if (pivo.GetFileCount() == 0)
        throw HbException(SWeightDataNoFiles);
    // One step more than there are files, so the bar is not full until the list has been replaced.
    progress->SetTotal(uint32_t(pivo.GetFileCount() + 1));
    progress->SetPosition(0);
    TObjectList<TWagonWeightData> read(true);
    int file = pivo.GetFileNum();
    while (pivo.GetNextWagon()) {
        // The bar moves on a change of file, not per wagon. Three files with wagons give two steps
        // of a total of four; the final SetPosition covers the rest.
        if (pivo.GetFileNum() != file) {
            file = pivo.GetFileNum();
            progress->NextStep();
        }
        auto* w = new TWagonWeightData;
        // The owning list takes the wagon at once, so an exception in a getter below does not leak
        // it.
        read.Add(w);
        w->GroupId = pivo.GetSklad();
        w->MassTareDecl = pivo.GetTaraZBelki();
        w->MassTareChecked = pivo.GetTaraSprawdzona();
        w->Number = pivo.GetNumWag();
        w->CommoditySymbol = pivo.GetSymbTow();
        w->ConsigneeSymbol = pivo.GetNrOdbiorcy();
        w->AxlesCount = pivo.GetLOsi();
        // The double divisor keeps the fraction: 57500 becomes 57.5.
        w->MaxWeight = pivo.GetGrObc() / 1000.0;
        w->WeightDateTime = pivo.GetDataICzasWaz();
        w->MassNetto = pivo.GetNetto();
        w->Loaded = w->MassNetto > 0;
    }
    // Copied because pivo ends with this call, while SkippedTrains can be asked later.
    FSkipped = pivo.SkippedTrains();
    WeightListReplace(read, AData->WagonWeightList());
    progress->SetPosition(uint32_t(pivo.GetFileCount() + 1));
    progress->SetInfo(QStringLiteral("Wykonano odczyt danych ważenia."));
    if (!FSkipped.isEmpty()) {
        const QString message = SSkippedTrains.arg(FSkipped.join(QStringLiteral("\r\n")));
        AddToAppLog(message);
        // The handler replaces the warning, not the log entry. With neither a handler nor a
        // factory the log is the sole trace.
        if (OnSkipped) {
            OnSkipped(message);
        } else if (IPtr<IHbMessageViewFactory> f = GlobalContainer().TryResolve<IHbMessageViewFactory>()) {
            if (IPtr<IHbAsceticProcess> show = f->ProduceFmt(QStringLiteral("%s"), {Variant(message)}, mtWarning))
                show->Execute();
        }
    }
}

void RegisterWeighbridgeReaders(TContainer& AContainer)
{
    TContainer* c = &AContainer;
    RegisterSchenckWagMasterReader(AContainer);
    RegisterProcelWagAccessReader(AContainer);
    c->RegisterFactory<IWeightDataReadProcess>(
        [c] {
            return IPtr<IWeightDataReadProcess>(
                new TQDWeightDataReaderScalexWKTxt(c->Resolve<IQDWeightDataImportOptions>()));
        },
        IID_WEIGHT_DATA_SCALEX_WK_TXT);
    // The registry is optional; without it the readers can still be resolved by id. The ids given
    // here must be those used for the factories.
    if (IPtr<IWeightDataSystemsRegistry> systems = c->TryResolve<IWeightDataSystemsRegistry>()) {
        systems->RegisterSystem(QStringLiteral("Schenck WagMaster"), IID_WEIGHT_DATA_SCHENCK_WAGMASTER);
        systems->RegisterSystem(QStringLiteral("Scalex WK (pliki txt)"), IID_WEIGHT_DATA_SCALEX_WK_TXT);
        systems->RegisterSystem(QStringLiteral("ProcelWag (MS Access)"), IID_WEIGHT_DATA_PROCELWAG_ACCESS);
    }
}
