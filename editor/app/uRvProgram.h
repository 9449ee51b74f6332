#pragma once
// The body of the editor program: the resource file and its texts, the
// scales-import date range, the application object run until the user
// quits, and the one place start-up failures are reported ("Błąd" box when
// the screen is up, then "Błąd: " and the message on standard error).
//
// Ownership: the body owns the resource file, the texts list and the
// application object for the run; everything is freed before it returns.

#include "editor/app/Aplik.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

// The text of `rv --help`.
QString RvUsage();

// True when the process has a terminal to draw on (standard input and
// output, or the controlling terminal).
bool RvMaTerminal();

// The scales-import date range, as the weighbridge-import dialog shows and
// edits it: each field a 32-bit slot holding a 16-bit value.
struct TZakresyWagi {
    int32_t OdDzien = 0, OdMiesiac = 0, OdRok = 0;
    int32_t DoDzien = 0, DoMiesiac = 0, DoRok = 0;
    uint16_t Waga = 0;
    uint16_t MaskaPol = 0;
};
extern TZakresyWagi ZakresyWagi;
// From one month before the day to the day; the day held to the length of
// the earlier month; scale index 0.
void UstalZakresy(TZakresyWagi& zakresy, const QDate& dzis);

// The resource file "zasoby.res" of the program folder and its texts list
// "Teksty_przykladowe". Raises "Nie można odnaleźć pliku %s. Programu nie
// można uruchomić.", "Błąd podczas otwierania pliku: %s" or "Błąd odczytu
// zasobów tekstowych".
struct TRvZasoby {
    std::unique_ptr<tv::TTvResourceFile> Plik;
    std::unique_ptr<tv::TResStringList> Teksty;
};
TRvZasoby ZasobyPrzygotuj(const QString& folderProgramu);

// How the body builds and starts the application; the composition root
// fills what it has.
struct TRvProgramKroki {
    // After the texts are read, before the screen is up (language,
    // connection, program parameters).
    std::function<void(TRvZasoby&)> PoZasobach;
    // The parameters the application reads.
    std::function<TAplikParametry()> Parametry;
    // Start-up tasks before the event loop.
    std::function<void(TAplik&)> ZadaniaStartowe;
    // After the application has ended (writing the settings).
    std::function<void()> PoZakonczeniu;
    // The program was started without arguments: the intro window shows
    // while the start runs.
    bool Intro = false;
};

// Runs the program; the process's exit status.
int RvProgram(const TRvProgramKroki& kroki);
