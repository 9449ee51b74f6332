#pragma once
// The records every kind of electronic consignment note shares: the note
// root (TELPDocumentData) with its shipment information, parties, stations
// and enclosures; the wagon, the commodity and the consignor statements; the
// bases of detail records (a record under a master record, found again by
// the master's identity) and of statement-data rows.
//
// Conventions of every record here: a setter stores a value that differs
// from the stored one and reports the property's name (Changed); a section
// record reports through its document's notifier under its prefix
// ("ShipmentInfo.GroupId"); CalcCheckSum feeds the values in a fixed order
// into a running CRC-32C; AssignTo copies through the destination's setters.
//
// Ownership: a note owns its sections, its commodity and its attachment
// files (in an owning list); a wagon does not own its note (LetterData); a
// detail does not own its master; a statement-data row does not own its
// statement and must not outlive it. Arrays given to the array setters stay
// with the caller (the record keeps clones).

#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbBoundObject.h"
#include "framework/HbCoreUtils.h"
#include "framework/HbGenericIntf.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/ObjectList.h"
#include "documents/contract/uDocumentIntf.h"
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <type_traits>

class TELPCommodity;
class TELPConsignor;
class TELPDocumentData;

// ---------------------------------------------------------------- helpers of the records

// Stores a differing value; true when it did.
template <class V>
inline bool ELPSetField(V& field, const V& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Runs `copy` inside dest's BeginUpdate/EndUpdate, closed also on failure.
// dest is a bound object (its own, non-virtual pair is called) or an
// interface that passes the pair on to one.
template <class D, class F>
void ELPInUpdate(D* dest, F copy)
{
    auto* target = [dest] {
        if constexpr (std::is_base_of_v<THbBoundObject, D>)
            return static_cast<THbBoundObject*>(dest);
        else
            return dest;
    }();
    target->BeginUpdate();
    try {
        copy();
    } catch (...) {
        target->EndUpdate();
        throw;
    }
    target->EndUpdate();
}

// Declares an array property (a list of objects of `elementClass`) of a class:
// its name, order and attributes take part in reflection; its value is read
// and written through the class's own accessors (attached for the workbook
// store's serialiser; the setter copies what it is given).
PropertyInfo& ELPAddArrayProperty(TClass cls, const QString& name, TClass elementClass,
                                  std::function<QList<TObject*>(const TObject*)> items = nullptr,
                                  std::function<void(TObject*, const QList<TObject*>&)> setItems = nullptr);
template <class C, class T>
PropertyInfo& ELPAddArrayProperty(TClass cls, const QString& name, QList<T*> (C::*getter)() const,
                                  void (C::*setter)(const QList<T*>&))
{
    return ELPAddArrayProperty(
        cls, name, T::StaticClass(),
        [getter](const TObject* o) {
            QList<TObject*> r;
            for (T* i : (dynamic_cast<const C*>(o)->*getter)())
                r << i;
            return r;
        },
        [setter](TObject* o, const QList<TObject*>& v) {
            QList<T*> l;
            for (TObject* i : v)
                l << dynamic_cast<T*>(i);
            (dynamic_cast<C*>(o)->*setter)(l);
        });
}
// A text array property (array of string).
PropertyInfo& ELPAddStringArrayProperty(TClass cls, const QString& name,
                                        std::function<QStringList(const TObject*)> texts = nullptr,
                                        std::function<void(TObject*, const QStringList&)> setTexts = nullptr);
template <class C>
PropertyInfo& ELPAddStringArrayProperty(TClass cls, const QString& name, QStringList (C::*getter)() const,
                                        void (C::*setter)(const QStringList&))
{
    return ELPAddStringArrayProperty(
        cls, name, [getter](const TObject* o) { return (dynamic_cast<const C*>(o)->*getter)(); },
        [setter](TObject* o, const QStringList& v) { (dynamic_cast<C*>(o)->*setter)(v); });
}

// ---------------------------------------------------------------- enumerations

enum TELPShipmentType { stWagon, stUTI };
enum TELPContentLanguage { clPolish, clGerman, clRussian };
enum TELPWagonDetailKind { wdkUTI, wdkCommodity, wdkTechnicalProtection, wdkSeal };
using TELPWagonDetailKinds = TSet<TELPWagonDetailKind>;

// An integer from 0 to 2 kept in one byte: how a wagon of a UTI shipment
// carries its load.
struct TELPWagonUTIInt {
    uint8_t Value = 1;
    bool operator==(const TELPWagonUTIInt&) const = default;
};
int UTIIntValue(TELPWagonUTIInt AValue);
void UTIIntAssign(TELPWagonUTIInt& ATarget, int AValue);
bool UTIIntNonZero(TELPWagonUTIInt AValue);

// ---------------------------------------------------------------- interfaces

// IELPShipmentData: documents/contract/uDocumentIntf.h (the document editors call it too).


// The process that fills a new consignor with the user's default consignor.
struct IELPConsignorSetDefault : virtual IInterface {
    HB_INTERFACE_NAMED(IELPConsignorSetDefault)
    virtual void Execute(TELPConsignor* AConsignor) = 0;
};
struct IELPConsignorSetDefaultFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IELPConsignorSetDefaultFactory)
    // False when there is no default consignor to apply.
    virtual bool TryProduce(IPtr<IELPConsignorSetDefault>& AProcess) = 0;
};

