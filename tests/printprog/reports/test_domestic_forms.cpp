// The shipped templates of the domestic forms as a user gets them: rptdoc
// exports a workbook into a PDF, which must pass qpdf, show the form as the
// reviewed page pictures do, and hold each key field's text where the
// form's table of box positions (data/raporty/<Form>.pozycje.txt) puts it.

#include "FormsTestSupport.h"

#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"

namespace {

using namespace formtest;
using DomesticForms = ShippedForms;

TEST(DomesticFormSources, TemplatesAreWhatTheirGeneratorWrites)
{
    int code = -1;
    QString err;
    const QString out = RunTool(QStringLiteral("python3"), {QStringLiteral(CARV_SOURCE_DIR "/scripts/mkformularze"), QStringLiteral("--check")},
                            &code, &err);
    EXPECT_EQ(code, 0) << out.toStdString() << err.toStdString();
}

// Every field the structure dictionary gives a domestic form's data sets is
// shown by the form's template (the link keys aside).
TEST(DomesticFormSources, EveryFieldOfTheStructureDictionaryReachesItsTemplate)
{
    QFile dict(QStringLiteral(CARV_SOURCE_DIR "/data/dictionaries/DokumentyStruktura.txt"));
    ASSERT_TRUE(dict.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(dict.readAll()).split(u'\n');
    const struct {
        const char* kind;
        const char* form;
    } forms[] = {{"ltLp", "Lp"}, {"ltLpAdd2002", "LpAdd2002"}, {"ltLpAddUTI", "LpAddUTI"},
                 {"ltR27", "R27"}, {"ltR28", "R28"},           {"ltR7", "R7"},
                 {"ltCIM2006", "CIM2006"}, {"ltCIM2006Add", "CIM2006Add"},
                 {"ltSMGS2015", "SMGS2015"}, {"ltSMGS2015Add", "SMGS2015Add"}, {"ltCMR", "CMR"},
                 {"ltSAD", "SAD"}, {"ltSADBis", "SADBis"},
                 {"ltCTLLp", "CTLLp"}, {"ltR16", "R16"}, {"ltR16", "R16A4"}, {"ltR16", "R16A4x2"},
                 {"ltDyspozycja", "Dyspozycja"}, {"ltSMGS2015AddUTI", "SMGS2015AddUTI"}, {"ltCTLZal", "CTLZal"},
                 {"ltDyspozycjaZestaw", "DyspozycjaZestaw"}, {"ltSMGSAdd", "SMGSAdd"}, {"ltCIMAdd", "CIMAdd"},
                 {"LtLpZalacz", "LpZalacz"}, {"ltCS27", "CS27"}, {"ltSMGS", "SMGS"}};
    for (const auto& f : forms) {
        QFile t(QStringLiteral(CARV_SOURCE_DIR "/data/raporty/") + QLatin1String(f.form) + QStringLiteral(".xml"));
        ASSERT_TRUE(t.open(QIODevice::ReadOnly)) << f.form;
        const QString xml = QString::fromUtf8(t.readAll());
        int fields = 0;
        for (const QString& line : lines) {
            // Dokument;Zbior;Nazwa;Typ;Rozmiar;Ilosc;NumerujOd, Nazwa a pattern of one number
            const QStringList c = line.trimmed().split(u';');
            if (c.size() < 7 || c[0] != QLatin1String(f.kind) || c[2] == u"MasterId" || c[2] == u"Lp")
                continue;
            const int count = c[5].isEmpty() ? 1 : c[5].toInt();
            const int from = c[6].isEmpty() ? 1 : c[6].toInt();
            for (int i = from; i < from + count; ++i) {
                QString name = c[2];
                if (const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("%(\\.(\\d))?d")).match(name); m.hasMatch())
                    name.replace(m.capturedStart(), m.capturedLength(),
                                 QStringLiteral("%1").arg(i, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), 10, QChar(u'0')));
                const QRegularExpression used(QStringLiteral("\\b%1\\.%2\\b").arg(c[1], QRegularExpression::escape(name)));
                EXPECT_TRUE(xml.contains(used)) << f.form << ": " << c[1].toStdString() << "." << name.toStdString();
                ++fields;
            }
        }
        EXPECT_GT(fields, 5) << f.form;
    }
}

