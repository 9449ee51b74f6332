// The R5 directions file as the chooser reads it, the parts a form writes
// of a direction, and the printed form of a wagon number.

#include "editor/app/R5.h"
#include "editor/app/TYPWAGON.h"
#include "platform/rtl/AnsiCodePage.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/ListBoxData.h"
#include "textui/MsgBox.h"
#include "textui/TextuiFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

// Covers the reading of the directions file, the parts taken from one record, the grouping of a
// wagon number, and two choosers run modally. The modal tests need no user: LookAndType stores a
// job, and TR5Program runs it once when the open dialog first waits for input. The job copies the
// title and the screen into the fixture and then queues the keys that close the dialog.
// LookAndType must therefore come before each modal call, and the checks after it read the copies.
TEST(R5, TheShippedFileIsReadByItsColumnsSortedByName)
{
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/kierunki/kierunki.stc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<TR5Bufor> k = R5Czytaj(f.readAll());
    ASSERT_EQ(k.size(), 10u);
    // sorted by the names' Windows-1250 bytes: "Ł" (0xA3) and "Ś" (0x8C)
    // come after the ASCII letters, Ś before Ł
    EXPECT_EQ(k.front().NazwaStacji.trimmed(), QStringLiteral("Białystok"));
    EXPECT_EQ(k[k.size() - 2].NazwaStacji.trimmed(), QStringLiteral("Śląskie Bielsko"));
    EXPECT_EQ(k.back().NazwaStacji.trimmed(), QStringLiteral("Łódź Olechów"));
    const TR5Bufor& l = k.back();
    EXPECT_EQ(l.NrStacji, QStringLiteral("123456"));
    // Fields keep the blanks of their columns: the name is padded to 30 characters, and the two
    // fields below keep their leading or trailing blanks. That is why names are trimmed before
    // they are compared.
    EXPECT_EQ(l.NazwaStacji.size(), 30);
    EXPECT_EQ(l.NrKierunkowy, QStringLiteral("  12345A"));
    EXPECT_EQ(l.Dyrekcja, QStringLiteral("A"));
    EXPECT_EQ(l.NaciskOsi, QStringLiteral("225 "));
}

TEST(R5, ShortLinesAndRepeatedNamesAndBytesOrder)
{
    QByteArray b;
    b += "000001  Zawiercie                     00001Z 200\r\n";
    b += "000002  Zawiercie                     00002Z 221\r\n";  // the same name: dropped
    // This line ends in a bare line feed and the ones above in a carriage return and line feed;
    // the reader takes both. The name is converted first because the file holds single-byte text.
    b += "000003  " + StringToAnsi(QStringLiteral("Żary")) + "\n";  // no columns past the name
    b += "\n";
    b += "000004  apteka\n";  // lower case after upper case
    const std::vector<TR5Bufor> k = R5Czytaj(b);
    // Five lines give three records: the repeated name and the empty line drop out. Of the two
    // equal names the first stays, as its number 000001 shows below.
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].NazwaStacji.trimmed(), QStringLiteral("Zawiercie"));
    EXPECT_EQ(k[0].NrStacji, QStringLiteral("000001"));
    EXPECT_EQ(k[1].NazwaStacji, QStringLiteral("apteka"));
    // Order goes by byte value: "Z" is 0x5A, "a" is 0x61 and "Ż" is 0xAF in Windows-1250. The name
    // is not padded here, because its line ends before the column does.
    EXPECT_EQ(k[2].NazwaStacji, QStringLiteral("Żary"));
    EXPECT_TRUE(k[2].NrKierunkowy.isEmpty());
    EXPECT_TRUE(k[2].NaciskOsi.isEmpty());
}

