/*
 * Describes database fields as criteria: a collection holds one entry per field with its type,
 * caption, formats and flags, and a component owns the collection. A component can name another as
 * its master; Prepare then brings the master up to date, copies its criteria in as foreign entries
 * under aliased field names, and runs the registered preparators last. The finished criteria are
 * pushed onto the fields of a dataset, including text events that go back to the criterion while
 * it lives. Many setters act differently while the owner is loading, because properties then
 * arrive one at a time and Loaded does the preparing at the end. The last function registers the
 * enums and properties with the type system.
 */
#include "framework/data/HbDaneKryt.h"
#include "framework/HbExcept.h"
#include "framework/HbStrUtils.h"
#include <QLocale>

namespace {

// The position of a text is the ordinal of its enum value, so the order has to follow THbTypPola,
// with tpGraphic last: TypPolaName uses that value as its upper bound.
const char* const TypPolaNames[] = {"tpString", "tpInteger",    "tpDate", "tpDateTime", "tpBoolean",
                                    "tpFloat",  "tpLongString", "tpList", "tpGraphic"};
const char* const StatisticNames[] = {"skNone", "skSum", "skAvg", "skMin", "skMax"};

// Case folding follows the default QLocale, unlike the ignore and alias lists, which compare with
// Qt::CaseInsensitive.
bool SameFieldName(const QString& a, const QString& b)
{
    QLocale l;
    return l.toUpper(a) == l.toUpper(b);
}

bool IsDateTimeType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

} // namespace

THbStatisticKindFunctions StatisticKindFunctionsFull() { return {skNone, skSum, skAvg, skMin, skMax}; }

// An ordinal outside the table comes back as its number, so an error message can still be built
// for an invalid value.
QString TypPolaName(THbTypPola typPola)
{
    int i = int(typPola);
    return i >= 0 && i <= int(tpGraphic) ? QString::fromLatin1(TypPolaNames[i]) : QString::number(i);
}

QString StatisticKindName(THbStatisticKind kind)
{
    int i = int(kind);
    return i >= 0 && i <= int(skMax) ? QString::fromLatin1(StatisticNames[i]) : QString::number(i);
}

// skNone is in none of these sets. Lists and graphics allow no statistics, and booleans can only
// be summed.
THbStatisticKindFunctions StatisticFunctionValues(THbTypPola typPola)
{
    switch (typPola) {
    case tpInteger:
    case tpFloat:
        return {skSum, skAvg, skMin, skMax};
    case tpBoolean:
        return {skSum};
    case tpList:
    case tpGraphic:
        return {};
    case tpString:
    case tpDate:
    case tpDateTime:
    case tpLongString:
        return {skMin, skMax};
    }
    // Reached when the value matches no enumerator, for instance after a cast from a bad integer;
    // TypPolaName then shows the number.
    throw Exception(QStringLiteral("Typ %s nie jest obsługiwany w funkcji %s"),
                    {TypPolaName(typPola), QStringLiteral("StatisticFunctionValues")});
}

// ---------------------------------------------------------------- preparators

void THbDaneKryteriowPrepareGroup::Prepare(THbDaneKryteriow* item)
{
    // Iterates over a copy, so a preparator that adds another one to this group while running does
    // not disturb the loop. The newcomer takes its turn on the next Prepare.
    const QList<IPtr<IHbDaneKryteriowPrepare>> items = FItems;
    for (const auto& p : items)
        p->Prepare(item);
}

// ---------------------------------------------------------------- criterion

THbDaneKryterium::THbDaneKryterium()
    : FGetText([this](TClass cls) { return static_cast<THbFieldGetTextDelegate*>(THbOwnedInterfacedPersistent::Create(cls, this)); }),
      FSetText([this](TClass cls) { return static_cast<THbFieldSetTextDelegate*>(THbOwnedInterfacedPersistent::Create(cls, this)); }),
      FSelf(std::make_shared<THbDaneKryterium*>(this))
{
}

// Field events keep a weak reference to this shared cell. Clearing it covers the case where
// someone still holds the cell while the criterion goes away.
THbDaneKryterium::~THbDaneKryterium() { *FSelf = nullptr; }

namespace {

// The criterion behind a field event, while it lives and still names the field.
THbDaneKryterium* LiveCriterion(const std::weak_ptr<THbDaneKryterium*>& self, const TField* field)
{
    // Two checks are needed: the lock fails once the cell is gone, and the pointer inside is null
    // once the destructor has run.
    const std::shared_ptr<THbDaneKryterium*> p = self.lock();
    THbDaneKryterium* c = p ? *p : nullptr;
    // Comparing the names detaches the event when the criterion has been renamed since the event
    // was handed out.
    return c && SameFieldName(c->NazwaPola(), field->FieldName()) ? c : nullptr;
}

} // namespace

// The field can outlive this criterion, so the closure captures a weak reference instead of this.
// Once the criterion is gone or renamed, the field shows its default text.
TField::TFieldGetTextEvent THbDaneKryterium::GetTextEvent() const
{
    return [self = std::weak_ptr<THbDaneKryterium*>(FSelf)](TField* sender, QString& text, bool displayText) {
        if (THbDaneKryterium* c = LiveCriterion(self, sender))
            c->FieldGetTextSupport(sender, text, displayText);
        else
            text = sender->DefaultText(displayText);
    };
}

// Same lifetime rule as GetTextEvent, but the fallback here lets the field convert and store the
// text itself.
TField::TFieldSetTextEvent THbDaneKryterium::SetTextEvent() const
{
    return [self = std::weak_ptr<THbDaneKryterium*>(FSelf)](TField* sender, const QString& text) {
        if (THbDaneKryterium* c = LiveCriterion(self, sender))
            c->FieldSetTextSupport(sender, text);
        else
            sender->SetDefaultText(text);
    };
}

// Null for a criterion that is in no THbDaneKrytColl or whose collection has no owner, so callers
// have to test the result.
THbDaneKryteriow* THbDaneKryterium::CritData() const
{
    auto* c = dynamic_cast<THbDaneKrytColl*>(Collection());
    return c ? c->Owner() : nullptr;
}

// A criterion without an owning component counts as not loading, so its setters apply their full
// checks and defaults.
bool THbDaneKryterium::OwnerLoading() const
{
    THbDaneKryteriow* o = CritData();
    return o && o->HasState(csLoading);
}

