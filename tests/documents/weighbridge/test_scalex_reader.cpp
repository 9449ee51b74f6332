// The Scalex WK reader over text folders of its files: which files a date
// range reads, the two wagon layouts, trains with more lines than wagons,
// a file cut inside a line, a train with an unreadable date (skipped and
// told, the rest read), and the errors that keep the previous list.

#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/weighbridge/uQDWeightDataImport.ScalexWK.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>

namespace {

// ReadFolder points a reader at a folder of text files below this path, runs it over a date range
// and returns the weighings with the trains that were skipped. The tests compare the result with
// what the fixture files hold, so a change to those files changes the expected numbers. A file is
// chosen by the month and day in its name and a train by its own date, and several tests depend on
// these being two separate steps.
const QString Fixtures = QStringLiteral(CARV_FIXTURES_DIR "/documents/weighbridge/");

// Gives the reader its folder as the connection string, with the system id of this reader fixed.
class TFolder : public TInterfacedObject, public virtual IQDWeightDataImportOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFolder(QString path) : FPath(std::move(path)) {}
    QString ConnectionString() override { return FPath; }
    QString WeightSystemId() override { return IID_WEIGHT_DATA_SCALEX_WK_TXT; }

private:
    QString FPath;
};

TDateTime Day(int y, int m, int d)
{
    return EncodeDateTime(y, m, d, 0, 0, 0, 0);
}

// What one read gave. Told holds the messages sent while reading and Skipped the list asked for
// afterwards. Data is null when the caller passed its own object.
struct TRead {
    std::unique_ptr<TWeightImportData> Data;
    QStringList Told;
    QStringList Skipped;
};

// The folder is a name below Fixtures. With a data object given, the result goes into that object,
// which lets a test look at it after an exception, when no TRead comes back.
TRead ReadFolder(const QString& folder, TDateTime from, TDateTime to, TWeightImportData* data = nullptr)
{
    RegisterDocumentEditModelTypes();
    TRead r;
    if (!data) {
        r.Data.reset(THbBoundObject::Create<TWeightImportData>());
        data = r.Data.get();
    }
    data->Options()->SetDateFrom(from);
    data->Options()->SetDateTo(to);
    IPtr<TQDWeightDataReaderScalexWKTxt> reader(
        new TQDWeightDataReaderScalexWKTxt(IPtr<IQDWeightDataImportOptions>(new TFolder(Fixtures + folder))));
    // Set before Execute, as the skipped trains are told during the read. It refers to the local r
    // and must not be used after the return.
    reader->OnSkipped = [&r](const QString& m) { r.Told << m; };
    reader->Execute(data);
    r.Skipped = reader->SkippedTrains();
    return r;
}

} // namespace