// The sheets the e-note converters write (the workbook bindings of the LP
// letter and its wagon annex) print through the same templates: every field
// of every section is read into the report's data sets by the field mapping.
TEST(DomesticFormSources, EverySheetFieldOfTheBindingsIsReadIntoTheReport)
{
    QFile map(QStringLiteral(CARV_SOURCE_DIR "/data/dictionaries/FiltryPowiazaniaPol.txt"));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(map.readAll()).split(u'\n');
    // the file fields a kind's mapping reads (Dokument;Wersja;Zbior;PoleRaportu;PolePliku;Wyrazenie;PodzialLinii;
    // Numer;PolaNumOd;PolaNumIlosc)
    auto read = [&lines](const QString& kind) {
        QSet<QString> fields;
        for (const QString& line : lines) {
            const QStringList c = line.trimmed().split(u';');
            if (c.size() < 10 || c[0] != kind)
                continue;
            const int from = c[8].isEmpty() ? 1 : c[8].toInt();
            const int count = c[9].isEmpty() ? 1 : c[9].toInt();
            for (int i = from; i < from + count; ++i)
                fields.insert(c[4].contains(u'%') ? Format(c[4], {Variant(i)}) : c[4]);
        }
        return fields;
    };
    struct TCase {
        const char* kind;
        std::function<TShtSectionStructsPtr()> structs;
        QSet<int> counted;   // sections the template counts from the lines itself
    };
    const TCase cases[] = {
        {"ltLp", [] { return TShtBindingDocumentFolderLP().Struct(); }, {}},
        {"ltLpAdd2002", [] { return TShtBindingDocumentFolderLP_ZAL2002().Struct(); }, {}},
        {"ltCIM2006", [] { return TShtBindingDocumentFolderCIM2006().Struct(); }, {}},
        {"ltCIM2006Add", [] { return TShtBindingDocumentFolderWCIM_2006().Struct(); },
         {1467, 1468, 1469, 1470, 1493, 1494}},
    };
    for (const TCase& c : cases) {
        const QSet<QString> mapped = read(QLatin1String(c.kind));
        const TShtSectionStructsPtr structs = c.structs();
        int checked = 0;
        for (auto it = structs->constBegin(); it != structs->constEnd(); ++it) {
            if (c.counted.contains(it.key()))
                continue;
            auto* s = dynamic_cast<TShtBindingDocumentSectionStruct*>(it.value().get());
            ASSERT_TRUE(s);
            for (int n = 1; n <= s->MaxCount(); ++n, ++checked)
                EXPECT_TRUE(mapped.contains(s->FieldName(n))) << c.kind << ": section " << it.key() << " line " << n << " "
                                                              << s->FieldName(n).toStdString();
        }
        EXPECT_GT(checked, 20) << c.kind;
    }
}

