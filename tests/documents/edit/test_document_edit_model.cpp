/*
 * Tests the editor's data layer without view-models. Document properties are turned into texts
 * keyed by paths such as Wagons+0.Number, and such texts are pasted back under different modes and
 * start rows. Further tests check the section descriptors of a structure and of a list, and then
 * the parameter objects for seals, R27 generation and weighbridge import: their defaults, linked
 * setters, change reports and copying. Each test builds its own objects, while the type
 * registration is shared by the whole process.
 */
#include "SampleDocument.h"
#include "framework/HbTrainUtils.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class DocumentEditModel : public ::testing::Test {
protected:
    // Safe to repeat per test, because the registration returns at once after its first run.
    void SetUp() override { RegisterSampleDocumentTypes(); }
    static IPtr<THbRvDataSections> Data() { return IPtr<THbRvDataSections>(new THbRvDataSections()); }
    static std::unique_ptr<TSampleDocument> Doc() { return std::unique_ptr<TSampleDocument>(THbBoundObject::Create<TSampleDocument>()); }
};

// Records the names an object reports as changed.
class TChangeLog : public THbChangedNotifiedAbstract {
public:
    QStringList Names;
    // The names of one call are appended to those of earlier calls, so tests can check order and
    // number of names but not where one notification ended.
    void Notify(TObject*, const QStringList& names) override { Names << names; }
};

// Attaches the log for the length of a scope and detaches it at the end. The object must outlive
// the TListened, which is why tests open an inner block around it.
struct TListened {
    IPtr<TChangeLog> Log{new TChangeLog()};
    THbBoundObject* Object;
    explicit TListened(THbBoundObject* o) : Object(o) { o->Notifier()->Attach(Log.get()); }
    ~TListened() { Object->Notifier()->Detach(Log.get()); }
};

} // namespace

// Fills one value of each kind and checks its path and text. A dot leads into a nested object and
// a plus sign with a zero-based index into a list, so the second seal of the first wagon is
// Wagons+0.Seals+1.
TEST_F(DocumentEditModel, CopyWritesPublishedValuesNestedObjectsAndListRows)
{
    auto doc = Doc();
    doc->Title = QStringLiteral("Nota");
    doc->Consignee->Name = QStringLiteral("Łódź Sp.");
    doc->Consignee->Code = -7;
    doc->Consignee->Active = true;
    doc->Consignee->Kind = skTank;
    doc->Consignee->Internal = QStringLiteral("public only");
    TSampleWagon* w = doc->AddWagon(QStringLiteral("315123456789"), 21000);
    w->Seals = QStringList{QStringLiteral("AB1"), QStringLiteral("AB2")};
    w->Marker = QStringLiteral("m");
    IPtr<THbRvDataSections> d = Data();
    ObjectCopyToSections(d.get(), QString(), doc.get());
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Title")), QStringLiteral("Nota"));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Name")), QStringLiteral("Łódź Sp."));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Code")), QStringLiteral("-7"));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Active")), QStringLiteral("True"));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Kind")), QStringLiteral("skTank"));
    // Internal and Marker both hold a value here, so a missing text proves that public properties
    // are left out, not that empty ones are.
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("Consignee.Internal")));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Wagons+0.Number")), QStringLiteral("315123456789"));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Wagons+0.MassNetto")), QStringLiteral("21000"));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Wagons+0.Seals+1")), QStringLiteral("AB2"));
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("Wagons+0.Marker")));
}

// Exact equality is intended: a double has to survive the trip through text bit for bit, both as a
// plain number and as a date.
TEST_F(DocumentEditModel, FloatsAndDateTimesReadBackUnchanged)
{
    // These values expose shortened output. 0.1 + 0.2 is 0.30000000000000004 and needs 17
    // significant digits; 45292.437499999993 lies just below 45292.4375, which is 10:30 as a date,
    // and would become it if rounded; 1e-300 and 2.5e17 test extreme sizes.
    const double values[] = {0.1, 0.1 + 0.2, 1.0 / 3.0, -123456.789, 1e-300, 2.5e17, 45292.437499999993};
    for (double v : values) {
        auto a = Doc();
        a->Consignee->Rate = v;
        a->Consignee->Since = TDateTime(v);
        IPtr<THbRvDataSections> d = Data();
        ObjectCopyToSections(d.get(), QString(), a.get());
        auto b = Doc();
        ObjectPasteFromSections(d.get(), QString(), b.get(), 0, -1);
        EXPECT_EQ(b->Consignee->Rate, v) << d->GetSectionText(QStringLiteral("Consignee.Rate")).toStdString();
        EXPECT_EQ(b->Consignee->Since.Value, v);
    }
}

