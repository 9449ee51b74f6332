#pragma once
// The form both wagons grids are made of (the domestic "12.-14. Wagony" and
// the international "18./21.-25. Wagony"): one grid of wagons under its
// bands with a footer of sums, and under each open wagon row the detail tabs
// (commodities with their packages, UTI units with their commodities and
// seals, loading equipment, seals). It works on the note only through the
// wagons view-model; which rows open on which tab, which columns show and
// which actions are enabled is decided by the grid rules
// (uELPWagonsGrid.Rules), the form draws their state. What differs between
// the notes is data: the columns, bands, captions and texts of a
// TELPWagonsGridLayout given to the constructor; the few rules of one kind
// of note come through the protected hooks, which the form calls only once
// it is built.
//
// Ownership: a window, not counted (it lives as long as Qt keeps it). The
// grids, navigators, menus and actions are its children; the wagons data
// set belongs to its data source, each open row's detail data sets to the
// detail view that shows them. The view-model is kept by reference and must
// outlive its detaching (a null view-model) or the form. The layout is
// copied; the lookup lists' functions must stay callable while the form lives.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/uELPWagonsGrid.Rules.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/HbMVVM.h"
#include "platform/db/DB.h"
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QToolButton;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TColumnEh;
class TField;
class THbAction;
class THbDBGridEh;
class TDocumentGridNavigator;
class TGridDetailRows;
class TGridFooterSums;
class TGridViewStateRestorer;
class TDBGridEhBands;
struct TColCellParamsEh;
struct IHbChangedNotified;
struct IHbAsceticProcess;

inline const QString SELPWagonsAxisTooLow =
    QStringLiteral("Nieprawidłowa wartość ilości osi wagonu: %d.\r\nMinimalna wymagana ilość osi to: %d");
inline const QString SELPWagonsMaxWeightTooHigh = QStringLiteral(
    "Przekroczona wartość granicy obciążenia wagonu: %4.1f.\r\nMaksymalna wartość granicy obciążenia to: %4.1f.");
inline const QString SELPWagonsLengthTooHigh = QStringLiteral(
    "Przekroczona wartość długości wagonu: %4.2f.\r\nMaksymalna dopuszczalna wartość długości to: %4.2f.");
inline const QString SELPWagonNumberMask = QStringLiteral("\\d\\d\\-\\d\\d\\-\\d{7}\\-\\d");

// The columns of the wagons view (a note's layout uses those it has).
enum TELPWagonsGridColumnId {
    wcRecNo, wcProtective, wcUTI, wcNumber, wcAxis, wcMaxWeight, wcLoadLength, wcTareByClient, wcMass,
    wcMassNetto, wcNHM, wcNHMName, wcCommodityCount, wcUTICount, wcProtectionCount, wcProtectionMass,
    wcSealsCount, wcARC, wcMRNType, wcMRN, wcCustomsCode, wcCustomsData
};

// The nested lists beside the wagon levels: packages of a commodity, the
// commodities and the seals of a UTI unit.
enum TELPWagonsGridNestedList { lvPackages = ELPWagonsGridLevelCount, lvUTICommodity, lvUTISeal };
inline constexpr int ELPWagonsGridListCount = lvUTISeal + 1;

// A column of the wagons view: caption, band (index into the layout's
// bands), field (empty: the form computes the text), the sample text its
// width fits, alignment, the least width, the full name a short caption
// stands for (shown over the title).
struct TELPWagonsGridColumnDef {
    TELPWagonsGridColumnId Id;
    const char* Caption;
    int Band;
    const char* Field;
    const char* Sample;
    TAlignment Alignment;
    int MinWidth = 0;
    const char* AlternateCaption = nullptr;
};

// A column of a detail list. Band: index into the list's bands (-1 none).
// A two-line list draws under each column its second-line field (Second;
// "" an empty cell of the same width, nullptr in a one-line list) with
// its caption; a second-line cell is read-only when SecondReadOnly.
struct TELPWagonsGridListColumn {
    const char* Caption;
    const char* Field;
    const char* Sample;
    int Band = -1;
    const char* Second = nullptr;
    const char* SecondCaption = "";
    bool SecondReadOnly = false;
    int MinWidth = 0;
    const char* AlternateCaption = nullptr;
};

struct TELPWagonsGridList {
    const char* ObjectName = "";
    std::vector<TELPWagonsGridListColumn> Columns = {};
    QStringList Bands = {};
    bool TwoLines = false;
};

