/*
 * Switches the program's messages between languages by replacing resource strings keyed by their
 * compiled Polish text. RegisterRvTranslations sets up the container and registers one process for
 * each language id. TRvResources::Execute takes the id from a string list and hands it to the
 * registry, whose LanguageSet runs the matching process; the English and Czech ones push a column
 * of the table into the string resources, where RvResStr looks messages up. Registration therefore
 * has to come before the first LanguageSet. The command line can supply a language id too, through
 * a separate parameter service.
 */
#include "textui/RvResources.h"

#include "framework/HbClasses.h"
#include "textui/ResourceFile.h"
#include "textui/TvTexts.h"

#include <QCoreApplication>
#include <mutex>

namespace {

// One message in its languages. The Polish field must not be null, since it is both the lookup key
// and the fallback for a missing translation. A missing English text therefore shows the Polish
// one, as in the row for "Kalendarz".
struct TMessageRow {
    const char* Polish;
    const char* English;  // nullptr: the Polish text again
    const char* Czech;    // nullptr: the text as it is
};

// The program's messages in table order: the compiled Polish text (the key),
// its English and its Czech translation.
const TMessageRow MessageRows[] = {
    {"Nazwa: %s jest użyta dla innej pozycji notatnika.\rWpisz inną nazwę pozycji.",
     "Name: %s is used by another notepad item.\rEnter another item name.",
     "Název: %s je použit pro jinou položku poznámkového bloku.\rZadejte jiný název položky."},
    {"Brak nazwy dla pozycji notatnika", "No name for the notepad item", "Chybí název položky poznámkového bloku"},
    {"Wystąpił nieobsłużony błąd podczas kontroli symbolu notatnika",
     "An unhandled error occurred while checking the notepad symbol",
     "Při kontrole symbolu poznámkového bloku došlo k neošetřené chybě"},
    {"<Nowa pozycja>", "<New item>", "<Nová položka>"},
    {"Internal error: New template record bookmark not valid.",
     "Internal error: New template record bookmark not valid.", nullptr},
    {" < Brak > ", " < None > ", " < Žádný > "},
    {"Błąd odczytu", "Reading error", "Chyba čtení"},
    {"Struktura danych nie obsługuje interfejsu: %s", "The data structure does not support the interface: %s",
     "Datová struktura nepodporuje rozhraní: %s"},
    {"Struktura danych dla klasy: %s nie obsługuje interfejsu: %s",
     "The data structure of the class: %s does not support the interface: %s",
     "Datová struktura třídy: %s nepodporuje rozhraní: %s"},
    {"Nie znaleziono sterownika drukarki o identyfikatorze: %d.\r\nUstaw właściwy sterownik w parametrach wydruku.",
     "No printer driver with the identifier: %d was found.\r\nSet the proper driver in the print parameters.",
     "Ovladač tiskárny s identifikátorem: %d nebyl nalezen.\r\nNastavte správný ovladač v parametrech tisku."},
    {"\003Test drukarki nie może być ukończony, ponieważ wydruki są kierowane do pliku.",
     "\003The printer test cannot be completed because printouts are sent to a file.",
     "\003Test tiskárny nelze dokončit, protože tisky jsou směrovány do souboru."},
    {"\003Masz otwarty program Pressdeck.\r\n\r\n\003Edycja w programie Railvantis jest niemożliwa.\r\n\r\n\003<c6>Zamknij "
     "program Pressdeck.</c>",
     "\003The Pressdeck program is open.\r\n\r\n\003Editing in the Railvantis program is not possible.\r\n\r\n\003<c6>Close "
     "the Pressdeck program.</c>",
     "\003Máte otevřený program Pressdeck.\r\n\r\n\003Úpravy v programu Railvantis nejsou možné.\r\n\r\n\003<c6>Zavřete "
     "program Pressdeck.</c>"},
    {"Nie można odczytać poprawnego ustawienia języka obcego z pliku. \rUstaw w oknie Opcje->Parametry językowe język, w "
     "który jest zapisany plik. \rPodczas odczytu pliku język rosyjski może być wybrany wyłącznie w pierwszym zestawie.",
     "Cannot read a valid foreign language setting from the file. \rIn the Options->Language parameters window set the "
     "language in which the file is saved. \rWhile the file is read, Russian may be chosen only in the first set.",
     "Ze souboru nelze přečíst správné nastavení cizího jazyka. \rV okně Volby->Jazykové parametry nastavte jazyk, ve "
     "kterém je soubor uložen. \rPři čtení souboru lze ruštinu zvolit pouze v první sadě."},
    {"\003W folderze bazy danych nie znaleziono plików pasujących do podanego zakresu dat.",
     "\003No files matching the given date range were found in the database folder.",
     "\003Ve složce databáze nebyly nalezeny soubory odpovídající zadanému rozsahu dat."},
    {"Usunąć dane dokumentu?", "Remove the document data?", "Odstranit data dokumentu?"},
    {"Nieprawidłowa wartość indeksu: %d. Dopuszczalny zakres: %d-%d.", "Invalid index value: %d. Allowed range: %d-%d.",
     "Neplatná hodnota indexu: %d. Povolený rozsah: %d-%d."},
    {"Nie znaleziono definicji eksportów danych z dokumentów.", "No definitions of data exports from documents were found.",
     "Nebyly nalezeny definice exportů dat z dokumentů."},
    {"Nie znaleziono definicji eksportów danych z dokumentów.\r\rDefinicje eksportu danych z dokumentów mogą być "
     "przygotowane na życzenie użytkownika aplikacji.\r\rProsimy o kontakt z producentem programu.",
     "No definitions of data exports from documents were found.\r\rDefinitions of data exports from documents can be "
     "prepared at the request of the application's user.\r\rPlease contact the program's vendor.",
     "Nebyly nalezeny definice exportů dat z dokumentů.\r\rDefinice exportu dat z dokumentů mohou být připraveny na "
     "přání uživatele aplikace.\r\rKontaktujte prosím výrobce programu."},
    {"Nie znaleziono definicji odczytu danych z dokumentu: %s", "No definition of reading data from the document: %s",
     "Nebyla nalezena definice čtení dat z dokumentu: %s"},
    {"Bieżący: %s", "Current: %s", "Průběžný: %s"},
    {"Ogółem: %s", "Total: %s", "Celkem: %s"},
    {"Powtórzona wartość: %s", "Repeated value: %s", "Opakovaná hodnota: %s"},
    {"Tekst w tabelce jest źle sformatowany.", "The text in the table is badly formatted.",
     "Text v tabulce je špatně naformátován."},
    {"Kolekcja nie może zawierać więcej niż %d elementów.", "The collection cannot hold more than %d items.",
     "Kolekce nemůže obsahovat více než %d prvků."},
    {"Pole: %d: Suma długości pól wirtualnych (%d) niezgodna długością pola podstawowego (%d).",
     "Field: %d: The sum of the virtual field lengths (%d) does not match the length of the base field (%d).",
     "Pole: %d: Součet délek virtuálních polí (%d) neodpovídá délce základního pole (%d)."},
    {"Podczas łączenia z bazą danych wystąpił błąd:\r%s", "An error occurred while connecting to the database:\r%s",
     "Při připojování k databázi došlo k chybě:\r%s"},
    {"Nie znaleziono źródła danych o nazwie: %s", nullptr, "Nebyl nalezen zdroj dat s názvem: %s"},
    {"Podczas zapisu notatnika do bazy danych wystąpiły błędy.", nullptr,
     "Při zápisu poznámkového bloku do databáze došlo k chybám."},
    {"Nieobsługiwany typ szablonu: %s", nullptr, "Nepodporovaný typ šablony: %s"},
    {"Podczas otwierania pliku konfiguracji wystąpił błąd:\r", nullptr,
     "Při otevírání konfiguračního souboru došlo k chybě:\r"},
    {"Podczas zapisu pliku konfiguracji wystąpił błąd:\r", nullptr, "Při zápisu konfiguračního souboru došlo k chybě:\r"},
    {"Zapisać zmienione parametry programu jako standardowe?", nullptr,
     "Uložit změněné parametry programu jako standardní?"},
    {"Nieprawidłowa wersja pliku z parametrami programu: %s", nullptr, "Neplatná verze souboru s parametry programu: %s"},
    {"To nie jest plik z parametrami programu", nullptr, "Toto není soubor s parametry programu"},
    {"Brak pliku z parametrami programu", nullptr, "Chybí soubor s parametry programu"},
    {"Drukowanie zakończono", nullptr, "Tisk byl dokončen"},
    {"Wystąpił błąd podczas próby wysłania wydruku do portu: %s", nullptr,
     "Při pokusu o odeslání tisku na port došlo k chybě: %s"},
    {"Wystąpił błąd podczas próby wysłania wydruku do pliku: %s", nullptr,
     "Při pokusu o odeslání tisku do souboru došlo k chybě: %s"},
    {"Podczas tworzenia strumienia wydruku wystąpił błąd: ", nullptr, "Při vytváření tiskového proudu došlo k chybě: "},
    {"Błąd podczas otwierania pliku: %s", nullptr, "Chyba při otevírání souboru: %s"},
    {"Błąd odczytu zasobów tekstowych", nullptr, "Chyba čtení textových prostředků"},
    {"Proszę czekać na zakończenie wydruku i ponowić komendę.", nullptr,
     "Počkejte prosím na dokončení tisku a opakujte příkaz."},
    {"Test obsługi wyjątku.", nullptr, "Test ošetření výjimky."},
    {"Czy chcesz usunąć stare ustawienia programu?", nullptr, "Chcete odstranit stará nastavení programu?"},
    {"Podczas usuwania pliku wystąpił błąd: %s", "Wystąpił błąd podczas usuwania pliku.",
     "Při odstraňování souboru došlo k chybě."},
    {"Menu", nullptr, "Nabídka"},
    {"Okna dialogowe", nullptr, "Dialogová okna"},
    {"Kalendarz", nullptr, "Kalendář"},
    {"Nie znaleziono pliku z listą zmian wykonanych w programie.", nullptr,
     "Nebyl nalezen soubor se seznamem změn provedených v programu."},
    {"Idź do", nullptr, "Přejít na"},
    {"Brak pliku: ", nullptr, "Chybí soubor: "},
    {"Odczyt notatnika", nullptr, "Čtení poznámkového bloku"},
    {"Odczyt pliku: %s", nullptr, "Čtení souboru: %s"},
    {"Odczyt", nullptr, "Čtení"},
    {"Zapis notatnika", nullptr, "Zápis poznámkového bloku"},
    {"Zapis pliku: %s", nullptr, "Zápis souboru: %s"},
    {"Zapis", nullptr, "Zápis"},
    {"Nie obsługiwany port wydruku: %d", nullptr, "Nepodporovaný tiskový port: %d"},
};
// Adding or removing a row must change this number as well, or the build stops.
static_assert(std::size(MessageRows) == 58);

// Selects the column ApplyTable reads. Polish has no value here because its text is already the
// key.
enum class TTable { English, Czech };

// Replaces every row, also those without a translation, so that nothing from a previously applied
// column remains. After Czech has turned "Menu" into "Nabídka", applying English puts "Menu" back,
// because that row's English field is null and the Polish text is used.
void ApplyTable(TTable table)
{
    for (const TMessageRow& row : MessageRows) {
        const char* text = table == TTable::English ? (row.English ? row.English : row.Polish)
                                                    : (row.Czech ? row.Czech : row.Polish);
        // The key is always the Polish text, whatever language is active, so tables can be applied
        // one after another. The literals are decoded as UTF-8 and must keep that encoding for the
        // accented letters to match.
        ReplaceStrRes(QString::fromUtf8(row.Polish), QString::fromUtf8(text));
    }
}

}  // namespace

