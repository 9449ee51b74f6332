#pragma once
// The editor's text-mode application: the one program object, with the menu
// bar and status line read from the resource file, the tool bars chosen by
// the bars word of the program parameters, a clock in the top right corner,
// the keyboard sets, the delayed following of the terminal's size and the
// dispatcher of the application-level commands.
//
// Ownership: the application owns the desktop, the menu bar, the status line,
// the clock and the tool bars (all its subviews) and its recent-files list.
// It borrows the resource file and the texts list, which the program body
// keeps until after Done. One application at a time (Aplik).

#include "editor/app/AplikIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "textui/App.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"
#include "textui/SpeedBar.h"

#include <QStringList>
#include <atomic>
#include <functional>

class TAplik;
class TParametryProgramu;
// The running application, for windows and processes (nil outside a run).
extern TAplik* Aplik;

// The status line whose hint for a help context is the text of that number.
class TAplikStatusLine : public tv::TStatusLine {
public:
    static constexpr int32_t StreamType = 6200;
    using tv::TStatusLine::TStatusLine;
    // Takes the definitions of a status line read as the framework's type.
    explicit TAplikStatusLine(tv::TStatusLine& read);
    QString Hint(uint32_t helpCtx) override;
};

// Turns a broadcast of "a view received the focus" into one of command 3434
// to the application before its own handling.
class TAplikDeskTop : public tv::TDeskTop {
public:
    using tv::TDeskTop::TDeskTop;
    void HandleEvent(tv::TEvent& event) override;
};

// The texts list of the run: what the Parts cite by number (empty without a
// list). Set by the program body for the run.
QString AplikTekst(int32_t numer);
void SetAplikTeksty(const tv::TResStringList* teksty);

// The registrations of the resource file's editor types (status line 6200,
// texts list, menus); once per process.
void RegisterAplikStreamTypes();

// What the application takes of the program parameters.
struct TAplikParametry {
    // Bit 0: edit bar, bit 1: tools bar.
    std::function<uint16_t()> Paski = [] { return uint16_t(3); };
    // The idle-timeout text and where the checked word goes.
    std::function<QString()> InterwalTekst = [] { return QStringLiteral("0"); };
    std::function<void(uint16_t)> SetInterwal = [](uint16_t) {};
    std::function<void(uint8_t)> SetKeyboardSet = [](uint8_t) {};
    // The keyboard set: 0 native, 1 to 3 the sets of the data-entry options.
    std::function<uint8_t()> KeyboardSet = [] { return uint8_t(0); };
    // cmYes to go on quitting.
    std::function<uint32_t()> QuerySaveAsDefault = [] { return uint32_t(tv::cmYes); };
};

// Idle-timeout text to the stored word: values 1-4 become 60, 0 and a
// non-number 65535.
uint16_t InterwalBezczynnosci(const QString& tekst);

class TAplik : public tv::TApplication {
public:
    static constexpr int32_t ClockWidth = 6;
    // Time the terminal's size must stay unchanged before it is applied.
    static constexpr int ResizeQuietMs = 1000;

    // The menu bar "MyMenuPl" and status line "MyStatusLine" come from the
    // resource file; raises EStreamError when one is missing.
    TAplik(tv::TTvResourceFile& zasoby, TAplikParametry parametry = {});
    void Done() override;

    void GetEvent(tv::TEvent& event) override;
    void HandleEvent(tv::TEvent& event) override;
    void Idle() override;
    void OutOfMemory() override;
    // The colours set in the colour dialog, else the framework's.
    const tv::TPalette* GetPalette() const override;
    // Start-up tasks, Prepare of the exception controller, the event loop.
    void Run() override;

    int32_t NumerOkna() { return FLicznikOkien++; }
    void KlawiaturaZmieniona();
    void SetKeyboard(uint8_t set);
    // Gives the keyboard controller the language of the focused window: a
    // form's own input language, else the one the keyboard set names in the
    // data-entry options (none for the native keyboard).
    void AktualizujJezyk();
    // Sets the idle timeout and rebuilds the tool bars.
    void UstawPaski();
    void ZmienRozmiar(int w, int h);
    // Fits every window into the desktop.
    void UlozOkna();
    // Quitting with its questions; true when the program loop will end.
    bool Zakoncz();
    // Sends the command to every window on the desktop.
    void KomunikatDoOkien(uint32_t command);
    void ZamknijWszystkie();
    // After a signal to end: every changed workbook written aside
    // (TListDbfN::ZapiszAwaryjnie), a new one into the documents folder as
    // "rv-<date>-<n>.save"; the paths written, for the program to print
    // once the terminal is restored.
    void ZapiszAwaryjnie();
    const QStringList& ZapisyAwaryjne() const { return FZapisyAwaryjne; }
    // Command 3447: the object-repository editor window at the root, modal;
    // without a display a message says why it cannot open.
    void EdytorRepozytorium();
    // Command 1122, with the native keyboard: the folders dialog over the
    // stored folder options; OK stores them and commits the repository.
    void Foldery();
    // Command 3432: the keyboard languages dialog over the stored data-entry
    // options; OK stores them.
    void JezykiKlawiatury();
    // Command 190: every legacy printable form on the desktop prints in
    // turn, the fields checked before the first only.
    void DrukujWszystkie();
    // The help file's page of a help context in a window (the contents page
    // when the context has none of its own).
    void PokazPomoc(uint32_t kontekst);
    // The list of program changes in a window.
    void PokazZmiany();

