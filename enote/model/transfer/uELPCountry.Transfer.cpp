#include "enote/model/transfer/uELPCountry.Transfer.h"

#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "platform/di/Container.h"
#include "platform/rtl/Misc.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace C = HbELPPKPCargo::DataBind::Country;
using XmlDom::TDataBindingOptions;

// ================================================================ text forms

namespace {

// The shortest decimal text of the value ("-" included) in fixed notation.
std::string ShortestFixed(double AValue)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// The value rounded to ADecimals, halves away from zero, as its digits:
// AInt the integer digits ("0" at least), AFrac exactly ADecimals digits.
void RoundDecimal(double AValue, int ADecimals, bool& ANegative, std::string& AInt, std::string& AFrac)
{
    if (!std::isfinite(AValue))
        AValue = 0;
    std::string text = ShortestFixed(AValue);
    ANegative = !text.empty() && text[0] == '-';
    if (ANegative)
        text.erase(0, 1);
    const size_t dot = text.find('.');
    AInt = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const bool up = int(frac.size()) > ADecimals && frac[ADecimals] >= '5';
    frac.resize(ADecimals, '0');
    std::string digits = AInt + frac;
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    AInt = digits.substr(0, digits.size() - ADecimals);
    AFrac = digits.substr(digits.size() - ADecimals);
    if (AInt.empty())
        AInt.assign(1, '0');
    if (AInt.find_first_not_of('0') == std::string::npos && AFrac.find_first_not_of('0') == std::string::npos)
        ANegative = false;
}

QString FixedText(double AValue, int ADecimals, int AMinIntDigits)
{
    bool negative = false;
    std::string whole, frac;
    RoundDecimal(AValue, ADecimals, negative, whole, frac);
    if (int(whole.size()) < AMinIntDigits)
        whole = std::string(size_t(AMinIntDigits - int(whole.size())), '0') + whole;
    std::string r = negative ? "-" : "";
    r += whole;
    if (ADecimals > 0)
        r += "," + frac;
    return QString::fromLatin1(r.data(), qsizetype(r.size()));
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString ELPFormatFloat1(double AValue) { return FixedText(AValue, 1, 1); }

QString ELPFormatLength(double AValue) { return FixedText(AValue, 2, 2); }

QString ELPFormatGeneral(double AValue)
{
    if (!std::isfinite(AValue))
        AValue = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof(buf), AValue, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    text.replace(u'.', u',');
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double ELPReadFloat(const QString& AText)
{
    const QString t = AText.trimmed();
    // sign, digits, an optional comma with digits, an optional exponent
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == u',') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        qsizetype exp = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++exp;
        if (exp == 0)
            return 0;
    }
    if (i != t.size())
        return 0;
    std::string s = t.toLatin1().toStdString();
    for (char& c : s)
        if (c == ',')
            c = '.';
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(begin, s.data() + s.size(), v);
    return r.ec == std::errc() && std::isfinite(v) ? v : 0;
}

int32_t ELPReadInteger(const QString& AText)
{
    qsizetype i = 0;
    while (i < AText.size() && AText[i] == u' ')
        ++i;
    bool negative = false;
    if (i < AText.size() && (AText[i] == u'-' || AText[i] == u'+'))
        negative = AText[i++] == u'-';
    if (i == AText.size())
        return 0;
    int64_t v = 0;
    for (; i < AText.size(); ++i) {
        if (!IsDigit(AText[i]))
            return 0;
        v = v * 10 + (AText[i].unicode() - u'0');
        if (v > int64_t(INT32_MAX) + 1)
            return 0;
    }
    if (negative)
        v = -v;
    return v < INT32_MIN || v > INT32_MAX ? 0 : int32_t(v);
}

// ================================================================ statements

namespace {

// The placeholder "[Dane<digits>]" at APos (letter case ignored): its length, else 0.
qsizetype PlaceholderAt(const QString& AText, qsizetype APos)
{
    static const QLatin1String prefix("[dane");
    if (AText.mid(APos, prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0)
        return 0;
    qsizetype i = APos + prefix.size();
    const qsizetype first = i;
    while (i < AText.size() && IsDigit(AText[i]))
        ++i;
    if (i == first || i >= AText.size() || AText[i] != u']')
        return 0;
    return i + 1 - APos;
}

// The first occurrence of AValue (letter case ignored) that overlaps no placeholder; -1 when none.
qsizetype FindOutsidePlaceholders(const QString& AText, const QString& AValue)
{
    QList<QPair<qsizetype, qsizetype>> spans;
    for (qsizetype p = AText.indexOf(u'['); p >= 0; p = AText.indexOf(u'[', p + 1))
        if (const qsizetype len = PlaceholderAt(AText, p))
            spans.append({p, p + len});
    for (qsizetype at = AText.indexOf(AValue, 0, Qt::CaseInsensitive); at >= 0;
         at = AText.indexOf(AValue, at + 1, Qt::CaseInsensitive)) {
        bool inside = false;
        for (const auto& s : spans)
            inside = inside || (at < s.second && at + AValue.size() > s.first);
        if (!inside)
            return at;
    }
    return -1;
}

} // namespace

QString ELPCountryStatementUnPrepare(const QString& AText, const QStringList& AData)
{
    QString text = AText;
    for (int i = 0; i < AData.size() && i < 9; ++i) {
        const QString& value = AData[i];
        if (value.isEmpty())
            continue;
        const qsizetype at = FindOutsidePlaceholders(text, value);
        if (at >= 0)
            text.replace(at, value.size(), QStringLiteral("[Dane%1]").arg(i + 1));
    }
    return text;
}

// ================================================================ export

namespace {

QString Flag(bool AValue) { return AValue ? QStringLiteral("T") : QStringLiteral("N"); }
QString Int(int32_t AValue) { return QString::number(AValue); }

void WriteStation(const IPtr<C::IXMLStationType>& AXml, const TELPStation* AStation)
{
    AXml->SetAdministration(AStation->Administration());
    AXml->SetStationCode(AStation->Code());
    AXml->SetStationName(AStation->Name());
    if (!AStation->SidingCodeTech().isEmpty())
        AXml->SetSidingCodeTech(AStation->SidingCodeTech());
    else if (!AStation->Siding().isEmpty())
        AXml->SetSiding(AStation->Siding());
}

// Rows 1 to 5 of a commodity; TXml is the wagon's or the UTI's commodity element.
template <class TXml>
void WriteCommodity(const IPtr<TXml>& AXml, IELPCommodityData* AData)
{
    AXml->SetNHM(NHMCodeExport(AData->GetNHM()));
    AXml->SetNHMName(AData->GetNHMName());
    if (!AData->GetRID_Id().isEmpty()) {
        AXml->SetRid_id(AData->GetRID_Id());
        AXml->SetRIDname(AData->GetRIDName());
    }
    if (!AData->GetDescriptionNHMRID().isEmpty())
        AXml->SetDescriptionNhmRid(AData->GetDescriptionNHMRID());
}

void WriteWagonCargo(const IPtr<C::IXMLCargoSpecTypeList>& ACargoList, IELPCommodityData* AData, int32_t AMass)
{
    IPtr<C::IXMLCargoSpecType> cargo = ACargoList->Add();
    WriteCommodity(cargo->GetCommodity(), AData);
    IPtr<C::IXMLPackageTypeList> packages = cargo->GetPackage();
    int written = 0;
    for (IELPCommodityPackageData* p : AData->PackagesData()) {
        IPtr<C::IXMLPackageType> xml = packages->Add();
        xml->SetAmount(Int(p->GetAmount()));
        if (!p->GetCargoKind().isEmpty())
            xml->SetCargoKind(p->GetCargoKind());
        if (!p->GetCustomName().isEmpty())
            xml->SetCustomName(p->GetCustomName());
        ++written;
    }
    // the carrier's form has four package rows a cargo
    for (; written < 4; ++written)
        packages->Add()->SetAmount(QStringLiteral("0"));
    cargo->SetMassDeclareByConsignor(Int(AMass));
}

void WriteUTI(const IPtr<C::IXMLUTITypeList>& AList, TELPCountryWagonUTI* AUTI, TELPCountryWagon* AWagon)
{
    IPtr<C::IXMLUTIType> xml = AList->Add();
    xml->SetKind(Int(AUTI->Kind()));
    xml->SetCodeLength(AUTI->CodeLength());
    xml->SetNumber(AUTI->Number());
    xml->SetCode(NHMCodeExport(AUTI->Code()));
    xml->SetMass(Int(AUTI->Mass()));
    IPtr<C::IXMLCargoUTISpecTypeList> cargoList = xml->GetCargo();
    const QList<TELPCountryWagonUTICommodity*> commodities = AUTI->Commodities();
    if (!commodities.isEmpty()) {
        for (TELPCountryWagonUTICommodity* c : commodities) {
            IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
            WriteCommodity(cargo->GetCommodity(), c);
            cargo->SetMassDeclaredByConsignor(Int(c->MassDeclareByConsignor()));
        }
    } else if (AUTI->MassDeclaredByConsignorValue() > 0) {
        TELPCommodity* def = AUTI->CommodityDefault() ? AUTI->CommodityDefault() : AWagon->CommodityDefault();
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        if (def)
            WriteCommodity(cargo->GetCommodity(), def);
        cargo->SetMassDeclaredByConsignor(Int(AUTI->MassDeclaredByConsignorValue()));
    }
    IPtr<C::IXMLSealTypeList> seals = xml->GetSeal();
    for (TELPCountryWagonUTISeal* s : AUTI->Seals()) {
        IPtr<C::IXMLSealType> seal = seals->Add();
        seal->SetNumber(Int(s->Amount()));
        seal->SetSigns(s->Signs());
    }
}

void WriteWagon(const IPtr<C::IXMLWagonType>& AXml, TELPCountryWagon* AWagon)
{
    AXml->SetTareByClient(Flag(AWagon->TareByClient()));
    AXml->SetProtective(Flag(AWagon->Protective()));
    AXml->SetNumber(AWagon->Number());
    AXml->SetMass(AWagon->Mass());
    AXml->SetMaxWeight(ELPFormatGeneral(AWagon->MaxWeight()));
    AXml->SetAxis(AWagon->Axis());
    if (AWagon->LoadLength() > 0)
        AXml->SetLoadLength(ELPFormatLength(AWagon->LoadLength()));
    if (AWagon->UTICommodity()) {
        IPtr<C::IXMLUTITypeList> utis = AXml->GetUti();
        for (TELPCountryWagonUTI* u : AWagon->UTIs())
            WriteUTI(utis, u, AWagon);
    } else {
        IPtr<C::IXMLCargoSpecTypeList> cargo = AXml->GetCargo();
        const QList<TELPCountryWagonCommodity*> commodities = AWagon->Commodity();
        if (!commodities.isEmpty()) {
            for (TELPCountryWagonCommodity* c : commodities)
                WriteWagonCargo(cargo, c, c->MassDeclareByConsignor());
        } else if (TELPCommodity* def = AWagon->CommodityDefault()) {
            WriteWagonCargo(cargo, def, AWagon->MassDeclareByConsignor());
        }
    }
    IPtr<C::IXMLTechnicalProtectionTypeList> protections = AXml->GetTechnicalProtection();
    for (TELPCountryTechnicalProtection* tp : AWagon->TechnicalProtection()) {
        IPtr<C::IXMLTechnicalProtectionType> xml = protections->Add();
        xml->SetProtectionCode(tp->ProtectionCode());
        xml->SetNumber(tp->Number());
        xml->SetMarking(tp->Marking());
        xml->SetAmount(Int(tp->Amount()));
        xml->SetMass(ELPFormatFloat1(tp->Mass()));
        if (tp->Volume() > 0)
            xml->SetVolume(ELPFormatFloat1(tp->Volume()));
        if (!tp->Name().isEmpty())
            xml->SetName(tp->Name());
    }
    IPtr<C::IXMLSealTypeList> seals = AXml->GetSeal();
    for (TELPCountryWagonSeal* s : AWagon->Seals()) {
        IPtr<C::IXMLSealType> seal = seals->Add();
        seal->SetNumber(Int(s->Amount()));
        seal->SetSigns(s->Signs());
    }
}

} // namespace

void TELPCountryELPExportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                                          TELPShipmentRegistrationMethod AMethod, bool ACorrect)
{
    auto* data = dynamic_cast<TELPCountryData*>(AData);
    if (!data)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    IPtr<C::IXMLShipmentType> root = C::GetCountryShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});

    // A. shipmentBaseInfo
    IPtr<C::IXMLShipmentBaseInfoType> info = root->GetShipmentBaseInfo();
    info->SetGroup(data->ShipmentInfo()->Group() ? QStringLiteral("True") : QStringLiteral("False"));
    info->SetKind(QStringLiteral("country"));
    info->SetType(data->ShipmentInfo()->ShipmentUTI() ? QStringLiteral("UTI") : QStringLiteral("WAGON"));
    {
        const TELPCountryConsignor* s = data->Consignor();
        IPtr<C::IXMLConsignorCustomerType> x = info->GetConsignor();
        IPtr<C::IXMLConsignorIdentifierType> id = x->GetIdentifier();
        id->SetCountryCode(s->CountryCode());
        id->SetIdentifier(s->Identifier());
        id->SetOrganizationalUnit(s->OrganizationalUnit());
        x->SetName(s->Name());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        a->SetStreet(s->AddressStreet());
        a->SetCity(s->AddressCity());
        a->SetPostalCode(s->AddressPostalCode());
        x->GetContact()->SetEmail(s->ContactEmail());
    }
    {
        const TELPCountryConsignee* s = data->Consignee();
        IPtr<C::IXMLConsigneeCustomerType> x = info->GetConsignee();
        x->GetIdentifier()->SetIdentifier(s->Identifier());
        x->SetName(s->Name());
        x->SetNIP(s->NIP());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        a->SetStreet(s->AddressStreet());
        a->SetCity(s->AddressCity());
        a->SetPostalCode(s->AddressPostalCode());
        IPtr<C::IXMLContactInfoType> contact = x->GetContact();
        contact->SetEmail(s->ContactEmail());
        contact->SetPhone(s->ContactPhone());
        contact->SetFax(s->ContactFax());
        x->SetInformation(s->Information());
    }
    WriteStation(info->GetDispatchStation(), data->Stations()->Despatch());
    WriteStation(info->GetDestinationStation(), data->Stations()->Destination());
    info->SetRegistrationMethod(AMethod == srmB2B ? QStringLiteral("B") : QStringLiteral("X"));

    // B-G. wagons
    IPtr<C::IXMLWagonsType> wagons = root->GetWagons();
    for (TELPCountryWagon* w : data->WagonsList())
        WriteWagon(wagons->Add(), w);

    // I. paying
    {
        const TELPCountryPaying* p = data->Paying();
        IPtr<C::IXMLPayingType> x = root->GetPaying();
        x->SetAgreementNumber(p->AgreementNumber());
        if (!p->PayerIdentifier().isEmpty())
            x->GetPayer()->GetIdentifier()->SetIdentifier(p->PayerIdentifier());
        x->SetCode(Int(p->Code()));
    }

    // J, K. statements
    IPtr<C::IXMLStatementsType> statements = root->GetStatements();
    {
        IPtr<C::IXMLConsignorStatementsTypeList> list = statements->GetConsignorStatement();
        for (TELPCountryStatement* s : data->StatementsList()) {
            IPtr<C::IXMLConsignorStatementsType> x = list->Add();
            x->SetStatement(s->Statement());
            x->SetStatementContent(s->StatementContent());
            IPtr<C::IXMLSimpleOWideStringList> values = x->GetData();
            for (const QString& v : s->Data())
                values->Add()->SetValue(v);
        }
        IPtr<C::IXMLAttachmentsTypeList> attachments = statements->GetAttachment();
        for (TELPCountryAttachment* a : data->AttachmentsList()) {
            IPtr<C::IXMLAttachmentsType> x = attachments->Add();
            x->SetDocumentNumber(a->DocumentNumber());
            x->SetCode(a->Code());
            if (!a->Name().isEmpty())
                x->SetName(a->Name());
            x->SetCopies(a->Copies());
        }
    }

    // L. attachments
    IPtr<C::IXMLAttachmentsFileType> files = root->GetAttachments();
    for (TELPAttachmentFile* f : data->AttachmentsFilesList())
        files->Add()->Add()->SetValue(f->FileName());

    // statements not applicable, after the statements' other items
    IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> notApplicable = statements->GetConsignorStatementsNotAplicable();
    for (TELPCountryStatementNotApplicable* s : data->StatementsNotApplicableList())
        if (!s->StatementContent().isEmpty())
            notApplicable->Add()->SetConsignorStatementsNotAplicable(s->StatementContent());

    if (ACorrect)
        Correct(AXmlDoc->DOM());
}

