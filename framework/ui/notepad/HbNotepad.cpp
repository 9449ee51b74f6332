/*
 * Keeps a notepad's columns, options and handlers and connects them to its data set. Columns are
 * added in code or taken from a ColumnsDef by ColumnsDefine. SetDataOptionsClass creates the data
 * options, and AttachClients gives them clients that call back for key field, sort order,
 * parameters and field setup. FieldValuesRead fetches one row by key into the columns' Value.
 * Column changes travel through TNotatnikColumns::Update to ColumnsChanged, which clears
 * FModyfikacja once no key column is left. Setters that check DefinitionFixed ignore the call
 * silently; ColumnsDefine and AssignTo write such fields directly.
 */
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/notepad/HbNotepadConverter.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include "platform/db/ADExpression.h"
#include "platform/rtl/Format.h"
#include "platform/rtti/Rtti.h"
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {
const char* const SColumnNotFound = "Nie znaleziono kolumny dla pola: %s";
const char* const SNoKeyField = "Nie znaleziono pola z kluczem w notatniku: %s";
const char* const SNoColumnsDef = "Nie przypisano wartości dla własności ColumnsDef.";
const char* const SKeyParam = "NOTEPAD_ID";

TColumnAlignment ColumnAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return caRight;
    case taCenter: return caCenter;
    default: return caLeft;
    }
}
} // namespace

// ================================================================ columns

TNotatnikColumn::~TNotatnikColumn() = default;

THbNotepad* TNotatnikColumn::Notatnik() const
{
    auto* c = dynamic_cast<TNotatnikColumns*>(Collection());
    return c ? c->Notatnik() : nullptr;
}

// A column outside any notepad counts as not fixed, so its setters work.
bool TNotatnikColumn::DefinitionFixed() const
{
    THbNotepad* n = Notatnik();
    return n && n->DefinitionFixed();
}

// Changed(false) reports this one column to its collection, whose Update passes the news on to the
// notepad.
void TNotatnikColumn::SetFieldName(const QString& v)
{
    if (DefinitionFixed() || v == FFieldName)
        return;
    FFieldName = v;
    Changed(false);
}

void TNotatnikColumn::SetFieldKind(HbNotepad::TFieldKind v)
{
    if (DefinitionFixed() || v == FFieldKind)
        return;
    // The refusal is silent and the column keeps its old kind. To move the key, first give the
    // present key column another kind.
    if (v == HbNotepad::fkFieldID)
        if (auto* c = dynamic_cast<TNotatnikColumns*>(Collection()); c && c->GetFieldID())
            return; // one key column per notepad
    FFieldKind = v;
    Changed(false);
}

TClass TNotatnikColumn::FieldGetTextDelegateClass() const
{
    return FGetTextDelegate ? FGetTextDelegate->ClassType() : nullptr;
}

QString TNotatnikColumn::FieldGetTextDelegateClassName() const
{
    TClass c = FieldGetTextDelegateClass();
    return c ? c->Name() : QString();
}

// The new delegate is created and checked before the old one is replaced, so a class that is
// rejected with EInvalidCast leaves the present delegate in place.
void TNotatnikColumn::SetFieldGetTextDelegateClass(TClass cls)
{
    if (!cls) {
        FGetTextDelegate.reset();
        return;
    }
    TObject* made = cls->InheritsFrom(THbFieldGetTextDelegate::StaticClass()) && cls->CanCreate() ? cls->Create() : nullptr;
    if (!made)
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: THbFieldGetTextDelegate").arg(cls->Name()));
    FGetTextDelegate.reset(static_cast<THbFieldGetTextDelegate*>(made));
}

void TNotatnikColumn::SetFieldGetTextDelegateClassName(const QString& name)
{
    SetFieldGetTextDelegateClass(name.trimmed().isEmpty() ? nullptr : GetClass(name));
}

// The column builds its own delegate of the same class and copies the settings into it; the one
// passed in stays with the caller.
void TNotatnikColumn::SetFieldGetTextDelegate(const THbFieldGetTextDelegate* value)
{
    if (!value) {
        FGetTextDelegate.reset();
        return;
    }
    SetFieldGetTextDelegateClass(value->ClassType());
    FGetTextDelegate->Assign(value);
}

// The event handler wins over the delegate. With neither, text stays as the caller filled it, so
// callers put the default text in first.
void TNotatnikColumn::GetText(TField* field, QString& text, bool displayText)
{
    if (OnGetText)
        OnGetText(field, text, displayText);
    else if (FGetTextDelegate)
        FGetTextDelegate->GetText(field, text, displayText);
}

void TNotatnikColumn::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TNotatnikColumn*>(dest);
    if (!d) {
        TCollectionItem::AssignTo(dest);
        return;
    }
    // Fields are written past the setters and their DefinitionFixed check, and a single Changed at
    // the end reports the whole copy. The column's current Value is not part of it.
    d->FFieldName = FFieldName;
    d->FFieldKind = FFieldKind;
    d->FTitle = FTitle;
    d->FWidth = FWidth;
    d->MinColWidth = MinColWidth;
    d->AutoFitColWidth = AutoFitColWidth;
    d->Alignment = Alignment;
    d->FVisible = FVisible;
    d->ReadOnly = ReadOnly;
    d->Required = Required;
    d->TitleButton = TitleButton;
    d->SortOrder = SortOrder;
    d->SortIndex = SortIndex;
    d->BoolValue = BoolValue;
    d->BoolValueRaw = BoolValueRaw;
    d->DefaultValue = DefaultValue;
    d->DisplayMask = DisplayMask;
    d->EditMask = EditMask;
    d->CustomConstraint = CustomConstraint;
    d->ConstraintErrorMessage = ConstraintErrorMessage;
    d->OnGetText = OnGetText;
    d->OnSetText = OnSetText;
    d->SetFieldGetTextDelegate(FGetTextDelegate.get());
    d->Changed(false);
}

