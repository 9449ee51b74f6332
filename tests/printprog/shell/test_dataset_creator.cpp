// The columns of a document's data sets from the structure dictionary.

#include "documents/contract/DictionaryFixtures.h"

#include "documents/contract/udmSlowniki.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/uDataSetCreator.h"

#include <gtest/gtest.h>

namespace {

// Builds table columns from rows of a small structure dictionary and checks their names, order,
// types and sizes. Each test lists its rows; TStructure writes them to a dictionary folder, opens
// TdmSlowniki on it and passes that to a TDataSetCreator, which the tests reach through the arrow
// operator. CreateFieldsDef only defines the columns and leaves the table closed, while
// PrepareDataSetContainer also opens the tables that received fields.
struct StructRow {
    const char* dokument;
    const char* zbior;
    const char* nazwa;
    const char* typ;
    int rozmiar;
    // A Variant, like od below, so that a row can leave the count or the first number null.
    Variant ilosc;
    Variant od;
};

// A dictionary folder holding "DokumentyStruktura" with these rows.
class TStructure {
public:
    explicit TStructure(const QList<StructRow>& rows)
    {
        QList<QList<Variant>> values;
        // Values go in by position and must keep the order of the column list below.
        for (const StructRow& r : rows)
            values.append({Variant(r.dokument), Variant(r.zbior), Variant(QString::fromUtf8(r.nazwa)), Variant(r.typ),
                           Variant(r.rozmiar), r.ilosc, r.od});
        FDir.Write(QStringLiteral("DokumentyStruktura"),
                   {QStringLiteral("Dokument:ftString:30"), QStringLiteral("Zbior:ftString:20"),
                    QStringLiteral("Nazwa:ftString:40"), QStringLiteral("Typ:ftString:20"),
                    QStringLiteral("Rozmiar:ftInteger"), QStringLiteral("Ilosc:ftInteger"),
                    QStringLiteral("NumerujOd:ftInteger")},
                   values);
        FSlowniki = std::make_unique<TdmSlowniki>(FDir.Path());
        // The creator gets a plain pointer; FSlowniki remains the owner.
        FCreator = IPtr<IDocumentDataPreparator>(new TDataSetCreator(FSlowniki.get()));
    }
    IDocumentDataPreparator* operator->() { return FCreator.get(); }

private:
    // Members are destroyed in reverse order: the creator, then the dictionary it points to, then
    // the folder. Keep this order of declaration.
    TDictionaryFolder FDir;
    std::unique_ptr<TdmSlowniki> FSlowniki;
    IPtr<IDocumentDataPreparator> FCreator;
};

// Reads the definitions and not the open fields, so it works on a closed table too.
QStringList Names(const TMemTable& t)
{
    QStringList r;
    for (int i = 0; i < t.FieldDefs().Count(); ++i)
        r << t.FieldDefs()[i].Name;
    return r;
}

const Variant Null = Variant::Null();

TEST(DataSetCreator, NumberedGroupsPlainNamesAndTypes)
{
    // A positive count formats the name once per number, starting from the last value of the row:
    // 3 from 0 gives MASA_0 to MASA_2. In "LIST_0%.1d____" the 0 is plain text and %.1d adds the
    // digit, hence LIST_01____. A zero, null or negative count gives one field with the name
    // unformatted.
    const struct {
        const char* name;
        StructRow row;
        QStringList fields;
    } cases[] = {
        {"three from one", {"ltX", "Dane", "MASA_%d", "ftString", 20, Variant(3), Variant(1)},
         {"MASA_1", "MASA_2", "MASA_3"}},
        {"three from zero", {"ltX", "Dane", "MASA_%d", "ftString", 20, Variant(3), Variant(0)},
         {"MASA_0", "MASA_1", "MASA_2"}},
        {"padded pattern", {"ltX", "Dane", "LIST_0%.1d____", "ftString", 20, Variant(2), Variant(1)},
         {"LIST_01____", "LIST_02____"}},
        {"count zero keeps the name as it is", {"ltX", "Dane", "MASA_%d", "ftString", 20, Variant(0), Variant(1)},
         {"MASA_%d"}},
        {"empty count keeps the name as it is", {"ltX", "Dane", "MASA_%d", "ftString", 20, Null, Null}, {"MASA_%d"}},
        {"negative count is one field", {"ltX", "Dane", "UWAGI", "ftString", 20, Variant(-2), Null}, {"UWAGI"}},
    };
    for (const auto& c : cases) {
        TStructure s({c.row});
        TMemTable t;
        s->CreateFieldsDef(&t, QStringLiteral("ltX"), QString());
        EXPECT_EQ(Names(t), c.fields) << c.name;
        EXPECT_FALSE(t.Active()) << c.name;
    }

    TStructure s({{"ltX", "Dane", "ILOSC", "ftinteger", 0, Null, Null},
                  {"ltX", "Dane", "OPIS", "ftString", 120, Null, Null},
                  {"ltX", "Dane", "ARKUSZ", "ftWideMemo", 0, Null, Null}});
    TMemTable t;
    s->CreateFieldsDef(&t, QStringLiteral("ltX"), QString());
    // Stops here if the count is wrong, as the lines below index three definitions.
    ASSERT_EQ(t.FieldDefs().Count(), 3);
    EXPECT_EQ(t.FieldDefs()[0].DataType, ftInteger);  // type names ignore case
    EXPECT_EQ(t.FieldDefs()[1].DataType, ftString);
    EXPECT_EQ(t.FieldDefs()[1].Size, 120);
    EXPECT_FALSE(t.FieldDefs()[1].Required);
    EXPECT_EQ(t.FieldDefs()[2].DataType, ftWideMemo);
}

TEST(DataSetCreator, RowsOfTheKindAndDataSetOnlyAndDefinitionsAreReplaced)
{
    // "ltXY" begins with "ltX", so a match on the start of the kind would let INNY in.
    TStructure s({{"ltX", "Master", "NR", "ftString", 10, Null, Null},
                  {"ltX", "Detail", "WAGON", "ftString", 12, Null, Null},
                  {"ltXY", "Master", "INNY", "ftString", 10, Null, Null},
                  {"ltX", "Detail", "MASA", "ftInteger", 0, Null, Null}});
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("STARE"), ftString, 5);
    // The table is opened with an old column, so CreateFieldsDef has to close it and drop STARE
    // before it adds its own.
    t.CreateDataSet();
    s->CreateFieldsDef(&t, QStringLiteral("ltX"), QStringLiteral("Detail"));
    EXPECT_EQ(Names(t), (QStringList{"WAGON", "MASA"}));
    EXPECT_FALSE(t.Active());
    // an empty data-set name takes every row of the kind, none of "ltXY"
    s->CreateFieldsDef(&t, QStringLiteral("ltX"), QString());
    EXPECT_EQ(Names(t), (QStringList{"NR", "WAGON", "MASA"}));
    // a kind holding a quote is only text
    s->CreateFieldsDef(&t, QStringLiteral("ltX' or Dokument <> '"), QString());
    // Pasted into a filter expression, this text would turn into a condition true for other rows.
    // Compared as a value it matches no row, and the names from the call before are gone as well.
    EXPECT_TRUE(Names(t).isEmpty());
}