void TELPCountryELPExportProcess::Execute(TStream& AStream, TELPDocumentData* AData,
                                          TELPShipmentRegistrationMethod AMethod, bool ACorrect)
{
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    Execute(doc, AData, AMethod, ACorrect);
    doc->SaveToStream(AStream);
}

// ================================================================ import

TELPCountryELPImportProcess::TELPCountryELPImportProcess(TELPLazy<IWOTStationNameFinder> AStationNameFinder,
                                                         TELPLazy<IRIDDataFinder> ARIDDataFinder,
                                                         TELPLazy<ISidingDataFinder> ASidingDataFinder,
                                                         const IPtr<IQDELPTransferOptions>& AOptions)
    : TELPCIMELPImportProcessBase(AOptions), FRIDDataFinder(std::move(ARIDDataFinder)),
      FSidingDataFinder(std::move(ASidingDataFinder)), FStationNameFinder(std::move(AStationNameFinder))
{
}

namespace {

// One import: the process's finders and the note being read.
class TELPCountryImportRun {
public:
    TELPCountryImportRun(TELPCountryELPImportProcess* AProcess, TELPCountryData* ANote) : P(AProcess), Note(ANote) {}

    void Station(const IPtr<C::IXMLStationType>& AXml, TELPStation* AStation)
    {
        AStation->SetAdministration(AXml->GetAdministration());
        AStation->SetCode(AXml->GetStationCode());
        AStation->SetName(AXml->GetStationName());
        if (AStation->Name().isEmpty() && !AStation->Code().isEmpty())
            if (IPtr<IWOTStationNameFinder> finder = P->StationNameFinder()) {
                QString name;
                if (finder->FindNameByNumber(AStation->Code(), name))
                    AStation->SetName(name);
            }
        AStation->SetSidingCodeTech(AXml->GetSidingCodeTech());
        AStation->SetSiding(AXml->GetSiding());
        if (!AStation->SidingCodeTech().isEmpty() && AStation->Siding().isEmpty())
            if (IPtr<ISidingDataFinder> finder = P->SidingDataFinder()) {
                QString name;
                if (finder->FindNameByCode(AStation->SidingCodeTech(), name))
                    AStation->SetSiding(name);
            }
    }

