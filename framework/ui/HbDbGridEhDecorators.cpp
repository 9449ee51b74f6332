/*
 * Decides how grid cells are painted: decorators test a cell and change the font and background
 * passed to them by reference. A decorator takes the cell through its range and its condition,
 * then lets view parameters pick a style by cell state. A group runs several decorators in order,
 * and a case decorator picks the style by a value instead of a condition. A change of the data
 * link's active state is passed down to reset prepared conditions and evaluators. The grid's
 * columns come first, and the registration that makes the decorator classes known by name closes
 * the unit.
 */
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbObserver.h"
#include "framework/data/HbDaneKryt.h"
#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"

// Looks the column up by its address in the grid's list, so the result follows the grid's current
// order. The result is -1 without a grid and for a column its grid does not list.
int TColumnEh::Index() const
{
    if (!Grid)
        return -1;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        if (Grid->Column(i) == this)
            return i;
    return -1;
}

// The first source present wins: the caption set on the column, then the label of the bound field,
// then the bare field name. A bound field decides even if its label is empty.
QString TColumnEh::DisplayTitle() const
{
    if (!TitleCaption.isEmpty())
        return TitleCaption;
    if (Field)
        return Field->DisplayLabel();
    return FieldName;
}

// The name is kept in every case, but Field is bound only while the grid's data set is open. With
// no grid, no data set or a closed one Field becomes null, even if it was bound before, so code
// that uses Field must test it.
void TColumnEh::SetFieldName(const QString& name)
{
    FieldName = name;
    TDataSet* ds = Grid ? Grid->DataSet : nullptr;
    Field = ds && ds->Active() ? ds->FindField(name) : nullptr;
}

void TColumnEh::GetColCellParams(bool editMode, TColCellParamsEh& params)
{
    if (OnGetCellParams)
        OnGetCellParams(this, editMode, params);
}

// Copies settings, not bindings: Grid and Field stay those of this column. FieldName is written
// directly, without the lookup that SetFieldName does.
void TColumnEh::Assign(const TColumnEh& source)
{
    FieldName = source.FieldName;
    ShowRecNo = source.ShowRecNo;
    SortMarker = source.SortMarker;
    SortIndex = source.SortIndex;
    TitleCaption = source.TitleCaption;
    EditMask = source.EditMask;
    TitleAlignment = source.TitleAlignment;
    TitleOrientation = source.TitleOrientation;
    TitleFont = source.TitleFont;
    TitleHint = source.TitleHint;
    TitleToolTips = source.TitleToolTips;
    TitleButton = source.TitleButton;
    ImageList = source.ImageList;
    Images = source.Images;
    KeyList = source.KeyList;
    ShowImageAndText = source.ShowImageAndText;
    DisplayFormat = source.DisplayFormat;
    Width = source.Width;
    Visible = source.Visible;
    AutoFitColWidth = source.AutoFitColWidth;
    Alignment = source.Alignment;
    Color = source.Color;
    Font = source.Font;
    Footer = source.Footer;
    Footers = source.Footers;
    OnGetCellParams = source.OnGetCellParams;
}

// Keeps the footer in step with the kind. An unchanged kind returns early and leaves the footer
// alone, so settings made on it by hand survive a repeated call.
void THbDBGridColumnEh::SetStatisticKind(THbStatisticKind value)
{
    if (value == FStatisticKind)
        return;
    FStatisticKind = value;
    if (value != skNone) {
        Footer.ValueType = fvtStaticText;
        Footer.ToolTips = true;
        // Taken once, at this moment: a later change of the column's Alignment does not reach the
        // footer from here. Going back to skNone leaves the footer's alignment as it was.
        Footer.Alignment = Alignment;
    } else {
        Footer.ToolTips = false;
        Footer.ValueType = fvtNon;
    }
}

// Without a key list the value's text is itself the zero-based image index: "2" gives the third
// image, and text that is no number gives an empty icon. With a key list the position of the text
// counts: for the keys A and B, the value B gives index 1.
QIcon TColumnEh::ImageOf(const Variant& value) const
{
    if (Images.isEmpty() || value.IsClear())
        return QIcon();
    int index = -1;
    if (KeyList.isEmpty()) {
        bool ok = false;
        index = VarToStr(value).toInt(&ok);
        if (!ok)
            return QIcon();
    } else
        index = KeyList.indexOf(VarToStr(value));
    // The range test also covers a key that was not found (-1), a negative number and a key list
    // longer than the image list.
    return index >= 0 && index < Images.size() ? Images.at(index) : QIcon();
}

// Only a column the base calls common can become graphic, so any more specific type the base finds
// is kept. Both the column and its grid must allow drawing, and the bound field must be a blob; a
// column without a bound field keeps the base's answer.
TColumnEhType THbDBGridColumnEh::GetColumnType() const
{
    TColumnEhType t = TDBGridColumnEh::GetColumnType();
    if (t == ctCommon && DrawGraphicData && Grid && Grid->DrawsGraphicData() && Field &&
        IsBlobFieldType(Field->DataType()))
        return ctGraphicData;
    return t;
}

void THbDBGridColumnEh::GetColCellParams(bool editMode, TColCellParamsEh& params)
{
    // The grid's event runs first, so the inherited step that follows sees its changes in params
    // and has the last word on them.
    if (Grid && Grid->IsHbGrid())
        Grid->ColumnGetCellParamsEvent(this, editMode, params);
    TDBGridColumnEh::GetColCellParams(editMode, params);
}

void THbDBGridColumnEh::Assign(const TColumnEh& source)
{
    TDBGridColumnEh::Assign(source);
    // A source of another column type gives just the common settings; the three below then keep
    // their present values.
    if (auto* hb = dynamic_cast<const THbDBGridColumnEh*>(&source)) {
        DataExportKind = hb->DataExportKind;
        DrawGraphicData = hb->DrawGraphicData;
        // Comes after the base has copied the footer. If both kinds are equal, this call does
        // nothing and the copied footer stands. If they differ, the setter writes value type and
        // tool tips over the copy, and the alignment too for a kind other than skNone.
        SetStatisticKind(hb->StatisticKind());
    }
}