// The LP note of the workbook fixture: its first page against the reviewed
// picture, and ten key fields in their boxes.
TEST_F(DomesticForms, LpShowsTheFormWithEveryKeyFieldInItsBox)
{
    const QString pdf = Export(QStringLiteral("documents/workbook/lp.sht"), QStringLiteral("lp.pdf"));
    // two notes: four copies, each with its back side; the first note's
    // supplementary sheet; a page for each of the two attachments
    EXPECT_EQ(PageCount(pdf), 19);

    ExpectPageLikeGolden(pdf, 1, QStringLiteral("lp-1.png"), Dir.path());

    const QHash<QString, TBox> table = PositionsTable(QStringLiteral("Lp"));
    const QList<TWord> words = PageWords(pdf, 1);
    const struct {
        const char* view;
        const char* word;
    } keys[] = {{"StacjaNadaniaKod", "123456"},    {"StacjaNadania", "Poznań"},    {"StacjaPrzeznaczenia", "Gdańsk"},
                {"Nadawca", "Przedsiębiorstwo"}, {"Odbiorca", "Zakład"},         {"DrogaPrzewozu", "Poznań"},
                {"Wagon1", "31-51-2974001-9"},   {"Tara1", "23500"},             {"MasaNadawcy2", "56150"},
                {"Umowa", "UM/2026/17"},         {"RegonNadawcy", "PL000123"},  {"KodStatystyczny", "27011200"}};
    for (const auto& k : keys) {
        ASSERT_TRUE(table.contains(QLatin1String(k.view))) << k.view;
        const TBox b = table.value(QLatin1String(k.view));
        bool found = false;
        for (const TWord& w : words)
            if (w.text == QString::fromUtf8(k.word) && InBox(w, b))
                found = true;
        EXPECT_TRUE(found) << k.view << " \"" << k.word << "\" not at x " << b.x << " mm, y " << b.y << " mm";
    }
    // the copies and the back sides in order
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_GE(pages.size(), 9);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Oryginał listu przewozowego – dla odbiorcy")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("LIST PRZEWOZOWY – strona odwrotna")));
    EXPECT_TRUE(pages[6].contains(QStringLiteral("4. Wtórnik listu przewozowego – dla nadawcy")));
    EXPECT_TRUE(pages[8].contains(QStringLiteral("ARKUSZ UZUPEŁNIAJĄCY DO LISTU PRZEWOZOWEGO")));
    EXPECT_TRUE(pages[8].contains(QStringLiteral("znaki: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ")));
    // the second note's consignor holds tabs: blanks on the page
    EXPECT_TRUE(pages[9].contains(QStringLiteral("Huta \"Kościuszko\" tel. 12 000 00 00"))) << pages[9].toStdString();
}

// Rubric 23 (the consignor's information for the consignee) prints on the
// original and the consignor's duplicate by the shipped configuration; a
// store without the LP's configuration prints it on no copy.
TEST_F(DomesticForms, LpRubric23PrintsOnTheCopiesItsShippedConfigurationNames)
{
    const struct {
        bool shipped;
        bool copies[4];   // copies 1-4 show the rubric's text
    } cases[] = {{true, {true, false, false, true}}, {false, {false, false, false, false}}};
    for (const auto& c : cases) {
        if (!c.shipped)
            QDir(Dir.path() + QStringLiteral("/Parametry")).removeRecursively();
        const QStringList pages = rptest::PdfPages(Export(QStringLiteral("documents/workbook/lp.sht"), QStringLiteral("lp.pdf")));
        ASSERT_GE(pages.size(), 8);
        for (int copy = 1; copy <= 4; ++copy) {
            const QString page = pages[2 * (copy - 1)];   // each copy is followed by its back side
            EXPECT_TRUE(page.contains(QStringLiteral("%1. ").arg(copy))) << copy;
            EXPECT_EQ(page.contains(QStringLiteral("Odbiór własnym transportem")), c.copies[copy - 1])
                << (c.shipped ? "shipped" : "none") << ", copy " << copy;
            // the rubric's box and the other rubrics print on every copy
            EXPECT_TRUE(page.contains(QStringLiteral("Informacje nadawcy niewiążące przewoźnika"))) << copy;
            EXPECT_TRUE(page.contains(QStringLiteral("Ładunek zabezpieczony"))) << copy;
        }
    }
}

