/*
 * Exercises the domestic consignment note: a note holds wagons, while the wagons' commodities,
 * packages, UTIs, seals and technical protections sit in flat lists of the note, each item knowing
 * its master. The helpers create details and hang them on a wagon through SetMaster; Fill builds a
 * complete note, and Content with TKeys turns a flat list into values that can be compared between
 * two notes. The tests cover copying, numbering, derived masses, codes, check sums and change
 * reports. The model types must be registered first, which the ELPCountry fixture does; the
 * validation result test at the end runs without it.
 */
#include "ELPTestSupport.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/model/uELPCountry.Model.h"
#include <gtest/gtest.h>
#include <memory>

using namespace elptest;

namespace {

// SetUp registers the types before each test body, but Sum is a member initialiser and is made
// earlier, during construction, so CheckSum must not depend on that registration.
class ELPCountry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        RegisterELPCountryModelTypes();
    }
    IPtr<IHbCheckSum32> Sum = CheckSum();
};

TELPCountryWagonCommodity* AddCommodity(TELPCountryWagon* w, const QString& nhm, int mass, int packages)
{
    auto* c = new TELPCountryWagonCommodity;
    c->SetMaster(w);
    c->SetNHM(nhm);
    c->SetNHMName("Towar " + nhm);
    c->SetMassDeclareByConsignor(mass);
    for (int i = 0; i < packages; ++i) {
        auto* p = new TELPCountryWagonPackage;
        p->SetMaster(c);
        // Amount and name change with i (10 and Skrzynia 0, then 11 and Skrzynia 1), so the
        // packages of one commodity differ in check sum and a swapped order shows up in Content.
        p->SetAmount(10 + i);
        p->SetCargoKind("BX");
        p->SetCustomName(QStringLiteral("Skrzynia %1").arg(i));
    }
    return c;
}

// storedMass is the value entered on the UTI itself. MassDeclaredByConsignor returns it while the
// UTI has no commodities; once it has some, their sum is read instead and the entered value
// remains in MassDeclaredByConsignorValue.
TELPCountryWagonUTI* AddUTI(TELPCountryWagon* w, const QString& number, int storedMass)
{
    auto* u = new TELPCountryWagonUTI;
    u->SetMaster(w);
    u->SetNumber(number);
    u->SetCode("K1");
    u->SetMass(2200);
    u->SetMassDeclaredByConsignor(storedMass);
    return u;
}

// Two wagons with every kind of detail.
void Fill(TELPCountryData& note)
{
    // Marks a UTI shipment, so a wagon's declared mass goes by its UTIs and not by its own
    // commodities, although each wagon below gets both.
    note.ShipmentInfo()->SetShipmentUTI(true);
    note.Commodity()->SetNHM("27011200");
    note.Consignor()->SetName("Nadawca");
    note.Consignee()->SetNIP("1234567890");
    note.Paying()->SetAgreementNumber("UM-1");
    note.Stations()->Despatch()->SetCode("12345");
    note.Stations()->Destination()->SetCode("54321");
    auto* st = new TELPCountryStatement;
    // The content goes in before the data because its placeholders fix how many values the
    // statement has, here two.
    st->SetStatementContent("Masa [dane1] kg [dane2]");
    st->SetData({"100", "x"});
    note.StatementsList().Add(st);
    auto* na = new TELPCountryStatementNotApplicable;
    na->SetStatementContent("Nie dotyczy");
    note.StatementsNotApplicableList().Add(na);
    auto* at = new TELPCountryAttachment;
    at->SetCode("A1");
    note.AttachmentsList().Add(at);

    for (int k = 0; k < 2; ++k) {
        auto* w = new TELPCountryWagon;
        // Set before the add, because the list places a wagon by its order id. Left at 0, the
        // second wagon would go in front of the first.
        w->SetOrderId(k + 1);
        note.WagonsList().Add(w);
        w->SetNumber(QStringLiteral("31514567890%1").arg(k));
        w->SetMass(22000 + k);
        w->SetLoadLength(12.5);
        AddCommodity(w, "11111111", 1000, 2);
        AddCommodity(w, "22222222", 2000, 1);
        auto* u = AddUTI(w, QStringLiteral("ABCU123456%1").arg(k), 500);
        auto* uc = new TELPCountryWagonUTICommodity;
        uc->SetMaster(u);
        uc->SetNHM("33333333");
        uc->SetMassDeclareByConsignor(300);
        auto* us = new TELPCountryWagonUTISeal;
        us->SetMaster(u);
        us->SetSigns("U1");
        us->SetAmount(1);
        auto* tp = new TELPCountryTechnicalProtection;
        tp->SetMaster(w);
        tp->SetName("Kłonica");
        tp->SetAmount(2);
        tp->SetMassItem(1.5);
        w->SealsAdd("PL 123", 2, QString());
    }
}

