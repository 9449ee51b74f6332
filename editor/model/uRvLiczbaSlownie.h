#pragma once
// A whole number in words, in Polish (0), German (1) or Russian (2), as the
// amounts-in-words of the forms write it (Polish words joined without
// blanks: 121 is "stodwadzieściajeden").
//
// The word tables are filled before the first conversion: Polish and German
// from built-in constants, Russian from the program resource
// "LICZEBNIKI_ROSYJSKI" of type "UNICODEDATA" (built from
// data/liczebniki/rosyjski.txt). Everything runs on the one UI thread.

#include <QString>

// Empty for 0, for a negative value and for an unknown language.
QString LiczbaSlownie(int32_t value, int language);

// The program resource of the Russian words.
inline const QString kLiczebnikiRosyjskieZasob = QStringLiteral(":/UNICODEDATA/LICZEBNIKI_ROSYJSKI");

// Fills all word tables anew; run once before the first conversion.
void PrzygotujStale();

// Reads the Russian words from a resource of records (u8 identifier, i32
// character count, UTF-16 characters; identifier 0 or the end stops). A
// missing or damaged resource leaves the Russian words empty, logs a warning
// and answers false.
bool PrzygotujRosyjski(const QString& AZasob = kLiczebnikiRosyjskieZasob);
