#pragma once
// Code pages of the 8-bit texts that the DOS and early Windows versions of
// the editor wrote, the document languages, and the conversion between the
// code pages by a table of character positions.

#include <QByteArray>
#include <cstdint>

// Code page of legacy 8-bit text. The ordinals index the conversion table and
// are stored in files (through the DBF header's code-page byte): keep them.
enum TStandardyZnakow : uint8_t {
    szBrak = 0,         // Polish letters written as their plain Latin base letters
    szMazovia = 1,
    szDHN = 2,
    szLatin2 = 3,       // code page 852
    szIso = 4,          // ISO 8859-2
    szDHN2 = 5,
    szWindows1250 = 6,
    szWindows852 = 7,
    szWinCyryl = 8,
    szOKICyryl = 9,
};
constexpr int StandardyZnakowCount = 10;

// Document language; the ordinals are stored in DBF headers and in the
// language field of documents.
enum TLanguages : uint8_t {
    lgPolish = 0,
    lgGerman = 1,
    lgCirilic = 2,
    lgCzech = 3,
    lgSlovak = 4,
    lgHungarian = 5,
    lgRumanian = 6,
    lgSerbian = 7,
    lgEstonian = 8,
    lgLatvian = 9,
    lgLithuanian = 10,
    lgNorwegian = 11,
    lgSwedish = 12,
    lgFinnish = 13,
    lgItalian = 14,
    lgFrench = 15,
    lgSpannish = 16,
    lgPortuguese = 17,
    lgDutch = 18,
};
constexpr int LanguagesCount = 19;

// A language code read from a file is valid when it lies in 0..18.
constexpr bool IsValidLanguage(int code) { return code >= 0 && code < LanguagesCount; }

// Converts an 8-bit text between code pages; the result has the same length.
// 00 becomes a blank, bytes below 7F are copied, other bytes go through the
// position table (a byte the source row does not hold is copied). Never fails.
QByteArray Convert(const QByteArray& source, TStandardyZnakow from, TStandardyZnakow to);