struct IELPWagonSealsData : virtual IInterface {
    HB_INTERFACE_NAMED(IELPWagonSealsData)
    virtual void Add(const QString& ANumber, int32_t ACount, const QString& ANumberForeign) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const QString& ANumber) = 0;
};

struct IELPDetailUTI : virtual IInterface {
    HB_INTERFACE(IELPDetailUTI, "{63FF4A82-9186-4EDE-9184-24A0A70F7617}")
    virtual QString GetCommodityNHM() = 0;
    virtual QString GetCommodityNHMName() = 0;
    virtual int32_t GetMass() = 0;
    virtual int32_t GetMassDeclaredByConsignor() = 0;
    virtual QString GetNumber() = 0;
};

struct IELPCommodityPackageData : virtual IInterface {
    HB_INTERFACE(IELPCommodityPackageData, "{66108E55-5F35-446C-B26E-5E8B1E3CA497}")
    virtual void AssignFrom(const TPersistent* ASource) = 0;
    virtual int32_t GetAmount() = 0;
    virtual QString GetCargoKind() = 0;
    virtual QString GetCustomName() = 0;
    virtual QString GetCustomNameForeign() = 0;
    virtual QString GetNumber() = 0;
    virtual int32_t HashCode(int32_t AValue) = 0;
};

struct IELPCommodityData : virtual IInterface {
    HB_INTERFACE(IELPCommodityData, "{EC6B3333-BD1A-4CA2-9118-C154A1E7E9A7}")
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void AssignFrom(const TPersistent* ASource) = 0;
    virtual int32_t HashCode() = 0;
    virtual bool SameAs(const TPersistent* AData) = 0;
    virtual QString GetDescriptionNHMRID() = 0;
    virtual QString GetNHM() = 0;
    virtual QString GetNHMName() = 0;
    virtual QString GetRIDCode() = 0;
    virtual QString GetRIDName() = 0;
    virtual QString GetRID_Id() = 0;
    virtual TPersistent* Persistent() = 0;
    // The packages (none: an empty list).
    virtual QList<IELPCommodityPackageData*> PackagesData() = 0;
    virtual void SetNHM(const QString& AValue) = 0;
    virtual void SetNHMName(const QString& AValue) = 0;
};

struct IELPForeignCommodityData : virtual IELPCommodityData {
    HB_INTERFACE_NAMED(IELPForeignCommodityData)
    virtual QString GetDescriptionNHMRIDForeign() = 0;
    virtual QString GetNHMNameForeign() = 0;
    virtual QString GetRIDNameForeign() = 0;
};

// The face a detail sees of its master's container.
template <class TMaster>
struct IDetailToMaster : virtual IInterface {
    static inline const TGUID IID = HbGenericIntf::GuidFor<TMaster>("{1DF015D6-58B1-4F66-AC4F-347F39FC5D8F}");
    static constexpr const char* InterfaceName = "IDetailToMaster";
    virtual void SetMaster(TMaster*& AInstance, TMaster* AValue, TStructPointerIdData* ADetail, bool AAssign) = 0;
};

// Bound records answer interface queries through their C++ classes.
// A section object (TStructBase) answers its section descriptor too, which
// the section view-models need.
#define ELP_BOUND_INTERFACES                                                                                       \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override                                                  \
    {                                                                                                              \
        if (auto* section = dynamic_cast<TStructBase*>(static_cast<THbBoundObject*>(this)))                        \
            return section->TStructBase::QueryInterface(iid, obj);                                                 \
        return THbBoundObject::QueryInterface(iid, obj);                                                           \
    }                                                                                                              \
    int32_t _AddRef() override { return -1; }                                                                      \
    int32_t _Release() override { return -1; }

// ---------------------------------------------------------------- shipment information

class TELPShipmentInfo : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS(TELPShipmentInfo, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPShipmentInfo(const QString& APrefix = QString()) : TStructBase(APrefix) {}

    bool Group() const { return FGroup; }
    void SetGroup(bool AValue);
    const QString& GroupId() const { return FGroupId; }
    void SetGroupId(const QString& AValue);
    TDateTime KeySendDate() const { return FKeySendDate; }
    void SetKeySendDate(TDateTime AValue);
    const QString& KeySendNumber() const { return FKeySendNumber; }
    void SetKeySendNumber(const QString& AValue);
    const QString& ShipmentId() const { return FShipmentId; }
    // Keeps the digits only.
    void SetShipmentId(const QString& AValue);
    const QString& ShipmentStatus() const { return FShipmentStatus; }
    void SetShipmentStatus(const QString& AValue);
    TELPShipmentType ShipmentType() const { return FShipmentType; }
    void SetShipmentType(TELPShipmentType AValue);

    QString KeySendDateText() const;
    QString ShipmentIdFmt() const;
    bool ShipmentUTI() const { return FShipmentType == stUTI; }
    void SetShipmentUTI(bool AValue) { SetShipmentType(AValue ? stUTI : stWagon); }

    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FGroup = false;
    QString FGroupId;
    TDateTime FKeySendDate;
    QString FKeySendNumber;
    QString FShipmentId;
    QString FShipmentStatus;
    TELPShipmentType FShipmentType = stWagon;
};

