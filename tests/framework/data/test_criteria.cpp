/*
 * Checks how a set of criteria describes data set fields: derived formats, list texts, copies
 * taken from a master, XML storage, and the in-memory table that applies the criteria as a scheme.
 * Criteria are added to a list, may be joined by renamed copies from a master, and are then put
 * onto the fields of an open table; later changes to the criteria must not leave those fields
 * pointing at freed objects. The later tests cover the table itself: opening, events, streams,
 * sorting and ranges. The type registrations are shared by the tests through one guarded helper,
 * so a test that needs them calls it before it creates a table or reads XML.
 */
#include "framework/data/HbADCompDataSet.h"
#include "framework/data/HbADMemTable.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/data/HbDataSetDaneKryt.h"
#include "framework/data/HbSQLUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Tests may run alone or in another order, so those that need the types call this themselves. The
// static flag makes later calls return at once, so the registrations run once per process.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDaneKrytTypes();
    RegisterHbDataSetDaneKrytTypes();
    RegisterHbADMemTableTypes();
}

// Pads n to eight decimal digits, so Guid(9) starts with 00000009. SetIdKryterium writes
// hexadecimal instead; the two forms agree for 0 to 9 and part from 10 on.
QString Guid(int n) { return QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0')); }

} // namespace

TEST(Criteria, KindOfValueSetsAlignmentFormatsAndAggregates)
{
    RegisterOnce();
    THbDaneKryteriow crits;
    // The arguments are field name, shown name, identifier and type. Nothing else is set here, so
    // what the checks read next is derived from the type.
    THbDaneKryterium* c = crits.ListaKryteriow()->Add(QStringLiteral("DATA"), QStringLiteral("Data"), Guid(1), tpDate);
    EXPECT_EQ(c->Alignment(), taLeftJustify);
    EXPECT_EQ(c->DisplayFormat(), QStringLiteral("yyyy-mm-dd"));
    // Changing the type derives the settings afresh: a number goes to the right and allows sum and
    // average, which text and lists do not.
    c->SetTypPola(tpFloat);
    EXPECT_EQ(c->Alignment(), taRightJustify);
    EXPECT_EQ(c->StatisticFunctions(), (THbStatisticKindFunctions{skSum, skAvg, skMin, skMax}));
    c->SetTypPola(tpDateTime);
    EXPECT_EQ(c->DisplayFormat(), QStringLiteral("yyyy-mm-dd hh:nn"));
    c->SetTypPola(tpList);
    // A list criterion holds a position in its value list, so it offers selection and no
    // aggregates.
    EXPECT_TRUE(c->SelectOnly());
    EXPECT_TRUE(c->StatisticFunctions().IsEmpty());

    THbDaneKryterium* s = crits.ListaKryteriow()->Add(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), Guid(2), tpString);
    try {
        // A sum needs a numeric type. The setter must refuse before it stores anything, which is
        // why the minimum and maximum are still there after the exception.
        s->SetStatisticFunctions({skSum});
        // FAIL records the failure and leaves the test. It throws nothing by default, so the
        // handler below cannot mistake it for the expected exception.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można udostępnić funkcji skSum dla pola: NAZWA typu: tpString"));
    }
    EXPECT_EQ(s->StatisticFunctions(), (THbStatisticKindFunctions{skMin, skMax}));
}

