/*
 * Editing layer for e-notes. A document view-model takes a note from its data factory and makes
 * its section view-models on first request; the list sections hand the grids data sets built over
 * the note's own lists. The wagons template answers by wagon index for counts, checks, copies and
 * seals, and makes a UTI partner that holds a reference back to it. Many services arrive as
 * getters and resolve at first use. Teardown has a fixed order: sections keep plain pointers into
 * the note, so the wagons section detaches from the note's notifier and the others are let go
 * before the note is deleted.
 */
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
// %s takes the text of the finding that stopped the validation.
inline const QString SELPDocumentValidationError = QStringLiteral("Podczas walidacji dokumentu wystąpił błąd:\r\n\r\n%s");

// Takes getters instead of finished processes, so a workbook that is only opened and edited needs
// neither an export process nor a validator to exist.
class TELPWorkbookViewModel : public TDocumentWorkbookViewModel, public virtual IDocumentELPWorkbookVM {
    HB_CLASS(TELPWorkbookViewModel, TDocumentWorkbookViewModel)
public:
    using TLazyExport = std::function<IPtr<IELPExportProcess>()>;
    using TLazyValidator = std::function<IPtr<IELPDocumentValidator>()>;
    TELPWorkbookViewModel(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId, TLazyExport AProcessExport,
                          TLazyValidator AProcessValidator, const TDocumentWorkbookServices& AServices);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    // Both bases declare the counting methods. One final overrider that forwards to the workbook
    // base keeps a reference taken through either side on the same count; the same three overrides
    // recur for this reason in the other classes here that join a view-model base with an
    // interface.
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
    // A reference into the view-model: copy the array if it must outlast the next Validate or the
    // view-model itself.
    const TDocumentValidationResultsArray& ValidationResults() const { return FValidationResults; }

private:
    // Each getter stays beside the process it makes, so the process can be fetched at the first
    // export or validation and then reused.
    TLazyExport FExportToELPGetter;
    TLazyValidator FValidatorGetter;
    IPtr<IELPExportProcess> FExportToELPProcess;
    IPtr<IELPDocumentValidator> FValidatorProcess;
    // A null FValidatorProcess cannot tell "not asked yet" from "asked, and there is none"; this
    // flag can.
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
    // Counted, so the view-model lives at least as long as print data still waiting to be written.
    // The view-model has no field for its print data, which keeps this from becoming a cycle.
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
    // Stays abstract, since the interface's Produce is not implemented here. A note kind makes its
    // own note there and can hand it to LoadDefaultData while it is still the only holder.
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
    // Also the variable part of the default-data file name: an id of "ABC" means
    // DefaultData_ABC.sht. Changing a note kind's id therefore cuts it off from defaults already
    // saved.
    QString FDocumentId;
    // May be null; LoadDefaultData then leaves the note as it was made.
    IPtr<IQDDocumentDefaultDataFileNames> FFileNames;
};

// A new consignor gets the behalf-of party of the options, for a
// forwarder's login (edCLT) only.
class TELPConsignorDefaultSetProcess : public TInterfacedObject, public virtual IELPConsignorSetDefault {
    HB_CLASS(TELPConsignorDefaultSetProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPConsignorDefaultSetProcess(const IPtr<IELPSystemConnectionOptions>& AOptions) : FOptions(AOptions) {}
    // Returns nothing: the defaults go straight into the consignor passed in, which stays the
    // caller's.
    void Execute(TELPConsignor* AConsignor) override;

private:
    IPtr<IELPSystemConnectionOptions> FOptions;
};

// ---------------------------------------------------------------- seals and weight data

#include "documents/edit/uDocumentEdit.Intf.h"
#include "framework/ui/HbDialogs.h"

inline const QString SELPSealsNumberPatternError = QStringLiteral("Nie można wykonać numerowania plomb dla wzorca: %s");
// The arguments go in this order: the seal number, then the wagon that already carries it. Both
// are %s, so swapping them would still format and only read wrong.
inline const QString SELPSealsDuplicateQuestion =
    QStringLiteral("Plomba numer: %s jest już przypisana do wagonu: %s\r\nWykonać przypisanie plomb?");

// The wagons the seal dialogs chose: all of them for kind 2, else those at
// the indexes in array order. Base of both seal processes.
class TELPWagonsSealsProcess : public TInterfacedObject {
    // Brings no interface of its own. The generating and the clearing process each add theirs and
    // share only the choice of wagons, so both treat the same dialog selection alike.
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
    // The const reference is to the pointer, not to the parameters: the process cannot redirect
    // the caller's pointer, while the object behind it stays writable.
    void Execute(TWagonsSealsGenerateParams* const& AParams) override;

private:
    // False when the user refused a duplicate.
    bool DuplicatesAccepted(const QList<TELPWagon*>& AWagons, const TWagonsSealsGenerateParams& AParams);
    // Makes the Yes/No question that DuplicatesAccepted puts to the user.
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
};

// The clearing counterpart of the generating process, with its wagons chosen by the same inherited
// rule. It is given no confirmation factory, so a question to the user belongs before the call.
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
    // Null when the writer was made with the constructor's default, so a derived writer has to
    // test it before use.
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
    // Plain pointer into the note. The edit view-model's destructor lets this section go before it
    // deletes the note; anyone holding the section longer must not use it after that.
    TObjectList<TELPAttachmentFile>* FDataList;
    IPtr<IQDSignal> FSignal;
};

// A note's statements with their data values; what a value shows may be
// rewritten per statement code.
class TELPStatementsEditVMBase : public TDocumentDataSetEditVM, public virtual IELPItemEditVM {
    // Keeps what the statement sections share without knowing the item class: both lists come as
    // TObjectListBase, so one base serves every statement class through the template below.
    // Display providers are kept per statement code, and the pick-list virtuals for data values
    // name none and do nothing until a note kind overrides them.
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
    // No pick-list for the data values; a note kind names one per statement.
    virtual QString DetailsDataNotepadId(int) { return QString(); }
    virtual void DetailsDataSet(int, int, TDataSet*) {}
    bool ItemDataEditable(TDataSet* AData) override;
    QString NotepadId() override { return FNotepadId; }
    TObjectListBase* StatementsList() const { return FStatementList; }
    // The note kinds add a provider per statement code.
    void DataGetTextAdd(const QString& AStatement, const IPtr<IELPStatementDataDisplayText>& AProvider)
    {
        // Inserting under a code that is already there replaces the earlier provider, so a note
        // kind can override a shared one by adding its own later. There is at most one provider
        // per code.
        FDataGetText.insert(AStatement, AProvider);
    }

protected:
    TObjectListBase* FStatementList;
    TObjectListBase* FDetailsList;
    QMap<QString, IPtr<IELPStatementDataDisplayText>> FDataGetText;
    QString FNotepadId;
};

// T is not used in the body. It only gives each statement class a section type of its own over the
// shared base, whose constructors are inherited unchanged.
template <class T>
class TELPStatementsEditVM : public TELPStatementsEditVMBase {
public:
    using TELPStatementsEditVMBase::TELPStatementsEditVMBase;
};

class TELPForeignStatementsEditVM : public TELPStatementsEditVM<TELPStatementForeign>,
                                    public virtual IELPForeignStatementsEditVM {
    // Names the non-template base as parent, because the template in between carries no HB_CLASS
    // of its own.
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
    // The id given to the constructor as ANotepadId is the RID pick-list's; the NHM values have no
    // id here.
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
    // The wagon counterpart of the UTI commodity delegate further down. CreateDataSetCommodity
    // chains it before the data set's post, so it runs when the row is about to be stored, not
    // when it is opened.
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
    // The two lists are paired by position: entry i here is the field filled from entry i of
    // FFieldNamesSource. That is why the constructor refuses lists of different lengths.
    QStringList FFieldNamesData;
    QStringList FFieldNamesSource;
};

// "wszystkich detali" for all four kinds, else the members' names joined by ", ".
void WagonDetailKindsText(TELPWagonDetailKinds AKinds, QString& AText);

