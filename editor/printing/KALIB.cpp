/*
 * Takes the printer's top margins from the parameters through one or two dialogs and back.
 * Kalibruj loads them into a TKalibDane record, and both dialogs edit that same record. Saving in
 * the first dialog stores it at once; printing sends two test pages through the print manager and
 * then opens the second dialog for the measured distances. The parameters are written only by
 * KalibDaneZapisz, so cancelling at either dialog leaves them as they were.
 */
#include "editor/printing/KALIB.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/KALIBODL.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/MsgBox.h"
#include "textui/NumInputLine.h"
#include <QDir>

using namespace tv;

namespace {

// Offsets in a print-sheet entry.
constexpr int WpisSterownik = 0;
constexpr int WpisPort = 20;

// With no application running the dialog is freed here and the answer is cmCancel, which Kalibruj
// treats as leaving without a change.
uint32_t Uruchom(TDialog* ADialog, TKalibDane& ADane)
{
    if (!Application) {
        ADialog->Free();
        return cmCancel;
    }
    // The record goes over as raw bytes with its size, so the order of its four fields has to
    // follow the order in which the dialogs insert their input lines.
    return Application->ExecuteDialog(ADialog, &ADane, sizeof(ADane));
}

const QString kZmierz =
    QStringLiteral("Zmierz odległość od powyższej linii do brzegu kartki i wpisz odczytane wartości\r\n");

}  // namespace

TKalibDialog::TKalibDialog() : TDialog(R(6, 2, 73, 20), QStringLiteral("Ustawienie drukarki"))
{
    Options |= ofCentered;
    HelpCtx = hcKalibracja;
    Insert(new TStaticText(R(6, 4, 63, 8),
                           QStringLiteral("1. Zaparkuj automatycznie papier w drukarce.\r2. Wciśnij klawisz drukuj.\r"
                                          "3. Wpisz do okienka odległość od początku kartki do \r"
                                          "   wydrukowanej linii z możliwie dużą dokładnością.")));
    Insert(new TStaticText(R(7, 9, 28, 10), QStringLiteral("Marginesy dla stron:")));
    // Rows 10 and 12. Millimetres are inserted before hundredths and page 1 before page 2, to
    // match Milimetry1, Setne1, Milimetry2, Setne2. Each label comes after its input because it
    // takes the pointer to it.
    for (int strona = 0; strona < 2; ++strona) {
        const int y = 10 + 2 * strona;
        if (strona == 0) {
            Insert(new TStaticText(R(9, 10, 12, 11), QStringLiteral("1:")));
        } else {
            Insert(new TStaticText(R(9, 12, 12, 13), QStringLiteral("2:")));
        }
        auto* mm = new TNumInputLine(R(26, y, 30, y + 1), 2, 0, 99, 0);
        Insert(mm);
        Insert(new TLabel(R(14, y, 25, y + 1), QStringLiteral("Milimetry:"), mm));
        auto* setne = new TNumInputLine(R(55, y, 59, y + 1), 2, 0, 99, 0);
        Insert(setne);
        Insert(new TLabel(R(37, y, 54, y + 1), QStringLiteral("Setne milimetra:"), setne));
    }
    Insert(new TButton(R(8, 15, 18, 17), QStringLiteral("D~r~ukuj"), cmKalibDrukuj, bfNormal));
    Insert(new TButton(R(29, 15, 39, 17), QStringLiteral("Anu~l~uj"), cmCancel, bfNormal));
    Insert(new TButton(R(49, 15, 59, 17), QStringLiteral("Za~p~isz"), cmKalibZapisz, bfNormal));
    // In a static text \003 centres the line and \r breaks it; the last \003 centres the rule of
    // 54 characters.
    Insert(new TStaticText(R(4, 1, 63, 4), QStringLiteral("\003Test drukarki dla ustalenia górnego marginesu \r"
                                                          "\003na papierze o długości 12 cali.\r\003") +
                                               QString(54, QChar(0x2500))));
    SelectNext(false);
}

// Page index 0 is the first page and 1 the following ones. The 16-bit temporaries are there
// because the record's fields are 32-bit and cannot be passed as the output arguments.
TKalibDane KalibDaneWczytaj(const TParametryProgramu& AParametry)
{
    TKalibDane d;
    uint16_t mm = 0, setne = 0;
    AParametry.GetPageMarginMm(0, mm, setne);
    d.Milimetry1 = mm;
    d.Setne1 = setne;
    AParametry.GetPageMarginMm(1, mm, setne);
    d.Milimetry2 = mm;
    d.Setne2 = setne;
    return d;
}