// A user's caption file replaces the captions it names (named as the form
// prints them, the value in code-string notation), in UTF-8 with its
// byte-order mark or in the ANSI code page without; the others and the
// data stay.
TEST_F(DomesticForms, ACaptionFileReplacesTheCaptionsItNames)
{
    const struct {
        const char* fixture;
        std::function<void(TQDOpcje&, const QString&)> option;
        QByteArray file;
        const char* replaced;   // the template's caption
        const char* by;
        const char* kept;       // another caption
        const char* data;
    } cases[] = {
        {"documents/workbook/lp.sht", [](TQDOpcje& o, const QString& f) { o.LP()->FormularzOpisyPlik = f; },
         "\xEF\xBB\xBF" "1 Droga przewozu (numer kierunkowy)=1 Route (direction number)\r\n"
         "Oryginał listu przewozowego – dla odbiorcy=Original#44 for the consignee\r\n",
         "Droga przewozu (numer kierunkowy)", "1 Route (direction number)", "4 Stacja nadania", "Poznań Górczyn"},
        {"printprog/reports/forms/lpzal2002.sht",
         [](TQDOpcje& o, const QString& f) { o.LPZalacznik2002()->FormularzOpisyPlik = f; },
         StringToAnsi(QStringLiteral("Rubryki 1-23 wypełnia nadawca=Pola 1-23 wypełnia nadawca – żółć\r\n")),
         "Rubryki 1-23 wypełnia nadawca", "Pola 1-23 wypełnia nadawca – żółć", "Numer wagonu", "Gdańsk Port Północny"},
        {"printprog/reports/forms/lp-zaluti.sht",
         [](TQDOpcje& o, const QString& f) { o.LPZalacznikUTI()->FormularzOpisyPlik = f; },
         "\xEF\xBB\xBF" "4 Odbiorca=4 Consignee\n", "4 Odbiorca", "4 Consignee", "3 Stacja przeznaczenia", nullptr},
    };
    for (const auto& c : cases) {
        const QString file = Dir.path() + QStringLiteral("/opisy.txt");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        const QString plain = rptest::PdfPages(Export(QLatin1String(c.fixture), QStringLiteral("bez.pdf"))).value(0);
        EXPECT_TRUE(plain.contains(QString::fromUtf8(c.replaced))) << c.fixture;
        WriteOptions([&](TQDOpcje& o) { c.option(o, file); });
        const QString page = rptest::PdfPages(Export(QLatin1String(c.fixture), QStringLiteral("opisy.pdf"))).value(0);
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.by))) << c.fixture << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains(QString::fromUtf8(c.replaced))) << c.fixture;
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.kept))) << c.fixture;
        if (c.data) {
            EXPECT_TRUE(page.contains(QString::fromUtf8(c.data))) << c.fixture;
        }
        QFile::remove(Dir.path() + u'/' + QDConfigFileName);
    }
    // the copy's title of the note too, with a code in the value
    WriteOptions([&](TQDOpcje& o) { o.LP()->FormularzOpisyPlik = Dir.path() + QStringLiteral("/lp.txt"); });
    QFile lp(Dir.path() + QStringLiteral("/lp.txt"));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write(cases[0].file);
    lp.close();
    const QStringList pages = rptest::PdfPages(Export(QStringLiteral("documents/workbook/lp.sht"), QStringLiteral("lp.pdf")));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Original, for the consignee"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("2. Grzbiet listu przewozowego – dla przewoźnika")));
}

// Without all copies and back sides each note is the one copy being built.
TEST_F(DomesticForms, LpOptionsLeaveOutTheOtherCopiesAndTheBackSides)
{
    WriteOptions([](TQDOpcje& o) {
        o.LP()->DrukWszystkieKopie = false;
        o.LP()->DrukTylyStron = false;
    });
    const QString pdf = Export(QStringLiteral("documents/workbook/lp.sht"), QStringLiteral("lp.pdf"));
    EXPECT_EQ(PageCount(pdf), 5);   // note 1 and its supplementary sheet, note 2, the two attachments
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Oryginał listu przewozowego")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ARKUSZ UZUPEŁNIAJĄCY")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Kraków Nowa Huta")));
    EXPECT_FALSE(pages.join(u'\f').contains(QStringLiteral("strona odwrotna")));
}

// Polish letters extract exactly; a station name too long for its box is
// condensed onto its one line inside the box.
TEST_F(DomesticForms, LpKeepsPolishTextAndCondensesALongStationName)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/lp-znaki.sht"), QStringLiteral("znaki.pdf"));
    EXPECT_TRUE(rptest::PdfPages(pdf).value(0).contains(QStringLiteral("Zażółć gęślą jaźń")));

    const TBox b = PositionsTable(QStringLiteral("Lp")).value(QStringLiteral("StacjaPrzeznaczenia"));
    QList<TWord> station;
    for (const TWord& w : PageWords(pdf, 1))
        if (w.yMin >= b.y - 1 && w.yMax <= b.y + b.h && w.xMin >= b.x - 1)
            station << w;
    QStringList texts;
    for (const TWord& w : station)
        texts << w.text;
    EXPECT_EQ(texts.join(u' '), QStringLiteral("Kędzierzyn-Koźle Azoty Bocznica Zakładów Chemicznych Północ Tor Nr 7"));
    for (const TWord& w : station) {
        EXPECT_LE(w.xMax, b.x + b.w + 0.5) << w.text.toStdString();
        EXPECT_NEAR(w.yMin, station.first().yMin, 0.3) << w.text.toStdString();
    }
}