// ---------------------------------------------------------------- UTI units

inline const QString SELPUTINumbersDuplicated = QStringLiteral("Znaleziono powtórzone numery jednostek UTI:\r\n%s");
// For a repeat inside the wagon being checked, where only the position has to be named.
inline const QString SELPUTIDuplicateSameWagon = QStringLiteral("w pozycji: %d");
// The arguments are the wagon's position, its number in brackets, then the UTI's position. The
// text below is the same without the bracketed number, for a wagon that has none.
inline const QString SELPUTIDuplicateWagon = QStringLiteral("dla wagonu nr: %d (%s) w pozycji: %d");
inline const QString SELPUTIDuplicateNoWagon = QStringLiteral("dla wagonu nr: %d w pozycji: %d");
// Four letters and seven digits, 11 characters in all, such as ABCD1234567. UTINumberMaxLength
// answers the same 11, so a change to this pattern has to be made there too.
inline const QString SELPUTINumberMask = QStringLiteral("[A-Za-z]{4}\\d{7}");

// The common part of the view-model behind a wagon's UTI grid; the note
// kinds add the copy of default data.
class TELPWagonUTIEditVM : public TInterfacedObject {
    // Does not implement IELPWagonUTIEditVM itself. The template TELPWagonUTIEditVMOf adds the
    // interface and the one method that needs the note kind's UTI class, which leaves the rest
    // outside any template.
    HB_CLASS(TELPWagonUTIEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPWagonUTIEditVM(const IPtr<IHbELPUTICodesUtils>& AUTICodesUtils, const IPtr<IELPWagonsEditVM>& AWagonVM);
    // The two lookup data sets are plain pointers owned by this object, so the default destructor
    // would not be enough to free them.
    ~TELPWagonUTIEditVM() override;

    // Made on first use by their named factories, owned here; opened on every call.
    TDataSet* UTIKinds();
    TDataSet* UTILengthCodes();
    void UTILengthCodesKindSet(int AKind);
    void UTILengthCodesKindClear();
    // The caller has AData in edit state.
    void UTIKindSetDefaultValues(int AKind, TDataSet* AData, QString& AFocusFieldName);
    QString UTINumberMask(int AKind) const;
    // The kind is ignored: the length is that of SELPUTINumberMask, 4 letters plus 7 digits.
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
    // A counted reference up to the wagons view-model, which in turn keeps this object in
    // FEditVMUTI. The two hold each other until the wagons view-model's CleanUpReferences drops
    // its side.
    IPtr<IELPWagonsEditVM> FWagonVM;

private:
    QList<IPtr<IELPDetailUTI>> UTIs(int AWagonIdx);
    // Takes the field by reference so that the first call can fill it; later calls find the data
    // set already made and only have it opened.
    TDataSet* Opened(TDataSet*& AField, const char* AFactory);
    // Null until UTIKinds or UTILengthCodes is first asked, so a note whose UTI grid is never
    // opened creates neither lookup.
    TDataSet* FDataSetKinds = nullptr;
    TDataSet* FDataSetLengths = nullptr;
};

// ---------------------------------------------------------------- generic note view-models
//
// Written once over the note class T (TELPCountryData, TELPCIMData): T has
// the flat lists WagonsList, WagonsCommodityList, WagonsCommodityPackagesList,
// WagonsSealsList, WagonsTechnicalProtectionList, WagonsUTIList,
// WagonsUTICommodityList, WagonsUTISealList and AttachmentsFilesList, and
// its wagons have CommodityDetails, UTIDetails, SealsDetails and
// TechnicalProtectionDetails with the array setters that copy.
//
// Ownership: the edit view-model owns the edited note and holds its section
// view-models; they hold the note by plain pointer and must not be used
// after the edit view-model is gone (CleanUpReferences lets the wagons
// view-model go first).

#include "documents/contract/uQDSignalIntf.h"
#include "framework/HbNumUtils.h"
#include "platform/db/ObjectDataSet.h"
#include "framework/HbProcesses.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <memory>
#include <type_traits>

// The arguments are the wagon's formatted number and the list of the other positions, counted from
// 1.
inline const QString SELPWagonNumberDuplicated = QStringLiteral("Numer wagonu: %s jest już wpisany dla pozycji: %s");
// Takes three arguments: the UTI addition or an empty text, the excess in kilograms, and the
// percentage. The closing %% prints a single percent sign and takes no argument.
inline const QString SELPWagonMassNettoLimit =
    QStringLiteral("Masa netto nadawcy%s przekracza granicę obciążenia o: %s kg (%s%%)");
// The leading blank is needed: the text is set directly after "nadawcy" in the message above,
// which has no blank there so that it also reads well without the addition.
inline const QString SELPWagonMassNettoLimitUTI = QStringLiteral(" i jednostek UTI");
inline const QString SELPWagonUTINumberDuplicated = QStringLiteral(
    "Dla wagonu znaleziono %s jednostek UTI.\r\nRozwiń dane wagonu aby sprawdzić szczegóły.");
// The arguments are the kinds' text, the source wagon's position counted from 1, its number, and
// the counted phrase for the wagons that would lose details.
inline const QString SELPWagonDetailsCopyConfirm = QStringLiteral(
    "Wykonujesz kopiowanie danych %s wagonu nr: %d (%s) do kolejnych wagonów dokumentu.\r\n"
    "Dla %s znaleziono wpisane wcześniej detale, które zostaną usunięte.\r\n\r\nKontynuować operację?");

// An interface resolved on the first Value() and kept (none: null).
template <class I>
class TELPLazyIntf {
public:
    using TResolve = std::function<IPtr<I>()>;
    TELPLazyIntf() = default;
    // Not explicit on purpose of use: a getter or lambda can be passed wherever a lazy interface
    // is expected, as the edit view-model does with its copy-down getter.
    TELPLazyIntf(TResolve AResolve) : FResolve(std::move(AResolve)) {}
    IPtr<I> Value()
    {
        // Only a found interface is kept. When the resolver answers null, the next Value() asks it
        // again, so a service registered later is still picked up. Each copy of this object
        // resolves and keeps for itself.
        if (!FValue && FResolve)
            FValue = FResolve();
        return FValue;
    }
    const TResolve& Resolver() const { return FResolve; }
    // Forgets the interface but not the resolver, so the next Value() resolves anew.
    void Reset() { FValue = nullptr; }

private:
    TResolve FResolve;
    IPtr<I> FValue;
};

// Before post of a UTI's commodity row being inserted: the row takes the
// UTI's declared mass unless the UTI already has commodities and a mass of
// its own. TUTI is the note kind's UTI class.
template <class TUTI>
class TELPWagonUTICommodityMassNettoDataSetEventOf : public THbDataSetNotifyDelegate {
public:
    void Execute(TDataSet* ADataSet) override
    {
        // Only a row being inserted gets a default. Posting an edit of an existing row leaves its
        // mass alone, even when the user has emptied it.
        if (!ADataSet || ADataSet->State() != dsInsert)
            return;
        // MasterId carries the id of the UTI the row belongs to; FindById turns it back into the
        // object. If the field is missing, the id finds nothing or the object is of another class,
        // the row is posted untouched.
        TField* master = ADataSet->FindField(QStringLiteral("MasterId"));
        auto* uti = master ? dynamic_cast<TUTI*>(TStructPointerIdData::FindById(uintptr_t(master->Value().ToInt64())))
                           : nullptr;
        if (!uti)
            return;
        // Both conditions are needed to skip. A UTI with a declared mass of 12000 and no commodity
        // yet gives its first row 12000; with one row stored and 12000 declared, a second row gets
        // nothing, since the same mass would otherwise be counted twice.
        if (uti->CommodityDetails()->Count() > 0 && uti->MassDeclaredByConsignorValue() > 0)
            return;
        // A mass the user has typed is not null and stays as typed.
        TField* mass = ADataSet->FindField(QStringLiteral("MassDeclareByConsignor"));
        if (mass && mass->IsNull())
            mass->SetAsInteger(uti->MassDeclaredByConsignorValue());
    }
};

// Chains a handler after the data set's current one.
inline void ELPDataSetChain(TDataSetNotifyEvent& AEvent, std::function<void(TDataSet*)> AHandler)
{
    // The current handler is copied before the event is overwritten. Calling AEvent from inside
    // the new handler would make it call itself.
    TDataSetNotifyEvent old = AEvent;
    AEvent = [old, AHandler](TDataSet* ds) {
        // Older handlers run first, so a handler added later sees what they have set. If an older
        // one throws, the later ones do not run.
        if (old)
            old(ds);
        AHandler(ds);
    };
}
// The delegate runs before every post of the data set (and lives with it).
inline void ELPDataSetBeforePost(TDataSet* ADataSet, std::shared_ptr<THbDataSetNotifyDelegate> ADelegate)
{
    // The lambda's copy of the shared pointer keeps the delegate alive. It must be shared and not
    // unique, because the event is a function object that gets copied, here and again whenever
    // another handler is chained.
    ELPDataSetChain(ADataSet->BeforePost, [ADelegate](TDataSet* ds) { ADelegate->Execute(ds); });
}
// A new row starts with AValue in the field.
inline void ELPDataSetFieldDefault(TDataSet* ADataSet, const QString& AFieldName, int AValue)
{
    ELPDataSetChain(ADataSet->OnNewRecord, [AFieldName, AValue](TDataSet* ds) {
        // A data set without this field is passed over silently, so the default can be attached
        // before its fields are known.
        if (TField* f = ds->FindField(AFieldName))
            f->SetAsInteger(AValue);
    });
}

// The UTI view-model with the interface and the copy of the nearest UTI's
// defaults; TUTI is the note kind's UTI class.
template <class TUTI>
class TELPWagonUTIEditVMOf : public TELPWagonUTIEditVM, public virtual IELPWagonUTIEditVM {
public:
    using TELPWagonUTIEditVM::TELPWagonUTIEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TELPWagonUTIEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TELPWagonUTIEditVM::_AddRef(); }
    int32_t _Release() override { return TELPWagonUTIEditVM::_Release(); }

