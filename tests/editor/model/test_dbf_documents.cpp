// Legacy DBF documents: the kind of a file from its first field and record
// size, the document kind of each file kind, the recognition in the
// program's chain, the loader (code pages, languages, pouring per group,
// all notes or none) and the developer tool rvdbf. The fixtures are written
// by tests/fixtures/editor/model/mkdbf.py, not by the program's DBF writer.

#include "RvAppDoubles.h"
#include "LayoutBuilder.h"
#include "RvModelTestEnv.h"
#include "documents/workbook/HbConvUni.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The directory macro is joined to the literal by the compiler, so it must itself expand to a
// string literal.
QString Fixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/editor/model/") + QLatin1String(name);
}

// Language sets that a test fills through the two maps. An unfilled set has an empty name and the
// code -1, which stands for no choice.
class TTestJezyki : public TInterfacedObject, public virtual IRvAppParametryJezyki {
    HB_CLASS(TTestJezyki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString JezykZestawu(uint8_t zestaw) override { return Nazwy.value(zestaw); }
    // The -1 matters: with 0 as the default, an unfilled set could pass for a real language code.
    int JezykZestawuEnum(uint8_t zestaw) override { return Kody.value(zestaw, -1); }
    QMap<int, QString> Nazwy;
    QMap<int, int> Kody;
};

// A list of a kind with its shipped layout.
std::unique_ptr<TDocumentsList> ListOf(const QString& AKind)
{
    auto list = std::make_unique<TDocumentsList>();
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(QStringLiteral(CARV_STRUCT_DIR "/") + AKind + QStringLiteral(".wsp"));
    list->SetStructInfo(layout.release());
    list->SetDocumentId(AKind);
    return list;
}

// Trailing blanks are cut, so the expectations state the text alone and not the padding of its
// field.
QString Text(const TRvDokDane& d, int group, int number)
{
    return RvTrimRight(d.GetStr(group, number));
}

// Registers fresh doubles before each test, so language codes set by one test do not reach the
// next. The parameters are the exception: they are shared by the whole run.
class DbfDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointers are kept so that a test can change the doubles after they have been
        // registered.
        Jezyki = RegisterDouble<IRvAppParametryJezyki>(new TTestJezyki);
        Teksty = RegisterDouble<IRvAppTeksty>(new TTestTeksty);
        // The text that the loader's refusal of an empty file must carry; the double supplies it
        // under its number 3073.
        Teksty->Teksty[3073] = QStringLiteral("Plik nie zawiera żadnego dokumentu.");
    }
    // Loads a fixture into the list; the parameters give the code page.
    void Load(TAbstractDocumentsList& AList, const char* AName)
    {
        // The loader gets its parameters and its target list before the stream. Stream and loader
        // both end with this function, so what a test checks afterwards must already be in the
        // list.
        TFileStream s(Fixture(AName), fmOpenRead | fmShareDenyWrite);
        TRvDocumentDbfDataLoader loader;
        loader.SetParametry(&Parametry);
        loader.SetDocumentData(&AList);
        loader.LoadFromStream(s);
    }
    TTestJezyki* Jezyki = nullptr;
    TTestTeksty* Teksty = nullptr;
    // The services registered here keep a pointer to the parameters for
    // the rest of the run, as the program's do.
    static TParametryProgramu& Params()
    {
        // A function-local static is made on first use and lives to the end of the program, longer
        // than any single fixture object.
        static TParametryProgramu p;
        return p;
    }
    // Settings written here stay for later tests in the same process, so a test that depends on
    // one sets it itself, as the code page test does in each round.
    TParametryProgramu& Parametry = Params();
};

}  // namespace

// ---------------------------------------------------------------- kinds