TEST(Criteria, ListValuesOrderFieldTitleAndPrefixes)
{
    RegisterOnce();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("STAN"), ftInteger);
    t.CreateDataSet();
    THbDaneKryteriow crits;
    THbDaneKryterium* c = crits.ListaKryteriow()->Add(QStringLiteral("STAN"), QStringLiteral("Stan"), Guid(1), tpList);
    // Positions count from zero: 0 is "nowy", 2 is "dostarczony". With three entries, 5 and -1 are
    // both outside the list and fall back to the text with the bare number.
    c->SetValueList({QStringLiteral("nowy"), QStringLiteral("w drodze"), QStringLiteral("dostarczony")});
    // The field must exist before the criteria can be put on it, so this comes after
    // CreateDataSet.
    crits.SetDataSetFieldsProperties(&t, false, false);
    for (auto [value, text] : {std::pair{5, "Wartość: 5"}, std::pair{2, "dostarczony"}, std::pair{-1, "Wartość: -1"}}) {
        // The appended row becomes the current one, so the next check reads the value just
        // written.
        t.AppendRecord({Variant(value)});
        EXPECT_EQ(t.FieldByName(QStringLiteral("STAN"))->DisplayText(), QString::fromUtf8(text));
    }
    EXPECT_EQ(t.FieldByName(QStringLiteral("STAN"))->DisplayLabel(), QStringLiteral("Stan"));

    // The lower case name comes back as STAN. That equals the criterion's own field, so there is
    // nothing to store.
    c->SetOrderField(QStringLiteral("stan"));
    EXPECT_EQ(c->OrderField(), QStringLiteral("STAN"));
    EXPECT_FALSE(c->OrderFieldStored());
    EXPECT_EQ(c->TitleCaption(), QStringLiteral("Stan"));
    // The name becomes "Nadawca", a space and "Stan". The title was never set by hand, so it is
    // still derived and must not count as stored.
    c->SetPrefixes(QStringLiteral("Nadawca"), QString(), QStringLiteral(" "), QStringLiteral(" "));
    EXPECT_EQ(c->NazwaKryterium(), QStringLiteral("Nadawca Stan"));
    EXPECT_EQ(c->TitleCaption(), QStringLiteral("Nadawca Stan"));  // follows the name
    EXPECT_FALSE(c->TitleCaptionStored());
    // The number fills the first group of the GUID as eight hexadecimal digits, so 0x2A gives
    // 0000002A, with zeros in the other groups.
    c->SetIdKryterium(0x2A);
    EXPECT_EQ(c->Id(), QStringLiteral("{0000002A-0000-0000-0000-000000000000}"));
}

