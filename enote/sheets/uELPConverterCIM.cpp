/*
 * Turns the cargo, package, seal, technical protection and intermodal unit elements of a CIM
 * shipment into data objects. The static read functions walk an XML list, create one object per
 * item with the finder it needs and fill it from the element; a unit reads its own cargo lines and
 * seals the same way. Most number texts go through IntDef, so a malformed one becomes a default
 * instead of stopping the conversion. The finders are called without a null check, so a set of
 * them has to pass through Completed before it is used for reading.
 */
#include "enote/sheets/uELPConverterCIM.h"
#include "framework/HbStrUtils.h"
#include "framework/HbXMLOXmlPDOM.h"
#include "platform/di/Container.h"

using namespace ELPCIM;

namespace {

// A finder of the carrier's dictionaries that knows no code.
class TELPCIMFinderNone : public TInterfacedObject,
                          public virtual IHbELPFinderGeneralItemByCode,
                          public virtual IHbELPFinderUTICodeLengthItemByCode {
    HB_CLASS(TELPCIMFinderNone, TInterfacedObject)
public:
    bool FindItemByCode(const QString&, TELPDictionaryGeneralItem& AItem) override
    {
        // Clearing the item keeps values of an earlier lookup from surviving a miss.
        AItem = {};
        return false;
    }
    bool FindItemByCode(const QString&, TELPDictionaryUTILengthCodeItem& AItem) override
    {
        AItem = {};
        return false;
    }
};

// The whole trimmed text must be an integer that fits an int: " 12 " gives 12, while "", "12,5"
// and "12 kg" give ADefault.
int IntDef(const QString& AText, int ADefault)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : ADefault;
}

// One body for the wagon and the unit commodity types, which are separate interfaces with the same
// getters. A null commodity leaves the line untouched.
template <class TCommodity>
void LoadCommodity(TELPConverterCargoDataCIM& ALine, const IPtr<TCommodity>& ATowar)
{
    if (!ATowar)
        return;
    ALine.NHMPozycja = ATowar->GetNHM();
    ALine.NHMNazwa = ATowar->GetNHMName();
    ALine.NHMNazwaObcy = ATowar->GetNHMNameDe();
    // Without a RID id the two RID names are not assigned, so the line keeps what it held before.
    if (ATowar->GetRid_idExists()) {
        ALine.RIDNazwa = ATowar->GetRIDname();
        ALine.RIDNazwaObcy = ATowar->GetRIDnameDe();
    }
    ALine.InfoDodatkowe = ATowar->GetDescriptionNhmRid();
    ALine.InfoDodatkoweObcy = ATowar->GetDescriptionNhmRidDe();
    ALine.WrazliwyNumer = ATowar->GetSensitiveNumber();
}

} // namespace

// ---------------------------------------------------------------- finders

TELPCIMFinders TELPCIMFinders::FromServices()
{
    TELPCIMFinders f;
    f.Packages = ServiceLocator::TryGetService<IHbELPFinderGeneralItemByCode>(kELPFinderPackagesId);
    f.TechnicalProtection = ServiceLocator::TryGetService<IHbELPFinderGeneralItemByCode>(kELPFinderTechnicalProtectionId);
    f.UTIKind = ServiceLocator::TryGetService<IHbELPFinderGeneralItemByCode>(kELPFinderUTIKindId);
    f.UTICodeLength = ServiceLocator::TryGetService<IHbELPFinderUTICodeLengthItemByCode>();
    // The Try lookups may leave a finder null; completing the set here lets readers call each one
    // directly.
    return f.Completed();
}

TELPCIMFinders TELPCIMFinders::Completed() const
{
    TELPCIMFinders f = *this;
    IPtr<TELPCIMFinderNone> none(new TELPCIMFinderNone());
    if (!f.Packages)
        f.Packages = IPtr<IHbELPFinderGeneralItemByCode>(none);
    if (!f.TechnicalProtection)
        f.TechnicalProtection = IPtr<IHbELPFinderGeneralItemByCode>(none);
    if (!f.UTIKind)
        f.UTIKind = IPtr<IHbELPFinderGeneralItemByCode>(none);
    if (!f.UTICodeLength)
        f.UTICodeLength = IPtr<IHbELPFinderUTICodeLengthItemByCode>(none);
    return f;
}

// ---------------------------------------------------------------- helpers

int ELPCIMInt(const std::function<int32_t()>& AGet, int ADefault)
{
    // The getter is passed in unevaluated so that its conversion error is raised inside this try.
    // Only errors derived from Exception become the default; others go on to the caller.
    try {
        return AGet();
    } catch (const Exception&) {
        return ADefault;
    }
}

QString ELPCIMStationName(pugi::xml_node AStation)
{
    return XMLNodeReadNamedComment(AStation, QStringLiteral("StationName"));
}

QString ELPCIMUTINumber(const QString& ANumber) { return FormatText(ANumber, QStringLiteral("#### ######-#")); }

