#pragma once
// A stored template (a notepad entry of the notepad database) written into
// the fields of the current document by data-to-document writers whose
// expressions run over the template's XML or over a data set; and the
// reader that puts one field of the current document into a data-set field.
//
// The template's XML is offered as ITemplateXMLDocument (the e-note DOM owns
// the name IXMLDocument); every request for it reads the template anew, by
// its id, from a copy of the notepad table.
//
// Ownership: the template data is reference counted and held by the write
// process's container; an XML document handed out is reference counted and
// owns its pugixml document. A writer keeps the document it evaluates over
// until its UnPrepare. Data sets are never owned here except the notepad
// copy, freed after the read.

#include "editor/processes/uRvDataToDocWriter.h"
#include "framework/data/HbDbIntf.h"
#include <pugixml.hpp>

inline const QString RV_DATA_FROM_DOC_READER_ID = QStringLiteral("RV_DATA_FROM_DOC_READER_ID");

HB_DECLARE_EXCEPTION(ETemplateNotFound, Exception)

struct ITemplateXMLDocument : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateXMLDocument)
    virtual pugi::xml_document* GetXML() = 0;
};

struct ITemplateToDocumentData : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateToDocumentData)
    virtual IPtr<IDocumentsListProcessData> GetDocumentData() = 0;
    virtual void SetDocumentData(const IPtr<IDocumentsListProcessData>& AValue) = 0;
    virtual IPtr<ITemplateIdValue> GetTemplateId() = 0;
};

// The template's XML by its id: the notepad table "adqNotatniki" copied
// from IDane, the record whose "n_id" is the id located (a value compared,
// never SQL text), its blob "n_dane" parsed.
// ETemplateNotFound "Nie znaleziono szablonu dla identyfikatora: %d".
IPtr<ITemplateXMLDocument> RvLoadTemplate(int AId);

class TRvTemplateToDocData : public TRvDataToDocWriteProcessData, public virtual ITemplateToDocumentData {
    HB_CLASS(TRvTemplateToDocData, TRvDataToDocWriteProcessData)
public:
    TRvTemplateToDocData();
    // ITemplateXMLDocument: the template loaded anew (errors pass on).
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentsListProcessData> GetDocumentData() override
    {
        return TRvDataToDocWriteProcessData::GetDocumentData();
    }
    void SetDocumentData(const IPtr<IDocumentsListProcessData>& AValue) override
    {
        TRvDataToDocWriteProcessData::SetDocumentData(AValue);
    }
    IPtr<ITemplateIdValue> GetTemplateId() override { return FTemplateId; }

private:
    IPtr<ITemplateIdValue> FTemplateId;
};

class TRvTemplateToDocWrite : public TRvDataToDocWriteProcess {
    HB_CLASS(TRvTemplateToDocWrite, TRvDataToDocWriteProcess)
public:
    QString GetDisplayName() const override { return QStringLiteral("DataSet - wpisanie danych do pól dokumentu"); }

protected:
    // The write process's container plus a template data object sharing
    // its documents-list data.
    void CreateCustomData() override;
};

class TRvDataToDocWriterXMLExpr : public TRvDataToDocWriterExpression {
    HB_CLASS(TRvDataToDocWriterXMLExpr, TRvDataToDocWriterExpression)
protected:
    // "Źródło danych nie obsługuje interfejsu: IXMLDocument"; a name no
    // element carries is empty.
    IPtr<IADStanExpressionDataSource> GetDataSource() override;
    void UnPrepare() override;

private:
    IPtr<ITemplateXMLDocument> FXml;
};

class TRvDataToDocWriterDataSetExpr : public TRvDataToDocWriterExpression {
    HB_CLASS(TRvDataToDocWriterDataSetExpr, TRvDataToDocWriterExpression)
protected:
    // "Źródło danych nie obsługuje interfejsu: IHbProcessDataDataSet";
    // "Brak referencji do obiektu klasy: %s" (TDataSet) without a data set.
    IPtr<IADStanExpressionDataSource> GetDataSource() override;
};

class TRvDataFromDocReader : public THbOwnedPersistent {
    HB_CLASS(TRvDataFromDocReader, THbOwnedPersistent)
public:
    virtual QString GetDescription() const { return QString(); }
    virtual void Prepare() {}
    virtual void UnPrepare() {}
    virtual void Read() = 0;
    const IPtr<ITemplateToDocumentData>& CustomData() const { return FCustomData; }
    void SetCustomData(const IPtr<ITemplateToDocumentData>& AValue) { FCustomData = AValue; }
    const IPtr<IInterface>& DataDest() const { return FDataDest; }
    void SetDataDest(const IPtr<IInterface>& AValue) { FDataDest = AValue; }

private:
    IPtr<ITemplateToDocumentData> FCustomData;
    IPtr<IInterface> FDataDest;
};

class TRvDataFromDocReaderDataSet : public TRvDataFromDocReader {
    HB_CLASS(TRvDataFromDocReaderDataSet, TRvDataFromDocReader)
public:
    int DocumentFieldId() const { return FDocumentFieldId; }
    void SetDocumentFieldId(int AValue) { FDocumentFieldId = AValue; }
    int DocumentFieldIndex() const { return FDocumentFieldIndex; }
    void SetDocumentFieldIndex(int AValue) { FDocumentFieldIndex = AValue; }
    TRvDocumentFieldIndexKind DocumentFieldIndexKind() const { return FDocumentFieldIndexKind; }
    void SetDocumentFieldIndexKind(TRvDocumentFieldIndexKind AValue) { FDocumentFieldIndexKind = AValue; }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& AValue) { FFieldName = AValue; }
    // "%d:%s => %s"
    QString GetDescription() const override;
    // "Własność DataDest nie obsługuje interfejsu: IHbProcessDataDataSet"
    void Prepare() override;
    void Read() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FDocumentFieldId = 0;
    int FDocumentFieldIndex = 0;
    TRvDocumentFieldIndexKind FDocumentFieldIndexKind = dfikDirect;
    QString FFieldName;
    TDataSet* FDest = nullptr;
};

void RegisterRvTemplateToDocTypes();
void UnregisterRvTemplateToDocTypes();