// 70 wagons fill five pages of fifteen, fifteen, fifteen, fifteen and ten
// rows, each page with its sums, the list's total under its last row; a
// second list of three wagons starts on a page of its own.
TEST_F(DomesticForms, LpAnnex2002FillsFivePagesWithSumsOnEach)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/lpzal2002.sht"), QStringLiteral("zal.pdf"));
    EXPECT_EQ(PageCount(pdf), 6);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 6);
    const int rows[] = {15, 15, 15, 15, 10, 3};
    for (int p = 0; p < 6; ++p) {
        const QString text = pages[p].simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("SUMA str. %1: wagonów %2 ").arg(p + 1).arg(rows[p]))) << p + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("Gdańsk Port Północny"))) << p + 1;
    }
    // tare 23010 + 23020 + ... on page 1; load limits "58,5" (tonnes) and "58500" (kg) alike
    EXPECT_TRUE(pages[0].simplified().contains(QStringLiteral("Tara: 346200 kg Gr. obc.: 877,5 t Osi: 60")));
    EXPECT_TRUE(pages[4].simplified().contains(QStringLiteral("RAZEM: wagonów 70 Tara: 1634850 kg")));
    EXPECT_FALSE(pages[3].contains(QStringLiteral("RAZEM")));
    EXPECT_TRUE(pages[5].simplified().contains(QStringLiteral("RAZEM: wagonów 3 ")));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("lpzal2002-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("LpAdd2002"),
                        {{"StacjaPrzeznaczenia", "Gdańsk"}, {"Odbiorca", "Zakład"}, {"SymbolZalacznika", "51"},
                         {"NumerStacjiNadania", "123456"}, {"NumerNadania", "004711"}, {"NumerWagonu", "31-51-2974001-7"},
                         {"Tara", "23010"}, {"MasaNadawcy", "56001"}, {"PrzyborNazwa", "kłonice"},
                         {"NazwaTowaru", "Węgiel"}});
}

// A list without wagons prints its header page with zero sums; with the
// option, the dispatch station number stands in six boxes.
TEST_F(DomesticForms, LpAnnex2002WithoutWagonsPrintsTheHeaderPage)
{
    WriteOptions([](TQDOpcje& o) { o.LPZalacznik2002()->NumerNadania6Kratek = true; });
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/lpzal2002-pusty.sht"), QStringLiteral("pusty.pdf"));
    EXPECT_EQ(PageCount(pdf), 1);
    const QString text = rptest::PdfPages(pdf).value(0).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Zakład Przeładunkowy <Bałtyk> S.A.")));
    EXPECT_TRUE(text.contains(QStringLiteral("RAZEM: wagonów 0 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 2 3 4 5 6"))) << text.toStdString();
}

// Two copies of an R27 list of 40 wagons: two pages each, the picture of
// copy 2 under its pages alone; the counts as the options ask.
TEST_F(DomesticForms, R27CopiesTakeTheirOwnBackgrounds)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    const QString file = Dir.path() + QStringLiteral("/tlo2.png");
    ASSERT_TRUE(picture.save(file));
    WriteOptions([&file](TQDOpcje& o) {
        o.WykazR2x()->IloscEgzemplarzy = 2;
        o.WykazR2x()->PlikiGraficznePlain = QStringLiteral("2=") + file;
        o.R27DrukujIloscWagonow = true;
        o.R27DrukujIloscWagonowLadownych = true;
    });
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/r27.sht"), QStringLiteral("r27.pdf"));
    ASSERT_EQ(PageCount(pdf), 4);
    // the pictures of the PDF by page (pdfimages -list: page number first)
    QList<int> withPicture;
    for (const QString& line : RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n').mid(2))
        if (const int page = line.simplified().section(u' ', 0, 0).toInt(); page > 0 && !withPicture.contains(page))
            withPicture << page;
    EXPECT_EQ(withPicture, (QList<int>{3, 4}));
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Egzemplarz 1 z 2")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Egzemplarz 2 z 2")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("Egzemplarz 2 z 2")));
    // 40 wagons, every fourth empty: 31 on the first page (24 loaded), all by the second
    EXPECT_TRUE(pages[0].simplified().contains(QStringLiteral(" 31/24 ")));
    EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral(" 40/30 ")));
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("r27-1.png"), Dir.path());
    ExpectPageLikeGolden(pdf, 3, QStringLiteral("r27-3.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("R27"),
                        {{"NumerWykazu", "27/2026/117"}, {"Pociag", "64217"}, {"StacjaZdajaca", "Bocznica"},
                         {"StacjaPrzyjmujaca", "Częstochowa"}, {"Data", "2026-12-17"}, {"Godzina", "14:35"},
                         {"NumerWagonu", "31-51-2975001-6"}, {"RodzajWagonu", "Eaos"}, {"MasaLadunku", "50010"},
                         {"Ladunek", "złom"}});
}

