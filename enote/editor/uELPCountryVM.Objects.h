#pragma once
// The domestic note's view-models: the edit view-model that owns the edited
// note and hands out one view-model per section, the section view-models
// (parties, stations, default commodity, payer, statements, statements not
// binding the carrier, attached documents), the wagons view-model with its
// detail view-models, the note's data factory and validator, and the two
// services it plants in the workbook: the R27 source and the weighbridge
// writer.
//
// Ownership: reference counted. The edit view-model owns the edited note;
// section view-models point into it and go with the edit view-model. The R27
// source and the writer belong to their workbook view-model and point back
// at it (plain pointers: the workbook holds them, not the other way round).

#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/uELPCountryVM.Intf.h"

inline const QString SELPCountryDocumentId = QStringLiteral("ltELPDocCountry");
inline const QString SELPCountryWorkbookFileId = QStringLiteral("ELPDocCountry");
inline const QString SELPCountryDocumentDataFactory = QStringLiteral("ELP_COUNTRY_DOCUMENT_DATA_FACTORY");
inline const QString SELPCountryValidatorProcess = QStringLiteral("IID_COUNTRY_ELP_VALIDATOR_PROCESS");
inline const QString SELPCountryExportProcess = QStringLiteral("IID_COUNTRY_ELP_EXPORT_PROCESS");
inline const QString SELPCountryPayerCodes = QStringLiteral("ELP_KRAJ_PLATNIK_KODY");

// ---------------------------------------------------------------- small sections

class TELPCountryConsignorEditViewModel : public TStructViewModel<TELPCountryConsignor>,
                                          public virtual IELPCountryConsignorEditVM {
public:
    using TStructViewModel<TELPCountryConsignor>::TStructViewModel;
};

class TELPCountryConsigneeEditViewModel : public TStructViewModel<TELPCountryConsignee>,
                                          public virtual IELPCountryConsigneeEditVM {
public:
    using TStructViewModel<TELPCountryConsignee>::TStructViewModel;
};

class TELPCountryStationsEditViewModel
    : public TELPStationsEditViewModel<TELPCountryStations, IELPCountryStationsEditVM> {
public:
    using TELPStationsEditViewModel::TELPStationsEditViewModel;
};

class TELPCountryStationsEditVMFactory : public TInterfacedObject, public virtual IELPCountryStationsEditVMFactory {
    HB_CLASS(TELPCountryStationsEditVMFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPCountryStationsEditVMFactory(TELPLazyIntf<IWOTStationNameFinder> AWOTStationName)
        : FWOTStationName(std::move(AWOTStationName))
    {
    }
    IPtr<IELPCountryStationsEditVM> Produce(TELPCountryStations* AData,
                                            const IPtr<IDocumentSectionEditVM>& ASection) override;
    IPtr<IWOTStationNameFinder> WOTStationName() { return FWOTStationName.Value(); }

private:
    TELPLazyIntf<IWOTStationNameFinder> FWOTStationName;
};

class TELPCountryCommodityEditViewModel : public TStructViewModel<TELPCommodity>,
                                          public virtual IELPCountryCommodityEditVM {
public:
    using TStructViewModel<TELPCommodity>::TStructViewModel;
    void NHMValuesSet(TDataSet* ASource) override;
    QString RIDNotepadId() override { return QStringLiteral("nELPTowaryRID"); }
    void RIDValuesSet(TDataSet* ASource) override;
    void RIDValuesClear() override;
};

class TELPCountryPayingEditViewModel : public TStructViewModel<TELPCountryPaying>, public virtual IELPCountryPayingEditVM {
public:
    TELPCountryPayingEditViewModel(TELPCountryPaying* AData, const IPtr<IHbDbEnumerationNames<int>>& ACodes,
                                   const IPtr<IDocumentSectionEditVM>& ASection)
        : TStructViewModel<TELPCountryPaying>(AData, ASection), FCodes(ACodes)
    {
    }
    IPtr<IHbDbEnumerationNames<int>> Codes() override { return FCodes; }
    // Null without a code list.
    IPtr<IHbDataSetFactory> DataSetFactory() override { return FCodes ? FCodes->AsDataSetFactory() : nullptr; }

private:
    IPtr<IHbDbEnumerationNames<int>> FCodes;
};

// ---------------------------------------------------------------- list sections

class TELPCountryStatementsEditVM : public TELPStatementsEditVM<TELPCountryStatement>,
                                    public virtual IELPCountryStatementsEditVM {
public:
    // The country display text for "024" and "025" comes from the container.
    TELPCountryStatementsEditVM(TELPCountryData* AData, TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TELPStatementsEditVMBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TELPStatementsEditVMBase::_AddRef(); }
    int32_t _Release() override { return TELPStatementsEditVMBase::_Release(); }

    TDataSet* CreateDataSetDetails(TComponent* AOwner) override
    {
        return TELPStatementsEditVMBase::CreateDataSetDetails(AOwner);
    }
    void DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText) override
    {
        TELPStatementsEditVMBase::DetailsDataText(AStatementIndex, ADataIndex, AEditing, AText);
    }
    // "nELPKraje" for "024" and "025", else none.
    QString DetailsDataNotepadId(int AIdx) override;
    // The chosen country's code into the data value of "024" and "025"; a
    // data index the statement lacks changes nothing.
    void DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource) override;
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    bool ItemDataEditable(TDataSet* AData) override { return TELPStatementsEditVMBase::ItemDataEditable(AData); }
    QString NotepadId() override { return TELPStatementsEditVMBase::NotepadId(); }

