/*
 * Two tables of English and Polish texts feed two lookups. ReplaceStrRes stores the Polish text
 * under a resource id, and ResText reads it back by id. THbPlatformTranslator goes the other way:
 * it takes an English text Qt asks for, finds its row among the windowing texts and returns what
 * is stored under that row's id. The replacement steps must therefore run before the translator
 * has anything to answer, and InstallPlatformTexts keeps that order. The calendar names go into
 * the shared format settings instead, as they are not looked up by id.
 */
#include "framework/ui/HbPlatformTexts.h"
#include "framework/HbClasses.h"
#include "platform/rtl/Format.h"
#include <QCoreApplication>
#include <QLibraryInfo>

namespace {
// Row order matters to the translator, which takes the first row that matches and has a
// replacement. Some English texts occur twice, such as "&Yes" under SYesButton and SMsgDlgYes, so
// the earlier row answers for both. The Polish texts keep the placeholders in the English order:
// SCustomError takes %d and then %s in both languages, because the arguments are supplied by
// position.
const THbPlatformText kWindowing[] = {
    {"SOutOfResources", "Out of system resources", "Brak zasobów systemowych."},
    {"SWindowClass", "Error creating window", "Błąd tworzenia okna"},
    {"SCannotFocus", "Cannot focus a disabled or invisible window", "Nie można zaznaczyć nieaktywnego lub niewidocznego elementu"},
    {"SCancelButton", "Cancel", "Anuluj"},
    {"SYesButton", "&Yes", "&Tak"},
    {"SNoButton", "&No", "&Nie"},
    {"SHelpButton", "&Help", "&Pomoc"},
    {"SCloseButton", "&Close", "&Zamknij"},
    {"SIgnoreButton", "&Ignore", "&Ignoruj"},
    {"SRetryButton", "&Retry", "&Powtórz"},
    {"SAbortButton", "Abort", "Prze&rwij"},
    {"SAllButton", "&All", "&Wszystkie"},
    {"SInvalidInput", "Invalid input value.  Use escape key to abandon changes", "Wprowadzono nieprawidłową wartość.  Proszę wcisnąć Esc aby anulować zmiany."},
    {"SInvalidSelection", "Invalid selection", "Nieprawidłowe zaznaczenie"},
    {"SLineTooLong", "Line too long", "Linia zbyt długa"},
    {"SMsgDlgWarning", "Warning", "Ostrzeżenie"},
    {"SMsgDlgError", "Error", "Błąd"},
    {"SMsgDlgInformation", "Information", "Informacja"},
    {"SMsgDlgConfirm", "Confirm", "Potwierdzenie"},
    {"SMsgDlgYes", "&Yes", "&Tak"},
    {"SMsgDlgNo", "&No", "&Nie"},
    {"SMsgDlgCancel", "Cancel", "Anuluj"},
    {"SMsgDlgHelp", "&Help", "&Pomoc"},
    {"SMsgDlgHelpNone", "Help", "Pomoc"},
    {"SMsgDlgAbort", "&Abort", "Prze&rwij"},
    {"SMsgDlgRetry", "&Retry", "&Powtórz"},
    {"SMsgDlgIgnore", "&Ignore", "&Ignoruj"},
    {"SMsgDlgNoToAll", "N&o to All", "Nie na wszystk&o"},
    {"SMsgDlgYesToAll", "Yes to &All", "T&ak na wszystko"},
    {"SmkcSpace", "Space", "Spacja"},
    {"SDateEncodeError", "Invalid argument to date encode", "Nieprawidłowy argument do obliczenia daty"},
    {"SInsertLineError", "Unable to insert a line", "Nie można wstawić linii"},
    {"SConfirmCreateDir", "The specified directory does not exist. Create it?", "Podany katalog nie istnieje. Utworzyć go?"},
    {"SSelectDirCap", "Select Directory", "Wybierz katalog"},
    {"SDirNameCap", "Directory &Name:", "&Nazwa katalogu:"},
    {"SDrivesCap", "D&rives:", "&Dyski:"},
    {"SDirsCap", "&Directories:", "&Katalogi:"},
    {"SFilesCap", "&Files: (*.*)", "&Pliki: (*.*)"},
    {"SNetworkCap", "Ne&twork...", "&Sieć..."},
    {"SAllCommands", "(All Actions)", "(Wszystkie akcje)"},
    {"SDefault", "Default", "Domyślny"},
    {"SNoDefaultPrinter", "There is no default printer currently selected", "W systemie nie ma wybranej drukarki domyślnej."},
    {"SServiceFailed", "Service failed on %s: %s", "Wystąpił błąd usługi podczas %s: %s"},
    {"SExecute", "execute", "pracy"},
    {"SStart", "start", "startu"},
    {"SStop", "stop", "zatrzymania"},
    {"SPause", "pause", "wstrzymywania"},
    {"SContinue", "continue", "wznawiania"},
    {"SInterrogate", "interrogate", "nasłuchiwania"},
    {"SShutdown", "shutdown", "resetowania"},
    {"SCustomError", "Service failed in custom message(%d): %s", "Podczas obsługi zdarzenia (%d) wystąpił błąd usługi: %s"},
    {"SServiceInstallOK", "Service installed successfully", "Usługa zainstalowana poprawnie"},
    {"SServiceInstallFailed", "Service \"%s\" failed to install with error: \"%s\"", "Podczas instalacji usługi \"%s\" wystąpił błąd: \"%s\""},
    {"SServiceUninstallOK", "Service uninstalled successfully", "Usługę odinstalowano poprawnie"},
    {"SServiceUninstallFailed", "Service \"%s\" failed to uninstall with error: \"%s\"", "Podczas odinstalowania usługi \"%s\" wystąpił błąd: \"%s\""},
};

// These rows are reached by id only; the translator does not search them. An id must not repeat
// one from kWindowing, since both tables are written to the same store and ResText looks in
// kWindowing first. That is why the date-encode message, present in both tables, has the id
// SDateEncodeErrorRtl here.
const THbPlatformText kRuntime[] = {
    {"SUnknown", "<unknown>", "<nieznany>"},
    {"SInvalidInteger", "'%s' is not a valid integer value", "'%s' nie jest prawidłową wartością typu liczbowego"},
    {"SInvalidFloat", "'%s' is not a valid floating point value", "'%s' nie jest prawidłową wartością typu rzeczywistego"},
    {"SInvalidDate", "'%s' is not a valid date", "'%s' nie jest prawidłową wartością daty"},
    {"SInvalidTime", "'%s' is not a valid time", "'%s' nie jest prawidłową wartością czasu"},
    {"SInvalidDateTime", "'%s' is not a valid date and time", "'%s' nie jest prawidłową wartością daty lub czasu"},
    {"STimeEncodeError", "Invalid argument to time encode", "Nieprawidłowy argument do obliczenia czasu"},
    {"SDateEncodeErrorRtl", "Invalid argument to date encode", "Nieprawidłowy argument do obliczenia daty"},
    {"SOutOfMemory", "Out of memory", "Brak pamięci"},
    {"SInOutError", "I/O error %d", "Błąd wejścia/wyjścia nr: %d"},
    {"SFileNotFound", "File not found", "Nie znaleziono pliku"},
    {"STooManyOpenFiles", "Too many open files", "Zbyt wiele otwartych plików"},
    {"SAccessDenied", "File access denied", "Zabroniony dostęp do pliku"},
    {"SDiskFull", "Disk full", "Dysk jest pełny"},
    {"SDivByZero", "Division by zero", "Dzielenie przez zero"},
    {"SIntOverflow", "Integer overflow", "Przepełnienie liczby typu Integer"},
    {"SInvalidOp", "Invalid floating point operation", "Nieprawidłowa operacja na liczbach zmiennoprzecinkowych"},
    {"SOverflow", "Floating point overflow", "Przepełnienie liczby typu Float"},
    {"SInvalidPointer", "Invalid pointer operation", "Nieprawidłowa operacja na wskaźniku"},
    {"SInvalidCast", "Invalid class typecast", "Nieprawidłowe rzutowanie klasy"},
    {"SAccessViolationNoArg", "Access violation at address %p. %s of address %p", "Naruszenie praw dostępu pod adresem %p. %s adresu %p"},
    {"SStackOverflow", "Stack overflow", "Przepełnienie stosu"},
    {"SControlC", "Control-C hit", "Wciśnij Control-C"},
    {"SPrivilege", "Privileged instruction", "Instrukcja uprzywilejowana"},
    {"SOperationAborted", "Operation aborted", "Operacja przerwana"},
    {"SExceptionErrorFormat", "Exception %s in module %s at %p.\r\n%s%s\r\n", "Wystąpił wyjątek %s w module %s pod adresem %p.\r\n%s%s"},
    {"SExceptTitle", "Application Error", "Błąd aplikacji"},
    {"SInvalidFormat", "Format '%s' invalid or incompatible with argument", "Format '%s' nieprawidłowy lub niekompatybilny z argumentem"},
    {"SArgumentMissing", "No argument for format '%s'", "Brak argumentu dla formatu '%s'"},
    {"SDispatchError", "Variant method calls not supported", "Nieprawidłowa konwersja typu Variant"},
    {"SReadAccess", "Read", "Odczyt"},
    {"SWriteAccess", "Write", "Zapis"},
    {"SVarArrayCreate", "Error creating variant or safe array", "Error creating variant array"},
    {"SVarArrayBounds", "Variant or safe array index out of bounds", "Variant array index out of bounds"},
    {"SVarArrayLocked", "Variant or safe array is locked", "Variant array is locked"},
    {"SInvalidVarOp", "Invalid variant operation", "Nieprawidłowa operacja na zmiennej typu Variant"},
    {"SInvalidVarOpWithHResultWithPrefix", "Invalid variant operation (%s%.8x)\n%s", "Nieprawidłowa operacja na zmiennej typu Variant (%s%.8x)\n%s"},
    {"SExternalException", "External exception %x", "Wyjątek zewnętrzny %x"},
    {"SAccessViolationArg3", "Access violation at address %p in module '%s'. %s of address %p", "Naruszenie praw dostępu pod adresem %p w module '%s'. %s adresu %p"},
    {"SDuplicatePackageUnit", "Cannot load package '%s.'  It contains unit '%s', which is also contained in package '%s'", "Cannot load package '%s.'  It contains unit '%s,'which is also contained in package '%s'"},
    {"SOSError", "System Error.  Code: %d.\r\n%s%s", "System Error.  Code: %d.\r\n%s"},
};

// January is at index 0, and the long names below follow the same order, because one loop index
// fills both lists.
const char* const kShortMonths[12] = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"};
const char* const kLongMonths[12] = {"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec",
                                     "Lipiec", "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
// The week starts with Sunday at index 0 ("Nie" is Niedziela), the order the format settings use
// for day names. Starting with Monday would shift every day name by one.
const char* const kShortDays[7] = {"Nie", "Pon", "Wto", "Śro", "Czw", "Pią", "Sob"};
const char* const kLongDays[7] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};

// Stores the Polish column under each id; the English column plays no part here. The count must be
// the table's real length, as nothing in the table marks its end.
void Apply(const THbPlatformText* table, int count)
{
    // The texts are decoded as UTF-8 because the Polish letters take more than one byte; a Latin-1
    // conversion would garble them.
    for (int i = 0; i < count; ++i)
        ReplaceStrRes(QString::fromUtf8(table[i].Id), QString::fromUtf8(table[i].Polish));
}

// Takes its argument by value, so the caller's string keeps its marks. Every "&" goes, wherever it
// stands: "N&o to All" becomes "No to All".
QString WithoutMarks(QString s) { return s.remove(QLatin1Char('&')); }
} // namespace

