/*
 * Supplies text, titles and check marks to list boxes, building each line on request instead of
 * storing it. For data-set rows, a request moves the data set to the record, works out the width
 * left for columns without their own, and joins the cells that the columns build. Titles go
 * through the same width calculation so that they line up with the cells. The string sources read
 * their lists directly and keep check marks as strings in a second list. Setters in the column
 * classes pass changes up from title to column to collection, and changes that affect evaluation
 * also drop the cached evaluator. Registration at the end publishes the properties used for
 * streaming.
 */
#include "textui/ListBoxData.h"

#include "framework/data/HbADUtils.h"
#include "platform/rtl/Format.h"

#include <mutex>

namespace {

// Brings text to exactly `width` characters: longer text loses its end whatever the alignment,
// shorter text is padded with spaces. A width of 0 therefore gives an empty string.
QString Fit(const QString& text, int32_t width, TAlignment alignment)
{
    // A negative width stands for unlimited, so the text is neither cut nor padded.
    if (width < 0)
        return text;
    if (text.size() >= width)
        return text.left(width);
    const int32_t pad = width - int32_t(text.size());
    switch (alignment) {
    case taRightJustify: return QString(pad, u' ') + text;
    // An odd pad puts the extra space on the right: "abc" in width 8 has pad 5, giving 2 spaces
    // before and 3 after.
    case taCenter: return QString(pad / 2, u' ') + text + QString(pad - pad / 2, u' ');
    default: return text + QString(pad, u' ');
    }
}

// Here 0 and negative lengths both mean no limit, unlike Fit, where 0 cuts everything.
QString CutTo(const QString& text, int32_t maxLen)
{
    return maxLen > 0 ? text.left(maxLen) : text;
}

QString JoinLines(const TStrings& lines)
{
    QStringList l;
    for (int i = 0; i < lines.Count(); ++i)
        l << lines.Get(i);
    return l.join(u'\n');
}

void SetLines(TStrings& lines, const QString& text)
{
    // The update bracket groups the clear and the adds, so listeners such as a title's OnChange
    // are not called for each line.
    lines.BeginUpdate();
    lines.Clear();
    // Splitting an empty string would yield one empty line; the test makes empty text give an
    // empty list instead.
    if (!text.isEmpty())
        for (const QString& l : text.split(u'\n'))
            lines.Add(l);
    lines.EndUpdate();
}

}  // namespace

// --- TListBoxColumnTitle ---

TListBoxColumnTitle::TListBoxColumnTitle(TListBoxColumnItem* column)
    : FColumn(column), FText(std::make_unique<TStringList>())
{
    // Callers can edit the list directly through Text(), bypassing the setters; this hook still
    // reports such edits to the column. Capturing `this` works because the title owns the list.
    FText->OnChange = [this](TStrings*) { Changed(); };
}

TPersistent* TListBoxColumnTitle::GetOwner() const
{
    return FColumn;
}

QString TListBoxColumnTitle::TextLines() const
{
    return JoinLines(*FText);
}

void TListBoxColumnTitle::SetTextLines(const QString& v)
{
    SetLines(*FText, v);
}

void TListBoxColumnTitle::SetAlignment(TAlignment v)
{
    if (v != FAlignment) {
        FAlignment = v;
        Changed();
    }
}

void TListBoxColumnTitle::SetSeparator(const QString& v)
{
    if (v != FSeparator) {
        FSeparator = v;
        Changed();
    }
}

void TListBoxColumnTitle::Changed()
{
    // A title built without a column has nobody to notify.
    if (FColumn)
        FColumn->TitleChanged();
}

void TListBoxColumnTitle::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TListBoxColumnTitle*>(dest)) {
        d->FText->Assign(*FText);
        d->FAlignment = FAlignment;
        d->FSeparator = FSeparator;
        // The alignment and separator were written straight to the fields, so the target reports
        // the change here, once both are in place.
        d->Changed();
        return;
    }
    TPersistent::AssignTo(dest);
}

// --- TListBoxColumnItem ---

TListBoxColumnItem::TListBoxColumnItem() : FTitle(new TListBoxColumnTitle(this)) {}

TListBoxColumnItem::~TListBoxColumnItem()
{
    delete FTitle;
}

