/*
 * Declares the contracts between the document editors' dialogs, their data and the code that does
 * the work; no method has a body here. A dialog is built from the same few parts: a view model
 * over one data class from uDocumentEdit.Model.h, an interface that shows or selects and answers
 * with a bool, and a process that receives the data and acts on it. The acting process is handed
 * in by the caller, through Execute, Select or SetProcess, so the dialog side does not depend on
 * what is done with the data. The R27 and weighbridge view models also offer a data set over their
 * rows and checks to run on them.
 */
#pragma once
// The document editors' commands and registries: the seal dialogs and their
// processes, the export of documents, the registry of editable document
// types and the choice of one, the R27 notice generator and the weighbridge
// import.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbMVVM.h"
#include <QStringList>

// Forward declarations are enough, since these classes appear here only as pointers and
// references.
class TComponent;
class TDataSet;
class TStream;

struct IDocumentWagonsSealsGenerateParamsVM : virtual IHbGenericViewModel<TWagonsSealsGenerateParams> {
    HB_INTERFACE(IDocumentWagonsSealsGenerateParamsVM, "{0043CC69-DFCB-4B3A-AD25-327A482D91D8}")
};

// Takes the view model rather than the bare parameters, and reports its outcome as a bool, so a
// caller can stop before the execute process runs.
struct IDocumentWagonsSealsGenerateParams : virtual IInterface {
    HB_INTERFACE(IDocumentWagonsSealsGenerateParams, "{13C8C11A-AE0B-4340-9A76-15AE3739DA62}")
    virtual bool Execute(const IPtr<IDocumentWagonsSealsGenerateParamsVM>& AViewModel) = 0;
};

struct IDocumentWagonsSealsGenerateExecuteProcess : virtual IHbAsceticDataProcess<TWagonsSealsGenerateParams*> {
    HB_INTERFACE(IDocumentWagonsSealsGenerateExecuteProcess, "{932C8FF3-779F-4B07-8C78-BAE1A0176058}")
};

// Ties the steps together: the selected wagons and the whole list go in, and AExecute does the
// work on a TWagonsSealsGenerateParams. The list is the untyped base, so different wagon classes
// can be served.
struct IDocumentWagonsSealsGenerateProcess : virtual IInterface {
    HB_INTERFACE(IDocumentWagonsSealsGenerateProcess, "{6E9F6AD9-ED1C-41B4-95F3-7F00B16086A4}")
    virtual bool Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                         const IPtr<IDocumentWagonsSealsGenerateExecuteProcess>& AExecute) = 0;
};

struct IDocumentWagonsSealsClearParamsVM : virtual IHbGenericViewModel<TWagonsSealsClearParams> {
    HB_INTERFACE(IDocumentWagonsSealsClearParamsVM, "{498C08A7-64D8-4869-8B45-A2ED3AF5E4A1}")
};

struct IDocumentWagonsSealsClearParams : virtual IInterface {
    HB_INTERFACE(IDocumentWagonsSealsClearParams, "{C3A04C4D-C1EC-4BEE-A67A-E03A44F1906A}")
    virtual bool Execute(const IPtr<IDocumentWagonsSealsClearParamsVM>& AViewModel) = 0;
};

struct IDocumentWagonsSealsClearExecuteProcess : virtual IHbAsceticDataProcess<TWagonsSealsClearParams*> {
    HB_INTERFACE(IDocumentWagonsSealsClearExecuteProcess, "{6B211122-EB12-4E4E-952E-B1113926581E}")
};

// Has the shape of the generate process, but its execute process is typed on
// TWagonsSealsClearParams, so the two cannot be swapped by mistake.
struct IDocumentWagonsSealsClearProcess : virtual IInterface {
    HB_INTERFACE(IDocumentWagonsSealsClearProcess, "{0557C287-44ED-40D6-86A4-9FE9B2251277}")
    virtual bool Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                         const IPtr<IDocumentWagonsSealsClearExecuteProcess>& AExecute) = 0;
};

// The documents are read, not kept.
struct IDocumentDataExportProcess : virtual IInterface {
    HB_INTERFACE(IDocumentDataExportProcess, "{49B5084B-0849-4BA7-8951-9F6C28082C2C}")
    virtual void Execute(const TDocumentEditDataList& ADocuments, TStream& AStream) = 0;
};

// Picks an export process by a text id, so callers choose a format without naming a class.
struct IDocumentDataExportProcessFactory : virtual IInterface {
    HB_INTERFACE(IDocumentDataExportProcessFactory, "{4C66FBE0-FB45-4F8A-95F1-FD1BD197FEE4}")
    virtual IPtr<IDocumentDataExportProcess> Produce(const QString& AFileId) = 0;
};

// The e-document workbook store as the editors reach it: the print program
// registers the store of the e-consignment-note model behind it.
struct IELPDocumentsStorage : virtual IInterface {
    // Identified by name, where the other interfaces here carry a GUID literal.
    HB_INTERFACE_NAMED(IELPDocumentsStorage)
    // Recognises the stream and appends its documents; raises for content
    // nobody reads.
    virtual void Load(TDocumentEditDataList& ADocuments, TStream& AStream) = 0;
    // Writes the documents as a workbook with the id.
    virtual void Save(const TDocumentEditDataList& ADocuments, TStream& AStream, const QString& AId) = 0;
    // Takes a single document, where Save takes a list.
    virtual void SaveDoc(TDocumentEditData* ADocument, TStream& AStream, const QString& AId) = 0;
};

