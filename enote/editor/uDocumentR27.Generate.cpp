/*
 * Carries the R27 generation from the wizard's options to the windows. The main process puts the
 * generator into the view-model and then runs the wizard, whose execute step calls that generator
 * with the view-model's options. The wagon data set works on the same options. The windows helper
 * creates or finds the editor windows the generator fills.
 */
#include "enote/editor/uDocumentR27.Generate.h"

#include "documents/contract/uDocumentUIIntf.h"
#include "enote/editor/uDocumentR27VM.Objects.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "platform/db/ObjectDataSet.h"
#include "platform/di/Container.h"

IPtr<IHbProcess> TDocumentGenerateR27VM::GetExecuteProcess()
{
    // the process goes with the view-model: no reference back to it
    TDocumentGenerateR27VM* self = this;
    return IPtr<IHbProcess>(new THbProcessMethodExecutor([self] {
        if (self->FProcess)
            self->FProcess->Execute(self->GetData());
    }));
}

TDataSet* TDocumentGenerateR27VM::CreateWagonsDataSet(TComponent* AOwner)
{
    auto* ds = new THbObjectDataSet(AOwner);
    IPtr<IHbDataSet> intf(new THbDataSetIntf(ds, AOwner == nullptr));
    new THbObjectDataSetFieldAttributesDelegate(ds);
    // The rows are the options' own wagon list, given by address: what is ticked in the data set
    // is what WagonsSelected counts and the generator reads. The list must therefore outlive the
    // data set.
    ds->SetDataList(&GetData()->WagonsList());
    ds->SetColumnAttributeClass<ColumnDataAttribute>();
    ds->SetTrackChanges(true);
    ds->Open();
    return ds;
}

void TDocumentGenerateR27VM::PageExitValidateWagons()
{
    if (GetData()->WagonsSelected() == 0)
        throw HbException(SDocumentR27NoWagonsSelected);
}

IPtr<IQDOpenFileNameProcess> TDocumentGenerateR27VM::SelectFileProcess()
{
    // Made on first use and then kept; while the getter gives null, each call asks it again.
    if (!FFileSelect && FFileSelectGetter)
        FFileSelect = FFileSelectGetter();
    return FFileSelect;
}

bool TDocumentGenerateR27VM::WagonNumberCorrect(const QString& AText) { return DocumentR27WagonNumberCorrect(AText); }

void TDocumentGenerateR27Process::Execute(const IPtr<IDocumentGenerateR27VM>& AViewModel)
{
    if (!AViewModel)
        return;
    // Must come before the view process, because the execute step does nothing while no generator
    // is set.
    AViewModel->SetProcess(FGenerator);
    if (FViewProcess)
        FViewProcess->Execute(AViewModel);
}

IPtr<IDocumentWorkbookView> TDocumentR27GeneratorWindows::NewWindow(const QString& ACaption)
{
    IPtr<IDocumentWorkBookViewFactory> factory;
    if (!FFactories || !FFactories->FactoryFind(SDocumentR27DocumentId, factory))
        throw HbException(QStringLiteral("Nie znaleziono fabryki tworzącej okno dla dokumentu: ") + SDocumentR27DocumentId);
    IPtr<IDocumentWorkbookView> view = factory->Produce(nullptr);
    // the main window takes the form into its tabs (its Qt parent from then on)
    if (IPtr<IQDMainWindowChildren> windows = ServiceLocator::TryGetService<IQDMainWindowChildren>()) {
        IPtr<IQDDocumentWindowHost> host;
        if (Supports<IQDDocumentWindowHost>(windows, &host))
            host->DocumentWindowAdd(view, ACaption);
    }
    return view;
}

IPtr<IDocumentWorkbookView> TDocumentR27GeneratorWindows::FindWindow(const QString& AFileName)
{
    IPtr<IDocumentWorkbookView> view;
    if (FViewsInfo && FViewsInfo->FindFileView(AFileName, view))
        return view;
    return nullptr;
}

int TDocumentR27GeneratorWindows::NextWindowNumber()
{
    IPtr<IQDMainWindowChildren> windows = ServiceLocator::TryGetService<IQDMainWindowChildren>();
    // Three children in the main window give 4, whatever their kind; without a main window the
    // number is 1.
    return (windows ? int(windows->MDIChildren().size()) : 0) + 1;
}
