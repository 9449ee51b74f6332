// The elp2sht tool run as a user runs it: the workbooks of a note equal to
// their goldens, read back by an independent XML reader, and its errors.

#include "XmlCheck.h"
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one finished process left behind. Code is -1 when the process crashed, which keeps that
// apart from the exit codes 0, 1 and 2 that the tests expect of the tool.
struct TRun {
    int Code = -1;
    // Err stands before Out, and RunTool fills the struct by position; swapping the two fields
    // would compile and silently exchange the streams.
    QString Err;
    QString Out;
};

TRun RunTool(const QString& AProgram, const QStringList& AArgs)
{
    QProcess p;
    // Starts from the inherited environment because setProcessEnvironment replaces the whole set
    // of variables; passing LC_ALL alone would take away the rest, such as PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // the goldens' decimal point
    p.setProcessEnvironment(env);
    p.start(AProgram, AArgs);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

// ELP2SHT has to be defined by the build as a string literal, since QStringLiteral accepts nothing
// else.
TRun Elp2Sht(const QStringList& AArgs) { return RunTool(QStringLiteral(ELP2SHT), AArgs); }

// A file that cannot be opened reads as empty bytes, so a missing workbook shows up as a
// difference from its golden. The tests check the list of written files before they compare
// contents.
QByteArray Read(const QString& AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The macro is joined to the path at compile time, so it must be a string literal. The closing
// slash lets callers append a note's name directly.
const QString Fixtures = QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/");

} // namespace

TEST(Elp2Sht, NotesGiveTheirLetterAndEnclosureWorkbooks)
{
    // The kind comes last and has a default, so rows for domestic notes can leave it out.
    struct Case {
        const char* note;
        QStringList files;
        const char* warnings;
        const char* kind = "country";
    } cases[] = {
        {"country_1wagon_uti2", {"LP.sht", "LP_ZalUTI.sht"}, ""},
        {"country_2wagons", {"LP.sht", "LP_ZAL2002.sht"},
         "Rubryka 0: Wagon: 33-51-2987655-0 zawiera 2 towary. Wpisano pierwszy towar z listy.\n"},
        {"cim_2wagons", {"CIM2006.sht", "WCIM_2006.sht"}, "", "cim"},
        {"smgs_2wagons", {"SMGS2015.sht", "SMGS2015_Zal.sht"}, "", "smgs"},
        {"smgs_1wagon", {"SMGS2015.sht"}, "", "smgs"},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString note = QString::fromLatin1(c.note);
        const TRun r = Elp2Sht({"--kind", c.kind, Fixtures + note + ".xml", "-o", out});
        // Stops the whole test, not just this case: without a successful run there are no
        // workbooks to compare.
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        // The whole error stream is compared, so an empty expectation means that nothing at all
        // may be printed. Warnings go there too, yet the exit code stays 0, as the country_2wagons
        // case shows.
        EXPECT_EQ(r.Err, QString::fromUtf8(c.warnings));
        // The complete list is compared, so an extra file fails as well. Entries come sorted by
        // name, and the expected lists must follow that order: LP.sht stands before LP_ZalUTI.sht
        // because a dot sorts before an underscore.
        EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), c.files) << c.note;
        for (const QString& f : c.files) {
            const QByteArray got = Read(out + "/" + f);
            EXPECT_EQ(got, Read(Fixtures + note + "/" + f)) << c.note << " " << f.toStdString();
            // With --noout xmllint only parses and prints no document, so the result is empty on
            // success. XmlLint puts an exclamation mark in front of each failure, including
            // xmllint not starting.
            EXPECT_FALSE(XmlLint(got, {QStringLiteral("--noout")}).startsWith('!')) << f.toStdString();
        }
    }
}