    // These overrides only forward. The base has methods of the same names but does not derive
    // from the interface, and several differ from it in being const, so they would not implement
    // it by themselves.
    TDataSet* UTIKinds() override { return TELPWagonUTIEditVM::UTIKinds(); }
    TDataSet* UTILengthCodes() override { return TELPWagonUTIEditVM::UTILengthCodes(); }
    void UTILengthCodesKindSet(int AKind) override { TELPWagonUTIEditVM::UTILengthCodesKindSet(AKind); }
    void UTILengthCodesKindClear() override { TELPWagonUTIEditVM::UTILengthCodesKindClear(); }
    void UTIKindSetDefaultValues(int AKind, TDataSet* AData, QString& AFocusFieldName) override
    {
        TELPWagonUTIEditVM::UTIKindSetDefaultValues(AKind, AData, AFocusFieldName);
    }
    QString UTINumberMask(int AKind) override { return TELPWagonUTIEditVM::UTINumberMask(AKind); }
    int UTINumberMaxLength(int AKind) override { return TELPWagonUTIEditVM::UTINumberMaxLength(AKind); }
    bool NumberCorrect(int AKind, const QString& ANumber) override { return TELPWagonUTIEditVM::NumberCorrect(AKind, ANumber); }
    TValidationStatus UTINumberDuplicated(int AWagonIdx, int AUTIIdx, QString& AErrorMessage) override
    {
        return TELPWagonUTIEditVM::UTINumberDuplicated(AWagonIdx, AUTIIdx, AErrorMessage);
    }
    bool CommodityMass(int AWagonIdx, int AUTIIdx, int& AMass) override
    {
        return TELPWagonUTIEditVM::CommodityMass(AWagonIdx, AUTIIdx, AMass);
    }
    bool CommodityNHMName(int AWagonIdx, int AUTIIdx, QString& AValue) override
    {
        return TELPWagonUTIEditVM::CommodityNHMName(AWagonIdx, AUTIIdx, AValue);
    }
    bool CommodityNHMNum(int AWagonIdx, int AUTIIdx, QString& AValue) override
    {
        return TELPWagonUTIEditVM::CommodityNHMNum(AWagonIdx, AUTIIdx, AValue);
    }
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override { TELPWagonUTIEditVM::ItemCodeSet(AData, ASource); }
    bool ItemDataEditable(TDataSet* AData) override { return TELPWagonUTIEditVM::ItemDataEditable(AData); }

    // Starts a new UTI row from the nearest existing UTI: the wagon's own last one, else one from
    // a neighbouring wagon. Kind, length code, code and mass are copied; the number is not, as it
    // identifies a single unit. AData has to be ready for editing, because the fields are written
    // directly.
    bool CopyDefaultDataFrom(int AWagonIdx, TDataSet* AData, QString& AFocusFieldName) override
    {
        AFocusFieldName.clear();
        IPtr<IELPDetailUTI> found;
        if (!AData || !FindUTINearest(AWagonIdx, found) || !found)
            return false;
        // The nearest UTI comes as an interface. The getters used below belong to the note kind's
        // class, so a unit of another class counts as nothing found.
        auto* uti = dynamic_cast<TUTI*>(found.get());
        if (!uti)
            return false;
        AData->FieldByName(QStringLiteral("Kind"))->SetAsInteger(uti->Kind());
        AData->FieldByName(QStringLiteral("CodeLength"))->SetAsString(uti->CodeLength());
        AData->FieldByName(QStringLiteral("Code"))->SetAsString(uti->Code());
        AData->FieldByName(QStringLiteral("Mass"))->SetAsInteger(uti->Mass());
        // The one value left for the user to type. On a false return the name stays empty, so the
        // caller has no field to move to.
        AFocusFieldName = QStringLiteral("Number");
        return true;
    }
};

// The wagons section of a note of class T.
template <class T>
class TELPWagonsEditVM : public TDocumentDataSetEditVM, public virtual IELPWagonsEditVM {
public:
    using TWagon = std::remove_pointer_t<decltype(std::declval<T&>().WagonsList().Items(0))>;
    using TLazySealsGenerate = TELPLazyIntf<IDocumentWagonsSealsGenerateProcess>;
    using TLazySealsGenerateExecute = TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess>;
    using TLazySealsClear = TELPLazyIntf<IDocumentWagonsSealsClearProcess>;
    using TLazySealsClearExecute = TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess>;