struct IDocumentsEditableRegistry : virtual IInterface {
    HB_INTERFACE(IDocumentsEditableRegistry, "{068E71A7-B858-44F5-A766-7C971969782A}")
    virtual void Add(const QString& ADocumentId) = 0;
    // Ids and display names are separate lists; NameById leads from one to the other.
    virtual QStringList IdValues() = 0;
    // The name comes back in AName, and the bool leaves AName free of any special "not found"
    // text.
    virtual bool NameById(const QString& ADocumentId, QString& AName) = 0;
    virtual QStringList Names() = 0;
};

// The choice is held in TDocumentTypeData as the index DocTypeIndex, not as one of these names.
struct IDocumentTypeSelectVM : virtual IHbGenericViewModel<TDocumentTypeData> {
    HB_INTERFACE(IDocumentTypeSelectVM, "{53654126-2139-49D9-AF68-9377DC069A5D}")
    virtual QStringList Names() = 0;
};

struct IDocumentTypeDataProcess : virtual IHbAsceticDataProcess<TDocumentTypeData*> {
    HB_INTERFACE(IDocumentTypeDataProcess, "{2489FCF5-2B52-4049-AF7C-54A30856DFE9}")
};

// ADocumentId is passed by reference, so it can bring a value in and carry the chosen id out.
struct IQDDocumentEditIdSelectorAction : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditIdSelectorAction, "{3D4FC482-B8EC-4D6D-91AA-3E85FA6BA71E}")
    virtual bool Select(QString& ADocumentId, const IPtr<IDocumentTypeDataProcess>& AAction, const QString& ACaption) = 0;
};

// Fills the generation data from the edited workbook.
struct IDocumentGenerateR27Source : virtual IInterface {
    HB_INTERFACE(IDocumentGenerateR27Source, "{78C14054-D4F2-48D8-9A4E-8949CB90A535}")
    virtual void Read(TDocumentR27GenerationData* AData) = 0;
};

struct IDocumentR27GeneratorProcess : virtual IHbAsceticDataProcess<TDocumentR27GenerationData*> {
    HB_INTERFACE(IDocumentR27GeneratorProcess, "{649A8C43-654A-4010-AB86-F8A5E2733FBD}")
};

struct IDocumentGenerateR27VM : virtual IHbGenericViewModel<TDocumentR27GenerationData> {
    HB_INTERFACE(IDocumentGenerateR27VM, "{DEF63FC8-8F52-4510-8A3A-2777B6E03188}")
    // A data set over the wagon rows; AOwner frees it.
    virtual TDataSet* CreateWagonsDataSet(TComponent* AOwner) = 0;
    // Returns nothing, so a caller cannot branch on a result.
    virtual void PageExitValidateWagons() = 0;
    virtual IPtr<IQDOpenFileNameProcess> SelectFileProcess() = 0;
    virtual void SetProcess(const IPtr<IDocumentR27GeneratorProcess>& AProcess) = 0;
    // Works on plain text instead of a row, so a number can be checked before it is stored.
    virtual bool WagonNumberCorrect(const QString& AText) = 0;
};

// Shares its base type with IDocumentR27GeneratorViewProcess; only the interface identity tells
// the two apart, so each must be requested by its own type.
struct IDocumentGenerateR27MainProcess : virtual IHbAsceticDataProcess<IPtr<IDocumentGenerateR27VM>> {
    HB_INTERFACE(IDocumentGenerateR27MainProcess, "{C9F05AF3-D9D8-4A7F-97D2-04E6E31DB704}")
};

struct IDocumentR27GeneratorViewProcess : virtual IHbAsceticDataProcess<IPtr<IDocumentGenerateR27VM>> {
    HB_INTERFACE(IDocumentR27GeneratorViewProcess, "{1D14CEE6-10B6-438C-BCE4-A6531427926F}")
};

// Writes the chosen weighings into the documents.
struct IDocumentWeightDataWriteProcess : virtual IInterface {
    HB_INTERFACE(IDocumentWeightDataWriteProcess, "{C89DEAD1-4BDF-4210-8F43-10714F4748BB}")
    virtual void Execute(TWeightImportData* AData) = 0;
};

// IWeightDataReadProcess: documents/contract/uQDWeightDataImport.Core.h

struct IWeightDataImportVM : virtual IHbGenericViewModel<TWeightImportData> {
    HB_INTERFACE(IWeightDataImportVM, "{3680117C-A6E5-496E-AF8F-E39F2A689F00}")
    // A data set over the weighings read; AOwner frees it.
    virtual TDataSet* CreateWagonsDataSet(TComponent* AOwner) = 0;
    virtual void ReadData() = 0;
    virtual void ReadProgressAdd(const IPtr<IHbProgress>& AProgress) = 0;
    // The write step is supplied from outside, and receives the same TWeightImportData this view
    // model is built on.
    virtual void SetProcess(const IPtr<IDocumentWeightDataWriteProcess>& AProcess) = 0;
    virtual void ValidateOptions() = 0;
    virtual void ValidateWagons() = 0;
    virtual bool WagonNumberCorrect(const QString& AText) = 0;
    virtual TWeightImportFilterData* WagonsFilterData() = 0;
};

struct IWeightDataImportViewProcess : virtual IHbAsceticDataProcess<IPtr<IWeightDataImportVM>> {
    HB_INTERFACE(IWeightDataImportViewProcess, "{BBFD021C-9F34-40B4-B187-F64DBA80D41D}")
};