// Each case pastes one text over a known value, together with a good City text that must arrive
// whatever happens to the first.
TEST_F(DocumentEditModel, PasteConvertsTextsPropertyByProperty)
{
    struct Case {
        const char* id;
        QString text;
        std::function<bool(const TSampleConsignee&)> check;
    };
    // Bad input has two outcomes. An unreadable number becomes 0, so "12x" turns Code from 5 to 0,
    // while an unknown enum name leaves skTank in place. Spaces around a number are accepted, and
    // so is a decimal comma: "2,5" gives 2.5.
    const Case cases[] = {
        {"Consignee.Code", QStringLiteral("12x"), [](const TSampleConsignee& c) { return c.Code == 0; }},
        {"Consignee.Code", QStringLiteral(" 42 "), [](const TSampleConsignee& c) { return c.Code == 42; }},
        {"Consignee.Rate", QStringLiteral("abc"), [](const TSampleConsignee& c) { return c.Rate == 0; }},
        {"Consignee.Rate", QStringLiteral("2,5"), [](const TSampleConsignee& c) { return c.Rate == 2.5; }},
        {"Consignee.Kind", QStringLiteral("skCovered"), [](const TSampleConsignee& c) { return c.Kind == skCovered; }},
        {"Consignee.Kind", QStringLiteral("no such"), [](const TSampleConsignee& c) { return c.Kind == skTank; }},
        {"Consignee.Active", QStringLiteral("False"), [](const TSampleConsignee& c) { return !c.Active; }},
        {"Consignee.Internal", QStringLiteral("in"), [](const TSampleConsignee& c) { return c.Internal == "keep"; }},
    };
    for (const Case& c : cases) {
        auto doc = Doc();
        // The starting values differ from what the converting cases expect, so a paste that did
        // nothing could not pass them.
        doc->Consignee->Code = 5;
        doc->Consignee->Rate = 9;
        doc->Consignee->Kind = skTank;
        doc->Consignee->Active = true;
        doc->Consignee->Internal = QStringLiteral("keep");
        doc->Consignee->Name = QStringLiteral("stays");
        IPtr<THbRvDataSections> d = Data();
        d->SetSectionText(QString::fromLatin1(c.id), c.text);
        d->SetSectionText(QStringLiteral("Consignee.City"), QStringLiteral("Kraków"));
        ObjectPasteFromSections(d.get(), QString(), doc.get(), 0, -1);
        EXPECT_TRUE(c.check(*doc->Consignee)) << c.id << " " << c.text.toStdString();
        EXPECT_EQ(doc->Consignee->City, QStringLiteral("Kraków")) << "a failing property stops nothing else";
        EXPECT_EQ(doc->Consignee->Name, QStringLiteral("stays")) << "no id, no change";
    }
}

// The section data offer a text for both properties, and the attributes decide: PasteSkip protects
// Secret, while Marker is public yet accepted because it is a column.
TEST_F(DocumentEditModel, PasteSkipKeepsItsValueAndPublicColumnsArePasted)
{
    auto doc = Doc();
    TSampleWagon* w = doc->AddWagon(QStringLiteral("1"));
    w->Secret = QStringLiteral("mine");
    IPtr<THbRvDataSections> d = Data();
    d->SetSectionText(QStringLiteral("Wagons+0.Secret"), QStringLiteral("theirs"));
    d->SetSectionText(QStringLiteral("Wagons+0.Marker"), QStringLiteral("col"));
    // Mode 1 with start 0 writes onto the existing row. Mode 0 replaces the list, so the old
    // Secret would be no fair check there.
    ObjectPasteFromSections(d.get(), QString(), doc.get(), 1, 0);
    ASSERT_EQ(doc->Wagons.Count(), 1);
    EXPECT_EQ(doc->Wagons[0]->Secret, QStringLiteral("mine"));
    EXPECT_EQ(doc->Wagons[0]->Marker, QStringLiteral("col"));
}