TNotatnikColumns::TNotatnikColumns(THbNotepad* notatnik)
    : TOwnedCollection(notatnik, TNotatnikColumn::StaticClass()), FNotatnik(notatnik)
{
}

void TNotatnikColumns::SetItems(int index, const TNotatnikColumn* value)
{
    if (FNotatnik && FNotatnik->DefinitionFixed())
        return;
    Items(index)->Assign(value);
}

int TNotatnikColumns::DataItemsCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldKind() == HbNotepad::fkData)
            ++n;
    return n;
}

// The index counts data columns only, since it is lowered just when the kind matches. With kinds
// key, data, other, data, index 1 passes over the first data column and returns the fourth column.
TNotatnikColumn* TNotatnikColumns::DataItems(int index) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldKind() == HbNotepad::fkData && index-- == 0)
            return Items(i);
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TNotatnikColumns::SetDataItems(int index, const TNotatnikColumn* value)
{
    if (FNotatnik && FNotatnik->DefinitionFixed())
        return;
    DataItems(index)->Assign(value);
}

TNotatnikColumn* TNotatnikColumns::Add(const QString& fieldName, const QString& title, uint16_t width)
{
    TNotatnikColumn* c = Add();
    c->SetFieldName(fieldName);
    c->SetTitle(title);
    c->SetWidth(width);
    return c;
}

// The new column goes to the end of the collection. When a key column already exists, SetFieldKind
// ignores fkFieldID and the new column keeps the kind it was created with.
TNotatnikColumn* TNotatnikColumns::Insert(const QString& fieldName, HbNotepad::TFieldKind fieldKind,
                                          TSortOrder sortOrder, const QString& title, const QString& editMask,
                                          const QString& displayMask, const QString& constraint,
                                          const QString& constraintMessage, uint16_t width,
                                          TColumnAlignment alignment, bool readOnly, bool titleButton, bool visible)
{
    TNotatnikColumn* c = Add();
    c->SetFieldName(fieldName);
    c->SetFieldKind(fieldKind);
    c->SortOrder = sortOrder;
    c->SetTitle(title);
    c->EditMask = editMask;
    c->DisplayMask = displayMask;
    c->CustomConstraint = constraint;
    c->ConstraintErrorMessage = constraintMessage;
    c->SetWidth(width);
    c->Alignment = alignment;
    c->ReadOnly = readOnly;
    c->TitleButton = titleButton;
    c->SetVisible(visible);
    return c;
}

// Searches from the end without regard to case, so among columns with the same field name the one
// added last is found.
TNotatnikColumn* TNotatnikColumns::FindColumn(const QString& fieldName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TNotatnikColumn* TNotatnikColumns::ColumnByFieldName(const QString& fieldName) const
{
    TNotatnikColumn* c = FindColumn(fieldName);
    if (!c)
        throw EItemNotFound(QString::fromUtf8(SColumnNotFound), {fieldName});
    return c;
}

TNotatnikColumn* TNotatnikColumns::FindOrAddColumn(const QString& fieldName)
{
    if (TNotatnikColumn* c = FindColumn(fieldName))
        return c;
    TNotatnikColumn* c = Add();
    c->SetFieldName(fieldName);
    return c;
}

TNotatnikColumn* TNotatnikColumns::GetFieldID() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldKind() == HbNotepad::fkFieldID)
            return Items(i);
    return nullptr;
}

// Several key names are joined as "ID;KOD"; without a key column the result is empty.
QString TNotatnikColumns::GetIdFieldNames() const
{
    QStringList names;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldKind() == HbNotepad::fkFieldID)
            names << Items(i)->FieldName();
    return names.join(QLatin1Char(';'));
}

// A visible column of width 0 counts as 64: visible widths 0 and 100 with a hidden 80 give 164.
int TNotatnikColumns::ColumnsWidth() const
{
    int sum = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible())
            sum += Items(i)->Width() == 0 ? 64 : Items(i)->Width();
    return sum;
}

void TNotatnikColumns::ReadFieldValues(TDataSet* dataSet)
{
    // Without a current row the old values stay as they are; a caller that must not see them calls
    // ValuesClear first, as FieldValuesRead does.
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    for (int i = Count() - 1; i >= 0; --i) {
        TNotatnikColumn* c = Items(i);
        // Columns of kind fkOther or without a field name keep their Value, as it does not come
        // from the data set.
        if (c->FieldKind() == HbNotepad::fkOther || c->FieldName().isEmpty())
            continue;
        TField* f = dataSet->FindField(c->FieldName());
        if (!f) {
            // The data set lacks this field, so a value from an earlier row must not survive.
            c->ValueClear();
            continue;
        }
        // Columns with their own text conversion store the displayed text instead of the raw field
        // value. The default text goes in first because the conversion may leave it unchanged.
        if (c->GetTextSupported()) {
            QString text = f->DefaultText(true);
            c->GetText(f, text, true);
            c->Value = Variant(text);
        } else {
            c->Value = f->Value();
        }
    }
}

void TNotatnikColumns::ValuesClear()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ValueClear();
}

// Runs for changes to a single column as well as to the whole collection, and lets the notepad
// check again whether it still has a key column.
void TNotatnikColumns::Update(TCollectionItem* item)
{
    TOwnedCollection::Update(item);
    if (FNotatnik)
        FNotatnik->ColumnsChanged();
}