// A flat list's items as (their master's key, their check sum), in list order;
// empty when the items of one master do not stand together.
template <class T, class F>
QList<QPair<int, uint32_t>> Content(TObjectList<T>& list, IHbCheckSum32* sum, F key)
{
    QList<QPair<int, uint32_t>> r;
    QList<int> seen;
    for (T* d : list) {
        const int k = key(d);
        // A key that returns after another one means a split group: 0, 0, 1, 1 passes, while 0, 1,
        // 0 fails at the third item, where the last key is 1 and 0 was already seen.
        if (!r.isEmpty() && r.last().first != k && seen.contains(k))
            return {};
        seen.append(k);
        r.append({k, d->CalcCheckSum(sum, 0)});
    }
    // The lists group details by master identity, which differs between a note and its copy, so
    // the groups may come in another order. Sorting by key lines them up, and it has to be stable
    // because the order within one master is part of the comparison.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return r;
}

// Keys of masters by their place in the note: wagon, then the detail within the wagon.
struct TKeys {
    const TELPCountryData& note;
    int Wagon(TELPWagon* w) const { return int(note.Wagons().indexOf(static_cast<TELPCountryWagon*>(w))); }
    int UTI(TELPCountryWagonUTI* u) const
    {
        auto* w = static_cast<TELPCountryWagon*>(u->Master());
        // The wagon's place times 100 plus the place within the wagon: the first UTI of the second
        // wagon gets 100. Keys stay distinct while a wagon has at most 100 UTIs.
        return Wagon(w) * 100 + int(w->UTIs().indexOf(u));
    }
    int Commodity(TStructPointerIdData* c) const
    {
        // A master of another class gives null here, so this key is usable only for packages that
        // hang under a wagon commodity.
        auto* wc = dynamic_cast<TELPCountryWagonCommodity*>(c);
        auto* w = static_cast<TELPCountryWagon*>(wc->Master());
        return Wagon(w) * 100 + int(w->Commodity().indexOf(wc));
    }
};

