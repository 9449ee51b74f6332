#include "platform/db/ADExpression.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/TextOrder.h"
#include "platform/rtl/Format.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Wagons: a small fixture that shows filters, indexes and edits.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("Nr", ftString, 12, true);
    t->FieldDefs().Add("Masa", ftInteger);
    t->FieldDefs().Add("Kraj", ftString, 2);
    t->FieldDefs().Add("Cena", ftCurrency);
    t->CreateDataSet();
    t->AppendRecord({"315153551231", 42000, "PL", Currency::FromRaw(125000)});
    t->AppendRecord({"315153551249", 38000, "PL", Variant::Null()});
    t->AppendRecord({"335153551230", 45000, "DE", Currency::FromRaw(5)});
    t->AppendRecord({"315153551256", 40000, "pl", Currency::FromRaw(10000)});
    t->First();
    return t;
}

QStringList Column(TDataSet* ds, const QString& field)
{
    QStringList r;
    ds->First();
    while (!ds->Eof()) {
        r << ds->FieldByName(field)->AsString();
        ds->Next();
    }
    return r;
}

struct EventLog {
    QStringList log;
    void Attach(TDataSet* ds)
    {
        auto add = [this](const char* name) { return [this, name](TDataSet*) { log << name; }; };
        ds->BeforeOpen = add("BeforeOpen");
        ds->AfterOpen = add("AfterOpen");
        ds->BeforeInsert = add("BeforeInsert");
        ds->AfterInsert = add("AfterInsert");
        ds->BeforeEdit = add("BeforeEdit");
        ds->AfterEdit = add("AfterEdit");
        ds->BeforePost = add("BeforePost");
        ds->AfterPost = add("AfterPost");
        ds->BeforeCancel = add("BeforeCancel");
        ds->AfterCancel = add("AfterCancel");
        ds->BeforeDelete = add("BeforeDelete");
        ds->AfterDelete = add("AfterDelete");
        ds->BeforeScroll = add("BeforeScroll");
        ds->AfterScroll = add("AfterScroll");
        ds->OnNewRecord = add("OnNewRecord");
    }
};

} // namespace

TEST(DataSet, StatesAndEventOrderForInsertEditPostCancel)
{
    auto t = Wagons();
    EventLog ev;
    ev.Attach(t.get());
    TDataSource src;
    QStringList states;
    src.OnStateChange = [&](TDataSource* s) { states << QString::number(s->State()); };
    src.SetDataSet(t.get());

    t->Insert();
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_EQ(ev.log, QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    ev.log.clear();
    t->FieldByName("Nr")->SetAsString("999");
    t->Post();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(ev.log, QStringList({"BeforePost", "AfterPost"}));
    EXPECT_EQ(t->FieldByName("Nr")->AsString(), "999");  // the posted row is current
    EXPECT_EQ(t->RecordCount(), 5);

    ev.log.clear();
    t->Edit();
    t->FieldByName("Masa")->SetAsInteger(1);
    t->Cancel();
    EXPECT_EQ(ev.log, QStringList({"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
    EXPECT_TRUE(t->FieldByName("Masa")->IsNull());

    ev.log.clear();
    t->Insert();
    t->Cancel();
    // cancelling an insert scrolls back
    EXPECT_EQ(ev.log.mid(5), QStringList({"BeforeCancel", "AfterCancel", "AfterScroll"}));
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(states, QStringList({"1", "3", "1", "2", "1", "3", "1"}));
}

TEST(DataSet, NavigationFlagsAndScrollEvents)
{
    auto t = Wagons();
    EventLog ev;
    ev.Attach(t.get());
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->RecNo(), 1);
    t->Last();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 4);
    ev.log.clear();
    t->Next();  // already at the end: no AfterScroll
    EXPECT_EQ(ev.log, QStringList({"BeforeScroll"}));
    EXPECT_EQ(t->MoveBy(-10), -3);
    EXPECT_TRUE(t->Bof());
    t->SetRecNo(3);
    EXPECT_EQ(t->FieldByName("Kraj")->AsString(), "DE");
}

TEST(DataSet, FilterExpressionShowsOnlyMatchingRows)
{
    auto t = Wagons();
    t->SetFilter("Masa >= 40000 and Kraj = 'PL'");
    t->SetFiltered(true);
    EXPECT_EQ(Column(t.get(), "Nr"), QStringList({"315153551231"}));
    t->SetFilterOptions({foCaseInsensitive});
    EXPECT_EQ(Column(t.get(), "Nr"), QStringList({"315153551231", "315153551256"}));
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 4);
    // a record-filter hook works with or without text
    t->SetFilter("");
    t->SetOnFilterRecord([](TDataSet* ds, bool& accept) { accept = ds->FieldByName("Cena")->IsNull(); });
    t->SetFiltered(true);
    EXPECT_EQ(Column(t.get(), "Nr"), QStringList({"315153551249"}));
}

// Unset and Null values are unknown to a condition whichever side of a
// comparison the field stands on, and whether or not it is compared with a
// constant.
TEST(DataSet, FilterConditionsOverUnsetAndNullValues)
{
    auto t = Wagons();
    t->AppendRecord({"N1", Variant::Null(), "DE"});
    t->AppendRecord({"N2"});  // Masa and Kraj never set
    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"Masa >= 40000", {"315153551231", "335153551230", "315153551256"}},
        {"40000 <= Masa", {"315153551231", "335153551230", "315153551256"}},
        {"Masa >= 40000 or Kraj = 'DE'", {"315153551231", "335153551230", "315153551256", "N1"}},
        {"not (Masa < 40000)", {"315153551231", "335153551230", "315153551256"}},
        {"Kraj <> 'PL'", {"335153551230", "315153551256", "N1"}},
        {"Kraj = 'P*'", {"315153551231", "315153551249"}},
        {"Masa = Masa", {"315153551231", "315153551249", "335153551230", "315153551256"}},
    };
    t->SetFiltered(true);
    for (const auto& c : cases) {
        t->SetFilter(c.filter);
        EXPECT_EQ(Column(t.get(), "Nr"), c.rows) << c.filter;
    }
}

