#pragma once
// Data classes the sheet converters fill from a note and turn into texts:
// commodity lines with their packages, seals, technical protection (loading
// accessories) and intermodal units.
//
// Ownership: a unit owns its cargo lines and the line standing for itself;
// the lists handed out by CargoListWithUTI and the grouping functions point
// into those and live no longer than their unit. Dictionary finders are
// shared references, resolved from the program's container on first use
// unless given at creation.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "platform/rtl/Currency.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The text and its foreign variant as "text/foreign" (the text trimmed; the
// foreign part as it is, the result trimmed again), or the trimmed text alone.
QString FormatTextForeign(const QString& AText, const QString& AForeign);

// The words all texts start with written once, followed by what the other
// texts have beyond them.
QString TowarOpisJoin(const QStringList& ATexts);

// Groups in the order their keys first occur.
template <class T>
using TELPGroups = QList<QPair<QString, QList<T>>>;

template <class T, class F>
TELPGroups<T> ELPGroupBy(const QList<T>& AItems, F AKey)
{
    TELPGroups<T> r;
    for (const T& item : AItems) {
        const QString key = AKey(item);
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& g) { return g.first == key; });
        if (it == r.end())
            r.append({key, {item}});
        else
            it->second.append(item);
    }
    return r;
}

struct TELPConverterCargoPackageData {
    QString Kod;
    int Ilosc = 0;
    QString Nazwa;
    QString NazwaObcy;
    QString Opis() const { return FormatTextForeign(Nazwa, NazwaObcy); }
};
using PELPConverterCargoPackageData = const TELPConverterCargoPackageData*;

// Service ids of the general-dictionary finders.
inline const QString kELPFinderPackagesId = QStringLiteral("IID_ELP_FINDER_PACKAGES_DATA");
inline const QString kELPFinderTechnicalProtectionId = QStringLiteral("IID_ELP_FINDER_TECHNICAL_PROTECTION_DATA");
inline const QString kELPFinderUTIKindId = QStringLiteral("IID_ELP_FINDER_UTI_KIND");

class TELPConverterCargoData {
public:
    explicit TELPConverterCargoData(const IPtr<IHbELPFinderGeneralItemByCode>& AFinderPackage = nullptr)
        : FFinderPackage(AFinderPackage)
    {
    }
    virtual ~TELPConverterCargoData() = default;

    IPtr<IHbELPFinderGeneralItemByCode> FinderPackage();

    int Ilosc = 0;
    QString InfoDodatkowe, InfoDodatkoweObcy;
    int Masa = 0;
    QString NHMNazwa, NHMNazwaObcy;
    QString NHMPozycja;
    QList<TELPConverterCargoPackageData> Opakowania;
    QString RIDNazwa, RIDNazwaObcy;
    QString WazenieTyp;
    QString WazenieTypWagi, WazenieTypWagiObcy;
    QString WrazliwyNumer;

    // The package description lines and the total number of pieces; none here.
    virtual void TowarOpakowaniaLinie(QStringList& ALines, int& ACount) const;

    bool RID() const { return !RIDNazwa.isEmpty(); }
    QString TowarNazwa() const { return RIDNazwa.isEmpty() ? NHMNazwa : RIDNazwa; }
    QString TowarNazwaObcy() const { return RIDNazwaObcy.isEmpty() ? NHMNazwaObcy : RIDNazwaObcy; }
    QString TowarOpakowaniaOpis() const;
    QString TowarOpakowaniaOpisSuma() const;
    QList<PELPConverterCargoPackageData> OpakowaniaPtr() const;

