// The Schenck WagMaster and ProcelWag readers over Access files built by the
// test's Jet4 writer and read through ODBC: the date range (newest first,
// stopping at the range's start), the weighing fields and masses, the limit
// of one read, the connection text, the errors that keep the previous list,
// and the registrations.

#include "Jet4Writer.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/weighbridge/uQDWeightDataImport.ProcelWag.h"
#include "documents/weighbridge/uQDWeightDataImport.Schenck.h"
#include "documents/weighbridge/uQDWeightDataImport.ScalexWK.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using jet4::Type;

// Each reader test writes a small Access database into a temporary folder, runs one reader over it
// through Read and compares the list it gets back. For the Schenck system SchenckTables turns
// TArchive rows into the archive, goods and customer tables; the ProcelWag test builds its single
// table in place. Read wraps the connection text in a TConnection, sets the date range and
// collects the reader's messages in a TRead. Rows are written with the highest id first, while the
// expected lists begin with the oldest weighing. The last tests check the connection text, failing
// reads and the registrations.
class TConnection : public TInterfacedObject, public virtual IQDWeightDataImportOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    TConnection(QString text, QString system) : FText(std::move(text)), FSystem(std::move(system)) {}
    QString ConnectionString() override { return FText; }
    // Empty throughout these tests: the reader is chosen by Read's template argument or by the id
    // given to Resolve, not by this value.
    QString WeightSystemId() override { return FSystem; }

private:
    QString FText, FSystem;
};

// Midnight at the start of the day, used for both ends of a range. The readers must still take the
// last day whole: with Day(2024, 3, 5) as the end, a weighing of 5 March at 14:30 is expected in
// the list.
TDateTime Day(int y, int m, int d)
{
    return EncodeDateTime(y, m, d, 0, 0, 0, 0);
}