    // AData is the note (not owned; it must outlive the view-model or its
    // CleanUpReferences).
    TELPWagonsEditVM(T* AData, const IPtr<IHbBooleanResultViewFactory>& AResultViewFactory,
                     TLazySealsClearExecute AWagonSealsClearExecuteProcess, TLazySealsClear AWagonSealsClearProcess,
                     TLazySealsGenerateExecute AWagonSealsGenerateExecuteProcess,
                     TLazySealsGenerate AWagonSealsGenerateProcess,
                     const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                     TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                     const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                     const IPtr<IDocumentEditCurrentSection>& ACurrentSection)
        : TDocumentDataSetEditVM(&AData->WagonsList(), ACurrentSection, ADataSectionFactory,
                                 std::move(ACopyItemsDownProcess), QStringLiteral("Wagons")),
          FData(AData),
          FLetterChangeObservable(std::make_unique<THbAsceticProcessObservable>()),
          FResultViewFactory(AResultViewFactory),
          FWagonMassCorrector(AWagonMassCorrector),
          FWagonSealsClearProcess(std::move(AWagonSealsClearProcess)),
          FWagonSealsClearExecuteProcess(std::move(AWagonSealsClearExecuteProcess)),
          FWagonSealsGenerateProcess(std::move(AWagonSealsGenerateProcess)),
          FWagonSealsGenerateExecuteProcess(std::move(AWagonSealsGenerateExecuteProcess))
    {
        // The listener captures the observable and not the view-model. The pointer stays good
        // while it can be called: the observable is a member, and the destructor detaches the
        // listener before any member is destroyed.
        THbAsceticProcessObservable* observable = FLetterChangeObservable.get();
        FDataChangeNotified = IPtr<IHbChangedNotified>(new THbChangedNotifiedProc(
            [observable](TObject*, const THbNameSet& names) {
                // Other changes to the note pass by silently. The shipment type decides what
                // LetterUTI answers, so those who show UTI state have to be told when it changes.
                if (names.contains(QStringLiteral("ShipmentInfo.ShipmentType")))
                    observable->Notify();
            }));
        // The notifier is given a plain pointer; FDataChangeNotified is the reference this class
        // keeps on the listener. It must therefore be detached before that reference goes.
        FData->Notifier()->Attach(FDataChangeNotified.get());
    }
    // Does nothing more when CleanUpReferences has already run, because the note pointer is null
    // by then.
    ~TELPWagonsEditVM() override { DetachNote(); }

    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }

    // Null once CleanUpReferences has run.
    T* Data() const { return FData; }
    const IPtr<IHbBooleanResultViewFactory>& ResultViewFactory() const { return FResultViewFactory; }
    void SetResultViewFactory(const IPtr<IHbBooleanResultViewFactory>& AValue) { FResultViewFactory = AValue; }
    // The change listener on the note (tests send it changes).
    const IPtr<IHbChangedNotified>& DataChangeNotified() const { return FDataChangeNotified; }

    // ------------------------------------------------------------ data sets

    TDataSet* CreateDataSet(TComponent* AOwner) override
    {
        // The data set works directly on the note's wagon list and does not copy it. This and the
        // other creators read the note without testing it, so call them only before
        // CleanUpReferences.
        TDataSet* ds = CreateObjectDataSet(AOwner, &FData->WagonsList(), false);
        ds->SetName(QStringLiteral("Wagony"));
        // Captured as a plain local so that the handler does not depend on this view-model. It
        // does depend on the note, so the data set must not add wagons after the note is gone.
        T* note = FData;
        if (auto* objects = dynamic_cast<TObjectDataSet*>(ds))
            objects->OnObjectAssign = [note](TObjectDataSet*, TObject* item) {
                auto* wagon = dynamic_cast<TWagon*>(item);
                // An order number already present is kept, so only wagons that come with 0 are
                // numbered here.
                if (!wagon || wagon->OrderId() != 0 || !note)
                    return;
                auto& wagons = note->WagonsList();
                // Continues from the last wagon in list order: after a last wagon with 7 the new
                // one gets 8, and in an empty list it gets 1.
                wagon->SetOrderId(wagons.Count() == 0 ? 1 : wagons.Last()->OrderId() + 1);
            };
        return ds;
    }
    TDataSet* CreateDataSetCommodity(TComponent* AOwner) override
    {
        TDataSet* ds = CreateObjectDataSet(AOwner, &FData->WagonsCommodityList(), true);
        // Gives a new commodity row its wagon's declared mass just before it is posted. A fresh
        // delegate is made for each data set and lives in that data set's event.
        ELPDataSetBeforePost(ds, std::make_shared<TELPWagonCommodityMassNettoDataSetEvent>());
        return ds;
    }
    TDataSet* CreateDataSetCommodityPackages(TComponent* AOwner) override
    {
        return CreateObjectDataSet(AOwner, &FData->WagonsCommodityPackagesList(), true);
    }
    TDataSet* CreateDataSetSeals(TComponent* AOwner) override
    {
        TDataSet* ds = CreateObjectDataSet(AOwner, &FData->WagonsSealsList(), true);
        // A seal row counts by its amount in the seal sums, so a new row starts as one seal; left
        // without an amount it would have to be filled in before it counted.
        ELPDataSetFieldDefault(ds, QStringLiteral("Amount"), 1);
        return ds;
    }
    TDataSet* CreateDataSetTechnicalProtection(TComponent* AOwner) override
    {
        return CreateObjectDataSet(AOwner, &FData->WagonsTechnicalProtectionList(), true);
    }
    TDataSet* CreateDateSetUTI(TComponent* AOwner) override
    {
        return CreateObjectDataSet(AOwner, &FData->WagonsUTIList(), true);
    }
    TDataSet* CreateDataSetUTICommodities(TComponent* AOwner) override
    {
        using TUTI = std::remove_pointer_t<decltype(std::declval<T&>().WagonsUTIList().Items(0))>;
        // The UTI class is read off the note's own UTI list, which lets the mass delegate be made
        // for the right note kind without another template parameter.
        TDataSet* ds = CreateObjectDataSet(AOwner, &FData->WagonsUTICommodityList(), true);
        ELPDataSetBeforePost(ds, std::make_shared<TELPWagonUTICommodityMassNettoDataSetEventOf<TUTI>>());
        return ds;
    }
    TDataSet* CreateDataSetUTISeals(TComponent* AOwner) override
    {
        TDataSet* ds = CreateObjectDataSet(AOwner, &FData->WagonsUTISealList(), true);
        ELPDataSetFieldDefault(ds, QStringLiteral("Amount"), 1);
        return ds;
    }

    // ------------------------------------------------------------ wagons and counts

    int WagonCount() override { return FData ? FData->WagonsList().Count() : 0; }
    // The interfaces ask for the count under two names; both must give the same answer, so one
    // calls the other.
    int WagonsCount() override { return WagonCount(); }
    // AWagon is set in either case, to null when the index is outside the list or the note is
    // detached.
    bool WagonData(int AIndex, TELPWagon*& AWagon) override
    {
        AWagon = WagonAt(AIndex);
        return AWagon != nullptr;
    }
    TELPWagon* Wagon(int AIndex) override { return WagonAt(AIndex); }
    // The one place that checks a wagon index. The per-wagon methods go through it, so after
    // detaching, or for an index of -1, they fall back to 0, an empty text or false instead of
    // reaching into the list.
    TWagon* WagonAt(int AIndex) const
    {
        return FData && AIndex >= 0 && AIndex < FData->WagonsList().Count() ? FData->WagonsList()[AIndex] : nullptr;
    }
    // The note's own commodity, not that of a wagon; it stays owned by the note.
    TELPCommodity* CommodityDefault() override { return FData ? FData->Commodity() : nullptr; }

    int WagonDetailsCommodityCount(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? w->CommodityDetails()->Count() : 0;
    }
    // Reads the wagon's own declared mass and does not add up the commodity rows here.
    int WagonDetailsCommodityMass(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? w->MassDeclareByConsignor() : 0;
    }
    QString WagonDetailsCommodityNHMName(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? w->CommodityNHMName() : QString();
    }
    QString WagonDetailsCommodityNHMNumber(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? w->CommodityNHM() : QString();
    }
    int WagonDetailsCommodityPackagesCount(int AWagonIndex, int ACommodityIndex) override
    {
        TWagon* w = WagonAt(AWagonIndex);
        if (!w)
            return 0;
        // Fetched as a list of the wagon's commodities, because ACommodityIndex counts within this
        // wagon and not in the note's flat commodity list.
        const auto commodities = w->CommodityDetails()->EnumList();
        return ACommodityIndex >= 0 && ACommodityIndex < commodities.size() ? commodities[ACommodityIndex]->PackagesCount()
                                                                             : 0;
    }
    // A wagon not marked for UTI answers 0 even if UTI rows are still stored under it, so clearing
    // the mark hides the units without deleting them.
    int WagonDetailsUTICount(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w && w->UTIValue() != 0 ? w->UTIDetails()->Count() : 0;
    }
    int WagonDetailsUTICountCommodities(int AWagonIdx, int AUTIIdx) override
    {
        auto* u = UTIAt(AWagonIdx, AUTIIdx);
        return u ? u->CommodityDetails()->Count() : 0;
    }
    // Adds up amounts, not rows: two rows with amounts 1 and 3 count as 4 seals. The technical
    // protection and UTI seal counts work in the same way.
    int WagonDetailsSealsCount(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? AmountSum(w->SealsDetails()->EnumList()) : 0;
    }
    int WagonDetailsTechnicalProtectionCount(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? AmountSum(w->TechnicalProtectionDetails()->EnumList()) : 0;
    }
    int WagonDetailsUTICountSeals(int AWagonIdx, int AUTIIdx) override
    {
        auto* u = UTIAt(AWagonIdx, AUTIIdx);
        return u ? AmountSum(u->Seals()) : 0;
    }
    // Goes over the note's flat list, so one pass covers all wagons. Seals on UTI units are kept
    // in a list of their own and are not included.
    int WagonDetailsSealsSum() override { return FData ? AmountSum(FData->WagonsSealsList()) : 0; }
    int WagonDetailsTechnicalProtectionSum() override
    {
        return FData ? AmountSum(FData->WagonsTechnicalProtectionList()) : 0;
    }
    Currency WagonDetailsTechnicalProtectionMass(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w ? MassSum(w->TechnicalProtectionDetails()->EnumList()) : Currency();
    }
    Currency WagonDetailsTechnicalProtectionMassSum() override
    {
        return FData ? MassSum(FData->WagonsTechnicalProtectionList()) : Currency();
    }
    // Adds the wagons' own declared masses, so the result does not depend on whether details have
    // been entered. WagonAt needs no null test here, as i stays below WagonCount.
    int WagonMassNettoSum() override
    {
        int sum = 0;
        for (int i = 0; i < WagonCount(); ++i)
            sum += WagonAt(i)->MassDeclareByConsignor();
        return sum;
    }
    // True for each non-zero UTI value. UTINumbersDuplicated is stricter: there a value of 2
    // counts only when the whole note is a UTI shipment.
    bool WagonUTI(int AIndex) override
    {
        TWagon* w = WagonAt(AIndex);
        return w && w->UTIValue() != 0;
    }
    int WagonUTICount() override
    {
        int n = 0;
        for (int i = 0; i < WagonCount(); ++i)
            n += WagonUTI(i) ? 1 : 0;
        return n;
    }
    bool LetterUTI() override { return FData && FData->ShipmentInfo()->ShipmentType() == stUTI; }
    // The observable belongs to the view-model, so an observer has to sign off or be gone before
    // the view-model is.
    THbAsceticProcessObservable& LetterChangeObservable() override { return *FLetterChangeObservable; }

    // ------------------------------------------------------------ editability

    bool WagonMassNettoEditable(int AWagonIdx, bool ATrueIfNotFound) override
    {
        // The caller decides what a missing wagon means, for instance true for a row that is still
        // being inserted and has no wagon yet.
        TWagon* w = WagonAt(AWagonIdx);
        if (!w)
            return ATrueIfNotFound;
        // The wagon's mass may be typed only while there are no detail rows below it to carry
        // masses. For a wagon whose goods are in UTI units those rows are the units, otherwise its
        // commodities.
        if (w->UTICommodity())
            return w->UTIDetails()->Count() == 0;
        return w->CommodityDetails()->Count() == 0;
    }
    bool WagonDetailsUTIMassNettoEditable(int AWagonIdx, int AUTIIdx, bool ATrueIfNotFound) override
    {
        auto* u = UTIAt(AWagonIdx, AUTIIdx);
        // The same rule one level down: a UTI's mass can be typed until the unit has commodity
        // rows.
        return u ? u->CommodityDetails()->Count() == 0 : ATrueIfNotFound;
    }

    // ------------------------------------------------------------ corrections and checks

    bool GetWagonMassCorrect() override { return FWagonMassCorrect; }
    // Switches both mass corrections on or off together; they start switched on.
    void SetWagonMassCorrect(bool AValue) override { FWagonMassCorrect = AValue; }
    // AValue goes in as typed and comes back corrected. The result says whether it was changed, so
    // false covers a value that was fine, a switched-off correction and a missing corrector alike.
    bool WagonMassNettoCorrect(int& AValue) override
    {
        if (!FWagonMassCorrect || !FWagonMassCorrector)
            return false;
        bool changed = false;
        AValue = FWagonMassCorrector->KorygujNetto(AValue, changed);
        return changed;
    }
    bool WagonMassTaraCorrect(int& AValue) override
    {
        if (!FWagonMassCorrect || !FWagonMassCorrector)
            return false;
        // Set beforehand, so the answer is defined even if the corrector leaves the flag alone.
        bool changed = false;
        AValue = FWagonMassCorrector->KorygujTare(AValue, changed);
        return changed;
    }
    bool WagonNumberCorrect(const QString& AText) override
    {
        // Only the digits count, so blanks and dashes in a formatted number do not matter.
        int digits = 0;
        for (QChar c : AText)
            if (c >= u'0' && c <= u'9')
                ++digits;
        // A number with fewer than 12 digits is taken as unfinished and passes, which keeps the
        // check quiet during typing: 8 digits answer true unexamined. From 12 digits on the check
        // digit decides.
        return digits < 12 || CyfraPoprawna(AText);
    }
    bool WagonNumberDuplicated(int AIndex, QList<int>& AIdxArray) override
    {
        // Emptied first, so a caller that reuses its list never sees positions from an earlier
        // check, also when the wagon does not exist.
        AIdxArray.clear();
        TWagon* w = WagonAt(AIndex);
        if (!w)
            return false;
        // Compares each wagon with the one asked about and leaves that one out, so AIdxArray holds
        // only the others, counted from 0 and in list order.
        for (int i = 0; i < WagonCount(); ++i)
            if (i != AIndex && WagonAt(i)->Number() == w->Number())
                AIdxArray.append(i);
        return !AIdxArray.isEmpty();
    }
    TValidationStatus WagonNumberStatus(int AWagonIdx, QString& AErrorText) override
    {
        AErrorText.clear();
        QList<int> others;
        if (!WagonNumberDuplicated(AWagonIdx, others))
            return vsOk;
        QStringList positions;
        // Indexes count from 0, positions shown to the user from 1: others at 0 and 4 are shown as
        // "1,5".
        for (int i : others)
            positions << QString::number(i + 1);
        AErrorText = Format(SELPWagonNumberDuplicated, {Variant(WagonAt(AWagonIdx)->NumberFormatted()),
                                                        Variant(positions.join(u','))});
        return vsError;
    }
    // Compares the net mass plus the UTI units' own tare with the load limit. ALimitValue is in
    // tonnes and all else in kilograms. An excess of up to 2 percent is a warning, above that an
    // error.
    TValidationStatus WagonMassNettoLimit(int AWagonIdx, QString& AErrorText, int ANettoValue,
                                          double ALimitValue) override
    {
        AErrorText.clear();
        TWagon* w = WagonAt(AWagonIdx);
        if (!w)
            return vsOk;
        // A zero means "use the wagon's stored mass". A caller checking a value before it is
        // posted passes that value instead.
        const int64_t netto = ANettoValue != 0 ? ANettoValue : w->MassDeclareByConsignor();
        int64_t limit = 0;
        if (ALimitValue != 0) {
            // Going through the currency type avoids binary fractions: 60.5 t is held as 605000,
            // and 605000 * 1000 / 10000 gives exactly 60500 kg. What remains below a kilogram is
            // cut off: 60.1234 t becomes 60123 kg.
            const Currency t = Currency::FromDouble(ALimitValue);  // four decimals
            limit = (t.Raw() * 1000) / Currency::Scale;
        } else {
            limit = w->MaxWeightKg();
        }
        const int64_t utiTare = w->UTITareMass();
        // With a limit of 60500, a net mass of 59000 and a UTI tare of 2200, the excess is 700 kg.
        const int64_t excess = netto + utiTare - limit;
        // A limit of 0 means none is known, so there is nothing to exceed. Leaving here also keeps
        // the percentage below from dividing by zero.
        if (limit <= 0 || excess <= 0)
            return vsOk;
        const double percent = double(excess) * 100.0 / double(limit);
        AErrorText = Format(SELPWagonMassNettoLimit,
                            {Variant(utiTare > 0 ? SELPWagonMassNettoLimitUTI : QString()),
                             Variant(FormatFloat(QStringLiteral(",0"), double(excess))),
                             Variant(FormatFloat(QStringLiteral(",0.00"), percent))});
        // For a limit of 60500 kg, 61000 kg is 500 over, about 0.83 percent, and gives a warning;
        // 62000 kg is 1500 over, about 2.48 percent, and gives an error. Exactly 2 percent is
        // still a warning.
        return percent > 2.0 ? vsError : vsWarning;
    }
    // Maps each repeated UTI number to the places where it occurs, as wagon and UTI index counted
    // from 0. Works in two passes: the first notes every unit and counts its number, the second
    // keeps the numbers counted more than once. An empty result means no repeats.
    QMultiMap<QString, std::pair<int32_t, int32_t>> UTINumbersDuplicated() override
    {
        QMultiMap<QString, std::pair<int32_t, int32_t>> result;
        const bool letterUTI = LetterUTI();
        QList<std::pair<QString, std::pair<int32_t, int32_t>>> collected;
        QHash<QString, int> counts;
        for (int w = 0; w < WagonCount(); ++w) {
            TWagon* wagon = WagonAt(w);
            const int uti = wagon->UTIValue();
            // Units under other wagons are left out although their rows may still exist. A value
            // of 1 always takes part, a value of 2 only when the shipment type is UTI.
            if (!(uti == 1 || (uti == 2 && letterUTI)))
                continue;
            const auto utis = wagon->UTIDetails()->EnumList();
            for (int u = 0; u < utis.size(); ++u) {
                collected.append({utis[u]->Number(), {w, u}});
                ++counts[utis[u]->Number()];
            }
        }
        // values(key) answers the latest first: insert backwards so they
        // come in wagon, then UTI order
        for (int i = int(collected.size()) - 1; i >= 0; --i) {
            // A number met at (0,0) and (2,1) is inserted as (2,1), then (0,0), so reading its
            // values gives (0,0) first. Units without a number are left out; otherwise all
            // unfilled rows would count as repeats of each other.
            const auto& c = collected[i];
            if (!c.first.isEmpty() && counts.value(c.first) > 1)
                result.insert(c.first, c.second);
        }
        return result;
    }
    TValidationStatus WagonUTINumberDuplicated(int AIndex, QString& AErrorText) override
    {
        AErrorText.clear();
        TWagon* w = WagonAt(AIndex);
        // Checked only for a UTI shipment; other notes answer vsOk even where a number is
        // repeated.
        if (!LetterUTI() || !w)
            return vsOk;
        const auto duplicated = UTINumbersDuplicated();
        if (duplicated.isEmpty())
            return vsOk;
        int n = 0;
        // Counts this wagon's units whose number is repeated anywhere in the note, so a unit whose
        // twin sits in another wagon counts too. Two units of this wagon with the same number
        // count as 2.
        for (auto* u : w->UTIDetails()->EnumList())
            if (duplicated.contains(u->Number()))
                ++n;
        if (n <= 0)
            return vsOk;
        // The three word forms serve the Polish plural; which one fits depends on n.
        AErrorText = Format(SELPWagonUTINumberDuplicated,
                            {Variant(FormatInt(n, QStringLiteral("powtórzony numer"), QStringLiteral("powtórzone numery"),
                                               QStringLiteral("powtórzonych numerów")))});
        return vsError;
    }

    // ------------------------------------------------------------ details copy

    int WagonDetailsContains(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) override
    {
        int n = 0;
        // AIdxTo is inclusive, and 0 means "to the last wagon". With 10 wagons, a source at 2 and
        // AIdxTo 0 cover 3 to 9, AIdxTo 5 covers 3 to 5, and AIdxTo 20 is cut to 9.
        // WagonDetailsCopyToNext computes the same range and has to stay in step, or the question
        // would count other wagons than the copy overwrites.
        const int last = AIdxTo == 0 ? WagonCount() - 1 : std::min(AIdxTo, WagonCount() - 1);
        // Starts behind the source wagon, whose own details are never at stake. A detached note
        // has a count of 0, so the loop does not run.
        for (int i = AIdxFrom + 1; i <= last; ++i)
            if (TWagon* w = WagonAt(i))
                if (HasDetailsOf(w, AKinds))
                    ++n;
        return n;
    }
    // Asks only when something would be lost. WagonDetailsCopyToNext does not ask on its own, so
    // callers go through here first with the same arguments.
    bool WagonDetailsCopyConfirm(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) override
    {
        const int n = WagonDetailsContains(AKinds, AIdxFrom, AIdxTo);
        if (n == 0)
            return true;
        // Without a way to ask, details would be deleted unconfirmed, so the answer is no.
        if (!FResultViewFactory)
            return false;
        QString kinds;
        WagonDetailKindsText(AKinds, kinds);
        TWagon* source = WagonAt(AIdxFrom);
        IPtr<IHbBooleanResultView> question = FResultViewFactory->ProduceFmt(
            SELPWagonDetailsCopyConfirm,
            {Variant(kinds), Variant(AIdxFrom + 1), Variant(source ? source->NumberFormatted() : QString()),
             Variant(FormatInt(n, QStringLiteral("wagonu"), QStringLiteral("wagonów"), QStringLiteral("wagonów")))},
            mtConfirmation);
        return question && question->Execute();
    }
    // Overwrites the chosen kinds of details in each wagon behind the source, up to AIdxTo. Kinds
    // that are not chosen stay as they are. A failure midway leaves the wagons already done with
    // their new details; there is no way back here.
    void WagonDetailsCopyToNext(TELPWagonDetailKinds AKinds, int AIdxFrom, int AIdxTo) override
    {
        TWagon* source = WagonAt(AIdxFrom);
        if (!source)
            return;
        const int last = AIdxTo == 0 ? WagonCount() - 1 : std::min(AIdxTo, WagonCount() - 1);
        // Nothing lies behind the source wagon, so the note is not put through an empty update.
        if (last < AIdxFrom + 1)
            return;
        // Holds the whole copy together as one update of the note. FData needs no test, since a
        // source wagon was found in it.
        FData->BeginUpdate();
        try {
            for (int i = AIdxFrom + 1; i <= last; ++i) {
                TWagon* target = WagonAt(i);
                // The source's array is handed over, and the target's setter makes copies of its
                // own, so the wagons share no detail objects afterwards. The other three kinds
                // rely on the same rule.
                if (AKinds.Contains(wdkCommodity))
                    target->SetCommodity(source->Commodity());
                if (AKinds.Contains(wdkUTI))
                    target->SetUTIs(source->UTIs());
                if (AKinds.Contains(wdkTechnicalProtection))
                    target->SetTechnicalProtection(source->TechnicalProtection());
                if (AKinds.Contains(wdkSeal))
                    target->SetSeals(source->Seals());
            }
        } catch (...) {
            // The update must be closed on failure as well; otherwise the note would stay in its
            // updating state after the exception has left.
            FData->EndUpdate();
            throw;
        }
        FData->EndUpdate();
    }

    // ------------------------------------------------------------ seals

    bool SealsGenerateData(const QList<int32_t>& ASelectedIdx) override
    {
        IPtr<IDocumentWagonsSealsGenerateProcess> process = FWagonSealsGenerateProcess.Value();
        // The first process gets the selection together with the execute process and hands the
        // work on to it. False covers a missing process, a detached note and a negative answer
        // from the process.
        return process && FData && process->Execute(ASelectedIdx, &FData->WagonsList(), FWagonSealsGenerateExecuteProcess.Value());
    }
    bool SealsClearData(const QList<int32_t>& ASelectedIdx) override
    {
        IPtr<IDocumentWagonsSealsClearProcess> process = FWagonSealsClearProcess.Value();
        return process && FData && process->Execute(ASelectedIdx, &FData->WagonsList(), FWagonSealsClearExecuteProcess.Value());
    }

    // ------------------------------------------------------------ UTI view-model and clean-up

    IPtr<IELPWagonUTIEditVM> WagonDetailsUTIVM() override
    {
        // Made on first demand and then kept. It cannot be made in the constructor:
        // CreateUTIEditVM belongs to the derived class, which does not exist yet at that point.
        if (!FEditVMUTI)
            FEditVMUTI = CreateUTIEditVM();
        return FEditVMUTI;
    }
    // To be called while the note still exists, before its owner deletes it. Dropping the UTI
    // view-model also opens the circle of references between the two, without which neither would
    // ever be freed. Afterwards the counts answer 0 and Wagon answers null.
    void CleanUpReferences() override
    {
        DetachNote();
        FEditVMUTI = nullptr;
    }

