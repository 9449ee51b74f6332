// The SMGS documents: the 2015 options over their appearance blocks, the
// tool fields of new documents, the recognition items and the SMGS DBF
// reader (the languages field, the widened fields of version 9, the
// 40-character lines of versions 56 to 66).

#include "RvAppDoubles.h"
#include "RvModelTestEnv.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/editor/model/") + QLatin1String(name);
}

// The caller owns the layout. NewDocument keeps it in the fixture, while tests that build a
// documents list release it to that list.
std::unique_ptr<TBufElemList> Layout(const QString& AKind)
{
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(QStringLiteral(CARV_STRUCT_DIR "/") + AKind + QStringLiteral(".wsp"));
    return layout;
}

// Only the right side is trimmed, so padding behind a value doesn't matter in a comparison, but a
// leading blank or a value cut short still fails.
QString Text(const TRvDokDane& d, int group, int number)
{
    return RvTrimRight(d.GetStr(group, number));
}

// The views returned by Note() and Annex() write through to the shared parameters, so even a
// setting made on a temporary is seen by the services and by new documents. Parametry is one
// static object for the whole run and a value can outlive its test, so a test should write the
// settings its expectations depend on.
class Smgs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Druk = RegisterDouble<IRvParametryDruku>(new TTestParametryDruku);
        TRvDocSMGS2015FactoriesPreparator::PrepareTypes(&Parametry);
    }
    TWidokSMGS_2015 Note() { return Parametry.Widok<TWidokSMGS_2015>(bdWidokSMGS2015); }
    TWidokSMGS2015Annex Annex() { return Parametry.Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex); }
    // A new document of the class over the kind's shipped layout.
    template <class D>
    std::unique_ptr<D> NewDocument(const QString& AKind)
    {
        // The document gets a bare pointer to the layout, so the fixture has to hold the layout
        // for as long as the document lives. Growth of the vector moves only the owning pointers
        // and leaves the layouts where they are.
        Layouts.push_back(Layout(AKind));
        auto d = std::make_unique<D>();
        d->SetStructInfo(Layouts.back().get());
        d->SetFieldSize(Layouts.back()->DataBufferSize());
        return d;
    }
    // The services registered here keep a pointer to the parameters for
    // the rest of the run, as the program's do.
    static TParametryProgramu& Params()
    {
        static TParametryProgramu p;
        return p;
    }
    TParametryProgramu& Parametry = Params();
    TTestParametryDruku* Druk = nullptr;
    std::vector<std::unique_ptr<TBufElemList>> Layouts;
};

}  // namespace

TEST_F(Smgs, OptionsReadThe2015Blocks)
{
    TWidokSMGS_2015 n = Note();
    n.SetU16(TWidokSMGS_2015::Inne, 0);
    // Two different bytes show which part of the word is the form number: the low byte gives the 5
    // expected below, while the whole word would give 773.
    n.SetU16(TWidokSMGS_2015::Opcje1, 0x0305);
    IPtr<IRvDocSMGS2015Options> o = ServiceLocator::GetService<IRvDocSMGS2015Options>();
    IPtr<IRvDocSMGS2015AnnexOptions> a = ServiceLocator::GetService<IRvDocSMGS2015AnnexOptions>();
    EXPECT_FALSE(o->GetFormatujNrWagonow());
    EXPECT_FALSE(o->GetObliczajSumyTowarow());
    // the record's defaults keep old SMGS files as they are (the shipped
    // rv.dsk of a new profile switches it on)
    EXPECT_FALSE(o->GetOdczytujZSMGS());
    EXPECT_EQ(o->GetFormularz(), 5);
    EXPECT_EQ(o->GetPrzewoznikDomyslny(), QString());
    EXPECT_FALSE(a->GetFormatujNrWagonow());
    EXPECT_FALSE(a->GetSumaBrutto2LiniaTowaru());
    // The services fetched above are not fetched again, so the expectations below also prove that
    // the getters read the blocks at each call and keep no copy from the start.
    n.SetU16(TWidokSMGS_2015::Inne, 0b111);
    // The value 2 checks that a nonzero word other than 1 also switches the reading of SMGS files
    // on.
    n.SetU16(TWidokSMGS_2015::Konwertuj, 2);
    n.SetPrzewoznikText(QStringLiteral("PKP Cargo S.A."));
    Annex().SetU16(TWidokSMGS2015Annex::Inne, 1);
    EXPECT_TRUE(o->GetFormatujNrWagonow());
    EXPECT_TRUE(o->GetObliczajSumyTowarow());
    EXPECT_TRUE(o->GetOdczytujZSMGS());
    EXPECT_TRUE(dynamic_cast<TRvDocSMGS2015Options*>(o.get())->GetSumowanie2LiniiTowaru());
    EXPECT_EQ(o->GetPrzewoznikDomyslny(), QStringLiteral("PKP Cargo S.A."));
    EXPECT_TRUE(a->GetFormatujNrWagonow());  // the note's setting
    EXPECT_TRUE(a->GetSumaBrutto2LiniaTowaru());
}