    static QString GroupByOpis(const TELPConverterCargoData& ALine, const QString& APrefix);
    static QString GroupByPozycja(const TELPConverterCargoData& ALine);
    static QString GroupByPozycjaNHM(const TELPConverterCargoData& ALine) { return ALine.NHMPozycja; }
    static QString GroupByPackage(const TELPConverterCargoPackageData& APackage);
    static QString GroupByWeightMethod(const TELPConverterCargoData& ALine);
    static TELPGroups<PELPConverterCargoPackageData> TowaryOpakowania(const QList<const TELPConverterCargoData*>& ALines);
    static TELPGroups<const TELPConverterCargoData*> TowaryWazenia(const QList<const TELPConverterCargoData*>& ALines);

private:
    IPtr<IHbELPFinderGeneralItemByCode> FFinderPackage;
};

// Seal sign -> count, in the order the signs were first added.
using TELPSealsDictionary = QList<QPair<QString, int>>;

class TELPConverterSealsData {
public:
    virtual ~TELPConverterSealsData() = default;
    // Arguments: count, sign.
    virtual QString SealTextFormat() const { return QStringLiteral("%1szt.%2"); }
    virtual QString SealTextSeparator() const { return QStringLiteral(", "); }

    QString EnclosureText(const TELPSealsDictionary& ASeals) const;
    static void SealAdd(TELPSealsDictionary& ASeals, const QString& ASign, int ACount);
    static int SealsCount(const TELPSealsDictionary& ASeals);
};

class TELPConverterTechnicalProtectionData {
public:
    explicit TELPConverterTechnicalProtectionData(const IPtr<IHbELPFinderGeneralItemByCode>& AFinder = nullptr)
        : FFinderTechnicalProtection(AFinder)
    {
    }
    IPtr<IHbELPFinderGeneralItemByCode> FinderTechnicalProtection();

    int Ilosc = 0;
    QString Kod;
    Currency Masa;
    QString Nazwa, NazwaObcy;
    QString Numer;
    QString Oznaczenie;
    QString Pojemnosc;

    QString GenerujOpis() const;

private:
    IPtr<IHbELPFinderGeneralItemByCode> FFinderTechnicalProtection;
};

class TELPConverterUTIData {
public:
    TELPConverterUTIData(const IPtr<IHbELPFinderUTICodeLengthItemByCode>& AFinderUTICodeLength = nullptr,
                         const IPtr<IHbELPFinderGeneralItemByCode>& AFinderUTIKind = nullptr)
        : FFinderUTIKind(AFinderUTIKind), FFinderUTICodeLength(AFinderUTICodeLength)
    {
    }
    TELPConverterUTIData(const TELPConverterUTIData&) = delete;
    TELPConverterUTIData& operator=(const TELPConverterUTIData&) = delete;

    IPtr<IHbELPFinderGeneralItemByCode> FinderUTIKind();
    IPtr<IHbELPFinderUTICodeLengthItemByCode> FinderUTICodeLength();

    QString KodDlugosci;
    int Masa = 0;
    QString Numer;
    QString NHM;
    QString Rodzaj;
    TELPSealsDictionary SealsData;

    // Appends a cargo line the unit owns.
    TELPConverterCargoData* AddCargo(std::unique_ptr<TELPConverterCargoData> ACargo);
    QList<const TELPConverterCargoData*> CargoList() const;
    // The unit itself as a cargo line (code NHM, mass Masa), then its cargo.
    QList<const TELPConverterCargoData*> CargoListWithUTI();

    QString GenerujOpis();
    int MasaNetto() const;
    bool LadunekRID() const;
    bool PredicateLadowny() const { return MasaNetto() > 0; }
    bool PredicateLadunekRID() const { return LadunekRID(); }

private:
    IPtr<IHbELPFinderGeneralItemByCode> FFinderUTIKind;
    IPtr<IHbELPFinderUTICodeLengthItemByCode> FFinderUTICodeLength;
    std::vector<std::unique_ptr<TELPConverterCargoData>> FCargoList;
    std::unique_ptr<TELPConverterCargoData> FUTIAsCargo;
};

// A number in the "0.##" style with "," as the decimal separator.
QString ELPFormatDecimal(double AValue, int ADecimals);
