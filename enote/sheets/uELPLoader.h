#pragma once
// The print loaders of carrier documents: a carrier note or arrival
// document is converted into its letter workbook and, when the note needs
// one, its enclosure workbook; both are loaded through the file service as
// sheet documents and the enclosure is linked to the letter.
//
// Ownership: the container makes one loader per opening and fills its
// collaborators; the loader owns nothing but its references to them. The
// documents it loads belong to the owner component given to Execute.
#include "documents/contract/uDocumentIntf.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include "enote/sheets/uELPConverterCIMArrival.h"
#include "enote/sheets/uELPConverterCountryArrival.h"
#include "enote/sheets/uELPConverterSMGSArrival.h"
#include "enote/sheets/uELPDataBindingReaders.h"

class TELPLoaderBase : public TInterfacedObject, public virtual IQDDocumentLoader {
    HB_CLASS(TELPLoaderBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS

    QString GetDocumentName() override { return FDocumentName; }
    IDocumentListPtr GetDocuments() override { return FDocuments; }
    QString GetDocumentType() override { return FDocumentType; }
    void SetDocumentName(const QString& AValue) override { FDocumentName = AValue; }
    void SetDocuments(const IDocumentListPtr& AValue) override { FDocuments = AValue; }
    void SetDocumentType(const QString& AValue) override { FDocumentType = AValue; }

    using IQDDocumentLoader::Execute;
    // Into an existing document: the default loader's business, untouched.
    void Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                 TComponent* AOwner) override;

    const IPtr<IQDDocumentLoader>& DefaultLoader() const { return FDefaultLoader; }
    void SetDefaultLoader(const IPtr<IQDDocumentLoader>& AValue) { FDefaultLoader = AValue; }
    const IPtr<IQDFileService>& FileService() const { return FFileService; }
    void SetFileService(const IPtr<IQDFileService>& AValue) { FFileService = AValue; }

    // The workbook at the stream's position, loaded for editing under the
    // carrier file's name; its documents join the list.
    void LoadSheets(TStream& AStream, const QString& AFileName, TComponent* AOwner);
    // Several documents: the first is the master with ALetterCaption, each
    // later one not linked yet is linked to it with AEnclosureCaption.
    void Link(const QString& ALetterCaption, const QString& AEnclosureCaption);

protected:
    IDocumentListPtr FDocuments;
    QString FDocumentName;
    QString FDocumentType;
    IPtr<IQDDocumentLoader> FDefaultLoader;
    IPtr<IQDFileService> FFileService;
};

class TELPKrajowyLoader : public TELPLoaderBase {
    HB_CLASS(TELPKrajowyLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPConverterCountry> ConverterEnclosureUTI;
    IPtr<IELPConverterCountry> ConverterEnclosureWagon;
    IPtr<IELPConverterCountry> ConverterLetter;
    IPtr<IELPCountryDataBindingReader> DataBindingReader;
};

class TELPCIMLoader : public TELPLoaderBase {
    HB_CLASS(TELPCIMLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPCIMBorderPointsData> BorderPointsData;
    IPtr<IELPConverterCIMFactory> ConverterEnclosure;
    IPtr<IELPConverterCIMFactory> ConverterLetter;
    IPtr<IELPCIMDataBindingReader> DataBindingReader;
    IPtr<IShtBindingDocumentSectionUtils> ShtSectionUtils;
};

class TELPSMGSLoader : public TELPLoaderBase {
    HB_CLASS(TELPSMGSLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPConverterSMGSFactory> ConverterEnclosure;
    IPtr<IELPConverterSMGSFactory> ConverterLetter;
    IPtr<IELPSMGSDataBindingReader> DataBindingReader;
    IPtr<IShtBindingDocumentSectionUtils> ShtSectionUtils;
};

class TELPPrzybycieKrajowyLoader : public TELPLoaderBase {
    HB_CLASS(TELPPrzybycieKrajowyLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPConverterCountryArrival> ConverterEnclosureWagon;
    IPtr<IELPConverterCountryArrival> ConverterLetter;
    IPtr<IHbELPArrivalCountryLoader> DataReader;
};

class TELPPrzybycieCIMLoader : public TELPLoaderBase {
    HB_CLASS(TELPPrzybycieCIMLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPConverterCIMArrival> ConverterEnclosureWagon;
    IPtr<IELPConverterCIMArrival> ConverterLetter;
    IPtr<IHbELPArrivalCIMLoader> DataReader;
};

class TELPPrzybycieSMGSLoader : public TELPLoaderBase {
    HB_CLASS(TELPPrzybycieSMGSLoader, TELPLoaderBase)
public:
    using TELPLoaderBase::Execute;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;

    IPtr<IELPConverterSMGSArrival> ConverterEnclosureWagon;
    IPtr<IELPConverterSMGSArrival> ConverterLetter;
    IPtr<IHbELPArrivalSMGSLoader> DataReader;
};