// Lets the grid's column definitions replace the sort field. A column NAME whose definition orders
// by NAME_SORT sorts by NAME_SORT. If any link is missing (the grid, its definitions, an entry for
// this field, or a filled order field), the column's own field name is used.
QString THbDBGridColumnEh::SortExpression() const
{
    if (TCustomDBGridEh* g = Grid; g && g->IsHbGrid())
        if (THbDaneKryteriow* defs = g->ColumnsDefinitions())
            if (THbDaneKryterium* crit = defs->FindByFieldName(FieldName); crit && !crit->OrderField().isEmpty())
                return crit->OrderField();
    return FieldName;
}

// ================================================================ bases

void THbCustomDBGridEhCaseDecoratorEvaluator::SetGrid(TCustomDBGridEh* grid)
{
    // The case decorator calls this for each cell it is asked about, so the same grid must return
    // here and keep what was prepared.
    if (grid == FGrid)
        return;
    // The new grid is stored before Unprepare runs, so an override that looks at FGrid finds the
    // new grid, not the old one.
    FGrid = grid;
    Unprepare();
}

// ================================================================ conditions

void THbDBGridEhDecoratorConditionAlwaysTrue::AssignTo(TPersistent* dest) const
{
    // Two conditions of this type have nothing to hand over, so a matching target is done at once;
    // other targets go to the base.
    if (dynamic_cast<THbDBGridEhDecoratorConditionAlwaysTrue*>(dest))
        return;
    THbCustomDBGridEhDecoratorCondition::AssignTo(dest);
}

// The target is tested against the base type, so the field name and the negation also carry over
// between two different kinds of field condition.
void THbDbGridEhFieldConditionBase::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDbGridEhFieldConditionBase*>(dest)) {
        d->FFieldName = FFieldName;
        d->FNegative = FNegative;
        return;
    }
    THbCustomDBGridEhDecoratorCondition::AssignTo(dest);
}

// A number above zero counts as true, and FNegative turns the answer round. With FNegative set, 0
// gives false != true, so the condition holds; 1 gives true != true, so it does not. Without a
// data set the answer is false whatever FNegative says.
bool THbDbGridEhBoolIntFieldCondition::ValidCondition(TColumnEh* column, TGridDrawState)
{
    TDataSet* dataSet = column && column->Grid ? column->Grid->DataSet : nullptr;
    if (!dataSet)
        return false;
    return (dataSet->FieldByName(FFieldName)->AsInteger() > 0) != FNegative;
}

// Takes the data set from the column's bound field, not from the grid. A column whose Field is
// null therefore never meets the condition, even when its grid has an open data set.
bool THbDbGridEhDataSetConditionAdapter::ValidCondition(TColumnEh* column, TGridDrawState)
{
    if (!column || !column->Field || !column->Field->DataSet() || !FCondition)
        return false;
    return FCondition->Check(column->Field->DataSet());
}

void THbDbGridEhDataSetConditionAdapter::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDbGridEhDataSetConditionAdapter*>(dest)) {
        // Just the reference is passed on: afterwards both adapters ask the same condition object.
        d->FCondition = FCondition;
        return;
    }
    THbCustomDBGridEhDecoratorCondition::AssignTo(dest);
}

// ================================================================ range

THbDBGridEhDecoratorRange::THbDBGridEhDecoratorRange()
{
    // Case is settled before sorting is switched on, as the order of a sorted list depends on it.
    // ValidRange relies on both: its Find searches a sorted list, and field names must match
    // whatever their case.
    FColumnsList.SetCaseSensitive(false);
    FColumnsList.SetSorted(true);
}

THbDBGridEhDecoratorRange::THbDBGridEhDecoratorRange(THbGridDecoratorRangeKind kind, const QStringList& fieldNames,
                                                     bool fieldsReverse)
    : THbDBGridEhDecoratorRange()
{
    Init(kind, fieldNames, fieldsReverse);
}

// Adds the names to those already in the list and does not clear it first; SetColumnsList is the
// method that replaces them.
void THbDBGridEhDecoratorRange::Init(THbGridDecoratorRangeKind kind, const QStringList& fieldNames, bool fieldsReverse)
{
    FKind = kind;
    FColumnsListReverse = fieldsReverse;
    for (const QString& n : fieldNames)
        FColumnsList.Add(n);
}

void THbDBGridEhDecoratorRange::SetColumnsList(const QStringList& names)
{
    FColumnsList.Clear();
    for (const QString& n : names)
        FColumnsList.Add(n);
}

// The names come out in the list's sorted order, not in the order they were given.
QString THbDBGridEhDecoratorRange::ColumnsListText() const
{
    return FColumnsList.ToStringList().join(QLatin1Char('\n'));
}

// Reads names one to a line and accepts both line endings. "A\r\n\r\nB" splits into "A\r", "\r"
// and "B", is trimmed to "A", "" and "B", and ends as A and B. The trimming must come before the
// removal of empty lines, or the middle "\r" would stay and become an empty name.
void THbDBGridEhDecoratorRange::SetColumnsListText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    lines.removeAll(QString());
    SetColumnsList(lines);
}

// A row range takes every cell without looking at the names. A column range takes the listed
// columns, or with the reverse flag the others: for the list A, column B gives false != false and
// is out, but false != true with the flag and is in. An empty list thus means no column, or every
// column when reversed. A null column counts as not listed.
bool THbDBGridEhDecoratorRange::ValidRange(TColumnEh* column, vcl::TFont&, TColor&, TGridDrawState)
{
    if (FKind == gdrkRow)
        return true;
    int index = 0;
    const bool listed = column && FColumnsList.Find(column->FieldName, index);
    return listed != FColumnsListReverse;
}