// Takes one filled note through its stages: count the details, copy, compare list by list, change
// the copy, remove one wagon and extract the other. Each stage starts from the state the previous
// one left, so their order matters.
TEST_F(ELPCountry, AssignCopiesEverythingAndRemovalTakesTheDetails)
{
    TELPCountryData note;
    Fill(note);
    // Two wagons with two commodities each give 4, and 2 + 1 packages per wagon give 6. The other
    // wagon lists get one item per wagon, and the single statement gives a row for each of its two
    // placeholders. A change in Fill has to be carried over here.
    EXPECT_EQ(note.WagonsCommodityList().Count(), 4);
    EXPECT_EQ(note.WagonsCommodityPackagesList().Count(), 6);
    EXPECT_EQ(note.WagonsUTIList().Count(), 2);
    EXPECT_EQ(note.WagonsUTICommodityList().Count(), 2);
    EXPECT_EQ(note.WagonsUTISealList().Count(), 2);
    EXPECT_EQ(note.WagonsSealsList().Count(), 2);
    EXPECT_EQ(note.WagonsTechnicalProtectionList().Count(), 2);
    EXPECT_EQ(note.StatementsDataList().Count(), 2);

    TELPCountryData copy;
    copy.Assign(&note);
    EXPECT_EQ(copy.CalcCheckSum(Sum.get(), 0), note.CalcCheckSum(Sum.get(), 0));
    TKeys n{note}, c{copy};
    // Each helper returns a key function that only refers to its TKeys, so n and c must be named
    // objects that outlive the comparisons. The auto* parameter lets byWagon serve commodities,
    // seals, protections and UTIs alike.
    auto byWagon = [](const TKeys& k) { return [&k](auto* d) { return k.Wagon(d->Master()); }; };
    auto byUTI = [](const TKeys& k) { return [&k](auto* d) { return k.UTI(d->Master()); }; };
    auto byCommodity = [](const TKeys& k) { return [&k](auto* d) { return k.Commodity(d->Master()); }; };
    // Content is also empty for scattered items, and two empty results would compare equal, so the
    // source is first shown to give a real one.
    EXPECT_FALSE(Content(note.WagonsCommodityList(), Sum.get(), byWagon(n)).isEmpty());
    EXPECT_EQ(Content(copy.WagonsCommodityList(), Sum.get(), byWagon(c)), Content(note.WagonsCommodityList(), Sum.get(), byWagon(n)));
    EXPECT_EQ(Content(copy.WagonsSealsList(), Sum.get(), byWagon(c)), Content(note.WagonsSealsList(), Sum.get(), byWagon(n)));
    EXPECT_EQ(Content(copy.WagonsTechnicalProtectionList(), Sum.get(), byWagon(c)),
              Content(note.WagonsTechnicalProtectionList(), Sum.get(), byWagon(n)));
    EXPECT_EQ(Content(copy.WagonsUTIList(), Sum.get(), byWagon(c)), Content(note.WagonsUTIList(), Sum.get(), byWagon(n)));
    EXPECT_EQ(Content(copy.WagonsUTICommodityList(), Sum.get(), byUTI(c)), Content(note.WagonsUTICommodityList(), Sum.get(), byUTI(n)));
    EXPECT_EQ(Content(copy.WagonsUTISealList(), Sum.get(), byUTI(c)), Content(note.WagonsUTISealList(), Sum.get(), byUTI(n)));
    EXPECT_FALSE(Content(note.WagonsCommodityPackagesList(), Sum.get(), byCommodity(n)).isEmpty());
    EXPECT_EQ(Content(copy.WagonsCommodityPackagesList(), Sum.get(), byCommodity(c)),
              Content(note.WagonsCommodityPackagesList(), Sum.get(), byCommodity(n)));
    EXPECT_EQ(copy.StatementsDataList().Count(), 2);
    for (TELPCountryWagonCommodity* c : copy.WagonsCommodityList())
        EXPECT_EQ(c->Master()->LetterData(), &copy);  // the copies hang under the copy's wagons

    // the copy's details are its own: changing one leaves the source alone
    const uint32_t before = note.CalcCheckSum(Sum.get(), 0);
    copy.WagonsCommodityList()[0]->SetNHM("99999999");
    EXPECT_EQ(note.CalcCheckSum(Sum.get(), 0), before);
    EXPECT_NE(copy.CalcCheckSum(Sum.get(), 0), before);

    // removing a wagon leaves none of its details behind
    TELPCountryWagon* first = copy.WagonsList()[0];
    // The ids are collected before Remove, because the checks below search by MasterId and first
    // is not to be used after the removal.
    const uintptr_t id = first->Id();
    QList<uintptr_t> utiIds, commodityIds;
    for (auto* u : first->UTIs())
        utiIds.append(u->Id());
    for (auto* c : first->Commodity())
        commodityIds.append(c->Id());
    copy.WagonsList().Remove(first);
    // Compares stored ids, so the removed wagon is not touched. With no masters given it would be
    // true for any list; here it gets one wagon, one UTI or two commodities.
    auto noneOf = [](auto& list, const QList<uintptr_t>& masters) {
        for (auto* d : list)
            if (masters.contains(d->MasterId()))
                return false;
        return true;
    };
    EXPECT_TRUE(noneOf(copy.WagonsCommodityList(), {id}));
    EXPECT_TRUE(noneOf(copy.WagonsTechnicalProtectionList(), {id}));
    EXPECT_TRUE(noneOf(copy.WagonsSealsList(), {id}));
    EXPECT_TRUE(noneOf(copy.WagonsUTIList(), {id}));
    EXPECT_TRUE(noneOf(copy.WagonsUTICommodityList(), utiIds));
    EXPECT_TRUE(noneOf(copy.WagonsUTISealList(), utiIds));
    EXPECT_TRUE(noneOf(copy.WagonsCommodityPackagesList(), commodityIds));
    // What remains belongs to the second wagon: 4 - 2 commodities, 6 - 3 packages and 2 - 1 UTI
    // commodities.
    EXPECT_EQ(copy.WagonsCommodityList().Count(), 2);
    EXPECT_EQ(copy.WagonsCommodityPackagesList().Count(), 3);
    EXPECT_EQ(copy.WagonsUTICommodityList().Count(), 1);

    // extracting leaves them
    TELPCountryWagon* second = copy.WagonsList()[0];
    std::unique_ptr<TELPCountryWagon> out(copy.WagonsList().Extract(second));
    EXPECT_EQ(copy.WagonsCommodityList().Count(), 2);
    // out is declared after copy and so destroyed first; commodities still in the list would then
    // hang under a wagon that no longer exists.
    copy.WagonsCommodityList().Clear();  // before the extracted wagon goes
}