// Together with SetShowInNotepads this keeps the rule that a criterion absent from notepads is not
// shown there. Turning the flag on again does not bring back the earlier show flag.
void THbDaneKryterium::SetExistInNotepads(bool v)
{
    FExistInNotepads = v;
    if (!v)
        FShowInNotepads = false;
}

// A true value is dropped unless ExistInNotepads is already set, so that flag has to be assigned
// first, as AssignTo does.
void THbDaneKryterium::SetShowInNotepads(bool v) { FShowInNotepads = v && FExistInNotepads; }

QString THbDaneKryterium::Id() const { return GUIDToString(FIdGuid); }

void THbDaneKryterium::SetId(const QString& v) { FIdGuid = StringToGUID(v); }

namespace {

// Empty text must give an empty list, since split would return one empty line. A trailing line
// break does add an empty last line: "a\r\nb\r\n" becomes "a", "b" and "".
QStringList LinesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(u'\n');
}

} // namespace

// The order of the lines matters: FieldGetTextSupport uses the integer stored in a tpList field as
// a zero-based index into them.
void THbDaneKryterium::SetValueListText(const QString& v) { FValueList = LinesOf(v); }

// Puts the number as eight upper-case hex digits into the first GUID group: 255 gives
// {000000FF-0000-0000-0000-000000000000}. Zero and negative numbers are ignored and leave the
// present GUID alone.
void THbDaneKryterium::SetIdKryterium(int32_t v)
{
    if (v <= 0)
        return;
    QString hex = QStringLiteral("%1").arg(uint32_t(v), 8, 16, QLatin1Char('0')).toUpper();
    FIdGuid = StringToGUID(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(hex));
}

void THbDaneKryterium::SetImageList(TComponent* v)
{
    if (v == FImageList)
        return;
    FImageList = v;
    // The owning component asks for the notification, because its own Notification passes removals
    // on to the criteria, where the pointer is cleared.
    if (v && CritData())
        CritData()->FreeNotification(v);
}

// Clearing the notepad also clears FPoleZrodla, so code that sets both has to set FPoleZrodla
// second.
void THbDaneKryterium::SetNotatnik(TComponent* v)
{
    FNotatnik = v;
    if (!v)
        FPoleZrodla.clear();
    else if (CritData())
        CritData()->FreeNotification(v);
}

QString THbDaneKryterium::OrderField() const { return FOrderField.trimmed().isEmpty() ? FNazwaPola : FOrderField; }

// A value equal to the field name, ignoring case, is stored as empty, which makes OrderField
// follow FNazwaPola. With the field KOD, setting "kod" stores nothing and OrderField returns
// "KOD". The field name therefore has to be set beforehand.
void THbDaneKryterium::SetOrderField(const QString& v)
{
    FOrderField = v.compare(FNazwaPola, Qt::CaseInsensitive) == 0 ? QString() : v;
}

void THbDaneKryterium::SetStatisticFunctions(THbStatisticKindFunctions v)
{
    // The check is skipped during loading because the type may not have been read yet:
    // StatisticFunctions is registered ahead of TypPola. Otherwise skSum on a tpString criterion
    // throws, and the old set stays.
    if (!OwnerLoading()) {
        THbStatisticKindFunctions allowed = StatisticFunctionValues(FTypPola);
        // Starts at skNone on purpose or not, the effect is that a set holding skNone is refused
        // for every type, as StatisticFunctionValues does not offer it.
        for (int k = skNone; k <= skMax; ++k)
            if (v.Contains(THbStatisticKind(k)) && !allowed.Contains(THbStatisticKind(k)))
                throw Exception(QStringLiteral("Nie można udostępnić funkcji %s dla pola: %s typu: %s"),
                                {StatisticKindName(THbStatisticKind(k)), FNazwaPola, TypPolaName(FTypPola)});
    }
    FStatisticFunctions = v;
}

void THbDaneKryterium::SetTitleCaptionFirstUpper(const QString& v) { FTitleCaption = InitCapsWords(v, QStringLiteral(" ")); }

// Outside loading a change of type also resets the statistics and the settings named in the
// matching case, so set the type before alignment, formats or statistics. Settings a case does not
// name keep their values. Assigning the current type again resets nothing.
void THbDaneKryterium::SetTypPola(THbTypPola v)
{
    if (v == FTypPola)
        return;
    // During loading just the type is taken, so the defaults below cannot overwrite alignment or
    // formats that were read earlier.
    if (OwnerLoading()) {
        FTypPola = v;
        return;
    }
    // This call can throw on an invalid type, so it comes before FTypPola changes and a failure
    // leaves the criterion as it was.
    FStatisticFunctions = StatisticFunctionValues(v);
    FTypPola = v;
    switch (v) {
    case tpInteger:
    case tpFloat:
        FAlignment = taRightJustify;
        // The thousands format is a starting value for the designer; a type set at run time leaves
        // the display format alone.
        if (v == tpInteger && CritData() && CritData()->HasState(csDesigning))
            FDisplayFormat = QStringLiteral(",0");
        break;
    case tpBoolean:
        FAlignment = taCenter;
        break;
    case tpGraphic:
        FShowInCritList = false;
        FAlignment = taCenter;
        break;
    case tpList:
        FSelectOnly = true;
        break;
    case tpString:
    case tpDate:
    case tpDateTime:
    case tpLongString:
        FAlignment = taLeftJustify;
        if (v == tpDate)
            FDisplayFormat = QStringLiteral("yyyy-mm-dd");
        else if (v == tpDateTime)
            FDisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn");
        break;
    }
}

// The decision belongs to the owner's ignore list; a criterion without an owner is not ignored.
bool THbDaneKryterium::Ignorowane() const
{
    THbDaneKryteriow* o = CritData();
    return o && o->KryteriumIgnorowane(FNazwaPola);
}

// The delegate runs first and sees the incoming text. For tpList the list lookup then replaces
// whatever the delegate wrote, and OnGetText is not called; for other types OnGetText comes second
// and can override the delegate.
void THbDaneKryterium::FieldGetTextSupport(TField* sender, QString& text, bool displayText)
{
    if (FGetText.Object())
        FGetText.Object()->GetText(sender, text, displayText);
    if (FTypPola == tpList) {
        if (sender->IsNull()) {
            text.clear();
            return;
        }
        // With the lines "Nowy" and "Gotowy", value 1 shows "Gotowy", while 5 is outside the list
        // and shows "Wartość: 5".
        int v = sender->AsInteger();
        if (v >= 0 && v < FValueList.size())
            text = FValueList.at(v);
        else
            text = QStringLiteral("Wartość: %1").arg(v);
        return;
    }
    if (OnGetText) {
        // The handler may reassign OnGetText while it runs; calling a copy keeps the callable
        // alive until it returns.
        auto h = OnGetText;
        h(sender, text, displayText);
    }
}