private:
    TELPCountryStatement* StatementAt(int AIndex) const;
};

class TELPCountryStatementsNotApplicableEditVM : public TDocumentDataSetEditVM,
                                                 public virtual IELPStatementsNotAplicableEditVM {
public:
    using TDocumentDataSetEditVM::TDocumentDataSetEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
};

class TELPCountryAttachmentsEditVM : public TELPAttachmentsEditVM {
public:
    using TELPAttachmentsEditVM::TELPAttachmentsEditVM;
    // Code and name of the chosen kind; a row without copies gets 1.
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    QString NotepadId() override { return QStringLiteral("nELPZalaczniki"); }
};

// ---------------------------------------------------------------- wagon details

class TELPCountryWagonCommodityItemEditVM : public TELPWagonCommodityItemEditVM,
                                            public virtual IELPWagonCommodityItemEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    bool ItemDataEditable(TDataSet* AData) override { return TELPWagonCommodityItemEditVM::ItemDataEditable(AData); }
    void ItemRIDSet(TDataSet* AData, TDataSet* ASource) override;
    void ItemRIDClear(TDataSet* AData) override;
    QString NotepadId() override { return QStringLiteral("nELPTowaryRID"); }
};

class TELPCountryWagonCommodityEditVM : public TELPCountryWagonCommodityItemEditVM,
                                        public virtual IELPWagonCommodityEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    int ItemMaxValueMassDeclaredByConsignor() override;
};

class TELPCountryCommodityPackagesEditVM : public TELPCommodityPackagesEditVM {
public:
    QString NotepadId() override { return QStringLiteral("nELPKrajOpakowania"); }
};

class TELPCountryTechnicalProtectionEditVM : public TELPWagonTechnicalProtectionEditVM {
public:
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    QString NotepadId() override { return QStringLiteral("nELPKrajZabezpieczeniaTechniczne"); }
};

using TELPCountryWagonUTIEditVM = TELPWagonUTIEditVMOf<TELPCountryWagonUTI>;
using TELPWagonUTICommodityMassNettoDataSetEvent = TELPWagonUTICommodityMassNettoDataSetEventOf<TELPCountryWagonUTI>;

// ---------------------------------------------------------------- wagons

class TELPCountryWagonsEditVM : public TELPWagonsEditVM<TELPCountryData> {
public:
    using TELPWagonsEditVM<TELPCountryData>::TELPWagonsEditVM;
    IPtr<IELPWagonCommodityEditVM> WagonDetailsCommodityVM() override;
    IPtr<IELPWagonPackagesEditVM> WagonDetailsCommodityPackagesVM() override;
    IPtr<IELPWagonTechnicalProtectionEditVM> WagonDetailsTechnicalProtectionVM() override;
    IPtr<IELPWagonCommodityItemEditVM> WagonDetailsUTICommodityVM() override;

protected:
    IPtr<IELPWagonUTIEditVM> CreateUTIEditVM() override;

private:
    IPtr<IELPWagonCommodityEditVM> FEditVMCommodity;
    IPtr<IELPWagonPackagesEditVM> FEditVMCommodityPackages;
    IPtr<IELPWagonTechnicalProtectionEditVM> FEditVMTechnicalProtection;
    IPtr<IELPWagonCommodityItemEditVM> FEditVMUTICommodity;
};

// ---------------------------------------------------------------- the note

