/*
 * Implements the observable data objects that make up a railway consignment note, together with
 * the text and hash routines they share and the table that describes their properties at run time.
 * The usual setter stores a value when it differs and then announces the property name through
 * Changed; the document hooks its sections to its own notifier, so their changes travel upward
 * under a prefix. Copying replays the source's fields through the target's setters, and checksums
 * are chained from field to field and section to section. A statement's text and its data list are
 * coupled: a new text recounts the placeholders and may resize the list. RegisterELPModelTypes
 * fills the property table once, and its names must match the names the setters announce.
 */
#include "enote/model/uELP.Model.h"
#include "enote/model/uELPTextUtils.h"
#include "framework/HbCore.Spring.Collections.h"
#include "framework/HbRTTIUtils.h"
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <QFileInfo>
#include <QtEndian>

namespace {

const QString sGroup = QStringLiteral("Group");

// True for an existing regular file; a directory of that name counts as absent, and so does an
// empty path.
bool FileExistsOnDisk(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace

// Adds a property of dynamic-array kind whose elements are objects of elementClass, which must not
// be null because its name goes into the type name. The access functions travel as an attribute on
// the property, so code that walks the registry can read and write the array without knowing the
// owning class.
PropertyInfo& ELPAddArrayProperty(TClass cls, const QString& name, TClass elementClass,
                                  std::function<QList<TObject*>(const TObject*)> items,
                                  std::function<void(TObject*, const QList<TObject*>&)> setItems)
{
    auto* ti = new TypeInfo;  // lives as long as the registry
    // For an element class named TELPAttachmentFile the type is called
    // "TArray<TELPAttachmentFile>".
    ti->Name = QStringLiteral("TArray<%1>").arg(elementClass->Name());
    ti->Kind = tkDynArray;
    ti->ClassType = elementClass;
    PropertyInfo& p = cls->AddProperty(name, ti);
    // Reading is the condition for access: a setItems passed without items is dropped, and the
    // property is then declared without an accessor.
    if (items) {
        auto access = std::make_shared<THbArrayPropertyAccess>();
        access->Items = std::move(items);
        access->SetItems = std::move(setItems);
        p.Attributes.push_back(access);
    }
    return p;
}

// The counterpart of ELPAddArrayProperty for lists of text: it fills the Texts pair of the
// accessor instead of the Items pair.
PropertyInfo& ELPAddStringArrayProperty(TClass cls, const QString& name, std::function<QStringList(const TObject*)> texts,
                                        std::function<void(TObject*, const QStringList&)> setTexts)
{
    // The string-array type is the same for each owner, so one description is made at the first
    // call, shared by later calls and never freed, because registered properties keep pointing at
    // it.
    static TypeInfo* ti = [] {
        auto* t = new TypeInfo;
        t->Name = QStringLiteral("TArray<string>");
        t->Kind = tkDynArray;
        t->ElementType = TypeInfoOf<QString>::Get();
        return t;
    }();
    PropertyInfo& p = cls->AddProperty(name, ti);
    if (texts) {
        auto access = std::make_shared<THbArrayPropertyAccess>();
        access->Texts = std::move(texts);
        access->SetTexts = std::move(setTexts);
        p.Attributes.push_back(access);
    }
    return p;
}

// ---------------------------------------------------------------- UTI value

int UTIIntValue(TELPWagonUTIInt AValue) { return AValue.Value; }
// Keeps the low eight bits of the value: 2 is stored as 2, while 258 would also be stored as 2.
// Range checks therefore belong before this call.
void UTIIntAssign(TELPWagonUTIInt& ATarget, int AValue) { ATarget.Value = uint8_t(AValue); }
bool UTIIntNonZero(TELPWagonUTIInt AValue) { return AValue.Value != 0; }

// ---------------------------------------------------------------- TELPShipmentInfo

void TELPShipmentInfo::SetGroup(bool AValue)
{
    // Setting the value already held ends here, so calling SetGroup(true) on a grouped shipment
    // leaves its GroupId alone. A real change to true drops the id after Group is announced; a
    // change to false keeps it.
    if (!ELPSetField(FGroup, AValue))
        return;
    Changed(sGroup);
    if (AValue)
        SetGroupId(QString());
}

void TELPShipmentInfo::SetGroupId(const QString& AValue)
{
    if (ELPSetField(FGroupId, AValue))
        Changed(QStringLiteral("GroupId"));
}

void TELPShipmentInfo::SetKeySendDate(TDateTime AValue)
{
    // The dates are compared as raw day numbers, so two moments on the same day count as different
    // values.
    if (FKeySendDate.Value == AValue.Value)
        return;
    FKeySendDate = AValue;
    // The text is derived from the date and has no setter here, so controls bound to it learn of a
    // change through this second name.
    Changed(QStringList{QStringLiteral("KeySendDate"), QStringLiteral("KeySendDateText")});
}

void TELPShipmentInfo::SetKeySendNumber(const QString& AValue)
{
    if (ELPSetField(FKeySendNumber, AValue))
        Changed(QStringLiteral("KeySendNumber"));
}

void TELPShipmentInfo::SetShipmentId(const QString& AValue)
{
    // The filter runs before the comparison: "12-34" and "1234" are the same id, and setting one
    // after the other announces nothing.
    if (ELPSetField(FShipmentId, StrKeepChars(AValue, StrRange09())))
        Changed(QStringList{QStringLiteral("ShipmentId"), QStringLiteral("ShipmentIdFmt")});
}

void TELPShipmentInfo::SetShipmentStatus(const QString& AValue)
{
    if (ELPSetField(FShipmentStatus, AValue))
        Changed(QStringLiteral("ShipmentStatus"));
}

void TELPShipmentInfo::SetShipmentType(TELPShipmentType AValue)
{
    // ShipmentUTI is announced along with the type; TELPWagon reads it to decide whether masses
    // are declared by UTI.
    if (ELPSetField(FShipmentType, AValue))
        Changed(QStringList{QStringLiteral("ShipmentType"), QStringLiteral("ShipmentUTI")});
}

QString TELPShipmentInfo::KeySendDateText() const
{
    // Zero or a negative day number stands for "no date" and gives an empty text; ShipmentClear
    // sets the date to zero for this reason.
    if (FKeySendDate.Value <= 0)
        return QString();
    return FormatDateTime(FormatSettings().ShortDateFormat, FKeySendDate);
}

QString TELPShipmentInfo::ShipmentIdFmt() const { return FShipmentId.isEmpty() ? QString() : ShipmentIdFormat(FShipmentId); }

// Switches the Group flag off and leaves the other fields as they are. The shipment id, status,
// key data and group id are emptied by TELPDocumentData::ShipmentClear.
void TELPShipmentInfo::DataClear() { SetGroup(false); }

// Each partial sum is the seed of the next call, so the order of the fields is part of the result.
// Moving, adding or removing a line gives unchanged data a different sum; the same holds for the
// other CalcCheckSum methods.
uint32_t TELPShipmentInfo::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // The flag is turned into one byte of 0 or 1, so the sum does not depend on how the compiler
    // stores a bool.
    const uint8_t group = FGroup ? 1 : 0;
    uint32_t r = ASum->Calc(&group, 1, ASumValue);
    r = ASum->Calc(FGroupId, r);
    r = ASum->Calc(FKeySendDate, r);
    r = ASum->Calc(FKeySendNumber, r);
    r = ASum->Calc(FShipmentId, r);
    r = ASum->Calc(FShipmentStatus, r);
    // The enum enters as a 32-bit number, so its underlying type can change without changing the
    // sum, while renumbering its values cannot.
    return ASum->Calc(int32_t(FShipmentType), r);
}

void TELPShipmentInfo::AssignTo(TPersistent* dest) const
{
    // Copies through the setters, so a bound target announces what really changed. A target of
    // another class is handed to the base.
    if (auto* d = dynamic_cast<TELPShipmentInfo*>(dest)) {
        // Group first: turning it on clears GroupId
        d->SetGroup(FGroup);
        d->SetGroupId(FGroupId);
        d->SetKeySendDate(FKeySendDate);
        d->SetKeySendNumber(FKeySendNumber);
        d->SetShipmentId(FShipmentId);
        d->SetShipmentStatus(FShipmentStatus);
        d->SetShipmentType(FShipmentType);
        return;
    }
    TStructBase::AssignTo(dest);
}

// ---------------------------------------------------------------- TELPStation

void TELPStation::SetAdministration(const QString& AValue)
{
    if (ELPSetField(FAdministration, AValue))
        Changed(QStringLiteral("Administration"));
}

// Codes shorter than six characters are stored with leading zeros: "1234" becomes "001234". A code
// of six or more characters is stored as it comes, and the characters are not checked to be
// digits.
void TELPStation::SetCode(const QString& AValue)
{
    if (FCode == AValue)
        return;
    // a cleared code stays empty (padding it would make a station "000000")
    FCode = !AValue.isEmpty() && AValue.size() < 6 ? AValue.rightJustified(6, u'0') : AValue;
    // CodeFmt is computed from Code, so both names are announced together.
    Changed(QStringList{QStringLiteral("Code"), QStringLiteral("CodeFmt")});
}

void TELPStation::SetName(const QString& AValue)
{
    if (ELPSetField(FName, AValue))
        Changed(QStringLiteral("Name"));
}

void TELPStation::SetSiding(const QString& AValue)
{
    if (ELPSetField(FSiding, AValue))
        Changed(QStringLiteral("Siding"));
}

void TELPStation::SetSidingCodeTech(const QString& AValue)
{
    if (ELPSetField(FSidingCodeTech, AValue))
        Changed(QStringLiteral("SidingCodeTech"));
}

QString TELPStation::CodeFmt() const
{
    // An empty code gives an empty text and not a formatted row of zeros, which matches SetCode
    // leaving a cleared code empty.
    if (FCode.isEmpty())
        return QString();
    return FormatTrainNumber(FCode.size() < 6 ? FCode.rightJustified(6, u'0') : FCode, 6, QStringLiteral("-"));
}

// Takes what a user typed in the formatted field: separators and leading zeros are dropped and
// SetCode pads again. "00-12-34" becomes "001234", then "1234", and is stored as "001234".
void TELPStation::SetCodeFmt(const QString& AValue)
{
    QString digits = StrKeepChars(AValue, StrRange09());
    // Skipping the zeros also turns an entry of zeros alone into an empty text, so typing "000000"
    // clears the code.
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    SetCode(digits.mid(i));
}

void TELPStation::SetDefault() { SetAdministration(QStringLiteral("51")); }

// Ends with SetDefault, so a cleared station still carries the administration "51" and is not
// wholly empty.
void TELPStation::DataClear()
{
    SetCode(QString());
    SetName(QString());
    SetSiding(QString());
    SetSidingCodeTech(QString());
    SetDefault();
}

uint32_t TELPStation::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FAdministration, ASumValue);
    r = ASum->Calc(FCode, r);
    r = ASum->Calc(FName, r);
    r = ASum->Calc(FSiding, r);
    return ASum->Calc(FSidingCodeTech, r);
}

