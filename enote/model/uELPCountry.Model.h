/*
 * Binds the shared consignment-note templates to the concrete classes of the domestic note. The
 * wagon detail classes chiefly answer MasterDetails, which leads from a master to the container
 * that numbers, lists and releases its details of that kind. While a wagon stands alone, its
 * containers keep the details in lists of their own; once SetList hands them the note's flat
 * lists, the details move there and the containers pick theirs out by master pointer. Master,
 * order id and list membership must therefore change together, which is what the containers'
 * SetMaster does.
 */
#pragma once
// The domestic ("country") electronic consignment note: the note with its
// parties, stations, payer block, statements (with their data values as rows
// of a flat list), statements not applicable, attachments and wagons; and the
// domestic wagon with its commodities (and their packages), seals, technical
// protection and UTIs (with their commodities and seals).
//
// Ownership: the note owns every list and every list owns its items; all
// details of all wagons live in the note's eight flat lists, sorted by master
// and order, and each wagon's containers are views on them. A wagon or UTI
// taken out of the note's list (Remove) takes its details with it; Extract
// leaves them. Arrays given to the array setters stay with the caller.

#include "enote/model/uELPWagonDetails.Model.h"

// The base aliases below name TELPCountryWagon and TELPCountryWagonUTI as template arguments
// before either class is defined, so both names must be known here.
class TELPCountryWagon;
class TELPCountryWagonUTI;
class TELPCountryData;

// ---------------------------------------------------------------- wagon details

class TELPCountryWagonPackage : public TELPWagonPackage<TStructPointerIdData> {
    HB_CLASS(TELPCountryWagonPackage, TELPWagonPackage<TStructPointerIdData>)
public:
    // The master is typed only as TStructPointerIdData because one package class serves the
    // commodity templates of both the wagon and the UTI. An override therefore can't rely on the
    // static type to tell which kind of row it was given.
    IDetailToMaster<TStructPointerIdData>* MasterDetails(TStructPointerIdData* AMaster) const override;
    // Only the identity of a row that holds packages.
    void SetMasterId(uintptr_t AValue) override;
};