class TELPCountryEditViewModel : public TELPDocumentWagonsEditViewModel<TELPCountryData>,
                                 public virtual IELPCountryEditVM {
public:
    using TWagonsBase = TELPDocumentWagonsEditViewModel<TELPCountryData>;
    TELPCountryEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                             const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                             TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess,
                             TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> AWagonSealsClearExecuteProcess,
                             TELPLazyIntf<IDocumentWagonsSealsClearProcess> AWagonSealsClearProcess,
                             TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> AWagonSealsGenerateExecuteProcess,
                             TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> AWagonSealsGenerateProcess,
                             const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, const IPtr<IQDSignal>& ASignal);
    ~TELPCountryEditViewModel() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TWagonsBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TWagonsBase::_AddRef(); }
    int32_t _Release() override { return TWagonsBase::_Release(); }

    IPtr<IELPAttachmentsEditVM> Attachments() override;
    IPtr<IELPCountryCommodityEditVM> Commodity() override;
    IPtr<IELPCountryConsigneeEditVM> Consignee() override;
    IPtr<IELPCountryConsignorEditVM> Consignor() override;
    TELPCountryData* EditData() override { return FEditData; }
    IPtr<IELPCountryPayingEditVM> Paying() override;
    IPtr<IELPCountryStatementsEditVM> Statements() override;
    IPtr<IELPStatementsNotAplicableEditVM> StatementsNotApplicable() override;
    IPtr<IELPCountryStationsEditVM> Stations() override;

    // The file's workbook ("ELPDocCountry") with the R27 source and the writer.
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override;

    // The processes named "IID_COUNTRY_ELP_EXPORT_PROCESS" and
    // "IID_COUNTRY_ELP_VALIDATOR_PROCESS", resolved on first use.
    IPtr<IELPExportProcess> ProcessExportToELP() { return FProcessExportToELP.Value(); }
    IPtr<IELPDocumentValidator> ProcessValidator() { return FProcessValidator.Value(); }

protected:
    IPtr<IELPWagonsEditVM> CreateWagonsVM() override;

private:
    IPtr<IELPAttachmentsEditVM> FAttachmentsVM;
    IPtr<IELPCountryCommodityEditVM> FCommodityVM;
    IPtr<IELPCountryConsigneeEditVM> FConsigneeVM;
    IPtr<IELPCountryConsignorEditVM> FConsignorVM;
    IPtr<IELPCountryPayingEditVM> FPayingVM;
    TELPLazyIntf<IELPExportProcess> FProcessExportToELP;
    TELPLazyIntf<IELPDocumentValidator> FProcessValidator;
    IPtr<IELPCountryStatementsEditVM> FStatements;
    IPtr<IELPStatementsNotAplicableEditVM> FStatementsNotApplicable;
    IPtr<IELPCountryStationsEditVM> FStationsVM;
};

// New domestic notes, with the saved default data of "ltELPDocCountry" when asked.
class TELPCountryDocumentDataFactory : public TQDDocumentDataFactoryBase {
    HB_CLASS(TELPCountryDocumentDataFactory, TQDDocumentDataFactoryBase)
public:
    explicit TELPCountryDocumentDataFactory(const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames)
        : TQDDocumentDataFactoryBase(SELPCountryDocumentId, AFileNames)
    {
    }
    TDocumentEditData* Produce(bool ALoadDefaultData) override;
};

// The domestic note has no checks of its own: no findings, ever.
class TELPCountryDocumentValidator : public TInterfacedObject, public virtual IELPDocumentValidator {
    HB_CLASS(TELPCountryDocumentValidator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Validate(TDocumentEditData*, TValidationResultArray&) override { return false; }
};

// ---------------------------------------------------------------- R27 and weighbridge

// The wagons of every note of the file for the R27 notice.
class TELPCountryGenerateR27Source : public TInterfacedObject, public virtual IDocumentGenerateR27Source {
    HB_CLASS(TELPCountryGenerateR27Source, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // AList is the workbook's (not owned).
    explicit TELPCountryGenerateR27Source(TDocumentEditDataList* AList) : FList(AList) {}
    void Read(TDocumentR27GenerationData* AData) override;
    TDocumentEditDataList* List() const { return FList; }

private:
    TDocumentEditDataList* FList;
};

// Weighings into the file's notes as new wagons, 99 a note, new notes made
// as needed.
class TELPCountryWeightDataWriteProcess : public TELPWeightDataWriteBaseProcess,
                                          public virtual IDocumentWeightDataWriteProcess {
    HB_CLASS(TELPCountryWeightDataWriteProcess, TELPWeightDataWriteBaseProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    // AListVM is the workbook view-model that holds this writer (not held back).
    explicit TELPCountryWeightDataWriteProcess(IDocumentWorkbookVM* AListVM) : FListVMRef(AListVM) {}
    void Execute(TWeightImportData* AData) override;
    IDocumentWorkbookVM* ListVM() const { return FListVMRef; }
    // The largest number of wagons of one note (declared on TELPCountryData.Wagons).
    static int WagonsMax();

private:
    bool CommodityPerWagon(TELPCountryData* ANote, TWeightImportData& AData, int AStart, int AMax);
    IDocumentWorkbookVM* FListVMRef;
};

// Plants the R27 source and the writer into a workbook view-model of domestic notes.
void ELPCountryWorkbookServicesSet(TDocumentWorkbookViewModel* AWorkbook);

// The domestic view-model services (the edit view-model, its data factory,
// validator and stations factory) into the container.
void RegisterELPCountryVMTypes();