void TELPStation::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStation*>(dest)) {
        ELPInUpdate(d, [&] {
            d->SetAdministration(FAdministration);
            // A code stored by SetCode is already padded or empty, so it reaches the target
            // unchanged.
            d->SetCode(FCode);
            d->SetName(FName);
            d->SetSiding(FSiding);
            d->SetSidingCodeTech(FSidingCodeTech);
        });
        return;
    }
    THbBoundObject::AssignTo(dest);
}

// ---------------------------------------------------------------- TELPConsignor

TELPConsignor::TELPConsignor(const QString& APrefix) : TStructBase(APrefix)
{
    // These two values repeat those in SetDefault; a change to one belongs in both. They are set
    // before the default process runs, so the process can replace them.
    FCountryCode = QStringLiteral("PL");
    FOrganizationalUnit = QStringLiteral("1");
    // not through the virtual accessor: the object is not complete yet
    ApplyDefault(TELPConsignor::GetProcessSetDefaultFactory().get());
}

// Generates the plain text setter for a class. NAME serves as field, method and announced property
// at once: ELP_TEXT_SETTER(TELPConsignor, Name) writes FName in SetName and announces "Name". The
// registered property must be spelled the same, or bound controls miss the change. Setters that
// filter the value or announce derived properties are written out by hand instead.
#define ELP_TEXT_SETTER(CLASS, NAME)                       \
    void CLASS::Set##NAME(const QString& AValue)           \
    {                                                      \
        if (ELPSetField(F##NAME, AValue))                  \
            Changed(QStringLiteral(#NAME));                \
    }

ELP_TEXT_SETTER(TELPConsignor, AddressCity)
ELP_TEXT_SETTER(TELPConsignor, AddressPostalCode)
ELP_TEXT_SETTER(TELPConsignor, AddressStreet)
ELP_TEXT_SETTER(TELPConsignor, ContactEmail)
ELP_TEXT_SETTER(TELPConsignor, CountryCode)
ELP_TEXT_SETTER(TELPConsignor, Identifier)
ELP_TEXT_SETTER(TELPConsignor, Information)
ELP_TEXT_SETTER(TELPConsignor, Name)
ELP_TEXT_SETTER(TELPConsignor, OrganizationalUnit)
ELP_TEXT_SETTER(TELPConsignorForeign, Code)

IPtr<IELPConsignorSetDefaultFactory> TELPConsignor::GetProcessSetDefaultFactory()
{
    // The flag, not the pointer, records that the look-up was done. A missing factory is therefore
    // remembered too, and a factory registered later is not noticed by a consignor that has
    // already asked.
    if (!FFactoryResolved) {
        FProcessSetDefaultFactory = ServiceLocator::TryGetService<IELPConsignorSetDefaultFactory>();
        FFactoryResolved = true;
    }
    return FProcessSetDefaultFactory;
}

// Lets a registered default process fill in this consignor. Without a factory, or when the factory
// produces nothing, the values set by the caller beforehand stay in force.
void TELPConsignor::ApplyDefault(IELPConsignorSetDefaultFactory* AFactory)
{
    if (!AFactory)
        return;
    IPtr<IELPConsignorSetDefault> process;
    if (AFactory->TryProduce(process) && process)
        process->Execute(this);
}

// Restores the country and unit first and then runs the default process, which gets the last word
// on all fields it chooses to set.
void TELPConsignor::SetDefault()
{
    FCountryCode = QStringLiteral("PL");
    FOrganizationalUnit = QStringLiteral("1");
    ApplyDefault(GetProcessSetDefaultFactory().get());
}

void TELPConsignor::DataClear()
{
    SetIdentifier(QString());
    SetAddressCity(QString());
    SetAddressPostalCode(QString());
    SetAddressStreet(QString());
    SetContactEmail(QString());
    SetName(QString());
    SetInformation(QString());
    // SetDefault has to come last: the default process may fill in the very fields cleared above.
    // A cleared consignor can therefore hold a name and address again.
    SetDefault();
}

uint32_t TELPConsignor::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FAddressCity, ASumValue);
    r = ASum->Calc(FAddressPostalCode, r);
    r = ASum->Calc(FAddressStreet, r);
    r = ASum->Calc(FContactEmail, r);
    r = ASum->Calc(FCountryCode, r);
    r = ASum->Calc(FIdentifier, r);
    r = ASum->Calc(FName, r);
    r = ASum->Calc(FOrganizationalUnit, r);
    return ASum->Calc(FInformation, r);
}

void TELPConsignor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPConsignor*>(dest)) {
        ELPInUpdate(d, [&] {
            d->SetAddressStreet(FAddressStreet);
            d->SetAddressCity(FAddressCity);
            d->SetAddressPostalCode(FAddressPostalCode);
            d->SetContactEmail(FContactEmail);
            d->SetCountryCode(FCountryCode);
            d->SetIdentifier(FIdentifier);
            d->SetName(FName);
            d->SetOrganizationalUnit(FOrganizationalUnit);
            d->SetInformation(FInformation);
        });
        return;
    }
    TStructBase::AssignTo(dest);
}

void TELPConsignorForeign::DataClear()
{
    // Code is cleared before the base call, because that call ends with the default process;
    // clearing afterwards would wipe a code the process had set.
    SetCode(QString());
    TELPConsignor::DataClear();
}

uint32_t TELPConsignorForeign::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // The base sum is computed first and seeds the sum of the added field, so the foreign variant
    // extends the base result and does not replace it.
    return ASum->Calc(FCode, TELPConsignor::CalcCheckSum(ASum, ASumValue));
}

void TELPConsignorForeign::AssignTo(TPersistent* dest) const
{
    // The base copies the shared fields to the target. Code follows when the target can hold it,
    // so a plain TELPConsignor receives the rest without an error over the missing field.
    TELPConsignor::AssignTo(dest);
    if (auto* d = dynamic_cast<TELPConsignorForeign*>(dest))
        d->SetCode(FCode);
}

// ---------------------------------------------------------------- TELPConsignee

ELP_TEXT_SETTER(TELPConsignee, AddressCity)
ELP_TEXT_SETTER(TELPConsignee, AddressPostalCode)
ELP_TEXT_SETTER(TELPConsignee, AddressStreet)
ELP_TEXT_SETTER(TELPConsignee, ContactEmail)
ELP_TEXT_SETTER(TELPConsignee, ContactFax)
ELP_TEXT_SETTER(TELPConsignee, ContactPhone)
ELP_TEXT_SETTER(TELPConsignee, Identifier)
ELP_TEXT_SETTER(TELPConsignee, Information)
ELP_TEXT_SETTER(TELPConsignee, Name)
ELP_TEXT_SETTER(TELPConsignee, NIP)
ELP_TEXT_SETTER(TELPConsigneeForeign, Code)

void TELPConsignee::DataClear()
{
    // Unlike the consignor, the consignee has no default process, so after this its text fields
    // are empty.
    SetAddressCity(QString());
    SetAddressPostalCode(QString());
    SetAddressStreet(QString());
    SetContactEmail(QString());
    SetContactFax(QString());
    SetContactPhone(QString());
    SetIdentifier(QString());
    SetInformation(QString());
    SetName(QString());
    SetNIP(QString());
}

uint32_t TELPConsignee::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FAddressCity, ASumValue);
    r = ASum->Calc(FAddressPostalCode, r);
    r = ASum->Calc(FAddressStreet, r);
    r = ASum->Calc(FContactEmail, r);
    r = ASum->Calc(FContactFax, r);
    r = ASum->Calc(FContactPhone, r);
    r = ASum->Calc(FIdentifier, r);
    r = ASum->Calc(FInformation, r);
    r = ASum->Calc(FName, r);
    return ASum->Calc(FNIP, r);
}

void TELPConsignee::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPConsignee*>(dest)) {
        ELPInUpdate(d, [&] {
            d->SetAddressCity(FAddressCity);
            d->SetAddressPostalCode(FAddressPostalCode);
            d->SetAddressStreet(FAddressStreet);
            d->SetContactEmail(FContactEmail);
            d->SetContactFax(FContactFax);
            d->SetContactPhone(FContactPhone);
            d->SetIdentifier(FIdentifier);
            d->SetInformation(FInformation);
            d->SetName(FName);
            d->SetNIP(FNIP);
        });
        return;
    }
    TStructBase::AssignTo(dest);
}

void TELPConsigneeForeign::DataClear()
{
    SetCode(QString());
    TELPConsignee::DataClear();
}

uint32_t TELPConsigneeForeign::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FCode, TELPConsignee::CalcCheckSum(ASum, ASumValue));
}

void TELPConsigneeForeign::AssignTo(TPersistent* dest) const
{
    // Works as in TELPConsignorForeign: a plain consignee target takes the shared fields and goes
    // without Code.
    TELPConsignee::AssignTo(dest);
    if (auto* d = dynamic_cast<TELPConsigneeForeign*>(dest))
        d->SetCode(FCode);
}