// ================================================================ details and filters

THbNotepadDetails::~THbNotepadDetails() = default;

void THbNotepadDetails::SetDetailPresenterClass(TClass cls)
{
    // The presenter is built and given its owner before the old one is released, so an exception
    // for an unsuitable class changes nothing.
    std::unique_ptr<THbNotepadDetailsPresenter> made;
    if (cls) {
        if (!cls->InheritsFrom(THbNotepadDetailsPresenter::StaticClass()) || !cls->CanCreate())
            throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: THbNotepadDetailsPresenter").arg(cls->Name()));
        made.reset(static_cast<THbNotepadDetailsPresenter*>(cls->Create()));
        made->SetOwner(this);
    }
    FDetailPresenter = std::move(made);
    FDetailPresenterClass = cls;
}

QString THbNotepadDetails::DetailPresenterClassName() const
{
    return FDetailPresenterClass ? FDetailPresenterClass->Name() : QString();
}

void THbNotepadDetails::SetDetailPresenterClassName(const QString& name)
{
    SetDetailPresenterClass(name.trimmed().isEmpty() ? nullptr : GetClass(name));
}

// Takes ownership of the presenter: it is freed together with the details or when another one
// replaces it.
void THbNotepadDetails::SetDetailPresenterRef(THbNotepadDetailsPresenter* value)
{
    FDetailPresenter.reset(value);
    FDetailPresenterClass = value ? value->ClassType() : nullptr;
    if (value)
        value->SetOwner(this);
}

void THbNotepadDetails::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbNotepadDetails*>(dest);
    if (!d) {
        THbOwnedPersistent::AssignTo(dest);
        return;
    }
    // The class comes first, as it creates the presenter that then receives the settings; the two
    // objects never share one presenter.
    d->SetDetailPresenterClass(FDetailPresenterClass);
    if (FDetailPresenter && d->FDetailPresenter)
        d->FDetailPresenter->Assign(FDetailPresenter.get());
    d->Active = Active;
    d->Visible = Visible;
}

