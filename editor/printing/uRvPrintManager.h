#pragma once
// The print manager: the single owner of a matrix print job. It holds the
// print queue the job is composed into, the options that say where the job
// goes and with which driver, the driver of the running job, the memory
// buffer of the printer's bytes and the spool copy "Bufor.prn" on disk. It
// decodes the queue into driver operations and sends the buffer to a port
// (a device path of the profile), a file or the raw printing service.
//
// Ownership: the manager owns the queue, its decorator (through the
// interface reference), the buffer, the spool file and the options; the
// driver lives through its interface reference for one job.

#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/uRvPrintQueue.h"
#include <functional>
#include <memory>

enum TPrintDestination : uint8_t { pdLpt1, pdLPT2, pdLPT3, pdFile, pdRawport, pdNetwork, pdWindowsPrinter };

// The options of the next job.
class TPrintOptions : public TPersistent {
    HB_CLASS(TPrintOptions, TPersistent)
public:
    TPrintOptions();
    ~TPrintOptions() override;
    uint32_t DriverId = 0;
    QString PrintFileName;
    QString PrintBufferFileName = QStringLiteral("Bufor.prn");
    int32_t MarginLeft = 0;
    int32_t MarginRight = 0;
    TPrintDestination Destination = pdLpt1;
    TPrintDriverOptions* DriverOptions() const { return FDriverOptions; }
    void SetDriverOptions(const TPrintDriverOptions* v) { FDriverOptions->Assign(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TPrintDriverOptions* FDriverOptions;
};

// The raw printing service: prints a file on a CUPS queue.
struct IRvAppRawport : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppRawport)
    virtual void Finalize() = 0;
    virtual void PrintFile(const QString& AFileName) = 0;
    virtual void ShowSettings() = 0;
};

struct IRvAppPrintManager : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppPrintManager)
    // The running driver's support interface, or none.
    virtual IPtr<IRvAppPrintDriverSupports> GetPrintDriver() = 0;
    virtual TPrintOptions* GetPrintOptions() = 0;
    virtual IPtr<IRvPrintQueue> GetPrintQueue() = 0;
    virtual bool Printing() = 0;
    virtual void Print() = 0;
    virtual void PrintDone() = 0;
    virtual void PrintPrepareBegin() = 0;
    virtual void PrintPrepareEnd() = 0;
    virtual void ProcessData() = 0;
    virtual int32_t USBNrWydruku() = 0;
};

struct IRvAppPrintDriverSupportsFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppPrintDriverSupportsFactory)
    virtual bool InitDriverSupport(uint16_t ADriverId, IPtr<IRvAppPrintDriverSupports>& ADriverInfo) = 0;
};

// The device path of the parallel port 1-3: the profile's rv.ini, section
// "Druk", keys "LPT1".."LPT3"; /dev/lp0../dev/lp2 when not set.
QString RvPrintPortDevice(int APort);

class TPrintManager : public TInterfacedObject, public virtual IRvAppPrintManager {
    HB_CLASS(TPrintManager, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // With CARV_PRINT_QUEUE_FILE set, each job writes the queue units its
    // driver decodes into that file (the queue file of rvprn), so a print can
    // be checked against its transcript.
    TPrintManager();
    // Closes and deletes the spool file of the run.
    ~TPrintManager() override;

    IPtr<IRvAppPrintDriverSupports> GetPrintDriver() override;
    TPrintOptions* GetPrintOptions() override { return FPrintOptions.get(); }
    IPtr<IRvPrintQueue> GetPrintQueue() override { return FPrintQueueIntf; }
    bool Printing() override { return FPrinting; }
    void Print() override;
    void PrintDone() override;
    void PrintPrepareBegin() override;
    void PrintPrepareEnd() override;
    void ProcessData() override;
    int32_t USBNrWydruku() override;

    const QByteArray& PrintBuffer() const { return FPrintBuffer.Data(); }
    QString SpoolFileName() const { return FSpoolName; }
    // Shows the end of a job to a file; the text-mode message box by default.
    std::function<void(const QString&)> OnInformation;

private:
    void PrintData();
    void CopyToSpool();
    int32_t FUSBNrWydruku = 0;
    TPrintDriverBase* FPrintDriver = nullptr;
    IPtr<IInterface> FPrintDriverIntf;
    TMemoryStream FPrintBuffer;
    int FSpoolFd = -1;
    QString FSpoolName;
    QString FQueueFileName;  // where the job's decoded units go; empty: nowhere
    std::unique_ptr<TPrintOptions> FPrintOptions;
    TPrintQueue FPrintQueue;
    IPtr<IRvPrintQueue> FPrintQueueIntf;
    bool FPrinting = false;
};

class TRvAppPrintDriverSupportsFactory : public TInterfacedObject, public virtual IRvAppPrintDriverSupportsFactory {
    HB_CLASS(TRvAppPrintDriverSupportsFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool InitDriverSupport(uint16_t ADriverId, IPtr<IRvAppPrintDriverSupports>& ADriverInfo) override;
};

IPtr<IRvAppPrintManager> ResolveAppPrintManager();
IPtr<IRvPrintDriverInfo> ResolvePrintDriverInfo();
IPtr<IRvAppRawport> ResolveAppRawport();

// The print manager and the driver-support factory as singletons.
void RegisterRvPrintManagerTypes();