using TELPCountryWagonCommodityBase = TELPDetailCommodity<TELPWagon, TELPCountryWagonPackage>;
class TELPCountryWagonCommodity : public TELPCountryWagonCommodityBase {
    HB_CLASS(TELPCountryWagonCommodity, TELPCountryWagonCommodityBase)
public:
    // The container numbers a detail as it joins: the last order id plus one, or 1 when there is
    // none. With commodities 1, 2 and 4 the next one gets 5, so gaps are not refilled. This relies
    // on the list being sorted, since only the last item is looked at.
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

using TELPCountryWagonUTICommodityBase = TELPDetailCommodity<TELPCountryWagonUTI, TELPCountryWagonPackage>;
class TELPCountryWagonUTICommodity : public TELPCountryWagonUTICommodityBase {
    HB_CLASS(TELPCountryWagonUTICommodity, TELPCountryWagonUTICommodityBase)
public:
    // The master is the concrete UTI class here, while the details directly under a wagon are
    // declared against the general TELPWagon.
    IDetailToMaster<TELPCountryWagonUTI>* MasterDetails(TELPCountryWagonUTI* AMaster) const override;
    // A UTI commodity has no packages.
    QList<IELPCommodityPackageData*> PackagesData() override { return {}; }
};

class TELPCountryWagonUTISeal : public TELPWagonSeal<TELPCountryWagonUTI> {
    HB_CLASS(TELPCountryWagonUTISeal, TELPWagonSeal<TELPCountryWagonUTI>)
public:
    IDetailToMaster<TELPCountryWagonUTI>* MasterDetails(TELPCountryWagonUTI* AMaster) const override;
};

using TELPCountryWagonUTIBase = TELPDetailUTI<TELPWagon, TELPCountryWagonUTI, TELPCountryWagonUTICommodity, TELPCountryWagonUTISeal>;
class TELPCountryWagonUTI : public TELPCountryWagonUTIBase {
    HB_CLASS(TELPCountryWagonUTI, TELPCountryWagonUTIBase)
public:
    // Passes the UTI under its final type, the master type that its commodity and seal classes are
    // declared with. A container keeps that master pointer for life and filters by it, so it must
    // be this very object.
    TELPCountryWagonUTI() { InitDetails(this); }
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
    void CommodityNHMNames(const QList<TELPCountryWagonUTICommodity*>& AList, QStringList& ATexts) const override;
    void CommodityNHMNumbers(const QList<TELPCountryWagonUTICommodity*>& AList, QStringList& ATexts) const override;
    // The total is an int32_t, so the masses added up must stay within 2,147,483,647.
    int32_t MassDeclaredByConsignorSum() const override;
};

class TELPCountryTechnicalProtection : public TELPWagonTechnicalProtection<TELPWagon> {
    HB_CLASS(TELPCountryTechnicalProtection, TELPWagonTechnicalProtection<TELPWagon>)
public:
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

class TELPCountryWagonSeal : public TELPWagonSeal<TELPWagon> {
    HB_CLASS(TELPCountryWagonSeal, TELPWagonSeal<TELPWagon>)
public:
    IDetailToMaster<TELPWagon>* MasterDetails(TELPWagon* AMaster) const override;
};

// Inherits MasterDetails, and being a TELPCountryWagonSeal it passes the dynamic_cast with which a
// container of wagon seals checks an incoming detail; an unrelated type raises EInvalidCast there.
class TELPCountrySeal : public TELPCountryWagonSeal {
    HB_CLASS(TELPCountrySeal, TELPCountryWagonSeal)
};

// ---------------------------------------------------------------- wagon

using TELPCountryWagonBase = TELPDetailWagon<TELPCountryWagon, TELPCountryWagonCommodity, TELPCountryWagonSeal,
                                               TELPCountryTechnicalProtection, TELPCountryWagonUTI>;
// Packages are missing from the base's arguments because they hang on a commodity, not on the
// wagon itself.
class TELPCountryWagon : public TELPCountryWagonBase {
    HB_CLASS(TELPCountryWagon, TELPWagon)
public:
    // Written directly, without a change report.
    double LoadLength() const { return FLoadLength; }
    // Stores the value as given, with no range check, so a negative length is kept too.
    void SetLoadLength(double AValue) { FLoadLength = AValue; }

    // ASumValue is the running sum and the result is its continuation. The containers chain their
    // details this way, each call starting from the previous result, so a caller has to pass the
    // returned value on and not the one it began with.
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    // This object is the source and dest the receiver. The base class knows nothing of
    // FLoadLength, so this override is the place to carry over the fields declared here.
    void AssignTo(TPersistent* dest) const override;

private:
    double FLoadLength = 0;
};

// ---------------------------------------------------------------- note parts

class TELPCountryConsignor : public TELPConsignor {
    HB_CLASS(TELPCountryConsignor, TELPConsignor)
public:
    using TELPConsignor::TELPConsignor;
};

class TELPCountryConsignee : public TELPConsignee {
    HB_CLASS(TELPCountryConsignee, TELPConsignee)
public:
    using TELPConsignee::TELPConsignee;
};

// Dispatch and destination are separate types although neither adds members: the stations template
// takes one of each, and a pointer to one can't be passed where the other is expected.
class TELPCountryDispatchStation : public TELPStation {
    HB_CLASS(TELPCountryDispatchStation, TELPStation)
};

class TELPCountryDestinationStation : public TELPStation {
    HB_CLASS(TELPCountryDestinationStation, TELPStation)
};

using TELPCountryStationsBase = TELPStations<TELPCountryDispatchStation, TELPCountryDestinationStation>;
class TELPCountryStations : public TELPCountryStationsBase {
    HB_CLASS(TELPCountryStations, TELPCountryStationsBase)
public:
    using TELPStations::TELPStations;
};

class TELPCountryPaying : public TStructBase, public virtual IDataCheckSum {
    HB_CLASS(TELPCountryPaying, TStructBase)
public:
    ELP_BOUND_INTERFACES
    explicit TELPCountryPaying(const QString& APrefix = QString()) : TStructBase(APrefix) { FCode = 11; }

    const QString& AgreementNumber() const { return FAgreementNumber; }
    void SetAgreementNumber(const QString& AValue);
    int32_t Code() const { return FCode; }
    void SetCode(int32_t AValue);
    const QString& PayerIdentifier() const { return FPayerIdentifier; }
    void SetPayerIdentifier(const QString& AValue);

