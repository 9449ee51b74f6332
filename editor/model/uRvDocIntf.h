#pragma once
// The interfaces of the editor's document model: a document as its list and
// the line-information objects see it, documents lists, the catalogue as the
// application asks it, per-kind line information and its factories.
//
// Documents and lists are owned objects (their reference counting is off):
// an interface reference to them never frees them.

#include "framework/HbProcesses.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

class TBufElemList;
class TRvDokDane;
struct IRvDocDataList;
struct IDocumentDataInfoFactory;

// A document as the line-information objects read it.
struct IDocumentData : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentData)
    virtual TBufElemList* GetStructInfo() const = 0;
    virtual QString GetStr(int AIndex) const = 0;
    virtual QString GetStrTrim(int AGrupa, int ANrWGr) const = 0;
    virtual bool IsEmpty(int AIndex) const = 0;
    virtual bool IsEmpty(int AGrupa, int ANrWGr) const = 0;
};

// A document and the list it belongs to.
struct IRvDokData : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDokData)
    virtual IRvDocDataList* GetList() const = 0;
};

// A documents list of one kind sharing one field layout.
struct IRvDocDataList : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocDataList)
    virtual int GetBufferSize() const = 0;
    virtual int GetCount() const = 0;
    virtual TRvDokDane* GetItems(int AIndex) const = 0;
    virtual TRvDokDane* AddNew(int* AIndex = nullptr) = 0;
    virtual bool Changed() const = 0;
    virtual void ChangedClear() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int AIndex) = 0;
    virtual int IndexOf(const TRvDokDane* AItem) const = 0;
    virtual QString GetDocumentId() const = 0;
    virtual TBufElemList* GetStructInfo() const = 0;
    // The kind's line-information factory (nil when the kind has none).
    virtual IDocumentDataInfoFactory* GetDocDataInfoFactory() const = 0;
};

// What the filled lines of a document are.
struct IDocumentDataInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentDataInfo)
    virtual int LinesCount() = 0;
    virtual bool LineIsEmpty(int ANumber) = 0;
    virtual int FirstEmptyLine() = 0;
};

struct IDocumentDataInfoFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentDataInfoFactory)
    virtual IPtr<IDocumentDataInfo> Produce(IDocumentData* AData) = 0;
};

// What the application asks of the catalogue of document kinds.
struct IRvAppDokumentyInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppDokumentyInfo)
    virtual QString DokumentNazwa(const QString& ADokumentId) = 0;
    virtual QString DokumentIdToSzablonId(const QString& ADokumentId) = 0;
    virtual int GetCount() = 0;
    virtual QString GetDocumentsId(int AIndex) = 0;
    virtual QString HashToDokumentId(int AId) = 0;
    virtual QString IdToDokumentId(const QString& AId) = 0;
    virtual bool TemplateSupports(const QString& AId) = 0;
};

// Per-kind settings by document id.
struct IRvAppDocIdToValue : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppDocIdToValue)
    virtual void Add(const QString& AId, const QString& AValue) = 0;
    virtual QString Value(const QString& AId) = 0;
};

// Repository kinds of the document readers and writers.
inline const QString RV_KIND_DOKUMENTY_ODCZYT = QStringLiteral("Dokumenty - odczyt");
inline const QString RV_KIND_DOKUMENTY_ZAPIS = QStringLiteral("Dokumenty - zapis");

// Registers the two kinds when the repository registry is there.
void RegisterRvDocIntfTypes();
void UnregisterRvDocIntfTypes();

// ---------------------------------------------------------------- processes

class IDocumentCurrentField;

// One step of a field iterator: the document, the 1-based position of the
// step (0 before the first) and the field's index in the layout (0 for a
// whole document).
struct IDocumentProcessIteration : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentProcessIteration)
    virtual TRvDokDane* GetDane() = 0;
    virtual int GetIndeks() = 0;
    virtual int GetPoleIndeks() = 0;
    virtual void SetDane(TRvDokDane* AValue) = 0;
    virtual void SetIndeks(int AValue) = 0;
    virtual void SetPoleIndeks(int AValue) = 0;
};

// Named processes that other processes call with their data.
struct IProcesyRepozytorium : virtual IInterface {
    HB_INTERFACE_NAMED(IProcesyRepozytorium)
    virtual void Execute(const QString& AName, const IPtr<IInterface>& ACustomData, bool ARequired) = 0;
};

// The automatic edit as the form window drives it.
struct IDocumentAutoEditProcess : virtual IHbProcess {
    HB_INTERFACE_NAMED(IDocumentAutoEditProcess)
    using IHbProcess::Execute;
    virtual void Execute(bool AForce) = 0;
    virtual const IDocumentCurrentField* GetDocCurrField() = 0;
    virtual void SetDocCurrField(const IDocumentCurrentField* AValue) = 0;
};

// What a form window lends the processes it runs besides its data: its
// automatic edit process (nil when the kind has none).
struct IDocumentElements : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentElements)
    virtual IPtr<IDocumentAutoEditProcess> ProcessAutoEdit() = 0;
};
