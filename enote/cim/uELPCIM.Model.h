/*
 * Declares the data tree of one consignment note and the rules its nodes share. A text setter made
 * by ELP_CIM_TEXT stores and reports a value when it differs, so setting the same text again stays
 * silent. Check sums are chained: where the bodies stand here, the base's sum is taken first and
 * the class's own fields are fed in after it, so the order of steps is part of the result.
 * Packages and commodities copy through AssignFrom and interfaces, which lets source and
 * destination be different classes; other nodes copy through AssignTo. A detail row names its
 * container in the master through MasterDetails.
 */
#pragma once
// The international (CIM) electronic consignment note: the note with its
// shipment section, parties, stations, route items and carriers, paying
// instructions, financial guarantees, additional data, default commodity,
// statements and enclosures; and the CIM wagon with its commodities (and
// their packages), technical protection, seals and intermodal units (with
// their commodities and seals).
//
// Foreign-language twins (a Polish property's name with "Foreign") read as
// the Polish text while they are empty and are stored empty when set equal
// to it.
//
// Ownership: the note owns its sections and every list, and every list owns
// its items; all details of all wagons live in the note's seven flat lists,
// sorted by master and order, and each wagon's containers are views on them.
// A wagon taken out of the note's list by Remove takes its details with it;
// Extract leaves them. The paying section holds the note's stations by plain
// pointer (both belong to the note). Arrays given to the array setters stay
// with the caller.

#include "enote/model/uELPWagonDetails.Model.h"

// The detail templates below take these classes as arguments, and some base classes even name
// their own derived class, so the names must be known before the definitions. A pointer to an
// incomplete class is enough there; bodies that reach into one have to stand after its definition.
class TELPCIMData;
class TELPCIMWagon;
class TELPCIMWagonUTI;
class TELPCIMWagonCommodity;