    // Resets the code alone, leaving agreement number and payer identifier as they are. It goes
    // through the setter, whereas the constructor writes the field directly.
    void SetDefault() { SetCode(11); }
    void DataClear() override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FAgreementNumber;
    // Has no initialiser of its own; the constructor sets it to 11, and any further constructor
    // would have to set it as well.
    int32_t FCode;
    QString FPayerIdentifier;
};

class TELPCountryAttachment : public TELPAttachment {
    HB_CLASS(TELPCountryAttachment, TELPAttachment)
};

class TELPCountryStatementNotApplicable : public TELPStatementNotApplicable {
    HB_CLASS(TELPCountryStatementNotApplicable, TELPStatementNotApplicable)
};

class TELPCountryStatement : public TELPStatement, public virtual IDataCheckSum {
    HB_CLASS(TELPCountryStatement, TELPStatement)
public:
    ELP_BOUND_INTERFACES
    TELPStatementDataAbstract* StatementDataProduce(int AIndex) override;
    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TELPCountryStatementData : public TELPStatementData<TELPCountryStatement> {
    HB_CLASS(TELPCountryStatementData, TELPStatementData<TELPCountryStatement>)
public:
    using TELPStatementData<TELPCountryStatement>::TELPStatementData;
    // Narrows the abstract comparison to this type, so that it fits a list of
    // TELPCountryStatementData without casts at the point of use.
    static int SortCompare(const TELPCountryStatementData* ALeft, const TELPCountryStatementData* ARight)
    {
        return TELPStatementDataAbstract::SortCompare(ALeft, ARight);
    }
};

class TELPCountryStatementDataNotified
    : public TELPStatementDataNotified<TELPCountryStatement, TELPCountryStatementData> {
public:
    using TELPStatementDataNotified::TELPStatementDataNotified;
};

// ---------------------------------------------------------------- the note

class TELPCountryData : public TELPDocumentData {
    HB_CLASS(TELPCountryData, TELPDocumentData)
public:
    TELPCountryData();
    ~TELPCountryData() override;

    TELPCountryConsignee* Consignee() const { return FConsignee; }
    void SetConsignee(const TELPCountryConsignee* AValue);
    TELPCountryConsignor* Consignor() const { return FConsignor; }
    void SetConsignor(const TELPCountryConsignor* AValue);
    TELPCountryPaying* Paying() const { return FPaying; }
    void SetPaying(const TELPCountryPaying* AValue);
    TELPCountryStations* Stations() const { return FStations; }
    void SetStations(const TELPCountryStations* AValue);

    // The result is a separate list of pointers to the note's own items. Changing the returned
    // list leaves the note alone, and it can be walked while items are removed from the note.
    QList<TELPCountryAttachment*> Attachments() const { return FAttachmentsList->ToArray(); }
    void SetAttachments(const QList<TELPCountryAttachment*>& AValue);
    QList<TELPCountryStatement*> Statements() const { return FStatementsList->ToArray(); }
    void SetStatements(const QList<TELPCountryStatement*>& AValue);
    QList<TELPCountryStatementNotApplicable*> StatementsNotApplicable() const
    {
        return FStatementsNotApplicableList->ToArray();
    }
    void SetStatementsNotApplicable(const QList<TELPCountryStatementNotApplicable*>& AValue);
    QList<TELPCountryWagon*> Wagons() const { return FWagonsList->ToArray(); }
    // Replaces the wagons by copies (with their details) of the given ones.
    void SetWagons(const QList<TELPCountryWagon*>& AValue);

