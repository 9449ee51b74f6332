#pragma once
// The generation of an R27 notice from the wagons of another document: the
// generation's view-model (the options, the wagon rows as a data set, the
// check that some wagon is chosen, the file choice), the print program's
// main R27 process that runs the wizard, and the window machinery the
// generator uses in the running program.
//
// Ownership: the view-model owns its options; the processes and the
// windows helper are reference counted and keep only services.

#include "enote/editor/uDocumentR27.Model.h"
#include "framework/HbMVVM.h"

inline const QString SDocumentR27NoWagonsSelected = QStringLiteral(
    "Nie zaznaczono wagonów do generowania dokumentu R27.\r\nAby przejść do następnego kroku zaznacz conajmniej jeden wagon.");

class TDocumentGenerateR27VM : public THbGenericViewModel<TDocumentR27GenerationData>, public virtual IDocumentGenerateR27VM {
    HB_CLASS(TDocumentGenerateR27VM, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // AFileSelect makes the file choice on first use.
    explicit TDocumentGenerateR27VM(std::function<IPtr<IQDOpenFileNameProcess>()> AFileSelect = nullptr)
        : FFileSelectGetter(std::move(AFileSelect))
    {
    }

    TDocumentR27GenerationData* GetData() override { return THbGenericViewModel::GetData(); }
    // Always available; runs the generator on the options.
    IPtr<IHbProcess> GetExecuteProcess() override;
    TDataSet* CreateWagonsDataSet(TComponent* AOwner) override;
    void PageExitValidateWagons() override;
    IPtr<IQDOpenFileNameProcess> SelectFileProcess() override;
    void SetProcess(const IPtr<IDocumentR27GeneratorProcess>& AProcess) override { FProcess = AProcess; }
    bool WagonNumberCorrect(const QString& AText) override;
    const IPtr<IDocumentR27GeneratorProcess>& Process() const { return FProcess; }

private:
    IPtr<IDocumentR27GeneratorProcess> FProcess;
    std::function<IPtr<IQDOpenFileNameProcess>()> FFileSelectGetter;
    IPtr<IQDOpenFileNameProcess> FFileSelect;
};

class TDocumentGenerateR27Process : public TInterfacedObject, public virtual IDocumentGenerateR27MainProcess {
    HB_CLASS(TDocumentGenerateR27Process, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentGenerateR27Process(const IPtr<IDocumentR27GeneratorProcess>& AGenerator,
                                const IPtr<IDocumentR27GeneratorViewProcess>& AViewProcess)
        : FGenerator(AGenerator), FViewProcess(AViewProcess)
    {
    }
    void Execute(const IPtr<IDocumentGenerateR27VM>& AViewModel) override;

private:
    IPtr<IDocumentR27GeneratorProcess> FGenerator;
    IPtr<IDocumentR27GeneratorViewProcess> FViewProcess;
};

// The program's windows: new R27 windows from the window factory of
// "ltDocumentR27" handed to the main window, found by file through the
// views information.
class TDocumentR27GeneratorWindows : public TInterfacedObject, public virtual IDocumentR27GeneratorWindows {
    HB_CLASS(TDocumentR27GeneratorWindows, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentR27GeneratorWindows(const IPtr<IQDDocumentViewsInfo>& AViewsInfo,
                                 const IPtr<IDocumentWorkBookFactoriesRepo>& AFactories)
        : FViewsInfo(AViewsInfo), FFactories(AFactories)
    {
    }
    IPtr<IDocumentWorkbookView> NewWindow(const QString& ACaption) override;
    IPtr<IDocumentWorkbookView> FindWindow(const QString& AFileName) override;
    int NextWindowNumber() override;

private:
    IPtr<IQDDocumentViewsInfo> FViewsInfo;
    IPtr<IDocumentWorkBookFactoriesRepo> FFactories;
};
