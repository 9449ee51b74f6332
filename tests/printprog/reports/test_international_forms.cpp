// The shipped templates of the international forms as a user gets them:
// rptdoc exports workbooks into one PDF that passes qpdf, shows the forms as
// the reviewed page pictures do and holds each key field's text where the
// form's table of box positions (data/raporty/<Form>.pozycje.txt) puts it.

#include "FormsTestSupport.h"

namespace {

using namespace formtest;
using InternationalForms = ShippedForms;

const QString kCimNote = QStringLiteral("documents/workbook/cim2006.sht");
const QString kCimList = QStringLiteral("printprog/reports/forms/wcim2006.sht");

// The CIM 2006 note with its wagon list: one PDF, the note's pages (the
// copy, its supplementary sheet, the attachment's page) first, then the
// list; both recognisable as the form with their fields in their boxes.
TEST_F(InternationalForms, CimNoteAndItsWagonListExportIntoOnePdfNoteFirst)
{
    const QString pdf = Export(QStringList{kCimNote, kCimList}, QStringLiteral("cim.pdf"));
    ASSERT_EQ(PageCount(pdf), 4);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("LIST PRZEWOZOWY CIM")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Oryginał listu przewozowego")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ARKUSZ UZUPEŁNIAJĄCY DO LISTU PRZEWOZOWEGO CIM")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Przewóz pod nadzorem celnym; \"uwaga\" & <pilne>.")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Kopia CMR")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("WYKAZ WAGONÓW")));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pages[i].contains(QStringLiteral("WYKAZ WAGONÓW"))) << i;

    ExpectPageLikeGolden(pdf, 1, QStringLiteral("cim2006-1.png"), Dir.path());
    ExpectPageLikeGolden(pdf, 4, QStringLiteral("cim2006add-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CIM2006"),
                        {{"NadawcaKod", "PL12345678901"}, {"Nadawca1", "Kopalnia"}, {"Odbiorca1", "Kraftwerk"},
                         {"Oswiadczenie1", "Ładunek"}, {"StacjaPrzeznaczenia", "Hamburg-Waltershof"},
                         {"StacjaPrzeznaczeniaKod", "123456"}, {"MiejscePrzyjecia", "Poznań"}, {"Wagon1", "wg"},
                         {"KodNHM1", "270112"}, {"Masa1", "1120000"}, {"WartoscKwota", "125000,00"},
                         {"DrogaPrzewozu1", "Poznań"}, {"IdentyfikacjaStacja", "123456"},
                         {"IdentyfikacjaNrNadania", "004711"}});
    ExpectFieldsInBoxes(pdf, QStringLiteral("CIM2006Add"),
                        {{"Kraj", "51"}, {"NumerNadania", "004711"}, {"Pociag", "44120"}, {"Nadawca1", "KWK"},
                         {"Odbiorca1", "Kraftwerk"}, {"StacjaNadania1", "Bogdanka"}, {"StacjaPrzeznaczenia1", "Hamburg-Waltershof"},
                         {"NumerWagonu", "31-51-6650001-1"}, {"NazwaTowaru", "Węgiel"}, {"MasaNetto", "56001"},
                         {"Tara", "23010"}, {"MasaBrutto", "79011"}},
                        4);
}