protected:
    // The note kind's UTI view-model (this view-model as its wagons one).
    virtual IPtr<IELPWagonUTIEditVM> CreateUTIEditVM() = 0;

    // The return type is deduced and must be the same in each return, which is why the nulls are
    // cast to the UTI class. The unit found stays owned by its wagon.
    auto* UTIAt(int AWagonIdx, int AUTIIdx) const
    {
        using TUTI = std::remove_pointer_t<decltype(std::declval<T&>().WagonsUTIList().Items(0))>;
        TWagon* w = WagonAt(AWagonIdx);
        if (!w)
            return static_cast<TUTI*>(nullptr);
        const auto utis = w->UTIDetails()->EnumList();
        return AUTIIdx >= 0 && AUTIIdx < utis.size() ? utis[AUTIIdx] : static_cast<TUTI*>(nullptr);
    }
    template <class L>
    static int AmountSum(const L& AList)
    {
        // Works for the detail lists and the plain arrays alike: a list only has to yield pointers
        // to items with an Amount. An empty list gives 0.
        int sum = 0;
        for (auto* item : AList)
            sum += item->Amount();
        return sum;
    }
    // Rounded to four decimals at each step, as a currency value.
    template <class L>
    static Currency MassSum(const L& AList)
    {
        Currency sum;
        // The rounding at each step shows for tiny masses: two items of 0.00004 are each rounded
        // away and give 0, while their sum rounded once would give 0.0001.
        for (auto* item : AList)
            sum = Currency::FromDouble(sum.ToDouble() + item->Mass());
        return sum;
    }
    // One chosen kind with at least one row is enough, so a wagon with both commodities and seals
    // still counts once in WagonDetailsContains.
    static bool HasDetailsOf(TWagon* AWagon, TELPWagonDetailKinds AKinds)
    {
        return (AKinds.Contains(wdkCommodity) && AWagon->CommodityDetails()->Count() > 0) ||
               (AKinds.Contains(wdkUTI) && AWagon->UTIDetails()->Count() > 0) ||
               (AKinds.Contains(wdkTechnicalProtection) && AWagon->TechnicalProtectionDetails()->Count() > 0) ||
               (AKinds.Contains(wdkSeal) && AWagon->SealsDetails()->Count() > 0);
    }

    // Not owned. Null after DetachNote, which is how methods that may be called late recognise a
    // detached view-model.
    T* FData;