// Reads the stored goldens and never runs the tool. The test above ties the output to these files
// byte for byte; this one ties the files to expected values, so goldens replaced by wrong ones
// fail here.
TEST(Elp2Sht, WhatTheGoldensHoldAsAReaderSeesIt)
{
    const QByteArray lp = Read(Fixtures + "country_1wagon_uti2/LP.sht");
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    // XPath's string() gives empty text for an attribute that does not exist, so a misspelt field
    // name shows as a mismatch and not as an xmllint error.
    EXPECT_EQ(XPathOf(lp, "string(/Skoroszyt/@Id)"), "LP");
    // The phrase is spread over two fields, Wg in the first and załącznika in the second, so each
    // is checked by itself.
    EXPECT_EQ(XPathOf(lp, "string(" + doc + "/@NUM_WAGONU1)"), "Wg");
    EXPECT_EQ(XPathOf(lp, "string(" + doc + "/@NUM_WAGONU2)"), "załącznika");
    EXPECT_EQ(XPathOf(lp, "string(" + doc + "/@LIN_PELNY__)"), "4");
    // Only the beginning is compared, which leaves the rest of the sender's text open.
    EXPECT_TRUE(XPathOf(lp, "string(" + doc + "/@NADAWCA____)").startsWith("Przedsiębiorstwo Przeładunkowe"));
    EXPECT_EQ(XPathOf(lp, "string(" + doc + "/@PLATNIK__PL)"), "1234567890/A/7");
    EXPECT_EQ(XPathOf(lp, "string(" + doc + "/@OSW_NAD_01_)"), "Masa 12300 kg");
    const QByteArray uti = Read(Fixtures + "country_1wagon_uti2/LP_ZalUTI.sht");
    EXPECT_EQ(XPathOf(uti, "string(/Skoroszyt/@Size)"), "19579");
    EXPECT_EQ(XPathOf(uti, "string(" + doc + "/@NUM_KONT_01)"), "KMSCU1234565");
    EXPECT_EQ(XPathOf(uti, "string(" + doc + "/@WAGON_UTI_TOWARY_NHM_NAZWA001)"), "Telefony");
}

// The CIM letter and its wagon list as a reader sees them, with the names
// the shipped dictionaries of the data folder give.
TEST(Elp2Sht, TheCimGoldensHoldTheLetterAndTheWagonList)
{
    const QByteArray cim = Read(Fixtures + "cim_2wagons/CIM2006.sht");
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    EXPECT_EQ(XPathOf(cim, "string(/Skoroszyt/@Id)"), "CIM2006");
    EXPECT_EQ(XPathOf(cim, "string(" + doc + "/@CUV________)"), "X");
    EXPECT_EQ(XPathOf(cim, "string(" + doc + "/@R62_PRZEDS_)"), "2151");
    EXPECT_EQ(XPathOf(cim, "string(" + doc + "/@WAGONY_____)"), "wg wykazu wagonowego");
    EXPECT_EQ(XPathOf(cim, "string(" + doc + "/@FRANKO_____)"), "Frankfurt (Oder) Oderbrücke");
    // normalize-space also folds runs of blanks inside the value into one, while the trim in
    // XPathOf removes only those at the ends.
    EXPECT_EQ(XPathOf(cim, "normalize-space(" + doc + "/@KRAJ_______)"), "Germany");
    EXPECT_EQ(XPathOf(cim, "string(" + doc + "/@WAR_HAND3__)"), "3 DBC 80 1");
    EXPECT_TRUE(XPathOf(cim, "string(" + doc + "/@NADAWCA_1__)").startsWith("Huta Stali „Śląsk”"));
    const QByteArray list = Read(Fixtures + "cim_2wagons/WCIM_2006.sht");
    EXPECT_EQ(XPathOf(list, "string(/Skoroszyt/@Size)"), "25344");
    EXPECT_EQ(XPathOf(list, "string(" + doc + "/@UWAGI_OPIS_)"), "1");
    EXPECT_EQ(XPathOf(list, "string(" + doc + "/@WAG_NUMER04)"), "315545205678");
    EXPECT_EQ(XPathOf(list, "string(" + doc + "/@DROGI_PRZEW)"), "(358010) Kunowice;") << "trimmed by the reader";
}