// The list's pages hold 45 lines each; a page none of whose lines is filled
// is left out and the page after it still prints. Each foot sums the lines
// printed so far, the last one as "Razem"; empty wagons' axles count apart.
TEST_F(InternationalForms, CimWagonListLeavesOutAnEmptyPageButNotThePagesAfterIt)
{
    const struct {
        const char* fixture;
        int pages;
        QStringList foots;   // per page: axles and net mass, loaded axles and tare, empty axles and gross mass
    } cases[] = {
        {"printprog/reports/forms/wcim2006.sht", 1,
         {QStringLiteral("Razem osi: 84 Razem netto: 896160 kg ładownych: 68 tara: 462100 kg próżnych: 16 "
                         "brutto: 1358260 kg")}},
        // no line filled: the header page with sums of nothing
        {"printprog/reports/forms/wcim2006-pusty.sht", 1,
         {QStringLiteral("Razem osi: 0 Razem netto: 0 kg ładownych: 0 tara: 0 kg próżnych: 0 brutto: 0 kg")}},
        // lines 1-3 and 91-92: the second page has no line, the third prints
        {"printprog/reports/forms/wcim2006-strony.sht", 2,
         {QStringLiteral("Strona 1 osi: 12 Strona 1 netto: 168006 kg ładownych: 12 tara: 69060 kg próżnych: 0 "
                         "brutto: 237066 kg"),
          QStringLiteral("Razem osi: 22 Razem netto: 280189 kg ładownych: 22 tara: 116890 kg próżnych: 0 "
                         "brutto: 397079 kg")}},
    };
    QStringList pages;
    for (const auto& c : cases) {
        const QString pdf = Export(QLatin1String(c.fixture), QStringLiteral("w.pdf"));
        EXPECT_EQ(PageCount(pdf), c.pages) << c.fixture;
        pages = rptest::PdfPages(pdf);
        ASSERT_EQ(pages.size(), c.pages) << c.fixture;
        for (int p = 0; p < c.pages; ++p)
            EXPECT_TRUE(pages[p].simplified().contains(c.foots[p])) << c.fixture << " page " << p + 1 << "\n"
                                                                    << pages[p].simplified().toStdString();
    }
    const QString last = pages[1].simplified();
    // the third page's lines follow on the second sheet, numbered on
    EXPECT_TRUE(last.contains(QStringLiteral("4 31-51-6650091-1")));
    EXPECT_TRUE(last.contains(QStringLiteral("5 31-51-6650092-2")));
    EXPECT_FALSE(last.contains(QStringLiteral("31-51-6650003-3")));
}

// The sums the options leave out are not printed, the others are.
TEST_F(InternationalForms, CimWagonListPrintsTheSumsItsOptionsAskFor)
{
    WriteOptions([](TQDOpcje& o) {
        o.CIMWykazWagonow()->SumaOsi = false;
        o.CIMWykazWagonow()->SumaTara = false;
    });
    const QString text = rptest::PdfPages(Export(kCimList, QStringLiteral("w.pdf"))).value(0).simplified();
    EXPECT_FALSE(text.contains(QStringLiteral("osi:")));
    EXPECT_FALSE(text.contains(QStringLiteral("ładownych:")));
    EXPECT_FALSE(text.contains(QStringLiteral("tara:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem netto: 896160 kg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("brutto: 1358260 kg")));
}

// The form's language chooses its captions, never its data: "ces" the
// Czech ones, "usr" the user's caption file over the Polish ones (a caption
// it does not name stays Polish); the wagon list takes "usr" alike.
TEST_F(InternationalForms, FormLanguageChangesTheCaptionsNotTheData)
{
    const QString file = Dir.path() + QStringLiteral("/opisy.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" "1 Nadawca (nazwa, adres)=1 Absender (Name, Anschrift)\r\n"
            "1 Nadawca=1 Versender\r\n");
    f.close();
    const struct {
        const char* name;
        QString fixture;
        std::function<void(TQDOpcje&)> option;
        const char* shown;
        const char* gone;
        const char* kept;   // another caption
        const char* data;
    } cases[] = {
        {"ces", kCimNote, [](TQDOpcje& o) { o.CIM2006()->JezykFormularza = QStringLiteral("ces"); },
         "1 Odesílatel (jméno, adresa)", "1 Nadawca (nazwa, adres)", "4 Příjemce (jméno, adresa)",
         "Kopalnia Węgla Kamiennego \"Bogdanka\" S.A."},
        {"usr", kCimNote,
         [&file](TQDOpcje& o) {
             o.CIM2006()->JezykFormularza = QStringLiteral("usr");
             o.CIM2006()->FormularzOpisyPlik = file;
         },
         "1 Absender (Name, Anschrift)", "1 Nadawca (nazwa, adres)", "4 Odbiorca (nazwa, adres)", "Hamburg-Waltershof"},
        {"usr without its file", kCimNote, [](TQDOpcje& o) { o.CIM2006()->JezykFormularza = QStringLiteral("usr"); },
         "1 Nadawca (nazwa, adres)", "1 Absender", "4 Odbiorca (nazwa, adres)", "Hamburg-Waltershof"},
        {"wagon list usr", kCimList,
         [&file](TQDOpcje& o) {
             o.CIMWykazWagonow()->FormularzJezyk = QStringLiteral("usr");
             o.CIMWykazWagonow()->FormularzOpisyPlik = file;
         },
         "1 Versender", "1 Nadawca", "4 Odbiorca", "31-51-6650001-1"},
    };
    for (const auto& c : cases) {
        WriteOptions(c.option);
        const QString page = rptest::PdfPages(Export(c.fixture, QStringLiteral("j.pdf"))).value(0);
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.shown))) << c.name << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(QString::fromUtf8(c.gone))) << c.name;
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.kept))) << c.name;
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.data))) << c.name;
        QFile::remove(Dir.path() + u'/' + QDConfigFileName);
    }
}

