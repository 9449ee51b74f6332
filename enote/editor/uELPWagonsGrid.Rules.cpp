/*
 * Keeps the open wagon rows with their detail tabs, and the one goods tab that all rows share.
 * Calls that open, close, post or retab rows update this state first and then report it through
 * OnChanged, so the listener reads finished state. The visibility, editing and action queries
 * change nothing; they work from that state and from the note's facts, asked anew on each call. A
 * row's number is its key, so the state means something only while the wagons keep their order.
 */
#include "enote/editor/uELPWagonsGrid.Rules.h"

TELPWagonsGridLevel ELPWagonsGridLevelOf(TELPWagonDetailKind AKind)
{
    switch (AKind) {
    case wdkUTI:
        return wglUTI;
    case wdkTechnicalProtection:
        return wglTechnicalProtection;
    case wdkSeal:
        return wglSeal;
    // Commodity shares the fallback return, so a kind not listed here also lands on the commodity
    // tab.
    case wdkCommodity:
        break;
    }
    return wglCommodity;
}

TELPWagonsGridRules::TELPWagonsGridRules(TELPWagonsGridFacts AFacts) : FFacts(std::move(AFacts)) {}

bool TELPWagonsGridRules::LevelVisible(int ALevel) const
{
    // With the goods tab on UTI, level 1 shows and level 0 does not; levels 2 and 3 show either
    // way, and -1 or 4 never.
    if (ALevel == wglCommodity || ALevel == wglUTI)
        return ALevel == FGoodsLevel;
    return ALevel >= 0 && ALevel < ELPWagonsGridLevelCount;
}

bool TELPWagonsGridRules::ColumnVisible(TELPWagonsGridColumn AColumn) const
{
    const bool cuv = FFacts.LetterCUV && FFacts.LetterCUV();
    switch (AColumn) {
    case wgcUTI:
    case wgcUTICount:
        return LetterUTI();
    case wgcCommodityCount:
        return !LetterUTI();
    case wgcCustoms:
        return !AllWagonsUTI();
    case wgcNotCUV:
        return !cuv;
    case wgcCUVOnly:
        return cuv;
    }
    return true;
}

bool TELPWagonsGridRules::AllWagonsUTI() const
{
    // Without this check a shipment of another type with no wagons would pass the loop and lose
    // its customs columns.
    if (!LetterUTI())
        return false;
    for (int i = 0; i < WagonCount(); ++i)
        if (!WagonUTI(i))
            return false;
    return true;
}

bool TELPWagonsGridRules::CellEditable(TELPWagonsGridColumn AColumn, int ARow) const
{
    return AColumn != wgcCustoms || !RowGoodsUTI(ARow);
}

int TELPWagonsGridRules::RowLevel(int ARow) const
{
    const auto it = FExpanded.find(ARow);
    return it != FExpanded.end() ? it->second : -1;
}

QList<int> TELPWagonsGridRules::ExpandedRows() const
{
    // The map is ordered by key, so the rows come out ascending whatever order they were opened
    // in.
    QList<int> rows;
    for (const auto& [row, level] : FExpanded)
        rows << row;
    return rows;
}

void TELPWagonsGridRules::Changed()
{
    if (FChangeLock > 0) {
        FChangePending = true;
        return;
    }
    FChangePending = false;
    if (OnChanged)
        OnChanged();
}

// In a UTI shipment the goods tab follows the sort of the row: a row of the
// other sort switches it and closes the rows of the former sort.
void TELPWagonsGridRules::GoodsLevelFor(int ARow)
{
    if (!LetterUTI())
        return;
    const TELPWagonsGridLevel wanted = RowGoodsUTI(ARow) ? wglUTI : wglCommodity;
    if (wanted == FGoodsLevel)
        return;
    FGoodsLevel = wanted;
    // ARow is spared because it may already be open. If rows 0 and 2 are UTI wagons and row 1
    // without UTI is opened, rows 0 and 2 close even if they stood on the seal tab.
    for (auto it = FExpanded.begin(); it != FExpanded.end();)
        it = it->first != ARow && RowGoodsUTI(it->first) != (wanted == wglUTI) ? FExpanded.erase(it) : std::next(it);
    MoveHiddenGoods();
}

void TELPWagonsGridRules::MoveHiddenGoods()
{
    const int hidden = FGoodsLevel == wglUTI ? wglCommodity : wglUTI;
    for (auto& [row, level] : FExpanded)
        if (level == hidden)
            level = FGoodsLevel;
}

