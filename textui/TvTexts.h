#pragma once
// The framework's own texts: message-box titles and buttons, file and
// directory messages, dialog captions, the names of the palette entries the
// colour dialog offers, the mouse options dialog and a few more. Each is a
// replaceable resource string (LoadResString) with English wording; the
// language set-up runs one of the installers before the first window opens,
// and both put the same Polish texts in place.

#include <QString>

namespace tv {

struct TTvFrameworkText {
    const char* Id;       // resource string id
    const char* English;  // the framework's own text
    const char* Polish;   // what the installers put in place
};

inline constexpr int TvFrameworkTextCount = 146;

// The table in its fixed order (rows 1 to 146 are indexes 0 to 145). Rows
// with the same English wording are different texts of different dialogs.
const TTvFrameworkText* TvFrameworkTexts();
// The current text of a row (1-based): the installed one, else English.
// An unknown row gives an empty text.
QString TvFrameworkText(int row);

// Rows by use (1-based).
inline constexpr int tvtYes = 1, tvtNo = 2, tvtOK = 3, tvtCancel = 4;
inline constexpr int tvtWarning = 5, tvtError = 6, tvtInformation = 7, tvtConfirm = 8;
inline constexpr int tvtNoHelp = 32, tvtHelpTitle = 33;
inline constexpr int tvtColorsFirst = 34, tvtColorsLast = 43;
inline constexpr int tvtPaletteNamesFirst = 44, tvtPaletteNamesLast = 136;
inline constexpr int tvtMouseFirst = 137, tvtMouseLast = 142;
inline constexpr int tvtErrorCaption = 143, tvtCalculator = 144;
inline constexpr int tvtProgressCurrent = 145, tvtProgressTotal = 146;

// Put the Polish texts in place of all 146 rows, then reload the
// message-box texts. Either may run more than once.
void TvResourcesPreparePol();
void TvResourcesPrepareCes();

}  // namespace tv
