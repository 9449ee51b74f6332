/*
 * Answers dictionary look-ups from maps loaded on first use. Guarded runs a look-up under the read
 * lock and, when the map is missing, calls Prepare or DataPrepare under the write lock and looks
 * again. Each successful load also makes sure the object has a refresh process in the program's
 * group; running it drops the map, and the next look-up reloads. The NHM codes of the UTI kinds
 * are a fixed table and need neither lock nor load.
 */
#include "enote/service/HbELPPKPCargo.Utils.h"

#include "framework/data/HbDBUtils.h"
#include "platform/di/Container.h"

// ---------------------------------------------------------------- THbELPDictionaryUtilsBase

THbELPDictionaryUtilsBase::THbELPDictionaryUtilsBase(const IPtr<IELPDictionariesData>& dictionariesData,
                                                     bool silentMode)
    : FDictionariesData(dictionariesData), FSilentMode(silentMode), FSync(new THbReadWriteSync),
      FCell(std::make_shared<TOwnerCell>())
{
    // The refresh process holds this cell and not the object, so its place in the group does not
    // keep the object alive.
    FCell->Owner = this;
}

THbELPDictionaryUtilsBase::~THbELPDictionaryUtilsBase()
{
    {
        // From here on the refresh process finds no owner and does nothing, even if the group
        // still holds it. The block ends before the group is called, so the cell's lock is not
        // held during Remove.
        std::lock_guard<std::mutex> l(FCell->Lock);
        FCell->Owner = nullptr;
    }
    if (!FRefreshProcess)
        return;
    try {
        if (IPtr<IELPDictionariesDataRefreshProcess> group =
                GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>())
            group->Remove(FRefreshProcess);
    } catch (const std::exception&) {
        // the program is ending: nothing left to take it out of
    }
}

void THbELPDictionaryUtilsBase::Refresh()
{
    // This only drops the data; loading is left to the next look-up. The write lock waits for
    // running look-ups to finish, and it is released on an error too, since otherwise later
    // look-ups would block forever.
    FSync->BeginWrite();
    try {
        DataClear();
    } catch (...) {
        FSync->EndWrite();
        throw;
    }
    FSync->EndWrite();
}

void THbELPDictionaryUtilsBase::PrepareRefreshProcess()
{
    // Refresh does not reset this field, so the reload after a refresh does not add a second
    // process to the group.
    if (FRefreshProcess)
        return;
    FRefreshProcess = IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([cell = FCell] {
        std::lock_guard<std::mutex> l(cell->Lock);
        if (cell->Owner)
            cell->Owner->Refresh();
    }));
    if (IPtr<IELPDictionariesDataRefreshProcess> group =
            GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>())
        group->Add(FRefreshProcess);
}

TDateTime THbELPDictionaryUtilsBase::Today() const
{
    // The time of day is cut off, so validity is judged by whole days, whichever clock is used.
    return DateOf(FClock ? FClock() : Date());
}

// ---------------------------------------------------------------- concrete finders

void THbELPDictionaryGeneralItemUtilsBase::ValuesLoad()
{
    // Only the items valid today are kept, and they stay as chosen until the next refresh. Errors
    // are left to DataPrepare, which also builds the index over FValues.
    FValues = FDictionariesData->GeneralData(FKind, TELPDictionaryGeneralItem::PredicateForDate(Today()));
}

void THbELPDictionaryFinderUTILengthCode::ValuesLoad()
{
    FValues = FDictionariesData->UTILengthCodesData(TELPDictionaryUTILengthCodeItem::PredicateForDate(Today()));
}

// ---------------------------------------------------------------- THbELPCountryCodeTextPreparator

void THbELPCountryCodeTextPreparator::Prepare()
{
    // Filled locally and moved into the field at the end, so a load that throws leaves FCountries
    // empty and the next look-up tries again. For a repeated country code the later item wins.
    QHash<QString, QString> countries;
    try {
        const QList<TELPDictionaryGeneralItem> items =
            FDictionariesData->GeneralData(dgCountries, TELPDictionaryGeneralItem::PredicateForDate(Today()));
        for (const TELPDictionaryGeneralItem& i : items)
            countries.insert(QString::fromUtf8(i.ValueCodeCountry()), QString::fromUtf8(i.name));
    } catch (const std::exception&) {
        if (!FSilentMode)
            throw;
        // In silent mode the empty map still counts as prepared: texts stay unchanged and loading
        // is not tried again until a refresh.
        countries.clear();
    }
    FCountries = std::move(countries);
    PrepareRefreshProcess();
}