bool TELPWagonsGridRules::RowExpanding(int ARow, int& ALevel, bool AStateSaved, bool AOpenInSavedState)
{
    if (ARow < 0 || ARow >= WagonCount())
        return false;
    if (AStateSaved && !AOpenInSavedState)
        return false;
    // An unknown level becomes commodity first, so the goods mapping below can still turn it into
    // UTI: -1 on a UTI wagon of a UTI shipment ends as 1.
    if (ALevel < 0 || ALevel >= ELPWagonsGridLevelCount)
        ALevel = wglCommodity;
    // Must run before ALevel is mapped, since it may switch the goods tab that the mapping reads.
    GoodsLevelFor(ARow);
    if (ALevel == wglCommodity || ALevel == wglUTI)
        ALevel = FGoodsLevel;
    FExpanded[ARow] = ALevel;
    Changed();
    return true;
}

void TELPWagonsGridRules::RowCollapsed(int ARow)
{
    if (FExpanded.erase(ARow) > 0)
        Changed();
}

void TELPWagonsGridRules::RowLevelChanged(int ARow, int ALevel)
{
    auto it = FExpanded.find(ARow);
    // A closed row, a hidden tab or the tab already held is ignored, so a repeated report from the
    // grid raises no new OnChanged.
    if (it == FExpanded.end() || !LevelVisible(ALevel) || it->second == ALevel)
        return;
    it->second = ALevel;
    Changed();
}

void TELPWagonsGridRules::CollapseAll()
{
    if (FExpanded.empty())
        return;
    FExpanded.clear();
    Changed();
}

void TELPWagonsGridRules::RowPosted(int ARow)
{
    if (!RowExpanded(ARow))
        return;
    // Compared afterwards so that a post that leaves the goods tab alone stays silent.
    const TELPWagonsGridLevel before = FGoodsLevel;
    GoodsLevelFor(ARow);
    if (before != FGoodsLevel)
        Changed();
}

void TELPWagonsGridRules::LetterChanged()
{
    if (LetterUTI()) {
        bool someUTI = false, someOther = false;
        for (const auto& [row, level] : FExpanded)
            (RowGoodsUTI(row) ? someUTI : someOther) = true;
        FGoodsLevel = someUTI ? wglUTI : wglCommodity;
        // No single row leads here, so UTI wins a mix: with row 0 UTI and row 1 not, row 1 closes.
        if (someUTI && someOther)
            for (auto it = FExpanded.begin(); it != FExpanded.end();)
                it = RowGoodsUTI(it->first) ? std::next(it) : FExpanded.erase(it);
    } else {
        FGoodsLevel = wglCommodity;
    }
    MoveHiddenGoods();
    Changed();
}

void TELPWagonsGridRules::ExpandAll(TELPWagonDetailKind AKind, int AFromRow)
{
    ++FChangeLock;
    FExpanded.clear();
    // Protection and seal leave the goods tab as it was.
    const TELPWagonsGridLevel level = ELPWagonsGridLevelOf(AKind);
    if (level == wglUTI)
        FGoodsLevel = wglUTI;
    else if (level == wglCommodity)
        FGoodsLevel = wglCommodity;
    const int count = WagonCount();
    for (int row = std::max(0, AFromRow); row < count; ++row) {
        if (level == wglUTI && !RowGoodsUTI(row))
            continue;
        if (level == wglCommodity && RowGoodsUTI(row))
            continue;
        FExpanded[row] = level;
    }
    --FChangeLock;
    Changed();
}

bool TELPWagonsGridRules::ActionEnabled(TELPWagonsGridAction AAction, const TELPWagonsGridFocus& AFocus) const
{
    const int count = WagonCount();
    switch (AAction) {
    case wgaCollapseAll:
        return !FExpanded.empty();
    // Outside a UTI shipment this holds even without wagons; inside one it takes at least one
    // wagon without UTI.
    case wgaExpandCommodity: {
        if (!LetterUTI())
            return true;
        for (int i = 0; i < count; ++i)
            if (!WagonUTI(i))
                return true;
        return false;
    }
    case wgaExpandUTI:
        if (!LetterUTI())
            return false;
        for (int i = 0; i < count; ++i)
            if (WagonUTI(i))
                return true;
        return false;
    case wgaExpandTechnicalProtection:
    case wgaExpandSeal:
    case wgaMassCorrect:
        return true;
    case wgaSealsGenerate:
    case wgaSealsClear:
        return count > 0;
    case wgaCopyDetails:
        // The last row is excluded: with 5 wagons, rows 0 to 3 qualify.
        return AFocus.Row >= 0 && AFocus.Row < count - 1;
    case wgaCopyColumn:
        return AFocus.ColumnEditable && count >= 2 && AFocus.Row >= 0 && AFocus.Row < count - 1;
    }
    return false;
}

QList<int> TELPWagonsGridRules::SealTargets(const QList<int>& ASelected, int AFocusedRow)
{
    // A single selected row gives way to the focus: selected {3} with focus on 5 yields {5}.
    if (ASelected.size() >= 2)
        return ASelected;
    return AFocusedRow >= 0 ? QList<int>{AFocusedRow} : QList<int>{};
}
