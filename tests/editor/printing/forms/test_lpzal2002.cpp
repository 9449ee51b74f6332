// The LP annex in its 2002 layout: page sums at the page ends of each sheet
// kind, the choice of pages (a page not chosen never reaches the printer),
// the load limit in tonnes or kilograms, and the weighings taken into rows.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN23.h"

#include <QRegularExpression>

namespace {

using namespace tv;

// A queue that drops what it holds on Clear, and a print manager that keeps
// what each ProcessData sent.
class TDroppingQueue : public TRecordingQueue {
public:
    // Counting the drops lets a test tell a page that was built and thrown away from one that was
    // never built.
    void Clear() override
    {
        Log.clear();
        ++Dropped;
    }
    int Dropped = 0;
};

class TPagedManager : public TPrintManagerDouble {
public:
    // Moves the queued output into Sent as one joined entry; an empty queue adds none. The log is
    // emptied directly and not through Clear, so sending a page does not count as dropping it.
    void ProcessData() override
    {
        if (!Queue->Log.isEmpty())
            Sent << Queue->Log.join(u' ');
        Queue->Log.clear();
    }
    QStringList Sent;
};

// Works like the other annex fixture, but its print manager keeps output in Sent, one string for
// each sending. Tests therefore search Paged->Sent and clear it before the print they want to
// examine.
class LpZal2002Test : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        Paged = IPtr<TPagedManager>(new TPagedManager);
        // The page choice test casts this queue back to TDroppingQueue to read its counter, so the
        // type must stay.
        Paged->Queue = IPtr<TRecordingQueue>(new TDroppingQueue);
        // Registered after the base set-up and before a window is opened, so that the annex prints
        // through this manager.
        GlobalContainer().RegisterInstance<IRvAppPrintManager>(IPtr<IRvAppPrintManager>(Paged.get()));
        DodajRodzaj(QStringLiteral("LP_ZAL2002"), QStringLiteral("rjZal2002"),
                    QStringLiteral("Załącznik do listu przewozowego (wzór 2002)"));
    }
    // Only messages are answered here. A test that imports into an annex with filled rows has to
    // set PytanieImportu itself.
    TListN23* Open()
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(
            ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QStringLiteral("LP_ZAL2002")));
        wb->SetDokumentyId(QStringLiteral("LP_ZAL2002"));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new TListN23(true, std::move(wb), s);
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    TListN23* Zal() { return static_cast<TListN23*>(Okno); }
    TWidokZal2002 Section() { return Params->Widok<TWidokZal2002>(bdWidokZal2002); }
    static QString Wagon(int i) { return QStringLiteral("3151665%1").arg(i, 4, 10, QLatin1Char('0')) + u'5'; }
    // Fills from row 1 with a tare of 21000 each, so any running sum is the row number times
    // 21000: 15 rows give 315 000.
    void FillRows(int to)
    {
        for (int i = 1; i <= to; ++i) {
            Set(2426, i, Wagon(i));
            Set(2431, i, QStringLiteral("21000"));
        }
        Okno->LoadDocument();
    }
    // The rows whose wagon serial part was printed, in order.
    static QList<int> RowsIn(const QString& sent)
    {
        QList<int> rows;
        // Matches the seven-digit middle part only where it is a printed text of its own, between
        // quotes, and captures the four serial digits, which equal the row number given to Wagon.
        static const QRegularExpression re(QStringLiteral("'665(\\d{4})'"));
        for (auto it = re.globalMatch(sent); it.hasNext();)
            rows << it.next().captured(1).toInt();
        return rows;
    }
    IPtr<TPagedManager> Paged;
};