void THbDBGridEhDecoratorRange::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhDecoratorRange*>(dest)) {
        d->FColumnsList.Assign(FColumnsList);
        d->FColumnsListReverse = FColumnsListReverse;
        d->FKind = FKind;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ================================================================ view parameters

THbDbGridEhCellViewParamsBase::THbDbGridEhCellViewParamsBase(TClass paramClass)
{
    // Makes one text decorator of the given class for each cell state. A constructor that throws
    // gets no destructor call, so the handler must delete what was made so far. That relies on
    // slots not yet filled being null; the failing slot is null too, as its cast failed, so its
    // object is deleted just once.
    try {
        for (auto& p : FParams) {
            TObject* o = paramClass->Create();
            p = dynamic_cast<THbTextDecoratorBase*>(o);
            if (!p) {
                delete o;
                RaiseItemClassError(paramClass, THbTextDecoratorBase::StaticClass());
            }
        }
    } catch (...) {
        for (auto* p : FParams)
            delete p;
        throw;
    }
}

THbDbGridEhCellViewParamsBase::~THbDbGridEhCellViewParamsBase()
{
    for (auto* p : FParams)
        delete p;
}

// Copies the settings into the state's own decorator. The caller keeps value and may pass the same
// one for several states.
void THbDbGridEhCellViewParamsBase::SetParams(THbCellState state, const THbTextDecoratorBase* value)
{
    FParams[size_t(state)]->Assign(value);
}

// Reduces the grid's paint information to one state. The order of the tests is the precedence, so
// moving one changes how cells that meet several of them look.
THbCellState THbDbGridEhCellViewParamsBase::CellState(TColumnEh* column, TGridDrawState state)
{
    const TGridCellPaintInfo info = column && column->Grid ? column->Grid->CellPaintInfo(column) : TGridCellPaintInfo{};
    // Highlight needs both signs: the focus flag of this cell and the Focused mark in the paint
    // information. A cell with the flag but without the mark falls through to the tests below.
    if (state.Contains(gdFocused) && info.Focused)
        return cstHighlight;
    if (state.Contains(gdCurrent) && !info.Focused)
        return cstCurrent;
    // The selection tests below are for this grid type alone. Other grids end here and so know
    // just highlight, current and normal.
    if (!info.HbGrid)
        return cstNormal;
    // Comes before the row and column tests, so a cell of a selected block shows as selected even
    // in the current record.
    if (info.InBlockSelection)
        return cstSelected;
    // This and the next test mark the two arms of a cross: the selected column in the other
    // records, and the current record in the other columns. Each arm shows only when its own
    // option is on.
    if (info.ShowColSelection && info.SelectedColumn && !info.CurrentRecord)
        return cstCurrent;
    if (info.ShowRowSelection && info.CurrentRecord && !info.SelectedColumn)
        return cstCurrent;
    // The crossing cell itself, which both tests above leave out. It needs neither option, but
    // must not be focused.
    if (info.SelectedColumn && info.CurrentRecord && !info.Focused)
        return cstCurrent;
    return cstNormal;
}

// A single style is applied to a cell. States do not add up, so a cell that is both current and in
// a selected block takes just the style CellState settles on.
void THbDbGridEhCellViewParamsBase::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background,
                                                  TGridDrawState state)
{
    Params(CellState(column, state))->SetDecorator(font, background);
}

void THbDbGridEhCellViewParamsBase::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbDbGridEhCellViewParamsBase*>(dest);
    if (!d) {
        THbCustomDbGridEhCellViewParams::AssignTo(dest);
        return;
    }
    // Copied slot by slot into the target's own decorators, so later changes to one side do not
    // show on the other.
    for (size_t i = 0; i < FParams.size(); ++i)
        d->FParams[i]->Assign(FParams[i]);
}

// ================================================================ decorator

THbDBGridEhDecorator::THbDBGridEhDecorator()
    : FRange(std::make_unique<THbDBGridEhDecoratorRange>())
{
    // The view parameters are ready from the start, but no condition is set here, and
    // GetCellParams applies nothing until there is one.
    FViewParams.SetRef(new THbDbGridEhCellViewParams);
}

// Copies into the existing range, so the caller keeps v and FRange stays the same object. Null is
// ignored, which spares the painting code a test.
void THbDBGridEhDecorator::SetRange(const THbDBGridEhDecoratorRange* v)
{
    if (v)
        FRange->Assign(v);
}

void THbDBGridEhDecorator::SetDataSetCondition(const IPtr<IHbDataSetCondition>& dataSetCondition)
{
    // Null is refused here. The PrepareWithFontDecorator overloads differ: they take a null
    // condition to mean that the decorator applies to every record.
    Guard::CheckNotNull(bool(dataSetCondition), QStringLiteral("ADataSetCondition"));
    SetConditionRef(new THbDbGridEhDataSetConditionAdapter(dataSetCondition));
}

// Sets up the whole decorator in one call and returns it for chaining. It takes over the
// condition, but only copies from fontDecorator, which may be null. Without field names the range
// is the whole row. An empty cellStates styles no state at all here.
THbDBGridEhDecorator* THbDBGridEhDecorator::PrepareWithFontDecorator(const THbFontDecorator* fontDecorator,
                                                                     const QStringList& fieldNames,
                                                                     THbCellStates cellStates,
                                                                     THbCustomDBGridEhDecoratorCondition* condition,
                                                                     const QString&)
{
    SetConditionRef(condition ? condition : new THbDBGridEhDecoratorConditionAlwaysTrue);
    if (!fieldNames.isEmpty())
        FRange->Init(gdrkColumn, fieldNames, false);
    else
        FRange->SetKind(gdrkRow);
    // Fresh parameters replace the earlier ones, so states not named in cellStates lose any style
    // from a previous call. The plain pointer stays usable below because the decorator holds the
    // object.
    auto* params = new THbDbGridEhCellViewParams;
    SetViewParamsRef(params);
    THbTextDecorator text;
    // The font class is chosen before FontDecorator() is filled. The finished text decorator
    // serves as a pattern: SetParams copies it into each wanted state, so the local object may go
    // at the end.
    text.SetFontClass(THbFontDecorator::StaticClass());
    if (fontDecorator)
        text.FontDecorator()->Assign(fontDecorator);
    for (THbCellState s : {cstNormal, cstSelected, cstCurrent, cstHighlight})
        if (cellStates.Contains(s))
            params->SetParams(s, &text);
    return this;
}

