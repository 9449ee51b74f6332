#pragma once
// The carrier commands run on the notes of an e-note workbook: register
// (upload), read the status, delete, fetch the carrier's print of a note,
// group shipments and print or delete a group, and write a note as carrier
// XML to a file. Each process reports to the progress displays added to it.
//
// Ownership: reference counted; a process keeps nothing of a workbook
// between calls.

#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "framework/HbProcesses.h"
#include <QList>
#include <QString>

class TELPShipmentsGroupData;

struct IELPDocumentProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDocumentProcess)
    virtual void ProgressAdd(const IPtr<IHbProgress>& AProgress) = 0;
};

struct IELPDocumentShipmentProcess : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPDocumentShipmentProcess)
    virtual void ExecuteAll(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) = 0;
    virtual void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) = 0;
    virtual void ExecuteItems(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QList<int>& AIndexes) = 0;
};

struct IELPDocumentUploadProcess : virtual IELPDocumentShipmentProcess {
    HB_INTERFACE_NAMED(IELPDocumentUploadProcess)
};

struct IELPDocumentDeleteProcess : virtual IELPDocumentShipmentProcess {
    HB_INTERFACE_NAMED(IELPDocumentDeleteProcess)
};

struct IELPDocumentStatusProcess : virtual IELPDocumentShipmentProcess {
    HB_INTERFACE_NAMED(IELPDocumentStatusProcess)
};

struct TELPDocumentPrintPDFOptions {
    QString FileName;
    TELPPrintType PrintType = ptOriginal;
    bool ShowAttachments = false;
    bool ShowPreview = false;
};

// The carrier's print of the active note, written to FileName and shown.
struct IELPDocumentPrintPDFProcess : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPDocumentPrintPDFProcess)
    virtual void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                                const TELPDocumentPrintPDFOptions& AOptions) = 0;
};

// Asks the user for the data of a new shipment group; false when cancelled.
struct IELPDocumentGroupingParams : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDocumentGroupingParams)
    virtual bool Execute(TELPShipmentsGroupData* AParams) = 0;
};

struct IELPDocumentGroupCreateProcess : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPDocumentGroupCreateProcess)
    virtual void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                         const IPtr<IELPDocumentGroupingParams>& AParams) = 0;
};

struct IELPDocumentGroupDeleteProcess : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPDocumentGroupDeleteProcess)
    virtual void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) = 0;
};

struct TELPGroupPrintPDFOptions {
    QString FileName;
    bool ShowPreview = false;
};

struct IELPDocumentGroupPrintProcess : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPDocumentGroupPrintProcess)
    virtual void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const TELPGroupPrintPDFOptions& AOptions) = 0;
};

// Sends one note of the workbook to the carrier and writes the answer into it.
struct IELPShipmentSender : virtual IInterface {
    HB_INTERFACE_NAMED(IELPShipmentSender)
    virtual void SendShipment(const IPtr<IELPB2BShipment>& AShipment, const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                              int AIndex) = 0;
};

// Writes the workbook's active note as carrier XML into the file.
struct IELPDocumentExporter : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDocumentExporter)
    virtual void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName) = 0;
};

// Connects and logs in with the options its caller filled, reads the
// service's version and tells the user the outcome.
struct IELPSystemConnectionTestProces : virtual IELPDocumentProcess {
    HB_INTERFACE_NAMED(IELPSystemConnectionTestProces)
    // The options the next Execute connects with; the process's own object.
    virtual IPtr<IELPSystemConnectionOptionsData> ConnectionOptions() = 0;
    virtual void Execute() = 0;
};