TEST(DbfKinds, FirstFieldAndRecordSizeGiveTheKind)
{
    // The names are the 11 bytes of a DBF field descriptor. Those with zero bytes need the
    // explicit length 11, since a plain literal would end at the first zero. Size decides between
    // kinds sharing a name: CIM________ gives three kinds for 3001, 2636 and 4092, and none for
    // 3002. For the overlong size, 3001 + 65536 = 68537, whose low 16 bits are 3001 again.
    const struct {
        QByteArray Pole;
        int Rozmiar;
        TFileTypes Rodzaj;
    } cases[] = {
        {"CIM________", 3001, rCim235},
        {"CIM________", 2636, rCim215},
        {"CIM________", 4092, rCim380},
        {"CIM________", 3001 + 65536, rCim235},  // compared as 16 bits
        {"CIM________", 3002, rBrak},
        {"cim________", 3001, rBrak},             // the stored bytes exactly
        {QByteArray("KSTN\0\0\0\0\0\0\0", 11), 125, rTTStacje},
        {QByteArray("CODE_NHM\0\0\0", 11), 120, rTTTowary},
        {QByteArray("ZUGNR\0\0\0\0\0\0", 11), 234, rCieplKr},
        {"NUMER______", 3664, rR2743},
        {QByteArray("NUMER_____\0", 11), 3664, rR2743},
        {QByteArray("NUMER_____\0", 11), 4168, rR274_10},
        {"NUMER_____ ", 4168, rBrak},
        {"DYSPOZYCJA_", 3517, rDyspozycja2},
        {QByteArray("DYSPOZYCJA\0", 11), 3440, rDyspozycja},
        {QByteArray("UZYTKOWNIK\0", 11), 1822, rZestDysp},
        {"STAC_PRZEZN", 3191, rZalPlKon},
        {"STAC_PRZEZN", 4122, rZalPlKon},
        {"STAC_PRZEZN", 19717, rZPL02_8},
        {"Z__________", 5860, rZalCim2},
        {"UMOWA______", 3832, rSmgs9},
        {"NR_PRZEW___", 5026, rSmgs23},
        {"DROGA_PRZEW", 2085, rPl18},
        {"M_LAD_TORY_", 1243, rPl},
        {"NUM_WAGON 1", 3300, rZalPl2},
        {"LIST_NR____", 3026, rCTLp1},
        {"NADAWCA_01_", 5308, rCMR2},
        {"KRAT_NAD___", 5041, rSadBis1},
    };
    // EXPECT lets the loop run on, so one run lists all wrong rows with their name and size.
    for (const auto& c : cases)
        EXPECT_EQ(RozpoznajRodzaj(c.Pole, c.Rozmiar), c.Rodzaj) << c.Pole.constData() << " " << c.Rozmiar;
    // the values the files and the information dialog use
    EXPECT_EQ(int(rCim380), 46);
    EXPECT_EQ(int(rSmgs9), 63);
    EXPECT_EQ(int(rCTLp1), 125);
    // With 129 kinds numbered from 0 the last is 128, so 129 is the first value past the end and
    // has an empty name.
    EXPECT_EQ(FileTypesCount, 129);
    EXPECT_EQ(FileTypeName(rCim215), QStringLiteral("rCim215"));
    EXPECT_EQ(FileTypeName(rR274_10), QStringLiteral("rR274_10"));
    EXPECT_EQ(FileTypeName(TFileTypes(129)), QString());
}

// Here the first field and the record size are read from real files, so the header reading is
// tested together with the table of kinds.
TEST(DbfKinds, FilesAreToldByTheirHeader)
{
    EXPECT_EQ(PodajRodzaj(Fixture("cim.dbf")), rCim380);
    EXPECT_EQ(PodajRodzaj(Fixture("cim235.dbf")), rCim235);
    EXPECT_EQ(PodajRodzaj(Fixture("lp.dbf")), rPl18);
    EXPECT_EQ(PodajRodzaj(Fixture("smgs63.dbf")), rSmgs9);
    // A readable DBF whose layout is unknown answers rBrak, while the text file below raises an
    // error. Callers have to handle both outcomes.
    EXPECT_EQ(PodajRodzaj(Fixture("bezpol.dbf")), rBrak);
    // no DBF at all: the stream's own error
    EXPECT_THROW(PodajRodzaj(Fixture("rows.csv")), EInCorrectVersion);
}