// The names carry no year, so from 15 December to 15 January the range runs from 1215 over the
// turn of the year to 0115. 0110 and 1220 are inside and 0601 is not. The wagons come in the order
// of the file names, so those of January 2025 stand before those of December 2024.
TEST(ScalexReader, ARangeOverTheNewYearReadsItsFilesAndTrains)
{
    TRead r = ReadFolder(QStringLiteral("scalex-range"), Day(2024, 12, 15), Day(2025, 1, 15));
    TObjectList<TWagonWeightData>& list = r.Data->WagonWeightList();
    QStringList numbers, groups;
    for (TWagonWeightData* w : list) {
        numbers << w->Number;
        groups << w->GroupId;
    }
    // 0110 and 1220 are read, 0601 is not; the .doc file is no weighbridge file
    EXPECT_EQ(numbers, (QStringList{"315145501001", "315145501002", "315145501003", "315145501004", "315145500001",
                                    "315145500011", "315145500021"}));
    EXPECT_EQ(groups, (QStringList{"5001", "5001", "5003", "5003", "4711", "4711", "4711"}))
        << "4711 announces 3 wagons of its 5 lines; 4712 is outside the range; 5002 has no readable date";

    // Picked rows with masses in kilograms. In the line that was cut, the fields before the cut
    // keep their values, while the net mass and the axles become 0 and the wagon counts as empty.
    const struct {
        int row;
        int netto, tareDecl, tareChecked, axles;
        double maxWeight;
        bool loaded;
        // The symbols keep the blanks of their fixed column width: "WEG1 " has five characters,
        // and an empty consignee is six blanks.
        const char* commodity;
        const char* consignee;
        const char* when;
    } rows[] = {
        {0, 0, 22000, 22050, 4, 60.0, false, "     ", "      ", "2025-01-10 23:59"},  // 79 columns: second layout
        {1, 41000, 22000, 22050, 4, 60.0, true, "     ", "      ", "2025-01-10 23:59"},
        {3, 0, 22000, 22050, 0, 60.0, false, "     ", "      ", "2025-01-11 06:30"},  // cut before its net mass
        {4, 40000, 23000, 23100, 4, 58.0, true, "WEG1 ", "120045", "2024-12-20 08:15"},  // 155 columns
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        TWagonWeightData* w = list.Items(c.row);
        EXPECT_EQ(w->MassNetto, c.netto);
        EXPECT_EQ(w->MassTareDecl, c.tareDecl);
        EXPECT_EQ(w->MassTareChecked, c.tareChecked);
        EXPECT_EQ(w->AxlesCount, c.axles);
        EXPECT_DOUBLE_EQ(w->MaxWeight, c.maxWeight);
        EXPECT_EQ(w->Loaded, c.loaded);
        EXPECT_EQ(w->CommoditySymbol, QString::fromLatin1(c.commodity));
        EXPECT_EQ(w->ConsigneeSymbol, QString::fromLatin1(c.consignee));
        EXPECT_EQ(DateTimeToQDateTime(w->WeightDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromLatin1(c.when));
    }
}

// The same read as above, looked at for the skipped train. The message and the list must name the
// same place, and the other trains of that file must still be there.
TEST(ScalexReader, ATrainWithAnUnreadableDateIsSkippedAndTold)
{
    TRead r = ReadFolder(QStringLiteral("scalex-range"), Day(2024, 12, 15), Day(2025, 1, 15));
    EXPECT_EQ(r.Skipped, QStringList{QStringLiteral("0110.txt: 4")});
    ASSERT_EQ(r.Told.size(), 1);
    EXPECT_TRUE(r.Told.first().contains(QStringLiteral("0110.txt: 4")));
    EXPECT_EQ(r.Data->WagonWeightList().Count(), 7) << "every good weighing is handed over";
}

// Both ends are 10 January. The train of 23:59 is taken, so the end day counts whole. File 0110
// also holds a train of the 11th at 06:30, which its own date leaves out.
TEST(ScalexReader, OneDayRangeReadsOnlyItsTrains)
{
    TRead r = ReadFolder(QStringLiteral("scalex-range"), Day(2025, 1, 10), Day(2025, 1, 10));
    // files 0110 only (the name range 0110..0110); train 5003 is dated the 11th
    EXPECT_EQ(r.Data->WagonWeightList().Count(), 2);
}

TEST(ScalexReader, NoFilesKeepThePreviousList)
{
    RegisterDocumentEditModelTypes();
    std::unique_ptr<TWeightImportData> data(THbBoundObject::Create<TWeightImportData>());
    auto* kept = new TWagonWeightData;
    kept->Number = QStringLiteral("kept");
    data->WagonWeightList().Add(kept);
    // A folder without weighbridge files and a folder that does not exist are told with the same
    // message.
    for (const char* folder : {"scalex-empty", "no-such-folder"}) {
        try {
            ReadFolder(QString::fromLatin1(folder), Day(2024, 12, 15), Day(2025, 1, 15), data.get());
            ADD_FAILURE() << folder;
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono plików do odczytu danych ważenia.")) << folder;
        }
        ASSERT_EQ(data->WagonWeightList().Count(), 1);
        // The number shows that it is still the same weighing, not a new one that happens to make
        // the count right.
        EXPECT_EQ(data->WagonWeightList().Items(0)->Number, QStringLiteral("kept"));
    }
    // a range with a file but no train in it (another year): the list becomes empty
    ReadFolder(QStringLiteral("scalex-range"), Day(2026, 1, 10), Day(2026, 1, 10), data.get());
    // The name 0110 fits 10 January of any year, so the file is read, but its trains are not of
    // 2026. That is a successful read with no result, and unlike an error it replaces the list.
    EXPECT_EQ(data->WagonWeightList().Count(), 0);
}

// Resolves the reader by its system id and finds the same id under the caption. The reader is not
// executed, so the folder in the options is not read.
TEST(ScalexReader, TheReaderIsRegisteredUnderItsSystemId)
{
    TContainer c;
    IPtr<IWeightDataSystemsRegistry> systems(new TWeightDataSystemsRegistry);
    c.RegisterInstance<IWeightDataSystemsRegistry>(systems);
    c.RegisterInstance<IQDWeightDataImportOptions>(
        IPtr<IQDWeightDataImportOptions>(new TFolder(Fixtures + QStringLiteral("scalex-range"))));
    RegisterWeighbridgeReaders(c);
    IPtr<IWeightDataReadProcess> reader = c.Resolve<IWeightDataReadProcess>(IID_WEIGHT_DATA_SCALEX_WK_TXT);
    EXPECT_NE(dynamic_cast<TQDWeightDataReaderScalexWKTxt*>(reader.get()), nullptr);
    QString id;
    EXPECT_TRUE(systems->EnumList()->FindValueByName(QStringLiteral("Scalex WK (pliki txt)"), id));
    EXPECT_EQ(id, IID_WEIGHT_DATA_SCALEX_WK_TXT);
}
