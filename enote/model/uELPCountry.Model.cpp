/*
 * Builds, copies, sums up and registers the data tree of a consignment note. The note keeps one
 * flat list for each kind of wagon detail, and a wagon, commodity or UTI reaches its own rows
 * through detail views that are bound to those lists when it is added. List handlers bind the
 * views on addition and empty them on removal, so they are installed in the constructor before the
 * first row can arrive. Copying runs through the note's setters, while the checksum walks the same
 * tree in a fixed order. The registration at the end gives properties their names, limits and
 * writing order.
 */
#include "enote/model/uELPCountry.Model.h"
#include "framework/HbStrUtils.h"

namespace {

// A null argument throws as well, because dynamic_cast turns null into null. Callers can therefore
// use the result without a test of their own, but must not call this where a missing master is a
// normal case.
template <class T>
T* CheckedCast(TObject* AObject)
{
    auto* r = dynamic_cast<T*>(AObject);
    if (!r)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return r;
}

// Empties the list before the first clone is made, so AValue must hold rows from elsewhere, not
// the rows of AList itself. The given objects stay with the caller. Null entries are skipped and
// the order is kept: a, null, b gives two clones, of a and then of b.
template <class T>
void ReplaceByClones(TObjectList<T>& AList, const QList<T*>& AValue)
{
    AList.Clear();
    for (T* item : AValue)
        if (item)
            AList.Add(item->template CreateCloneAs<T>());
}

} // namespace

// ---------------------------------------------------------------- wagon details

IDetailToMaster<TStructPointerIdData>* TELPCountryWagonPackage::MasterDetails(TStructPointerIdData* AMaster) const
{
    // The master is known here just as TStructPointerIdData, so the cast picks out the packages
    // interface. An object without it, or a null master, ends in EInvalidCast.
    return CheckedCast<TELPPackagesMaster<TELPCountryWagonPackage>>(AMaster)->PackagesMasterDetails();
}

// Checks the master before the base class stores its id. Zero means no master and passes
// unchecked. For another id, FindById must give an object that can hold packages; null or an
// object of another kind throws, and the old master id is still in place then.
void TELPCountryWagonPackage::SetMasterId(uintptr_t AValue)
{
    if (AValue != 0 &&
        !dynamic_cast<TELPPackagesMaster<TELPCountryWagonPackage>*>(TStructPointerIdData::FindById(AValue)))
        throw Exception(ELPWrongMasterReference);
    TELPWagonPackage<TStructPointerIdData>::SetMasterId(AValue);
}

// The base class hands the master over as a plain TELPWagon, while the commodity view belongs to
// TELPCountryWagon, hence the checked cast. The other direct details of a wagon below do the same,
// and a null wagon throws in them too.
IDetailToMaster<TELPWagon>* TELPCountryWagonCommodity::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCountryWagon>(AMaster)->CommodityDetails();
}

// The master already has its exact type, so no cast is needed. Unlike the details of a wagon, a
// null master gives null here instead of an exception.
IDetailToMaster<TELPCountryWagonUTI>* TELPCountryWagonUTICommodity::MasterDetails(TELPCountryWagonUTI* AMaster) const
{
    return AMaster ? AMaster->CommodityDetails() : nullptr;
}

IDetailToMaster<TELPCountryWagonUTI>* TELPCountryWagonUTISeal::MasterDetails(TELPCountryWagonUTI* AMaster) const
{
    return AMaster ? AMaster->SealsDetails() : nullptr;
}

// A UTI stands on two levels: it is a detail of the wagon through this view, and itself the master
// of its own commodities and seals.
IDetailToMaster<TELPWagon>* TELPCountryWagonUTI::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCountryWagon>(AMaster)->UTIDetails();
}

IDetailToMaster<TELPWagon>* TELPCountryTechnicalProtection::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCountryWagon>(AMaster)->TechnicalProtectionDetails();
}

IDetailToMaster<TELPWagon>* TELPCountryWagonSeal::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCountryWagon>(AMaster)->SealsDetails();
}

// The false flag asks for names; CommodityNHMNumbers makes the same call with true. Keeping both
// on one helper makes them treat the rows and the default commodity alike. The note supplies that
// default when the UTI enters its list.
void TELPCountryWagonUTI::CommodityNHMNames(const QList<TELPCountryWagonUTICommodity*>& AList, QStringList& ATexts) const
{
    TELPWagonComputations::UTICommodityTexts(AList, CommodityDefault(), false, ATexts);
}

void TELPCountryWagonUTI::CommodityNHMNumbers(const QList<TELPCountryWagonUTICommodity*>& AList, QStringList& ATexts) const
{
    TELPWagonComputations::UTICommodityTexts(AList, CommodityDefault(), true, ATexts);
}

// Sums over the UTI's own view, not over the note's shared commodity list, so goods of other UTIs
// stay out of the result.
int32_t TELPCountryWagonUTI::MassDeclaredByConsignorSum() const
{
    return TELPWagonComputations::DeclaredMassSum(CommodityDetails()->EnumList());
}

// ---------------------------------------------------------------- wagon

uint32_t TELPCountryWagon::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // Each step takes the previous result as its starting value, so the order base, load length,
    // details is part of the sum. Moving a step would give other values for unchanged data.
    uint32_t r = TELPWagon::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FLoadLength, r);
    return DetailsCheckSum(ASum, r);
}

void TELPCountryWagon::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCountryWagon*>(dest)) {
        // The whole copy runs inside one update of the destination, base fields, load length and
        // detail rows together.
        ELPInUpdate(d, [&] {
            TELPWagon::AssignTo(dest);
            // Written straight to the field, not through SetLoadLength, so this line raises no
            // change notice of its own.
            d->FLoadLength = FLoadLength;
            DetailsAssignTo(d);
        });
        return;
    }
    // A destination that is not a country wagon has no load length to receive; the base class
    // decides what can be copied to it.
    TELPWagon::AssignTo(dest);
}

