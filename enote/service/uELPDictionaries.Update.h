#pragma once
// The dictionaries update: ask the carrier which dictionaries changed since
// the oldest local copy (or since 2000-01-01 when all are to be refreshed),
// run the update process of each code in the order received, report each to
// a status receiver, and let every cached reader drop its data. The command
// of the print program runs it with the program's connection settings and
// tells the user how each dictionary fared.
//
// Ownership: reference counted; the driver holds its store, its processes,
// its receiver and its progress displays.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "framework/HbProcesses.h"
#include <functional>

inline const QString SELPDictionariesUpdateProcessId = QStringLiteral("ELP_DICTIONARIES_UPDATE_PROCESS");
inline const QString SELPDictionariesLoginError = QStringLiteral(
    "Podczas łączenia z systemem ELP wystąpił błąd: \r\n%s\r\n\r\nSprawdź czy dane logowania do ELP w ustawieniach programu są poprawne.");

struct TELPDictionariesUpdateOptions {
    bool RefreshAll = false;
};

struct IELPDictionariesUpdateProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesUpdateProcess)
    virtual void Execute(const TELPDictionariesUpdateOptions& AOptions) = 0;
    virtual IPtr<IELPDictionaryUpdateStatus> GetStatus() = 0;
    // None installs the receiver that ignores everything.
    virtual void SetStatus(const IPtr<IELPDictionaryUpdateStatus>& AStatus) = 0;
    virtual void ProgressAdd(const IPtr<IHbProgress>& AProgress) = 0;
};

// Gives a connection with a token (and the behalf-of set), or raises.
using TELPConnectionProducer = std::function<IPtr<IELPB2BConnection>()>;

class TELPDictionariesUpdateProcess : public TInterfacedObject, public virtual IELPDictionariesUpdateProcess {
    HB_CLASS(TELPDictionariesUpdateProcess, TInterfacedObject)
public:
    TELPDictionariesUpdateProcess(TELPConnectionProducer AConnection,
                                  const IPtr<IELPDictionariesDataUpdate>& ADictionariesData,
                                  const IPtr<IELPDictionaryUpdateProcesses>& AProcesses);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A failure to connect or to read the list of changed dictionaries
    // raises; a failing dictionary becomes its status and the next follows.
    void Execute(const TELPDictionariesUpdateOptions& AOptions) override;
    IPtr<IELPDictionaryUpdateStatus> GetStatus() override { return FStatus; }
    void SetStatus(const IPtr<IELPDictionaryUpdateStatus>& AStatus) override;
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override;
    // Today of the update date; tests give their own.
    void SetClock(std::function<TDateTime()> AClock) { FClock = std::move(AClock); }

private:
    void UpdateOne(const IPtr<IELPB2BDictionaries>& ADictionaries, const RawUTF8& ACode, TDateTime AFrom,
                   TDateTime AUpdateDate);
    TELPConnectionProducer FConnection;
    IPtr<IELPDictionaryUpdateStatus> FStatus;
    IPtr<IELPDictionariesDataUpdate> FDictionariesData;
    IPtr<IELPDictionaryUpdateProcesses> FProcesses;
    IPtr<IHbProgressGroup> FProgress;
    std::function<TDateTime()> FClock;
};

// The command: runs the update, then the refresh group, and shows the
// result of every dictionary (when a message view is registered).
class TELPDictionariesUpdateActionProcess : public TInterfacedObject, public virtual IHbProcess {
    HB_CLASS(TELPDictionariesUpdateActionProcess, TInterfacedObject)
public:
    // The update is made when the command runs: offering the command reads
    // neither the profile nor the settings.
    TELPDictionariesUpdateActionProcess(std::function<IPtr<IELPDictionariesUpdateProcess>()> AUpdate,
                                        const IPtr<IELPDictionariesDataRefreshProcess>& ARefresh);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Available() override { return true; }
    void Execute() override;
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    void PrepareProcessData(TInterfaceList&) override {}
    // The rows of the last run: "<name>: <status text>".
    const QStringList& LastReport() const { return FReport; }

private:
    std::function<IPtr<IELPDictionariesUpdateProcess>()> FUpdate;
    IPtr<IELPDictionariesDataRefreshProcess> FRefresh;
    QStringList FReport;
};
