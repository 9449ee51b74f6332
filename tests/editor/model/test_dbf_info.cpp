// The information services: the DBF information dialog as it stands on the
// screen, the kind texts, the program file's size, date and time, the
// version text and the console title.

#include "RvAppDoubles.h"
#include "editor/model/uRvDbfInfo.h"
#include "platform/rtl/Format.h"
#include "textui/Dialogs.h"
#include "textui/ProgramFixture.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tv;

TEST(DbfInfo, KindTexts)
{
    // Within a family the version runs with the code, so a text can be checked by subtraction: CIM
    // starts at 36 with 1.0, so 54 is 19.0, and SMGS starts at 55, so 77 is 23.0. The Polish notes
    // do not follow this, as code 5 is 1.0 and code 6 is 5.0.
    const struct {
        int Kod;
        const char* Tekst;
    } cases[] = {
        {0, "Nieznany"},
        {1, "List polski 0.0"},
        {2, "List polski 2.0"},
        {4, "List polski 4.0"},
        {5, "List polski 1.0"},
        {6, "List polski 5.0"},
        {19, "List polski 18.0"},
        {20, "Załącznik PKP"},
        {23, "Załącznik PKP"},
        {26, "Załącznik 2002 1.0"},
        {33, "Załącznik 2002 8.0"},
        {34, "Załącznik UTI"},
        {36, "List CIM 1.0"},
        {37, "List CIM 2.0"},
        {38, "List CIM 3.0 (2000)"},
        {45, "List CIM 10.0 (2000)"},
        {46, "List CIM 11.0 (2006)"},
        {54, "List CIM 19.0 (2006)"},
        {55, "List SMGS 1.0"},
        {63, "List SMGS 9.0"},
        {77, "List SMGS 23.0"},
        {78, "Załącznik SMGS 1.0"},
        {81, "Załącznik SMGS 4.0"},
        {82, "Wykaz wagonów CIM (1)"},
        {83, "Wykaz wagonów CIM 2000 1.0"},
        {89, "Wykaz wagonów CIM 2000 7.0"},
        {90, "Wykaz wagonów CIM 2006 1.0"},
        {94, "R27 (4)"},
        {95, "R27 (4) 2.0"},
        {103, "R27 (4) 10.0"},
        {104, "R7 1.0"},
        {105, "R16"},
        {106, "R28 (1) 1.0"},
        {112, "R28 (1) 7.0"},
        {113, "Dyspozycja 1.0"},
        {114, "Dyspozycja 2.0"},
        {116, "SAD 107 1.0"},
        {118, "SAD 107 3.0"},
        {119, "SAD Bis (108) 1.0"},
        {123, "Baza stacji firmy Harnvik"},
        {124, "Baza towarów firmy Harnvik"},
        {125, "CTL Carvantis 1.0"},
        {126, "CTL Załącznik 1.0"},
        {127, "List CMR 1.0"},
        {128, "List CMR 1.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbfKindText(c.Kod), QString::fromUtf8(c.Tekst)) << c.Kod;
    // For these three the test fixes the common beginning and leaves the rest of the text open.
    for (int kod : {120, 121, 122})
        EXPECT_TRUE(DbfKindText(kod).startsWith(QStringLiteral("Baza wagi "))) << kod;
    // Gaps between the families, the first code past the last kind and a negative code all give an
    // empty text. "Nieznany" belongs to code 0 and is no general fallback.
    for (int kod : {24, 25, 35, 91, 92, 93, 115, 129, -1})
        EXPECT_EQ(DbfKindText(kod), QString()) << kod;
}

class DbfInfoDialogTest : public ProgramTest {
protected:
    // The screen rows of the dialog, from its top border, cut to its width.
    QStringList DialogRows(TDialog* d)
    {
        // The dialog's origin is relative to the desktop, while ScreenRow counts from the top of
        // the screen, so the two origins are added.
        const TPoint at{DeskTop->Origin.X + d->Origin.X, DeskTop->Origin.Y + d->Origin.Y};
        QStringList rows;
        for (int y = 0; y < d->Size.Y; ++y)
            rows << ScreenRow(at.Y + y).mid(at.X, d->Size.X);
        return rows;
    }
};

TEST_F(DbfInfoDialogTest, RowsLabelsAndValuesWhereTheyBelong)
{
    // The call passes the file size before the note size, the reverse of their order on the
    // screen: 1234567 belongs in row 6 and 3832 in row 5.
    TDialog* d = PDbfInfoDialog(63, QStringLiteral("/dane/smgs.dbf"), 12, 1234567, 3832);
    EXPECT_EQ(d->Size, (TPoint{50, 11}));
    EXPECT_EQ(d->HelpCtx, 562u);
    // The rows are read from the screen, so the dialog has to be inserted and drawn first.
    DeskTop->Insert(d);
    const QStringList rows = DialogRows(d);
    EXPECT_TRUE(rows[0].contains(QStringLiteral(" Informacje o pliku dbf "))) << rows[0].toStdString();
    const struct {
        int Wiersz;
        const char* Etykieta;
        const char* Wartosc;
    } cases[] = {
        {2, "Rodzaj listu:", "List SMGS 9.0"},
        {3, "Nazwa pliku:", "/dane/smgs.dbf"},
        {4, "Ilość listów:", "12"},
        {5, "Wielkość listu:", "3832"},
        {6, "Wielkość pliku:", "1234567"},
    };
    for (const auto& c : cases) {
        // In the 50 columns of the dialog the label takes columns 2 to 20 and the value 21 to 47.
        // Cutting at fixed columns also catches a value that has moved into the label's place.
        EXPECT_EQ(rows[c.Wiersz].mid(2, 19).trimmed(), QString::fromUtf8(c.Etykieta)) << rows[c.Wiersz].toStdString();
        EXPECT_EQ(rows[c.Wiersz].mid(21, 27).trimmed(), QString::fromUtf8(c.Wartosc)) << rows[c.Wiersz].toStdString();
    }
    // The half block is part of the button's shadow and shares the row with its caption, so it is
    // removed before comparing.
    EXPECT_EQ(rows[8].mid(20, 10).remove(u'▄').trimmed(), QStringLiteral("OK")) << rows[8].toStdString();
    // a code without a text leaves the value place empty
    TDialog* empty = PDbfInfoDialog(115, QStringLiteral("x.dbf"), 1, 10, 1);
    DeskTop->Insert(empty);
    EXPECT_EQ(DialogRows(empty)[2].mid(21, 27).trimmed(), QString());
    EXPECT_EQ(DialogRows(empty)[2].mid(2, 19).trimmed(), QStringLiteral("Rodzaj listu:"));
}

TEST(ProgramInfo, SizeWithTheProgramsThousandSeparatorDateAndTime)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("rv");
    {
        // The inner block closes the file, so its bytes are on disk before the time is set; a
        // later write would change the modification time again.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Seven digits are enough to need two thousand separators.
        f.write(QByteArray(1234567, 'x'));
    }
    // The hour 9 shows the leading zero in 09:05, and the 30 seconds show that the time is cut to
    // minutes.
    const QDateTime when(QDate(2026, 3, 14), QTime(9, 5, 30));
    {
        // The time can be set only on an open file. ReadWrite keeps the content, whereas WriteOnly
        // would empty the file and make the size 0.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    TFormatSettings& fs = FormatSettings();
    // The settings are shared by the whole program, so a copy is taken here and put back at the
    // end of the test.
    const TFormatSettings saved = fs;
    fs.ThousandSeparator = u'.';
    // The separator is set just above, but the date still follows the short date format in force
    // before the test.
    EXPECT_EQ(GetProgramInfo(file), QStringLiteral("Wielkość: 1.234.567 Data: 2026-03-14 Czas: 09:05"));
    fs.ThousandSeparator = u' ';
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    // The same file gives a new text at once, so the settings are read at each call and not kept
    // from the first.
    EXPECT_EQ(GetProgramInfo(file), QStringLiteral("Wielkość: 1 234 567 Data: 14.03.2026 Czas: 09:05"));
    fs = saved;
}

namespace {

// File parameters in which the profile description alone has content, which is what the title
// needs; the path getters answer with empty strings.
class TProfilPliki : public TInterfacedObject, public virtual IRvAppParametryPliki {
    HB_CLASS(TProfilPliki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFolderDane() override { return {}; }
    QString GetFolderProfilAplikacji() override { return {}; }
    QString GetFolderProfilUzytkownika() override { return {}; }
    QString GetPlikNazwaDbParamsIni() override { return {}; }
    QString GetProfilOpis() override { return QStringLiteral("Bocznica Północ"); }
    QString Rozwin(const QString& v) override { return v; }
    QString GetPlikNazwaDSK() override { return {}; }
    QString GetPlikNazwaDSKOld() override { return {}; }
    QString GetPlikNazwaRvIni() override { return {}; }
    QString GetPlikNazwaRvDrukIni() override { return {}; }
    QString GetPlikNazwaRawportIni() override { return {}; }
};

}  // namespace

TEST(ProgramInfo, VersionAndTitle)
{
    EXPECT_EQ(WersjaOpis(), QStringLiteral("7.0.1.10"));
    // The service registered so far is held by this pointer, so it survives being replaced by the
    // double.
    IPtr<IRvAppParametryPliki> keep = ServiceLocator::TryGetService<IRvAppParametryPliki>();
    RegisterDouble<IRvAppParametryPliki>(new TProfilPliki);
    // The title joins the program name, the version text checked above and the profile description
    // in brackets.
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Carvantis 7.0.1.10 [Profil: Bocznica Północ]"));
    // The earlier service is registered again when there was one, so later tests find it and not
    // the double.
    if (keep)
        GlobalContainer().RegisterInstance<IRvAppParametryPliki>(keep);
}