// The SMGS letter of one and of two wagons, and the annex, as a reader sees
// them with the names of the shipped dictionaries.
TEST(Elp2Sht, TheSmgsGoldensHoldTheWagonBoxAndTheAnnex)
{
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    const QByteArray one = Read(Fixtures + "smgs_1wagon/SMGS2015.sht");
    EXPECT_EQ(XPathOf(one, "string(/Skoroszyt/@Id)"), "SMGS2015");
    // With one wagon the letter carries the wagon itself: format 1 and its number in WAGON_NR_01.
    // With two, the format is 0 and the wagon fields refer to the annex.
    EXPECT_EQ(XPathOf(one, "string(" + doc + "/@WAG_FORMAT_)"), "1");
    EXPECT_EQ(XPathOf(one, "string(" + doc + "/@WAG_LN_PEL_)"), "7");
    EXPECT_EQ(XPathOf(one, "string(" + doc + "/@WAGON_NR_01)"), "335144101234");
    const QByteArray letter = Read(Fixtures + "smgs_2wagons/SMGS2015.sht");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@WAG_FORMAT_)"), "0");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@WAG_LN_PEL_)"), "8");
    // The sentence runs across three neighbouring fields. concat adds nothing between them, so the
    // blank between the two words has to come from the fields themselves.
    EXPECT_EQ(XPathOf(letter, "concat(" + doc + "/@WAGON_NR_02, " + doc + "/@WAGON_WAR02, " + doc + "/@WAGON_LAD02)"),
              "согласно приложению");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@STAC_NAD_01)"), "PKP Puławy Azoty / ПКП Пулавы Азоты");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@OPL_PRZ_01_)"), "PKPC/ПКП КАРГО, Umowa handlowa nr HA/2026/5/Коммерческий");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@OSWIADCZ_02)"), "Założono plomb szt. 6");
    const QByteArray annex = Read(Fixtures + "smgs_2wagons/SMGS2015_Zal.sht");
    EXPECT_EQ(XPathOf(annex, "string(/Skoroszyt/@Size)"), "39343");
    EXPECT_EQ(XPathOf(annex, "string(" + doc + "/@WAGON_NR_02)"), "335144105678");
    EXPECT_EQ(XPathOf(annex, "string(" + doc + "/@WAGON_DOS01)"), "P/П");
    // The expected text ends in the middle of a word because that is all this one field holds;
    // completing the word would break the comparison.
    EXPECT_EQ(XPathOf(annex, "string(" + doc + "/@PMB_01_CE02)"), "PA 2,PA 3 nadawcy/отпра");
}

// Separates the two kinds of failure: exit code 2 for a command line the tool does not accept, and
// 1 for a note that is absent or cannot be parsed.
TEST(Elp2Sht, WrongArgumentsAndUnreadableNotes)
{
    QTemporaryDir tmp;
    const QString bad = tmp.filePath("bad.xml");
    {
        // The inner block closes the file at its end, so the text is flushed before the tool opens
        // it.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<tns:shipment><unclosed>");
    }
    // The kind is case-sensitive: cim is accepted in other tests, while CIM is refused here. The
    // rows with code 1 expect just the tool's prefix, leaving the wording of the cause open.
    struct Case {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{}, 2, "Usage: elp2sht --kind country|cim|smgs|arrival <note.xml> -o <dir>"},
        {{"--kind", "CIM", Fixtures + "country_2wagons.xml", "-o", tmp.path()}, 2, "unsupported kind CIM"},
        {{"--kind", "country", Fixtures + "country_2wagons.xml", "-o"}, 2, "-o needs a value"},
        {{"--kind", "country", tmp.filePath("none.xml"), "-o", tmp.filePath("o1")}, 1, "elp2sht: "},
        {{"--kind", "country", bad, "-o", tmp.filePath("o2")}, 1, "elp2sht: "},
        {{"--kind", "cim", bad, "-o", tmp.filePath("o3")}, 1, "elp2sht: "},
    };
    for (const Case& c : cases) {
        const TRun r = Elp2Sht(c.args);
        EXPECT_EQ(r.Code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.err))) << r.Err.toStdString();
    }
    // Only the absence of the letter is required; the output folder itself may have been made.
    EXPECT_FALSE(QDir(tmp.filePath("o1")).exists("LP.sht"));
    EXPECT_FALSE(QDir(tmp.filePath("o2")).exists("LP.sht"));
    EXPECT_FALSE(QDir(tmp.filePath("o3")).exists("CIM2006.sht"));
}