TEST(Criteria, MasterCopyDeleteAndOrder)
{
    RegisterOnce();
    THbDaneKryteriow master;
    master.ListaKryteriow()->Add(QStringLiteral("A"), QStringLiteral("a"), Guid(1), tpString);
    master.ListaKryteriow()->Add(QStringLiteral("B"), QStringLiteral("b"), Guid(2), tpString);
    master.ListaKryteriow()->Add(QStringLiteral("C"), QStringLiteral("c"), Guid(3), tpString);
    THbDaneKryteriow own;
    own.ListaKryteriow()->Add(QStringLiteral("X"), QStringLiteral("x"), Guid(9), tpString);
    // The match is by identifier, not by field name: MY_B and B differ in name but share Guid(2),
    // so the master's B is not copied.
    own.ListaKryteriow()->Add(QStringLiteral("MY_B"), QStringLiteral("own b"), Guid(2), tpString);  // blocks master's B
    // On the left stands the master's field name, on the right the name its copy gets here. The
    // master's own criterion keeps the name C.
    own.SetKryteriaAliasyPol({QStringLiteral("C=NADAWCA_C")});
    // This and the aliases are set before the master, because setting the master makes the copies
    // at once and uses both.
    own.SetMasterCopyKind(mckBefore);
    own.SetMasterData(&master);  // prepared: copies now
    own.SetMasterData(nullptr);
    own.SetMasterData(&master);  // again: no duplicates
    QStringList fields;
    for (int i = 0; i < own.ListaKryteriow()->Count(); ++i)
        fields << own.ListaKryteriow()->Items(i)->NazwaPola();
    // A and NADAWCA_C stand at 0 and 2, the same places as in the master, and the own X and MY_B
    // keep their order around them.
    EXPECT_EQ(fields, (QStringList{"A", "X", "NADAWCA_C", "MY_B"}));
    // The search ignores case, so "a" finds A. Foreign marks a copy from the master, which is how
    // copies are told from own criteria when they are removed.
    EXPECT_TRUE(own.FindByFieldName(QStringLiteral("a"))->Foreign());
    // the own criterion with a master's identifier is reported
    try {
        own.ListaKryteriow()->TestCrits();
        FAIL() << "no exception";
    } catch (const HbException& e) {
        // Position 1 is the place of B in the master; "own b" itself stands at 3. The component
        // name in the message is empty because neither component was given one.
        EXPECT_EQ(e.Message(), QStringLiteral("Dla kryterium: own b występuje duplikat identyfikatora w komponencie: , pozycja 1"));
    }

    own.SetPrepared(false);  // the foreign ones go
    EXPECT_EQ(own.ListaKryteriow()->Count(), 2);

    // The copies come back, so the list is again A, X, NADAWCA_C, MY_B before it is reordered.
    own.SetPrepared(true);
    // The named criteria are moved to the front from index 0 in the given order. The unknown NONE
    // takes no place, so X lands at 1 and not at 2.
    own.OrderCrits({QStringLiteral("MY_B"), QStringLiteral("NONE"), QStringLiteral("X")}, 0);
    EXPECT_EQ(own.ListaKryteriow()->Items(0)->NazwaPola(), QStringLiteral("MY_B"));
    EXPECT_EQ(own.ListaKryteriow()->Items(1)->NazwaPola(), QStringLiteral("X"));
    // With true the list names what to keep: MY_B and NADAWCA_C go, while X and A stay in their
    // present order. With false the named ones would be deleted. Case is ignored here too.
    own.DeleteCrits({QStringLiteral("x"), QStringLiteral("a")}, true);
    fields.clear();
    for (int i = 0; i < own.ListaKryteriow()->Count(); ++i)
        fields << own.ListaKryteriow()->Items(i)->NazwaPola();
    EXPECT_EQ(fields, (QStringList{"X", "A"}));

    // duplicate identifiers are found by the check
    own.ListaKryteriow()->Add(QStringLiteral("D"), QStringLiteral("d"), Guid(9), tpString);
    // D reuses Guid(9), which X already has. MY_B was deleted above, so the clash with the
    // master's B can no longer be the cause.
    EXPECT_THROW(own.ListaKryteriow()->TestCrits(), HbException);
    // a master chain that would loop is refused
    EXPECT_THROW(master.SetMasterData(&own), Exception);
    own.SetMasterData(nullptr);
}

// A table whose STAN field shows list texts through a criterion.
struct ListFieldFixture {
    // Members are destroyed in reverse order, so the owner frees its criteria while the table
    // still exists. The owner must also stand before the two pointers, since their initializers
    // take its address.
    TMemTable t;
    TComponent owner;
    THbDaneKryteriow* master = new THbDaneKryteriow(&owner);
    THbDaneKryteriow* crits = new THbDaneKryteriow(&owner);
    ListFieldFixture()
    {
        t.FieldDefs().Add(QStringLiteral("STAN"), ftInteger);
        t.CreateDataSet();
        // Value 1 is the second list entry, so the field shows "w drodze" while the criterion is
        // attached, and plain "1" once it is not.
        t.AppendRecord({Variant(1)});
        THbDaneKryterium* c = master->ListaKryteriow()->Add(QStringLiteral("STAN"), QStringLiteral("Stan"), Guid(1), tpList);
        c->SetValueList({QStringLiteral("nowy"), QStringLiteral("w drodze")});
        crits->SetMasterData(master);  // a foreign copy of the master's criterion
        // This call attaches the list texts to the field. Preparing or setting a master alone does
        // not, which the cases of the next test rely on.
        crits->SetDataSetFieldsProperties(&t, false, false);
    }
    QString Text() const { return t.FieldByName(QStringLiteral("STAN"))->DisplayText(); }
};

