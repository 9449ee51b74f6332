// The print program's loaders of carrier and arrival XML, through qdload:
// the documents a file gives, their captions and links.

#include "ToolRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the qdload program on XML files and compares the document lines it prints with the expected
// ones. The input is a fixture as it stands, or a fixture changed by text replacement and written
// to a temporary folder, which gives variants such as a single wagon or another wagon type.
// Documents runs the program, expects success and filters the listing; the test of a broken file
// calls RunTool itself because it expects a failure.
QString Fixture(const char* AName) { return QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/") + QLatin1String(AName); }

QString ReadText(const QString& AFile)
{
    QFile f(AFile);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The document lines of qdload's listing (the data-set lines left out).
QStringList Documents(const QString& AFile, const QStringList& AExtra = {})
{
    const TToolResult r = RunTool(QStringLiteral(QDLOAD_PATH), QStringList{AFile} + AExtra);
    // An ASSERT can't be used in a function that returns a value, so after a failure the list is
    // still built and compared.
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    QStringList documents;
    for (const QString& line : r.output.split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("  ")))
            documents << line;
    return documents;
}

class CarrierLoaders : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand directly in the case table. The file is closed
    // when f goes out of scope, before the program reads it.
    QString Write(const char* AName, const QString& AText)
    {
        QFile f(FDir.filePath(QString::fromLatin1(AName)));
        f.open(QIODevice::WriteOnly);
        f.write(AText.toUtf8());
        return f.fileName();
    }
    QTemporaryDir FDir;
};

// Matches from the end of the first wagon through the whole second one, across line breaks. The
// match includes the first closing tag, so the replacement has to put `</wagon>` back.
const QRegularExpression kSecondWagon(QStringLiteral("</wagon>\\s*<wagon>.*?</wagon>"),
                                      QRegularExpression::DotMatchesEverythingOption);

TEST_F(CarrierLoaders, EachKindGivesItsLetterAndTheEnclosureItNeeds)
{
    const QString country = ReadText(Fixture("country_2wagons.xml"));
    QString oneWagon = country;
    oneWagon.replace(kSecondWagon, QStringLiteral("</wagon>"));
    oneWagon.replace(QStringLiteral("<type>WAG</type>"), QStringLiteral("<type>WAGON</type>"));
    QString utiWagons = country;
    // Changes the type of every wagon in the text; the enclosure then becomes ltLpAddUTI where the
    // unchanged fixture gives ltLpAdd2002.
    utiWagons.replace(QStringLiteral("<type>WAG</type>"), QStringLiteral("<type>UTI</type>"));
    QString cimOneWagon = ReadText(Fixture("cim_2wagons.xml"));
    cimOneWagon.replace(kSecondWagon, QStringLiteral("</wagon>"));
    // the CIM arrival document without its wagon-list rubric
    QString arrivalNoList = ReadText(Fixture("arrival/cim_annex.xml"));
    // The lookahead keeps the match from crossing a `</letter>`, so it starts at the very letter
    // that holds rubric 201. A plain `.*?` would start at the first letter in the file and delete
    // all those between.
    arrivalNoList.replace(QRegularExpression(QStringLiteral("<letter>((?!</letter>).)*<numberOfRubric>201</numberOfRubric>.*?</letter>"),
                                             QRegularExpression::DotMatchesEverythingOption),
                          QString());

    // Each expected line is kind, caption and link, split by tabs. A document on its own has the
    // link "-"; with an enclosure the letter comes first as master and the enclosure follows as
    // linked.
    const struct {
        QString file;
        QStringList documents;
    } cases[] = {
        {Write("wagon.xml", oneWagon), {QStringLiteral("ltLp\tList przewozowy krajowy\t-")}},
        {Write("uti.xml", utiWagons),
         {QStringLiteral("ltLp\tList\tmaster"), QStringLiteral("ltLpAddUTI\tZałącznik do listu\tlinked")}},
        {Fixture("country_2wagons.xml"),
         {QStringLiteral("ltLp\tList\tmaster"), QStringLiteral("ltLpAdd2002\tZałącznik do listu\tlinked")}},
        {Fixture("country_1wagon_uti2.xml"),
         {QStringLiteral("ltLp\tList\tmaster"), QStringLiteral("ltLpAddUTI\tZałącznik do listu\tlinked")}},
        {Write("cim1.xml", cimOneWagon), {QStringLiteral("ltCIM2006\tList przewozowy CIM 2006\t-")}},
        {Fixture("cim_2wagons.xml"),
         {QStringLiteral("ltCIM2006\tList\tmaster"), QStringLiteral("ltCIM2006Add\tWykaz wagonów\tlinked")}},
        {Fixture("smgs_1wagon.xml"), {QStringLiteral("ltSMGS2015\tList przewozowy SMGS 2015\t-")}},
        {Fixture("smgs_2wagons.xml"),
         {QStringLiteral("ltSMGS2015\tList\tmaster"), QStringLiteral("ltSMGS2015Add\tWykaz wagonów\tlinked")}},
        {Fixture("arrival/country_annex.xml"),
         {QStringLiteral("ltLp\tList\tmaster"), QStringLiteral("ltLpAdd2002\tZałącznik do listu\tlinked")}},
        {Fixture("arrival/cim_annex.xml"),
         {QStringLiteral("ltCIM2006\tList\tmaster"), QStringLiteral("ltCIM2006Add\tWykaz wagonów\tlinked")}},
        {Write("arrival.xml", arrivalNoList), {QStringLiteral("ltCIM2006\tList przewozowy CIM 2006\t-")}},
        {Fixture("arrival/smgs_annex.xml"),
         {QStringLiteral("ltSMGS2015\tList\tmaster"), QStringLiteral("ltSMGS2015Add\tWykaz wagonów\tlinked")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Documents(c.file), c.documents) << c.file.toStdString();
}

TEST_F(CarrierLoaders, ABrokenCarrierNoteFailsWithTheReadersMessage)
{
    QString broken = ReadText(Fixture("cim_2wagons.xml"));
    // Half the text leaves elements unclosed, so it is no longer well-formed XML.
    broken.truncate(broken.size() / 2);
    const TToolResult r = RunTool(QStringLiteral(QDLOAD_PATH), {Write("broken.xml", broken)});
    EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QLatin1String("broken.xml"))) << r.output.toStdString();
}

} // namespace
