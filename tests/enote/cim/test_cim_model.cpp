/*
 * Exercises the data model of the CIM note by editing it through its setters and lists and
 * watching three things: the values read back, the names sent to an attached recorder, and the
 * check sum. A wagon's commodities, packages, seals and units hang on it by SetMaster but are also
 * counted in lists belonging to the whole note, so many tests compare those lists before and after
 * an edit. The stations are shared between the note and its paying section. Service and type
 * registration runs in the fixture before each test body. Later tests take single sections, wagons
 * or units, often with no note around them.
 */
#include "ELPTestSupport.h"
#include "enote/cim/uELPCIM.Model.h"
#include <gtest/gtest.h>
#include <memory>

using namespace elptest;

namespace {

// FSum is created together with the fixture object, so before SetUp has registered anything. A
// member whose initializer needs the registered types has to be filled in SetUp instead.
class CIMModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        RegisterELPCIMModelTypes();
    }
    // Starts from 0 on each call, so sums from separate calls, or of two notes, can be compared
    // directly.
    uint32_t Sum(TELPCIMData& note) { return note.CalcCheckSum(FSum.get(), 0); }
    IPtr<IHbCheckSum32> FSum = CheckSum();
};

// Returns a raw pointer that the caller must hand to a list or a unique_ptr. The last character of
// the number comes from the order, so order 12 gives 315145612342, while -1 puts "-1" at the end,
// which does not matter to the tests that use it. The tare flag given here may be overwritten when
// the wagon is added behind another.
TELPCIMWagon* NewWagon(int order, bool tare = false)
{
    auto* w = new TELPCIMWagon;
    w->SetOrderId(order);
    w->SetTareByClient(tare);
    w->SetNumber(QStringLiteral("31514561234%1").arg(order % 10));
    return w;
}

// SetMaster ties the new commodity to the wagon, whether or not the wagon is in a note yet, and
// the tests do not delete the returned pointer.
TELPCIMWagonCommodity* AddCommodity(TELPCIMWagon* w, const QString& nhm, int packages)
{
    auto* c = new TELPCIMWagonCommodity;
    c->SetMaster(w);
    c->SetNHM(nhm);
    c->SetNHMName(QStringLiteral("Towar ") + nhm);
    c->SetMassDeclareByConsignor(1000);
    // The amounts run 1, 2 and so on, so the packages of one commodity differ; with packages = 0
    // the commodity has none.
    for (int i = 0; i < packages; ++i) {
        auto* p = new TELPCIMWagonPackage;
        p->SetMaster(c);
        p->SetAmount(i + 1);
    }
    return c;
}

// Reads in list order without sorting, so one expected list checks both the ids and the places.
QList<int> OrderIds(TELPCIMData& note)
{
    QList<int> r;
    for (TELPCIMWagon* w : note.WagonsList())
        r << w->OrderId();
    return r;
}

// ---------------------------------------------------------------- the note

TEST_F(CIMModel, NewNoteHoldsItsDefaults)
{
    TELPCIMData note;
    EXPECT_EQ(note.ShipmentCIM()->Kind(), "CIM");
    EXPECT_EQ(note.PayingCIM()->Code(), 1);
    EXPECT_EQ(note.Consignor()->CountryCode(), "PL");
    EXPECT_EQ(note.Consignor()->OrganizationalUnit(), "1");
    // Only the despatch station starts on railway 51; the destination stays empty here, unlike
    // after DataClear, which leaves 51 on both.
    EXPECT_EQ(note.Stations()->Despatch()->Administration(), "51");
    EXPECT_EQ(note.Stations()->Destination()->Administration(), "");
    // Compares pointers: the paying section works on the note's own stations object, not on a
    // copy, and that is how it can show a station's name later.
    EXPECT_EQ(note.PayingCIM()->Stations(), note.Stations());
    // The general accessor must hand out the CIM kind of commodity, as CommodityCIM() and its
    // extra fields depend on it.
    EXPECT_NE(dynamic_cast<TELPCIMCommodity*>(note.Commodity()), nullptr);
    EXPECT_TRUE(note.WagonsList().IsEmpty());
    EXPECT_TRUE(TELPCIMData::StaticClass()->FindAttribute<SkipDeserializationFree>() != nullptr);
}

