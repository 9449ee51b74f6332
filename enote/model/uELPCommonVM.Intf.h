#pragma once
// Value types the domestic and international note editors share: the
// position of a UTI number among a note's wagons, and the validation results
// of documents with their search routines.

#include "documents/contract/uDocumentIntf.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "enote/service/uELPCommonVM.Finders.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QMultiMap>
#include <functional>
#include <QString>

class TDocumentEditData;

// One occurrence of a UTI number: wagon position, then the UTI's position
// among that wagon's UTI numbers (both from 0). Owned by the multimap that
// holds it.
class TELPUTINumberIdx : public TObject {
    HB_CLASS(TELPUTINumberIdx, TObject)
public:
    TELPUTINumberIdx(int32_t AWagonIdx = 0, int32_t AUTIIdx = 0) : WagonIdx(AWagonIdx), UTIIdx(AUTIIdx) {}
    int32_t WagonIdx;
    int32_t UTIIdx;
};

enum TValidationStatus : uint8_t { vsOk, vsWarning, vsError };

struct TValidationResult {
    TValidationStatus Status = vsOk;
    QString Field;
    QString Info;
    // Note the order: the message before the field path.
    static TValidationResult Create(TValidationStatus AStatus, const QString& AInfo, const QString& AField)
    {
        return TValidationResult{AStatus, AField, AInfo};
    }
};
using TValidationResultArray = QList<TValidationResult>;

struct TDocumentValidationResults {
    int32_t Index = 0;
    TValidationResultArray Results;
    static TDocumentValidationResults Create(int32_t AIndex, const TValidationResultArray& AResults)
    {
        return TDocumentValidationResults{AIndex, AResults};
    }
};
using TDocumentValidationResultsArray = QList<TDocumentValidationResults>;

struct IELPDocumentValidator : virtual IInterface {
    HB_INTERFACE(IELPDocumentValidator, "{42798C0D-4EC9-434B-94D0-6591C8F1B97C}")
    // True when there is at least one finding; the caller empties AResults first.
    virtual bool Validate(TDocumentEditData* ADocument, TValidationResultArray& AResults) = 0;
};

void ValidationResultsAdd(TValidationResultArray& AResults, const TValidationResult& AResult);
// The first result of that status; false and an empty record when none.
bool ValidationResultsFind(const TValidationResultArray& AResults, TValidationStatus AStatus, TValidationResult& AResult);
void DocumentValidationResultsAdd(TDocumentValidationResultsArray& AArray, int32_t AIndex,
                                  const TValidationResultArray& AResults);
// The first hit in array order (whatever the documents' Index).
bool DocumentValidationResultsFind(const TDocumentValidationResultsArray& AArray, TValidationStatus AStatus,
                                   TValidationResult& AResult);

// The view-model of an e-consignment-note workbook window: a workbook
// view-model (documents/contract) whose notes are e-notes with their
// carrier shipment data.
struct IDocumentELPWorkbookVM : virtual IDocumentWorkbookVM {
    HB_INTERFACE_NAMED(IDocumentELPWorkbookVM)
    // The note at AIndex as shipment data; null when it is none.
    virtual IPtr<IELPShipmentData> DocumentData(int AIndex) = 0;
    // The active note's; false when there is none.
    virtual bool DocumentActiveData(IPtr<IELPShipmentData>& ADocumentData) = 0;
    // DocumentData of every index in order (entries may be null).
    virtual QList<IPtr<IELPShipmentData>> DocumentDataArray() = 0;
    // The note at AIndex as carrier XML, written at the stream's position.
    virtual void ExportToELP(TStream& AStream, int AIndex, TELPShipmentRegistrationMethod AMethod, bool ACorrect) = 0;
    // Validates the notes of the indexes (every note when empty); an error
    // finding raises.
    virtual void Validate(const QList<int>& AIndexes) = 0;
};

struct IDocumentEditVM;

// Makes the workbook view-model of a note kind's edit view-model: AFileId
// is the workbook id written into saved files, the export and the
// validator are resolved on first use (a null getter: none).
struct IDocumentELPWorkbookVMFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentELPWorkbookVMFactory)
    virtual IPtr<IDocumentELPWorkbookVM> Produce(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
                                                 std::function<IPtr<IELPExportProcess>()> AProcessExport,
                                                 std::function<IPtr<IELPDocumentValidator>()> AProcessValidator) = 0;
};

// The view-model of the active e-note workbook window; false when the
// active window is none or of another kind.
struct IDocumentELPCurrentWorkbook : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentELPCurrentWorkbook)
    virtual bool DocumentELPViewModel(IPtr<IDocumentELPWorkbookVM>& AViewModel) = 0;
};


// ---------------------------------------------------------------- list view-models

