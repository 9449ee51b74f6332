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

#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/model/uELP.Model.h"
#include "platform/rtl/Currency.h"

class TELPWagon;
class TELPCommodity;
class THbAsceticProcessObservable;

// A wagon's commodities (of the wagon or of one of its UTIs): the code, the
// RID entry and its clearing from their pick-lists.
struct IELPWagonCommodityItemEditVM : virtual IELPItemEditVM {
    HB_INTERFACE(IELPWagonCommodityItemEditVM, "{2D9C43E1-7B0A-4C55-9F36-0E6B1A8C5D21}")
    virtual void ItemRIDSet(TDataSet* AData, TDataSet* ASource) = 0;
    virtual void ItemRIDClear(TDataSet* AData) = 0;
};

struct IELPWagonCommodityEditVM : virtual IELPWagonCommodityItemEditVM {
    HB_INTERFACE(IELPWagonCommodityEditVM, "{8A1F5E77-3C2D-4B6E-A0F9-5D4C3B2A1908}")
    virtual int ItemMaxValueMassDeclaredByConsignor() = 0;
};

// The view-model behind a wagon's UTI grid.
struct IELPWagonUTIEditVM : virtual IInterface {
    HB_INTERFACE(IELPWagonUTIEditVM, "{5B7E2C91-0D4A-4F38-8E6B-C1A92F3D7E54}")
    // Owned by the view-model, opened on every call.
    virtual TDataSet* UTIKinds() = 0;
    virtual TDataSet* UTILengthCodes() = 0;
    virtual void UTILengthCodesKindSet(int AKind) = 0;
    virtual void UTILengthCodesKindClear() = 0;
    virtual void UTIKindSetDefaultValues(int AKind, TDataSet* AData, QString& AFocusFieldName) = 0;
    virtual QString UTINumberMask(int AKind) = 0;
    virtual int UTINumberMaxLength(int AKind) = 0;
    virtual bool NumberCorrect(int AKind, const QString& ANumber) = 0;
    virtual TValidationStatus UTINumberDuplicated(int AWagonIdx, int AUTIIdx, QString& AErrorMessage) = 0;
    virtual bool CommodityMass(int AWagonIdx, int AUTIIdx, int& AMass) = 0;
    virtual bool CommodityNHMName(int AWagonIdx, int AUTIIdx, QString& AValue) = 0;
    virtual bool CommodityNHMNum(int AWagonIdx, int AUTIIdx, QString& AValue) = 0;
    virtual void ItemCodeSet(TDataSet* AData, TDataSet* ASource) = 0;
    virtual bool ItemDataEditable(TDataSet* AData) = 0;
    // A new UTI row (AData, in edit state) takes kind, length code, code and
    // tare of the nearest UTI; false when there is none.
    virtual bool CopyDefaultDataFrom(int AWagonIdx, TDataSet* AData, QString& AFocusFieldName) = 0;
};