// The delegate and the handler both run when both are set, the handler last. Nothing here writes
// the text to the field on its own, so that is up to them.
void THbDaneKryterium::FieldSetTextSupport(TField* sender, const QString& text)
{
    if (FSetText.Object())
        FSetText.Object()->SetText(sender, text);
    if (OnSetText) {
        auto h = OnSetText;
        h(sender, text);
    }
}

void THbDaneKryterium::PrepareObject(TObject* object)
{
    if (ObjectPreparator)
        ObjectPreparator->Prepare(this, object);
}

// A handler replaces the default completely: it receives value as the caller passed it and decides
// how ascending counts. Without a handler the direction has no influence on the result.
void THbDaneKryterium::PrepareOrderValue(QString& value, bool ascending)
{
    if (OnGetOrderValue)
        OnGetOrderValue(this, value, ascending);
    else
        value = OrderField();
}

// The two steps are chained, so the handler sees the value as the preparator left it. With neither
// set, the value passes through unchanged.
void THbDaneKryterium::PrepareWhereValue(QString& value)
{
    if (WhereValuePreparator)
        WhereValuePreparator->Prepare(this, value);
    if (OnGetWhereValue)
        OnGetWhereValue(this, value);
}

// The target is counted from the named field's position before the move: a field at 3 with offset
// -1 gives 2. An unknown field or a target outside the collection moves nothing, and the returned
// index tells where the criterion really is.
int THbDaneKryterium::SetIndexRelativeToField(const QString& fieldName, int offset)
{
    if (THbDaneKryteriow* o = CritData()) {
        int i;
        if (o->IndexOfByFieldName(fieldName, i)) {
            int target = i + offset;
            if (target >= 0 && target < Collection()->Count())
                SetIndex(target);
        }
    }
    return Index();
}

// Puts a prefix before the name and, where needed, the caption. With prefix "Adres", no title
// prefix, separators "." and " " and the name "Miasto", the name becomes "Adres.Miasto" and the
// caption gets "Adres " in front. A prefix that already ends with its separator does not get a
// second one.
void THbDaneKryterium::SetPrefixes(const QString& namePrefix, const QString& titlePrefix, const QString& nameSeparator,
                                   const QString& titleSeparator)
{
    QString name = namePrefix;
    QString title = titlePrefix.isEmpty() ? namePrefix : titlePrefix;
    if (!name.isEmpty() && !name.endsWith(nameSeparator))
        name += nameSeparator;
    if (!title.isEmpty() && !title.endsWith(titleSeparator))
        title += titleSeparator;
    // The caption stays unset when it is blank and both prefixes and separators agree. It is built
    // before FNazwaKryterium changes, so TitleCaption() is read while the name still lacks the
    // prefix.
    if (name != title || nameSeparator != titleSeparator || !FTitleCaption.trimmed().isEmpty())
        FTitleCaption = title + TitleCaption();
    FNazwaKryterium = name + FNazwaKryterium;
}

void THbDaneKryterium::Notification(TComponent* component, TOperation operation)
{
    if (operation != opRemove)
        return;
    // Goes through the setter so that FPoleZrodla is cleared together with the notepad.
    if (component == FNotatnik)
        SetNotatnik(nullptr);
    if (component == FImageList)
        FImageList = nullptr;
}

QString THbDaneKryterium::DisplayName() const
{
    return FNazwaKryterium.isEmpty() ? THbCollectionItem::DisplayName() : FNazwaKryterium;
}

// The order of the copies matters, because several setters touch other fields. A target of another
// class is refused before anything is copied, and null is left to the base class. ObjectPreparator
// is not copied here; CopyValues transfers it separately.
void THbDaneKryterium::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbDaneKryterium*>(dest);
    if (!d) {
        if (dest)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        THbCollectionItem::AssignTo(dest);
        return;
    }
    // Comes first because it can reset alignment, display format, select and list flags and
    // statistics, which the lines below then replace with the source's values.
    d->SetTypPola(FTypPola);
    d->FAlignment = FAlignment;
    d->FCanSelect = FCanSelect;
    d->FDataExportKind = FDataExportKind;
    d->FDisplayFormat = FDisplayFormat;
    d->FDefaultValue = FDefaultValue;
    d->FDefaultWidth = FDefaultWidth;
    d->FDescription = FDescription;
    d->FEditFormat = FEditFormat;
    d->SetExistInNotepads(FExistInNotepads);
    d->FForeign = FForeign;
    d->FIdGuid = FIdGuid;
    d->SetImageList(FImageList);
    d->FMaska = FMaska;
    d->FNazwaKlucza = FNazwaKlucza;
    d->FNazwaKryterium = FNazwaKryterium;
    d->FNazwaPola = FNazwaPola;
    d->FNazwaTabeliSkoj = FNazwaTabeliSkoj;
    d->FNazwaNrZapisu = FNazwaNrZapisu;
    d->SetNotatnik(FNotatnik);
    d->OnGetOrderValue = OnGetOrderValue;
    d->OnGetText = OnGetText;
    d->OnSetText = OnSetText;
    d->OnGetWhereValue = OnGetWhereValue;
    // FNazwaPola is already copied at this point, so an order field equal to it is stored as empty
    // again and the target keeps following its own field name.
    d->SetOrderField(OrderField());
    // Has to follow SetNotatnik, which clears this field when the notepad is null.
    d->FPoleZrodla = FPoleZrodla;
    d->FRequired = FRequired;
    d->FSelectOnly = FSelectOnly;
    d->FShowDefault = FShowDefault;
    d->FShowInCritList = FShowInCritList;
    d->FShowInDetails = FShowInDetails;
    d->SetShowInNotepads(FShowInNotepads);
    // If the check in the next call throws, the target is left with an empty set instead of its
    // earlier one.
    d->FStatisticFunctions = {};
    d->SetStatisticFunctions(FStatisticFunctions);
    d->FTitleAlignment = FTitleAlignment;
    d->FTitleCaption = TitleCaption();
    d->FTitleOrientation = FTitleOrientation;
    // A source without a value list leaves the target's list as it is.
    if (HasValueList())
        d->FValueList = FValueList;
    d->FWhereField = FWhereField;
    d->FGetText.SetObject(FGetText.Object());
    d->FSetText.SetObject(FSetText.Object());
    d->WhereValuePreparator = WhereValuePreparator;
}

