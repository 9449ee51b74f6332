/*
 * Extends the base grid with row and column highlighting, pluggable decorators and layout stores,
 * a column chooser, saved record positions and an export command. A cell's look comes from
 * GetCellParams, where a decorator may change it, and from the shared style, which picks colours
 * from two sets. Saved layouts and the chooser both apply their columns through ChangeColumns,
 * which places, adds and deletes them by field name. The data link listens to its current data set
 * and turns position messages into paired SaveRecordPos and RestoreRecordPos calls. The style,
 * centre, indicator menu and property converter are process-wide: registration or first use
 * creates them and UnregisterHbDBGridEH deletes them.
 */
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/HbClassLists.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbObserver.h"
#include "framework/HbPackageManager.h"
#include "framework/HbStringLists.h"
#include "framework/data/HbBookmarkList.h"
#include "framework/ui/HbDialogs.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/grid/HbDBGridEHImpExp.h"
#include "framework/ui/grid/HbFormStoreDbGridEh.h"
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"
#include "platform/rtl/Misc.h"
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

namespace {

// Returns a reference to the pointer, so the first grid can install the style, the style's
// destructor can clear it and UnregisterHbDBGridEH can delete it, with one variable behind all
// three.
THbDBGridEhStyle*& SharedStyleRef()
{
    static THbDBGridEhStyle* style = nullptr;
    return style;
}

// The default style that was current before the shared one was installed.
TDBGridEhStyle*& PreviousStyleRef()
{
    static TDBGridEhStyle* style = nullptr;
    return style;
}

THbDbGridEhCenter*& CenterInstanceRef()
{
    static THbDbGridEhCenter* center = nullptr;
    return center;
}

// The static owns the converter. It is filled by RegisterHbDBGridEHTypes and reset by
// UnregisterHbDBGridEH, so callers of HbDBGridEhPropertyConverter get null before the one and
// after the other.
std::unique_ptr<THbDBGridEhPropertyConverter>& ConverterRef()
{
    static std::unique_ptr<THbDBGridEhPropertyConverter> converter;
    return converter;
}

// A QPointer turns null when the menu is deleted, so the next popup makes a new menu instead of
// using a dangling one.
QPointer<QMenu>& IndicatorPopupRef()
{
    static QPointer<QMenu> menu;
    return menu;
}

// The current, selected and fixed colours are derived with ChangeColor from the highlight, white
// and button face colours, so a change to ColorHigh carries over to ColorCurr and ColorSel.
THbDBGridEhStyleColors ComputeDefaultColors()
{
    THbDBGridEhStyleColors c{};
    c.Color = 0x00FFFFFF;  // clWhite
    c.ColorFont = 0;       // clBlack
    // The channels are packed with red in the low byte: red 10, green 36 and blue 106 give
    // 0x006A240A.
    c.ColorHigh = TColor(10 | (36 << 8) | (106 << 16));
    c.ColorFontHigh = 0x00FFFFFF;
    c.ColorCurr = ChangeColor(c.ColorHigh, 65);
    c.ColorFontCurr = ChangeColor(0x00FFFFFF, 65);
    c.ColorSel = ChangeColor(c.ColorHigh, 80);
    c.ColorFontSel = ChangeColor(0x00FFFFFF, 80);
    c.ColorFixSel = ChangeColor(clBtnFace, 20);
    c.ColorFontFixSel = clWindowText;
    c.Factor = 3;
    return c;
}

// The colours are computed at first use and again by RegisterHbDBGridEHTypes. The shared style
// receives them by value when it is made, so a later recomputation does not reach a style that
// already exists.
THbDBGridEhStyleColors& DefaultColorsRef()
{
    static THbDBGridEhStyleColors colors = ComputeDefaultColors();
    return colors;
}

} // namespace

const THbDBGridEhStyleColors& HbDBGridEhDefaultColors() { return DefaultColorsRef(); }

// ---------------------------------------------------------------- columns

THbDbGridColumnsEh::THbDbGridColumnsEh(TDBGridEh* grid)
    : TDBGridColumnsEh(grid, [] { return new THbDBGridColumnEh; })
{
}

// Empties the texts of both footer forms, the single Footer and the entries of the Footers list.
// The footers themselves stay, so the number of footer rows does not change.
void THbDbGridColumnsEh::ClearFooterValue()
{
    for (int i = 0; i < Count(); ++i) {
        TColumnEh* c = Items(i);
        c->Footer.Value.clear();
        for (TColumnFooterEh& f : c->Footers)
            f.Value.clear();
    }
}

// The base update runs first, so a ColumnsChanged handler sees the collection after the change.
void THbDbGridColumnsEh::Update()
{
    TDBGridColumnsEh::Update();
    DoColumnsChanged();
}

void THbDbGridColumnsEh::DoColumnsChanged()
{
    if (ColumnsChanged)
        ColumnsChanged(this);
}

// ---------------------------------------------------------------- data link

THbGridDataLinkEh::THbGridDataLinkEh(TDBGridEh* grid)
    : TGridDataLinkEh(grid),
      FListener(new THbObserverNotifierImplementor(
          [this](TObject*, TObject* notifier, const QString& message, IInterface* data) {
              // Messages are passed on unfiltered; Notification itself checks that the sender is
              // the data set being listened to.
              Notification(notifier, message, data);
          })),
      FFreeNotifierImpl(new THbFreeNotifiedImplementor([this](TObject*, TObject* freed) {
          // Without this reset the next Listen would hand a freed data set to
          // ObserverListenerRemove.
          if (freed == FCurrentDataSet)
              FCurrentDataSet = nullptr;  // its observer links went with it
      })),
      FFreeNotifier(FFreeNotifierImpl)
{
}

// Detaches from the data set first, then empties both handlers. Their lambdas capture this, so a
// notifier object that something else still holds must not be able to call into the destroyed
// link.
THbGridDataLinkEh::~THbGridDataLinkEh()
{
    Listen(nullptr);
    FListener->SetOnNotify(nullptr);
    FFreeNotifierImpl->SetOnFreeNotify(nullptr);
}

// The listener is moved after the base has handled the change, so it follows whatever data set the
// link has by then.
void THbGridDataLinkEh::ActiveChanged()
{
    TGridDataLinkEh::ActiveChanged();
    Listen(DataSet());
}

// Checks again after a data event, because the link may have another data set by now. When it is
// the same one, Listen returns at once, so the repeated call costs little.
void THbGridDataLinkEh::DataEventDone() { Listen(DataSet()); }

// Moves the observer link and the free notification from the old data set to the new one. Null is
// allowed on either side: Listen(nullptr) just detaches. The early return keeps the listener from
// being added twice to the same data set.
void THbGridDataLinkEh::Listen(TDataSet* dataSet)
{
    if (dataSet == FCurrentDataSet)
        return;
    // The old data set is released before FCurrentDataSet changes, because that field is the
    // record of where the listener was added.
    if (FCurrentDataSet)
        ObserverListenerRemove(FCurrentDataSet, static_cast<IHbObserverListener*>(FListener.get()));
    TDataSet* old = FCurrentDataSet;
    ReplaceReference(old, dataSet, FFreeNotifier.get());
    FCurrentDataSet = dataSet;
    if (FCurrentDataSet)
        ObserverListenerAdd(FCurrentDataSet, static_cast<IHbObserverListener*>(FListener.get()));
}

// Turns the begin and end messages of a data set's bulk change into SaveRecordPos and
// RestoreRecordPos on the grid. Messages from another sender, or on a link whose grid is not a
// THbDBGridEh, are ignored.
void THbGridDataLinkEh::Notification(TObject* notifier, const QString& message, IInterface* data)
{
    if (!notifier || notifier != FCurrentDataSet)
        return;
    auto* grid = dynamic_cast<THbDBGridEh*>(Grid());
    if (!grid)
        return;
    if (message == HB_RECORD_POS_UPDATE_BEGIN) {
        // The offset is optional: with no data, or data that does not support IHbIDGetter, it
        // stays 0 and the row keeps its present height in the view.
        int offset = 0;
        if (data) {
            IPtr<IHbIDGetter> getter;
            if (Supports(data, &getter))
                offset = getter->GetId();
        }
        // False means no bookmark is taken, so the data set's cursor is not moved in the middle of
        // its own change; the position is restored from the row distance alone.
        grid->SaveRecordPos(false, offset);
    } else if (message == HB_RECORD_POS_UPDATE_END) {
        grid->RestoreRecordPos();
    }
}

// ---------------------------------------------------------------- style

