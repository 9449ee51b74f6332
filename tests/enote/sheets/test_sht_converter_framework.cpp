// The sheet converter framework: one run of a converter, the
// supplementary-sheet collector, the code look-up over a data set.

#include "documents/workbook/uXmlDocBindingUtils.h"
#include "enote/sheets/uDataSetDictionaryObject.h"
#include "enote/sheets/uDocToShtConverter.h"
#include "enote/sheets/uRvSupplementarySheetData.h"
#include "enote/sheets/uXmlDocBindingLP_ZalUTI.h"
#include "XmlCheck.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs a small test converter over the unit enclosure's sheets and checks what the framework
// guarantees around each run, then tests the supplementary-sheet collector and the data-set
// look-up on their own. A run starts clean, calls the converter's ReadData to fill a sheet,
// warnings and overflow, and writes the workbook to the caller's stream. The section utilities are
// shared between converters, so the suffix of one family must not leak into another's run. The
// collector gathers overflow by box and annex and lays it out as text only when asked.
const QString CrLf = QStringLiteral("\r\n");

// ---------------------------------------------------------------- a converter over the UTI enclosure

struct TTestSource {
    // The last three fields have defaults, so a test names only what it needs; the wagon number
    // alone makes an ordinary run.
    QString Wagon;
    QString Warning = {};
    QString Overflow = {};
    bool Fail = false;
};

// The family base is itself a template parameter, so the same reading code can run under the
// domestic and the CIM base, and any difference in suffix comes from the base.
template <template <class, class> class TFamilyBase>
class TFamilyConverter : public TFamilyBase<IShtBindingDocumentSheetLPUTIEnclosure, TTestSource> {
public:
    using TFamilyBase<IShtBindingDocumentSheetLPUTIEnclosure, TTestSource>::TDocToShtConverterFamilyBase;
    using TFamilyBase<IShtBindingDocumentSheetLPUTIEnclosure, TTestSource>::FShtSectionUtils;
    using TFamilyBase<IShtBindingDocumentSheetLPUTIEnclosure, TTestSource>::FSupplementarySheet;

    // The three values noted during a run, since by the time Execute returns the state they
    // describe may have changed.
    QString SuffixSeen;
    QString SuffixSeenSuspended;
    QString CollectedBefore;

protected:
    void ReadData(const TTestSource& ASource, const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet) override
    {
        // Read inside the run: the base must have set its family's suffix before ReadData is
        // called.
        SuffixSeen = FShtSectionUtils->GetRestOfTextSuffix();
        {
            // Suspends the suffix as long as the guard lives. The inner block ends it early, so
            // the rest of the reading has the suffix back.
            TShtRestOfTextOff off(FShtSectionUtils);
            SuffixSeenSuspended = FShtSectionUtils->GetRestOfTextSuffix();
        }
        // Taken before this run adds anything, so text found here could only be left over from an
        // earlier run.
        CollectedBefore = FSupplementarySheet->Text();
        ASheet->GetWagonNr()->SetItems(1, ASource.Wagon);
        if (!ASource.Warning.isEmpty())
            this->AddWarning(0, ASource.Warning);
        // Called even without overflow; the collector keeps no blank text, so that adds no entry.
        FSupplementarySheet->Add(9, ASource.Overflow, QString());
        // Thrown last, when the sheet, warning and overflow are already filled, so the failure
        // meets a half-finished run.
        if (ASource.Fail)
            throw std::runtime_error("read failed");
    }
};

using TTestConverter = TFamilyConverter<TDocToShtConverterCountryBase>;

// The members are initialised in the order they are declared, so conv, which takes the other
// three, has to stay last. The tests hold the same objects as the converter and can look into them
// after a run.
struct Fixture {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPCountryRubricTemplate, kSupplementarySheetLineLen)};
    IPtr<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure>> folder{
        new TShtBindingDocumentFolderLP_ZalUTI()};
    IPtr<TTestConverter> conv{new TTestConverter(folder, utils, collector)};
};

} // namespace

TEST(ShtConverterRun, EachRunHoldsOneSheetItsOwnWarningsAndItsOwnOverflow)
{
    Fixture f;
    TMemoryStream m;
    // The first run leaves one sheet, one warning and one overflow text, each of which the second
    // run has to get rid of.
    f.conv->Execute({QStringLiteral("W1"), QStringLiteral("first"), QStringLiteral("rest one")}, m);
    ASSERT_EQ(f.folder->GetCount(), 1);
    EXPECT_EQ(f.conv->GetWarnings(), (QList<TELPConverterWarning>{{0, QStringLiteral("first")}}));

    // The same converter and stream again, with a new warning but no overflow. Were anything
    // carried over, there would be two sheets, two warnings or a collector that isn't empty.
    f.conv->Execute({QStringLiteral("W2"), QStringLiteral("second"), QString()}, m);
    ASSERT_EQ(f.folder->GetCount(), 1);
    EXPECT_EQ(f.folder->GetSheet()->GetWagonNr()->GetItems(1), QStringLiteral("W2"));
    EXPECT_EQ(f.conv->GetWarnings(), (QList<TELPConverterWarning>{{0, QStringLiteral("second")}}));
    // the first note's overflow is gone before the second note is read
    EXPECT_EQ(f.conv->CollectedBefore, QString());
    EXPECT_EQ(f.collector->Text(), QString());
}