// Generates setters that notify only on a real change. They leave the evaluator alone because
// these four values are applied after evaluation, when the result is formatted and fitted.
#define HB_COLUMN_SETTER(NAME, TYPE, FIELD) \
    void TListBoxColumnItem::NAME(TYPE v)   \
    {                                       \
        if (v != FIELD) {                   \
            FIELD = v;                      \
            Changed(false);                 \
        }                                   \
    }

HB_COLUMN_SETTER(SetAlignment, TAlignment, FAlignment)
HB_COLUMN_SETTER(SetWidth, int32_t, FWidth)
HB_COLUMN_SETTER(SetFormat, const QString&, FFormat)
HB_COLUMN_SETTER(SetSeparator, const QString&, FSeparator)
#undef HB_COLUMN_SETTER

void TListBoxColumnItem::SetExpression(const QString& v)
{
    if (v != FExpression) {
        FExpression = v;
        // The evaluator was prepared for the previous expression; clearing it makes
        // PrepareColumnText prepare one for the new text.
        FEvaluator = nullptr;
        Changed(false);
    }
}

void TListBoxColumnItem::SetExpressionKind(TColumnExpressionKind v)
{
    if (v != FExpressionKind) {
        FExpressionKind = v;
        FEvaluator = nullptr;
        Changed(false);
    }
}

// Unlike the other setters this one does not call Changed: the data set is a runtime link, not a
// published property.
void TListBoxColumnItem::SetDataSet(TDataSet* v)
{
    if (v != FDataSet) {
        FDataSet = v;
        FEvaluator = nullptr;
    }
}

QString TListBoxColumnItem::DisplayName() const
{
    return FExpression.isEmpty() ? TCollectionItem::DisplayName() : FExpression;
}

// Chooses the formatter by the variant's type, not by the field type, which is ignored. Callers
// come here only when a format is set.
QString TListBoxColumnItem::FormatValue(const Variant& value, TFieldType) const
{
    if (value.IsClear())
        return QString();
    // The mask strips the array and by-reference flags, leaving the bare type to compare.
    const TVarType t = value.VarType() & varTypeMask;
    // Dates are tested before numbers so that they get a date pattern and not a numeric one.
    if (t == varDate)
        return FormatDateTime(FFormat, value.ToDateTime());
    // Booleans are kept out of the numeric branch and come out as text.
    if (value.IsNumeric() && t != varBoolean)
        return FormatFloat(FFormat, value.ToDouble());
    return value.ToString();
}

// Gets the value from the data set's current record, so the caller must position the data set
// first. Without a data set the text stays empty but is still padded, which keeps the following
// columns in place.
QString TListBoxColumnItem::PrepareColumnText(int32_t width)
{
    QString text;
    if (FDataSet) {
        switch (FExpressionKind) {
        case cekFieldName: {
            TField* f = FDataSet->FieldByName(FExpression);
            text = FFormat.isEmpty() ? f->DisplayText() : FormatValue(f->Value(), f->DataType());
            break;
        }
        case cekExpression: {
            // Called for each cell with the cached FEvaluator, which is null after the expression,
            // its kind or the data set has changed.
            PrepareADEvaluator(FEvaluator, FDataSet, FExpression, TADExpressionOptions());
            const Variant v = FEvaluator->Evaluate();
            text = FFormat.isEmpty() ? v.ToString() : FormatValue(v, ftUnknown);
            break;
        }
        case cekRecNo:
            text = FFormat.isEmpty() ? QString::number(FDataSet->RecNo()) : FormatFloat(FFormat, FDataSet->RecNo());
            break;
        }
    }
    if (FWidth > 0)
        width = FWidth;
    // The separator comes on top of the width: "Anna" right-aligned in width 6 with separator "|"
    // gives two spaces, "Anna" and "|", 7 characters in all.
    return Fit(text, width, FAlignment) + FSeparator;
}

void TListBoxColumnItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TListBoxColumnItem*>(dest)) {
        d->FExpression = FExpression;
        d->FAlignment = FAlignment;
        d->FExpressionKind = FExpressionKind;
        d->FWidth = FWidth;
        d->FFormat = FFormat;
        d->FSeparator = FSeparator;
        // The target keeps its own data set, but its evaluator belongs to the expression just
        // overwritten.
        d->FEvaluator = nullptr;
        // Assigned last because it triggers the target's change notification, and by then the
        // other fields already hold their new values.
        d->FTitle->Assign(FTitle);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// --- TListBoxColumnColl ---

void TListBoxColumnColl::SetDataSet(TDataSet* v)
{
    // Kept in the collection as well as in the items, since the owner reads it back through
    // DataSet().
    FDataSet = v;
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->SetDataSet(v);
}

int TListBoxColumnColl::ColumnIndexByPos(int32_t position) const
{
    int32_t sum = 0;
    for (int i = 0; i < Count(); ++i) {
        sum += int32_t(GetItems(i)->Separator().size()) + GetItems(i)->Width();
        // `sum` is the first position after column i. With widths 5 and 3 and one-character
        // separators, positions 0 to 5 give column 0, 6 to 9 give column 1, and 10 gives -1.
        if (sum > position)
            return i;
    }
    return -1;
}

// Subtracts the fixed columns with their separators from maxLen. For maxLen 40 and fixed columns
// of 10 and 5 with one-character separators, 40 - 11 - 6 leaves 23. That whole remainder is handed
// to each column without its own width; it is not divided among them.
int32_t TListBoxColumnColl::FlexibleWidth(int32_t maxLen) const
{
    if (maxLen < 1)
        return -1;
    int32_t w = maxLen;
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->Width() > 0)
            w -= int32_t(GetItems(i)->Separator().size()) + GetItems(i)->Width();
    // When the fixed columns overrun maxLen the result must stop at 0, because a negative width
    // would mean unlimited to Fit.
    return std::max(w, 0);
}

// --- TListBoxDataSetData ---

TListBoxDataSetData::TListBoxDataSetData() : FColumns(new TListBoxColumnColl(this)) {}

TListBoxDataSetData::~TListBoxDataSetData()
{
    delete FColumns;
}

// The class does not implement IListBoxDataChecked itself, so that request is forwarded to the
// checked control, and refused with a null result while none is set.
HRESULT TListBoxDataSetData::QueryInterface(const TGUID& iid, void** obj)
{
    InterfaceTable::Ensure<tv::IListBoxDataChecked>();
    if (iid == tv::IListBoxDataChecked::IID) {
        if (!FCheckedControl) {
            if (obj)
                *obj = nullptr;
            return E_NOINTERFACE;
        }
        return FCheckedControl->QueryInterface(iid, obj);
    }
    return THbInterfacedPersistent::QueryInterface(iid, obj);
}

int32_t TListBoxDataSetData::GetCount()
{
    TDataSet* ds = FColumns->DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

QString TListBoxDataSetData::GetText(int32_t index, int32_t maxLen)
{
    TDataSet* ds = FColumns->DataSet();
    if (!ds || !ds->Active())
        return QString();
    // Record numbers start at 1 and list indexes at 0. The data set stays on this record
    // afterwards, so reading text moves the cursor for everyone sharing the data set.
    ds->SetRecNo(index + 1);
    return PrepareLineText(maxLen);
}

// Builds the line from the current record without moving the data set. A maxLen below 1 makes the
// flexible width -1, so columns without their own width keep their full text.
QString TListBoxDataSetData::PrepareLineText(int32_t maxLen)
{
    const int32_t flexible = FColumns->FlexibleWidth(maxLen);
    QString line;
    for (int i = 0; i < FColumns->Count(); ++i)
        line += FColumns->GetItems(i)->PrepareColumnText(flexible);
    return line;
}

QString TListBoxDataSetData::PrepareTitle(int32_t line, int32_t maxLen)
{
    const int32_t flexible = FColumns->FlexibleWidth(maxLen);
    QString title;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TListBoxColumnItem* c = FColumns->GetItems(i);
        TListBoxColumnTitle* t = c->Title();
        const int32_t width = c->EffectiveWidth(flexible);
        // A column whose title has fewer lines gives a blank cell here, so the titles to its right
        // keep their place.
        const QString text = line >= 0 && line < t->Text()->Count() ? t->Text()->Get(line) : QString();
        QString cell = Fit(text, width, t->Alignment()) + t->Separator();
        // The title's separator may differ in length from the column's, so the cell is refitted to
        // the space a data cell takes. With width 6, title "Name", no title separator and a
        // three-character column separator, "Name" is padded to 6 and then to 9. An unlimited
        // width has no such target and is skipped.
        if (width >= 0)
            cell = Fit(cell, width + int32_t(c->Separator().size()), taLeftJustify);
        title += cell;
    }
    return maxLen >= 0 ? title.left(maxLen) : title;
}