// The recorder listens on the note alone, so each name has to climb from its section and gain a
// prefix on the way. Most prefixes join with a point, twice for Stations.Despatch.Name, but the
// paying section's joins directly, giving PayingCIMCode. Listeners that match names must know both
// forms.
TEST_F(CIMModel, SectionsReportUnderTheirPrefixesAndPayingWithoutPoint)
{
    TELPCIMData note;
    IPtr<TRecorder> rec(new TRecorder);
    note.Notifier()->Attach(rec.get());
    note.PayingCIM()->SetCode(2);
    note.Consignor()->SetName("Nadawca");
    note.AdditionalData()->SetCode("X1");
    note.Stations()->Despatch()->SetName("Gdynia");
    const QStringList all = rec->All();
    EXPECT_TRUE(all.contains("PayingCIMCode"));
    EXPECT_TRUE(all.contains("PayingCIMCodeIncoterms"));
    EXPECT_TRUE(all.contains("Consignor.Name"));
    EXPECT_TRUE(all.contains("AdditionalData.Code"));
    EXPECT_TRUE(all.contains("Stations.Despatch.Name"));
}

// Add places a wagon by its order id and copies TareByClient from the wagon ahead of it. Order 0
// stands for no id yet: behind 1, 2 and 5 such a wagon becomes 6.
TEST_F(CIMModel, WagonOrderIdsAndTareRule)
{
    auto noteOf = [](std::initializer_list<int> orders, TELPCIMData& note) {
        for (int order : orders)
            note.WagonsList().Add(NewWagon(order));
        // after the adding, which copies each wagon's flag from the one before
        note.WagonsList()[1]->SetTareByClient(true);
    };
    {
        TELPCIMData note;
        noteOf({1, 2, 5}, note);
        TELPCIMWagon* added = NewWagon(0);
        note.WagonsList().Add(added);
        EXPECT_EQ(added->OrderId(), 6);
        // Adding also ties the wagon to its note, which is where it finds data such as the default
        // commodity.
        EXPECT_EQ(added->LetterData(), &note);
    }
    TELPCIMData note;
    noteOf({1, 2, 5}, note);
    // Made with the flag false, so the true expected below can only have come from its neighbour.
    TELPCIMWagon* between = NewWagon(3, false);
    note.WagonsList().Add(between);
    EXPECT_EQ(OrderIds(note), (QList<int>{1, 2, 3, 5}));
    EXPECT_TRUE(between->TareByClient());  // from the wagon with 2
    // Index 3 is now the wagon with 5. Its flag stays false, so an insertion does not pass the
    // value further down the list.
    EXPECT_FALSE(note.WagonsList()[3]->TareByClient());  // the others untouched

    // Order -1 sorts ahead of 1. The flag is true here because the other wagon near it has false,
    // which shows that nothing was copied in either direction.
    TELPCIMWagon* first = NewWagon(-1, true);
    note.WagonsList().Add(first);
    EXPECT_EQ(note.WagonsList()[0], first);
    EXPECT_TRUE(first->TareByClient());  // the first place keeps its own
    EXPECT_FALSE(note.WagonsList()[1]->TareByClient());
}

// SetWagons differs from Add in that it does not sort: 9, 7, 8 stays as given. The vector keeps
// ownership of the source wagons and frees them itself, so the note must hold copies of its own.
TEST_F(CIMModel, SettingWagonsKeepsTheArrayOrder)
{
    std::vector<std::unique_ptr<TELPCIMWagon>> source;
    QList<TELPCIMWagon*> array;
    for (int order : {9, 7, 8}) {
        source.emplace_back(NewWagon(order));
        AddCommodity(source.back().get(), QStringLiteral("1001000%1").arg(order), 1);
        array << source.back().get();
    }
    TELPCIMData note;
    IPtr<TRecorder> rec(new TRecorder);
    note.Notifier()->Attach(rec.get());
    note.SetWagons(array);
    EXPECT_EQ(OrderIds(note), (QList<int>{9, 7, 8}));
    // The whole array goes in without a report named Wagons, so a listener waiting for that name
    // hears nothing.
    EXPECT_FALSE(rec->All().contains("Wagons"));
    // Each source wagon had one commodity with one package, so copying three wagons must also fill
    // the note-wide lists with three of both.
    EXPECT_EQ(note.WagonsCommodityList().Count(), 3);
    EXPECT_EQ(note.WagonsCommodityPackagesList().Count(), 3);
    EXPECT_EQ(note.WagonsList()[0]->Commodity().first()->NHM(), "10010009");
}