const THbPlatformText* WindowingPlatformTexts(int& count)
{
    // The length is taken from the array itself, so adding a row needs no change here. The caller
    // gets a pointer to static data, valid for the whole process and not to be freed.
    count = int(std::size(kWindowing));
    return kWindowing;
}

const THbPlatformText* RuntimePlatformTexts(int& count)
{
    count = int(std::size(kRuntime));
    return kRuntime;
}

void ReplaceWindowingPlatformTexts() { Apply(kWindowing, int(std::size(kWindowing))); }

// Beyond the table this step sets the calendar names and one more message, so applying kRuntime
// alone would leave dates with their former names.
void ReplaceRuntimePlatformTexts()
{
    Apply(kRuntime, int(std::size(kRuntime)));
    // A reference, not a copy: the names must land in the shared settings that date formatting
    // reads.
    TFormatSettings& fs = FormatSettings();
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[i] = QString::fromUtf8(kShortMonths[i]);
        fs.LongMonthNames[i] = QString::fromUtf8(kLongMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        fs.ShortDayNames[i] = QString::fromUtf8(kShortDays[i]);
        fs.LongDayNames[i] = QString::fromUtf8(kLongDays[i]);
    }
    // This id has no row in kRuntime, so ResText finds no English text for it and reaches its last
    // return.
    ReplaceStrRes(QStringLiteral("SCannotCreateDir"), QStringLiteral("Nie można utworzyć katalogu."));
}

