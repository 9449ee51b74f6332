// The language of the program's messages, chosen by the resource file's text 3000.

#include "textui/ResourceFile.h"
#include "textui/MsgBox.h"
#include "textui/RvResources.h"
#include "textui/TvTexts.h"

#include "framework/HbClasses.h"

#include <gtest/gtest.h>

namespace {

// Starts the language choice with a small string list whose text 3000 holds the language code,
// then reads messages back through RvResStr by their Polish keys. The replaced texts and the
// registered translations outlive a single test, so TearDown puts both back, and tests that try
// several languages also call it between rounds. Framework texts have keys of their own and are
// restored separately. The command line test stands apart, since it only parses parameters.
class RvResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRvTranslations(); }
    void TearDown() override
    {
        // Every message back to its compiled text.
        for (const QString& key : RvMessageKeys())
            ReplaceStrRes(key, key);
        // A class that a test registered for a language, such as TMark, would otherwise still
        // answer for it in the next test.
        RegisterRvTranslations();
    }
    static void Start(const QString& text3000)
    {
        // Text 3001 is no language code, so taking the wrong entry would not select a translation.
        tv::TResStringList texts(QMap<int32_t, QString>{{3000, text3000}, {3001, QStringLiteral("inny")}});
        TRvResources::Execute(texts);
    }
};

TEST_F(RvResourcesTest, TheResourceFileLanguageChoosesTheTranslation)
{
    struct {
        const char* Lang;
        const char* Current;
        const char* ReadError;
        const char* FileRemoval;
    } cases[] = {
        {"ces", "Průběžný: %s", "Chyba čtení", "Při odstraňování souboru došlo k chybě."},
        {"ENG", "Current: %s", "Reading error", "Wystąpił błąd podczas usuwania pliku."},
        {"pol", "Bieżący: %s", "Błąd odczytu", "Podczas usuwania pliku wystąpił błąd: %s"},
    };
    for (const auto& c : cases) {
        // A replaced message stays replaced, so a text the next language leaves alone would still
        // show the previous language.
        TearDown();
        Start(QString::fromUtf8(c.Lang));
        EXPECT_EQ(RvResStr(QStringLiteral("Bieżący: %s")), QString::fromUtf8(c.Current)) << c.Lang;
        EXPECT_EQ(RvResStr(QStringLiteral("Błąd odczytu")), QString::fromUtf8(c.ReadError)) << c.Lang;
        EXPECT_EQ(RvResStr(QStringLiteral("Podczas usuwania pliku wystąpił błąd: %s")), QString::fromUtf8(c.FileRemoval))
            << c.Lang;
    }
    // English keeps the Polish wording from row 27 on.
    TearDown();
    Start(QStringLiteral("eng"));
    EXPECT_EQ(RvResStr(QStringLiteral("Zapis pliku: %s")), QStringLiteral("Zapis pliku: %s"));
    EXPECT_EQ(RvResStr(QStringLiteral("Usunąć dane dokumentu?")), QStringLiteral("Remove the document data?"));
}

TEST_F(RvResourcesTest, TranslationsKeepPlaceholdersAndLeadingMarks)
{
    for (const char* lang : {"ces", "eng"}) {
        TearDown();
        Start(QString::fromLatin1(lang));
        for (const QString& key : RvMessageKeys()) {
            const QString t = RvResStr(key);
            if (key == QStringLiteral("Podczas usuwania pliku wystąpił błąd: %s"))
                continue;  // its translations have no placeholder
            // Callers format a message by the placeholders of its Polish key, so a translation has
            // to keep their number.
            EXPECT_EQ(t.count(QStringLiteral("%s")), key.count(QStringLiteral("%s"))) << lang << " " << key.toStdString();
            EXPECT_EQ(t.count(QStringLiteral("%d")), key.count(QStringLiteral("%d"))) << lang << " " << key.toStdString();
            EXPECT_EQ(t.count(u'\r'), key.count(u'\r')) << lang << " " << key.toStdString();
            // The \003 mark is compared only at the start of the text, while carriage returns are
            // counted anywhere in it.
            EXPECT_EQ(t.startsWith(u'\003'), key.startsWith(u'\003')) << lang << " " << key.toStdString();
        }
    }
    // Adding or removing a message key means changing this number too.
    EXPECT_EQ(RvMessageKeys().size(), 58);
}

TEST_F(RvResourcesTest, FrameworkTextsFollowTheLanguageSetUp)
{
    const tv::TTvFrameworkText* rows = tv::TvFrameworkTexts();
    // TearDown covers only the keys from RvMessageKeys, so the framework's texts need this reset
    // before each language and once more at the end.
    auto restore = [&] {
        for (int i = 0; i < tv::TvFrameworkTextCount; ++i)
            ReplaceStrRes(QString::fromUtf8(rows[i].Id), QString::fromUtf8(rows[i].English));
        tv::MessagesPrepareTexts();
    };
    restore();
    Start(QStringLiteral("eng"));
    EXPECT_EQ(tv::TvFrameworkText(tv::tvtError), QStringLiteral("Error")) << "English keeps the compiled wording";
    for (const char* lang : {"ces", "pol"}) {
        restore();
        Start(QString::fromLatin1(lang));
        // Czech gets the Polish framework wording too, so both codes expect the same texts.
        EXPECT_EQ(tv::TvFrameworkText(tv::tvtError), QStringLiteral("Błąd")) << lang;
        EXPECT_EQ(tv::TvFrameworkText(tv::tvtYes), QStringLiteral("~T~ak")) << lang;
    }
    restore();
}

TEST_F(RvResourcesTest, UnknownLanguageStopsTheStart)
{
    try {
        Start(QStringLiteral("Xyz"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message repeats the code as it was given, with its mixed case.
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono zasobów dla języka: Xyz"));
    }
}

// Registration takes the type, not an object, so the runs are counted in a static member.
class TMark : public TRvTranslation {
public:
    void Execute() override { ++Runs; }
    static inline int Runs = 0;
};

TEST_F(RvResourcesTest, ALaterRegistrationReplacesTheFirst)
{
    TRvTranslation::TranslationRegister<TMark>(QStringLiteral("CES"));
    Start(QStringLiteral("ces"));
    EXPECT_EQ(TMark::Runs, 1);
    // TMark replaces no text, so the Polish key comes back; had the first Czech translation run as
    // well, this would be "Průběžný: %s".
    EXPECT_EQ(RvResStr(QStringLiteral("Bieżący: %s")), QStringLiteral("Bieżący: %s"));
}

TEST(RvResourcesParams, LanguageFromTheCommandLine)
{
    // The rows show that the switch is matched without regard to case and at any position, that
    // the first of two wins, and that the leading dash is required.
    struct {
        QStringList Params;
        bool Found;
        const char* Id;
    } cases[] = {
        {{QStringLiteral("plik.sht"), QStringLiteral("-LANG:ces")}, true, "ces"},
        {{QStringLiteral("-lang:eng"), QStringLiteral("-lang:ces")}, true, "eng"},
        {{QStringLiteral("plik.sht"), QStringLiteral("lang:ces")}, false, ""},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        TRvResourcesParams params(c.Params);
        // Starting from an old value shows that Language overwrites id even when it returns false.
        QString id = QStringLiteral("stare");
        EXPECT_EQ(params.Language(id), c.Found) << c.Params.join(u' ').toStdString();
        EXPECT_EQ(id, QString::fromLatin1(c.Id));
    }
}

}  // namespace
