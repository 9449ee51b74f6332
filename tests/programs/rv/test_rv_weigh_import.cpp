// The weight import from rv in a tmux pane: a CIM 2006 wagon list with five
// filled lines, the main scale's folder set to the Pivotex fixture folder
// through "Opcje - Foldery...", "Import danych z wagi..." (command 164, Ctrl+F4):
// the settings dialog over the period 15.12.2024-15.01.2025, the wagon list
// with all rows marked, "~D~odaj": the weighings follow the filled lines and
// the saved workbook is the golden one. And the same import into an empty
// CIM 2000 wagon list with the columns a first import offers.

#include "RvPrintTest.h"

#include <QRegularExpression>

namespace {

const QString kPivotex = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/weigh/pivotex");

class RvWeighImport : public RvPrintTest {
protected:
    // The default profile with its local notepad database: the templates of "Wzór:".
    void SetUp() override { PrepareProfile(); }
    // The main scale's data folder typed into the folders dialog.
    static void SetScaleFolder(TTmuxSession& t, const QString& folder)
    {
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Foldery..."))) << t.Screen().toStdString();
        t.Keys({"f"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Ścieżki dostępu"))) << t.Screen().toStdString();
        t.Keys({"M-b"});
        t.Keys({"-l", folder});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("pivotex"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Ścieżki dostępu")); }))
            << t.Screen().toStdString();
    }
    // The settings dialog's period typed field by field, then OK.
    static void Period(TTmuxSession& t, const QStringList& values)
    {
        for (const QString& v : values)
            t.Keys({"-l", v}), t.Keys({"Tab"});
        t.Keys({"Enter"});
    }
};

TEST_F(RvWeighImport, Command164AddsTheWeighingsAfterTheFilledLines)
{
    TTmuxSession t(QStringLiteral("carv-weigh-import"));
    ASSERT_NO_FATAL_FAILURE(Open(t, kRvSheets + QStringLiteral("/wcim-5-wagonow.sht"), QStringLiteral("wykaz.sht"),
                                 QStringLiteral("WYKAZ WAGONÓW CIM")));
    ASSERT_NO_FATAL_FAILURE(SetScaleFolder(t, kPivotex));

    t.Keys({"C-F4"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Ustawienia importu"))) << t.Screen().toStdString() << Err().toStdString();
    // the first import of the kind: every column and the beam's tare (so
    // the list shows the tares from the beam)
    const QString ustawienia = t.Screen();
    for (const char* c : {"[X] Nr wagonu", "[X] Nazwa tow.", "[X] Importuj tarę z belki", "(∙) Waga główna"})
        EXPECT_TRUE(ustawienia.contains(QString::fromUtf8(c))) << c << ustawienia.toStdString();
    // an impossible date is refused and the dialog stays
    Period(t, {QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("2024")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nie ma takiej daty: 31.02.2024."))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Nie ma takiej daty")); }))
        << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Ustawienia importu"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    Period(t, {QStringLiteral("15"), QStringLiteral("12"), QStringLiteral("2024"), QStringLiteral("15"),
               QStringLiteral("1"), QStringLiteral("2025")});

