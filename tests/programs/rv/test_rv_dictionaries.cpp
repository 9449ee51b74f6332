// A dictionary import reaches a document in rv: on the destination station
// of an LP note, Edycja > "Import danych ze słownika" opens the WOT station
// chooser over the profile's reference database, listing the stations
// valid today with their activity symbols; the station chosen is written
// into the field by the configured writer. The CIS station chooser
// (Edycja > "Import stacji WNP") reads its stations with the LP
// connection's password, which no log, trace or stored file of the run
// holds. On an SMGS note, Edycja > "Import stacji HV" reads the customer's
// stations file through the shipped reading process and writes the chosen
// station. Driven in a tmux pane.

#include "RailReferenceFixture.h"
#include "RvProfileTest.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

class RvDictionaries : public RvProfileTest {
protected:
    void SetUp() override
    {
        const QString ref = Dir.filePath(QStringLiteral("wot.sqlite"));
        ASSERT_EQ(BuildRailReferenceDb(ref), QString());
        // the LP connection's password is the one the CIS stations are read with
        PrepareProfile(QStringLiteral("Password=%2\n[WOT]\nDriverId=SQLite\nDatabase=%1\n[NHM]\nDriverId=SQLite\nDatabase=%1\n"
                                      "[StacjeWNP]\nDriverId=SQLite\nDatabase=%1\n")
                           .arg(ref, kHaslo),
                       true);
    }
    // The files of the run holding the text, but the connection parameters.
    QStringList FilesHolding(const QByteArray& AText)
    {
        QStringList out;
        QDirIterator it(Dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            if (QFileInfo(name).fileName() == QLatin1String("DbParams.ini"))
                continue;
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            const QString wide = AText;
            if (bytes.contains(AText)
                || bytes.contains(QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2)))
                out << name;
        }
        return out;
    }
    static inline const QString kHaslo = QStringLiteral("Ab3dE7x");
    // The notepad database made, rv started on the sample: its first screen.
    void Start(TTmuxSession& t)
    {
        Notes({QStringLiteral("init"), Db()});
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    }
    // "Import stacji WNP..." of the Edycja menu, once it shows `shown`.
    void ImportCis(TTmuxSession& t, const QString& shown)
    {
        t.Keys({"M-e"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Import stacji WNP..."))) << t.Screen().toStdString();
        t.Keys({"c"});
        ASSERT_TRUE(t.WaitFor(shown)) << t.Screen().toStdString() << Err().toStdString();
    }
    void ToDestinationStation(TTmuxSession& t)
    {
        for (int i = 0; i < 34; ++i)
            t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Szczecin Port Centralny"))) << t.Screen().toStdString();
    }
    void OpenChooser(TTmuxSession& t, const QString& title = QStringLiteral("Wybór stacji"))
    {
        t.Keys({"M-e"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Import danych ze słownika..."))) << t.Screen().toStdString();
        t.Keys({"z"});
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString() << Err().toStdString();
    }
    void Quit(TTmuxSession& t)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        // a note left unchanged is not offered for saving
        ASSERT_TRUE(t.WaitUntil([](const QString& s) {
            return s.contains(QStringLiteral("EXITED:")) || s.contains(QStringLiteral("Czy zapisać"));
        })) << t.Screen().toStdString();
        if (t.Screen().contains(QStringLiteral("Czy zapisać")))
            t.Keys({"Right", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString() << Err().toStdString();
    }
};

}  // namespace

TEST_F(RvDictionaries, TheWotChooserListsTodaysStationsAndOkWritesTheChosenOne)
{
    TTmuxSession t(QStringLiteral("carv-rvslow"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    ToDestinationStation(t);
    OpenChooser(t);
    const QString list = t.Screen();
    // by name, with the title of the configured view; only stations valid
    // and active today; activity symbols of today only
    EXPECT_TRUE(list.contains(QStringLiteral("Nazwa stacji"))) << list.toStdString();
    const int krakow = list.indexOf(QStringLiteral("33605  │Kraków Główny"));
    const int lodz = list.indexOf(QStringLiteral("51003  │Łódź Kaliska"));
    const int warszawa = list.indexOf(QStringLiteral("10017  │Warszawa Zachodnia"));
    ASSERT_GE(krakow, 0) << list.toStdString();
    EXPECT_LT(krakow, lodz) << list.toStdString();
    EXPECT_LT(lodz, warszawa) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Warszawa Zachodnia                      │Z WY"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Kraków Główny                           │WY"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("Stacja Zamknięta"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("Dawna Stacja"))) << list.toStdString();
    // cancelled: nothing written
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór stacji")); })) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Stacja przeznaczenia:  Szczecin Port Centralny"))) << t.Screen().toStdString();
    // the third station, accepted
    OpenChooser(t);
    t.Keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Warszawa Zachodnia"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Wybór stacji")));
    // the station's number has no box of its own: the siding below stays empty
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Bocznica"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("10017"))) << t.Screen().toStdString();
    Quit(t);
}

