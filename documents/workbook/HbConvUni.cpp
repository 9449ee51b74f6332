/*
 * Turns 8-bit document text into Unicode, one byte to one character. A table built at compile time
 * gives each byte its set and its position there; the set selects an alphabet (Polish, German, the
 * caller's first or second language, or the additional characters) and the position selects the
 * letter in it. A byte of no set keeps its value as the code point. Both public conversions refuse
 * Cyrillic as the second language before they look up a byte, and a position beyond the chosen
 * alphabet raises an exception.
 */
#include "documents/workbook/HbConvUni.h"

#include <array>

namespace {

// Byte sets of the document alphabet, in position order.
constexpr uint8_t PlSet[] = {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1,
                             0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7};
constexpr uint8_t GermanSet[] = {0x8E, 0x99, 0xE1, 0x9A, 0x84, 0x94, 0x81};
// Holds 47 codes, exactly the length of the Cyrillic alphabet, the longest one below; a shorter
// alphabet leaves the codes at the end without a letter.
constexpr uint8_t FirstSet[] = {
    0xD4, 0x80, 0x88, 0x82, 0x83, 0x97, 0x85, 0x87, 0xF3, 0xAA, 0x8A, 0x8B,
    0x8C, 0x9D, 0x93, 0xA8, 0x96, 0xF4, 0xA9, 0xAB, 0x9B, 0xF5, 0x9F, 0xF6,
    0xF7, 0x89, 0xFC, 0xAC, 0xAD, 0xF9, 0xE0, 0xE2, 0xFA, 0xFB, 0xE5, 0xE6,
    0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xFD, 0xF2};
// Holds 32 codes, enough for every alphabet below except the Cyrillic one with its 47 letters.
constexpr uint8_t SecondSet[] = {
    0xD6, 0xB7, 0xD8, 0xD3, 0xBD, 0xD7, 0xB5, 0xC6, 0xD5, 0xB8, 0xE3, 0xBE,
    0xC7, 0xB6, 0xE4, 0xD1, 0xD2, 0xCF, 0xBF, 0xD0, 0xB4, 0xB9, 0xC0, 0xC1,
    0xCA, 0xC2, 0xCB, 0xCC, 0xCE, 0xC3, 0xC5, 0xD9};
constexpr uint8_t AddChars[] = {0x15};

constexpr char16_t AddCharsAlphabet[] = u"\u00A7";  // §

// Alphabets in the order of TLanguages. Cyrillic leaves out the letters that
// look like Latin ones: those stay at their Latin codes.
constexpr const char16_t* Alphabets[LanguagesCount] = {
    u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż",
    u"ÄÖßÜäöü",
    u"БГДЁЖИЙЛПУФЦЧШЩЪЫЬЭЮЯбвгдёжзийклмнптфцчшщъыьэюя",
    u"ÁČĎÉĚÍŇŘŠŤÚŮÝŽáčďéěíňřšťúůýž",
    u"ÁČĎÉÍĹĽŇÔŔŠŤÚÝŽáčďéíĺľňôŕšťúýž",
    u"ÁÉÍŐŰÚáéíőűú",
    u"ĂÎŞŢăîşţ",
    u"ČĐŠŽčđšž",
    u"ČŠŽŌčšžō",
    u"ĀČĒĢĪĶĻŅŖŠŪŽāčēģīķļņŗšūž",
    u"ČĒĚĖĮŠŪŲŽčēěėįšūųž",
    u"ÆØÅæøå",
    u"Åå",
    u"Åå",
    u"ÀÈÉÌÎÍÒÙÚàèéìîíòùú",
    u"ÀÂÇÉÊËÈÏÎÔŒÙÛàâçéêëèïîôœùû",
    u"ÁÉÍÑÚáéíñú",
    u"ÀÁÂÃÇÉÊÍÒÔÕÚàáâãçéêíòôõú",
    u"ÀÁÂÈÉÊËÌÎÏÍÒÔÙÚÛàáâèéêëìîïíòôùúû",
};

enum SetKind : uint8_t { skNone, skPl, skGerman, skFirst, skSecond, skAdd };

struct ByteClass {
    SetKind kind = skNone;
    uint8_t pos = 0;
};

// Which set each byte belongs to and where; the sets do not overlap.
constexpr std::array<ByteClass, 256> BuildClasses()
{
    // Value initialisation marks all 256 bytes as skNone, so only the bytes listed in a set need
    // an entry.
    std::array<ByteClass, 256> r{};
    auto put = [&r](const uint8_t* set, int n, SetKind kind) {
        for (int i = 0; i < n; ++i)
            r[set[i]] = ByteClass{kind, static_cast<uint8_t>(i)};
    };
    put(PlSet, int(std::size(PlSet)), skPl);
    put(GermanSet, int(std::size(GermanSet)), skGerman);
    put(FirstSet, int(std::size(FirstSet)), skFirst);
    put(SecondSet, int(std::size(SecondSet)), skSecond);
    put(AddChars, int(std::size(AddChars)), skAdd);
    return r;
}

constexpr std::array<ByteClass, 256> Classes = BuildClasses();

int PosIn(uint8_t c, SetKind kind)
{
    // A byte belongs to at most one set, so comparing the kind is enough; position 0 is a valid
    // answer, hence -1 for "not in this set".
    return Classes[c].kind == kind ? Classes[c].pos : -1;
}

QStringView AlphabetView(const char16_t* a)
{
    // The length comes from the closing zero of the literal, so each alphabet must stay
    // zero-terminated.
    return QStringView(a);
}

[[noreturn]] void RaiseSecondLangCirilic()
{
    throw ESecondLangCirilic(
        QStringLiteral("Drugi definiowany język nie może być oparty na alfabecie cyrylicznym."));
}

QChar CharFromSet(uint8_t c, TLanguages firstLang, TLanguages secondLang)
{
    const ByteClass cls = Classes[c];
    switch (cls.kind) {
    case skPl: return WideCharByLangPos(lgPolish, cls.pos);
    // The set can be longer than the language's alphabet: position 30 with the seven German
    // letters raises the exception of WideCharByPos.
    case skFirst: return WideCharByLangPos(firstLang, cls.pos);
    case skSecond: return WideCharByLangPos(secondLang, cls.pos);
    case skGerman: return WideCharByLangPos(lgGerman, cls.pos);
    case skAdd: {
        const QStringView add(AddCharsAlphabet);
        return WideCharByPos(add, int(add.size()) - 1, cls.pos);
    }
    case skNone: break;
    }
    return QChar(char16_t(c));  // Latin-1 reading
}

} // namespace

