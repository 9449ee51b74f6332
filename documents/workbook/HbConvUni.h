#pragma once
// Unicode reading of a document's 8-bit text. The text is Mazovia-based: the
// Polish and German letters sit at their Mazovia codes, and two further byte
// sets carry the letters of the document's first and second language by
// position in that language's alphabet.

#include "documents/workbook/HbConvert.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

HB_DECLARE_EXCEPTION(ESecondLangCirilic, Exception)

// Every byte through CharToUniChar; the result has the same length.
// Raises ESecondLangCirilic when the second language is lgCirilic and the
// text is not empty.
QString StringToUniString(const QByteArray& source, TLanguages firstLang, TLanguages secondLang);

QChar CharToUniChar(uint8_t c, TLanguages firstLang, TLanguages secondLang);

// The letter at a 0-based position of the language's alphabet. Raises
// Exception "Brak obsługi dla języka: %d" for a language outside 0..18.
QChar WideCharByLangPos(TLanguages lang, int position);

// The character at a 0-based position of an alphabet whose last index is
// highIndex. Raises Exception "Nieprawidłowa pozycja w tablicy znaków
// Unicode: %d" when the position is negative or beyond highIndex.
QChar WideCharByPos(QStringView alphabet, int highIndex, int position);

// The alphabet of a language (empty for a code outside 0..18).
QStringView LanguageAlphabet(TLanguages lang);

// The byte's 0-based position in the set, or -1.
int PosInPlSet(uint8_t c);
int PosInGermanSet(uint8_t c);
int PosInFirstSet(uint8_t c);
int PosInSecondSet(uint8_t c);
int PosInAddChars(uint8_t c);