// Builds a font decorator from a style set and a size, then leaves the rest to the overload above.
// It takes over the condition in the same way.
THbDBGridEhDecorator* THbDBGridEhDecorator::PrepareWithFontDecorator(vcl::TFontStyles addStyle, int size,
                                                                     const QStringList& fieldNames,
                                                                     THbCellStates cellStates,
                                                                     THbCustomDBGridEhDecoratorCondition* condition,
                                                                     const QString& name)
{
    // Holds the condition while the font decorator is built, so an exception on the way does not
    // leak it. The final call gets it by release().
    std::unique_ptr<THbCustomDBGridEhDecoratorCondition> owned(condition);
    THbFontDecorator font;
    // Only styles in addStyle are set to dvAdd; the others keep the setting a new font decorator
    // has. An empty set therefore leaves all four as they are.
    if (addStyle.Contains(vcl::fsBold))
        font.SetStyleBold(dvAdd);
    if (addStyle.Contains(vcl::fsItalic))
        font.SetStyleItalic(dvAdd);
    if (addStyle.Contains(vcl::fsUnderline))
        font.SetStyleUnderline(dvAdd);
    if (addStyle.Contains(vcl::fsStrikeOut))
        font.SetStyleStrikeOut(dvAdd);
    font.SetSizeKind(skChange);
    font.SetSize(size);
    // An empty set means all four states here, while the overload called below would style none of
    // them. It must be filled in before that call.
    if (cellStates.IsEmpty())
        cellStates = {cstNormal, cstSelected, cstCurrent, cstHighlight};
    return PrepareWithFontDecorator(&font, fieldNames, cellStates, owned.release(), name);
}

// Wraps the data set condition in an adapter. Both branches of the choice have the type of an
// adapter pointer, even for null, so the call goes to the raw pointer overload and not back to
// this one. A null condition ends as the always true one.
THbDBGridEhDecorator* THbDBGridEhDecorator::PrepareWithFontDecorator(const THbFontDecorator* fontDecorator,
                                                                     const QStringList& fieldNames,
                                                                     THbCellStates cellStates,
                                                                     const IPtr<IHbDataSetCondition>& condition,
                                                                     const QString& name)
{
    return PrepareWithFontDecorator(fontDecorator, fieldNames, cellStates,
                                    condition ? new THbDbGridEhDataSetConditionAdapter(condition) : nullptr, name);
}

// The same wrapping for the style and size form. An empty cellStates still means all states, since
// the call passes through the overload that fills it in.
THbDBGridEhDecorator* THbDBGridEhDecorator::PrepareWithFontDecorator(vcl::TFontStyles addStyle, int size,
                                                                     const QStringList& fieldNames,
                                                                     THbCellStates cellStates,
                                                                     const IPtr<IHbDataSetCondition>& condition,
                                                                     const QString& name)
{
    return PrepareWithFontDecorator(addStyle, size, fieldNames, cellStates,
                                    condition ? new THbDbGridEhDataSetConditionAdapter(condition) : nullptr, name);
}

bool THbDBGridEhDecorator::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background,
                                         TGridDrawState state)
{
    // Without view parameters there is nothing to paint with: not applied.
    if (!FCondition.Object() || !FViewParams.Object())
        return false;
    // The range is tested first, so the condition, which may read the data set, is asked only for
    // cells within the range. Font and background are untouched until both agree.
    if (!FRange->ValidRange(column, font, background, state) || !FCondition.Object()->ValidCondition(column, state))
        return false;
    FViewParams.Object()->GetCellParams(column, font, background, state);
    return true;
}

// When the data link opens or closes, what the condition prepared may no longer fit the data set,
// so it is dropped. Other messages are ignored.
void THbDBGridEhDecorator::ObserverNotification(TObject*, const QString& message, IInterface*)
{
    if (message == HB_GRID_DATA_LINK_ACTIVE_CHANGED && FCondition.Object())
        FCondition.Object()->Unprepare();
}

void THbDBGridEhDecorator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhDecorator*>(dest)) {
        // Condition and view parameters go through SetObject, not SetRef: they still belong to
        // this decorator, and SetRef is the call used to hand over a newly made object.
        d->FCondition.SetObject(FCondition.Object());
        d->FRange->Assign(FRange.get());
        d->FViewParams.SetObject(FViewParams.Object());
        return;
    }
    THbCustomDBGridEhDecorator::AssignTo(dest);
}

// ================================================================ group

THbDBGridEhDecoratorItem::THbDBGridEhDecoratorItem()
    : FDecorator([this](TClass cls) {
          // Makes the decorator when it is chosen by class, with this item as its owner from the
          // start. The cast is unchecked, so the class must derive from
          // THbCustomDBGridEhDecorator.
          return static_cast<THbCustomDBGridEhDecorator*>(THbOwnedInterfacedPersistent::Create(cls, this));
      })
{
}

// Takes over a ready-made decorator and gives it the owner that one made by class gets from the
// factory above. Null is allowed and leaves the item without a decorator, which the collection
// then skips.
void THbDBGridEhDecoratorItem::SetDecoratorRef(THbCustomDBGridEhDecorator* v)
{
    FDecorator.SetRef(v);
    if (v)
        v->SetOwner(this);
}

QString THbDBGridEhDecoratorItem::DisplayName() const
{
    return FName.isEmpty() ? THbCollectionItemID::DisplayName() : FName;
}

// Passes the message on only if the decorator listens. The cast gives null both for a decorator
// that does not and for a missing one.
void THbDBGridEhDecoratorItem::ObserverNotification(TObject* notifier, const QString& message, IInterface* data)
{
    if (auto* l = dynamic_cast<IHbObserverListener*>(FDecorator.Object()))
        l->ObserverNotification(notifier, message, data);
}

void THbDBGridEhDecoratorItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhDecoratorItem*>(dest)) {
        d->FActive = FActive;
        // Kept with the rest: a copied group must break where the original does.
        d->FBreakIfHandled = FBreakIfHandled;
        d->FDecorator.SetObject(FDecorator.Object());
        d->FDescription = FDescription;
        d->FName = FName;
        // Unlike most copies here, the base is called for a matching target as well, so the part
        // it keeps is carried over too.
        THbCollectionItemID::AssignTo(dest);
        return;
    }
    THbCollectionItemID::AssignTo(dest);
}

// Adds an item around a ready-made decorator and takes that decorator over. The default decorator
// that Notify may give the new item is replaced by the one passed, even when that is null.
THbDBGridEhDecoratorItem* THbDBGridEhDecoratorsColl::Add(THbCustomDBGridEhDecorator* decorator, const QString& name,
                                                         bool active)
{
    // Keeps the decorator from leaking if adding the item throws; release() hands it over once the
    // item exists.
    std::unique_ptr<THbCustomDBGridEhDecorator> owned(decorator);
    THbDBGridEhDecoratorItem* item = Add();
    item->SetDecoratorRef(owned.release());
    item->SetName(name);
    item->SetActive(active);
    return item;
}

// A new item gets a decorator of the default class at once, when one is named. The base goes
// first, so its own handling of the item is complete by then.
void THbDBGridEhDecoratorsColl::Notify(TCollectionItem* item, TCollectionNotification action)
{
    THbCollectionID<THbDBGridEhDecoratorItem>::Notify(item, action);
    if (action == cnAdded && !FDecoratorDefaultClassName.isEmpty())
        static_cast<THbDBGridEhDecoratorItem*>(item)->SetDecoratorClassName(FDecoratorDefaultClassName);
}

// Runs the active items in order on the same font and background, so a later decorator works on
// what the earlier ones left. If A applies, B applies with BreakIfHandled, and C follows, then A
// and B both show and C is not asked. A breaking item that did not apply stops nothing. The result
// is true if at least one applied.
bool THbDBGridEhDecoratorsColl::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background,
                                              TGridDrawState state)
{
    bool result = false;
    for (int i = 0; i < Count(); ++i) {
        THbDBGridEhDecoratorItem* item = GetItems(i);
        if (!item->Active() || !item->Decorator())
            continue;
        const bool r = item->Decorator()->GetCellParams(column, font, background, state);
        result = result || r;
        if (r && item->BreakIfHandled())
            break;
    }
    return result;
}

THbDBGridEhDecoratorGroup::THbDBGridEhDecoratorGroup()
    : FCollection(std::make_unique<THbDBGridEhDecoratorsColl>(this))
{
}

void THbDBGridEhDecoratorGroup::SetCollection(const THbDBGridEhDecoratorsColl* v)
{
    if (v)
        FCollection->Assign(v);
}

// The name is kept here for the property and passed to the collection, which uses it when items
// are added.
void THbDBGridEhDecoratorGroup::SetDecoratorDefaultClassName(const QString& v)
{
    if (v == FDecoratorDefaultClassName)
        return;
    FDecoratorDefaultClassName = v;
    FCollection->SetDecoratorDefaultClassName(v);
}

bool THbDBGridEhDecoratorGroup::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background,
                                              TGridDrawState state)
{
    return FCollection->GetCellParams(column, font, background, state);
}

// Inactive items are told as well, so an item switched on later does not work with what it
// prepared before the change.
void THbDBGridEhDecoratorGroup::ObserverNotification(TObject* notifier, const QString& message, IInterface* data)
{
    for (int i = 0; i < FCollection->Count(); ++i)
        FCollection->GetItems(i)->ObserverNotification(notifier, message, data);
}

void THbDBGridEhDecoratorGroup::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhDecoratorGroup*>(dest)) {
        // The name goes first, so items added by the Assign below may briefly hold a default
        // decorator until their own settings are copied in.
        d->SetDecoratorDefaultClassName(FDecoratorDefaultClassName);
        // Each copied item takes its own decorator (or none) from the source.
        d->FCollection->Assign(FCollection.get());
        return;
    }
    THbCustomDBGridEhDecorator::AssignTo(dest);
}

// ================================================================ case decorator

void THbDbGridEhCaseDecoratorEvaluatorProperty::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDbGridEhCaseDecoratorEvaluatorProperty*>(dest)) {
        d->FValue = FValue;
        return;
    }
    THbCustomDBGridEhCaseDecoratorEvaluator::AssignTo(dest);
}

// A new name allows the missing field error to be raised once more. Setting the same name again
// does not.
void THbDbGridEhCaseDecoratorEvaluatorFieldValue::SetFieldName(const QString& v)
{
    if (v == FFieldName)
        return;
    FFieldName = v;
    FFieldNotFoundErr = false;
}

// Without a data set the value is Null; with one that lacks the field it is Unassigned. The
// missing field raises an error once for each name set, and later calls just return Unassigned, so
// that painting many cells does not repeat the error for each.
void THbDbGridEhCaseDecoratorEvaluatorFieldValue::GetValue(Variant& value)
{
    TDataSet* dataSet = FGrid ? FGrid->DataSet : nullptr;
    if (!dataSet) {
        value = Variant::Null();
        return;
    }
    if (TField* f = dataSet->FindField(FFieldName)) {
        value = f->Value();
        return;
    }
    value = Unassigned;
    if (!FFieldNotFoundErr) {
        // Must be set before the next line, which leaves by exception.
        FFieldNotFoundErr = true;
        dataSet->FieldByName(FFieldName); // raises the data set's own error
    }
}

void THbDbGridEhCaseDecoratorEvaluatorFieldValue::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDbGridEhCaseDecoratorEvaluatorFieldValue*>(dest)) {
        // Goes through the setter, so a target that gets a different name may report a missing
        // field again.
        d->SetFieldName(FFieldName);
        return;
    }
    THbCustomDBGridEhCaseDecoratorEvaluator::AssignTo(dest);
}