TEST(Criteria, FieldTextsOutliveTheirCriteria)
{
    RegisterOnce();
    // A case either destroys the criterion the field got its texts from or renames it to another
    // field. The field must then give up the list text and never call into an object that may be
    // freed.
    struct Case {
        const char* name;
        std::function<void(ListFieldFixture&)> change;
    } cases[] = {
        {"component freed", [](ListFieldFixture& f) { delete f.crits; }},
        {"criteria deleted", [](ListFieldFixture& f) { f.crits->DeleteCrits({QStringLiteral("STAN")}, false); }},
        {"unprepared", [](ListFieldFixture& f) { f.crits->SetPrepared(false); }},
        {"prepared again with a master", [](ListFieldFixture& f) {
             // The copy is thrown away and a new one is made. The new one has not been applied to
             // the table, so the field must not pick it up by itself.
             f.crits->SetPrepared(false);
             f.crits->SetPrepared(true);
         }},
        {"master set again", [](ListFieldFixture& f) {
             // The same as preparing again, but the copies are dropped and remade by way of the
             // master.
             f.crits->SetMasterData(nullptr);
             f.crits->SetMasterData(f.master);
         }},
        {"field renamed", [](ListFieldFixture& f) { f.crits->ChangeFieldName(QStringLiteral("STAN"), QStringLiteral("STATUS")); }},
    };
    for (const Case& c : cases) {
        // A change cannot be undone, so a case starts from a fresh table and fresh criteria.
        ListFieldFixture f;
        // Shows that the list text was in place before the change; without it, reading "1"
        // afterwards would prove nothing.
        ASSERT_EQ(f.Text(), QStringLiteral("w drodze")) << c.name;
        c.change(f);
        EXPECT_EQ(f.Text(), QStringLiteral("1")) << c.name;  // the field's own text
        // Writing must be detached as well as reading. If the list were still attached, "0" would
        // be taken as a list text or shown as "nowy"; here it is stored as the number 0.
        f.t.Edit();
        f.t.FieldByName(QStringLiteral("STAN"))->SetText(QStringLiteral("0"));
        f.t.Post();
        EXPECT_EQ(f.Text(), QStringLiteral("0")) << c.name;
    }
    // applied again, the new criteria take over
    ListFieldFixture f;
    f.crits->SetPrepared(false);
    f.crits->SetPrepared(true);
    // Without this call the field would go on showing its own text "1", as in the cases above.
    f.crits->SetDataSetFieldsProperties(&f.t, false, false);
    EXPECT_EQ(f.Text(), QStringLiteral("w drodze"));
}