// Cuts a time to the minute, so seconds in a stored stamp do not show in a comparison.
QString Stamp(TDateTime t)
{
    return DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One Archiwum row: id, data_1, data_2, typ, nr_rej, towar, dostawca,
// tara_deklarowana, sklad, netto, tara, osie, nosnosc, wazenie_1, wazenie_2.
struct TArchive {
    // The tests fill this struct by position, as in {4, when, QVariant(), 2} for id, the two dates
    // and the kind. Id, Data1, Data2 and Typ therefore have to stay the first four members in this
    // order.
    int Id;
    // QVariant, so that a row can hold a null date. Null, empty text and unreadable text are three
    // different inputs for the reader.
    QVariant Data1, Data2;
    int Typ = 1;
    QString NrRej = QStringLiteral("315151234567");
    // The default ids 1 and 1 exist in the goods and customer tables of SchenckTables. A test sets
    // another id or null to get a row without a partner.
    QVariant Towar = 1, Dostawca = 1;
    // Tonnes, while the reader hands over kilograms: the default 40 becomes 40000. The tare and
    // the two weighings differ from each other (20, 21, 22, 23), so a mass taken from the wrong
    // column shows in the result.
    double TaraDekl = 20, Netto = 40, Tara = 21, Wazenie1 = 22, Wazenie2 = 23;
    QString Sklad = QStringLiteral("S1");
    int Osie = 4;
    double Nosnosc = 58.5;
};

// Builds the three tables a Schenck read needs. Goods and customers are fixed, and the tests vary
// the archive rows, which keep the order they are given in.
std::vector<jet4::Table> SchenckTables(const std::vector<TArchive>& rows)
{
    jet4::Table archive{QStringLiteral("Archiwum"),
                        {{QStringLiteral("id_archiwum"), Type::Int32},
                         {QStringLiteral("data_1"), Type::Text, 14},
                         {QStringLiteral("data_2"), Type::Text, 14},
                         {QStringLiteral("typ_wazenia"), Type::Int16},
                         {QStringLiteral("nr_rej"), Type::Text, 20},
                         {QStringLiteral("id_towaru"), Type::Int32},
                         {QStringLiteral("id_dostawcy"), Type::Int32},
                         {QStringLiteral("tara_deklarowana"), Type::Double},
                         {QStringLiteral("sklad"), Type::Text, 20},
                         {QStringLiteral("netto"), Type::Double},
                         {QStringLiteral("tara"), Type::Double},
                         {QStringLiteral("osie"), Type::Int16},
                         {QStringLiteral("nosnosc"), Type::Double},
                         {QStringLiteral("wazenie_1"), Type::Double},
                         {QStringLiteral("wazenie_2"), Type::Double}},
                        {}};
    // The values stand in the order of the columns declared above, not in the order of the struct:
    // Sklad comes before Netto, and the two weighings come last. A new column has to be added at
    // the same place in both lists.
    for (const TArchive& r : rows)
        archive.Rows.push_back({r.Id, r.Data1, r.Data2, r.Typ, r.NrRej, r.Towar, r.Dostawca, r.TaraDekl, r.Sklad,
                                r.Netto, r.Tara, r.Osie, r.Nosnosc, r.Wazenie1, r.Wazenie2});
    // Goods 1 and 2 exist and no others, so an archive row with goods 99 tests a failed lookup.
    jet4::Table goods{QStringLiteral("Towary"),
                      {{QStringLiteral("id_towaru"), Type::Int32},
                       {QStringLiteral("skrot"), Type::Text, 10},
                       {QStringLiteral("nazwa"), Type::Text, 60}},
                      {{1, QStringLiteral("WK"), QStringLiteral("Węgiel kamienny")}, {2, QStringLiteral("KR"), QStringLiteral("Kruszywo")}}};
    jet4::Table customers{QStringLiteral("Kontrahenci"),
                          {{QStringLiteral("id_kontrahenta"), Type::Int32},
                           {QStringLiteral("skrot"), Type::Text, 10},
                           {QStringLiteral("nazwa"), Type::Text, 60}},
                          {{1, QStringLiteral("ELEK"), QStringLiteral("Elektrownia Łagisza")}}};
    return {archive, goods, customers};
}

// What one read gave. Data is null when the caller passed its own object to Read, because the
// result is then in that object. LimitReached stays false for readers other than the Schenck one,
// which are not asked for it.
struct TRead {
    std::unique_ptr<TWeightImportData> Data;
    QStringList Told;
    bool LimitReached = false;
};

// Runs a reader of the given type once over the range. Without a data object it makes one and
// returns it in the result; with one it fills the caller's, which is how a test can check what a
// failed read leaves behind.
template <class TReader>
TRead Read(const QString& connection, TDateTime from, TDateTime to, TWeightImportData* data = nullptr)
{
    // Comes before Create, so a test that lets Read make the data object needs no set-up of its
    // own.
    RegisterDocumentEditModelTypes();
    TRead r;
    if (!data) {
        r.Data.reset(THbBoundObject::Create<TWeightImportData>());
        data = r.Data.get();
    }
    data->Options()->SetDateFrom(from);
    data->Options()->SetDateTo(to);
    IPtr<TReader> reader(new TReader(IPtr<IQDWeightDataImportOptions>(new TConnection(connection, QString()))));
    // The members used here and after Execute are compiled for the Schenck reader alone, so the
    // template also accepts a reader that lacks them. The handler refers to the local r and must
    // not be called after this function has returned.
    if constexpr (std::is_same_v<TReader, TQDWeightDataReaderSchenckWagMaster>)
        reader->OnLimitReached = [&r](const QString& m) { r.Told << m; };
    // An exception goes straight to the caller and no TRead is returned.
    reader->Execute(data);
    if constexpr (std::is_same_v<TReader, TQDWeightDataReaderSchenckWagMaster>)
        r.LimitReached = reader->LimitReached();
    return r;
}

// Keeps the order of the list, so a comparison checks the order of the weighings as well as their
// dates.
QStringList Times(TWeightImportData* data)
{
    QStringList out;
    for (TWagonWeightData* w : data->WagonWeightList())
        out << Stamp(w->WeightDateTime);
    return out;
}

} // namespace