// Callers pass the compiled Polish text exactly as the table spells it, line breaks and control
// characters included. A changed wording has to be changed in both places, or the translation no
// longer reaches the caller.
QString RvResStr(const QString& polishText)
{
    return LoadResString(polishText, polishText);
}

const QStringList& RvMessageKeys()
{
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid. The initialisation of a local static is thread-safe, and the order is that of
    // the table.
    static const QStringList keys = [] {
        QStringList k;
        for (const TMessageRow& row : MessageRows)
            k << QString::fromUtf8(row.Polish);
        return k;
    }();
    return keys;
}

// --- registry ---

void TRvTranslations::LanguageSet(const QString& languageId)
{
    // Ids are lowered here and in RegisterTranslationProces, so "ENG" finds the process registered
    // as "eng".
    const auto it = FLangProcesses.constFind(languageId.toLower());
    // A null process counts as an unknown language. The message shows the id as the caller wrote
    // it, not the lowered form.
    if (it == FLangProcesses.constEnd() || !it.value())
        throw Exception(QStringLiteral("Nie znaleziono zasobów dla języka: %1").arg(languageId));
    // A copy of the reference: the process may replace registrations.
    IPtr<IHbAsceticProcess> process = it.value();
    process->Execute();
}

void TRvTranslations::RegisterTranslationProces(const QString& languageId, const IPtr<IHbAsceticProcess>& process)
{
    // A later registration for the same id, in whatever letter case, replaces the earlier one.
    FLangProcesses.insert(languageId.toLower(), process);
}