bool THbCaseValueViewParamsItem::CheckValue(const Variant& value) const
{
    // The comparison itself treats values it cannot convert as different.
    return value == FValue;
}

QString THbCaseValueViewParamsItem::DisplayName() const
{
    return FName.isEmpty() ? TCollectionItem::DisplayName() : FName;
}

void THbCaseValueViewParamsItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCaseValueViewParamsItem*>(dest)) {
        d->FActive = FActive;
        d->FName = FName;
        d->FValue = FValue;
        d->FViewParams.SetObject(FViewParams.Object());
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// Adds a case and takes over its view parameters, which are held safely from leaks until the item
// exists. Null is accepted, but such an item is passed over when cells are painted.
THbCaseValueViewParamsItem* THbCaseValueViewParamsColl::Add(const Variant& value,
                                                            THbCustomDbGridEhCellViewParams* viewParams)
{
    std::unique_ptr<THbCustomDbGridEhCellViewParams> owned(viewParams);
    THbCaseValueViewParamsItem* item = Add();
    item->SetValue(value);
    item->SetViewParamsRef(owned.release());
    return item;
}

// The first match ends the search, so of two active items with the same value only the earlier one
// shows. Inactive items and those without view parameters do not block a later match. False means
// no case fitted and the cell is unchanged.
bool THbCaseValueViewParamsColl::GetCellParams(const Variant& value, TColumnEh* column, vcl::TFont& font,
                                               TColor& background, TGridDrawState state)
{
    for (int i = 0; i < Count(); ++i) {
        THbCaseValueViewParamsItem* item = GetItems(i);
        if (item->Active() && item->ViewParams() && item->CheckValue(value)) {
            item->ViewParams()->GetCellParams(column, font, background, state);
            return true;
        }
    }
    return false;
}

THbDBGridEhCaseDecorator::THbDBGridEhCaseDecorator()
    : FRange(std::make_unique<THbDBGridEhDecoratorRange>()),
      FViewParams(std::make_unique<THbCaseValueViewParamsColl>(this))
{
}

void THbDBGridEhCaseDecorator::SetRange(const THbDBGridEhDecoratorRange* v)
{
    if (v)
        FRange->Assign(v);
}

// Copies the cases and leaves v with the caller; null is ignored, so the collection is there for
// every paint.
void THbDBGridEhCaseDecorator::SetViewParams(const THbCaseValueViewParamsColl* v)
{
    if (v)
        FViewParams->Assign(v);
}

// The value takes the place of a condition: the evaluator gives it, and the collection looks for
// the case that equals it. Without an evaluator nothing is applied.
bool THbDBGridEhCaseDecorator::GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background,
                                             TGridDrawState state)
{
    THbCustomDBGridEhCaseDecoratorEvaluator* evaluator = FEvaluator.Object();
    if (!evaluator)
        return false;
    // Must come before GetValue, since the field evaluator reads its value through this grid. A
    // null column clears the grid, and that evaluator then gives Null.
    evaluator->SetGrid(column ? column->Grid : nullptr);
    Variant v;
    // Read before the range is tested, so the evaluator's error for a missing field can also come
    // up on a cell outside the range.
    evaluator->GetValue(v);
    if (!FRange->ValidRange(column, font, background, state))
        return false;
    return FViewParams->GetCellParams(v, column, font, background, state);
}

// The evaluator plays the part the condition has in the plain decorator, and is reset on the same
// message.
void THbDBGridEhCaseDecorator::ObserverNotification(TObject*, const QString& message, IInterface*)
{
    if (message == HB_GRID_DATA_LINK_ACTIVE_CHANGED && FEvaluator.Object())
        FEvaluator.Object()->Unprepare();
}

void THbDBGridEhCaseDecorator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDBGridEhCaseDecorator*>(dest)) {
        d->FEvaluator.SetObject(FEvaluator.Object());
        d->FRange->Assign(FRange.get());
        d->FViewParams->Assign(FViewParams.get());
        return;
    }
    THbCustomDBGridEhDecorator::AssignTo(dest);
}

// ================================================================ unit start and end

namespace {

const QString KindDecorators = QStringLiteral("Gridy - dekoratory");

// One class with the list it goes into and the name shown for it. ListId points to a global string
// and does not own it; Name is UTF-8 and must be decoded as such, because of its Polish letters.
struct ListEntry {
    const QString* ListId;
    TClass Class;
    const char* Name;
};

// The single table for both directions: registration walks it forwards and removal backwards, so a
// class added here is covered by both. Its list must also be among those the two functions create
// and remove.
QList<ListEntry> ListEntries()
{
    return {
        {&HbDbGridEhDecoratorsClassListId, THbDBGridEhDecoratorGroup::StaticClass(), "Grupa dekoratorów"},
        {&HbDbGridEhDecoratorsClassListId, THbDBGridEhDecorator::StaticClass(), "Dekorator komórki"},
        {&HbDbGridEhDecoratorsClassListId, THbDBGridEhCaseDecorator::StaticClass(), "Dekorator komórki typu case"},
        {&HbDbGridEhDecoratorConditionClassListId, THbDBGridEhDecoratorConditionAlwaysTrue::StaticClass(),
         "Zawsze True"},
        {&HbDbGridEhDecoratorConditionClassListId, THbDbGridEhBoolIntFieldCondition::StaticClass(),
         "Pole logiczne typu Integer"},
        {&HbDbGridEhCellViewParamsClassListId, THbDbGridEhCellViewParams::StaticClass(), "Standard"},
        {&HbDbGridEhCellViewParamsClassListId, THbDbGridEhCellViewColorParams::StaticClass(), "Dekorator kolorów"},
        {&HbDbGridEhCaseDecoratorEvaluatorClassListId, THbDbGridEhCaseDecoratorEvaluatorProperty::StaticClass(),
         "Wartość z własności"},
        {&HbDbGridEhCaseDecoratorEvaluatorClassListId, THbDbGridEhCaseDecoratorEvaluatorFieldValue::StaticClass(),
         "Wartość z pola"},
    };
}

struct KindEntry {
    TClass Class;
    const char* Caption;
};

// The decorators offered to the object repository under KindDecorators. Conditions, view
// parameters and evaluators are left out, as they live only inside a decorator.
QList<KindEntry> KindEntries()
{
    return {
        {THbDBGridEhDecorator::StaticClass(), "Dekorator"},
        {THbDBGridEhDecoratorGroup::StaticClass(), "Grupa dekoratorów"},
        {THbDBGridEhCaseDecorator::StaticClass(), "Dekorator case"},
    };
}

// True between registration and removal. It makes repeated calls of either function harmless and
// lets the types be registered again after a removal.
bool GRegistered = false;

// Once per process: the properties outlive a finalisation.
void RegisterProperties()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The enumerations are registered ahead of the classes, as one of them is the type of a
    // property below. The names are listed in the order of the values.
    RegisterEnumType<THbCellState>(QStringLiteral("THbCellState"),
                                   {QStringLiteral("cstNormal"), QStringLiteral("cstSelected"),
                                    QStringLiteral("cstCurrent"), QStringLiteral("cstHighlight")},
                                   QStringLiteral("THbCellStates"));
    RegisterEnumType<THbGridDecoratorRangeKind>(QStringLiteral("THbGridDecoratorRangeKind"),
                                                {QStringLiteral("gdrkRow"), QStringLiteral("gdrkColumn")});

