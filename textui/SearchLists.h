#pragma once
// List boxes of the editor's choice lists: incremental search by column over
// the list's texts, a list whose items can each be marked, and a filtering
// list whose collection shows only the items passing a filter while keeping
// a mark per item. They rest on TKolekcja, a collection that keeps insertion
// order and reports its errors with Polish messages.
//
// Ownership: the list boxes own their collections (TListBox); a filtering
// collection owns its records and, through its item rule, their data (ANSI
// texts unless a descendant gives another rule).

#include "textui/Controls.h"

#include <QStringList>
#include <vector>

namespace tv {

// A collection in insertion order (its comparison always answers "less"),
// duplicates allowed; errors show a message box and set ErrorFlag.
class TKolekcja : public TSortedCollection {
public:
    TKolekcja(int32_t aLimit, int32_t aDelta, const TCollectionItems& items = AnsiTextItems);
    int Compare(void*, void*) override { return -1; }
    // -3 out of memory, -2 too many items, -1 index error: a message box;
    // every code sets ErrorFlag.
    void Error(int32_t code, int32_t info) override;
    // The message of an error code; empty for a code without one.
    static QString ErrorText(int32_t code);
    // The error flag, cleared.
    bool TakeError();

    uint8_t ErrorFlag = 0;
};

class TStringsObject : public TObject {
public:
    void Add(const QString& text) { Strings << text; }
    // False out of range (the text is then empty).
    bool Get(int32_t index, QString& text) const;
    void Insert(int32_t index, const QString& text);
    void Clear() { Strings.clear(); }
    int32_t GetCount() const { return int32_t(Strings.size()); }

    QStringList Strings;
};

// A list box with incremental search: typed letters focus the first item
// whose text from the search column begins with them (any case).
class TSearchListBox : public TListBox {
public:
    TSearchListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void FocusItem(int32_t item) override;
    void NewList(TCollection* list) override;

    int16_t SearchCol = 1;
    uint8_t FocusByUser = 1;
    int32_t LastSearchItem = 0;
    int16_t SearchLen = 0;
    uint16_t SearchShift = 0;

private:
    void UpdateCursor();
    bool SearchKey(const TEvent& event);
    QString ItemText(int32_t item, int maxLen);
};

// A list box whose items can each be marked (Space or a double click).
class TMultiSelListBox : public TListBox {
public:
    TMultiSelListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool IsSelected(int32_t item) override;
    void SelectItem(int32_t item) override;
    void SetRange(int32_t aRange) override;
    void NewList(TCollection* list) override;
    virtual bool NoneSelected();
    // Marking is refused without MultiSelect; unmarking always works.
    virtual void SelectAll(bool value);

    std::vector<bool> Marks;
    bool MultiSelect = true;
};

// A record of the filtering collection.
struct TFilterRec {
    void* Data = nullptr;
    uint8_t Selected = 0;
};

// A collection of records whose filter (ItemPasses, supplied by
// descendants) decides which items are shown; indexes of Item, Selected and
// SetSelected count the shown items while filtered.
class TFilterCol : public TKolekcja {
public:
    // Records and their data (ANSI texts) are freed with the collection.
    TFilterCol(int32_t aLimit, int32_t aDelta);

    virtual bool ItemPasses(void* data) = 0;

    // Wraps the data in a new unmarked record at the end / at the index.
    void Insert(void* data) override;
    void InsertItem(int32_t index, void* data);
    void* Item(int32_t i);
    int32_t GetCount();
    void ApplyFilter();
    void ClearFilter();
    bool Selected(int32_t i);
    void SetSelected(int32_t i, bool value);
    void ToggleSelected(int32_t i);
    // While filtered only the shown items.
    void SelectAll(bool value);
    // Marked items among those shown.
    int32_t SelectedCount();
    // No item of the whole collection is marked.
    bool NoneSelected();

    std::vector<int32_t> FilterIndex;
    bool Filtered = false;

protected:
    // For data other than ANSI texts: the rule frees TFilterRec records
    // and their data; it must live as long as the collection.
    TFilterCol(int32_t aLimit, int32_t aDelta, const TCollectionItems& recordItems);

private:
    TFilterRec* Rec(int32_t i);
};

class TFilterListBox : public TMultiSelListBox {
public:
    TFilterListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
        : TMultiSelListBox(bounds, numCols, vScrollBar)
    {
    }
    QString GetText(int32_t item, int maxLen) override;
    bool IsSelected(int32_t item) override;
    void SelectItem(int32_t item) override;
    // The range follows the shown items.
    void NewList(TCollection* list) override;
    bool NoneSelected() override;
    void SelectAll(bool value) override;

    TFilterCol* GetList() const { return static_cast<TFilterCol*>(List); }
    int32_t SelectedCount();
    // After the collection's filter changed: the range of the shown items.
    void UpdateRange();
};

}  // namespace tv