// Reading stops at the first missing index. Row 1 is absent, so row 2 is not reached and C is
// dropped instead of moving up.
TEST_F(DocumentEditModel, PastedRowsAreConsecutiveFromZero)
{
    auto doc = Doc();
    IPtr<THbRvDataSections> d = Data();
    d->SetSectionText(QStringLiteral("Wagons+0.Number"), QStringLiteral("A"));
    d->SetSectionText(QStringLiteral("Wagons+2.Number"), QStringLiteral("C"));
    ObjectPasteFromSections(d.get(), QString(), doc.get(), 0, -1);
    ASSERT_EQ(doc->Wagons.Count(), 1);
    EXPECT_EQ(doc->Wagons[0]->Number, QStringLiteral("A"));
}

// Mode 0 replaces the rows. Mode 1 appends when the start is -1, and otherwise overwrites from the
// start row and adds rows once the old ones run out.
TEST_F(DocumentEditModel, ModesAndStartIndexOfListPastes)
{
    struct Case {
        uint8_t mode;
        int start;
        QStringList expected;
    };
    // 3 rows a b c; the data hold 4 rows P Q R S
    const Case cases[] = {
        {0, -1, {"P", "Q", "R", "S"}},
        {1, -1, {"a", "b", "c", "P", "Q", "R", "S"}},
        {1, 1, {"a", "P", "Q", "R", "S"}},
        {1, 0, {"P", "Q", "R", "S"}},
        {2, -1, {"P", "Q", "R", "S"}},  // the list is not marked PasteArrayAdd
    };
    for (const Case& c : cases) {
        auto doc = Doc();
        // The mass 7 and the owner "old" mark original rows, so a reused row can be told from a
        // new one that has the same number.
        for (const char* n : {"a", "b", "c"})
            doc->AddWagon(QString::fromLatin1(n), 7)->Owner = QStringLiteral("old");
        IPtr<THbRvDataSections> d = Data();
        int i = 0;
        // The data carry a Number and nothing else, so what happens to the other fields of a row
        // shows the difference between overwriting and creating.
        for (const char* n : {"P", "Q", "R", "S"})
            d->SetSectionText(QStringLiteral("Wagons+%1.Number").arg(i++), QString::fromLatin1(n));
        ObjectPasteFromSections(d.get(), QString(), doc.get(), c.mode, c.start);
        QStringList numbers;
        for (TSampleWagon* w : doc->Wagons)
            numbers << w->Number;
        EXPECT_EQ(numbers, c.expected) << int(c.mode) << " " << c.start;
        // Row 1 is the former b, now numbered P, and keeps its owner and mass. Row 3 is R, added
        // past the old end, so its owner is empty.
        if (c.mode == 1 && c.start == 1) {
            EXPECT_EQ(doc->Wagons[1]->Owner, QStringLiteral("old")) << "an overwritten row keeps what the data lack";
            EXPECT_EQ(doc->Wagons[1]->MassNetto, 7);
            EXPECT_EQ(doc->Wagons[3]->Owner, QString());
        }
    }
}

// The list of texts is replaced as a whole, even though the row itself is overwritten in place:
// "old" is gone. Index 10 must not be taken for index 1 or appended, since index 2 is missing.
TEST_F(DocumentEditModel, PlainValueListsPasteTheirElements)
{
    auto doc = Doc();
    TSampleWagon* w = doc->AddWagon(QStringLiteral("1"));
    w->Seals = QStringList{QStringLiteral("old")};
    IPtr<THbRvDataSections> d = Data();
    d->SetSectionText(QStringLiteral("Wagons+0.Seals+0"), QStringLiteral("S0"));
    d->SetSectionText(QStringLiteral("Wagons+0.Seals+1"), QStringLiteral("S1"));
    d->SetSectionText(QStringLiteral("Wagons+0.Seals+10"), QStringLiteral("S10"));
    ObjectPasteFromSections(d.get(), QString(), doc.get(), 1, 0);
    EXPECT_EQ(doc->Wagons[0]->Seals, (QStringList{QStringLiteral("S0"), QStringLiteral("S1")}));
}