// ---------------------------------------------------------------- note parts

void TELPCountryPaying::SetAgreementNumber(const QString& AValue)
{
    // ELPSetField does the writing and its result decides whether Changed is raised. The name
    // passed on is the one under which the property is registered at the end of the file, so
    // renaming one means renaming the other. The two setters below work the same way.
    if (ELPSetField(FAgreementNumber, AValue))
        Changed(QStringLiteral("AgreementNumber"));
}

void TELPCountryPaying::SetCode(int32_t AValue)
{
    if (ELPSetField(FCode, AValue))
        Changed(QStringLiteral("Code"));
}

void TELPCountryPaying::SetPayerIdentifier(const QString& AValue)
{
    if (ELPSetField(FPayerIdentifier, AValue))
        Changed(QStringLiteral("PayerIdentifier"));
}

// The texts are emptied through their setters, so listeners hear of it. The code is not written
// here; any default for it is left to SetDefault().
void TELPCountryPaying::DataClear()
{
    SetAgreementNumber(QString());
    SetPayerIdentifier(QString());
    SetDefault();
}

// These are the same three fields that AssignTo copies. A new field has to go into both methods,
// otherwise a copy could differ from its source while the sums agree, or the other way round.
uint32_t TELPCountryPaying::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FAgreementNumber, ASumValue);
    r = ASum->Calc(FCode, r);
    return ASum->Calc(FPayerIdentifier, r);
}

void TELPCountryPaying::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCountryPaying*>(dest)) {
        // Going through the setters lets the destination raise its own notices, inside a single
        // update. Values are taken from the fields of the source, which stays unchanged.
        ELPInUpdate(d, [&] {
            d->SetAgreementNumber(FAgreementNumber);
            d->SetCode(FCode);
            d->SetPayerIdentifier(FPayerIdentifier);
        });
        return;
    }
    TStructBase::AssignTo(dest);
}

// Returns a new row that the caller must take over. The row is built with this statement, and that
// link is what the note later uses, through Statement(), to find the rows of a statement being
// removed.
TELPStatementDataAbstract* TELPCountryStatement::StatementDataProduce(int AIndex)
{
    return new TELPCountryStatementData(this, AIndex);
}

uint32_t TELPCountryStatement::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // The data texts follow in list order after the code and the content. An empty data list adds
    // nothing, and the number of texts does not enter the sum separately.
    uint32_t r = ASum->Calc(Statement(), ASumValue);
    r = ASum->Calc(StatementContent(), r);
    for (const QString& v : Data())
        r = ASum->Calc(v, r);
    return r;
}

void TELPCountryStatement::AssignTo(TPersistent* dest) const
{
    // Both branches end in the same base call; the cast just decides whether the copy is wrapped
    // in an update of the destination.
    if (auto* d = dynamic_cast<TELPCountryStatement*>(dest)) {
        ELPInUpdate(d, [&] { TELPStatement::AssignTo(dest); });
        return;
    }
    TELPStatement::AssignTo(dest);
}

// ---------------------------------------------------------------- the note

