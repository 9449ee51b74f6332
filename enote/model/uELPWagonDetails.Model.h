/*
 * Holds the rows below a wagon as templates over their master class, so that each note kind can
 * bind them to its own classes. Changes go through setters that report the property's name, while
 * copying runs through AssignTo and check sums pass from row to row with the previous result as
 * the start value. A wagon or unit without goods of its own falls back on a default commodity that
 * it merely points to. TELPWagonComputations holds the shared arithmetic and text building, and
 * TELPDetailWagon puts it behind the wagon's interface. ELPReplaceWagons and TELPStations serve
 * the note itself.
 */
#pragma once
// The generic records of what a wagon carries: packages, commodities (of a
// wagon or of a UTI) with their packages, seals, intermodal units (UTI) with
// their commodities and seals, technical protection, and the pair of
// dispatch and destination stations. A note kind derives its classes from
// these and adds the limits of its form and the look-up of the master's
// container.
//
// A package's master is any row that holds packages (a wagon commodity or a
// UTI commodity), so packages take TStructPointerIdData as their master type
// and find the container through TELPPackagesMaster.

#include "enote/model/uELPDetails.Collections.h"
#include "framework/HbCore.Spring.Collections.h"
#include "framework/HbRTTIUtils.h"
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include <QtEndian>
#include <cfloat>

// A row that holds packages of type TPackage.
template <class TPackage>
class TELPPackagesMaster {
public:
    virtual ~TELPPackagesMaster() = default;
    // The list stays the property of the row; the plain pointer is good as long as the row lives.
    virtual IELPDetails<TStructPointerIdData, TPackage>* PackagesMasterDetails() const = 0;
};

// ---------------------------------------------------------------- packages

template <class T>
class TELPWagonCommodityDetail : public TELPDetailData<T> {
    // The master's class name is part of the registered name, so that the instantiations for
    // different masters stay distinct.
    HB_CLASS_NAMED(QStringLiteral("TELPWagonCommodityDetail<%1>").arg(T::StaticClass()->Name()), TELPWagonCommodityDetail,
                   TELPDetailData<T>)
};

template <class T>
class TELPWagonPackage : public TELPWagonCommodityDetail<T>, public virtual IELPCommodityPackageData {
    HB_CLASS_NAMED(QStringLiteral("TELPWagonPackage<%1>").arg(T::StaticClass()->Name()), TELPWagonPackage,
                   TELPWagonCommodityDetail<T>)
public:
    ELP_BOUND_INTERFACES
    int32_t Amount() const { return FAmount; }
    // Pattern of the setters here: the change is reported when ELPSetField returns true, and under
    // the property's own name. Listeners depend on that text, so it has to follow a renamed
    // property.
    void SetAmount(int32_t AValue)
    {
        if (ELPSetField(FAmount, AValue))
            this->Changed(QStringLiteral("Amount"));
    }
    const QString& CargoKind() const { return FCargoKind; }
    void SetCargoKind(const QString& AValue)
    {
        if (ELPSetField(FCargoKind, AValue))
            this->Changed(QStringLiteral("CargoKind"));
    }
    const QString& CustomName() const { return FCustomName; }
    void SetCustomName(const QString& AValue)
    {
        if (ELPSetField(FCustomName, AValue))
            this->Changed(QStringLiteral("CustomName"));
    }

    void AssignFrom(const TPersistent* ASource) override
    {
        // The const_cast is needed because the interface's getters are not const; the source is
        // only read. A null source or one of another kind makes the cast null, and this package
        // then stays as it is.
        auto* s = dynamic_cast<IELPCommodityPackageData*>(const_cast<TPersistent*>(ASource));
        if (!s)
            return;
        SetAmount(s->GetAmount());
        SetCargoKind(s->GetCargoKind());
        SetCustomName(s->GetCustomName());
    }
    int32_t GetAmount() override { return FAmount; }
    QString GetCargoKind() override { return FCargoKind; }
    QString GetCustomName() override { return FCustomName; }
    // This kind of package stores neither a foreign name nor a number, so both getters answer with
    // an empty text.
    QString GetCustomNameForeign() override { return QString(); }
    QString GetNumber() override { return QString(); }
    int32_t HashCode(int32_t AValue) override { return CommodityPackageDataHashCode(this, AValue); }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        // Each Calc starts from the result of the one before. Adding, dropping or moving a field
        // here therefore changes the sum of the package and of every row that includes it.
        uint32_t r = ASum->Calc(FAmount, ASumValue);
        r = ASum->Calc(FCargoKind, r);
        return ASum->Calc(FCustomName, r);
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        // Both casts must succeed: the bound object carries the update bracket, the interface
        // takes the data. Going through the interface lets a package of another master class
        // receive the values too.
        auto* bound = dynamic_cast<THbBoundObject*>(dest);
        auto* d = dynamic_cast<IELPCommodityPackageData*>(dest);
        if (bound && d) {
            ELPInUpdate(bound, [&] {
                // Called by its qualified name, so it runs the base's copy and does not come back
                // to this override.
                TStructPointerIdData::AssignTo(dest);
                d->AssignFrom(this);
            });
            return;
        }
        TStructPointerIdData::AssignTo(dest);
    }

private:
    int32_t FAmount = 0;
    QString FCargoKind;
    QString FCustomName;
};

// ---------------------------------------------------------------- commodity of a wagon or a UTI