    // G: TXml is the wagon's or the UTI's commodity element.
    template <class TXml, class TCommodity>
    void Commodity(const IPtr<TXml>& AXml, TCommodity* ACommodity)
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

    void Wagon(const IPtr<C::IXMLWagonType>& AXml, int32_t APosition)
    {
        auto* w = new TELPCountryWagon;
        // numbered by position: an order id of 0 would put each new wagon first
        w->SetOrderId(APosition);
        Note->WagonsList().Add(w);
        w->SetTareByClient(AXml->GetTareByClient().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        w->SetProtective(AXml->GetProtective().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        w->SetNumber(AXml->GetNumber());
        w->SetMass(AXml->GetMass());
        w->SetMaxWeight(ELPReadFloat(AXml->GetMaxWeight()));
        w->SetAxis(AXml->GetAxis());
        w->SetLoadLength(ELPReadFloat(AXml->GetLoadLength()));

        IPtr<C::IXMLCargoSpecTypeList> cargoList = AXml->GetCargo();
        IPtr<C::IXMLUTITypeList> utiList = AXml->GetUti();
        const bool uti = Note->ShipmentInfo()->ShipmentUTI();
        if (uti && utiList->Count() == 0 && cargoList->Count() > 0)
            w->SetUTIValue(0);
        if (uti && utiList->Count() > 0) {
            IPtr<C::IXMLUTIType> x;
            while (utiList->GetNextChild(x))
                UTI(x, w);
        } else {
            IPtr<C::IXMLCargoSpecType> x;
            while (cargoList->GetNextChild(x))
                Cargo(x, w);
        }

        IPtr<C::IXMLTechnicalProtectionTypeList> protections = AXml->GetTechnicalProtection();
        IPtr<C::IXMLTechnicalProtectionType> tx;
        while (protections->GetNextChild(tx)) {
            auto* tp = new TELPCountryTechnicalProtection;
            tp->SetMaster(w);
            tp->SetProtectionCode(tx->GetProtectionCode());
            tp->SetNumber(tx->GetNumber());
            tp->SetMarking(tx->GetMarking());
            tp->SetAmount(ELPReadInteger(tx->GetAmount()));
            tp->SetMass(ELPReadFloat(tx->GetMass()));
            tp->SetVolume(ELPReadFloat(tx->GetVolume()));
            tp->SetName(tx->GetName());
        }
        IPtr<C::IXMLSealTypeList> seals = AXml->GetSeal();
        IPtr<C::IXMLSealType> sx;
        while (seals->GetNextChild(sx)) {
            auto* s = new TELPCountryWagonSeal;
            s->SetMaster(w);
            s->SetAmount(ELPReadInteger(sx->GetNumber()));
            s->SetSigns(sx->GetSigns());
        }
    }

    void Cargo(const IPtr<C::IXMLCargoSpecType>& AXml, TELPCountryWagon* AWagon)
    {
        auto* c = new TELPCountryWagonCommodity;
        c->SetMaster(AWagon);
        Commodity(AXml->GetCommodity(), c);
        IPtr<C::IXMLPackageTypeList> packages = AXml->GetPackage();
        IPtr<C::IXMLPackageType> px;
        while (packages->GetNextChild(px)) {
            const int32_t amount = ELPReadInteger(px->GetAmount());
            if (amount == 0)
                continue;  // the export's filler rows
            auto* p = new TELPCountryWagonPackage;
            p->SetMaster(c);
            p->SetAmount(amount);
            p->SetCargoKind(px->GetCargoKind());
            p->SetCustomName(px->GetCustomName());
        }
        c->SetMassDeclareByConsignor(ELPReadInteger(AXml->GetMassDeclareByConsignor()));
    }

    void UTI(const IPtr<C::IXMLUTIType>& AXml, TELPCountryWagon* AWagon)
    {
        auto* u = new TELPCountryWagonUTI;
        u->SetMaster(AWagon);
        u->SetKind(ELPReadInteger(AXml->GetKind()));
        u->SetCodeLength(AXml->GetCodeLength());
        u->SetNumber(AXml->GetNumber());
        u->SetCode(NHMCodeImport(AXml->GetCode()));
        u->SetMass(ELPReadInteger(AXml->GetMass()));
        IPtr<C::IXMLCargoUTISpecTypeList> cargoList = AXml->GetCargo();
        IPtr<C::IXMLCargoUTISpecType> cx;
        while (cargoList->GetNextChild(cx)) {
            auto* c = new TELPCountryWagonUTICommodity;
            c->SetMaster(u);
            Commodity(cx->GetCommodity(), c);
            c->SetMassDeclareByConsignor(ELPReadInteger(cx->GetMassDeclaredByConsignor()));
        }
        IPtr<C::IXMLSealTypeList> seals = AXml->GetSeal();
        IPtr<C::IXMLSealType> sx;
        while (seals->GetNextChild(sx)) {
            auto* s = new TELPCountryWagonUTISeal;
            s->SetMaster(u);
            s->SetAmount(ELPReadInteger(sx->GetNumber()));
            s->SetSigns(sx->GetSigns());
        }
    }

    void DefaultCommodityByWagons()
    {
        TELPCommodityWagonsMultimap map;
        for (TELPCountryWagon* w : Note->WagonsList()) {
            const QList<TELPCountryWagonCommodity*> commodities = w->Commodity();
            if (commodities.isEmpty())
                return;  // a wagon without goods: no default at all
            map.Add(commodities.size() == 1 ? commodities[0] : nullptr, w);
        }
        for (TELPWagon* w : P->DefaultCommodityFind(map, Note->Commodity())) {
            auto* wagon = static_cast<TELPCountryWagon*>(w);
            wagon->SetMassDeclareByConsignor(wagon->Commodity().constFirst()->MassDeclareByConsignor());
            wagon->CommodityDetails()->Clear();
        }
    }

    void DefaultCommodityByUTIs()
    {
        TELPCommodityMultimap<TELPCountryWagonUTI> map;
        for (TELPCountryWagon* w : Note->WagonsList())
            for (TELPCountryWagonUTI* u : w->UTIs()) {
                const QList<TELPCountryWagonUTICommodity*> commodities = u->Commodities();
                if (!commodities.isEmpty())
                    map.Add(commodities.size() == 1 ? commodities[0] : nullptr, u);
            }
        const auto* best = ELPCommodityMultimapBest(map, false);
        if (!best)
            return;
        Note->Commodity()->Assign(best->Key->Persistent());
        for (TELPCountryWagonUTI* u : best->Values) {
            u->SetMassDeclaredByConsignor(u->Commodities().constFirst()->MassDeclareByConsignor());
            u->CommodityDetails()->Clear();
        }
    }

    void Statements(const IPtr<C::IXMLStatementsType>& AXml)
    {
        IPtr<C::IXMLConsignorStatementsTypeList> list = AXml->GetConsignorStatement();
        IPtr<C::IXMLConsignorStatementsType> sx;
        while (list->GetNextChild(sx)) {
            auto* s = new TELPCountryStatement;
            Note->StatementsList().Add(s);
            s->SetStatement(sx->GetStatement());
            QStringList data;
            IPtr<C::IXMLSimpleOWideStringList> values = sx->GetData();
            IPtr<C::IXMLSimpleOWideStringListItem> vx;
            while (values->GetNextChild(vx))
                data.append(vx->GetValue());
            const QString content = ELPCountryStatementUnPrepare(sx->GetStatementContent(), data);
            s->SetData(data);
            s->SetStatementContent(content);
        }
        IPtr<C::IXMLAttachmentsTypeList> attachments = AXml->GetAttachment();
        IPtr<C::IXMLAttachmentsType> ax;
        while (attachments->GetNextChild(ax)) {
            auto* a = new TELPCountryAttachment;
            Note->AttachmentsList().Add(a);
            a->SetDocumentNumber(ax->GetDocumentNumber());
            a->SetCode(ax->GetCode());
            a->SetName(ax->GetName());
            a->SetCopies(ax->GetCopies());
        }
    }

    void AttachmentFiles(const IPtr<C::IXMLAttachmentsFileType>& AXml)
    {
        IPtr<C::IXMLAttachmentFileType> fx;
        while (AXml->GetNextChild(fx)) {
            IPtr<C::IXMLSimpleOWideStringListItem> nx;
            while (fx->GetNextChild(nx)) {
                auto* f = new TELPAttachmentFile;
                Note->AttachmentsFilesList().Add(f);
                f->SetFullFileName(AttachmentFileName(nx->GetValue()));
            }
        }
    }

    // Only the name part: a document from outside never names a file of this machine.
    static QString AttachmentFileName(const QString& AText)
    {
        QString name = AText;
        const qsizetype cut = std::max(name.lastIndexOf(u'/'), std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u':')));
        name = name.mid(cut + 1);
        return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
    }