// A filter reads calculated fields as stored in their rows and lookup fields
// through their tables; a condition that fails on a row fails the filter,
// and a table without rows never evaluates it.
TEST(DataSet, FilterOverCalculatedAndLookupFieldsAndItsErrors)
{
    TMemTable kraje;
    kraje.FieldDefs().Add("Kod", ftString, 2);
    kraje.FieldDefs().Add("Nazwa", ftString, 20);
    kraje.CreateDataSet();
    kraje.AppendRecord({"PL", "Polska"});
    kraje.AppendRecord({"DE", "Niemcy"});
    TMemTable t;
    for (const char* name : {"Nr", "Masa", "Kraj"}) {
        TField* f = QByteArray(name) == "Masa" ? static_cast<TField*>(new TIntegerField(&t)) : new TStringField(&t);
        f->SetFieldName(name);
        f->SetDataSet(&t);
    }
    auto* tony = new TIntegerField(&t);
    tony->SetFieldName("Tony");
    tony->SetFieldKind(fkCalculated);
    tony->SetDataSet(&t);
    auto* nazwa = new TStringField(&t);
    nazwa->SetFieldName("KrajNazwa");
    nazwa->SetFieldKind(fkLookup);
    nazwa->SetLookupDataSet(&kraje);
    nazwa->KeyFields = "Kraj";
    nazwa->LookupKeyFields = "Kod";
    nazwa->LookupResultField = "Nazwa";
    nazwa->SetDataSet(&t);
    t.OnCalcFields = [](TDataSet* ds) { ds->FieldByName("Tony")->SetAsInteger(ds->FieldByName("Masa")->AsInteger() / 1000); };
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.FieldDefs().Add("Kraj", ftString, 2);
    t.CreateDataSet();
    t.SetFilter("Kraj > 5");
    t.SetFiltered(true);  // no row: the condition is never evaluated
    EXPECT_EQ(t.RecordCount(), 0);
    t.SetFiltered(false);
    t.AppendRecord({"A", 42000, "PL"});
    t.AppendRecord({"B", 38000, "DE"});
    t.AppendRecord({"C", 45000, "DE"});
    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"Tony >= 42", {"A", "C"}},
        {"Tony < 40 or Kraj = 'PL'", {"A", "B"}},
        {"KrajNazwa = 'Niemcy' and Tony > 40", {"C"}},
        {"KrajNazwa is null", {}},
    };
    t.SetFilter("");
    t.SetFiltered(true);
    for (const auto& c : cases) {
        t.SetFilter(c.filter);
        EXPECT_EQ(Column(&t, "Nr"), c.rows) << c.filter;
    }
    EXPECT_THROW(t.SetFilter("Kraj > 5"), EADExprEvalError);
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST(DataSet, BookmarksLocateAndDelete)
{
    auto t = Wagons();
    t->Next();
    TBookmark second = t->Bookmark();
    t->Next();
    TBookmark third = t->Bookmark();
    EXPECT_TRUE(t->BookmarkValid(second));
    EXPECT_LT(t->CompareBookmarks(second, third), 0);
    t->GotoBookmark(second);
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(second));
    EXPECT_EQ(t->FieldByName("Kraj")->AsString(), "DE");  // the next row became current
    EXPECT_THROW(t->GotoBookmark(second), EDatabaseError);

    EXPECT_TRUE(t->Locate("Kraj;Masa", Variant(VariantArray{"pl", 40000}), {loCaseInsensitive}));
    EXPECT_EQ(t->FieldByName("Nr")->AsString(), "315153551256");
    EXPECT_FALSE(t->Locate("Kraj", "P", {}));
    EXPECT_TRUE(t->Locate("Kraj", "P", {loPartialKey}));
    EXPECT_EQ(t->Lookup("Kraj", "DE", "Masa").ToInt(), 45000);
    EXPECT_TRUE(t->Lookup("Kraj", "XX", "Masa").IsNull());
}

TEST(DataSet, RequiredFieldsAndConversions)
{
    auto t = Wagons();
    t->Append();
    t->FieldByName("Masa")->SetAsString("123");
    try {
        t->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'Nr' must have a value");
    }
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_THROW(t->FieldByName("Masa")->SetAsString("12a"), EDatabaseError);
    t->FieldByName("Nr")->SetAsString("1234567890123456");  // longer than the field
    EXPECT_EQ(t->FieldByName("Nr")->AsString(), "123456789012");
    t->FieldByName("Cena")->SetText("12,5");
    EXPECT_EQ(t->FieldByName("Cena")->AsCurrency().Raw(), 125000);
    t->Post();
    EXPECT_THROW(t->FieldByName("Masa")->SetAsInteger(5), EDatabaseError);  // not editing
}

TEST(DataSet, FieldEventsAndTextHooks)
{
    auto t = Wagons();
    QStringList log;
    TField* masa = t->FieldByName("Masa");
    masa->OnValidate = [&](TField* f) {
        log << "validate " + f->AsString();
        if (f->AsInteger() < 0) throw Exception("ujemna");
    };
    masa->OnChange = [&](TField* f) { log << "change " + f->AsString(); };
    masa->OnGetText = [](TField* f, QString& text, bool display) {
        text = display ? QString("%1 kg").arg(f->AsInteger()) : f->AsString();
    };
    t->Edit();
    masa->SetAsInteger(7);
    EXPECT_THROW(masa->SetAsInteger(-1), Exception);
    EXPECT_EQ(masa->AsInteger(), 7);  // a refused value leaves the old one
    EXPECT_EQ(log, QStringList({"validate 7", "change 7", "validate -1"}));
    EXPECT_EQ(masa->DisplayText(), "7 kg");
    EXPECT_EQ(masa->Text(), "7");
    EXPECT_EQ(masa->OldValue().ToInt(), 42000);
}

TEST(DataSet, CalculatedFieldsFollowTheirRow)
{
    TMemTable t;
    t.FieldDefs().Add("A", ftInteger);
    auto* a = new TIntegerField(&t);
    a->SetFieldName("A");
    a->SetDataSet(&t);
    auto* twice = new TIntegerField(&t);
    twice->SetFieldName("Twice");
    twice->SetFieldKind(fkCalculated);
    twice->SetDataSet(&t);
    t.OnCalcFields = [](TDataSet* ds) {
        ds->FieldByName("Twice")->SetAsInteger(ds->FieldByName("A")->AsInteger() * 2);
    };
    t.CreateDataSet();
    t.AppendRecord({3});
    t.AppendRecord({5});
    EXPECT_EQ(Column(&t, "Twice"), QStringList({"6", "10"}));
    t.First();
    t.Edit();
    a->SetAsInteger(10);
    EXPECT_EQ(twice->AsInteger(), 20);  // recalculated while editing
    t.Cancel();
    EXPECT_EQ(twice->AsInteger(), 6);
}

TEST(DataSet, DisableControlsCountsAndSendsOneChange)
{
    auto t = Wagons();
    TDataSource src;
    src.SetDataSet(t.get());
    int changes = 0;
    src.OnDataChange = [&](TDataSource*, TField*) { ++changes; };
    t->DisableControls();
    t->DisableControls();
    t->Next();
    t->Next();
    t->EnableControls();
    EXPECT_TRUE(t->ControlsDisabled());
    EXPECT_EQ(changes, 0);
    t->EnableControls();
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(changes, 1);
}

