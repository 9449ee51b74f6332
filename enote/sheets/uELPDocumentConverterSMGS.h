#pragma once
// The SMGS dictionaries of the data folder: border stations, carriers,
// railway administrations, packages, seal property features, methods of
// mass determination and wagon owners, each turning a code into a Polish
// (or Latin-script) and a foreign (Russian) text.
//
// Ownership: each dictionary owns the data set its factory made; the RICS
// carriers and the transliteration are shared references.

#include "enote/sheets/uELPDocumentConverterCIM.h"
#include "framework/HbStrUtils.h"

struct TELPSMGSBorderPointData {
    QString StacjaWeNazwa;
    QString StacjaWeNr;
    QString StacjaWyNazwa;
};

struct IELPSMGSBorderPointsData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSBorderPointsData)
    // By exit and entry code; by the exit code alone when AKodWe is empty.
    virtual bool Dane(const QString& AKodWe, const QString& AKodWy, TELPSMGSBorderPointData& ADane) = 0;
};
struct IELPSMGSCariersData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSCariersData)
    // "short name/foreign name"; false and "" for a code neither list knows.
    virtual bool Symbol(const QString& ACodeNum, QString& AText) = 0;
};
struct IELPSMGSCountriesKPPData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSCountriesKPPData)
    virtual bool Symbol(const QString& AKodNum, QString& AKodLiterowy, QString& AKodLiterowyObcy) = 0;
    virtual bool Symbol(const QString& AKodNum, QString& AKodLiterowy) = 0;
};
struct IELPSMGSPackageData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSPackageData)
    virtual bool Nazwy(const QString& AKod, QString& ANazwa, QString& ANazwaObcy) = 0;
};
struct IELPSMGSSealPropertyFeatureData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSSealPropertyFeatureData)
    virtual bool Name(const QString& AKod, QString& ANazwa, QString& ANazwaObcy) = 0;
};
struct IELPSMGSWeightMethodData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSWeightMethodData)
    // "name/foreign"; for "02" "name: %s/foreign: %s" with the scale's places.
    virtual QString Opis(const QString& AKod) = 0;
    // The description with the scale type and its foreign text in their
    // places: the file's texts are never read as a format.
    virtual QString OpisWagi(const QString& AKod, const QString& AWaga, const QString& AWagaObcy) = 0;
};
struct IELPSMGSWagonOwnersData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPSMGSWagonOwnersData)
    // A missing foreign name is the transliterated name.
    virtual bool Nazwy(int AId, QString& ANazwa, QString& ANazwaObcy) = 0;
};

inline const QString kELPSMGSDictionaryBorderPointsId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_BORDER_POINTS");
inline const QString kELPSMGSDictionaryCariersId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_CARIERS");
inline const QString kELPSMGSDictionaryCountriesKPPId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_COUNTRIES_KPP");
inline const QString kELPSMGSDictionaryPackageId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_PACKAGE");
inline const QString kELPSMGSDictionarySealPropertyFeaturesId =
    QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_SEAL_PROPERTY_FEATURES");
inline const QString kELPSMGSDictionaryWeightMethodId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_WEIGHT_METHOD");
inline const QString kELPSMGSDictionaryWagonOwnersId = QStringLiteral("RV_ELP_SMGS_DICTIONARY_FACTORY_WAGON_OWNERS");
// The data files (in the data folder).
inline const QStringList kELPSMGSDictionaryFiles{
    QStringLiteral("ELPSMGS_PunktyGraniczne.xml"), QStringLiteral("ELPSMGS_Przewoznicy.xml"),
    QStringLiteral("ELPSMGS_KrajeKPP.xml"),        QStringLiteral("ELPSMGS_Opakowania.xml"),
    QStringLiteral("ELPSMGS_PlombyCechyWlasnosci.xml"), QStringLiteral("ELPSMGS_SposUstMasy.xml"),
    QStringLiteral("ELPSMGS_WagonyWlasciciele.xml")};

// A dictionary whose look-up reads text fields of the first record of a key.
class TELPSMGSDictionaryData : public TELPCIMDictionaryData {
    HB_CLASS(TELPSMGSDictionaryData, TELPCIMDictionaryData)
public:
    using TELPCIMDictionaryData::TELPCIMDictionaryData;

protected:
    // The fields' texts of the first record of AKeys; false (texts empty)
    // when there is none or the data file lacks a field.
    bool Read(const QList<Variant>& AKeys, const QStringList& AFields, QStringList& ATexts);
    QString Transliterate(const QString& AText) const;

    IPtr<IHbStringConversion> FTransliteration;
};

