#pragma once
// The e-note workbook view-model: the workbook view-model of the document
// editors with what belongs to e-notes (a sent note is not deleted, a
// note's print data is its carrier XML, export to carrier XML, validation
// by the note kind's validator); its factory; the base of the note kinds'
// data factories (a new note from the saved default data); the consignor
// defaults from the carrier-service options.
//
// Ownership: all reference counted. The workbook view-model owns its notes
// (the base's rule); the print data holds the view-model it reads.

#include "documents/edit/uDocumentEditVM.Objects.h"
#include "enote/model/uELP.Model.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include <functional>

inline const QString SELPDocumentDeleteSent = QStringLiteral(
    "Przed usunięciem listu wysłanego do systemu ELP konieczne jest usunięcie list z systemu ELP.\r\n\r\n"
    "Usuń list z systemu ELP poleceniem ELP->Usuń z ELP - bieżący.");
inline const QString SELPDocumentValidationError = QStringLiteral("Podczas walidacji dokumentu wystąpił błąd:\r\n\r\n%s");

class TELPWorkbookViewModel : public TDocumentWorkbookViewModel, public virtual IDocumentELPWorkbookVM {
    HB_CLASS(TELPWorkbookViewModel, TDocumentWorkbookViewModel)
public:
    using TLazyExport = std::function<IPtr<IELPExportProcess>()>;
    using TLazyValidator = std::function<IPtr<IELPDocumentValidator>()>;
    TELPWorkbookViewModel(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId, TLazyExport AProcessExport,
                          TLazyValidator AProcessValidator, const TDocumentWorkbookServices& AServices);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return TDocumentWorkbookViewModel::_AddRef(); }
    int32_t _Release() override { return TDocumentWorkbookViewModel::_Release(); }

    // The base's answer; a note with a shipment id raises SELPDocumentDeleteSent.
    bool DeleteAllowed(int AIndex) override;
    // Always: the active note's carrier XML (TELPDocumentPrintData).
    bool PrintData(IPtr<IDocumentPrintData>& APrintData) override;

    IPtr<IELPShipmentData> DocumentData(int AIndex) override;
    bool DocumentActiveData(IPtr<IELPShipmentData>& ADocumentData) override;
    QList<IPtr<IELPShipmentData>> DocumentDataArray() override;
    // EListError for an index outside the workbook; EProcessNotSet without
    // an export process.
    void ExportToELP(TStream& AStream, int AIndex, TELPShipmentRegistrationMethod AMethod, bool ACorrect) override;
    // The first error finding (first note, then first finding) raises
    // SELPDocumentValidationError with its text; warnings pass. The
    // findings of the last run stay in ValidationResults.
    void Validate(const QList<int>& AIndexes) override;
    const TDocumentValidationResultsArray& ValidationResults() const { return FValidationResults; }

private:
    TLazyExport FExportToELPGetter;
    TLazyValidator FValidatorGetter;
    IPtr<IELPExportProcess> FExportToELPProcess;
    IPtr<IELPDocumentValidator> FValidatorProcess;
    bool FValidatorResolved = false;
    TDocumentValidationResultsArray FValidationResults;
};

