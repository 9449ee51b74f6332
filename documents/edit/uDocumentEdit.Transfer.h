#pragma once
// The print data of edited documents: a workbook XML ("Skoroszyt") whose
// "Dokument" elements carry one attribute per printed field, named by the
// FieldNameAttribute of the documents' properties (nested objects and
// array elements flattened into the same element).
//
// Ownership: the print data refer to the documents list, which must outlive
// them; processes and factories are reference counted.

#include "documents/edit/uDocumentEdit.Intf.h"

class TDocumentDataToSHTExportProcess : public TInterfacedObject, public virtual IDocumentDataExportProcess {
    HB_CLASS(TDocumentDataToSHTExportProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentDataToSHTExportProcess(const QString& AFileId) : FFileId(AFileId) {}
    // UTF-8 XML with a declaration: root "Skoroszyt" ("Ilosc", "Id", "Size" = 0)
    // and "Dokumenty" with one "Dokument" per document, in list order.
    void Execute(const TDocumentEditDataList& ADocuments, TStream& AStream) override;
    const QString& FileId() const { return FFileId; }

private:
    QString FFileId;
};

class TDocumentDataExportToSHTProcessFactory : public TInterfacedObject, public virtual IDocumentDataExportProcessFactory {
    HB_CLASS(TDocumentDataExportToSHTProcessFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentDataExportProcess> Produce(const QString& AFileId) override
    {
        return IPtr<IDocumentDataExportProcess>(new TDocumentDataToSHTExportProcess(AFileId));
    }
};

class TDocumentPrintDataToSHT : public TInterfacedObject, public virtual IDocumentPrintData {
    HB_CLASS(TDocumentPrintDataToSHT, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentPrintDataToSHT(const IPtr<IDocumentDataExportProcess>& AProcess, const TDocumentEditDataList& AObjectList)
        : FObjectList(AObjectList), FProcess(AProcess)
    {
    }
    void ToStream(TStream& AStream) override { FProcess->Execute(FObjectList, AStream); }

private:
    const TDocumentEditDataList& FObjectList;
    IPtr<IDocumentDataExportProcess> FProcess;
};

class TDocumentPrintDataToSHTFactory : public TInterfacedObject, public virtual IDocumentPrintDataFactory {
    HB_CLASS(TDocumentPrintDataToSHTFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentPrintDataToSHTFactory(const IPtr<IDocumentDataExportProcessFactory>& ADataExportFactory)
        : FDataExportFactory(ADataExportFactory)
    {
    }
    IPtr<IDocumentPrintData> Produce(const TDocumentEditDataList& ADocuments, const QString& AFileId) override
    {
        return IPtr<IDocumentPrintData>(new TDocumentPrintDataToSHT(FDataExportFactory->Produce(AFileId), ADocuments));
    }

private:
    IPtr<IDocumentDataExportProcessFactory> FDataExportFactory;
};
