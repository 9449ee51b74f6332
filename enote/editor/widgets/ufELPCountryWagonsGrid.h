#pragma once
// The wagons section of a domestic note ("12.-14. Wagony"): one grid of
// wagons under the bands "Wagon", "Towary" and "Pozycje" with a footer of
// sums, and under each open wagon row the detail tabs (commodities with
// their packages, UTI units with their commodities and seals, loading
// equipment, seals). It works on the note only through the wagons
// view-model; which rows open on which tab, which columns show and which
// actions are enabled is decided by the grid rules (uELPWagonsGrid.Rules),
// the form draws their state.
//
// Ownership: a window, not counted (it lives as long as Qt keeps it). The
// grids, navigators, menus and actions are its children; the wagons data
// set belongs to its data source, each open row's detail data sets to the
// detail view that shows them. The view-model is kept by reference and must
// outlive its SetViewModel(nullptr) or the form.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/uELPWagonsGrid.Rules.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QToolButton;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TColumnEh;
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

inline const QString SELPWagonsGridCaption = QStringLiteral("12.-14. Wagony");
inline const QString SELPWagonsAxisTooLow =
    QStringLiteral("Nieprawidłowa wartość ilości osi wagonu: %d.\r\nMinimalna wymagana ilość osi to: %d");
inline const QString SELPWagonsMaxWeightTooHigh = QStringLiteral(
    "Przekroczona wartość granicy obciążenia wagonu: %4.1f.\r\nMaksymalna wartość granicy obciążenia to: %4.1f.");
inline const QString SELPWagonsLengthTooHigh = QStringLiteral(
    "Przekroczona wartość długości wagonu: %4.2f.\r\nMaksymalna dopuszczalna wartość długości to: %4.2f.");
inline const QString SELPWagonNumberMask = QStringLiteral("\\d\\d\\-\\d\\d\\-\\d{7}\\-\\d");

// The columns of the wagons view.
enum TELPWagonsGridColumnId {
    wcRecNo, wcProtective, wcUTI, wcNumber, wcAxis, wcMaxWeight, wcLoadLength, wcTareByClient, wcMass,
    wcMassNetto, wcNHM, wcNHMName, wcCommodityCount, wcUTICount, wcProtectionCount, wcProtectionMass,
    wcSealsCount
};

// The nested lists beside the wagon levels: packages of a commodity, the
// commodities and the seals of a UTI unit.
enum TELPWagonsGridNestedList { lvPackages = ELPWagonsGridLevelCount, lvUTICommodity, lvUTISeal };

class TfELPCountryWagonsGrid : public QWidget,
                               public virtual IHbMVVMView<IELPWagonsEditVM>,
                               public virtual IDataView,
                               public virtual IInitScaleSkip,
                               public virtual IParentMenuSupport {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    explicit TfELPCountryWagonsGrid(QWidget* AParent = nullptr);
    ~TfELPCountryWagonsGrid() override;

    // Keeps the edit keyboard for the cell editors; returns the form.
    TfELPCountryWagonsGrid* PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IELPWagonsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPWagonsEditVM>& AViewModel) override;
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

private:
    struct TDetailView;
    void CreateColumns();
    void CreateActions();
    void CreateNavigator();
    void CreateDetailLevels();
    void ApplyRules();
    void ApplyLetter();
    void SyncDetails();
    void FitWidths();
    void WagonCellParams(TColumnEh* AColumn, TELPWagonsGridColumnId AId, TColCellParamsEh& AParams);
    void InstallFieldRules(TDataSet* AData);
    QWidget* CreateDetailView(int ALevel, int ARow, QWidget* AParent);
    // The list of one kind (a wagon level or a nested one) whose rows name
    // AMasterId; ARow is the wagon.
    QWidget* CreateListView(int ALevel, int64_t AMasterId, int ARow, QWidget* AParent);
    void DetailNewRecord(TDataSet* AData, int ALevel);
    bool PickFor(TDataSet* AData, int ALevel, bool ANewRow);
    void UTINewRow(TDBGridEh* AGrid, TDataSet* AData, int AWagonRow);
    void PrepareUTIGrid(THbDBGridEh* AGrid, int AWagonRow);
    void PrepareDetailEditors(THbDBGridEh* AGrid, TDataSet* AData, int ALevel, int AWagonRow);
    bool PickRID(TDataSet* AData, int ALevel, bool AClear);
    bool DetailCellEditable(TDataSet* AData, int ALevel, const QString& AFieldName);
    bool ToggleCell(int ACol, int ARow);
    int FocusedRow() const;
    IPtr<IDocumentsViewSettings> Styles() const;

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
    TPickList FPickList;
    IPtr<IHbAsceticProcess> FLetterUpdate;
    IPtr<TGridViewStateRestorer> FRestorer;
    bool FSyncing = false;
    bool FExpanding = false;
    bool FKindChanging = false;
};