void TNotepadFilterServiceBase::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TNotepadFilterServiceBase*>(dest)) {
        d->Active = Active;
        d->FData = FData;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// ================================================================ support clients

THbNotepadStatesInit THbNotepadSQLSupportClient::GetInitState()
{
    // The notepad's destructor clears FNotepad while the data options may still hold a counted
    // reference to this client. That is why the methods here test it and fall back to a neutral
    // result.
    return FNotepad ? FNotepad->InitState() : sBrowse;
}

void THbNotepadSQLSupportClient::DataSetAfterClose(TDataSet* ds)
{
    if (FNotepad && FNotepad->OnQueryAfterClose)
        FNotepad->OnQueryAfterClose(FNotepad, ds);
}

void THbNotepadSQLSupportClient::DataSetAfterOpen(TDataSet* ds)
{
    if (FNotepad && FNotepad->OnQueryAfterOpen)
        FNotepad->OnQueryAfterOpen(FNotepad, ds);
}

void THbNotepadSQLSupportClient::DataSetBeforeClose(TDataSet* ds)
{
    if (FNotepad && FNotepad->OnQueryBeforeClose)
        FNotepad->OnQueryBeforeClose(FNotepad, ds);
}

void THbNotepadSQLSupportClient::DataSetBeforeOpen(TDataSet* ds)
{
    if (FNotepad && FNotepad->OnQueryBeforeOpen)
        FNotepad->OnQueryBeforeOpen(FNotepad, ds);
}

QString THbNotepadSQLSupportClient::IdFieldName()
{
    TNotatnikColumn* id = FNotepad ? FNotepad->Columns()->GetFieldID() : nullptr;
    return id ? id->FieldName() : QString();
}

// The template is filled once for each column whose kind is in the set: "t.%s" with separator ", "
// and fields ID and NAZWA gives "t.ID, t.NAZWA".
QString THbNotepadSQLSupportClient::FieldNames(const QString& fieldTemplate, const QString& separator,
                                               HbNotepad::TFieldKinds kinds)
{
    if (!FNotepad)
        return QString();
    QStringList parts;
    TNotatnikColumns* cols = FNotepad->Columns();
    for (int i = 0; i < cols->Count(); ++i)
        if (kinds.Contains(cols->Items(i)->FieldKind()))
            parts << Format(fieldTemplate, {cols->Items(i)->FieldName()});
    return parts.join(separator);
}

QString THbNotepadSQLSupportClient::OrderBy()
{
    TFNotatnik* form = FNotepad ? FNotepad->NotepadForm() : nullptr;
    // Without a form there are no sort markers, and a grid that sorts locally needs no order from
    // the server.
    if (!form || form->DBG()->SortLocal)
        return QString();
    // The marker text is split, trimmed and joined again: "NAZWA  desc,, ID " becomes "NAZWA
    // desc,ID".
    QStringList items = form->DBG()->SortMarkersString(QStringLiteral(","), QStringLiteral("desc"), QString())
                            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.simplified();
    return items.join(QLatin1Char(','));
}

void THbNotepadSQLSupportClient::ReadParams(TDataSet* ds)
{
    if (!FNotepad)
        return;
    // Both handlers run when both are assigned, the Ref one last, so it can replace values that
    // the first has set.
    if (FNotepad->SetQueryParams)
        FNotepad->SetQueryParams(FNotepad, ds);
    if (FNotepad->SetQueryParamsRef)
        FNotepad->SetQueryParamsRef(FNotepad, ds);
}

void THbNotepadSQLSupportClient::ReadParams(const IPtr<IHbDataSetParameterizable>& params)
{
    if (FNotepad && FNotepad->SetDataSetParams)
        FNotepad->SetDataSetParams(FNotepad, params);
}

void THbNotepadDataSetSupport::ReadParams(const IPtr<IHbDataSetParameterizable>& params)
{
    if (FNotepad && FNotepad->SetDataSetParams)
        FNotepad->SetDataSetParams(FNotepad, params);
}

void THbNotepadDataSetSupport::SetDefaultValues(TDataSet* ds)
{
    if (!FNotepad)
        return;
    // Defaults of the definition are applied before those of the columns. The column loop fills
    // only fields that are still null, so it does not override a value already there.
    if (THbDaneKryteriow* def = FNotepad->ColumnsDef())
        def->SetDataSetFieldsDefaultValues(ds);
    TNotatnikColumns* cols = FNotepad->Columns();
    for (int i = cols->Count() - 1; i >= 0; --i) {
        TNotatnikColumn* c = cols->Items(i);
        if (c->DefaultValue.IsEmpty())
            continue;
        if (TField* f = ds->FindField(c->FieldName()); f && f->IsNull())
            f->SetValue(c->DefaultValue);
    }
}

namespace {
// Every name of a field constraint stands for the value being set.
class TConstraintValueSource : public TInterfacedObject, public IADStanExpressionDataSource {
    HB_CLASS(TConstraintValueSource, TInterfacedObject)
public:
    explicit TConstraintValueSource(TField* field) : FField(field) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Every name resolves to index 0, so a constraint may call the value anything: "X > 0" and
    // "CENA > 0" check the same field.
    int GetVarIndex(const QString&) override { return 0; }
    TADDataType GetVarType(int) override { return dtUnknown; }
    TADExpressionScopeKind GetVarScope(int) override { return ckField; }
    // Read at each evaluation, which lets the expression be prepared once and still see the value
    // being set now.
    Variant GetVarData(int) override { return FField->Value(); }
    void SetVarData(int, const Variant&) override {}
    Variant GetSubAggregateValue(int) override { return Variant::Null(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return 1; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    TField* FField;
};

const char* const SConstraintFailed = "Wartość pola %s nie spełnia warunku: %s";
} // namespace

// Adds the check to the field's OnValidate handler. For the constraint "X > 0", 5 is accepted,
// while -3 raises an exception and is thereby refused.
void SetFieldConstraint(TField* field, const QString& constraint, const QString& message)
{
    // The handler found here is kept and runs before the new check; if it raises, the constraint
    // is not evaluated.
    TField::TFieldNotifyEvent previous = field->OnValidate;
    // prepared once per field; an unknown value (Null) passes as in SQL checks
    IPtr<IADStanExpressionEvaluator> check = CreateExpressionParser()->Prepare(
        IPtr<IADStanExpressionDataSource>(new TConstraintValueSource(field)), constraint, {}, {}, QString());
    field->OnValidate = [previous, check, constraint, message](TField* sender) {
        if (previous)
            previous(sender);
        if (check->EvaluateCondition() != 0)
            return;
        // A message of the column replaces the standard text, which names the field and the
        // condition.
        if (!message.isEmpty())
            throw Exception(message);
        throw Exception(QString::fromUtf8(SConstraintFailed), {Variant(sender->DisplayName()), Variant(constraint)});
    };
}

void THbNotepadDataSetSupport::SetFieldProperties(TDataSet* ds)
{
    if (!FNotepad)
        return;
    // The definition sets up the fields first, so the column settings that follow have the last
    // word.
    if (THbDaneKryteriow* def = FNotepad->ColumnsDef())
        def->SetDataSetFieldsProperties(ds, false, false);
    TNotatnikColumns* cols = FNotepad->Columns();
    for (int i = 0; i < cols->Count(); ++i) {
        TNotatnikColumn* c = cols->Items(i);
        TField* f = ds->FindField(c->FieldName());
        if (!f)
            continue;
        const TFieldType t = f->DataType();
        // Numbers take EditMask as an edit format, dates and times take it as an input mask.
        // Fields of other types get neither mask from the column.
        if (t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd || t == ftExtended || t == ftSingle) {
            f->SetDisplayFormat(c->DisplayMask);
            f->SetEditFormat(c->EditMask);
        } else if (t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp) {
            f->SetDisplayFormat(c->DisplayMask);
            f->SetEditMask(c->EditMask);
        }
        if (!c->CustomConstraint.isEmpty())
            SetFieldConstraint(f, c->CustomConstraint, c->ConstraintErrorMessage);
        // A label equal to the field name means that nobody has set one; a label chosen elsewhere
        // is kept.
        if (f->DisplayLabel() == f->FieldName() && !c->Title().isEmpty())
            f->SetDisplayLabel(c->Title());
        // A raw boolean column shows the field's own value, so a text handler set earlier, for
        // instance by the definition, is removed.
        if (c->BoolValue && c->BoolValueRaw)
            f->OnGetText = nullptr;
        else if (c->GetTextSupported())
            f->OnGetText = [c](TField* field, QString& text, bool display) {
                // The handler refers to the column by pointer, so the column has to outlive it.
                text = field->DefaultText(display);
                c->GetText(field, text, display);
            };
        if (c->OnSetText)
            f->OnSetText = c->OnSetText;
        f->SetRequired(c->Required);
    }
}

// ================================================================ grid options

void THbNotepadGridOptions::RestoreDefaults()
{
    AssignedValues = {};
    FDefineColumns = false;
    FShowRecNo = true;
    FFontTable = QFont();
    FFontTitle = QFont();
}

template <class T>
void THbNotepadGridOptions::Set(THbNotepadGridOptionsValue bit, T& field, const T& value)
{
    // Writing a value equal to the present one still counts the first time: the bit is set, and
    // from then on the object keeps this value even if the parent's changes. Only a repeated equal
    // write leaves FVersion alone.
    if (AssignedValues.Contains(bit) && field == value)
        return;
    AssignedValues.Include(bit);
    field = value;
    ++FVersion;
}

// As in the other three getters, Own decides whether this object's value answers or the question
// goes to the parent. A parent that does not own the value asks its own parent in turn.
bool THbNotepadGridOptions::DefineColumns() const
{
    return Own(ngvDefineColumns) ? FDefineColumns : FParent->DefineColumns();
}

void THbNotepadGridOptions::SetDefineColumns(bool v)
{
    Set(ngvDefineColumns, FDefineColumns, v);
}

bool THbNotepadGridOptions::ShowRecNo() const
{
    return Own(ngvShowRecNo) ? FShowRecNo : FParent->ShowRecNo();
}

void THbNotepadGridOptions::SetShowRecNo(bool v)
{
    Set(ngvShowRecNo, FShowRecNo, v);
}

QFont THbNotepadGridOptions::FontTable() const
{
    return Own(ngvFontTable) ? FFontTable : FParent->FontTable();
}

void THbNotepadGridOptions::SetFontTable(const QFont& v)
{
    Set(ngvFontTable, FFontTable, v);
}

QFont THbNotepadGridOptions::FontTitle() const
{
    return Own(ngvFontTitle) ? FFontTitle : FParent->FontTitle();
}

void THbNotepadGridOptions::SetFontTitle(const QFont& v)
{
    Set(ngvFontTitle, FFontTitle, v);
}

void THbNotepadGridOptions::Assign(const TPersistent* source)
{
    auto* o = dynamic_cast<const THbNotepadGridOptions*>(source);
    if (!o) {
        TPersistent::Assign(source);
        return;
    }
    // Only values assigned in the source are copied, read from its fields and not through its
    // parents. Values that the source merely inherits leave this object's settings untouched.
    if (o->AssignedValues.Contains(ngvDefineColumns))
        SetDefineColumns(o->FDefineColumns);
    if (o->AssignedValues.Contains(ngvShowRecNo))
        SetShowRecNo(o->FShowRecNo);
    if (o->AssignedValues.Contains(ngvFontTable))
        SetFontTable(o->FFontTable);
    if (o->AssignedValues.Contains(ngvFontTitle))
        SetFontTitle(o->FFontTitle);
}

// One shared object, created on first use. It is the parent of each notepad's grid options, so a
// value set here shows wherever a notepad has not assigned its own.
THbNotepadGridOptions& NotepadDefaultGridOptions()
{
    static THbNotepadGridOptions defaults;
    return defaults;
}

// ================================================================ notepad

THbNotepad::THbNotepad(TComponent* owner)
    : TCustomNotatnik(owner), FColumns(std::make_unique<TNotatnikColumns>(this)),
      FDetails(std::make_unique<THbNotepadDetails>()),
      FGridOptions(std::make_unique<THbNotepadGridOptions>(&NotepadDefaultGridOptions()))
{
    // These shades are worked out once from the initial highlight colours; a later assignment to
    // ColorHighBack or ColorHighFont does not recompute them.
    ColorSelectedBack = ChangeColor(ColorHighBack, 80);
    ColorSelectedFont = ChangeColor(ColorHighFont, 80);
    ColorSelFixedBack = ChangeColor(0x808080, 20);
    FDetails->SetOwner(this);
}

THbNotepad::~THbNotepad()
{
    // The form goes first, while columns, options and data it may use still exist.
    FormRelease();
    // The clients are reference counted and can outlive the notepad, so their pointer back to it
    // has to be cleared here.
    if (FSupportDataSetClient)
        FSupportDataSetClient->SetNotepad(nullptr);
    if (FSupportSQLClient)
        FSupportSQLClient->SetNotepad(nullptr);
    // Going through the setters with nullptr also cancels the free notifications, so these
    // components do not call a destroyed notepad when they are freed.
    SetColumnsDef(nullptr);
    SetFormManager(nullptr);
    SetStoreHost(nullptr);
    FFilterOptions.reset();
    FDetails.reset();
    FDataOptions.reset();
    FColumns.reset();
}

void THbNotepad::SetColumns(const TNotatnikColumns* value)
{
    if (DefinitionFixed() || !value)
        return;
    FColumns->Assign(value);
}

void THbNotepad::SetColumnsDef(THbDaneKryteriow* value)
{
    if (value == FColumnsDef)
        return;
    if (FColumnsDef)
        RemoveFreeNotification(FColumnsDef);
    FColumnsDef = value;
    if (!FColumnsDef)
        return;
    FreeNotification(FColumnsDef);
    // The columns are filled at once, except in the designer. During loading this waits for
    // ColumnsDefSetOnLoading, as otherwise columns being read could be mixed with generated ones.
    if (!HasState(csDesigning) && (!Loading() || ColumnsDefSetOnLoading))
        ColumnsDefine(cdkUpdateAndAdd);
}

// Carries the definition over to the columns. cdkUpdate touches only columns that exist,
// cdkUpdateAndAdd also adds missing ones, and cdkRecreate first drops the data columns and then
// adds. Columns found by name are reused, so settings not written below survive an update.
void THbNotepad::ColumnsDefine(TColumnDefineKind kind)
{
    if (!FColumnsDef)
        throw Exception(QString::fromUtf8(SNoColumnsDef));
    // Holds back change reports until all columns are done. Each way out must call EndUpdate, or
    // the collection would stay silent for good.
    FColumns->BeginUpdate();
    try {
        if (kind == cdkRecreate) {
            // Runs backwards because Delete moves later columns down. Columns of other kinds, such
            // as the key, remain.
            for (int i = FColumns->Count() - 1; i >= 0; --i)
                if (FColumns->Items(i)->FieldKind() == HbNotepad::fkData)
                    FColumns->Delete(i);
        }
        THbDaneKrytColl* list = FColumnsDef->ListaKryteriow();
        for (int i = 0; i < list->Count(); ++i) {
            THbDaneKryterium* k = list->Items(i);
            if (!k->ExistInNotepads())
                continue;
            TNotatnikColumn* c = FColumns->FindColumn(k->NazwaPola());
            if (!c) {
                if (kind == cdkUpdate)
                    continue;
                c = FColumns->Add();
                // Fields are written directly here, because the setters would ignore the call for
                // a fixed definition.
                c->FFieldName = k->NazwaPola();
                c->FWidth = 50;
            }
            c->Alignment = ColumnAlignment(k->Alignment());
            c->BoolValue = k->TypPola() == tpBoolean;
            c->FVisible = k->ShowInNotepads();
            c->DisplayMask = k->DisplayFormat();
            c->EditMask = k->EditFormat();
            c->FTitle = k->TitleCaption();
            c->FFieldName = k->NazwaPola();
            // A definition without a width leaves the column as it is: an existing one keeps its
            // width, a new one its 50.
            if (k->DefaultWidth() > 0)
                c->FWidth = uint16_t(k->DefaultWidth());
            // A raw boolean column keeps its own text handling; the others take over both the
            // handler and a copy of the delegate, or lose theirs if the definition has none.
            if (!(c->BoolValue && c->BoolValueRaw)) {
                c->OnGetText = k->OnGetText;
                c->SetFieldGetTextDelegate(k->FieldGetTextDelegate());
            }
        }
    } catch (...) {
        FColumns->EndUpdate();
        throw;
    }
    FColumns->EndUpdate();
}

void THbNotepad::SetWindowTitle(const QString& v)
{
    if (!DefinitionFixed())
        FWindowTitle = v;
}

void THbNotepad::SetFormManager(TFormManager* value)
{
    if (value == FFormManager)
        return;
    // The old manager's notification is cancelled and the new one's requested, so Notification can
    // clear the pointer when the manager is freed.
    if (FFormManager)
        RemoveFreeNotification(FFormManager);
    FFormManager = value;
    if (FFormManager)
        FreeNotification(FFormManager);
}

void THbNotepad::SetStoreHost(THbCustomStoreHost* value)
{
    if (value == FStoreHost)
        return;
    if (FStoreHost)
        RemoveFreeNotification(FStoreHost);
    FStoreHost = value;
    if (FStoreHost)
        FreeNotification(FStoreHost);
}

void THbNotepad::SetModyfikacja(bool v)
{
    // Needs a key column. While loading, true is accepted without one, since the columns may be
    // read later.
    FModyfikacja = v && (Loading() || FColumns->GetFieldID());
}

void THbNotepad::ColumnsChanged()
{
    // Skipped while loading, when a missing key column may only mean that it has not been read
    // yet. Adding a key column later does not switch the flag on again.
    if (FModyfikacja && !Loading() && !FColumns->GetFieldID())
        FModyfikacja = false;
}

// Asks the data options which kinds of support they offer and gives them the matching client. The
// clients are created on first need and reused when the options object is replaced, so this has to
// run after each replacement.
void THbNotepad::AttachClients()
{
    IPtr<IHbNotepadDataSetSupport> dataSetSupport;
    if (Supports<IHbNotepadDataSetSupport>(static_cast<TObject*>(FDataOptions.get()), &dataSetSupport)) {
        if (!FSupportDataSetClient)
            FSupportDataSetClient = IPtr<THbNotepadDataSetSupport>(new THbNotepadDataSetSupport(this));
        dataSetSupport->SetClient(IPtr<IHbNotepadDataSetSupportClient>(FSupportDataSetClient.get()));
    }
    IPtr<IHbNotepadSQLSupport> sqlSupport;
    if (Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(FDataOptions.get()), &sqlSupport)) {
        if (!FSupportSQLClient)
            FSupportSQLClient = IPtr<THbNotepadSQLSupportClient>(new THbNotepadSQLSupportClient(this));
        sqlSupport->SetClient(IPtr<IHbNotepadSQLSupportClient>(FSupportSQLClient.get()));
    }
}

void THbNotepad::SetDataOptionsClass(THbCustomNotepadDataOptionsClass cls)
{
    // Nothing to do when the class is the same and its object exists, or when both are absent. The
    // same class without an object still goes on to create one.
    if (cls == FDataOptionsClass && (FDataOptions || !cls))
        return;
    std::unique_ptr<THbCustomNotepadDataOptions> made;
    if (cls) {
        // The new options take over what they can from the old ones, which therefore must live
        // until the copy is done. If creation fails, the old options stay in use.
        made.reset(THbCustomNotepadDataOptions::Create(cls, this));
        if (FDataOptions) {
            try {
                made->Assign(FDataOptions.get());
            } catch (const EConvertError&) {
                // options of unrelated classes share nothing
            }
        }
    }
    FDataOptions = std::move(made);
    FDataOptionsClass = cls;
    AttachClients();
}

QString THbNotepad::DataOptionsClassName() const
{
    return FDataOptionsClass ? FDataOptionsClass->Name() : QString();
}

void THbNotepad::SetDataOptionsClassName(const QString& name)
{
    SetDataOptionsClass(name.trimmed().isEmpty() ? nullptr : GetClass(name));
}

void THbNotepad::SetDataOptions(const THbCustomNotepadDataOptions* value)
{
    if (!value || value == FDataOptions.get())
        return;
    // Assign needs a target of the same class, so the options are recreated first when the classes
    // differ. The values carried over from the old options are then overwritten by those of value.
    if (!FDataOptions || FDataOptions->ClassType() != value->ClassType())
        SetDataOptionsClass(value->ClassType());
    FDataOptions->Assign(value);
}

IPtr<IHbNotepadData> THbNotepad::DataIntf()
{
    return FDataOptions ? FDataOptions->DataIntf() : nullptr;
}

TDataSet* THbNotepad::GetDataSet()
{
    IPtr<IHbNotepadData> d = DataIntf();
    return d ? d->GetDataSet() : nullptr;
}

void THbNotepad::SetFilterOptionsClass(TNotepadFilterServiceClass cls)
{
    // Works like SetDataOptionsClass in checking before replacing, but takes no settings over from
    // the old filter options.
    std::unique_ptr<TNotepadFilterServiceBase> made;
    if (cls) {
        if (!cls->InheritsFrom(TNotepadFilterServiceBase::StaticClass()) || !cls->CanCreate())
            throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: TNotepadFilterServiceBase").arg(cls->Name()));
        made.reset(static_cast<TNotepadFilterServiceBase*>(cls->Create()));
    }
    FFilterOptions = std::move(made);
    FFilterOptionsClass = cls;
}

QString THbNotepad::FilterOptionsClassName() const
{
    return FFilterOptionsClass ? FFilterOptionsClass->Name() : QString();
}

void THbNotepad::SetFilterOptionsClassName(const QString& name)
{
    SetFilterOptionsClass(name.trimmed().isEmpty() ? nullptr : GetClass(name));
}

// Takes ownership of value and frees the previous filter options; nullptr leaves the notepad
// without any.
void THbNotepad::SetFilterOptionsDef(TNotepadFilterServiceBase* value)
{
    FFilterOptions.reset(value);
    FFilterOptionsClass = value ? value->ClassType() : nullptr;
}

// Loads the row with the given key into the columns and tells whether it exists. A closed data set
// with SQL support is opened for that row alone; otherwise the row is located in the data set,
// which is opened for the purpose if need be. Without a key column it raises, without a data set
// it returns false.
bool THbNotepad::FieldValuesRead(const Variant& keyValue, const std::function<void(TDataSet*)>& action)
{
    // Cleared first, so a key that is not found leaves empty values and not those of the row read
    // before.
    FColumns->ValuesClear();
    TNotatnikColumn* id = FColumns->GetFieldID();
    if (!id)
        throw Exception(QString::fromUtf8(SNoKeyField), {Name()});
    IPtr<IHbNotepadData> data = DataIntf();
    TDataSet* ds = data ? data->GetDataSet() : nullptr;
    if (!ds)
        return false;
    IPtr<IHbNotepadSQLSupport> sql;
    if (!ds->Active() && Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(FDataOptions.get()), &sql)) {
        bool found = false;
        // With alias "n." and key field ID the condition reads "n.ID = :NOTEPAD_ID"; the alias has
        // to bring its own dot. The condition is set before SQLPrepare, and the parameter gets its
        // value between preparing and opening.
        try {
            // the key travels as a bound parameter
            sql->SQLWhereLocalSet(Format(QStringLiteral("%s%s = :%s"),
                                         {sql->SQLFieldAlias(), id->FieldName(), QString::fromLatin1(SKeyParam)}),
                                  QString());
            sql->SQLPrepare();
            sql->SQLParamSetValue(QString::fromLatin1(SKeyParam), keyValue);
            data->Open();
            found = !ds->IsEmpty();
            FColumns->ReadFieldValues(ds);
            if (action)
                action(ds);
        } catch (...) {
            // Both this path and the normal one close the data set and remove the local condition;
            // if it stayed, the next opening would still be limited to this one key.
            ds->Close();
            sql->SQLLocalClear();
            throw;
        }
        ds->Close();
        sql->SQLLocalClear();
        return found;
    }
    // Remembers the state found: a data set opened here is closed again, even after an exception,
    // while one already open stays open on the located row.
    const bool wasClosed = !ds->Active();
    if (wasClosed)
        ds->Open();
    bool found = false;
    try {
        // the typed key value is located: no filter text is built from it
        found = ds->Locate(id->FieldName(), keyValue);
        if (found)
            FColumns->ReadFieldValues(ds);
    } catch (...) {
        if (wasClosed)
            ds->Close();
        throw;
    }
    if (wasClosed)
        ds->Close();
    return found;
}

// Returns what the last ReadFieldValues stored, without touching the data set. An unknown field
// name raises EItemNotFound.
Variant THbNotepad::ColumnValue(const QString& fieldName) const
{
    return FColumns->ColumnByFieldName(fieldName)->Value;
}

// Copies the current row of the open data set into the fields of dest with the same name; fields
// without a counterpart are passed over.
void THbNotepad::GetSelectedData(TDataSet* dest)
{
    TDataSet* src = GetDataSet();
    if (!src || !dest || !src->Active())
        return;
    for (TField* f : src->FieldList())
        if (TField* d = dest->FindField(f->FieldName()))
            d->SetValue(f->Value());
}

void THbNotepad::GetFieldNamesList(QStringList& list) const
{
    for (int i = 0; i < FColumns->Count(); ++i)
        if (!FColumns->Items(i)->FieldName().isEmpty())
            list << FColumns->Items(i)->FieldName();
}

void THbNotepad::ComputeShowSize(TComputeSizeKind kind, int widthRatio, int heightRatio)
{
    (void)kind;
    // The base size is that of the first main window found, else of the primary screen. Both stay
    // 0 without a GUI application, and ComputeShowSizeFor then leaves the present size alone.
    int w = 0, h = 0;
    QWidget* main = nullptr;
    // Widgets exist only under a QApplication, so its type is checked before asking for the
    // top-level ones.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(top)) {
                main = top;
                break;
            }
    if (main) {
        w = main->width();
        h = main->height();
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            w = s->geometry().width();
            h = s->geometry().height();
        }
    }
    ComputeShowSizeFor(w, h, widthRatio, heightRatio);
}