private:
    void DetachNote()
    {
        // The notifier is part of the note, so detaching has to happen while the note is alive.
        // Setting the pointer to null afterwards makes a second call harmless; both
        // CleanUpReferences and the destructor come through here.
        if (FData && FDataChangeNotified)
            FData->Notifier()->Detach(FDataChangeNotified.get());
        FData = nullptr;
    }

    IPtr<IHbChangedNotified> FDataChangeNotified;
    std::unique_ptr<THbAsceticProcessObservable> FLetterChangeObservable;
    IPtr<IHbBooleanResultViewFactory> FResultViewFactory;
    bool FWagonMassCorrect = true;
    IPtr<IHbWagonMassCorrector> FWagonMassCorrector;
    TLazySealsClear FWagonSealsClearProcess;
    TLazySealsClearExecute FWagonSealsClearExecuteProcess;
    TLazySealsGenerate FWagonSealsGenerateProcess;
    TLazySealsGenerateExecute FWagonSealsGenerateExecuteProcess;
    // Holds the UTI view-model that refers back to this object; released by CleanUpReferences,
    // since this object's destructor cannot run while that reference exists.
    IPtr<IELPWagonUTIEditVM> FEditVMUTI;
};

// The stations of a note (TStations: Despatch and Destination stations).
template <class TStations, class I = IELPStationsEditVM<TStations>>
class TELPStationsEditViewModel : public TStructViewModel<TStations>, public virtual I {
public:
    TELPStationsEditViewModel(TStations* AData, const IPtr<IDocumentSectionEditVM>& ASection,
                              TELPLazyIntf<IWOTStationNameFinder> AWOTStationName)
        : TStructViewModel<TStations>(AData, ASection), FWOTStationName(std::move(AWOTStationName))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TStructViewModel<TStations>::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TStructViewModel<TStations>::_AddRef(); }
    int32_t _Release() override { return TStructViewModel<TStations>::_Release(); }
    // The data and section getters are declared by the interface and by the struct view-model. The
    // explicit calls into the base settle which one answers.
    TStations* GetData() override { return TStructViewModel<TStations>::GetData(); }
    IPtr<IDocumentSectionEditVM> Section() override { return TStructViewModel<TStations>::Section(); }

    IPtr<IWOTStationNameFinder> WOTStationName() { return FWOTStationName.Value(); }

    // An empty station code gives no filter text, and DispatchSidingListFiltered then answers
    // false, so the two always agree. The destination pair follows the same rule.
    QString DispatchSidingListFilter() override { return SidingListFilter(GetData()->Despatch()); }
    bool DispatchSidingListFiltered() override { return !GetData()->Despatch()->Code().isEmpty(); }
    void DispatchSidingSetValuesFromNotepad(TDataSet* ADataSet) override
    {
        SidingSetValuesFromNotepad(GetData()->Despatch(), ADataSet);
    }
    QString DestinationSidingListFilter() override { return SidingListFilter(GetData()->Destination()); }
    bool DestinationSidingListFiltered() override { return !GetData()->Destination()->Code().isEmpty(); }
    void DestinationSidingSetValuesFromNotepad(TDataSet* ADataSet) override
    {
        SidingSetValuesFromNotepad(GetData()->Destination(), ADataSet);
    }