TEST(Criteria, StoredCriteriaKeepListsAliasesIgnoredAndMaster)
{
    RegisterOnce();
    TComponent owner;
    auto* master = new THbDaneKryteriow(&owner);
    // The master is stored as a reference, so it needs a name by which the reader can find it
    // among the components of the same owner.
    master->SetName(QStringLiteral("Slownik"));
    master->ListaKryteriow()->Add(QStringLiteral("A"), QStringLiteral("a"), Guid(1), tpString);
    master->ListaKryteriow()->Add(QStringLiteral("C"), QStringLiteral("c"), Guid(3), tpString);
    auto* own = new THbDaneKryteriow(&owner);
    own->SetName(QStringLiteral("Kryteria"));
    THbDaneKryterium* stan = own->ListaKryteriow()->Add(QStringLiteral("STAN"), QStringLiteral("Stan"), Guid(9), tpList);
    // The empty entry, the comma and the Polish letters test the storage: losing or splitting an
    // entry would shift the positions, and the stored field values would then show the wrong
    // texts.
    stan->SetValueList({QStringLiteral("nowy"), QString(), QStringLiteral("Łódź, dostarczony")});
    // C stands before A on purpose of the check: the order of the alias lines must survive
    // reading, although the criteria come in the order A, C.
    own->SetKryteriaAliasyPol({QStringLiteral("C=NADAWCA_C"), QStringLiteral("A=NADAWCA_A")});
    // STAN is ignored but stays in the list. X matches no criterion and must still be kept.
    own->SetKryteriaIgnorowane({QStringLiteral("STAN"), QStringLiteral("X")});
    own->SetMasterCopyKind(mckBefore);
    own->SetMasterData(master);
    // Two copies and the own STAN are present when the text is written, so a writer that stored
    // the copies too would be caught below.
    ASSERT_EQ(own->ListaKryteriow()->Count(), 3);
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(own);

    auto* read = new THbDaneKryteriow(&owner);
    THbXMLSerializerCore::ObjectDeserializeFromString(read, xml);
    EXPECT_EQ(read->KryteriaAliasyPol(), own->KryteriaAliasyPol());
    EXPECT_EQ(read->KryteriaIgnorowane(), own->KryteriaIgnorowane());
    // Both components have the same owner, so the name "Slownik" leads back to the same master
    // object.
    EXPECT_EQ(read->MasterData(), master);
    EXPECT_EQ(read->MasterCopyKind(), mckBefore);
    QStringList fields;
    for (int i = 0; i < read->ListaKryteriow()->Count(); ++i)
        fields << read->ListaKryteriow()->Items(i)->NazwaPola() + (read->ListaKryteriow()->Items(i)->Foreign() ? "*" : "");
    EXPECT_EQ(fields, (QStringList{"NADAWCA_A*", "NADAWCA_C*", "STAN"}));  // the copies are made again, not stored
    EXPECT_EQ(read->FindByFieldName(QStringLiteral("STAN"))->ValueList(), stan->ValueList());
    // Copies carry the identifiers of the master's criteria. The check must not take these for
    // duplicates.
    EXPECT_NO_THROW(read->ListaKryteriow()->TestCrits());
    // Three criteria are in the list, but the ignored STAN is not counted.
    EXPECT_EQ(read->KryteriaIlosc(), 2);
    // read again into the same component: the same, not doubled
    THbXMLSerializerCore::ObjectDeserializeFromString(read, xml);
    // Reading replaces the own criteria and renews the copies: still two copies and STAN, not six
    // items.
    EXPECT_EQ(read->ListaKryteriow()->Count(), 3);

    // a master that is read later is found when the component is loaded
    TComponent other;
    // This owner holds no "Slownik" yet, so the reference cannot be resolved while reading. It has
    // to be remembered until Loaded looks for it again.
    auto* late = new THbDaneKryteriow(&other);
    THbXMLSerializerCore::ObjectDeserializeFromString(late, xml);
    EXPECT_EQ(late->MasterData(), nullptr);
    auto* master2 = new THbDaneKryteriow(&other);
    master2->SetName(QStringLiteral("Slownik"));
    master2->ListaKryteriow()->Add(QStringLiteral("A"), QStringLiteral("a"), Guid(1), tpString);
    late->Loaded();
    EXPECT_EQ(late->MasterData(), master2);
    // The second master has A but no C, so the list holds one copy and STAN. The copies therefore
    // come from the master found now, not from the stored text.
    EXPECT_EQ(late->ListaKryteriow()->Count(), 2);
}

