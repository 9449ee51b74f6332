/*
 * Describes the main window's commands as static tables and turns a snapshot of facts about the
 * active child and workbook into on/off states. Names in the action table are also the keys of the
 * map QDActionsEnabled returns, and its menu and toolbar texts repeat entries of the two name
 * lists, so these strings have to change together. The zoom functions share one index:
 * QDZoomIndexOf turns box text into it and QDZoomScale turns it into a percentage. The lists are
 * built on first use and last until the program ends, so the returned references stay valid.
 */
#include "printprog/shell/uMainFormActions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"

// The menu column has to match a QDMainMenus entry exactly, ampersand included, and a non-empty
// toolbar column one of QDMainToolbars. The rows run File, View, Window, Help, ELP, Edit,
// Functions, which differs from the order of QDMainMenus.
const QList<TQDActionDef>& QDMainActionDefs()
{
    // Captions and menu texts hold Polish letters, so they need decoding as UTF-8, whereas the
    // names are plain ASCII. Each row with a toolbar also has an image, but not the reverse:
    // AClose has image 29 and no toolbar.
    static const QList<TQDActionDef> defs = {
        {"aNew", "File", "Nowy", "Ctrl+N", "&Plik", "Pliki", 0},
        {"AOpen", "File", "&Otwórz", "Ctrl+O", "&Plik", "Pliki", 1},
        {"aFileSave", "File", "Zapisz", "Ctrl+S", "&Plik", "Pliki", 2},
        {"aFileSaveAs", "File", "Zapisz jako...", "", "&Plik", "", -1},
        {"AClose", "File", "Za&mknij okno", "Ctrl+F4", "&Plik", "", 29},
        {"actFilePrintPreview", "File", "Podgląd wydruku", "Shift+Ctrl+P", "&Plik", "Dokument", 6},
        {"APrint", "File", "&Drukuj", "Ctrl+P", "&Plik", "Pliki", 3},
        {"AExportToGraphic", "File", "&Eksportuj dokument", "Ctrl+E", "&Plik", "Pliki", 4},
        {"aExportToXml", "File", "Eksportuj list do XML", "Shift+Ctrl+E", "&Plik", "Dokument", 7},
        {"ASend", "File", "Wyślij e-&mailem", "Ctrl+W", "&Plik", "Pliki", 5},
        {"ASetup", "File", "&Ustawienia...", "", "&Plik", "", -1},
        {"aParamsEdit", "File", "Parametry...", "", "&Plik", "", -1},
        {"AExit", "File", "&Zakończ", "Alt+F4", "&Plik", "", 25},

        {"AFirst", "View", "Pier&wszy", "Ctrl+PgUp", "&Widok", "Podgląd wydruku", 8},
        {"APrev", "View", "&Poprzedni", "PgUp", "&Widok", "Podgląd wydruku", 9},
        {"ANext", "View", "&Następny", "PgDown", "&Widok", "Podgląd wydruku", 10},
        {"ALast", "View", "&Ostatni", "Ctrl+PgDown", "&Widok", "Podgląd wydruku", 11},
        {"AGotoPage", "View", "&Idź do listu/strony...", "Ctrl+G", "&Widok", "Podgląd wydruku", 12},
        {"AFitToPage", "View", "&Cała strona", "", "&Widok", "Podgląd wydruku", 13},
        {"AFitToWidth", "View", "&Szerokość strony", "", "&Widok", "Podgląd wydruku", 14},
        {"ASizing", "View", "Powię&kszenie...", "", "&Widok", "", 28},

        {"ANextWindow", "Window", "&Następne okno", "Ctrl+F6", "&Okno", "Okna", 15},
        {"ATileHoriz", "Window", "Podziel okna po&ziomo", "", "&Okno", "Okna", 16},
        {"ATileVert", "Window", "&Podziel okna pionowo", "", "&Okno", "Okna", 17},
        {"ACascade", "Window", "&Kaskada", "", "&Okno", "Okna", 18},
        {"AMaximize", "Window", "&Maksymalizuj", "Ctrl+F5", "&Okno", "", -1},
        {"AMinimize", "Window", "M&inizalizuj", "", "&Okno", "", -1},
        {"ACloseAll", "Window", "Zamknij &wszystkie", "", "&Okno", "Okna", 19},
        {"actDocumentViewConfigSave", "Window", "Zapisz ustawienia dokumentu", "", "&Okno", "", -1},
        {"actDocumentViewConfigRemove", "Window", "Usuń zapisane ustawienia dokumentu", "", "&Okno", "", -1},

        {"AHelpIndex", "Help", "&Indeks", "F1", "Po&moc", "", 26},
        {"AAbout", "Help", "&O programie", "", "Po&moc", "", 27},

        {"aELPUploadCurrent", "ELP", "Wyślij do ELP - bieżący", "", "ELP", "ELP", 20},
        {"aELPUploadAll", "ELP", "Wyślij do ELP - wszystkie", "", "ELP", "", -1},
        {"aELPStatusCurrent", "ELP", "Odczytaj status - bieżący", "", "ELP", "ELP", 21},
        {"aELPStatusAll", "ELP", "Odczytaj status - wszystkie", "", "ELP", "", -1},
        {"aELPDeleteCurrent", "ELP", "Usuń z ELP - bieżący", "", "ELP", "", -1},
        {"aELPPreviewPDFProjectCurrent", "ELP", "Podgląd wydruku (projekt)", "", "ELP", "ELP", 22},
        {"aELPPreviewPDFOriginalCurrent", "ELP", "Podgląd wydruku (oryginał)", "", "ELP", "", -1},
        {"aELPPreviewPDFDuplicateCurrent", "ELP", "Podgląd wydruku (wtórnik)", "", "ELP", "", -1},
        {"aELPGroupsCreate", "ELP", "Grupuj przesyłki", "", "ELP", "", -1},
        {"aELPGroupsPDFPreview", "ELP", "Podgląd wydruku grupowania przesyłek", "", "ELP", "", -1},
        {"aELPGroupsDelete", "ELP", "Usuń grupowanie przesyłek", "", "ELP", "", -1},
        {"aELPDictionariesUpdate", "ELP", "Aktualizacja słowników ELP", "", "ELP", "", -1},
        {"aELPConnectionClose", "ELP", "Zakończ połączenie", "", "ELP", "ELP", 23},

        {"actEditCopySection", "Edit", "Kopiuj bieżącą sekcję", "Shift+Alt+C", "&Edycja", "Edycja", 34},
        {"actEditCopyDocument", "Edit", "Kopiuj dokument", "Shift+Ctrl+C", "&Edycja", "", -1},
        {"actEditPaste", "Edit", "Wklej", "Ctrl+V", "&Edycja", "Edycja", 41},
        {"actEditPasteData", "Edit", "Wklej sekcję/dokument", "Shift+Ctrl+V", "&Edycja", "", -1},
        {"actEditClearSection", "Edit", "Czyść bieżącą sekcję", "", "&Edycja", "Edycja", 24},
        {"actEditClearDocument", "Edit", "Czyść bieżący list", "", "&Edycja", "", -1},
        {"actEditDeleteItem", "Edit", "Usuń bieżący list", "", "&Edycja", "", -1},
        {"actEditDefaultDataSave", "Edit", "Zapisz dane dokumentu jako domyślne", "", "&Edycja", "", -1},
        {"actEditDefaultDataDelete", "Edit", "Usuń dane domyślne dokumentu", "", "&Edycja", "", -1},

        {"actGenerateR27", "Functions", "Generuj dokument R27/R28", "F7", "&Funkcje", "", -1},
        {"actWeightImportData", "Functions", "Import danych ważenia", "F9", "&Funkcje", "", -1},
    };
    return defs;
}