TEST(DataSetCreator, AnUnknownTypeStopsAtItsRowAndBadPatternsFail)
{
    TStructure s({{"ltX", "Dane", "PIERWSZE", "ftString", 10, Null, Null},
                  {"ltX", "Dane", "DRUGIE", "ftBogus", 10, Null, Null},
                  {"ltX", "Dane", "TRZECIE", "ftString", 10, Null, Null}});
    TMemTable t;
    try {
        s->CreateFieldsDef(&t, QStringLiteral("ltX"), QString());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa nazwa typu pola: ftBogus."));
    }
    // Rows are handled in order: the field before the bad row stays defined and TRZECIE is never
    // reached.
    EXPECT_EQ(Names(t), QStringList{"PIERWSZE"});
    EXPECT_FALSE(t.Active());

    // the pattern is data: one that asks for text instead of the number is refused, not run
    TStructure bad({{"ltX", "Dane", "POLE_%s_%s", "ftString", 10, Variant(2), Variant(1)}});
    TMemTable u;
    EXPECT_THROW(bad->CreateFieldsDef(&u, QStringLiteral("ltX"), QString()), Exception);
}

TEST(DataSetCreator, ContainerTablesWithFieldsOpenEmptyOthersStayClosed)
{
    // Rows for Master and Detail but none for DetailL2, which must therefore get no fields. %.2d
    // pads to two digits, so a count of 2 from 1 gives WAGON_01 and WAGON_02.
    TStructure s({{"ltR7", "Master", "MasterId", "ftInteger", 0, Null, Null},
                  {"ltR7", "Master", "NR_POCIAG__", "ftString", 20, Null, Null},
                  {"ltR7", "Detail", "MasterId", "ftInteger", 0, Null, Null},
                  {"ltR7", "Detail", "Lp", "ftInteger", 0, Null, Null},
                  {"ltR7", "Detail", "WAGON_%.2d", "ftString", 12, Variant(2), Variant(1)}});
    IPtr<IHbDataSetContainer> two = CreateQdDocumentDataSets(QStringLiteral("TdmReportMasterDetail2LevelsFR"));
    s->PrepareDataSetContainer(two, QStringLiteral("ltR7"));
    // The static_cast isn't checked at run time; it relies on the container holding TMemTable
    // objects.
    auto* master = static_cast<TMemTable*>(two->GetByName(QStringLiteral("Master")));
    auto* detail = static_cast<TMemTable*>(two->GetByName(QStringLiteral("Detail")));
    auto* level2 = static_cast<TMemTable*>(two->GetByName(QStringLiteral("DetailL2")));
    EXPECT_TRUE(master->Active());
    EXPECT_EQ(master->RecordCount(), 0);
    EXPECT_EQ(Names(*detail), (QStringList{"MasterId", "Lp", "WAGON_01", "WAGON_02"}));
    EXPECT_TRUE(detail->Active());
    EXPECT_FALSE(level2->Active());
    EXPECT_EQ(level2->FieldDefs().Count(), 0);
    // the container's numbering works on the opened tables
    master->Append();
    master->Post();
    // The test never sets MasterId; the 1 comes from the container when the record is added.
    EXPECT_EQ(master->FieldByName(QStringLiteral("MasterId"))->AsInteger(), 1);
}

} // namespace
