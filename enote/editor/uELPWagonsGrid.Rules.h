#pragma once
// The rules of a note's wagons grid, kept apart from the widgets so that
// they run without a display: which master rows are open and on which
// detail tab, whether the goods slot shows the commodity tab or the UTI tab
// (a wagon shows one of them, never both), which columns show, and which
// actions and navigator buttons are enabled. The grid form draws this state
// and reports the user's moves to it; the domestic and the CIM wagons grids
// share it.
//
// Ownership: the rules hold only values and the facts' functions; the
// facts' functions must stay callable while the rules are used.

#include "enote/model/uELP.Model.h"
#include <QList>
#include <functional>
#include <map>

// Detail tabs of a wagon row, in tab order.
enum TELPWagonsGridLevel { wglCommodity = 0, wglUTI = 1, wglTechnicalProtection = 2, wglSeal = 3 };
inline constexpr int ELPWagonsGridLevelCount = 4;
TELPWagonsGridLevel ELPWagonsGridLevelOf(TELPWagonDetailKind AKind);

// Columns whose visibility follows the shipment type or the note's kind:
// the UTI check and count, the commodity count, the customs code and data
// (gone when every wagon of a UTI shipment carries UTI), the columns a
// CUV note has no use for ("Ochronny", "ARC", "MRN - typ") and the one only
// it has ("Długość").
enum TELPWagonsGridColumn { wgcUTI, wgcUTICount, wgcCommodityCount, wgcCustoms, wgcNotCUV, wgcCUVOnly };

enum TELPWagonsGridAction {
    wgaCollapseAll, wgaExpandCommodity, wgaExpandUTI, wgaExpandTechnicalProtection, wgaExpandSeal,
    wgaSealsGenerate, wgaSealsClear, wgaMassCorrect, wgaCopyDetails, wgaCopyColumn
};

// What the rules read of the note (wagon indexes from 0).
struct TELPWagonsGridFacts {
    std::function<bool()> LetterUTI;
    std::function<int()> WagonCount;
    std::function<bool(int AIndex)> WagonUTI;
    // a CIM/CUV note (none: never)
    std::function<bool()> LetterCUV;
};

// Where the user stands in the wagons view.
struct TELPWagonsGridFocus {
    int Row = -1;                  // focused wagon, from 0; -1 without rows
    bool ColumnEditable = false;   // the focused column takes typing
};

class TELPWagonsGridRules {
public:
    explicit TELPWagonsGridRules(TELPWagonsGridFacts AFacts);

    // ---- tabs and columns
    // Which of the two goods tabs shows (wglCommodity or wglUTI).
    TELPWagonsGridLevel GoodsLevel() const { return FGoodsLevel; }
    bool LevelVisible(int ALevel) const;
    bool ColumnVisible(TELPWagonsGridColumn AColumn) const;
    // Whether a row's cell of the column takes typing and the focus: the
    // customs ones not on a UTI wagon of a UTI shipment.
    bool CellEditable(TELPWagonsGridColumn AColumn, int ARow) const;
    // Every wagon of a UTI shipment carries UTI (also when it has none).
    bool AllWagonsUTI() const;

    // ---- rows
    bool RowExpanded(int ARow) const { return FExpanded.count(ARow) > 0; }
    // The open row's tab; -1 when closed.
    int RowLevel(int ARow) const;
    QList<int> ExpandedRows() const;
    // The user opens a row on tab ALevel (in: asked, out: shown). With a
    // saved grid state only rows open in it may open (AStateSaved,
    // AOpenInSavedState). In a UTI shipment a row of the other sort than
    // the goods tab shown switches the goods tab and closes the others.
    // False: the row stays closed.
    bool RowExpanding(int ARow, int& ALevel, bool AStateSaved = false, bool AOpenInSavedState = false);
    void RowCollapsed(int ARow);
    void RowLevelChanged(int ARow, int ALevel);
    void CollapseAll();
    // After a wagon row was posted (its UTI flag may have changed).
    void RowPosted(int ARow);
    // The shipment type changed, or a view-model came: the goods tab for
    // the open rows (UTI when some open row is a UTI wagon of a UTI
    // shipment, the other open rows then closed) and rows on the hidden
    // goods tab moved to the shown one.
    void LetterChanged();
    // Closes every row, then opens from AFromRow on the rows of the kind
    // (commodities: all but the UTI wagons of a UTI shipment; UTI: only
    // those; protection and seals: all) on that kind's tab.
    void ExpandAll(TELPWagonDetailKind AKind, int AFromRow = 0);

    // ---- actions
    bool ActionEnabled(TELPWagonsGridAction AAction, const TELPWagonsGridFocus& AFocus = {}) const;
    // The wagons a seal action works on: the selected ones when two or
    // more are, else the focused one (none without a focused wagon).
    static QList<int> SealTargets(const QList<int>& ASelected, int AFocusedRow);

    // Told after every change of the open rows or of the goods tab.
    std::function<void()> OnChanged;

private:
    bool LetterUTI() const { return FFacts.LetterUTI && FFacts.LetterUTI(); }
    int WagonCount() const { return FFacts.WagonCount ? FFacts.WagonCount() : 0; }
    bool WagonUTI(int ARow) const { return FFacts.WagonUTI && FFacts.WagonUTI(ARow); }
    // A row of a UTI wagon in a UTI shipment: its goods tab is the UTI one.
    bool RowGoodsUTI(int ARow) const { return LetterUTI() && WagonUTI(ARow); }
    void GoodsLevelFor(int ARow);
    void MoveHiddenGoods();
    void Changed();

    TELPWagonsGridFacts FFacts;
    TELPWagonsGridLevel FGoodsLevel = wglCommodity;
    std::map<int, int> FExpanded;
    int FChangeLock = 0;
    bool FChangePending = false;
};