TEST(DbfKinds, DocumentKindOfEachFileKind)
{
    // A local object and not the shared one, so the import bit set further down does not leak into
    // other tests and starts from its default here.
    TParametryProgramu p;
    const struct {
        TFileTypes Rodzaj;
        TRodzajListu Dokument;
    } cases[] = {
        {rPl, rjLp},           {rPl18, rjLp},           {rZalPl4, rjZalacznik}, {rZalPl5, rjZalacznik},
        {rZPl02_1, rjZal2002}, {rZalPlKon2, rjZalaczKon}, {rCim235, rjCIM2006}, {rCim463, rjCIM2006},
        {rSmgs2, rjSMGS},      {rSmgs23, rjSMGS},       {rZalSM4, rjZalSMGS},   {rZalCim9, rjWykazCIM2k6},
        {rR274, rjR274},       {rR274_10, rjR274},      {rR7_1, rjR7},          {rR161, rjR16},
        {rR287, rjR28},        {rDyspozycja2, rjDyspozycja}, {rZestDysp, rjZestDysp}, {rSAD3, rjSAD},
        {rSadBis1, rjSADBis},  {rCTLp1, rjCTLp},        {rCTZalLp1, rjCTZalLp}, {rCMR1, rjCMR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeToDocType(c.Rodzaj, &p), c.Dokument) << FileTypeName(c.Rodzaj).toStdString();
    // These kinds have no document kind: versions that are no longer read, and data that is not a
    // document. The function throws for them instead of returning a neutral value.
    for (TFileTypes k : {rBrak, rPlOld, rCim215, rCim220, rSmgs1, rZalCim, rR271, rR272, rR273, rNH, rCieplKr,
                         rPivotex, rTTStacje, rTTTowary}) {
        // Written out as try and catch because the message must name the kind; a plain check for
        // the exception type would not see that.
        try {
            FileTypeToDocType(k, &p);
            ADD_FAILURE() << FileTypeName(k).toStdString();
        } catch (const EDocumentNotRecognized& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nieobsługiwany typ pliku: ") + FileTypeName(k));
        }
    }
    // the annex of versions 5 and 6 follows the import bit of annex 2002
    p.Widok<TWidokZal2002>(bdWidokZal2002).SetU16(TWidokZal2002::Import, 1);
    // In the table above the same call gave rjZalacznik for rZalPl5. Nothing but the import bit
    // has changed, so the answer depends on the parameters as well as on the file kind, and
    // version 4 must stay unaffected.
    EXPECT_EQ(FileTypeToDocType(rZalPl5, &p), rjZal2002);
    EXPECT_EQ(FileTypeToDocType(rZalPl6, &p), rjZal2002);
    EXPECT_EQ(FileTypeToDocType(rZalPl4, &p), rjZalacznik);
}

// ---------------------------------------------------------------- recognition

TEST_F(DbfDocuments, RecognitionFindsTheKindAndItsLoaderAndAnswersFalseOtherwise)
{
    // The catalogue holds a single kind. A file can thus be a known DBF and still be turned down,
    // as lp.dbf is: its kind rPl18 leads to rjLp, for which there is no item.
    TRvDokumentyInfo info;
    TRvDokumentInfoItem* cim = info.Dokumenty().Add();
    // The item joins two names. For cim235.dbf the file kind rCim235 leads to rjCIM2006, which
    // matches Id, and the answer is the item's document id CIM2006.
    cim->SetDokumentId(QStringLiteral("CIM2006"));
    cim->Id = QStringLiteral("rjCIM2006");
    TRvRepoPath stored(RV_DOKUMENTY_LISTA_PATH, &info);
    RegisterRvDocumentDbfDataTypes(&Parametry);

    TDocTypeRecognizerDbf recognizer(&Parametry);
    // Three different reasons for false are covered: a kind without support, a kind absent from
    // the catalogue and a file that is no DBF. None of them may raise an error here.
    const struct {
        const char* Plik;
        bool Wynik;
        QString Id;
    } cases[] = {
        {"cim235.dbf", true, "CIM2006"},
        {"cim.dbf", true, "CIM2006"},
        {"cim215.dbf", false, ""},   // recognised but not supported
        {"lp.dbf", false, ""},       // no LP kind in this catalogue
        {"bezpol.dbf", false, ""},
        {"rows.csv", false, ""},     // no DBF at all
    };
    for (const auto& c : cases) {
        TFileStream s(Fixture(c.Plik), fmOpenRead | fmShareDenyWrite);
        // The id starts as "x", so an empty id afterwards proves that the recognizer cleared it
        // and did not just leave it alone.
        QString id = QStringLiteral("x");
        EXPECT_EQ(recognizer.Recognize(s, id), c.Wynik) << c.Plik;
        EXPECT_EQ(id, c.Id) << c.Plik;
        // The stream has to be back at its start after success and failure alike, because whoever
        // reads it next begins at the current position.
        EXPECT_EQ(s.Position(), 0) << c.Plik;
    }

    // through a recognition chain holding the format, with the general loader
    ServiceLocator::GetService<IDocumentRecognizeSetup>()->RegisterRecognizer(
        IPtr<IDocumentRecognizeFormat>(new TDocumentRecognizeFormatDbf(&Parametry)));
    TFileStream s(Fixture("cim235.dbf"), fmOpenRead | fmShareDenyWrite);
    TDocumentRecognizeInfos infos = ServiceLocator::GetService<IDocumentRecognize>()->Recognize(s);
    // ASSERT stops the test here, as the following lines index the first element.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->DokumentId(), QStringLiteral("CIM2006"));
    EXPECT_TRUE(infos[0]->Saveable());
    // The stream is a local object of this test, so the recognition result must not claim to own
    // it.
    EXPECT_FALSE(infos[0]->StreamOwn());
    auto* loader = dynamic_cast<TRvDocumentDbfDataLoader*>(infos[0]->FormatLoader().get());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->Parametry(), &Parametry);
    // The chain differs from the single recognizer, which answered false for this same file: when
    // no format accepts it, the chain throws.
    TFileStream old(Fixture("cim215.dbf"), fmOpenRead | fmShareDenyWrite);
    EXPECT_THROW(ServiceLocator::GetService<IDocumentRecognize>()->Recognize(old), EFileRecognizerError);
}

