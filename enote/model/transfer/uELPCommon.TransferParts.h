#pragma once
// What the domestic and the CIM transfers do alike over their own classes:
// the elements both carrier XML kinds write and read the same way (seals,
// units, packages, technical protection, attachment files), the import run
// that reads wagons, cargo and units into a note's own classes and lifts
// its default commodity, and the registration of the processes and the
// reader. The XML element types are each kind's own binding: the templates
// take them as they come, the elements having the same names in both.
//
// Ownership: a note the import run fills belongs to its caller; the run
// only adds details to it and holds neither the note nor the process. The
// export and reader bases and the reader factory are reference counted; a
// reader holds its import.

#include "documents/contract/uDocumentIntf.h"
#include "enote/model/transfer/uELPCommon.Transfer.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"

#include <functional>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------- text forms

// Number texts are made and read here by hand, never through a locale:
// fractions with a comma, halves rounded away from zero.

// "%1.1f" with a comma: one decimal (12.34 gives "12,3").
QString ELPFormatFloat1(double AValue);
// "00.00" with a comma: two integer digits at least, two decimals (9.5 gives "09,50").
QString ELPFormatLength(double AValue);
// The shortest general form, up to 15 significant digits, with a comma
// (22.5 gives "22,5", 25 gives "25").
QString ELPFormatGeneral(double AValue);
// A decimal number with a comma as its separator; any other text gives 0.
double ELPReadFloat(const QString& AText);
// A decimal 32-bit integer; any other text, "" included, gives 0.
int32_t ELPReadInteger(const QString& AText);

// ---------------------------------------------------------------- lazy finders

// A service resolved on first use and kept from then on; a resolve that
// gives nothing is tried again at the next use.
template <class I>
class TELPLazy {
public:
    using TResolve = std::function<IPtr<I>()>;
    TELPLazy() = default;
    explicit TELPLazy(TResolve AResolve) : FResolve(std::move(AResolve)) {}
    IPtr<I> Value()
    {
        if (!FValue && FResolve)
            FValue = FResolve();
        return FValue;
    }
    bool Resolved() const { return bool(FValue); }

private:
    TResolve FResolve;
    IPtr<I> FValue;
};

// The container's service (under AName, unless empty), looked up at its first use.
template <class I>
TELPLazy<I> ELPLazyService(const QString& AName = QString())
{
    return TELPLazy<I>([AName] {
        return AName.isEmpty() ? ServiceLocator::TryGetService<I>() : ServiceLocator::TryGetService<I>(AName);
    });
}

// ---------------------------------------------------------------- export

// Each seal as its count and signs.
template <class TXmlList, class TSeals>
void ELPWriteSeals(const IPtr<TXmlList>& AXml, const TSeals& ASeals)
{
    for (auto* s : ASeals) {
        auto seal = AXml->Add();
        seal->SetNumber(QString::number(s->Amount()));
        seal->SetSigns(s->Signs());
    }
}

// A unit's first elements: kind, code length, number, code, mass.
template <class TXml, class TUTI>
void ELPWriteUTIHead(const IPtr<TXml>& AXml, TUTI* AUTI)
{
    AXml->SetKind(QString::number(AUTI->Kind()));
    AXml->SetCodeLength(AUTI->CodeLength());
    AXml->SetNumber(AUTI->Number());
    AXml->SetCode(NHMCodeExport(AUTI->Code()));
    AXml->SetMass(QString::number(AUTI->Mass()));
}

// A wagon's technical protection up to its volume (written only when above
// zero); the names are the kind's.
template <class TXml, class TProtection>
void ELPWriteTechnicalProtection(const IPtr<TXml>& AXml, TProtection* AProtection)
{
    AXml->SetProtectionCode(AProtection->ProtectionCode());
    AXml->SetNumber(AProtection->Number());
    AXml->SetMarking(AProtection->Marking());
    AXml->SetAmount(QString::number(AProtection->Amount()));
    AXml->SetMass(ELPFormatFloat1(AProtection->Mass()));
    if (AProtection->Volume() > 0)
        AXml->SetVolume(ELPFormatFloat1(AProtection->Volume()));
}