TRvResourcesParams::TRvResourcesParams()
{
    // The arguments are copied once, at construction, without the program's own path in front. If
    // no application object exists yet, the list stays empty and Language later returns false, so
    // create the application before this service is first requested.
    if (QCoreApplication::instance())
        FParams = QCoreApplication::arguments().mid(1);
}

// Looks for the first argument that starts with the prefix, in any letter case, and returns what
// follows it: "-LANG:ces" gives "ces". The id is not checked here; an unknown one is rejected by
// LanguageSet. A bare "-lang:" still returns true, with an empty id.
bool TRvResourcesParams::Language(QString& languageId)
{
    static const QString prefix = QStringLiteral("-lang:");
    for (const QString& p : FParams)
        if (p.startsWith(prefix, Qt::CaseInsensitive)) {
            languageId = p.mid(prefix.size());
            return true;
        }
    // Clears the caller's variable, so an id left there from before is not taken for a result.
    languageId.clear();
    return false;
}

// --- translations ---

void TRvResourceStringsTranslationEn::Execute()
{
    // Only the program's own messages change; unlike the other two processes, this one prepares no
    // framework texts.
    ApplyTable(TTable::English);
}

void TRvResourceStringsTranslationCz::Execute()
{
    // The framework speaks Polish; only the program's messages become Czech.
    tv::TvResourcesPrepareCes();
    // A row without a Czech text falls back to its first column, so the internal error about the
    // template bookmark stays in English.
    ApplyTable(TTable::Czech);
}