TEST_F(LpZal2002Test, PageSumsFallAtThePageEndsOfTheSheetKind)
{
    struct Case {
        TRodzajWydruku sheet;
        int rows;
        QStringList sums;
    };
    // The page sums run on from page to page and are not per page. On the PKP sheet the pages end
    // after rows 14, 30 and 44, so page 2 shows 30 x 21000 = 630 000. On raBD each page takes 15
    // rows. The last page has RAZEM in place of its own sum.
    const std::vector<Case> cases{
        {raPKP, 60,
         {"'SUMA str. 1 14 Tara: 294 000'", "'SUMA str. 2 30 Tara: 630 000'", "'SUMA str. 3 44 Tara: 924 000'",
          "'RAZEM 60 Tara: 1 260 000'"}},
        {raBD, 40, {"'SUMA str. 1 15 Tara: 315 000'", "'SUMA str. 2 30 Tara: 630 000'", "'RAZEM 40 Tara: 840 000'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sheet));
        SetSheet(c.sheet);
        // Each sheet kind reads its own status word, so the option has to go into the one that
        // belongs to the sheet under test.
        Section().SetU16(c.sheet == raPKP ? TWidokZal2002::Status2 : TWidokZal2002::Status1, z2SumaTary);
        Open();
        FillRows(c.rows);
        Paged->Sent.clear();
        Zal()->DrukujNaFormularzu(rdWszystkie);
        const QString all = Paged->Sent.join(u' ');
        static const QRegularExpression sum(QStringLiteral("'(SUMA str\\. \\d|RAZEM)[^']*'"));
        QStringList found;
        for (auto it = sum.globalMatch(all); it.hasNext();)
            found << it.next().captured(0);
        // Comparing the whole list also catches a sum too many or in the wrong order.
        EXPECT_EQ(found, c.sums);
        // each page sum follows the page's last row
        const int last14 = int(all.indexOf(QStringLiteral("'6650014'")));
        const int sum1 = int(all.indexOf(c.sums[0]));
        EXPECT_LT(last14, sum1);
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpZal2002Test, PagesNotChosenNeverReachThePrinter)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal2002::Status1, z2WyborStron | z2SumaTary);
    Open();
    FillRows(70);
    // Bit 0 is page 1, so this chooses pages 1, 3 and 5.
    Zal()->WyborStronDialog = [] { return std::optional<std::bitset<5>>(std::bitset<5>("10101")); };
    Paged->Sent.clear();
    Zal()->Drukuj(rdWszystkie);
    QList<int> printed;
    for (const QString& s : Paged->Sent)
        printed << RowsIn(s);
    QList<int> expected;
    // With 15 rows to a page the chosen pages hold rows 1 to 15, 31 to 45 and 61 to 70; page 5 is
    // only partly filled.
    for (int i = 1; i <= 70; ++i)
        if (i <= 15 || (i > 30 && i <= 45) || i > 60)
            expected << i;
    EXPECT_EQ(printed, expected);
    // Pages 2 and 4 were queued and then cleared, one drop for each.
    EXPECT_EQ(static_cast<TDroppingQueue*>(Paged->Queue.get())->Dropped, 2);

    // cancelling the choice prints nothing
    Zal()->WyborStronDialog = [] { return std::optional<std::bitset<5>>(); };
    Paged->Sent.clear();
    Paged->Steps.clear();
    Zal()->Drukuj(rdWszystkie);
    EXPECT_TRUE(Paged->Sent.isEmpty());
    EXPECT_FALSE(Paged->Steps.contains(QStringLiteral("print")));
}

TEST_F(LpZal2002Test, ALaterPageStartingEmptyEndsTheDocument)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal2002::Status1, z2SumaTary);
    Open();
    // Exactly one full page on raBD. Page 2 would begin with an empty row, so the document closes
    // on page 1 with the total, without a page sum and with a single form feed.
    FillRows(15);
    Paged->Sent.clear();
    Zal()->DrukujNaFormularzu(rdWszystkie);
    const QString all = Paged->Sent.join(u' ');
    EXPECT_TRUE(all.contains(QStringLiteral("'RAZEM 15 Tara: 315 000'")));
    EXPECT_FALSE(all.contains(QStringLiteral("SUMA str.")));
    EXPECT_EQ(all.count(QStringLiteral("FF")), 1);
}