// One cargo of a wagon: the commodity by AWriteCommodity, each package's
// amount and then AWritePackage's elements, empty packages up to the four
// rows of the carrier's form, the declared mass.
template <class TXmlList, class TData, class FCommodity, class FPackage>
void ELPWriteCargo(const IPtr<TXmlList>& AXml, TData* AData, int32_t AMass, FCommodity AWriteCommodity,
                   FPackage AWritePackage)
{
    auto cargo = AXml->Add();
    AWriteCommodity(cargo->GetCommodity(), AData);
    auto packages = cargo->GetPackage();
    int written = 0;
    for (IELPCommodityPackageData* p : AData->PackagesData()) {
        auto xml = packages->Add();
        xml->SetAmount(QString::number(p->GetAmount()));
        AWritePackage(xml, p);
        ++written;
    }
    for (; written < 4; ++written)
        packages->Add()->SetAmount(QStringLiteral("0"));
    cargo->SetMassDeclareByConsignor(QString::number(AMass));
}

// A statement's code, content and data values; the element, for what the kind adds.
template <class TXmlList, class TStatement>
auto ELPWriteStatement(const IPtr<TXmlList>& AXml, TStatement* AStatement)
{
    auto x = AXml->Add();
    x->SetStatement(AStatement->Statement());
    x->SetStatementContent(AStatement->StatementContent());
    auto values = x->GetData();
    for (const QString& v : AStatement->Data())
        values->Add()->SetValue(v);
    return x;
}

// Each attached file under an element of its own.
template <class TXml>
void ELPWriteAttachmentFiles(const IPtr<TXml>& AXml, TELPDocumentData* AData)
{
    for (TELPAttachmentFile* f : AData->AttachmentsFilesList())
        AXml->Add()->Add()->SetValue(f->FileName());
}

// The base of the kinds' exports: the stream form through the document form.
class TELPXMLExportProcess : public TELPExportProcessBase, public virtual IELPExportProcess {
    HB_CLASS(TELPXMLExportProcess, TELPExportProcessBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TELPExportProcessBase::TELPExportProcessBase;
    using IELPExportProcess::Execute;

    // A new document written by the document form, saved at the stream's
    // position: UTF-8 with a byte-order mark and no declaration.
    void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                 bool ACorrect) final;
};

// ---------------------------------------------------------------- import

// Only the name part: a document from outside never names a file of this machine.
QString ELPAttachmentFileName(const QString& AText);

// The item class of a note's list (QList<T*> or TObjectList<T>).
template <class TList>
struct TELPItemOf;
template <class T>
struct TELPItemOf<QList<T*>> {
    using Type = T;
};
template <class T>
struct TELPItemOf<TObjectList<T>> {
    using Type = T;
};
template <class TList>
using TELPItem = typename TELPItemOf<std::remove_cvref_t<TList>>::Type;

// One import into the note's own classes, which it takes from the note's
// lists (wagons, their commodities, packages, seals and units); TProcess is
// the import process (options and finders). TRun, the kind's own run,
// reads what only its kind carries, each called where its elements stand:
//   WagonOwn(xml, wagon)             after the wagon's axis
//   TechnicalProtection(xml, wagon)  each of a wagon's protections
//   PackageOwn(xml, package)         after a package's amount and kind
//   UTIOwn(xml, unit)                after the unit's mass
//   Commodity(xml, commodity)        each commodity (CommodityCommon first)
template <class TRun, class TNote, class TProcess>
class TELPImportRunBase {
public:
    using TWagon = TELPItem<decltype(std::declval<TNote&>().WagonsList())>;
    using TWagonCommodity = TELPItem<decltype(std::declval<TWagon&>().Commodity())>;
    using TWagonPackage = TELPItem<decltype(std::declval<TWagonCommodity&>().Packages())>;
    using TWagonSeal = TELPItem<decltype(std::declval<TWagon&>().Seals())>;
    using TUTI = TELPItem<decltype(std::declval<TWagon&>().UTIs())>;
    using TUTICommodity = TELPItem<decltype(std::declval<TUTI&>().Commodities())>;
    using TUTISeal = TELPItem<decltype(std::declval<TUTI&>().Seals())>;

    TELPImportRunBase(TProcess* AProcess, TNote* ANote) : P(AProcess), Note(ANote) {}

    // Group and UTI flags, then the shipment number and status of comment values.
    template <class TXml>
    void ShipmentInfo(const IPtr<TXml>& AInfo)
    {
        Note->ShipmentInfo()->SetGroup(AInfo->GetGroup() == QLatin1String("True"));
        Note->ShipmentInfo()->SetShipmentUTI(AInfo->GetType() == QLatin1String("UTI"));
        TELPCIMELPImportProcessBase::ShipmentInfoRead(AInfo->GetXMLNode(), Note->ShipmentInfo());
    }