struct TELPWagonsGridLayout {
    QString ObjectName;
    QString Caption;
    QStringList Bands = {};
    std::vector<TELPWagonsGridColumnDef> Columns;
    // by level (TELPWagonsGridLevel)
    QStringList LevelCaptions;
    // by list (levels, then TELPWagonsGridNestedList)
    std::vector<TELPWagonsGridList> Lists;
    // the copy-details actions: by kind (commodity, UTI, protection, seal), then "wszystko"
    QStringList CopyHints;
    QString CopyMenuHint;
    QString MassCorrectHint;
    // the detail navigators' copy buttons, by level
    QStringList ListCopyHints;
    // "Długość" shows only on CUV notes
    bool LengthOnlyCUV = false;
    // the height of an open wagon row's details
    int DetailHeight = 170;
    // the fields typed with the foreign keyboard (the others with the Polish one)
    QStringList ForeignFields;
};

// A list a column picks its value from: the data set (key "Kod"), the
// fields its items show, and whether the text shows the first of them for
// the key. Delete clears the value when AllowClear.
struct TELPWagonsGridLookup {
    std::function<TDataSet*()> List;
    QStringList Shown;
    bool AllowClear = true;
};

class TfELPWagonsGridForm : public QWidget,
                            public virtual IDataView,
                            public virtual IInitScaleSkip,
                            public virtual IParentMenuSupport {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TfELPWagonsGridForm(const TELPWagonsGridLayout& ALayout, QWidget* AParent);
    ~TfELPWagonsGridForm() override;

    // Closes every row and fits the widths again.
    void DataLoaded() override;
    // Repaints the grid when "NHM" or "NHMName" changed (the default commodity).
    IPtr<IHbChangedNotified> CreateInvalidateNotified();
    // The layout's menu items join the wagons' popup menu.
    void Add(QAction* AMenuItem) override;

    // A pick-list opened modally by notepad id, searched on AFieldName with
    // AValue; ASource gets the chosen row's data set. False when the user
    // chose nothing. The default opens the program's notepads.
    using TPickList = std::function<bool(const QString& ANotepadId, const QString& AFieldName, const QString& AValue,
                                         const std::function<void(TDataSet* ASource)>& AChosen)>;
    void SetPickList(TPickList APickList) { FPickList = std::move(APickList); }

    // ---- what the window shows (tests and the layout read it)
    THbDBGridEh* WagonsGrid() const { return FGrid; }
    TDataSet* WagonsData() const;
    TGridDetailRows* Details() const { return FDetails; }
    TDBGridEhBands* Bands() const { return FBands; }
    TGridFooterSums* FooterSums() const { return FSums; }
    TDocumentGridNavigator* Navigator() const { return FNavigator; }
    QToolButton* CollapseButton() const { return FCollapseButton; }
    QToolButton* CopyColumnButton() const { return FCopyColumnButton; }
    QToolButton* CopyMenuButton() const { return FCopyMenuButton; }
    const TELPWagonsGridRules& Rules() const { return FRules; }
    THbAction* Action(TELPWagonsGridAction AAction) const { return FActions.value(AAction); }
    // The copy-down actions by kind; the "wszystko" one with AAll.
    THbAction* CopyAction(TELPWagonDetailKind AKind) const { return FCopyActions.value(int(AKind)); }
    THbAction* CopyAllAction() const { return FCopyAll; }
    QMenu* WagonsMenu() const { return FWagonsMenu; }
    QMenu* CopyMenu() const { return FCopyMenu; }
    TColumnEh* Column(TELPWagonsGridColumnId AId) const { return FColumns.value(AId); }
    // The grid of a level in an open row (the first grid of the tab's view).
    TDBGridEh* DetailGrid(int ARow, int ALevel) const;
    TDocumentGridNavigator* DetailNavigator(int ARow, int ALevel) const;
    // The validation of a cell: status and text (the icon and its tool tip).
    TValidationStatus CellStatus(TELPWagonsGridColumnId AId, int ARow, QString& AText) const;
    // Actions and buttons follow the rules and the focus.
    void UpdateActions();
    // The wagons of the seal actions: the selected ones (two or more), else the focused one.
    QList<int32_t> SealTargets() const;

    // ---- the user's moves the form answers (also driven by tests)
    void ExpandAll(TELPWagonDetailKind AKind, int AFromRow = 0);
    void CopyDetailsDown(TELPWagonDetailKinds AKinds);
    void SealsGenerate();
    void SealsClear();
    void CopyColumnDown();
    // Appends a detail row to the open row's level (opened on it) as the
    // navigator's append does: a commodity or protection row runs its
    // pick-list, a cancelled choice takes the row back; a UTI row copies
    // the nearest unit.
    void DetailAppend(int ARow, int ALevel);

protected:
    IPtr<IELPWagonsEditVM> WagonsViewModel() const { return FViewModel; }
    // Attaches the wagons view-model (null detaches).
    void AttachViewModel(const IPtr<IELPWagonsEditVM>& AViewModel);
    const TELPWagonsGridLayout& Layout() const { return FLayout; }
    // The document keyboard the cell editors switch (kept by reference).
    void KeepKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IDocumentsViewSettings> Styles() const;
    void CellStyle(TColCellParamsEh& AParams, TDataKind AKind) const;
    // A lookup column of the wagons view or of a detail list (by field).
    void SetWagonLookup(TELPWagonsGridColumnId AId, TELPWagonsGridLookup ALookup);
    void SetListLookup(int AList, const QString& AFieldName, TELPWagonsGridLookup ALookup);
    void SetColumnVisible(TELPWagonsGridColumnId AId, bool AVisible);
    // The section gets the visible columns again.
    void SectionColumnsSet();

    // ---- what one kind of note adds (called once the form is built)
    // The note is a CIM/CUV one.
    virtual bool NoteCUV() const { return false; }
    // The text and style of a cell of the wagons view the form has no rule for.
    virtual void WagonCellParamsMore(TELPWagonsGridColumnId, int /*ARow*/, TColCellParamsEh&) {}
    // Whether a cell of the wagons view takes typing and the focus (the
    // form's own: the customs cells not on a UTI wagon).
    virtual bool WagonCellEditable(TELPWagonsGridColumnId AId, int ARow) const;
    // The tool tip of a wagons cell (beside the validation texts).
    virtual QString WagonCellHint(TELPWagonsGridColumnId, int /*ARow*/) const { return QString(); }
    // The tool tip of a detail list's cell with the text it holds.
    virtual QString ListCellHint(int /*AList*/, const QString& /*AFieldName*/, const QString& /*AText*/) const
    {
        return QString();
    }
    // After the shipment type (or the note's kind) changed, before the
    // section gets the columns.
    virtual void LetterAppliedMore() {}
    // A detail list was made for an open row.
    virtual void ListPrepared(int /*AList*/, THbDBGridEh*, TDataSet*, int /*AWagonRow*/) {}

private:
    struct TDetailView;
    void CreateColumns();
    void CreateActions();
    void CreateNavigator();
    void CreateDetailLevels();
    void ApplyLetter();
    void SyncDetails();
    void FitWidths();
    void WagonCellParams(TColumnEh* AColumn, TELPWagonsGridColumnId AId, TColCellParamsEh& AParams);
    void InstallFieldRules(TDataSet* AData);
    QWidget* CreateDetailView(int ALevel, int ARow, QWidget* AParent);
    QWidget* CreateListView(int ALevel, int64_t AMasterId, int ARow, QWidget* AParent);
    bool PickFor(TDataSet* AData, int ALevel, bool ANewRow);
    void UTINewRow(TDBGridEh* AGrid, TDataSet* AData, int AWagonRow);
    void PrepareUTIGrid(THbDBGridEh* AGrid, int AWagonRow);
    void PrepareDetailEditors(THbDBGridEh* AGrid, TDataSet* AData, int ALevel, int AWagonRow);
    void PrepareLookups(THbDBGridEh* AGrid, int ALevel);
    bool PickRID(TDataSet* AData, int ALevel, bool AClear);
    bool DetailCellEditable(TDataSet* AData, int ALevel, const QString& AFieldName);
    bool ToggleCell(int ACol, int ARow);
    void EditorKeyboard(const TColumnEh* AColumn, QWidget* AEditor);
    int FocusedRow() const;
    QString FieldOf(TELPWagonsGridColumnId AId) const;

    TELPWagonsGridLayout FLayout;
    IPtr<IELPWagonsEditVM> FViewModel;
    IPtr<IQDDocumentEditKeyboard> FKeyboard;
    TELPWagonsGridRules FRules;
    THbDBGridEh* FGrid = nullptr;
    std::unique_ptr<TDataSource> FSource;
    TGridDetailRows* FDetails = nullptr;
    TDBGridEhBands* FBands = nullptr;
    TGridFooterSums* FSums = nullptr;
    TDocumentGridNavigator* FNavigator = nullptr;
    QToolButton* FCollapseButton = nullptr;
    QToolButton* FCopyColumnButton = nullptr;
    QToolButton* FCopyMenuButton = nullptr;
    QMenu* FWagonsMenu = nullptr;
    QMenu* FCopyMenu = nullptr;
    QHash<int, THbAction*> FActions;
    QHash<int, THbAction*> FCopyActions;
    THbAction* FCopyAll = nullptr;
    QHash<int, TColumnEh*> FColumns;
    QHash<const TColumnEh*, int> FColumnIds;
    QHash<int, TELPWagonsGridLookup> FWagonLookups;
    QHash<QString, TELPWagonsGridLookup> FListLookups;  // "list/field"
    TPickList FPickList;
    IPtr<IHbAsceticProcess> FLetterUpdate;
    IPtr<TGridViewStateRestorer> FRestorer;
    bool FSyncing = false;
    bool FExpanding = false;
    bool FKindChanging = false;
};