// Both wagons get one commodity with two packages, one seal, one protection and one unit with a
// commodity of its own. The note therefore holds 2 commodities and 4 packages at first, and 1 and
// 2 once a wagon is removed.
TEST_F(CIMModel, RemovalFreesDetailsExtractionKeepsThem)
{
    TELPCIMData note;
    TELPCIMWagon* kept = NewWagon(1);
    TELPCIMWagon* gone = NewWagon(2);
    note.WagonsList().Add(kept);
    note.WagonsList().Add(gone);
    for (TELPCIMWagon* w : {kept, gone}) {
        AddCommodity(w, "10010000", 2);
        w->SealsAdd("A1", 1);
        auto* tp = new TELPCIMWagonTechnicalProtection;
        tp->SetMaster(w);
        auto* u = new TELPCIMWagonUTI;
        u->SetMaster(w);
        auto* uc = new TELPCIMWagonUTICommodity;
        uc->SetMaster(u);
    }
    ASSERT_EQ(note.WagonsUTICommodityList().Count(), 2);
    // Remove works down two levels: the packages go with their commodity, and the unit's commodity
    // with its unit. The pointer must not be used after this.
    note.WagonsList().Remove(gone);
    EXPECT_EQ(note.WagonsCommodityList().Count(), 1);
    EXPECT_EQ(note.WagonsCommodityPackagesList().Count(), 2);
    EXPECT_EQ(note.WagonsSealsList().Count(), 1);
    EXPECT_EQ(note.WagonsTechnicalProtectionList().Count(), 1);
    EXPECT_EQ(note.WagonsUTIList().Count(), 1);
    EXPECT_EQ(note.WagonsUTICommodityList().Count(), 1);

    // Extract hands the wagon to the caller, so the unique_ptr has to free it, but its details do
    // not travel with it.
    std::unique_ptr<TELPCIMWagon> out(note.WagonsList().Extract(kept));
    EXPECT_EQ(note.WagonsCommodityList().Count(), 1);
    EXPECT_EQ(note.WagonsSealsList().Count(), 1);
    EXPECT_EQ(note.WagonsUTIList().Count(), 1);
    // the details stay in the note's lists, which free them
    note.WagonsCommodityList().Clear();
    // The lists are emptied while the extracted wagon still lives. At the end of the test it is
    // destroyed before the note, and details left in the lists would then outlast their master.
    note.WagonsSealsList().Clear();
    note.WagonsTechnicalProtectionList().Clear();
    note.WagonsUTIList().Clear();
}

// The note accepts statements in one foreign language only: one made in Russian turns German on
// being added. Its data rows enter a second list and leave it again with the statement.
TEST_F(CIMModel, StatementsBecomeGermanAndTakeTheirDataRows)
{
    TELPCIMData note;
    auto* s = new TELPStatementForeign(clRussian);
    s->SetStatementContent("Zawartość [Dane1] i [Dane2]");
    note.StatementsList().Add(s);
    EXPECT_EQ(s->Language(), clGerman);
    EXPECT_EQ(note.StatementsDataList().Count(), s->Data().size());
    // Without a row here, the check for 0 after the removal would pass with nothing removed.
    ASSERT_GT(note.StatementsDataList().Count(), 0);
    note.StatementsList().Remove(s);
    EXPECT_EQ(note.StatementsDataList().Count(), 0);
}

