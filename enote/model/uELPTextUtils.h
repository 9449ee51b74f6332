#pragma once
// Text routines of the e-consignment-note screens and sheets: the countries
// of the carrier's general dictionary with their letter codes, the display
// form of a carrier shipment number and the removal of bracketed remarks.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include <QList>
#include <QString>

// The mask of a carrier shipment number (2, 6, 4, 2, 2 and 4 digits).
inline const QString ELPShipmentIdMask = QStringLiteral("##-######-####-##-##-####");

// The digits of the text laid into the shipment-number mask; "" for "".
QString ShipmentIdFormat(const QString& AText);
// The text without its parenthesised parts (and the separators between
// adjacent ones), trimmed, with double blanks made single and no blank
// before a closing full stop.
QString TextRemoveParenthesized(const QString& AText);

// One countries-dictionary name: the trimmed name split into the name and
// the letter code when its last word is bracketed ("Polska (PL)" gives
// "Polska" and "PL"). False (name whole, code empty) when it is not.
bool CountryNameSplit(const QString& AName, QString& ACountryName, QString& ASymbol);

// The countries of the general dictionary of kind index 7 (code "82") that
// pass the predicate, in dictionary order. TDictionaries offers
// GeneralData(index, predicate) giving items with the texts `code` and
// `name`; TCountryItem has the texts `code`, `name` and `symbol`. With
// AOnlyWithLetterCodes an item without a bracketed code is skipped.
template <class TCountryItem, class TDictionaries, class TPredicate>
QList<TCountryItem> CountriesFromDictionary(TDictionaries& ADictionaries, const TPredicate& APredicate,
                                            bool AOnlyWithLetterCodes)
{
    QList<TCountryItem> result;
    const auto items = ADictionaries.GeneralData(7, APredicate);
    for (const auto& item : items) {
        TCountryItem country;
        country.code = item.code;
        if (!CountryNameSplit(item.name, country.name, country.symbol) && AOnlyWithLetterCodes)
            continue;
        result.append(country);
    }
    return result;
}

// The countries of the carrier's local dictionaries, as the country views
// and the letter-code finder list them.
QList<TELPDictionaryCountryItem> CountriesFromDictionary(
    const IPtr<IELPDictionariesData>& ADictionaries, const TELPItemPredicate<TELPDictionaryGeneralItem>& APredicate,
    bool AOnlyWithLetterCodes);