// The count is the length of the unbroken run of indexes from 0. With 0 and 10 present it is 1; a
// bare prefix test would find "Wagons+1" inside "Wagons+10" and give 2.
TEST_F(DocumentEditModel, IndexCountTellsRowTenFromRowOne)
{
    IPtr<THbRvDataSections> d = Data();
    d->SetSectionText(QStringLiteral("Wagons+0.Number"), QStringLiteral("x"));
    d->SetSectionText(QStringLiteral("Wagons+10.Number"), QStringLiteral("x"));
    d->SetSectionText(QStringLiteral("Seals+0"), QStringLiteral("x"));
    d->SetSectionText(QStringLiteral("Seals+10"), QStringLiteral("x"));
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("Wagons+")), 1);
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("wagons+")), 1);
    // The false argument is for lists of plain values, whose path ends right after the index with
    // no dot and property name.
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("Seals+"), false), 1);
    // With index 1 really there, the run is 0, 1 and the count becomes 2. Row 10 still does not
    // belong to it.
    d->SetSectionText(QStringLiteral("Wagons+1.Number"), QStringLiteral("x"));
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("Wagons+")), 2);
    EXPECT_EQ(SectionsIndexCount(d.get(), QStringLiteral("Other+")), 0);
}

// Follows the descriptor that a structure hands out for itself, including the time after the
// structure has been destroyed.
TEST_F(DocumentEditModel, StructureSectionDescriptor)
{
    auto doc = Doc();
    doc->Consignee->Name = QStringLiteral("N");
    doc->Title = QStringLiteral("not this");
    IPtr<IDocumentSection> s;
    ASSERT_TRUE(Supports<IDocumentSection>(static_cast<TObject*>(doc->Consignee.get()), &s));
    IPtr<IDocumentSection> again;
    // Asking twice must give the same descriptor, so holders of either pointer talk to one object.
    Supports<IDocumentSection>(static_cast<TObject*>(doc->Consignee.get()), &again);
    EXPECT_EQ(s.get(), again.get());
    EXPECT_EQ(s->GetPrefix(), QStringLiteral("Consignee."));
    EXPECT_EQ(s->DataPasteDefaultFieldName(), QString());
    EXPECT_FALSE(s->DataHasWagonNum());
    IPtr<IHbRvDataSections> d(new THbRvDataSections());
    // The texts carry the structure's own prefix, as they do in a copy of the whole document, but
    // the document's other properties stay out.
    s->CopyToSection(d);
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Consignee.Name")), QStringLiteral("N"));
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("Title")));
    // Ends in the consignee's DataClear, whose counter shows a single call.
    s->Clear();
    EXPECT_EQ(doc->Consignee->Cleared, 1);
    doc->Consignee.reset();  // the structure goes first: the descriptor forgets it
    EXPECT_EQ(s->GetPrefix(), QString());
    // There is no structure left to clear. The call has no result to check; it just has to return
    // without touching the freed object.
    s->Clear();
}

// A list gets its descriptor from the list and a name, while its wagon number and default paste
// property come from the attributes of the row class.
TEST_F(DocumentEditModel, ListSectionDescriptor)
{
    auto doc = Doc();
    IPtr<IDocumentSection> s(new TObjectListDocumentSection(&doc->Wagons, QStringLiteral("Wagons")));
    IPtr<IHbRvDataSections> empty(new THbRvDataSections());
    s->CopyToSection(empty);
    // A list without rows writes no sections at all, not even an empty one.
    EXPECT_EQ(empty->GetSectionsCount(), 0);
    doc->AddWagon(QStringLiteral("A"));
    doc->AddWagon(QStringLiteral("B"));
    IPtr<IHbRvDataSections> d(new THbRvDataSections());
    s->CopyToSection(d);
    EXPECT_EQ(d->GetSectionText(QStringLiteral("Wagons+1.Number")), QStringLiteral("B"));
    // The prefix is the bare name. The plus sign and the index are added when rows are written,
    // unlike a structure's prefix, which already ends in a dot.
    EXPECT_EQ(s->GetPrefix(), QStringLiteral("Wagons"));
    EXPECT_EQ(s->DataPasteDefaultFieldName(), QStringLiteral("Notes"));
    EXPECT_TRUE(s->DataHasWagonNum());
    EXPECT_TRUE(s->DataPropIsWagonNum(QStringLiteral("Number")));
    EXPECT_FALSE(s->DataPropIsWagonNum(QStringLiteral("Notes")));
    // A name that the row class does not have answers false rather than failing.
    EXPECT_FALSE(s->DataPropIsWagonNum(QStringLiteral("NoSuch")));
    s->Clear();
    EXPECT_EQ(doc->Wagons.Count(), 0);
}