    TELPCountryELPImportProcess* P;
    TELPCountryData* Note;
};

} // namespace

bool TELPCountryELPImportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData)
{
    AData = nullptr;
    IPtr<C::IXMLShipmentType> root = C::GetCountryShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});
    auto note = std::make_unique<TELPCountryData>();
    TELPCountryImportRun run(this, note.get());

    IPtr<C::IXMLShipmentBaseInfoType> info = root->GetShipmentBaseInfo();
    note->ShipmentInfo()->SetGroup(info->GetGroup() == QLatin1String("True"));
    note->ShipmentInfo()->SetShipmentUTI(info->GetType() == QLatin1String("UTI"));
    ShipmentInfoRead(info->GetXMLNode(), note->ShipmentInfo());

    {
        IPtr<C::IXMLConsignorCustomerType> x = info->GetConsignor();
        TELPCountryConsignor* s = note->Consignor();
        IPtr<C::IXMLConsignorIdentifierType> id = x->GetIdentifier();
        s->SetCountryCode(id->GetCountryCode());
        s->SetIdentifier(id->GetIdentifier());
        s->SetOrganizationalUnit(id->GetOrganizationalUnit());
        s->SetName(x->GetName());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        s->SetAddressCity(a->GetCity());
        s->SetAddressPostalCode(a->GetPostalCode());
        s->SetAddressStreet(a->GetStreet());
        s->SetContactEmail(x->GetContact()->GetEmail());
    }
    {
        IPtr<C::IXMLConsigneeCustomerType> x = info->GetConsignee();
        TELPCountryConsignee* s = note->Consignee();
        s->SetIdentifier(x->GetIdentifier()->GetIdentifier());
        s->SetName(x->GetName());
        s->SetNIP(x->GetNIP());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        s->SetAddressStreet(a->GetStreet());
        s->SetAddressCity(a->GetCity());
        s->SetAddressPostalCode(a->GetPostalCode());
        IPtr<C::IXMLContactInfoType> contact = x->GetContact();
        s->SetContactEmail(contact->GetEmail());
        s->SetContactPhone(contact->GetPhone());
        s->SetContactFax(contact->GetFax());
        s->SetInformation(x->GetInformation());
    }
    run.Station(info->GetDispatchStation(), note->Stations()->Despatch());
    run.Station(info->GetDestinationStation(), note->Stations()->Destination());

    IPtr<C::IXMLWagonsType> wagons = root->GetWagons();
    IPtr<C::IXMLWagonType> wx;
    int32_t position = 0;
    while (wagons->GetNextChild(wx))
        run.Wagon(wx, ++position);

    if (Options()->ImportFindDefaultCommodity() != idcNone) {
        if (note->ShipmentInfo()->ShipmentUTI())
            run.DefaultCommodityByUTIs();
        else
            run.DefaultCommodityByWagons();
    }

    {
        IPtr<C::IXMLPayingType> x = root->GetPaying();
        TELPCountryPaying* p = note->Paying();
        p->SetAgreementNumber(x->GetAgreementNumber());
        p->SetPayerIdentifier(x->GetPayer()->GetIdentifier()->GetIdentifier());
        p->SetCode(ELPReadInteger(x->GetCode()));
    }

    IPtr<C::IXMLStatementsType> statements = root->GetStatements();
    run.Statements(statements);
    run.AttachmentFiles(root->GetAttachments());
    IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> notApplicable = statements->GetConsignorStatementsNotAplicable();
    IPtr<C::IXMLConsignorStatementsNotAplicableType> nx;
    while (notApplicable->GetNextChild(nx)) {
        auto* s = new TELPCountryStatementNotApplicable;
        note->StatementsNotApplicableList().Add(s);
        s->SetStatementContent(nx->GetConsignorStatementsNotAplicable());
    }

    AData = note.release();
    return true;
}

