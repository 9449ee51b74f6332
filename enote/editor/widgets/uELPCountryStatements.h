#pragma once
// The grid sections of a domestic note: "21. Oświadczenia nadawcy" (the
// consignor's statements), "27. Oświadczenia nadawcy nie wiążące
// przewoźnika" and "21. Dokumenty załączone". Each shows the data set its
// view-model makes, fills codes from the carrier's pick-lists and tells its
// section the focused row and column, so that the editor's section commands
// act on it.
//
// Ownership: widgets of the document layout. The view-model is counted and
// held; the data sets and their sources belong to an owner component of the
// form and go with the view-model (SetViewModel(nullptr) or the destructor).

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/model/uELPCountryVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractItemDelegate;
class QMenu;
class TColumnEh;
class TComponent;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TDocumentGridNavigator;

inline const QString SELPCountryStatementsCaption = QStringLiteral("21. Oświadczenia nadawcy");
inline const QString SELPCountryStatementsNotApplicableCaption =
    QStringLiteral("27. Oświadczenia nadawcy nie wiążące przewoźnika");
inline const QString SELPCountryAttachmentsCaption = QStringLiteral("21. Dokumenty załączone");

// A pick-list shown modally: the notepad, the text searched, what to do
// with the chosen row; false when nothing was chosen. Tests put their own.
using TELPPickList = std::function<bool(const QString& ANotepadId, const QString& AText,
                                        const std::function<void(TDataSet*)>& AChosen)>;
TELPPickList ELPNotepadPickList();

// A grid over one list section, with its navigator.
class TfELPCountryGridForm : public QWidget,
                             public virtual IInitScaleSkip,
                             public virtual IParentMenuSupport,
                             public virtual ITableForm {
    Q_OBJECT
public:
    TfELPCountryGridForm(const char* AName, const QString& ACaption, QWidget* AParent);
    ~TfELPCountryGridForm() override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void Add(QAction* AMenuItem) override;
    void SetContentStyle(const TDocumentCellStyle& AStyle) override;
    QWidget* PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard);

    TDBGridEh* Grid() const { return FGrid; }
    TDataSet* DataSet() const { return FDataSet; }
    TDocumentGridNavigator* Navigator() const { return FNavigator; }
    TColumnEh* ColumnByName(const QString& AName) const;
    // Whether the cell editor of the column opens on the current row.
    bool CellEditable(int ACol) const;
    QMenu* pmMenu = nullptr;
    TELPPickList PickList;

protected:
    TColumnEh* AddColumn(const char* AName, const QString& ACaption, const QString& AField);
    // The data set of the section (nullptr: none).
    void AttachSection(const IPtr<IDocumentDataSetEditVM>& AList);
    void DetachSection();
    // A new last row without a code asks for one; none chosen: the row goes.
    void SetEditableCheck(const std::function<bool(int ACol)>& AEditable);
    void NewRowCodeAsk(const QString& ACodeField, const std::function<bool()>& AAsk);
    TDBGridEh* FGrid = nullptr;
    TDocumentGridNavigator* FNavigator = nullptr;
    std::unique_ptr<TComponent> FOwner;
    TDataSet* FDataSet = nullptr;
    TDataSource* FSource = nullptr;
    IPtr<IDocumentSectionEditVM> FSection;
    IPtr<IQDDocumentEditKeyboard> FKeyboard;
    // the columns by their names (a column may be moved)
    QHash<QString, TColumnEh*> FColumns;
    // the editable-cell check of every column (nullptr: none)
    QAbstractItemDelegate* FGate = nullptr;
    bool FAsking = false;
};

// What a statements grid asks of its view-model. The notes' statements
// view-models answer the same operations through interfaces of their own;
// ELPStatementsOps takes them from either. Empty (no Items): detached.
struct TELPStatementsOps {
    IPtr<IDocumentDataSetEditVM> List;
    IPtr<IELPItemEditVM> Items;
    std::function<TDataSet*(TComponent* AOwner)> CreateDataSetDetails;
    std::function<void(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText)> DetailsDataText;
    std::function<QString(int AStatementIndex)> DetailsDataNotepadId;
    std::function<void(int AStatementIndex, int ADataIndex, TDataSet* ASource)> DetailsDataSet;
};