TEST_F(ELPCountry, WagonsSetterCopiesAndNumbersInArrayOrder)
{
    std::vector<std::unique_ptr<TELPCountryWagon>> given;
    for (int k = 0; k < 2; ++k) {
        given.emplace_back(new TELPCountryWagon);
        // Ids 7 and 8 differ from the places 1 and 2, so the checks below can tell a copied order
        // id from one given by the list.
        given.back()->SetOrderId(7 + k);
        AddCommodity(given.back().get(), QStringLiteral("1000000%1").arg(k), 10, 0);
        AddCommodity(given.back().get(), QStringLiteral("2000000%1").arg(k), 20, 1);
    }
    TELPCountryData note;
    note.SetWagons({given[0].get(), given[1].get()});
    ASSERT_EQ(note.WagonsList().Count(), 2);
    EXPECT_EQ(note.WagonsList()[0]->OrderId(), 7);  // the source's order id, copied last,
    EXPECT_EQ(note.WagonsList()[1]->OrderId(), 8);  // and the wagons stay in array order
    ASSERT_EQ(note.WagonsCommodityList().Count(), 4);
    EXPECT_EQ(note.WagonsCommodityList()[0]->Master(), note.WagonsList()[0]);
    EXPECT_EQ(note.WagonsCommodityList()[1]->Master(), note.WagonsList()[0]);
    EXPECT_EQ(note.WagonsCommodityList()[2]->Master(), note.WagonsList()[1]);
    EXPECT_EQ(note.WagonsCommodityList()[0]->NHM(), "10000000");
    EXPECT_EQ(note.WagonsCommodityList()[1]->OrderId(), 2);
    EXPECT_EQ(note.WagonsCommodityPackagesList().Count(), 2);
    // the given objects are not taken over
    EXPECT_FALSE(note.WagonsList().Contains(given[0].get()));
    // Had the setter moved the details instead of copying them, the source wagon would now count
    // 0.
    EXPECT_EQ(given[0]->CommodityDetailsCount(), 2);
    for (auto* c : note.WagonsCommodityList())
        EXPECT_FALSE(given[0]->Commodity().contains(c));
}

// A wagon added with order id 0 goes to the front and is then numbered, and an added wagon takes
// TareByClient from the one standing before it. The first note fills from the front, the second in
// order at the end.
TEST_F(ELPCountry, NewWagonsAreNumberedAndInheritTareByClient)
{
    TELPCountryData note;
    for (int k = 1; k <= 3; ++k) {
        auto* w = new TELPCountryWagon;
        // Only the third wagon has the flag, and it then stands first. The zero wagon goes in
        // before it and must not pick the flag up, since it has no wagon in front.
        w->SetTareByClient(k == 3);
        note.WagonsList().Add(w);
        EXPECT_EQ(w->OrderId(), k);  // numbered, but each new one stands first
        EXPECT_EQ(w->LetterData(), &note);
    }
    auto* zero = new TELPCountryWagon;
    note.WagonsList().Add(zero);
    EXPECT_EQ(zero->OrderId(), 4);
    EXPECT_EQ(note.WagonsList()[0], zero);  // placed by its order id 0
    EXPECT_FALSE(zero->TareByClient());     // first: inherits nothing

    TELPCountryData other;
    for (int k = 1; k <= 3; ++k) {
        auto* w = new TELPCountryWagon;
        w->SetOrderId(k);
        other.WagonsList().Add(w);
        w->SetTareByClient(k == 3);  // after the add: an added wagon takes over its neighbour's
    }
    auto* fourth = new TELPCountryWagon;
    fourth->SetOrderId(4);
    // Order id 4 sorts after 1 to 3, so the new wagon follows the only one with the flag and takes
    // true from it.
    other.WagonsList().Add(fourth);
    EXPECT_EQ(other.WagonsList().Last(), fourth);
    EXPECT_TRUE(fourth->TareByClient());
}