protected:
    static QString SidingListFilter(TELPStation* AStation)
    {
        return AStation->Code().isEmpty()
                   ? QString()
                   : Format(QStringLiteral("%s='%s'"), {Variant(QStringLiteral("stationCode")), Variant(AStation->Code())});
    }
    void SidingSetValuesFromNotepad(TELPStation* AStation, TDataSet* ADataSet)
    {
        if (!ADataSet)
            return;
        AStation->SetAdministration(ADataSet->FieldByName(QStringLiteral("administrationCode"))->AsString());
        // Set before the lookup below, which searches by the code as the station now holds it.
        AStation->SetCode(ADataSet->FieldByName(QStringLiteral("stationCode"))->AsString());
        // a WOT list that cannot be read names no station: the siding's
        // values stay, and no other station's name
        QString name;
        // Covers resolving the finder as well as the search, since either can fail. The siding has
        // been chosen by then and its codes are set; only the name is given up.
        try {
            IPtr<IWOTStationNameFinder> finder = WOTStationName();
            // A failed search may have left something in the name, so it is emptied explicitly.
            if (!finder || !finder->FindNameByNumber(AStation->Code(), name))
                name.clear();
        } catch (const std::exception&) {
            name.clear();
        }
        // Set in every case, also when empty: the name of the station chosen before must not stay
        // beside the new code.
        AStation->SetName(name);
    }

private:
    TELPLazyIntf<IWOTStationNameFinder> FWOTStationName;
};