TELPCountryData::TELPCountryData()
{
    using TAction = TCollectionChangedAction;
    // A generic lambda, so that one comparison serves the detail lists of all row types below
    // although each list needs its own signature.
    auto details = [](const auto* l, const auto* r) { return TELPDetailDataHelper::SortCompareDetails(l, r); };

    // The lists of the note itself and the wagon list get record order ids. The wagon detail lists
    // further down do not; they are ordered by the shared details comparison.
    FAttachmentsList = std::make_unique<TObjectList<TELPCountryAttachment>>();
    TDocumentStructData::AttachRecordOrderId(*FAttachmentsList);
    FStatementsNotApplicableList = std::make_unique<TObjectList<TELPCountryStatementNotApplicable>>();
    TDocumentStructData::AttachRecordOrderId(*FStatementsNotApplicableList);
    FStatementsList = std::make_unique<TObjectList<TELPCountryStatement>>();
    TDocumentStructData::AttachRecordOrderId(*FStatementsList);
    // Holds the data rows of all statements in one list. The rows are derived from the statements,
    // so they are not set or summed up on their own.
    FStatementsDataList = std::make_unique<TObjectList<TELPCountryStatementData>>(true, &TELPCountryStatementData::SortCompare);
    TDocumentStructData::AttachRecordOrderId(*FStatementsDataList);
    // The notifier gets a plain pointer to the row list, so the list has to exist first and must
    // outlive the use of the notifier.
    FStatementsDataChangedNotified =
        IPtr<IHbChangedNotified>(new TELPCountryStatementDataNotified(FStatementsDataList.get()));

    // From its addition on, a statement reports changes to the notifier that looks after the data
    // rows.
    FStatementsList->OnChanged.Add([this](TObjectList<TELPCountryStatement>&, TELPCountryStatement* s, TAction a) {
        if (a != caAdded || !s)
            return;
        s->Notifier()->Attach(FStatementsDataChangedNotified.get());
        // Data filled in before the addition was changed while nobody listened. A clone from
        // SetStatements arrives like this, say with two texts already in it, so one notice is sent
        // by hand. A statement without data needs none.
        if (!s->Data().isEmpty())
            FStatementsDataChangedNotified->Notify(s, QStringList{QStringLiteral("Data")});
    });
    // The handle is kept because the destructor takes this handler off by name before it starts
    // releasing the lists.
    FStatementRemovalHandle =
        FStatementsList->OnChanged.Add([this](TObjectList<TELPCountryStatement>&, TELPCountryStatement* s, TAction a) {
            if (a != caRemoved)
                return;
            // Goes backwards so that a deletion does not shift rows still to be visited. With five
            // rows of which 1 and 3 belong to the statement, row 3 goes first, row 1 is still at
            // its place when its turn comes, and three rows remain. The test of i against the
            // current count covers a deletion that shortens the list by more than one row.
            for (int i = FStatementsDataList->Count() - 1; i >= 0; --i)
                if (i < FStatementsDataList->Count() && FStatementsDataList->Items(i)->Statement() == s)
                    FStatementsDataList->Delete(i);
        });

    // One list of each kind serves the whole note. A wagon does not hold its details itself; it
    // sees its share of these lists, so code that needs the details of a single wagon has to go
    // through that wagon's views.
    FWagonsList = std::make_unique<TObjectList<TELPCountryWagon>>(true, &TELPCountryWagon::SortCompare);
    FWagonsTechnicalProtectionList = std::make_unique<TObjectList<TELPCountryTechnicalProtection>>(true, details);
    FWagonsSealsList = std::make_unique<TObjectList<TELPCountryWagonSeal>>(true, details);
    FWagonsCommodityPackagesList = std::make_unique<TObjectList<TELPCountryWagonPackage>>(true, details);
    FWagonsCommodityList = std::make_unique<TObjectList<TELPCountryWagonCommodity>>(true, details);
    FWagonsUTIList = std::make_unique<TObjectList<TELPCountryWagonUTI>>(true, details);
    FWagonsUTICommodityList = std::make_unique<TObjectList<TELPCountryWagonUTICommodity>>(true, details);
    FWagonsUTISealList = std::make_unique<TObjectList<TELPCountryWagonUTISeal>>(true, details);

    TDocumentStructData::AttachRecordOrderId(*FWagonsList);
    // Ties a new wagon into the note and clears up after a removed one. Whoever adds a further
    // kind of wagon detail has to extend both branches.
    FWagonsList->OnChanged.Add([this](TObjectList<TELPCountryWagon>& list, TELPCountryWagon* w, TAction a) {
        if (a == caAdded) {
            const int i = list.IndexOf(w);
            // A wagon takes over the TareByClient setting of its predecessor. One that lands at
            // index 2 copies from index 1; the wagon at index 0 has no predecessor and keeps what
            // it brought.
            if (i > 0)
                w->SetTareByClient(list[i - 1]->TareByClient());
            // Binding the views makes the wagon's details live in the note's lists. It must happen
            // before details are added through the wagon, or they would not reach those lists.
            w->CommodityDetails()->SetList(FWagonsCommodityList.get());
            w->TechnicalProtectionDetails()->SetList(FWagonsTechnicalProtectionList.get());
            w->SealsDetails()->SetList(FWagonsSealsList.get());
            w->UTIDetails()->SetList(FWagonsUTIList.get());
            // Done last, when the views are already bound, so that whatever reacts to the new
            // owner finds the wagon's details in place.
            w->SetLetterData(this);
        } else if (a == caRemoved) {
            // The rows lie in shared lists and would otherwise stay behind with a master that is
            // gone. Clearing commodities and UTIs reaches further down: the handlers of those
            // lists empty the packages, UTI commodities and UTI seals in turn.
            w->TechnicalProtectionDetails()->Clear();
            w->SealsDetails()->Clear();
            w->CommodityDetails()->Clear();
            w->UTIDetails()->Clear();
        }
    });
    // Commodities are details and masters at once, so this handler binds their packages view on
    // addition, and on leaving cuts the link upwards before emptying the packages below.
    FWagonsCommodityList->OnChanged.Add([this](TObjectList<TELPCountryWagonCommodity>&, TELPCountryWagonCommodity* c, TAction a) {
        if (a == caAdded) {
            c->PackagesDetails()->SetList(FWagonsCommodityPackagesList.get());
        } else if (a == caRemoved || a == caExtracted) {
            c->SetMaster(nullptr);
            c->PackagesDetails()->Clear();
        }
    });
    // Same pattern as for commodities, with two views to bind and empty.
    FWagonsUTIList->OnChanged.Add([this](TObjectList<TELPCountryWagonUTI>&, TELPCountryWagonUTI* u, TAction a) {
        if (a == caAdded) {
            u->CommodityDetails()->SetList(FWagonsUTICommodityList.get());
            u->SealsDetails()->SetList(FWagonsUTISealList.get());
            // The UTI gets the note's own commodity object as its default, not a copy made here.
            // CommodityNHMNames and CommodityNHMNumbers pass it on when they build their texts.
            u->SetCommodityDefault(FCommodity);
        } else if (a == caRemoved || a == caExtracted) {
            u->SetMaster(nullptr);
            u->CommodityDetails()->Clear();
            u->SealsDetails()->Clear();
        }
    });
    // For rows with no details of their own. Dropping the master on leaving the list keeps an
    // extracted row, which lives on, from pointing at a master it no longer belongs to.
    auto masterNil = [](auto& list) {
        list.OnChanged.Add([](auto&, auto* d, TAction a) {
            if (a == caRemoved || a == caExtracted)
                d->SetMaster(nullptr);
        });
    };
    masterNil(*FWagonsTechnicalProtectionList);
    masterNil(*FWagonsSealsList);
    masterNil(*FWagonsCommodityPackagesList);
    masterNil(*FWagonsUTICommodityList);
    masterNil(*FWagonsUTISealList);

    // The handlers above read FCommodity when a UTI is added, not when they are installed, so
    // creating it after them is fine as long as no UTI is added earlier in this constructor.
    FCommodity = new TELPCommodity(QStringLiteral("Commodity."));
    // The prefix is asked back from the section, so that the section and its registration with the
    // note cannot drift apart. The other sections follow the same two steps.
    SectionAttach(FCommodity, FCommodity->Prefix());
    FConsignor = new TELPCountryConsignor(QStringLiteral("Consignor."));
    SectionAttach(FConsignor, FConsignor->Prefix());
    FConsignee = new TELPCountryConsignee(QStringLiteral("Consignee."));
    SectionAttach(FConsignee, FConsignee->Prefix());
    FPaying = new TELPCountryPaying(QStringLiteral("Paying."));
    SectionAttach(FPaying, FPaying->Prefix());
    FStations = new TELPCountryStations(QStringLiteral("Stations."));
    SectionAttach(FStations, FStations->Prefix());
}