// ---------------------------------------------------------------- station

class TELPStation : public THbBoundObject, public virtual IDataCheckSum {
    HB_CLASS(TELPStation, THbBoundObject)
public:
    ELP_BOUND_INTERFACES
    TELPStation() { FAdministration = QStringLiteral("51"); }

    const QString& Administration() const { return FAdministration; }
    void SetAdministration(const QString& AValue);
    const QString& Code() const { return FCode; }
    // Pads a shorter code with "0" on the left to 6 characters.
    void SetCode(const QString& AValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue);
    const QString& Siding() const { return FSiding; }
    void SetSiding(const QString& AValue);
    const QString& SidingCodeTech() const { return FSidingCodeTech; }
    void SetSidingCodeTech(const QString& AValue);
    // "01234-5" for the code 012345.
    QString CodeFmt() const;
    void SetCodeFmt(const QString& AValue);

    void SetDefault();
    void DataClear();
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FAdministration;
    QString FCode;
    QString FName;
    QString FSiding;
    QString FSidingCodeTech;
};

// ---------------------------------------------------------------- consignor and consignee

class TELPConsignor : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS(TELPConsignor, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPConsignor(const QString& APrefix = QString());

    const QString& AddressCity() const { return FAddressCity; }
    void SetAddressCity(const QString& AValue);
    const QString& AddressPostalCode() const { return FAddressPostalCode; }
    void SetAddressPostalCode(const QString& AValue);
    const QString& AddressStreet() const { return FAddressStreet; }
    void SetAddressStreet(const QString& AValue);
    const QString& ContactEmail() const { return FContactEmail; }
    void SetContactEmail(const QString& AValue);
    const QString& CountryCode() const { return FCountryCode; }
    void SetCountryCode(const QString& AValue);
    const QString& Identifier() const { return FIdentifier; }
    void SetIdentifier(const QString& AValue);
    const QString& Information() const { return FInformation; }
    void SetInformation(const QString& AValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue);
    const QString& OrganizationalUnit() const { return FOrganizationalUnit; }
    void SetOrganizationalUnit(const QString& AValue);

    // Resolved from the service locator on first use (none when nothing is
    // registered); may be set.
    virtual IPtr<IELPConsignorSetDefaultFactory> GetProcessSetDefaultFactory();
    void SetProcessSetDefaultFactory(const IPtr<IELPConsignorSetDefaultFactory>& AValue)
    {
        FProcessSetDefaultFactory = AValue;
        FFactoryResolved = true;
    }

    void SetDefault();
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
    void ApplyDefault(IELPConsignorSetDefaultFactory* AFactory);

private:
    QString FAddressCity;
    QString FAddressPostalCode;
    QString FAddressStreet;
    QString FContactEmail;
    QString FCountryCode;
    QString FIdentifier;
    QString FInformation;
    QString FName;
    QString FOrganizationalUnit;
    IPtr<IELPConsignorSetDefaultFactory> FProcessSetDefaultFactory;
    bool FFactoryResolved = false;
};

class TELPConsignorForeign : public TELPConsignor {
    HB_CLASS(TELPConsignorForeign, TELPConsignor)
public:
    using TELPConsignor::TELPConsignor;
    const QString& Code() const { return FCode; }
    void SetCode(const QString& AValue);
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FCode;
};

class TELPConsignee : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS(TELPConsignee, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPConsignee(const QString& APrefix = QString()) : TStructBase(APrefix) {}

    const QString& AddressCity() const { return FAddressCity; }
    void SetAddressCity(const QString& AValue);
    const QString& AddressPostalCode() const { return FAddressPostalCode; }
    void SetAddressPostalCode(const QString& AValue);
    const QString& AddressStreet() const { return FAddressStreet; }
    void SetAddressStreet(const QString& AValue);
    const QString& ContactEmail() const { return FContactEmail; }
    void SetContactEmail(const QString& AValue);
    const QString& ContactFax() const { return FContactFax; }
    void SetContactFax(const QString& AValue);
    const QString& ContactPhone() const { return FContactPhone; }
    void SetContactPhone(const QString& AValue);
    const QString& Identifier() const { return FIdentifier; }
    void SetIdentifier(const QString& AValue);
    const QString& Information() const { return FInformation; }
    void SetInformation(const QString& AValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue);
    const QString& NIP() const { return FNIP; }
    void SetNIP(const QString& AValue);

    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FAddressCity;
    QString FAddressPostalCode;
    QString FAddressStreet;
    QString FContactEmail;
    QString FContactFax;
    QString FContactPhone;
    QString FIdentifier;
    QString FInformation;
    QString FName;
    QString FNIP;
};