TEST(ShtConverterRun, StreamStandsWhereItStoodAndHoldsTheWorkbookFromThere)
{
    Fixture f;
    TMemoryStream m;
    // Five bytes already stand in the stream, so the run starts at position 5. It must write from
    // there and go back there, so that the caller can read the workbook without seeking.
    m.Write("head:", 5);
    f.conv->Execute({QStringLiteral("W1")}, m);
    EXPECT_EQ(m.Position(), 5);
    const QByteArray xml = m.Data().mid(5);
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(/Skoroszyt/@Id)")), QStringLiteral("LP_ZalUTI"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(/Skoroszyt/Dokumenty/Dokument/@NUM_WAGON01)")),
              QStringLiteral("W1"));
}

TEST(ShtConverterRun, FailureOfTheReaderReachesTheCallerWithTheStreamRestored)
{
    Fixture f;
    TMemoryStream m;
    m.Write("abc", 3);
    // The position is neither start nor end, so a run that merely rewound the stream or left it at
    // its end would be noticed.
    m.SetPosition(1);
    TTestSource s{QStringLiteral("W1")};
    s.Fail = true;
    EXPECT_THROW(f.conv->Execute(s, m), std::runtime_error);
    EXPECT_EQ(m.Position(), 1);
    // The bytes are untouched as well: a failed reading leaves no part of a workbook behind.
    EXPECT_EQ(m.Data(), QByteArray("abc"));
}

TEST(ShtConverterRun, EveryRunSetsItsFamilysSuffixOnTheSharedUtilities)
{
    Fixture f;
    TMemoryStream m;
    // another family's converter ran in between and left its own suffix
    f.utils->SetRestOfTextSuffix(QStringLiteral("siehe Ergänzungsblatt"));
    f.conv->Execute({QStringLiteral("W1")}, m);
    EXPECT_EQ(f.conv->SuffixSeen, QStringLiteral("patrz: arkusz uzupełniający"));
    // Only the guarded block saw an empty suffix; the utilities still hold the family's suffix
    // after the run.
    EXPECT_EQ(f.conv->SuffixSeenSuspended, QString());
    EXPECT_EQ(f.utils->GetRestOfTextSuffix(), QStringLiteral("patrz: arkusz uzupełniający"));

    // a CIM converter over the same utilities, then the domestic one again
    IPtr<TFamilyConverter<TDocToShtConverterCIMBase>> cim(new TFamilyConverter<TDocToShtConverterCIMBase>(
        IPtr<IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure>>(new TShtBindingDocumentFolderLP_ZalUTI()),
        f.utils, IPtr<IRvSupplementarySheetData>(new TRvSupplementarySheetData(kELPForeignRubricTemplate, 120))));
    // This converter has its own folder and collector but the same utilities, so its run replaces
    // the suffix the domestic one had set.
    cim->Execute({QStringLiteral("W2")}, m);
    EXPECT_EQ(cim->SuffixSeen, QStringLiteral("siehe Ergänzungsblatt"));
    // The domestic converter must set its suffix on every run. Doing so only when it is made would
    // leave it with the German text here.
    f.conv->Execute({QStringLiteral("W3")}, m);
    EXPECT_EQ(f.conv->SuffixSeen, QStringLiteral("patrz: arkusz uzupełniający"));
}

// ---------------------------------------------------------------- collector

TEST(ShtSupplementarySheet, EntriesByBoxAndAnnex)
{
    using Add = std::pair<int, const char*>;  // box, text; annex "a" when the box is negative
    // Each box gives a heading line and then its texts, every line ended by CRLF, with an empty
    // line between boxes. Boxes are ordered as numbers, so 3 comes before 27 whatever the order of
    // adding, and a box without an annex comes before the same box with one.
    struct Case {
        const char* name;
        std::vector<Add> adds;
        QString text;
    } cases[] = {
        {"nothing", {}, QString()},
        {"blanks only are not kept", {{10, "   "}}, QString()},
        {"one entry", {{10, "abc"}}, QStringLiteral("Rubryka nr 10: \r\nabc\r\n")},
        {"two texts of a box on two lines", {{10, "abc"}, {10, "def"}},
         QStringLiteral("Rubryka nr 10: \r\nabc\r\ndef\r\n")},
        {"boxes in number order", {{27, "x"}, {3, "y"}},
         QStringLiteral("Rubryka nr 3: \r\ny\r\n\r\nRubryka nr 27: \r\nx\r\n")},
        {"the box before its annex", {{-10, "x"}, {10, "y"}},
         QStringLiteral("Rubryka nr 10: \r\ny\r\n\r\nRubryka nr 10a: \r\nx\r\n")},
    };
    for (const Case& c : cases) {
        // A new collector for each case, so no entries pass from one to the next.
        TRvSupplementarySheetData d(kELPCountryRubricTemplate, kSupplementarySheetLineLen);
        for (const Add& a : c.adds)
            d.Add(std::abs(a.first), QString::fromUtf8(a.second),
                  a.first < 0 ? QStringLiteral("a") : QString());
        EXPECT_EQ(d.Text(), c.text) << c.name;
    }
}

