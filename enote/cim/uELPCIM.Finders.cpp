/*
 * Fills the finders' value lists from the dictionary store through a predicate for the date at
 * loading, so a list kept past midnight still answers for that day.
 */
#include "enote/cim/uELPCIM.Finders.h"

#include "platform/rtl/DateTime.h"

void TTariffDataFinder::ValuesLoad()
{
    FValues = FDictionariesData->TariffsData(TELPDictionaryTariffItem::PredicateForDate(Today()));
}

void TELPCIMAdditionalChargeFinder::ValuesLoad()
{
    FValues = FDictionariesData->AdditionalChargesData(TELPDictionaryAdditionalChargeItem::PredicateForDate(Today()));
}

void TELPBorderPointFinder::ValuesLoad()
{
    FValues = FDictionariesData->BorderPointsData(TELPDictionaryBorderPointItem::PredicateForDate(Today()));
}