class TELPConsigneeForeign : public TELPConsignee {
    HB_CLASS(TELPConsigneeForeign, TELPConsignee)
public:
    using TELPConsignee::TELPConsignee;
    const QString& Code() const { return FCode; }
    void SetCode(const QString& AValue);
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FCode;
};

// ---------------------------------------------------------------- attachments

class TELPAttachment : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPAttachment, TStructPointerIdData)
public:
    ELP_BOUND_INTERFACES
    TELPAttachment() : FCopies(1) {}

    const QString& Code() const { return FCode; }
    void SetCode(const QString& AValue);
    int32_t Copies() const { return FCopies; }
    void SetCopies(int32_t AValue);
    const QString& DocumentNumber() const { return FDocumentNumber; }
    void SetDocumentNumber(const QString& AValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue);

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FCode;
    int32_t FCopies;
    QString FDocumentNumber;
    QString FName;
};

class TELPAttachmentForeign : public TELPAttachment {
    HB_CLASS(TELPAttachmentForeign, TELPAttachment)
public:
    const QString& NameForeign() const { return FNameForeign; }
    void SetNameForeign(const QString& AValue);
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FNameForeign;
};

// A file sent with the shipment; its content is loaded into memory.
class TELPAttachmentFile : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPAttachmentFile, TStructPointerIdData)
public:
    ELP_BOUND_INTERFACES
    TELPAttachmentFile() = default;

    const QString& FullFileName() const { return FFullFileName; }
    void SetFullFileName(const QString& AValue);
    // The content as Base64 ("" without content); writing decodes it (text
    // that is not Base64 gives an empty content) and reports nothing.
    QByteArray FileData() const;
    void SetFileData(const QByteArray& AValue);
    QString FileDataText() const { return QString::fromLatin1(FileData()); }
    void SetFileDataText(const QString& AValue) { SetFileData(AValue.toLatin1()); }
    QString FileName() const;
    bool Exists() const { return FExists; }
    bool HasData() const { return FData && FData->Size() > 0; }
    // The loaded content (nullptr when none).
    TMemoryStream* Data() const { return FData.get(); }

    // The file is closed again in every case; a file that cannot be opened
    // raises and keeps the previous content.
    void LoadFromFile();
    void LoadFromStream(TStream& AStream);
    void SaveToFile(const QString& AFileName);
    void SaveToStream(TStream& AStream);
    void ClearData() { FData.reset(); }
    void Verify(const QString& ADocFileName, bool ACorrectIfNotExists);

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TMemoryStream> FData;
    bool FExists = false;
    QString FFullFileName;
};

// ---------------------------------------------------------------- commodity

class TELPCommodity : public TStructBase, public virtual IELPCommodityData {
    HB_CLASS(TELPCommodity, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPCommodity(const QString& APrefix = QString()) : TStructBase(APrefix) {}

    const QString& DescriptionNHMRID() const { return FDescriptionNHMRID; }
    void SetDescriptionNHMRID(const QString& AValue);
    const QString& NHM() const { return FNHM; }
    void SetNHM(const QString& AValue) override;
    const QString& NHMName() const { return FNHMName; }
    void SetNHMName(const QString& AValue) override;
    const QString& RIDCode() const { return FRIDCode; }
    void SetRIDCode(const QString& AValue);
    const QString& RIDName() const { return FRIDName; }
    void SetRIDName(const QString& AValue);
    const QString& RID_Id() const { return FRID_Id; }
    void SetRID_Id(const QString& AValue);
    // "1234 56 78" for 12345678 (the first 8 characters only).
    QString NHMFmt() const;
    void SetNHMFmt(const QString& AValue);

    // IELPCommodityData
    void BeginUpdate() override { THbBoundObject::BeginUpdate(); }
    void EndUpdate() override { THbBoundObject::EndUpdate(); }
    void AssignFrom(const TPersistent* ASource) override;
    int32_t HashCode() override;
    bool SameAs(const TPersistent* AData) override;
    QString GetDescriptionNHMRID() override { return FDescriptionNHMRID; }
    QString GetNHM() override { return FNHM; }
    QString GetNHMName() override { return FNHMName; }
    QString GetRIDCode() override { return FRIDCode; }
    QString GetRIDName() override { return FRIDName; }
    QString GetRID_Id() override { return FRID_Id; }
    TPersistent* Persistent() override { return this; }
    QList<IELPCommodityPackageData*> PackagesData() override { return {}; }

    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue);
    void DataClear() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDescriptionNHMRID;
    QString FNHM;
    QString FNHMName;
    QString FRIDCode;
    QString FRIDName;
    QString FRID_Id;
};