TEST(Criteria, LegacyNumericIdentifiersAreReadAsGuids)
{
    RegisterOnce();
    QString items;
    // One arg call fills all the %1 places of an item. The numbers are written in decimal, so 0x1F
    // appears in the XML as 31.
    for (int n : {1, 2, 0x1F})
        items += QStringLiteral("<Item type=\"THbDaneKryterium\"><IdKryterium>%1</IdKryterium><NazwaKryterium>k%1</NazwaKryterium>"
                                "<NazwaPola>P%1</NazwaPola></Item>").arg(n);
    const QString xml = QStringLiteral("<THbDaneKryteriow type=\"THbDaneKryteriow\"><ListaKryteriow type=\"THbDaneKrytColl\">%1"
                                       "</ListaKryteriow></THbDaneKryteriow>").arg(items);
    THbDaneKryteriow master;
    THbXMLSerializerCore::ObjectDeserializeFromString(&master, xml);
    // Stops the test here if an item is missing, because Items(2) is used next.
    ASSERT_EQ(master.ListaKryteriow()->Count(), 3);
    // Decimal 31 in the text becomes hexadecimal 1F in the GUID, the same rule as in
    // SetIdKryterium.
    EXPECT_EQ(master.ListaKryteriow()->Items(2)->Id(), QStringLiteral("{0000001F-0000-0000-0000-000000000000}"));
    THbDaneKryteriow own;
    own.SetMasterData(&master);
    // Copying matches by identifier, so three copies show that the old numbers gave three
    // different identifiers.
    EXPECT_EQ(own.ListaKryteriow()->Count(), 3);
    EXPECT_NO_THROW(own.ListaKryteriow()->TestCrits());
    // written back, the identifier is the GUID text only
    const QString out = THbXMLSerializerCore::ObjectSerializeToString(&master);
    EXPECT_FALSE(out.contains(QStringLiteral("IdKryterium")));
    EXPECT_TRUE(out.contains(QStringLiteral("{00000002-0000-0000-0000-000000000000}")));
}

TEST(Criteria, PreparatorsRunInOrder)
{
    RegisterOnce();
    THbDaneKryteriow crits;
    QStringList log;
    // The handler is kept and called later, in Loaded. If adding also ran it at once, the log
    // would hold more than the three entries expected below.
    crits.PreparatorAdd([&](THbDaneKryteriow*) { log << QStringLiteral("1"); });
    crits.PreparatorAdd([&](THbDaneKryteriow*) { log << QStringLiteral("2"); });
    crits.PreparatorAdd([&](THbDaneKryteriow*) { log << QStringLiteral("3"); });
    crits.Loaded();
    EXPECT_EQ(log, (QStringList{"1", "2", "3"}));
}

TEST(Criteria, AddWhereClauseBracketsJoinedClauses)
{
    // An empty side adds neither brackets nor "and". With two sides the brackets are needed: "and"
    // binds tighter than "or", so without them rows with a = 1 would pass whatever c is.
    struct Case {
        const char *a, *b, *expected;
    } cases[] = {
        {"", "x", "x"},
        {"x", "", "x"},
        {"", "", ""},
        {"a = 1 or b = 2", "c = 3", "(a = 1 or b = 2) and (c = 3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddWhereClause(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.expected));
}

TEST(MemTables, SchemeAppliesTitlesAndDefaults)
{
    RegisterOnce();
    THbDaneKryteriow crits;
    THbDaneKryterium* c = crits.ListaKryteriow()->Add(QStringLiteral("KRAJ"), QStringLiteral("Kraj"), Guid(1), tpString);
    c->SetDefaultValue(Variant(QStringLiteral("PL")));
    c->SetRequired(true);
    THbADMemTable t;
    // The cast is not checked at run time. It relies on a new table having a criteria scheme of
    // this class from the start.
    static_cast<THbDataSetSchemeCriteria*>(t.Scheme())->SetFieldScheme(&crits);
    t.FieldDefs().Add(QStringLiteral("KRAJ"), ftString, 2);
    QStringList log;
    // The handlers are set before CreateDataSet, since three of them are called from within it.
    // They write to one log, so its order is the order of the events.
    t.BeforeCreateFields = [&](TDataSet*) { log << QStringLiteral("before"); };
    t.AfterCreateFields = [&](TDataSet* ds) { log << QStringLiteral("after:%1").arg(ds->FieldCount()); };
    t.AfterOpen = [&](TDataSet* ds) { log << ds->FieldByName(QStringLiteral("KRAJ"))->DisplayLabel(); };
    t.OnNewRecord = [&](TDataSet* ds) { log << ds->FieldByName(QStringLiteral("KRAJ"))->AsString(); };
    t.CreateDataSet();
    // "Kraj" in AfterOpen shows that the scheme has set the titles by then. OnNewRecord has not
    // run yet, as no row was added.
    EXPECT_EQ(log, (QStringList{"before", "after:1", "Kraj"}));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("KRAJ"))->Required());
    t.Append();
    EXPECT_EQ(log.last(), QStringLiteral("PL"));  // the default before the handler
    t.Cancel();

    // only default values now: the title is not applied on the next open
    THbDataSetSchemeCriteria other;
    other.SetFieldScheme(&crits);
    other.SetOptions({dmoSetDefaultValues});
    t.SetScheme(&other);
    // Reopening is needed to see the other scheme at work. The fields are made anew, so the title
    // falls back to the field name, while the default value is still filled in.
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName(QStringLiteral("KRAJ"))->DisplayLabel(), QStringLiteral("KRAJ"));
    t.Append();
    EXPECT_EQ(t.FieldByName(QStringLiteral("KRAJ"))->AsString(), QStringLiteral("PL"));
    t.Cancel();
}