// The R28 notice is six inches long: seven wagon rows a page.
TEST_F(DomesticForms, R28NoticeHoldsSevenWagonsAPage)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/r28.sht"), QStringLiteral("r28.pdf"));
    EXPECT_EQ(PageCount(pdf), 2);
    const QString size = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(size.contains(QStringLiteral("595.28 x 432 pts"))) << size.toStdString();
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("węgiel kamienny")), 7);
    EXPECT_EQ(pages[1].count(QStringLiteral("węgiel kamienny")), 2);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("r28-1.png"), Dir.path());
    ExpectFieldsInBoxes(pdf, QStringLiteral("R28"),
                        {{"NumerZawiadomienia", "28/117"}, {"Data", "2026-12-17"}, {"Stacja", "Gliwice"},
                         {"Odbiorca1", "Port"}, {"Odbiorca2", "bocznica"}, {"Odbiorca3", "tor"},
                         {"NumerWagonu", "33-51-2976001-3"}, {"MasaLadunku", "60001"}, {"Ladunek", "węgiel"},
                         {"Uwagi1", "Podstawienie"}});
}

// The other lists without wagons print their header page with zero sums
// (the R7 list its card too).
TEST_F(DomesticForms, ListsWithoutWagonsPrintTheirHeaderPage)
{
    const struct {
        const char* fixture;
        int pages;
        const char* sums;
    } cases[] = {{"printprog/reports/forms/r7-pusty.sht", 2, "RAZEM: wagonów 0, osi 0"},
                 {"printprog/reports/forms/lpzaluti-pusty.sht", 1, "wagonów: 0"}};
    for (const auto& c : cases) {
        const QString pdf = Export(QLatin1String(c.fixture), QStringLiteral("pusty.pdf"));
        EXPECT_EQ(PageCount(pdf), c.pages) << c.fixture;
        EXPECT_TRUE(rptest::PdfPages(pdf).value(0).simplified().contains(QString::fromUtf8(c.sums))) << c.fixture;
    }
}

// The intermodal-unit annex: per wagon its line, its units' lines and their
// further commodities; the six sums under the last wagon.
TEST_F(DomesticForms, LpAnnexUtiListsWagonsWithTheirUnitsAndSums)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/lp-zaluti.sht"), QStringLiteral("uti.pdf"));
    EXPECT_EQ(PageCount(pdf), 1);
    const QString text = rptest::PdfPages(pdf).value(0).simplified();
    // wagon 1 with two units, the first of them with two further commodities,
    // wagon 2 with one unit (line 5 of the sheet), wagon 3 with its own goods
    for (const char* in : {"CMSKU1234565 3800 860900 270112 Węgiel kamienny energetyczny 24000",
                           "440710 Drewno tarcica sosnowa 1500", "680100 Kostka brukowa granitowa 700",
                           "TGHU7654321 2200", "MSCU1112223 3900 860900 391510 Granulat polietylenowy 20500",
                           "720449 Złom stalowy wsadowy 41000 kg", "plomby UTI: AB12:1; AB13:1", "towar workowany"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(in))) << in << "\n" << text.toStdString();
    for (const char* sum : {"wagonów: 3", "tara wagonów: 68200 kg", "osi: 12", "UTI: 3", "tara UTI: 9900 kg",
                            "masa towaru w UTI: 46700 kg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(sum))) << sum;
    ExpectFieldsInBoxes(pdf, QStringLiteral("LpAddUTI"),
                        {{"StacjaPrzeznaczenia", "Gdańsk"}, {"Odbiorca", "Zakład"}, {"NumerStacjiNadania", "123456"},
                         {"ZarzadNadania", "51"}, {"NumerWagonu", "31-51-4562001-3"}, {"TaraWagonu", "22500"},
                         {"NumerUTI", "CMSKU1234565"}, {"TaraUTI", "3800"}, {"PozycjaTowaru", "270112"},
                         {"NazwaTowaru", "Węgiel"}, {"MasaTowaru", "24000"}});
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("lpzaluti-1.png"), Dir.path());
}