TEST(DataSet, DataLinksSeeStateAndFieldChanges)
{
    struct Link : TDataLink {
        QStringList log;
        void ActiveChanged() override { log << QString("active %1").arg(Active()); }
        void EditingChanged() override { log << QString("editing %1").arg(Editing()); }
        void RecordChanged(TField* f) override { log << "record " + (f ? f->FieldName() : QString("-")); }
        void UpdateData() override { log << "update"; }
    };
    auto t = Wagons();
    TDataSource src;
    src.SetDataSet(t.get());
    Link link;
    link.SetDataSource(&src);
    t->Edit();
    t->FieldByName("Kraj")->SetAsString("CZ");
    t->Post();
    t->Close();
    EXPECT_EQ(link.log, QStringList({"active 1", "editing 1", "record -", "record Kraj", "update", "editing 0",
                                     "record -", "active 0"}));
}

TEST(MemTable, IndexesWithDescendingAndCaseFlags)
{
    auto t = Wagons();
    t->SetIndexFieldNames("Masa:D");
    EXPECT_EQ(Column(t.get(), "Masa"), QStringList({"45000", "42000", "40000", "38000"}));
    t->SetIndexFieldNames("Kraj;Masa");
    // alphabetical order: the lower-case letter first
    EXPECT_EQ(Column(t.get(), "Kraj"), QStringList({"DE", "pl", "PL", "PL"}));
    t->SetIndexFieldNames("Kraj:N;Masa:D");
    EXPECT_EQ(Column(t.get(), "Masa"), QStringList({"45000", "42000", "40000", "38000"}));
    // a posted row takes its place in the index
    t->Append();
    t->FieldByName("Nr")->SetAsString("x");
    t->FieldByName("Kraj")->SetAsString("AT");
    t->Post();
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_THROW(t->SetIndexFieldNames("Nope"), EDatabaseError);
}

// Texts a user sees in a list order as in a Polish dictionary; equality and
// filters still compare exactly.
TEST(MemTable, TextsOrderInPolishAlphabeticalOrder)
{
    const QStringList words = {"Zabrze", "Łódź", "lódź", "Lublin", "łódź", "Ćmielów", "Czersk", "Ciechanów",
                               "Żary", "Źródła", "zabrze", "Oświęcim", "Ostrów", "Ósemka", "Ełk", "Ęka",
                               "Ąb", "Ab", "10", "9", "a b", "ab"};
    struct Case {
        const char* index;
        QStringList order;
    } cases[] = {
        {"Miasto", {"10", "9", "a b", "ab", "Ab", "Ąb", "Ciechanów", "Czersk", "Ćmielów", "Ełk", "Ęka", "lódź", "Lublin",
                    "łódź", "Łódź", "Ostrów", "Oświęcim", "Ósemka", "zabrze", "Zabrze", "Źródła", "Żary"}},
        // without regard to case equal texts keep the order they were added in
        {"Miasto:N", {"10", "9", "a b", "Ab", "ab", "Ąb", "Ciechanów", "Czersk", "Ćmielów", "Ełk", "Ęka", "lódź", "Lublin",
                      "Łódź", "łódź", "Ostrów", "Oświęcim", "Ósemka", "Zabrze", "zabrze", "Źródła", "Żary"}},
    };
    TMemTable t;
    t.FieldDefs().Add("Miasto", ftWideString, 20);
    t.CreateDataSet();
    for (const QString& w : words)
        t.AppendRecord({w});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        t.SetIndexFieldNames(c.index);
        EXPECT_EQ(Column(&t, "Miasto"), c.order);
        t.SetIndexFieldNames(QString::fromLatin1(c.index) + ":D");
        QStringList reversed = Column(&t, "Miasto");
        std::reverse(reversed.begin(), reversed.end());
        if (QByteArray(c.index) == "Miasto") {
            EXPECT_EQ(reversed, c.order);
        }
        for (int i = 0; i + 1 < c.order.size(); ++i)
            EXPECT_LE(CompareTextOrder(c.order[i], c.order[i + 1], QByteArray(c.index).contains(":N")), 0)
                << c.order[i].toStdString();
    }
    // a posted row takes its alphabetical place
    t.SetIndexFieldNames("Miasto");
    t.Append();
    t.FieldByName("Miasto")->SetAsString("Łowicz");
    t.Post();
    t.Next();  // "o" comes before "ó"
    EXPECT_EQ(t.FieldByName("Miasto")->AsString(), "łódź");
    // a range keeps to the same order
    t.SetRange({"Ł"}, {"Łz"});
    EXPECT_EQ(Column(&t, "Miasto"), QStringList({"Łowicz", "łódź", "Łódź"}));
    t.CancelRange();
    // equality and filters are exact
    EXPECT_FALSE(t.Locate("Miasto", QString("lodz"), {}));
    EXPECT_TRUE(t.Locate("Miasto", QString("łódź"), {}));
    EXPECT_EQ(t.FieldByName("Miasto")->AsString(), "łódź");
    t.SetFilter("Miasto = 'Łódź'");
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 1);
}

// Every index orders rows as CompareFieldValues orders their values, field by
// field, and keeps rows with equal keys in the order they were added.
static void CheckIndexesOrderAsTheValueComparison(const QList<Variant>& texts, int count = 300)
{
    TMemTable t;
    t.FieldDefs().Add("Id", ftInteger);
    t.FieldDefs().Add("S", ftWideString, 20);
    t.FieldDefs().Add("I", ftInteger);
    t.FieldDefs().Add("F", ftFloat);
    t.FieldDefs().Add("B", ftBoolean);
    t.FieldDefs().Add("V", ftVariant);
    t.FieldDefs().Add("T", ftVariant);  // the texts, every other one as an 8-bit string
    t.CreateDataSet();
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < count; ++i) {
        const uint32_t r = next(10);
        const Variant& text = texts[qsizetype(next(uint32_t(texts.size())))];
        t.AppendRecord({i, text,
                        r == 0 ? Variant::Null() : Variant(int(next(7)) - 3),
                        r == 1 ? Variant::Null() : Variant(double(next(5)) / 4 - 0.5),
                        r == 2 ? Variant::Null() : Variant(next(2) == 1),
                        r == 3 ? Variant::Null() : next(2) ? Variant(int(next(4))) : Variant(double(next(8)) / 2),
                        i % 2 && !text.IsClear() ? Variant::FromAnsiString(text.ToAnsiString()) : text});
    }
    const char* const indexes[] = {"S",     "S:D",     "S:N",   "S:N;I:D", "I;S", "F:D;S", "B;I;F",
                                   "V;Id:D", "V:D;S:N", "S;V;B", "Id:D", "T", "T:D;S", "I;T:N",
                                   "I",     "I:D",     "F",     "F:D",     "B:D", "B:D;I:D;F", "I;B;S:N;Id:D"};
    for (const char* index : indexes) {
        SCOPED_TRACE(index);
        t.SetIndexFieldNames(index);
        struct Part {
            TField* field;
            bool descending, noCase;
        };
        QList<Part> parts;
        for (QString spec : QString::fromLatin1(index).split(u';')) {
            const QString flags = spec.section(u':', 1);
            parts.append({t.FieldByName(spec.section(u':', 0, 0)), flags.contains(u'D'), flags.contains(u'N')});
        }
        QList<QList<Variant>> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            QList<Variant> row;
            for (const Part& p : parts)
                row << p.field->Value();
            row << t.FieldByName("Id")->Value();
            rows << row;
        }
        ASSERT_EQ(rows.size(), count);
        for (qsizetype r = 1; r < rows.size(); ++r) {
            int c = 0;
            for (qsizetype p = 0; p < parts.size() && c == 0; ++p) {
                c = CompareFieldValues(rows[r - 1][p], rows[r][p], parts[p].noCase);
                if (parts[p].descending)
                    c = -c;
            }
            ASSERT_LE(c, 0) << "rows " << r - 1 << " and " << r;
            if (c == 0) {
                ASSERT_LT(rows[r - 1].last().ToInt(), rows[r].last().ToInt()) << "rows " << r - 1 << " and " << r;
            }
        }
    }
}