// DataClear is a partial reset. Paying, commodity and shipment info survive, the kind returns to
// CIM, and the wagon and route lists are emptied.
TEST_F(CIMModel, DataClearKeepsPayingCommodityAndShipmentInfo)
{
    TELPCIMData note;
    note.PayingCIM()->SetCode(2);
    note.PayingCIM()->SetIncotermsCode("DAP");
    note.CommodityCIM()->SetNHM("10010000");
    note.ShipmentInfo()->SetGroupId("G1");
    note.ShipmentCIM()->SetKind("CIM/CUV");
    note.Stations()->Destination()->SetCode("123456");
    note.WagonsList().Add(NewWagon(1));
    note.RouteItemsList().Add(new TELPCIMRouteItem);
    note.DataClear();
    EXPECT_EQ(note.PayingCIM()->Code(), 2);
    EXPECT_EQ(note.PayingCIM()->IncotermsCode(), "DAP");
    EXPECT_EQ(note.CommodityCIM()->NHM(), "10010000");
    EXPECT_EQ(note.ShipmentInfo()->GroupId(), "G1");
    EXPECT_EQ(note.ShipmentCIM()->Kind(), "CIM");
    EXPECT_EQ(note.Stations()->Despatch()->Administration(), "51");
    // The cleared note is not the same as a new one: the destination now has railway 51, where a
    // new note has an empty text.
    EXPECT_EQ(note.Stations()->Destination()->Administration(), "51");
    EXPECT_TRUE(note.WagonsList().IsEmpty());
    EXPECT_TRUE(note.RouteItemsList().IsEmpty());
}

// One value is set in each of several sections and lists. The equal sums then speak for all the
// fields the sum covers, and the single checks below name the ones easiest to lose.
TEST_F(CIMModel, CopyCarriesEverySectionAndList)
{
    TELPCIMData note;
    note.ShipmentCIM()->SetPlaceOfIssue("Gdynia");
    note.AdditionalData()->SetShipName("Dar");
    note.FinancialGuarantees()->SetCreditAmount(12.5);
    note.PayingCIM()->SetStationCode("STN");
    auto* route = new TELPCIMRouteItem;
    route->SetBorderPointCode("0001");
    note.RouteItemsList().Add(route);
    auto* trans = new TELPCIMShipmentTrans;
    trans->SetNumber("7");
    note.TransList().Add(trans);
    TELPCIMWagon* w = NewWagon(1);
    note.WagonsList().Add(w);
    AddCommodity(w, "10010000", 1);
    w->SetLength(7.5);

    TELPCIMData copy;
    copy.Assign(&note);
    EXPECT_EQ(Sum(copy), Sum(note));
    EXPECT_EQ(copy.RouteItemsList()[0]->BorderPointCode(), "0001");
    EXPECT_EQ(copy.WagonsList()[0]->Length(), 7.5);
    // The copy's paying section must point at the copy's stations. Pointing at the source's, it
    // would show another note's names and be left with a dead pointer once that note is gone.
    EXPECT_EQ(copy.PayingCIM()->Stations(), copy.Stations());
}

TEST_F(CIMModel, CheckSumSeesEachPartButNotSidingCode)
{
    TELPCIMData note;
    TELPCIMWagon* w = NewWagon(1);
    note.WagonsList().Add(w);
    TELPCIMWagonCommodity* c = AddCommodity(w, "10010000", 0);
    auto* route = new TELPCIMRouteItem;
    note.RouteItemsList().Add(route);
    const uint32_t start = Sum(note);

    // The siding code is left out of the sum, so a change of it alone cannot be noticed by
    // comparing sums.
    note.Stations()->Despatch()->SetSidingCode("S1");
    EXPECT_EQ(Sum(note), start);

    // The edits pile up on one note and each sum is compared with the one before it, so a new case
    // must change something the earlier cases have not already set to the same value.
    struct Case {
        const char* Name;
        std::function<void()> Edit;
    };
    const Case cases[] = {
        {"wagon length without a report", [&] { w->SetLength(7.5); }},
        {"commodity foreign name", [&] { c->SetNHMNameForeign("Ware"); }},
        {"commodity sensitive number", [&] { c->SetSensitiveNumber("SN1"); }},
        {"route item", [&] { route->SetAgreementDirekt("D"); }},
        {"paying charge", [&] {
             auto* charge = new TELPCIMPayingCharge;
             charge->SetCode("13");
             note.PayingCIM()->AdditionalChargesList().Add(charge);
         }},
        {"trans item", [&] {
             auto* trans = new TELPCIMShipmentTrans;
             trans->SetDate(TDateTime(1));
             note.TransList().Add(trans);
         }},
    };
    uint32_t last = start;
    for (const Case& k : cases) {
        k.Edit();
        const uint32_t now = Sum(note);
        EXPECT_NE(now, last) << k.Name;
        last = now;
    }
}