    // The consignor's identifier, name, address and e-mail.
    template <class TXml, class TParty>
    static void Consignor(const IPtr<TXml>& AXml, TParty* AParty)
    {
        auto id = AXml->GetIdentifier();
        AParty->SetCountryCode(id->GetCountryCode());
        AParty->SetIdentifier(id->GetIdentifier());
        AParty->SetOrganizationalUnit(id->GetOrganizationalUnit());
        AParty->SetName(AXml->GetName());
        auto address = AXml->GetAddress();
        AParty->SetAddressCity(address->GetCity());
        AParty->SetAddressPostalCode(address->GetPostalCode());
        AParty->SetAddressStreet(address->GetStreet());
        AParty->SetContactEmail(AXml->GetContact()->GetEmail());
    }

    // The consignee's identifier, name, NIP, address, contact and information.
    template <class TXml, class TParty>
    static void Consignee(const IPtr<TXml>& AXml, TParty* AParty)
    {
        AParty->SetIdentifier(AXml->GetIdentifier()->GetIdentifier());
        AParty->SetName(AXml->GetName());
        AParty->SetNIP(AXml->GetNIP());
        auto address = AXml->GetAddress();
        AParty->SetAddressStreet(address->GetStreet());
        AParty->SetAddressCity(address->GetCity());
        AParty->SetAddressPostalCode(address->GetPostalCode());
        auto contact = AXml->GetContact();
        AParty->SetContactEmail(contact->GetEmail());
        AParty->SetContactPhone(contact->GetPhone());
        AParty->SetContactFax(contact->GetFax());
        AParty->SetInformation(AXml->GetInformation());
    }

    // The siding: its technical code, then its name, from the rail data when
    // the XML has none.
    template <class TXml, class TStation>
    void Siding(const IPtr<TXml>& AXml, TStation* AStation)
    {
        AStation->SetSidingCodeTech(AXml->GetSidingCodeTech());
        AStation->SetSiding(AXml->GetSiding());
        if (!AStation->SidingCodeTech().isEmpty() && AStation->Siding().isEmpty())
            if (IPtr<ISidingDataFinder> finder = P->SidingDataFinder()) {
                QString name;
                if (finder->FindNameByCode(AStation->SidingCodeTech(), name))
                    AStation->SetSiding(name);
            }
    }

    // A new technical protection of the wagon with what both kinds carry,
    // up to its volume; the names are the kind's.
    template <class TProtection, class TXml, class TWagonOf>
    static TProtection* TechnicalProtectionCommon(const IPtr<TXml>& AXml, TWagonOf* AWagon)
    {
        auto* tp = new TProtection;
        tp->SetMaster(AWagon);
        tp->SetProtectionCode(AXml->GetProtectionCode());
        tp->SetNumber(AXml->GetNumber());
        tp->SetMarking(AXml->GetMarking());
        tp->SetAmount(ELPReadInteger(AXml->GetAmount()));
        tp->SetMass(ELPReadFloat(AXml->GetMass()));
        tp->SetVolume(ELPReadFloat(AXml->GetVolume()));
        return tp;
    }

    // The names and codes both kinds carry; the RID code from the rail data.
    template <class TXml, class TCommodity>
    void CommodityCommon(const IPtr<TXml>& AXml, TCommodity* ACommodity)
    {
        ACommodity->SetNHM(NHMCodeImport(AXml->GetNHM()));
        ACommodity->SetNHMName(TELPCIMELPImportProcessBase::RemoveControlChars(AXml->GetNHMName()));
        ACommodity->SetRID_Id(AXml->GetRid_id());
        if (!ACommodity->RID_Id().isEmpty())
            if (IPtr<IRIDDataFinder> finder = P->RIDDataFinder()) {
                QString code;
                if (finder->FindCodeById(ACommodity->RID_Id(), code))
                    ACommodity->SetRIDCode(code);
            }
        ACommodity->SetRIDName(TELPCIMELPImportProcessBase::RemoveControlChars(AXml->GetRIDname()));
        ACommodity->SetDescriptionNHMRID(TELPCIMELPImportProcessBase::RemoveControlChars(AXml->GetDescriptionNhmRid()));
    }

    // The wagons in file order.
    template <class TXml>
    void Wagons(const IPtr<TXml>& AXml)
    {
        decltype(AXml->Add()) wx;
        int32_t position = 0;
        while (AXml->GetNextChild(wx))
            Wagon(wx, ++position);
    }

