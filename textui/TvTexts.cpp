/*
 * Keeps the framework's display texts as rows of resource id, English and Polish, and switches the
 * program to the Polish ones. A language set-up hands the Polish text of each row to the string
 * resources under the row's id, then lets the message boxes prepare their texts. Later a row is
 * looked up in those resources by the same id, with its English text passed along. The table is
 * constant and is never changed by a switch. A set-up call therefore belongs before the texts are
 * fetched, because strings already handed out are separate values and keep their language.
 */
#include "textui/TvTexts.h"

#include "framework/HbClasses.h"
#include "textui/MsgBox.h"

namespace tv {

namespace {

// Groups by row: 1-8 message boxes, 9-12 file and directory messages, 13-16
// calendar and character chart, 17-24 file dialog, 25-31 change-directory
// dialog, 32-33 help, 34-43 colour dialog, 44-136 palette entry names by
// view kind, 137-142 mouse options, 143 error caption, 144 calculator,
// 145-146 the progress view (replaced by themselves).
const TTvFrameworkText Texts[TvFrameworkTextCount] = {
    {"TvText001", "~Y~es", "~T~ak"},
    {"TvText002", "~N~o", "~N~ie"},
    {"TvText003", "O~K~", "O~K~"},
    {"TvText004", "Cancel", "Anuluj"},
    {"TvText005", "Warning", "Ostrzeżenie"},
    {"TvText006", "Error", "Błąd"},
    {"TvText007", "Information", "Informacja"},
    {"TvText008", "Confirm", "Potwierdzenie"},
    {"TvText009", "Too many files.", "Zbyt wiele plików."},
    {"TvText010", "Invalid drive or directory.", "Nieprawidłowy dysk lub katalog."},
    {"TvText011", "Invalid directory.", "Nieprawidłowy katalog."},
    {"TvText012", "Invalid file name.", "Nieprawidłowa nazwa pliku."},
    {"TvText013", "Calendar", "Kalendarz"},
    {"TvText014", "Su Mo Tu We Th Fr Sa", "Nd Pn Wt Śr Cz Pt So"},
    {"TvText015", "ASCII Chart", "Tablica znaków"},
    {"TvText016", "  Char: %s Decimal: %d Hex: %s  ", "  Znak: %s Dziesiętnie: %d Hex: %s  "},
    {"TvText017", "~F~iles", "~P~liki"},
    {"TvText018", "~O~pen", "Otwó~r~z"},
    {"TvText019", "O~K~", "O~K~"},
    {"TvText020", "~R~eplace", "~Z~astąp"},
    {"TvText021", "~C~lear", "~W~yczyść"},
    {"TvText022", "Cancel", "An~u~luj"},
    {"TvText023", "Help", "Pomoc"},
    {"TvText024", "Drives", "Dyski"},
    {"TvText025", "Change Directory", "Zmiana katalogu"},
    {"TvText026", "Directory ~n~ame", "~N~azwa katalogu"},
    {"TvText027", "Directory ~t~ree", "~D~rzewo katalogów"},
    {"TvText028", "O~K~", "O~K~"},
    {"TvText029", "~C~hdir", "~Z~mień"},
    {"TvText030", "~R~evert", "~P~rzywróć"},
    {"TvText031", "Help", "Pomoc"},
    {"TvText032", "\r No help available in this context.", "\r Brak tekstu pomocy na ten temat."},
    {"TvText033", "Help", "Pomoc"},
    {"TvText034", "Colors", "Kolory"},
    {"TvText035", "~G~roup", "~G~rupa"},
    {"TvText036", "~I~tem", "~E~lement"},
    {"TvText037", "~F~oreground", "~Z~nak"},
    {"TvText038", "~B~ackground", "~T~ło"},
    {"TvText039", "Text ", "Tekst "},
    {"TvText040", "~C~olor", "~K~olor"},
    {"TvText041", "O~K~", "O~K~"},
    {"TvText042", "Cancel", "An~u~luj"},
    {"TvText043", "Color", "Kolor"},
    {"TvText044", "Normal", "Normalny"},
    {"TvText045", "Disabled", "Niedostępny"},
    {"TvText046", "Shortcut", "Skrót"},
    {"TvText047", "Selected", "Wybrany"},
    {"TvText048", "Selected disabled", "Wybrany niedostępny"},
    {"TvText049", "Shortcut selected", "Skrót wybrany"},
    {"TvText050", "Speed bar", "Pasek narzędzi"},
    {"TvText051", "Frame/background", "Ramka/tło"},
    {"TvText052", "Frame icons", "Ikony ramki"},
    {"TvText053", "Scroll bar page", "Pasek przewijania"},
    {"TvText054", "Scroll bar icons", "Ikony paska przewijania"},
    {"TvText055", "Static text", "Tekst stały"},
    {"TvText056", "Text error value", "Tekst - wartość błędna"},
    {"TvText057", "Text warning value", "Tekst - ostrzeżenie"},
    {"TvText058", "Text correct value", "Tekst - wartość poprawna"},
    {"TvText059", "Text awarded value", "Tekst - wartość wyróżniona"},
    {"TvText060", "Text color 1", "Kolor tekstu 1"},
    {"TvText061", "Text color 2", "Kolor tekstu 2"},
    {"TvText062", "Text color 3", "Kolor tekstu 3"},
    {"TvText063", "Text color 4", "Kolor tekstu 4"},
    {"TvText064", "Text color 5", "Kolor tekstu 5"},
    {"TvText065", "Label normal", "Etykieta normalna"},
    {"TvText066", "Label selected", "Etykieta wybrana"},
    {"TvText067", "Label shortcut", "Skrót etykiety"},
    {"TvText068", "Button normal", "Przycisk normalny"},
    {"TvText069", "Button default", "Przycisk domyślny"},
    {"TvText070", "Button selected", "Przycisk wybrany"},
    {"TvText071", "Button disabled", "Przycisk niedostępny"},
    {"TvText072", "Button shortcut", "Skrót przycisku"},
    {"TvText073", "Button shadow", "Cień przycisku"},
    {"TvText074", "Cluster normal", "Przełączniki normalne"},
    {"TvText075", "Cluster selected", "Przełączniki wybrane"},
    {"TvText076", "Cluster shortcut", "Skrót przełączników"},
    {"TvText077", "Input normal", "Pole normalne"},
    {"TvText078", "Input focused (background)", "Pole bieżące (tło)"},
    {"TvText079", "Input selected", "Pole zaznaczone"},
    {"TvText080", "Input arrow", "Strzałka pola"},
    {"TvText081", "Input mask", "Maska pola"},
    {"TvText082", "Input error value", "Pole - wartość błędna"},
    {"TvText083", "Input selected, error value", "Pole zaznaczone, wartość błędna"},
    {"TvText084", "Input with range exceeded", "Pole - przekroczony zakres"},
    {"TvText085", "Input selected with range exceeded", "Pole zaznaczone - przekroczony zakres"},
    {"TvText086", "Input read-only", "Pole tylko do odczytu"},
    {"TvText087", "Input selected read-only", "Pole zaznaczone tylko do odczytu"},
    {"TvText088", "Input RO and RE", "Pole TO i PZ"},
    {"TvText089", "Input selected RO and RE", "Pole zaznaczone TO i PZ"},
    {"TvText090", "Input RO and error", "Pole TO i błąd"},
    {"TvText091", "Input selected RO and error", "Pole zaznaczone TO i błąd"},
    {"TvText092", "Input RO, RE and error", "Pole TO, PZ i błąd"},
    {"TvText093", "Input selected RO, RE and error", "Pole zaznaczone TO, PZ i błąd"},
    {"TvText094", "Input range exceeded and error", "Pole - przekroczony zakres i błąd"},
    {"TvText095", "Input range exceeded focused (background)", "Pole - przekroczony zakres, bieżące (tło)"},
    {"TvText096", "Input macro value", "Pole - wartość makra"},
    {"TvText097", "History button", "Przycisk historii"},
    {"TvText098", "History sides", "Boki historii"},
    {"TvText099", "History bar page", "Pasek historii"},
    {"TvText100", "History bar icons", "Ikony paska historii"},
    {"TvText101", "Page slant normal", "Skos zakładki normalny"},
    {"TvText102", "Page slant selected", "Skos zakładki wybrany"},
    {"TvText103", "Page normal", "Zakładka normalna"},
    {"TvText104", "Text in page panel", "Tekst w panelu zakładki"},
    {"TvText105", "Page label selected", "Etykieta zakładki wybrana"},
    {"TvText106", "Page label hot", "Skrót etykiety zakładki"},
    {"TvText107", "Page selected", "Zakładka wybrana"},
    {"TvText108", "List normal", "Lista normalna"},
    {"TvText109", "List focused", "Lista - pozycja bieżąca"},
    {"TvText110", "List selected", "Lista - pozycja wybrana"},
    {"TvText111", "List divider", "Lista - separator"},
    {"TvText112", "Information panel", "Panel informacyjny"},
    {"TvText113", "Frame passive", "Ramka nieaktywna"},
    {"TvText114", "Frame active", "Ramka aktywna"},
    {"TvText115", "Frame icons", "Ikony ramki"},
    {"TvText116", "Scroll bar page", "Pasek przewijania"},
    {"TvText117", "Scroll bar icons", "Ikony paska przewijania"},
    {"TvText118", "Normal text", "Tekst normalny"},
    {"TvText119", "Frame", "Ramka"},
    {"TvText120", "Frame icons", "Ikony ramki"},
    {"TvText121", "Scroll bar page", "Pasek przewijania"},
    {"TvText122", "Scroll bar icons", "Ikony paska przewijania"},
    {"TvText123", "Text", "Tekst"},
    {"TvText124", "Topic inactive", "Temat nieaktywny"},
    {"TvText125", "Topic active", "Temat aktywny"},
    {"TvText126", "Frame passive", "Ramka nieaktywna"},
    {"TvText127", "Frame active", "Ramka aktywna"},
    {"TvText128", "Frame icons", "Ikony ramki"},
    {"TvText129", "Text", "Tekst"},
    {"TvText130", "Page control indicator normal", "Wskaźnik zakładek normalny"},
    {"TvText131", "Page control item normal", "Pozycja zakładek normalna"},
    {"TvText132", "Page control label", "Etykieta zakładek"},
    {"TvText133", "Page control label selected", "Etykieta zakładek wybrana"},
    {"TvText134", "Page control label shortcut", "Skrót etykiety zakładek"},
    {"TvText135", "Page control item selected", "Pozycja zakładek wybrana"},
    {"TvText136", "Page control indicator selected", "Wskaźnik zakładek wybrany"},
    {"TvText137", "Mouse options", "Ustawienia myszy"},
    {"TvText138", "~M~ouse double click", "~P~odwójne kliknięcie myszy"},
    {"TvText139", "Fast       Medium      Slow", "Szybko      Średnio    Wolno"},
    {"TvText140", "~R~everse mouse buttons", "~Z~amiana klawiszy"},
    {"TvText141", "O~K~", "O~K~"},
    {"TvText142", "Cancel", "An~u~luj"},
    {"TvText143", "Error", "Błąd"},
    {"TvText144", "Calculator", "Kalkulator"},
    {"TvText145", "Bieżący: %s", "Bieżący: %s"},
    {"TvText146", "Ogółem: %s", "Ogółem: %s"},
};

// Works by id and not by the English text, because equal English texts can need different Polish
// ones: rows 4 and 22 are both "Cancel", but become "Anuluj" and "An~u~luj". Running it twice
// hands over the same pairs again. Nothing here puts the English texts back.
void InstallPolish()
{
    // Goes through the whole array, so a new row needs no change here, only a larger
    // TvFrameworkTextCount. A count larger than the number of rows would compile and leave empty
    // rows at the end, which this loop would hand over too; a smaller one does not compile. A
    // Polish text must keep the placeholders of the English one in kind and order, as row 16 does
    // with %s, %d, %s, since the arguments are the same for both languages.
    for (const TTvFrameworkText& t : Texts)
        ReplaceStrRes(QString::fromUtf8(t.Id), QString::fromUtf8(t.Polish));
    // Has to come after the loop: the message boxes prepare their texts at this point, and by then
    // the Polish ones must have been handed over.
    MessagesPrepareTexts();
}

}  // namespace

// Gives direct access to the rows with both languages, whatever language is set up. The array is
// static, so the pointer stays valid and the caller must not free it. No end mark follows the last
// row; stop at TvFrameworkTextCount. Indexes start at 0 here, while TvFrameworkText counts from 1:
// the entry at index 21 is row 22.
const TTvFrameworkText* TvFrameworkTexts()
{
    return Texts;
}

// Takes the row number used in the ids and in the group list above the table, so 13 stands for
// "TvText013", the calendar title. The text is looked up anew on each call and returned by value,
// so a caller that keeps it does not see a later language change.
QString TvFrameworkText(int row)
{
    // Numbers outside the table, 0 and negative ones included, give a null QString instead of a
    // read outside the array. Callers can test for it with isEmpty.
    if (row < 1 || row > TvFrameworkTextCount)
        return QString();
    // Row 1 is at index 0 and the last row at TvFrameworkTextCount - 1, which the check above
    // guarantees. This holds only while the rows stay in id order: a row put in the middle would
    // shift the number of each row after it, and callers asking by number would get the wrong
    // text.
    const TTvFrameworkText& t = Texts[row - 1];
    // The id must be spelled as InstallPolish passes it, which is why both take it from the same
    // row. The texts hold letters outside ASCII, such as those in "Błąd", so they are decoded as
    // UTF-8.
    return LoadResString(QString::fromUtf8(t.Id), QString::fromUtf8(t.English));
}

// Call it before views that copy their captions are built; those made earlier keep the strings
// they have.
void TvResourcesPreparePol()
{
    InstallPolish();
}

// The Czech set-up keeps the framework Polish; only the editor's own texts
// become Czech.
void TvResourcesPrepareCes()
{
    // The table has no Czech column, so the framework rows handed over are exactly those of
    // TvResourcesPreparePol: row 8, for example, is passed as "Potwierdzenie" in both set-ups.
    InstallPolish();
}

}  // namespace tv