// Text property with the shared setter rule: stored when it differs, then
// reported under its own name.
#define ELP_CIM_TEXT(NAME)                                      \
public:                                                         \
    const QString& NAME() const { return F##NAME; }             \
    void Set##NAME(const QString& AValue)                       \
    {                                                           \
        if (ELPSetField(F##NAME, AValue))                       \
            this->Changed(QStringLiteral(#NAME));               \
    }                                                           \
                                                                \
private:                                                        \
    QString F##NAME;                                            \
                                                                \
public:

// ---------------------------------------------------------------- foreign generic details

template <class T>
class TELPForeignWagonPackage : public TELPWagonPackage<T> {
    // The registered class name contains the class name of T, so instantiations for different
    // masters get different names. Code that looks classes up by name depends on that.
    HB_CLASS_NAMED(QStringLiteral("TELPForeignWagonPackage<%1>").arg(T::StaticClass()->Name()), TELPForeignWagonPackage,
                   TELPWagonPackage<T>)
    ELP_CIM_TEXT(CustomNameForeign)
public:
    QString GetCustomNameForeign() override { return FCustomNameForeign; }
    // Copies the common package data first, then the foreign name if the source offers
    // IELPCommodityPackageData. A source without that interface leaves the present foreign name as
    // it is. The const_cast is needed because the interface getters are not const; the source is
    // read, not changed.
    void AssignFrom(const TPersistent* ASource) override
    {
        TELPWagonPackage<T>::AssignFrom(ASource);
        if (auto* s = dynamic_cast<IELPCommodityPackageData*>(const_cast<TPersistent*>(ASource)))
            SetCustomNameForeign(s->GetCustomNameForeign());
    }
    // The base runs first and its result seeds the step for the foreign name. Swapping the two
    // would give another sum for unchanged data, so sums taken before and after such a change
    // could not be compared.
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        return ASum->Calc(FCustomNameForeign, TELPWagonPackage<T>::CalcCheckSum(ASum, ASumValue));
    }
};

// Commodity row with three foreign texts. They take part in copying and in HashCode at this level
// but not in the check sum; TELPCIMDetailCommodity adds them there. The interface is a virtual
// base because TELPCIMDetailCommodity reaches it a second time through IELPCIMCommodityData, and
// both paths must lead to one subobject.
template <class TMaster, class TPackage>
class TELPForeignDetailCommodity : public TELPDetailCommodity<TMaster, TPackage>,
                                   public virtual IELPForeignCommodityData {
    using TBase = TELPDetailCommodity<TMaster, TPackage>;
    HB_CLASS_NAMED(QStringLiteral("TELPForeignDetailCommodity<%1,%2>")
                       .arg(TMaster::StaticClass()->Name(), TPackage::StaticClass()->Name()),
                   TELPForeignDetailCommodity, TBase)
    ELP_CIM_TEXT(DescriptionNHMRIDForeign)
    ELP_CIM_TEXT(NHMNameForeign)
    ELP_CIM_TEXT(RIDNameForeign)
public:
    QString GetDescriptionNHMRIDForeign() override { return FDescriptionNHMRIDForeign; }
    QString GetNHMNameForeign() override { return FNHMNameForeign; }
    QString GetRIDNameForeign() override { return FRIDNameForeign; }

    // Reading through the interface instead of the class lets a commodity with another master, or
    // the note's default commodity, serve as the source. If the source lacks the interface, the
    // three foreign texts keep their values.
    void AssignFrom(const TPersistent* ASource) override
    {
        TBase::AssignFrom(ASource);
        if (auto* s = dynamic_cast<IELPForeignCommodityData*>(const_cast<TPersistent*>(ASource))) {
            SetDescriptionNHMRIDForeign(s->GetDescriptionNHMRIDForeign());
            SetNHMNameForeign(s->GetNHMNameForeign());
            SetRIDNameForeign(s->GetRIDNameForeign());
        }
    }
    // The declared mass hashed on top of the texts', foreign texts' and packages' hash.
    int32_t HashCode() override
    {
        // The byte order is fixed so that the same mass hashes alike on any processor: 1000 is
        // 0x3E8 and goes in as the bytes E8 03 00 00. The 4 passed on the next line is the size of
        // this int32_t and has to follow its type.
        const int32_t mass = qToLittleEndian(this->MassDeclareByConsignor());
        return HashBytes(&mass, 4, ForeignCommodityDataHashCode(this));
    }
};

template <class T>
class TELPForeignWagonTechnicalProtection : public TELPWagonTechnicalProtection<T> {
    using TBase = TELPWagonTechnicalProtection<T>;
    HB_CLASS_NAMED(QStringLiteral("TELPForeignWagonTechnicalProtection<%1>").arg(T::StaticClass()->Name()),
                   TELPForeignWagonTechnicalProtection, TBase)
    ELP_CIM_TEXT(NameForeign)
public:
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        return ASum->Calc(FNameForeign, TBase::CalcCheckSum(ASum, ASumValue));
    }

protected:
    // A destination of the same instantiation gets the base part and the foreign name inside one
    // ELPInUpdate call. For another destination type the decision is left to the base, and the
    // foreign name is not carried over.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TELPForeignWagonTechnicalProtection*>(dest)) {
            ELPInUpdate(d, [&] {
                TBase::AssignTo(dest);
                d->SetNameForeign(FNameForeign);
            });
            // Without this return the base copy would run a second time, outside the update block.
            return;
        }
        TBase::AssignTo(dest);
    }
};

// ---------------------------------------------------------------- shipment, parties, stations

class TELPCIMShipment : public TStructBase, public virtual IDataCheckSum {
    // FKind is the one stored state behind Kind, KindCIM and KindCUV. The constructor sets it to
    // "CIM", so a new shipment already has a kind before SetDefault is called.
    HB_CLASS(TELPCIMShipment, TStructBase)
    ELP_CIM_TEXT(ConsignorReference)
    ELP_CIM_TEXT(PlaceOfIssue)
public:
    ELP_BOUND_INTERFACES
    explicit TELPCIMShipment(const QString& APrefix = QString()) : TStructBase(APrefix) { FKind = QStringLiteral("CIM"); }

    TDateTime DateOfIssue() const { return FDateOfIssue; }
    void SetDateOfIssue(TDateTime AValue);
    TDateTime DateOfTaking() const { return FDateOfTaking; }
    void SetDateOfTaking(TDateTime AValue);
    bool ExtraOrdinaryShipment() const { return FExtraOrdinaryShipment; }
    void SetExtraOrdinaryShipment(bool AValue);
    const QString& Kind() const { return FKind; }
    // Reports "Kind", "KindCIM" and "KindCUV".
    void SetKind(const QString& AValue);
    // The comparison is exact and case-sensitive. A kind other than "CIM", including an empty one,
    // therefore reads as CUV, and exactly one of the two flags is true at a time.
    bool KindCIM() const { return FKind == QLatin1String("CIM"); }
    void SetKindCIM(bool AValue) { SetKind(AValue ? QStringLiteral("CIM") : QStringLiteral("CIM/CUV")); }
    bool KindCUV() const { return !KindCIM(); }
    // Writes through the opposite flag. SetKindCUV(true) calls SetKindCIM(false), which stores
    // "CIM/CUV" and not "CUV"; after that KindCIM is false and KindCUV is true.
    void SetKindCUV(bool AValue) { SetKindCIM(!AValue); }

    // Resets the kind and nothing else: dates, texts and the extraordinary flag keep their values.
    // DataClear is the separate call for emptying the section.
    void SetDefault() { SetKind(QStringLiteral("CIM")); }
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TDateTime FDateOfIssue;
    TDateTime FDateOfTaking;
    bool FExtraOrdinaryShipment = false;
    QString FKind;
};

// ELP_CIM_TEXT supplies storage, getter and setter and no more. A text added to this class also
// has to be worked into DataClear, CalcCheckSum and AssignTo, or it will survive a clear, go
// unnoticed as an edit and get lost in a copy.
class TELPCIMConsignor : public TELPConsignorForeign {
    HB_CLASS(TELPCIMConsignor, TELPConsignorForeign)
    ELP_CIM_TEXT(NIP)
    ELP_CIM_TEXT(PayerCode)
    ELP_CIM_TEXT(VatMwst)
public:
    using TELPConsignorForeign::TELPConsignorForeign;
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TELPCIMConsignee : public TELPConsigneeForeign {
    HB_CLASS(TELPCIMConsignee, TELPConsigneeForeign)
    ELP_CIM_TEXT(CountryCode)
    ELP_CIM_TEXT(PayerCode)
    ELP_CIM_TEXT(VatMwst)
public:
    using TELPConsigneeForeign::TELPConsigneeForeign;
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// SidingCode takes no part in the check sum nor in DataClear.
class TELPCIMStation : public TELPStation {
    // AssignTo is the one operation this class overrides. Since the check sum is inherited
    // unchanged, an edit of SidingCode alone leaves the station's sum as it was.
    HB_CLASS(TELPCIMStation, TELPStation)
    ELP_CIM_TEXT(SidingCode)
protected:
    void AssignTo(TPersistent* dest) const override;
};

// Adds no data. Dispatch and destination are separate classes so that the stations template gets
// two distinct types and a mix-up of the two ends shows up at compile time.
class TELPCIMDispatchStation : public TELPCIMStation {
    HB_CLASS(TELPCIMDispatchStation, TELPCIMStation)
};

class TELPCIMDestinationStation : public TELPCIMStation {
    HB_CLASS(TELPCIMDestinationStation, TELPCIMStation)
};

using TELPCIMStationsBase = TELPStations<TELPCIMDispatchStation, TELPCIMDestinationStation>;
// The base goes by an alias because the preprocessor splits macro arguments at the comma between
// template arguments; written out, HB_CLASS would receive the base in two pieces.
class TELPCIMStations : public TELPCIMStationsBase {
    HB_CLASS(TELPCIMStations, TELPCIMStationsBase)
public:
    using TELPStations::TELPStations;
};

class TELPCIMStatementNotApplicable : public TELPStatementNotApplicableForeign {
    HB_CLASS(TELPCIMStatementNotApplicable, TELPStatementNotApplicableForeign)
};

class TELPCIMAttachment : public TELPAttachmentForeign {
    HB_CLASS(TELPCIMAttachment, TELPAttachmentForeign)
};

// Ties the notifier template to TELPStatementForeign and TELPForeignStatementData, the item types
// of the note's StatementsList and StatementsDataList. If either list changes its item type, this
// base has to change with it.
class TELPCIMStatementDataNotified : public TELPStatementDataNotified<TELPStatementForeign, TELPForeignStatementData> {
public:
    using TELPStatementDataNotified::TELPStatementDataNotified;
};

// ---------------------------------------------------------------- route and carriers

class TELPCIMRouteItem : public TStructPointerIdData, public virtual IDataCheckSum {
    // The agreement and border point fields are plain texts, codes included, so leading zeros are
    // kept: "0051" stays "0051". Renumbering an item without another edit leaves its own check sum
    // unchanged.
    HB_CLASS(TELPCIMRouteItem, TStructPointerIdData)
    ELP_CIM_TEXT(AgreementAdministration)
    ELP_CIM_TEXT(AgreementAnotherCarrier)
    ELP_CIM_TEXT(AgreementAnotherCarrierName)
    ELP_CIM_TEXT(AgreementClearingAgreement)
    ELP_CIM_TEXT(AgreementDirekt)
    ELP_CIM_TEXT(AgreementInvoiced)
    ELP_CIM_TEXT(AgreementInvoicedName)
    ELP_CIM_TEXT(AgreementSubcontractor)
    ELP_CIM_TEXT(AgreementSubcontractorName)
    ELP_CIM_TEXT(AgreementTariffNumber)
    ELP_CIM_TEXT(AgreementTradeAgreement)
    ELP_CIM_TEXT(BorderPointAdministrationIn)
    ELP_CIM_TEXT(BorderPointAdministrationOut)
    ELP_CIM_TEXT(BorderPointCode)
    ELP_CIM_TEXT(BorderPointName)
public:
    ELP_BOUND_INTERFACES
    // OrderId is not part of it.
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TELPCIMShipmentTrans : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPCIMShipmentTrans, TStructPointerIdData)
    ELP_CIM_TEXT(Administration)
    ELP_CIM_TEXT(FreighterCode)
    ELP_CIM_TEXT(FreighterName)
    ELP_CIM_TEXT(Number)
    ELP_CIM_TEXT(PrimaryAdministration)
    ELP_CIM_TEXT(PrimaryStationCode)
    ELP_CIM_TEXT(PrimaryStationName)
    ELP_CIM_TEXT(StationCode)
    ELP_CIM_TEXT(StationName)
public:
    ELP_BOUND_INTERFACES
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime AValue);
    // "" for a date of 0 or less, else the short date text.
    QString DateText() const;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TDateTime FDate;
};

// ---------------------------------------------------------------- paying, guarantees, additional data

class TELPCIMPayingCharge : public TStructPointerIdData, public virtual IDataCheckSum {
    HB_CLASS(TELPCIMPayingCharge, TStructPointerIdData)
    ELP_CIM_TEXT(Code)
    ELP_CIM_TEXT(Name)
public:
    ELP_BOUND_INTERFACES
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// Unlike the shipment, guarantees and additional data sections, this class does not list
// IDataCheckSum among its bases. Code that gathers sums through that interface has to call this
// section's CalcCheckSum by its own type.
class TELPCIMPaying : public TStructBase {
    HB_CLASS(TELPCIMPaying, TStructBase)
    ELP_CIM_TEXT(BorderAdministrationIn)
    ELP_CIM_TEXT(BorderCode)
    ELP_CIM_TEXT(IncotermsCode)
    ELP_CIM_TEXT(StationAdministration)
    ELP_CIM_TEXT(StationCode)
public:
    TELPCIMPaying(const QString& APrefix = QString(), TELPCIMStations* AStations = nullptr);

    // The returned list is a separate container, but its pointers lead to the charges owned by
    // FAdditionalChargesList. They become invalid as soon as that list deletes the charges.
    QList<TELPCIMPayingCharge*> AdditionalCharges() const { return FAdditionalChargesList.ToArray(); }
    void SetAdditionalCharges(const QList<TELPCIMPayingCharge*>& AValue);
    TObjectList<TELPCIMPayingCharge>& AdditionalChargesList() { return FAdditionalChargesList; }
    const TObjectList<TELPCIMPayingCharge>& AdditionalChargesList() const { return FAdditionalChargesList; }
    bool AllAdditionalCharges() const { return FAllAdditionalCharges; }
    void SetAllAdditionalCharges(bool AValue);
    // One number drives both flags: 1 is franco and any other value is Incoterms. The starting
    // value 0 thus gives CodeFranco false and CodeIncoterms true before anything has been chosen,
    // so test Code itself to tell "not set" from Incoterms.
    int32_t Code() const { return FCode; }
    // Reports "Code", "CodeFranco" and "CodeIncoterms".
    void SetCode(int32_t AValue);
    bool CodeFranco() const { return FCode == 1; }
    // Whatever is written: franco.
    void SetCodeFranco(bool) { SetCode(1); }
    // The exact opposite of CodeFranco, so 0 and 3 read as Incoterms too, although
    // SetCodeIncoterms stores 2. Writing the flag back to a section with code 0 therefore changes
    // the code to 2.
    bool CodeIncoterms() const { return FCode != 1; }
    // Whatever is written: Incoterms.
    void SetCodeIncoterms(bool) { SetCode(2); }
    const QString& StationName() const { return FStationName; }
    // Reports "StationName" and "StationNameView".
    void SetStationName(const QString& AValue);
    // A computed text without a field or setter of its own. That is why SetStationName reports it
    // together with StationName; bound views would otherwise keep showing the old text.
    QString StationNameView() const;
    TELPCIMStations* Stations() const { return FStations; }
    // Swaps the pointer and does nothing else: no report, no refresh of the station name, no
    // transfer of ownership. The caller has to keep the stations alive for as long as this section
    // may use them.
    void SetStations(TELPCIMStations* AValue) { FStations = AValue; }

    void RefreshStationName();
    // "STN"/"STP" into StationCode and StationName when the point is one of the note's stations.
    void RecognizeStation();
    // 1 "STN", 2 "STP", 3 any other code, 0 none.
    int StationKind() const;

    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TObjectList<TELPCIMPayingCharge> FAdditionalChargesList;
    bool FAllAdditionalCharges = false;
    int32_t FCode = 0;
    QString FStationName;
    // Has no default value here, unlike the fields above, so a constructor must set it. A new
    // constructor that forgets to would leave a random address.
    TELPCIMStations* FStations;
};

class TELPCIMFinancialGuarantees : public TStructBase, public virtual IDataCheckSum {
    // The amounts and the texts are stored independently, with an amount and its code sharing a
    // name stem, as in CargoValueAmount and CargoValueCode. Setting one does not touch the other,
    // so callers have to keep a pair consistent.
    HB_CLASS(TELPCIMFinancialGuarantees, TStructBase)
    ELP_CIM_TEXT(CargoValueCode)
    ELP_CIM_TEXT(CreditCode)
    ELP_CIM_TEXT(DeliveryValueCode)
public:
    ELP_BOUND_INTERFACES
    using TStructBase::TStructBase;
    double CargoValueAmount() const { return FCargoValueAmount; }
    void SetCargoValueAmount(double AValue);
    double CreditAmount() const { return FCreditAmount; }
    void SetCreditAmount(double AValue);
    double DeliveryValueAmount() const { return FDeliveryValueAmount; }
    void SetDeliveryValueAmount(double AValue);

    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    double FCargoValueAmount = 0;
    double FCreditAmount = 0;
    double FDeliveryValueAmount = 0;
};

// A Polish text with its foreign twin.
#define ELP_CIM_TWIN(NAME)                                                                  \
public:                                                                                     \
    const QString& NAME() const { return F##NAME; }                                         \
    void Set##NAME(const QString& AValue) { TwinSetPolish(F##NAME, F##NAME##Foreign, AValue, QStringLiteral(#NAME)); } \
    QString NAME##Foreign() const { return F##NAME##Foreign.isEmpty() ? F##NAME : F##NAME##Foreign; } \
    void Set##NAME##Foreign(const QString& AValue)                                          \
    {                                                                                       \
        TwinSetForeign(F##NAME, F##NAME##Foreign, AValue, QStringLiteral(#NAME "Foreign")); \
    }                                                                                       \
                                                                                            \
private:                                                                                    \
    QString F##NAME;                                                                        \
    QString F##NAME##Foreign;                                                               \
                                                                                            \
public:

// With CustomNotes "Uwaga" and an empty twin, CustomNotesForeign gives "Uwaga", and it follows
// when the Polish text becomes "Nowa". Once the twin holds its own text "Note", it stays "Note"
// whatever happens to the Polish one. The getter alone cannot tell whether the foreign text was
// entered or borrowed.
class TELPCIMAdditionalData : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS(TELPCIMAdditionalData, TStructBase)
    ELP_CIM_TEXT(Code)
    ELP_CIM_TWIN(CustomNotes)
    ELP_CIM_TWIN(FlowOfLoad)
    ELP_CIM_TWIN(OwnerName)
    ELP_CIM_TWIN(PortName)
    ELP_CIM_TWIN(ShipName)
public:
    ELP_BOUND_INTERFACES
    using TStructBase::TStructBase;
    TDateTime LoadDate() const { return FLoadDate; }
    void SetLoadDate(TDateTime AValue);

    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // May change the Polish text alone; the foreign one comes in read-only. Whether that one is
    // empty matters here, because an empty twin makes the value of the foreign property change
    // along with the Polish text.
    void TwinSetPolish(QString& APolish, const QString& AForeign, const QString& AValue, const QString& AName);
    // The mirror case: the Polish text is there for comparison and the foreign one is written.
    // With Polish "Gdynia", setting the twin to "Gdynia" stores an empty string, so a later change
    // of the Polish text shows in both.
    void TwinSetForeign(const QString& APolish, QString& AForeign, const QString& AValue, const QString& AName);

    TDateTime FLoadDate;
};

// ---------------------------------------------------------------- commodities and packages

struct IELPCIMCommodityData : virtual IELPForeignCommodityData {
    // Gives AssignFrom one way to read the sensitive number from the default commodity, a wagon's
    // commodity or a unit's commodity. Virtual inheritance keeps a single IELPForeignCommodityData
    // in classes that also get it from their base.
    HB_INTERFACE(IELPCIMCommodityData, "{5C7D3E1A-2B44-4F0E-9B7A-6A1C2E9D4F31}")
    virtual QString GetSensitiveNumber() = 0;
};

class TELPCIMCommodity : public TELPForeignCommodity, public virtual IELPCIMCommodityData {
    HB_CLASS(TELPCIMCommodity, TELPForeignCommodity)
    ELP_CIM_TEXT(SensitiveNumber)
public:
    using TELPForeignCommodity::TELPForeignCommodity;
    void DataClear() override;
    void AssignFrom(const TPersistent* ASource) override;
    // Declared along with AssignFrom and CalcCheckSum because SensitiveNumber exists from this
    // class on, and the base versions cannot know it. A further field here needs the same
    // overrides looked at.
    int32_t HashCode() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    QString GetSensitiveNumber() override { return FSensitiveNumber; }
};

// A package of a wagon commodity; its master is held as the common row type
// and must be a TELPCIMWagonCommodity.
class TELPCIMWagonPackage : public TELPForeignWagonPackage<TStructPointerIdData> {
    // Both commodity bases below take this class as a template argument. Holding the master as
    // TStructPointerIdData breaks the circle: the package can be complete before the commodity
    // classes exist. The price is that the compiler no longer checks the master's real class.
    HB_CLASS(TELPCIMWagonPackage, TELPForeignWagonPackage<TStructPointerIdData>)
    ELP_CIM_TEXT(Number)
public:
    void AssignFrom(const TPersistent* ASource) override;
    QString GetNumber() override { return FNumber; }
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;
    // The argument has the common row type, so reaching the package container requires a cast to
    // TELPCIMWagonCommodity. That class is defined further down, which is why the body cannot
    // stand here.
    IDetailToMaster<TStructPointerIdData>* MasterDetails(TStructPointerIdData* AMaster) const override;
    // Only the identity of a wagon commodity.
    void SetMasterId(uintptr_t AValue) override;
};

template <class TMaster, class TCommodity, class TPackage>
class TELPCIMDetailCommodity : public TELPForeignDetailCommodity<TMaster, TPackage>,
                               public virtual IELPCIMCommodityData {
    using TBase = TELPForeignDetailCommodity<TMaster, TPackage>;
    // The registered name is built from the master alone. That is enough to tell the wagon's
    // commodity base from the unit's, but two instantiations with the same master would end up
    // with the same name.
    HB_CLASS_NAMED(QStringLiteral("TELPCIMDetailCommodity<%1>").arg(TMaster::StaticClass()->Name()),
                   TELPCIMDetailCommodity, TBase)
    ELP_CIM_TEXT(SensitiveNumber)
public:
    QString GetSensitiveNumber() override { return FSensitiveNumber; }
    // Works in layers: the base copies the common and foreign parts, then the sensitive number
    // follows if the source has one to offer. A source that knows just the foreign texts still
    // fills those and leaves the sensitive number untouched.
    void AssignFrom(const TPersistent* ASource) override
    {
        TBase::AssignFrom(ASource);
        if (auto* s = dynamic_cast<IELPCIMCommodityData*>(const_cast<TPersistent*>(ASource)))
            SetSensitiveNumber(s->GetSensitiveNumber());
    }
    // The inherited hash, which already covers the texts and the declared mass, is the seed for
    // the sensitive number. Two commodities that differ in that number alone are thereby still
    // told apart in the hash input.
    int32_t HashCode() override { return HashString(FSensitiveNumber, TBase::HashCode()); }
    // The common sum, then the foreign texts and the sensitive number: an
    // edit of only those must count as a change too.
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override
    {
        // The running value r goes through each step, so none of the results may be dropped. The
        // order of the three foreign texts belongs to the sum; sorting these lines anew would make
        // unchanged commodities look edited against an earlier sum.
        uint32_t r = TBase::CalcCheckSum(ASum, ASumValue);
        r = ASum->Calc(this->NHMNameForeign(), r);
        r = ASum->Calc(this->RIDNameForeign(), r);
        r = ASum->Calc(this->DescriptionNHMRIDForeign(), r);
        return ASum->Calc(FSensitiveNumber, r);
    }
};

using TELPCIMWagonCommodityBase = TELPCIMDetailCommodity<TELPWagon, TELPCIMWagonCommodity, TELPCIMWagonPackage>;
class TELPCIMWagonCommodity : public TELPCIMWagonCommodityBase {
    HB_CLASS(TELPCIMWagonCommodity, TELPCIMWagonCommodityBase)
public:
    // A wagon has separate containers for commodities, seals, technical protection and units, and
    // the common detail base cannot know which one applies. Each detail class answers that with
    // this override; returning the wrong container would attach the row to the wrong group.
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

using TELPCIMWagonUTICommodityBase = TELPCIMDetailCommodity<TELPCIMWagonUTI, TELPCIMWagonCommodity, TELPCIMWagonPackage>;
// Has the same fields as a wagon's commodity but an intermodal unit as its master. PackagesData
// returns an empty list, so code that loops over the packages of any commodity needs no special
// case for units.
class TELPCIMWagonUTICommodity : public TELPCIMWagonUTICommodityBase {
    HB_CLASS(TELPCIMWagonUTICommodity, TELPCIMWagonUTICommodityBase)
public:
    IDetailToMaster<TELPCIMWagonUTI>* MasterDetails(TELPCIMWagonUTI* AMaster) const override;
    // A unit's commodity has no packages.
    QList<IELPCommodityPackageData*> PackagesData() override { return {}; }
};

// ---------------------------------------------------------------- seals, protection, units

class TELPCIMWagonSeal : public TELPWagonSeal<TELPWagon> {
    HB_CLASS(TELPCIMWagonSeal, TELPWagonSeal<TELPWagon>)
public:
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

// A class apart from TELPCIMWagonSeal because the master type differs. The note keeps the two
// kinds in separate lists as well, WagonsSealsList and WagonsUTISealList, so a seal cannot move
// from a wagon to a unit by changing its master.
class TELPCIMWagonUTISeal : public TELPWagonSeal<TELPCIMWagonUTI> {
    HB_CLASS(TELPCIMWagonUTISeal, TELPWagonSeal<TELPCIMWagonUTI>)
public:
    IDetailToMaster<TELPCIMWagonUTI>* MasterDetails(TELPCIMWagonUTI* AMaster) const override;
};

class TELPCIMWagonTechnicalProtection : public TELPForeignWagonTechnicalProtection<TELPWagon> {
    HB_CLASS(TELPCIMWagonTechnicalProtection, TELPForeignWagonTechnicalProtection<TELPWagon>)
public:
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

using TELPCIMWagonUTIBase = TELPDetailUTI<TELPWagon, TELPCIMWagonUTI, TELPCIMWagonUTICommodity, TELPCIMWagonUTISeal>;
// Plays both roles: a detail of its wagon and the master of its own commodities and seals. Moving
// or removing a unit therefore concerns three of the note's lists, those of units, unit
// commodities and unit seals.
class TELPCIMWagonUTI : public TELPCIMWagonUTIBase {
    HB_CLASS(TELPCIMWagonUTI, TELPCIMWagonUTIBase)
    ELP_CIM_TEXT(ARC)
    ELP_CIM_TEXT(CustomsProcedureCode)
    ELP_CIM_TEXT(CustomsProcedureData)
    ELP_CIM_TEXT(MRN)
    ELP_CIM_TEXT(MRNType)
public:
    // The base template needs the unit under its concrete type as master of the commodities and
    // seals. The call stands in this constructor because the derived part does not exist yet while
    // the base is being built. A further constructor would need the same call.
    TELPCIMWagonUTI() { InitDetails(this); }
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
    void CommodityNHMNames(const QList<TELPCIMWagonUTICommodity*>& AList, QStringList& ATexts) const override;
    void CommodityNHMNumbers(const QList<TELPCIMWagonUTICommodity*>& AList, QStringList& ATexts) const override;
    // The total comes back in 32 bits, so the declared masses of one unit together must not exceed
    // 2,147,483,647.
    int32_t MassDeclaredByConsignorSum() const override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

using TELPCIMWagonBase = TELPDetailWagon<TELPCIMWagon, TELPCIMWagonCommodity, TELPCIMWagonSeal,
                                           TELPCIMWagonTechnicalProtection, TELPCIMWagonUTI>;
class TELPCIMWagon : public TELPCIMWagonBase {
    // TELPWagon is given as the parent although the C++ base is TELPCIMWagonBase, so the class is
    // registered directly under the common wagon and the template layer in between is not named.
    HB_CLASS(TELPCIMWagon, TELPWagon)
    ELP_CIM_TEXT(ARC)
    ELP_CIM_TEXT(CustomsProcedureCode)
    ELP_CIM_TEXT(CustomsProcedureData)
    ELP_CIM_TEXT(MRN)
    ELP_CIM_TEXT(MRNType)
public:
    // Written directly, without a change report.
    double Length() const { return FLength; }
    // Views bound to the wagon are not told of a new length and have to read it again themselves.
    // The value is also stored without a comparison or a range test.
    void SetLength(double AValue) { FLength = AValue; }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    double FLength = 0;
};

// ---------------------------------------------------------------- the note

class TELPCIMData : public TELPDocumentData {
    HB_CLASS(TELPCIMData, TELPDocumentData)
public:
    static constexpr int MaxWagons = 99;

    TELPCIMData();
    ~TELPCIMData() override;

    TELPCIMAdditionalData* AdditionalData() const { return FAdditionalData; }
    // The pointer to const marks the argument as a source to copy from, not an object to hand
    // over. The same goes for the other section setters: the note's own section object remains in
    // place.
    void SetAdditionalData(const TELPCIMAdditionalData* AValue);
    TELPCIMConsignee* Consignee() const { return FConsignee; }
    void SetConsignee(const TELPCIMConsignee* AValue);
    TELPCIMConsignor* Consignor() const { return FConsignor; }
    void SetConsignor(const TELPCIMConsignor* AValue);
    TELPCIMFinancialGuarantees* FinancialGuarantees() const { return FFinancialGuarantees; }
    void SetFinancialGuarantees(const TELPCIMFinancialGuarantees* AValue);
    TELPCIMPaying* PayingCIM() const { return FPayingCIM; }
    void SetPayingCIM(const TELPCIMPaying* AValue);
    TELPCIMShipment* ShipmentCIM() const { return FShipmentCIM; }
    void SetShipmentCIM(const TELPCIMShipment* AValue);
    TELPCIMStations* Stations() const { return FStations; }
    // Here the section object must stay the same one for a further reason: the paying section
    // keeps its address. Replacing the object instead of its contents would leave that pointer
    // dangling unless PayingCIM()->SetStations is called too.
    void SetStations(const TELPCIMStations* AValue);
    // FCommodity is inherited under a more general type and the cast is unchecked. It holds as
    // long as the object created for this note is a TELPCIMCommodity; another class there would
    // give undefined behaviour.
    TELPCIMCommodity* CommodityCIM() const { return static_cast<TELPCIMCommodity*>(FCommodity); }

    // As with the other array getters, adding to or removing from the returned list does not
    // affect the note, while editing an element does, because the pointers are the note's own
    // items.
    QList<TELPCIMAttachment*> Attachments() const { return FAttachmentsList->ToArray(); }
    void SetAttachments(const QList<TELPCIMAttachment*>& AValue);
    QList<TELPCIMRouteItem*> RouteItems() const { return FRouteItemsList->ToArray(); }
    void SetRouteItems(const QList<TELPCIMRouteItem*>& AValue);
    QList<TELPStatementForeign*> Statements() const { return FStatementsList->ToArray(); }
    void SetStatements(const QList<TELPStatementForeign*>& AValue);
    QList<TELPCIMStatementNotApplicable*> StatementsNotApplicable() const { return FStatementsNotApplicableList->ToArray(); }
    void SetStatementsNotApplicable(const QList<TELPCIMStatementNotApplicable*>& AValue);
    QList<TELPCIMShipmentTrans*> Trans() const { return FTransList->ToArray(); }
    void SetTrans(const QList<TELPCIMShipmentTrans*>& AValue);
    QList<TELPCIMWagon*> Wagons() const { return FWagonsList->ToArray(); }
    // New wagons in the array's order, each a copy of its element; reports nothing.
    void SetWagons(const QList<TELPCIMWagon*>& AValue);

    // The list accessors dereference their pointers without a test, so the lists must exist before
    // the first call. The const applies to the note's pointer and not to the list: even through a
    // const note the contents can be changed.
    TObjectList<TELPCIMAttachment>& AttachmentsList() const { return *FAttachmentsList; }
    TObjectList<TELPCIMStatementNotApplicable>& StatementsNotApplicableList() const { return *FStatementsNotApplicableList; }
    TObjectList<TELPStatementForeign>& StatementsList() const { return *FStatementsList; }
    TObjectList<TELPForeignStatementData>& StatementsDataList() const { return *FStatementsDataList; }
    TObjectList<TELPCIMShipmentTrans>& TransList() const { return *FTransList; }
    TObjectList<TELPCIMRouteItem>& RouteItemsList() const { return *FRouteItemsList; }
    TObjectList<TELPCIMWagon>& WagonsList() const { return *FWagonsList; }
    // Holds the commodities of the whole note. Two wagons with three and two commodities give five
    // items here, while each wagon's container shows just its own three or two.
    TObjectList<TELPCIMWagonCommodity>& WagonsCommodityList() const { return *FWagonsCommodityList; }
    TObjectList<TELPCIMWagonPackage>& WagonsCommodityPackagesList() const { return *FWagonsCommodityPackagesList; }
    TObjectList<TELPCIMWagonTechnicalProtection>& WagonsTechnicalProtectionList() const
    {
        return *FWagonsTechnicalProtectionList;
    }
    TObjectList<TELPCIMWagonSeal>& WagonsSealsList() const { return *FWagonsSealsList; }
    TObjectList<TELPCIMWagonUTI>& WagonsUTIList() const { return *FWagonsUTIList; }
    TObjectList<TELPCIMWagonUTICommodity>& WagonsUTICommodityList() const { return *FWagonsUTICommodityList; }
    TObjectList<TELPCIMWagonUTISeal>& WagonsUTISealList() const { return *FWagonsUTISealList; }

    void DataClear() override;
    uint32_t DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t AOptions) override;
    void BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit) override;
    // Both answers come from the despatch end of the stations section; the destination has no
    // influence. FStations is used without a null test, so the section must have been created
    // before the call.
    QString DispatchStationAdministration() override { return FStations->Despatch()->Administration(); }
    QString DispatchStationCode() override { return FStations->Despatch()->Code(); }
    // Gives code that knows just the general note type a way to the wagons. The pointer is lent:
    // the note keeps ownership, and the caller must not delete the list.
    TObjectListBase* WagonsObjList() override { return FWagonsList.get(); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void SectionAdd(THbBoundObject* ASection, const QString& APrefix);
    void RouteItemWatch(TELPCIMRouteItem* AItem);

    std::unique_ptr<TObjectList<TELPCIMAttachment>> FAttachmentsList;
    // The sections are plain pointers that start as null, unlike the lists in unique_ptr.
    // Destroying these fields frees nothing, so the release of a section has to be arranged
    // separately when a new one is added.
    TELPCIMAdditionalData* FAdditionalData = nullptr;
    TELPCIMConsignee* FConsignee = nullptr;
    TELPCIMConsignor* FConsignor = nullptr;
    TELPCIMShipment* FShipmentCIM = nullptr;
    TELPCIMStations* FStations = nullptr;
    TELPCIMFinancialGuarantees* FFinancialGuarantees = nullptr;
    TELPCIMPaying* FPayingCIM = nullptr;
    std::unique_ptr<TObjectList<TELPCIMStatementNotApplicable>> FStatementsNotApplicableList;
    std::unique_ptr<TObjectList<TELPStatementForeign>> FStatementsList;
    std::unique_ptr<TObjectList<TELPForeignStatementData>> FStatementsDataList;
    // Declared after the statement lists, so that member destruction, which runs in reverse order,
    // drops this reference while both lists still exist. Keep it below them.
    IPtr<IHbChangedNotified> FStatementsDataChangedNotified;
    std::unique_ptr<TObjectList<TELPCIMShipmentTrans>> FTransList;
    std::unique_ptr<TObjectList<TELPCIMRouteItem>> FRouteItemsList;
    // Members are destroyed from the bottom up. Left to that order, the unit seals go first, then
    // unit commodities, units, commodities, packages, wagon seals and technical protection, and
    // the wagons after them. Detail rows thus go while their wagon still exists; moving this
    // declaration below the detail lists would turn that round.
    std::unique_ptr<TObjectList<TELPCIMWagon>> FWagonsList;
    std::unique_ptr<TObjectList<TELPCIMWagonTechnicalProtection>> FWagonsTechnicalProtectionList;
    std::unique_ptr<TObjectList<TELPCIMWagonSeal>> FWagonsSealsList;
    std::unique_ptr<TObjectList<TELPCIMWagonPackage>> FWagonsCommodityPackagesList;
    // Stands below the packages list, so by member order the commodities are destroyed before
    // their packages. Units and their details are the other way round: the details go first.
    std::unique_ptr<TObjectList<TELPCIMWagonCommodity>> FWagonsCommodityList;
    std::unique_ptr<TObjectList<TELPCIMWagonUTI>> FWagonsUTIList;
    std::unique_ptr<TObjectList<TELPCIMWagonUTICommodity>> FWagonsUTICommodityList;
    std::unique_ptr<TObjectList<TELPCIMWagonUTISeal>> FWagonsUTISealList;
};

// The classes of the CIM note for the workbook store and the bound objects'
// validation (limits as attributes); idempotent.
void RegisterELPCIMModelTypes();