// A loader registered under the DBF name plus "_" and the kind wins over the general one, so a
// single kind can be given its own loader.
TEST_F(DbfDocuments, LoaderFactoryPrefersTheLoaderOfTheKind)
{
    RegisterRvDocumentDbfDataTypes(&Parametry);
    // The class adds nothing; its separate type is all that the casts below need to tell which
    // registration was used.
    class TOwn : public TRvDocumentDbfDataLoader {};
    GlobalContainer().RegisterFactory<IRvDocumentFormatLoader>(
        [] { return IPtr<IRvDocumentFormatLoader>(new TOwn); }, IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + "_R27");
    TRvDocumentDbfDataLoaderFactory f;
    EXPECT_NE(dynamic_cast<TOwn*>(f.Produce(QStringLiteral("R27")).get()), nullptr);
    IPtr<IRvDocumentFormatLoader> general = f.Produce(QStringLiteral("CIM2006"));
    // TOwn derives from the general loader, so this cast would succeed for it too. The next check
    // is what rules it out.
    EXPECT_NE(dynamic_cast<TRvDocumentDbfDataLoader*>(general.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TOwn*>(general.get()), nullptr);
}

// ---------------------------------------------------------------- loading

TEST_F(DbfDocuments, CimNotesLoadInTheCim2006LayoutWithTheirCodePage)
{
    // The column Parametry is the code page set in the program's options. For cim852.dbf it
    // deliberately disagrees with the header: read as Windows-1250 the Polish letters would come
    // out wrong, so the header must win. For cimbezkodu.dbf the option is the only source.
    const struct {
        const char* Plik;
        TStandardyZnakow Parametry;
        int Ile;
    } cases[] = {
        {"cim235.dbf", szBrak, 1},          // Windows-1250 named by the header
        {"cim.dbf", szBrak, 2},
        {"cim852.dbf", szWindows1250, 1},   // code page 852 named by the header
        {"cimbezkodu.dbf", szWindows1250, 1},  // none: the parameters' choice
    };
    for (const auto& c : cases) {
        Parametry.Widok<TBlokEdytor>(bdEdytor).SetU8At(TBlokEdytor::ZestawZnakow.Off, c.Parametry);
        // A new list in each round, so the count is that of one file and not a running total.
        auto list = ListOf(QStringLiteral("CIM2006"));
        Load(*list, c.Plik);
        ASSERT_EQ(list->GetCount(), c.Ile) << c.Plik;
        const TRvDokDane& d = *list->GetItems(0);
        EXPECT_EQ(Text(d, 3600, 1), QStringLiteral("X")) << c.Plik;
        EXPECT_EQ(Text(d, 3646, 1), QStringLiteral("EUR")) << c.Plik;
        EXPECT_EQ(Text(d, 3646, 2), QStringLiteral("1250,00")) << c.Plik;
        // These two texts carry the code page check, since their Polish letters lie outside ASCII.
        // The plain ASCII values above would read the same in either code page.
        EXPECT_EQ(Text(d, 3602, 3), QStringLiteral("Łódzkie Zakłady Kolejowe")) << c.Plik;
        EXPECT_EQ(Text(d, 3602, 4), QStringLiteral("ul. Żeromskiego 5, Łódź")) << c.Plik;
        EXPECT_EQ(Text(d, 3612, 1), QStringLiteral("Faktura 12/2006")) << c.Plik;
        EXPECT_TRUE(d.IsEmpty(3601, 1)) << c.Plik;
    }
}

// Text too long for its field is cut to the field's width, and the remainder moves to the next
// numbers of the same group.
TEST_F(DbfDocuments, LongTextsFlowOnInTheirGroupAndZeroNamesFindBlankNames)
{
    auto list = ListOf(QStringLiteral("LP"));
    Load(*list, "lp.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    const TRvDokDane& d = *list->GetItems(0);
    EXPECT_EQ(Text(d, 1011, 1), QStringLiteral("Kraków - Medyka"));
    // LIST_01____ from the DBF field "LIST_ 1____"
    EXPECT_EQ(Text(d, 1013, 1), QStringLiteral("123456"));
    EXPECT_EQ(Text(d, 1013, 2), QStringLiteral("789"));
    // 75 + 21 + 21 characters in group 1008; the rest stops at group 1052
    EXPECT_EQ(Text(d, 1008, 7), QString(75, u'A'));
    EXPECT_EQ(Text(d, 1008, 8), QString(21, u'B'));
    EXPECT_EQ(Text(d, 1008, 9), QString(21, u'C'));
    EXPECT_TRUE(d.IsEmpty(1052, 1));
    // Field 2 of group 1052 has its own text and is filled, so the empty field 1 before it shows
    // that the overflow was dropped at the group's border and did not merely run out.
    EXPECT_EQ(Text(d, 1052, 2), QStringLiteral("nowa grupa"));
}

TEST_F(DbfDocuments, AFileWithoutNotesIsRefusedWithText3073)
{
    auto list = ListOf(QStringLiteral("CIM2006"));
    try {
        Load(*list, "cimpusty.dbf");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Plik nie zawiera żadnego dokumentu."));
    }
    // The refusal comes as an exception, and the list must not keep a blank note from the attempt.
    EXPECT_EQ(list->GetCount(), 0);
}

// A load is all or nothing: notes read before the damage was found must not stay in the list.
TEST_F(DbfDocuments, ADamagedFileFailsWithTheStreamsErrorAndLeavesTheListAsItWas)
{
    const struct {
        const char* Plik;
        const char* Blad;
    } cases[] = {
        {"cimlicznik.dbf", "EBadRecNumber"},  // three notes counted, two there
        {"cimuciety.dbf", "EBadRecNumber"},   // the last note cut short
        {"cimdlugosci.dbf", "EBadHeader"},    // fields past the record size
    };
    for (const auto& c : cases) {
        auto list = ListOf(QStringLiteral("CIM2006"));
        list->Add(list->DocumentCreate(true));
        // The mark "Y" identifies the note that was there before. With the count of 1 checked
        // below, it shows that the old note was neither replaced nor joined by loaded ones.
        list->GetItems(0)->SetStr(3600, 1, 0, QStringLiteral("Y"));
        try {
            Load(*list, c.Plik);
            ADD_FAILURE() << c.Plik;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.Blad) << c.Plik;
            // The message has to name the file, so the user can tell which one is damaged.
            EXPECT_TRUE(e.Message().contains(Fixture(c.Plik))) << e.Message().toStdString();
        }
        ASSERT_EQ(list->GetCount(), 1) << c.Plik;
        EXPECT_EQ(Text(*list->GetItems(0), 3600, 1), QStringLiteral("Y"));
    }
}

// Fields of kind 10 take nothing; a named sub-field without a DBF field is
// passed over with the text carried on; one with a DBF field is written.
TEST_F(DbfDocuments, KindTenAndSubFieldsWithoutTheirDbfFieldAreSkipped)
{
    TDocumentsList list;
    // Fields are numbered by their place in this list: AAA is 1, BBB 2, CCC 3, VVV 4, DDD 5 and
    // EEE 6. GetStr with one argument takes that number.
    list.SetStructInfo(BuildLayout({{1, 10, 1, "AAA"},
                                    {1, 10, kRodzajSkipDbf, "BBB"},
                                    {1, 10, 1, "CCC"},
                                    {1, 3, 0, "VVV", 3, 5},
                                    {1, 10, 1, "DDD"},
                                    {1, 3, 0, "EEE", 5, 5}})
                           .release());
    Load(list, "rodzaje.dbf");
    ASSERT_EQ(list.GetCount(), 1);
    const TRvDokDane& d = *list.GetItems(0);
    EXPECT_EQ(RvTrimRight(d.GetStr(1)), QStringLiteral("0123456789"));
    EXPECT_TRUE(d.IsEmpty(2));
    // Field 3 has room for ten characters, "abcde" and five of the C's. The five left over pass by
    // VVV and land in field 5. EEE then writes "xyz" behind them, so field 5 reads "CCCCCxyz" and
    // field 6 reads "xyz" alone.
    EXPECT_EQ(RvTrimRight(d.GetStr(3)), QStringLiteral("abcdeCCCCC"));
    EXPECT_EQ(RvTrimRight(d.GetStr(5)), QStringLiteral("CCCCCxyz"));
    EXPECT_EQ(d.GetStr(6), QStringLiteral("xyz"));
}

TEST_F(DbfDocuments, CyrillicAsTheSecondLanguageIsExplainedWhenTheFirstSetIsRussian)
{
    auto list = ListOf(QStringLiteral("CIM2006"));
    // With no language set chosen the conversion's own exception comes through unchanged.
    EXPECT_THROW(Load(*list, "cimcyr.dbf"), ESecondLangCirilic);
    Jezyki->Kody[0] = lgCirilic;  // the first set
    // The same file now fails with a different error, one telling the user which option to change.
    // The first catch is there to tell the two apart, as EXPECT_THROW on a general type could not.
    try {
        Load(*list, "cimcyr.dbf");
        FAIL();
    } catch (const ESecondLangCirilic&) {
        FAIL() << "the conversion's own error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Nie można odczytać poprawnego ustawienia języka obcego z pliku. \r"
                                 "Ustaw w oknie Opcje->Parametry językowe język, w który jest zapisany plik. \r"
                                 "Podczas odczytu pliku język rosyjski może być wybrany wyłącznie w pierwszym "
                                 "zestawie."));
    }
    // Two failed loads into the same list have left nothing behind.
    EXPECT_EQ(list->GetCount(), 0);
}

