/*
 * Tests the reading of Mazovia text as Unicode, where the bytes above ASCII fall into a Polish, a
 * German, a first and a second set. A byte's place in its set is the index of a letter in an
 * alphabet: the Polish and German sets have fixed alphabets, while the first and second sets use
 * the two languages given by the caller. The tests check the alphabets, then the places, then both
 * together through StringToUniString, and last the errors.
 */
#include "TestPrint.h"
#include "documents/workbook/HbConvUni.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The order within these four arrays is the thing under test: the index of a byte here is the
// position expected from its PosIn function.
const QByteArray PlBytes = Hex("8F 95 90 9C A5 A3 98 A0 A1 86 8D 91 92 A4 A2 9E A6 A7");
const QByteArray GermanBytes = Hex("8E 99 E1 9A 84 94 81");
const QByteArray FirstBytes = Hex(
    "D4 80 88 82 83 97 85 87 F3 AA 8A 8B 8C 9D 93 A8 96 F4 A9 AB 9B F5 9F F6 F7 89 FC AC AD F9 E0 E2 FA FB E5 E6 E7"
    " E8 E9 EA EB EC ED EE EF FD F2");
const QByteArray SecondBytes = Hex(
    "D6 B7 D8 D3 BD D7 B5 C6 D5 B8 E3 BE C7 B6 E4 D1 D2 CF BF D0 B4 B9 C0 C1 CA C2 CB CC CE C3 C5 D9");

struct AlphabetCase {
    TLanguages lang;
    const char16_t* letters;
};