// ---------------------------------------------------------------- TELPAttachment

ELP_TEXT_SETTER(TELPAttachment, Code)
ELP_TEXT_SETTER(TELPAttachment, DocumentNumber)
ELP_TEXT_SETTER(TELPAttachment, Name)
ELP_TEXT_SETTER(TELPAttachmentForeign, NameForeign)

void TELPAttachment::SetCopies(int32_t AValue)
{
    if (ELPSetField(FCopies, AValue))
        Changed(QStringLiteral("Copies"));
}

uint32_t TELPAttachment::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FCode, ASumValue);
    r = ASum->Calc(FName, r);
    r = ASum->Calc(FCopies, r);
    return ASum->Calc(FDocumentNumber, r);
}

void TELPAttachment::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPAttachment*>(dest)) {
        ELPInUpdate(d, [&] {
            // The base part is copied inside the target's update as well, so row data and
            // attachment fields belong to one update.
            TStructPointerIdData::AssignTo(dest);
            d->SetCode(FCode);
            d->SetName(FName);
            d->SetCopies(FCopies);
            d->SetDocumentNumber(FDocumentNumber);
        });
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

uint32_t TELPAttachmentForeign::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FNameForeign, TELPAttachment::CalcCheckSum(ASum, ASumValue));
}

void TELPAttachmentForeign::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPAttachmentForeign*>(dest)) {
        ELPInUpdate(d, [&] {
            // TELPAttachment::AssignTo opens an update of its own on the same target, so updates
            // are nested here and the inner one ends before NameForeign is set.
            TELPAttachment::AssignTo(dest);
            d->SetNameForeign(FNameForeign);
        });
        return;
    }
    // A target without a foreign name still receives the common attachment fields through the
    // base.
    TELPAttachment::AssignTo(dest);
}

// ---------------------------------------------------------------- TELPAttachmentFile

QString TELPAttachmentFile::FileName() const { return ExtractFileName(FFullFileName); }

void TELPAttachmentFile::SetFullFileName(const QString& AValue)
{
    if (FFullFileName == AValue)
        return;
    // FileName is derived from the full path, so the old name has to be read before the path is
    // replaced.
    const QString oldName = FileName();
    const bool oldExists = FExists;
    FFullFileName = AValue;
    FExists = FileExistsOnDisk(AValue);
    // Content loaded for the former path does not belong to the new one and is dropped. Code that
    // sets both path and content must set the path first.
    FData.reset();
    QStringList names{QStringLiteral("FullFileName")};
    // Only names that really changed are listed: moving from "D:/a/x.pdf" to "D:/b/x.pdf"
    // announces FullFileName but not FileName.
    if (FileName() != oldName)
        names.append(QStringLiteral("FileName"));
    if (FExists != oldExists)
        names.append(QStringLiteral("Exists"));
    // The announcements wait until path, flag and content agree, so a listener that reads back
    // sees the finished state.
    for (const QString& n : names)
        Changed(n);
}

// The content as base64, the form in which the FileData property is registered. No content and
// content of zero length both give an empty array, so the two cannot be told apart here.
QByteArray TELPAttachmentFile::FileData() const
{
    if (!FData || FData->Size() == 0)
        return QByteArray();
    return FData->Data().toBase64();
}

void TELPAttachmentFile::SetFileData(const QByteArray& AValue)
{
    // The old content is dropped first, so an empty value simply removes it and leaves the Exists
    // flag as it was.
    FData.reset();
    if (AValue.isEmpty())
        return;
    // Decoding stops at the first invalid character and then yields no result; the attachment gets
    // an empty stream and no exception is raised.
    auto decoded = QByteArray::fromBase64Encoding(AValue, QByteArray::AbortOnBase64DecodingErrors);
    FData = std::make_unique<TMemoryStream>(decoded ? *decoded : QByteArray());
    // An attachment that carries its content counts as existing, until SetFullFileName or Verify
    // looks at the disk again.
    FExists = true;
}

void TELPAttachmentFile::LoadFromFile()
{
    TFileStream file(FFullFileName, fmOpenRead | fmShareDenyWrite);  // raises before anything is dropped
    LoadFromStream(file);
}

void TELPAttachmentFile::LoadFromStream(TStream& AStream)
{
    auto content = std::make_unique<TMemoryStream>();
    // Copying starts at the stream's present position, not at its beginning: with a size of 100
    // and a position of 40, the last 60 bytes are taken.
    const int64_t pos = AStream.Position(), size = AStream.Size();
    // A position at or behind the end is handled apart, so the difference below is positive
    // whenever it is used.
    if (pos >= size)
        content->CopyFrom(AStream, 0);
    else
        content->CopyFrom(AStream, size - pos);
    // The old content is replaced after the copy has succeeded; if reading raises, the attachment
    // keeps what it had.
    FData = std::move(content);
}

// An attachment without loaded content writes an empty file.
void TELPAttachmentFile::SaveToFile(const QString& AFileName)
{
    // through a temporary file: a failed write leaves the old file as it was
    SaveFileAtomic(AFileName, FData ? FData->Data() : QByteArray());
}

void TELPAttachmentFile::SaveToStream(TStream& AStream)
{
    // Without content nothing is written to the stream, whereas SaveToFile makes an empty file in
    // that case.
    if (!FData)
        return;
    FData->SetPosition(0);
    AStream.WriteBytes(FData->Data());
    FData->SetPosition(FData->Size());
}

// Refreshes the Exists flag from the disk. When the stored path is gone, a file of the same name
// beside the document is tried: for "D:/in/a.pdf" and a document "E:/notes/n.xml" that is
// "E:/notes/a.pdf".
void TELPAttachmentFile::Verify(const QString& ADocFileName, bool ACorrectIfNotExists)
{
    FExists = FileExistsOnDisk(FFullFileName);
    if (FExists || ADocFileName.isEmpty())
        return;
    const QString beside = ExtractFilePath(ADocFileName) + FileName();
    FExists = FileExistsOnDisk(beside);
    // Without ACorrectIfNotExists the flag tells that the file was found, but the stored path
    // still names the old place. Correcting the path goes through SetFullFileName and so drops
    // loaded content.
    if (FExists && ACorrectIfNotExists)
        SetFullFileName(beside);
}

uint32_t TELPAttachmentFile::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FFullFileName, ASumValue);
    // Loaded content is part of the sum, so the same path gives a different sum before and after
    // its content is loaded.
    if (FData)
        r = ASum->Calc(FData->Data().constData(), FData->Size(), r);
    return r;
}

void TELPAttachmentFile::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPAttachmentFile*>(dest)) {
        // The path goes first because SetFullFileName drops the target's content when the path
        // changes; set after the content, it would throw the copy away.
        d->SetFullFileName(FFullFileName);
        // The target gets a stream of its own, so later changes to the source's content do not
        // reach it.
        if (FData)
            d->FData = std::make_unique<TMemoryStream>(FData->Data());
        return;
    }
    // OrderId is not copied between attachment files, only into other rows
    TStructPointerIdData::AssignTo(dest);
}

// ---------------------------------------------------------------- TELPCommodity

ELP_TEXT_SETTER(TELPCommodity, DescriptionNHMRID)
ELP_TEXT_SETTER(TELPCommodity, NHMName)
ELP_TEXT_SETTER(TELPCommodity, RIDCode)
ELP_TEXT_SETTER(TELPCommodity, RIDName)
ELP_TEXT_SETTER(TELPCommodity, RID_Id)
ELP_TEXT_SETTER(TELPForeignCommodity, DescriptionNHMRIDForeign)
ELP_TEXT_SETTER(TELPForeignCommodity, NHMNameForeign)
ELP_TEXT_SETTER(TELPForeignCommodity, RIDNameForeign)

void TELPCommodity::SetNHM(const QString& AValue)
{
    // NHMFmt is computed from NHM and has to be announced with it, or the edits bound to the
    // formatted code keep the old text.
    if (ELPSetField(FNHM, AValue))
        Changed(QStringList{QStringLiteral("NHM"), QStringLiteral("NHMFmt")});
}

// Works on the first eight characters, so a code padded to ten by NHMCodeExport is displayed
// without its last two.
QString TELPCommodity::NHMFmt() const { return FormatNHMNumber(FNHM.left(8)); }

// Separators are stripped before storing, so NHM holds digits when it is set through this way.
void TELPCommodity::SetNHMFmt(const QString& AValue) { SetNHM(StrKeepChars(AValue, StrRange09())); }

void TELPCommodity::AssignFrom(const TPersistent* ASource)
{
    // The source may be of another class as long as it offers the commodity interface. The const
    // is cast away because the interface's getters are not const; the source is only read. A null
    // source or one without the interface leaves this object untouched.
    auto* s = dynamic_cast<IELPCommodityData*>(const_cast<TPersistent*>(ASource));
    if (!s)
        return;
    SetNHM(s->GetNHM());
    SetNHMName(s->GetNHMName());
    SetDescriptionNHMRID(s->GetDescriptionNHMRID());
    SetRIDCode(s->GetRIDCode());
    SetRIDName(s->GetRIDName());
    SetRID_Id(s->GetRID_Id());
}

int32_t TELPCommodity::HashCode() { return CommodityDataHashCode(this); }

// Two commodities are the same when their content hashes agree; the fields themselves are not
// compared. Each side hashes by its own HashCode, so a foreign commodity brings its foreign texts
// into the comparison.
bool TELPCommodity::SameAs(const TPersistent* AData)
{
    auto* d = dynamic_cast<IELPCommodityData*>(const_cast<TPersistent*>(AData));
    return d && d->HashCode() == HashCode();
}

uint32_t TELPCommodity::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FDescriptionNHMRID, ASumValue);
    r = ASum->Calc(FNHM, r);
    r = ASum->Calc(FNHMName, r);
    r = ASum->Calc(FRIDCode, r);
    r = ASum->Calc(FRIDName, r);
    return ASum->Calc(FRID_Id, r);
}