TEST_F(RvDictionaries, TheNhmChooserShowsGroupedNumbersInTheChosenLanguageAndWritesTheGoods)
{
    TTmuxSession t(QStringLiteral("carv-rvnhm"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    // to the first goods line of the note
    for (int i = 0; i < 45; ++i)
        t.Keys({"Enter"});
    OpenChooser(t, QStringLiteral("Wybór danych NHM"));
    const QString list = t.Screen();
    EXPECT_TRUE(list.contains(QStringLiteral("Język:   polski"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("▐↓▌"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Numer NHM  Nazwa towaru"))) << list.toStdString();
    // by name, the number in groups; only today's goods of the language
    const int antracyt = list.indexOf(QStringLiteral("2701 11 00│Antracyt"));
    const int konie = list.indexOf(QStringLiteral("0101 10 00│Konie"));
    ASSERT_GE(antracyt, 0) << list.toStdString();
    EXPECT_LT(antracyt, konie) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("Pferde"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("Drewno opałowe"))) << list.toStdString();
    // typed digits find the number with its blanks
    t.Keys({"-l", "01011"});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór danych NHM")); }))
        << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  1                    Konie"))) << t.Screen().toStdString() << Err().toStdString();
    // the number went into the first tariff position, further down
    for (int i = 0; i < 12; ++i)
        t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("01011000"))) << t.Screen().toStdString();
    Quit(t);
}

TEST_F(RvDictionaries, TheCisChooserWritesTheChosenStationAndThePasswordStaysInTheParameters)
{
    TTmuxSession t(QStringLiteral("carv-rvwnp"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    ToDestinationStation(t);
    ASSERT_NO_FATAL_FAILURE(ImportCis(t, QStringLiteral("Wybór stacji")));
    const QString list = t.Screen();
    // by name, with the title of the shipped view
    EXPECT_TRUE(list.contains(QStringLiteral("Kod     Nazwa stacji"))) << list.toStdString();
    const int brzesc = list.indexOf(QStringLiteral("130007 │Brześć Centralny"));
    const int kijow = list.indexOf(QStringLiteral("350001 │Kijów Pasażerski"));
    const int moskwa = list.indexOf(QStringLiteral("200001 │Moskwa Biełorusskaja"));
    ASSERT_GE(brzesc, 0) << list.toStdString();
    EXPECT_LT(brzesc, kijow) << list.toStdString();
    EXPECT_LT(kijow, moskwa) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("│UZ"))) << list.toStdString();
    t.Keys({"Down", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Kijów Pasażerski"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Wybór stacji")));
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Bocznica"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("350001"))) << t.Screen().toStdString();
    Quit(t);
    EXPECT_FALSE(Err().contains(kHaslo)) << Err().toStdString();
    EXPECT_EQ(FilesHolding(kHaslo.toUtf8()), QStringList());
}

TEST_F(RvDictionaries, ACisDatabaseWithoutItsViewIsReportedAndLoggedWithoutThePassword)
{
    // the definition names a database without the CIS view
    const QString empty = Dir.filePath(QStringLiteral("pusta.sqlite"));
    const QString script = Dir.filePath(QStringLiteral("pusta.sql"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("create table t_inna (id integer);\n");
    }
    ASSERT_EQ(BuildRailReferenceDb(empty, script), QString());
    QFile params(Profile() + QStringLiteral("/DbParams.ini"));
    ASSERT_TRUE(params.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(params.readAll());
    params.close();
    text.replace(QStringLiteral("[StacjeWNP]\nDriverId=SQLite\nDatabase=") + Dir.filePath(QStringLiteral("wot.sqlite")),
                 QStringLiteral("[StacjeWNP]\nDriverId=SQLite\nDatabase=") + empty);
    ASSERT_TRUE(text.contains(empty));
    ASSERT_TRUE(params.open(QIODevice::WriteOnly | QIODevice::Truncate));
    params.write(text.toUtf8());
    params.close();
    TTmuxSession t(QStringLiteral("carv-rvwnp2"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    ToDestinationStation(t);
    ASSERT_NO_FATAL_FAILURE(ImportCis(t, QStringLiteral("v_stacje_wnp")));
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("v_stacje_wnp")); }))
        << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Stacja przeznaczenia:  Szczecin Port Centralny"))) << t.Screen().toStdString();
    Quit(t);
    QFile log(Dir.filePath(QStringLiteral("state/Velmora/Carvantis/Rv.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("v_stacje_wnp"));
    // the scan reads the log
    EXPECT_TRUE(FilesHolding("v_stacje_wnp").contains(log.fileName())) << FilesHolding("v_stacje_wnp").join(u' ').toStdString();
    EXPECT_FALSE(Err().contains(kHaslo)) << Err().toStdString();
    EXPECT_EQ(FilesHolding(kHaslo.toUtf8()), QStringList());
}

TEST_F(RvDictionaries, TheHvImportReadsTheCustomersFilesAndWritesTheChosenStation)
{
    const QString hv = Dir.filePath(QStringLiteral("hv"));
    ASSERT_TRUE(QDir().mkpath(hv));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAIL_HV_FIXTURES "/Stacje.adb"), hv + QStringLiteral("/Stacje.adb")));
    // an SMGS note, on its destination station
    Sht = Dir.filePath(QStringLiteral("smgs.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/smgs-3-listy.sht"), Sht));
    QFile::setPermissions(Sht, QFile::ReadOwner | QFile::WriteOwner);
    Notes({QStringLiteral("init"), Db()});
    ASSERT_NO_FATAL_FAILURE(StareFormularzeSMGS());
    TTmuxSession t(QStringLiteral("carv-rvhv"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY SMGS"))) << t.Screen().toStdString() << Err().toStdString();
    for (int i = 0; i < 36; ++i)
        t.Keys({"Enter"});
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Import stacji HV..."))) << t.Screen().toStdString();
    t.Keys({"h"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nazwa pliku stacji granicznych:"))) << t.Screen().toStdString() << Err().toStdString();
    // the stations file typed over the proposed one; the station's field ticked
    // (selected whole, whatever an earlier accepted run left in it)
    t.Keys({"Home", "S-End"});
    t.Keys({QStringLiteral("-l"), hv + QStringLiteral("/Stacje.adb")});
    // (the fields ticked in an earlier accepted run come back ticked)
    t.Keys({"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("] Stacja przeznaczenia"))) << t.Screen().toStdString();
    if (t.Screen().contains(QStringLiteral("[ ] Stacja przeznaczenia")))
        t.Keys({"Space", "Up"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X] Stacja przeznaczenia"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Киев"))) << t.Screen().toStdString() << Err().toStdString();
    const QString list = t.Screen();
    EXPECT_TRUE(list.contains(QStringLiteral("Nazwa stacji"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("│130007 │Брест"))) << list.toStdString();
    t.Keys({"Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" Brześć Centralny"))) << t.Screen().toStdString();
    // no border stations: on to the last page
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wpisz wybrane stacje do dokumentu..."))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Import stacji HV")); }))
        << t.Screen().toStdString() << Err().toStdString();
    // the name into the first line of the destination station, the code
    // into the second
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  Брест  "))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  130007  "))) << t.Screen().toStdString();
    Quit(t);
}
