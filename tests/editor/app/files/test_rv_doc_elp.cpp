// Carrier e-consignment notes and arrival documents opened by the editor:
// which workbooks a file gives (through rvopen, the editor's own recognition
// and loading), that none of them can be saved back, and how a format and a
// converter behave on their own (the kind test, the stream put back, an error
// half-way).

#include "ToolRun.h"
#include "editor/app/files/uRvDocELP.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name may carry a subfolder, as in "arrival/cim_annex.xml". CARV_FIXTURES_DIR has to be a
// string literal, because it is joined to the next literal at compile time.
QString Fixture(const char* AName) { return QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/") + QLatin1String(AName); }

// A file that does not open is recorded as a failure but does not stop the test; the caller then
// goes on with an empty string.
QString ReadText(const QString& AFile)
{
    QFile f(AFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AFile.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The listing comes from a separate program, so the tests see just its exit code and its printed
// text, and a file passed to it must already be complete on disk.
TToolResult RvOpen(const QString& AFile) { return RunTool(QStringLiteral(RVOPEN_PATH), {QStringLiteral("--dump"), AFile}); }

// The entry lines of the listing (the field lines left out).
QStringList Entries(const QString& AFile)
{
    const TToolResult r = RvOpen(AFile);
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a bad exit
    // code the output is still split, and the caller's comparison shows what was printed.
    EXPECT_EQ(r.exitCode, 0) << AFile.toStdString() << "\n" << r.output.toStdString();
    QStringList entries;
    // The empty piece after the last line break is skipped; it does not start with two spaces, so
    // it would otherwise count as an entry.
    for (const QString& line : r.output.split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("  ")))
            entries << line;
    return entries;
}

// The line expected for a converted workbook: Converted("LP") gives "LP", a tab, "not saveable", a
// tab and "1 document".
QString Converted(const char* AId) { return QLatin1String(AId) + QStringLiteral("\tnot saveable\t1 document"); }

// The match starts at the closing tag of the first wagon and ends with that of the second, so the
// replacement must put one "</wagon>" back or the XML would be left unbalanced. The dot has to
// cross line breaks because a wagon spans several lines.
const QRegularExpression kSecondWagon(QStringLiteral("</wagon>\\s*<wagon>.*?</wagon>"),
                                      QRegularExpression::DotMatchesEverythingOption);

// Each test gets its own temporary folder, removed with the fixture object, so the altered notes
// of one test cannot reach another.
class RvOpenCarrierFiles : public ::testing::Test {
protected:
    // The file is flushed and closed when f goes out of scope at the return, so the path handed
    // back names finished content that rvopen can read. Writing the same name twice replaces the
    // first text.
    QString Write(const char* AName, const QString& AText)
    {
        QFile f(FDir.filePath(QString::fromLatin1(AName)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText.toUtf8());
        return f.fileName();
    }
    QTemporaryDir FDir;
};

TEST_F(RvOpenCarrierFiles, TheCimNoteGivesItsLetterAndWagonListNeitherSaveable)
{
    const TToolResult r = RvOpen(Fixture("cim_2wagons.xml"));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    const QStringList lines = r.output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The letter has to be the first line of the listing; the wagon list is then looked for
    // anywhere after it.
    EXPECT_EQ(lines.first(), Converted("CIM2006"));
    // The two leading spaces are part of the match: this is a field line, of the sort Entries
    // leaves out.
    EXPECT_TRUE(lines.contains(QStringLiteral("  1 (3601, 1) CUV________ \"X\""))) << r.output.toStdString();
    EXPECT_TRUE(lines.contains(Converted("WCIM_2006"))) << r.output.toStdString();
    // the letter is filled from the note and the data folder's dictionaries
    EXPECT_TRUE(r.output.contains(QStringLiteral("Huta Stali „Śląsk” Sp. z o.o."))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("Frankfurt (Oder) Oderbrücke"))) << r.output.toStdString();
}

// Variants are made by editing the text of a good note, one property at a time where possible, and
// the whole entry list is compared, so a surplus workbook or a changed order fails as well as a
// missing one.
TEST_F(RvOpenCarrierFiles, EachKindGivesTheWorkbooksItNeeds)
{
    const QString country = ReadText(Fixture("country_2wagons.xml"));
    QString oneWagon = country;
    // With one wagon left and its type turned to UTI, no enclosure is expected. The same type
    // change with both wagons kept, in utiWagons, calls for LP_ZalUTI.
    oneWagon.replace(kSecondWagon, QStringLiteral("</wagon>"));
    oneWagon.replace(QStringLiteral("<type>WAG</type>"), QStringLiteral("<type>UTI</type>"));
    QString utiWagons = country;
    utiWagons.replace(QStringLiteral("<type>WAG</type>"), QStringLiteral("<type>UTI</type>"));
    QString lowerUti = country;
    // The wagon type is matched with its letter case: "uti" is expected to give LP_ZAL2002, the
    // same enclosure as WAG. The document kind is not, as "Country" and "cim/cuv" below give the
    // same workbooks as the untouched notes.
    lowerUti.replace(QStringLiteral("<type>WAG</type>"), QStringLiteral("<type>uti</type>"));
    QString capitalKind = country;
    capitalKind.replace(QStringLiteral("<kind>country</kind>"), QStringLiteral("<kind>Country</kind>"));
    QString noWagons = country;
    noWagons.replace(QRegularExpression(QStringLiteral("<wagons>.*</wagons>"), QRegularExpression::DotMatchesEverythingOption),
                     QString());
    QString lowerCim = ReadText(Fixture("cim_2wagons.xml"));
    lowerCim.replace(QStringLiteral("<kind>CIM/CUV</kind>"), QStringLiteral("<kind>cim/cuv</kind>"));
    QString cimOneWagon = ReadText(Fixture("cim_2wagons.xml"));
    cimOneWagon.replace(kSecondWagon, QStringLiteral("</wagon>"));
    // the CIM arrival document without its wagon-list rubric
    QString arrivalNoAnnex = ReadText(Fixture("arrival/cim_annex.xml"));
    // The lookahead stops the match from crossing a "</letter>" before it reaches rubric 201.
    // Without it the match would begin at the first letter of the document and remove every letter
    // up to the wagon list.
    arrivalNoAnnex.replace(
        QRegularExpression(QStringLiteral("<letter>((?!</letter>).)*<numberOfRubric>201</numberOfRubric>.*?</letter>"),
                           QRegularExpression::DotMatchesEverythingOption),
        QString());
    // A replacement that finds nothing leaves the text as it was and reports no error. These two
    // checks stop the test if the patterns no longer fit the fixtures, as the cases would then run
    // on unaltered notes.
    ASSERT_NE(noWagons, country);
    ASSERT_NE(arrivalNoAnnex, ReadText(Fixture("arrival/cim_annex.xml")));

    // The Write calls run while this table is being built, so all the files exist before the loop
    // starts rvopen on the first of them.
    const struct {
        QString file;
        QStringList entries;
    } cases[] = {
        {Fixture("country_2wagons.xml"), {Converted("LP"), Converted("LP_ZAL2002")}},
        {Write("capital.xml", capitalKind), {Converted("LP"), Converted("LP_ZAL2002")}},
        {Write("uti.xml", utiWagons), {Converted("LP"), Converted("LP_ZalUTI")}},
        {Write("lower-uti.xml", lowerUti), {Converted("LP"), Converted("LP_ZAL2002")}},
        // one wagon of type UTI with one unit: the letter holds it all
        {Write("one-uti.xml", oneWagon), {Converted("LP")}},
        // one wagon with two units: the letter points to the unit enclosure
        {Fixture("country_1wagon_uti2.xml"), {Converted("LP"), Converted("LP_ZalUTI")}},
        {Write("no-wagons.xml", noWagons), {Converted("LP")}},
        {Write("lower-cim.xml", lowerCim), {Converted("CIM2006"), Converted("WCIM_2006")}},
        {Write("cim1.xml", cimOneWagon), {Converted("CIM2006")}},
        {Fixture("smgs_1wagon.xml"), {Converted("SMGS2015")}},
        {Fixture("smgs_2wagons.xml"), {Converted("SMGS2015"), Converted("SMGS2015_Zal")}},
        {Fixture("arrival/country_annex.xml"), {Converted("LP"), Converted("LP_ZAL2002")}},
        {Fixture("arrival/cim_annex.xml"), {Converted("CIM2006"), Converted("WCIM_2006")}},
        {Write("arrival.xml", arrivalNoAnnex), {Converted("CIM2006")}},
        {Fixture("arrival/smgs_annex.xml"), {Converted("SMGS2015"), Converted("SMGS2015_Zal")}},
        // a workbook is the workbook format's, and can be saved back
        {QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), {QStringLiteral("LP\tsaveable\t3 documents")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entries(c.file), c.entries) << c.file.toStdString();
}

TEST_F(RvOpenCarrierFiles, ABrokenNoteOrAnUnknownFileFailsWithItsName)
{
    QString broken = ReadText(Fixture("cim_2wagons.xml"));
    // Cutting the text in half loses the closing tags, so it is no longer well-formed XML. The
    // other file is not XML from its first character. Both must end with exit code 1 and the same
    // message with the full path.
    broken.truncate(broken.size() / 2);
    for (const QString& file : {Write("broken.xml", broken), Write("text.xml", QStringLiteral("just text"))}) {
        const TToolResult r = RvOpen(file);
        EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("Nieobsługiwany typ plików: ") + file)) << r.output.toStdString();
    }
}

// ---------------------------------------------------------------- the parts on their own

// Answers a fixed kind after reading the whole stream.
class TKindDouble : public TInterfacedObject, public virtual IHbDocTypeRecognizer {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TKindDouble(QString AKind) : FKind(std::move(AKind)) {}
    bool Recognize(TStream& AStream, QString& ADocId) override
    {
        // Moves the stream to its end on purpose. From position 3 of ten bytes it reads seven and
        // stops at 10, so a format that does not put the stream back is caught by the position
        // checks.
        AStream.ReadBytes(AStream.Size() - AStream.Position());
        ADocId = FKind;
        // An empty kind plays a document that was not recognized.
        return !FKind.isEmpty();
    }

private:
    QString FKind;
};

// Converts into one record "K" and remembers where the stream stood.
class TConverterDouble : public TInterfacedObject,
                         public virtual IDocumentStreamToShtConverter,
                         public virtual IDocumentStreamToShtConverterFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Convert(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override
    {
        Positions.push_back(AStream.Position());
        // The record has no stream and no data; the tests just count it.
        ADocuments.push_back(std::make_unique<TDocumentRecognizeInfo>(QStringLiteral("K"), nullptr, false, nullptr, false));
    }
    // The object is its own factory, so the converter a format obtains is the one the test holds,
    // and its Positions can be read afterwards. Wrapping "this" in a new IPtr relies on the
    // reference count living in the object itself.
    IPtr<IDocumentStreamToShtConverter> Produce() override { return IPtr<IDocumentStreamToShtConverter>(this); }
    // One entry for each Convert call; empty means that the format never got as far as converting.
    std::vector<int64_t> Positions;
};

// Gives each format class a maker of the same signature, so that they can stand in one table as
// plain function pointers.
template <class TFormat>
IPtr<TDocumentRecognizeFormatELPBase> Format(const QString& AKind, const IPtr<TConverterDouble>& AConverter)
{
    IPtr<TDocumentRecognizeFormatELPBase> f(new TFormat(IPtr<IHbDocTypeRecognizer>(new TKindDouble(AKind))));
    f->SetConverterFactory(IPtr<IDocumentStreamToShtConverterFactory>(AConverter));
    return f;
}

TEST(RvDocELPFormats, EachFormatTakesItsKindsInAnyLetterCaseAndConvertsFromWhereTheStreamStood)
{
    using TMake = IPtr<TDocumentRecognizeFormatELPBase> (*)(const QString&, const IPtr<TConverterDouble>&);
    // The whole kind has to match, apart from letter case: "countryx" and "SMGS2015" are refused.
    // The CIM note format also takes "CIM/CUV", which the CIM arrival format refuses.
    const struct {
        const char* name;
        TMake make;
        QStringList taken, refused;
    } formats[] = {
        {"country", &Format<TDocumentRecognizeFormatELPCountry>, {"country", "Country", "COUNTRY"}, {"CIM", "", "countryx"}},
        {"CIM", &Format<TDocumentRecognizeFormatELPCIM>, {"CIM", "cim/cuv", "CIM/CUV"}, {"CUV", "country", "SMGS"}},
        {"SMGS", &Format<TDocumentRecognizeFormatELPSMGS>, {"SMGS", "smgs"}, {"CIM", "SMGS2015"}},
        {"arrival COUNTRY", &Format<TDocumentRecognizeFormatELPArrivalCountry>, {"COUNTRY", "country"}, {"CIM"}},
        {"arrival CIM", &Format<TDocumentRecognizeFormatELPArrivalCIM>, {"CIM", "cim"}, {"CIM/CUV", "SMGS"}},
        {"arrival SMGS", &Format<TDocumentRecognizeFormatELPArrivalSMGS>, {"SMGS"}, {"COUNTRY"}},
    };
    for (const auto& f : formats) {
        for (const QString& kind : f.taken) {
            IPtr<TConverterDouble> converter(new TConverterDouble);
            TMemoryStream s(QByteArray("0123456789"));
            // A start other than 0 tells a stream put back where it stood from one merely rewound
            // to its beginning.
            s.SetPosition(3);
            TDocumentRecognizeInfos documents;
            EXPECT_TRUE(f.make(kind, converter)->Recognize(s, documents)) << f.name << " " << kind.toStdString();
            EXPECT_EQ(converter->Positions, std::vector<int64_t>{3}) << f.name << " " << kind.toStdString();
            EXPECT_EQ(documents.size(), 1u);
        }
        for (const QString& kind : f.refused) {
            IPtr<TConverterDouble> converter(new TConverterDouble);
            TMemoryStream s(QByteArray("0123456789"));
            s.SetPosition(3);
            TDocumentRecognizeInfos documents;
            EXPECT_FALSE(f.make(kind, converter)->Recognize(s, documents)) << f.name << " " << kind.toStdString();
            // A refusal has to restore the position too, so that the stream can be offered to
            // another format.
            EXPECT_EQ(s.Position(), 3) << f.name;
            EXPECT_TRUE(converter->Positions.empty());
            EXPECT_TRUE(documents.empty());
        }
    }
}

// Writes a small workbook, or fails.
class TLetterDouble : public TInterfacedObject, public virtual IELPConverterCountry {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TLetterDouble(bool AFail) : FFail(AFail) {}
    void Execute(const TELPCountryShipment&, TStream& AStream) override
    {
        // The bytes are written before the failure, so the failing converter leaves a half-made
        // workbook behind, and the test can show that it does not become a record.
        AStream.WriteBytes("<Skoroszyt Id=\"LP\"/>");
        if (FFail)
            throw Exception(QStringLiteral("no enclosure"));
    }
    QList<TELPConverterWarning> GetWarnings() override { return {}; }

private:
    bool FFail;
};

TEST(RvDocELPFormats, AnErrorHalfWayKeepsTheRecordsBeforeItAndNoneCanBeSavedBack)
{
    // The counted pointer keeps the converter alive for the test; the reference below is just a
    // shorter way to reach its members.
    IPtr<TDocumentELPCountryStreamToShtConverter> k(new TDocumentELPCountryStreamToShtConverter);
    TDocumentELPCountryStreamToShtConverter& converter = *k;
    converter.DataBindingReader = IPtr<IELPCountryDataBindingReader>(new TELPCountryDataBindingReader);
    converter.ConverterLetter = IPtr<IELPConverterCountry>(new TLetterDouble(false));
    // The note's two WAG wagons call for a letter and then a wagon enclosure, so the error comes
    // after the letter is finished.
    converter.ConverterEnclosureWagon = IPtr<IELPConverterCountry>(new TLetterDouble(true));
    QFile f(Fixture("country_2wagons.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TMemoryStream s(f.readAll());
    TDocumentRecognizeInfos documents;
    EXPECT_THROW(converter.Convert(s, documents), Exception);
    // One record, not two: the letter was added before the enclosure was begun, and the
    // enclosure's partial output was dropped. The list is filled through a reference, which is why
    // the letter survives the exception.
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0]->DokumentId(), QStringLiteral("LP"));
    EXPECT_FALSE(documents[0]->Saveable());
    EXPECT_TRUE(documents[0]->StreamOwn());
    ASSERT_TRUE(documents[0]->Stream());
    // The converter wrote to this stream, so it must have been rewound; otherwise the read below
    // would start at the end and give nothing.
    EXPECT_EQ(documents[0]->Stream()->Position(), 0);
    EXPECT_EQ(documents[0]->Stream()->ReadBytes(documents[0]->Stream()->Size()), QByteArray("<Skoroszyt Id=\"LP\"/>"));
}

} // namespace