// The rows are taken by falling id and the result is turned round at the end. Ids 9, 8 and 7 are
// kept and come out as 7, 8, 9. Id 10 lies after the range and is passed over, while id 6 lies
// before it and stops the reading, so id 5 is lost although 3 March is inside the range.
TEST(SchenckReader, ReadsNewestFirstToTheRangeStartAndHandsOverOldestFirst)
{
    QTemporaryDir dir;
    // ids give the order, newest first; the dates are in data_1 and data_2
    jet4::Write(dir.filePath(QStringLiteral("Waga2000.mdb")),
                SchenckTables({
                    {10, QVariant(), QStringLiteral("20240306000100")},           // after the range: skipped
                    {9, QVariant(), QStringLiteral("20240305143000")},            // the last day, read whole
                    {8, QStringLiteral("2024AB"), QVariant()},                    // unreadable: always taken
                    {7, QStringLiteral("20240301000000"), QStringLiteral("20240302120000")},  // the later one
                    {6, QStringLiteral("20240229235959"), QVariant()},            // before the range: the end
                    {5, QStringLiteral("20240303100000"), QVariant()},            // never reached
                }));
    // a folder gives its Waga2000.mdb
    TRead r = Read<TQDWeightDataReaderSchenckWagMaster>(dir.path(), Day(2024, 3, 1), Day(2024, 3, 5));
    // The unreadable stamp of id 8 is given as 2000-01-01 00:00. It keeps its place between its
    // neighbours by id, which shows that the list is not sorted by date.
    EXPECT_EQ(Times(r.Data.get()), (QStringList{"2024-03-02 12:00", "2000-01-01 00:00", "2024-03-05 14:30"}));
    // Stopping at the start of the range is a complete read, so neither the flag nor a message may
    // appear.
    EXPECT_FALSE(r.LimitReached);
    EXPECT_TRUE(r.Told.isEmpty());

    // a row without any date text ends the reading, whatever follows
    jet4::Write(dir.filePath(QStringLiteral("b.mdb")),
                SchenckTables({{3, QStringLiteral("20240304000000"), QVariant()},
                               {2, QStringLiteral(""), QVariant()},
                               {1, QStringLiteral("20240303000000"), QVariant()}}));
    // Id 2 has an empty data_1 and a null data_2 and ends the read, so id 1 is missing although 3
    // March is in the range. Compare "2024AB" above: text that cannot be read as a date is taken,
    // and no text at all is the end.
    r = Read<TQDWeightDataReaderSchenckWagMaster>(dir.filePath(QStringLiteral("b.mdb")), Day(2024, 3, 1),
                                                  Day(2024, 3, 5));
    EXPECT_EQ(Times(r.Data.get()), (QStringList{"2024-03-04 00:00"}));
}