// Polish, Czech and Cyrillic letters in the boxes extract exactly.
TEST_F(InternationalForms, CimNoteKeepsPolishCzechAndCyrillicLetters)
{
    const QString text = rptest::PdfPages(Export(QStringLiteral("printprog/reports/forms/cim2006-znaki.sht"),
                                                 QStringLiteral("znaki.pdf")))
                             .value(0);
    for (const char* s : {"Zażółć gęślą jaźń Sp. z o.o.", "ul. Źródlana 5", "Příliš žluťoučký kůň a.s.",
                          "Úpěl ďábelské ódy 7", "Москва-Товарная-Павелецкая", "Россия",
                          "Уголь каменный / węgiel kamienny / černé uhlí"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

const QString kSmgsNote = QStringLiteral("printprog/reports/forms/smgs2015.sht");
const QString kSmgsAnnex = QStringLiteral("printprog/reports/forms/smgs2015zal.sht");

// The SMGS 2015 note with the default options: its six sheets and three
// further road sheets, each followed by its back side, then the
// supplementary sheet; every box of the fixture's note filled in its place.
TEST_F(InternationalForms, SmgsNotePrintsEveryCopyWithItsBackSide)
{
    const QString pdf = Export(kSmgsNote, QStringLiteral("smgs.pdf"));
    ASSERT_EQ(PageCount(pdf), 19);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 19);
    const struct {
        int page;
        const char* text;
    } expected[] = {{1, "1. Oryginał listu przewozowego / Оригинал накладной"},
                    {2, "LIST PRZEWOZOWY SMGS – strona odwrotna"},
                    {3, "2. Karta przewozowa / Дорожная ведомость"},
                    {11, "6. Wtórnik listu przewozowego / Дубликат накладной"},
                    {17, "9. Dodatkowy egzemplarz karty przewozowej"},
                    {19, "Rubryka 3: dalszy ciąg oświadczeń nadawcy – продолжение заявлений отправителя."}};
    for (const auto& e : expected)
        EXPECT_TRUE(pages[e.page - 1].contains(QString::fromUtf8(e.text))) << e.page << ": " << e.text;
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Zgoda nr")));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("smgs2015-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("SMGS2015"),
                        {{"NumerPrzesylki", "PL"}, {"NadawcaRegon", "PL1234567890"}, {"Nadawca1", "Zakłady"},
                         {"Odbiorca1", "ОАО"}, {"StacjaNadaniaNumer", "51123456"}, {"StacjaPrzeznaczeniaNumer", "13000000"},
                         {"StacjaPrzeznaczenia", "Гродно"}, {"NumerWagonu1", "33-51-7884001-1"}, {"Towar1", "Nawozy"},
                         {"TowarMasa1", "60001"}, {"PlombyZnaki1", "PKP"}, {"PrzewoznikNazwa1", "PKP"},
                         {"Oplata1", "Płatnik"}, {"Dokument1", "Dokument"}});
}

// The note's options: the copies and back sides, the number of further
// road sheets, the check number and the consent number.
TEST_F(InternationalForms, SmgsNoteFollowsItsOptions)
{
    const struct {
        const char* name;
        std::function<void(TQDOpcje&)> option;
        int pages;
        const char* shown;    // on the first page
        const char* absent;
    } cases[] = {
        {"one copy, no back sides",
         [](TQDOpcje& o) {
             o.SMGS()->DrukWszystkieKopie = false;
             o.SMGS()->DrukTylyStron = false;
         },
         2, "1. Oryginał listu przewozowego", "strona odwrotna"},
        {"one further road sheet", [](TQDOpcje& o) { o.SMGS()->DrukLiczbaCedul = 1; }, 15, "Oryginał", nullptr},
        {"check number", [](TQDOpcje& o) { o.SMGS()->DrukNumerKontrolny = true; }, 19, "PL 51 004711 7", nullptr},
        {"consent number", [](TQDOpcje& o) { o.SMGS()->FormularzZgodaNr = QStringLiteral("ZG/17/2026"); }, 19,
         "Zgoda nr / Разрешение № ZG/17/2026", nullptr},
    };
    for (const auto& c : cases) {
        WriteOptions(c.option);
        const QString pdf = Export(kSmgsNote, QStringLiteral("smgs.pdf"));
        EXPECT_EQ(PageCount(pdf), c.pages) << c.name;
        const QStringList pages = rptest::PdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty()) << c.name;
        EXPECT_TRUE(pages[0].simplified().contains(QString::fromUtf8(c.shown))) << c.name << "\n"
                                                                                 << pages[0].toStdString();
        if (c.absent) {
            EXPECT_FALSE(pages.join(u'\f').contains(QString::fromUtf8(c.absent))) << c.name;
        }
        QFile::remove(Dir.path() + u'/' + QDConfigFileName);
    }
}