void TELPCommodity::DataClear()
{
    SetDescriptionNHMRID(QString());
    SetNHM(QString());
    SetNHMName(QString());
    SetRIDCode(QString());
    SetRIDName(QString());
    SetRID_Id(QString());
}

// Turns the copy round: the target pulls the values through its own AssignFrom. A foreign target
// can so ask the source for foreign texts, and this class need not know the target's class. The
// target must be both a bound object and a commodity, otherwise the base decides.
void TELPCommodity::AssignTo(TPersistent* dest) const
{
    auto* bound = dynamic_cast<THbBoundObject*>(dest);
    auto* d = dynamic_cast<IELPCommodityData*>(dest);
    if (bound && d) {
        ELPInUpdate(d, [&] { d->AssignFrom(this); });
        return;
    }
    TStructBase::AssignTo(dest);
}

void TELPForeignCommodity::AssignFrom(const TPersistent* ASource)
{
    TELPCommodity::AssignFrom(ASource);
    // A source without foreign texts has been copied as far as it goes; the foreign texts already
    // in this object stay.
    auto* s = dynamic_cast<IELPForeignCommodityData*>(const_cast<TPersistent*>(ASource));
    if (!s)
        return;
    SetNHMNameForeign(s->GetNHMNameForeign());
    SetRIDNameForeign(s->GetRIDNameForeign());
    SetDescriptionNHMRIDForeign(s->GetDescriptionNHMRIDForeign());
}

int32_t TELPForeignCommodity::HashCode() { return ForeignCommodityDataHashCode(this); }

uint32_t TELPForeignCommodity::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = TELPCommodity::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FNHMNameForeign, r);
    r = ASum->Calc(FRIDNameForeign, r);
    return ASum->Calc(FDescriptionNHMRIDForeign, r);
}

void TELPForeignCommodity::DataClear()
{
    TELPCommodity::DataClear();
    SetNHMNameForeign(QString());
    SetRIDNameForeign(QString());
    SetDescriptionNHMRIDForeign(QString());
}

// ---------------------------------------------------------------- TELPWagon

void TELPWagon::SetAxis(int32_t AValue)
{
    if (ELPSetField(FAxis, AValue))
        Changed(QStringLiteral("Axis"));
}

void TELPWagon::SetMass(int32_t AValue)
{
    if (ELPSetField(FMass, AValue))
        Changed(QStringLiteral("Mass"));
}

// True when the wagon belongs to a note, the note's shipment is of the UTI type and the wagon's
// UTI code is 1 or 2. A wagon not attached to a note gives false.
bool TELPWagon::MassDeclareByUTI() const
{
    const int uti = UTIIntValue(FUTI);
    return FLetterData && FLetterData->ShipmentInfo()->ShipmentUTI() && (uti == 1 || uti == 2);
}

// Detail rows take precedence over the entered figure: with 5000 entered and rows adding up to
// 3000 the result is 3000. The entered figure is kept and shows again once the deciding rows are
// gone. MassDeclareByUTI chooses whether UTI rows or commodity rows decide.
int32_t TELPWagon::MassDeclareByConsignor() const
{
    const bool byDetails = MassDeclareByUTI() ? UTIDetailsCount() != 0 : CommodityDetailsCount() != 0;
    return byDetails ? MassDeclaredByConsignorSum() : FMassDeclareByConsignor;
}

void TELPWagon::SetMassDeclareByConsignor(int32_t AValue)
{
    // The comparison is with the stored figure, not with the getter, so a value can be entered and
    // kept even while detail rows determine the result.
    if (ELPSetField(FMassDeclareByConsignor, AValue))
        Changed(QStringLiteral("MassDeclareByConsignor"));
}

void TELPWagon::SetMaxWeight(double AValue)
{
    if (FMaxWeight != AValue) {
        FMaxWeight = AValue;
        Changed(QStringLiteral("MaxWeight"));
    }
}

void TELPWagon::SetNumber(const QString& AValue)
{
    if (!ELPSetField(FNumber, AValue))
        return;
    // The automatic axis count follows the number, so it is brought up to date before the
    // announcement; a listener reading it then sees the count for the new number.
    UpdateAxisAuto();
    Changed(QStringLiteral("Number"));
}

QString TELPWagon::NumberFormatted() const { return FormatTruckNum(FNumber, nkPKP); }

void TELPWagon::SetNumberFormatted(const QString& AValue) { SetNumber(DeFormatTruckNum(AValue, nkPKP)); }

void TELPWagon::SetProtective(bool AValue)
{
    if (ELPSetField(FProtective, AValue))
        Changed(QStringLiteral("Protective"));
}

void TELPWagon::SetTareByClient(bool AValue)
{
    if (ELPSetField(FTareByClient, AValue))
        Changed(QStringLiteral("TareByClient"));
}

void TELPWagon::SetUTI(TELPWagonUTIInt AValue)
{
    if (ELPSetField(FUTI, AValue))
        Changed(QStringLiteral("UTI"));
}

void TELPWagon::SetUTIValue(int32_t AValue)
{
    // Goes through the small value type, so the number is cut to eight bits before SetUTI compares
    // it with the held one.
    TELPWagonUTIInt v;
    UTIIntAssign(v, AValue);
    SetUTI(v);
}

// The commodity of the note as a whole, or null for a wagon outside a note. The note keeps
// ownership.
TELPCommodity* TELPWagon::CommodityDefault() const { return FLetterData ? FLetterData->Commodity() : nullptr; }

uint32_t TELPWagon::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // Axis and the consignor's mass enter through their getters. The sum reflects the effective
    // values, so changing a detail row can change it even though no field of the wagon was
    // touched.
    uint32_t r = ASum->Calc(int32_t(Axis()), ASumValue);
    r = ASum->Calc(FMass, r);
    r = ASum->Calc(FMaxWeight, r);
    r = ASum->Calc(int32_t(MassDeclareByConsignor()), r);
    r = ASum->Calc(FNumber, r);
    r = ASum->Calc(FProtective, r);
    r = ASum->Calc(FTareByClient, r);
    return ASum->Calc(int32_t(UTIIntValue(FUTI)), r);
}

// True if at least one of the requested kinds has rows. Commodity and UTI rows are the kinds
// looked at here, so asking for other kinds alone gives false.
bool TELPWagon::HasDetails(TELPWagonDetailKinds AKinds) const
{
    return (AKinds.Contains(wdkCommodity) && CommodityDetailsCount() > 0) ||
           (AKinds.Contains(wdkUTI) && UTIDetailsCount() > 0);
}

void TELPWagon::UpdateAxisAuto() { FAxisAuto = AxlesCount(FNumber); }

// The maximum weight in thousandths of its own unit, computed through the fixed-point currency
// value to avoid binary rounding: 25.5 has the raw value 255000 and gives 25500, while 1.2345 has
// 12345 and gives 1234.
int32_t TELPWagon::MaxWeightKg() const
{
    // raw is MaxWeight x 10000 rounded to even; x 1000 / 10000 truncated
    return int32_t(Currency::FromDouble(FMaxWeight).Raw() / 10);
}

bool TELPWagon::MassDeclareByConsignorLimitExceeded() const
{
    const int32_t limit = MaxWeightKg();
    // A limit of zero means that no maximum weight is known and nothing can exceed it. A mass
    // equal to the limit is still allowed.
    return limit > 0 && MassDeclareByConsignor() > limit;
}

// Accepts a non-zero UTI code of whatever value, where MassDeclareByUTI asks for 1 or 2: code 3 is
// true here and false there.
bool TELPWagon::UTICommodity() const
{
    return FLetterData && FLetterData->ShipmentInfo()->ShipmentUTI() && UTIIntNonZero(FUTI);
}

QStringList TELPWagon::UTINumbers() const
{
    QStringList r;
    for (TObject* o : UTIDetailsObjList()) {
        auto* uti = dynamic_cast<IELPDetailUTI*>(o);
        // An object that offers no UTI interface adds an empty text, so position i in the result
        // stays position i in the detail list.
        r.append(uti ? uti->GetNumber() : QString());
    }
    return r;
}

// Adds up the masses of the UTI rows; objects without the UTI interface are skipped and an empty
// list gives 0.
int32_t TELPWagon::UTITareMass() const
{
    int32_t sum = 0;
    for (TObject* o : UTIDetailsObjList())
        if (auto* uti = dynamic_cast<IELPDetailUTI*>(o))
            sum += uti->GetMass();
    return sum;
}

// The values 2 and 99 passed here repeat the Axis limits registered in RegisterELPModelTypes. They
// should be kept in step with them.
int TELPWagon::MinValueAxis(TClass cls) { return PropertyMinValueDef(cls, QStringLiteral("Axis"), 2); }
int TELPWagon::MaxValueAxis(TClass cls) { return PropertyMaxValueDef(cls, QStringLiteral("Axis"), 99); }
int TELPWagon::MaxValueMass(TClass cls) { return PropertyMaxValueDef(cls, QStringLiteral("Mass"), INT32_MAX); }
int TELPWagon::MaxValueMassDeclareByConsignor(TClass cls)
{
    return PropertyMaxValueDef(cls, QStringLiteral("MassDeclareByConsignor"), INT32_MAX);
}