template <class TMaster, class TPackage>
class TELPDetailCommodity : public TELPDetailData<TMaster>,
                            public virtual IELPCommodityData,
                            public TELPPackagesMaster<TPackage> {
    HB_CLASS_NAMED(QStringLiteral("TELPDetailCommodity<%1,%2>").arg(TMaster::StaticClass()->Name(), TPackage::StaticClass()->Name()),
                   TELPDetailCommodity, TELPDetailData<TMaster>)
public:
    ELP_BOUND_INTERFACES
    using TPackages = IELPDetails<TStructPointerIdData, TPackage>;

    // The list gets this commodity as its master. It is created with the object, so the package
    // methods can use it without a null check.
    TELPDetailCommodity() : FPackagesDetails(ELPDetailsCreate<TStructPointerIdData, TPackage>(this, true)) {}

    const QString& DescriptionNHMRID() const { return FDescriptionNHMRID; }
    void SetDescriptionNHMRID(const QString& AValue) { SetText(FDescriptionNHMRID, AValue, QStringLiteral("DescriptionNHMRID")); }
    int32_t MassDeclareByConsignor() const { return FMassDeclareByConsignor; }
    void SetMassDeclareByConsignor(int32_t AValue)
    {
        if (ELPSetField(FMassDeclareByConsignor, AValue))
            this->Changed(QStringLiteral("MassDeclareByConsignor"));
    }
    const QString& NHM() const { return FNHM; }
    // Overrides the interface's setter, so code that knows just IELPCommodityData changes the code
    // with the same notification as code that knows the class.
    void SetNHM(const QString& AValue) override { SetText(FNHM, AValue, QStringLiteral("NHM")); }
    const QString& NHMName() const { return FNHMName; }
    void SetNHMName(const QString& AValue) override { SetText(FNHMName, AValue, QStringLiteral("NHMName")); }
    const QString& RIDCode() const { return FRIDCode; }
    void SetRIDCode(const QString& AValue) { SetText(FRIDCode, AValue, QStringLiteral("RIDCode")); }
    const QString& RIDName() const { return FRIDName; }
    void SetRIDName(const QString& AValue) { SetText(FRIDName, AValue, QStringLiteral("RIDName")); }
    const QString& RID_Id() const { return FRID_Id; }
    void SetRID_Id(const QString& AValue) { SetText(FRID_Id, AValue, QStringLiteral("RID_Id")); }
    // At most the first eight characters are formatted; anything longer in NHM stays stored but is
    // not shown here.
    QString NHMFmt() const { return FormatNHMNumber(FNHM.left(8)); }

    QList<TPackage*> Packages() const { return FPackagesDetails->EnumList(); }
    void SetPackages(const QList<TPackage*>& AValue)
    {
        // Unlike the text and number setters, this one reports a change on each call, even when
        // the list given equals the present one.
        FPackagesDetails->SetArray(AValue);
        this->Changed(QStringLiteral("Packages"));
    }
    int32_t PackagesCount() const { return FPackagesDetails->Count(); }
    TPackages* PackagesDetails() const { return FPackagesDetails.get(); }
    TPackages* PackagesMasterDetails() const override { return FPackagesDetails.get(); }

    // IELPCommodityData
    void BeginUpdate() override { THbBoundObject::BeginUpdate(); }
    void EndUpdate() override { THbBoundObject::EndUpdate(); }
    void AssignFrom(const TPersistent* ASource) override
    {
        // Takes over the six texts that the interface offers. The declared mass and the packages
        // are not among them; AssignTo adds those when the destination is of this same class.
        auto* s = dynamic_cast<IELPCommodityData*>(const_cast<TPersistent*>(ASource));
        if (!s)
            return;
        SetDescriptionNHMRID(s->GetDescriptionNHMRID());
        SetNHM(s->GetNHM());
        SetNHMName(s->GetNHMName());
        SetRIDCode(s->GetRIDCode());
        SetRIDName(s->GetRIDName());
        SetRID_Id(s->GetRID_Id());
    }
    // The declared mass hashed on top of the commodity data's hash.
    int32_t HashCode() override
    {
        // Brought into little-endian order first, so the four hashed bytes, and with them the
        // hash, are the same on every platform.
        const int32_t mass = qToLittleEndian(FMassDeclareByConsignor);
        return HashBytes(&mass, 4, CommodityDataHashCode(this));
    }
    bool SameAs(const TPersistent* AData) override
    {
        auto* d = dynamic_cast<IELPCommodityData*>(const_cast<TPersistent*>(AData));
        // Both sides compute their own hash, and equal hashes count as equal data. A null argument
        // or an object that is no commodity gives false.
        return d && d->HashCode() == HashCode();
    }
    QString GetDescriptionNHMRID() override { return FDescriptionNHMRID; }
    QString GetNHM() override { return FNHM; }
    QString GetNHMName() override { return FNHMName; }
    QString GetRIDCode() override { return FRIDCode; }
    QString GetRIDName() override { return FRIDName; }
    QString GetRID_Id() override { return FRID_Id; }
    TPersistent* Persistent() override { return this; }
    QList<IELPCommodityPackageData*> PackagesData() override
    {
        QList<IELPCommodityPackageData*> r;
        // The entries are borrowed from the package list; the caller must not delete them or keep
        // them beyond the life of the packages.
        for (TPackage* p : FPackagesDetails->EnumList())
            r.append(p);
        return r;
    }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        uint32_t r = ASum->Calc(FDescriptionNHMRID, ASumValue);
        r = ASum->Calc(FNHM, r);
        r = ASum->Calc(FNHMName, r);
        r = ASum->Calc(FRIDCode, r);
        r = ASum->Calc(FRIDName, r);
        r = ASum->Calc(FRID_Id, r);
        r = ASum->Calc(FMassDeclareByConsignor, r);
        // The packages come last and continue from the commodity's own fields, so a change in a
        // package also changes the sum of its commodity.
        return FPackagesDetails->CalcCheckSum(ASum, r);
    }

    // The limit is read from the class passed in, not from this template, so a note kind that
    // declares another length on its own property gets its own value.
    static int MaxLengthNHM(TClass cls) { return PropertyMaxLength(cls, QStringLiteral("NHM")); }
    static int MaxValueMassDeclaredByConsignor(TClass cls)
    {
        // Without a declared limit the largest 32-bit value applies, which means no limit for this
        // field.
        return PropertyMaxValueDef(cls, QStringLiteral("MassDeclareByConsignor"), INT32_MAX);
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        auto* self = const_cast<TELPDetailCommodity*>(this);
        // The same class gets everything, including mass and packages, within one update of the
        // destination.
        if (auto* d = dynamic_cast<TELPDetailCommodity*>(dest)) {
            ELPInUpdate(d, [&] {
                TStructPointerIdData::AssignTo(dest);
                d->AssignFrom(this);
                d->SetMassDeclareByConsignor(FMassDeclareByConsignor);
                d->SetPackages(self->Packages());
            });
            return;
        }
        // Another implementer of the interface gets the six texts of AssignFrom and nothing more.
        // This branch returns before the base's copy, so the base data of the destination stays
        // untouched.
        if (auto* d = dynamic_cast<IELPCommodityData*>(dest)) {
            ELPInUpdate(d, [&] { d->AssignFrom(this); });
            return;
        }
        TStructPointerIdData::AssignTo(dest);
    }