// Mass and item mass are tied: setting the item mass or the amount makes the total their product,
// while setting the total directly drops the item mass to 0, and from then on the total stands by
// itself.
TEST_F(ELPCountry, TechnicalProtectionMass)
{
    TELPCountryTechnicalProtection tp;
    tp.SetMassItem(2.5);
    tp.SetAmount(4);
    EXPECT_EQ(tp.Mass(), 10.0);
    EXPECT_EQ(tp.MassItem(), 2.5);
    tp.SetMass(12);
    EXPECT_EQ(tp.MassItem(), 0.0);
    // Multiplying again would give 5 x 0 = 0; the entered 12 has to survive a change of amount.
    tp.SetAmount(5);
    EXPECT_EQ(tp.Mass(), 12.0);

    TELPCountryTechnicalProtection src, dst;
    src.SetAmount(4);
    src.SetMassItem(2.5);
    src.SetMass(12);
    src.SetMassItem(2.5);  // (4, 2.5) gives 10 again; force the inconsistent source
    src.SetMass(12);
    EXPECT_EQ(src.MassItem(), 0.0);
    TELPCountryTechnicalProtection inconsistent;
    // The three values must be taken over as they are: working the total out from amount 4 and
    // item mass 0 would lose the 12.
    inconsistent.Assign(&src);
    EXPECT_EQ(inconsistent.Amount(), 4);
    EXPECT_EQ(inconsistent.MassItem(), 0.0);
    EXPECT_EQ(inconsistent.Mass(), 12.0);

    TELPCountryTechnicalProtection consistent;
    consistent.SetAmount(4);
    consistent.SetMassItem(2.5);
    consistent.SetOrderId(9);
    dst.SetOrderId(3);
    dst.Assign(&consistent);
    EXPECT_EQ(dst.Mass(), 10.0);
    EXPECT_EQ(dst.MassItem(), 2.5);
    EXPECT_EQ(dst.OrderId(), 3);  // the order id is not copied here

    // Limits are read from the class passed in, so no object is needed. Fractions such as
    // 999999.99 have no exact binary form, hence EXPECT_DOUBLE_EQ.
    EXPECT_EQ(TELPCountryTechnicalProtection::MaxValueAmount(TELPCountryTechnicalProtection::StaticClass()), 999);
    EXPECT_DOUBLE_EQ(TELPCountryTechnicalProtection::MaxValueMass(TELPCountryTechnicalProtection::StaticClass()), 999999.99);
    EXPECT_DOUBLE_EQ(TELPCountryTechnicalProtection::MaxValueMassItem(TELPCountryTechnicalProtection::StaticClass()), 9999.99);
    EXPECT_DOUBLE_EQ(TELPCountryTechnicalProtection::MaxValueVolume(TELPCountryTechnicalProtection::StaticClass()), 99.9);
    EXPECT_EQ(TELPCountryWagonCommodity::MaxLengthNHM(TELPCountryWagonCommodity::StaticClass()), 8);
    EXPECT_EQ(TELPCountryWagonUTI::MaxLengthUTINumber(TELPCountryWagonUTI::StaticClass()), 11);
}

// Adding signs that match an existing seal, in either letter case, raises that seal's amount
// instead of making a second one: 2 + 2 = 4, then 4 + 1 = 5.
TEST_F(ELPCountry, SealsAddFindsSignsWithoutRegardToCase)
{
    TELPCountryWagon w;
    EXPECT_FALSE(w.HasDetails({wdkSeal}));
    w.SealsAdd("abc 12", 2, QString());
    w.SealsAdd("abc 12", 2, QString());
    ASSERT_EQ(w.Seals().size(), 1);
    EXPECT_EQ(w.Seals()[0]->Amount(), 4);
    w.SealsAdd("ABC 12", 1, QString());
    EXPECT_EQ(w.Seals()[0]->Amount(), 5);
    EXPECT_TRUE(w.HasDetails({wdkSeal}));
    // The search goes by whole words: the signs split into abc and 12, so ab is not found although
    // abc begins with it.
    EXPECT_TRUE(w.SealsContains("Abc"));
    EXPECT_TRUE(w.SealsContains("12"));
    EXPECT_FALSE(w.SealsContains("ab"));
    w.SealsClear();
    EXPECT_TRUE(w.Seals().isEmpty());
}

TEST_F(ELPCountry, UTIDeclaredMasses)
{
    TELPCountryData note;
    note.ShipmentInfo()->SetShipmentUTI(true);
    auto* w = new TELPCountryWagon;
    note.WagonsList().Add(w);
    auto* u1 = AddUTI(w, "U1", 1000);
    AddUTI(w, "U2", 2000);
    EXPECT_EQ(w->MassDeclaredByConsignorSum(), 3000);
    EXPECT_EQ(w->MassDeclareByConsignor(), 3000);
    for (int m : {400, 500}) {
        auto* c = new TELPCountryWagonUTICommodity;
        c->SetMaster(u1);
        c->SetMassDeclareByConsignor(m);
    }
    // U1 now goes by its commodities, 400 + 500 = 900, while the entered 1000 stays readable. The
    // wagon therefore gets 900 + 2000 = 2900.
    EXPECT_EQ(u1->MassDeclaredByConsignor(), 900);
    EXPECT_EQ(u1->MassDeclaredByConsignorValue(), 1000);
    EXPECT_EQ(w->MassDeclaredByConsignorSum(), 2900);
    EXPECT_EQ(w->UTINumbers(), (QStringList{"U1", "U2"}));
    EXPECT_EQ(w->UTITareMass(), 4400);
    note.ShipmentInfo()->SetShipmentUTI(false);
    EXPECT_EQ(w->MassDeclaredByConsignorSum(), 0);  // its own commodities now: none
}