// The last seal is the first plus the total minus one, counted in the digits at the end of the
// text.
TEST_F(DocumentEditModel, SealTotals)
{
    struct Case {
        QString from;
        int wagons, perWagon;
        QString last;
        bool error;
    };
    // AB0098 with 2 wagons of 2 seals needs 4 numbers, 0098 to 0101, so the letters and the
    // leading zeros stay. 999 with 3 seals grows to 1001. PLOMBA has no digits to count up: that
    // is an error for 2 seals but fine for 1.
    const Case cases[] = {
        {QStringLiteral("999"), 3, 1, QStringLiteral("1001"), false},
        {QStringLiteral("0098"), 4, 1, QStringLiteral("0101"), false},
        {QStringLiteral("AB0098"), 2, 2, QStringLiteral("AB0101"), false},
        {QStringLiteral("PLOMBA"), 2, 1, QStringLiteral("PLOMBA"), true},
        {QStringLiteral("PLOMBA"), 1, 1, QStringLiteral("PLOMBA"), false},
        {QStringLiteral("1"), 70000, 1, QStringLiteral("70000"), false},  // beyond a 16-bit count
        {QStringLiteral("2147483647"), 2, 1, QStringLiteral("2147483648"), false},  // no wrap past 32 bits
    };
    for (const Case& c : cases) {
        std::unique_ptr<TWagonsSealsGenerateParams> p(THbBoundObject::Create<TWagonsSealsGenerateParams>());
        // Just the length of this array matters for the totals; its entries are all 0. Data kind 1
        // makes the wagon count come from the array.
        p->SetWagonsIdxArray(QList<int32_t>(c.wagons, 0));
        p->SetWagonsDataKind(1);
        p->SetWagonSealsCount(c.perWagon);
        p->SetSealsNumberFrom(c.from);
        EXPECT_EQ(p->WagonsSealsCountAll(), c.wagons * c.perWagon) << c.from.toStdString();
        EXPECT_EQ(p->SealsNumberTo(), c.last) << c.from.toStdString();
        EXPECT_EQ(p->SealsNumberError(), c.error) << c.from.toStdString();
    }
}

// The totals depend on several setters, so a change is reported together with the values derived
// from it, and setting an equal value reports nothing.
TEST_F(DocumentEditModel, SealParametersDefaultsNotificationsAndAssign)
{
    std::unique_ptr<TWagonsSealsGenerateParams> p(THbBoundObject::Create<TWagonsSealsGenerateParams>());
    EXPECT_EQ(p->WagonSealsCount(), 1);
    EXPECT_TRUE(p->WagonSealsCheckDuplicates());
    EXPECT_TRUE(p->SealsNumbered());
    EXPECT_FALSE(p->WagonSealsClear());
    EXPECT_EQ(p->WagonsDataKind(), 0);
    TObjectList<TSampleWagon> rows{true};
    rows.Add(THbBoundObject::Create<TSampleWagon>());
    rows.Add(THbBoundObject::Create<TSampleWagon>());
    {
        TListened l(p.get());
        // The list is set while the data kind is still 0, and the names are reported in a fixed
        // order: the list first, then the count derived from it.
        p->SetWagonsList(&rows);
        // Kind 2 takes the count from the list, which gives 2 wagons with 1 seal each below.
        p->SetWagonsDataKind(2);
        p->SetSealsNumbered(false);
        p->SetSealsNumberFrom(QStringLiteral("X"));
        EXPECT_EQ(l.Log->Names.mid(0, 2), (QStringList{QStringLiteral("WagonsList"), QStringLiteral("WagonsCountAll")}));
        EXPECT_TRUE(l.Log->Names.contains(QStringLiteral("WagonsSealsCountAll")));
        p->SetSealsNumberFrom(QStringLiteral("X"));  // unchanged: no report
        EXPECT_EQ(l.Log->Names.count(QStringLiteral("SealsNumberFrom")), 1);
    }
    EXPECT_EQ(p->WagonsCountAll(), 2);
    EXPECT_EQ(p->WagonsSealsCountAll(), 2);
    // With numbering off, the last sign equals the first even though two seals are needed, and a
    // text without digits is acceptable.
    EXPECT_EQ(p->SealsNumberTo(), QStringLiteral("X"));  // fixed signs
    std::unique_ptr<TWagonsSealsGenerateParams> q(THbBoundObject::Create<TWagonsSealsGenerateParams>());
    p->SetWagonSealsClear(true);
    p->SetWagonSealsCount(3);
    // Assign copies the pointer to the list, not its rows: both objects then refer to the same
    // rows. The total becomes 2 wagons times 3 seals, so 6.
    q->Assign(p.get());
    EXPECT_EQ(q->WagonsList(), &rows);
    EXPECT_EQ(q->WagonsDataKind(), 2);
    EXPECT_EQ(q->WagonSealsCount(), 3);
    EXPECT_TRUE(q->WagonSealsClear());
    EXPECT_FALSE(q->SealsNumbered());
    EXPECT_EQ(q->SealsNumberTo(), QStringLiteral("X"));
    EXPECT_EQ(q->WagonsSealsCountAll(), 6);
}