// Finds the row by id, windowing texts first, and hands its English text to LoadResString along
// with the key. The comparison is exact and case-sensitive.
QString ResText(const char* id)
{
    const QString key = QString::fromUtf8(id);
    for (const auto& t : kWindowing)
        if (key == QLatin1String(t.Id))
            return LoadResString(key, QString::fromUtf8(t.English));
    for (const auto& t : kRuntime)
        if (key == QLatin1String(t.Id))
            return LoadResString(key, QString::fromUtf8(t.English));
    // An id outside both tables is still looked up, but with an empty text in place of the English
    // one.
    return LoadResString(key, QString());
}

// Context, disambiguation and plural number are ignored, so the same English text gets the same
// answer wherever Qt uses it.
QString THbPlatformTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
    if (!sourceText)
        return QString();
    const QString src = QString::fromUtf8(sourceText);
    // An exact English text first, then the same text without "&" marks.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : kWindowing) {
            const QString en = QString::fromUtf8(t.English);
            // The exact pass comes first so that texts differing only in marks keep their own
            // rows: "Help" skips "&Help" and finds SMsgDlgHelpNone, giving "Pomoc". "Close" has no
            // exact row, so the second pass matches it to "&Close" and returns "&Zamknij", mark
            // included.
            if (pass == 0 ? en == src : WithoutMarks(en) == WithoutMarks(src)) {
                const QString r = LoadResString(QString::fromUtf8(t.Id), QString());
                // A matching row without a stored text does not end the search; a later row with
                // the same English text may still answer.
                if (!r.isEmpty())
                    return r;
            }
        }
    // A null string tells Qt that this translator has no answer, and Qt then asks the one
    // installed before it.
    return QString();
}

bool InstallQtTranslations()
{
    // Set only after a successful load, so a failed call, or one made before the application
    // object exists, can be repeated later.
    static QTranslator* qt = nullptr;
    if (qt || !QCoreApplication::instance())
        return qt != nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The file name is fixed to Polish instead of being built from the locale, so the session's
    // language has no influence.
    if (!translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application already owns the translator as its child; without the delete, each
        // failed attempt would leave one behind until exit.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qt = translator;
    return true;
}

void InstallPlatformTexts()
{
    // Both replacement steps need no application object, so they take effect even when the
    // translators below cannot be installed yet.
    ReplaceWindowingPlatformTexts();
    ReplaceRuntimePlatformTexts();
    // the later translator is asked first: the system's own texts win
    InstallQtTranslations();
    static THbPlatformTranslator* translator = nullptr;
    // Guards against a second translator when this is called again. Without an application object
    // the pointer stays null and a later call installs it.
    if (!translator && QCoreApplication::instance()) {
        translator = new THbPlatformTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator);
    }
}