// ---------------------------------------------------------------- collection

THbDaneKrytColl::THbDaneKrytColl(TClass itemClass, THbDaneKryteriow* owner) : TCollection(itemClass), FOwner(owner) {}

TPersistent* THbDaneKrytColl::GetOwner() const { return FOwner; }

THbDaneKryterium* THbDaneKrytColl::Add(const QString& fieldName, const QString& name, const QString& guid,
                                       THbTypPola typPola)
{
    THbDaneKryterium* c = Add();
    try {
        c->SetNazwaPola(fieldName);
        c->SetNazwaKryterium(name);
        c->SetId(guid);
        c->SetTypPola(typPola);
    } catch (...) {
        // The new criterion is already in the collection when a setter throws, so it is removed
        // again before the error goes on to the caller.
        delete c;
        throw;
    }
    return c;
}

void THbDaneKrytColl::DeleteForeign()
{
    // Runs backwards because Delete shifts the later items down by one.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Foreign())
            Delete(i);
}

// Rebuilds the foreign part of the list from scratch, so repeated calls do not pile up copies.
// With own [X] and master [A, B], mckBefore gives [A, X] and then [A, B, X], while mckAfter gives
// [X, A, B]. A null source just removes the foreign criteria.
void THbDaneKrytColl::CopyValues(const THbDaneKrytColl* from, THbMasterCopyKind kind)
{
    DeleteForeign();
    if (!from)
        return;
    for (int i = 0; i < from->Count(); ++i) {
        THbDaneKryterium* src = from->Items(i);
        // An own criterion with the same GUID takes the place of the master's. Copies made earlier
        // in this loop are found too, so a GUID repeated in the master comes in once.
        if (FindById(src->IdGuid()))
            continue;
        THbDaneKryterium* c = Add();
        try {
            c->Assign(src);
            c->ObjectPreparator = src->ObjectPreparator;
            if (kind == mckBefore && i < Count())
                c->SetIndex(i);
            // Has to come after Assign, which copies the source's own foreign flag.
            c->SetForeign(true);
            // Renames the copy, not the source; the master's criterion keeps its field name.
            if (FOwner)
                c->SetNazwaPola(FOwner->KryteriaAliasPola(src->NazwaPola()));
        } catch (...) {
            delete c;
            throw;
        }
    }
}

// Foreign criteria are left out of storage because Prepare copies them from the master again.
bool THbDaneKrytColl::IsItemStored(const TCollectionItem* item) const
{
    auto* c = dynamic_cast<const THbDaneKryterium*>(item);
    return !c || !c->Foreign();
}

// Searches from the end, so the last criterion wins when a field name repeats. Copies placed by
// mckAfter therefore win over own criteria, and with mckBefore the own ones win.
THbDaneKryterium* THbDaneKrytColl::FindByFieldName(const QString& name) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameFieldName(Items(i)->NazwaPola(), name))
            return Items(i);
    return nullptr;
}

THbDaneKryterium* THbDaneKrytColl::FindById(const TGUID& id) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->IdGuid() == id)
            return Items(i);
    return nullptr;
}

// Matches the name exactly, including case, unlike the search by field name.
THbDaneKryterium* THbDaneKrytColl::FindByKrytName(const QString& name) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->NazwaKryterium() == name)
            return Items(i);
    return nullptr;
}

void THbDaneKrytColl::ShowDefaultClear()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetShowDefault(false);
}

// A field name without a criterion is passed over silently.
void THbDaneKrytColl::ShowDefaultSetByFieldName(const QString& fieldName, bool value)
{
    if (THbDaneKryterium* c = FindByFieldName(fieldName))
        c->SetShowDefault(value);
}

void THbDaneKrytColl::ShowDefaultSetByFieldNames(const QStringList& fieldNames, bool value)
{
    for (const QString& n : fieldNames)
        ShowDefaultSetByFieldName(n, value);
}

// Throws at the first problem: a blank name, a blank field name, or a GUID used twice in this list
// or in a master further up. An own criterion that shares a GUID with the master's is reported
// here, although CopyValues merely skips the master's one.
void THbDaneKrytColl::TestCrits() const
{
    for (int i = 0; i < Count(); ++i) {
        THbDaneKryterium* c = Items(i);
        // The message gives the position in the list, since there is no name to show.
        if (c->NazwaKryterium().trimmed().isEmpty())
            throw HbException(QStringLiteral("Brak nazwy kryteriów dla pola: %d"), {i});
        if (c->NazwaPola().trimmed().isEmpty())
            throw HbException(QStringLiteral("Brak nazwy pola dla kryterium: %s"), {c->NazwaKryterium()});
        auto duplicate = [c](const THbDaneKrytColl* coll) -> int {
            for (int k = coll->Count() - 1; k >= 0; --k)
                if (coll->Items(k) != c && coll->Items(k)->IdGuid() == c->IdGuid())
                    return k;
            return -1;
        };
        const THbDaneKrytColl* coll = this;
        // Limits the walk to 64 lists, so it ends even if the chain of masters were to loop.
        int depth = 0;
        // a foreign criterion shares its identifier with its source in the master
        while (coll && depth++ < 64 && (coll == this || !c->Foreign())) {
            int k = duplicate(coll);
            if (k >= 0) {
                QString owner = coll->FOwner ? coll->FOwner->Name() : coll->ClassName();
                throw HbException(QStringLiteral("Dla kryterium: %s występuje duplikat identyfikatora w komponencie: %s, pozycja %d"),
                                  {c->NazwaKryterium(), owner, k});
            }
            coll = coll->FOwner && coll->FOwner->MasterData() ? coll->FOwner->MasterData()->ListaKryteriow() : nullptr;
        }
    }
}

// ---------------------------------------------------------------- component

THbDaneKryteriow::THbDaneKryteriow(TComponent* owner)
    : TComponent(owner), FListaKryteriow(new THbDaneKrytColl(THbDaneKryterium::StaticClass(), this))
{
}