// Covers the linked options first, then the ownership of the wagon rows, and last a copy of the
// whole object.
TEST_F(DocumentEditModel, R27GenerationData)
{
    std::unique_ptr<TDocumentR27GenerationData> r(THbBoundObject::Create<TDocumentR27GenerationData>());
    EXPECT_TRUE(r->DestinationNew());
    EXPECT_EQ(r->WagonItems(), (TDocumentR27Items{driNumber, driMassNetto, driNotes}));
    EXPECT_EQ(r->WagonService(), rwsAppend);
    EXPECT_FALSE(r->WagonDataOverride());
    // An index with no item behind it answers false.
    EXPECT_FALSE(r->GetWagonItem(8));
    {
        TListened l(r.get());
        r->SetWagonItemMassTara(true);
        r->SetWagonDataOverride(true);
        // Three names for two setter calls: the item reports itself alone, while the override
        // reports itself and WagonService, as both express one choice. The order within that pair
        // is left open.
        ASSERT_EQ(l.Log->Names.size(), 3);
        EXPECT_EQ(l.Log->Names[0], QStringLiteral("WagonItemMassTara"));
        EXPECT_TRUE(l.Log->Names.contains(QStringLiteral("WagonService")));
        EXPECT_TRUE(l.Log->Names.contains(QStringLiteral("WagonDataOverride")));
    }
    EXPECT_TRUE(r->WagonItems().Contains(driMassTara));
    EXPECT_EQ(r->WagonService(), rwsOverwrite);

    TObjectList<TDocumentR27GenerationWagon> rows{true};
    auto* w = THbBoundObject::Create<TDocumentR27GenerationWagon>();
    // The number goes in formatted, and the copied row further down shows that plain digits are
    // stored.
    w->SetNumberFormatted(FormatTruckNum(QStringLiteral("315112345678"), nkPKP));
    EXPECT_EQ(w->NumberFormatted(), FormatTruckNum(QStringLiteral("315112345678"), nkPKP));
    w->SetMassNetto(50000);
    w->SetSelected(false);
    rows.Add(w);
    rows.Add(THbBoundObject::Create<TDocumentR27GenerationWagon>());
    TObjectList<TDocumentR27GenerationWagon>* own = &r->WagonsList();
    // The setter copies rows into the list that the object already has, so a reference to
    // WagonsList stays valid across calls.
    r->SetWagonsList(&rows);
    EXPECT_EQ(&r->WagonsList(), own);
    ASSERT_EQ(r->WagonsList().Count(), 2);
    EXPECT_NE(r->WagonsList()[0], w);
    EXPECT_EQ(r->WagonsList()[0]->Number(), QStringLiteral("315112345678"));
    EXPECT_EQ(r->WagonsList()[0]->MassNetto(), 50000);
    // The source row was deselected above, yet its copy starts selected, so both rows count in
    // WagonsSelected.
    EXPECT_TRUE(r->WagonsList()[0]->Selected()) << "Selected is not copied";
    EXPECT_EQ(r->WagonsSelected(), 2);
    // Source and target are the same list here. Clearing the target before reading the source
    // would lose the two rows.
    r->SetWagonsList(&r->WagonsList());  // its own rows: kept
    EXPECT_EQ(r->WagonsList().Count(), 2);
    r->SetWagonsList(nullptr);
    EXPECT_EQ(r->WagonsList().Count(), 0);

    std::unique_ptr<TDocumentR27GenerationData> copy(THbBoundObject::Create<TDocumentR27GenerationData>());
    r->SetArriveDocNum(QStringLiteral("12345678"));
    // The rows were emptied by the null list above and must be set again, or the copy would have
    // none to show.
    r->SetWagonsList(&rows);
    copy->Assign(r.get());
    EXPECT_EQ(copy->ArriveDocNum(), QStringLiteral("12345678"));
    EXPECT_EQ(copy->WagonService(), rwsOverwrite);
    EXPECT_EQ(copy->WagonsList().Count(), 2);
}