    // Gives the live list, unlike Attachments(): what is added or removed here changes the note at
    // once. The reference is valid only as long as the note exists.
    TObjectList<TELPCountryAttachment>& AttachmentsList() const { return *FAttachmentsList; }
    TObjectList<TELPCountryStatementData>& StatementsDataList() const { return *FStatementsDataList; }
    TObjectList<TELPCountryStatement>& StatementsList() const { return *FStatementsList; }
    TObjectList<TELPCountryStatementNotApplicable>& StatementsNotApplicableList() const
    {
        return *FStatementsNotApplicableList;
    }
    TObjectList<TELPCountryWagon>& WagonsList() const { return *FWagonsList; }
    // Holds the commodities of all wagons together. If one wagon has 2 and another 3, this list
    // counts 5, while the first wagon's container walks all 5 and returns 2. An item added here
    // without a master is in the list but shown by no container.
    TObjectList<TELPCountryWagonCommodity>& WagonsCommodityList() const { return *FWagonsCommodityList; }
    TObjectList<TELPCountryWagonPackage>& WagonsCommodityPackagesList() const { return *FWagonsCommodityPackagesList; }
    TObjectList<TELPCountryWagonSeal>& WagonsSealsList() const { return *FWagonsSealsList; }
    TObjectList<TELPCountryTechnicalProtection>& WagonsTechnicalProtectionList() const
    {
        return *FWagonsTechnicalProtectionList;
    }
    // The master of these rows is a UTI, not a wagon, so a wagon's UTI commodities are reached by
    // way of its UTIs.
    TObjectList<TELPCountryWagonUTICommodity>& WagonsUTICommodityList() const { return *FWagonsUTICommodityList; }
    TObjectList<TELPCountryWagonUTI>& WagonsUTIList() const { return *FWagonsUTIList; }
    TObjectList<TELPCountryWagonUTISeal>& WagonsUTISealList() const { return *FWagonsUTISealList; }

    void DataClear() override;
    uint32_t DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t AOptions) override;
    void BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit) override;
    // Neither FStations nor the dispatch station is checked for null, so both must exist before
    // this is called.
    QString DispatchStationAdministration() override { return FStations->Despatch()->Administration(); }
    QString DispatchStationCode() override { return FStations->Despatch()->Code(); }
    // Lends the list under its untyped base; get() leaves ownership with the note.
    TObjectListBase* WagonsObjList() override { return FWagonsList.get(); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    template <class TList>
    void ClearHandlers(TList& list)
    {
        // Drops all subscribers of the list, not just one handle, so later changes to it reach no
        // handler.
        list.OnChanged.Clear();
    }

    std::unique_ptr<TObjectList<TELPCountryAttachment>> FAttachmentsList;
    TELPCountryConsignee* FConsignee = nullptr;
    TELPCountryConsignor* FConsignor = nullptr;
    TELPCountryPaying* FPaying = nullptr;
    IPtr<IHbChangedNotified> FStatementsDataChangedNotified;
    std::unique_ptr<TObjectList<TELPCountryStatementData>> FStatementsDataList;
    std::unique_ptr<TObjectList<TELPCountryStatement>> FStatementsList;
    std::unique_ptr<TObjectList<TELPCountryStatementNotApplicable>> FStatementsNotApplicableList;
    TELPCountryStations* FStations = nullptr;
    // Members are destroyed in reverse order of declaration. Where the destructor body leaves that
    // to them, the wagon detail lists below go first, while the wagons that their rows name as
    // master are still alive.
    std::unique_ptr<TObjectList<TELPCountryWagon>> FWagonsList;
    std::unique_ptr<TObjectList<TELPCountryWagonCommodity>> FWagonsCommodityList;
    std::unique_ptr<TObjectList<TELPCountryWagonPackage>> FWagonsCommodityPackagesList;
    std::unique_ptr<TObjectList<TELPCountryWagonSeal>> FWagonsSealsList;
    std::unique_ptr<TObjectList<TELPCountryTechnicalProtection>> FWagonsTechnicalProtectionList;
    std::unique_ptr<TObjectList<TELPCountryWagonUTICommodity>> FWagonsUTICommodityList;
    std::unique_ptr<TObjectList<TELPCountryWagonUTI>> FWagonsUTIList;
    std::unique_ptr<TObjectList<TELPCountryWagonUTISeal>> FWagonsUTISealList;
    // Identifies a single handler of a statement list event, so that it can be taken off without
    // touching other subscribers; it is 0 until one is registered.
    TEvent<TObjectList<TELPCountryStatement>&, TELPCountryStatement*, TCollectionChangedAction>::Handle
        FStatementRemovalHandle = 0;
};

void RegisterELPCountryModelTypes();