// The first rows of a column tell how its texts are keyed; later rows that
// share a shorter prefix, mix letter cases or hold other letters key the
// whole column otherwise, and it still orders as its values compare.
TEST(MemTable, TextsAfterTheFirstRowsChangeHowTheColumnIsKeyed)
{
    const auto numbered = [](const char* form, int from, int count) {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << QString::fromUtf8(form).arg((from + i * 7919) % 100003);
        return texts;
    };
    struct Case {
        const char* name;
        QStringList texts;
    } cases[] = {
        {"a shorter shared prefix", numbered("WAGON 31%1", 0, 100) + numbered("WAGON %1", 5, 100)},
        {"mixed case after one case", numbered("WAGON 31%1", 0, 100) + numbered("Wagon 31%1", 5, 100)},
        {"mixed case, then a shorter prefix", numbered("Wagon 31%1", 0, 100) + numbered("wagon %1", 5, 100)},
        {"Polish letters after plain ones", numbered("Wagon 31%1", 0, 100) + numbered("Węgiel %1", 5, 100)},
        {"one case, then other characters", numbered("WAGON %1", 0, 100) + numbered("WAGON-%1", 5, 100)},
        {"a blank among them", numbered("Wagon 31%1", 0, 100) + QStringList{QString()} + numbered("Wagon 31%1", 3, 10)},
        {"a prefix of the first", numbered("WAGON 31%1", 0, 100) + QStringList{"WAGON 3", "WAGON", "W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemTable t;
        t.FieldDefs().Add("Id", ftInteger);
        t.FieldDefs().Add("S", ftWideString, 30);
        t.CreateDataSet();
        for (int i = 0; i < c.texts.size(); ++i)
            t.AppendRecord({i, c.texts[i].isNull() ? Variant::Null() : Variant(c.texts[i])});
        for (const char* index : {"S", "S:D", "S:N", "S:N:D"}) {
            SCOPED_TRACE(index);
            t.SetIndexFieldNames(index);
            const bool descending = QByteArray(index).contains(":D"), noCase = QByteArray(index).contains(":N");
            Variant last;
            int lastId = -1;
            for (t.First(); !t.Eof(); t.Next()) {
                const Variant v = t.FieldByName("S")->Value();
                const int id = t.FieldByName("Id")->AsInteger();
                if (lastId >= 0) {
                    int r = CompareFieldValues(last, v, noCase);
                    if (descending)
                        r = -r;
                    ASSERT_LE(r, 0) << last.ToString().toStdString() << " before " << v.ToString().toStdString();
                    if (r == 0) {
                        ASSERT_LT(lastId, id);
                    }
                }
                last = v;
                lastId = id;
            }
            EXPECT_EQ(t.RecordCount(), c.texts.size());
        }
    }
}

// A field no row has a value in leaves the order to the next field.
// A column whose first values are texts keys them as it reads them; a value
// of another kind after them makes the column mixed, ordered as its values
// compare (a number before every text).
TEST(MemTable, AValueOfAnotherKindAfterTextsOrdersAsTheValuesCompare)
{
    struct Case {
        const char* name;
        QList<Variant> tail;  // after 100 texts
    } cases[] = {
        {"an integer", {42, "Wagon 5"}},
        {"a float and a Boolean", {Variant::Null(), 2.5, true, "wagon"}},
        {"an 8-bit text, then an integer", {Variant::FromAnsiString("Wagon 7"), -1}},
        {"only 8-bit texts and Nulls", {Variant::FromAnsiString("WAGON 7"), Variant::Null(), Variant::FromAnsiString("a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemTable t;
        t.FieldDefs().Add("Id", ftInteger);
        t.FieldDefs().Add("V", ftVariant);
        t.CreateDataSet();
        QList<Variant> values = {Variant::Null()};
        for (int i = 0; i < 100; ++i)
            values << QString::fromLatin1("Wagon %1").arg((i * 7919) % 101);
        values << c.tail;
        for (int i = 0; i < values.size(); ++i)
            t.AppendRecord({i, values[i]});
        for (const char* index : {"V", "V:D", "V:N"}) {
            SCOPED_TRACE(index);
            t.SetIndexFieldNames(index);
            QList<int> ids;
            for (t.First(); !t.Eof(); t.Next())
                ids << t.FieldByName("Id")->AsInteger();
            QList<int> expected(values.size());
            std::iota(expected.begin(), expected.end(), 0);
            const bool descending = QByteArray(index).contains(":D"), noCase = QByteArray(index).contains(":N");
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const int r = CompareFieldValues(values[a], values[b], noCase);
                return descending ? r > 0 : r < 0;
            });
            EXPECT_EQ(ids, expected);
        }
    }
}

TEST(MemTable, IndexOverAFieldWithNoValues)
{
    TMemTable t;
    t.FieldDefs().Add("S", ftWideString, 20);
    t.FieldDefs().Add("F", ftFloat);
    t.FieldDefs().Add("I", ftInteger);
    t.CreateDataSet();
    for (int i = 0; i < 200; ++i)
        t.AppendRecord({Variant::Null(), Variant::Null(), (i * 37) % 200});
    for (const char* index : {"S;I:D", "S:D;F;I:D", "F:D;S;I:D"}) {
        SCOPED_TRACE(index);
        t.SetIndexFieldNames(index);
        int expected = 199;
        for (t.First(); !t.Eof(); t.Next())
            ASSERT_EQ(t.FieldByName("I")->AsInteger(), expected--);
        EXPECT_EQ(expected, -1);
    }
}

TEST(MemTable, IndexOrdersAsTheValueComparisonAndIsStable)
{
    // texts sharing long prefixes, ending inside and beyond the first eight
    // characters after it, in both cases, with letters past ASCII
    CheckIndexesOrderAsTheValueComparison({"315153551231", "3151535512", "315153551231x", "3151535512310000", "315153",
                                           "", "315153ąb", "315153Ąb", "315153AB", "315153ab", Variant::Null(),
                                           "3151535512310001"});
    // only digits, spaces and both cases of A-Z: keys of plain bytes, with
    // texts ending within and beyond their first sixteen bytes
    CheckIndexesOrderAsTheValueComparison({"Wagon 1", "wagon 1", "WAGON 1", "Wagon 1 ", "Wagon 10", "Wagon 9", "",
                                           Variant::Null(), "Wagon 100000000000000001", "wagon 100000000000000001",
                                           "Wagon 100000000000000002", "Wagon 10000000000000000", "W", "w"});
    // digits, spaces and one letter case: texts ordered by code point, with
    // a long shared prefix, ending within and beyond eight characters after it
    CheckIndexesOrderAsTheValueComparison({"WAGON 0001", "WAGON 0001 ", "WAGON 00010000", "WAGON 000100000",
                                           "WAGON 0001000000001", "WAGON 0001000000002", "WAGON 000", "WAGON 0",
                                           "WAGON ", Variant::Null(), "WAGON 1", "WAGON 0001000000001"});
    // short texts of both kinds, each wholly within its key
    CheckIndexesOrderAsTheValueComparison({"Wagon 1", "Wagon 10", "wagon 2", "W", "w", "", Variant::Null(), "Wagon 1",
                                           "WAGON 2", "Wagon 9", "Wagon  9"});
    CheckIndexesOrderAsTheValueComparison({"WAGON 1", "WAGON 10", "WAGON 2", "W", "", Variant::Null(), "WAGON 1",
                                           "WAGON 9", "WAGON  9", "1", "10"});
    // enough rows that the rows of one value in a field are many, and are
    // sorted by the next field's keys rather than compared one by one
    CheckIndexesOrderAsTheValueComparison({"315153551231", "3151535512", "315153ąb", "315153Ąb", "315153AB", "",
                                           Variant::Null(), "3151535512310001"},
                                          4000);
    CheckIndexesOrderAsTheValueComparison({"Wagon 1", "wagon 1", "WAGON 1", "Wagon 10", "", Variant::Null()}, 4000);
    // many different texts: the radix sort goes through many bytes, its
    // parts of one and of many keys at every depth, for each form of key
    for (const char* form : {"Wagon %1", "wAGON %1 x", "WAGON %1", "Łódź %1"}) {
        SCOPED_TRACE(form);
        QList<Variant> many = {"", Variant::Null()};
        for (int i = 0; i < 3000; ++i)
            many << QString::fromUtf8(form).arg((i * 7919) % 100003 * (i % 3 ? 1 : 1000));
        CheckIndexesOrderAsTheValueComparison(many, 5000);
    }
}

TEST(MemTable, RangesOverTheIndex)
{
    auto t = Wagons();
    t->SetIndexFieldNames("Masa");
    t->SetRange({40000}, {42000});
    EXPECT_EQ(Column(t.get(), "Masa"), QStringList({"40000", "42000"}));
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 4);
}

// Ranges set one after another over unchanged rows are found by search in
// the sorted rows: each shows the rows, in the order, a fresh view (which
// tests every row) shows for the same range, whatever the index and the
// order the ranges come in; rows posted or edited in between count too, and
// a filter then picks among the range's rows.
TEST(MemTable, RangesOneAfterAnotherShowWhatAFreshViewShows)
{
    struct Range {
        QList<Variant> start, end;
    };
    struct Case {
        const char* index;
        QList<Range> ranges;
    };
    auto eq = [](const Variant& v) { return Range{{v}, {v}}; };
    QList<Range> byMasa;
    // forwards, equal keys at both ends of each range, then backwards and
    // repeated, then empty ones, wider than all and reversed
    for (int m = 37000; m <= 46000; m += 1000)
        byMasa << eq(m);
    for (int m = 46000; m >= 37000; m -= 500)
        byMasa << eq(m) << eq(m);
    byMasa << Range{{40500}, {40600}} << Range{{0}, {99999}} << Range{{44000}, {39000}} << Range{{39000}, {44000}}
           << eq(Variant::Null()) << Range{{Variant::Null()}, {38000}};
    QList<Range> byKraj;
    for (const char* k : {"DE", "PL", "pl", "pL", "CZ", "ZZ", "", "DE", "PL"})
        byKraj << eq(QString::fromLatin1(k));
    for (int i = 0; i < 3; ++i)
        byKraj << Range{{"PL", 40000}, {"PL", 43000}} << Range{{"PL"}, {"PL", 41000}} << Range{{"DE", 0}, {"PL", 39000}};
    const Case cases[] = {
        {"Masa", byMasa},
        {"Masa:D", byMasa},
        {"Masa;Nr", byMasa},
        {"Kraj;Masa", byKraj},      // a prefix of the fields and both
        {"Kraj:N;Masa", byKraj},    // texts ignoring case
        {"Kraj:DN;Masa:D", byKraj},
    };
    auto rows = [](TMemTable& t, const char* index, const Range& r) {
        t.SetIndexFieldNames(index);
        t.SetRange(r.start, r.end);
        return Column(&t, "Nr");
    };
    auto filtered = [](TMemTable& t, const QString& filter) {
        t.SetFilter(filter);
        t.SetFiltered(!filter.isEmpty());
    };
    for (const QString filter : {QString(), QStringLiteral("Kraj <> 'DE' and Masa <> 41000")})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(filter.toStdString());
        auto t = Wagons();
        // equal keys in several places, with a Null among them
        const int masy[] = {42000, 40000, 40000, 44000, 38000, 42000, 41000, 40000, 46000, 42000};
        for (int i = 0; i < 30; ++i)
            t->AppendRecord({QStringLiteral("W%1").arg(i, 2, 10, QChar(u'0')), masy[i % 10],
                             i % 3 ? "PL" : i % 2 ? "pl" : "DE", Variant::Null()});
        t->AppendRecord({"W99", Variant::Null(), Variant::Null(), Variant::Null()});
        t->SetIndexFieldNames(c.index);
        filtered(*t, filter);
        for (int pass = 0; pass < 3; ++pass) {
            for (qsizetype i = 0; i < c.ranges.size(); ++i) {
                TMemTable fresh;
                fresh.CloneCursor(t.get());
                filtered(fresh, filter);
                EXPECT_EQ(rows(*t, c.index, c.ranges[i]), rows(fresh, c.index, c.ranges[i])) << "pass " << pass << ", range " << i;
            }
            // rows change between the passes: one posted, one edited
            t->CancelRange();
            if (pass == 0) {
                t->AppendRecord({"X1", 42000, "PL", Variant::Null()});
            } else {
                t->First();
                t->Edit();
                t->FieldByName("Masa")->SetAsInteger(40000);
                t->FieldByName("Kraj")->SetAsString("pl");
                t->Post();
            }
        }
    }
}

// Sorting again moves the rows of the view being replaced to their new
// places: after every kind of change to the rows or the view in between, the
// view shows what a fresh view over the same rows shows, and the current row
// stays current.
TEST(MemTable, SortingAgainShowsWhatAFreshViewShowsAndKeepsTheCurrentRow)
{
    TMemTable t;
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.FieldDefs().Add("Kraj", ftString, 2);
    t.CreateDataSet();
    const char* const kraje[] = {"PL", "DE", "pl", "CZ"};
    for (int i = 0; i < 120; ++i)
        t.AppendRecord({QString::number(315153000000LL + (i * 37) % 120), i % 5 == 4 ? Variant::Null() : Variant(30000 + (i * 7) % 11 * 1000),
                        kraje[i % 4]});
    TMemTable other;  // a second view over the same rows, sorted on its own
    other.CloneCursor(&t);
    other.SetIndexFieldNames("Kraj;Masa:D");
    enum Step { Index, EditCurrent, EditOther, Append, Delete, Filter, Unfilter };
    struct Case {
        Step step;
        const char* index;  // the index after the step
        int at;             // the row made current before the step
    };
    const Case cases[] = {
        {Index, "Masa", 7},           {Index, "Kraj;Masa:D", 0},   {Index, "Kraj;Masa:D", 119},
        {Index, "Nr:D", 119},         {EditCurrent, "Nr:D", 40},   {Index, "Masa", 40},
        {EditOther, "Masa", 3},       {Index, "Kraj:N;Nr", 3},     {Append, "Kraj:N;Nr", 10},
        {Index, "Masa:D;Nr", 10},     {Delete, "Masa:D;Nr", 55},   {Index, "Nr", 20},
        {Index, "", 30},              {Index, "Masa", 30},         {Filter, "Masa", 5},
        {Index, "Kraj", 2},           {Unfilter, "Kraj", 2},       {Index, "Masa;Kraj:D", 60},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << step++ << ", index " << c.index);
        t.First();
        t.MoveBy(c.at);
        QString current = t.FieldByName("Nr")->AsString();
        bool keepsCurrent = true;
        switch (c.step) {
        case Index:
            t.SetIndexFieldNames(c.index);
            break;
        case EditCurrent:  // the row moves in the view (not rebuilt)
            t.Edit();
            t.FieldByName("Nr")->SetAsString("0");
            t.FieldByName("Masa")->SetAsInteger(1);
            t.Post();
            current = "0";
            break;
        case EditOther:  // the row moves in the other view
            other.First();
            other.Edit();
            other.FieldByName("Masa")->SetAsInteger(99999);
            other.Post();
            break;
        case Append:
            t.AppendRecord({"1", 35000, "DE"});
            keepsCurrent = false;
            break;
        case Delete:
            t.Delete();
            keepsCurrent = false;
            break;
        case Filter:
            t.SetFilter("Kraj = 'PL'");
            t.SetFiltered(true);
            keepsCurrent = false;
            break;
        case Unfilter:
            t.SetFiltered(false);
            keepsCurrent = false;  // a filter's change starts at the first row
            break;
        }
        if (keepsCurrent) {
            EXPECT_EQ(t.FieldByName("Nr")->AsString(), current);
        }
        TMemTable fresh;
        fresh.CloneCursor(&t);
        fresh.SetIndexFieldNames(c.index);
        if (t.Filtered()) {
            fresh.SetFilter(t.Filter());
            fresh.SetFiltered(true);
        }
        ASSERT_EQ(Column(&t, "Nr"), Column(&fresh, "Nr"));
        other.SetIndexFieldNames(QString(c.index) == "Masa" ? "Kraj;Masa:D" : "Masa");
        TMemTable freshOther;
        freshOther.CloneCursor(&other);
        freshOther.SetIndexFieldNames(other.IndexFieldNames());
        ASSERT_EQ(Column(&other, "Nr"), Column(&freshOther, "Nr"));
    }
}