void THbNotepad::ComputeShowSizeFor(int mainWidth, int mainHeight, int widthRatio, int heightRatio)
{
    // The window is never narrower than its visible columns plus 50. For a main width of 1000 and
    // ratio 80 the share is 800; columns of 900 raise it to 950. The 64-bit product avoids
    // overflow before the division.
    if (mainWidth > 0)
        ShowWidth = std::max(int(int64_t(mainWidth) * widthRatio / 100), FColumns->ColumnsWidth() + 50);
    // A height ratio of 0 or less means the width ratio applies to both: height 800 with ratios 80
    // and 0 gives 640.
    if (mainHeight > 0)
        ShowHeight = int(int64_t(mainHeight) * (heightRatio > 0 ? heightRatio : widthRatio) / 100);
}

void THbNotepad::Notification(TComponent* component, TOperation operation)
{
    TCustomNotatnik::Notification(component, operation);
    // A referenced component is being freed; the pointers are cleared directly, as its
    // notification needs no cancelling any more.
    if (operation == opRemove) {
        if (component == FColumnsDef)
            FColumnsDef = nullptr;
        if (component == FFormManager)
            FFormManager = nullptr;
        if (component == FStoreHost)
            FStoreHost = nullptr;
    }
    // The data options get each notification too, so they can let go of components they refer to.
    if (FDataOptions)
        FDataOptions->Notification(component, operation);
}