// The order of choice for a language is the file header, then the user's set, then a fixed default
// for its position.
TEST_F(DbfDocuments, LanguagesComeFromTheHeaderElseFromTheUsersSets)
{
    TFileStream s(Fixture("cimcyr.dbf"), fmOpenRead | fmShareDenyWrite);
    TDbfStream dbf(s, false);
    TUserLanguageInfo own;
    own.SetDbf(&dbf);
    EXPECT_EQ(own.UserLanguage(0), lgPolish);
    EXPECT_EQ(own.UserLanguage(1), lgCirilic);
    TFileStream s2(Fixture("cim.dbf"), fmOpenRead | fmShareDenyWrite);
    TDbfStream none(s2, false);
    // The same object is pointed at another file, and its answers must follow the new header and
    // not remember the old one.
    own.SetDbf(&none);
    EXPECT_EQ(own.UserLanguage(0), lgCirilic);  // no set chosen: 2 and 3
    EXPECT_EQ(own.UserLanguage(1), lgCzech);
    Jezyki->Kody[0] = lgGerman;  // sets 1 and 2
    // The value 40 is not accepted as a language, so the second position keeps its default
    // lgCzech, while the first takes lgGerman from its set.
    Jezyki->Kody[1] = 40;
    EXPECT_EQ(own.UserLanguage(0), lgGerman);
    EXPECT_EQ(own.UserLanguage(1), lgCzech);

    TDbfReaderOptions o;
    EXPECT_EQ(o.UserLanguageInfoClassName(), QStringLiteral("TUserLanguageInfo"));
    // The types are registered before a class is chosen by its name.
    RegisterRvDocumentDbfDataTypes(&Parametry);
    o.SetUserLanguageInfoClassName(QStringLiteral("TUserLanguageInfoFields"));
    EXPECT_NE(dynamic_cast<TUserLanguageInfoFields*>(o.UserLanguageInfo()), nullptr);
    // A class of the wrong type is refused with an exception, and the check after it shows that
    // the earlier choice is still in place.
    EXPECT_THROW(o.SetUserLanguageInfoClassName(QStringLiteral("TRvDokDane")), EInvalidCast);
    EXPECT_NE(dynamic_cast<TUserLanguageInfoFields*>(o.UserLanguageInfo()), nullptr);
}