template <class VM>
TELPStatementsOps ELPStatementsOps(const IPtr<VM>& AViewModel)
{
    TELPStatementsOps ops;
    if (!AViewModel)
        return ops;
    // the form holds the view-model as long as the operations
    VM* vm = AViewModel.get();
    ops.List = IPtr<IDocumentDataSetEditVM>(vm);
    ops.Items = IPtr<IELPItemEditVM>(vm);
    ops.CreateDataSetDetails = [vm](TComponent* AOwner) { return vm->CreateDataSetDetails(AOwner); };
    ops.DetailsDataText = [vm](int AStatement, int AData, bool AEditing, QString& AText) {
        vm->DetailsDataText(AStatement, AData, AEditing, AText);
    };
    ops.DetailsDataNotepadId = [vm](int AStatement) { return vm->DetailsDataNotepadId(AStatement); };
    ops.DetailsDataSet = [vm](int AStatement, int AData, TDataSet* ASource) { vm->DetailsDataSet(AStatement, AData, ASource); };
    return ops;
}

// The statements with their data values ("Dane") below the focused one
// while it is open: the code from the statements' pick-list, the values
// from their own pick-list when the statement names one ("Dane" then shows
// its button and the columns after it take no typing).
class TfELPStatementsGridForm : public TfELPCountryGridForm, public virtual IDataView {
    Q_OBJECT
public:
    TfELPStatementsGridForm(const char* AName, const QString& ACaption, QWidget* AParent);
    ~TfELPStatementsGridForm() override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    // Every statement shows collapsed: its data values hide.
    void DataLoaded() override;
    // Both grids take the style.
    void SetContentStyle(const TDocumentCellStyle& AStyle) override;
    // The code pick-list from the focused row; true when a code was chosen.
    bool CodeChoose(const QString& AText);
    // The data values of the focused statement ("Dane"), shown when open.
    void DetailsPrepare();
    // The pick-list of the focused data value; true when one was chosen.
    bool DetailsChoose();
    void SetExpanded(bool AValue);
    bool Expanded() const;
    bool ContentEditable() const;
    // Whether a cell editor of the data values' column opens on the
    // focused value, and whether it has the pick-list's button.
    bool DetailsCellEditable(int ACol) const;
    bool DetailsButtonShown() const { return !FDetailsNotepadId.isEmpty(); }
    QString DetailsNotepadId() const { return FDetailsNotepadId; }
    TDBGridEh* DetailsGrid() const { return FDetailsGrid; }
    TDataSet* Details() const { return FDetails; }
    TColumnEh* DetailsColumnByName(const QString& AName) const;
    // "Treść" as the user reads it: the statement's content with its data
    // values in the placeholders (the stored content when the row has none).
    QString ContentDisplayText(TField* AContent) const;
    // The same for row ARow.
    QString ContentText(int ARow) const;

protected:
    // The statement of row ARow (nullptr: none).
    TELPStatement* RowStatement(int ARow) const;
    TColumnEh* AddDetailsColumn(const char* AName, const QString& ACaption, const QString& AField);
    // Attaches the operations' data sets (empty operations: detaches).
    void AttachStatements(const TELPStatementsOps& AOps);
    // The row's index in the statements list (-1 without one).
    int StatementIndex() const;
    TELPStatementsOps FOps;
    TDBGridEh* FDetailsGrid = nullptr;
    TDataSet* FDetails = nullptr;
    TDataSource* FDetailsSource = nullptr;
    QString FDetailsNotepadId;
    QStringList FDetailsColumnNames;
    QAbstractItemDelegate* FDetailsGate = nullptr;
    bool FExpanded = false;
};

class TfELPCountryStatements : public TfELPStatementsGridForm,
                               public virtual IHbMVVMView<IELPCountryStatementsEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryStatements(QWidget* AParent = nullptr);
    ~TfELPCountryStatements() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCountryStatementsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryStatementsEditVM>& AValue) override;

private:
    IPtr<IELPCountryStatementsEditVM> FViewModel;
};

class TfELPCountryStatementsNotAplicable : public TfELPCountryGridForm,
                                           public virtual IHbMVVMView<IELPStatementsNotAplicableEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryStatementsNotAplicable(QWidget* AParent = nullptr);
    ~TfELPCountryStatementsNotAplicable() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPStatementsNotAplicableEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPStatementsNotAplicableEditVM>& AValue) override;

private:
    IPtr<IELPStatementsNotAplicableEditVM> FViewModel;
};

class TfELPCountryAttachments : public TfELPCountryGridForm, public virtual IHbMVVMView<IELPAttachmentsEditVM> {
    Q_OBJECT
public:
    explicit TfELPCountryAttachments(QWidget* AParent = nullptr);
    ~TfELPCountryAttachments() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPAttachmentsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPAttachmentsEditVM>& AValue) override;
    bool CodeChoose(const QString& AText);
    bool NameEditable() const;
    int CopiesMax() const { return FCopiesMax; }

private:
    IPtr<IELPAttachmentsEditVM> FViewModel;
    int FCopiesMax = 99;
};