class TDataSet;

// A list edited in a grid whose code column is filled from a pick-list:
// ItemCodeSet copies the chosen pick-list row (ASource) into the edited row
// (AData); only the catch-all code's row may have its texts typed in.
struct IELPItemEditVM : virtual IInterface {
    HB_INTERFACE(IELPItemEditVM, "{1F25AF5D-20B5-4830-B1DF-FE4B6F494AC6}")
    virtual void ItemCodeSet(TDataSet* AData, TDataSet* ASource) = 0;
    virtual bool ItemDataEditable(TDataSet* AData) = 0;
    virtual QString NotepadId() = 0;
};

struct IELPAttachmentsEditVM : virtual IELPItemEditVM {
    HB_INTERFACE(IELPAttachmentsEditVM, "{9C523BF7-F9A6-474C-B353-9ACEDC4FDFC2}")
    virtual int ItemCopiesMaxValue() = 0;
};

struct IELPAttachmentsFilesEditVM : virtual IInterface {
    HB_INTERFACE(IELPAttachmentsFilesEditVM, "{D1796A35-59F8-474D-955B-9FF2D996016E}")
    // An empty name raises; a name another row holds (case ignored) beeps
    // and cancels the row's edit.
    virtual void AddFileName(TDataSet* AData, const QString& AFileName) = 0;
    virtual bool FileExists(int ADataIndex) = 0;
};

struct IELPForeignStatementsEditVM : virtual IELPItemEditVM {
    HB_INTERFACE(IELPForeignStatementsEditVM, "{B0522384-3B62-4C4D-A42D-0CD4189027C5}")
};

struct IELPWagonPackagesEditVM : virtual IELPItemEditVM {
    HB_INTERFACE(IELPWagonPackagesEditVM, "{55E7F059-F16B-4EDE-9D21-E953B462E04E}")
};

struct IELPWagonTechnicalProtectionEditVM : virtual IELPItemEditVM {
    HB_INTERFACE(IELPWagonTechnicalProtectionEditVM, "{8F4925A8-CE33-472F-A05C-3D239AC0B77D}")
    virtual int ItemMaxValueAmount() = 0;
    virtual double ItemMaxValueMass() = 0;
    virtual double ItemMaxValueMassItem() = 0;
    virtual double ItemMaxValueVolume() = 0;
};

struct IELPShipmentEditVM : virtual IInterface {
    HB_INTERFACE(IELPShipmentEditVM, "{ED1B12EA-6E2A-445B-ABA5-3203F7E659E0}")
    // Reads the carrier status of the active note of the current workbook.
    virtual void UpdateStatus() = 0;
};

// The sections every e-note kind's edit view-model hands out: the shipment
// information and the attached files (made on first use, then kept).
struct IELPDocumentEditVM : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDocumentEditVM)
    virtual IPtr<IELPAttachmentsFilesEditVM> AttachmentsFiles() = 0;
    virtual IPtr<IELPShipmentEditVM> Shipment() = 0;
};

// The shown text of a statement's data value (AText in and out).
struct IELPStatementDataDisplayText : virtual IInterface {
    HB_INTERFACE(IELPStatementDataDisplayText, "{3F89F3EE-176E-4763-861C-DA18018740D7}")
    virtual void DisplayText(const QString& AStatement, int ADataIndex, bool AEditing, QString& AText) = 0;
};

// Clears a list row's fields, or fills them from another data set's row.
struct IELPDataSetClear : virtual IInterface {
    HB_INTERFACE(IELPDataSetClear, "{56FEC302-4AFE-457F-9C8D-4E7A2FAEA27F}")
    virtual void Clear(TDataSet* AData) = 0;
    virtual void SetValues(TDataSet* AData, TDataSet* ASource) = 0;
};

// ---------------------------------------------------------------- wagons

class TELPWagon;
class TELPCommodity;

// What the UTI grid needs of a note's wagons view-model.
struct IELPWagonsEditVM : virtual IInterface {
    HB_INTERFACE(IELPWagonsEditVM, "{C23060F7-E8B7-4619-82A9-8C0DCBC6EC94}")
    // The note is a UTI shipment.
    virtual bool LetterUTI() = 0;
    // Each UTI number met more than once in the note, with its places
    // (wagon index, UTI index, as TELPUTINumberIdx holds them) in wagon
    // order, then UTI order.
    virtual QMultiMap<QString, std::pair<int32_t, int32_t>> UTINumbersDuplicated() = 0;
    virtual int WagonsCount() = 0;
    // Null outside the list; the note owns it.
    virtual TELPWagon* Wagon(int AIndex) = 0;
    // The note's default commodity; null when none.
    virtual TELPCommodity* CommodityDefault() = 0;
};