    // Registered on the base, for the field conditions derived from it. Default belongs to the
    // property named just before it, so a new property must not be put between the two.
    ClassRegistrar<THbDbGridEhFieldConditionBase>(false)
        .Property<QString>(QStringLiteral("FieldName"), &THbDbGridEhFieldConditionBase::FieldName,
                           &THbDbGridEhFieldConditionBase::SetFieldName)
        .Property<bool>(QStringLiteral("Negative"), &THbDbGridEhFieldConditionBase::Negative,
                        &THbDbGridEhFieldConditionBase::SetNegative)
        .Default(Variant(false));
    // The column names are published as one text with a name to a line, not as a list, and pass
    // through SetColumnsListText on the way in.
    ClassRegistrar<THbDBGridEhDecoratorRange>()
        .Property<QString>(QStringLiteral("ColumnsList"), &THbDBGridEhDecoratorRange::ColumnsListText,
                           &THbDBGridEhDecoratorRange::SetColumnsListText)
        .Property<bool>(QStringLiteral("ColumnsListReverse"), &THbDBGridEhDecoratorRange::ColumnsListReverse,
                        &THbDBGridEhDecoratorRange::SetColumnsListReverse)
        .Default(Variant(false))
        .Property<THbGridDecoratorRangeKind>(QStringLiteral("Kind"), &THbDBGridEhDecoratorRange::Kind,
                                             &THbDBGridEhDecoratorRange::SetKind)
        .Default(Variant(int(gdrkRow)));
    // One property for each cell state, four in all; a new state would need its slot, its
    // accessors and an entry here.
    ClassRegistrar<THbDbGridEhCellViewParamsBase>(false)
        .Property<THbTextDecoratorBase*>(QStringLiteral("Normal"), &THbDbGridEhCellViewParamsBase::Normal,
                                         &THbDbGridEhCellViewParamsBase::SetNormal)
        .Property<THbTextDecoratorBase*>(QStringLiteral("Selected"), &THbDbGridEhCellViewParamsBase::Selected,
                                         &THbDbGridEhCellViewParamsBase::SetSelected)
        .Property<THbTextDecoratorBase*>(QStringLiteral("Current"), &THbDbGridEhCellViewParamsBase::Current,
                                         &THbDbGridEhCellViewParamsBase::SetCurrent)
        .Property<THbTextDecoratorBase*>(QStringLiteral("HighLight"), &THbDbGridEhCellViewParamsBase::HighLight,
                                         &THbDbGridEhCellViewParamsBase::SetHighLight);
    // Each class name property stands before the object it decides: the name chooses what kind of
    // object there is, and the object property holds that object's settings.
    ClassRegistrar<THbDBGridEhDecorator>(false)
        .Property<QString>(QStringLiteral("ConditionClassName"), &THbDBGridEhDecorator::ConditionClassName,
                           &THbDBGridEhDecorator::SetConditionClassName)
        .Property<THbCustomDBGridEhDecoratorCondition*>(QStringLiteral("Condition"), &THbDBGridEhDecorator::Condition,
                                                        &THbDBGridEhDecorator::SetCondition)
        .Property<THbDBGridEhDecoratorRange*>(QStringLiteral("Range"), &THbDBGridEhDecorator::Range,
                                              &THbDBGridEhDecorator::SetRange)
        .Property<QString>(QStringLiteral("ViewParamsClassName"), &THbDBGridEhDecorator::ViewParamsClassName,
                           &THbDBGridEhDecorator::SetViewParamsClassName)
        .Property<THbCustomDbGridEhCellViewParams*>(QStringLiteral("ViewParams"), &THbDBGridEhDecorator::ViewParams,
                                                    &THbDBGridEhDecorator::SetViewParams);
    // An item is active and does not break by default. These values should agree with what a new
    // item starts with.
    ClassRegistrar<THbDBGridEhDecoratorItem>()
        .Property<bool>(QStringLiteral("Active"), &THbDBGridEhDecoratorItem::Active,
                        &THbDBGridEhDecoratorItem::SetActive)
        .Default(Variant(true))
        .Property<bool>(QStringLiteral("BreakIfHandled"), &THbDBGridEhDecoratorItem::BreakIfHandled,
                        &THbDBGridEhDecoratorItem::SetBreakIfHandled)
        .Default(Variant(false))
        .Property<QString>(QStringLiteral("DecoratorClassName"), &THbDBGridEhDecoratorItem::DecoratorClassName,
                           &THbDBGridEhDecoratorItem::SetDecoratorClassName)
        .Property<THbCustomDBGridEhDecorator*>(QStringLiteral("Decorator"), &THbDBGridEhDecoratorItem::Decorator,
                                               &THbDBGridEhDecoratorItem::SetDecorator)
        .Property<QString>(QStringLiteral("Description"), &THbDBGridEhDecoratorItem::Description,
                           &THbDBGridEhDecoratorItem::SetDescription)
        .Property<QString>(QStringLiteral("Name"), &THbDBGridEhDecoratorItem::Name,
                           &THbDBGridEhDecoratorItem::SetName);
    ClassRegistrar<THbDBGridEhDecoratorsColl>(false);
    ClassRegistrar<THbDBGridEhDecoratorGroup>(false)
        .Property<THbDBGridEhDecoratorsColl*>(QStringLiteral("Collection"), &THbDBGridEhDecoratorGroup::Collection,
                                              &THbDBGridEhDecoratorGroup::SetCollection)
        .Property<QString>(QStringLiteral("DecoratorDefaultClassName"),
                           &THbDBGridEhDecoratorGroup::DecoratorDefaultClassName,
                           &THbDBGridEhDecoratorGroup::SetDecoratorDefaultClassName);
    ClassRegistrar<THbDbGridEhCaseDecoratorEvaluatorProperty>(false)
        .Property<Variant>(QStringLiteral("Value"), &THbDbGridEhCaseDecoratorEvaluatorProperty::Value,
                           &THbDbGridEhCaseDecoratorEvaluatorProperty::SetValue);
    ClassRegistrar<THbDbGridEhCaseDecoratorEvaluatorFieldValue>(false)
        .Property<QString>(QStringLiteral("FieldName"), &THbDbGridEhCaseDecoratorEvaluatorFieldValue::FieldName,
                           &THbDbGridEhCaseDecoratorEvaluatorFieldValue::SetFieldName);
    ClassRegistrar<THbCaseValueViewParamsItem>()
        .Property<bool>(QStringLiteral("Active"), &THbCaseValueViewParamsItem::Active,
                        &THbCaseValueViewParamsItem::SetActive)
        .Default(Variant(true))
        .Property<QString>(QStringLiteral("Name"), &THbCaseValueViewParamsItem::Name,
                           &THbCaseValueViewParamsItem::SetName)
        .Property<Variant>(QStringLiteral("Value"), &THbCaseValueViewParamsItem::Value,
                           &THbCaseValueViewParamsItem::SetValue)
        .Property<QString>(QStringLiteral("ViewParamsClassName"), &THbCaseValueViewParamsItem::ViewParamsClassName,
                           &THbCaseValueViewParamsItem::SetViewParamsClassName)
        .Property<THbCustomDbGridEhCellViewParams*>(QStringLiteral("ViewParams"),
                                                    &THbCaseValueViewParamsItem::ViewParams,
                                                    &THbCaseValueViewParamsItem::SetViewParams);
    ClassRegistrar<THbCaseValueViewParamsColl>(false);
    // The case decorator has the same range as the plain one, but an evaluator in place of the
    // condition and a collection of cases as its view parameters.
    ClassRegistrar<THbDBGridEhCaseDecorator>(false)
        .Property<QString>(QStringLiteral("EvaluatorClassName"), &THbDBGridEhCaseDecorator::EvaluatorClassName,
                           &THbDBGridEhCaseDecorator::SetEvaluatorClassName)
        .Property<THbCustomDBGridEhCaseDecoratorEvaluator*>(QStringLiteral("Evaluator"),
                                                            &THbDBGridEhCaseDecorator::Evaluator,
                                                            &THbDBGridEhCaseDecorator::SetEvaluator)
        .Property<THbDBGridEhDecoratorRange*>(QStringLiteral("Range"), &THbDBGridEhCaseDecorator::Range,
                                              &THbDBGridEhCaseDecorator::SetRange)
        .Property<THbCaseValueViewParamsColl*>(QStringLiteral("ViewParams"), &THbDBGridEhCaseDecorator::ViewParams,
                                               &THbDBGridEhCaseDecorator::SetViewParams);
}

} // namespace