TEST_F(LpZal2002Test, LoadLimitInTonnesOrKilograms)
{
    struct Case {
        const char* text;
        int64_t kg;
    };
    // The size of the number decides the unit: up to 999 it is tonnes and is multiplied by 1000,
    // from 1000 on it is kilograms already. So 999 gives 999000 but 1000 stays 1000. Comma and
    // point both work as the decimal sign, and empty or non-numeric text gives 0.
    for (const Case& c : std::vector<Case>{{"58,5", 58500}, {"58500", 58500}, {"58.5", 58500}, {"999", 999000},
                                           {"1000", 1000}, {"", 0}, {"abc", 0}})
        EXPECT_EQ(TListN23::GranicaKg(QString::fromUtf8(c.text)), c.kg) << c.text;
}

TEST_F(LpZal2002Test, WeighingsFillRowsAfterTheLastFilledOne)
{
    Open();
    FillRows(2);
    EXPECT_EQ(Zal()->PierwszyWolnyWiersz(), 3);
    TWynikWazenia w;
    w.Pola.set();
    // The columns are those of a weighing record: wagon from 5, axles from 42, net mass from 45,
    // limit from 52. The tare comes separately, as 21.4 tonnes.
    QString t(60, u' ');
    t.replace(5, 16, QStringLiteral("31-51-665-0003-5"));
    t.replace(42, 2, QStringLiteral("04"));
    t.replace(45, 6, QStringLiteral("58.500"));
    t.replace(52, 4, QStringLiteral("58,5"));
    w.Wiersze.push_back({t, 21.4, QString(), QString(), QString()});
    // Rows 1 and 2 are filled, so the import asks; Yes makes it go on at row 3.
    Zal()->PytanieImportu = [] { return uint32_t(cmYes); };
    Zal()->ImportWierszy(w);
    EXPECT_EQ(Text(2426, 3), QStringLiteral("31516650003"));
    // Masses are stored in kilograms and padded on the left to six characters, hence the leading
    // blank. The limit, unlike them, keeps its text in tonnes with the comma.
    EXPECT_EQ(Text(2431, 3), QStringLiteral(" 21400"));
    EXPECT_EQ(Text(2432, 3).trimmed(), QStringLiteral("58,5"));
    EXPECT_EQ(Text(2435, 3), QStringLiteral(" 58500"));
    EXPECT_EQ(Text(2433, 3), QStringLiteral("04"));
}

}  // namespace

namespace {

TEST_F(LpZal2002Test, BlankPaperFillsTheTemplateAndEndsASheetAfterLine52)
{
    const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
    // QFile::copy leaves a template that is already there as it is.
    QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LPZAL2002.TXT"), app + QStringLiteral("/Maski/LPZAL2002.TXT"));
    SetSheet(raClean);
    Open();
    // More rows than the 45 that fit on the first sheet, so the print has to change sheets within
    // the document.
    FillRows(50);
    Paged->Sent.clear();
    Zal()->Drukuj(rdBiezacy);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    const QString all = Paged->Sent.join(u' ');
    EXPECT_TRUE(all.contains(QStringLiteral("'  1. %1").arg(Wagon(1))));
    EXPECT_TRUE(all.contains(QStringLiteral("' 50. %1").arg(Wagon(50))));
    // line 52 holds row 45: the sheet ends there and row 46 starts the next
    const int row45 = int(all.indexOf(QStringLiteral("' 45.")));
    // The form feed must fall between rows 45 and 46; were it missing, its position of -1 would
    // fail the first comparison.
    const int ff = int(all.indexOf(QStringLiteral("FF")));
    EXPECT_LT(row45, ff);
    EXPECT_LT(ff, int(all.indexOf(QStringLiteral("' 46."))));
}

}  // namespace