const QStringList& QDMainMenus()
{
    // These texts double as keys for the Menu column, so changing an ampersand here alone would
    // part a menu from its actions. ELP has no mnemonic letter.
    static const QStringList menus{QStringLiteral("&Plik"),   QStringLiteral("&Edycja"), QStringLiteral("&Widok"),
                                   QStringLiteral("&Funkcje"), QStringLiteral("ELP"),     QStringLiteral("&Okno"),
                                   QStringLiteral("Po&moc")};
    return menus;
}

const QStringList& QDMainToolbars()
{
    // No row of the action table names the toolbar "Menu"; the other six are each named by at
    // least one row.
    static const QStringList bars{QStringLiteral("Menu"), QStringLiteral("Pliki"), QStringLiteral("Dokument"),
                                  QStringLiteral("Podgląd wydruku"), QStringLiteral("Okna"), QStringLiteral("ELP"),
                                  QStringLiteral("Edycja")};
    return bars;
}

// The rules build on one another: Workbook gates the editing commands, Workbook with ELP gates the
// e-note commands, and a ShipmentId on top of these opens status, delete and PDF preview while
// closing clear and paste. With Workbook, ELP, ShipmentId and HasSection all true,
// actEditCopySection is on and actEditClearSection off; with ELP false, the same ShipmentId has no
// effect and both are on.
QHash<QString, bool> QDActionsEnabled(const TQDActionFacts& f)
{
    // Starts empty on each call, and each rule writes its result whether true or false, so a
    // caller can apply the map without first resetting the actions it governs.
    QHash<QString, bool> e;
    // Gives one value to a group of names. A name set twice would keep the later value, because
    // insert replaces an existing entry.
    auto set = [&e](std::initializer_list<const char*> names, bool value) {
        for (const char* n : names)
            e.insert(QString::fromLatin1(n), value);
    };
    // 1. navigation
    const bool n = f.Navigated;
    set({"ANext"}, n && f.NextEnabled);
    set({"ALast"}, n && f.LastEnabled);
    set({"APrev"}, n && f.PrevEnabled);
    set({"AFirst"}, n && f.FirstEnabled);
    set({"AGotoPage"}, n && f.GotoItemEnabled);
    set({"actEditDeleteItem"}, n && f.DeleteEnabled);
    // 2. zoom
    set({"AFitToWidth"}, f.Scaled);
    // 3. preview
    set({SQDScaleBoxName, "AFitToPage", "ASizing", "APrint", "AExportToGraphic", "ASend"}, f.Preview);
    // 4. windows
    const bool w = f.Workbook;
    set({"ACloseAll", "AClose"}, f.Preview || w);
    set({"ANextWindow"}, (f.Preview || w) && f.ChildCount > 1);
    // 5. workbook
    set({"aFileSave", "aFileSaveAs", "actFilePrintPreview", "actEditCopyDocument"}, w);
    set({"actEditCopySection"}, w && f.HasSection);
    // 6. e-consignment note
    const bool elp = w && f.ELP;
    set({"aExportToXml", "aELPUploadCurrent", "aELPUploadAll"}, elp);
    // 7. a registered note
    const bool s = elp && f.ShipmentId;
    set({"aELPStatusCurrent", "aELPStatusAll", "aELPDeleteCurrent", "aELPPreviewPDFProjectCurrent",
         "aELPPreviewPDFOriginalCurrent", "aELPPreviewPDFDuplicateCurrent"},
        s);
    // 8. grouping
    set({"aELPGroupsCreate"}, elp && f.NoteCount > 1);
    // 9. a grouped note
    set({"aELPGroupsPDFPreview", "aELPGroupsDelete"}, elp && f.GroupId);
    // 10. the carrier connection
    set({"aELPConnectionClose"}, f.CredentialsHeld);
    // 11. editing: a registered note is no longer changed
    const bool v = w && !(f.ELP && f.ShipmentId);
    set({"actEditClearDocument", "actEditPaste", "actEditPasteData"}, v);
    set({"actEditClearSection"}, v && f.HasSection);
    // The keys are not checked against the action table: a misspelt name would simply add an entry
    // that matches no action.
    return e;
}