TEST(R5, PartsOfADirection)
{
    TR5Bufor k;
    k.NrStacji = QStringLiteral("123456");
    k.NazwaStacji = QStringLiteral("Łódź Olechów").leftJustified(30);
    k.NrKierunkowy = QStringLiteral("  12345A");
    k.Dyrekcja = QStringLiteral("A");
    k.NaciskOsi = QStringLiteral("225 ");
    // The separator flag matters for two parts: the station number gets "51/" instead of "51" in
    // front, and the direction number gets a dash after its third digit. From "  12345A" the
    // blanks and the final letter are dropped, giving "123-45" or "12345". Part numbers outside 0
    // to 4, here 5 and -1, give an empty text.
    struct {
        int Part;
        bool Sep;
        const char16_t* Text;
    } cases[] = {
        {0, true, u"51/123456"},   {0, false, u"51123456"}, {1, false, u"Łódź Olechów                  "},
        {2, true, u"123-45"},      {2, false, u"12345"},    {3, false, u"A"},
        {4, false, u"225 "},       {5, true, u""},          {-1, false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R5Czesc(k, c.Part, c.Sep), QString::fromUtf16(c.Text)) << c.Part << c.Sep;
    // fewer than four digits take no separator
    k.NrKierunkowy = QStringLiteral("   12  ");
    EXPECT_EQ(R5Czesc(k, 2, true), QStringLiteral("12"));
}

TEST(FormatTruckNum, PrintedGroups)
{
    // Twelve digits fill groups of 2, 2, 7 and 1. Eight digits fill just the last two groups, and
    // seven leave the check digit blank too. The other lengths tried, 0, 3 and 13, give the empty
    // pattern rather than a part of the number.
    struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"315478120034", "31-54-7812003-4"},
        {"12345678", "  -  -1234567-8"},
        {"1234567", "  -  -1234567- "},
        {"123", "  -  -       - "},
        {"", "  -  -       - "},
        {"1234567890123", "  -  -       - "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTruckNum(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
}

// ---------------------------------------------------------------- the chooser, run modally

namespace {

// A program on a memory console that, when it first waits for input, looks
// at the view on top and types the keys.
class TR5Program : public tv::TProgram {
public:
    void Idle() override
    {
        tv::TProgram::Idle();
        if (OnIdle) {
            // The job is taken out and the member cleared before it runs, so a further idle call
            // cannot run it twice. The explicit null is needed because a moved-from function is
            // left in an unspecified state.
            auto f = std::move(OnIdle);
            OnIdle = nullptr;
            f();
        }
    }
    std::function<void()> OnIdle;
};

class R5Chooser : public TextuiTest {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        tv::RegisterControlsTypes();
        tv::MessagesPrepareTexts();
        tv::InitVideo();
        App = new TR5Program();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the program goes before the video it draws on, and the base
        // fixture goes last.
        App->Free();
        tv::DoneVideo();
        TextuiTest::TearDown();
    }
    // The text of the top view's static texts, and the screen row by row.
    void LookAndType(std::vector<std::array<uint32_t, 4>> keys)
    {
        // The keys are captured by value, since the job runs after this method has returned.
        App->OnIdle = [this, keys] {
            auto* d = dynamic_cast<tv::TDialog*>(tv::TheTopView);
            ASSERT_NE(d, nullptr);
            Title = d->Title;
            Screen.clear();
            for (int y = 0; y < tv::ScreenHeight; ++y) {
                QString row;
                // The screen is one array, row after row: with 80 columns, the cell at x 3, y 2
                // has index 2 * 80 + 3 = 163.
                for (int x = 0; x < tv::ScreenWidth; ++x)
                    row += QChar(tv::ScreenBuffer[y * tv::ScreenWidth + x].Char);
                Screen << row;
            }
            // Copied while the dialog is open, because the counter is back at 0 once the chooser
            // has returned.
            SuspendedWhileShown = Suspended;
            // Keys are sent after the screen has been copied, so the copy shows the dialog as it
            // opened. The four numbers are the virtual key, the scan code, the character and the
            // control-key state.
            for (const auto& k : keys)
                Key(uint16_t(k[0]), uint16_t(k[1]), char16_t(k[2]), k[3]);
        };
    }
    bool ScreenHas(const QString& text) const
    {
        return std::any_of(Screen.begin(), Screen.end(), [&](const QString& r) { return r.contains(text); });
    }
    std::optional<TR5Bufor> Choose(const QString& folder)
    {
        // The first callback suspends the keyboard set and the second restores it. Suspended is
        // back at 0 only if they were called in pairs, while Restored keeps the total.
        return R5Wybierz(folder, [this] { ++Suspended; }, [this] { --Suspended; ++Restored; });
    }

    static constexpr std::array<uint32_t, 4> Enter{VK_RETURN, 0x1C, 0x0D, 0};
    static constexpr std::array<uint32_t, 4> Esc{VK_ESCAPE, 0x01, 0x1B, 0};
    static constexpr std::array<uint32_t, 4> Down{VK_DOWN, 0x50, 0, ENHANCED_KEY};

    TR5Program* App = nullptr;
    QString Title;
    QStringList Screen;
    // SuspendedWhileShown starts at -1, a value the counter does not give, so 0 proves that the
    // job ran and found nothing suspended.
    int Suspended = 0, Restored = 0, SuspendedWhileShown = -1;
};

}  // namespace

TEST_F(R5Chooser, AMissingFileIsReportedWithItsPathAndNothingIsChosen)
{
    QTemporaryDir dir;
    // The Enter closes the error box, which is modal as well.
    LookAndType({Enter});
    EXPECT_FALSE(Choose(dir.path()));
    EXPECT_EQ(Title, QStringLiteral("Error"));
    // the box's lines wrap the text: the path runs on over them
    QString text;
    for (const QString& row : Screen) {
        // A row counts only if it has two separate frame characters. What lies between them is
        // trimmed and joined without a blank, so a path broken over two rows becomes whole again.
        const int a = int(row.indexOf(u'║')), b = int(row.lastIndexOf(u'║'));
        if (a >= 0 && b > a)
            text += row.mid(a + 1, b - a - 1).trimmed();
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("Brak pliku:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir(dir.path()).filePath(QStringLiteral("kierunki.stc")))) << text.toStdString();
    // no chooser ran: the keyboard set was left alone
    EXPECT_EQ(Restored, 0);
    EXPECT_EQ(SuspendedWhileShown, 0);
}

TEST_F(R5Chooser, TheListIsSortedByNameAndRunsWithTheKeyboardSetSuspended)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/kierunki/kierunki.stc"), dir.filePath("kierunki.stc")));
    // The first row is the current one when the list opens, so one Down reaches the second name.
    LookAndType({Down, Enter});
    const std::optional<TR5Bufor> k = Choose(dir.path());
    EXPECT_EQ(Title, QStringLiteral("R5"));
    EXPECT_TRUE(ScreenHas(QStringLiteral("Nazwa stacji                   Nr     Nr kier")));
    EXPECT_TRUE(ScreenHas(QStringLiteral("Białystok")));
    EXPECT_EQ(SuspendedWhileShown, 1);
    EXPECT_EQ(Suspended, 0);
    EXPECT_EQ(Restored, 1);
    ASSERT_TRUE(k);
    // the second name in order
    const std::vector<TR5Bufor> all = [&] {
        QFile f(dir.filePath("kierunki.stc"));
        // An ASSERT is not possible here: it returns without a value, and this lambda returns the
        // records.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return R5Czytaj(f.readAll());
    }();
    EXPECT_EQ(k->NazwaStacji, all[1].NazwaStacji);

    // cancelled: nothing chosen, the keyboard set back all the same
    LookAndType({Esc});
    EXPECT_FALSE(Choose(dir.path()));
    EXPECT_EQ(Restored, 2);
    EXPECT_EQ(Suspended, 0);
}

TEST_F(R5Chooser, TheWagonTypeChooserGivesTheChosenTypeOrStopsTheRun)
{
    TSelTruckTypeRec rec;
    rec.Types = IPtr<tv::IListBoxData>(new TListBoxReadOnlyCollectionData(
        {QStringLiteral(" 1. Eanos                                    15,74"),
         QStringLiteral(" 2. Eaos                                     14,04")}));
    rec.Position = QStringLiteral("3");
    rec.TruckNum = FormatTruckNum(QStringLiteral("315478120034"));
    // The index counts from 0, so one Down and Enter give 1. Cancelling and "Przerwij" both give
    // -1 and differ only in the command returned.
    struct Case {
        std::vector<std::array<uint32_t, 4>> keys;
        uint32_t result;
        int index;
    } cases[] = {
        {{Down, Enter}, tv::cmOK, 1},
        {{Esc}, tv::cmCancel, -1},
        {{{0x57, 0x11, u'w', LEFT_ALT_PRESSED}}, tv::cmNo, -1},  // Alt+W: "Przer~w~ij"
    };
    for (const Case& c : cases) {
        LookAndType(c.keys);
        // A value that none of the cases expects, so the check below shows that the call set the
        // index itself.
        int index = -2;
        EXPECT_EQ(WybierzTypWagonu(rec, index), c.result);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(Title, QStringLiteral("Wybierz typ wagonu"));
        EXPECT_TRUE(ScreenHas(QStringLiteral("Pozycja:  3"))) << Screen.join(u'\n').toStdString();
        EXPECT_TRUE(ScreenHas(QStringLiteral("Wagon:    31-54-7812003-4")));
        EXPECT_TRUE(ScreenHas(QStringLiteral("Lp. Typ                                      Długość")));
        EXPECT_TRUE(ScreenHas(QStringLiteral("2. Eaos")));
        EXPECT_TRUE(ScreenHas(QStringLiteral("Przerwij")));
    }
}