void TELPWagon::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPWagon*>(dest)) {
        ELPInUpdate(d, [&] {
            TStructPointerIdData::AssignTo(dest);
            d->SetAxis(Axis());
            d->SetMass(FMass);
            d->SetMaxWeight(FMaxWeight);
            // The entered figure is copied and not the getter's result, which may be a sum over
            // detail rows. The target works that sum out from its own rows.
            d->SetMassDeclareByConsignor(FMassDeclareByConsignor);
            // Setting a new number makes the target recompute its own automatic axis count.
            d->SetNumber(FNumber);
            d->SetProtective(FProtective);
            d->SetTareByClient(FTareByClient);
        });
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

// ---------------------------------------------------------------- statements

void TELPStatement::SetStatement(const QString& AValue)
{
    if (ELPSetField(FStatement, AValue))
        Changed(QStringLiteral("Statement"));
}

void TELPStatement::SetStatementContent(const QString& AValue)
{
    if (!ELPSetField(FStatementContent, AValue))
        return;
    // Content is announced before the data list is adjusted; a separate "Data" follows when the
    // number of placeholders differs from the length of the list.
    Changed(QStringLiteral("StatementContent"));
    DataPlaceholdersCount();
}

// Fits the data list to the number of placeholders in the Polish text: "do [Dane1] nr [Dane2]"
// needs two values. The count is by words, so a word holding two placeholders counts once, just as
// ContentFill fills it once.
void TELPStatement::DataPlaceholdersCount()
{
    int count = 0;
    int pos = 0, len = 0;
    for (const QString& w : TextSplitWords(FStatementContent))
        if (PlaceholderFind(w, clPolish, pos, len))
            ++count;
    // An unchanged count leaves the list alone, so editing the words around the placeholders keeps
    // the values already entered.
    if (count != FData.size())
        DataSetLength(count);
}

void TELPStatement::DataSetLength(int ACount)
{
    // Growing adds empty texts at the end and shrinking drops the last values. A negative count is
    // taken as 0.
    FData.resize(qMax(0, ACount));
    Changed(QStringLiteral("Data"));
}

// Makes a new row object for each data position from AFrom on, counted from 0; a negative start is
// taken as 0. The statement keeps no reference to the rows, so the caller has to look after them.
QList<TELPStatementDataAbstract*> TELPStatement::DataArray(int AFrom) const
{
    QList<TELPStatementDataAbstract*> r;
    auto* self = const_cast<TELPStatement*>(this);
    for (int i = qMax(0, AFrom); i < FData.size(); ++i)
        r.append(self->StatementDataProduce(i));
    return r;
}

QString TELPStatement::StatementContentDisplayText() const
{
    return TextRemoveParenthesized(ContentFill(FStatementContent, FData, clPolish));
}

void TELPStatement::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStatement*>(dest)) {
        TStructPointerIdData::AssignTo(dest);
        d->SetStatement(FStatement);
        // The values go in before the text: SetStatementContent then finds as many placeholders as
        // there are values and has no reason to resize the list.
        d->SetData(FData);
        d->SetStatementContent(FStatementContent);
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

void TELPStatementForeign::SetStatementContentForeign(const QString& AValue)
{
    if (ELPSetField(FStatementContentForeign, AValue))
        Changed(QStringLiteral("StatementContentForeign"));
}

void TELPStatementForeign::DataSetLength(int ACount)
{
    // The base announces "Data" while the foreign list still has its old length. Code that reads
    // both lists has to check the index against each of them, as DataForeignText does.
    TELPStatement::DataSetLength(ACount);
    FDataForeign.resize(qMax(0, ACount));
    Changed(QStringLiteral("DataForeign"));
}

TELPStatementDataAbstract* TELPStatementForeign::StatementDataProduce(int AIndex)
{
    return new TELPForeignStatementData(this, AIndex);
}

uint32_t TELPStatementForeign::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(Statement(), ASumValue);
    r = ASum->Calc(StatementContent(), r);
    r = ASum->Calc(FStatementContentForeign, r);
    for (const QString& v : Data())
        r = ASum->Calc(v, r);
    for (const QString& v : FDataForeign)
        r = ASum->Calc(v, r);
    return r;
}

// The values for the foreign text, with the Polish value standing in where no foreign one was
// given: {"5", "tak"} with foreign {"", "ja"} gives {"5", "ja"}. The result has the length of the
// Polish list.
QStringList TELPStatementForeign::DataForeignText() const
{
    QStringList r = Data();
    for (int i = 0; i < r.size(); ++i)
        if (i < FDataForeign.size() && !FDataForeign[i].isEmpty())
            r[i] = FDataForeign[i];
    return r;
}

QString TELPStatementForeign::StatementContentForeignDisplayText() const
{
    // FLanguage selects the spelling of the placeholders looked for, so it has to agree with the
    // language the foreign text is written in; otherwise the placeholders remain in the displayed
    // text.
    return TextRemoveParenthesized(ContentFill(FStatementContentForeign, DataForeignText(), FLanguage));
}

void TELPStatementForeign::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStatementForeign*>(dest)) {
        ELPInUpdate(d, [&] {
            // The base copy may resize the target's foreign list through SetStatementContent, so
            // the foreign values are set after it.
            TELPStatement::AssignTo(dest);
            d->SetStatementContentForeign(FStatementContentForeign);
            d->SetDataForeign(FDataForeign);
            d->FLanguage = FLanguage;
        });
        return;
    }
    TELPStatement::AssignTo(dest);
}

void TELPStatementNotApplicable::SetStatementContent(const QString& AValue)
{
    // This kind of statement has no data list, so a new text needs no count of placeholders.
    if (ELPSetField(FStatementContent, AValue))
        Changed(QStringLiteral("StatementContent"));
}

uint32_t TELPStatementNotApplicable::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FStatementContent, ASumValue);
}

void TELPStatementNotApplicable::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStatementNotApplicable*>(dest)) {
        ELPInUpdate(d, [&] {
            TStructPointerIdData::AssignTo(dest);
            d->SetStatementContent(FStatementContent);
        });
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

ELP_TEXT_SETTER(TELPStatementNotApplicableForeign, StatementContentForeign)

uint32_t TELPStatementNotApplicableForeign::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FStatementContentForeign, TELPStatementNotApplicable::CalcCheckSum(ASum, ASumValue));
}

void TELPStatementNotApplicableForeign::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStatementNotApplicableForeign*>(dest)) {
        ELPInUpdate(d, [&] {
            TELPStatementNotApplicable::AssignTo(dest);
            d->SetStatementContentForeign(FStatementContentForeign);
        });
        return;
    }
    TELPStatementNotApplicable::AssignTo(dest);
}

// ---------------------------------------------------------------- statement-data rows

int TELPStatementDataAbstract::SortCompare(const TELPStatementDataAbstract* ALeft,
                                           const TELPStatementDataAbstract* ARight)
{
    // Sorts rows by statement id first and by data position second, which keeps the rows of one
    // statement together. The ids are compared and not subtracted, because their difference might
    // not fit into an int.
    const uintptr_t l = ALeft->GetStatementId(), r = ARight->GetStatementId();
    if (l != r)
        return l < r ? -1 : 1;
    return ALeft->FDataIndex < ARight->FDataIndex ? -1 : ALeft->FDataIndex > ARight->FDataIndex ? 1 : 0;
}

void TELPStatementDataAbstract::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPStatementDataAbstract*>(dest)) {
        TStructPointerIdData::AssignTo(dest);
        d->FDataIndex = FDataIndex;
        return;
    }
    TStructPointerIdData::AssignTo(dest);
}

QString TELPForeignStatementData::DataForeign() const
{
    TELPStatementForeign* s = Statement();
    // A row refers to its statement by position and can outlive a shortening of the list; it then
    // reads as empty.
    if (!s || DataIndex() >= s->DataForeign().size())
        return QString();
    const QString& v = s->DataForeign().at(DataIndex());
    if (!v.isEmpty())
        return v;
    // Shows the Polish value while the foreign one is empty, the same rule as in DataForeignText.
    return DataIndex() < s->Data().size() ? s->Data().at(DataIndex()) : QString();
}

void TELPForeignStatementData::SetDataForeign(const QString& AValue)
{
    TELPStatementForeign* s = Statement();
    // Compares with the stored foreign text, not with what DataForeign shows. With nothing stored
    // and "5" shown from the Polish list, entering "5" stores it as a foreign value of its own.
    if (!s || DataIndex() >= s->DataForeign().size() || s->DataForeign().at(DataIndex()) == AValue)
        return;
    s->SetDataForeignItem(DataIndex(), AValue);
    Changed(QStringLiteral("DataForeign"));
}

// ---------------------------------------------------------------- TELPDocumentData

TELPDocumentData::TELPDocumentData()
{
    TDocumentStructData::AttachRecordOrderId(FAttachmentsFilesList);
    // The shipment section exists for the whole life of the document and is used without a null
    // test. FCommodity is not created here, which is why the methods below test it first.
    FShipmentInfo = new TELPShipmentInfo(QStringLiteral("ShipmentInfo."));
    SectionAttach(FShipmentInfo, FShipmentInfo->Prefix());
}

TELPDocumentData::~TELPDocumentData()
{
    // The document owns both sections; deleting a commodity that was never made is harmless, since
    // it is a null pointer.
    delete FShipmentInfo;
    delete FCommodity;
}

// Connects a section's notifier to the document's, so a listener on the document hears of changes
// in the section under names that start with the prefix, such as "ShipmentInfo.".
void TELPDocumentData::SectionAttach(THbBoundObject* ASection, const QString& APrefix)
{
    ASection->Notifier()->Attach(Notifier(), APrefix);
}

void TELPDocumentData::SetShipmentInfo(const TELPShipmentInfo* AValue)
{
    // Copies the content and keeps the section object, so the notifier connection and pointers
    // held elsewhere remain good. Null and the section itself are ignored.
    if (AValue && AValue != FShipmentInfo)
        FShipmentInfo->Assign(AValue);
}

void TELPDocumentData::SetCommodity(const TELPCommodity* AValue)
{
    // A document that has no commodity section ignores the value; none is created on the way.
    if (AValue && FCommodity && AValue != FCommodity)
        FCommodity->Assign(AValue);
}

void TELPDocumentData::SetAttachmentsFiles(const QList<TELPAttachmentFile*>& AValue)
{
    // The list is emptied before AValue is read, so AValue must not consist of this document's own
    // attachments.
    FAttachmentsFilesList.Clear();
    for (TELPAttachmentFile* f : AValue)
        if (f)
            FAttachmentsFilesList.Add(f->CreateCloneAs<TELPAttachmentFile>());
    Changed(QStringLiteral("AttachmentsFiles"));
}

