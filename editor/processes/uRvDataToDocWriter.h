#pragma once
// Writers that put one computed text into one place of the current
// document: a field given by group and number (or relative to the field
// being edited), flowing over the following fields of the group. The
// expression writer evaluates its expression with the data layer's one
// expression engine over a data source its descendants supply, parsed anew
// for every write. A write process runs a list of writers in order.
//
// Ownership: an item owns its writer, a writer its condition and its write
// options, the write process its collection (TRvOwnedPart / members). The
// custom data a writer is given is an interface reference it holds until
// the next one.

#include "editor/processes/uRvDocProcesyWarunki.h"
#include "framework/HbBoundObject.h"
#include "platform/db/ADExpression.h"

inline const QString RV_DATA_TO_DOC_WRITER_ID = QStringLiteral("RV_DATA_TO_DOC_WRITER_ID");

class TRvDataToDocWriteOptions : public THbPersistent {
    HB_CLASS(TRvDataToDocWriteOptions, THbPersistent)
public:
    // -1: every field of the group from the start on.
    int LineCount() const { return FLineCount; }
    void SetLineCount(int AValue) { FLineCount = AValue; }
    TRozlozenieTekstu TextFlow() const { return FTextFlow; }
    void SetTextFlow(TRozlozenieTekstu AValue) { FTextFlow = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FLineCount = -1;
    TRozlozenieTekstu FTextFlow = srPrzelej;
};

class TRvDataToDocWriter : public THbOwnedPersistent {
    HB_CLASS(TRvDataToDocWriter, THbOwnedPersistent)
public:
    virtual QString GetDisplayText() const { return QString(); }
    virtual void Write() = 0;
    const IPtr<IInterface>& CustomData() const { return FCustomData; }
    void SetCustomData(const IPtr<IInterface>& AValue) { FCustomData = AValue; }

private:
    IPtr<IInterface> FCustomData;
};

class TRvDataToDocWriterBase : public TRvDataToDocWriter {
    HB_CLASS(TRvDataToDocWriterBase, TRvDataToDocWriter)
public:
    TRvDataToDocWriterBase();
    ~TRvDataToDocWriterBase() override;
    QString ConditionClassName() const { return FCondition.ClassName(); }
    void SetConditionClassName(const QString& AValue) { FCondition.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Condition() const { return FCondition.Get(); }
    void SetCondition(TRvDokProcesWarunek* AValue) { FCondition.Assign(AValue, this); }
    // The group; 0: the group of the field being edited.
    int DocumentFieldId() const { return FDocumentFieldId; }
    void SetDocumentFieldId(int AValue) { FDocumentFieldId = AValue; }
    int DocumentFieldIndex() const { return FDocumentFieldIndex; }
    void SetDocumentFieldIndex(int AValue) { FDocumentFieldIndex = AValue; }
    TRvDocumentFieldIndexKind DocumentFieldIndexKind() const { return FDocumentFieldIndexKind; }
    void SetDocumentFieldIndexKind(TRvDocumentFieldIndexKind AValue) { FDocumentFieldIndexKind = AValue; }
    TRvDataToDocWriteOptions* WriteOptions() const { return FWriteOptions; }
    void SetWriteOptions(const TRvDataToDocWriteOptions* AValue) { FWriteOptions->Assign(AValue); }

    // Prepare, the text of GetValue into the target field, UnPrepare (also
    // after a failure). Nothing is written when an offset runs past the
    // group or the condition refuses the number.
    void Write() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    virtual QString GetValue() = 0;
    virtual void Prepare();
    virtual void UnPrepare() {}
    // The number as the display texts show it ("+" for an offset).
    QString IndexText() const;

private:
    TRvOwnedPart<TRvDokProcesWarunek> FCondition;
    int FDocumentFieldId = 0;
    int FDocumentFieldIndex = 0;
    TRvDocumentFieldIndexKind FDocumentFieldIndexKind = dfikDirect;
    TRvDataToDocWriteOptions* FWriteOptions;
};

class TRvDataToDocWriterExpression : public TRvDataToDocWriterBase {
    HB_CLASS(TRvDataToDocWriterExpression, TRvDataToDocWriterBase)
public:
    QString Expression() const { return FExpression; }
    void SetExpression(const QString& AValue) { FExpression = AValue; }
    // "%s => %d:%s"
    QString GetDisplayText() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    void Prepare() override;
    QString GetValue() override;
    void UnPrepare() override;
    virtual IPtr<IADStanExpressionDataSource> GetDataSource() = 0;

private:
    QString FExpression;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
};

class TRvDataToDocWriterItem : public TCollectionItem {
    HB_CLASS(TRvDataToDocWriterItem, TCollectionItem)
public:
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    QString WriterClassName() const { return FWriter.ClassName(); }
    void SetWriterClassName(const QString& AValue) { FWriter.SetClassName(AValue, this); }
    TRvDataToDocWriter* Writer() const { return FWriter.Get(); }
    void SetWriter(TRvDataToDocWriter* AValue) { FWriter.Assign(AValue, this); }
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FActive = true;
    TRvOwnedPart<TRvDataToDocWriter> FWriter;
};

class TRvDataToDocWriterColl : public THbCollectionGeneric<TRvDataToDocWriterItem> {
    HB_CLASS(TRvDataToDocWriterColl, THbCollectionGeneric<TRvDataToDocWriterItem>)
public:
    using THbCollectionGeneric<TRvDataToDocWriterItem>::THbCollectionGeneric;
    // Every active item with a writer, in order, with the data.
    void Write(const IPtr<IInterface>& ACustomData);
};

// A plain holder of documents-list data for callers that assemble writer
// data themselves.
struct IRvDataToDocWriteProcessData : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDataToDocWriteProcessData)
    virtual IPtr<IDocumentsListProcessData> GetDocumentData() = 0;
    virtual void SetDocumentData(const IPtr<IDocumentsListProcessData>& AValue) = 0;
};

class TRvDataToDocWriteProcessData : public TInterfacedObject, public virtual IRvDataToDocWriteProcessData {
    HB_CLASS(TRvDataToDocWriteProcessData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentsListProcessData> GetDocumentData() override { return FDocumentData; }
    void SetDocumentData(const IPtr<IDocumentsListProcessData>& AValue) override { FDocumentData = AValue; }

private:
    IPtr<IDocumentsListProcessData> FDocumentData;
};

class TRvDataToDocWriteProcess : public TRvProces {
    HB_CLASS(TRvDataToDocWriteProcess, TRvProces)
public:
    TRvDataToDocWriteProcess();
    ~TRvDataToDocWriteProcess() override;
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDataToDocWriterColl* WriteColl() const { return FWriteColl; }
    void SetWriteColl(const TRvDataToDocWriterColl* AValue) { FWriteColl->Assign(AValue); }
    QString DocumentId() const { return FDocumentId; }
    void SetDocumentId(const QString& AValue) { FDocumentId = AValue; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // A container from the service locator holding new documents-list data.
    void CreateCustomData() override;

private:
    TRvDataToDocWriterColl* FWriteColl;
    QString FDocumentId;
};

void RegisterRvDataToDocWriterTypes();
void UnregisterRvDataToDocWriterTypes();