namespace {
// What a control hears from its data source.
class TEventLogLink : public TDataLink {
public:
    // Shared by both overrides, so it shows calls and events in the order in which they arrive.
    // Other kinds of events leave no entry.
    QStringList log;

protected:
    void ActiveChanged() override { log << QStringLiteral("active %1").arg(Active() ? 1 : 0); }
    void DataEvent(TDataEvent event, intptr_t info) override
    {
        if (event == deDisabledStateChange)
            log << QStringLiteral("disabled-state %1").arg(info);
        else if (event == deLayoutChange)
            log << QStringLiteral("layout");
        else if (event == deDataSetChange)
            log << QStringLiteral("data-set");
        // The event is logged first and then handed on, so the link goes on working as a normal
        // one and its own calls appear after the entry.
        TDataLink::DataEvent(event, info);
    }
};
} // namespace

TEST(MemTables, ClosedAndOpenedWhileControlsAreDisabled)
{
    RegisterOnce();
    THbADMemTable t;
    t.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    t.CreateDataSet();
    TDataSource src;
    src.SetDataSet(&t);
    TEventLogLink link;
    link.SetDataSource(&src);
    // Attaching to an open table already produces entries; they are dropped so that the lists
    // below hold what follows.
    link.log.clear();

    t.DisableControls();
    t.Close();
    // Closing is reported at once even though controls are disabled, because a link must not go on
    // using fields that are about to disappear.
    EXPECT_EQ(link.log, (QStringList{"active 0", "disabled-state 0"}));
    t.Open();
    EXPECT_EQ(link.log, (QStringList{"active 0", "disabled-state 0", "active 1", "disabled-state 1"}));
    t.EnableControls();
    // The table was closed and opened in between and its fields were remade, so enabling reports a
    // new layout and not just new data.
    EXPECT_EQ(link.log.last(), QStringLiteral("layout"));  // the pending change is a layout change

    // a state change within one activity stays quiet until controls are enabled
    link.log.clear();
    t.DisableControls();
    t.Append();
    t.Cancel();
    EXPECT_TRUE(link.log.isEmpty());
    t.EnableControls();
    // Append and Cancel change the state twice, but they are held back and come out as one
    // data-set event.
    EXPECT_EQ(link.log, (QStringList{"data-set"}));
}