class TELPSMGSBorderPointsData : public TELPSMGSDictionaryData, public virtual IELPSMGSBorderPointsData {
    HB_CLASS(TELPSMGSBorderPointsData, TELPSMGSDictionaryData)
public:
    explicit TELPSMGSBorderPointsData(const IPtr<IHbDataSetFactory>& ADbFactory)
        : TELPSMGSDictionaryData(ADbFactory, QStringLiteral("StacjaNrWy;StacjaNrWe"))
    {
    }
    bool Dane(const QString& AKodWe, const QString& AKodWy, TELPSMGSBorderPointData& ADane) override;
};

class TELPSMGSCariersData : public TELPSMGSDictionaryData, public virtual IELPSMGSCariersData {
    HB_CLASS(TELPSMGSCariersData, TELPSMGSDictionaryData)
public:
    TELPSMGSCariersData(const IPtr<IHbDataSetFactory>& ADbFactory, const IPtr<IHbStringConversion>& ATransliteration,
                        const IPtr<IHbRICSCarriers>& ADataCarriers);
    bool Symbol(const QString& ACodeNum, QString& AText) override;

private:
    IPtr<IHbRICSCarriers> FDataCarriers;
};

class TELPSMGSCountriesKPPData : public TELPSMGSDictionaryData, public virtual IELPSMGSCountriesKPPData {
    HB_CLASS(TELPSMGSCountriesKPPData, TELPSMGSDictionaryData)
public:
    TELPSMGSCountriesKPPData(const IPtr<IHbDataSetFactory>& ADbFactory, const IPtr<IHbStringConversion>& ATransliteration);
    bool Symbol(const QString& AKodNum, QString& AKodLiterowy, QString& AKodLiterowyObcy) override;
    bool Symbol(const QString& AKodNum, QString& AKodLiterowy) override;
};

// Packages and seal property features: "Nazwa" and "NazwaObcy" by "Kod".
class TELPSMGSNamesData : public TELPSMGSDictionaryData {
    HB_CLASS(TELPSMGSNamesData, TELPSMGSDictionaryData)
public:
    explicit TELPSMGSNamesData(const IPtr<IHbDataSetFactory>& ADbFactory)
        : TELPSMGSDictionaryData(ADbFactory, QStringLiteral("Kod"))
    {
    }

protected:
    bool Names(const QString& AKod, QString& ANazwa, QString& ANazwaObcy);
};

class TELPSMGSPackageData : public TELPSMGSNamesData, public virtual IELPSMGSPackageData {
    HB_CLASS(TELPSMGSPackageData, TELPSMGSNamesData)
public:
    using TELPSMGSNamesData::TELPSMGSNamesData;
    bool Nazwy(const QString& AKod, QString& ANazwa, QString& ANazwaObcy) override
    {
        return Names(AKod, ANazwa, ANazwaObcy);
    }
};

class TELPSMGSSealPropertyFeaturesData : public TELPSMGSNamesData, public virtual IELPSMGSSealPropertyFeatureData {
    HB_CLASS(TELPSMGSSealPropertyFeaturesData, TELPSMGSNamesData)
public:
    using TELPSMGSNamesData::TELPSMGSNamesData;
    bool Name(const QString& AKod, QString& ANazwa, QString& ANazwaObcy) override
    {
        return Names(AKod, ANazwa, ANazwaObcy);
    }
};

class TELPSMGSWeightMethodData : public TELPSMGSNamesData, public virtual IELPSMGSWeightMethodData {
    HB_CLASS(TELPSMGSWeightMethodData, TELPSMGSNamesData)
public:
    using TELPSMGSNamesData::TELPSMGSNamesData;
    QString Opis(const QString& AKod) override;
    QString OpisWagi(const QString& AKod, const QString& AWaga, const QString& AWagaObcy) override;

    // Without its "(...)" and "[...]" spans (to the end when one is not
    // closed), trimmed.
    static QString Clean(const QString& AText);
};

class TELPSMGSWagonOwnersData : public TELPSMGSDictionaryData, public virtual IELPSMGSWagonOwnersData {
    HB_CLASS(TELPSMGSWagonOwnersData, TELPSMGSDictionaryData)
public:
    TELPSMGSWagonOwnersData(const IPtr<IHbDataSetFactory>& ADbFactory, const IPtr<IHbStringConversion>& ATransliteration);
    bool Nazwy(int AId, QString& ANazwa, QString& ANazwaObcy) override;
    const IPtr<IHbStringConversion>& Transliteration() const { return FTransliteration; }
    void SetTransliteration(const IPtr<IHbStringConversion>& AValue) { FTransliteration = AValue; }
};