// The sums the options leave out are not printed; the margins move the
// whole content.
TEST_F(DomesticForms, LpAnnexUtiFollowsItsSumOptionsAndMargins)
{
    WriteOptions([](TQDOpcje& o) {
        o.LPZalacznikUTI()->SumaOsi = false;
        o.LPZalacznikUTI()->SumaTaryUTI = false;
        o.LPZalacznikUTI()->SetMarginesLewy(15.0);
        o.LPZalacznikUTI()->SetMarginesGorny(12.0);
    });
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/lp-zaluti.sht"), QStringLiteral("uti.pdf"));
    const QString text = rptest::PdfPages(pdf).value(0).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("tara wagonów: 68200 kg")));
    EXPECT_FALSE(text.contains(QStringLiteral("osi: 12")));
    EXPECT_FALSE(text.contains(QStringLiteral("tara UTI:")));
    const TBox b = PositionsTable(QStringLiteral("LpAddUTI")).value(QStringLiteral("NumerWagonu"));
    bool moved = false;
    for (const TWord& w : PageWords(pdf, 1))
        if (w.text == u"31-51-4562001-3")
            moved = std::abs(w.xMin - (b.x + 5)) <= 0.5 && std::abs((w.yMin + w.yMax) / 2 - (b.y + 4 + 1.3)) <= 1.2;
    EXPECT_TRUE(moved) << "the wagon number 5 mm right and 4 mm lower than its box";
}

// An R7 list: its wagons with the sums, then (option on, the default) the
// brake-test card of the list with its special-brakes section, after the
// attachments' two pages; with the option off the card is not there.
TEST_F(DomesticForms, R7ListEndsWithItsBrakeTestCard)
{
    const QString pdf = Export(QStringLiteral("printprog/reports/forms/r7.sht"), QStringLiteral("r7.pdf"));
    ASSERT_EQ(PageCount(pdf), 4);
    const QStringList pages = rptest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    const QString list = pages[0].simplified();
    EXPECT_TRUE(list.contains(QStringLiteral("WYKAZ WAGONÓW R-7")));
    EXPECT_TRUE(list.contains(QStringLiteral("RAZEM: wagonów 2, osi 8 28,04 47,2 112,2 159,4 116"))) << list.toStdString();
    const QString card = pages[3].simplified();
    EXPECT_TRUE(card.contains(QStringLiteral("KARTA PRÓBY HAMULCA")));
    EXPECT_TRUE(card.contains(QStringLiteral("D. Hamulce specjalne wagonów")));
    ExpectFieldsInBoxes(pdf, QStringLiteral("R7"),
                        {{"NumerPociagu", "44120"}, {"Data", "2026-12-18"}, {"Godzina", "06:40"}, {"Lokomotywa", "EU07-1505"},
                         {"StacjaNadania", "Poznań"}, {"StacjaZmiany", "Bydgoszcz"}, {"StacjaPrzeznaczenia", "Gdynia"},
                         {"Uwagi", "Skład"}, {"NumerWagonu", "31-51-2974001-9"}, {"Dlugosc", "14,02"},
                         {"Tara", "23,5"}, {"MasaHamujaca", "58"}});
    ExpectFieldsInBoxes(pdf, QStringLiteral("R7KPH"),
                        {{"NumerPociagu", "44120"}, {"Data", "2026-12-18"}, {"Godzina", "06:40"}, {"Lokomotywa", "EU07-1505"},
                         {"StacjaNadania", "Poznań"}, {"StacjaPrzeznaczenia", "Gdynia"}, {"LiczbaWagonow", "2"},
                         {"LiczbaOsi", "8"}, {"DlugoscSkladu", "28,04"}, {"MasaBruttoSkladu", "159,4"},
                         {"MasaHamujacaSkladu", "116"}, {"ProcentMasyHamujacej", "73"}},
                        4);
    ExpectPageLikeGolden(pdf, 1, QStringLiteral("r7-1.png"), Dir.path());
    ExpectPageLikeGolden(pdf, 4, QStringLiteral("r7kph-1.png"), Dir.path());

    WriteOptions([](TQDOpcje& o) {
        o.R7GenerujKarteProbyHamulca = false;
        o.R7SumaDlugosc = false;
        o.R7SumaMasaHamujaca = false;
    });
    const QString without = Export(QStringLiteral("printprog/reports/forms/r7.sht"), QStringLiteral("r7-bez.pdf"));
    EXPECT_EQ(PageCount(without), 3);
    const QString all = rptest::PdfPages(without).join(u'\f').simplified();
    EXPECT_FALSE(all.contains(QStringLiteral("KARTA PRÓBY HAMULCA")));
    EXPECT_TRUE(all.contains(QStringLiteral("RAZEM: wagonów 2, osi 8 47,2 112,2 159,4"))) << all.toStdString();
}