// ================================================================ reader

IPtr<IDocumentReader> TELPCountryELPXMLReader::TELPCountryELPXMLReaderFactory::Produce()
{
    return ServiceLocator::GetService<IDocumentReader>(ELPCountryXMLReaderName);
}

IPtr<IDocumentReaderFactory> TELPCountryELPXMLReader::Factory()
{
    return IPtr<IDocumentReaderFactory>(new TELPCountryELPXMLReaderFactory);
}

void TELPCountryELPXMLReader::Read(TDocumentEditDataList& ADocumentList, TStream& AStream)
{
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    doc->LoadFromStream(AStream);
    TELPDocumentData* data = nullptr;
    FImport->Execute(doc, data);
    std::unique_ptr<TELPDocumentData> note(data);
    ADocumentList.Add(note.get());
    note.release();
}

// ================================================================ registration

namespace {

// The stored defaults of the transfer options, for tools without settings.
class TELPTransferOptionsDefaults : public TInterfacedObject, public virtual IQDELPTransferOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool ExportCorrectChars() override { return true; }
    TELPImportDefaultCommodity ImportFindDefaultCommodity() override { return idcDetailed; }
};

} // namespace

IPtr<IQDELPTransferOptions> ELPTransferOptionsDefaults()
{
    static const IPtr<IQDELPTransferOptions> options(new TELPTransferOptionsDefaults);
    return options;
}