    template <class TXml>
    void Wagon(const IPtr<TXml>& AXml, int32_t APosition)
    {
        auto* w = new TWagon;
        // numbered by position in the file: an order id of 0 would put each
        // new wagon first, the largest one would overflow for the next
        w->SetOrderId(APosition);
        Note->WagonsList().Add(w);
        w->SetTareByClient(AXml->GetTareByClient().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        w->SetProtective(AXml->GetProtective().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        w->SetNumber(AXml->GetNumber());
        w->SetMass(AXml->GetMass());
        w->SetMaxWeight(ELPReadFloat(AXml->GetMaxWeight()));
        w->SetAxis(AXml->GetAxis());
        Run().WagonOwn(AXml, w);

        auto cargoList = AXml->GetCargo();
        auto utiList = AXml->GetUti();
        const bool uti = Note->ShipmentInfo()->ShipmentUTI();
        if (uti && utiList->Count() == 0 && cargoList->Count() > 0)
            w->SetUTIValue(0);
        if (uti && utiList->Count() > 0) {
            decltype(utiList->Add()) x;
            while (utiList->GetNextChild(x))
                UTI(x, w);
        } else {
            decltype(cargoList->Add()) x;
            while (cargoList->GetNextChild(x))
                Cargo(x, w);
        }

        auto protections = AXml->GetTechnicalProtection();
        decltype(protections->Add()) tx;
        while (protections->GetNextChild(tx))
            Run().TechnicalProtection(tx, w);
        Seals<TWagonSeal>(AXml->GetSeal(), w);
    }

    template <class TXml>
    void Cargo(const IPtr<TXml>& AXml, TWagon* AWagon)
    {
        auto* c = new TWagonCommodity;
        c->SetMaster(AWagon);
        Run().Commodity(AXml->GetCommodity(), c);
        auto packages = AXml->GetPackage();
        decltype(packages->Add()) px;
        while (packages->GetNextChild(px)) {
            const int32_t amount = ELPReadInteger(px->GetAmount());
            if (amount == 0)
                continue;  // the export's filler rows
            auto* p = new TWagonPackage;
            p->SetMaster(c);
            p->SetAmount(amount);
            p->SetCargoKind(px->GetCargoKind());
            Run().PackageOwn(px, p);
        }
        c->SetMassDeclareByConsignor(ELPReadInteger(AXml->GetMassDeclareByConsignor()));
    }

    template <class TXml>
    void UTI(const IPtr<TXml>& AXml, TWagon* AWagon)
    {
        auto* u = new TUTI;
        u->SetMaster(AWagon);
        u->SetKind(ELPReadInteger(AXml->GetKind()));
        u->SetCodeLength(AXml->GetCodeLength());
        u->SetNumber(AXml->GetNumber());
        u->SetCode(NHMCodeImport(AXml->GetCode()));
        u->SetMass(ELPReadInteger(AXml->GetMass()));
        Run().UTIOwn(AXml, u);
        auto cargoList = AXml->GetCargo();
        decltype(cargoList->Add()) cx;
        while (cargoList->GetNextChild(cx)) {
            auto* c = new TUTICommodity;
            c->SetMaster(u);
            Run().Commodity(cx->GetCommodity(), c);
            c->SetMassDeclareByConsignor(ELPReadInteger(cx->GetMassDeclaredByConsignor()));
        }
        Seals<TUTISeal>(AXml->GetSeal(), u);
    }

    template <class TSeal, class TXmlList, class TMaster>
    static void Seals(const IPtr<TXmlList>& AXml, TMaster* AMaster)
    {
        decltype(AXml->Add()) sx;
        while (AXml->GetNextChild(sx)) {
            auto* s = new TSeal;
            s->SetMaster(AMaster);
            s->SetAmount(ELPReadInteger(sx->GetNumber()));
            s->SetSigns(sx->GetSigns());
        }
    }

    // The note's default commodity, as the transfer options ask: from the
    // units of a UTI shipment, else from the wagons.
    void DefaultCommodity()
    {
        if (P->Options()->ImportFindDefaultCommodity() == idcNone)
            return;
        if (Note->ShipmentInfo()->ShipmentUTI())
            DefaultCommodityByUTIs();
        else
            DefaultCommodityByWagons();
    }

    void DefaultCommodityByWagons()
    {
        TELPCommodityWagonsMultimap map;
        for (TWagon* w : Note->WagonsList()) {
            const auto commodities = w->Commodity();
            if (commodities.isEmpty())
                return;  // a wagon without goods: no default at all
            map.Add(commodities.size() == 1 ? commodities[0] : nullptr, w);
        }
        for (TELPWagon* w : P->DefaultCommodityFind(map, Note->Commodity())) {
            auto* wagon = static_cast<TWagon*>(w);
            wagon->SetMassDeclareByConsignor(wagon->Commodity().constFirst()->MassDeclareByConsignor());
            wagon->CommodityDetails()->Clear();
        }
    }

    void DefaultCommodityByUTIs()
    {
        TELPCommodityMultimap<TUTI> map;
        for (TWagon* w : Note->WagonsList())
            for (TUTI* u : w->UTIs()) {
                const auto commodities = u->Commodities();
                if (!commodities.isEmpty())
                    map.Add(commodities.size() == 1 ? commodities[0] : nullptr, u);
            }
        const auto* best = ELPCommodityMultimapBest(map, false);
        if (!best)
            return;
        Note->Commodity()->Assign(best->Key->Persistent());
        for (TUTI* u : best->Values) {
            u->SetMassDeclaredByConsignor(u->Commodities().constFirst()->MassDeclareByConsignor());
            u->CommodityDetails()->Clear();
        }
    }

    // The attached files by their names only.
    template <class TXml>
    void AttachmentFiles(const IPtr<TXml>& AXml)
    {
        decltype(AXml->Add()) fx;
        while (AXml->GetNextChild(fx)) {
            decltype(fx->Add()) nx;
            while (fx->GetNextChild(nx)) {
                auto* f = new TELPAttachmentFile;
                Note->AttachmentsFilesList().Add(f);
                f->SetFullFileName(ELPAttachmentFileName(nx->GetValue()));
            }
        }
    }

protected:
    TRun& Run() { return static_cast<TRun&>(*this); }

    TProcess* P;
    TNote* Note;
};

// ---------------------------------------------------------------- reader

// The base of the kinds' readers: one note a file, through the import.
class TELPXMLReader : public TInterfacedObject, public virtual IDocumentReader {
    HB_CLASS(TELPXMLReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPXMLReader(const IPtr<IELPImportProcess>& AImport) : FImport(AImport) {}
    IPtr<IELPImportProcess> Import() const { return FImport; }

    // Parses from the stream's position and appends exactly one new note;
    // XML that is not well-formed, or an import that fails, raises and
    // appends nothing.
    void Read(TDocumentEditDataList& ADocumentList, TStream& AStream) final;

private:
    IPtr<IELPImportProcess> FImport;
};

// A new reader from the container, under its name, at each call.
class TELPXMLReaderFactory : public TInterfacedObject, public virtual IDocumentReaderFactory {
    HB_CLASS(TELPXMLReaderFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPXMLReaderFactory(const QString& AReaderName) : FReaderName(AReaderName) {}
    IPtr<IDocumentReader> Produce() override;

private:
    QString FReaderName;
};

// ---------------------------------------------------------------- registration

// The transfer options' stored defaults (characters corrected, idcDetailed),
// for tools that run without a profile. One shared object.
IPtr<IQDELPTransferOptions> ELPTransferOptionsDefaults();

// The export under AProcessName; it takes the corrector under ACorrectorName
// when it is made, and only while the transfer options ask for corrected
// characters.
template <class TProcess>
void RegisterELPExportProcess(const QString& AProcessName, const QString& ACorrectorName)
{
    GlobalContainer().RegisterFactory<IELPExportProcess>(
        [ACorrectorName] {
            IPtr<IHbXMLDocumentProcess> corrector;
            if (ServiceLocator::GetService<IQDELPTransferOptions>()->ExportCorrectChars())
                corrector = ServiceLocator::TryGetService<IHbXMLDocumentProcess>(ACorrectorName);
            return IPtr<IELPExportProcess>(new TProcess(corrector));
        },
        AProcessName);
}

// The reader under AReaderName over the import under AImportName, and its
// factory under AReaderId in the reader repository, when there is one.
template <class TReader>
void RegisterELPXMLReader(const QString& AReaderName, const QString& AImportName, const QString& AReaderId)
{
    GlobalContainer().RegisterFactory<IDocumentReader>(
        [AImportName] {
            return IPtr<IDocumentReader>(new TReader(ServiceLocator::GetService<IELPImportProcess>(AImportName)));
        },
        AReaderName);
    if (IPtr<IDocumentReaderFactoriesRepo> repo = ServiceLocator::TryGetService<IDocumentReaderFactoriesRepo>())
        repo->FactoryRegister(AReaderId, IPtr<IDocumentReaderFactory>(new TELPXMLReaderFactory(AReaderName)));
}