// Sixteen wagon lines a page with the running totals at each foot; a page
// whose sixteen lines are all empty is left out and the page after it
// still prints.
TEST_F(InternationalForms, SmgsAnnexPrintsEveryFilledPageWithRunningTotals)
{
    const struct {
        const char* fixture;
        QList<int> firstLines;   // the first line number on each page
        QStringList foots;
    } cases[] = {
        {"printprog/reports/forms/smgs2015zal.sht", {1, 17, 33},
         {QStringLiteral("Do przeniesienia / Перенос wagonów / вагонов: 16 640 960136 kg masa netto"),
          QStringLiteral("Do przeniesienia / Перенос wagonów / вагонов: 32 1280 1920528 kg masa netto"),
          QStringLiteral("Razem / Итого wagonów / вагонов: 40 1600 2400820 kg masa netto")}},
        // lines 17-32 empty, 33-48 filled
        {"printprog/reports/forms/smgs2015zal-luka.sht", {1, 33},
         {QStringLiteral("Do przeniesienia / Перенос wagonów / вагонов: 16 640 960136 kg masa netto"),
          QStringLiteral("Razem / Итого wagonów / вагонов: 32 1280 1920784 kg masa netto")}},
    };
    for (const auto& c : cases) {
        const QString pdf = Export(QLatin1String(c.fixture), QStringLiteral("z.pdf"));
        const QStringList pages = rptest::PdfPages(pdf);
        ASSERT_EQ(pages.size(), c.firstLines.size()) << c.fixture;
        for (int p = 0; p < pages.size(); ++p) {
            const QString text = pages[p].simplified();
            EXPECT_TRUE(text.contains(QStringLiteral(" %1 33-51-78850").arg(c.firstLines[p])) ||
                        text.contains(QStringLiteral(" %1 33-51-7885%2").arg(c.firstLines[p]).arg(5000 + c.firstLines[p])))
                << c.fixture << " page " << p + 1;
            EXPECT_TRUE(text.contains(c.foots[p])) << c.fixture << " page " << p + 1 << "\n" << text.toStdString();
        }
    }
    // the second lines' mass (500 on every fourth wagon) and, as the sheet
    // asks, the mass for the charges with it
    const QString last = rptest::PdfPages(Export(kSmgsAnnex, QStringLiteral("z.pdf"))).value(2).simplified();
    EXPECT_TRUE(last.contains(QStringLiteral("5000 kg z 2. linii"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("2405820 kg do obliczeń"))) << last.toStdString();
    const QString pdf = Export(kSmgsAnnex, QStringLiteral("z.pdf"));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("smgs2015add-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("SMGS2015Add"),
                        {{"NumerPrzesylki", "PL"}, {"NumerWagonu", "33-51-7885001-1"}, {"Dostawca", "PL"},
                         {"Ladownosc", "68,0"}, {"Osie", "4"}, {"Tara", "23,5"}, {"IloscSztuk", "40"}, {"Masa", "60001"},
                         {"PlombyZnaki", "PKP"}, {"Uwagi", "saletra"}, {"OpisWagonu", "Nawozy"}});
}

// The annex's four sums as its options ask.
TEST_F(InternationalForms, SmgsAnnexPrintsTheSumsItsOptionsAskFor)
{
    WriteOptions([](TQDOpcje& o) {
        o.SMGSZalacznik()->SumaIlosc = false;
        o.SMGSZalacznik()->SumaNetto = false;
        o.SMGSZalacznik()->SumaDoObliczen = false;
        o.SMGSZalacznik()->SumaDlaWagonu = true;
    });
    const QStringList pages = rptest::PdfPages(Export(kSmgsAnnex, QStringLiteral("z.pdf")));
    ASSERT_EQ(pages.size(), 3);
    const QString first = pages[0].simplified(), last = pages[2].simplified();
    EXPECT_FALSE(last.contains(QStringLiteral("wagonów / вагонов:")));
    EXPECT_FALSE(last.contains(QStringLiteral("masa netto")));
    EXPECT_FALSE(last.contains(QStringLiteral("do obliczeń")));
    EXPECT_TRUE(last.contains(QStringLiteral("5000 kg z 2. linii")));
    // each wagon's mass of both its lines
    EXPECT_TRUE(first.contains(QStringLiteral("wagon: 60001 kg")));
    EXPECT_TRUE(first.contains(QStringLiteral("wagon: 60504 kg"))) << first.toStdString();
}

// The CMR note: its three copies, or the one being printed when the option
// says so; the editor's fields in their boxes.
TEST_F(InternationalForms, CmrNotePrintsItsCopiesWithEveryFieldInItsBox)
{
    const QString fixture = QStringLiteral("printprog/reports/forms/cmr.sht");
    const QString pdf = Export(fixture, QStringLiteral("cmr.pdf"));
    ASSERT_EQ(PageCount(pdf), 3);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Egzemplarz dla nadawcy")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("2. Egzemplarz dla odbiorcy")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("3. Egzemplarz dla przewoźnika")));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("cmr-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("CMR"),
                        {{"Nadawca1", "Fabryka"}, {"Odbiorca1", "Möbelhaus"}, {"Przewoznik1", "Trans-Pol"},
                         {"MiejscePrzeznaczenia", "Berlin,"}, {"MiejsceZaladowania", "Gniezno,"},
                         {"DataZaladowania", "2026-12-18"}, {"Dokument1", "Faktura"}, {"Znaki1", "DAB-001"},
                         {"IloscSztuk1", "11"}, {"Opakowanie1", "palety"}, {"MasaBrutto1", "810"},
                         {"Uwagi1", "Towar"}, {"NumerRejestracyjny", "PGN"}});

    WriteOptions([](TQDOpcje& o) { o.CMR()->DrukWszystkieKopie = false; });
    const QString one = Export(fixture, QStringLiteral("cmr1.pdf"));
    EXPECT_EQ(PageCount(one), 1);
    EXPECT_TRUE(rptest::PdfPages(one).value(0).contains(QStringLiteral("1. Egzemplarz dla nadawcy")));
}