// The wagons section of a note: its data sets, counts, sums, checks with
// their messages, the copy of details down the list, seals and the
// per-kind detail view-models. Wagon and UTI indexes are 0-based.
struct IELPWagonsEditVM : virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPWagonsEditVM, "{C23060F7-E8B7-4619-82A9-8C0DCBC6EC94}")
    // The note is a UTI shipment.
    virtual bool LetterUTI() = 0;
    // Told whenever the note's shipment type changes; lives with the view-model.
    virtual THbAsceticProcessObservable& LetterChangeObservable() = 0;
    // Each UTI number met more than once in the note, with its places
    // (wagon index, UTI index, as TELPUTINumberIdx holds them) in wagon
    // order, then UTI order; empty when none.
    virtual QMultiMap<QString, std::pair<int32_t, int32_t>> UTINumbersDuplicated() = 0;
    virtual int WagonsCount() = 0;
    // Null outside the list; the note owns it.
    virtual TELPWagon* Wagon(int AIndex) = 0;
    // The note's default commodity; null when none.
    virtual TELPCommodity* CommodityDefault() = 0;

    // Data sets over the note's lists, owned by AOwner (by the view-model
    // without one); the details sorted by MasterId, OrderId.
    virtual TDataSet* CreateDataSetCommodity(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDataSetCommodityPackages(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDataSetSeals(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDataSetTechnicalProtection(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDateSetUTI(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDataSetUTICommodities(TComponent* AOwner) = 0;
    virtual TDataSet* CreateDataSetUTISeals(TComponent* AOwner) = 0;

    virtual int WagonCount() = 0;
    virtual bool WagonData(int AIndex, TELPWagon*& AWagon) = 0;
    virtual int WagonDetailsCommodityCount(int AIndex) = 0;
    virtual int WagonDetailsCommodityMass(int AIndex) = 0;
    virtual QString WagonDetailsCommodityNHMName(int AIndex) = 0;
    virtual QString WagonDetailsCommodityNHMNumber(int AIndex) = 0;
    virtual int WagonDetailsCommodityPackagesCount(int AWagonIndex, int ACommodityIndex) = 0;
    virtual int WagonDetailsUTICount(int AIndex) = 0;
    virtual int WagonDetailsUTICountCommodities(int AWagonIdx, int AUTIIdx) = 0;
    // Sums of Amount, not numbers of rows.
    virtual int WagonDetailsSealsCount(int AIndex) = 0;
    virtual int WagonDetailsTechnicalProtectionCount(int AIndex) = 0;
    virtual int WagonDetailsUTICountSeals(int AWagonIdx, int AUTIIdx) = 0;
    virtual int WagonDetailsSealsSum() = 0;
    virtual int WagonDetailsTechnicalProtectionSum() = 0;
    virtual Currency WagonDetailsTechnicalProtectionMass(int AIndex) = 0;
    virtual Currency WagonDetailsTechnicalProtectionMassSum() = 0;
    virtual int WagonMassNettoSum() = 0;
    virtual bool WagonUTI(int AIndex) = 0;
    virtual int WagonUTICount() = 0;

    virtual bool WagonMassNettoEditable(int AWagonIdx, bool ATrueIfNotFound) = 0;
    virtual bool WagonDetailsUTIMassNettoEditable(int AWagonIdx, int AUTIIdx, bool ATrueIfNotFound) = 0;

    virtual bool GetWagonMassCorrect() = 0;
    virtual void SetWagonMassCorrect(bool AValue) = 0;
    // True when the corrector changed AValue.
    virtual bool WagonMassNettoCorrect(int& AValue) = 0;
    virtual bool WagonMassTaraCorrect(int& AValue) = 0;
    virtual bool WagonNumberCorrect(const QString& AText) = 0;
    virtual bool WagonNumberDuplicated(int AIndex, QList<int>& AIdxArray) = 0;
    virtual TValidationStatus WagonNumberStatus(int AWagonIdx, QString& AErrorText) = 0;
    // ANettoValue 0: the wagon's declared mass; ALimitValue (t) 0: its MaxWeight.
    virtual TValidationStatus WagonMassNettoLimit(int AWagonIdx, QString& AErrorText, int ANettoValue,
                                                  double ALimitValue) = 0;
    virtual TValidationStatus WagonUTINumberDuplicated(int AIndex, QString& AErrorText) = 0;

    // AIdxTo 0: up to the last wagon.
    virtual int WagonDetailsContains(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) = 0;
    virtual bool WagonDetailsCopyConfirm(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) = 0;
    virtual void WagonDetailsCopyToNext(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) = 0;

    virtual bool SealsGenerateData(const QList<int32_t>& ASelectedIdx) = 0;
    virtual bool SealsClearData(const QList<int32_t>& ASelectedIdx) = 0;

    // Made on first use and kept.
    virtual IPtr<IELPWagonCommodityEditVM> WagonDetailsCommodityVM() = 0;
    virtual IPtr<IELPWagonPackagesEditVM> WagonDetailsCommodityPackagesVM() = 0;
    virtual IPtr<IELPWagonTechnicalProtectionEditVM> WagonDetailsTechnicalProtectionVM() = 0;
    virtual IPtr<IELPWagonCommodityItemEditVM> WagonDetailsUTICommodityVM() = 0;
    virtual IPtr<IELPWagonUTIEditVM> WagonDetailsUTIVM() = 0;

    // Lets go of the note and of the UTI view-model (the edit view-model
    // calls it before the note goes).
    virtual void CleanUpReferences() = 0;
};

// The statements not binding the carrier: a plain list section.
struct IELPStatementsNotAplicableEditVM : virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPStatementsNotAplicableEditVM, "{E4A0C6B2-95D1-4E7F-8C3A-6B2D0F1E9A47}")
};

// What every note kind's edit view-model offers beside its own sections.
struct IELPDocumentEditVM : virtual IInterface {
    HB_INTERFACE(IELPDocumentEditVM, "{1C8E5A3F-6B0D-4F92-A7E4-3D9B2C5F8A16}")
    virtual IPtr<IELPAttachmentsFilesEditVM> AttachmentsFiles() = 0;
    virtual IPtr<IELPShipmentEditVM> Shipment() = 0;
};

struct IELPDocumentWagonsEditVM : virtual IInterface {
    HB_INTERFACE(IELPDocumentWagonsEditVM, "{7F3B9D2E-4A6C-4E18-B5D0-9C1E8A7F6B32}")
    virtual IPtr<IELPWagonsEditVM> Wagons() = 0;
};

// The dispatch and destination stations of a note of class T: the siding
// pick-list's filter by the station's code and the station taken from the
// chosen siding.
template <class TStations>
struct IELPStationsEditVM : virtual IStructViewModel<TStations> {
    static inline const TGUID IID = HbGenericIntf::GuidFor<TStations>("{0E6A4D8B-2F1C-4B73-9A5E-C8D3B7F2E619}");
    static constexpr const char* InterfaceName = "IELPStationsEditVM";
    virtual QString DispatchSidingListFilter() = 0;
    virtual bool DispatchSidingListFiltered() = 0;
    virtual void DispatchSidingSetValuesFromNotepad(TDataSet* ADataSet) = 0;
    virtual QString DestinationSidingListFilter() = 0;
    virtual bool DestinationSidingListFiltered() = 0;
    virtual void DestinationSidingSetValuesFromNotepad(TDataSet* ADataSet) = 0;
};
