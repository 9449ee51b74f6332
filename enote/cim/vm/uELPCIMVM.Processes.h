#pragma once
// What the CIM note's editor runs beside its sections: the note's data
// factory ("ltELPDocCIM" with its saved default data), the validator before
// sending, the source of the R27 notice's wagons (all CIM notes of the open
// file) and the writer of weighbridge weighings into the file's notes (new
// notes when a note is full).
//
// Ownership: reference counted. The R27 source reads the workbook's list,
// which must outlive it; the writer holds the workbook view-model.

#include "enote/cim/uELPCIM.Model.h"
#include "enote/editor/uELPCommonVM.Objects.h"

class TELPCIMDocumentDataFactory : public TQDDocumentDataFactoryBase {
    HB_CLASS(TELPCIMDocumentDataFactory, TQDDocumentDataFactoryBase)
public:
    explicit TELPCIMDocumentDataFactory(const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames);
    // A new note the caller owns, with the saved default data when asked.
    TDocumentEditData* Produce(bool ALoadDefaultData) override;
};

inline const QString SELPCIMConsigneeCountryMissing = QStringLiteral("Nie wybrano kraju odbiorcy.");

class TELPCIMDocumentValidator : public TInterfacedObject, public virtual IELPDocumentValidator {
    HB_CLASS(TELPCIMDocumentValidator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // ADocument must be a TELPCIMData (else EInvalidCast); AResults starts
    // empty; true when there is a finding.
    bool Validate(TDocumentEditData* ADocument, TValidationResultArray& AResults) override;
};

class TELPCIMGenerateR27Source : public TInterfacedObject, public virtual IDocumentGenerateR27Source {
    HB_CLASS(TELPCIMGenerateR27Source, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPCIMGenerateR27Source(TDocumentEditDataList* AList) : FList(AList) {}
    TDocumentEditDataList* List() const { return FList; }
    // Every numbered wagon of every CIM note of the list, in order; the
    // length in centimetres.
    void Read(TDocumentR27GenerationData* AData) override;

private:
    TDocumentEditDataList* FList;
};

class TELPCIMWeightDataWriteProcess : public TELPWeightDataWriteBaseProcess,
                                      public virtual IDocumentWeightDataWriteProcess {
    HB_CLASS(TELPCIMWeightDataWriteProcess, TELPWeightDataWriteBaseProcess)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPWeightDataWriteBaseProcess::TELPWeightDataWriteBaseProcess;
    // The chosen weighings as new wagons of the active note (of the last
    // one when the active note cannot take them all and is not the last),
    // new notes opened when one holds 99. An error leaves the wagons
    // written so far; the note's update bracket is always closed.
    void Execute(TWeightImportData* AData) override;

    // True: each new wagon gets its own commodity; false: the weighing's
    // commodity becomes the note's default commodity.
    static bool WagonCommodityNeeded(TELPCIMData* ANote, TWeightImportData& AData, int APosition);
};

inline const QString ELPCIMDocumentDataFactoryName = QStringLiteral("ELP_CIM_DOCUMENT_DATA_FACTORY");
inline const QString ELPCIMValidatorName = QStringLiteral("IID_CIM_ELP_VALIDATOR_PROCESS");
inline const QString ELPCIMDocumentTypeId = QStringLiteral("ltELPDocCIM");