int PosInPlSet(uint8_t c) { return PosIn(c, skPl); }
int PosInGermanSet(uint8_t c) { return PosIn(c, skGerman); }
int PosInFirstSet(uint8_t c) { return PosIn(c, skFirst); }
int PosInSecondSet(uint8_t c) { return PosIn(c, skSecond); }
int PosInAddChars(uint8_t c) { return PosIn(c, skAdd); }

QStringView LanguageAlphabet(TLanguages lang)
{
    return IsValidLanguage(lang) ? AlphabetView(Alphabets[lang]) : QStringView();
}

QChar WideCharByPos(QStringView alphabet, int highIndex, int position)
{
    // The test against the real size protects the access below even when a caller passes a
    // highIndex larger than the alphabet.
    if (position < 0 || position > highIndex || position >= alphabet.size())
        throw Exception(QStringLiteral("Nieprawidłowa pozycja w tablicy znaków Unicode: %1").arg(position));
    return alphabet[position];
}

QChar WideCharByLangPos(TLanguages lang, int position)
{
    if (!IsValidLanguage(lang))
        throw Exception(QStringLiteral("Brak obsługi dla języka: %1").arg(int(lang)));
    const QStringView alphabet = AlphabetView(Alphabets[lang]);
    return WideCharByPos(alphabet, int(alphabet.size()) - 1, position);
}

QChar CharToUniChar(uint8_t c, TLanguages firstLang, TLanguages secondLang)
{
    // Tested before the byte is classified, so the exception comes even for a plain letter that
    // needs no language.
    if (secondLang == lgCirilic)
        RaiseSecondLangCirilic();
    return CharFromSet(c, firstLang, secondLang);
}

QString StringToUniString(const QByteArray& source, TLanguages firstLang, TLanguages secondLang)
{
    if (source.isEmpty())
        return QString();
    // One test covers the whole text, which is why the loop calls CharFromSet and not
    // CharToUniChar.
    if (secondLang == lgCirilic)
        RaiseSecondLangCirilic();
    // The characters start uninitialised because the loop writes every one of them; if a byte
    // raises, no partial text is returned.
    QString result(source.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < source.size(); ++i)
        out[i] = CharFromSet(static_cast<uint8_t>(source[i]), firstLang, secondLang);
    return result;
}