class TELPForeignCommodity : public TELPCommodity, public virtual IELPForeignCommodityData {
    HB_CLASS(TELPForeignCommodity, TELPCommodity)
public:
    using TELPCommodity::TELPCommodity;

    const QString& DescriptionNHMRIDForeign() const { return FDescriptionNHMRIDForeign; }
    void SetDescriptionNHMRIDForeign(const QString& AValue);
    const QString& NHMNameForeign() const { return FNHMNameForeign; }
    void SetNHMNameForeign(const QString& AValue);
    const QString& RIDNameForeign() const { return FRIDNameForeign; }
    void SetRIDNameForeign(const QString& AValue);

    QString GetDescriptionNHMRIDForeign() override { return FDescriptionNHMRIDForeign; }
    QString GetNHMNameForeign() override { return FNHMNameForeign; }
    QString GetRIDNameForeign() override { return FRIDNameForeign; }

    void AssignFrom(const TPersistent* ASource) override;
    int32_t HashCode() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    void DataClear() override;

private:
    QString FDescriptionNHMRIDForeign;
    QString FNHMNameForeign;
    QString FRIDNameForeign;
};

// ---------------------------------------------------------------- wagon

class TELPWagon : public TStructPointerIdData, public virtual IELPWagonSealsData, public virtual IDataCheckSum {
    HB_CLASS(TELPWagon, TStructPointerIdData)
public:
    ELP_BOUND_INTERFACES
    TELPWagon() = default;

    // The entered value, or the count the number gives when it is 0.
    int32_t Axis() const { return FAxis != 0 ? FAxis : FAxisAuto; }
    void SetAxis(int32_t AValue);
    int32_t AxisAuto() const { return FAxisAuto; }
    // A plain field (the workbook store reads it back as written).
    void SetAxisAuto(int32_t AValue) { FAxisAuto = AValue; }
    int32_t Mass() const { return FMass; }
    void SetMass(int32_t AValue);
    // The details' declared mass when they carry one, else the entered value.
    int32_t MassDeclareByConsignor() const;
    void SetMassDeclareByConsignor(int32_t AValue);
    int32_t MassDeclareByConsignorValue() const { return FMassDeclareByConsignor; }
    double MaxWeight() const { return FMaxWeight; }
    void SetMaxWeight(double AValue);
    const QString& Number() const { return FNumber; }
    // Reports "Number" only, although Axis may read otherwise afterwards.
    void SetNumber(const QString& AValue);
    QString NumberFormatted() const;
    void SetNumberFormatted(const QString& AValue);
    bool Protective() const { return FProtective; }
    void SetProtective(bool AValue);
    bool TareByClient() const { return FTareByClient; }
    void SetTareByClient(bool AValue);
    TELPWagonUTIInt UTI() const { return FUTI; }
    void SetUTI(TELPWagonUTIInt AValue);
    int32_t UTIValue() const { return UTIIntValue(FUTI); }
    void SetUTIValue(int32_t AValue);
    TELPDocumentData* LetterData() const { return FLetterData; }
    void SetLetterData(TELPDocumentData* AValue) { FLetterData = AValue; }
    TELPCommodity* CommodityDefault() const;

    virtual int32_t MassDeclaredByConsignorSum() const = 0;
    virtual void SealsAdd(const QString& ANumber, int32_t ACount, const QString& ANumberForeign) = 0;
    virtual void SealsClear() = 0;
    virtual bool SealsContains(const QString& ANumber) const = 0;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    virtual int32_t CommodityDetailsCount() const = 0;
    virtual bool HasDetails(TELPWagonDetailKinds AKinds) const;
    virtual int32_t UTIDetailsCount() const = 0;
    virtual QList<TObject*> UTIDetailsObjList() const = 0;

    // IELPWagonSealsData
    void Add(const QString& ANumber, int32_t ACount, const QString& ANumberForeign) override
    {
        SealsAdd(ANumber, ACount, ANumberForeign);
    }
    void Clear() override { SealsClear(); }
    bool Contains(const QString& ANumber) override { return SealsContains(ANumber); }

    void UpdateAxisAuto();
    // MaxWeight (tonnes) in kilograms through the four-decimal fixed point.
    int32_t MaxWeightKg() const;
    bool MassDeclareByConsignorLimitExceeded() const;
    bool UTICommodity() const;
    QStringList UTINumbers() const;
    int32_t UTITareMass() const;

    static int MinValueAxis(TClass cls = StaticClass());
    static int MaxValueAxis(TClass cls = StaticClass());
    static int MaxValueMass(TClass cls = StaticClass());
    static int MaxValueMassDeclareByConsignor(TClass cls = StaticClass());

protected:
    void AssignTo(TPersistent* dest) const override;
    // Whether the declared mass goes by the UTI details (else the commodities).
    bool MassDeclareByUTI() const;

private:
    int32_t FAxis = 0;
    int32_t FAxisAuto = 0;
    TELPDocumentData* FLetterData = nullptr;
    int32_t FMass = 0;
    int32_t FMassDeclareByConsignor = 0;
    double FMaxWeight = 0;
    QString FNumber;
    bool FProtective = false;
    bool FTareByClient = false;
    TELPWagonUTIInt FUTI;
};