void RegisterELPCountryTransferServices()
{
    TContainer& c = GlobalContainer();
    // the corrector is chosen once, when the process is made
    c.RegisterFactory<IELPExportProcess>(
        [] {
            IPtr<IHbXMLDocumentProcess> corrector;
            if (ServiceLocator::GetService<IQDELPTransferOptions>()->ExportCorrectChars())
                corrector = ServiceLocator::TryGetService<IHbXMLDocumentProcess>(ELPCountryDocumentCorrectorName);
            return IPtr<IELPExportProcess>(new TELPCountryELPExportProcess(corrector));
        },
        ELPCountryExportProcessName);
    c.RegisterFactory<IELPImportProcess>(
        [] {
            return IPtr<IELPImportProcess>(new TELPCountryELPImportProcess(
                TELPLazy<IWOTStationNameFinder>([] { return ServiceLocator::TryGetService<IWOTStationNameFinder>(); }),
                TELPLazy<IRIDDataFinder>([] { return ServiceLocator::TryGetService<IRIDDataFinder>(); }),
                TELPLazy<ISidingDataFinder>([] { return ServiceLocator::TryGetService<ISidingDataFinder>(); }),
                ServiceLocator::GetService<IQDELPTransferOptions>()));
        },
        ELPCountryImportProcessName);
    c.RegisterFactory<IDocumentReader>(
        [] {
            return IPtr<IDocumentReader>(
                new TELPCountryELPXMLReader(ServiceLocator::GetService<IELPImportProcess>(ELPCountryImportProcessName)));
        },
        ELPCountryXMLReaderName);
    if (IPtr<IDocumentReaderFactoriesRepo> repo = ServiceLocator::TryGetService<IDocumentReaderFactoriesRepo>())
        repo->FactoryRegister(ELPCountryReaderId, TELPCountryELPXMLReader::Factory());
}