// A wagon's code text joins the different codes of its goods with a slash, each grouped 4-2-2 by
// no-break spaces. The note's own commodity stands in when the wagon has no goods or a UTI has no
// code.
TEST_F(ELPCountry, GoodsCodesAndNames)
{
    const QString nbsp(QChar(0x00A0));
    TELPCountryData note;
    note.Commodity()->SetNHM("27011200");
    note.Commodity()->SetNHMName("Węgiel");
    auto* w = new TELPCountryWagon;
    note.WagonsList().Add(w);
    EXPECT_EQ(w->CommodityNHM(), "2701" + nbsp + "12" + nbsp + "00");  // the note's commodity stands in
    EXPECT_EQ(w->CommodityNHMName(), "Węgiel");
    AddCommodity(w, "11112222", 1, 0);
    AddCommodity(w, "11112222", 1, 0);
    AddCommodity(w, "33334444", 1, 0);
    EXPECT_EQ(w->CommodityNHM(), "1111" + nbsp + "22" + nbsp + "22/3333" + nbsp + "44" + nbsp + "44");

    auto* v = new TELPCountryWagon;
    note.WagonsList().Add(v);
    AddCommodity(v, "", 1, 0);
    AddCommodity(v, "55556666", 1, 0);
    // An empty code still counts as a value and leaves an empty part before the slash; having a
    // commodity at all keeps the note's code from standing in.
    EXPECT_TRUE(v->CommodityNHM().startsWith("/"));

    TELPCountryWagon loose;
    EXPECT_EQ(loose.CommodityNHM(), "");

    note.ShipmentInfo()->SetShipmentUTI(true);
    auto* x = new TELPCountryWagon;
    note.WagonsList().Add(x);
    // A has no commodity, and B has one with a mass but no code. Both read the note's code, and
    // the equal codes merge into one.
    AddUTI(x, "A", 0);
    auto* u2 = AddUTI(x, "B", 0);
    auto* c = new TELPCountryWagonUTICommodity;
    c->SetMaster(u2);
    c->SetMassDeclareByConsignor(500);
    EXPECT_EQ(x->CommodityNHM(), "2701" + nbsp + "12" + nbsp + "00");  // both give the default, once
    EXPECT_EQ(u2->CommodityNHM(), "2701" + nbsp + "12" + nbsp + "00");
}

// A wagon on its own keeps its details in its own container; after it joins a note they live in
// the note's list, and the wagon's container shows just its share. The same calls have to work in
// both states.
TEST_F(ELPCountry, ContainersNumberCountAndMove)
{
    TELPCountryWagon w;
    EXPECT_EQ(w.SealsDetails()->Count(), 0);
    EXPECT_EQ(w.SealsDetails()->CalcCheckSum(Sum.get(), 123), 123u);
    QList<TELPCountryWagonSeal*> seals;
    for (int i = 0; i < 3; ++i) {
        auto* s = new TELPCountryWagonSeal;
        s->SetMaster(&w);
        s->SetSigns(QString::number(i));
        seals.append(s);
    }
    EXPECT_EQ(seals[2]->OrderId(), 3);
    // This leaves ids 1 and 3. The next is 4, one above the highest; going by the count would give
    // 3 a second time.
    w.SealsDetails()->Remove(seals[1]);
    auto* fourth = new TELPCountryWagonSeal;
    fourth->SetMaster(&w);
    EXPECT_EQ(fourth->OrderId(), 4);

    // SetArray gives copies numbered in array order; the given ones stay outside
    TELPCountryWagonSeal a, b, c;
    a.SetSigns("a");
    b.SetSigns("b");
    c.SetSigns("c");
    // Replaces the three seals the wagon holds by now. a, b and c live on the stack, so the wagon
    // must keep copies of them, and their Master stays null.
    w.SetSeals({&a, &b, &c});
    ASSERT_EQ(w.Seals().size(), 3);
    EXPECT_EQ(w.Seals()[2]->Signs(), "c");
    EXPECT_EQ(w.Seals()[2]->OrderId(), 3);
    EXPECT_EQ(a.Master(), nullptr);
    w.SetSeals(w.Seals());  // its own details: copied before they go
    EXPECT_EQ(w.Seals().size(), 3);
    EXPECT_EQ(w.Seals()[0]->Signs(), "a");

    // joining a note moves the details to the note's list
    TELPCountryData note;
    auto* nw = new TELPCountryWagon;
    nw->SetSeals({&a, &b, &c});
    auto* other = new TELPCountryWagon;
    other->SetSeals({&a, &b});
    note.WagonsList().Add(nw);
    note.WagonsList().Add(other);
    EXPECT_EQ(note.WagonsSealsList().Count(), 5);
    EXPECT_EQ(nw->SealsDetails()->Count(), 3);
    EXPECT_EQ(other->Seals()[1]->Signs(), "b");
    // Works on the list both wagons share but may take only this wagon's two seals: 5 - 2 = 3.
    other->SealsClear();
    EXPECT_EQ(note.WagonsSealsList().Count(), 3);
    EXPECT_EQ(nw->SealsDetails()->Count(), 3);

    // a detail whose master is no domestic wagon
    TTestWagon foreignWagon;
    TELPCountryWagonSeal stray;
    // SetMaster takes a wagon of a more general type, so the wrong kind compiles and is caught
    // only at run time by the checked cast.
    EXPECT_THROW(stray.SetMaster(&foreignWagon), EInvalidCast);
}