// Position carries the meaning: 0 and 1 are the two fit modes, 2 to 7 the percentages. TFSizing
// numbers its radio buttons the same way and QDZoomScale subtracts 2, so a new item in the middle
// means changing all three.
const QStringList& QDZoomItems()
{
    static const QStringList items{QStringLiteral("Cała strona"), QStringLiteral("Szerokość"), QStringLiteral("25%"),
                                   QStringLiteral("50%"),         QStringLiteral("100%"),      QStringLiteral("200%"),
                                   QStringLiteral("400%"),        QStringLiteral("800%")};
    return items;
}

// The comparison is exact and case-sensitive: "50%" gives 3, while "75%" gives -1. Callers need to
// test for -1 before QDZoomScale, which would turn it into 100.
int QDZoomIndexOf(const QString& AText)
{
    return int(QDZoomItems().indexOf(AText));
}

int QDZoomScale(int AIndex)
{
    // Entry i belongs to zoom index i + 2, so index 2 gives 25 and index 6 gives 400, the last
    // entry.
    static const int scales[] = {25, 50, 100, 200, 400};
    // The fit modes have no fixed percentage and -1 stands for no item, so they all give 100; the
    // test also keeps the subscript below from going negative.
    if (AIndex < 2)
        return 100;
    return AIndex > 6 ? 800 : scales[AIndex - 2];
}

// The doubled percent sign comes out as one, so 75 gives "75%", the same form as the items, even
// though 75 is not among them.
QString QDScaleText(int AScale)
{
    return Format(QStringLiteral("%d%%"), {Variant(AScale)});
}

QString QDNavigationText(int ACurrent, int ACount)
{
    // Zero and negative counts both give the empty text. ACurrent is not compared with ACount, so
    // keeping it in range is up to the caller; 2 and 5 give "2:5".
    if (ACount < 1)
        return QString();
    return Format(QStringLiteral("%d:%d"), {Variant(ACurrent), Variant(ACount)});
}