THbDaneKryteriow::~THbDaneKryteriow()
{
    // The list is deleted after these calls because SetMasterData can still run Prepare, which
    // works on it.
    SetMasterData(nullptr);
    SetKryteria(nullptr);
    delete FListaKryteriow;
    FListaKryteriow = nullptr;
}

void THbDaneKryteriow::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Assigned directly instead of through SetMasterData, so no Prepare starts while the master is
    // being removed. The copied criteria stay until the list is next rebuilt or its foreign part
    // deleted.
    if (component == FMasterData)
        FMasterData = nullptr;
    if (component == FKryteria)
        FKryteria = nullptr;
    if (FListaKryteriow)
        CollectionNotification(FListaKryteriow, component, operation);
}

void THbDaneKryteriow::SetKryteria(TComponent* v)
{
    if (v == FKryteria)
        return;
    if (FKryteria)
        RemoveFreeNotification(FKryteria);
    FKryteria = v;
    if (v)
        FreeNotification(v);
}

// Replaces the master and, if this component is prepared and neither loading nor being destroyed,
// rebuilds the copied criteria at once.
void THbDaneKryteriow::SetMasterData(THbDaneKryteriow* v)
{
    if (v == FMasterData)
        return;
    // Walks up from the new master and refuses a chain that leads back here, including the
    // component itself. Prepare and KryteriaAliasPola follow the chain recursively and would not
    // end on a cycle. The check comes before any change, so a refusal keeps the old master.
    for (THbDaneKryteriow* m = v; m; m = m->FMasterData)
        if (m == this)
            throw Exception(QStringLiteral("Cykliczne odwołanie do komponentu nadrzędnego: %s"), {Name()});
    if (FMasterData)
        RemoveFreeNotification(FMasterData);
    FMasterData = v;
    if (v)
        FreeNotification(v);
    if (FPrepared && !HasState(csLoading) && !HasState(csDestroying))
        Prepare();
}

// One "field=alias" pair per line. Copies already in the list keep their names until the next
// Prepare.
void THbDaneKryteriow::SetKryteriaAliasyPolText(const QString& v) { FKryteriaAliasyPol = LinesOf(v); }

void THbDaneKryteriow::SetKryteriaIgnorowaneText(const QString& v) { FKryteriaIgnorowane = LinesOf(v); }

// Returns the unresolved name while there is no master, so a reference that could not be found yet
// is not lost. A master with a different, named owner is written as "Owner.Name", the two-part
// form FindCriteriaByName accepts.
QString THbDaneKryteriow::MasterDataName() const
{
    if (!FMasterData)
        return FMasterDataPending;
    TComponent* mo = FMasterData->Owner();
    if (mo && mo != Owner() && !mo->Name().isEmpty())
        return mo->Name() + u'.' + FMasterData->Name();
    return FMasterData->Name();
}

namespace {

// A single name is looked up in the owner and then outwards through its owners, and the nearest
// match other than self wins. A two-part name starts from the outermost owner instead. More than
// two parts, or no owner, gives null.
THbDaneKryteriow* FindCriteriaByName(const TComponent* self, const QString& name)
{
    const QStringList path = name.split(u'.');
    if (path.size() > 2)
        return nullptr;
    TComponent* owner = self->Owner();
    if (path.size() == 1) {
        for (TComponent* o = owner; o; o = o->Owner())
            if (auto* c = dynamic_cast<THbDaneKryteriow*>(o->FindComponent(name)); c && c != self)
                return c;
        return nullptr;
    }
    TComponent* root = owner;
    while (root && root->Owner())
        root = root->Owner();
    if (!root)
        return nullptr;
    // The first part may name the outermost owner itself or a component found in it.
    TComponent* holder = root->Name().compare(path[0], Qt::CaseInsensitive) == 0 ? root : root->FindComponent(path[0]);
    auto* c = holder ? dynamic_cast<THbDaneKryteriow*>(holder->FindComponent(path[1])) : nullptr;
    return c != self ? c : nullptr;
}

} // namespace

// An empty name removes the master. A name that cannot be found is kept as pending, and Loaded
// looks for it again.
void THbDaneKryteriow::SetMasterDataName(const QString& v)
{
    const QString name = v.trimmed();
    FMasterDataPending.clear();
    if (name.isEmpty()) {
        SetMasterData(nullptr);
        return;
    }
    if (THbDaneKryteriow* m = FindCriteriaByName(this, name)) {
        // SetMasterData returns at once when the master is unchanged, so the copying has to be
        // started directly.
        if (m == FMasterData && FPrepared && !HasState(csLoading))
            Prepare();  // the criteria were just read again: copy the master's anew
        else
            SetMasterData(m);
    } else
        FMasterDataPending = name;
}

// Setting the same value does nothing, so several components sharing one master do not make it
// rebuild each time. While loading, only the flag is stored. Switching off removes the copied
// criteria but does not undo what preparators changed in the own ones.
void THbDaneKryteriow::SetPrepared(bool v)
{
    if (v == FPrepared)
        return;
    FPrepared = v;
    if (HasState(csLoading))
        return;
    if (v)
        Prepare();
    else
        FListaKryteriow->DeleteForeign();
}

// Makes the second attempt to find a master that may not have existed yet when its name was read.
// If it is still not found, the name stays pending.
void THbDaneKryteriow::Loaded()
{
    if (!FMasterDataPending.isEmpty()) {
        THbDaneKryteriow* m = FindCriteriaByName(this, FMasterDataPending);
        if (m) {
            FMasterDataPending.clear();
            // Prepared below, once
            const bool prepared = FPrepared;
            FPrepared = false;
            SetMasterData(m);
            FPrepared = prepared;
        }
    }
    if (FPrepared)
        Prepare();
}

void THbDaneKryteriow::Prepare()
{
    // The designer shows the component's own criteria without copies; GetKryteriaList adds the
    // master's there by itself.
    if (HasState(csDesigning))
        return;
    if (FMasterData) {
        // Has to come before the copy: a master that has its own master first fills its list, so
        // criteria from the whole chain arrive here. A master already prepared is not rebuilt.
        FMasterData->SetPrepared(true);
        FListaKryteriow->CopyValues(FMasterData->ListaKryteriow(), FMasterCopyKind);
    } else {
        FListaKryteriow->DeleteForeign();
    }
    // Preparators run last and see the copied criteria as well. They run on every Prepare, and
    // since own criteria are not rebuilt, changes made to them earlier are still there.
    if (FPreparator)
        FPreparator->Prepare(this);
}