void THbELPCountryCodeTextPreparator::PrepareText(QString& text)
{
    Guarded([this] { return FCountries.has_value(); }, [this] { Prepare(); },
            [&] {
                const auto it = FCountries->constFind(text);
                // With "PL" mapped to "Polska" the text becomes "PL - Polska". That result is no
                // longer a key, so a second call leaves it alone. Unknown codes also stay as they
                // are.
                if (it != FCountries->constEnd())
                    text = QStringLiteral("%1 - %2").arg(text, *it);
                return true;
            });
}

// ---------------------------------------------------------------- THbELPUTICodesUtils

void THbELPUTICodesUtils::Prepare()
{
    THbStringMultiMap codes = CreateStringMultiMap();
    try {
        const QList<TELPDictionaryUTILengthCodeItem> items =
            FDictionariesData->UTILengthCodesData(TELPDictionaryUTILengthCodeItem::PredicateForDate(Today()));
        // One kind can have several length codes, so they are appended in item order, repeats
        // included.
        for (const TELPDictionaryUTILengthCodeItem& i : items)
            codes[i.kindUTIcode].append(i.code);
    } catch (const std::exception&) {
        if (!FSilentMode)
            throw;
        codes.clear();
    }
    FCodes = std::move(codes);
    PrepareRefreshProcess();
}

QStringList THbELPUTICodesUtils::KindLengthCodes(int32_t kind)
{
    // The number is looked up as plain decimal text, so kind 3 finds the key "3". An unknown kind
    // gives an empty list.
    return Guarded([this] { return FCodes.has_value(); }, [this] { Prepare(); },
                   [&] { return FCodes->value(QString::number(kind)); });
}

QStringList THbELPUTICodesUtils::KindNHMCodes(int32_t kind)
{
    // The order within a list matters: KindNHMCodeDefault takes the first code, so kind 3 defaults
    // to 99430000.
    switch (kind) {
    case 1:
    case 6:
        return {QStringLiteral("99410000"), QStringLiteral("99310000")};
    case 2:
        return {QStringLiteral("99430000"), QStringLiteral("99330000")};
    case 3:
        return {QStringLiteral("99430000"), QStringLiteral("99320000"), QStringLiteral("99350000")};
    case 4:
        return {QStringLiteral("99230000")};
    case 5:
        return {QStringLiteral("99310000")};
    default:
        return {};
    }
}

QString THbELPUTICodesUtils::KindNHMCodeDefault(int32_t kind)
{
    // For an unknown kind the list is empty and value(0) yields an empty string instead of
    // failing.
    return KindNHMCodes(kind).value(0);
}

bool THbELPUTICodesUtils::KindNHMCodeCorrect(int32_t kind, const QString& nhm)
{
    // Separators are dropped before comparing: "9941 00-00" becomes "99410000", which is right for
    // kind 1 but not for kind 2. All eight digits are needed; "9941" matches nothing.
    QString digits;
    for (const QChar c : nhm)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return KindNHMCodes(kind).contains(digits);
}

// ---------------------------------------------------------------- shared routines

THbStandardDataSetControler* DataSetStandardControler(TDataSet* dataSet)
{
    // An attached controller is reused, and one of another class raises an error instead of being
    // joined by a second.
    if (THbCustomDataSetControler* found = FindDataSetControler(dataSet)) {
        if (auto* standard = dynamic_cast<THbStandardDataSetControler*>(found))
            return standard;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    auto* controler = new THbStandardDataSetControler;
    try {
        // Until attaching succeeds, this function owns the new controller and must delete it on an
        // error.
        controler->SetDataSet(dataSet);
    } catch (...) {
        delete controler;
        throw;
    }
    return controler;
}

bool ArrayContainsStr(const QStringList& array, const QString& value)
{
    // Compares whole elements; a value that is only part of an element does not match.
    return array.contains(value, Qt::CaseSensitive);
}

THbStringMultiMap CreateStringMultiMap()
{
    return THbStringMultiMap();
}