TEST_F(ELPCountry, StatementRowsAndDefaults)
{
    TELPCountryData note;
    // Values of a new note. The destination's administration is empty here, unlike after
    // DataClear, which gives both stations 51.
    EXPECT_EQ(note.Paying()->Code(), 11);
    EXPECT_EQ(note.Stations()->Despatch()->Administration(), "51");
    EXPECT_EQ(note.Stations()->Destination()->Administration(), "");
    EXPECT_EQ(note.DispatchStationCode(), "");

    auto* s = new TELPCountryStatement;
    s->SetStatementContent("[dane1] [dane2] [dane3]");
    note.StatementsList().Add(s);
    ASSERT_EQ(note.StatementsDataList().Count(), 3);
    EXPECT_EQ(note.StatementsDataList()[2]->DataIndex(), 2);
    auto* t = new TELPCountryStatement;
    note.StatementsList().Add(t);
    // This statement is already in the list, so its rows must follow the change of content. s then
    // shrinks from 3 rows to 1, which leaves 1 + 1 = 2.
    t->SetStatementContent("[dane1]");
    s->SetStatementContent("[dane1]");
    ASSERT_EQ(note.StatementsDataList().Count(), 2);
    EXPECT_EQ(note.StatementsDataList()[0]->Statement(), s);
    note.StatementsList().Remove(s);
    ASSERT_EQ(note.StatementsDataList().Count(), 1);
    EXPECT_EQ(note.StatementsDataList()[0]->Statement(), t);

    // Attached only now, so the earlier changes are not recorded. A change in a nested object is
    // reported by its path from the note, joined with dots.
    IPtr<TRecorder> rec(new TRecorder);
    note.Notifier()->Attach(rec.get());
    note.Paying()->SetCode(12);
    note.Stations()->Despatch()->SetName("Gdynia");
    EXPECT_EQ(rec->All(), (QStringList{"Paying.Code", "Stations.Despatch.Name"}));

    note.Consignor()->SetOrganizationalUnit("A");
    QString country, regon;
    // Starting at -1 shows that the call writes unit even for text that is no number: A gives 0.
    int32_t unit = -1;
    note.BehalfOfParams(country, regon, unit);
    EXPECT_EQ(unit, 0);
    note.Consignor()->SetOrganizationalUnit("1");
    note.BehalfOfParams(country, regon, unit);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(country, "PL");
}

TEST_F(ELPCountry, DataClearKeepsTheShipmentInfo)
{
    TELPCountryData note;
    Fill(note);
    note.ShipmentInfo()->SetShipmentId("123");
    // 99 is neither the new note's empty value nor 51, so the 51 read after the clear must have
    // been written by DataClear.
    note.Stations()->Destination()->SetAdministration("99");
    const uint32_t shipment = note.ShipmentInfo()->CalcCheckSum(Sum.get(), 0);
    note.DataClear();
    EXPECT_EQ(note.ShipmentInfo()->CalcCheckSum(Sum.get(), 0), shipment);
    EXPECT_EQ(note.Stations()->Despatch()->Administration(), "51");
    EXPECT_EQ(note.Stations()->Destination()->Administration(), "51");
    EXPECT_EQ(note.Stations()->Despatch()->Code(), "");
    EXPECT_EQ(note.WagonsList().Count(), 0);
    EXPECT_EQ(note.WagonsCommodityList().Count(), 0);
    EXPECT_EQ(note.WagonsCommodityPackagesList().Count(), 0);
    EXPECT_EQ(note.WagonsUTISealList().Count(), 0);
    EXPECT_EQ(note.StatementsDataList().Count(), 0);
    EXPECT_EQ(note.Paying()->AgreementNumber(), "");
    EXPECT_EQ(note.Commodity()->NHM(), "");
}