// The unit is held as text but handed out as a number: "x" cannot be converted and gives 0.
// Starting from -1 proves that the call wrote it.
TEST_F(CIMModel, BehalfOfParamsReadTheConsignor)
{
    TELPCIMData note;
    note.Consignor()->SetIdentifier("123456789");
    note.Consignor()->SetOrganizationalUnit("x");
    QString country, regon;
    int32_t unit = -1;
    note.BehalfOfParams(country, regon, unit);
    EXPECT_EQ(country, "PL");
    EXPECT_EQ(regon, "123456789");
    EXPECT_EQ(unit, 0);
    note.Stations()->Despatch()->SetCode("12345");
    // Station codes are filled up with a leading zero to six digits, so 12345 becomes 012345.
    EXPECT_EQ(note.DispatchStationCode(), "012345");
}

// ---------------------------------------------------------------- sections

TEST_F(CIMModel, KindReportsItsCompanionsOnlyOnRealChange)
{
    // KindCIM and KindCUV are read from the one Kind text, so a change sends all three names in a
    // single report, and setting what already holds sends none.
    TELPCIMShipment s;
    IPtr<TRecorder> rec(new TRecorder);
    s.Notifier()->Attach(rec.get());
    s.SetKind("CIM/CUV");
    ASSERT_EQ(rec->Reports.size(), 1);
    EXPECT_EQ(rec->Reports[0], (QStringList{"Kind", "KindCIM", "KindCUV"}));
    EXPECT_TRUE(s.KindCUV());
    s.SetKind("CIM/CUV");
    s.SetKindCIM(false);
    EXPECT_EQ(rec->Reports.size(), 1);
    // An empty kind reads as CUV and not as CIM, so KindCUV is not a plain comparison with
    // "CIM/CUV".
    s.SetKind("");
    EXPECT_TRUE(s.KindCUV());
    EXPECT_FALSE(s.KindCIM());
}

// Day 0 counts as a valid date and is stored. 3000000 days lie beyond the year 9999, the end of
// the TDateTime range, so that value is accepted by the setter but skipped when storing.
TEST_F(CIMModel, DatesStoredOnlyWhenValid)
{
    const PropertyInfo* p = TELPCIMShipment::StaticClass()->FindProperty("DateOfIssue");
    ASSERT_NE(p, nullptr);
    TELPCIMShipment s;
    s.SetDateOfIssue(TDateTime(0));
    EXPECT_TRUE(p->IsStored(&s));
    s.SetDateOfIssue(TDateTime(3000000.0));
    EXPECT_FALSE(p->IsStored(&s));
}

