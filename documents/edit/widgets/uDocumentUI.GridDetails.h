#pragma once
// Master rows of a section grid that open detail views on tabs: an expanded
// row grows by the detail height and shows, under its own cells, one tab
// per detail level, each holding the view the level makes for that row.
// A row opens and closes with its toggle in the indicator column, a double
// click on the indicator, or Ctrl++ and Ctrl+- on the focused row.
//
// A reload of the grid's rows closes every row (their places may have
// changed); a state restorer over these rows opens them again. A level's
// view is made when its tab is first shown, so that opening many rows
// stays quick; a hidden level keeps its tab out of every open row.
//
// Ownership: the detail rows object is a child of its grid; each open row's
// tab widget, and the views on it, are children of the grid's viewport,
// made when the row opens and freed when it closes or the rows reload.
// The On... hooks reach what their setter gave them and are called also
// while the grid goes: a setter that goes first clears them.

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QTabWidget;
class QToolButton;
class TDBGridEh;

class TGridDetailRows : public QObject, public IGridViewRows {
    Q_OBJECT
public:
    // The view of one level for master row ARow (from 0), made with AParent.
    using TDetailFactory = std::function<QWidget*(int ARow, QWidget* AParent)>;

    explicit TGridDetailRows(TDBGridEh* AGrid, int ADetailHeight = 160);
    ~TGridDetailRows() override;

    // The detail rows of a grid; nullptr when it has none.
    static TGridDetailRows* Of(TDBGridEh* AGrid);

    void AddLevel(const QString& ACaption, TDetailFactory AFactory);
    int LevelCount() const { return int(FLevels.size()); }
    QString LevelCaption(int ALevel) const;
    // A hidden level's tab shows in no row; a row asked to open on it opens
    // on the first shown level.
    void SetLevelVisible(int ALevel, bool AVisible);
    bool LevelVisible(int ALevel) const;
    // Opening many rows: the places of the tabs are set once at the end.
    void BeginUpdate();
    void EndUpdate();

    // Asked before a row opens (the user's toggle, keys, RowExpand): may
    // change the tab, false keeps the row closed.
    std::function<bool(int ARow, int& ADetail)> OnRowExpanding;
    // Told after a row closed, after the user turned an open row's tab and
    // after a reload closed the rows.
    std::function<void(int ARow)> OnRowCollapsed;
    std::function<void(int ARow, int ADetail)> OnRowDetailChanged;
    std::function<void()> OnReloaded;
    TDBGridEh* Grid() const { return FGrid; }

    int RowCount() const override;
    bool RowExpanded(int ARow) const override;
    // The open row's active tab; -1 when closed.
    int RowActiveDetail(int ARow) const override;
    // Opens the row (when it exists and there are levels) on tab ADetail.
    void RowExpand(int ARow, int ADetail) override;
    void RowCollapse(int ARow);
    void CollapseAll();
    QList<int> ExpandedRows() const;
    QTabWidget* DetailTabs(int ARow) const;
    // The view of level ALevel of an open row; nullptr otherwise (also
    // while its tab was never shown).
    QWidget* DetailView(int ARow, int ALevel) const;
    // The toggle shown for the row; nullptr when the row is not in view.
    QToolButton* RowToggle(int ARow) const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TLevel {
        QString Caption;
        TDetailFactory Factory;
        bool Visible = true;
    };
    struct TOpenRow {
        QPointer<QTabWidget> Tabs;
        std::vector<QPointer<QWidget>> Views;
    };
    void Place();
    void MakeView(int ARow, int ALevel);
    int FirstVisibleLevel(int AFrom) const;
    void Reloaded();
    // Rows came or went at AFirst (a new record shown, a cancelled one gone):
    // the rows above stay as they are; the open ones from AFirst on close,
    // their views were made for the records that stood there. AShift: how
    // far the header moved their sections.
    void RowsShifted(int AFirst, int AShift);
    int BaseHeight() const;
    TDBGridEh* FGrid;
    int FDetailHeight;
    std::vector<TLevel> FLevels;
    std::map<int, TOpenRow> FOpen;
    int FUpdateCount = 0;
    bool FSettingTab = false;
    QList<QPointer<QToolButton>> FToggles;
    QMap<QToolButton*, int> FToggleRow;
};

// Walks the grid's master rows: above ALevel into the detail grids of open
// rows (ADepth + 1), at ALevel closing every open row.
void GridViewCollapseDetails(TDBGridEh* AGrid, int ADepth, int ALevel);
