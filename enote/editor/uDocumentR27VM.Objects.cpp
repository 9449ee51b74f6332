/*
 * Builds the editing side of an R27 notice and fills notices from wagon weighings. The edit
 * view-model owns one notice and hands out section view-models that work directly on that notice's
 * info and lists, creating each at its first request. CreateWorkbook wraps the editor in a
 * workbook and attaches the weight writer, which later appends weighed wagons to the workbook's
 * last notice and opens further notices as sheets fill up.
 */
#include "enote/editor/uDocumentR27VM.Objects.h"

#include "documents/contract/uDocumentUIIntf.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"


// Counts only the digits 0-9, so separators do not matter to the length test. A text with fewer
// than 12 digits passes unchecked, which lets a partly typed or empty number through; from 12
// digits on, CyfraPoprawna decides on the text as given.
bool DocumentR27WagonNumberCorrect(const QString& AText)
{
    int digits = 0;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            ++digits;
    return digits < 12 || CyfraPoprawna(AText);
}

// ---------------------------------------------------------------- edit view-model

TDocumentR27EditViewModel::TDocumentR27EditViewModel(const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                                     TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                                     const IPtr<IDocumentEditDataFactory>& ADataFactory)
    : TDocumentEditViewModel(ADataFactory, ADataSectionFactory), FCopyItemsDownProcess(std::move(ACopyItemsDownProcess))
{
    TDocumentEditData* data = ADataFactory ? ADataFactory->Produce(true) : nullptr;
    FEditData.reset(dynamic_cast<TDocumentR27Data*>(data));
    // The factory may be missing, return null or produce another document type. The failed cast
    // leaves that object without an owner, so it is deleted here and a fresh notice takes its
    // place; the sections can then rely on FEditData being set.
    if (!FEditData) {
        delete data;
        FEditData.reset(THbBoundObject::Create<TDocumentR27Data>());
    }
    // The global container is consulted only when CreateWorkbook calls this, not during
    // construction.
    WorkbookServices = [] { return DocumentWorkbookServices(GlobalContainer()); };
}

TDocumentR27EditViewModel::~TDocumentR27EditViewModel()
{
    // the sections refer to the notice's lists: they go first
    FActions = nullptr;
    FInfo = nullptr;
    FServices = nullptr;
    FWagons = nullptr;
}

IPtr<IDocumentDataSetEditVM> TDocumentR27EditViewModel::Actions()
{
    if (!FActions) {
        FActions = IPtr<IDocumentDataSetEditVM>(new TDocumentDataSetEditVM(
            &FEditData->ActionsList(), CurrentSectionHolder(), DataSectionFactory(), FCopyItemsDownProcess,
            QStringLiteral("Actions")));
        // Registered inside the creation branch, so repeated calls do not add the section twice.
        AddDataSetEditVM(FActions);
    }
    return FActions;
}

IPtr<IStructViewModel<TDocumentR27Info>> TDocumentR27EditViewModel::Info()
{
    if (!FInfo)
        FInfo = IPtr<IStructViewModel<TDocumentR27Info>>(
            new TDocumentR27InfoEditViewModel(FEditData->Info(), CreateSectionViewModel(FEditData->Info())));
    return FInfo;
}

IPtr<IDocumentDataSetEditVM> TDocumentR27EditViewModel::Services()
{
    // not among the data-set view-models: the rows are fixed
    if (!FServices)
        FServices = IPtr<IDocumentDataSetEditVM>(new TDocumentDataSetEditVM(
            &FEditData->ServicesList(), CurrentSectionHolder(), DataSectionFactory(), FCopyItemsDownProcess,
            QStringLiteral("Services")));
    return FServices;
}

IPtr<IDocumentR27WagonsEditVM> TDocumentR27EditViewModel::Wagons()
{
    if (!FWagons) {
        FWagons = IPtr<IDocumentR27WagonsEditVM>(new TDocumentR27WagonsEditVM(
            &FEditData->WagonsList(), CurrentSectionHolder(), DataSectionFactory(), FCopyItemsDownProcess,
            QStringLiteral("Wagons")));
        AddDataSetEditVM(FWagons);
    }
    return FWagons;
}

IPtr<IDocumentWorkbookVM> TDocumentR27EditViewModel::CreateWorkbook()
{
    auto* workbook = new TDocumentWorkbookViewModel(IPtr<IDocumentEditVM>(this), SDocumentR27FileId,
                                                    SDocumentR27PrintFileId, WorkbookServices());
    // Takes hold of the workbook before the writer is attached, so an exception there does not
    // leak it.
    IPtr<IDocumentWorkbookVM> result(workbook);
    workbook->SetProcessWriteWeightData(
        IPtr<IDocumentWeightDataWriteProcess>(new TDocumentR27WeightDataWriteProcess(workbook)));
    return result;
}

// ---------------------------------------------------------------- weight writer

void TDocumentR27WeightDataWriteProcess::Execute(TWeightImportData* AData)
{
    if (!AData || !FListVM)
        return;
    TDocumentEditDataList& list = FListVM->DocumentsList();
    if (list.Count() == 0) {
        TDocumentEditData* first = FListVM->CreateNewData(true);
        if (!dynamic_cast<TDocumentR27Data*>(first)) {
            delete first;
            return;
        }
        list.Add(first);
    }
    // Writing continues on the last notice; earlier ones stay untouched.
    auto* current = dynamic_cast<TDocumentR27Data*>(list[list.Count() - 1]);
    if (!current)
        return;
    const TWeightImportItems items = AData->Options() ? AData->Options()->ImportItems() : TWeightImportItems();
    current->BeginUpdate();
    try {
        for (TWagonWeightData* weighing : AData->WagonWeightSelected()) {
            // With 40 wagons on the last sheet and 10 weighings, five fill it to 45 and the sixth
            // opens a new sheet.
            if (current->WagonsList().Count() >= DocumentR27WagonsMax) {
                // Closes the full sheet's update before current moves on, so the early return
                // below leaves no update open.
                current->EndUpdate();
                auto* next = dynamic_cast<TDocumentR27Data*>(FListVM->CreateNewData(false));
                if (!next)
                    return;
                next->Assign(current);
                // The new sheet keeps what Assign carried over from the full one, but starts
                // without wagons.
                next->WagonsList().Clear();
                list.Add(next);
                current = next;
                current->BeginUpdate();
            }
            auto* w = THbBoundObject::Create<TDocumentR27Wagon>();
            const bool loaded = weighing->MassNetto > 0;
            if (items.Contains(wiiNumber))
                w->SetNumber(weighing->Number);
            if (items.Contains(wiiMassNetto)) {
                w->SetLoadMass(QString::number(weighing->MassNetto));
                w->SetLoadKind(loaded ? QStringLiteral("Ł") : QStringLiteral("Pr"));
            }
            // Must follow the net mass step, whose "0" it replaces for an empty wagon: net 0,
            // checked tare 0 and declared tare 21500 give "21500".
            if (items.Contains(wiiMassTare) && !loaded)
                w->SetLoadMass(QString::number(weighing->MassTareChecked != 0 ? weighing->MassTareChecked
                                                                              : weighing->MassTareDecl));
            // Numbering continues from the last wagon's OrderId, not from the count: after 7 comes
            // 8.
            if (current->WagonsList().Count() > 0)
                w->SetOrderId(current->WagonsList()[current->WagonsList().Count() - 1]->OrderId() + 1);
            current->WagonsList().Add(w);
        }
    } catch (...) {
        // Here current is the sheet being filled when the exception arose, not necessarily the
        // first one.
        current->EndUpdate();
        throw;
    }
    current->EndUpdate();
}
