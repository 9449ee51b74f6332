/*
 * Picks the weighbridge reader for a scale kind and runs one read that fills a weighing list. The
 * registry keeps a table from kind to factory, in which a null factory marks a kind whose factory
 * BuiltInReader makes anew at each CreateReader. RegisterRvWeightDataReaders puts the registry
 * into the container and has to run before RvReadWeightData, which takes it from there. A read
 * makes the reader first, then shows the progress view, executes the reader and hides the view
 * again.
 */
#include "editor/printing/forms/uRvWeightDataFactory.h"

#include "editor/app/uRvProgressViews.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uRvWeightDataPivotex.h"
#include "editor/printing/forms/uRvWeightDataProcelWag.h"
#include "editor/printing/forms/uRvWeightDataRvImport.h"
#include "editor/printing/forms/uRvWeightDataSchenck.h"
#include "editor/printing/forms/uRvWeightDataSoftProTrain.h"
#include "editor/printing/forms/uRvWeightDataWagaCemet.h"
#include "platform/di/Container.h"

namespace {

// The readers built into the program by kind; nullptr for a kind without one.
IPtr<IRvAppWeightDataReaderFactory> BuiltInReader(int AKind)
{
    switch (AKind) {
    case wkPivotex: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderPivotex>();
    case wkSchenckTerra: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderSchenckTerra>();
    case wkProcelwag: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderProcelWagMdb>();
    case wkSchenckWagmaster: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderSchenckWagMaster>();
    case wkSystemZintegrowany: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderRvImporter>();
    case wkCemet: return TRvWeightDataReadProcessFactory::Of<TRvWeightDataReaderCemet>();
    default: return nullptr;
    }
}

constexpr int BuiltInKinds[] = {wkPivotex, wkSchenckTerra, wkProcelwag, wkSchenckWagmaster, wkSystemZintegrowany,
                                wkCemet};

}  // namespace

TRvWeightDataReadersRegistry::TRvWeightDataReadersRegistry()
{
    // The null entry claims the kind: Supports answers True for it and RegisterFactory refuses a
    // second entry. The factory made here for the test is dropped at once.
    for (int kind : BuiltInKinds)
        if (BuiltInReader(kind))
            Factories.insert(kind, nullptr);
}

IPtr<IHbProcess> TRvWeightDataReadersRegistry::CreateReader(const IPtr<IRvWeightData>& AWeightData,
                                                            const IPtr<IRvWeightDataReadOptions>& AOptions,
                                                            const IPtr<IProgress>& AProgress, int AId)
{
    // Without program parameters a negative id falls back to wkPivotex.
    if (AId < 0) {
        const TParametryProgramu* p = RvParametryProgramu();
        AId = p ? int(GetWeightImportKind(*p, false)) : wkPivotex;
    }
    if (Factories.contains(AId)) {
        IPtr<IRvAppWeightDataReaderFactory> f = Factories.value(AId);
        if (!f)
            f = BuiltInReader(AId);
        if (f)
            return f->Produce(AWeightData, AOptions, AProgress);
    }
    // Reached for a kind absent from the table, such as 7 when kinds 0 to 6 are entered, and for a
    // null entry without a built-in reader.
    throw EWeightKindNotSupported(SWagaNieObslugiwana, {AId});
}

void TRvWeightDataReadersRegistry::RegisterFactory(int AId, const IPtr<IRvAppWeightDataReaderFactory>& AFactory)
{
    // QMap::insert would silently replace an existing entry, so the check has to come first.
    if (Factories.contains(AId))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    Factories.insert(AId, AFactory);
}

void RvReadWeightData(TSchenckCol* ADataCol, const IPtr<IRvWeightDataReadOptions>& AOptions, int AKind)
{
    IPtr<IRvWeightData> data(new TRvWeightData(ADataCol));
    IPtr<IProgressView> view = ServiceLocator::TryGetService<IProgressView>();
    // The readers call Progress without a null test, so TNullProgress stands in when the container
    // has no view.
    IPtr<IProgress> progress = view ? IPtr<IProgress>(view) : IPtr<IProgress>(new TNullProgress);
    IPtr<IRvAppWeightDataReadersRegistry> registry = ServiceLocator::GetService<IRvAppWeightDataReadersRegistry>();
    // Made before the view is shown, so an unsupported kind throws with no view left open.
    IPtr<IHbProcess> reader = registry->CreateReader(data, AOptions, progress, AKind);
    progress->SetTitle(QStringLiteral("Import ważenia"));
    progress->SetInfoText(QStringLiteral("Odczyt danych bazy"));
    if (view)
        view->Show();
    try {
        reader->Execute();
    } catch (...) {
        // A failed read must not leave the view on screen; the bare throw passes on the same
        // exception, EWeightListRefused included.
        if (view)
            view->Hide();
        throw;
    }
    if (view)
        view->Hide();
}

void RegisterRvWeightDataReaders()
{
    IPtr<IRvAppWeightDataReadersRegistry> registry(new TRvWeightDataReadersRegistry);
    // The one reader that is not built in enters its kind itself.
    registry->RegisterFactory(wkSoftProTrain, TRvWeightDataReadProcessFactory::Of<TRvWeightDataReadSoftTrainPro>());
    GlobalContainer().RegisterInstance<IRvAppWeightDataReadersRegistry>(registry);
    GlobalContainer().RegisterFactory<IRvWeightDataCredentials>(
        [] { return IPtr<IRvWeightDataCredentials>(new TRvWeightDataCredentials); });
}