// ---------------------------------------------------------------- statements

class TELPStatementDataAbstract;

class TELPStatement : public TStructPointerIdData {
    HB_CLASS(TELPStatement, TStructPointerIdData)
public:
    TELPStatement() { FStatement = QStringLiteral("099"); }

    const QString& Statement() const { return FStatement; }
    void SetStatement(const QString& AValue);
    const QString& StatementContent() const { return FStatementContent; }
    // Resizes Data to the number of Polish placeholders of the new content.
    void SetStatementContent(const QString& AValue);
    const QStringList& Data() const { return FData; }
    void SetData(const QStringList& AValue) { FData = AValue; }

    // Keeps the first values, fills new ones with "", reports "Data".
    virtual void DataSetLength(int ACount);
    // A new row for one data index; the caller owns it.
    virtual TELPStatementDataAbstract* StatementDataProduce(int AIndex) = 0;

    QList<TELPStatementDataAbstract*> DataArray(int AFrom) const;
    QString StatementContentDisplayText() const;

    // Stores a value at an existing index (the rows write through it).
    void SetDataItem(int AIndex, const QString& AValue) { FData[AIndex] = AValue; }

protected:
    void AssignTo(TPersistent* dest) const override;
    void DataPlaceholdersCount();

private:
    QStringList FData;
    QString FStatement;
    QString FStatementContent;
};

class TELPStatementForeign : public TELPStatement, public virtual IDataCheckSum {
    HB_CLASS(TELPStatementForeign, TELPStatement)
public:
    ELP_BOUND_INTERFACES
    explicit TELPStatementForeign(TELPContentLanguage ALanguage = clPolish) : FLanguage(ALanguage) {}

    const QString& StatementContentForeign() const { return FStatementContentForeign; }
    void SetStatementContentForeign(const QString& AValue);
    const QStringList& DataForeign() const { return FDataForeign; }
    void SetDataForeign(const QStringList& AValue) { FDataForeign = AValue; }
    void SetDataForeignItem(int AIndex, const QString& AValue) { FDataForeign[AIndex] = AValue; }
    TELPContentLanguage Language() const { return FLanguage; }
    // Written directly (the note sets the language of the statements it receives).
    void SetLanguage(TELPContentLanguage AValue) { FLanguage = AValue; }

    void DataSetLength(int ACount) override;
    TELPStatementDataAbstract* StatementDataProduce(int AIndex) override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

    QStringList DataForeignText() const;
    QString StatementContentForeignDisplayText() const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QStringList FDataForeign;
    TELPContentLanguage FLanguage;
    QString FStatementContentForeign;
};

class TELPStatementNotApplicable : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPStatementNotApplicable, TStructPointerIdData)
public:
    ELP_BOUND_INTERFACES
    const QString& StatementContent() const { return FStatementContent; }
    void SetStatementContent(const QString& AValue);
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FStatementContent;
};

class TELPStatementNotApplicableForeign : public TELPStatementNotApplicable {
    HB_CLASS(TELPStatementNotApplicableForeign, TELPStatementNotApplicable)
public:
    const QString& StatementContentForeign() const { return FStatementContentForeign; }
    void SetStatementContentForeign(const QString& AValue);
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FStatementContentForeign;
};

// ---------------------------------------------------------------- note root

class TELPDocumentData : public TDocumentEditData, public virtual IELPShipmentData {
    HB_CLASS(TELPDocumentData, TDocumentEditData)
public:
    ELP_BOUND_INTERFACES
    TELPDocumentData();
    ~TELPDocumentData() override;

    TELPShipmentInfo* ShipmentInfo() const { return FShipmentInfo; }
    void SetShipmentInfo(const TELPShipmentInfo* AValue);
    TELPCommodity* Commodity() const { return FCommodity; }
    void SetCommodity(const TELPCommodity* AValue);
    QList<TELPAttachmentFile*> AttachmentsFiles() const { return FAttachmentsFilesList.ToArray(); }
    // Clears the list, appends a clone of each given file, reports "AttachmentsFiles".
    void SetAttachmentsFiles(const QList<TELPAttachmentFile*>& AValue);
    TObjectList<TELPAttachmentFile>& AttachmentsFilesList() { return FAttachmentsFilesList; }