// An arrival document as the user opens it: elp-open names it by its id, and
// elp2sht writes the CIM letter and wagon list equal to their goldens.
TEST(Elp2Sht, ACimArrivalDocumentIsRecognisedAndGivesItsLetterAndWagonList)
{
    const QString note = Fixtures + "arrival/cim_annex.xml";
    // A second program is run on the same file, so recognition is checked separately from
    // conversion.
    const TRun open = RunTool(QStringLiteral(CARV_BINARY_DIR "/elp-open"), {note});
    ASSERT_EQ(open.Code, 0) << open.Err.toStdString();
    // The whole output has to match, including the blank after the colon of the empty filter.
    EXPECT_EQ(open.Out, QStringLiteral("id: ELP_ARR_CIM\ntype: ltELPCIMArrival\nfilter: \n"));

    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    const TRun r = Elp2Sht({"--kind", "arrival", note, "-o", out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // For the kind arrival the command line does not say which sort of letter the file holds; the
    // tool recognises it and prints the id on standard output.
    EXPECT_EQ(r.Out, QStringLiteral("ELP_ARR_CIM\n"));
    EXPECT_EQ(r.Err, QString());
    const QStringList files{"CIM2006.sht", "WCIM_2006.sht"};
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), files);
    for (const QString& f : files) {
        const QByteArray got = Read(out + "/" + f);
        EXPECT_EQ(got, Read(Fixtures + "arrival/cim_annex/" + f)) << f.toStdString();
        EXPECT_FALSE(XmlLint(got, {QStringLiteral("--noout")}).startsWith('!')) << f.toStdString();
    }
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    const QByteArray letter = Read(out + "/CIM2006.sht");
    // These values are read from the workbooks just written, not from the goldens, so they also
    // hold for the run itself.
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@CIM________)"), "X");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@TARA_______)"), "23800");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@R62_PRZEDS_)"), "2151");
    const QByteArray list = Read(out + "/WCIM_2006.sht");
    EXPECT_EQ(XPathOf(list, "string(" + doc + "/@WAG_NUMER01)"), "315154520123");
    EXPECT_EQ(XPathOf(list, "string(" + doc + "/@WAG_NUMER03)"), "315154520786");
    // The field may be padded or hold blanks between its parts, so it is compared after
    // normalize-space.
    EXPECT_EQ(XPathOf(list, "normalize-space(" + doc + "/@MASA_TOWA05)"), "19200");

    // 181 wagons of one row each: the list holds 180
    const QString full = tmp.filePath(QStringLiteral("full"));
    const TRun f = Elp2Sht({"--kind", "arrival", Fixtures + "arrival/cim_181lines.xml", "-o", full});
    // Going over the limit is a warning and not an error: 181 rows against 180 still end with code
    // 0 and the printed id, and the message appears under box 0.
    ASSERT_EQ(f.Code, 0) << f.Err.toStdString();
    EXPECT_EQ(f.Out, QStringLiteral("ELP_ARR_CIM\n"));
    EXPECT_EQ(f.Err, QStringLiteral("Rubryka 0: Przekroczono maksymalną ilość linii wykazu wagonów CIM.\n"));
}

TEST(Elp2Sht, AnArrivalDocumentThatCannotBeReadWritesNothing)
{
    QTemporaryDir tmp;
    QByteArray broken = Read(Fixtures + "arrival/cim_annex.xml");
    broken.chop(30);  // the root is never closed
    // Two ways to be unreadable: the first file is not well-formed, the second is well-formed but
    // has a word where a box number belongs. The second depends on the fixture spelling box 30
    // exactly as in the replace call; otherwise nothing is changed and the case fails on its exit
    // code.
    const struct {
        const char* name;
        QByteArray content;
        const char* err;
    } cases[] = {
        {"broken.xml", broken, "elp2sht: Plik nie jest dokumentem przybycia przewoźnika: "},
        {"letters.xml",
         QByteArray(Read(Fixtures + "arrival/cim_annex.xml"))
             .replace("<numberOfRubric>30</numberOfRubric>", "<numberOfRubric>trzydzieści</numberOfRubric>"),
         "elp2sht: Nieprawidłowa wartość liczbowa: trzydzieści w elemencie: numberOfRubric"},
    };
    for (const auto& c : cases) {
        const QString file = tmp.filePath(QString::fromLatin1(c.name));
        QFile w(file);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(c.content);
        // The file must be closed before the tool starts, or buffered text could still be absent
        // from the disk.
        w.close();
        const QString out = tmp.filePath(QStringLiteral("out_") + c.name);
        const TRun r = Elp2Sht({"--kind", "arrival", file, "-o", out});
        EXPECT_EQ(r.Code, 1) << c.name;
        // Compared from the start of the stream, so no other message may come first. The text for
        // the broken file ends with a colon, and whatever follows it is left open.
        EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(c.err))) << r.Err.toStdString();
        // Stricter than the check for unreadable notes: not even the folder may exist, so a failed
        // arrival document has to be rejected before any output is prepared.
        EXPECT_FALSE(QDir(out).exists()) << c.name;
    }
}