TEST_F(CIMModel, PayingStationsAndCode)
{
    TELPCIMData note;
    TELPCIMPaying* p = note.PayingCIM();
    note.Stations()->Despatch()->SetName("Gdynia Port");
    note.Stations()->Despatch()->SetCode("123456");
    note.Stations()->Destination()->SetAdministration("80");
    note.Stations()->Destination()->SetCode("654321");
    note.Stations()->Destination()->SetName("Berlin");

    // STN stands for the despatch station, so the view shows that station's name. Without
    // stations, as in the loose section below, the view can only return the text itself.
    p->SetStationName("STN");
    EXPECT_EQ(p->StationNameView(), "Gdynia Port");
    TELPCIMPaying loose("X", nullptr);
    loose.SetStationName("STN");
    EXPECT_EQ(loose.StationNameView(), "STN");

    p->SetCode(2);
    p->SetCodeFranco(false);
    EXPECT_EQ(p->Code(), 1);
    p->SetCodeIncoterms(false);
    EXPECT_EQ(p->Code(), 2);

    // Administration and code now equal those of the destination, so RecognizeStation replaces
    // both code and name by STP, and the kind becomes 2.
    p->SetStationAdministration("80");
    p->SetStationCode("654321");
    p->RecognizeStation();
    EXPECT_EQ(p->StationCode(), "STP");
    EXPECT_EQ(p->StationName(), "STP");
    EXPECT_EQ(p->StationKind(), 2);

    p->SetStationAdministration("10");
    p->SetStationCode("999");
    // Attached only after the new code is set, so any report counted would come from
    // RecognizeStation. A station matching neither end is left alone and has kind 3.
    IPtr<TRecorder> rec(new TRecorder);
    p->Notifier()->Attach(rec.get());
    p->RecognizeStation();
    EXPECT_TRUE(rec->Reports.isEmpty());
    EXPECT_EQ(p->StationKind(), 3);
    p->SetStationCode("");
    EXPECT_EQ(p->StationKind(), 0);
}

TEST_F(CIMModel, ForeignTwinsReadPolishWhileEmpty)
{
    TELPCIMAdditionalData a;
    IPtr<TRecorder> rec(new TRecorder);
    a.Notifier()->Attach(rec.get());
    a.SetPortName("Gdynia");
    ASSERT_EQ(rec->Reports.size(), 1);
    // While the foreign name is empty it reads the Polish one, so a change of the Polish name
    // changes both and must report both.
    EXPECT_EQ(rec->Reports[0], (QStringList{"PortName", "PortNameForeign"}));

    a.SetShipName("Dar");
    a.SetShipNameForeign("Dar");
    EXPECT_EQ(a.ShipNameForeign(), "Dar");
    TELPCIMAdditionalData b;
    b.SetPortName("Gdynia");
    b.SetShipName("Dar");
    IPtr<IHbCheckSum32> sum = CheckSum();
    // stored empty: the same sum as a twin never set
    EXPECT_EQ(a.CalcCheckSum(sum.get(), 0), b.CalcCheckSum(sum.get(), 0));
    a.SetShipNameForeign("Gift");
    rec->Reports.clear();
    a.SetShipName("Dar2");
    // Once the twin has a text of its own it no longer follows, and only the Polish name is
    // reported.
    EXPECT_EQ(rec->Reports[0], (QStringList{"ShipName"}));
    EXPECT_EQ(a.ShipNameForeign(), "Gift");
}

// The handler is attached after the item was added, so it sees edits only. The second call sets
// the same code and must not add another caChanged.
TEST_F(CIMModel, RouteListReportsItsItemsChanges)
{
    TELPCIMData note;
    auto* item = new TELPCIMRouteItem;
    note.RouteItemsList().Add(item);
    QList<TCollectionChangedAction> actions;
    note.RouteItemsList().OnChanged.Add(
        [&](TObjectList<TELPCIMRouteItem>&, TELPCIMRouteItem* i, TCollectionChangedAction a) {
            if (i == item)
                actions << a;
        });
    item->SetBorderPointCode("0211");
    item->SetBorderPointCode("0211");
    EXPECT_EQ(actions, QList<TCollectionChangedAction>{caChanged});
}

// The view is computed from the name, so both names go out together, and repeating the same name
// sends nothing.
TEST_F(CIMModel, PayingStationNameReportsItsView)
{
    TELPCIMPaying p;
    IPtr<TRecorder> rec(new TRecorder);
    p.Notifier()->Attach(rec.get());
    p.SetStationName("STN");
    p.SetStationName("STN");
    ASSERT_EQ(rec->Reports.size(), 1);
    EXPECT_EQ(rec->Reports[0], (QStringList{"StationName", "StationNameView"}));
}