// The card's special-brakes section follows KPH_SekcjaHamulceSpecjalne;
// without that function (the siding data product's) it is printed.
TEST(BrakeTestCard, SpecialBrakesSectionFollowsTheSidingDataAnswer)
{
    rptest::EnsureApp();
    RegisterPrintprogReportsTypes();
    struct TRows : TfrxDataSet {
        TRows(const QString& name, QList<QHash<QString, QString>> rows) : TfrxDataSet(name), Rows(std::move(rows)) {}
        QList<QHash<QString, QString>> Rows;
        int At = 0;
        void First() override { At = 0; }
        void Next() override { ++At; }
        bool Eof() override { return At >= Rows.size(); }
        bool HasField(const QString&) override { return true; }
        Variant GetValue(const QString& f) override
        {
            return Eof() || !Rows[At].contains(f) ? Variant::Null() : Variant(Rows[At].value(f));
        }
    };
    const struct {
        const char* name;
        int answer;   // -1: no such function
        bool section;
    } cases[] = {{"answers True", 1, true}, {"answers False", 0, false}, {"not there", -1, true}};
    for (const auto& c : cases) {
        TRows master(QStringLiteral("Master"), {{{QStringLiteral("NR_POCIAG__"), QStringLiteral("44120")}}});
        TRows detail(QStringLiteral("Detail"), {{{QStringLiteral("NUM_WAGONU_"), QStringLiteral("315129740019")},
                                                 {QStringLiteral("MASA_BRUTTO"), QStringLiteral("79,5")}}});
        TfrxReportEngine engine;
        engine.LoadFromFile(QStringLiteral(CARV_SOURCE_DIR "/data/raporty/R7KPH.xml"));
        engine.AddDataSet(&master);
        engine.AddDataSet(&detail);
        engine.OnGetValue = [](const QString&, Variant&) {};   // as the report module: an unknown name stays Null
        if (c.answer >= 0) {
            engine.AddFunction(QStringLiteral("function KPH_SekcjaHamulceSpecjalne(const APrzewoznikId: Integer = 0): Boolean;"));
            engine.OnUserFunction = [&c](const QString& name, const VariantArray&) {
                return name == u"KPH_SEKCJAHAMULCESPECJALNE" ? Variant(c.answer == 1) : Variant::Null();
            };
        }
        engine.PrepareReport();
        QStringList texts;
        for (const auto& page : engine.PreparedPages().Pages)
            for (const auto& v : page->Objects)
                if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
                    texts << m->Text;
        EXPECT_EQ(texts.contains(QStringLiteral("D. Hamulce specjalne wagonów")), c.section) << c.name;
        EXPECT_TRUE(texts.contains(QStringLiteral("KARTA PRÓBY HAMULCA"))) << c.name;
        EXPECT_TRUE(texts.contains(QStringLiteral("79,5"))) << c.name;   // the composition's gross mass
    }
}

} // namespace