    // Opening documents (through the registered services).
    tv::TWindow* OtworzDokument(const QString& id, bool insert, bool applyNotepad, bool allowChoice);
    void OtworzPlik(const QString& fileName);
    void PokazLubOtworzPlik(const QString& fileName);
    // The open-files dialog process, then each chosen file.
    void OtworzPliki();
    // With the native keyboard: the dBase file chooser, then the DBF
    // information dialog of the chosen file.
    void InformacjeDbf();
    // Rebuilds the recent-files sub-menu ("~n~. name", commands 3450 + n)
    // from the recent-files service.
    void MenuOstatnich();

    // The program parameters of the run (nil in tests that need none).
    TParametryProgramu* Parametry = nullptr;
    // The gross-mass rule last confirmed in the SAD generation dialog; new
    // items take it (0 at start).
    uint16_t SADTrybBrutto = 0;

    // The start-up tasks the program runs before the event loop; set by the
    // program body.
    std::function<void(TAplik&)> ZadaniaStartowe;

    tv::TClockView* Clock() const { return FClock; }
    tv::TSpeedBar* EditBar() const { return FEditBar; }
    tv::TSpeedBar* ToolsBar() const { return FToolsBar; }
    int IloscPaskow() const { return FIloscPaskow; }
    QStringList& OstatniePliki() { return FOstatniePliki; }

    // The item texts and commands of the two bars, left to right.
    struct TPrzycisk {
        const char* Tekst;
        uint16_t Komenda;
    };
    static const std::vector<TPrzycisk>& PrzyciskiEdycji();
    static const std::vector<TPrzycisk>& PrzyciskiNarzedzi();
    // The commands refused while a print runs.
    static bool KomendaDrukowania(uint32_t command);

    // The appearance dialogs: command, section offset in the parameters
    // record, numeric form id.
    struct TWyglad {
        uint32_t Komenda;
        uint16_t Offset;
        int FormId;
    };
    static const TWyglad* Wyglad(uint32_t command);
    // The page the dialog of a form id opens on for the active sheet (-1:
    // the dialog's own choice).
    static int StronaWygladu(int formId, uint8_t arkusz);
    // Runs the form's appearance dialog when its issue registered one; on
    // OK marks the parameters changed and updates the windows.
    void WyswietlWyglad(const TWyglad& wyglad);
    // Tells every form window that the print appearance changed.
    void ZaktualizujOkna();
    // Takes the menu-bar item of the object-repository editor away unless
    // the command line gave the administrator mode.
    void UsunPozycjeAdmin(bool modeAdmin);

private:
    tv::TMenuItem* MenuOstatnichPozycja() const;
    void KonsolaRozmiar();
    // The notepad database's idle hook, resolved on the first pass.
    void IdleSerwis();
    bool DrukTrwa();
    static bool CtrlHandler(uint32_t ctrlType);

    TAplikParametry FParametry;
    tv::TPalette FPaleta;
    tv::TClockView* FClock = nullptr;
    IPtr<IIdleProcess> FIdleProcess;
    IPtr<IDataChangesServed> FZmianyNotatnikow;
    qint64 FZmianyObsluzone = 0;
    bool FIdleProcessResolved = false;
    tv::TSpeedBar* FEditBar = nullptr;
    tv::TSpeedBar* FToolsBar = nullptr;
    int FIloscPaskow = 0;
    int32_t FLicznikOkien = 1;
    QStringList FOstatniePliki;
    bool FKoniecPotwierdzony = false;
    QStringList FZapisyAwaryjne;
    bool FZapisanoAwaryjnie = false;
    // The terminal's size: last seen, when it changed and whether it is applied.
    int FOstatniaSzerokosc = 0;
    int FOstatniaWysokosc = 0;
    bool FRozmiarZastosowany = true;
    qint64 FCzasZmiany = 0;
};

// Set by SIGTERM and SIGHUP: the program ends without questions.
extern std::atomic<bool> AplikKoniecSygnal;
