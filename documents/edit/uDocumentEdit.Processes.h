#pragma once
// The commands the document editors run on the edited document: copy of the
// whole document in the section format, the paste group (section format,
// text into the focused edit field, a text table into a list section),
// copy-down of chosen columns, the two seal commands with the view-models of
// their dialogs, and the deletion of a document type's saved default data.
//
// Ownership: processes and view-models are reference counted. The seal
// processes own their parameter objects (kept from one run to the next);
// the seal view-models only refer to them.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/ui/HbDialogs.h"
#include <memory>

class TDocumentDataCopyProcess : public TInterfacedObject, public virtual IDocumentDataCopyProcess {
    HB_CLASS(TDocumentDataCopyProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentDataCopyProcess(const IPtr<IHbRvDataSectionsFactory>& ASectionDataFactory)
        : FSectionDataFactory(ASectionDataFactory)
    {
    }
    // The edited object alone on the clipboard, in the section format.
    void Execute(const IPtr<IDocumentEditVM>& AViewModel) override;

private:
    IPtr<IHbRvDataSectionsFactory> FSectionDataFactory;
};

// Tries its members in order; the first that handles the paste ends it.
class TDocumentDataPasteProcessGroup : public THbGroupBase<IPtr<IDocumentDataPasteProcess>>,
                                       public virtual IDocumentDataPasteProcess {
    HB_CLASS(TDocumentDataPasteProcessGroup, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TDocumentDataPasteProcessGroup(const QList<IPtr<IDocumentDataPasteProcess>>& AItems = {})
    {
        AddItems(AItems);
    }
    bool Execute(const IPtr<IDocumentEditVM>& AViewModel) override;
};

// Section data from the clipboard into the edited object.
class TDocumentDataPasteProcess : public TInterfacedObject, public virtual IDocumentDataPasteProcess {
    HB_CLASS(TDocumentDataPasteProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentDataPasteProcess(const IPtr<IHbRvDataSectionsFactory>& ASectionDataFactory)
        : FSectionDataFactory(ASectionDataFactory)
    {
    }
    bool Execute(const IPtr<IDocumentEditVM>& AViewModel) override;

private:
    IPtr<IHbRvDataSectionsFactory> FSectionDataFactory;
};

// Clipboard text into the focused edit field (a line edit, also the inner
// one of a spin box or an editable combo box).
class TControlPasteFromTextProcess : public TInterfacedObject, public virtual IDocumentDataPasteProcess {
    HB_CLASS(TControlPasteFromTextProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(const IPtr<IDocumentEditVM>& AViewModel) override;
};

// A text table from the clipboard (rows by line, cells by TAB) into the
// focused section's rows.
class TDocumentDataPasteFromTextProcess : public TInterfacedObject, public virtual IDocumentDataPasteProcess {
    HB_CLASS(TDocumentDataPasteFromTextProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentDataPasteFromTextProcess(const IPtr<IHbRvDataSectionsFactory>& ASectionDataFactory)
        : FSectionDataFactory(ASectionDataFactory)
    {
    }
    bool Execute(const IPtr<IDocumentEditVM>& AViewModel) override;

    // Fills AData with section ids of the section's rows from the text;
    // ARows is the number of rows written. False when the text gives no
    // rows or the section names no columns. May change the section's
    // current column (the one the table's wagon numbers land on).
    virtual bool PrepareData(const IPtr<IDocumentSectionEditVM>& ASection, const QString& AText,
                             IHbRvDataSections* AData, int& ARows);

private:
    IPtr<IHbRvDataSectionsFactory> FSectionDataFactory;
};

// The text-table steps, on their own for tests and benchmarks.
namespace DocumentTextTable {
// Lines at CR LF, CR or LF without the empty ones, each split at TAB.
QList<QStringList> SplitRows(const QString& AText);
// 100 × (letters and spaces) / length, rounded; 0 for an empty cell.
int LetterShare(const QString& ACell);
bool HasHeaderRow(const QList<QStringList>& ARows);
// The column whose cells are 12-digit wagon numbers, or -1.
int WagonNumberColumn(const QList<QStringList>& ARows, int AFirstDataRow);
}

class TDocumentCopyItemsDownProcess : public TInterfacedObject, public virtual IDocumentCopyItemsDownProcess {
    HB_CLASS(TDocumentCopyItemsDownProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentCopyItemsDownProcess(const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory)
        : FConfirmationFactory(AConfirmationFactory)
    {
    }
    bool Execute(const IPtr<IDocumentDataSetEditVM>& AViewModel, const QStringList& AFieldNames, int ARow) override;

private:
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
};

inline const QString SDocumentCopyItemsDownOne =
    QStringLiteral("Skopiować dane z wybranej kolumny do kolejnych wierszy tabeli?");
inline const QString SDocumentCopyItemsDownMany =
    QStringLiteral("Skopiować dane z wybranych kolumn (%d) do kolejnych wierszy tabeli?");
inline const QString SDocumentDataDefaultDelete = QStringLiteral("Usunąć zapisane wartości domyślne dla dokumentu: %s");

// ---------------------------------------------------------------- seals

// The parameters are the seal process's; the execute process changes the wagons.
class TDocumentWagonsSealsGenerateParamsVM : public TInterfacedObject,
                                             public virtual IDocumentWagonsSealsGenerateParamsVM {
    HB_CLASS(TDocumentWagonsSealsGenerateParamsVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentWagonsSealsGenerateParamsVM(TWagonsSealsGenerateParams* AData,
                                         const IPtr<IDocumentWagonsSealsGenerateExecuteProcess>& AProcess)
        : FData(AData), FProcess(AProcess)
    {
    }
    TWagonsSealsGenerateParams* GetData() override { return FData; }
    // Available when not numbered or a first sign is given, and the
    // numbering has no error.
    IPtr<IHbProcess> GetExecuteProcess() override;

private:
    TWagonsSealsGenerateParams* FData;
    IPtr<IDocumentWagonsSealsGenerateExecuteProcess> FProcess;
};

class TDocumentWagonsSealsClearParamsVM : public TInterfacedObject, public virtual IDocumentWagonsSealsClearParamsVM {
    HB_CLASS(TDocumentWagonsSealsClearParamsVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentWagonsSealsClearParamsVM(TWagonsSealsClearParams* AData,
                                      const IPtr<IDocumentWagonsSealsClearExecuteProcess>& AProcess)
        : FData(AData), FProcess(AProcess)
    {
    }
    TWagonsSealsClearParams* GetData() override { return FData; }
    // Always available.
    IPtr<IHbProcess> GetExecuteProcess() override;

private:
    TWagonsSealsClearParams* FData;
    IPtr<IDocumentWagonsSealsClearExecuteProcess> FProcess;
};

class TDocumentSealsGenerateProcess : public TInterfacedObject, public virtual IDocumentWagonsSealsGenerateProcess {
    HB_CLASS(TDocumentSealsGenerateProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentSealsGenerateProcess(const IPtr<IDocumentWagonsSealsGenerateParams>& AParamsGetter);
    // Shows the dialog over the kept parameters; its answer is the result.
    bool Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                 const IPtr<IDocumentWagonsSealsGenerateExecuteProcess>& AExecute) override;
    TWagonsSealsGenerateParams* ParamsData() const { return FParamsData.get(); }

private:
    std::unique_ptr<TWagonsSealsGenerateParams> FParamsData;
    IPtr<IDocumentWagonsSealsGenerateParams> FParamsGetter;
};

class TDocumentWagonsSealsClearProcess : public TInterfacedObject, public virtual IDocumentWagonsSealsClearProcess {
    HB_CLASS(TDocumentWagonsSealsClearProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentWagonsSealsClearProcess(const IPtr<IDocumentWagonsSealsClearParams>& AParamsGetter);
    bool Execute(const QList<int32_t>& ASelected, TObjectListBase* AWagons,
                 const IPtr<IDocumentWagonsSealsClearExecuteProcess>& AExecute) override;
    TWagonsSealsClearParams* ParamsData() const { return FParamsData.get(); }

private:
    std::unique_ptr<TWagonsSealsClearParams> FParamsData;
    IPtr<IDocumentWagonsSealsClearParams> FParamsGetter;
};

// ---------------------------------------------------------------- saved defaults

// The action of the type selection: deletes the chosen type's saved
// default data after a question.
class TQDDocumentDataDefaultDeleteProcess : public TInterfacedObject, public virtual IDocumentTypeDataProcess {
    HB_CLASS(TQDDocumentDataDefaultDeleteProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocumentDataDefaultDeleteProcess(const IPtr<IDocumentsEditableRegistry>& ARegistry,
                                        const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory,
                                        const IPtr<IQDDocumentDefaultDataFileNames>& AFileNames)
        : FRegistry(ARegistry), FConfirmationFactory(AConfirmationFactory), FFileNames(AFileNames)
    {
    }
    // EInOutError with the system's message when the file stays.
    void Execute(TDocumentTypeData* const& AData) override;

private:
    IPtr<IDocumentsEditableRegistry> FRegistry;
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
    IPtr<IQDDocumentDefaultDataFileNames> FFileNames;
};