TEST(MemTables, StreamRoundTripAndFactory)
{
    RegisterOnce();
    THbADMemTable a;
    a.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    a.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 30);
    a.CreateDataSet();
    a.AppendRecord({Variant(1), Variant(QStringLiteral("Łódź Kaliska"))});
    // A null name must come back as null and not as an empty text.
    a.AppendRecord({Variant(2), Variant::Null()});
    TMemoryStream ms;
    a.StreamStored()->SaveToStream(ms);
    // Writing leaves the position at the end of the stream; without going back to the start there
    // would be nothing to read.
    ms.SetPosition(0);
    THbADMemTable b;
    // The second table has no field definitions of its own. Loading takes them from the stream and
    // opens the table.
    b.StreamStored()->LoadFromStream(ms);
    ASSERT_TRUE(b.Active());
    EXPECT_EQ(b.FieldDefs(), a.FieldDefs());
    EXPECT_EQ(b.RecordCount(), 2);
    b.First();
    EXPECT_EQ(b.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Łódź Kaliska"));
    b.Next();
    EXPECT_TRUE(b.FieldByName(QStringLiteral("NAZWA"))->IsNull());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UIC_Przewoznicy.xml"));
    THbFDMemTableFactory missing(file);
    // A missing file is not an error: the result is an open table without rows. No owner is given,
    // so the unique_ptr alone frees it.
    std::unique_ptr<TDataSet> empty(missing.CreateDataSet(nullptr));
    EXPECT_TRUE(empty->Active());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_FALSE(QFile::exists(file));  // no file is made

    a.SaveToFile(file);
    THbFDMemTableFactory present(file);
    std::unique_ptr<TDataSet> loaded(present.CreateDataSet(nullptr));
    EXPECT_EQ(loaded->RecordCount(), 2);
    EXPECT_TRUE(loaded->Is<THbADMemTable>());

    // a damaged file: the error goes on and no table is left behind
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The field definition has no name, so the XML is readable but no table can be built from it.
    // The same factory is used again and reads the file anew at this call.
    f.write("<MemTable Version=\"1\"><FieldDefs><FieldDef Type=\"ftString\"/></FieldDefs></MemTable>");
    f.close();
    TComponent owner;
    EXPECT_THROW(present.CreateDataSet(&owner), EDatabaseError);
    // A table created for this owner must be freed before the exception leaves the factory, or it
    // would still be counted here.
    EXPECT_EQ(owner.ComponentCount(), 0);

    // the stream holder forgets a freed table
    IPtr<IHbStreamStored> stored;
    {
        THbADMemTable gone;
        // The holder is counted and outlives the table at the end of this block. Saving afterwards
        // then writes nothing and does not touch the destroyed table.
        stored = gone.StreamStored();
    }
    TMemoryStream none;
    EXPECT_NO_THROW(stored->SaveToStream(none));
    EXPECT_EQ(none.Size(), 0);
}

TEST(MemTables, LocalSortAndRangeOnTheFrameworkTable)
{
    RegisterOnce();
    // The sort adapter is obtained through registered services and factories, so both
    // registrations come before GetDataSetLocalSortAdapter.
    RegisterHbDBUtilsServices(GlobalContainer());
    THbFDDataSetLocalSortAdapterFactory::Register();
    THbADMemTable t;
    t.FieldDefs().Add(QStringLiteral("Name"), ftString, 10);
    t.FieldDefs().Add(QStringLiteral("Date"), ftInteger);
    t.CreateDataSet();
    for (auto [n, d] : {std::pair{"b", 1}, std::pair{"a", 2}, std::pair{"a", 3}})
        t.AppendRecord({Variant(QString::fromLatin1(n)), Variant(d)});
    IPtr<IHbDataSetLocalSortAdapter> sort = GetDataSetLocalSortAdapter(&t);
    sort->Add(QStringLiteral("Name"), false, true);
    EXPECT_EQ(sort->GetIndexFieldNames(), QStringLiteral("Name"));
    // The second argument asks for descending order and gives the :DN mark; false as the third
    // keeps Name in front. The rows now run a 3, a 2, b 1, so the first has Date 3.
    sort->Add(QStringLiteral("Date"), true, false);
    EXPECT_EQ(sort->GetIndexFieldNames(), QStringLiteral("Name;Date:DN"));
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Date"))->AsInteger(), 3);
    // One value is given for an index of two fields, so it bounds the leading Name and leaves Date
    // free. One row has the name "b".
    ADDataSetSetRangeEqual(&t, {Variant(QStringLiteral("b"))});
    EXPECT_EQ(t.RecordCount(), 1);
}