// The order id is a place in the list rather than content, so it stays out of the sum.
TEST_F(CIMModel, RouteItemsDifferingInOrderIdSumAlike)
{
    TELPCIMRouteItem a, b;
    a.SetBorderPointCode("0001");
    b.SetBorderPointCode("0001");
    b.SetOrderId(5);
    IPtr<IHbCheckSum32> sum = CheckSum();
    EXPECT_EQ(a.CalcCheckSum(sum.get(), 0), b.CalcCheckSum(sum.get(), 0));
    TELPCIMPayingCharge charge;
    charge.SetCode("A");
    a.SetOrderId(3);
    // Assigning from an item of another type carries only what the two share: the charge takes
    // order 3 and keeps its code A.
    charge.Assign(&a);
    EXPECT_EQ(charge.OrderId(), 3);
    EXPECT_EQ(charge.Code(), "A");
}

TEST_F(CIMModel, TransDateText)
{
    TELPCIMShipmentTrans t;
    EXPECT_EQ(t.DateText(), "");
    t.SetDate(TDateTime(45000));
    EXPECT_FALSE(t.DateText().isEmpty());
}

// ---------------------------------------------------------------- commodities, wagons, units

TEST_F(CIMModel, SensitiveNumberMakesCommoditiesDifferent)
{
    TELPCIMWagon w;
    TELPCIMWagonCommodity* a = AddCommodity(&w, "10010000", 1);
    TELPCIMWagonCommodity* b = AddCommodity(&w, "10010000", 0);
    // The second commodity gets by hand the same package, amount 1, that the helper made for the
    // first. The two start equal, and only the sensitive number can then part them.
    auto* p = new TELPCIMWagonPackage;
    p->SetMaster(b);
    p->SetAmount(1);
    EXPECT_TRUE(a->SameAs(b));
    b->SetSensitiveNumber("S1");
    EXPECT_FALSE(a->SameAs(b));
}

// A domestic commodity has no sensitive number, so copying from one must leave the target's as it
// was; a CIM source passes its own on.
TEST_F(CIMModel, DomesticSourceLeavesSensitiveNumber)
{
    TELPCIMCommodity c;
    c.SetSensitiveNumber("S1");
    TELPCommodity domestic;
    domestic.SetNHM("12345678");
    c.AssignFrom(&domestic);
    EXPECT_EQ(c.NHM(), "12345678");
    EXPECT_EQ(c.SensitiveNumber(), "S1");
    TELPCIMCommodity other;
    other.AssignFrom(&c);
    EXPECT_EQ(other.SensitiveNumber(), "S1");
}

// A master is set by id, and an id belonging to an object of the wrong type raises an error. Zero
// is valid and means no master.
TEST_F(CIMModel, WrongMasterReference)
{
    TELPCIMWagon w;
    auto p = std::make_unique<TELPCIMWagonPackage>();
    try {
        p->SetMasterId(w.Id());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Wrong Master reference.");
    }
    p->SetMasterId(0);
    EXPECT_EQ(p->Master(), nullptr);
    auto uc = std::make_unique<TELPCIMWagonUTICommodity>();
    EXPECT_THROW(uc->SetMasterId(w.Id()), Exception);
}

// The package counts for the unit's commodity, yet PackagesData stays empty, so the two cannot be
// used to check each other.
TEST_F(CIMModel, UnitCommodityHasNoPackageData)
{
    TELPCIMWagonUTICommodity c;
    auto* p = new TELPCIMWagonPackage;
    p->SetMaster(&c);
    EXPECT_EQ(c.PackagesCount(), 1);
    EXPECT_TRUE(c.PackagesData().isEmpty());
}

// Seals are matched without regard to case, so 2 of "abc" and 3 of "AbC" make one row of 5. One
// row may list several numbers split by comma or semicolon, and only a whole number matches: "Y2"
// is found, "y" is not.
TEST_F(CIMModel, SealsAddAndContain)
{
    TELPCIMWagon w;
    w.SealsAdd("abc", 2);
    w.SealsAdd("AbC", 3);
    ASSERT_EQ(w.Seals().size(), 1);
    EXPECT_EQ(w.Seals()[0]->Amount(), 5);
    w.SealsAdd("X1, y2; Z3", 1);
    EXPECT_TRUE(w.SealsContains("Y2"));
    EXPECT_FALSE(w.SealsContains("y"));
}