// The active note as carrier XML for a file, uncorrected.
class TELPDocumentPrintData : public TInterfacedObject, public virtual IDocumentPrintData {
    HB_CLASS(TELPDocumentPrintData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPDocumentPrintData(const IPtr<IDocumentELPWorkbookVM>& ADocumentVM) : FDocumentVM(ADocumentVM) {}
    void ToStream(TStream& AStream) override;

private:
    IPtr<IDocumentELPWorkbookVM> FDocumentVM;
};

// A new TELPWorkbookViewModel with the container's workbook services.
class TELPWorkbookViewModelFactory : public TInterfacedObject, public virtual IDocumentELPWorkbookVMFactory {
    HB_CLASS(TELPWorkbookViewModelFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentELPWorkbookVM> Produce(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
                                         std::function<IPtr<IELPExportProcess>()> AProcessExport,
                                         std::function<IPtr<IELPDocumentValidator>()> AProcessValidator) override;
};

// The base of the note kinds' data factories: Produce is theirs.
class TQDDocumentDataFactoryBase : public TInterfacedObject, public virtual IDocumentEditDataFactory {
    HB_CLASS(TQDDocumentDataFactoryBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocumentDataFactoryBase(const QString& ADocumentId, const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames)
        : FDocumentId(ADocumentId), FFileNames(AFileNames)
    {
    }
    QString DocumentId() override { return FDocumentId; }
    // The first note of "DefaultData_<id>.sht" of the user's profile into
    // ADocumentData; without that file (or without a file-name service)
    // the note stays as made.
    void LoadDefaultData(TDocumentEditData* ADocumentData);

protected:
    QString FDocumentId;
    IPtr<IQDDocumentDefaultDataFileNames> FFileNames;
};

// A new consignor gets the behalf-of party of the options, for a
// forwarder's login (edCLT) only.
class TELPConsignorDefaultSetProcess : public TInterfacedObject, public virtual IELPConsignorSetDefault {
    HB_CLASS(TELPConsignorDefaultSetProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPConsignorDefaultSetProcess(const IPtr<IELPSystemConnectionOptions>& AOptions) : FOptions(AOptions) {}
    void Execute(TELPConsignor* AConsignor) override;

private:
    IPtr<IELPSystemConnectionOptions> FOptions;
};

// ---------------------------------------------------------------- seals and weight data

#include "documents/edit/uDocumentEdit.Intf.h"
#include "framework/ui/HbDialogs.h"

inline const QString SELPSealsNumberPatternError = QStringLiteral("Nie można wykonać numerowania plomb dla wzorca: %s");
inline const QString SELPSealsDuplicateQuestion =
    QStringLiteral("Plomba numer: %s jest już przypisana do wagonu: %s\r\nWykonać przypisanie plomb?");

// The wagons the seal dialogs chose: all of them for kind 2, else those at
// the indexes in array order. Base of both seal processes.
class TELPWagonsSealsProcess : public TInterfacedObject {
    HB_CLASS(TELPWagonsSealsProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
protected:
    // The wagons stay owned by the note; an index outside the list is skipped.
    static QList<TELPWagon*> WagonsToProcess(const TWagonsSealsParams& AParams);
};

// Gives the chosen wagons seals, numbered on across wagons when asked. A
// pattern error or a No to the duplicate question changes nothing; a
// failure while writing puts every wagon back as it was.
class TELPWagonsSealsGenerateExecuteProcess : public TELPWagonsSealsProcess,
                                              public virtual IDocumentWagonsSealsGenerateExecuteProcess {
    HB_CLASS(TELPWagonsSealsGenerateExecuteProcess, TELPWagonsSealsProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPWagonsSealsGenerateExecuteProcess(const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory)
        : FConfirmationFactory(AConfirmationFactory)
    {
    }
    void Execute(TWagonsSealsGenerateParams* const& AParams) override;

private:
    // False when the user refused a duplicate.
    bool DuplicatesAccepted(const QList<TELPWagon*>& AWagons, const TWagonsSealsGenerateParams& AParams);
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
};

class TDocumentWagonsSealsClearExecuteProcess : public TELPWagonsSealsProcess,
                                                public virtual IDocumentWagonsSealsClearExecuteProcess {
    HB_CLASS(TDocumentWagonsSealsClearExecuteProcess, TELPWagonsSealsProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TWagonsSealsClearParams* const& AParams) override;
};

// The rules the note kinds' weighbridge writers share.
class TELPWeightDataWriteBaseProcess : public TInterfacedObject {
    HB_CLASS(TELPWeightDataWriteBaseProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPWeightDataWriteBaseProcess(const IPtr<IDocumentWorkbookVM>& AListVM = nullptr) : FListVM(AListVM) {}
    // NHM from the weighing's symbol (emptied when a non-numeric symbol
    // meets imported names), NHMName from its name, as the options say.
    static void CommodityWrite(IELPCommodityData* AData, const TWagonWeightData& AWeight,
                               const TWeightImportOptionsData& AOptions);
    // At most one symbol and one name (case counts) among ACount selected
    // weighings from AStart; an empty range is uniform.
    static bool CommodityUniform(TWeightImportData& AData, int AStart, int ACount);

protected:
    IPtr<IDocumentWorkbookVM> FListVM;
};

// ---------------------------------------------------------------- list view-models

#include "documents/contract/uQDSignalIntf.h"
#include "enote/model/uELPDocument.Intf.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "framework/data/HbDBUtils.h"
#include <QMap>

inline const QString SELPDataSetClearLengths = QStringLiteral("Length arrays different.");
// The catch-all codes whose rows take typed texts.
inline const QString SELPOtherCode = QStringLiteral("099");
inline const QString SELPOtherCodeShort = QStringLiteral("99");

// Puts AData in edit state unless it is editing or inserting; posts it when
// it is.
void ELPDataSetEdit(TDataSet* AData);
void ELPDataSetPost(TDataSet* AData);

// Enclosed documents; the note kinds name the pick-list and copy its row.
class TELPAttachmentsEditVM : public TDocumentDataSetEditVM, public virtual IELPAttachmentsEditVM {
    HB_CLASS(TELPAttachmentsEditVM, TDocumentDataSetEditVM)
public:
    using TDocumentDataSetEditVM::TDocumentDataSetEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
    // The maximum declared on TELPAttachment.Copies, 99 without one.
    int ItemCopiesMaxValue() override;
    bool ItemDataEditable(TDataSet* AData) override;
};

// Enclosed documents with foreign names (CIM).
class TELPForeignAttachmentsEditVM : public TELPAttachmentsEditVM {
    HB_CLASS(TELPForeignAttachmentsEditVM, TELPAttachmentsEditVM)
public:
    using TELPAttachmentsEditVM::TELPAttachmentsEditVM;
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
};

// The note's attached files: one row per file, told apart ignoring case.
class TELPAttachmentsFilesEditVM : public TDocumentDataSetEditVM, public virtual IELPAttachmentsFilesEditVM {
    HB_CLASS(TELPAttachmentsFilesEditVM, TDocumentDataSetEditVM)
public:
    // ADataList is the note's list (not owned).
    TELPAttachmentsFilesEditVM(TObjectList<TELPAttachmentFile>* ADataList, const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                               const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                               TLazyCopyItemsDownProcess ACopyItemsDownProcess, const IPtr<IQDSignal>& ASignal);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
    void AddFileName(TDataSet* AData, const QString& AFileName) override;
    bool FileExists(int ADataIndex) override;

private:
    TObjectList<TELPAttachmentFile>* FDataList;
    IPtr<IQDSignal> FSignal;
};

// A note's statements with their data values; what a value shows may be
// rewritten per statement code.
class TELPStatementsEditVMBase : public TDocumentDataSetEditVM, public virtual IELPItemEditVM {
    HB_CLASS(TELPStatementsEditVMBase, TDocumentDataSetEditVM)
public:
    // Both lists are the note's (not owned).
    TELPStatementsEditVMBase(TObjectListBase* AStatementList, TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                             const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                             const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, TObjectListBase* ADetailsList,
                             const QString& ANotepadId = QString());
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
    // The data values sorted by statement and order; inserting is refused
    // silently. Owned by AOwner (by the view-model without one).
    TDataSet* CreateDataSetDetails(TComponent* AOwner);
    void DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText);
    QString DetailsDataNotepadId(int) { return QString(); }
    void DetailsDataSet() {}
    bool ItemDataEditable(TDataSet* AData) override;
    QString NotepadId() override { return FNotepadId; }
    TObjectListBase* StatementsList() const { return FStatementList; }
    // The note kinds add a provider per statement code.
    void DataGetTextAdd(const QString& AStatement, const IPtr<IELPStatementDataDisplayText>& AProvider)
    {
        FDataGetText.insert(AStatement, AProvider);
    }

protected:
    TObjectListBase* FStatementList;
    TObjectListBase* FDetailsList;
    QMap<QString, IPtr<IELPStatementDataDisplayText>> FDataGetText;
    QString FNotepadId;
};

template <class T>
class TELPStatementsEditVM : public TELPStatementsEditVMBase {
public:
    using TELPStatementsEditVMBase::TELPStatementsEditVMBase;
};

class TELPForeignStatementsEditVM : public TELPStatementsEditVM<TELPStatementForeign>,
                                    public virtual IELPForeignStatementsEditVM {
    HB_CLASS(TELPForeignStatementsEditVM, TELPStatementsEditVMBase)
public:
    using TELPStatementsEditVM<TELPStatementForeign>::TELPStatementsEditVM;
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
};

// The foreign-language commodity section (CIM).
class TELPForeignCommodityEditViewModel : public TStructViewModel<TELPForeignCommodity> {
public:
    // The NHM name finder is resolved on first use when none is given.
    TELPForeignCommodityEditViewModel(TELPForeignCommodity* AData, const IPtr<IDocumentSectionEditVM>& ASection,
                                      const QString& ANotepadId, int ANHMLanguageId,
                                      const IPtr<INHMNameFinder>& ANHMNameFinder = nullptr);
    void NHMValuesSet(TDataSet* ASource);
    void RIDValuesSet(TDataSet* ASource);
    void RIDValuesClear();
    QString RIDNotepadId() const { return FNotepadId; }

private:
    QString FNotepadId;
    int FNHMLanguageId;
    IPtr<INHMNameFinder> FNHMNameFinder;
};

// Packages of a wagon's commodity.
class TELPCommodityPackagesEditVM : public TInterfacedObject, public virtual IELPWagonPackagesEditVM {
    HB_CLASS(TELPCommodityPackagesEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    bool ItemDataEditable(TDataSet* AData) override;

protected:
    virtual void ItemCodeAssign(TDataSet* AData, TDataSet* ASource);
};

// A wagon's commodity rows are never typed in.
class TELPWagonCommodityItemEditVM : public TInterfacedObject, public virtual IELPItemEditVM {
    HB_CLASS(TELPWagonCommodityItemEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ItemCodeSet(TDataSet*, TDataSet*) override {}
    bool ItemDataEditable(TDataSet*) override { return false; }
};

class TELPWagonTechnicalProtectionEditVM : public TInterfacedObject, public virtual IELPWagonTechnicalProtectionEditVM {
    HB_CLASS(TELPWagonTechnicalProtectionEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    bool ItemDataEditable(TDataSet* AData) override;
    // The common class declares no limits: 999 and the largest double.
    int ItemMaxValueAmount() override;
    double ItemMaxValueMass() override;
    double ItemMaxValueMassItem() override;
    double ItemMaxValueVolume() override;
};

// The shipment information section; its status command.
class TELPShipmentEditViewModel : public TStructViewModel<TELPShipmentInfo>, public virtual IELPShipmentEditVM {
public:
    TELPShipmentEditViewModel(TELPShipmentInfo* AData, const IPtr<IDocumentSectionEditVM>& ASection,
                              const IPtr<IDocumentELPCurrentWorkbook>& ACurrentDocument)
        : TStructViewModel<TELPShipmentInfo>(AData, ASection), FCurrentDocument(ACurrentDocument)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return TStructViewModel<TELPShipmentInfo>::_AddRef(); }
    int32_t _Release() override { return TStructViewModel<TELPShipmentInfo>::_Release(); }
    void UpdateStatus() override;

private:
    IPtr<IDocumentELPCurrentWorkbook> FCurrentDocument;
};

// Country codes of statement values shown with their names, unless edited.
class TELPStatementDataCountryDisplayText : public TInterfacedObject, public virtual IELPStatementDataDisplayText {
    HB_CLASS(TELPStatementDataCountryDisplayText, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPStatementDataCountryDisplayText(const IPtr<IHbELPCountryCodeTextPreparator>& ATextPreparator)
        : FTextPreparator(ATextPreparator)
    {
    }
    void DisplayText(const QString& AStatement, int ADataIndex, bool AEditing, QString& AText) override;

private:
    IPtr<IHbELPCountryCodeTextPreparator> FTextPreparator;
};

// A new commodity row takes its wagon's declared mass, unless the wagon's
// details already carry one.
class TELPWagonCommodityMassNettoDataSetEvent : public THbDataSetNotifyDelegate {
    HB_CLASS(TELPWagonCommodityMassNettoDataSetEvent, THbDataSetNotifyDelegate)
public:
    void Execute(TDataSet* ADataSet) override;
};

class TELPDataSetClear : public TInterfacedObject, public virtual IELPDataSetClear {
    HB_CLASS(TELPDataSetClear, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Arrays of different lengths raise EArgumentException SELPDataSetClearLengths.
    TELPDataSetClear(const QStringList& AFieldNamesData, const QStringList& AFieldNamesSource);
    void Clear(TDataSet* AData) override;
    void SetValues(TDataSet* AData, TDataSet* ASource) override;

private:
    QStringList FFieldNamesData;
    QStringList FFieldNamesSource;
};

// "wszystkich detali" for all four kinds, else the members' names joined by ", ".
void WagonDetailKindsText(TELPWagonDetailKinds AKinds, QString& AText);

// ---------------------------------------------------------------- UTI units

inline const QString SELPUTINumbersDuplicated = QStringLiteral("Znaleziono powtórzone numery jednostek UTI:\r\n%s");
inline const QString SELPUTIDuplicateSameWagon = QStringLiteral("w pozycji: %d");
inline const QString SELPUTIDuplicateWagon = QStringLiteral("dla wagonu nr: %d (%s) w pozycji: %d");
inline const QString SELPUTIDuplicateNoWagon = QStringLiteral("dla wagonu nr: %d w pozycji: %d");
inline const QString SELPUTINumberMask = QStringLiteral("[A-Za-z]{4}\\d{7}");

// The common part of the view-model behind a wagon's UTI grid; the note
// kinds add the copy of default data.
class TELPWagonUTIEditVM : public TInterfacedObject {
    HB_CLASS(TELPWagonUTIEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPWagonUTIEditVM(const IPtr<IHbELPUTICodesUtils>& AUTICodesUtils, const IPtr<IELPWagonsEditVM>& AWagonVM);
    ~TELPWagonUTIEditVM() override;

    // Made on first use by their named factories, owned here; opened on every call.
    TDataSet* UTIKinds();
    TDataSet* UTILengthCodes();
    void UTILengthCodesKindSet(int AKind);
    void UTILengthCodesKindClear();
    // The caller has AData in edit state.
    void UTIKindSetDefaultValues(int AKind, TDataSet* AData, QString& AFocusFieldName);
    QString UTINumberMask(int AKind) const;
    int UTINumberMaxLength(int) const { return 11; }
    bool NumberCorrect(int AKind, const QString& ANumber) const;
    TValidationStatus UTINumberDuplicated(int AWagonIdx, int AUTIIdx, QString& AErrorMessage);
    bool CommodityMass(int AWagonIdx, int AUTIIdx, int& AMass);
    bool CommodityNHMName(int AWagonIdx, int AUTIIdx, QString& AValue);
    bool CommodityNHMNum(int AWagonIdx, int AUTIIdx, QString& AValue);
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource);
    bool ItemDataEditable(TDataSet*) const { return true; }
    // The wagon's last UTI, else that of the nearest wagon before it, else after it.
    bool FindUTINearest(int AWagonIdx, IPtr<IELPDetailUTI>& AUTI);

protected:
    IPtr<IHbELPUTICodesUtils> FUTICodesUtils;
    IPtr<IELPWagonsEditVM> FWagonVM;

private:
    QList<IPtr<IELPDetailUTI>> UTIs(int AWagonIdx);
    TDataSet* Opened(TDataSet*& AField, const char* AFactory);
    TDataSet* FDataSetKinds = nullptr;
    TDataSet* FDataSetLengths = nullptr;
};