THbDBGridEhStyle::THbDBGridEhStyle() : FColorFixCurrBack(ChangeColor(clBtnFace, 20)) {}

// Clears the shared pointer only when it refers to this object, so destroying some other style
// leaves the shared one installed.
THbDBGridEhStyle::~THbDBGridEhStyle()
{
    if (SharedStyleRef() == this)
        SharedStyleRef() = nullptr;
}

THbDBGridEhStyle* THbDBGridEhStyle::Shared() { return SharedStyleRef(); }

void THbDBGridEhStyle::SetDichromatic(bool value)
{
    if (value == FDichromatic)
        return;
    FDichromatic = value;
    StyleChanged();
}

// Builds the two colour sets used by HighlightDataCellColor, one for ordinary cells and one for
// cells inside a block selection. They differ in the base colour and its font; the current and
// high colours and the factor are the same in both.
void THbDBGridEhStyle::ColorsPrepare(TColor aColor, TColor aColorCurr, TColor aColorHigh, TColor aColorSel,
                                     TColor aColorFixSel, TColor aColorFont, TColor aColorFontCurr,
                                     TColor aColorFontHigh, TColor aColorFontSel, TColor aColorFontFixSel,
                                     int aFactor)
{
    FRowColorsNormal = std::make_unique<TRowColor>(aColor, aColorCurr, aColorHigh, aColorFont, aColorFontCurr,
                                                   aColorFontHigh, aFactor);
    FRowColorsSelected = std::make_unique<TRowColor>(aColorSel, aColorCurr, aColorHigh, aColorFontSel,
                                                     aColorFontCurr, aColorFontHigh, aFactor);
    FColorFactor = aFactor;
    FColorFixCurrBack = aColorFixSel;
    FColorFixCurrFont = aColorFontFixSel;
    StyleChanged();
}

// With both sets gone HighlightDataCellColor still reports whether a cell is highlighted but
// leaves its colours alone. The colours of the current column's title are kept, as they are
// separate fields.
void THbDBGridEhStyle::ColorsClear()
{
    FRowColorsNormal.reset();
    FRowColorsSelected.reset();
    StyleChanged();
}

// Decides whether a data cell is highlighted (the result) and recolours it in place. The cases are
// tried by priority and the first match returns: the current cell, then the current row or column,
// then the rest. The state may gain gdSelected on the way.
bool THbDBGridEhStyle::HighlightDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                              const QString&, TGridDrawState& state, bool multiSelected,
                                              TColor& color, vcl::TFont& font)
{
    auto* hb = dynamic_cast<THbDBGridEh*>(grid);
    // A THbDBGridEh brings its own switches; for other grids the style's fields decide.
    bool showCol = hb ? hb->ShowColSelection() : ShowColSelection;
    bool showRow = hb ? hb->ShowRowSelection() : ShowRowSelection;
    const int row = grid->Row();
    const int col = grid->Col();
    // the grid paints only with an active link and tells whether the drawn
    // cell lies in its block selection
    const bool inBlock = multiSelected;
    // 1-2: is the cell highlighted
    bool highlighted = inBlock;
    // A cell outside the block can still be highlighted. With dghRowHighlight, the cells of the
    // current row beside the current column are treated as selected and focused, provided no other
    // selection type is active. With TopRow 1 and IndicatorOffset 1, data row 4 matches Row 5, and
    // data column 2 is left out when Col is 3, since it is the current cell itself.
    if (!highlighted) {
        bool focus = grid->hasFocus() && grid->OptionsEh().Contains(dghHighlightFocus);
        if (grid->OptionsEh().Contains(dghRowHighlight) && dataRow + grid->TopRow() == row &&
            grid->Selection().SelectionType() == gstNon && col != dataCol + grid->IndicatorOffset()) {
            focus = true;
            state.Include(gdSelected);
        }
        // Three conditions must hold together: the cell is selected or lies in a selected row, the
        // selection is to be shown, and the layout is not locked. Row selection lifts the last
        // one.
        highlighted = (state.Contains(gdSelected) || (aRow == row && grid->Options().Contains(dgRowSelect))) &&
                      (grid->Options().Contains(dgAlwaysShowSelection) || focus) &&
                      (!grid->LayoutLocked() || grid->Options().Contains(dgRowSelect));
    }
    // 3-4: the colour set
    if (!FRowColorsNormal)
        return highlighted;
    // The block selection chooses the set once here, and the later steps read c without asking
    // again.
    TRowColor* c = inBlock ? FRowColorsSelected.get() : FRowColorsNormal.get();
    if (!c)
        return highlighted;
    // 5: the current cell
    if ((aRow == row && aCol == col && grid->hasFocus()) ||
        (grid->Options().Contains(dgAlwaysShowSelection) && aRow == row)) {
        // With dgAlwaysShowSelection this branch takes the whole current row, focused or not, so
        // for that row the later steps are not reached.
        color = c->ColorHigh();
        // The font colour is replaced only while it still equals the column's own, so a colour
        // given to this cell by something else survives the highlight.
        TColumnEh* column = grid->Column(dataCol);
        if (column && column->Font.Color == font.Color)
            font.Color = c->ColorFontHigh();
        return highlighted;
    }
    // 6: two-tone rows
    int recNo = grid->DrawRecNo();
    // The record number is preferred because the tone then stays with the record while the view
    // scrolls; the drawn row is the fallback when the number is 0 or less. Record 4 is even and
    // takes the second tone, record 5 does not.
    int rowNumber = recNo > 0 ? recNo : dataRow;
    bool even = FDichromatic && rowNumber % 2 == 0;
    // 7: the current row or column
    if ((aRow == row && showRow) || (aCol == col && showCol)) {
        // Only a font in the system's highlight text colour is replaced here; a font colour set on
        // purpose is kept.
        color = even ? c->ColorSelEven() : c->ColorSel();
        if (font.Color == clHighlightText)
            font.Color = c->ColorFontSel();
        return highlighted;
    }
    // 8: other cells
    if (c == FRowColorsSelected.get()) {
        // Block cells take their base colour from the set. Ordinary cells keep the colour they
        // came with, apart from the shading of even rows below.
        color = even ? c->ColorEven() : c->Color();
        if (font.Color == clHighlightText)
            font.Color = c->ColorFont();
    } else if (grid->EvenRowColor() == grid->OddRowColor() && even) {
        // Shades the incoming colour instead of replacing it, so a column's own colour still
        // shows. This is done only when the grid's even and odd colours are equal; otherwise the
        // grid already tells the rows apart and they would be toned twice.
        color = ChangeColor(color, FColorFactor);
    }
    return highlighted;
}

// Lets the base colour the cell first and then overrides the title cells above the current column.
// The result stays the base's own.
bool THbDBGridEhStyle::HighlightNoDataCellColor(TDBGridEh* grid, int aCol, int aRow, int dataCol, int dataRow,
                                                const QString& text, TGridDrawState& state, TColor& color,
                                                vcl::TFont& font)
{
    bool result = TDBGridEhStyle::HighlightNoDataCellColor(grid, aCol, aRow, dataCol, dataRow, text, state, color, font);
    auto* hb = dynamic_cast<THbDBGridEh*>(grid);
    bool showFixed = hb ? hb->ShowFixedSelection() : ShowFixedSelection;
    if (showFixed && aCol == grid->Col() && aRow < grid->TitleRowCount()) {
        color = FColorFixCurrBack;
        font.Color = FColorFixCurrFont;
    }
    return result;
}

// ---------------------------------------------------------------- centre

THbDbGridEhCenter::~THbDbGridEhCenter()
{
    // Puts the former centre back only while this one is still installed, so a centre set later is
    // not displaced.
    if (DBGridEhCenter() == this)
        SetDBGridEhCenter(Previous);
    if (CenterInstanceRef() == this)
        CenterInstanceRef() = nullptr;
}

THbDbGridEhCenter* THbDbGridEhCenter::Instance() { return CenterInstanceRef(); }