    // the fixture's train with an impossible date is skipped and told
    ASSERT_TRUE(t.WaitFor(QStringLiteral("0110.TXT: 2"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wykaz wagonów"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("   1│33-51-0000333-3│"))) << t.Screen().toStdString();
    const QString wykaz = t.Screen();
    EXPECT_TRUE(wykaz.contains(QStringLiteral("   5│31-51-5350789-0│27011 │4711  │ 22,50│ 4│  0,00│ 58,00│ODB002│")))
        << wykaz.toStdString();
    EXPECT_TRUE(wykaz.contains(QStringLiteral("Odfiltrowano:      5 z:      5"))) << wykaz.toStdString();
    t.Keys({"M-z"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybrano:      5 z:      5"))) << t.Screen().toStdString();
    t.Keys({"Enter"});

    // the list has filled lines: the question, answered "~D~odaj"
    ASSERT_TRUE(t.WaitFor(QStringLiteral("~D~odaj").remove(u'~'))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"d"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Nadpisz")); }))
        << t.Screen().toStdString();

    t.Keys({"C-F2"});
    ASSERT_NO_FATAL_FAILURE(Quit(t, TPytanie::DokumentyOdrzuc));
    QFile saved(Sht.startsWith(u'/') ? Sht : Dir.filePath(Sht));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A saved document gets a new id of its own: the golden one has none.
    const QByteArray bytes =
        QString::fromUtf8(saved.readAll()).remove(QRegularExpression(QStringLiteral(" Id=\"[0-9a-f]{32}\""))).toUtf8();
    EXPECT_TRUE(bytes.contains("WAG_NUMER05=\"315166500015\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("WAG_NUMER06=\"335100003333\"")) << bytes.toStdString();
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("wcim-5-wagonow-import.sht")));
}

TEST_F(RvWeighImport, Command164FillsAnEmptyCim2000ListWithEveryColumn)
{
    TTmuxSession t(QStringLiteral("carv-weigh-import-2000"));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + QStringLiteral("/vykaz-pusty.sht"), QStringLiteral("vykaz.sht"), QStringLiteral("VYKAZ VOZŮ")));
    ASSERT_NO_FATAL_FAILURE(SetScaleFolder(t, kPivotex));

    t.Keys({"C-F4"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Ustawienia importu"))) << t.Screen().toStdString() << Err().toStdString();
    const QString ustawienia = t.Screen();
    for (const char* c : {"[X] Nr wagonu", "[X] Nazwa tow.", "[X] Importuj tarę z belki"})
        EXPECT_TRUE(ustawienia.contains(QString::fromUtf8(c))) << c << ustawienia.toStdString();
    Period(t, {QStringLiteral("15"), QStringLiteral("12"), QStringLiteral("2024"), QStringLiteral("15"),
               QStringLiteral("1"), QStringLiteral("2025")});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("0110.TXT: 2"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybrano:"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-z"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybrano:      5 z:      5"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    // an empty list: no question, the wagons from line 1, no field missing
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybrano:")); }))
        << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Nadpisz"))) << t.Screen().toStdString();
    // down to the first wagon row: the form shows the axles of a loaded
    // wagon and of an empty one in their own columns
    for (int i = 0; i < 31; ++i)
        t.Keys({"Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  2  335100004444        4 "))) << t.Screen().toStdString();
    const QString form = t.Screen();
    for (const char* s : {" Lp Numer wagonu  Osi  Próż Opis", "  1  335100003333   4 ", "51500    24000"})
        EXPECT_TRUE(form.contains(QString::fromUtf8(s))) << s << form.toStdString();

    t.Keys({"C-F2"});
    ASSERT_NO_FATAL_FAILURE(Quit(t, TPytanie::DokumentyOdrzuc));
    QFile saved(Sht.startsWith(u'/') ? Sht : Dir.filePath(Sht));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes =
        QString::fromUtf8(saved.readAll()).remove(QRegularExpression(QStringLiteral(" Id=\"[0-9a-f]{32}\""))).toUtf8();
    // (the fixture's weighings carry no commodity: no NHM, no description)
    for (const char* a : {"WAG_NUMER01=\"335100003333\"", "LICZBA_OS01=\" 4\"", "GR_OBC_01=\"64,00\"",
                          "OSIE_PROZ02=\" 4\"", "WAG_NUMER05=\"315153507890\"", "OSIE_PROZ05=\" 4\""})
        EXPECT_TRUE(bytes.contains(a)) << a << " " << bytes.toStdString();
    for (const char* a : {"LICZBA_OS02=", "OSIE_PROZ01=", "WAG_NUMER06=", "NHM________="})
        EXPECT_FALSE(bytes.contains(a)) << a << " " << bytes.toStdString();
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("vykaz-pusty-import.sht")));
}

}  // namespace