// The order of release matters, as sections, lists and handlers refer to one another by plain
// pointers.
TELPCountryData::~TELPCountryData()
{
    delete FConsignor;
    delete FConsignee;
    delete FPaying;
    delete FStations;
    // Without this, statements leaving the list would still search and delete data rows during the
    // teardown.
    FStatementsList->OnChanged.Remove(FStatementRemovalHandle);
    // the lists go without running their handlers: their items die with them
    ClearHandlers(*FWagonsList);
    // Wagons go first, while the detail lists to which their views are bound still exist. Among
    // the details, rows go before the rows they hang on: packages before commodities, UTI
    // commodities and seals before UTIs.
    FWagonsList.reset();
    ClearHandlers(*FWagonsTechnicalProtectionList);
    FWagonsTechnicalProtectionList.reset();
    ClearHandlers(*FWagonsSealsList);
    FWagonsSealsList.reset();
    ClearHandlers(*FWagonsCommodityPackagesList);
    FWagonsCommodityPackagesList.reset();
    ClearHandlers(*FWagonsCommodityList);
    FWagonsCommodityList.reset();
    ClearHandlers(*FWagonsUTICommodityList);
    FWagonsUTICommodityList.reset();
    ClearHandlers(*FWagonsUTISealList);
    FWagonsUTISealList.reset();
    ClearHandlers(*FWagonsUTIList);
    FWagonsUTIList.reset();
    ClearHandlers(*FStatementsList);
    FStatementsList.reset();
    // Released after the statements, because the notifier attached to them works on this list
    // through a plain pointer.
    FStatementsDataList.reset();
}

// Copies the content and keeps the section object, so the pointer attached to the note in the
// constructor remains valid. Null is ignored and does not clear the section, and assigning the
// section to itself does nothing. The setters for consignor, paying and stations keep to the same
// rule.
void TELPCountryData::SetConsignee(const TELPCountryConsignee* AValue)
{
    if (AValue && AValue != FConsignee)
        FConsignee->Assign(AValue);
}

void TELPCountryData::SetConsignor(const TELPCountryConsignor* AValue)
{
    if (AValue && AValue != FConsignor)
        FConsignor->Assign(AValue);
}

void TELPCountryData::SetPaying(const TELPCountryPaying* AValue)
{
    if (AValue && AValue != FPaying)
        FPaying->Assign(AValue);
}

void TELPCountryData::SetStations(const TELPCountryStations* AValue)
{
    if (AValue && AValue != FStations)
        FStations->Assign(AValue);
}

// Changed is raised after each replacement, without comparing old and new content, so setting an
// equal or empty list is reported too.
void TELPCountryData::SetAttachments(const QList<TELPCountryAttachment*>& AValue)
{
    ReplaceByClones(*FAttachmentsList, AValue);
    Changed(QStringLiteral("Attachments"));
}

// Adding the clones runs the handlers of the statement list, which rebuild the data rows. By the
// time Changed is raised, statements and rows fit together.
void TELPCountryData::SetStatements(const QList<TELPCountryStatement*>& AValue)
{
    ReplaceByClones(*FStatementsList, AValue);
    Changed(QStringLiteral("Statements"));
}

void TELPCountryData::SetStatementsNotApplicable(const QList<TELPCountryStatementNotApplicable*>& AValue)
{
    ReplaceByClones(*FStatementsNotApplicableList, AValue);
    Changed(QStringLiteral("StatementsNotApplicable"));
}

void TELPCountryData::SetWagons(const QList<TELPCountryWagon*>& AValue)
{
    // The detail lists are handed over as well, because the details of the wagons lie there and
    // not in the wagons.
    ELPReplaceWagons(*FWagonsList, AValue, *FWagonsSealsList, *FWagonsTechnicalProtectionList,
                     *FWagonsCommodityPackagesList, *FWagonsCommodityList);
}

void TELPCountryData::DataClear()
{
    // One update spans the whole clearing. The statement data rows and the wagon details are not
    // named here, since they go through the removal handlers of the statement and wagon lists.
    ELPInUpdate(this, [&] {
        FConsignee->DataClear();
        FConsignor->DataClear();
        FStations->DataClear();
        FPaying->DataClear();
        FCommodity->DataClear();
        FStatementsNotApplicableList->Clear();
        FStatementsList->Clear();
        FAttachmentsList->Clear();
        FWagonsList->Clear();
    });
}

// AOptions goes to the base class alone; the parts added here are included whatever it holds. An
// empty list leaves the sum as it is, because list lengths are not counted in.
uint32_t TELPCountryData::DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t AOptions)
{
    uint32_t r = TELPDocumentData::DataCheckSum(ASum, ASumValue, AOptions);
    r = FCommodity->CalcCheckSum(ASum, r);
    r = FConsignor->CalcCheckSum(ASum, r);
    r = FConsignee->CalcCheckSum(ASum, r);
    r = FStations->CalcCheckSum(ASum, r);
    r = FPaying->CalcCheckSum(ASum, r);
    for (TELPCountryStatementNotApplicable* s : *FStatementsNotApplicableList)
        r = s->CalcCheckSum(ASum, r);
    // The texts of the data rows come in through each statement, so FStatementsDataList has no
    // loop of its own.
    for (TELPCountryStatement* s : *FStatementsList)
        r = s->CalcCheckSum(ASum, r);
    for (TELPCountryAttachment* a : *FAttachmentsList)
        r = a->CalcCheckSum(ASum, r);
    for (TELPCountryWagon* w : *FWagonsList)
        r = w->CalcCheckSum(ASum, r);
    return r;
}