// Checks the weighing row first, then the import options, and last how the import data hold both.
TEST_F(DocumentEditModel, WeighbridgeImportData)
{
    TWagonWeightData w;
    // A checked tare of 0 counts as absent and the declared 21000 is used. Once it is 20500 it
    // takes precedence.
    w.MassTareChecked = 0;
    w.MassTareDecl = 21000;
    EXPECT_EQ(w.MassTare(), 21000);
    w.MassTareChecked = 20500;
    EXPECT_EQ(w.MassTare(), 20500);
    w.CommoditySymbol = QStringLiteral("2701");
    EXPECT_TRUE(w.CommoditySymbolIsNumber());
    w.CommoditySymbol = QStringLiteral("27A");
    EXPECT_FALSE(w.CommoditySymbolIsNumber());
    // An empty symbol is not a number, although it contains no wrong character either.
    w.CommoditySymbol.clear();
    EXPECT_FALSE(w.CommoditySymbolIsNumber());
    // The Id is the object's address, so it identifies a row only while that row exists.
    EXPECT_EQ(w.Id(), reinterpret_cast<uintptr_t>(&w));

    std::unique_ptr<TWeightImportOptionsData> o(THbBoundObject::Create<TWeightImportOptionsData>());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(DateTimeToQDate(o->DateTo()), today);
    EXPECT_EQ(DateTimeToQDate(o->DateFrom()), today.addMonths(-1));
    EXPECT_TRUE(o->TareDeclared());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(o->GetImportItem(i)) << i;
    EXPECT_FALSE(o->GetImportItem(8));
    // Five days past the end date, so that setting it as the start would turn the period round.
    const TDateTime later(o->DateTo().Value + 5);
    {
        TListened l(o.get());
        o->SetDateFrom(later);
        // The start pulls the end along to the same day, and both are reported, the start first.
        EXPECT_EQ(l.Log->Names, (QStringList{QStringLiteral("DateFrom"), QStringLiteral("DateTo")}));
        o->SetImportItem(wiiAxles, false);
        EXPECT_EQ(l.Log->Names.size(), 2) << "an item bit does not notify";
    }
    EXPECT_EQ(o->DateTo().Value, later.Value);
    // The same rule the other way: an end 30 days earlier pulls the start back, so the start does
    // not stay behind the end.
    o->SetDateTo(TDateTime(later.Value - 30));
    EXPECT_EQ(o->DateFrom().Value, later.Value - 30);
    EXPECT_FALSE(o->ImportItems().Contains(wiiAxles));

    std::unique_ptr<TWeightImportData> data(THbBoundObject::Create<TWeightImportData>());
    ASSERT_NE(data->Options(), nullptr);
    auto* row = new TWagonWeightData();
    data->WagonWeightList().Add(row);
    // One row is put in both lists, so just one of them may free it when the data are destroyed at
    // the end of the test.
    data->WagonWeightSelected().Add(row);
    data->SetOptions(THbBoundObject::Create<TWeightImportOptionsData>());  // the old options are freed

    std::unique_ptr<TWeightImportFilterData> f(THbBoundObject::Create<TWeightImportFilterData>());
    EXPECT_TRUE(f->WagonEmpty());
    EXPECT_TRUE(f->WagonLoaded());
    std::unique_ptr<TDocumentTypeData> t(THbBoundObject::Create<TDocumentTypeData>());
    EXPECT_EQ(t->DocTypeIndex(), -1);
}
