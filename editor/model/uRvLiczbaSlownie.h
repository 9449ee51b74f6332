#pragma once
// A whole number in words, in Polish (0), German (1) or Russian (2), as the
// amounts-in-words of the forms write it (Polish words joined without
// blanks: 121 is "stodwadzieściajeden").

#include <QString>

// Empty for 0, for a negative value and for an unknown language.
QString LiczbaSlownie(int32_t value, int language);