// The edited note of class T with the sections every note kind has.
template <class T>
class TELPDocumentEditViewModel : public TDocumentEditViewModel, public virtual IELPDocumentEditVM {
public:
    // A new note from the factory with the saved default data; a factory
    // that makes no T raises.
    TELPDocumentEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                              TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess,
                              const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, const IPtr<IQDSignal>& ASignal)
        : TDocumentEditViewModel(ADataFactory, ADataSectionFactory),
          FDocumentCopyItemsDownProcess(
              std::make_shared<TELPLazyIntf<IDocumentCopyItemsDownProcess>>(std::move(ADocumentCopyItemsDownProcess))),
          FSignal(ASignal)
    {
        // The base receives the factory too, but the note edited here is the one produced at this
        // point and owned by this class.
        TDocumentEditData* made = ADataFactory ? ADataFactory->Produce(true) : nullptr;
        FEditData = dynamic_cast<T*>(made);
        if (!FEditData) {
            // The note belongs to the caller of Produce. The destructor does not run when a
            // constructor throws, so an object of the wrong class has to be freed here; deleting a
            // null is harmless.
            delete made;
            throw EArgumentException(QStringLiteral("The data factory makes no note of this kind."));
        }
    }
    ~TELPDocumentEditViewModel() override
    {
        // the sections point into the note: they go first
        FAttachmentsFilesVM = nullptr;
        FShipmentVM = nullptr;
        // Empties the update collection, which holds its own references to the list sections. It
        // comes before the delete, so that sections released here still find the note alive.
        DataSetEditVMsClear();
        delete FEditData;
        FEditData = nullptr;
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentEditViewModel::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentEditViewModel::_AddRef(); }
    int32_t _Release() override { return TDocumentEditViewModel::_Release(); }

    T* EditDataTyped() const { return FEditData; }
    // Lends the note; the view-model keeps ownership and deletes it in its destructor.
    TDocumentEditData* EditDataObject() override { return FEditData; }
    IPtr<IQDSignal> Signal() const { return FSignal; }
    IPtr<IDocumentCopyItemsDownProcess> DocumentCopyItemsDownProcess() { return CopyDown().Value(); }

    // Made on the first call and the same object from then on. It joins the collection of data set
    // view-models once, together with its creation.
    IPtr<IELPAttachmentsFilesEditVM> AttachmentsFiles() override
    {
        if (!FAttachmentsFilesVM) {
            auto* vm = new TELPAttachmentsFilesEditVM(&FEditData->AttachmentsFilesList(), CurrentSectionHolder(),
                                                      DataSectionFactory(), CopyDownGetter(), FSignal);
            // Takes hold of the new object before it is passed on. A reference that comes and goes
            // during AddDataSetEditVM could otherwise be its last one and free it.
            IPtr<IDocumentDataSetEditVM> list(vm);
            AddDataSetEditVM(list);
            FAttachmentsFilesVM = IPtr<IELPAttachmentsFilesEditVM>(vm);
        }
        return FAttachmentsFilesVM;
    }
    IPtr<IELPShipmentEditVM> Shipment() override
    {
        // The current-workbook service is looked up once, when the section is first asked for, and
        // stays with the section. What the lookup answers is passed on without a test.
        if (!FShipmentVM)
            FShipmentVM = IPtr<IELPShipmentEditVM>(new TELPShipmentEditViewModel(
                FEditData->ShipmentInfo(), CreateSectionViewModel(FEditData->ShipmentInfo()),
                ServiceLocator::TryGetService<IDocumentELPCurrentWorkbook>()));
        return FShipmentVM;
    }

protected:
    // The copy-down process for the list sections: the view-model's, made
    // once (shared with the sections, which may outlive the view-model).
    TLazyCopyItemsDownProcess CopyDownGetter()
    {
        // Captures the shared holder and not this view-model. A section that is still held
        // elsewhere can then call the getter after the view-model is gone, and all sections get
        // the same process.
        std::shared_ptr<TELPLazyIntf<IDocumentCopyItemsDownProcess>> held = FDocumentCopyItemsDownProcess;
        return [held] { return held->Value(); };
    }
    TELPLazyIntf<IDocumentCopyItemsDownProcess>& CopyDown() { return *FDocumentCopyItemsDownProcess; }
    // A list section: made with its view-model, then in the update collection.
    template <class V, class C>
    IPtr<V> ListSectionAdd(C* AViewModel)
    {
        // Taken before the section is added, so the new object has an owner throughout. The casts
        // pick the wanted interface among the several that the class derives from.
        IPtr<V> held(static_cast<V*>(AViewModel));
        AddDataSetEditVM(IPtr<IDocumentDataSetEditVM>(static_cast<IDocumentDataSetEditVM*>(AViewModel)));
        return held;
    }

    T* FEditData = nullptr;  // owned

private:
    IPtr<IELPAttachmentsFilesEditVM> FAttachmentsFilesVM;
    // Shared rather than a plain member like the seal processes, which are copied: each copy of a
    // lazy interface would resolve a process of its own.
    std::shared_ptr<TELPLazyIntf<IDocumentCopyItemsDownProcess>> FDocumentCopyItemsDownProcess;
    IPtr<IELPShipmentEditVM> FShipmentVM;
    IPtr<IQDSignal> FSignal;
};

// The edited note with its wagons section and the seal processes.
template <class T>
class TELPDocumentWagonsEditViewModel : public TELPDocumentEditViewModel<T>, public virtual IELPDocumentWagonsEditVM {
public:
    using TBase = TELPDocumentEditViewModel<T>;
    // Only stores the services. The wagons section is made later, in Wagons(), because the method
    // that makes it is pure virtual here and cannot be reached from a constructor.
    TELPDocumentWagonsEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                                    const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                                    TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess,
                                    TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> AWagonSealsClearExecuteProcess,
                                    TELPLazyIntf<IDocumentWagonsSealsClearProcess> AWagonSealsClearProcess,
                                    TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> AWagonSealsGenerateExecuteProcess,
                                    TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> AWagonSealsGenerateProcess,
                                    const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, const IPtr<IQDSignal>& ASignal)
        : TBase(ADataFactory, std::move(ADocumentCopyItemsDownProcess), ADataSectionFactory, ASignal),
          FWagonMassCorrector(AWagonMassCorrector),
          FWagonSealsGenerateProcess(std::move(AWagonSealsGenerateProcess)),
          FWagonSealsGenerateExecuteProcess(std::move(AWagonSealsGenerateExecuteProcess)),
          FWagonSealsClearProcess(std::move(AWagonSealsClearProcess)),
          FWagonSealsClearExecuteProcess(std::move(AWagonSealsClearExecuteProcess))
    {
    }
    ~TELPDocumentWagonsEditViewModel() override
    {
        // Runs before the base destructor, which deletes the note. The wagons view-model may be
        // held elsewhere and live on, so it has to let go of the note now, while the note's
        // notifier can still be reached. Releasing the reference alone would not ensure that.
        if (FWagonsVM)
            FWagonsVM->CleanUpReferences();
        FWagonsVM = nullptr;
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TBase::_AddRef(); }
    int32_t _Release() override { return TBase::_Release(); }

    IPtr<IELPWagonsEditVM> Wagons() override
    {
        if (!FWagonsVM) {
            FWagonsVM = CreateWagonsVM();
            // Joins the update collection only when first asked for; a note whose wagons are never
            // shown has no wagons section there.
            this->AddDataSetEditVM(IPtr<IDocumentDataSetEditVM>(FWagonsVM.get()));
        }
        return FWagonsVM;
    }

protected:
    // The note kind's wagons view-model over the edited note.
    virtual IPtr<IELPWagonsEditVM> CreateWagonsVM() = 0;

    // Protected, with the lazy processes below, so that a note kind's CreateWagonsVM can hand them
    // to the wagons view-model it makes.
    IPtr<IHbWagonMassCorrector> FWagonMassCorrector;
    IPtr<IELPWagonsEditVM> FWagonsVM;
    TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> FWagonSealsGenerateProcess;
    TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> FWagonSealsGenerateExecuteProcess;
    TELPLazyIntf<IDocumentWagonsSealsClearProcess> FWagonSealsClearProcess;
    TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> FWagonSealsClearExecuteProcess;
};