void THbNotepad::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbNotepad*>(dest);
    if (!d) {
        TCustomNotatnik::AssignTo(dest);
        return;
    }
    d->ColorHighBack = ColorHighBack;
    d->ColorHighFont = ColorHighFont;
    d->ColorNormalBack = ColorNormalBack;
    d->ColorNormalFont = ColorNormalFont;
    d->ColorSelectedBack = ColorSelectedBack;
    d->ColorSelectedFont = ColorSelectedFont;
    d->ColorSelFixedBack = ColorSelFixedBack;
    d->ColorUseDefaultStyle = ColorUseDefaultStyle;
    d->FDefaultData = false; // the copy takes the whole definition
    d->FColumns->Assign(FColumns.get());
    d->FDefaultData = FDefaultData;
    // Copied before the definition, because SetColumnsDef reads this flag when the target is still
    // loading.
    d->ColumnsDefSetOnLoading = ColumnsDefSetOnLoading;
    d->SetColumnsDef(FColumnsDef);
    if (FDataOptions)
        d->SetDataOptions(FDataOptions.get());
    d->DesignPos = DesignPos;
    d->DesignSize = DesignSize;
    // Recreates the filter options in the target and then copies the settings, so each notepad
    // owns its own object.
    d->SetFilterOptionsClass(FFilterOptionsClass);
    if (FFilterOptions && d->FFilterOptions)
        d->FFilterOptions->Assign(FFilterOptions.get());
    d->FFormIdString = FFormIdString;
    d->SetFormManager(FFormManager);
    d->HelpContext = HelpContext;
    d->ModalIcon = ModalIcon;
    // Copied after the columns: while these are replaced, ColumnsChanged may switch the target's
    // flag off for want of a key column.
    d->FModyfikacja = FModyfikacja;
    d->FDetails->Assign(FDetails.get());
    d->FGridOptions->Assign(FGridOptions.get());
    d->ShowHeight = ShowHeight;
    d->ShowLeft = ShowLeft;
    d->ShowTop = ShowTop;
    d->ShowWidth = ShowWidth;
    d->SetStoreHost(FStoreHost);
    d->FStoreSection = FStoreSection;
    d->FWindowTitle = FWindowTitle;
}

// Presenters and filter options each get a class list under their own id; UnregisterHbNotepadTypes
// removes both lists again.
void RegisterHbNotepadTypes()
{
    RegisterClass(THbNotepad::StaticClass());
    RegisterHbNotepadConverterTypes();
    RegisterClassList(QString::fromLatin1(HB_NOTEPAD_PRESENTER_DETAILS_ID));
    RegisterClassList(QString::fromLatin1(HB_NOTEPAD_FILTER_OPTIONS_ID));
}

void UnregisterHbNotepadTypes()
{
    UnregisterHbNotepadConverterTypes();
    UnregisterClassList(QString::fromLatin1(HB_NOTEPAD_PRESENTER_DETAILS_ID));
    UnregisterClassList(QString::fromLatin1(HB_NOTEPAD_FILTER_OPTIONS_ID));
}
