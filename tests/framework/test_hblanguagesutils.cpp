/*
 * Checks exact results of Polish to Russian transliteration, letter replacement, the national
 * keyboards, the language collection and the mapping of language numbers to ISO codes. Each test
 * builds its own objects, but two of them touch shared state. The keyboard test puts a fake in
 * place of the process-wide key source and takes it out again when the fake is destroyed. The
 * registration test registers the language service, asks for it through two lookups and
 * unregisters it at the end.
 */
#include "framework/HbLanguagesUtils.h"
#include "framework/HbRailDataLanguages.h"
#include "platform/di/Container.h"
#include "platform/rtl/RtlTestPrint.h"
#include <QSet>
#include <gtest/gtest.h>

TEST(HbLanguagesUtils, Transliteration)
{
    THbLanguageTransliterationPL2RU t;
    // Longer groups must win over their parts: "szcz" gives щ, not ш and ч, and "rz" gives р. The
    // letter e depends on what stands before it: э at the start of a word or after a vowel (Ewa,
    // poeta), е after a converted consonant (rzeka).
    struct Case { const char* in; const char* out; } cases[] = {
        {"szczyt", "щыт"},
        {"Ewa", "Эва"},
        {"poeta", "поэта"},
        {"Józef", "Йозеф"},
        {"Quo", "Qуо"},
        {"szczyt Ewa poeta Józef Quo", "щыт Эва поэта Йозеф Qуо"},
        {"SZCZECIN", "ЩЕЦИН"},
        {"Chełm", "Хелм"},
        {"rzeka Żywiec", "река Жывец"},
        {"Jan, 12-3!", "Ян, 12-3!"},
        {"Kraków", "Краков"},
        {"Łódź", "Лод"},
        {"dźwig", "двиг"},
        {"Xeno", "Xэно"},  // after a letter no table covers, e starts anew
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Execute(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HbLanguagesUtils, CorrectorAndRussianConversion)
{
    IPtr<IHbStringConversion> conv = CreateRussianTextConversion();
    // C becomes К here, whereas the transliteration above turns the c of SZCZECIN into Ц.
    EXPECT_EQ(conv->Execute("CARGO"), QString::fromUtf8("КАРГО"));
    EXPECT_EQ(conv->Execute("Cargo"), QString::fromUtf8("Карго"));
    EXPECT_EQ(conv->Execute("PKP Cargo SA"), QString::fromUtf8("ПКП Карго СА"));

    THbCharsReplaceCorrector c;
    c.Add("ab", "xy")->Add("Q", "w");
    // Pairs match without regard to case, and the case of the source is carried over letter by
    // letter: aB gives xY, and q gives w although the pair was added as Q.
    EXPECT_EQ(c.Execute("Ab aB qQ abab"), "Xy xY wW xyxy");
    EXPECT_THROW(c.Add("AB", "ab"), EArgumentException);  // equal in upper case
    EXPECT_THROW(c.Add("AB", "ABC"), EArgumentException);
    EXPECT_THROW(c.Add("AB", "cd"), EListError);  // the key is there already
}

namespace {
// Holds the keys a test pretends are down. The lambdas capture this object's address, so it must
// stay in place while installed; the destructor puts an empty source back.
struct FakeKeys {
    QSet<uint16_t> down;
    bool caps = false;
    FakeKeys()
    {
        SetKeyStateSource({[this](uint16_t k) { return down.contains(k); }, [this](uint16_t k) {
                               return k == VK_CAPITAL_KEY && caps;
                           },
                           [this](uint16_t k) { down.remove(k); }});
    }
    ~FakeKeys() { SetKeyStateSource({}); }
};
} // namespace

TEST(HbLanguagesUtils, Keyboards)
{
    FakeKeys keys;
    IPtr<IHbEditKeyboard> kb(new THbEditKeyBoard);
    EXPECT_EQ(kb->GetKeyboard(), kbPolish);
    EXPECT_EQ(kb->GetUnicode('A', true), QChar(0));  // the Polish keyboard has no letters
    int changes = 0;
    TKeyboard last = kbPolish;
    kb->OnChanged().Add([&](TKeyboard k) { ++changes; last = k; });
    kb->SetKeyboard(kbGerman);
    kb->SetKeyboard(kbGerman);
    // Setting the same keyboard a second time must not notify the listeners.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, kbGerman);

    EXPECT_EQ(kb->GetUnicode('A', false), QChar(0));  // right Alt not held
    keys.down.insert(VK_RMENU_KEY);
    EXPECT_EQ(kb->GetUnicode('A', false), QChar(u'ä'));
    keys.down.insert(VK_SHIFT_KEY);
    EXPECT_EQ(kb->GetUnicode('A', false), QChar(u'Ä'));
    keys.caps = true;
    EXPECT_EQ(kb->GetUnicode('A', false), QChar(u'ä'));  // Shift and Caps Lock cancel
    keys.down.remove(VK_SHIFT_KEY);
    EXPECT_EQ(kb->GetUnicode('A', false), QChar(u'Ä'));
    EXPECT_EQ(kb->GetUnicode('B', false), QChar(0));
    EXPECT_EQ(kb->KeyStateAssigned('S', false), 3);
    keys.down.clear();
    keys.caps = false;
    // With true as second argument the letter comes without right Alt; the same flag gave nothing
    // on the Polish keyboard.
    EXPECT_EQ(kb->GetUnicode('S', true), QChar(u'ß'));  // the key alone

    // Russian letters come without a modifier
    kb->SetKeyboard(kbRussian);
    EXPECT_EQ(kb->GetUnicode('A', false), QChar(u'а'));
    EXPECT_EQ(kb->GetUnicode('Q', false), QChar(u'я'));
    EXPECT_EQ(kb->GetUnicode(0xBC, false), QChar(u'ч'));

    kb->SetKeyboard(kbItalian);
    keys.down.insert(VK_RMENU_KEY);
    kb->KeyState()->ClearKeyState();
    // The clearing goes through the third callback of the fake, which removes the key from its
    // set.
    EXPECT_FALSE(keys.down.contains(VK_RMENU_KEY));
}

TEST(HbLanguagesUtils, KeyboardTablesAndNames)
{
    // Keys and capital letters are parallel tables, so a key added to one needs its letter in the
    // other.
    for (int k = 0; k < KeyboardCount; ++k)
        EXPECT_EQ(THbEditKeyBoard::KeyboardKeys(TKeyboard(k)).size(),
                  THbEditKeyBoard::KeyboardBigLetters(TKeyboard(k)).size())
            << k;
    EXPECT_EQ(THbEditKeyBoard::KeyboardBigLetters(kbRussian).size(), 32);
    const TKeyboardStringArray captions = THbEditKeyBoard::KeyboardsCaptions();
    EXPECT_EQ(captions[kbPolish], "Klawiatura &polska");
    EXPECT_EQ(captions[kbItalian], "Klawiatura włoska");
    EXPECT_EQ(THbEditKeyBoard::KeyboardName(kbLatvian), "łotewska");
}

TEST(HbLanguagesUtils, LanguagesCollection)
{
    THbLanguagesInfoColl coll;
    coll.Add("pl", "polski");
    coll.Add("ru", "rosyjski");
    ASSERT_EQ(coll.Count(), 2);
    EXPECT_EQ(coll[1]->Id(), "ru");
    THbLanguageInfoItem copy;
    copy.Assign(coll[0]);
    EXPECT_EQ(copy.Name(), "polski");
}

TEST(HbRailDataLanguages, IdToIso)
{
    THbDataLanguageIdToISO_639_2 c;
    EXPECT_EQ(c.IdToIsoId(1), "pol");
    // Text holding a number is accepted like the number itself; zero and Null raise.
    EXPECT_EQ(c.IdToIsoId(Variant("4")), "eng");
    EXPECT_EQ(c.IdToIsoId(5), "rus");
    try {
        c.IdToIsoId(0);
        FAIL();
    } catch (const ELanguageIdNotSupported& e) {
        EXPECT_EQ(e.Message(), "Nie obsługiwany identyfikator języka: 0");
    }
    EXPECT_THROW(c.IdToIsoId(Variant::Null()), ELanguageIdNotSupported);
}

TEST(HbRailDataLanguages, Registration)
{
    RegisterHbRailDataLanguagesTypes();
    IPtr<IHbDataLanguageIdToISO> a = ServiceLocator::GetService<IHbDataLanguageIdToISO>();
    EXPECT_EQ(a, ServiceLocator::GetService<IHbDataLanguageIdToISO>());
    EXPECT_EQ(a->IdToIsoId(2), "ger");
    IPtr<IHbDataLanguageIdToISO> f1 = FMCreateInterface<IHbDataLanguageIdToISO>();
    IPtr<IHbDataLanguageIdToISO> f2 = FMCreateInterface<IHbDataLanguageIdToISO>();
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(f1->IdToIsoId(3), "fre");
    UnregisterHbRailDataLanguagesTypes();
    // With false as second argument a lookup after unregistering gives an empty pointer.
    EXPECT_FALSE(FMCreateInterface<IHbDataLanguageIdToISO>(nullptr, false));
}
