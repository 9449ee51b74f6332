#pragma once
// Look-ups the CIM sheet converters make where the carrier's CIM XML holds
// only codes: border points, carriers, countries and RICS carriers from small
// dictionary files of the data folder, and the CIM code of a consignor
// statement from the carrier's general dictionary.
//
// Ownership: each dictionary holds its factory and owns the data set it had
// the factory create (on first use, kept until the dictionary dies).

#include "enote/service/HbELPPKPCargo.Utils.h"
#include "enote/sheets/uDataSetDictionaryObject.h"
#include <QHash>

struct IELPCIMBorderPointsData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPCIMBorderPointsData)
    // The border point AKod entered from the administration AKodWe; "" when unknown.
    virtual QString Nazwa(const QString& AKod, const QString& AKodWe) = 0;
};

struct IELPCIMCarriersData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPCIMCarriersData)
    virtual QString Name(const QString& ACode) = 0;
};

struct IELPCIMCountriesData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPCIMCountriesData)
    // The country of the numeric code in ALanguage ("pol", "ger", "eng",
    // letter case ignored); "" when unknown.
    virtual QString Name(const QString& ADigitSymbol, const QString& ALanguage) = 0;
};

// Carriers by their RICS code (looked up as four digits).
struct IHbRICSCarriers : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRICSCarriers)
    virtual QString CountrySymbol(int ACode) = 0;
    virtual QString Name(int ACode) = 0;
    virtual QString ShortName(int ACode) = 0;
};

// The dictionary factories' service ids and their data files.
inline const QString kELPCIMDictionaryBorderPointsId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_BORDER_POINTS");
inline const QString kELPCIMDictionaryCarriersId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_CARRIERS");
inline const QString kELPCIMDictionaryCountriesId = QStringLiteral("RV_ELP_CIM_DICTIONARY_FACTORY_COUNTRIES");
inline const QString kRICSCarriersFactoryId = QStringLiteral("RV_DSF_RICS_CARIERS");
inline const QString kELPCIMBorderPointsFile = QStringLiteral("%FOLDER_DANE%\\ELPCIM_PunktyGraniczne.xml");
inline const QString kELPCIMCarriersFile = QStringLiteral("%FOLDER_DANE%\\ELPCIM_Przewoznicy.xml");
inline const QString kELPCIMCountriesFile = QStringLiteral("%FOLDER_DANE%\\ELPCIM_Kraje.xml");
inline const QString kRICSCarriersFile = QStringLiteral("%FOLDER_DANE%\\UIC_Przewoznicy.xml");
inline const QString kELPCIMFinderStatementCIMCodeId = QStringLiteral("IID_ELP_CIM_FINDER_STATEMENT_CIM_CODE");

// A file dictionary: the text field of the first record of a key, "" when
// the key is unknown or the data file lacks the fields.
class TELPCIMDictionaryData : public TDataSetDictionaryObject {
    HB_CLASS(TELPCIMDictionaryData, TDataSetDictionaryObject)
public:
    using TDataSetDictionaryObject::TDataSetDictionaryObject;

protected:
    QString Lookup(const QList<Variant>& AKeys, const QString& AFieldName);
};

class TELPCIMBorderPointsData : public TELPCIMDictionaryData, public virtual IELPCIMBorderPointsData {
    HB_CLASS(TELPCIMBorderPointsData, TELPCIMDictionaryData)
public:
    explicit TELPCIMBorderPointsData(const IPtr<IHbDataSetFactory>& ADbFactory)
        : TELPCIMDictionaryData(ADbFactory, QStringLiteral("Kod;KodWe"))
    {
    }
    QString Nazwa(const QString& AKod, const QString& AKodWe) override
    {
        return Lookup({Variant(AKod), Variant(AKodWe)}, QStringLiteral("Nazwa"));
    }
};

class TELPCIMCarriersData : public TELPCIMDictionaryData, public virtual IELPCIMCarriersData {
    HB_CLASS(TELPCIMCarriersData, TELPCIMDictionaryData)
public:
    explicit TELPCIMCarriersData(const IPtr<IHbDataSetFactory>& ADbFactory)
        : TELPCIMDictionaryData(ADbFactory, QStringLiteral("Kod"))
    {
    }
    QString Name(const QString& ACode) override { return Lookup({Variant(ACode)}, QStringLiteral("Nazwa")); }
};

class TELPCIMCountriesData : public TELPCIMDictionaryData, public virtual IELPCIMCountriesData {
    HB_CLASS(TELPCIMCountriesData, TELPCIMDictionaryData)
public:
    explicit TELPCIMCountriesData(const IPtr<IHbDataSetFactory>& ADbFactory);
    // A language without a field gives "" (never the key error of the map).
    QString Name(const QString& ADigitSymbol, const QString& ALanguage) override;

private:
    QHash<QString, QString> FNameFieldNames;
};

class TRvRICSCariersData : public TELPCIMDictionaryData, public virtual IHbRICSCarriers {
    HB_CLASS(TRvRICSCariersData, TELPCIMDictionaryData)
public:
    explicit TRvRICSCariersData(const IPtr<IHbDataSetFactory>& ADbFactory)
        : TELPCIMDictionaryData(ADbFactory, QStringLiteral("Kod"))
    {
    }
    QString CountrySymbol(int ACode) override { return Field(ACode, QStringLiteral("Kraj")); }
    QString Name(int ACode) override { return Field(ACode, QStringLiteral("Nazwa")); }
    QString ShortName(int ACode) override { return Field(ACode, QStringLiteral("Symbol")); }

    // The key of a code: four digits, "0" on the left (a negative code matches none).
    static QString Key(int ACode);

private:
    QString Field(int ACode, const QString& AFieldName);
};

// The CIM code of a consignor statement from the carrier's general
// dictionary of statements (the item's codeCIM).
class TELPCIMStatementCIMCodeFinder : public THbELPDictionaryGeneralItemUtilsBase {
    HB_CLASS(TELPCIMStatementCIMCodeFinder, THbELPDictionaryGeneralItemUtilsBase)
public:
    TELPCIMStatementCIMCodeFinder(const IPtr<IELPDictionariesData>& ADictionariesData, bool ASilentMode = true)
        : THbELPDictionaryGeneralItemUtilsBase(ADictionariesData, ASilentMode, dgStatements)
    {
    }

protected:
    QString ItemText(const TELPDictionaryGeneralItem& AItem) override { return QString::fromUtf8(AItem.codeCIM); }
};