TEST(ShtSupplementarySheet, LinesOfAListAndTheLayoutWidth)
{
    TRvSupplementarySheetData d(kELPCountryRubricTemplate, kSupplementarySheetLineLen);
    TStringList lines;
    lines.Add(QStringLiteral("first"));
    lines.Add(QStringLiteral("second"));
    lines.Add(QString());
    lines.Add(QStringLiteral("  "));
    // A list is added as one text: its lines are joined by blanks and the empty ones leave nothing
    // behind. The separate Add calls above gave a line each.
    d.Add(21, lines, QString());
    EXPECT_EQ(d.Text(), QStringLiteral("Rubryka nr 21: \r\nfirst second\r\n"));
    TStringList empty;
    empty.Add(QString());
    // A list with nothing but empty lines makes no heading for box 22 either.
    d.Add(22, empty, QString());
    EXPECT_EQ(d.Text(), QStringLiteral("Rubryka nr 21: \r\nfirst second\r\n"));

    d.Clear();
    const QString word = QStringLiteral("słowo ");
    // 30 words of five letters and a blank. A line of 120 characters takes 20 of them, 119
    // characters without the last blank, and the other 10 go to the next line.
    d.Add(9, word.repeated(30), QString());  // 180 characters
    const QStringList out = d.Text().split(CrLf);
    // At least four pieces: the heading, two lines of text and the empty piece after the closing
    // CRLF.
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out[0], QStringLiteral("Rubryka nr 9: "));
    EXPECT_LE(out[1].size(), 120);
    EXPECT_GT(out[1].size(), 100);
    // Putting the two lines together again gives all 30 words, so wrapping neither loses nor cuts
    // one.
    EXPECT_EQ((out[1] + u' ' + out[2]).split(u' ', Qt::SkipEmptyParts).size(), 30);
}

TEST(ShtSupplementarySheet, ForeignTemplateNamesItsArgumentsByIndex)
{
    // The foreign template writes the box number twice, once for each language, from a single
    // argument.
    TRvSupplementarySheetData d(kELPForeignRubricTemplate, kSupplementarySheetLineLen);
    d.Add(7, QStringLiteral("abc"), QString());
    EXPECT_EQ(d.Text(), QStringLiteral("Rubryka nr 7/Feld nr 7: \r\nabc\r\n"));
}

// ---------------------------------------------------------------- data-set look-up

namespace {
// Counts how often it is asked for a data set, which is how the test sees that the look-up creates
// it late and only once.
class TTableFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
public:
    int Created = 0;
    TDataSet* CreateDataSet(TComponent* owner) override
    {
        ++Created;
        // The table is made with the owner passed in, and the factory keeps no pointer to it.
        auto* t = new TMemTable(owner);
        t->FieldDefs().Add(QStringLiteral("kod"), ftString, 10);
        t->FieldDefs().Add(QStringLiteral("nazwa"), ftString, 40);
        t->CreateDataSet();
        // The keys are out of order and A occurs twice, so a search has to find both A rows and
        // pass over the B row in front.
        t->AppendRecord({Variant(QStringLiteral("B")), Variant(QStringLiteral("drugi"))});
        t->AppendRecord({Variant(QStringLiteral("A")), Variant(QStringLiteral("pierwszy"))});
        t->AppendRecord({Variant(QStringLiteral("A")), Variant(QStringLiteral("trzeci"))});
        return t;
    }
};
} // namespace

TEST(ShtDataSetDictionary, FindKeyRestrictsToTheKeyAndCreatesTheDataSetOnce)
{
    // The plain pointer is for reading Created; the counted one on the next line keeps the factory
    // alive.
    auto* factory = new TTableFactory();
    IPtr<IHbDataSetFactory> ref(factory);
    TDataSetDictionaryObject d(ref, QStringLiteral("kod"));
    // Making the dictionary object doesn't yet create the data set.
    EXPECT_EQ(factory->Created, 0);
    ASSERT_TRUE(d.FindKey({Variant(QStringLiteral("A"))}));
    // A hit narrows the data set to the rows with that key, two of the three, and stands on the
    // first of them in table order.
    EXPECT_EQ(d.DataSet()->RecordCount(), 2);
    EXPECT_EQ(d.DataSet()->FieldByName(QStringLiteral("nazwa"))->AsString(), QStringLiteral("pierwszy"));
    EXPECT_FALSE(d.FindKey({Variant(QStringLiteral("C"))}));
    // Found right after searches for A and C, so each search replaces the earlier restriction
    // instead of narrowing it further.
    EXPECT_TRUE(d.FindKey({Variant(QStringLiteral("B"))}));
    EXPECT_EQ(factory->Created, 1);
}
