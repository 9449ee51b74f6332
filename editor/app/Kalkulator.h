#pragma once
// The editor's desk tools: a four-function calculator window and a month
// calendar window (commands 1201 and 1202, inserted into the desktop), and
// the about box "O programie" (command 1200) with the program's version.
//
// Ownership: the windows are owned by the desktop once inserted; each owns
// its subviews. The about box is freed when it closes.

#include "platform/rtl/Format.h"
#include "textui/Dialogs.h"

#include <QDate>
#include <QString>

inline constexpr char RvWersja[] = "7.0.1";

// The program's version text and its digits as a number (701).
QString Wersja();
uint16_t VersionVal();
// The commit the build records (empty when it was built outside a
// repository) and the build information text of the about box.
QString WersjaCommit();
QString GetProgramInfo();

// The calculator's arithmetic, apart from its view.
class TKalkulatorStan {
public:
    enum TStatus : uint8_t { csFirst = 0, csValid = 1, csError = 2 };

    explicit TKalkulatorStan(const TFormatSettings& fs = FormatSettings());
    // One character: a key's (8 is backspace, 13 Enter) or a button's
    // caption (U+2190 left arrow, U+00B1 plus-minus).
    void Klawisz(QChar key);
    void Wyczysc();
    // Sign and number as shown (the sign a blank when positive).
    QString Tekst() const { return QString(Sign) + Number; }

    uint8_t Status = csFirst;
    QString Number;
    QChar Sign;
    QChar Operator;
    double Operand = 0;

private:
    void ZacznijLiczbe();
    void Operacja(QChar key);
    void Pokaz(double value);
    void Blad();
    double Wartosc() const;
    TFormatSettings FFs;
};

// The calculator's display: takes keys and the buttons' broadcasts.
class TKalkulatorWyswietlacz : public tv::TView {
public:
    explicit TKalkulatorWyswietlacz(const tv::TRect& bounds);
    void Draw() override;
    const tv::TPalette* GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;

    TKalkulatorStan Stan;
};

inline constexpr uint32_t cmKalkulatorPrzycisk = 100;

class TKalkulator : public tv::TDialog {
public:
    TKalkulator();
    static const QString& Przyciski();

    TKalkulatorWyswietlacz* Wyswietlacz = nullptr;
};

// The text of the calendar's eight lines for a month: the title with the
// month name, the year and the two triangles, the day names, six weeks of
// day numbers (Sunday first, three columns a day).
QStringList KalendarzLinie(int year, int month, const TFormatSettings& fs);
// The line (2-7) and first column of a day of the shown month.
tv::TPoint KalendarzMiejsceDnia(int year, int month, int day);
// The month after / before (year, month) as year * 100 + month.
void KalendarzNastepny(int& year, int& month);
void KalendarzPoprzedni(int& year, int& month);

class TKalendarzWidok : public tv::TView {
public:
    TKalendarzWidok(const tv::TRect& bounds, const QDate& dzis = QDate::currentDate());
    void Draw() override;
    void HandleEvent(tv::TEvent& event) override;

    TFormatSettings Ustawienia;
    QDate Dzis;
    uint16_t Rok;
    uint16_t Miesiac;
};

class TKalendarz : public tv::TWindow {
public:
    explicit TKalendarz(const QDate& dzis = QDate::currentDate());

    TKalendarzWidok* Widok = nullptr;
};

// The about box's dialog, not yet run (the caller runs and frees it).
tv::TDialog* OProgramieDialog();
// Runs the about box modally on the application.
void PokazOProgramie();
