#pragma once
// The document editors' grid toolbox: the standard look of a section grid
// (row indicator, no-data text "< Brak danych >", a navigator bar with its
// hints and the position text "[RecordIndex] z [RecordCount]"), the
// navigator's delete that discards a new unposted row instead of deleting
// a stored one, the copy and paste actions of a section grid's context
// menu, and the keeping of expanded master rows across a reload.
//
// Ownership: the navigator bar, the no-data label and the actions are
// children of their widget or action list; the state restorer's data links
// are its own until Release (or its end), a data source may go first; the
// row data it is given is not
// owned and must outlive it.

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "framework/HbProcesses.h"
#include <QFont>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolButton;
struct IDocumentDataSetEditVM;
class TcxButtonEdit;
class TcxCurrencyEdit;
class TcxCustomLookupComboBox;
class QToolButton;
class TActionList;
class TColumnEh;
class TDBGridEh;
class TDataLink;
class TField;
class THbPermissionProcessIntfAction;

inline const QString SGridNoData = QStringLiteral("< Brak danych >");
inline const QString SGridInfoText = QStringLiteral("[RecordIndex] z [RecordCount]");

// The navigator's buttons, by their indexes.
enum TGridNavigatorButton {
    nbFirst = 0, nbPriorPage = 1, nbPrior = 2, nbNext = 3, nbNextPage = 4, nbLast = 5, nbInsert = 6, nbAppend = 7,
    nbDelete = 8, nbEdit = 9, nbPost = 10, nbCancel = 11, nbRefresh = 12, nbSaveBookmark = 13, nbGotoBookmark = 14
};
inline constexpr int GridNavigatorButtonCount = 15;

// The hint of a button ("" for those without one).
QString GridNavigatorButtonHint(int AIndex);

// A navigator bar over a grid's data set: the buttons (insert and refresh
// hidden) and the position text.
class TDocumentGridNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentGridNavigator(TDBGridEh* AGrid, QWidget* parent = nullptr);
    ~TDocumentGridNavigator() override;
    QToolButton* Button(int AIndex) const { return FButtons.value(AIndex); }
    QLabel* InfoPanel() const { return FInfo; }
    // The info panel's pattern; empty hides the panel.
    void SetInfoText(const QString& AText);
    // Presses a button as a click does.
    void Click(int AIndex);
    // The buttons' states and the position text from the data set.
    void Refresh();

private:
    class TLink;
    TDBGridEh* FGrid;
    QList<QToolButton*> FButtons;
    QLabel* FInfo = nullptr;
    QString FInfoText;
    std::unique_ptr<TLink> FLink;
    QByteArray FBookmark;
    bool FHasBookmark = false;
};

// The delete button on a new unposted row cancels the insertion and marks
// the click handled: no stored row goes.
void GridNavigatorButtonCancelEdit(TDataSet* ADataSet, int AButtonIndex, bool& AHandled);

// The standard settings of a section grid: row indicator, no-data text,
// appending allowed; with a navigator, its info panel and hints.
void GridViewsPrepare(TDBGridEh* AGrid, TDocumentGridNavigator* ANavigator = nullptr);

// Copies the grid's selected rows (the current one without a selection) as
// tab-separated text, with the column captions when AWithHeader. Available
// while the grid shows at least one row.
IPtr<IHbProcess> GridCreateCopyProcess(TDBGridEh* AGrid, bool AWithHeader);
// Always available: the current workbook view-model's section copy, paste.
IPtr<IHbProcess> ViewModelCreateCopySectionProcess();
IPtr<IHbProcess> ViewModelCreatePasteProcess();
// "Kopiuj", "Kopiuj bez nagłówka", "Kopiuj bieżącą sekcję", "Wklej"; the
// first two are added to the list, the others only belong to it. Each
// action's "ImageIndex" property is its image of the program's image list
// (-1: none).
QList<THbPermissionProcessIntfAction*> GridCopyPasteActionsCreate(TActionList* AActionList, TDBGridEh* AGrid);

// The row-number column: "Lp.", 30 + AExtraWidth wide, kept out of the
// fitting of widths.
void GridColumnRecNoPrepare(TColumnEh* AColumn, int AExtraWidth = 0);
// Each column as wide as the sample text in the font (+ 5), kept out of the
// fitting of widths.
void GridColumnsWidthPrepare(const QList<TColumnEh*>& AColumns, const QString& ASampleText, const QFont& AFont);
// The field names of the visible columns in their order; without AAll
// columns without a field name are left out.
QStringList GridViewVisibleFieldNames(TDBGridEh* AGrid, bool AAll);
// The column bound to the field (case-insensitive); nullptr when none.
TColumnEh* GridViewColumnByFieldName(TDBGridEh* AGrid, const QString& AFieldName);
// For the section view-model: clears the selection, goes to row ARow (from
// 1; 0 keeps the row) and to the column of the field when given and found.
std::function<void(int ARow, const QString& AFieldName)> GridViewSetCurrentItemProc(TDBGridEh* AGrid);

// The section view-model (null: nothing) learns the visible bound columns
// as "field=caption" and, with AWithFocused and rows shown, the focused
// column's field.
void GridViewSectionColumnsSet(TDBGridEh* AGrid, const IPtr<IDocumentSectionEditVM>& AViewModel, bool AWithFocused);
// The focused row (from 1, 0 without rows) and column for the view-model.
void GridViewFocusedRecordChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TDBGridEh* AGrid);
void GridViewFocusedItemChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TColumnEh* AColumn);

// The label as wide as its text but not past the control's right edge; a
// label whose hint is its text shows the hint only when cut.
void LabelWidthFit(QLabel* ALabel, QWidget* AControl);
// Every label below the widget with a blank hint gets its text as hint.
void LabelsHintFromCaption(QWidget* AControl);