// ---------------------------------------------------------------- rvdbf

namespace {

// Outcome of one tool run: the exit code, or -1 after a crash, with both output channels as text.
struct TRun {
    int Rc;
    QString Out, Err;
};

// Runs a tool to its end, waiting up to 60 seconds. A crash gives -1 in place of the exit code, so
// it cannot satisfy a test that expects 0 or the ordinary failure 1.
TRun Exe(const QString& AProgram, const QStringList& args)
{
    QProcess p;
    p.start(AProgram, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(Rvdbf, InfoShowsTheKindAndCounts)
{
    const TRun r = Exe(QStringLiteral(RVDBF_EXE), {"info", Fixture("cim.dbf")});
    ASSERT_EQ(r.Rc, 0) << r.Err.toStdString();
    // The whole output is compared, so a changed label or line order fails. The numbers agree with
    // each other: two notes of 4092 bytes take 8184 of the 8922 bytes, and the other 738 lie
    // outside the notes.
    EXPECT_EQ(r.Out, QStringLiteral("Rodzaj listu: List CIM 11.0 (2006)\n"
                                    "Kod: rCim380 (46)\n"
                                    "Dokument: rjCIM2006\n"
                                    "Ilość listów: 2\n"
                                    "Wielkość listu: 4092\n"
                                    "Wielkość pliku: 8922\n"));
    // Information is given for an unsupported version too, with exit code 0 and a dash where the
    // document kind would stand; the load command refuses the same file.
    const TRun old = Exe(QStringLiteral(RVDBF_EXE), {"info", Fixture("cim215.dbf")});
    EXPECT_EQ(old.Rc, 0);
    EXPECT_TRUE(old.Out.startsWith(QStringLiteral("Rodzaj listu: List CIM 1.0\nKod: rCim215 (36)\nDokument: -\n")))
        << old.Out.toStdString();
    // A file that is no DBF gives exit code 1 and a message on the error channel that begins with
    // the tool's name.
    const TRun bad = Exe(QStringLiteral(RVDBF_EXE), {"info", Fixture("rows.csv")});
    EXPECT_EQ(bad.Rc, 1);
    EXPECT_TRUE(bad.Err.startsWith(QStringLiteral("rvdbf: "))) << bad.Err.toStdString();
}

// The notes of a DBF become a workbook that the process tool reads in the
// CIM 2006 layout, and that an XML reader of its own accepts.
TEST(Rvdbf, LoadWritesAWorkbookOfTheKind)
{
    QTemporaryDir dir;
    const QString sht = dir.filePath("c.sht");
    const TRun load = Exe(QStringLiteral(RVDBF_EXE), {"load", Fixture("cim.dbf"), "--out", sht});
    ASSERT_EQ(load.Rc, 0) << load.Err.toStdString();
    // The report shows the bare file name without its directory, so it does not change with the
    // temporary path.
    EXPECT_EQ(load.Out, QStringLiteral("c.sht: 2 CIM2006\n"));
    // The workbook is read back by a different program, so the check does not rest on rvdbf's own
    // view of what it wrote.
    const TRun dump = Exe(QStringLiteral(RVPROC_EXE), {"dump", sht});
    ASSERT_EQ(dump.Rc, 0) << dump.Err.toStdString();
    // Empty fields are left out of the dump. That is why 3601:1 appears for the second document
    // alone, in line with the loader test, which finds it empty in the first.
    EXPECT_EQ(dump.Out, QStringLiteral("# document 1\n"
                                       "3600:1=X\n"
                                       "3646:1=EUR\n"
                                       "3646:2=1250,00\n"
                                       "3612:1=Faktura 12/2006\n"
                                       "3602:3=Łódzkie Zakłady Kolejowe\n"
                                       "3602:4=ul. Żeromskiego 5, Łódź\n"
                                       "# document 2\n"
                                       "3600:1=X\n"
                                       "3601:1=X\n"
                                       "3602:3=Gdańska Spółka Przeładunkowa\n"));
    // With --noout xmllint prints no document and just reports through its exit code whether the
    // file is well formed.
    const TRun xml = Exe(QStringLiteral("xmllint"), {"--noout", sht});
    EXPECT_EQ(xml.Rc, 0) << xml.Err.toStdString();

    // an unsupported version writes nothing
    const QString none = dir.filePath("n.sht");
    const TRun old = Exe(QStringLiteral(RVDBF_EXE), {"load", Fixture("cim215.dbf"), "--out", none});
    EXPECT_EQ(old.Rc, 1);
    // The refusal must come before the output file is created, or an empty workbook would be left
    // behind.
    EXPECT_FALSE(QFile::exists(none));
}