namespace {

// With PRZYB_2_LN_ set a row's goods line is the goods name and the
// accessories of its second line (parts of LINIA2), printed at the
// accessory columns and counted into the accessory sums; without it the
// whole LINIA2. Status bit 7 moves the goods name to its 77th place.
TEST_F(LpZal2002Test, GoodsLinesPrintTheGoodsNameAndTheSecondAccessoryLine)
{
    SetSheet(raBD);
    Section().SetU16(TWidokZal2002::Status1, z2SumaLiczbyPrzyb | z2SumaMasyPrzyb);
    struct Case {
        const char* flag;
        uint16_t status;
        bool accessories;
    };
    for (const Case& c : std::vector<Case>{{"", 0, false}, {"1", 0, true}, {"1", z2PozycjaTowaru, true}}) {
        SCOPED_TRACE(std::string(c.flag) + " " + std::to_string(c.status));
        Section().SetU16(TWidokZal2002::Status1, z2SumaLiczbyPrzyb | z2SumaMasyPrzyb | c.status);
        Open();
        FillRows(1);
        // Item 2455 is the switch for the second line. All other items are the same in the three
        // cases, so any difference in print comes from it or from the status bit.
        Set(2455, 1, QString::fromLatin1(c.flag));
        Set(2441, 1, QStringLiteral("  1"));
        Set(2442, 1, QStringLiteral("   40"));
        Set(2447, 1, QStringLiteral("\t Koks"));
        Set(2448, 1, QStringLiteral("PLANDE"));
        // Accessories of the second line, next to 1 piece of 40 on the first. The count is 1 + 2 =
        // 3 when the second line is in use and 1 when it is not.
        Set(2452, 1, QStringLiteral("  2"));
        Set(2453, 1, QStringLiteral("  150"));
        Okno->LoadDocument();
        Paged->Sent.clear();
        Zal()->DrukujNaFormularzu(rdBiezacy);
        // With the status bit exactly 76 blanks stand before the name, so the blanks it was stored
        // with are not added to them. Without the bit they are printed as they are.
        const QString all = Paged->Sent.join(u' ');
        // the tab of the stored goods name is a blank
        if (c.status & z2PozycjaTowaru)
            EXPECT_TRUE(all.contains(u'\'' + QString(76, u' ') + QStringLiteral("Koks'"))) << all.toStdString();
        else if (c.accessories)
            EXPECT_TRUE(all.contains(QStringLiteral("'  Koks'"))) << all.toStdString();
        else
            EXPECT_TRUE(all.contains(QStringLiteral("'  Koks")) && all.contains(QStringLiteral("PLANDE")))
                << "the whole goods line: " << all.toStdString();
        // A text of its own only when the second line is split into parts; otherwise the word
        // appears inside the goods line.
        EXPECT_EQ(all.contains(QStringLiteral("'PLANDE'")), c.accessories) << all.toStdString();
        // the accessory sums count the second line too
        EXPECT_TRUE(all.contains(c.accessories ? QStringLiteral("Liczba: 3") : QStringLiteral("Liczba: 1")))
            << all.toStdString();
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpZal2002Test, PrintableWidthsOfTheSheetKinds)
{
    struct Case {
        TRodzajWydruku sheet;
        bool lines;
        int group;
        int width;  // -1: the base width
    };
    Open();
    // Item 2455 matters for some groups and not for others: 2454 is 20 wide on PKP either way, but
    // on raBD it has a width of 27 only with the second line on. Group 2450 is limited on the user
    // sheet and not on the graphic one.
    for (const Case& c : std::vector<Case>{{raPKP, false, 2401, 5},  {raBD, false, 2401, -1}, {raPKP, false, 2443, 20},
                                           {raPKP, true, 2454, 20},  {raBD, true, 2454, 27},  {raBD, false, 2454, -1},
                                           {raPKP, true, 2447, 103}, {raBD, true, 2447, -1},  {raBD, true, 2449, 7},
                                           {raUser, true, 2450, 6},  {raGraphic, true, 2450, -1}}) {
        SCOPED_TRACE(std::to_string(int(c.sheet)) + " " + std::to_string(c.group));
        SetSheet(c.sheet);
        Set(2455, 1, c.lines ? QStringLiteral("1") : QString());
        // CzcionkaPola writes a width only where the sheet limits the field, so -1 must be set
        // anew before each call for the base width to be recognised.
        int32_t length = -1;
        Zal()->CzcionkaPola(c.group, 1, 0, Okno->GetDokument(), length);
        EXPECT_EQ(length, c.width);
    }
    SetSheet(raBD);
    Set(2455, 1, QStringLiteral("1"));
    int32_t length = -1;
    // A result of 0 in place of a font means the field is left out on this sheet.
    EXPECT_EQ(Zal()->CzcionkaPola(2456, 1, 0, Okno->GetDokument(), length), 0) << "not printed";
}

}  // namespace