// Follows the same path as the CIM arrival test, but the recognised id leads to the domestic
// letter and its enclosure. Nothing on the command line differs except the file.
TEST(Elp2Sht, ADomesticArrivalDocumentGivesItsLetterAndEnclosure)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    const TRun r = Elp2Sht({"--kind", "arrival", Fixtures + "arrival/country_annex.xml", "-o", out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("ELP_ARR_COUNTRY\n"));
    EXPECT_EQ(r.Err, QString());
    const QStringList files{"LP.sht", "LP_ZAL2002.sht"};
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), files);
    for (const QString& f : files) {
        const QByteArray got = Read(out + "/" + f);
        EXPECT_EQ(got, Read(Fixtures + "arrival/country_annex/" + f)) << f.toStdString();
        EXPECT_FALSE(XmlLint(got, {QStringLiteral("--noout")}).startsWith('!')) << f.toStdString();
    }
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    const QByteArray letter = Read(out + "/LP.sht");
    // Here one field holds almost the whole phrase, while the golden of country_1wagon_uti2 splits
    // it into Wg and załącznika, so the expected texts of the two are not interchangeable.
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@NUM_WAGONU1)"), "wg załącznik");
    // Compared as text, so the leading zeros count: 758 alone would fail.
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@KOD_BDO____)"), "000000758");
    const QByteArray enclosure = Read(out + "/LP_ZAL2002.sht");
    EXPECT_EQ(XPathOf(enclosure, "string(" + doc + "/@NR_NADANIA_)"), "40123");
    EXPECT_EQ(XPathOf(enclosure, "string(" + doc + "/@NUM_WAGON03)"), "335154520133");
}

// The third sort of arrival document. The empty error stream is part of the expectation, so a new
// warning for this fixture fails the test even if both workbooks stay the same.
TEST(Elp2Sht, AnSmgsArrivalDocumentGivesItsLetterAndAnnex)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out"));
    const TRun r = Elp2Sht({"--kind", "arrival", Fixtures + "arrival/smgs_annex.xml", "-o", out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("ELP_ARR_SMGS\n"));
    EXPECT_EQ(r.Err, QString());
    const QStringList files{"SMGS2015.sht", "SMGS2015_Zal.sht"};
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), files);
    for (const QString& f : files) {
        const QByteArray got = Read(out + "/" + f);
        EXPECT_EQ(got, Read(Fixtures + "arrival/smgs_annex/" + f)) << f.toStdString();
        EXPECT_FALSE(XmlLint(got, {QStringLiteral("--noout")}).startsWith('!')) << f.toStdString();
    }
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    const QByteArray letter = Read(out + "/SMGS2015.sht");
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@STAC_NAD_NR)"), "510807");
    // The Cyrillic text passes from the tool's file through xmllint and is decoded as UTF-8 in
    // XPathOf, so the comparison also covers the encoding of the workbook.
    EXPECT_EQ(XPathOf(letter, "string(" + doc + "/@PWZ_ODCIN04)"), "Осиновка");
    const QByteArray annex = Read(out + "/SMGS2015_Zal.sht");
    EXPECT_EQ(XPathOf(annex, "normalize-space(" + doc + "/@TOW_MASA_01)"), "60000");
}