const QString kSad = QStringLiteral("printprog/reports/forms/sad.sht");
const QString kSadBis = QStringLiteral("printprog/reports/forms/sadbis.sht");

// A declaration of three items: the SAD sheet carries the first, its SAD
// Bis sheet the other two; one PDF, the SAD first. Every item prints once
// with its number, every wagon number written into the goods lines is
// listed (a full line is condensed into its box, not cut) and each mass
// prints once, in its own item's box.
TEST_F(InternationalForms, SadWithThreeItemsPrintsTheSadAndOneSadBisPage)
{
    const QString pdf = Export(QStringList{kSad, kSadBis}, QStringLiteral("sad.pdf"));
    ASSERT_EQ(PageCount(pdf), 2);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("JEDNOLITY DOKUMENT ADMINISTRACYJNY – SAD")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("ADMINISTRACYJNY – SAD-BIS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("JEDNOLITY DOKUMENT ADMINISTRACYJNY – SAD-BIS")));

    const QString all = pages.join(u'\f');
    for (const char* once : {"Węgiel kamienny energetyczny luzem", "Koks hutniczy", "Brykiety z węgla kamiennego",
                             "3151-6650001-1", "3151-6650002-2", "3151-6650003-3", "3151-6650004-4", "3151-6650005-5",
                             "3151-6650006-6", "3151-6650011-1", "3151-6650012-2", "3151-6650021-1", "380400", "240000",
                             "158200", "112000", "79100", "56000", "27011290", "27040010", "27012000"})
        EXPECT_EQ(all.count(QString::fromUtf8(once)), 1) << once;

    ExpectPageLikeGolden(pdf, 1, QStringLiteral("sad-1.png"), Dir.path());
    ExpectPageLikeGolden(pdf, 2, QStringLiteral("sadbis-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("SAD"),
                        {{"Deklaracja2", "EX"}, {"Nadawca1", "Kopalnia"}, {"Odbiorca1", "Příliš"},
                         {"Zglaszajacy1", "Agencja"}, {"Zglaszajacy4", "Polska"}, {"KrajWysylki", "PL"},
                         {"KrajPrzeznaczenia", "CZ"}, {"SrodekTransportu", "Wagony"}, {"Towar1", "Węgiel"},
                         {"Towar5", "3151-6650005-5"}, {"PozycjaNr", "1"}, {"KodTowaru", "27011290"},
                         {"MasaBrutto", "380400"}, {"MasaNetto", "240000"}, {"InformacjeDodatkowe2", "Świadectwo"},
                         {"MiejsceData", "Gliwice,"}});
    ExpectFieldsInBoxes(pdf, QStringLiteral("SADBis"),
                        {{"Deklaracja2", "EX"}, {"Towar1_1", "Koks"}, {"Towar1_2", "3151-6650011-1"},
                         {"PozycjaNr1", "2"}, {"KodTowaru1", "27040010"}, {"MasaBrutto1", "158200"},
                         {"MasaNetto1", "112000"}, {"Towar2_1", "Brykiety"}, {"PozycjaNr2", "3"},
                         {"KodTowaru2", "27012000"}, {"MasaBrutto2", "79100"}, {"MasaNetto2", "56000"}},
                        2);
    // the sheet's third slot is empty: no number 4 in its box
    const QHash<QString, TBox> bis = PositionsTable(QStringLiteral("SADBis"));
    for (const TWord& w : PageWords(pdf, 2))
        EXPECT_FALSE(InBox(w, bis.value(QStringLiteral("PozycjaNr3"))) && w.text.toInt() > 0) << w.text.toStdString();
}

// Further SAD Bis sheets of a workbook number their items on, three a
// sheet; a sheet's empty slots print no number.
TEST_F(InternationalForms, SadBisSheetsNumberTheirItemsOn)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/sadbis-dwa.sht"), QStringLiteral("bis.pdf"));
    ASSERT_EQ(PageCount(pdf), 2);
    const struct {
        int page;
        const char* slot;
        const char* number;   // nullptr: the slot is empty
    } cases[] = {{1, "PozycjaNr1", "2"}, {1, "PozycjaNr2", "3"}, {1, "PozycjaNr3", "4"},
                 {2, "PozycjaNr1", "5"}, {2, "PozycjaNr2", nullptr}, {2, "PozycjaNr3", nullptr}};
    const QHash<QString, TBox> bis = PositionsTable(QStringLiteral("SADBis"));
    for (const auto& c : cases) {
        QStringList inBox;
        for (const TWord& w : PageWords(pdf, c.page))
            if (InBox(w, bis.value(QLatin1String(c.slot))) && w.text.toInt() > 0)   // not the box captions
                inBox << w.text;
        EXPECT_EQ(inBox, c.number ? QStringList{QLatin1String(c.number)} : QStringList{})
            << "page " << c.page << " " << c.slot;
    }
}

} // namespace