private:
    void SetText(QString& field, const QString& value, const QString& name)
    {
        // The name must be that of the property behind the field, as it is what Changed passes on.
        if (ELPSetField(field, value))
            this->Changed(name);
    }

    QString FDescriptionNHMRID;
    int32_t FMassDeclareByConsignor = 0;
    QString FNHM;
    QString FNHMName;
    IPtr<TPackages> FPackagesDetails;
    QString FRIDCode;
    QString FRIDName;
    QString FRID_Id;
};

// ---------------------------------------------------------------- seal

template <class T>
class TELPWagonSeal : public TELPDetailData<T> {
    HB_CLASS_NAMED(QStringLiteral("TELPWagonSeal<%1>").arg(T::StaticClass()->Name()), TELPWagonSeal, TELPDetailData<T>)
public:
    int32_t Amount() const { return FAmount; }
    void SetAmount(int32_t AValue)
    {
        if (ELPSetField(FAmount, AValue))
            this->Changed(QStringLiteral("Amount"));
    }
    const QString& Signs() const { return FSigns; }
    void SetSigns(const QString& AValue)
    {
        if (ELPSetField(FSigns, AValue))
            this->Changed(QStringLiteral("Signs"));
    }
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        // The inner call runs first, so the amount goes into the sum before the signs.
        return ASum->Calc(FSigns, ASum->Calc(FAmount, ASumValue));
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        // Matches a seal of the same master class alone; for any other destination the base class
        // decides what is copied.
        if (auto* d = dynamic_cast<TELPWagonSeal*>(dest)) {
            ELPInUpdate(d, [&] {
                TStructPointerIdData::AssignTo(dest);
                d->SetAmount(FAmount);
                d->SetSigns(FSigns);
            });
            return;
        }
        TStructPointerIdData::AssignTo(dest);
    }

private:
    // One row stands for several seals with the same signs: SealsAdd raises this number instead of
    // adding a second row.
    int32_t FAmount = 0;
    QString FSigns;
};

// ---------------------------------------------------------------- UTI

// T is the UTI class itself, master of its commodities and seals; it calls
// InitDetails from its constructor.
template <class TMaster, class T, class TCommodity, class TSeal>
class TELPDetailUTI : public TELPDetailData<TMaster>, public virtual IELPDetailUTI {
    HB_CLASS_NAMED(QStringLiteral("TELPDetailUTI<%1>").arg(TMaster::StaticClass()->Name()), TELPDetailUTI,
                   TELPDetailData<TMaster>)
public:
    ELP_BOUND_INTERFACES
    using TCommodities = IELPDetails<T, TCommodity>;
    using TSeals = IELPDetails<T, TSeal>;