// No table is applied, as the Polish column would only map each key to itself.
void TRvResourceStringsTranslationPol::Execute()
{
    // The program's messages stay as compiled.
    tv::TvResourcesPreparePol();
}

// Text 3000 of the list holds the language id. If the list has no such key, Get returns an empty
// string; RegisterRvTranslations registers nothing under it, so LanguageSet raises. The registry
// comes from the container, so the factories must be registered by then.
void TRvResources::Execute(const tv::TResStringList& texts)
{
    ServiceLocator::GetService<IRvTranslations>()->LanguageSet(texts.Get(3000));
}

// --- registration ---

void RegisterRvResourcesFactories()
{
    // The flag makes repeated calls harmless: the container gets the two services once per
    // process, even with calls from several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        // A singleton, so that processes registered through one request are found by a LanguageSet
        // made through another.
        GlobalContainer().RegisterType<IRvTranslations, TRvTranslations>().AsSingleton();
        // One shared instance, so every request sees the same copy of the arguments.
        GlobalContainer().RegisterType<IRvResourcesCommandLineParams, TRvResourcesParams>().AsSingleton();
    });
}

void RegisterRvTranslations()
{
    // Makes IRvTranslations available before the three registrations below. These stand outside
    // the once flag and run on each call.
    RegisterRvResourcesFactories();
    // These ids are what text 3000 or the language argument must contain, in any letter case. A
    // new language needs a process class and a line here, and its own column in the message table
    // if the program's messages are to change.
    TRvTranslation::TranslationRegister<TRvResourceStringsTranslationEn>(QStringLiteral("eng"));
    TRvTranslation::TranslationRegister<TRvResourceStringsTranslationCz>(QStringLiteral("ces"));
    TRvTranslation::TranslationRegister<TRvResourceStringsTranslationPol>(QStringLiteral("pol"));
}