void RegisterHbDbGridEhDecoratorsTypes()
{
    if (GRegistered)
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once.
    GRegistered = true;
    RegisterHbGraphicTypes(); // the text decorators of the view parameters
    RegisterProperties();
    // The lists must exist before the loop below puts classes into them.
    for (const QString* id : {&HbDbGridEhDecoratorsClassListId, &HbDbGridEhDecoratorConditionClassListId,
                              &HbDbGridEhCellViewParamsClassListId, &HbDbGridEhCaseDecoratorEvaluatorClassListId})
        RegisterClassList(*id);
    // Also registers the classes by name, for stored forms to find them.
    for (const ListEntry& e : ListEntries())
        RegisterSelectedClass(*e.ListId, e.Class, QString::fromUtf8(e.Name));
    // The object repository is optional: without the service the classes are still registered in
    // their lists.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        for (const KindEntry& k : KindEntries())
            r->RegisterKindClass(KindDecorators, k.Class, QString::fromUtf8(k.Caption));
}

// Undoes the registration in reverse: the kinds, then the classes, then the lists that held them.
// The graphic types and the properties stay registered.
void UnregisterHbDbGridEhDecorators()
{
    if (!GRegistered)
        return;
    GRegistered = false;
    // If the repository service is already gone, this step is skipped and the class lists are
    // still cleared.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>()) {
        const QList<KindEntry> kinds = KindEntries();
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it)
            r->UnregisterKindClass(KindDecorators, it->Class);
    }
    const QList<ListEntry> entries = ListEntries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        UnRegisterSelectedClass(*it->ListId, it->Class);
    // The lists go last, once they are empty, and in the opposite order to their creation.
    for (const QString* id : {&HbDbGridEhCaseDecoratorEvaluatorClassListId, &HbDbGridEhCellViewParamsClassListId,
                              &HbDbGridEhDecoratorConditionClassListId, &HbDbGridEhDecoratorsClassListId})
        UnregisterClassList(*id);
}