    // The check sum of the note's parts; AOptions is passed on unread.
    virtual uint32_t DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t AOptions);
    void BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit) override = 0;
    QString DispatchStationAdministration() override = 0;
    QString DispatchStationCode() override = 0;
    virtual TObjectListBase* WagonsObjList() = 0;

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    void Verify(const QString& AFileName, bool ACorrect) override;

    // IELPShipmentData
    bool GetGroup() override { return FShipmentInfo->Group(); }
    QString GetGroupId() override { return FShipmentInfo->GroupId(); }
    QString GetShipmentId() override { return FShipmentInfo->ShipmentId(); }
    void SetGroup(bool AValue) override { FShipmentInfo->SetGroup(AValue); }
    void SetGroupId(const QString& AValue) override { FShipmentInfo->SetGroupId(AValue); }
    void SetShipmentId(const QString& AValue) override { FShipmentInfo->SetShipmentId(AValue); }
    int AttachmentsCount() override { return FAttachmentsFilesList.Count(); }
    QStringList AttachmentFileNames() override;
    TDateTime GetSendDate() override { return FShipmentInfo->KeySendDate(); }
    QString GetSendNumber() override { return FShipmentInfo->KeySendNumber(); }
    QString GetShipmentStatus() override { return FShipmentInfo->ShipmentStatus(); }
    void SetSendDate(TDateTime AValue) override { FShipmentInfo->SetKeySendDate(AValue); }
    void SetSendNumber(const QString& AValue) override { FShipmentInfo->SetKeySendNumber(AValue); }
    void SetShipmentStatus(const QString& AValue) override { FShipmentInfo->SetShipmentStatus(AValue); }
    void ShipmentClear() override;
    QString ShipmentIdFmt() override { return FShipmentInfo->ShipmentIdFmt(); }
    QString ShipmentNumber() override;

protected:
    void AssignTo(TPersistent* dest) const override;
    // Makes a section's reports reach this note's listeners under its prefix.
    void SectionAttach(THbBoundObject* ASection, const QString& APrefix);

    TELPCommodity* FCommodity = nullptr;  // made by the descendant's constructor

private:
    TObjectList<TELPAttachmentFile> FAttachmentsFilesList;
    TELPShipmentInfo* FShipmentInfo = nullptr;
};

// ---------------------------------------------------------------- unit routines

QString NHMCodeExport(const QString& ACode);
QString NHMCodeImport(const QString& ACode);
// Position (1-based) and length of the first placeholder of the language in the word.
bool PlaceholderFind(const QString& AWord, TELPContentLanguage ALanguage, int& APos, int& ALength);
QStringList TextSplitWords(const QString& AText);
// The text with its placeholders filled from the values in word order.
QString ContentFill(const QString& AText, const QStringList& AValues, TELPContentLanguage ALanguage);
int32_t CommodityDataHashCode(IELPCommodityData* AData);
int32_t ForeignCommodityDataHashCode(IELPForeignCommodityData* AData);
int32_t CommodityPackageDataHashCode(IELPCommodityPackageData* AData, int32_t ASeed);
bool CommodityDataEquals(IELPCommodityData* ALeft, IELPCommodityData* ARight);
bool IsValidDateTime(TDateTime AValue);
// Items split at blanks, commas and semicolons, empty ones dropped.
QStringList SealSignsSplit(const QString& ASigns);
bool SealSignsContain(const QString& ASigns, const QString& AText);

// ---------------------------------------------------------------- detail records

// A record that belongs to a master record, which grids find by MasterId.
class TELPDetailDataAbstract : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPDetailDataAbstract, TStructPointerIdData)
public:
    ELP_BOUND_INTERFACES
    uintptr_t MasterId() const { return GetMasterId(); }
    virtual uintptr_t GetMasterId() const = 0;
    virtual void SetMasterId(uintptr_t AValue) = 0;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override = 0;
};

// Raised when an identity value names no live master of the right class.
inline const QString ELPWrongMasterReference = QStringLiteral("Wrong Master reference.");

// A detail record of a master of class T (not owned).
template <class T>
class TELPDetailData : public TELPDetailDataAbstract {
    HB_CLASS_NAMED(QStringLiteral("TELPDetailData<%1>").arg(T::StaticClass()->Name()), TELPDetailData,
                   TELPDetailDataAbstract)
public:
    T* Master() const { return FMaster; }
    void SetMaster(T* AValue) { MasterAssign(FMaster, AValue, true); }

    uintptr_t GetMasterId() const override { return FMaster ? FMaster->Id() : 0; }
    // 0 does nothing; an identity that is not a live T raises.
    void SetMasterId(uintptr_t AValue) override
    {
        if (AValue == 0)
            return;
        T* master = dynamic_cast<T*>(TStructPointerIdData::FindById(AValue));
        if (!master)
            throw Exception(ELPWrongMasterReference);
        MasterAssign(FMaster, master, false);
    }

    // The container of AMaster that holds details of this kind.
    virtual IDetailToMaster<T>* MasterDetails(T* AMaster) const = 0;
    virtual void MasterAssign(T*& AField, T* AValue, bool AAssign)
    {
        T* target = AValue ? AValue : AField;
        if (!target)
            return;
        IDetailToMaster<T>* details = MasterDetails(target);
        if (!details)
            return;
        details->SetMaster(AField, AValue, this, AAssign);
    }

private:
    T* FMaster = nullptr;
};