TEST(MemTable, ClonesShareRows)
{
    auto t = Wagons();
    TMemTable clone;
    clone.CloneCursor(t.get());
    EXPECT_EQ(clone.RecordCount(), 4);
    clone.First();
    clone.Delete();
    EXPECT_EQ(t->RecordCount(), 3);
    t->Append();
    t->FieldByName("Nr")->SetAsString("n");
    t->Post();
    EXPECT_EQ(clone.RecordCount(), 4);
    // closing one (its rows released) leaves the shared rows whole to the other
    clone.SetIndexFieldNames("Nr:D");
    const QStringList rows = Column(&clone, "Nr");
    ASSERT_EQ(rows.size(), 4);
    t->Close();
    EXPECT_EQ(Column(&clone, "Nr"), rows);
    clone.SetIndexFieldNames("");
    clone.Close();
}

// Another open view over the same rows sees each posted row where opening it
// anew would show it (index order, equal keys in store order, filter and
// range applied) and keeps its own current row.
TEST(MemTable, OtherViewsPlacePostedRowsAsOpeningThemAnew)
{
    struct Case {
        const char* index;
        const char* filter;
        bool ranged;  // Masa 39000..44000
    };
    const Case cases[] = {
        {"", "", false},
        {"Masa", "", false},
        {"Kraj;Masa:D", "", false},
        {"Masa", "Kraj = 'PL'", false},
        {"Masa", "", true},
    };
    struct Row {
        const char* nr;
        int masa;
        const char* kraj;
        bool insertHere;  // Insert before the current row instead of Append
    };
    const Row posted[] = {
        {"A", 41000, "PL", false}, {"B", 41000, "PL", false},  // equal to each other
        {"C", 10000, "DE", false}, {"D", 42000, "PL", true},   // equal to a row, not at the end
        {"E", 43000, "PL", true},  {"F", 50000, "PL", false},
    };
    auto open = [](TMemTable& view, TMemTable* source, const Case& c) {
        view.CloneCursor(source);
        view.SetIndexFieldNames(c.index);
        if (*c.filter) {
            view.SetFilter(c.filter);
            view.SetFiltered(true);
        }
        if (c.ranged)
            view.SetRange({39000}, {44000});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " / " + c.filter + (c.ranged ? " / range" : ""));
        auto t = Wagons();
        TMemTable other;
        open(other, t.get(), c);
        other.Last();
        for (const Row& r : posted) {
            const QString current = other.FieldByName("Nr")->AsString();
            if (r.insertHere)
                t->Insert();
            else
                t->Append();
            t->FieldByName("Nr")->SetAsString(r.nr);
            t->FieldByName("Masa")->SetAsInteger(r.masa);
            t->FieldByName("Kraj")->SetAsString(r.kraj);
            t->Post();
            EXPECT_EQ(other.FieldByName("Nr")->AsString(), current) << r.nr;
            TMemTable fresh;
            open(fresh, t.get(), c);
            EXPECT_EQ(Column(&other, "Nr"), Column(&fresh, "Nr")) << r.nr;
            other.Last();
        }
    }
}