void TListBoxDataSetData::AddTitleLines(::TStrings* lines, int32_t maxLen)
{
    if (!lines)
        return;
    // Adds exactly FTitleLinesCount lines, however many the column titles hold, after whatever the
    // list already contains.
    for (int32_t i = 0; i < FTitleLinesCount; ++i)
        lines->Add(PrepareTitle(i, maxLen));
}

void TListBoxDataSetData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TListBoxDataSetData*>(dest)) {
        d->FColumns->Assign(FColumns);
        // Assigning columns does not carry a data set over, so the target's own data set is handed
        // again to its columns.
        d->FColumns->SetDataSet(d->FColumns->DataSet());
        d->FTitleLinesCount = FTitleLinesCount;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// --- TListBoxStringListData ---

IPtr<tv::IListBoxData> TListBoxStringListData::Prepare(TStrings* items, TStrings* selectedItems)
{
    // The source keeps plain pointers, so both lists must outlive it.
    return IPtr<tv::IListBoxData>(new TListBoxStringListData(items, selectedItems));
}

QString TListBoxStringListData::GetText(int32_t index, int32_t maxLen)
{
    if (!FItems || index < 0 || index >= FItems->Count())
        return QString();
    return CutTo(FItems->Get(index), maxLen);
}

bool TListBoxStringListData::GetChecked(int32_t index)
{
    if (!FSelectedItems || !FItems || index < 0 || index >= FItems->Count())
        return false;
    // The check mark belongs to the string, not to the position: equal items are checked and
    // unchecked together.
    return FSelectedItems->IndexOf(FItems->Get(index)) >= 0;
}

void TListBoxStringListData::SetChecked(int32_t index, bool value)
{
    if (!FSelectedItems || !FItems || index < 0 || index >= FItems->Count())
        return;
    const QString item = FItems->Get(index);
    const int at = FSelectedItems->IndexOf(item);
    // Adding only when absent and deleting only when present makes repeated calls harmless.
    if (value && at < 0)
        FSelectedItems->Add(item);
    else if (!value && at >= 0)
        FSelectedItems->Delete(at);
}

// --- TListBoxStringListValuesData ---

TListBoxStringListValuesData::TListBoxStringListValuesData()
    : FItems(std::make_unique<TStringList>()), FSelectedItems(std::make_unique<TStringList>())
{
}

QString TListBoxStringListValuesData::GetText(int32_t index, int32_t maxLen)
{
    if (index < 0 || index >= FItems->Count())
        return QString();
    return CutTo(FItems->ValueFromIndex(index), maxLen);
}

bool TListBoxStringListValuesData::GetChecked(int32_t index)
{
    if (index < 0 || index >= FItems->Count())
        return false;
    // The name is what gets stored as checked while GetText shows the value: for "PL=Polski" the
    // list shows "Polski" and the selected list holds "PL".
    return FSelectedItems->IndexOf(FItems->Names(index)) >= 0;
}

void TListBoxStringListValuesData::SetChecked(int32_t index, bool value)
{
    if (index < 0 || index >= FItems->Count())
        return;
    const QString name = FItems->Names(index);
    const int at = FSelectedItems->IndexOf(name);
    if (value && at < 0)
        FSelectedItems->Add(name);
    else if (!value && at >= 0)
        FSelectedItems->Delete(at);
}

QString TListBoxStringListValuesData::ItemsText() const
{
    return JoinLines(*FItems);
}

void TListBoxStringListValuesData::SetItemsText(const QString& v)
{
    SetLines(*FItems, v);
}

QString TListBoxStringListValuesData::SelectedItemsText() const
{
    return JoinLines(*FSelectedItems);
}

void TListBoxStringListValuesData::SetSelectedItemsText(const QString& v)
{
    FSelectedItems->Clear();
    if (!v.isEmpty())
        for (const QString& l : v.split(u'\n'))
            if (FSelectedItems->IndexOf(l) < 0)
                FSelectedItems->Add(l);
}

void TListBoxStringListValuesData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TListBoxStringListValuesData*>(dest)) {
        d->FItems->Assign(*FItems);
        d->FSelectedItems->Assign(*FSelectedItems);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// --- TListBoxReadOnlyCollectionData ---

QString TListBoxReadOnlyCollectionData::GetText(int32_t index, int32_t maxLen)
{
    if (index < 0 || index >= FCollection.size())
        return QString();
    return CutTo(FCollection.at(index), maxLen);
}

// --- registration ---

void RegisterListBoxDataTypes()
{
    // The property tables are filled once per process; repeated calls only redo the class
    // registration further down.
    static std::once_flag once;
    std::call_once(once, [] {
        // The enum may already have been registered elsewhere, so it is looked up first. The names
        // follow the order of the enum's values.
        if (!TypeInfoOf<TAlignment>::Get())
            RegisterEnumType<TAlignment>(QStringLiteral("TAlignment"),
                                         {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                          QStringLiteral("taCenter")});
        if (!TypeInfoOf<TColumnExpressionKind>::Get())
            RegisterEnumType<TColumnExpressionKind>(QStringLiteral("TColumnExpressionKind"),
                                                    {QStringLiteral("cekFieldName"), QStringLiteral("cekExpression"),
                                                     QStringLiteral("cekRecNo")});
        ClassRegistrar<TListBoxColumnTitle>(false)
            .Property<TAlignment>(QStringLiteral("Alignment"), &TListBoxColumnTitle::Alignment,
                                  &TListBoxColumnTitle::SetAlignment)
            .Property<QString>(QStringLiteral("Separator"), &TListBoxColumnTitle::Separator,
                               &TListBoxColumnTitle::SetSeparator)
            .Property<QString>(QStringLiteral("Text"), &TListBoxColumnTitle::TextLines,
                               &TListBoxColumnTitle::SetTextLines);
        ClassRegistrar<TListBoxColumnItem>(false)
            .Property<TAlignment>(QStringLiteral("Alignment"), &TListBoxColumnItem::Alignment,
                                  &TListBoxColumnItem::SetAlignment)
            .Property<QString>(QStringLiteral("Expression"), &TListBoxColumnItem::Expression,
                               &TListBoxColumnItem::SetExpression)
            .Property<TColumnExpressionKind>(QStringLiteral("ExpressionKind"), &TListBoxColumnItem::ExpressionKind,
                                             &TListBoxColumnItem::SetExpressionKind)
            .Property<QString>(QStringLiteral("Format"), &TListBoxColumnItem::Format, &TListBoxColumnItem::SetFormat)
            .Property<QString>(QStringLiteral("Separator"), &TListBoxColumnItem::Separator,
                               &TListBoxColumnItem::SetSeparator)
            .Property<TListBoxColumnTitle*>(QStringLiteral("Title"), &TListBoxColumnItem::Title,
                                            &TListBoxColumnItem::SetTitle)
            .Property<int32_t>(QStringLiteral("Width"), &TListBoxColumnItem::Width, &TListBoxColumnItem::SetWidth);
        ClassRegistrar<TListBoxColumnColl>(false);
        ClassRegistrar<TListBoxStringListValuesData>()
            .Property<QString>(QStringLiteral("Items"), &TListBoxStringListValuesData::ItemsText,
                               &TListBoxStringListValuesData::SetItemsText)
            .Property<QString>(QStringLiteral("SelectedItems"), &TListBoxStringListValuesData::SelectedItemsText,
                               &TListBoxStringListValuesData::SetSelectedItemsText);
    });
    // Again after UnregisterListBoxDataTypes.
    ClassRegistrar<TListBoxDataSetData> reg;
    // The registrar above is built on each call to put the class back, while its properties are
    // added only the first time. The default of 1 matches the initial FTitleLinesCount.
    static std::once_flag props;
    std::call_once(props, [&reg] {
        reg.Property<TListBoxColumnColl*>(QStringLiteral("Columns"), &TListBoxDataSetData::Columns,
                                          &TListBoxDataSetData::SetColumns)
            .Property<int32_t>(QStringLiteral("TitleLinesCount"), &TListBoxDataSetData::TitleLinesCount,
                               &TListBoxDataSetData::SetTitleLinesCount)
            .Default(Variant(1));
    });
    // This class's registrar runs only in the first call_once block, so a later call has to
    // register it again explicitly.
    RegisterClass(TListBoxStringListValuesData::StaticClass());
}

void UnregisterListBoxDataTypes()
{
    // Only these two classes are taken out; the column classes and enums keep their registration.
    TClassRegistry::Instance().Unregister(TListBoxDataSetData::StaticClass());
    TClassRegistry::Instance().Unregister(TListBoxStringListValuesData::StaticClass());
}
