#pragma once
// The remaining standard dialog controls: clusters of marked items (radio
// buttons, check boxes, multi-state check boxes), the list box over a
// collection of texts, the static text with coloured markup, the parameter
// text, the label that focuses its control, and the history button with its
// pop-up list.
//
// Ownership: a cluster owns its item texts; a list box owns its collection
// (NewList frees the old one); a static text owns its colour ranges; a
// label's Link and a history button's Link are sibling views in the same
// group, held by plain pointers and never freed by them. A history window
// owns its viewer and scroll bars (subviews).

#include "textui/ColorText.h"
#include "textui/Dialogs.h"

#include <QStringList>

namespace tv {

// --- item chains ---

struct TSItem {
    QString Value;
    TSItem* Next = nullptr;
};
// A new record in front of `next`; a cluster's constructor consumes the chain.
TSItem* NewSItem(const QString& text, TSItem* next = nullptr);

// --- clusters ---

class TCluster : public TView {
public:
    // Takes the chain's texts in order and frees its records. The
    // constructor does not call StringsChanged (no virtual call while
    // constructing): a descendant that keeps data per item calls its own.
    TCluster(const TRect& bounds, TSItem* strings);
    explicit TCluster(TStream& s);
    void Store(TStream& s) const;

    int32_t DataSize() override { return 2; }
    void GetData(void* rec) override;
    uint32_t GetHelpCtx() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetData(const void* rec) override;
    void SetState(uint32_t aState, bool enable) override;

    virtual void StringsChanged() {}
    virtual bool Mark(int item);
    // The marker index of the item: 1 when marked, else 0.
    virtual uint8_t MultiMark(int item);
    // Ends by broadcasting cmClusterChanged with the cluster to the owner.
    virtual void Press(int item);
    virtual void MovedTo(int item);

    // Replaces the item texts; StringsChanged follows, then a redraw.
    void SetStrings(const QStringList& strings);
    void SetItemSpacing(int32_t rows);
    void SetButtonState(uint32_t mask, bool enable);
    bool ButtonState(int item) const;
    // Draws every item with the five-character icon and the marker
    // characters by MultiMark.
    void DrawBox(const QString& icon, char16_t marker);
    void DrawMultiBox(const QString& icon, const QString& markers);
    int Column(int item) const;
    int Row(int item) const;
    // The item at the local point, or -1.
    int FindSel(TPoint p) const;
    int RowsPerColumn() const;
    int Count() const { return int(Strings.size()); }

    int32_t ItemSpacing = 1;
    QStringList Strings;
    uint32_t Value = 0;
    int32_t Sel = 0;
    uint32_t EnableMask = 0xFFFFFFFFu;

private:
    void MoveSel(int tries, int item);
};

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void Store(TStream& s) const { TCluster::Store(s); }
    void Draw() override;
    void SetData(const void* rec) override;
    bool Mark(int item) override;
    void Press(int item) override;
    void MovedTo(int item) override;
};

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    void Store(TStream& s) const { TCluster::Store(s); }
    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
};

// Each item has SelRange states shown by the characters of States; Flags:
// low byte the state mask, high byte the bits per item in Value.
class TMultiCheckBoxes : public TCluster {
public:
    TMultiCheckBoxes(const TRect& bounds, TSItem* strings, uint8_t selRange, uint16_t flags, const QString& states);
    explicit TMultiCheckBoxes(TStream& s);
    void Store(TStream& s) const;

    int32_t DataSize() override { return 4; }
    void Draw() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    uint8_t MultiMark(int item) override;
    void Press(int item) override;

    QString States;
    uint8_t SelRange = 0;
    uint16_t Flags = 0;
};

// --- list box ---

// Items are ANSI texts (QByteArray*), as a TStringCollection or a
// TCollection made with AnsiTextItems keeps them.
TCollection* NewTextCollection(const QStringList& texts);

// The list box's data record. GetData lends the list box's own collection:
// the list box keeps owning it, so whoever reads the record must not free it.
struct TListBoxRec {
    TCollection* Items = nullptr;
    int32_t Selection = 0;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    explicit TListBox(TStream& s);
    void Store(TStream& s) const;
    void Done() override;
    ~TListBox() override;

    int32_t DataSize() override { return int32_t(sizeof(TListBoxRec)); }
    void GetData(void* rec) override;
    bool IsKindOf(int kind) const override { return kind == vkListBox || TListViewer::IsKindOf(kind); }
    void SetData(const void* rec) override;
    QString GetText(int32_t item, int maxLen) override;

    // Frees the old list (unless it is the same), takes the new one.
    virtual void NewList(TCollection* list);

    TCollection* List = nullptr;  // owned
};

// --- static texts and labels ---

// A text word-wrapped over the view: a line that starts with character 3 is
// centred; carriage return (with an optional line feed) ends a line. Parts
// marked "<cD>…</c>" take palette entry D + 1.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, const QString& text);
    explicit TStaticText(TStream& s);
    void Store(TStream& s) const;

    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkStaticText || TView::IsKindOf(kind); }

    // Takes the text when it differs and removes its markup.
    virtual void SetText(const QString& text);
    // The text drawn (the parameter text formats it).
    virtual QString GetText() { return Text; }

    TTvDrawColorInfo ColorInfo;
    QString Text;  // without markup

protected:
    void AssignText(const QString& text);
};

// A static text formatted (FormatStr) with ParamCount 32-bit values taken
// from the data record.
class TParamText : public TStaticText {
public:
    TParamText(const TRect& bounds, const QString& text, int32_t paramCount);
    explicit TParamText(TStream& s);
    void Store(TStream& s) const;

    int32_t DataSize() override { return ParamCount * 4; }
    void SetData(const void* rec) override;
    QString GetText() override;

    int32_t ParamCount = 0;
    std::vector<int32_t> ParamList;  // a copy of the record's values
};

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, const QString& text, TView* link);
    explicit TLabel(TStream& s);
    void Store(TStream& s) const;

    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkLabel || TStaticText::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void ForgetPeer(const TView* peer) override;

    TView* Link = nullptr;
    bool Light = false;  // the linked view has the focus

private:
    void FocusLink(TEvent& event);
};

// --- history ---

// The history store keeps nothing: every list is empty.
void HistoryAdd(int32_t id, const QString& text);
int HistoryCount(int32_t id);
QString HistoryStr(int32_t id, int index);
void InitHistory();
void DoneHistory();

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, int32_t historyId);
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    QString GetText(int32_t item, int maxLen) override;
    int HistoryWidth();

    int32_t HistoryId = 0;
};

class THistoryWindow : public TWindow {
public:
    // The viewer comes from InitViewer, called by the creator after
    // construction.
    explicit THistoryWindow(const TRect& bounds);
    const TPalette* GetPalette() const override;

    virtual QString GetSelection();
    virtual void InitViewer(int32_t historyId);

    THistoryViewer* Viewer = nullptr;
};

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, int32_t historyId);
    explicit THistory(TStream& s);
    void Store(TStream& s) const;

    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void ForgetPeer(const TView* peer) override;

    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(const QString& text);

    TInputLine* Link = nullptr;
    int32_t HistoryId = 0;
};

// Registers the stream types of the controls (13-20, 27) and of the dialogs;
// once per process.
void RegisterControlsTypes();

}  // namespace tv
