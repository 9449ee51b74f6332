/*
 * Reads domestic shipment data for the sheet converters: text is turned into numbers without
 * throwing, the wagon, unit and cargo lists are counted to tell whether an enclosure is needed,
 * and a wagon's seals are gathered into a dictionary. The seal reading takes its counts from the
 * integer reader.
 */
#include "enote/sheets/uELPConverterCountry.h"

int ELPStrToIntDef(const QString& AText, int ADefault)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : ADefault;
}

bool ELPStrToDecimal(const QString& AText, double& AValue)
{
    QString t = AText.trimmed();
    if (t.isEmpty())
        return false;
    t.replace(u',', u'.');
    bool ok = false;
    AValue = t.toDouble(&ok);
    return ok && std::isfinite(AValue);
}

bool ELPCountryHasEnclosure(const TELPCountryShipment& AShipment)
{
    if (!AShipment || !AShipment->GetWagonsExists())
        return false;
    IPtr<ELPCountry::IXMLWagonsType> wagons = AShipment->GetWagons();
    if (!wagons)
        return false;
    if (wagons->Count() > 1)
        return true;
    if (wagons->Count() != 1)
        return false;
    IPtr<ELPCountry::IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfo();
    if (!base || base->GetType() != QStringLiteral("UTI"))
        return false;
    IPtr<ELPCountry::IXMLUTITypeList> units = wagons->Items(0)->GetUti();
    if (!units)
        return false;
    // The count here is 0 or at least 2: no unit gives false, several give true without a look at
    // their cargo.
    if (units->Count() != 1)
        return units->Count() > 1;
    IPtr<ELPCountry::IXMLCargoUTISpecTypeList> cargo = units->Items(0)->GetCargo();
    return cargo && cargo->Count() > 1;
}

TELPSealsDictionary TELPConverterSealsDataCountry::ReadSealDataWagon(const IPtr<ELPCountry::IXMLWagonType>& AWagon)
{
    TELPSealsDictionary d;
    IPtr<ELPCountry::IXMLSealTypeList> seals = AWagon->GetSeal();
    for (int i = 0; seals && i < seals->Count(); ++i) {
        IPtr<ELPCountry::IXMLSealType> s = seals->Items(i);
        SealAdd(d, s->GetSigns().trimmed(), ELPStrToIntDef(s->GetNumber(), 1));
    }
    return d;
}