TEST_F(Smgs, NewDocumentsGetTheirToolFields)
{
    TWidokSMGS_2015 n = Note();
    n.SetU16(TWidokSMGS_2015::Inne, 0b011);
    n.SetU32At(TWidokSMGS_2015::PrzewoznikLength.Off, 0);
    n.SetU16At(TWidokSMGS_2015::Przewoznik.Off, u'X');  // beyond the length: not used
    // The settings must be in the blocks before this call, because the checks read the tool fields
    // straight after the document is set up.
    auto d = NewDocument<TDocumentDataSMGS2015>(QStringLiteral("SMGS2015"));
    EXPECT_EQ(Text(*d, 1372, 1), QStringLiteral("1"));
    EXPECT_EQ(Text(*d, 1373, 1), QStringLiteral("1"));
    EXPECT_EQ(Text(*d, 1351, 1), QStringLiteral("7"));
    // This field is 1 here under 0b011 and in the repository test under 0b010, but 0 when the word
    // is 0, so it doesn't depend on the lowest bit.
    EXPECT_EQ(Text(*d, 1391, 1), QStringLiteral("1"));
    EXPECT_TRUE(d->IsEmpty(1390, 1));
    n.SetU16(TWidokSMGS_2015::Inne, 0);
    n.SetPrzewoznikText(QStringLiteral("Koleje Białoruskie"));
    auto d2 = NewDocument<TDocumentDataSMGS2015>(QStringLiteral("SMGS2015"));
    EXPECT_EQ(Text(*d2, 1372, 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*d2, 1391, 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*d2, 1390, 1), QStringLiteral("Koleje Białoruskie"));

    Annex().SetU16(TWidokSMGS2015Annex::Inne, 1);
    auto z = NewDocument<TDocumentDataSMGS2015Annex>(QStringLiteral("SMGS2015_Zal"));
    // The annex's own bit switches on 2336 only. Field 1391 stays 0 here while the note's word is
    // 0.
    EXPECT_EQ(Text(*z, 1391, 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*z, 2336, 1), QStringLiteral("1"));

    // the older note: the tool value of the active sheet and the goods totals bit
    TWidokSMGS s = Parametry.Widok<TWidokSMGS>(bdWidokSMGS);
    // The test never chooses an active sheet, so it counts on the first one being active when 1349
    // is filled.
    s.SetTekst(TWidokSMGS::Numer1, QStringLiteral("12"));
    // The bit is addressed by its raw offset, so a change to the layout of this block means
    // changing the number here too.
    s.SetBitAt(860, 0, true);
    auto old = NewDocument<TDocumentDataSMGS>(QStringLiteral("SMGS"));
    EXPECT_EQ(Text(*old, 1349, 1), QStringLiteral("12"));
    EXPECT_EQ(Text(*old, 1351, 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*old, 1372, 1), QStringLiteral("1"));
    EXPECT_EQ(Text(*old, 1373, 1), QStringLiteral("1"));
    // a structure without the field the kind needs
    EXPECT_THROW(NewDocument<TDocumentDataSMGS>(QStringLiteral("SMGS2015")), EFieldNotFound);
}

TEST_F(Smgs, RecognitionReadsSmgsFilesAs2015WhenTheOptionsSaySo)
{
    TRvDocSMGS2015RecognizeItem note;
    TRvDocSMGS2015AnnexRecognizeItem annex;
    // Each row gives the setting, the id before, and the id after the note's item and after the
    // annex's item. An item changes only its own kind: with 1, SMGS_ZAL passes the note's item
    // untouched and becomes SMGS2015_Zal in the annex's. With 0 neither changes anything, and
    // CIM2006 is left alone even with 1.
    const struct {
        uint16_t Konwertuj;
        const char* Przed;
        const char* Nota;
        const char* Zalacznik;
    } cases[] = {
        {0, "SMGS", "SMGS", "SMGS"},
        {0, "SMGS_ZAL", "SMGS_ZAL", "SMGS_ZAL"},
        {1, "SMGS", "SMGS2015", "SMGS"},
        {1, "SMGS_ZAL", "SMGS_ZAL", "SMGS2015_Zal"},
        {1, "CIM2006", "CIM2006", "CIM2006"},
    };
    for (const auto& c : cases) {
        Note().SetU16(TWidokSMGS_2015::Konwertuj, c.Konwertuj);
        TDocumentRecognizeInfo a(QString::fromLatin1(c.Przed), nullptr, false, nullptr, true);
        note.DocumentIdPrepare(a);
        EXPECT_EQ(a.DokumentId(), QString::fromLatin1(c.Nota)) << c.Przed << " " << c.Konwertuj;
        // DocumentIdPrepare changes the id in place, so the annex's item gets a fresh info;
        // reusing the first would hand it the note's result.
        TDocumentRecognizeInfo b(QString::fromLatin1(c.Przed), nullptr, false, nullptr, true);
        annex.DocumentIdPrepare(b);
        EXPECT_EQ(b.DokumentId(), QString::fromLatin1(c.Zalacznik)) << c.Przed << " " << c.Konwertuj;
    }
}