// Without an index or a filter the view is the store in store order: a
// posted row takes the same place in both (a clone shows the store), and a
// filtered view shows only the rows it should.
TEST(MemTable, PostedRowsTakeTheSamePlaceInViewAndStore)
{
    auto t = Wagons();
    TMemTable clone;
    clone.CloneCursor(t.get());
    auto post = [&](const char* nr, const char* kraj = nullptr) {
        t->FieldByName("Nr")->SetAsString(nr);
        if (kraj)
            t->FieldByName("Kraj")->SetAsString(kraj);
        t->Post();
    };
    auto expectRows = [&](const char* current, const QStringList& view, const QStringList& store) {
        EXPECT_EQ(t->FieldByName("Nr")->AsString(), current);  // read before Column moves the cursor
        EXPECT_EQ(Column(t.get(), "Nr"), view);
        EXPECT_EQ(Column(&clone, "Nr"), store);
    };
    const QString w1 = "315153551231", w2 = "315153551249", w3 = "335153551230", w4 = "315153551256";

    t->Next();
    t->Insert();
    post("A");
    expectRows("A", {w1, "A", w2, w3, w4}, {w1, "A", w2, w3, w4});
    t->Append();
    post("B");
    expectRows("B", {w1, "A", w2, w3, w4, "B"}, {w1, "A", w2, w3, w4, "B"});
    t->First();
    t->Next();
    t->Edit();
    post("A2");
    expectRows("A2", {w1, "A2", w2, w3, w4, "B"}, {w1, "A2", w2, w3, w4, "B"});
    t->First();
    t->Next();
    t->Delete();
    expectRows(w2.toUtf8().constData(), {w1, w2, w3, w4, "B"}, {w1, w2, w3, w4, "B"});

    t->SetFilter("Kraj = 'PL'");
    t->SetFiltered(true);
    t->Append();
    post("C", "DE");  // hidden by the filter
    t->Append();
    post("D", "PL");
    expectRows("D", {w1, w2, "D"}, {w1, w2, w3, w4, "B", "C", "D"});
    t->SetFiltered(false);
    t->Last();
    t->Append();
    post("E");
    expectRows("E", {w1, w2, w3, w4, "B", "C", "D", "E"}, {w1, w2, w3, w4, "B", "C", "D", "E"});
}