QStringList ELPCIMRouteLines(const TELPCIMShipment& AShipment)
{
    QStringList lines;
    if (!AShipment->GetRouteExists())
        return lines;
    IPtr<IXMLRouteType> route = AShipment->GetRoute();
    // Stays empty when the shipment has no base info or no destination station; the last line then
    // has nothing between its first administration and the code.
    QString destination;
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfo();
    if (base && base->GetDestinationStationExists())
        destination = base->GetDestinationStation()->GetAdministration();
    for (int i = 0; i < ELPCount(route); ++i) {
        IPtr<IXMLBorderPointType> p = route->Items(i);
        // Each line pairs a point with its successor. Points entered in administrations 51 and 54
        // with codes A and B, and a destination in 80, give "51 54 A" and "54 80 B".
        const QString next = i + 1 < route->Count() ? route->Items(i + 1)->GetAdministrationIn() : destination;
        lines << QStringLiteral("%1 %2 %3").arg(p->GetAdministrationIn(), next, p->GetCode());
    }
    return lines;
}

// ---------------------------------------------------------------- cargo

void TELPConverterCargoDataCIM::LoadData(const IPtr<IXMLCommodityType>& ATowar) { LoadCommodity(*this, ATowar); }

void TELPConverterCargoDataCIM::LoadData(const IPtr<IXMLCommodityUTIType>& ATowar) { LoadCommodity(*this, ATowar); }

void TELPConverterCargoDataCIM::LoadData(const IPtr<IXMLCargoUTISpecType>& ATowar)
{
    if (ATowar->GetCommodityExists())
        LoadData(ATowar->GetCommodity());
    // Set even when the commodity is absent, so such a line still carries its mass; a text that is
    // no integer counts as 0.
    Masa = IntDef(ATowar->GetMassDeclaredByConsignor(), 0);
}

void TELPConverterCargoDataCIM::TowarOpakowaniaLinie(QStringList& ALines, int& ACount) const
{
    // Both outputs are reset first, so the caller may pass used variables. Packages described as X
    // with 3 pieces and Y with 5 give "X-3 szt/st", "Y-5 szt/st" and a count of 8.
    ALines.clear();
    ACount = 0;
    for (const TELPConverterCargoPackageData& p : Opakowania) {
        ALines << QStringLiteral("%1-%2 szt/st").arg(p.Opis()).arg(p.Ilosc);
        ACount += p.Ilosc;
    }
}

TELPConverterCargoDataCIM::TList TELPConverterCargoDataCIM::ReadCargoDataUTI(const IPtr<IXMLUTIType>& AUTI,
                                                                              const TELPCIMFinders& AFinders)
{
    TList r;
    IPtr<IXMLCargoUTISpecTypeList> cargo = AUTI->GetCargo();
    for (int i = 0; i < ELPCount(cargo); ++i) {
        // The lines of a unit get commodity and mass only; packages are read just for wagon cargo.
        auto line = std::make_unique<TELPConverterCargoDataCIM>(AFinders.Packages);
        line->LoadData(cargo->Items(i));
        r.push_back(std::move(line));
    }
    return r;
}

TELPConverterCargoDataCIM::TList TELPConverterCargoDataCIM::ReadDataWagon(const IPtr<IXMLWagonType>& AWagon,
                                                                           const TELPCIMFinders& AFinders)
{
    TList r;
    IPtr<IXMLCargoSpecTypeList> cargo = AWagon->GetCargo();
    for (int i = 0; i < ELPCount(cargo); ++i) {
        IPtr<IXMLCargoSpecType> item = cargo->Items(i);
        auto line = std::make_unique<TELPConverterCargoDataCIM>(AFinders.Packages);
        if (item->GetCommodityExists())
            line->LoadData(item->GetCommodity());
        line->Masa = IntDef(item->GetMassDeclareByConsignor(), 0);
        QList<TELPConverterCargoPackageData> packages;
        IPtr<IXMLPackageTypeList> list = item->GetPackage();
        for (int k = 0; k < ELPCount(list); ++k) {
            IPtr<IXMLPackageType> p = list->Items(k);
            const int amount = IntDef(p->GetAmount(), 0);
            // Drops packages whose amount is zero, missing or no integer, since IntDef turns all
            // of these into 0.
            if (amount == 0)
                continue;
            TELPConverterCargoPackageData d;
            d.Kod = p->GetCargoKind();
            d.Ilosc = amount;
            // Code 99 takes its names from the document. Any other code is named by the finder
            // alone, so an unknown one keeps its code and amount but gets no name from the
            // document.
            if (d.Kod == QStringLiteral("99")) {
                d.Nazwa = p->GetCustomName();
                d.NazwaObcy = p->GetCustomNameDe();
            } else {
                TELPDictionaryGeneralItem known;
                if (line->FinderPackage()->FindItemByCode(d.Kod, known)) {
                    d.Nazwa = QString::fromUtf8(known.name);
                    d.NazwaObcy = QString::fromUtf8(known.nameDe);
                }
            }
            packages << d;
        }
        // With no usable package the line keeps the package list it was constructed with.
        if (!packages.isEmpty())
            line->Opakowania = packages;
        r.push_back(std::move(line));
    }
    return r;
}

