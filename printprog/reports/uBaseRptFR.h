#pragma once
// What the report module shows the report engine of a document's data: one
// report data set per data set of the document's container, addressed by
// templates by the data set's name in the container.

#include "documents/contract/uDocumentIntf.h"
#include "platform/report/ReportEngine.h"

#include <functional>

// Replaces a macro name in a text by the macro's current value.
using TQDMacroEvaluator = std::function<QString(const QString& text)>;

// A report data set over a container data set (not owned). Texts of the
// current row pass through the macro evaluator when one is given, so a field
// holding "%DATE_SYS%" reaches the template as the macro's value.
class TQDfrxDBDataSet : public TfrxDBDataset {
public:
    TQDfrxDBDataSet(TDataSet* dataSet, const QString& name, TQDMacroEvaluator macros = nullptr);
    Variant GetValue(const QString& fieldName) override;
    TQDMacroEvaluator FMacros;
};

// One attached file of a report document (reference counted).
class TDocumentDataAttachment : public TInterfacedObject, public virtual IDocumentDataAttachment {
    HB_CLASS(TDocumentDataAttachment, TInterfacedObject)
public:
    TDocumentDataAttachment(const QString& AName, const QString& AFileName, int ASheetIndex)
        : FName(AName), FFileName(AFileName), FSheetIndex(ASheetIndex)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool GetDone() override { return FDone; }
    QString GetFileName() override { return FFileName; }
    QString GetName() override { return FName; }
    QStringList GetPageFileNames() override { return FPageFileNames; }
    bool GetPrepareError() override { return FPrepareError; }
    QString GetPrepareErrorMessage() override { return FPrepareErrorMessage; }
    int GetSheetIndex() override { return FSheetIndex; }
    void SetDone(bool AValue) override { FDone = AValue; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    void SetName(const QString& AValue) override { FName = AValue; }
    void SetPageFileNames(const QStringList& AValue) override { FPageFileNames = AValue; }
    void SetPrepareError(bool AValue) override { FPrepareError = AValue; }
    void SetSheetIndex(int AValue) override { FSheetIndex = AValue; }
    void SetPageFileNamesFromFileName() override { FPageFileNames = QStringList{FFileName}; }
    void SetPrepareErrorMessage(const QString& AValue) override { FPrepareErrorMessage = AValue; }

private:
    QString FName;
    QString FFileName;
    int FSheetIndex = 0;
    bool FDone = false;
    bool FPrepareError = false;
    QString FPrepareErrorMessage;
    QStringList FPageFileNames;
};

// The attached files of a report document, in insertion order. The document
// is reached through a function, never held, so the list keeps no cycle with
// the document that owns it.
class TDocumentDataAttachments : public TInterfacedObject, public virtual IDocumentDataAttachments {
    HB_CLASS(TDocumentDataAttachments, TInterfacedObject)
public:
    using TDocumentFunc = std::function<IPtr<IDocument>()>;
    explicit TDocumentDataAttachments(TDocumentFunc ADocumentFunc = nullptr) : FDocumentFunc(std::move(ADocumentFunc)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IDocumentDataAttachment> GetItems(int AIndex) override { return FList.at(AIndex); }
    void Add(const QString& AName, const QString& AFileName, int ASheetIndex) override
    {
        FList.append(IPtr<IDocumentDataAttachment>(new TDocumentDataAttachment(AName, AFileName, ASheetIndex)));
    }
    int Count() override { return int(FList.size()); }
    IPtr<IDocument> Document() override { return FDocumentFunc ? FDocumentFunc() : nullptr; }

private:
    QList<IPtr<IDocumentDataAttachment>> FList;
    TDocumentFunc FDocumentFunc;
};
