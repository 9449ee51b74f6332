/*
 * Fills FValues by filtering FDictionariesData through a date predicate built at load time.
 */
#include "enote/model/uELPCountry.Finders.h"
#include "enote/model/uELPTextUtils.h"

void THbELPDictionaryCountryLetterCodeFinder::ValuesLoad()
{
    FValues = CountriesFromDictionary(FDictionariesData, TELPDictionaryGeneralItem::PredicateForDate(Today()), true);
}