    const QString& Code() const { return FCode; }
    void SetCode(const QString& AValue) { SetText(FCode, AValue, QStringLiteral("Code")); }
    const QString& CodeLength() const { return FCodeLength; }
    void SetCodeLength(const QString& AValue) { SetText(FCodeLength, AValue, QStringLiteral("CodeLength")); }
    int32_t Kind() const { return FKind; }
    void SetKind(int32_t AValue)
    {
        if (ELPSetField(FKind, AValue))
            this->Changed(QStringLiteral("Kind"));
    }
    int32_t Mass() const { return FMass; }
    void SetMass(int32_t AValue)
    {
        if (ELPSetField(FMass, AValue))
            this->Changed(QStringLiteral("Mass"));
    }
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& AValue) { SetText(FNumber, AValue, QStringLiteral("Number")); }
    // The commodities' sum while there are commodities, else the stored value.
    int32_t MassDeclaredByConsignor() const
    {
        // Having rows is what counts, not their mass. With a stored value of 9000 and no
        // commodities the result is 9000; as soon as one commodity exists the result is the sum,
        // even if that is 0.
        return FCommodityDetails->Count() != 0 ? MassDeclaredByConsignorSum() : FMassDeclaredByConsignor;
    }
    void SetMassDeclaredByConsignor(int32_t AValue)
    {
        // Stored even while commodities hide it; it shows again through MassDeclaredByConsignor
        // once the list is empty. MassDeclaredByConsignorValue reads it directly at any time.
        if (ELPSetField(FMassDeclaredByConsignor, AValue))
            this->Changed(QStringLiteral("MassDeclaredByConsignor"));
    }
    int32_t MassDeclaredByConsignorValue() const { return FMassDeclaredByConsignor; }
    TELPCommodity* CommodityDefault() const { return FCommodityDefault; }
    // Keeps a borrowed pointer and reports no change. Whoever sets it must keep the commodity
    // alive or set null, and must refresh any view that depends on it.
    void SetCommodityDefault(TELPCommodity* AValue) { FCommodityDefault = AValue; }
    TCommodities* CommodityDetails() const { return FCommodityDetails.get(); }
    TSeals* SealsDetails() const { return FSealsDetails.get(); }

    QList<TCommodity*> Commodities() const { return FCommodityDetails->EnumList(); }
    void SetCommodities(const QList<TCommodity*>& AValue)
    {
        FCommodityDetails->SetArray(AValue);
        // The change is reported as "Commodity", in the singular, unlike the method's name;
        // listeners have to compare with that text.
        this->Changed(QStringLiteral("Commodity"));
    }
    QList<TSeal*> Seals() const { return FSealsDetails->EnumList(); }
    void SetSeals(const QList<TSeal*>& AValue)
    {
        FSealsDetails->SetArray(AValue);
        this->Changed(QStringLiteral("Seals"));
    }

    QString CommodityNHM() const
    {
        QStringList texts;
        // The hook also gets an empty list, which gives the note kind the chance to put in the
        // default commodity's text. Two different texts "A" and "B" come out as "A/B".
        CommodityNHMNumbers(FCommodityDetails->EnumList(), texts);
        return StrJoin(QStringLiteral("/"), texts);
    }
    QString CommodityNHMName() const
    {
        QStringList texts;
        CommodityNHMNames(FCommodityDetails->EnumList(), texts);
        return StrJoin(QStringLiteral("/"), texts);
    }
    // Add their texts to ATexts, an ordered set (each text once).
    virtual void CommodityNHMNames(const QList<TCommodity*>& AList, QStringList& ATexts) const = 0;
    // An implementation must append to ATexts and never clear it: CommodityTexts passes the same
    // list through all units of a wagon. It must also cope with an empty AList, since a unit
    // without goods can stand beside one that has some.
    virtual void CommodityNHMNumbers(const QList<TCommodity*>& AList, QStringList& ATexts) const = 0;
    // Asked for by MassDeclaredByConsignor while there are commodities, so an implementation must
    // not call that method back.
    virtual int32_t MassDeclaredByConsignorSum() const = 0;

    // IELPDetailUTI
    QString GetCommodityNHM() override { return CommodityNHM(); }
    QString GetCommodityNHMName() override { return CommodityNHMName(); }
    int32_t GetMass() override { return FMass; }
    int32_t GetMassDeclaredByConsignor() override { return MassDeclaredByConsignor(); }
    QString GetNumber() override { return FNumber; }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        uint32_t r = ASum->Calc(FCode, ASumValue);
        r = ASum->Calc(FCodeLength, r);
        r = ASum->Calc(FKind, r);
        r = ASum->Calc(FMass, r);
        // The mass in effect goes into the sum, not the stored field. A stored value hidden by
        // commodities therefore makes no difference to the check sum.
        r = ASum->Calc(int32_t(MassDeclaredByConsignor()), r);
        r = ASum->Calc(FNumber, r);
        r = FCommodityDetails->CalcCheckSum(ASum, r);
        return FSealsDetails->CalcCheckSum(ASum, r);
    }

    static int MaxLengthUTINumber(TClass cls) { return PropertyMaxLength(cls, QStringLiteral("Number")); }
    static int MaxValueMass(TClass cls) { return PropertyMaxValueDef(cls, QStringLiteral("Mass"), INT32_MAX); }
    static int MaxValueMassDeclaredByConsignor(TClass cls)
    {
        return PropertyMaxValueDef(cls, QStringLiteral("MassDeclaredByConsignor"), INT32_MAX);
    }

protected:
    void InitDetails(T* ASelf)
    {
        // Both lists need the finished class T as their master, which this base cannot name as
        // itself during its own construction. Until T's constructor has made this call both
        // pointers are null, and the mass, the texts and the check sum must not be asked for.
        FCommodityDetails = ELPDetailsCreate<T, TCommodity>(ASelf, true);
        FSealsDetails = ELPDetailsCreate<T, TSeal>(ASelf, true);
    }
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TELPDetailUTI*>(dest)) {
            TStructPointerIdData::AssignTo(dest);
            d->SetCode(FCode);
            d->SetCodeLength(FCodeLength);
            d->SetKind(FKind);
            d->SetMass(FMass);
            d->SetNumber(FNumber);
            // Copies the stored value itself. Using MassDeclaredByConsignor() would turn a sum of
            // commodities into a stored value in the destination. Written to the field directly,
            // so no change is reported for it.
            d->FMassDeclaredByConsignor = FMassDeclaredByConsignor;
            // The lists come after the plain values. The default commodity is not copied at all;
            // the destination keeps the pointer it has.
            d->SetCommodities(Commodities());
            d->SetSeals(Seals());
            return;
        }
        TStructPointerIdData::AssignTo(dest);
    }

private:
    void SetText(QString& field, const QString& value, const QString& name)
    {
        if (ELPSetField(field, value))
            this->Changed(name);
    }

    QString FCode;
    QString FCodeLength;
    // Not owned: nothing in this class deletes it, and it is null until somebody sets it.
    TELPCommodity* FCommodityDefault = nullptr;
    IPtr<TCommodities> FCommodityDetails;
    int32_t FKind = 0;
    int32_t FMass = 0;
    int32_t FMassDeclaredByConsignor = 0;
    QString FNumber;
    IPtr<TSeals> FSealsDetails;
};

// ---------------------------------------------------------------- technical protection