// The entries must stay in the order of the TLanguages values, because a later test picks them
// with Alphabets[lgCirilic] and Alphabets[lgDutch].
const AlphabetCase Alphabets[] = {
    {lgPolish, u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż"},
    {lgGerman, u"ÄÖßÜäöü"},
    {lgCirilic, u"БГДЁЖИЙЛПУФЦЧШЩЪЫЬЭЮЯбвгдёжзийклмнптфцчшщъыьэюя"},
    {lgCzech, u"ÁČĎÉĚÍŇŘŠŤÚŮÝŽáčďéěíňřšťúůýž"},
    {lgSlovak, u"ÁČĎÉÍĹĽŇÔŔŠŤÚÝŽáčďéíĺľňôŕšťúýž"},
    {lgHungarian, u"ÁÉÍŐŰÚáéíőűú"},
    {lgRumanian, u"ĂÎŞŢăîşţ"},
    {lgSerbian, u"ČĐŠŽčđšž"},
    {lgEstonian, u"ČŠŽŌčšžō"},
    {lgLatvian, u"ĀČĒĢĪĶĻŅŖŠŪŽāčēģīķļņŗšūž"},
    {lgLithuanian, u"ČĒĚĖĮŠŪŲŽčēěėįšūųž"},
    {lgNorwegian, u"ÆØÅæøå"},
    {lgSwedish, u"Åå"},
    {lgFinnish, u"Åå"},
    {lgItalian, u"ÀÈÉÌÎÍÒÙÚàèéìîíòùú"},
    {lgFrench, u"ÀÂÇÉÊËÈÏÎÔŒÙÛàâçéêëèïîôœùû"},
    {lgSpannish, u"ÁÉÍÑÚáéíñú"},
    {lgPortuguese, u"ÀÁÂÃÇÉÊÍÒÔÕÚàáâãçéêíòôõú"},
    {lgDutch, u"ÀÁÂÈÉÊËÌÎÏÍÒÔÙÚÛàáâèéêëìîïíòôùúû"},
};

TEST(HbConvUni, AlphabetsHoldEveryLetterAndNothingBeyond)
{
    // The lengths are indexed by language value and guard the letter strings above: a letter lost
    // from a literal stops the test here instead of passing unnoticed.
    const int sizes[] = {18, 7, 47, 28, 30, 12, 8, 8, 8, 24, 18, 6, 2, 2, 18, 26, 10, 24, 32};
    for (const AlphabetCase& a : Alphabets) {
        const QString expected = QString::fromUtf16(a.letters);
        ASSERT_EQ(expected.size(), sizes[a.lang]) << int(a.lang);
        EXPECT_EQ(LanguageAlphabet(a.lang).toString(), expected) << int(a.lang);
        for (int p = 0; p < expected.size(); ++p)
            EXPECT_EQ(WideCharByLangPos(a.lang, p), expected[p]) << int(a.lang) << " at " << p;
        // Valid positions run from 0 to size - 1, so the first index past the end and -1 must both
        // throw.
        EXPECT_THROW(WideCharByLangPos(a.lang, int(expected.size())), Exception);
        EXPECT_THROW(WideCharByLangPos(a.lang, -1), Exception);
    }
}

TEST(HbConvUni, ByteSetsGivePositionsInOrder)
{
    const struct { const QByteArray& bytes; int (*pos)(uint8_t); } sets[] = {
        {PlBytes, PosInPlSet}, {GermanBytes, PosInGermanSet}, {FirstBytes, PosInFirstSet},
        {SecondBytes, PosInSecondSet}};
    for (const auto& s : sets)
        for (int i = 0; i < s.bytes.size(); ++i)
            EXPECT_EQ(s.pos(uint8_t(s.bytes[i])), i);
    EXPECT_EQ(PosInAddChars(0x15), 0);
    // A byte outside the set gives -1. 0x8F belongs to the Polish set, so the first set must not
    // claim it.
    EXPECT_EQ(PosInPlSet('A'), -1);
    EXPECT_EQ(PosInFirstSet(0x8F), -1);
    EXPECT_EQ(PosInAddChars(0x16), -1);
}

// A Mazovia document in Czech and Slovak: each set reads through its language.
TEST(HbConvUni, EverySetByteReadsThroughItsLanguage)
{
    // Cyrillic has 47 letters and Dutch 32, exactly as many as the first and second sets have
    // bytes, so no byte falls beyond its alphabet. The Polish and German sets must give the same
    // letters whatever the two languages are.
    const QString first = QString::fromUtf16(Alphabets[lgCirilic].letters);
    const QString second = QString::fromUtf16(Alphabets[lgDutch].letters);
    EXPECT_EQ(StringToUniString(PlBytes, lgCirilic, lgDutch), QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż"));
    EXPECT_EQ(StringToUniString(GermanBytes, lgCirilic, lgDutch), QStringLiteral("ÄÖßÜäöü"));
    EXPECT_EQ(StringToUniString(FirstBytes, lgCirilic, lgDutch), first);
    EXPECT_EQ(StringToUniString(SecondBytes, lgCirilic, lgDutch), second);
}

struct UniCase {
    const char* name;
    QByteArray source;
    TLanguages first, second;
    const char16_t* expected;
};

class HbConvUniCases : public ::testing::TestWithParam<UniCase> {};

TEST_P(HbConvUniCases, Converts)
{
    const UniCase& c = GetParam();
    EXPECT_EQ(StringToUniString(c.source, c.first, c.second), QString::fromUtf16(c.expected));
}

// A byte is resolved by place: 0x80 stands at 1 in the first set, which is "Č" in Czech and "Г" in
// Cyrillic. Bytes in no set keep their value as the character code. Empty text comes back empty
// even with a Cyrillic second language, although "A" throws with the same pair.
INSTANTIATE_TEST_SUITE_P(Documents, HbConvUniCases, ::testing::Values(
    UniCase{"czech_first", "\x80", lgCzech, lgGerman, u"Č"},
    UniCase{"cyrillic_first", "\x80", lgCirilic, lgCzech, u"Г"},
    UniCase{"paragraph", "\x15", lgPolish, lgPolish, u"§"},
    UniCase{"plain_letter_any_language", "A", lgDutch, lgFrench, u"A"},
    UniCase{"latin1_reading_of_other_bytes", "\xFF\x7F", lgPolish, lgGerman, u"\u00FF\u007F"},
    // Mazovia "Łódź" in a Czech/Slovak document
    UniCase{"polish_word", "\x9C\xA2\x64\xA6", lgCzech, lgSlovak, u"Łódź"},
    // position 20 of the first set exists in Czech
    UniCase{"czech_position_20", "\x9B", lgCzech, lgGerman, u"ň"},
    UniCase{"empty_with_cyrillic_second", "", lgPolish, lgCirilic, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HbConvUni, Errors)
{
    // the Cyrillic alphabet needs the 47-byte set: never the second language
    try {
        StringToUniString("A", lgPolish, lgCirilic);
        FAIL();
    } catch (const ESecondLangCirilic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Drugi definiowany język nie może być oparty na alfabecie cyrylicznym."));
    }
    EXPECT_THROW(CharToUniChar('A', lgGerman, lgCirilic), ESecondLangCirilic);

    // position 20 of the first set does not exist in Swedish (2 letters)
    try {
        StringToUniString("\x9B", lgSwedish, lgGerman);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa pozycja w tablicy znaków Unicode: 20"));
    }
    try {
        WideCharByLangPos(TLanguages(19), 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak obsługi dla języka: 19"));
    }
    // 0xD6 is the first byte of the second set, so it is the second language that gets looked up,
    // and 40 is not a language.
    EXPECT_THROW(StringToUniString("\xD6", lgPolish, TLanguages(40)), Exception);
    EXPECT_THROW(WideCharByPos(u"ab", 1, 2), Exception);
    EXPECT_EQ(WideCharByPos(u"ab", 1, 1), QChar(u'b'));
}

} // namespace
