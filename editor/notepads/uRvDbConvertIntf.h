#pragma once
// The conversion of an older notepad database to schema version 5: the
// wizard's states and options, its view model and view, and the factories
// of the view and of the conversion process.

#include "framework/HbProcesses.h"

enum TDbConvertWizardState { cwsInit, cwsDatabaseCopy, cwsProcess, cwsFinish };
enum TDbConvertWizardOption { cwoRemoteDatabase };
using TDbConvertWizardOptions = unsigned;  // bits of TDbConvertWizardOption

struct IHbGetBoolean;

struct IRvDbConvertWizardVM : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDbConvertWizardVM)
    virtual bool GetDbCopyDone() = 0;
    virtual TDbConvertWizardOptions GetOptions() = 0;
    virtual int GetPageIndex() = 0;
    virtual IPtr<IHbProgress> GetProgress() = 0;
    virtual TDbConvertWizardState GetState() = 0;
    virtual void SetDbCopyDone(std::function<bool()> value) = 0;
    virtual void SetOptions(TDbConvertWizardOptions value) = 0;
    virtual void SetPageIndex(int value) = 0;
    virtual void SetProgress(const IPtr<IHbProgress>& value) = 0;
    virtual bool ButtonCancelVisible() = 0;
    virtual bool ButtonNextEnabled() = 0;
    virtual void Execute() = 0;
};

struct IRvDbConvertWizardView : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDbConvertWizardView)
    // True when the conversion was finished.
    virtual bool Execute() = 0;
};

struct IRvDbConvertViewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDbConvertViewFactory)
    virtual IPtr<IRvDbConvertWizardView> Produce(const IPtr<IRvDbConvertWizardVM>& viewModel) = 0;
};

struct IRvDbConvertProcessFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDbConvertProcessFactory)
    virtual IPtr<IHbAsceticProcess> Produce(const IPtr<IHbProgress>& progress) = 0;
};