// Four rows of the same moment, each taking another path through the choice of tare, the net mass
// and the lookups. They differ in kind and in the few fields set below; the rest are the defaults
// of TArchive.
TEST(SchenckReader, FillsEachWeighingFromItsRowGoodsAndCustomer)
{
    QTemporaryDir dir;
    const QString when = QStringLiteral("20240304100000");
    TArchive loadedTyp2{4, when, QVariant(), 2};
    // 1234.5 kg, expected as 1234: the half kilogram is dropped, not rounded up.
    loadedTyp2.Netto = 1.2345;
    TArchive emptyTyp2{3, when, QVariant(), 2};
    // The sign serves to choose the second weighing as the tare and is then lost: -0.29 t gives a
    // net mass of 290 kg, and the wagon counts as loaded.
    emptyTyp2.Netto = -0.29;
    emptyTyp2.Towar = 2;
    // A null customer must leave the consignee symbol empty and still keep the weighing in the
    // list.
    emptyTyp2.Dostawca = QVariant();
    TArchive typ5{2, when, QVariant(), 5};
    // Used twice in the result: kind 5 reports 290 kg both as the declared and as the checked
    // tare.
    typ5.TaraDekl = 0.29;
    typ5.NrRej = QStringLiteral("31 51 5123-456 7");
    typ5.Towar = 99;
    TArchive other{1, when, QVariant(), 1};
    other.Netto = 0;
    // The extension is in capitals on purpose: the path must still be taken as a file and not as a
    // folder to look in.
    jet4::Write(dir.filePath(QStringLiteral("w.MDB")), SchenckTables({loadedTyp2, emptyTyp2, typ5, other}));

    TRead r = Read<TQDWeightDataReaderSchenckWagMaster>(dir.filePath(QStringLiteral("w.MDB")), Day(2024, 3, 1),
                                                        Day(2024, 3, 5));
    TObjectList<TWagonWeightData>& list = r.Data->WagonWeightList();
    // Stops the test on a wrong count, as the loop below reads the items 0 to 3.
    ASSERT_EQ(list.Count(), 4);
    const struct {
        // Masses in kilograms, in list order: the first entry is id 1 and the last is id 4, the
        // reverse of the rows as written.
        int netto, tareChecked, tareDecl;
        bool loaded;
        const char *commodity, *commodityName, *consignee, *number;
    } expected[] = {
        // oldest (id 1) first: tara for other kinds, nothing loaded at 0
        {0, 21000, 20000, false, "WK", "Węgiel kamienny", "ELEK", "315151234567"},
        // kind 5 takes the declared tare; goods 99 is not there; blanks and dashes go
        {40000, 290, 290, true, "", "", "ELEK", "315151234567"},
        // kind 2 with a negative net mass takes the second weighing
        {290, 23000, 20000, true, "KR", "Kruszywo", "", "315151234567"},
        // kind 2 otherwise the first; 1.2345 t is 1234 kg
        {1234, 22000, 20000, true, "WK", "Węgiel kamienny", "ELEK", "315151234567"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TWagonWeightData* w = list[i];
        EXPECT_EQ(w->MassNetto, expected[i].netto);
        EXPECT_EQ(w->MassTareChecked, expected[i].tareChecked);
        EXPECT_EQ(w->MassTareDecl, expected[i].tareDecl);
        EXPECT_EQ(w->Loaded, expected[i].loaded);
        EXPECT_EQ(w->CommoditySymbol, QString::fromUtf8(expected[i].commodity));
        EXPECT_EQ(w->CommodityName, QString::fromUtf8(expected[i].commodityName));
        EXPECT_EQ(w->ConsigneeSymbol, QString::fromUtf8(expected[i].consignee));
        EXPECT_EQ(w->Number, QString::fromUtf8(expected[i].number));
        EXPECT_EQ(w->GroupId, QStringLiteral("S1"));
        EXPECT_EQ(w->AxlesCount, 4);
        EXPECT_DOUBLE_EQ(w->MaxWeight, 58.5);
    }
    // The table above holds the consignee's symbol alone, so the full name from the customer table
    // is checked here on one row.
    EXPECT_EQ(list[0]->ConsigneeName, QStringLiteral("Elektrownia Łagisza"));
}

// Checks both sides of the limit with the same number of rows. The reader has to look at the row
// after the last one it takes: one more row in the range means a cut read, and a row before the
// range means a complete one.
TEST(SchenckReader, ALimitedReadTellsThatOlderWeighingsOfTheRangeWereNotRead)
{
    QTemporaryDir dir;
    const int limit = TQDWeightDataReaderSchenckWagMaster::MaxWeighings;
    // Ids run from limit + 1 down to 1, so the last element is id 1, the oldest weighing. That is
    // the row left out in the first read and moved out of the range for the second.
    std::vector<TArchive> rows;
    rows.reserve(size_t(limit) + 1);
    // newest first: limit + 1 weighings of the range
    for (int id = limit + 1; id >= 1; --id)
        rows.push_back({id, id > limit / 2 ? QStringLiteral("20240305120000") : QStringLiteral("20240304120000"), QVariant()});
    jet4::Write(dir.filePath(QStringLiteral("big.mdb")), SchenckTables(rows));
    TRead r = Read<TQDWeightDataReaderSchenckWagMaster>(dir.filePath(QStringLiteral("big.mdb")), Day(2024, 3, 1),
                                                        Day(2024, 3, 5));
    // The list is still filled up to the limit: a cut read gives a message and a flag, not an
    // exception.
    EXPECT_EQ(r.Data->WagonWeightList().Count(), limit);
    EXPECT_TRUE(r.LimitReached);
    ASSERT_EQ(r.Told.size(), 1);
    EXPECT_TRUE(r.Told.first().contains(QStringLiteral("Starsze ważenia z tego zakresu nie zostały odczytane"))) << r.Told.first().toStdString();

    // the limit met exactly, the next row outside the range: nothing is left unread
    rows.back().Data1 = QStringLiteral("20240201000000");
    // Takes the place of the first big.mdb. Id 1 is now dated 1 February, so the limit rows before
    // it are all there is in the range.
    jet4::Write(dir.filePath(QStringLiteral("big.mdb")), SchenckTables(rows));
    r = Read<TQDWeightDataReaderSchenckWagMaster>(dir.filePath(QStringLiteral("big.mdb")), Day(2024, 3, 1),
                                                  Day(2024, 3, 5));
    EXPECT_EQ(r.Data->WagonWeightList().Count(), limit);
    EXPECT_FALSE(r.LimitReached);
    EXPECT_TRUE(r.Told.isEmpty());
}

// This system stores whole kilograms and a real date column, so nothing is converted. The net mass
// is the gross mass less the declared tare, and the end of the range works as in the Schenck
// reader: id 2 of 29 February stops the read and id 1 is not reached.
TEST(ProcelWagReader, ReadsTheDaysOfTheRangeWithMassesAsStored)
{
    QTemporaryDir dir;
    jet4::Table t{QStringLiteral("wazenia"),
                  {{QStringLiteral("id_wazenia"), Type::Int32},
                   {QStringLiteral("nr_skladu"), Type::Text, 20},
                   {QStringLiteral("tara_zbelki"), Type::Int32},
                   {QStringLiteral("numer_wagonu"), Type::Text, 20},
                   {QStringLiteral("nazwa_produktu"), Type::Text, 50},
                   {QStringLiteral("nazwa_klienta"), Type::Text, 50},
                   {QStringLiteral("Liczba_Osi"), Type::Int16},
                   {QStringLiteral("data_czas"), Type::DateTime},
                   {QStringLiteral("brutto"), Type::Int32}},
                  {}};
    const auto at = [](int d, int h, int m) { return QDateTime(QDate(2024, 3, d), QTime(h, m)); };
    t.Rows.push_back({5, QStringLiteral("P2"), 21000, QStringLiteral("3151 5123 4567"), QStringLiteral("Koks"),
                      QStringLiteral("Huta"), 4, at(6, 0, 1), 80000});                 // after the range
    // The blanks and the dash leave the number, which becomes 335145612345. 79500 - 20500 gives
    // the net mass of 59000.
    t.Rows.push_back({4, QStringLiteral("P1"), 20500, QStringLiteral("33 51 4561 234-5"), QStringLiteral("Węgiel"),
                      QStringLiteral("Elektrownia"), 6, at(5, 23, 59), 79500});          // the last day's last minute
    // 21000 - 22000 gives -1000. The product and the customer are null.
    t.Rows.push_back({3, QStringLiteral("P1"), 22000, QStringLiteral("315151234567"), QVariant(), QVariant(), 4,
                      at(1, 0, 0), 21000});                                               // the first day; empty
    t.Rows.push_back({2, QStringLiteral("P0"), 22000, QStringLiteral("315151234567"), QVariant(), QVariant(), 4,
                      QDateTime(QDate(2024, 2, 29), QTime(23, 59)), 60000});              // before: the end
    t.Rows.push_back({1, QStringLiteral("P0"), 22000, QStringLiteral("315151234567"), QVariant(), QVariant(), 4,
                      at(3, 0, 0), 60000});                                                // never reached
    jet4::Write(dir.filePath(QStringLiteral("baza.mdb")), {t});

    // The folder alone is passed, so the reader has to add baza.mdb, its own default file name.
    TRead r = Read<TQDWeightDataReaderProcelWagAccess>(dir.path(), Day(2024, 3, 1), Day(2024, 3, 5));
    TObjectList<TWagonWeightData>& list = r.Data->WagonWeightList();
    EXPECT_EQ(Times(r.Data.get()), (QStringList{"2024-03-01 00:00", "2024-03-05 23:59"}));
    ASSERT_EQ(list.Count(), 2);
    // A negative net mass is kept with its sign here, unlike in the Schenck reader, and the wagon
    // counts as not loaded.
    EXPECT_EQ(list[0]->MassNetto, -1000);
    EXPECT_FALSE(list[0]->Loaded);
    TWagonWeightData* w = list[1];
    EXPECT_EQ(w->GroupId, QStringLiteral("P1"));
    EXPECT_EQ(w->Number, QStringLiteral("335145612345"));
    EXPECT_EQ(w->MassBrutto, 79500);
    EXPECT_EQ(w->MassTareDecl, 20500);
    // The table has no column for a checked tare, so the value is 0; the same holds for MaxWeight
    // below.
    EXPECT_EQ(w->MassTareChecked, 0);
    EXPECT_EQ(w->MassNetto, 59000);
    EXPECT_TRUE(w->Loaded);
    // There is one product column and one customer column, and each fills both the symbol and the
    // name.
    EXPECT_EQ(w->CommoditySymbol, QStringLiteral("Węgiel"));
    EXPECT_EQ(w->CommodityName, QStringLiteral("Węgiel"));
    EXPECT_EQ(w->ConsigneeSymbol, QStringLiteral("Elektrownia"));
    EXPECT_EQ(w->ConsigneeName, QStringLiteral("Elektrownia"));
    EXPECT_EQ(w->AxlesCount, 6);
    EXPECT_DOUBLE_EQ(w->MaxWeight, 0);
}

// The default file name is added to the folder alone. A path ending in .mdb, in either letter
// case, and a text with key=value pairs come back unchanged.
TEST(AccessReaders, TheConnectionTextNamesAFileAFolderOrAWholeConnection)
{
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"/dane/wagi", "/dane/wagi/Waga2000.mdb"},
        {"/dane/wagi/Archiwum.MDB", "/dane/wagi/Archiwum.MDB"},
        {"DRIVER={MDBTools};DBQ=/dane/x.mdb;", "DRIVER={MDBTools};DBQ=/dane/x.mdb;"},
        {"DSN=waga", "DSN=waga"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQDWeightDataReaderAccessBase::ConnectionText(QString::fromUtf8(c.text), QStringLiteral("Waga2000.mdb")),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// Three bad connections, each tried with both readers. In all six reads the reader must throw an
// HbException with the common first line and leave the list as it was.
TEST(AccessReaders, AnUnreadableDatabaseKeepsThePreviousListAndSaysWhy)
{
    QTemporaryDir dir;
    RegisterDocumentEditModelTypes();
    std::unique_ptr<TWeightImportData> data(THbBoundObject::Create<TWeightImportData>());
    // The one weighing whose survival is checked after each read. A reader that cleared the list
    // before it had the new rows would leave 0.
    data->WagonWeightList().Add(new TWagonWeightData);
    const QString prefix = QStringLiteral("Podczas odczytu danych ważenia z systemu wagowego wystąpił błąd:\r\n\r\n");

    // no file; a file without the system's tables; a password never shown
    jet4::Write(dir.filePath(QStringLiteral("inna.mdb")),
                {jet4::Table{QStringLiteral("Inna"), {{QStringLiteral("x"), Type::Int32}}, {{1}}}});
    // The folder holds neither Waga2000.mdb nor baza.mdb, so it fails for both readers. The third
    // text names a file that was not written and carries a password, which makes it the case for
    // the check on the message.
    const QString cases[] = {dir.path(), dir.filePath(QStringLiteral("inna.mdb")),
                             QStringLiteral("DRIVER={MDBTools};DBQ=%1;PWD=Sekret123;").arg(dir.filePath(QStringLiteral("brak.mdb")))};
    for (const QString& connection : cases) {
        SCOPED_TRACE(connection.toStdString());
        for (int system = 0; system < 2; ++system) {
            try {
                if (system == 0)
                    Read<TQDWeightDataReaderSchenckWagMaster>(connection, Day(2024, 3, 1), Day(2024, 3, 5), data.get());
                else
                    Read<TQDWeightDataReaderProcelWagAccess>(connection, Day(2024, 3, 1), Day(2024, 3, 5), data.get());
                ADD_FAILURE() << "read without an error";
            } catch (const HbException& e) {
                EXPECT_TRUE(e.Message().startsWith(prefix)) << e.Message().toStdString();
                // The message has to be longer than the prefix, or the user would read that an
                // error occurred and not which one.
                EXPECT_GT(e.Message().size(), prefix.size()) << "the cause is told";
                EXPECT_FALSE(e.Message().contains(QStringLiteral("Sekret123")));
            }
            EXPECT_EQ(data->WagonWeightList().Count(), 1);
        }
    }
}

// Works on a container of its own, so the global one is not touched. The readers are resolved but
// not executed, so the path "/x" is not read.
TEST(AccessReaders, BothAreRegisteredUnderTheirSystemIdsInTheRegistryOrder)
{
    TContainer c;
    // Kept in a variable because the captions are looked up in it after RegisterWeighbridgeReaders
    // has filled it.
    IPtr<IWeightDataSystemsRegistry> systems(new TWeightDataSystemsRegistry);
    c.RegisterInstance<IWeightDataSystemsRegistry>(systems);
    c.RegisterInstance<IQDWeightDataImportOptions>(
        IPtr<IQDWeightDataImportOptions>(new TConnection(QStringLiteral("/x"), QString())));
    RegisterWeighbridgeReaders(c);
    EXPECT_NE(dynamic_cast<TQDWeightDataReaderSchenckWagMaster*>(
                  c.Resolve<IWeightDataReadProcess>(IID_WEIGHT_DATA_SCHENCK_WAGMASTER).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TQDWeightDataReaderProcelWagAccess*>(
                  c.Resolve<IWeightDataReadProcess>(IID_WEIGHT_DATA_PROCELWAG_ACCESS).get()),
              nullptr);
    // The captions as the registry lists them, with the id as text. The Scalex reader is among
    // them because the same call registers all three.
    const struct {
        const char *caption, *id;
    } expected[] = {{"Schenck WagMaster", "IID_WEIGHT_DATA_SCHENCK_WAGMASTER"},
                    {"Scalex WK (pliki txt)", "IID_WEIGHT_DATA_SCALEX_WK_TXT"},
                    {"ProcelWag (MS Access)", "IID_WEIGHT_DATA_PROCELWAG_ACCESS"}};
    for (const auto& e : expected) {
        // Filled by FindValueByName. An unknown caption fails on the returned bool first, and the
        // comparison then shows what id was left with.
        QString id;
        EXPECT_TRUE(systems->EnumList()->FindValueByName(QString::fromUtf8(e.caption), id)) << e.caption;
        EXPECT_EQ(id, QString::fromUtf8(e.id));
    }
}