bool THbDaneKryteriow::FindByFieldName(const QString& name, THbDaneKryterium*& crit) const
{
    crit = FindByFieldName(name);
    return crit != nullptr;
}

// Returns a position in the full list, ignored criteria included, or -1 when none qualifies.
int THbDaneKryteriow::FindFirstForCrits() const
{
    for (int i = 0; i < FListaKryteriow->Count(); ++i) {
        THbDaneKryterium* c = FListaKryteriow->Items(i);
        if (c->ShowInCritList() && !KryteriumIgnorowane(c->NazwaPola()))
            return i;
    }
    return -1;
}

int THbDaneKryteriow::FindFirstSelected() const
{
    for (int i = 0; i < FListaKryteriow->Count(); ++i) {
        THbDaneKryterium* c = FListaKryteriow->Items(i);
        if (c->CanSelect() && !KryteriumIgnorowane(c->NazwaPola()))
            return i;
    }
    return -1;
}

// index is written in both cases and is -1 when the field is not found.
bool THbDaneKryteriow::IndexOfByFieldName(const QString& fieldName, int& index) const
{
    THbDaneKryterium* c = FindByFieldName(fieldName);
    index = c ? c->Index() : -1;
    return c != nullptr;
}

int THbDaneKryteriow::KryteriaIlosc() const
{
    int n = 0;
    for (int i = 0; i < FListaKryteriow->Count(); ++i)
        if (!KryteriumIgnorowane(FListaKryteriow->Items(i)->NazwaPola()))
            ++n;
    return n;
}

bool THbDaneKryteriow::KryteriumIgnorowane(const QString& nazwaPola) const
{
    return FKryteriaIgnorowane.contains(nazwaPola, Qt::CaseInsensitive);
}