template <class T>
class TELPWagonTechnicalProtection : public TELPDetailData<T> {
    HB_CLASS_NAMED(QStringLiteral("TELPWagonTechnicalProtection<%1>").arg(T::StaticClass()->Name()),
                   TELPWagonTechnicalProtection, TELPDetailData<T>)
public:
    int32_t Amount() const { return FAmount; }
    void SetAmount(int32_t AValue)
    {
        if (!ELPSetField(FAmount, AValue))
            return;
        // The amount is reported first, then the total is recomputed, so a listener to "Amount"
        // still sees the old Mass.
        this->Changed(QStringLiteral("Amount"));
        UpdateMass();
    }
    const QString& Marking() const { return FMarking; }
    void SetMarking(const QString& AValue) { SetText(FMarking, AValue, QStringLiteral("Marking")); }
    double Mass() const { return FMass; }
    // A total entered by hand stands on its own: the item mass goes to 0.
    void SetMass(double AValue)
    {
        // The exact comparison also ends the chain between the setters: an unchanged total neither
        // reports nor touches the item mass.
        if (FMass == AValue)
            return;
        FMass = AValue;
        this->Changed(QStringLiteral("Mass"));
        // With 4 items of 2.5 the total is 10. Entering 12 by hand sets the item mass to 0,
        // UpdateMass then finds nothing to multiply, and 12 stays. When UpdateMass itself is the
        // caller the flag is set and the item mass survives.
        if (!FMassUpdating)
            SetMassItem(0);
    }
    double MassItem() const { return FMassItem; }
    void SetMassItem(double AValue)
    {
        if (FMassItem == AValue)
            return;
        FMassItem = AValue;
        this->Changed(QStringLiteral("MassItem"));
        // A new item mass leads to a new total through UpdateMass, while an item mass of 0 leaves
        // the present total alone.
        UpdateMass();
    }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { SetText(FName, AValue, QStringLiteral("Name")); }
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& AValue) { SetText(FNumber, AValue, QStringLiteral("Number")); }
    const QString& ProtectionCode() const { return FProtectionCode; }
    void SetProtectionCode(const QString& AValue) { SetText(FProtectionCode, AValue, QStringLiteral("ProtectionCode")); }
    double Volume() const { return FVolume; }
    void SetVolume(double AValue)
    {
        if (FVolume != AValue) {
            FVolume = AValue;
            this->Changed(QStringLiteral("Volume"));
        }
    }

    void UpdateMass()
    {
        // Without a positive amount and a positive item mass there is nothing to compute, and the
        // last total stands. This is what protects a total entered by hand.
        if (FMassItem <= 0 || FAmount <= 0)
            return;
        // Tells SetMass that the total is computed and not entered. Without it the item mass would
        // be wiped by the very product it has just produced.
        FMassUpdating = true;
        try {
            SetMass(FAmount * FMassItem);
        } catch (...) {
            // Setting the total notifies listeners, and an exception may come out of that. A flag
            // left at true would make later hand entries keep a stale item mass.
            FMassUpdating = false;
            throw;
        }
        FMassUpdating = false;
    }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        uint32_t r = ASum->Calc(FAmount, ASumValue);
        // Item mass and total both count, so a total entered by hand and an equal computed one
        // give different input to the sum.
        r = ASum->Calc(FMassItem, r);
        r = ASum->Calc(FMass, r);
        r = ASum->Calc(FMarking, r);
        r = ASum->Calc(FName, r);
        r = ASum->Calc(FNumber, r);
        r = ASum->Calc(FProtectionCode, r);
        return ASum->Calc(FVolume, r);
    }

    static int MaxValueAmount(TClass cls)
    {
        double v = 0;
        // Without a declared limit the amount stops at 999, whereas the masses and the volume fall
        // back on the largest double.
        return PropertyMaxValue(cls, QStringLiteral("Amount"), v) ? int(v) : 999;
    }
    static double MaxValueMass(TClass cls) { return MaxValueOf(cls, QStringLiteral("Mass")); }
    static double MaxValueMassItem(TClass cls) { return MaxValueOf(cls, QStringLiteral("MassItem")); }
    static double MaxValueVolume(TClass cls) { return MaxValueOf(cls, QStringLiteral("Volume")); }

protected:
    // The order id is not copied here: the destination keeps its own.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TELPWagonTechnicalProtection*>(dest)) {
            ELPInUpdate(d, [&] {
                d->SetAmount(FAmount);
                d->SetMassItem(FMassItem);
                // Set after amount and item mass. For a computed total, such as 4 times 2.5, the
                // destination already holds 10 by now, so SetMass returns early and the item mass
                // is kept. For a total entered by hand the item mass is 0 already, and this line
                // brings in the total.
                d->SetMass(FMass);
                d->SetMarking(FMarking);
                d->SetName(FName);
                d->SetNumber(FNumber);
                d->SetProtectionCode(FProtectionCode);
                d->SetVolume(FVolume);
            });
            return;
        }
        TStructPointerIdData::AssignTo(dest);
    }

private:
    static double MaxValueOf(TClass cls, const QString& name)
    {
        double v = 0;
        return PropertyMaxValue(cls, name, v) ? v : DBL_MAX;
    }
    void SetText(QString& field, const QString& value, const QString& name)
    {
        if (ELPSetField(field, value))
            this->Changed(name);
    }

    int32_t FAmount = 0;
    QString FMarking;
    double FMass = 0;
    double FMassItem = 0;
    // True just while UpdateMass sets the total; SetMass reads it to tell a computed value from an
    // entered one.
    bool FMassUpdating = false;
    QString FName;
    QString FNumber;
    QString FProtectionCode;
    double FVolume = 0;
};

// ---------------------------------------------------------------- wagon computations