struct TELPDetailDataHelper {
    // By MasterId (unsigned), then OrderId (signed): -1, 0 or 1.
    static int SortCompareDetails(const TELPDetailDataAbstract* ALeft, const TELPDetailDataAbstract* ARight)
    {
        const uintptr_t l = ALeft->GetMasterId(), r = ARight->GetMasterId();
        if (l != r)
            return l < r ? -1 : 1;
        const int32_t lo = ALeft->OrderId(), ro = ARight->OrderId();
        return lo < ro ? -1 : lo > ro ? 1 : 0;
    }
    template <class T>
    static int SortCompare(const T* ALeft, const T* ARight)
    {
        return SortCompareDetails(ALeft, ARight);
    }
};

// ---------------------------------------------------------------- statement-data rows

class TELPStatementDataAbstract : public TStructPointerIdData {
    HB_CLASS(TELPStatementDataAbstract, TStructPointerIdData)
public:
    explicit TELPStatementDataAbstract(int ADataIndex = 0) : FDataIndex(ADataIndex) {}
    int DataIndex() const { return FDataIndex; }
    uintptr_t StatementId() const { return GetStatementId(); }
    virtual uintptr_t GetStatementId() const = 0;
    // By StatementId, then DataIndex: -1, 0 or 1.
    static int SortCompare(const TELPStatementDataAbstract* ALeft, const TELPStatementDataAbstract* ARight);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int FDataIndex;
};

template <class T>
class TELPStatementData : public TELPStatementDataAbstract {
    HB_CLASS_NAMED(QStringLiteral("TELPStatementData<%1>").arg(T::StaticClass()->Name()), TELPStatementData,
                   TELPStatementDataAbstract)
public:
    explicit TELPStatementData(T* AStatement = nullptr, int ADataIndex = 0)
        : TELPStatementDataAbstract(ADataIndex), FStatement(AStatement)
    {
    }
    T* Statement() const { return FStatement; }
    uintptr_t GetStatementId() const override { return FStatement ? FStatement->Id() : 0; }

    QString Data() const
    {
        if (!FStatement || DataIndex() >= FStatement->Data().size())
            return QString();
        return FStatement->Data().at(DataIndex());
    }
    // Writes into the statement's Data; the report is this row's, not the statement's.
    void SetData(const QString& AValue)
    {
        if (!FStatement || DataIndex() >= FStatement->Data().size() || FStatement->Data().at(DataIndex()) == AValue)
            return;
        FStatement->SetDataItem(DataIndex(), AValue);
        Changed(QStringLiteral("Data"));
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TELPStatementData<T>*>(dest)) {
            ELPInUpdate(d, [&] {
                TELPStatementDataAbstract::AssignTo(dest);
                d->FStatement = FStatement;
            });
            return;
        }
        TELPStatementDataAbstract::AssignTo(dest);
    }

private:
    T* FStatement;
};

class TELPForeignStatementData : public TELPStatementData<TELPStatementForeign> {
    HB_CLASS(TELPForeignStatementData, TELPStatementData<TELPStatementForeign>)
public:
    using TELPStatementData<TELPStatementForeign>::TELPStatementData;
    // The foreign value, or the Polish one where the foreign one is empty;
    // "" beyond the foreign array.
    QString DataForeign() const;
    void SetDataForeign(const QString& AValue);
};

// Keeps a flat list of statement-data rows in step with the statements whose
// notifiers it is attached to: a report of "Data" replaces that statement's
// rows by the rows it produces now. The list is the note's (not owned).
template <class T, class TRow = TELPStatementData<T>>
class TELPStatementDataNotified : public THbChangedNotifiedAbstract {
public:
    explicit TELPStatementDataNotified(TObjectList<TRow>* ADataList) : FDataList(ADataList) {}

    using THbChangedNotifiedAbstract::Notify;
    void Notify(TObject* ASender, const QStringList& ANames) override
    {
        for (const QString& n : ANames)
            if (n.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0) {
                DataListRefresh(dynamic_cast<T*>(ASender));
                return;
            }
    }

    virtual void DataListRefresh(T* AStatement)
    {
        if (!AStatement || !FDataList)
            return;
        for (TRow* row : FDataList->ToArray())
            if (row->Statement() == AStatement)
                FDataList->Remove(row);
        const QList<TELPStatementDataAbstract*> rows = AStatement->DataArray(0);
        for (int i = 0; i < rows.size(); ++i) {
            auto* row = dynamic_cast<TRow*>(rows[i]);
            if (!row) {
                for (int k = i; k < rows.size(); ++k)
                    delete rows[k];
                throw EInvalidCast(QStringLiteral("Invalid class typecast"));
            }
            FDataList->Add(row);
        }
    }

private:
    TObjectList<TRow>* FDataList;
};

// Equality of commodity data (both none, or SameAs) and its hash.
class TELPCommodityDataEqualityComparer {
public:
    bool Equals(IELPCommodityData* ALeft, IELPCommodityData* ARight) const { return CommodityDataEquals(ALeft, ARight); }
    int32_t GetHashCode(IELPCommodityData* AValue) const { return AValue ? AValue->HashCode() : 0; }
};

void RegisterELPModelTypes();