// An own alias wins over the master's, and both are looked up by the name passed in. If the master
// has KOD=SYMBOL and this component KOD=INDEKS, KOD gives INDEKS; without the own line it gives
// SYMBOL. An own line SYMBOL=X does not affect a lookup of KOD.
QString THbDaneKryteriow::KryteriaAliasPola(const QString& nazwaPola) const
{
    QString result = nazwaPola;
    if (FMasterData)
        result = FMasterData->KryteriaAliasPola(nazwaPola);
    for (const QString& line : FKryteriaAliasyPol) {
        int eq = int(line.indexOf(QLatin1Char('=')));
        // Lines without "=" or starting with it are skipped. "KOD=" does count and gives an empty
        // name.
        if (eq > 0 && line.left(eq).compare(nazwaPola, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return result;
}

// Fills list and objects in parallel, so an index in one is valid in the other. A true doSort
// leaves out criteria that have NazwaTabeliSkoj filled.
void THbDaneKryteriow::GetKryteriaList(QStringList& list, QList<THbDaneKryterium*>* objects, bool doSort,
                                       bool pominIgnorowane, bool nazwyKomponentow) const
{
    list.clear();
    if (objects)
        objects->clear();
    // Must come before anything is added, because the recursive call clears both lists. The master
    // filters its entries by its own ignore list.
    if (HasState(csDesigning) && FMasterData)
        FMasterData->GetKryteriaList(list, objects, doSort, pominIgnorowane, nazwyKomponentow);
    if (nazwyKomponentow && FListaKryteriow->Count() > 0) {
        list << Name();
        // The component name is a heading without a criterion; the null keeps the two lists
        // aligned.
        if (objects)
            objects->append(nullptr);
    }
    for (int i = 0; i < FListaKryteriow->Count(); ++i) {
        THbDaneKryterium* c = FListaKryteriow->Items(i);
        if ((doSort && !c->NazwaTabeliSkoj().isEmpty()) || (pominIgnorowane && KryteriumIgnorowane(c->NazwaPola())))
            continue;
        list << c->NazwaKryterium();
        if (objects)
            objects->append(c);
    }
}

void THbDaneKryteriow::CritsSetShowDefault(const QStringList& fieldNames, bool value)
{
    FListaKryteriow->ShowDefaultSetByFieldNames(fieldNames, value);
}

// With fieldNamesSkip the meaning is reversed: the listed fields stay and the others are deleted.
void THbDaneKryteriow::DeleteCrits(const QStringList& fieldNames, bool fieldNamesSkip)
{
    DeleteCrits([&fieldNames](THbDaneKryterium* c) { return fieldNames.contains(c->NazwaPola(), Qt::CaseInsensitive); },
                fieldNamesSkip);
}

// Deletes where the predicate differs from negation, going backwards so that positions still to be
// visited do not shift. Foreign criteria are deleted too, but the next Prepare copies them in
// again.
void THbDaneKryteriow::DeleteCrits(const std::function<bool(THbDaneKryterium*)>& predicate, bool negation)
{
    for (int i = FListaKryteriow->Count() - 1; i >= 0; --i)
        if (predicate(FListaKryteriow->Items(i)) != negation)
            FListaKryteriow->Delete(i);
}

// Places the named criteria one after another from index on. With [A, B, C, D], names D and B and
// index 0, the list becomes [D, A, B, C] and then [D, B, A, C]. Unknown names use up no position.
void THbDaneKryteriow::OrderCrits(const QStringList& fieldNames, int index)
{
    for (const QString& name : fieldNames)
        if (THbDaneKryterium* c = FindByFieldName(name)) {
            // A position outside the list leaves the criterion where it is, but still counts:
            // starting at -1, the second name found goes to 0.
            if (index >= 0 && index < FListaKryteriow->Count())
                c->SetIndex(index);
            ++index;
        }
}

// Text events given to fields under the old name fall back to default handling, as LiveCriterion
// compares names. SetDataSetFieldsProperties has to run again to connect fields of the new name.
void THbDaneKryteriow::ChangeFieldName(const QString& oldFieldName, const QString& newFieldName)
{
    if (THbDaneKryterium* c = FindByFieldName(oldFieldName))
        c->SetNazwaPola(newFieldName);
}

// Overwrites whatever the fields hold, skipping criteria without a default and those whose field
// is not in the dataset. If two criteria name the same field, the later one wins.
void THbDaneKryteriow::SetDataSetFieldsDefaultValues(TDataSet* dataSet)
{
    for (int i = 0; i < FListaKryteriow->Count(); ++i) {
        THbDaneKryterium* c = FListaKryteriow->Items(i);
        if (c->DefaultValue().IsEmpty())
            continue;
        if (TField* f = dataSet->FindField(c->NazwaPola()))
            f->SetValue(c->DefaultValue());
    }
}

// Fields without a criterion are left untouched. The clear flags decide whether a field whose
// criterion has no text support loses its present handler or keeps it.
void THbDaneKryteriow::SetDataSetFieldsProperties(TDataSet* dataSet, bool clearGetText, bool clearSetText)
{
    for (int i = dataSet->FieldCount() - 1; i >= 0; --i) {
        TField* f = dataSet->Fields(i);
        THbDaneKryterium* c = FindByFieldName(f->FieldName());
        if (!c)
            continue;
        if (c->HasGetTextSupport())
            f->OnGetText = c->GetTextEvent();
        else if (clearGetText)
            f->OnGetText = nullptr;
        if (c->HasSetTextSupport())
            f->OnSetText = c->SetTextEvent();
        else if (clearSetText)
            f->OnSetText = nullptr;
        f->SetDisplayLabel(c->TitleCaption());
        f->SetAlignment(c->Alignment());
        f->SetRequired(c->Required());
        // Date and time fields take a display format, numeric ones an edit format as well, and
        // other types neither. An empty format in the criterion also replaces the one in the
        // field.
        if (IsDateTimeType(f->DataType())) {
            f->SetDisplayFormat(c->DisplayFormat());
        } else if (IsIntegerFieldType(f->DataType()) || IsFloatFieldType(f->DataType())) {
            f->SetDisplayFormat(c->DisplayFormat());
            f->SetEditFormat(c->EditFormat());
        }
    }
}

// The first preparator is kept alone, the second causes a group holding both in order, and later
// ones join that group. If the first was itself a group, it is extended in place, which other
// holders of it will see. Adding does not run anything; the preparator takes effect at the next
// Prepare.
void THbDaneKryteriow::PreparatorAdd(const IPtr<IHbDaneKryteriowPrepare>& preparator)
{
    if (!FPreparator) {
        FPreparator = preparator;
        return;
    }
    IPtr<IHbDaneKryteriowPrepareGroup> group;
    if (Supports<IHbDaneKryteriowPrepareGroup>(FPreparator, &group)) {
        group->Add(preparator);
        return;
    }
    auto* g = new THbDaneKryteriowPrepareGroup;
    // Takes ownership of the new group before anything is added, so it is released if Add throws.
    IPtr<IHbDaneKryteriowPrepareGroup> made(g);
    g->Add(FPreparator);
    g->Add(preparator);
    FPreparator = IPtr<IHbDaneKryteriowPrepare>(made);
}

void THbDaneKryteriow::PreparatorAdd(THbDaneKryteriowPrepareAction proc)
{
    PreparatorAdd(IPtr<IHbDaneKryteriowPrepare>(new THbDaneKryteriowPrepareProc(std::move(proc))));
}

void RegisterHbDaneKrytTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a nested call returns at once instead of registering twice.
    done = true;
    // The names stand in the order of the enum values and repeat TypPolaNames, so a new value has
    // to be added in both places.
    RegisterEnumType<THbTypPola>(QStringLiteral("THbTypPola"),
                                 HbEnumNames({"tpString", "tpInteger", "tpDate", "tpDateTime", "tpBoolean", "tpFloat",
                                        "tpLongString", "tpList", "tpGraphic"}));
    RegisterEnumType<THbStatisticKind>(QStringLiteral("THbStatisticKindFunction"),
                                       HbEnumNames({"skNone", "skSum", "skAvg", "skMin", "skMax"}),
                                       QStringLiteral("THbStatisticKindFunctions"));
    RegisterEnumType<THbTitleOrientation>(QStringLiteral("THbTitleOrientation"), HbEnumNames({"toHorizontal", "toVertical"}));
    RegisterEnumType<THbDataExportKind>(QStringLiteral("THbDataExportKind"),
                                        HbEnumNames({"dekDefault", "dekDisplayText", "dekRawData"}));
    RegisterEnumType<THbMasterCopyKind>(QStringLiteral("THbMasterCopyKind"), HbEnumNames({"mckBefore", "mckAfter"}));
    RegisterEnumType<THbAlignmentDecorator>(QStringLiteral("THbAlignmentDecorator"),
                                            HbEnumNames({"tadDefault", "tadLeftJustify", "tadRightJustify", "tadCenter"}));
    // TAlignment is a general type that other code may have registered already.
    if (!TypeInfoOf<TAlignment>::Get())
        RegisterEnumType<TAlignment>(QStringLiteral("TAlignment"), HbEnumNames({"taLeftJustify", "taRightJustify", "taCenter"}));
    using K = THbDaneKryterium;
    // Some setters depend on properties listed before them: OrderField compares with NazwaPola,
    // and ShowInNotepads needs ExistInNotepads. Keep those pairs in this order.
    ClassRegistrar<K>(false)
        .Property<TAlignment>(QStringLiteral("Alignment"), &K::Alignment, &K::SetAlignment)
        .Default(Variant(int(taLeftJustify)))
        .Property<bool>(QStringLiteral("CanSelect"), &K::CanSelect, &K::SetCanSelect)
        .Default(Variant(true))
        .Property<THbDataExportKind>(QStringLiteral("DataExportKind"), &K::DataExportKind, &K::SetDataExportKind)
        .Default(Variant(int(dekDefault)))
        .Property<Variant>(QStringLiteral("DefaultValue"), &K::DefaultValue, &K::SetDefaultValue)
        .StoredIf([](const K* k) { return !k->DefaultValue().IsEmpty(); })
        .Property<int32_t>(QStringLiteral("DefaultWidth"), &K::DefaultWidth, &K::SetDefaultWidth)
        .Default(Variant(0))
        .Property<QString>(QStringLiteral("Description"), &K::Description, &K::SetDescription)
        .Property<QString>(QStringLiteral("DisplayFormat"), &K::DisplayFormat, &K::SetDisplayFormat)
        .Property<QString>(QStringLiteral("EditFormat"), &K::EditFormat, &K::SetEditFormat)
        .StoredIf([](const K* k) { return !k->EditFormat().trimmed().isEmpty(); })
        .Property<bool>(QStringLiteral("ExistInNotepads"), &K::ExistInNotepads, &K::SetExistInNotepads)
        .Default(Variant(false))
        .Property<QString>(QStringLiteral("FieldGetTextDelegateClassName"), &K::FieldGetTextDelegateClassName,
                           &K::SetFieldGetTextDelegateClassName)
        .Property<THbFieldGetTextDelegate*>(QStringLiteral("FieldGetTextDelegate"), &K::FieldGetTextDelegate,
                                            &K::SetFieldGetTextDelegate)
        .Property<QString>(QStringLiteral("FieldSetTextDelegateClassName"), &K::FieldSetTextDelegateClassName,
                           &K::SetFieldSetTextDelegateClassName)
        .Property<THbFieldSetTextDelegate*>(QStringLiteral("FieldSetTextDelegate"), &K::FieldSetTextDelegate,
                                            &K::SetFieldSetTextDelegate)
        .Property<QString>(QStringLiteral("Id"), &K::Id, &K::SetId)
        .Property<QString>(QStringLiteral("Maska"), &K::Maska, &K::SetMaska)
        .Property<QString>(QStringLiteral("NazwaKlucza"), &K::NazwaKlucza, &K::SetNazwaKlucza)
        .Property<QString>(QStringLiteral("NazwaKryterium"), &K::NazwaKryterium, &K::SetNazwaKryterium)
        .Property<QString>(QStringLiteral("NazwaNrZapisu"), &K::NazwaNrZapisu, &K::SetNazwaNrZapisu)
        .Property<QString>(QStringLiteral("NazwaPola"), &K::NazwaPola, &K::SetNazwaPola)
        .Property<QString>(QStringLiteral("NazwaTabeliSkoj"), &K::NazwaTabeliSkoj, &K::SetNazwaTabeliSkoj)
        .Property<QString>(QStringLiteral("OrderField"), &K::OrderField, &K::SetOrderField)
        .StoredIf([](const K* k) { return k->OrderFieldStored(); })
        .Property<QString>(QStringLiteral("PoleZrodla"), &K::PoleZrodla, &K::SetPoleZrodla)
        .Property<bool>(QStringLiteral("Required"), &K::Required, &K::SetRequired)
        .Default(Variant(false))
        .Property<bool>(QStringLiteral("SelectOnly"), &K::SelectOnly, &K::SetSelectOnly)
        .Default(Variant(false))
        .Property<bool>(QStringLiteral("ShowDefault"), &K::ShowDefault, &K::SetShowDefault)
        .Default(Variant(true))
        .Property<bool>(QStringLiteral("ShowInCritList"), &K::ShowInCritList, &K::SetShowInCritList)
        .Default(Variant(true))
        .Property<bool>(QStringLiteral("ShowInDetails"), &K::ShowInDetails, &K::SetShowInDetails)
        .Default(Variant(true))
        .Property<bool>(QStringLiteral("ShowInNotepads"), &K::ShowInNotepads, &K::SetShowInNotepads)
        .Default(Variant(true))
        .Property<THbStatisticKindFunctions>(QStringLiteral("StatisticFunctions"), &K::StatisticFunctions,
                                             &K::SetStatisticFunctions)
        .Property<THbAlignmentDecorator>(QStringLiteral("TitleAlignment"), &K::TitleAlignment, &K::SetTitleAlignment)
        .Default(Variant(int(tadDefault)))
        .Property<QString>(QStringLiteral("TitleCaption"), &K::TitleCaption, &K::SetTitleCaption)
        .StoredIf([](const K* k) { return k->TitleCaptionStored(); })
        .Property<THbTitleOrientation>(QStringLiteral("TitleOrientation"), &K::TitleOrientation, &K::SetTitleOrientation)
        .Default(Variant(int(toHorizontal)))
        .Property<THbTypPola>(QStringLiteral("TypPola"), &K::TypPola, &K::SetTypPola)
        .Default(Variant(int(tpString)))
        .Property<QString>(QStringLiteral("ValueList"), &K::ValueListText, &K::SetValueListText)
        .StoredIf([](const K* k) { return k->HasValueList(); })
        .Property<QString>(QStringLiteral("WhereField"), &K::WhereField, &K::SetWhereField)
        // legacy definitions: a numeric identifier that becomes the GUID
        .WriteOnlyProperty<int32_t>(QStringLiteral("IdKryterium"), &K::SetIdKryterium);
    ClassRegistrar<THbDaneKrytColl>(false);
    using D = THbDaneKryteriow;
    // The own criteria and MasterCopyKind also stand before MasterData, because copying checks the
    // own GUIDs and needs the placement. MasterData is registered as a name, so it can refer to a
    // component that is found later.
    ClassRegistrar<D>()
        .Property<int32_t>(QStringLiteral("IdOkna"), &D::IdOkna, &D::SetIdOkna)
        .Property<THbDaneKrytColl*>(QStringLiteral("ListaKryteriow"), &D::ListaKryteriow, &D::SetListaKryteriow)
        // aliases before the master: setting the master copies its criteria under them
        .Property<QString>(QStringLiteral("KryteriaAliasyPol"), &D::KryteriaAliasyPolText, &D::SetKryteriaAliasyPolText)
        .StoredIf([](const D* d) { return !d->KryteriaAliasyPol().isEmpty(); })
        .Property<QString>(QStringLiteral("KryteriaIgnorowane"), &D::KryteriaIgnorowaneText, &D::SetKryteriaIgnorowaneText)
        .StoredIf([](const D* d) { return !d->KryteriaIgnorowane().isEmpty(); })
        .Property<THbMasterCopyKind>(QStringLiteral("MasterCopyKind"), &D::MasterCopyKind, &D::SetMasterCopyKind)
        .Default(Variant(int(mckAfter)))
        .Property<QString>(QStringLiteral("MasterData"), &D::MasterDataName, &D::SetMasterDataName)
        .StoredIf([](const D* d) { return !d->MasterDataName().isEmpty(); })
        .Property<QString>(QStringLiteral("NazwaTabeli"), &D::NazwaTabeli, &D::SetNazwaTabeli)
        .Property<bool>(QStringLiteral("Prepared"), &D::Prepared, &D::SetPrepared)
        .Default(Variant(true))
        .Property<int32_t>(QStringLiteral("ZakresIdOd"), &D::ZakresIdOd, &D::SetZakresIdOd)
        .Default(Variant(0))
        .Property<int32_t>(QStringLiteral("ZakresIdDo"), &D::ZakresIdDo, &D::SetZakresIdDo)
        .Default(Variant(0));
}