// ---------------------------------------------------------------- editable cells

// A column a user can type into: shown, bound to a field that is neither
// read-only, calculated nor a lookup.
bool GridColumnEditable(const TColumnEh* AColumn);
// The first editable column at or after AIndex; nullptr when none.
TColumnEh* GridViewFindEditableColumn(TDBGridEh* AGrid, int AIndex);
// The first editable column after the focused one; nullptr when none.
TColumnEh* GridViewNextEditableColumn(TDBGridEh* AGrid);
// Whether row ARow (from 0) is the new row being inserted, which follows
// the stored rows, and its AFieldName is still empty (Null).
bool GridRecordIsLastNewEmpty(TDBGridEh* AGrid, int ARow, const QString& AFieldName);
// Goes to row ARecordIndex (from 0) when the grid shows rows and none is
// current yet.
void GridViewEnsureFocusedRecord(TDBGridEh* AGrid, int ARecordIndex);
// Copies the selected columns' fields (the focused column's alone when
// fewer than two are selected) of the current row to the rows after it,
// through the view-model's copy-down process; pending edits are posted
// first and the grid re-reads its rows when anything changed. Returns
// whether anything changed.
bool GridViewCopyItemsDown(TDBGridEh* AGrid, const IPtr<IDocumentDataSetEditVM>& AViewModel);

// ---------------------------------------------------------------- context menu and keyboard

// The four copy and paste actions, and, when there are any, a separator
// and one item per action at the end of the popup menu.
QList<THbPermissionProcessIntfAction*> GridContextMenuPrepare(TDBGridEh* AGrid, TActionList* AActionList,
                                                              QMenu* APopupMenu);
// The prepared editors of a grid's columns, refreshed when shown again.
using TGridItemEditCache = QHash<const TColumnEh*, IPtr<IHbRefreshable>>;
// When a cell editor of AColumn is shown: the document keyboard switches
// (automatic mode only) to the Polish layout, or to its default foreign one
// for the foreign fields (names compared without regard to case); the
// editor is prepared once with the keyboard's context menu and key
// translation, and refreshed every time.
void GridItemEditPrepare(TGridItemEditCache& ACache, const TColumnEh* AColumn, QWidget* AEditor,
                         const QStringList& AForeignFieldNames, const IPtr<IQDDocumentEditKeyboard>& AKeyboard);

// ---------------------------------------------------------------- labels, editors, forms

// Every label below AContainer at most as wide as its buddy control (the
// container's width without one); a label whose hint is its text shows the
// hint only when cut.
void LabelsWidthFit(QWidget* AContainer);
// The range of the amount; with AWithLength also its length, the digits of
// the maximum.
void CurrencyEditRangeSet(TcxCurrencyEdit* AEdit, double AMaxValue, double AMinValue, bool AWithLength);
// What a failed validation of an editor shows.
struct TEditValidateInfo {
    enum TKind { vkNone, vkWarning, vkError };
    TKind Kind = vkNone;
    QString Text;
};
// Kind 0 changes nothing; 1 makes a warning, any other an error, with AText.
void EditValidateInfoSet(TEditValidateInfo& AInfo, int AKind, const QString& AText);
// A form that supports the parent-menu interface gets the menu item, one
// that supports the table-form interface the content style.
void FormParentMenuAndStyleSet(QObject* AForm, QAction* AMenuItem, const TDocumentCellStyle& AStyle);
// Every control below AGroup that is a data view is told its data loaded.
void LayoutGroupControlsNotify(QWidget* AGroup);
// The clear glyph ("DBEDITCLEAR") on button AIndex of the edit.
void EditButtonClearGlyphLoad(TcxButtonEdit* AEdit, int AIndex);
// The style's expand glyph on every button of the edit.
void ExpandGlyphsAssign(TcxButtonEdit* AEdit);
// A clear button with the clear glyph beside the combo's drop-down
// button; a click clears the value and then calls AOnClick (button 0).
QToolButton* LookupComboBoxButtonsPrepare(TcxCustomLookupComboBox* ACombo,
                                          std::function<void(QObject* sender, int buttonIndex)> AOnClick);

// The rows of a view whose master rows open detail views on tabs.
class IGridViewRows {
public:
    virtual ~IGridViewRows() = default;
    virtual int RowCount() const = 0;
    virtual bool RowExpanded(int ARow) const = 0;
    virtual int RowActiveDetail(int ARow) const = 0;
    virtual void RowExpand(int ARow, int ADetail) = 0;
};

// Keeps the expanded master rows and their active detail tabs across a
// reload of the data set: saved before the controls react, restored after.
class TGridViewStateRestorer : public TInterfacedObject, public virtual IGridViewStateRestorer {
    HB_CLASS(TGridViewStateRestorer, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TGridViewStateRestorer(IGridViewRows* AViewData);
    ~TGridViewStateRestorer() override;
    // The link that saves goes on the data source before every control
    // linked later (call it before the grid gets the data source); the
    // restore runs after all links reacted, chained into OnDataChange.
    void DataSourceSetDataSet(TDataSource* ADataSource, TDataSet* ADataSet) override;
    bool Expanded(int AIndex) override { return FExpanded.contains(AIndex); }
    void Release() override;
    // Only the outermost restore applies the state saved first.
    void Restore() override;
    void Save() override;
    bool StateSaved() override { return FStateSaved > 0; }

private:
    IGridViewRows* FViewData;
    QHash<int, int> FExpanded;
    std::vector<std::unique_ptr<TDataLink>> FFreeObjects;
    int FStateSaved = 0;
    // saves made by the link and not yet restored after the event
    int FLinkSaves = 0;
    TDataSource* FDataSource = nullptr;
    std::function<void(TDataSource*, TField*)> FPreviousDataChange;
};