// Fills one menu shared by the grids and returns it in popupMenu. The caller must not delete it:
// it is reused for the next popup and deleted by UnregisterHbDBGridEH.
void THbDbGridEhCenter::DefaultBuildIndicatorTitleMenu(TDBGridEh* grid, QMenu*& popupMenu)
{
    QPointer<QMenu>& shared = IndicatorPopupRef();
    if (!shared) {
        shared = new QMenu;
        shared->setObjectName(QStringLiteral("DBGridEhIndicatorTitlePopupMenu"));
    }
    // QMenu::clear deletes only actions the menu owns. Actions added below by pointer keep their
    // owner, so the items of FIndicatorMenu and of the drop-down menu survive being taken out.
    shared->clear();
    popupMenu = shared;
    // Without a global menu, or when the grid does not want it, the base fills the same shared
    // menu, so both paths hand back the same object.
    if (!grid->IndicatorTitle().UseGlobalMenu || !FIndicatorMenu) {
        TDBGridEhCenter::DefaultBuildIndicatorTitleMenu(grid, popupMenu);
        return;
    }
    // The items are the menu's own actions: each popup shows the same
    // actions, grid actions pointed at the grid that was clicked.
    for (QAction* item : FIndicatorMenu->actions()) {
        if (auto* ga = qobject_cast<THbCustomDBGridEhAction*>(item); ga && dynamic_cast<THbDBGridEh*>(grid))
            ga->SetGrid(grid);
        shared->addAction(item);
    }
    // The grid's own drop-down items follow the global ones; the separator is added only when
    // something stands before them.
    if (QMenu* dd = grid->IndicatorTitle().DropdownMenu) {
        if (!shared->isEmpty())
            shared->addSeparator();
        for (QAction* item : dd->actions())
            shared->addAction(item);
    }
}

// ---------------------------------------------------------------- grid

THbDBGridEh::THbDBGridEh(QWidget* parent)
    : TDBGridEh(parent),
      FColumnsDefNotifierImpl(new THbFreeNotifiedImplementor([this](TObject*, TObject* freed) {
          // The definitions belong to someone else. When they are freed first, the pointer is
          // cleared so that DefineColumns and LayoutLoad find null and skip them.
          if (freed == FColumnsDef)
              FColumnsDef = nullptr;
      })),
      FColumnsDefNotifier(FColumnsDefNotifierImpl),
      FRecordPosLock(new THbLockCounter)
{
    // The first grid made installs the shared style as the default for grids. The style it
    // replaces is remembered so that UnregisterHbDBGridEH can put it back.
    if (!SharedStyleRef()) {
        SharedStyleRef() = new THbDBGridEhStyle;
        const THbDBGridEhStyleColors& c = HbDBGridEhDefaultColors();
        SharedStyleRef()->ColorsPrepare(c.Color, c.ColorCurr, c.ColorHigh, c.ColorSel, c.ColorFixSel, c.ColorFont,
                                        c.ColorFontCurr, c.ColorFontHigh, c.ColorFontSel, c.ColorFontFixSel,
                                        c.Factor);
        PreviousStyleRef() = SetDBGridEhDefaultStyle(SharedStyleRef());
    }
    // The replaced collection creates THbDBGridColumnEh objects, which ColumnByFieldName and
    // ChangeColumns need: both cast to that class and would otherwise find or add nothing.
    SetColumnsCollection(std::make_unique<THbDbGridColumnsEh>(this));
    SetDataLink(std::make_unique<THbGridDataLinkEh>(this));
    TDBGridEhOptions o = OptionsEh();
    o.Include(dghShowRecNo);
    SetOptionsEh(o);
    FDecoratorOptions = {gdoColumnColorPriorDecorator};
}

// The order matters. The layout is saved while the columns and the store still exist, and the
// store goes next. The decorator is unhooked from the grid's observers before it is freed, and the
// free handler is emptied because it captures this.
THbDBGridEh::~THbDBGridEh()
{
    SaveColumns();
    FLayoutStore.reset();
    ClearDecorator();
    SetColumnsDef(nullptr);
    FColumnsDefNotifierImpl->SetOnFreeNotify(nullptr);
    ObserverObservableRemove(this, false);
}

// Keeps a reference without ownership. The free notification moves along with it, so the grid
// learns when the new object is destroyed and is no longer told about the old one.
void THbDBGridEh::SetColumnsDef(THbDaneKryteriow* value)
{
    THbDaneKryteriow* cur = FColumnsDef;
    ReplaceReference(cur, value, FColumnsDefNotifier.get());
    FColumnsDef = value;
}

QString THbDBGridEh::DecoratorClassName() const { return FDecorator ? FDecorator->ClassName() : QString(); }

// An empty name removes the decorator. Otherwise the name is looked up as a class, and
// SetDecoratorClass creates the object.
void THbDBGridEh::SetDecoratorClassName(const QString& name)
{
    if (name.isEmpty()) {
        SetDecoratorClass(nullptr);
        return;
    }
    SetDecoratorClass(THbPackageManager::FindClass(name, true));
}

// The listener is removed before the object is freed, otherwise the grid's observers would keep a
// dangling pointer. FDecoratorListening tells whether it was added at all. FDecoratorClass is left
// as it is, so the callers set it themselves.
void THbDBGridEh::ClearDecorator()
{
    if (FDecorator && FDecoratorListening)
        ObserverListenerRemove(this, static_cast<TObject*>(FDecorator.get()));
    FDecoratorListening = false;
    FDecorator.reset();
}

// Replaces the decorator with a new object of the class, or removes it for null. The new object is
// made before the old one is cleared, so a wrong class or a failing constructor leaves the grid as
// it was.
void THbDBGridEh::SetDecoratorClass(TClass cls)
{
    // The class alone is not enough for the early return: after ClearDecorator the class can still
    // be set with no object behind it, and then the object has to be made again.
    if (cls == FDecoratorClass && (cls == nullptr) == (FDecorator == nullptr))
        return;
    std::unique_ptr<THbCustomDBGridEhDecorator> made;
    if (cls) {
        if (!cls->InheritsFrom(THbCustomDBGridEhDecorator::StaticClass()))
            throw Exception(QStringLiteral("Klasa %1 nie jest dekoratorem siatki").arg(cls->Name()));
        made.reset(static_cast<THbCustomDBGridEhDecorator*>(cls->Create()));
    }
    ClearDecorator();
    FDecoratorClass = cls;
    FDecorator = std::move(made);
    if (FDecorator) {
        ObserverListenerAdd(this, static_cast<TObject*>(FDecorator.get()));
        FDecoratorListening = true;
    }
    viewport()->update();
}

// Copies the value into a decorator of the grid's own, and the caller keeps its object. When the
// class is already the current one, SetDecoratorClass leaves the existing object in place and
// Assign just overwrites its settings.
void THbDBGridEh::SetDecorator(const THbCustomDBGridEhDecorator* value)
{
    if (!value) {
        SetDecoratorClass(nullptr);
        return;
    }
    SetDecoratorClass(value->ClassType());
    FDecorator->Assign(value);
    viewport()->update();
}

// Takes ownership of the given object, unlike SetDecorator, which copies. The check for the same
// pointer is needed because ClearDecorator would otherwise delete the very object being set.
void THbDBGridEh::SetDecoratorRef(THbCustomDBGridEhDecorator* value)
{
    if (value == FDecorator.get())
        return;
    ClearDecorator();
    FDecorator.reset(value);
    FDecoratorClass = value ? value->ClassType() : nullptr;
    viewport()->update();
}

void THbDBGridEh::SetDecoratorActive(bool value)
{
    FDecoratorActive = value;
    viewport()->update();
}

void THbDBGridEh::SetDecoratorOptions(THbDbGridEhDecoratorOptions value)
{
    FDecoratorOptions = value;
    viewport()->update();
}

void THbDBGridEh::SetShowColSelection(bool value)
{
    FShowColSelection = value;
    viewport()->update();
    // The titles live in the header's own viewport, which an update of the grid's viewport does
    // not repaint.
    horizontalHeader()->viewport()->update();
}