// The parameters are marked changed even when the values typed equal the stored ones.
void KalibDaneZapisz(TParametryProgramu& AParametry, const TKalibDane& ADane)
{
    AParametry.SetPageMargin(0, uint16_t(ADane.Milimetry1), uint16_t(ADane.Setne1));
    AParametry.SetPageMargin(1, uint16_t(ADane.Milimetry2), uint16_t(ADane.Setne2));
    AParametry.SetZmieniony(true);
}

void KalibPortISterownik(const TParametryProgramu& AParametry, int& APort, uint32_t& ADriverId)
{
    // the graphic sheet kind has no entry of its own: the first one serves
    const uint8_t rodzaj = AParametry.GetArkusz();
    const int arkusz = rodzaj < 4 ? rodzaj : 0;
    // The cast only serves to reach Blok from a const object; the block is read here and not
    // written.
    const TBlokArkusze w(const_cast<TParametryProgramu&>(AParametry).Blok(bdArkusze));
    APort = w.U16At(TBlokArkusze::Wpis(arkusz, WpisPort));
    ADriverId = w.U16At(TBlokArkusze::Wpis(arkusz, WpisSterownik));
}

bool PrintTest(int APort, uint32_t ADriverId)
{
    IPtr<IRvAppPrintManager> pm = ResolveAppPrintManager();
    TPrintOptions* o = pm->GetPrintOptions();
    // the port is counted from 1; the destinations from 0
    o->Destination = TPrintDestination(APort - 1);
    o->DriverId = ADriverId;
    QString folder = ServiceLocator::GetService<IRvAppSessionTempDir>()->GetDir();
    // A separator is added only where one is missing: "C:\tmp" gives "C:\tmp/Rv.prn", while an
    // empty folder stays empty and leaves the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    o->PrintFileName = folder + QStringLiteral("Rv.prn");
    o->PrintBufferFileName = folder + QStringLiteral("Bufor.prn");
    try {
        pm->PrintPrepareBegin();
        IPtr<IRvPrintQueue> q = pm->GetPrintQueue();
        q->InsertClearBuffer();
        q->InsertBiDirectional();
        // Twelve inches, the paper length that the first dialog asks for.
        q->InsertPageLength(12, ltCale);
        q->InsertPicaCondensed();
        q->InsertMarginLeft(0);
        q->InsertMarginRight(120);
        q->InsertPicaCondensed();
        // Sixty underscores in condensed pica, nominally 60 * 1494 = 89640 micrometres or about 9
        // cm. The line is the first text on each page, so its distance from the paper's edge shows
        // the top margin.
        const QString linia(60, u'_');
        q->Enqueue(linia);
        q->Enqueue(QStringLiteral("\r\n\r\n"));
        q->Enqueue(kZmierz);
        q->Enqueue(QStringLiteral("w pozycji: Marginesy dla stron 1."));
        q->Enqueue(QStringLiteral("\r\n\r\n"));
        q->Enqueue(QStringLiteral("|\r\n|    Ustaw prowadnicę drukarki w taki sposób, żeby odległość od linii do brzegu kartki \r\n"
                                  "|    (razem z paskiem perforacji) wynosiła: 20,2 mm.\r\n|\r\n|\r\n"));
        // Ends the first page, so that the next line is printed at the top of the second and the
        // margin of the following pages can be measured separately.
        q->InsertFormFeed();
        q->Enqueue(linia);
        q->Enqueue(QStringLiteral("\r\n\r\n"));
        q->Enqueue(kZmierz);
        q->Enqueue(QStringLiteral("w pozycji: Marginesy dla stron 2."));
        q->InsertFormFeed();
        pm->PrintPrepareEnd();
        pm->ProcessData();
        pm->Print();
    } catch (...) {
        // The exception goes on to the caller after PrintDone, so Kalibruj never reaches the
        // second dialog and stores nothing.
        pm->PrintDone();
        throw;
    }
    return true;
}

void Kalibruj(TParametryProgramu& AParametry)
{
    TKalibDane dane = KalibDaneWczytaj(AParametry);
    const uint32_t wynik = Uruchom(new TKalibDialog, dane);
    if (wynik == cmKalibZapisz) {
        KalibDaneZapisz(AParametry, dane);
        return;
    }
    if (wynik != cmKalibDrukuj)
        return;
    int port = 0;
    uint32_t sterownik = 0;
    KalibPortISterownik(AParametry, port, sterownik);
    // The port is still counted from 0 here. The test needs paper to measure, so output to a file
    // ends the calibration before anything is printed.
    if (port == pdFile) {
        MessageBox(KalibTestDoPliku, {}, mfError | mfOKButton);
        return;
    }
    // PrintTest counts ports from 1 and subtracts 1 again: stored port 0 is passed as 1 and
    // becomes destination 0.
    if (!PrintTest(port + 1, sterownik))
        return;
    // the second dialog starts from what was typed in the first
    if (Uruchom(new TKalibOdlDialog, dane) == cmOK)
        KalibDaneZapisz(AParametry, dane);
}
