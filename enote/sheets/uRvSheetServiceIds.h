/*
 * Holds the string keys under which sheet converters, converter factories, data-folder
 * dictionaries and print loaders are looked up, so that the registering side and the asking side
 * share one spelling. Each constant is an inline variable, so the program has one object per id
 * however many sources include the header. The compiler checks the constant's name but not its
 * text: a string changed here must also change wherever that text is written out by hand. The keys
 * of the collectors come in through the included header.
 */
#pragma once
// The service ids of the sheet conversion: everything outside this library
// reaches the converters, their dictionaries and collectors by these names.
#include "enote/sheets/uRvSupplementarySheetData.h"

#include <QString>

// converters
inline const QString kRvELPCountryConverterToLetterId = QStringLiteral("RV_ELP_COUNTRY_CONVERTER_TO_LP_LETTER");
// For the country document the enclosure target is split in two, one id for wagons and one for
// UTI; CIM and SMGS have a single enclosure target.
inline const QString kRvELPCountryConverterToEnclosureWagonId =
    QStringLiteral("RV_ELP_COUNTRY_CONVERTER_TO_LP_ENCLOSURE_WAGON");
inline const QString kRvELPCountryConverterToEnclosureUTIId =
    QStringLiteral("RV_ELP_COUNTRY_CONVERTER_TO_LP_ENCLOSURE_UTI");
inline const QString kRvELPCountryArrivalConverterToLetterId =
    QStringLiteral("RV_ELP_COUNTRY_ARRIVAL_CONVERTER_TO_LP_LETTER");
inline const QString kRvELPCountryArrivalConverterToEnclosureWagonId =
    QStringLiteral("RV_ELP_COUNTRY_ARRIVAL_CONVERTER_TO_LP_ENCLOSURE_WAGON");
inline const QString kRvELPCIMArrivalConverterToLetterId = QStringLiteral("RV_ELP_CIM_ARRIVAL_CONVERTER_TO_LETTER");
inline const QString kRvELPCIMArrivalConverterToEnclosureId = QStringLiteral("RV_ELP_CIM_ARRIVAL_CONVERTER_TO_ENCLOSURE");
inline const QString kRvELPSMGSArrivalConverterToLetterId = QStringLiteral("RV_ELP_SMGS_ARRIVAL_CONVERTER_TO_LETTER");
inline const QString kRvELPSMGSArrivalConverterToEnclosureId =
    QStringLiteral("RV_ELP_SMGS_ARRIVAL_CONVERTER_TO_ENCLOSURE");
inline const QString kRvELPCIMConverterToLetterId = QStringLiteral("RV_ELP_CIM_CONVERTER_TO_LETTER");
// A factory id is the converter's id with _FACTORY appended. The two are distinct keys, so a
// registration under one does not answer for the other.
inline const QString kRvELPCIMConverterToLetterFactoryId = QStringLiteral("RV_ELP_CIM_CONVERTER_TO_LETTER_FACTORY");
// The text ends in TO_LETTER_ENCLOSURE, while the arrival id ends in TO_ENCLOSURE, so one cannot
// be derived from the other by inserting ARRIVAL.
inline const QString kRvELPCIMConverterToEnclosureId = QStringLiteral("RV_ELP_CIM_CONVERTER_TO_LETTER_ENCLOSURE");
inline const QString kRvELPCIMConverterToEnclosureFactoryId =
    QStringLiteral("RV_ELP_CIM_CONVERTER_TO_LETTER_ENCLOSURE_FACTORY");
inline const QString kRvELPSMGSConverterToLetterId = QStringLiteral("RV_ELP_SMGS_CONVERTER_TO_LETTER");
inline const QString kRvELPSMGSConverterToLetterFactoryId = QStringLiteral("RV_ELP_SMGS_CONVERTER_TO_LETTER_FACTORY");
inline const QString kRvELPSMGSConverterToEnclosureId = QStringLiteral("RV_ELP_SMGS_CONVERTER_TO_LETTER_ENCLOSURE");
inline const QString kRvELPSMGSConverterToEnclosureFactoryId =
    QStringLiteral("RV_ELP_SMGS_CONVERTER_TO_LETTER_ENCLOSURE_FACTORY");

// data-folder dictionaries
inline const QString kRvELPCIMDictionaryBorderPointsId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_BORDER_POINTS");
inline const QString kRvELPCIMDictionaryCarriersId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_CARRIERS");
inline const QString kRvELPCIMDictionaryCountriesId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_COUNTRIES");
inline const QString kRvELPSMGSDictionaryBorderPointsId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_BORDER_POINTS");
// The text has CARIERS with one R where the CIM key has CARRIERS. The spelling is part of the key,
// so use the constant and do not build it by swapping CIM for SMGS.
inline const QString kRvELPSMGSDictionaryCarriersId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_CARIERS");
inline const QString kRvELPSMGSDictionaryCountriesKPPId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_COUNTRIES_KPP");
inline const QString kRvELPSMGSDictionaryPackageId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_PACKAGE");
inline const QString kRvELPSMGSDictionarySealFeaturesId =
    QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_SEAL_PROPERTY_FEATURES");
inline const QString kRvELPSMGSDictionaryWeightMethodId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_WEIGHT_METHOD");
inline const QString kRvELPSMGSDictionaryWagonOwnersId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_WAGON_OWNERS");
inline const QString kRvELPCIMFinderStatementCIMCodeId = QStringLiteral("IID_ELP_CIM_FINDER_STATEMENT_CIM_CODE");
inline const QString kRvDSFRICSCarriersId = QStringLiteral("RV_DSF_RICS_CARIERS");

// print loaders of carrier documents
inline const QString kRvELPCountryLoaderId = QStringLiteral("ltELPCountry");
// Loader ids leave the upper-case pattern: lt, the document kind, then Arrival for arrival
// documents, as in ltELPCIM and ltELPCIMArrival.
inline const QString kRvELPCIMLoaderId = QStringLiteral("ltELPCIM");
inline const QString kRvELPSMGSLoaderId = QStringLiteral("ltELPSMGS");
inline const QString kRvELPCountryArrivalLoaderId = QStringLiteral("ltELPCountryArrival");
inline const QString kRvELPCIMArrivalLoaderId = QStringLiteral("ltELPCIMArrival");
inline const QString kRvELPSMGSArrivalLoaderId = QStringLiteral("ltELPSMGSArrival");