void THbDBGridEh::SetShowFixedSelection(bool value)
{
    FShowFixedSelection = value;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void THbDBGridEh::SetShowRowSelection(bool value)
{
    FShowRowSelection = value;
    viewport()->update();
}

bool THbDBGridEh::HasStatistic() const
{
    for (int i = 0; i < Columns().Count(); ++i)
        if (auto* c = dynamic_cast<THbDBGridColumnEh*>(Columns()[i]); c && c->StatisticKind() != skNone)
            return true;
    return false;
}

// Searches from the last column to the first without regard to case, so when a field has several
// columns the last one is found: with A, B, a, the name "A" gives 2. The result is -1 when there
// is none.
int THbDBGridEh::ColumnNumByFieldName(const QString& fieldName) const
{
    for (int i = Columns().Count() - 1; i >= 0; --i)
        if (Columns()[i]->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Null means either that no column shows the field or that the column is not a THbDBGridColumnEh.
THbDBGridColumnEh* THbDBGridEh::ColumnByFieldName(const QString& fieldName) const
{
    int i = ColumnNumByFieldName(fieldName);
    return i < 0 ? nullptr : dynamic_cast<THbDBGridColumnEh*>(Columns()[i]);
}

void THbDBGridEh::ColumnSelect(const QString& fieldName)
{
    int i = ColumnNumByFieldName(fieldName);
    if (i >= 0)
        SetSelectedIndex(i);
}

// Gives the columns the flag and then the opposite flag to the named ones; unknown names are
// passed over. Automatic fitting is off meanwhile, so widths are not refitted with half of the
// flags changed, and its former setting comes back at the end.
void THbDBGridEh::ColumnsSetAutoWidth(bool value, const QStringList& revertFieldNames)
{
    bool keep = AutoFitColWidths();
    SetAutoFitColWidths(false);
    for (int i = 0; i < Columns().Count(); ++i)
        Columns()[i]->AutoFitColWidth = value;
    for (const QString& name : revertFieldNames)
        if (TColumnEh* c = ColumnByFieldName(name))
            c->AutoFitColWidth = !value;
    SetAutoFitColWidths(keep);
}

// The update bracket joins the changes of the columns into one refresh of the grid.
void THbDBGridEh::ClearFooterValue()
{
    Columns().BeginUpdate();
    HbColumns().ClearFooterValue();
    Columns().EndUpdate();
}

std::unique_ptr<TBMListEh> THbDBGridEh::CreateBookmarkList()
{
    auto list = std::make_unique<TBMListEh>(this, false);
    // The list may be made after the link was opened, so it takes over the link's present state
    // instead of waiting for the next change.
    list->SetActive(DataLink()->Active());
    return list;
}

// The returned test may outlive the grid: it holds a QPointer, and once the grid is gone, or when
// no handler is set, it answers that the field is allowed.
THbColumnsAvailableTest THbDBGridEh::ColumnsAvailableTest()
{
    QPointer<THbDBGridEh> self(this);
    return [self](const QString& fieldName) {
        bool allowed = true;
        if (self && self->OnColumnsDefFieldsAllowed)
            self->OnColumnsDefFieldsAllowed(self, fieldName, allowed);
        return allowed;
    };
}

// Runs the column dialog modally and applies the choice. Without column definitions there is
// nothing to choose from and the call does nothing; a cancelled dialog leaves the columns as they
// were.
void THbDBGridEh::DefineColumns(int helpContext)
{
    if (!FColumnsDef)
        return;
    std::unique_ptr<TFColumnsDefine> form(new TFColumnsDefine(window()));
    form->SetShowDetailsOnly(FColumnsDefOptions.Contains(cdoDetailOnly));
    form->SetStatisticEnabled(FColumnsDefOptions.Contains(cdoStatisticEnabled));
    form->SetColumns(this);
    form->SetColumnsAvailable(ColumnsAvailableTest());
    form->SetColumnsConstLeft(FrozenCols());
    form->SetColumnsConstRight(RightFixedCols());
    form->SetColumnsData(FColumnsDef);
    form->SetDefaultColumns(&FDefaultColumns);
    SetControlHelpContext(form.get(), helpContext);
    // The store and then the event handler get the form after it has been filled, so what they set
    // is not overwritten before the dialog opens.
    if (FLayoutStore)
        FLayoutStore->ColumnsDefineFormCreated(form.get());
    if (OnColumnsDefineFormShow)
        OnColumnsDefineFormShow(form.get());
    int result;
    {
        // the busy cursor is not the dialog's
        THbScreenHelper::CursorLevelPush(crDefault);
        // The destructor takes the cursor level off again even when exec throws, which keeps
        // pushes and pops balanced.
        struct Pop {
            ~Pop() { THbScreenHelper::CursorLevelPop(); }
        } pop;
        result = form->exec();
    }
    if (result != QDialog::Accepted)
        return;
    TStringList chosen;
    form->ReadChosen(chosen);
    // Fields without a column get one and columns that were not chosen are deleted. Existing
    // columns keep their widths because setWidths is false; added ones still take the width from
    // their data.
    ChangeColumns(chosen, true, false, true, true);
    // The fixed column counts are set after ChangeColumns because that method puts the old frozen
    // count back when it ends.
    SetFrozenCols(form->ColumnsConstLeft());
    SetRightFixedCols(form->ColumnsConstRight());
    if (OnEndColumnsDefine)
        OnEndColumnsDefine(this);
}

// Rebuilds the columns from the definitions and the grid's default columns without asking the
// user, deleting the columns that are not in that list.
void THbDBGridEh::DefineColumnsDefault(bool setWidths, bool setFonts)
{
    if (!FColumnsDef)
        return;
    TStringList list;
    // The list's objects are owned here and freed on the way out, also after an exception. The
    // guard is declared after the list, so it runs while the list still exists.
    struct Free {
        TStringList& l;
        ~Free() { StringsFreeObjects(l); }
    } free{list};
    ReadColumnsData(FColumnsDef, list, list, ColumnsAvailableTest(), false, FColumnsDefOptions.Contains(cdoDetailOnly),
                    true, this, &FDefaultColumns);
    ChangeColumns(list, true, setWidths, setFonts, true);
}

// Makes the grid's columns follow the list, whose entries carry TColumnData objects. Columns are
// matched by field name. Unmatched entries add a column with addNotFound and are skipped
// otherwise; deleteNotSaved then removes the columns that were not placed.
void THbDBGridEh::ChangeColumns(const TStrings& columns, bool addNotFound, bool setWidths, bool setFonts,
                                bool deleteNotSaved)
{
    BeginLayout();
    // Automatic fitting and frozen columns are switched off while columns move, since both depend
    // on the columns' places. The old values are kept for restore.
    const bool autoFit = AutoFitColWidths();
    SetAutoFitColWidths(false);
    TDBGridColumnsEh& cols = Columns();
    cols.BeginUpdate();
    const int frozen = FrozenCols();
    SetFrozenCols(0);
    // Undoes the preparation on the normal path and after an exception alike. The collection's
    // update ends before the frozen count returns, so the count is applied to the final columns.
    auto restore = [&] {
        cols.EndUpdate();
        SetFrozenCols(frozen);
        SetAutoFitColWidths(autoFit);
        EndLayout();
    };
    try {
        // Columns are placed one after another; an entry without a column
        // takes no position, so no column of another entry is left between
        // the placed ones (and deleted columns are exactly the unplaced ones).
        int placed = 0;
        // With columns A, B, C, D and entries C, X, A, where X is unknown and not added: C moves
        // to 0, X takes no place, A moves to 1. Two are placed, the order is C, A, B, D, and
        // deletion removes D and B.
        for (int i = 0; i < columns.Count(); ++i) {
            auto* data = dynamic_cast<TColumnData*>(columns.GetObject(i));
            if (!data)
                continue;
            THbDBGridColumnEh* column = ColumnByFieldName(data->FieldName());
            bool added = false;
            if (column) {
                cols.Move(cols.IndexOf(column), placed);
                column->Persistent = true;
            } else if (addNotFound) {
                // A new column is appended at the end and then moved to its place, which is why
                // the source index is Count() - 1.
                column = dynamic_cast<THbDBGridColumnEh*>(cols.Add());
                cols.Move(cols.Count() - 1, placed);
                added = true;
            }
            if (!column)
                continue;
            ++placed;
            TAssignColumnDataSet assign;
            if (setFonts)
                assign.Include(acdFont);
            // An added column has no width of its own to keep, so it takes the saved one even when
            // widths are not to be set.
            if (setWidths || added)
                assign.Include(acdWidth);
            data->SetColumnData(column, assign);
        }
        // The placed columns fill the front of the collection, so deleting from the end down to
        // that count removes exactly the others.
        if (deleteNotSaved)
            while (cols.Count() > placed)
                cols.Delete(cols.Count() - 1);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QString THbDBGridEh::LayoutStoreClassName() const
{
    return FLayoutStoreClass ? FLayoutStoreClass->Name() : QString();
}

// An empty name removes the store. The comparison first avoids a class lookup when nothing
// changes.
void THbDBGridEh::SetLayoutStoreClassName(const QString& name)
{
    if (name == LayoutStoreClassName())
        return;
    SetLayoutStoreClass(name.isEmpty() ? nullptr : THbPackageManager::FindClass(name, true));
}

// The new store is made before the old one is released, so a failing creation keeps the old one.
// The outgoing store is not asked to save here; whoever needs the layout kept calls SaveColumns
// first.
void THbDBGridEh::SetLayoutStoreClass(TClass cls)
{
    if (cls == FLayoutStoreClass)
        return;
    std::unique_ptr<THbDbGridEhLayoutStoreBase> made;
    if (cls)
        made.reset(THbDbGridEhLayoutStoreBase::Create(cls, this));
    FLayoutStore = std::move(made);
    FLayoutStoreClass = cls;
}

// Takes a copy made for this grid, and the caller keeps its object. Null removes the store.
void THbDBGridEh::SetLayoutStore(const THbDbGridEhLayoutStoreBase* value)
{
    if (!value) {
        SetLayoutStoreClass(nullptr);
        return;
    }
    if (value == FLayoutStore.get())
        return;
    // copied into a new store first: a failed copy keeps the current one
    std::unique_ptr<THbDbGridEhLayoutStoreBase> made(THbDbGridEhLayoutStoreBase::Create(value->ClassType(), this));
    made->Assign(value);
    FLayoutStore = std::move(made);
    FLayoutStoreClass = value->ClassType();
}

void THbDBGridEh::LoadColumns()
{
    if (FLayoutStore)
        FLayoutStore->LayoutLoad();
}

void THbDBGridEh::SaveColumns()
{
    if (FLayoutStore)
        FLayoutStore->LayoutSave();
}

// Marks the grid as locating for the duration of the search and clears the mark on both ways out.
// The event fires after that and only for a hit, so a handler may start another search.
bool THbDBGridEh::LocateText(TDBGridEh* grid, const QString& fieldName, const QString& text,
                             TLocateTextOptionsEh options, TLocateTextDirectionEh direction,
                             TLocateTextMatchingEh matching, TLocateTextTreeFindRangeEh treeFindRange, int timeOut)
{
    FInplaceSearchLocating = true;
    bool found = false;
    try {
        found = TDBGridEh::LocateText(grid, fieldName, text, options, direction, matching, treeFindRange, timeOut);
    } catch (...) {
        FInplaceSearchLocating = false;
        throw;
    }
    FInplaceSearchLocating = false;
    if (found && OnInplaceSearchLocated)
        OnInplaceSearchLocated(this);
    return found;
}

// Remembers how far the current row stands below the first visible one, so that RestoreRecordPos
// can show it at the same height after the data changed. Calls nest and each needs its
// RestoreRecordPos; only the outermost one measures.
void THbDBGridEh::SaveRecordPos(bool useBookmarks, int offset)
{
    FRecordPosLock->Disable();
    if (FRecordPosLock->Count() > 1)
        return;
    TDataSet* ds = DataLink()->DataSet();
    if (!ds || !ds->Active()) {
        // A distance of 0 means there is nothing to restore; ReapplyRecordPos and paintEvent both
        // test for it.
        FRecordPosDistance = 0;
        return;
    }
    const int row = Row(), topRow = TopRow(), visible = VisibleRowCount();
    int extra = 0;
    // The offset corrects the distance for a record position about to shift. With Row 5, TopRow 1
    // and offset -1 the distance is 4 - 1 = 3; on the top row it is 0 + 1 = 1. With Row 10, TopRow
    // 1, 10 visible rows and offset 1 the distance stays 9 while more records follow, since the
    // view is already filled.
    if (offset < 0)
        extra = row == topRow ? -offset : offset;
    else if (offset > 0)
        extra = (row >= visible - topRow && ds->RecNo() + offset < ds->RecordCount()) ? 0 : offset;
    FRecordPosDistance = row - topRow + extra;
    if (useBookmarks) {
        // Steps back to the record shown first, marks it and returns: with a distance of 4 the
        // cursor goes 4 back and 4 forward. This moves the data set itself, so it must be able to
        // scroll at this moment.
        ds->MoveBy(-FRecordPosDistance);
        FRecordPosBookmark = ds->Bookmark();
        ds->MoveBy(FRecordPosDistance);
    } else {
        // A bookmark left from an earlier save would make ReapplyRecordPos line up with the wrong
        // record.
        FRecordPosBookmark.clear();
    }
}

// Ends one SaveRecordPos; the position is applied when the outermost pair closes. The test before
// Enable keeps an unpaired call from driving the counter below zero.
void THbDBGridEh::RestoreRecordPos()
{
    if (FRecordPosLock->Disabled())
        FRecordPosLock->Enable();
    if (FRecordPosLock->Disabled())
        return;
    ReapplyRecordPos(true);
    // Zero ends the saved state, so paintEvent stops queuing further corrections.
    FRecordPosDistance = 0;
}

// Scrolls the view so that the current record appears at the saved distance below the top. Nothing
// happens while a record is being edited or inserted, because moving the data set then would post
// or disturb the edit.
void THbDBGridEh::ReapplyRecordPos(bool moveDataSet)
{
    TDataSet* ds = DataLink()->DataSet();
    if (FRecordPosDistance == 0 || !ds || !ds->Active() || ds->State() == dsEdit || ds->State() == dsInsert)
        return;
    // With fewer records left than the distance, the row cannot stand that far down, so its record
    // number becomes the limit.
    if (ds->RecordCount() < FRecordPosDistance)
        FRecordPosDistance = ds->RecNo();
    if (moveDataSet && !FRecordPosBookmark.isEmpty() && ds->BookmarkValid(FRecordPosBookmark)) {
        // the record that was shown first comes first again when it is still there
        const int r = ds->RecNo();
        ds->GotoBookmark(FRecordPosBookmark);
        // The distance is measured anew because records may have been added or removed between the
        // two: with the current record at 20 and the marked one now at 16 it becomes 4. The
        // comparison makes sure that the move really reached the marked record.
        if (ds->CompareBookmarks(ds->Bookmark(), FRecordPosBookmark) == 0)
            FRecordPosDistance = r - ds->RecNo();
        // Returns to the record the data set was on, also when the bookmark led elsewhere.
        ds->MoveBy(r - ds->RecNo());
    }
    // the current record at the saved height: scrolled in the view, the
    // data set stays on its record
    int cur = ds->RecNo() - 1;
    // RecNo is 0 when there is no current record, and then there is no row to place.
    if (cur < 0)
        return;
    // Record 20 has row index 19, so a distance of 4 makes row 15 the first visible one. For
    // record 3 the result would be negative and is held at 0.
    SetFirstVisibleDataRow(std::max(0, cur - std::max(0, FRecordPosDistance)));
}

// Selects the current row when nothing is selected, so that code working on the selection has a
// row to work on.
void THbDBGridEh::SelectedRowsSet()
{
    if (SelectedRows().Count() == 0)
        SelectedRows().SetCurrentRowSelected(true);
}

// Closes one level of disabling. Changes that came in meanwhile were counted by SelectionChanged
// and are reported once, when the last level closes: three changes give one call. A call without a
// matching disable does nothing.
void THbDBGridEh::SelectionChangedEnable()
{
    if (FSelectionChangedDisableCount == 0)
        return;
    --FSelectionChangedDisableCount;
    if (FSelectionChangedDisableCount == 0 && FSelectionChangedCallCount > 0) {
        // Cleared before the call, so changes counted for this report are not reported a second
        // time.
        FSelectionChangedCallCount = 0;
        SelectionChanged();
    }
}

// The marker is kept both on the columns and in SortMarkedColumns, so both are cleared; otherwise
// SortMarkersString would still name the old columns.
void THbDBGridEh::SortMarkersClear()
{
    for (int i = 0; i < Columns().Count(); ++i) {
        Columns()[i]->SortMarker = smNoneEh;
        Columns()[i]->SortIndex = 0;
    }
    SortMarkedColumns.clear();
    horizontalHeader()->viewport()->update();
}

// Marks one column and raises an exception when the field has none. Its place in the sort order
// comes from when it was first added to SortMarkedColumns, the index being just stored on the
// column, so call this in order of priority.
void THbDBGridEh::SortMarkserSet(const QString& fieldName, TSortMarkerEh order, int index)
{
    THbDBGridColumnEh* c = ColumnByFieldName(fieldName);
    if (!c)
        throw Exception(QStringLiteral("Nie znaleziono kolumny dla pola: %1").arg(fieldName));
    c->SortMarker = order;
    c->SortIndex = index;
    if (order != smNoneEh && !SortMarkedColumns.contains(c))
        SortMarkedColumns.append(c);
    horizontalHeader()->viewport()->update();
}

// Walks backwards because a removal shifts the entries after it.
void THbDBGridEh::SortMarkedColumnsRemoveNilColumns()
{
    for (int i = int(SortMarkedColumns.size()) - 1; i >= 0; --i)
        if (!SortMarkedColumns[i])
            SortMarkedColumns.removeAt(i);
}

// Builds the sort list in the order of SortMarkedColumns. A column Name marked up and a column
// Date marked down give "Name DESC, Date ASC" with ", ", "DESC" and "ASC", assuming sort
// expressions equal to the names. Null entries are skipped without leaving a separator behind.
QString THbDBGridEh::SortMarkersString(const QString& fieldSeparator, const QString& descSymbol,
                                       const QString& ascSymbol) const
{
    QString result;
    for (TColumnEh* c : SortMarkedColumns) {
        if (!c)
            continue;
        if (!result.trimmed().isEmpty())
            result += fieldSeparator;
        auto* hb = dynamic_cast<THbDBGridColumnEh*>(c);
        result += hb ? hb->SortExpression() : c->FieldName;
        // The upward marker is descending, as for the data sets' own sorting
        // (a title click gives "Field:D" and the query must agree with it).
        if (c->SortMarker == smUpEh)
            result += QStringLiteral(" ") + descSymbol;
        else if (c->SortMarker == smDownEh)
            result += QStringLiteral(" ") + ascSymbol;
    }
    return result;
}

QString THbDBGridEh::InplaceSearchText(const QString& fieldName, const QString& text, bool display)
{
    QString result;
    PrepareInplaceSearchText(fieldName, text, result, display);
    return result;
}

TGridCellPaintInfo THbDBGridEh::CellPaintInfo(const TColumnEh* column) const
{
    TGridCellPaintInfo info = TDBGridEh::CellPaintInfo(column);
    info.HbGrid = DataSource() && DataLink()->DataSet();
    info.ShowColSelection = FShowColSelection;
    info.ShowRowSelection = FShowRowSelection;
    return info;
}

void THbDBGridEh::ColumnGetCellParamsEvent(TColumnEh* column, bool editMode, TColCellParamsEh& params)
{
    if (OnColumnGetCellParams)
        OnColumnGetCellParams(column, editMode, params);
}

// Observers are told after the base has switched, so they find the grid in its new state. A
// decorator made by SetDecoratorClass is among them.
void THbDBGridEh::LinkActive(bool value)
{
    TDBGridEh::LinkActive(value);
    ObserverNotify(this, HB_GRID_DATA_LINK_ACTIVE_CHANGED, nullptr);
}

// Keeps a change that arrives during processing from running inside it. Such calls are counted,
// and one further pass after the first picks up what they changed, however many there were.
void THbDBGridEh::DataChanged()
{
    if (FDataChanging) {
        ++FDataChangingCount;
        return;
    }
    FDataChanging = true;
    try {
        TDBGridEh::DataChanged();
        if (FDataChangingCount > 0) {
            FDataChangingCount = 0;
            TDBGridEh::DataChanged();
        }
    } catch (...) {
        // Without this reset a single exception would leave later changes counted but not
        // processed.
        FDataChanging = false;
        throw;
    }
    FDataChanging = false;
}

void THbDBGridEh::ColEnter()
{
    TDBGridEh::ColEnter();
    // Moving to another column changes the highlight of whole columns and titles, more than the
    // two cells involved, so both viewports are repainted. Other styles do not draw this highlight
    // and skip the cost.
    if (dynamic_cast<THbDBGridEhStyle*>(Style()) && (FShowColSelection || FShowFixedSelection)) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

// While disabled, the change is only counted; SelectionChangedEnable reports it later.
void THbDBGridEh::SelectionChanged()
{
    if (FSelectionChangedDisableCount > 0) {
        ++FSelectionChangedCallCount;
        return;
    }
    TDBGridEh::SelectionChanged();
}

void THbDBGridEh::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state,
                                QString* text)
{
    // With gdoColumnColorPriorDecorator a background that differs from the grid's colour is taken
    // as the column's own and put back after the decorator ran. The decorator's font changes stay.
    // clNone marks that there is nothing to put back.
    TColor remembered = clNone;
    if (FDecoratorOptions.Contains(gdoColumnColorPriorDecorator) && background != GridColor())
        remembered = background;
    if (FDecorator && FDecoratorActive)
        FDecorator->GetCellParams(column, font, background, state);
    if (remembered != clNone)
        background = remembered;
    // The base runs last and so works on the colours left by the decorator, not on the original
    // ones.
    TDBGridEh::GetCellParams(column, font, background, state, text);
}

bool THbDBGridEh::FillTitleOfCurrentColumn() const
{
    if (FShowFixedSelection && !Flat())
        return false;
    return TDBGridEh::FillTitleOfCurrentColumn();
}

// Turns typed text into the form the grid displays, so that a search in displayed text can match.
// It copies the current record's display text until the typed characters are used up, then gives
// OnInplaceSearchTextFormat the last word.
void THbDBGridEh::PrepareInplaceSearchText(const QString& fieldName, const QString& text, QString& result,
                                           bool display)
{
    result = text;
    TDataSet* ds = DataLink()->DataSet();
    if (display && ds && !text.trimmed().isEmpty()) {
        if (TField* f = ds->FindField(fieldName)) {
            const QString d = f->DisplayText();
            const QString s = f->Text();
            // A longer display text means that formatting added characters. With "12-345"
            // displayed for "12345" and "123" typed, the loop copies 1, 2, the dash it could not
            // match, and 3, giving "12-3".
            if (s.size() < d.size()) {
                result.clear();
                int p = 0;
                for (QChar ch : d) {
                    if (p >= text.size())
                        break;
                    result += ch;
                    if (ch == text.at(p))
                        ++p;
                }
            }
        }
    }
    InplaceSearchTextFormat(fieldName, result, display);
}

void THbDBGridEh::InplaceSearchTextFormat(const QString& fieldName, QString& searchText, bool display)
{
    if (OnInplaceSearchTextFormat)
        OnInplaceSearchTextFormat(this, fieldName, searchText, display);
}

int THbDBGridEh::GetEditLimit() const
{
    int limit = TDBGridEh::GetEditLimit();
    TColumnEh* c = SelectedColumn();
    // A base limit of 0 gives way to the size of a wide string field, so the editor does not
    // accept more than the field is declared to hold.
    if (limit == 0 && c && c->Field && c->Field->DataType() == ftWideString)
        limit = c->Field->Size();
    return limit;
}

void THbDBGridEh::focusInEvent(QFocusEvent* event)
{
    TDBGridEh::focusInEvent(event);
    if (OnSetFocus)
        OnSetFocus(this);
}

void THbDBGridEh::paintEvent(QPaintEvent* event)
{
    // a saved position shows while the data set is being changed; the view
    // scrolls after this paint, never inside it
    if (FRecordPosDistance != 0 && !FReapplyQueued) {
        // The flag keeps one correction pending at a time, since repaints can come faster than the
        // event loop runs the queued call.
        FReapplyQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The distance is tested again because RestoreRecordPos may have finished between
                // the paint and this call. Passing false leaves the data set's cursor alone. Qt
                // drops the call when the grid is destroyed first.
                FReapplyQueued = false;
                if (FRecordPosDistance != 0)
                    ReapplyRecordPos(false);
            },
            Qt::QueuedConnection);
    }
    TDBGridEh::paintEvent(event);
}

// ---------------------------------------------------------------- layout store

THbDbGridEhLayoutStoreBase* THbDbGridEhLayoutStoreBase::Create(TClass cls, THbDBGridEh* grid)
{
    // Checks the class before creating, as the cast below relies on it. The caller owns the
    // result.
    if (!cls->InheritsFrom(StaticClass()))
        throw Exception(QStringLiteral("Klasa %1 nie jest magazynem układu siatki").arg(cls->Name()));
    std::unique_ptr<THbDbGridEhLayoutStoreBase> store(static_cast<THbDbGridEhLayoutStoreBase*>(cls->Create()));
    // The grid is set before Created runs because Created reads the grid's object name. If Created
    // throws, the unique_ptr frees the store.
    store->FGrid = grid;
    store->Created();
    return store.release();
}

void THbDbGridEhLayoutStoreBase::ColumnsDefineFormStoredProps(TStrings& list)
{
    list.Add(QStringLiteral("PWybrane.Width"));
}

// Sets the defaults of a new store. The section name falls back to the grid's object name, which
// may still be empty at this point; Loaded tries again later.
void THbDbGridEhLayoutStoreSection::Created()
{
    THbDbGridEhLayoutStoreBase::Created();
    FColumnsDefineStored = true;
    if (FStoreSection.isEmpty() && Grid())
        FStoreSection = Grid()->objectName();
    // By default loading a layout makes the columns match it both ways: missing ones are added and
    // ones not in it are deleted.
    FStoreOptions = {lsoColumnsAddMissing, lsoColumnsDeleteNotSaved};
    FStoreParams = AllStoreParams();
}

void THbDbGridEhLayoutStoreSection::Loaded()
{
    if (FStoreSection.isEmpty() && Grid())
        FStoreSection = Grid()->objectName();
}

// Copies the settings but not the grid, so a store copied by SetLayoutStore stays tied to the grid
// it was made for.
void THbDbGridEhLayoutStoreSection::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbDbGridEhLayoutStoreSection*>(dest);
    if (!d)
        return THbDbGridEhLayoutStoreBase::AssignTo(dest);
    d->FColumnsDefineSection = FColumnsDefineSection;
    d->FColumnsDefineStored = FColumnsDefineStored;
    d->FStoreOptions = FStoreOptions;
    d->FStoreParams = FStoreParams;
    d->FStoreSection = FStoreSection;
}

// Collects the grid's layout as lines and writes them to the section. It also runs from the grid's
// destructor, where a store that is not available must simply be passed over.
void THbDbGridEhLayoutStoreSection::LayoutSave()
{
    THbDBGridEh* grid = Grid();
    if (!grid || !StoreAvailable())
        return;
    TStringList lines;
    grid->SaveGridLayout(lines);
    SectionWrite(lines);
}

namespace {

TAlignment DefinitionTitleAlign(THbAlignmentDecorator a, TAlignment current)
{
    switch (a) {
    case tadLeftJustify: return taLeftJustify;
    case tadRightJustify: return taRightJustify;
    case tadCenter: return taCenter;
    case tadDefault: break;
    }
    return current;
}

}  // namespace

// Restores the grid in a fixed order: the columns are created and ordered from the saved lines,
// their layout is restored, the definitions then set titles and formats, and sorting comes last.
// The definitions are applied even when nothing was saved.
void THbDbGridEhLayoutStoreSection::LayoutLoad()
{
    THbDBGridEh* grid = Grid();
    if (!grid || !StoreAvailable())
        return;
    grid->BeginLayout();
    // Ends the layout bracket and repaints on every way out, including an exception from reading
    // the section.
    struct Close {
        THbDBGridEh* g;
        ~Close()
        {
            g->EndLayout();
            g->viewport()->update();
        }
    } close{grid};
    TStringList lines;
    SectionRead(lines);
    THbDaneKryteriow* defs = grid->ColumnsDef();
    if (lines.Count() > 0) {
        if (defs) {
            TStringList list;
            struct Free {
                TStringList& l;
                ~Free() { StringsFreeObjects(l); }
            } free{list};
            for (int i = 0; i < lines.Count(); ++i) {
                const QString line = lines.Get(i);
                // A line such as "Grid.NAME=120" gives the identifier "Grid.NAME" and the field
                // "NAME". Lines without a dot in the identifier name no column and are skipped
                // here, but RestoreGridLayout still receives them.
                const QString ident = line.left(line.indexOf(u'='));
                const qsizetype dot = ident.indexOf(u'.');
                if (dot < 0)
                    continue;
                const QString field = ident.mid(dot + 1);
                if (THbDaneKryterium* c = defs->FindByFieldName(field))
                    list.AddObject(field, ColumnDataFromDefinition(c, grid));
            }
            // An empty list must not reach ChangeColumns: with lsoColumnsDeleteNotSaved it would
            // place nothing and delete every column.
            if (list.Count() > 0)
                grid->ChangeColumns(list, FStoreOptions.Contains(lsoColumnsAddMissing), false, true,
                                    FStoreOptions.Contains(lsoColumnsDeleteNotSaved));
        }
        // Runs after ChangeColumns so that the added columns already exist when their saved layout
        // is applied.
        grid->RestoreGridLayout(lines, FStoreParams);
    }
    // The definitions win over the saved lines for the properties set here, so a changed title or
    // format shows up despite an older saved layout. Columns without a definition keep what they
    // have.
    if (defs) {
        for (int i = grid->Columns().Count() - 1; i >= 0; --i) {
            TColumnEh* column = grid->Columns()[i];
            THbDaneKryterium* c = defs->FindByFieldName(column->FieldName);
            if (!c)
                continue;
            column->Alignment = c->Alignment();
            column->TitleCaption = c->TitleCaption().isEmpty() ? c->NazwaKryterium() : c->TitleCaption();
            column->TitleOrientation = c->TitleOrientation() == toVertical ? tohVertical : tohHorizontal;
            column->TitleAlignment = DefinitionTitleAlign(c->TitleAlignment(), column->TitleAlignment);
            if (!c->Description().isEmpty()) {
                column->TitleHint = c->Description();
                column->TitleToolTips = true;
            }
            column->EditMask = c->Maska();
            if (auto* hb = dynamic_cast<THbDBGridColumnEh*>(column)) {
                hb->DataExportKind = c->DataExportKind();
                if (c->TypPola() == tpGraphic) {
                    hb->DrawGraphicData = true;
                    hb->TitleButton = false;
                }
            }
            // A definition with its own text event formats through the field; without one, or
            // without a field, the display format is used instead.
            if (column->Field && c->HasGetTextSupport())
                column->Field->OnGetText = c->GetTextEvent();
            else
                column->DisplayFormat = c->DisplayFormat();
            // Comes last, so the definition's own preparation sees the properties set above and
            // can change them.
            c->PrepareObject(column);
        }
    }
    if (FStoreParams.Contains(grpSortMarkerEh)) {
        // Entries without a column are removed before sorting, which runs by itself only when
        // dghAutoSortMarking is on.
        grid->SortMarkedColumnsRemoveNilColumns();
        if (grid->OptionsEh().Contains(dghAutoSortMarking))
            grid->ApplySorting();
    }
}

// ---------------------------------------------------------------- bookmark list

int THbBMListEhDecorator::AddRange(const QList<TBookmark>& bookmarks)
{
    if (!FList)
        return 0;
    // only bookmarks the data set still knows
    TDataSet* ds = FList->DataSet();
    int added = 0;
    // Empty, invalid and already selected bookmarks are skipped, so the result counts the rows
    // really added. Without a data set nothing can be checked and nothing is added.
    for (const TBookmark& b : bookmarks)
        if (ds && !b.isEmpty() && ds->BookmarkValid(b) && !FList->Contains(b)) {
            FList->Add(b);
            ++added;
        }
    return added;
}

IPtr<IHbDataSetEnumeratorFactory> THbBMListEhDecorator::SelectedRows(bool currentIfEmpty)
{
    // The enumerator keeps a reference: it gets a list of its own (the
    // selection as it is now), never this object, which its holder may own.
    TDataSet* ds = GetDataSet();
    // The rows reference keeps the list alive from the next line on; copy serves only to reach
    // AddRange.
    auto* copy = new THbBookmarkList(ds);
    IPtr<IHbBookmarkList> rows(copy);
    copy->AddRange(ToArray());
    return DataSetSelectedRows(ds, rows, currentIfEmpty);
}

// ---------------------------------------------------------------- grid actions

THbCustomDBGridEhAction::THbCustomDBGridEhAction(QObject* parent, TDBGridEh* grid, TActionList* actionList)
    : THbPermissionAction(parent)
{
    FGrid = grid;
    if (actionList)
        actionList->AddAction(this);
}

// The shortcut works only while the action's grid has the focus, so grids on one form can use the
// same key for their own actions.
bool THbCustomDBGridEhAction::HandleShortCut()
{
    if (!FGrid || !FGrid->hasFocus())
        return false;
    return THbPermissionAction::HandleShortCut();
}

// The grid and the row position setting are copied when the target is a grid action too; another
// kind of action gets just the base part.
void THbCustomDBGridEhAction::AssignTo(THbCustomAction* dest) const
{
    if (auto* d = qobject_cast<THbCustomDBGridEhAction*>(dest)) {
        d->SetGrid(FGrid);
        d->FGridSaveRowPos = FGridSaveRowPos;
    }
    THbPermissionAction::AssignTo(dest);
}

// ---------------------------------------------------------------- export runner

namespace {

struct TExportFormatInfo {
    const char* Description;
    const char* Mask;
    const char* Ext;
};

// The table is indexed by the enum value, so its rows must stand in the enum's order and a new
// format needs a row at the same place.
const TExportFormatInfo& FormatInfo(THbDBGridExportFormat f)
{
    static const TExportFormatInfo table[] = {
        {"Pliki Microsoft Excel (*.xlsx)", "*.xlsx", ".xlsx"},
        {"Pliki Microsoft Excel 97-2003 (*.xls)", "*.xls", ".xls"},
        {"Pliki tekstowe (*.txt)", "*.txt", ".txt"},
        {"Pliki HTML (*.htm)", "*.htm", ".htm"},
        {"Pliki Rich Text Format (*.rtf)", "*.rtf", ".rtf"},
        {"Pliki CSV (rozdzielane przecinkami) (*.csv)", "*.csv", ".csv"},
    };
    return table[int(f)];
}

}  // namespace

QString HbDBGridExportFormatDescription(THbDBGridExportFormat format)
{
    return QString::fromUtf8(FormatInfo(format).Description);
}

QString HbDBGridExportFormatMask(THbDBGridExportFormat format)
{
    return QString::fromLatin1(FormatInfo(format).Mask);
}

QString HbDBGridExportFormatExt(THbDBGridExportFormat format)
{
    return QString::fromLatin1(FormatInfo(format).Ext);
}

// The two spreadsheet formats use the writers of this layer, the text formats those of the grid
// library. A value outside the cases gives null.
TClass HbDBGridExportFormatWriter(THbDBGridExportFormat format)
{
    switch (format) {
    case dbexXlsx: return THbDBGridEhExportAsXLSX::StaticClass();
    case dbexXLS: return THbDBGridEhExportAsXLS::StaticClass();
    case dbexText: return TDBGridEhExportAsText::StaticClass();
    case dbexHTML: return TDBGridEhExportAsHTML::StaticClass();
    case dbexRTF: return TDBGridEhExportAsRTF::StaticClass();
    case dbexCVS: return TDBGridEhExportAsCSV::StaticClass();
    }
    return nullptr;
}

// Asks for a file name and returns false when the user cancels, leaving FileName and FilterIndex
// unchanged. An OnExecute handler replaces the dialog completely. In unattended mode an exception
// carrying the title is raised, since nobody could close the dialog.
bool TSaveDialog::Execute(QWidget* parent)
{
    if (OnExecute)
        return OnExecute(*this);
    if (DialogsUnattended())
        throw Exception(Title);
    if (!parent)
        parent = QApplication::activeWindow();
    QFileDialog dialog(parent, Title, InitialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    const QStringList filters = FileDialogNameFilters(Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1 while the list counts from 0; an index outside the list leaves the
    // dialog's own first choice.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    // When the chosen filter is not in the list, indexOf gives -1 and the index becomes 0, which
    // THbDBGridExport::Execute rejects.
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

THbDBGridExport::THbDBGridExport(TComponent* owner) : TComponent(owner)
{
    FSaveDialog.Title = QStringLiteral("Eksportuj tabelę do pliku...");
    BuildFilter();
}

THbDBGridExport::~THbDBGridExport() = default;

void THbDBGridExport::SetExportFormats(THbDBGridExportFormats v)
{
    FExportFormats = v;
    BuildFilter();
}

// Returns the allowed formats in enum order, not in the order they were set. BuildFilter and
// Execute both use this list, so filter number n stands for entry n - 1.
QList<THbDBGridExportFormat> THbDBGridExport::OfferedFormats() const
{
    QList<THbDBGridExportFormat> out;
    for (int f = dbexXlsx; f <= dbexCVS; ++f)
        if (FExportFormats.Contains(THbDBGridExportFormat(f)))
            out << THbDBGridExportFormat(f);
    return out;
}

// Joins description and mask pairs with bars: two formats give "text|*.xls|text|*.csv". The first
// format becomes the selected one again.
void THbDBGridExport::BuildFilter()
{
    QString filter;
    for (THbDBGridExportFormat f : OfferedFormats()) {
        if (!filter.isEmpty())
            filter += u'|';
        filter += HbDBGridExportFormatDescription(f) + u'|' + HbDBGridExportFormatMask(f);
    }
    FSaveDialog.Filter = filter;
    FSaveDialog.FilterIndex = 1;
}

// Asks for the file and writes the grid in the chosen format. False means that nothing was
// written; errors while writing come out as exceptions.
bool THbDBGridExport::Execute()
{
    // Rebuilt right before the dialog, so the filter matches the list that is read back by index
    // afterwards.
    BuildFilter();
    // The configured directory is used only while the dialog has none, so one set by the caller
    // takes precedence.
    if (FSaveDialog.InitialDir.isEmpty())
        FSaveDialog.InitialDir = THbFileNameMacroResolver::ResolveFileName(FInitDir);
    if (!FSaveDialog.Execute(FDBGridEh ? FDBGridEh->window() : nullptr))
        return false;
    const QList<THbDBGridExportFormat> offered = OfferedFormats();
    const int n = FSaveDialog.FilterIndex;
    if (offered.isEmpty() || n < 1 || n > offered.size())
        return false;
    const THbDBGridExportFormat format = offered[n - 1];
    // The extension follows the chosen filter, whatever the user typed: "report.txt" with the CSV
    // filter becomes "report.csv".
    const QString fileName = ChangeFileExt(FSaveDialog.FileName, HbDBGridExportFormatExt(format));
    SaveDBGridEhToExportFile(HbDBGridExportFormatWriter(format), FDBGridEh, fileName, !FSelectedOnly);
    return true;
}

// ---------------------------------------------------------------- unit

THbDBGridEhPropertyConverter* HbDBGridEhPropertyConverter() { return ConverterRef().get(); }

namespace {
// Once per process: the properties outlive a finalisation. The class name
// comes before its object, so a reader makes the part before filling it.
void RegisterGridProperties()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbDBGridEh>(false)
        .Property<QString>(QStringLiteral("DecoratorClassName"), &THbDBGridEh::DecoratorClassName,
                           &THbDBGridEh::SetDecoratorClassName)
        .Property<THbCustomDBGridEhDecorator*>(QStringLiteral("Decorator"), &THbDBGridEh::Decorator,
                                               &THbDBGridEh::SetDecorator)
        .Property<QString>(QStringLiteral("LayoutStoreClassName"), &THbDBGridEh::LayoutStoreClassName,
                           &THbDBGridEh::SetLayoutStoreClassName)
        .Property<THbDbGridEhLayoutStoreBase*>(QStringLiteral("LayoutStore"), &THbDBGridEh::LayoutStore,
                                               &THbDBGridEh::SetLayoutStore);
}
} // namespace

// Sets up the process-wide parts. The centre, the converter and the properties are guarded, so a
// second call does not make them twice; the default colours are computed again.
void RegisterHbDBGridEHTypes()
{
    DefaultColorsRef() = ComputeDefaultColors();
    if (!CenterInstanceRef()) {
        auto* center = new THbDbGridEhCenter;
        // The centre that was installed before is kept in Previous, from where the destructor puts
        // it back.
        center->Previous = SetDBGridEhCenter(center);
        CenterInstanceRef() = center;
    }
    RegisterClassList(HbDbGridEhLayoutStoreClassListId);
    RegisterGridProperties();
    if (!ConverterRef()) {
        ConverterRef() = std::make_unique<THbDBGridEhPropertyConverter>();
        // Maps each property name to the path that holds the value, so three of them reach into
        // the LayoutStore object.
        ConverterRef()->AddMap(QStringLiteral("DataStore"), QStringLiteral("LayoutStore.StoreObject"));
        ConverterRef()->AddMap(QStringLiteral("DataStoreParams"), QStringLiteral("LayoutStore.StoreParams"));
        ConverterRef()->AddMap(QStringLiteral("DataStoreSection"), QStringLiteral("LayoutStore.StoreSection"));
        ConverterRef()->AddMap(QStringLiteral("DecoratorsActive"), QStringLiteral("DecoratorActive"));
    }
    RegisterVisualDataLinkClass<TGridDataLinkEh>();
    RegisterVisualDataLinkClass<THbGridDataLinkEh>();
    RegisterHbDBGridEHImpExpTypes();
    RegisterHbFormStoreDbGridEhTypes();
}

// Takes down what registration and the first grid set up. Since the shared objects are deleted
// here, grids that use them should be gone by then.
void UnregisterHbDBGridEH()
{
    if (SharedStyleRef()) {
        // The former default style returns only if the shared one is still the default, and before
        // the delete, so the default does not point at a freed object.
        if (DBGridEhDefaultStyle() == SharedStyleRef())
            SetDBGridEhDefaultStyle(PreviousStyleRef());
        delete SharedStyleRef();
        SharedStyleRef() = nullptr;
    }
    // The destructor itself reinstates the former centre when this one is current. Deleting null
    // is harmless when nothing was registered.
    delete CenterInstanceRef();
    CenterInstanceRef() = nullptr;
    delete IndicatorPopupRef().data();
    UnregisterHbFormStoreDbGridEh();
    UnregisterClassList(HbDbGridEhLayoutStoreClassListId);
    ConverterRef().reset();
}
