#pragma once
// The multi-column list of a note file's table: rows of cells of fixed
// widths, each cell's text broken into lines, and an incremental search that
// compares the typed text at any column of the row. Also ReplaceBackground,
// the attribute helper of the field editors' colours.
//
// Ownership: a row owns its cells, the row collection its rows, the list box
// its row collection (NewList and SetData hand it over; GetData gives it out
// for reading while the list box lives).

#include "textui/Views.h"

#include <QStringList>

namespace tv {

inline constexpr char16_t ColumnDivider = u'│';

class TMultiLineCell : public TObject {
public:
    TMultiLineCell() = default;
    // Breaks the text again when the width changes.
    void SetWidth(uint16_t width);
    void SetText(const QString& text);
    // All lines joined; empty when they hold nothing.
    QString GetText() const;
    // The line by index; empty out of range.
    QString Line(int index) const { return index >= 0 && index < Lines.size() ? Lines[index] : QString(); }

    QStringList Lines;
    uint16_t Width = 0;
};

// A row: a collection of cells (owned).
class TMultiLineRow : public TCollection {
public:
    TMultiLineRow() : TCollection(4, 4) {}
    TMultiLineCell* Cell(int32_t i) { return static_cast<TMultiLineCell*>(At(i)); }
    // A new cell of the width and text at the end.
    TMultiLineCell* AddCell(uint16_t width, const QString& text);
};

// The rows (owned).
class TMultiLineCollection : public TCollection {
public:
    TMultiLineCollection() : TCollection(16, 16) {}
    TMultiLineRow* Row(int32_t i) { return static_cast<TMultiLineRow*>(At(i)); }
    // Cells of the first row; 0 without rows.
    int32_t ColumnCount();
    // Widths of the first row's cells added up.
    int32_t TotalWidth();
    // The whole text of the row's first cell.
    QString GetRowText(int32_t row);
    // Each cell's line of that index cut and padded to the cell width,
    // cells joined by the divider.
    QString GetLineText(int32_t row, int line);
};
using PMultiLineCollection = TMultiLineCollection*;

struct TMultiLineListRec {
    TMultiLineCollection* Rows;
    int32_t Focused;
};

class TMultiLineListBox : public TListViewer {
public:
    TMultiLineListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    void Done() override;
    ~TMultiLineListBox() override;

    int32_t DataSize() override { return int32_t(sizeof(TMultiLineListRec)); }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    void Draw() override;
    void FocusItem(int32_t item) override;
    QString GetText(int32_t item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    // Takes the rows (nil for none), focuses the first and ends the search.
    virtual void NewList(TMultiLineCollection* rows);

    TMultiLineCollection* Rows = nullptr;
    uint16_t SearchPos = 1;  // 1-based column of the row text the search compares at
    uint8_t ResetOnFocus = 1;
    int32_t LastItem = 0;
    uint16_t SearchLen = 0;
    uint8_t SearchShift = 0;

private:
    QString SearchText(int32_t row);
    void UpdateCursor();
};

// The attribute with the background of `newAttr` when its background is that
// of `oldAttr`; else unchanged.
uint8_t ReplaceBackground(uint8_t attr, uint8_t oldAttr, uint8_t newAttr);

}  // namespace tv