// All three values come from the consignor. The unit is stored as text and answers 0 if it is no
// whole number that fits: " 12 " gives 12, while an empty text, "12a" and "3000000000" give 0. A
// caller cannot tell these from a real 0.
void TELPCountryData::BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit)
{
    ACountryCode = FConsignor->CountryCode();
    ARegon = FConsignor->Identifier();
    bool ok = false;
    const int v = FConsignor->OrganizationalUnit().trimmed().toInt(&ok);
    AOrganizationUnit = ok ? v : 0;
}

void TELPCountryData::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCountryData*>(dest)) {
        // The base part comes first, then the note's own parts through its setters. Sections are
        // copied into the existing objects and the attachments and statements are cloned, so none
        // of these is shared between the two notes afterwards.
        ELPInUpdate(d, [&] {
            TELPDocumentData::AssignTo(dest);
            d->SetConsignor(FConsignor);
            d->SetConsignee(FConsignee);
            d->SetPaying(FPaying);
            d->SetStations(FStations);
            d->SetAttachments(Attachments());
            d->SetStatementsNotApplicable(StatementsNotApplicable());
            d->SetStatements(Statements());
            d->SetWagons(Wagons());
        });
        return;
    }
    TELPDocumentData::AssignTo(dest);
}

// ---------------------------------------------------------------- registration

namespace {

// Makes a new attribute object on each call, so no two properties share one.
std::shared_ptr<MaxLengthInfoAttribute> MaxLen(int n) { return std::make_shared<MaxLengthInfoAttribute>(n); }
std::shared_ptr<ColumnDataAttribute> Column() { return std::make_shared<ColumnDataAttribute>(); }

// The workbook store writes a class's own properties first, then its base's:
// the base declares the commodity in alphabetical order, the note kind
// declares its properties again with the limits of its form.
template <class C, class B>
void RegisterCommodityClass()
{
    // The chain is broken off and taken up again around Packages, which is added by a separate
    // function. That keeps the array at its alphabetical place between NHMName and RIDCode.
    ClassRegistrar<B>(false)
        .template Property<QString>(QStringLiteral("DescriptionNHMRID"), &B::DescriptionNHMRID, &B::SetDescriptionNHMRID)
        .template Property<int32_t>(QStringLiteral("MassDeclareByConsignor"), &B::MassDeclareByConsignor,
                                    &B::SetMassDeclareByConsignor)
        .template Property<QString>(QStringLiteral("NHM"), &B::NHM, &B::SetNHM)
        .template Property<QString>(QStringLiteral("NHMName"), &B::NHMName, &B::SetNHMName);
    ELPAddArrayProperty(B::StaticClass(), QStringLiteral("Packages"), &B::Packages, &B::SetPackages);
    ClassRegistrar<B>(false)
        .template Property<QString>(QStringLiteral("RIDCode"), &B::RIDCode, &B::SetRIDCode)
        .template Property<QString>(QStringLiteral("RIDName"), &B::RIDName, &B::SetRIDName)
        .template Property<QString>(QStringLiteral("RID_Id"), &B::RID_Id, &B::SetRID_Id);
    // An Attr belongs to the Property directly before it. Putting a new property between a
    // property and its attributes would silently move the limits to the new one.
    ClassRegistrar<C>()
        .template Property<QString>(QStringLiteral("DescriptionNHMRID"), &C::DescriptionNHMRID, &C::SetDescriptionNHMRID)
        .Attr(MaxLen(500))
        .Attr(Column())
        .template Property<QString>(QStringLiteral("NHM"), &C::NHM, &C::SetNHM)
        .Attr(MaxLen(8))
        .Attr(Column())
        .template Property<int32_t>(QStringLiteral("MassDeclareByConsignor"), &C::MassDeclareByConsignor,
                                    &C::SetMassDeclareByConsignor)
        .template Attr<MaxValueInfoAttribute>(9999999)
        .Attr(Column())
        .template Property<QString>(QStringLiteral("NHMName"), &C::NHMName, &C::SetNHMName)
        .Attr(MaxLen(350))
        .Attr(Column())
        .template Property<QString>(QStringLiteral("RIDCode"), &C::RIDCode, &C::SetRIDCode)
        .Attr(MaxLen(4))
        .Attr(Column())
        .template Property<QString>(QStringLiteral("RIDName"), &C::RIDName, &C::SetRIDName)
        .Attr(MaxLen(160))
        .Attr(Column())
        .template Property<QString>(QStringLiteral("RID_Id"), &C::RID_Id, &C::SetRID_Id)
        .Attr(MaxLen(8))
        .Attr(Column());
    // The factory is registered for the final class; the base above is described but gets no
    // factory here.
    THbBoundObject::RegisterFactory<C>();
}

// A wagon's seal declares its two properties again over its base's; a
// UTI's seal has them once.
template <class C, class B = void>
void RegisterSealClass()
{
    // With B left at void there are no members to name, and an ordinary if would not compile.
    // RegisterSealClass<TELPCountryWagonUTISeal>() therefore skips this block and registers the
    // final class alone.
    if constexpr (!std::is_void_v<B>)
        ClassRegistrar<B>(false)
            .template Property<int32_t>(QStringLiteral("Amount"), &B::Amount, &B::SetAmount)
            .template Property<QString>(QStringLiteral("Signs"), &B::Signs, &B::SetSigns);
    ClassRegistrar<C>()
        .template Property<int32_t>(QStringLiteral("Amount"), &C::Amount, &C::SetAmount)
        .template Attr<MaxValueInfoAttribute>(999)
        .Attr(Column())
        .template Property<QString>(QStringLiteral("Signs"), &C::Signs, &C::SetSigns)
        .Attr(MaxLen(25))
        .Attr(Column());
    THbBoundObject::RegisterFactory<C>();
}

} // namespace