// The texts come from three places in turn: the wagon's own commodities, else the note's default,
// else nothing for a wagon without a note. Equal entries are named once, so three commodities with
// two codes give two parts joined by a slash.
TEST_F(CIMModel, CommodityNHMTexts)
{
    TELPCIMData note;
    note.CommodityCIM()->SetNHM("10010000");
    note.CommodityCIM()->SetNHMName("Pszenica");
    TELPCIMWagon loose;
    EXPECT_EQ(loose.CommodityNHM(), "");
    TELPCIMWagon* w = NewWagon(1);
    note.WagonsList().Add(w);
    EXPECT_EQ(w->CommodityNHM(), note.CommodityCIM()->NHMFmt());
    AddCommodity(w, "20020000", 0);
    AddCommodity(w, "20020000", 0);
    AddCommodity(w, "30030000", 0);
    EXPECT_EQ(w->CommodityNHM(), QStringLiteral("2002\u00A000\u00A000/3003\u00A000\u00A000"));
    EXPECT_EQ(w->CommodityNHMName(), "Towar 20020000/Towar 30030000");
}

// Commodities take precedence over the typed mass: 500 is shown while one exists, but the 1200 is
// kept and can still be read through the Value getter.
TEST_F(CIMModel, UnitDeclaredMassFollowsItsCommodities)
{
    TELPCIMWagonUTI u;
    u.SetMassDeclaredByConsignor(1200);
    EXPECT_EQ(u.MassDeclaredByConsignor(), 1200);
    auto* c = new TELPCIMWagonUTICommodity;
    c->SetMaster(&u);
    c->SetMassDeclareByConsignor(500);
    EXPECT_EQ(u.MassDeclaredByConsignor(), 500);
    EXPECT_EQ(u.MassDeclaredByConsignorValue(), 1200);
}

// A length edit sends no report, so a listener misses it and only a comparison of sums reveals it.
TEST_F(CIMModel, LengthChangesTheSumWithoutAReport)
{
    TELPCIMWagon w;
    IPtr<TRecorder> rec(new TRecorder);
    w.Notifier()->Attach(rec.get());
    IPtr<IHbCheckSum32> sum = CheckSum();
    const uint32_t before = w.CalcCheckSum(sum.get(), 0);
    w.SetLength(7.5);
    EXPECT_NE(w.CalcCheckSum(sum.get(), 0), before);
    EXPECT_TRUE(rec->Reports.isEmpty());
}

TEST_F(CIMModel, LimitsAreValidationAttributes)
{
    struct Case {
        TClass Class;
        const char* Property;
        int Length;
    };
    const Case cases[] = {
        {TELPCIMShipment::StaticClass(), "ConsignorReference", 200},
        {TELPCIMConsignor::StaticClass(), "NIP", 10},
        {TELPCIMRouteItem::StaticClass(), "AgreementDirekt", 500},
        {TELPCIMAdditionalData::StaticClass(), "ShipNameForeign", 35},
        {TELPCIMWagon::StaticClass(), "ARC", 21},
        {TELPCIMWagonUTI::StaticClass(), "Number", 11},
        {TELPCIMWagonPackage::StaticClass(), "Number", 20},
        {TELPCIMWagonCommodity::StaticClass(), "SensitiveNumber", 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyMaxLength(c.Class, c.Property), c.Length) << c.Property;
    const PropertyInfo* wagons = TELPCIMData::StaticClass()->FindProperty("Wagons");
    ASSERT_NE(wagons, nullptr);
    // For a list the limit counts items: at most 99 wagons in one note, the same limit at which
    // the weighbridge writer starts a new one.
    EXPECT_EQ(PropertyMaxLength(TELPCIMData::StaticClass(), "Wagons"), 99);

    TELPCIMShipment s;
    // The setter accepts the text of 41 characters; the limit is enforced only when Validate runs.
    s.SetPlaceOfIssue(QString(41, 'x'));
    EXPECT_THROW(s.Validate(), HbException);
}

} // namespace