// Two notes filled separately have equal sums, so the sum rests on content and not on object ids.
// For the small records TBytes spells out the expected bytes field by field; a CRC depends on
// their order, so reordering the fields breaks these checks.
TEST_F(ELPCountry, CheckSumsFollowTheDocumentedOrder)
{
    TELPCountryData a, b;
    Fill(a);
    Fill(b);
    EXPECT_EQ(a.CalcCheckSum(Sum.get(), 0), b.CalcCheckSum(Sum.get(), 0));
    b.Paying()->SetAgreementNumber("UM-2");
    EXPECT_NE(a.CalcCheckSum(Sum.get(), 0), b.CalcCheckSum(Sum.get(), 0));

    TELPCountryWagonPackage p;
    p.SetAmount(3);
    p.SetCargoKind("BX");
    p.SetCustomName("Paleta");
    EXPECT_EQ(p.CalcCheckSum(Sum.get(), 0), TBytes().Int(3).Text("BX").Text("Paleta").Crc());
    TELPCountryWagonSeal s;
    s.SetAmount(2);
    s.SetSigns("PL1");
    EXPECT_EQ(s.CalcCheckSum(Sum.get(), 0), TBytes().Int(2).Text("PL1").Crc());
    TELPCountryPaying pay;
    // Only the default code 11 contributes; the empty agreement number adds no bytes.
    EXPECT_EQ(pay.CalcCheckSum(Sum.get(), 0), TBytes().Int(11).Crc());

    // the commodity's hash takes its declared mass
    TELPCountryWagonCommodity c1, c2;
    c1.SetNHM("1");
    c2.SetNHM("1");
    EXPECT_TRUE(c1.SameAs(&c2));
    c2.SetMassDeclareByConsignor(5);
    EXPECT_FALSE(c1.SameAs(&c2));
}

TEST_F(ELPCountry, ColumnsAndLimitsForTheEditor)
{
    auto hasColumn = [](TClass cls, const char* name) {
        const PropertyInfo* p = cls->FindProperty(QString::fromLatin1(name));
        return p && p->FindAttribute<ColumnDataAttribute>();
    };
    EXPECT_TRUE(hasColumn(TELPCountryWagon::StaticClass(), "NumberFormatted"));
    EXPECT_TRUE(hasColumn(TELPCountryWagonUTISeal::StaticClass(), "MasterId"));
    EXPECT_TRUE(hasColumn(TELPCountryWagonCommodity::StaticClass(), "PackagesCount"));
    EXPECT_TRUE(hasColumn(TELPCountryStatementData::StaticClass(), "StatementId"));
    EXPECT_FALSE(TELPCountryWagon::StaticClass()->FindProperty("NumberFormatted")->IsStored(nullptr));
    EXPECT_EQ(PropertyMaxLength(TELPCountryData::StaticClass(), "Wagons"), 99);
    EXPECT_TRUE(TELPCountryData::StaticClass()->FindAttribute<SkipDeserializationFree>());
    EXPECT_EQ(PropertyMaxLength(TELPCountryWagonUTI::StaticClass(), "Number"), 11);

    // a detail's master by identity through the reflection setter
    TELPCountryData note;
    auto* w = new TELPCountryWagon;
    note.WagonsList().Add(w);
    auto* seal = new TELPCountryWagonSeal;
    seal->SetMaster(w);
    EXPECT_EQ(GetPropValue(seal, "MasterId").ToInt64(), int64_t(w->Id()));
    auto* limit = new TELPCountryTechnicalProtection;
    limit->SetMaster(w);
    // One above the limit of 999. The setter accepts it, and the refusal comes from Validate.
    limit->SetAmount(1000);
    EXPECT_THROW(limit->Validate(), HbException);
}

TEST(ELPValidationResults, FindTheFirstOfAStatus)
{
    TValidationResultArray results;
    // Starts as an error so that a failed search is seen to reset it to vsOk with empty text, not
    // to leave the old result in place.
    TValidationResult found = TValidationResult::Create(vsError, "x", "y");
    EXPECT_FALSE(ValidationResultsFind(results, vsError, found));
    EXPECT_EQ(found.Status, vsOk);
    EXPECT_EQ(found.Info, "");
    ValidationResultsAdd(results, TValidationResult::Create(vsWarning, "uwaga", "A"));
    ValidationResultsAdd(results, TValidationResult::Create(vsError, "błąd 1", "Consignee.CountryCode"));
    ValidationResultsAdd(results, TValidationResult::Create(vsError, "błąd 2", "B"));
    ASSERT_TRUE(ValidationResultsFind(results, vsError, found));
    EXPECT_EQ(found.Info, "błąd 1");
    EXPECT_EQ(found.Field, "Consignee.CountryCode");

    TDocumentValidationResultsArray docs;
    // Documents are searched in the order they were added, so the error under 5 is found before
    // those under 1.
    DocumentValidationResultsAdd(docs, 5, {TValidationResult::Create(vsError, "pierwszy", "P")});
    DocumentValidationResultsAdd(docs, 1, results);
    ASSERT_TRUE(DocumentValidationResultsFind(docs, vsError, found));
    EXPECT_EQ(found.Info, "pierwszy");
    EXPECT_FALSE(DocumentValidationResultsFind({}, vsError, found));
    TELPUTINumberIdx idx(2, 1);
    EXPECT_EQ(idx.WagonIdx, 2);
    EXPECT_EQ(idx.UTIIdx, 1);
}

} // namespace