// Runs through shipment, commodity and attachment files in a fixed order, each seeded with the sum
// before it. Changing the order of the attachments therefore changes the sum. The last parameter
// has no name and no effect here.
uint32_t TELPDocumentData::DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t)
{
    uint32_t r = FShipmentInfo->CalcCheckSum(ASum, ASumValue);
    if (FCommodity)
        r = FCommodity->CalcCheckSum(ASum, r);
    for (TELPAttachmentFile* f : FAttachmentsFilesList)
        r = f->CalcCheckSum(ASum, r);
    return r;
}

uint32_t TELPDocumentData::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return DataCheckSum(ASum, ASumValue, 3);
}

void TELPDocumentData::Verify(const QString& AFileName, bool ACorrect)
{
    // Loops over a copy of the list, because correcting a path announces changes while the loop is
    // still running.
    for (TELPAttachmentFile* f : FAttachmentsFilesList.ToArray())
        f->Verify(AFileName, ACorrect);
}

QStringList TELPDocumentData::AttachmentFileNames()
{
    QStringList r;
    for (TELPAttachmentFile* f : FAttachmentsFilesList)
        r.append(f->FullFileName());
    return r;
}

// Empties what identifies a sent shipment and leaves Group and ShipmentType as they are, so the
// note stays of the same kind.
void TELPDocumentData::ShipmentClear()
{
    FShipmentInfo->SetShipmentId(QString());
    FShipmentInfo->SetShipmentStatus(QString());
    FShipmentInfo->SetKeySendDate(TDateTime(0));
    FShipmentInfo->SetKeySendNumber(QString());
    FShipmentInfo->SetGroupId(QString());
}

QString TELPDocumentData::ShipmentNumber()
{
    // The widths are minimums: shorter parts are filled with blanks on the left and longer ones
    // are not cut. "51", "001234" and "77" give "51-001234-2151-    77".
    return Format(QStringLiteral("%2s-%6s-2151-%6s"),
                  {Variant(DispatchStationAdministration()), Variant(DispatchStationCode()),
                   Variant(FShipmentInfo->KeySendNumber())});
}

void TELPDocumentData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPDocumentData*>(dest)) {
        ELPInUpdate(d, [&] {
            d->SetShipmentInfo(FShipmentInfo);
            d->SetCommodity(FCommodity);
            d->SetAttachmentsFiles(FAttachmentsFilesList.ToArray());
        });
        return;
    }
    TDocumentEditData::AssignTo(dest);
}

// ---------------------------------------------------------------- unit routines

QString NHMCodeExport(const QString& ACode) { return ACode.size() < 10 ? ACode.leftJustified(10, u'0') : ACode; }

// Undoes the export for codes of eight characters. A shorter code comes back with zeros: "2710" is
// exported as "2710000000" and read as "27100000".
QString NHMCodeImport(const QString& ACode) { return ACode.left(8); }

namespace {
// The prefixes are in small letters because PlaceholderFind lowers the word before searching. An
// unlisted language falls back to the Polish spelling.
QString PlaceholderPrefix(TELPContentLanguage ALanguage)
{
    switch (ALanguage) {
    case clGerman:
        return QStringLiteral("[daten");
    case clRussian:
        return QStringLiteral("[данные");
    default:
        return QStringLiteral("[dane");
    }
}
} // namespace

// Looks for the first placeholder in a single word, letter case ignored. In "nr[Dane12]." it gives
// position 3, counted from 1, and length 8 with both brackets. The text between prefix and bracket
// must be a whole number.
bool PlaceholderFind(const QString& AWord, TELPContentLanguage ALanguage, int& APos, int& ALength)
{
    APos = 0;
    ALength = 0;
    const QString word = AWord.toLower();
    const QString prefix = PlaceholderPrefix(ALanguage);
    const qsizetype p = word.indexOf(prefix);
    if (p < 0)
        return false;
    const qsizetype close = word.indexOf(u']', p + prefix.size());
    if (close < 0)
        return false;
    // Position and length are set before the number is checked, so they can be non-zero although
    // the result is false; callers have to go by the result.
    APos = int(p) + 1;
    ALength = int(close - p + 1);
    return ValidInt(word.mid(p + prefix.size(), close - p - prefix.size()));
}

// Splits at blanks, with parentheses also forming word limits: "a(b)c" gives "a", "(b)" and "c".
// Runs of blanks produce no empty words, while tabs and line breaks do not separate.
QStringList TextSplitWords(const QString& AText)
{
    QString s = AText;
    s.replace(QStringLiteral("("), QStringLiteral(" ("));
    s.replace(QStringLiteral(")"), QStringLiteral(") "));
    QStringList words = s.split(u' ', Qt::SkipEmptyParts);
    // The blank put in after ")" cuts off a closing full stop: "tekst (x)." would end in a word
    // ".". It is joined back to the word before it, giving "(x).".
    if (words.size() >= 2 && words.last() == QStringLiteral(".")) {
        words[words.size() - 2] += QStringLiteral(".");
        words.removeLast();
    }
    return words;
}

// Fills placeholders by their order in the text; the number inside the brackets is not used, so
// "[Dane2]" standing first takes the first value. Words are joined again with single blanks, so
// the original spacing is not kept.
QString ContentFill(const QString& AText, const QStringList& AValues, TELPContentLanguage ALanguage)
{
    QStringList words = TextSplitWords(AText);
    int index = 0;
    for (QString& w : words) {
        int pos = 0, len = 0;
        if (!PlaceholderFind(w, ALanguage, pos, len))
            continue;
        if (index < AValues.size()) {
            const QString v = AValues[index].trimmed();
            // A blank value leaves the placeholder visible. It still uses up its place: "do
            // [Dane1] nr [Dane2]" with {"", "7"} gives "do [Dane1] nr 7". The position is turned
            // from counting at 1 to counting at 0.
            if (!v.isEmpty())
                w.replace(pos - 1, len, v);
        }
        ++index;
    }
    return words.join(u' ');
}

namespace {
// Each package's hash is seeded with the one before, so the order of the packages matters. Null
// entries are skipped.
int32_t PackagesHash(IELPCommodityData* AData, int32_t AHash)
{
    for (IELPCommodityPackageData* p : AData->PackagesData())
        if (p)
            AHash = p->HashCode(AHash);
    return AHash;
}
} // namespace

// The hash that SameAs relies on. A field left out here is a field in which two commodities may
// differ and still count as the same.
int32_t CommodityDataHashCode(IELPCommodityData* AData)
{
    int32_t h = 0;
    h = HashString(AData->GetNHM(), h);
    h = HashString(AData->GetNHMName(), h);
    h = HashString(AData->GetRID_Id(), h);
    h = HashString(AData->GetRIDCode(), h);
    h = HashString(AData->GetRIDName(), h);
    h = HashString(AData->GetDescriptionNHMRID(), h);
    return PackagesHash(AData, h);
}

// Repeats the fields of CommodityDataHashCode in the same order and adds the foreign texts before
// the packages. A field added to one of the two routines is normally needed in the other.
int32_t ForeignCommodityDataHashCode(IELPForeignCommodityData* AData)
{
    int32_t h = 0;
    h = HashString(AData->GetNHM(), h);
    h = HashString(AData->GetNHMName(), h);
    h = HashString(AData->GetRID_Id(), h);
    h = HashString(AData->GetRIDCode(), h);
    h = HashString(AData->GetRIDName(), h);
    h = HashString(AData->GetDescriptionNHMRID(), h);
    h = HashString(AData->GetDescriptionNHMRIDForeign(), h);
    h = HashString(AData->GetNHMNameForeign(), h);
    h = HashString(AData->GetRIDNameForeign(), h);
    return PackagesHash(AData, h);
}

int32_t CommodityPackageDataHashCode(IELPCommodityPackageData* AData, int32_t ASeed)
{
    // The number is hashed by its bytes, so these are put into a fixed order first; the hash is
    // then the same on machines of either byte order.
    const int32_t amount = qToLittleEndian(AData->GetAmount());
    int32_t h = HashBytes(&amount, 4, ASeed);
    h = HashString(AData->GetCargoKind(), h);
    h = HashString(AData->GetCustomName(), h);
    h = HashString(AData->GetCustomNameForeign(), h);
    return HashString(AData->GetNumber(), h);
}

// Two missing commodities are equal, and one missing commodity differs from a present one. With
// both present, the left one's SameAs decides.
bool CommodityDataEquals(IELPCommodityData* ALeft, IELPCommodityData* ARight)
{
    if (!ALeft || !ARight)
        return !ALeft && !ARight;
    return ALeft->SameAs(ARight->Persistent());
}

// Both limits belong to the range. A value that is not a number fails the comparisons and counts
// as invalid.
bool IsValidDateTime(TDateTime AValue) { return AValue.Value >= -657434.0 && AValue.Value <= 2958465.99999; }