// May be called repeatedly; later calls return at once, so no property is registered twice. Within
// a class the order of the statements is the order of its properties, which makes sorting or
// merging them a change of the output.
void RegisterELPCountryModelTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so that a call coming back here during the registration returns
    // as well.
    done = true;
    // The common model types come first, as the classes below build on them.
    RegisterELPModelTypes();
    auto maxLen = MaxLen;
    auto column = Column;

    using TPackageBase = TELPWagonPackage<TStructPointerIdData>;
    // The same three names appear on the base without limits and again on the package class with
    // them. A new package property has to be added in both places to follow this pattern.
    ClassRegistrar<TPackageBase>(false)
        .Property<int32_t>(QStringLiteral("Amount"), &TPackageBase::Amount, &TPackageBase::SetAmount)
        .Property<QString>(QStringLiteral("CargoKind"), &TPackageBase::CargoKind, &TPackageBase::SetCargoKind)
        .Property<QString>(QStringLiteral("CustomName"), &TPackageBase::CustomName, &TPackageBase::SetCustomName);
    ClassRegistrar<TELPCountryWagonPackage>()
        .Property<int32_t>(QStringLiteral("Amount"), &TELPCountryWagonPackage::Amount, &TELPCountryWagonPackage::SetAmount)
        .Attr<MaxValueInfoAttribute>(9999)
        .Attr(column())
        .Property<QString>(QStringLiteral("CargoKind"), &TELPCountryWagonPackage::CargoKind, &TELPCountryWagonPackage::SetCargoKind)
        .Attr(maxLen(2))
        .Attr(column())
        .Property<QString>(QStringLiteral("CustomName"), &TELPCountryWagonPackage::CustomName, &TELPCountryWagonPackage::SetCustomName)
        .Attr(maxLen(27))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPCountryWagonPackage>();

    RegisterCommodityClass<TELPCountryWagonCommodity, TELPCountryWagonCommodityBase>();
    // Added afterwards because it exists for commodities loaded directly in a wagon, not for those
    // in a UTI. It has no setter and is not stored, so a loaded note gets the count from its
    // packages property, not from a saved number.
    ClassRegistrar<TELPCountryWagonCommodity>(false)
        .Property<int32_t>(QStringLiteral("PackagesCount"), &TELPCountryWagonCommodity::PackagesCount)
        .NotStored()
        .Attr(column());
    RegisterCommodityClass<TELPCountryWagonUTICommodity, TELPCountryWagonUTICommodityBase>();

    RegisterSealClass<TELPCountryWagonSeal, TELPWagonSeal<TELPWagon>>();
    RegisterSealClass<TELPCountryWagonUTISeal>();
    // No properties of its own are registered here, but the factory still needs to know the class.
    ClassRegistrar<TELPCountrySeal>();
    THbBoundObject::RegisterFactory<TELPCountrySeal>();

    using TProtectionBase = TELPWagonTechnicalProtection<TELPWagon>;
    ClassRegistrar<TProtectionBase>(false)
        .Property<int32_t>(QStringLiteral("Amount"), &TProtectionBase::Amount, &TProtectionBase::SetAmount)
        .Property<QString>(QStringLiteral("Marking"), &TProtectionBase::Marking, &TProtectionBase::SetMarking)
        .Property<double>(QStringLiteral("Mass"), &TProtectionBase::Mass, &TProtectionBase::SetMass)
        .Property<double>(QStringLiteral("MassItem"), &TProtectionBase::MassItem, &TProtectionBase::SetMassItem)
        .Property<QString>(QStringLiteral("Name"), &TProtectionBase::Name, &TProtectionBase::SetName)
        .Property<QString>(QStringLiteral("Number"), &TProtectionBase::Number, &TProtectionBase::SetNumber)
        .Property<QString>(QStringLiteral("ProtectionCode"), &TProtectionBase::ProtectionCode,
                           &TProtectionBase::SetProtectionCode)
        .Property<double>(QStringLiteral("Volume"), &TProtectionBase::Volume, &TProtectionBase::SetVolume);
    // Amount has a lower limit too: 0 lies outside its range of 1 to 999, whereas the amounts of
    // seals and packages carry just an upper limit.
    ClassRegistrar<TELPCountryTechnicalProtection>()
        .Property<int32_t>(QStringLiteral("Amount"), &TELPCountryTechnicalProtection::Amount, &TELPCountryTechnicalProtection::SetAmount)
        .Attr<MinValueInfoAttribute>(1)
        .Attr<MaxValueInfoAttribute>(999)
        .Attr(column())
        .Property<QString>(QStringLiteral("Marking"), &TELPCountryTechnicalProtection::Marking, &TELPCountryTechnicalProtection::SetMarking)
        .Attr(maxLen(25))
        .Attr(column())
        .Property<double>(QStringLiteral("Mass"), &TELPCountryTechnicalProtection::Mass, &TELPCountryTechnicalProtection::SetMass)
        .Attr<MaxValueInfoAttribute>(999999.99)
        .Attr(column())
        .Property<double>(QStringLiteral("MassItem"), &TELPCountryTechnicalProtection::MassItem, &TELPCountryTechnicalProtection::SetMassItem)
        .Attr<MaxValueInfoAttribute>(9999.99)
        .Attr(column())
        .Property<QString>(QStringLiteral("Name"), &TELPCountryTechnicalProtection::Name, &TELPCountryTechnicalProtection::SetName)
        .Attr(maxLen(30))
        .Attr(column())
        .Property<QString>(QStringLiteral("Number"), &TELPCountryTechnicalProtection::Number, &TELPCountryTechnicalProtection::SetNumber)
        .Attr(maxLen(8))
        .Attr(column())
        .Property<QString>(QStringLiteral("ProtectionCode"), &TELPCountryTechnicalProtection::ProtectionCode,
                           &TELPCountryTechnicalProtection::SetProtectionCode)
        .Attr(maxLen(2))
        .Attr(column())
        .Property<double>(QStringLiteral("Volume"), &TELPCountryTechnicalProtection::Volume, &TELPCountryTechnicalProtection::SetVolume)
        .Attr<MaxValueInfoAttribute>(99.9)
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPCountryTechnicalProtection>();

    ClassRegistrar<TELPCountryWagonUTIBase>(false)
        .Property<QString>(QStringLiteral("Code"), &TELPCountryWagonUTIBase::Code, &TELPCountryWagonUTIBase::SetCode)
        .Property<QString>(QStringLiteral("CodeLength"), &TELPCountryWagonUTIBase::CodeLength,
                           &TELPCountryWagonUTIBase::SetCodeLength);
    // Arrays need the separate function, so the chain is split here and again for Seals.
    // Commodities thereby falls between CodeLength and Kind.
    ELPAddArrayProperty(TELPCountryWagonUTIBase::StaticClass(), QStringLiteral("Commodities"),
                        &TELPCountryWagonUTIBase::Commodities, &TELPCountryWagonUTIBase::SetCommodities);
    ClassRegistrar<TELPCountryWagonUTIBase>(false)
        .Property<int32_t>(QStringLiteral("Kind"), &TELPCountryWagonUTIBase::Kind, &TELPCountryWagonUTIBase::SetKind)
        .Property<int32_t>(QStringLiteral("Mass"), &TELPCountryWagonUTIBase::Mass, &TELPCountryWagonUTIBase::SetMass)
        .Property<QString>(QStringLiteral("Number"), &TELPCountryWagonUTIBase::Number, &TELPCountryWagonUTIBase::SetNumber);
    ELPAddArrayProperty(TELPCountryWagonUTIBase::StaticClass(), QStringLiteral("Seals"), &TELPCountryWagonUTIBase::Seals,
                        &TELPCountryWagonUTIBase::SetSeals);
    // Mass and MassDeclaredByConsignor are separate values with separate limits, 99999 and
    // 9999999. The two commodity texts at the end have a getter alone and are not stored, so
    // loading never tries to set them.
    ClassRegistrar<TELPCountryWagonUTI>()
        .Property<QString>(QStringLiteral("Code"), &TELPCountryWagonUTI::Code, &TELPCountryWagonUTI::SetCode)
        .Attr(maxLen(8))
        .Attr(column())
        .Property<QString>(QStringLiteral("CodeLength"), &TELPCountryWagonUTI::CodeLength, &TELPCountryWagonUTI::SetCodeLength)
        .Attr(maxLen(2))
        .Attr(column())
        .Property<int32_t>(QStringLiteral("Kind"), &TELPCountryWagonUTI::Kind, &TELPCountryWagonUTI::SetKind)
        .Attr(column())
        .Property<int32_t>(QStringLiteral("Mass"), &TELPCountryWagonUTI::Mass, &TELPCountryWagonUTI::SetMass)
        .Attr<MaxValueInfoAttribute>(99999)
        .Attr(column())
        .Property<int32_t>(QStringLiteral("MassDeclaredByConsignor"), &TELPCountryWagonUTI::MassDeclaredByConsignor,
                           &TELPCountryWagonUTI::SetMassDeclaredByConsignor)
        .Attr<MaxValueInfoAttribute>(9999999)
        .Attr(column())
        .Property<QString>(QStringLiteral("Number"), &TELPCountryWagonUTI::Number, &TELPCountryWagonUTI::SetNumber)
        .Attr(maxLen(11))
        .Attr(column())
        .Property<QString>(QStringLiteral("CommodityNHM"), &TELPCountryWagonUTI::CommodityNHM)
        .NotStored()
        .Attr(maxLen(50))
        .Attr(column())
        .Property<QString>(QStringLiteral("CommodityNHMName"), &TELPCountryWagonUTI::CommodityNHMName)
        .NotStored()
        .Attr(maxLen(300))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPCountryWagonUTI>();

    // The wagon's two commodity texts are derived in the same way as those of a UTI: shown in
    // columns with a length limit, but neither stored nor settable.
    ClassRegistrar<TELPCountryWagon>()
        .Property<QString>(QStringLiteral("CommodityNHM"), &TELPCountryWagon::CommodityNHM)
        .NotStored()
        .Attr(maxLen(50))
        .Attr(column())
        .Property<QString>(QStringLiteral("CommodityNHMName"), &TELPCountryWagon::CommodityNHMName)
        .NotStored()
        .Attr(maxLen(300))
        .Attr(column());
    ELPAddArrayProperty(TELPCountryWagon::StaticClass(), QStringLiteral("Commodity"), &TELPCountryWagon::Commodity,
                        &TELPCountryWagon::SetCommodity);
    // Taken up again after the Commodity array, so that LoadLength is written after it and before
    // Seals.
    ClassRegistrar<TELPCountryWagon>(false)
        .Property<double>(QStringLiteral("LoadLength"), &TELPCountryWagon::LoadLength, &TELPCountryWagon::SetLoadLength)
        .Attr<MaxValueInfoAttribute>(99.99)
        .Attr(column());
    ELPAddArrayProperty(TELPCountryWagon::StaticClass(), QStringLiteral("Seals"), &TELPCountryWagon::Seals,
                        &TELPCountryWagon::SetSeals);
    ELPAddArrayProperty(TELPCountryWagon::StaticClass(), QStringLiteral("TechnicalProtection"),
                        &TELPCountryWagon::TechnicalProtection, &TELPCountryWagon::SetTechnicalProtection);
    ELPAddArrayProperty(TELPCountryWagon::StaticClass(), QStringLiteral("UTIs"), &TELPCountryWagon::UTIs,
                        &TELPCountryWagon::SetUTIs);
    THbBoundObject::RegisterFactory<TELPCountryWagon>();

    ClassRegistrar<TELPCountryConsignor>();
    THbBoundObject::RegisterFactory<TELPCountryConsignor>();
    ClassRegistrar<TELPCountryConsignee>();
    THbBoundObject::RegisterFactory<TELPCountryConsignee>();
    ClassRegistrar<TELPCountryDispatchStation>();
    THbBoundObject::RegisterFactory<TELPCountryDispatchStation>();
    ClassRegistrar<TELPCountryDestinationStation>();
    THbBoundObject::RegisterFactory<TELPCountryDestinationStation>();
    // Both stations are object properties whose classes were registered just above, together with
    // their factories.
    ClassRegistrar<TELPCountryStations>()
        .Property<TELPCountryDispatchStation*>(QStringLiteral("Despatch"), &TELPCountryStations::Despatch,
                                               &TELPCountryStations::SetDespatch)
        .Property<TELPCountryDestinationStation*>(QStringLiteral("Destination"), &TELPCountryStations::Destination,
                                                  &TELPCountryStations::SetDestination);
    THbBoundObject::RegisterFactory<TELPCountryStations>();
    // The lengths are described here and not enforced by the setters, which store what they get.
    // None of these properties is marked as a column.
    ClassRegistrar<TELPCountryPaying>()
        .Property<QString>(QStringLiteral("AgreementNumber"), &TELPCountryPaying::AgreementNumber, &TELPCountryPaying::SetAgreementNumber)
        .Attr(maxLen(20))
        .Property<int32_t>(QStringLiteral("Code"), &TELPCountryPaying::Code, &TELPCountryPaying::SetCode)
        .Property<QString>(QStringLiteral("PayerIdentifier"), &TELPCountryPaying::PayerIdentifier, &TELPCountryPaying::SetPayerIdentifier)
        .Attr(maxLen(14));
    THbBoundObject::RegisterFactory<TELPCountryPaying>();
    ClassRegistrar<TELPCountryAttachment>();
    THbBoundObject::RegisterFactory<TELPCountryAttachment>();
    ClassRegistrar<TELPCountryStatementNotApplicable>();
    THbBoundObject::RegisterFactory<TELPCountryStatementNotApplicable>();
    // the array first: the workbook store writes the properties in this order
    ELPAddStringArrayProperty(
        TELPCountryStatement::StaticClass(), QStringLiteral("Data"),
        [](const TObject* o) { return dynamic_cast<const TELPStatement*>(o)->Data(); },
        [](TObject* o, const QStringList& v) { dynamic_cast<TELPStatement*>(o)->SetData(v); });
    // The limit of 3 is for the statement code and 180 for its content. The limit for a single
    // data text, 40, stands on the data row class below.
    ClassRegistrar<TELPCountryStatement>()
        .Property<QString>(QStringLiteral("Statement"), &TELPCountryStatement::Statement, &TELPCountryStatement::SetStatement)
        .Attr(maxLen(3))
        .Attr(column())
        .Attr<PasteDefaultProp>()
        .Property<QString>(QStringLiteral("StatementContent"), &TELPCountryStatement::StatementContent,
                           &TELPCountryStatement::SetStatementContent)
        .Attr(maxLen(180))
        .Attr(column());
    THbBoundObject::RegisterFactory<TELPCountryStatement>();
    // StatementId has no setter, since a row belongs to the statement it was made for. No factory
    // is registered either: a row needs its statement and index, which StatementDataProduce passes
    // in.
    ClassRegistrar<TELPCountryStatementData>()
        .Property<uint64_t>(QStringLiteral("StatementId"), &TELPCountryStatementData::StatementId)
        .Attr(column())
        .Property<QString>(QStringLiteral("Data"), &TELPCountryStatementData::Data, &TELPCountryStatementData::SetData)
        .Attr(maxLen(40))
        .Attr(column());

    // properties in the order the workbook store writes them
    ClassRegistrar<TELPCountryData>().ClassAttr(std::make_shared<SkipDeserializationFree>());
    TClass note = TELPCountryData::StaticClass();
    ELPAddArrayProperty(note, QStringLiteral("Attachments"), &TELPCountryData::Attachments, &TELPCountryData::SetAttachments);
    // The note's chain is split around its arrays for the same reason as above, giving an
    // alphabetical order from Attachments to Wagons.
    ClassRegistrar<TELPCountryData>(false)
        .Property<TELPCountryConsignee*>(QStringLiteral("Consignee"), &TELPCountryData::Consignee, &TELPCountryData::SetConsignee)
        .Property<TELPCountryConsignor*>(QStringLiteral("Consignor"), &TELPCountryData::Consignor, &TELPCountryData::SetConsignor)
        .Property<TELPCountryPaying*>(QStringLiteral("Paying"), &TELPCountryData::Paying, &TELPCountryData::SetPaying);
    ELPAddArrayProperty(note, QStringLiteral("Statements"), &TELPCountryData::Statements, &TELPCountryData::SetStatements);
    ELPAddArrayProperty(note, QStringLiteral("StatementsNotApplicable"), &TELPCountryData::StatementsNotApplicable,
                        &TELPCountryData::SetStatementsNotApplicable);
    ClassRegistrar<TELPCountryData>(false).Property<TELPCountryStations*>(
        QStringLiteral("Stations"), &TELPCountryData::Stations, &TELPCountryData::SetStations);
    // The function returns the property entry instead of a chain, so the attributes are appended
    // by hand, directly after the entry was made.
    PropertyInfo& wagons = ELPAddArrayProperty(note, QStringLiteral("Wagons"), &TELPCountryData::Wagons, &TELPCountryData::SetWagons);
    wagons.Attributes.push_back(std::make_shared<PasteArrayAdd>());
    wagons.Attributes.push_back(std::make_shared<MaxLengthInfoAttribute>(99));
    THbBoundObject::RegisterFactory<TELPCountryData>();
}