// What every note kind's wagon and UTI compute alike over their own detail
// classes: the commodity texts of the wagon grid, the declared-mass sums and
// the seal look-ups. TWagon has CommodityDetails, SealsDetails and UTIDetails;
// its UTIs have CommodityDetails and the text hooks CommodityNHMNumbers and
// CommodityNHMNames.
struct TELPWagonComputations {
    static void OrderedAdd(QStringList& ATexts, const QString& AText)
    {
        // Keeps the order of first appearance, which a sorted set would lose. The comparison is
        // exact, so texts that differ in letter case both stay.
        if (!ATexts.contains(AText))
            ATexts.append(AText);
    }

    // The UTI's commodities' codes (ANumbers) or names, each once; the default
    // commodity's for an empty list and for a commodity with a declared mass
    // but no text of its own.
    template <class TCommodity>
    static void UTICommodityTexts(const QList<TCommodity*>& AList, TELPCommodity* ADefault, bool ANumbers,
                                  QStringList& ATexts)
    {
        // A generic lambda, because it is applied both to the note kind's commodity class and to
        // the default commodity, which has another type.
        auto text = [ANumbers](auto* c) { return ANumbers ? c->NHMFmt() : c->NHMName(); };
        if (AList.isEmpty()) {
            if (ADefault)
                OrderedAdd(ATexts, text(ADefault));
            return;
        }
        for (TCommodity* c : AList) {
            // Looks at the stored field and not at the formatted code, so the test for an empty
            // code does not depend on what the formatting makes of it.
            const bool own = ANumbers ? !c->NHM().isEmpty() : !c->NHMName().isEmpty();
            // Take rows with code X, with no code but a mass of 500, and with neither, and a
            // default of D. The first adds X, the second adds D, and the third adds nothing, so
            // the result is X and D.
            if (own)
                OrderedAdd(ATexts, text(c));
            else if (c->MassDeclareByConsignor() > 0 && ADefault)
                OrderedAdd(ATexts, text(ADefault));
        }
    }
    template <class TCommodity>
    static int32_t DeclaredMassSum(const QList<TCommodity*>& AList)
    {
        int32_t sum = 0;
        for (TCommodity* c : AList)
            sum += c->MassDeclareByConsignor();
        return sum;
    }

    template <class TWagon>
    static bool UsesDefaultCommodity(const TWagon* AWagon)
    {
        // UTICommodity decides where goods are looked for: in the units or directly under the
        // wagon. Rows in the other place are ignored. One unit with goods is enough for false; a
        // wagon without any unit gives true.
        if (AWagon->UTICommodity()) {
            for (auto* u : AWagon->UTIDetails()->EnumList())
                if (u->CommodityDetails()->Count() > 0)
                    return false;
            return true;
        }
        return AWagon->CommodityDetails()->Count() == 0;
    }
    // The codes (ANumbers) or names of the wagon's goods joined with "/".
    template <class TWagon>
    static QString CommodityTexts(const TWagon* AWagon, bool ANumbers)
    {
        if (UsesDefaultCommodity(AWagon)) {
            TELPCommodity* def = AWagon->CommodityDefault();
            // A wagon that has neither goods nor a default commodity shows an empty text.
            return def ? (ANumbers ? def->NHMFmt() : def->NHMName()) : QString();
        }
        QStringList texts;
        if (AWagon->UTICommodity()) {
            // The texts of all units gather in one list, so goods carried in several units are
            // named once. Units without goods are passed on as well, and their hook decides what
            // they add.
            for (auto* u : AWagon->UTIDetails()->EnumList()) {
                if (ANumbers)
                    u->CommodityNHMNumbers(u->CommodityDetails()->EnumList(), texts);
                else
                    u->CommodityNHMNames(u->CommodityDetails()->EnumList(), texts);
            }
        } else {
            for (auto* c : AWagon->CommodityDetails()->EnumList())
                OrderedAdd(texts, ANumbers ? c->NHMFmt() : c->NHMName());
        }
        return StrJoin(QStringLiteral("/"), texts);
    }
    template <class TWagon>
    static int32_t MassDeclaredByConsignorSum(const TWagon* AWagon)
    {
        // Goods directly under the wagon are added up row by row. The default commodity plays no
        // part in the sum, so an empty list gives 0.
        if (!AWagon->UTICommodity())
            return DeclaredMassSum(AWagon->CommodityDetails()->EnumList());
        int32_t sum = 0;
        // Each unit answers with its mass in effect. A unit whose commodities sum to 3500 and one
        // without commodities but with a stored 4000 give 7500.
        for (auto* u : AWagon->UTIDetails()->EnumList())
            sum += u->MassDeclaredByConsignor();
        return sum;
    }
    template <class TWagon, class TSeal>
    static bool SealFindBySigns(const TWagon* AWagon, const QString& ASigns, TSeal*& ASeal)
    {
        // The whole text must match, and the first match in list order wins. An empty text
        // therefore finds a seal with empty signs, not just any seal.
        for (TSeal* s : AWagon->SealsDetails()->EnumList())
            if (s->Signs().compare(ASigns, Qt::CaseInsensitive) == 0) {
                ASeal = s;
                return true;
            }
        // Set on failure too, so the caller never goes on with a pointer from before the call.
        ASeal = nullptr;
        return false;
    }
    // Adds to the seal of equal signs, else a new seal of TSeal under the wagon.
    template <class TSeal, class TWagon>
    static void SealsAdd(TWagon* AWagon, const QString& ASigns, int32_t ACount)
    {
        // The typed variable also settles TSeal for the look-up, which must be the element type of
        // the wagon's seal list.
        TSeal* seal = nullptr;
        if (SealFindBySigns(AWagon, ASigns, seal)) {
            // Adding 3 to a row that holds 2 makes it 5 and leaves the signs as first written,
            // even if ASigns has other letter case.
            seal->SetAmount(seal->Amount() + ACount);
            return;
        }
        auto* s = new TSeal;
        try {
            // Once this has returned, the seal belongs with the wagon and is not deleted here. If
            // it throws, nobody has taken the seal over, so it is freed before the exception goes
            // on.
            s->SetMaster(AWagon);
        } catch (...) {
            delete s;
            throw;
        }
        s->SetAmount(ACount);
        s->SetSigns(ASigns);
    }
    template <class TWagon>
    static bool SealsContains(const TWagon* AWagon, const QString& AText)
    {
        // One matching seal is enough. What counts as contained is left to SealSignsContain,
        // unlike the comparison of whole texts in SealFindBySigns.
        for (auto* s : AWagon->SealsDetails()->EnumList())
            if (SealSignsContain(s->Signs(), AText))
                return true;
        return false;
    }
};