TELPConverterCargoDataCIM::TList TELPConverterCargoDataCIM::ReadDataWagons(const IPtr<IXMLWagonsType>& AWagons,
                                                                            const TELPCIMFinders& AFinders)
{
    TList r;
    // Joins the lines of all wagons in document order; the result no longer shows which wagon a
    // line came from. The lines are moved because each has a single owner.
    for (int w = 0; w < ELPCount(AWagons); ++w)
        for (auto& line : ReadDataWagon(AWagons->Items(w), AFinders))
            r.push_back(std::move(line));
    return r;
}

TELPSealsDictionary TELPConverterCargoDataCIM::ReadSealData(const IPtr<IXMLSealTypeList>& ASeals)
{
    TELPSealsDictionary d;
    for (int i = 0; i < ELPCount(ASeals); ++i) {
        IPtr<IXMLSealType> s = ASeals->Items(i);
        // A seal without a readable number still counts as one.
        TELPConverterSealsData::SealAdd(d, s->GetSigns().trimmed(), IntDef(s->GetNumber(), 1));
    }
    return d;
}

QString TELPConverterCargoDataCIM::ReadSealDataWagonText(const IPtr<IXMLWagonType>& AWagon)
{
    return TELPConverterSealsData().EnclosureText(ReadSealData(AWagon->GetSeal()));
}

QString TELPConverterCargoDataCIM::ReadSealDataUTIText(const IPtr<IXMLUTIType>& AUTI)
{
    return TELPConverterSealsData().EnclosureText(ReadSealData(AUTI->GetSeal()));
}

// ---------------------------------------------------------------- technical protection

void TELPConverterTechnicalProtectionDataCIM::LoadData(const IPtr<IXMLTechnicalProtectionType>& AData)
{
    Kod = AData->GetProtectionCode();
    Ilosc = IntDef(AData->GetAmount(), 0);
    double mass = 0;
    QString m = AData->GetMass().trimmed();
    // "," is the decimal separator: a text with "." is no number
    bool ok = !m.isEmpty() && !m.contains(u'.');
    if (ok)
        mass = m.replace(u',', u'.').toDouble(&ok);
    Masa = ok && std::isfinite(mass) ? Currency::FromDouble(mass) : Currency();
    Pojemnosc = AData->GetVolume();
    Oznaczenie = AData->GetMarking();
    Numer = AData->GetNumber();
    Nazwa = AData->GetName();
    NazwaObcy = AData->GetNameDe();
    TELPDictionaryGeneralItem known;
    // The document's names are already in place and are replaced only on a hit, so an unknown code
    // keeps them, unlike the packages of a wagon. Code 99 skips the lookup altogether.
    if (Kod != QStringLiteral("99") && FinderTechnicalProtection()->FindItemByCode(Kod, known)) {
        Nazwa = QString::fromUtf8(known.name);
        NazwaObcy = QString::fromUtf8(known.nameDe);
    }
}

TELPConverterTechnicalProtectionDataCIM::TList
TELPConverterTechnicalProtectionDataCIM::ReadDataWagon(const IPtr<IXMLWagonType>& AWagon, const TELPCIMFinders& AFinders)
{
    TList r;
    IPtr<IXMLTechnicalProtectionTypeList> items = AWagon->GetTechnicalProtection();
    for (int i = 0; i < ELPCount(items); ++i) {
        // The finder goes in at construction because LoadData already looks the code up.
        auto t = std::make_unique<TELPConverterTechnicalProtectionDataCIM>(AFinders.TechnicalProtection);
        t->LoadData(items->Items(i));
        r.push_back(std::move(t));
    }
    return r;
}

// ---------------------------------------------------------------- intermodal unit

void TELPConverterUTIDataCIM::LoadData(const IPtr<IXMLUTIType>& AData)
{
    Rodzaj = AData->GetKind();
    KodDlugosci = AData->GetCodeLength();
    Numer = AData->GetNumber();
    NHM = AData->GetCode();
    Masa = IntDef(AData->GetMass(), 0);
    // The unit hands its own finders to its cargo lines and takes over ownership of each line.
    for (auto& line : TELPConverterCargoDataCIM::ReadCargoDataUTI(AData, FFinders))
        AddCargo(std::move(line));
    SealsData = TELPConverterCargoDataCIM::ReadSealData(AData->GetSeal());
}

TELPConverterUTIDataCIM::TList TELPConverterUTIDataCIM::ReadDataWagon(const IPtr<IXMLWagonType>& AWagon,
                                                                       const TELPCIMFinders& AFinders)
{
    TList r;
    IPtr<IXMLUTITypeList> units = AWagon->GetUti();
    for (int i = 0; i < ELPCount(units); ++i) {
        // The unit receives the whole set of finders, not just the two for its kind and length
        // code, since its cargo lines need the package finder.
        auto u = std::make_unique<TELPConverterUTIDataCIM>(AFinders);
        u->LoadData(units->Items(i));
        r.push_back(std::move(u));
    }
    return r;
}
