#pragma once
// "Drogi przewozu": the CIM note's route as a banded grid, one row per
// section: the border point where it begins ("Przejścia graniczne"), its
// carriers ("Przewoźnicy") and its agreements ("Umowy"). Border points and
// carriers come from their pick-lists; a section that starts in the
// destination's administration needs no border point and is the last one.
//
// Ownership: a widget of the CIM document layout. It holds its view-model by
// reference count and owns the route data set the view-model makes for it
// (freed when detached); the tariffs' data set belongs to the view-model.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QWidget>
#include <memory>

class QLineEdit;
class TColumnEh;
class TcxCustomLookupComboBox;
class TComponent;
class TDataSource;
class TDBGridEh;
class TDBGridEhBands;

inline const QString SELPCIMRouteCaption = QStringLiteral("Drogi przewozu");

class TfELPCIMRouteSections : public QWidget, public virtual IHbMVVMView<IELPCIMRouteSectionsEditVM> {
    Q_OBJECT
public:
    explicit TfELPCIMRouteSections(QWidget* AParent = nullptr);
    ~TfELPCIMRouteSections() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCIMRouteSectionsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCIMRouteSectionsEditVM>& AValue) override;

    TDataSet* DataSet() const { return FData; }
    TColumnEh* Column(const QString& AFieldName) const;
    // What the focused row allows (the view options).
    bool AppendAllowed() const { return FAppendAllowed; }
    bool DeleteAllowed() const { return FDeleteAllowed; }
    bool FrighterEditable() const { return FFrighterEditable; }
    // The shown text and whether the cell is drawn read-only, row by row.
    QString CellText(int ARow, const QString& AFieldName) const;
    bool CellReadOnly(int ARow, const QString& AFieldName) const;
    void ViewOptionsUpdate();
    // The border points' pick-list for the current row, opened on ACode (or
    // on a point into the destination country); whether one was chosen.
    bool BorderPointSelect(const QString& ACode);
    // A carrier column's buttons: 0 clears, 1 opens the carriers' list.
    void FrighterButtonClick(const QString& AFieldName, int AButton);
    // The tariff of the current row from the tariffs' list (empty clears).
    void TariffSet(const QString& ACode);

    // The cell editor of row ARow and column ACol: read-only text ("Kod" of
    // the section into the destination, "Kolejny" of the first), the border
    // point's and the carriers' button edits, the tariffs' drop-down;
    // nullptr: the grid's own editor, where CellTyped allows one.
    QWidget* CellEditorCreate(int ARow, int ACol, QWidget* AParent);
    bool CellTyped(int ACol) const;

    TDBGridEh* gtbvSections = nullptr;
    TDBGridEhBands* Bands = nullptr;
    TDataSource* dsTariffs = nullptr;
    TDocumentCellStyle styleTableContent;
    TDocumentCellStyle styleTableContentReadOnly;

private:
    QLineEdit* ReadOnlyTextEdit(QWidget* AParent);
    TcxCustomLookupComboBox* TariffComboCreate(QWidget* AParent);
    // every change posted at once
    void PostAtOnce();
    void RowEntered();
    void NewRow();
    void FreeData();
    IPtr<IELPCIMRouteSectionsEditVM> FViewModel;
    std::unique_ptr<TComponent> FOwner;
    TDataSource* dsData = nullptr;
    TDataSet* FData = nullptr;
    bool FAppendAllowed = false;
    bool FDeleteAllowed = false;
    bool FFrighterEditable = false;
    bool FInNewRow = false;
    QString FTariffsError;
};