// Blank, comma and semicolon separate the signs, and several in a row yield no empty items: "A1,
// B2;;C3" gives "A1", "B2" and "C3".
QStringList SealSignsSplit(const QString& ASigns)
{
    QStringList r;
    QString item;
    for (QChar c : ASigns) {
        if (c == u' ' || c == u',' || c == u';') {
            if (!item.isEmpty())
                r.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    // The last sign has no separator behind it and is still waiting in item when the loop ends.
    if (!item.isEmpty())
        r.append(item);
    return r;
}

namespace {
// Compares ignoring the case of ASCII letters only.
bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Subtracting 32 turns a to z into A to Z. Other letters stay as they are, so "ł" and "Ł"
        // count as different.
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

// Looks for a whole sign and not for a part of one: "ab1, c2" contains "AB1" but not "B1". An
// empty text is never contained.
bool SealSignsContain(const QString& ASigns, const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (const QString& item : SealSignsSplit(ASigns))
        if (SameTextAscii(item, AText))
            return true;
    return false;
}

// ---------------------------------------------------------------- registration

void RegisterELPModelTypes()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the work begins, so a call that comes back here during registration
    // returns at once and registers nothing twice.
    done = true;
    // The names are given by position, so their order has to follow the values of the enum.
    RegisterEnumType<TELPShipmentType>(QStringLiteral("TELPShipmentType"), {QStringLiteral("stWagon"), QStringLiteral("stUTI")});
    RegisterEnumType<TELPContentLanguage>(QStringLiteral("TELPContentLanguage"),
                                          {QStringLiteral("clPolish"), QStringLiteral("clGerman"), QStringLiteral("clRussian")});
    RegisterEnumType<TELPWagonDetailKind>(QStringLiteral("TELPWagonDetailKind"),
                                          {QStringLiteral("wdkUTI"), QStringLiteral("wdkCommodity"),
                                           QStringLiteral("wdkTechnicalProtection"), QStringLiteral("wdkSeal")});

    // Each call makes a new attribute object, so no two properties share one.
    auto maxLen = [](int n) { return std::make_shared<MaxLengthInfoAttribute>(n); };
    auto column = [] { return std::make_shared<ColumnDataAttribute>(); };

    // An Attr, Default, NotStored or TypeName applies to the Property named just before it, so
    // moving a line changes which property it marks. PasteSkip stands on the group id, the key
    // data, the shipment id and the status, which belong to one particular shipment.
    ClassRegistrar<TELPShipmentInfo>()
        .Property<bool>(QStringLiteral("Group"), &TELPShipmentInfo::Group, &TELPShipmentInfo::SetGroup)
        .Property<QString>(QStringLiteral("GroupId"), &TELPShipmentInfo::GroupId, &TELPShipmentInfo::SetGroupId)
        .Attr<PasteSkip>()
        .Property<TDateTime>(QStringLiteral("KeySendDate"), &TELPShipmentInfo::KeySendDate, &TELPShipmentInfo::SetKeySendDate)
        .TypeName("TDate")
        .Attr<PasteSkip>()
        .Property<QString>(QStringLiteral("KeySendNumber"), &TELPShipmentInfo::KeySendNumber, &TELPShipmentInfo::SetKeySendNumber)
        .Attr<PasteSkip>()
        .Property<QString>(QStringLiteral("ShipmentId"), &TELPShipmentInfo::ShipmentId, &TELPShipmentInfo::SetShipmentId)
        .Attr<PasteSkip>()
        .Property<QString>(QStringLiteral("ShipmentStatus"), &TELPShipmentInfo::ShipmentStatus, &TELPShipmentInfo::SetShipmentStatus)
        .Attr<PasteSkip>()
        .Property<TELPShipmentType>(QStringLiteral("ShipmentType"), &TELPShipmentInfo::ShipmentType, &TELPShipmentInfo::SetShipmentType)
        .Default(0);
    THbBoundObject::RegisterFactory<TELPShipmentInfo>();

    ClassRegistrar<TELPStation>()
        .Property<QString>(QStringLiteral("Administration"), &TELPStation::Administration, &TELPStation::SetAdministration)
        .Attr(maxLen(2))
        .Property<QString>(QStringLiteral("Code"), &TELPStation::Code, &TELPStation::SetCode)
        .Attr(maxLen(10))
        // what the station edits show and take: bound, never stored nor pasted; the store keeps Code
        .Property<QString>(QStringLiteral("CodeFmt"), &TELPStation::CodeFmt, &TELPStation::SetCodeFmt)
        .NotStored()
        .Attr<PasteSkip>()
        .Property<QString>(QStringLiteral("Name"), &TELPStation::Name, &TELPStation::SetName)
        .Attr(maxLen(80))
        .Property<QString>(QStringLiteral("Siding"), &TELPStation::Siding, &TELPStation::SetSiding)
        .Attr(maxLen(70))
        .Property<QString>(QStringLiteral("SidingCodeTech"), &TELPStation::SidingCodeTech, &TELPStation::SetSidingCodeTech);
    THbBoundObject::RegisterFactory<TELPStation>();

    ClassRegistrar<TELPConsignor>()
        .Property<QString>(QStringLiteral("AddressCity"), &TELPConsignor::AddressCity, &TELPConsignor::SetAddressCity)
        .Attr(maxLen(56))
        .Property<QString>(QStringLiteral("AddressPostalCode"), &TELPConsignor::AddressPostalCode, &TELPConsignor::SetAddressPostalCode)
        .Attr(maxLen(10))
        .Property<QString>(QStringLiteral("AddressStreet"), &TELPConsignor::AddressStreet, &TELPConsignor::SetAddressStreet)
        .Attr(maxLen(65))
        .Property<QString>(QStringLiteral("ContactEmail"), &TELPConsignor::ContactEmail, &TELPConsignor::SetContactEmail)
        .Attr(maxLen(120))
        .Property<QString>(QStringLiteral("CountryCode"), &TELPConsignor::CountryCode, &TELPConsignor::SetCountryCode)
        .Attr(maxLen(3))
        .Property<QString>(QStringLiteral("Identifier"), &TELPConsignor::Identifier, &TELPConsignor::SetIdentifier)
        .Attr(maxLen(14))
        .Property<QString>(QStringLiteral("Information"), &TELPConsignor::Information, &TELPConsignor::SetInformation)
        .Attr(maxLen(500))
        .Property<QString>(QStringLiteral("Name"), &TELPConsignor::Name, &TELPConsignor::SetName)
        .Attr(maxLen(105))
        .Property<QString>(QStringLiteral("OrganizationalUnit"), &TELPConsignor::OrganizationalUnit, &TELPConsignor::SetOrganizationalUnit)
        .Attr(maxLen(2));
    THbBoundObject::RegisterFactory<TELPConsignor>();
    // Lists just the added Code; the remaining properties are registered on TELPConsignor above.
    ClassRegistrar<TELPConsignorForeign>()
        .Property<QString>(QStringLiteral("Code"), &TELPConsignorForeign::Code, &TELPConsignorForeign::SetCode)
        .Attr(maxLen(30));
    THbBoundObject::RegisterFactory<TELPConsignorForeign>();

    ClassRegistrar<TELPConsignee>()
        .Property<QString>(QStringLiteral("AddressCity"), &TELPConsignee::AddressCity, &TELPConsignee::SetAddressCity)
        .Attr(maxLen(56))
        .Property<QString>(QStringLiteral("AddressPostalCode"), &TELPConsignee::AddressPostalCode, &TELPConsignee::SetAddressPostalCode)
        .Attr(maxLen(10))
        .Property<QString>(QStringLiteral("AddressStreet"), &TELPConsignee::AddressStreet, &TELPConsignee::SetAddressStreet)
        .Attr(maxLen(65))
        .Property<QString>(QStringLiteral("ContactEmail"), &TELPConsignee::ContactEmail, &TELPConsignee::SetContactEmail)
        .Attr(maxLen(120))
        .Property<QString>(QStringLiteral("ContactFax"), &TELPConsignee::ContactFax, &TELPConsignee::SetContactFax)
        .Attr(maxLen(20))
        .Property<QString>(QStringLiteral("ContactPhone"), &TELPConsignee::ContactPhone, &TELPConsignee::SetContactPhone)
        .Attr(maxLen(20))
        .Property<QString>(QStringLiteral("Identifier"), &TELPConsignee::Identifier, &TELPConsignee::SetIdentifier)
        .Attr(maxLen(14))
        .Property<QString>(QStringLiteral("Information"), &TELPConsignee::Information, &TELPConsignee::SetInformation)
        .Attr(maxLen(500))
        .Property<QString>(QStringLiteral("Name"), &TELPConsignee::Name, &TELPConsignee::SetName)
        .Attr(maxLen(105))
        .Property<QString>(QStringLiteral("NIP"), &TELPConsignee::NIP, &TELPConsignee::SetNIP)
        .Attr(maxLen(10));
    THbBoundObject::RegisterFactory<TELPConsignee>();
    ClassRegistrar<TELPConsigneeForeign>()
        .Property<QString>(QStringLiteral("Code"), &TELPConsigneeForeign::Code, &TELPConsigneeForeign::SetCode)
        .Attr(maxLen(30));
    THbBoundObject::RegisterFactory<TELPConsigneeForeign>();

    ClassRegistrar<TELPAttachment>()
        .Property<QString>(QStringLiteral("Code"), &TELPAttachment::Code, &TELPAttachment::SetCode)
        .Attr(maxLen(3))
        .Attr(column())
        .Attr<PasteDefaultProp>()
        .Property<int32_t>(QStringLiteral("Copies"), &TELPAttachment::Copies, &TELPAttachment::SetCopies)
        .Attr<MinValueInfoAttribute>(1)
        .Attr<MaxValueInfoAttribute>(99)
        .Attr(column())
        .Property<QString>(QStringLiteral("DocumentNumber"), &TELPAttachment::DocumentNumber, &TELPAttachment::SetDocumentNumber)
        .Attr(maxLen(50))
        .Attr(column())
        .Property<QString>(QStringLiteral("Name"), &TELPAttachment::Name, &TELPAttachment::SetName)
        .Attr(maxLen(80))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPAttachment>();
    ClassRegistrar<TELPAttachmentForeign>()
        .Property<QString>(QStringLiteral("NameForeign"), &TELPAttachmentForeign::NameForeign, &TELPAttachmentForeign::SetNameForeign)
        .Attr(maxLen(80))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPAttachmentForeign>();

    // FullFileName is listed ahead of FileData. SetFullFileName drops the content, so code that
    // sets the properties in this order keeps the content, while the reverse order would lose it.
    // Exists and HasData have no setter and are not stored.
    ClassRegistrar<TELPAttachmentFile>()
        .Property<QString>(QStringLiteral("FullFileName"), &TELPAttachmentFile::FullFileName, &TELPAttachmentFile::SetFullFileName)
        .Attr(column())
        .Property<QString>(QStringLiteral("FileData"), &TELPAttachmentFile::FileDataText, &TELPAttachmentFile::SetFileDataText)
        .TypeName("AnsiString")
        .Property<bool>(QStringLiteral("Exists"), &TELPAttachmentFile::Exists)
        .NotStored()
        .Attr(column())
        .Property<bool>(QStringLiteral("HasData"), &TELPAttachmentFile::HasData)
        .NotStored()
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPAttachmentFile>();

    ClassRegistrar<TELPCommodity>()
        .Property<QString>(QStringLiteral("DescriptionNHMRID"), &TELPCommodity::DescriptionNHMRID, &TELPCommodity::SetDescriptionNHMRID)
        .Attr(maxLen(500))
        .Attr(column())
        .Property<QString>(QStringLiteral("NHM"), &TELPCommodity::NHM, &TELPCommodity::SetNHM)
        .Attr(maxLen(8))
        .Attr(column())
        // what the NHM edits show and take: bound, never stored nor pasted; the store keeps NHM
        .Property<QString>(QStringLiteral("NHMFmt"), &TELPCommodity::NHMFmt, &TELPCommodity::SetNHMFmt)
        .Attr(maxLen(10))
        .NotStored()
        .Attr<PasteSkip>()
        .Property<QString>(QStringLiteral("NHMName"), &TELPCommodity::NHMName, &TELPCommodity::SetNHMName)
        .Attr(maxLen(350))
        .Attr(column())
        .Property<QString>(QStringLiteral("RIDCode"), &TELPCommodity::RIDCode, &TELPCommodity::SetRIDCode)
        .Attr(maxLen(4))
        .Attr(column())
        .Property<QString>(QStringLiteral("RIDName"), &TELPCommodity::RIDName, &TELPCommodity::SetRIDName)
        .Attr(maxLen(160))
        .Attr(column())
        .Property<QString>(QStringLiteral("RID_Id"), &TELPCommodity::RID_Id, &TELPCommodity::SetRID_Id)
        .Attr(maxLen(8))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPCommodity>();
    // Adds the three foreign texts that TELPForeignCommodity::AssignFrom copies beyond the plain
    // commodity's fields.
    ClassRegistrar<TELPForeignCommodity>()
        .Property<QString>(QStringLiteral("DescriptionNHMRIDForeign"), &TELPForeignCommodity::DescriptionNHMRIDForeign,
                           &TELPForeignCommodity::SetDescriptionNHMRIDForeign)
        .Attr(maxLen(500))
        .Attr(column())
        .Property<QString>(QStringLiteral("NHMNameForeign"), &TELPForeignCommodity::NHMNameForeign, &TELPForeignCommodity::SetNHMNameForeign)
        .Attr(maxLen(350))
        .Attr(column())
        .Property<QString>(QStringLiteral("RIDNameForeign"), &TELPForeignCommodity::RIDNameForeign, &TELPForeignCommodity::SetRIDNameForeign)
        .Attr(maxLen(160))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPForeignCommodity>();

    // MassDeclareByConsignor is registered with its getter, so whoever reads the property gets the
    // sum of the detail rows when there are such rows, and not the entered figure. The Axis limits
    // are repeated as arguments in MinValueAxis and MaxValueAxis.
    ClassRegistrar<TELPWagon>()
        .Property<int32_t>(QStringLiteral("Axis"), &TELPWagon::Axis, &TELPWagon::SetAxis)
        .Attr<MinValueInfoAttribute>(2)
        .Attr<MaxValueInfoAttribute>(99)
        .Attr(column())
        .Property<int32_t>(QStringLiteral("AxisAuto"), &TELPWagon::AxisAuto, &TELPWagon::SetAxisAuto)
        .Property<int32_t>(QStringLiteral("Mass"), &TELPWagon::Mass, &TELPWagon::SetMass)
        .Attr<MinValueInfoAttribute>(1)
        .Attr<MaxValueInfoAttribute>(999999)
        .Attr(column())
        .Property<int32_t>(QStringLiteral("MassDeclareByConsignor"), &TELPWagon::MassDeclareByConsignor,
                           &TELPWagon::SetMassDeclareByConsignor)
        .Attr<MaxValueInfoAttribute>(9999999)
        .Attr(column())
        .Property<double>(QStringLiteral("MaxWeight"), &TELPWagon::MaxWeight, &TELPWagon::SetMaxWeight)
        .Attr<MinValueInfoAttribute>(1.0)
        .Attr<MaxValueInfoAttribute>(999.9)
        .Attr(column())
        .Property<QString>(QStringLiteral("Number"), &TELPWagon::Number, &TELPWagon::SetNumber)
        .Attr(maxLen(12))
        .Attr(column())
        .Attr<DataWagonNum>()
        .Property<bool>(QStringLiteral("Protective"), &TELPWagon::Protective, &TELPWagon::SetProtective)
        .Attr(column())
        .Property<bool>(QStringLiteral("TareByClient"), &TELPWagon::TareByClient, &TELPWagon::SetTareByClient)
        .Attr(column())
        .Property<int32_t>(QStringLiteral("UTI"), &TELPWagon::UTIValue, &TELPWagon::SetUTIValue)
        .TypeName("Byte")
        .Attr(column())
        // public columns: offered to the data sets, never stored
        .Property<QString>(QStringLiteral("NumberFormatted"), &TELPWagon::NumberFormatted, &TELPWagon::SetNumberFormatted)
        .NotStored()
        .Attr(column())
        .Attr<DataWagonNum>()
        .Attr<PasteDefaultProp>();

    // The base is registered without properties; Statement and StatementContent are listed on the
    // foreign class below.
    ClassRegistrar<TELPStatement>();
    ClassRegistrar<TELPStatementForeign>()
        .Property<QString>(QStringLiteral("Statement"), &TELPStatementForeign::Statement, &TELPStatementForeign::SetStatement)
        .Attr(maxLen(3))
        .Attr(column())
        .Attr<PasteDefaultProp>()
        .Property<QString>(QStringLiteral("StatementContent"), &TELPStatementForeign::StatementContent,
                           &TELPStatementForeign::SetStatementContent)
        .Attr(maxLen(180))
        .Attr(column())
        .Property<QString>(QStringLiteral("StatementContentForeign"), &TELPStatementForeign::StatementContentForeign,
                           &TELPStatementForeign::SetStatementContentForeign)
        .Attr(maxLen(180))
        .Attr(column());
    // Data and DataForeign are added after StatementContent. Setting the text sizes both lists,
    // and the values then fill them. The accessors do not test the cast, so they must be given an
    // object of this class.
    ELPAddStringArrayProperty(
        TELPStatementForeign::StaticClass(), QStringLiteral("Data"),
        [](const TObject* o) { return dynamic_cast<const TELPStatement*>(o)->Data(); },
        [](TObject* o, const QStringList& v) { dynamic_cast<TELPStatement*>(o)->SetData(v); });
    ELPAddStringArrayProperty(
        TELPStatementForeign::StaticClass(), QStringLiteral("DataForeign"),
        [](const TObject* o) { return dynamic_cast<const TELPStatementForeign*>(o)->DataForeign(); },
        [](TObject* o, const QStringList& v) { dynamic_cast<TELPStatementForeign*>(o)->SetDataForeign(v); });
    THbBoundObject::RegisterFactory<TELPStatementForeign>();

    ClassRegistrar<TELPStatementNotApplicable>()
        .Property<QString>(QStringLiteral("StatementContent"), &TELPStatementNotApplicable::StatementContent,
                           &TELPStatementNotApplicable::SetStatementContent)
        .Attr(maxLen(180))
        .Attr(column())
        .Attr<PasteDefaultProp>();
    THbBoundObject::RegisterFactory<TELPStatementNotApplicable>();
    ClassRegistrar<TELPStatementNotApplicableForeign>()
        .Property<QString>(QStringLiteral("StatementContentForeign"), &TELPStatementNotApplicableForeign::StatementContentForeign,
                           &TELPStatementNotApplicableForeign::SetStatementContentForeign)
        .Attr(maxLen(180))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPStatementNotApplicableForeign>();

    // in the order the workbook store writes them
    ClassRegistrar<TELPDocumentData>();
    // Reading gives the document's own attachments; writing goes through SetAttachmentsFiles,
    // which stores clones and leaves the objects passed in to the caller.
    ELPAddArrayProperty(TELPDocumentData::StaticClass(), QStringLiteral("AttachmentsFiles"),
                        &TELPDocumentData::AttachmentsFiles, &TELPDocumentData::SetAttachmentsFiles);
    // Opens the same class again to append the two sections. AttachmentsFiles is added by a
    // separate function and cannot stand inside a chain, so the registration is split to keep it
    // first.
    ClassRegistrar<TELPDocumentData>(false)
        .Property<TELPCommodity*>(QStringLiteral("Commodity"), &TELPDocumentData::Commodity,
                                  &TELPDocumentData::SetCommodity)
        .Property<TELPShipmentInfo*>(QStringLiteral("ShipmentInfo"), &TELPDocumentData::ShipmentInfo,
                                     &TELPDocumentData::SetShipmentInfo);

    ClassRegistrar<TELPDetailDataAbstract>()
        .Property<uint64_t>(QStringLiteral("MasterId"), &TELPDetailDataAbstract::MasterId, &TELPDetailDataAbstract::SetMasterId)
        .NotStored()
        .Attr(column());
    ClassRegistrar<TELPStatementDataAbstract>();
    // Data and DataForeign pass through to the statement that owns the row. The DataForeign column
    // therefore shows the Polish value where no foreign one is stored, while StatementId can only
    // be read.
    ClassRegistrar<TELPForeignStatementData>()
        .Property<uint64_t>(QStringLiteral("StatementId"), &TELPForeignStatementData::StatementId)
        .Attr(column())
        .Property<QString>(QStringLiteral("Data"), &TELPForeignStatementData::Data, &TELPForeignStatementData::SetData)
        .Attr(maxLen(40))
        .Attr(column())
        .Property<QString>(QStringLiteral("DataForeign"), &TELPForeignStatementData::DataForeign,
                           &TELPForeignStatementData::SetDataForeign)
        .Attr(maxLen(40))
        .Attr(column());
}