TEST(MemTable, SaveAndLoadKeepsEveryValueAndType)
{
    TMemTable t;
    t.FieldDefs().Add("S", ftWideString, 30);
    t.FieldDefs().Add("I", ftInteger);
    t.FieldDefs().Add("L", ftLargeint);
    t.FieldDefs().Add("F", ftFloat);
    t.FieldDefs().Add("C", ftCurrency);
    t.FieldDefs().Add("D", ftDate);
    t.FieldDefs().Add("T", ftDateTime);
    t.FieldDefs().Add("B", ftBoolean);
    t.FieldDefs().Add("M", ftMemo);
    t.FieldDefs().Add("X", ftBlob);
    t.CreateDataSet();
    TDateTime when = EncodeDateTime(2026, 12, 17, 18, 45, 12, 345);
    t.AppendRecord({"Zażółć <gęślą> & \"jaźń\"", -7, Variant::FromInteger(9007199254740993LL, varInt64), 0.1,
                    Currency::FromRaw(-12345678), EncodeDate(1999, 2, 28), when, true, "a\r\nb",
                    Variant::FromAnsiString(QByteArray("\x00\x01\xff", 3))});
    t.AppendRecord({});  // all Null
    QTemporaryDir dir;
    QString file = dir.filePath("wagony.xml");
    t.SaveToFile(file);

    TMemTable u;
    u.LoadFromFile(file);
    ASSERT_EQ(u.RecordCount(), 2);
    EXPECT_TRUE(u.FieldDefs() == t.FieldDefs());
    u.First();
    EXPECT_EQ(u.FieldByName("S")->AsString(), "Zażółć <gęślą> & \"jaźń\"");
    EXPECT_EQ(u.FieldByName("I")->AsInteger(), -7);
    EXPECT_EQ(u.FieldByName("L")->AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(u.FieldByName("F")->AsFloat(), 0.1);
    EXPECT_EQ(u.FieldByName("C")->Value().VarType(), varCurrency);
    EXPECT_EQ(u.FieldByName("C")->AsCurrency().Raw(), -12345678);
    EXPECT_EQ(u.FieldByName("D")->AsDateTime(), EncodeDate(1999, 2, 28));
    EXPECT_DOUBLE_EQ(u.FieldByName("T")->AsDateTime(), when);
    EXPECT_TRUE(u.FieldByName("B")->AsBoolean());
    EXPECT_EQ(u.FieldByName("M")->AsString(), "a\r\nb");
    EXPECT_EQ(u.FieldByName("X")->AsBytes(), QByteArray("\x00\x01\xff", 3));
    u.Next();
    for (TField* f : u.FieldList())
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
}

TEST(MemTable, BadDataChangesNothing)
{
    auto t = Wagons();
    TMemoryStream bad(QByteArray("<MemTable Version=\"1\"><FieldDefs/><Rows><Row><V>1</V></Row></Rows></MemTable>"));
    EXPECT_THROW(t->LoadFromStream(bad), EDatabaseError);
    EXPECT_EQ(t->RecordCount(), 4);
    TMemoryStream notXml(QByteArray("garbage"));
    EXPECT_THROW(t->LoadFromStream(notXml), EDatabaseError);
    EXPECT_TRUE(t->Active());
}

#include "platform/db/DataSetModel.h"
#include <QSignalSpy>

TEST(DataSetModel, ShowsRowsWithoutMovingTheCursorAndFollowsChanges)
{
    auto t = Wagons();
    t->FieldByName("Cena")->SetVisible(false);
    t->FieldByName("Masa")->OnGetText = [](TField* f, QString& s, bool) { s = f->AsString() + " kg"; };
    TDataSource src;
    src.SetDataSet(t.get());
    TDataSetItemModel model;
    model.SetDataSource(&src);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Masa");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "45000 kg");
    EXPECT_EQ(t->RecNo(), 1);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    t->SetFilter("Kraj = 'DE'");
    t->SetFiltered(true);
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    t->Close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A record being inserted is a row of the model from the start, at its
// place, so a view can focus it and open an editor in it; cancel and post
// tell the views by row signals, not by a reset that would close the editor.
TEST(DataSetModel, TheRecordBeingInsertedIsARowAtItsPlaceUntilPostedOrCancelled)
{
    const struct {
        const char* name;
        const char* filter;      // empty: every row
        const char* index;       // empty: rows as held
        int currentRecNo;        // 0: the set is emptied first
        bool append;
        const char* kraj;        // of the new record
        bool post;
        int insertRow;           // where the new record shows
        QStringList told;        // row signals from the start to the end of the insert
        int rowsAfter;
        int newRowAfter;         // where the posted record shows (-1: gone)
    } cases[] = {
        {"append", "", "", 2, true, "PL", true, 4, {"inserted 4"}, 5, 4},
        {"insert in the middle", "", "", 3, false, "PL", true, 2, {"inserted 2"}, 5, 2},
        {"insert in the middle, cancelled", "", "", 3, false, "PL", false, 2, {"inserted 2", "removed 2"}, 4, -1},
        {"append, cancelled", "", "", 1, true, "PL", false, 4, {"inserted 4", "removed 4"}, 4, -1},
        {"insert on an empty set", "", "", 0, false, "PL", true, 0, {"inserted 0"}, 1, 0},
        {"filtered set, posted within the filter", "Kraj = 'PL'", "", 1, true, "PL", true, 2, {"inserted 2"}, 3, 2},
        {"filtered set, posted out of the filter", "Kraj = 'PL'", "", 1, true, "DE", true, 2,
         {"inserted 2", "removed 2"}, 2, -1},
        {"ordered set, posted to its place", "", "Nr", 4, true, "PL", true, 4, {"inserted 4", "moved 4 to 0"}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Wagons();
        if (c.currentRecNo == 0)
            while (!t->IsEmpty())
                t->Delete();
        if (*c.filter) {
            t->SetFilter(QString::fromLatin1(c.filter));
            t->SetFiltered(true);
        }
        t->SetIndexFieldNames(QString::fromLatin1(c.index));
        TDataSource src;
        src.SetDataSet(t.get());
        TDataSetItemModel model;
        model.SetDataSource(&src);
        if (c.currentRecNo > 0)
            t->SetRecNo(c.currentRecNo);
        const int stored = t->RecordCount();
        const QString beforeInsert = stored > 0 ? model.data(model.index(c.insertRow - (c.append ? 1 : 0), 0)).toString()
                                                : QString();
        QStringList told;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int f, int) {
            told << QStringLiteral("inserted %1").arg(f);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int f, int) {
            told << QStringLiteral("removed %1").arg(f);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [&](const QModelIndex&, int f, int, const QModelIndex&, int to) {
                             told << QStringLiteral("moved %1 to %2").arg(f).arg(to);
                         });
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy current(&model, &TDataSetItemModel::currentRowChanged);

        if (c.append)
            t->Append();
        else
            t->Insert();
        EXPECT_EQ(model.InsertRow(), c.insertRow);
        EXPECT_EQ(model.rowCount(), stored + 1);
        EXPECT_EQ(model.CurrentRow(), c.insertRow);
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(current.last().at(0).toInt(), c.insertRow) << "the views focus the new row";
        EXPECT_EQ(model.RecordRow(c.insertRow), -1);
        t->FieldByName("Nr")->SetAsString(QStringLiteral("100000000001"));
        t->FieldByName("Kraj")->SetAsString(QString::fromLatin1(c.kraj));
        EXPECT_EQ(model.data(model.index(c.insertRow, 0)).toString(), "100000000001") << "the new record's own values";
        if (stored > 0) {
            // the stored row that was at the new row's place moved one down, unchanged
            const int shifted = c.append ? c.insertRow - 1 : c.insertRow + 1;
            EXPECT_EQ(model.data(model.index(shifted, 0)).toString(), beforeInsert);
            EXPECT_EQ(model.ModelRow(model.RecordRow(shifted)), shifted);
        }
        if (c.post)
            t->Post();
        else
            t->Cancel();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(resets.count(), 0) << "an open editor would close";
        EXPECT_EQ(model.InsertRow(), -1);
        EXPECT_EQ(model.rowCount(), c.rowsAfter);
        EXPECT_EQ(model.rowCount(), t->RecordCount());
        if (c.newRowAfter >= 0) {
            EXPECT_EQ(model.data(model.index(c.newRowAfter, 0)).toString(), "100000000001");
            EXPECT_EQ(model.CurrentRow(), c.newRowAfter);
        }
        for (int r = 0; r < model.rowCount(); ++r)
            EXPECT_EQ(model.data(model.index(r, 0)).toString(), VarToStr(t->RowValue(r, t->FieldByName("Nr"))))
                << "row " << r;
    }
}

// Files whose fields would mix up columns, and files nested far deeper than
// the format: refused with the reader's own error, the table unchanged.
TEST(MemTable, DamagedFieldListsAndDeepFilesAreRefused)
{
    const QByteArray deep = QByteArray("<MemTable Version=\"1\"><FieldDefs><FieldDef Name=\"A\" Type=\"ftInteger\"/>"
                                       "</FieldDefs><Rows><Row><V>")
                            + QByteArray("<V>").repeated(200000) + QByteArray("</V>").repeated(200000)
                            + "1</V></Row></Rows></MemTable>";
    const struct {
        const char* name;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"two fields of one name",
         "<MemTable Version=\"1\"><FieldDefs><FieldDef Name=\"Masa\" Type=\"ftInteger\"/>"
         "<FieldDef Name=\"Nr\" Type=\"ftWideString\" Size=\"10\"/><FieldDef Name=\"MASA\" Type=\"ftWideString\" Size=\"5\"/>"
         "</FieldDefs><Rows><Row><V>1</V><V>x</V><V>y</V></Row></Rows></MemTable>",
         "Invalid memory table data: duplicate field name 'MASA'"},
        {"a field without a name",
         "<MemTable Version=\"1\"><FieldDefs><FieldDef Name=\"A\" Type=\"ftInteger\"/><FieldDef Type=\"ftInteger\"/>"
         "</FieldDefs><Rows/></MemTable>",
         "Invalid memory table data: field 2 has no name"},
        {"a blank name",
         "<MemTable Version=\"1\"><FieldDefs><FieldDef Name=\" \" Type=\"ftInteger\"/></FieldDefs><Rows/></MemTable>",
         "Invalid memory table data: field 1 has no name"},
        {"nested 200000 deep", deep, "Invalid memory table data: elements nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Wagons();
        TMemoryStream m(c.data);
        try {
            t->LoadFromStream(m);
            ADD_FAILURE() << "loaded";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(t->RecordCount(), 4);
        EXPECT_NE(t->FindField("Nr"), nullptr);
    }
}