TEST_F(Smgs, DbfReaderOfVersions56To66WritesFortyCharacterLinesKeepingTheRest)
{
    auto list = std::make_unique<TDocumentsList>();
    // release() gives up the test's ownership, so freeing the layout is left to the list.
    list->SetStructInfo(Layout(QStringLiteral("SMGS")).release());
    list->SetDocumentId(QStringLiteral("SMGS"));
    IPtr<IRvDocumentFormatLoader> loader = TRvDocumentDbfDataLoaderFactory().Produce(QStringLiteral("SMGS"));
    auto* reader = dynamic_cast<TDocumentDbfReaderSMGS*>(loader.get());
    ASSERT_NE(reader, nullptr);
    auto* langs = dynamic_cast<TUserLanguageInfoFields*>(reader->Options()->UserLanguageInfo());
    ASSERT_NE(langs, nullptr);
    EXPECT_EQ(langs->UserLangsFieldName(), QStringLiteral("LANGS______"));
    TFileStream s(Fixture("smgs60.dbf"), fmOpenRead | fmShareDenyWrite);
    // The list has to be set before loading, since the reader puts the documents it reads into it.
    loader->SetDocumentData(list.get());
    loader->LoadFromStream(s);
    ASSERT_EQ(list->GetCount(), 1);
    const TRvDokDane& d = *list->GetItems(0);
    // The 95 characters split into 40, 40 and 15. The alphabet repeats every 26, out of step with
    // the 40-character lines, so a line cut at the wrong place shows up as different text.
    const QString sender = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(4).left(95);
    EXPECT_TRUE(d.IsEmpty(1302, 1));
    EXPECT_EQ(Text(d, 1302, 2), sender.mid(0, 40));
    EXPECT_EQ(Text(d, 1302, 3), sender.mid(40, 40));
    EXPECT_EQ(Text(d, 1302, 4), sender.mid(80, 15));  // the short last line is kept
    EXPECT_TRUE(d.IsEmpty(1302, 5));
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(Text(d, 1303, n), QString(40, QChar(u'A' + n - 2))) << n;
    EXPECT_EQ(Text(d, 1300, 1), QStringLiteral("4711"));
}

TEST_F(Smgs, DbfReaderOfVersion9WidensTheStationAndTheMasses)
{
    auto list = std::make_unique<TDocumentsList>();
    list->SetStructInfo(Layout(QStringLiteral("SMGS")).release());
    list->SetDocumentId(QStringLiteral("SMGS"));
    TDocumentDbfReaderSMGS reader;
    // The reader is built directly here and not by the factory, so the test passes it the
    // parameters itself.
    reader.SetParametry(&Parametry);
    reader.SetDocumentData(list.get());
    TFileStream s(Fixture("smgs63.dbf"), fmOpenRead | fmShareDenyWrite);
    reader.LoadFromStream(s);
    ASSERT_EQ(list->GetCount(), 1);
    const TRvDokDane& d = *list->GetItems(0);
    // The closing Z marks the 45th character, so a station cut even one character short fails.
    EXPECT_EQ(Text(d, 1301, 1), QString(44, u'M') + u'Z');
    EXPECT_EQ(Text(d, 1320, 1), QString(30, u'1'));
    EXPECT_EQ(Text(d, 1300, 1), QStringLiteral("4711"));
}

// The kind's document in the repository makes new documents of its class,
// with their tool fields.
TEST_F(Smgs, NewDocumentsOfTheKindComeFromTheRepositorysDocument)
{
    RegisterRvDocDaneSMGSTypes();
    Note().SetU16(TWidokSMGS_2015::Inne, 0b010);
    Note().SetPrzewoznikText(QStringLiteral("PKP Cargo"));
    // The stored document gets no layout or values, so the fields checked below can't be copied
    // from it. It is declared before the path and the list, and so outlives both.
    TDocumentDataSMGS2015 stored;
    TRvRepoPath at(RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(QStringLiteral("SMGS2015")), &stored);
    TDocumentsList list;
    list.SetStructInfo(Layout(QStringLiteral("SMGS2015")).release());
    list.SetDocumentId(QStringLiteral("SMGS2015"));
    // The caller owns the new document. Being declared after the list, it is destroyed before it.
    std::unique_ptr<TRvDokDane> d = list.DocumentCreate(true);
    ASSERT_NE(dynamic_cast<TDocumentDataSMGS2015*>(d.get()), nullptr);
    EXPECT_EQ(Text(*d, 1351, 1), QStringLiteral("7"));
    EXPECT_EQ(Text(*d, 1391, 1), QStringLiteral("1"));
    EXPECT_EQ(Text(*d, 1390, 1), QStringLiteral("PKP Cargo"));
}
