/*
 * Loads the dictionary items valid today and answers look-ups over them. The siding finder keeps
 * its own code-to-name table and passes Guarded a readiness test, the loader and the look-up. The
 * other two only fill FValues, which the base class searches through ItemKey and ItemText.
 */
#include "enote/service/uELPCommonVM.Finders.h"

void TSidingDataFinder::Prepare()
{
    QHash<QString, QString> names;
    try {
        const QList<TELPDictionarySidingItem> items =
            FDictionariesData->SidingsData(TELPDictionarySidingItem::PredicateForDate(Today()));
        names.reserve(items.size());
        for (const TELPDictionarySidingItem& i : items)
            names.insert(i.code, i.name);
    } catch (const std::exception&) {
        // In silent mode a failed load leaves an empty table that counts as loaded, so look-ups
        // answer false until DataClear drops it.
        if (!FSilentMode)
            throw;
        names.clear();
    }
    // Set last: a load that throws leaves FDictionary unset.
    FDictionary = std::move(names);
    PrepareRefreshProcess();
}

bool TSidingDataFinder::FindNameByCode(const QString& ACode, QString& AName)
{
    AName.clear();
    return Guarded([this] { return FDictionary.has_value(); }, [this] { Prepare(); },
                   [&] {
                       const auto it = FDictionary->constFind(ACode);
                       if (it == FDictionary->constEnd())
                           return false;
                       AName = *it;
                       return true;
                   });
}

bool TRIDDataFinder::FindCodeById(const QString& ARID_Id, QString& ACode)
{
    ACode.clear();
    TELPDictionaryRIDCommodityItem item;
    if (!FindItem(ARID_Id, item))
        return false;
    ACode = item.ridId;
    return true;
}

void TRIDDataFinder::ValuesLoad()
{
    FValues = FDictionariesData->RIDCommodityData(TELPDictionaryRIDCommodityItem::PredicateForDate(Today()));
}

void TFrighterDataFinder::ValuesLoad()
{
    FValues = FDictionariesData->FrightersData(TELPDictionaryFrighterItem::PredicateForDate(Today()));
}
