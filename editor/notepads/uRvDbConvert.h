#pragma once
// The conversion of the notepad database to schema version 5: four steps
// (V002 to V005), each in its own transaction with the version table
// locked, run under the administrator connection, after a copy of a local
// database file ("%s.%d.kopia", never overwriting). The start-up process
// shows the wizard when the database is older than version 5.
//
// Ownership: processes, decorators and factories are reference-counted;
// each holds the IDane it was given.

#include "editor/model/uRvDaneIntf.h"
#include "editor/notepads/uRvDbConvertIntf.h"

#include <QStringList>

// One schema step: when the database is older than Target, the statements
// run and the version is set to Target (inside the caller's transaction).
class TRvDbConvertToVXProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDbConvertToVXProcess, TInterfacedObject)
public:
    TRvDbConvertToVXProcess(const IPtr<IDane>& dane, const IPtr<IHbProgress>& progress);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;
    // The step wrapped in a transaction decorator.
    IPtr<IHbAsceticProcess> DecorateInTransaction();

protected:
    virtual int Target() const = 0;
    virtual uint32_t Total() = 0;
    virtual void Work();
    virtual QStringList Statements() const { return {}; }
    IPtr<IHbProgress> FProgress;
    IPtr<IDane> FDane;
};

class TRvDbConvertToV002Process : public TRvDbConvertToVXProcess {
public:
    using TRvDbConvertToVXProcess::TRvDbConvertToVXProcess;
protected:
    int Target() const override { return 2; }
    uint32_t Total() override { return 2; }
    QStringList Statements() const override;
};

class TRvDbConvertToV003Process : public TRvDbConvertToVXProcess {
public:
    using TRvDbConvertToVXProcess::TRvDbConvertToVXProcess;
    // Rows after which the copied data were saved (for checks).
    QList<int> SavedAfterRows;
protected:
    int Target() const override { return 3; }
    uint32_t Total() override;
    void Work() override;
};

class TRvDbConvertToV004Process : public TRvDbConvertToVXProcess {
public:
    using TRvDbConvertToVXProcess::TRvDbConvertToVXProcess;
protected:
    int Target() const override { return 4; }
    uint32_t Total() override { return 3; }
    QStringList Statements() const override;
};

class TRvDbConvertToV005Process : public TRvDbConvertToVXProcess {
public:
    using TRvDbConvertToVXProcess::TRvDbConvertToVXProcess;
protected:
    int Target() const override { return 5; }
    uint32_t Total() override { return 6; }
    QStringList Statements() const override;
};

// The exact texts of the view triggers (CR LF line ends); disabled: the
// body commented out, only an event posted (while n_dane is replaced).
QString RvNotatnikiUpdateTrigger(bool disabled = false);
QString RvNotatnikiInsertTrigger(bool disabled = false);

// Runs the decorated process in a transaction, the version table locked.
class TRvDbConvertCommonProcessDecorator : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDbConvertCommonProcessDecorator, TInterfacedObject)
public:
    TRvDbConvertCommonProcessDecorator(const IPtr<IDane>& dane, const IPtr<IHbAsceticProcess>& decorated,
                                       const IPtr<IHbProgress>& progress);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;

private:
    IPtr<IDane> FDane;
    IPtr<IHbAsceticProcess> FDecoratedProcess;
    IPtr<IHbProgress> FProgress;
};

// Runs the decorated process under the administrator connection.
class TRvDbConvertDBAConnectDecorator : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDbConvertDBAConnectDecorator, TInterfacedObject)
public:
    TRvDbConvertDBAConnectDecorator(const IPtr<IDane>& dane, const IPtr<IHbAsceticProcess>& decorated);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;

private:
    IPtr<IDane> FDane;
    IPtr<IHbAsceticProcess> FDecoratedProcess;
};

// Copies the local database file first ("%s.%d.kopia", the first free n).
class TRvDbConvertLocalCopyProcessDecorator : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDbConvertLocalCopyProcessDecorator, TInterfacedObject)
public:
    TRvDbConvertLocalCopyProcessDecorator(const IPtr<IDane>& dane, const IPtr<IHbAsceticProcess>& decorated);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;
    QString CopyFileName() const { return FCopyFileName; }

private:
    IPtr<IDane> FDane;
    IPtr<IHbAsceticProcess> FDecoratedProcess;
    QString FCopyFileName;
};

// The first "%s.%d.kopia" name beside the file under which nothing exists.
QString RvDbCopyFileName(const QString& fileName);

class TRvDbConvertProcessFactory : public TInterfacedObject, public virtual IRvDbConvertProcessFactory {
    HB_CLASS(TRvDbConvertProcessFactory, TInterfacedObject)
public:
    explicit TRvDbConvertProcessFactory(const IPtr<IDane>& dane) : FDane(dane) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbAsceticProcess> Produce(const IPtr<IHbProgress>& progress) override;

private:
    IPtr<IDane> FDane;
};

class TRvDbConvertWizardViewModel : public TInterfacedObject, public virtual IRvDbConvertWizardVM {
    HB_CLASS(TRvDbConvertWizardViewModel, TInterfacedObject)
public:
    TRvDbConvertWizardViewModel(const IPtr<IDane>& dane, const IPtr<IRvDbConvertProcessFactory>& factory);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool GetDbCopyDone() override { return FDbCopyDone && FDbCopyDone(); }
    TDbConvertWizardOptions GetOptions() override { return FOptions; }
    int GetPageIndex() override { return FPageIndex; }
    IPtr<IHbProgress> GetProgress() override { return FProgress; }
    TDbConvertWizardState GetState() override { return FState; }
    void SetDbCopyDone(std::function<bool()> value) override { FDbCopyDone = std::move(value); }
    void SetOptions(TDbConvertWizardOptions value) override { FOptions = value; }
    void SetPageIndex(int value) override;
    void SetProgress(const IPtr<IHbProgress>& value) override { FProgress = value; }
    bool ButtonCancelVisible() override { return FState != cwsFinish; }
    bool ButtonNextEnabled() override;
    void Execute() override;

private:
    IPtr<IRvDbConvertProcessFactory> FConvertProcessFactory;
    IPtr<IDane> FDane;
    std::function<bool()> FDbCopyDone;
    TDbConvertWizardOptions FOptions = 0;
    int FPageIndex = 0;
    IPtr<IHbProgress> FProgress;
    TDbConvertWizardState FState = cwsInit;
};

// The start-up process: nothing from version 5 on; else the wizard, and a
// finished conversion ends the start-up (silent abort).
class TRvDbConvertProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDbConvertProcess, TInterfacedObject)
public:
    TRvDbConvertProcess(const IPtr<IDane>& dane, const IPtr<IRvDbConvertViewFactory>& viewFactory,
                        const IPtr<IRvDbConvertWizardVM>& viewModel);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;

private:
    IPtr<IDane> FDbDane;
    IPtr<IRvDbConvertViewFactory> FViewFactory;
    IPtr<IRvDbConvertWizardVM> FViewModel;
};
