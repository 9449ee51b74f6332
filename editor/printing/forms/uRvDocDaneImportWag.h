#pragma once
// Weighings written into the wagon lines of a document: the columns a user
// takes over, the import process of a document kind (where the wagons go,
// the import template, one line per marked row, a further document when a
// sheet is full, the automatic edit of every filled sheet) and the
// factories that find the process of a document id.
//
// Ownership: processes and factories are reference counted. A process
// borrows the form's navigator and the weighing list for one Execute; the
// form outlives it.

#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/printing/forms/uRvWeightDataCore.h"

#include <bitset>

class TRvDokDane;

// The importable columns in bit order.
enum TWeightFieldType {
    sfNumerWag,
    sfOsie,
    sfTara,
    sfGranObc,
    sfNetto,
    sfOdbiorca,
    sfNumerNHM,
    sfNazwaTow,
};
using TWeightFieldTypes = std::bitset<8>;

struct TImportWeightParams {
    TWeightFieldTypes FieldsRange;
    int TemplateId = 0;  // 0: no template
};

struct IDocumentImportWeightData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentImportWeightData)
    // The marked rows of AData (through its filter) into the navigator's
    // documents from its current one.
    virtual void Execute(TSchenckCol& AData, const TImportWeightParams& AParams) = 0;
};

struct IDocumentImportWeightDataDocFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentImportWeightDataDocFactory)
    virtual IPtr<IDocumentImportWeightData> Produce(TRvDokSkoroszytNawigator* ANavigator,
                                                    const IPtr<IDocumentElements>& ADocElements) = 0;
};

struct IDocumentImportWeightDataFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentImportWeightDataFactory)
    // False (AProcess cleared) when the document id has no process.
    virtual bool Produce(const QString& ADocumentId, TRvDokSkoroszytNawigator* ANavigator,
                         const IPtr<IDocumentElements>& ADocElements, IPtr<IDocumentImportWeightData>& AProcess) = 0;
};

// "RV_DOC_WEIGHT_DATA_IMPORT_<document id>_FACTORY"
QString DocumentWeightImportProcessId(const QString& ADocumentId);

class TRvDocumentImportWeigthDataProcessBase : public TInterfacedObject, public virtual IDocumentImportWeightData {
    HB_CLASS(TRvDocumentImportWeigthDataProcessBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDocumentImportWeigthDataProcessBase(TRvDokSkoroszytNawigator* ANavigator,
                                           IPtr<IDocumentTemplateReaderFactory> ATemplateReaderFactory,
                                           IPtr<IDocumentElements> ADocElements);
    ~TRvDocumentImportWeigthDataProcessBase() override;
    void Execute(TSchenckCol& AData, const TImportWeightParams& AParams) override;

    // The question before wagons are added to a list with filled lines:
    // cmYes add, cmNo overwrite, anything else stop. By default the box of
    // text 3091.
    std::function<uint32_t()> Pytanie;

protected:
    // Writes the marked rows from line AStartLine + 1 on.
    virtual void WriteData(TSchenckCol& AData, const TImportWeightParams& AParams, int AStartLine) = 0;

    // The loop both writers share: a full sheet continues on the next
    // document (the template, ANewSheet, line 1); every filled sheet gets
    // the automatic edit.
    void WriteRows(TSchenckCol& AData, const TImportWeightParams& AParams, int AStartLine,
                   const std::function<void(TRvDokDane&)>& ANewSheet,
                   const std::function<void(TRvDokDane&, int, const TRvWeightDataRec&)>& ALine);
    void InsertTemplate(const TImportWeightParams& AParams);
    void AutoEdit();
    TRvDokDane& Current() const;
    IPtr<IDocumentDataInfo> Info() const;

    // "As many as the field of that line holds": the number right-aligned.
    static void WriteNumber(TRvDokDane& ADoc, int AGrupa, int ALine, int64_t AValue);

    TRvDokSkoroszytNawigator* Navigator;
    IPtr<IDocumentElements> DocElements;
    IPtr<IDocumentTemplateReaderFactory> TemplateReaderFactory;
    IPtr<IDocumentTemplateReader> TemplateReader;
    IPtr<IDocumentAutoEditProcess> ProcessAutoEdit;
    const IDocumentCurrentField* DocCurrentField = nullptr;
};

class TRvDocumentImportWeightDataDocFactory : public TInterfacedObject,
                                              public virtual IDocumentImportWeightDataDocFactory {
    HB_CLASS(TRvDocumentImportWeightDataDocFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TMaker = std::function<IPtr<IDocumentImportWeightData>(
        TRvDokSkoroszytNawigator*, IPtr<IDocumentTemplateReaderFactory>, IPtr<IDocumentElements>)>;
    explicit TRvDocumentImportWeightDataDocFactory(TMaker AMaker) : FMaker(std::move(AMaker)) {}
    // With the container's template-reader factory.
    IPtr<IDocumentImportWeightData> Produce(TRvDokSkoroszytNawigator* ANavigator,
                                            const IPtr<IDocumentElements>& ADocElements) override;

private:
    TMaker FMaker;
};

class TRvDocumentImportWeightDataFactory : public TInterfacedObject, public virtual IDocumentImportWeightDataFactory {
    HB_CLASS(TRvDocumentImportWeightDataFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Produce(const QString& ADocumentId, TRvDokSkoroszytNawigator* ANavigator,
                 const IPtr<IDocumentElements>& ADocElements, IPtr<IDocumentImportWeightData>& AProcess) override;
};

// Registers the process class T under the document id's service name.
template <class T>
void RegisterDocumentImportWeightData(const QString& ADocumentId);
void RegisterDocumentImportWeightDataFactory(const QString& ADocumentId,
                                             IPtr<IDocumentImportWeightDataDocFactory> AFactory);

template <class T>
void RegisterDocumentImportWeightData(const QString& ADocumentId)
{
    RegisterDocumentImportWeightDataFactory(
        ADocumentId, IPtr<IDocumentImportWeightDataDocFactory>(new TRvDocumentImportWeightDataDocFactory(
                         [](TRvDokSkoroszytNawigator* n, IPtr<IDocumentTemplateReaderFactory> t,
                            IPtr<IDocumentElements> e) {
                             return IPtr<IDocumentImportWeightData>(new T(n, std::move(t), std::move(e)));
                         })));
}