// ---------------------------------------------------------------- wagon

// A note kind's wagon over its own detail classes: the lists of what it
// carries (commodities, seals, technical protection, units) and what the
// wagon grid and the seal processes ask of them. TSelf derives from it and
// keeps TELPWagon as its parent in the class chain (this layer has no
// reflection entry of its own, so the stored form does not see it); TSelf
// adds its own fields, with their part of the check sum between TELPWagon's
// and DetailsCheckSum, and its AssignTo through DetailsAssignTo.
template <class TSelf, class TCommodity, class TSeal, class TProtection, class TUTI>
class TELPDetailWagon : public TELPWagon {
public:
    using TCommodityDetails = IELPDetails<TELPWagon, TCommodity>;
    using TSealsDetails = IELPDetails<TELPWagon, TSeal>;
    using TTechnicalProtectionDetails = IELPDetails<TELPWagon, TProtection>;
    using TUTIDetails = IELPDetails<TELPWagon, TUTI>;

    // The TELPWagon part is complete before these members are built, so this can already serve as
    // the master of the four lists.
    TELPDetailWagon()
        : FCommodityDetails(ELPDetailsCreate<TELPWagon, TCommodity>(this, true)),
          FSealsDetails(ELPDetailsCreate<TELPWagon, TSeal>(this, true)),
          FTechnicalProtectionDetails(ELPDetailsCreate<TELPWagon, TProtection>(this, true)),
          FUTIDetails(ELPDetailsCreate<TELPWagon, TUTI>(this, true))
    {
    }

    // The four accessors lend the lists; the wagon holds the references, and the pointers end with
    // it.
    TCommodityDetails* CommodityDetails() const { return FCommodityDetails.get(); }
    TSealsDetails* SealsDetails() const { return FSealsDetails.get(); }
    TTechnicalProtectionDetails* TechnicalProtectionDetails() const { return FTechnicalProtectionDetails.get(); }
    TUTIDetails* UTIDetails() const { return FUTIDetails.get(); }

    QList<TCommodity*> Commodity() const { return FCommodityDetails->EnumList(); }
    void SetCommodity(const QList<TCommodity*>& AValue)
    {
        // As with the other three list setters, the change is reported even when the new list
        // equals the old one, and once for the whole list.
        FCommodityDetails->SetArray(AValue);
        Changed(QStringLiteral("Commodity"));
    }
    QList<TSeal*> Seals() const { return FSealsDetails->EnumList(); }
    void SetSeals(const QList<TSeal*>& AValue)
    {
        FSealsDetails->SetArray(AValue);
        Changed(QStringLiteral("Seals"));
    }
    QList<TProtection*> TechnicalProtection() const { return FTechnicalProtectionDetails->EnumList(); }
    void SetTechnicalProtection(const QList<TProtection*>& AValue)
    {
        FTechnicalProtectionDetails->SetArray(AValue);
        Changed(QStringLiteral("TechnicalProtection"));
    }
    QList<TUTI*> UTIs() const { return FUTIDetails->EnumList(); }
    void SetUTIs(const QList<TUTI*>& AValue)
    {
        FUTIDetails->SetArray(AValue);
        Changed(QStringLiteral("UTIs"));
    }

    QString CommodityNHM() const { return TELPWagonComputations::CommodityTexts(this, true); }
    QString CommodityNHMName() const { return TELPWagonComputations::CommodityTexts(this, false); }
    // True when the wagon has no goods of its own and stands for the note's commodity.
    bool UsesDefaultCommodity() const { return TELPWagonComputations::UsesDefaultCommodity(this); }
    // The first seal whose signs equal the text, ASCII letter case ignored.
    bool SealFindBySigns(const QString& ASigns, TSeal*& ASeal) const
    {
        return TELPWagonComputations::SealFindBySigns(this, ASigns, ASeal);
    }

    int32_t MassDeclaredByConsignorSum() const override { return TELPWagonComputations::MassDeclaredByConsignorSum(this); }
    void SealsAdd(const QString& ANumber, int32_t ACount, const QString& = QString()) override
    {
        // TSeal has to be named because it appears in none of the arguments. The unnamed third
        // parameter of the override is not used by this kind of wagon.
        TELPWagonComputations::SealsAdd<TSeal>(this, ANumber, ACount);
    }
    void SealsClear() override { FSealsDetails->Clear(); }
    bool SealsContains(const QString& ANumber) const override { return TELPWagonComputations::SealsContains(this, ANumber); }
    int32_t CommodityDetailsCount() const override { return FCommodityDetails->Count(); }
    bool HasDetails(TELPWagonDetailKinds AKinds) const override
    {
        // A kind counts only if it is asked for and its list has rows, and one such kind is
        // enough. The base is asked first for the kinds it knows itself.
        return TELPWagon::HasDetails(AKinds) ||
               (AKinds.Contains(wdkTechnicalProtection) && FTechnicalProtectionDetails->Count() > 0) ||
               (AKinds.Contains(wdkSeal) && FSealsDetails->Count() > 0);
    }
    int32_t UTIDetailsCount() const override { return FUTIDetails->Count(); }
    QList<TObject*> UTIDetailsObjList() const override { return FUTIDetails->EnumObjList(); }

    // By order id.
    static int SortCompare(const TSelf* ALeft, const TSelf* ARight)
    {
        // Compares instead of subtracting, because a difference of two order ids could leave the
        // range of int. Ids 3 and 7 give -1, equal ids give 0.
        return ALeft->OrderId() < ARight->OrderId() ? -1 : ALeft->OrderId() > ARight->OrderId() ? 1 : 0;
    }

protected:
    // The lists' part of the check sum: commodities, technical protection,
    // seals, units.
    uint32_t DetailsCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) const
    {
        // ASumValue is expected to hold the sum of the wagon's own fields already. The order of
        // the lists is part of the result and must stay the same wherever sums are compared.
        uint32_t r = FCommodityDetails->CalcCheckSum(ASum, ASumValue);
        r = FTechnicalProtectionDetails->CalcCheckSum(ASum, r);
        r = FSealsDetails->CalcCheckSum(ASum, r);
        return FUTIDetails->CalcCheckSum(ASum, r);
    }
    // The lists copied into ADest, with the units' flag before the units.
    void DetailsAssignTo(TELPDetailWagon* ADest) const
    {
        // Uses the public setters, so the destination builds rows in its own lists and reports
        // each of them as changed. The caller supplies the update bracket if a single report is
        // wanted.
        ADest->SetCommodity(Commodity());
        ADest->SetTechnicalProtection(TechnicalProtection());
        ADest->SetSeals(Seals());
        ADest->SetUTI(UTI());
        ADest->SetUTIs(UTIs());
    }

private:
    // Set in the constructor and never replaced; new contents go into the same list objects, so
    // borrowed list pointers stay good.
    IPtr<TCommodityDetails> FCommodityDetails;
    IPtr<TSealsDetails> FSealsDetails;
    IPtr<TTechnicalProtectionDetails> FTechnicalProtectionDetails;
    IPtr<TUTIDetails> FUTIDetails;
};

// A note's wagons replaced by copies of AValue (null entries skipped): the
// flat detail lists ADetails emptied first, in the order given, then the
// wagons; each copy is placed after those already copied, whatever order ids
// they took over, and copied once bound, so that its details land in the
// flat lists.
template <class TWagon, class... TLists>
void ELPReplaceWagons(TObjectList<TWagon>& AWagons, const QList<TWagon*>& AValue, TLists&... ADetails)
{
    (ADetails.Clear(), ...);
    // Everything old is gone before the first entry of AValue is read. The wagons passed in must
    // therefore not be those of this same list, nor rely on the flat lists just emptied.
    AWagons.Clear();
    for (int i = 0; i < AValue.size(); ++i) {
        if (!AValue[i])
            continue;
        auto* w = new TWagon;
        const int32_t after = AWagons.IsEmpty() ? 0 : AWagons.Last()->OrderId();
        // The id is the larger of the place in AValue and one past the last wagon. If the first
        // copy took over id 5 and the second entry is null, the third gets max(3, 6) = 6; had the
        // first kept 1, it would get max(3, 2) = 3.
        w->SetOrderId(qMax(i + 1, after + 1));
        AWagons.Add(w);
        w->Assign(AValue[i]);
    }
}

// ---------------------------------------------------------------- stations

template <class TDispatch, class TDestination>
class TELPStations : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS_NAMED(QStringLiteral("TELPStations<%1,%2>").arg(TDispatch::StaticClass()->Name(), TDestination::StaticClass()->Name()),
                   TELPStations, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPStations(const QString& APrefix = QString())
        : TStructBase(APrefix), FDespatch(new TDispatch), FDestination(new TDestination)
    {
        // The prefixes tell the two stations apart: both report into the same notifier, and their
        // property names could otherwise be mixed up.
        FDespatch->Notifier()->Attach(Notifier(), QStringLiteral("Despatch."));
        FDestination->Notifier()->Attach(Notifier(), QStringLiteral("Destination."));
        // A new destination starts without an administration, while the dispatch station keeps
        // whatever its own constructor set.
        FDestination->SetAdministration(QString());
    }
    ~TELPStations() override
    {
        // Runs before the base's destructor, so the notifier to which both stations are attached
        // still exists while they go.
        delete FDespatch;
        delete FDestination;
    }

    TDispatch* Despatch() const { return FDespatch; }
    void SetDespatch(const TDispatch* AValue)
    {
        // Copies the values into the existing station and never takes the pointer over. Null is
        // ignored rather than clearing the station, and so is the station itself.
        if (AValue && AValue != FDespatch)
            FDespatch->Assign(AValue);
    }
    TDestination* Destination() const { return FDestination; }
    void SetDestination(const TDestination* AValue)
    {
        if (AValue && AValue != FDestination)
            FDestination->Assign(AValue);
    }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        // The inner call comes first: the dispatch station starts from ASumValue and the
        // destination continues from its result.
        return FDestination->CalcCheckSum(ASum, FDespatch->CalcCheckSum(ASum, ASumValue));
    }
    void DataClear() override
    {
        // Empties the contents and keeps the objects, so pointers handed out earlier and the
        // attached notifiers go on working.
        FDespatch->DataClear();
        FDestination->DataClear();
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TELPStations*>(dest)) {
            ELPInUpdate(d, [&] {
                // Both stations are copied by value within one update of the destination pair,
                // which keeps its own station objects.
                d->SetDestination(FDestination);
                d->SetDespatch(FDespatch);
            });
            return;
        }
        TStructBase::AssignTo(dest);
    }

private:
    // Both stations are owned here and never null or exchanged between constructor and destructor,
    // which is why the methods use them unchecked.
    TDispatch* FDespatch;
    TDestination* FDestination;
};
