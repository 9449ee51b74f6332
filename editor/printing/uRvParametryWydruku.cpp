/*
 * Builds the print parameters dialog and moves its data to and from the bdArkusze block of the
 * program parameters. ParametryWydrukuUruchom copies the block into a working record, swaps
 * drivers for list indexes, runs the dialog on the record, swaps them back and stores the result
 * only on OK. The dialog reads and writes that record as raw bytes in the order its views were
 * inserted, so the insertion order in Strona and ParametryWydrukuDialog has to follow the record
 * layout. Four pages are built alike, one for each sheet kind that has settings of its own.
 */
#include "editor/printing/uRvParametryWydruku.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"
#include "textui/PageCtrl.h"
#include <cstring>
#include <vector>

using namespace tv;

namespace {

constexpr uint32_t cmPomoc = 9;

// A page dialog that keeps the list data of its drivers' drop-down lists.
class TParametryWydrukuDialog : public TPageDialog {
public:
    TParametryWydrukuDialog(const QStringList& ASterowniki)
        : TPageDialog(R(0, 0, 76, 21), QStringLiteral("Parametry wydruku")),
          Sterowniki(new TListBoxReadOnlyCollectionData(ASterowniki))
    {
    }
    // One list serves the driver boxes of all four pages.
    IPtr<IListBoxData> Sterowniki;
};

TInputLine* Liczba(const TRect& ABounds, int32_t AMin, int32_t AMax)
{
    // Three characters are enough for the largest bound used here, 999; a larger bound needs a
    // longer field.
    auto* in = new TInputLine(ABounds, 3);
    in->SetValidatorChecked(new TRangeValidator(AMin, AMax));
    return in;
}

// The views of one sheet kind's page, in the record's order: driver, paper
// width, pages from and to, copies, left margin, port, two bytes no control
// edits, settings.
void Strona(tv::TCollection* AStrona, const IPtr<IListBoxData>& ASterowniki)
{
    // The order of the data controls must not change: moving one shifts the bytes that it and its
    // neighbours read and write. Labels and the frame hold no data and may stand between them.
    auto* sterownik = new TComboBox(R(4, 3, 29, 4), 40, 6, ASterowniki);
    AStrona->Insert(sterownik);
    AStrona->Insert(new TPageLabel(R(3, 2, 17, 3), QStringLiteral("Sterownik"), sterownik));
    AStrona->Insert(NewComboButton(sterownik));
    auto* walek = new TRadioButtons(R(52, 4, 66, 6), NewSItem(QStringLiteral("10 cali"), NewSItem(QStringLiteral("powyżej"))));
    AStrona->Insert(walek);
    AStrona->Insert(new TPageLabel(R(51, 3, 64, 4), QStringLiteral("Szerokość"), walek));
    const QString poziom(24, QChar(0x2500));
    const QString srodek = QChar(0x2502) + QString(24, u' ') + QChar(0x2502);
    // The frame is 26 columns by 5 rows, a corner, 24 line characters and a corner across, which
    // fills its rectangle exactly. It goes in before the number fields so that they lie over it.
    AStrona->Insert(new TPageText(R(3, 5, 29, 10), QChar(0x250C) + poziom + QChar(0x2510) + u'\r' + srodek + u'\r' + srodek +
                                                        u'\r' + srodek + u'\r' + QChar(0x2514) + poziom + QChar(0x2518)));
    auto* od = Liczba(R(10, 6, 15, 7), 1, 999);
    AStrona->Insert(od);
    AStrona->Insert(new TPageLabel(R(4, 6, 9, 7), QStringLiteral("Od:"), od));
    AStrona->Insert(new TPageLabel(R(4, 5, 20, 6), QStringLiteral("Wydruk stron: "), od));
    auto* doStrony = Liczba(R(21, 6, 26, 7), 1, 999);
    AStrona->Insert(doStrony);
    AStrona->Insert(new TPageLabel(R(16, 6, 20, 7), QStringLiteral("Do:"), doStrony));
    auto* kopie = Liczba(R(21, 7, 26, 8), 1, 100);
    AStrona->Insert(kopie);
    AStrona->Insert(new TPageLabel(R(4, 7, 18, 8), QStringLiteral("~I~lość kopii:"), kopie));
    auto* margines = Liczba(R(21, 8, 26, 9), 1, 20);
    AStrona->Insert(margines);
    AStrona->Insert(new TPageLabel(R(4, 8, 20, 9), QStringLiteral("Le~w~y margines:"), margines));
    // The record stores the position of the chosen item, from 0 for the first port to 4 for the
    // last, so reordering the items would change the meaning of saved settings.
    auto* port = new TRadioButtons(
        R(34, 4, 50, 9),
        NewSItem(QStringLiteral("Lpt ~1~"),
                 NewSItem(QStringLiteral("Lpt ~2~"),
                          NewSItem(QStringLiteral("Lpt ~3~"),
                                   NewSItem(QStringLiteral("~P~lik"), NewSItem(QStringLiteral("R~a~w Port")))))));
    AStrona->Insert(port);
    AStrona->Insert(new TPageLabel(R(33, 3, 48, 4), QStringLiteral("Port drukarki"), port));
    // Steps over two bytes of the record; without it the check boxes below would start two bytes
    // too early.
    AStrona->Insert(new TDataBuffer(2));
    // Each item is one bit, the first being bit 0: ticking only the first two gives 3. A new item
    // placed in the middle would shift the bits of those after it.
    auto* ustawienia = new TCheckBoxes(
        R(3, 11, 69, 15),
        NewSItem(QStringLiteral("~D~ruk numerów kontrolnych"),
                 NewSItem(QStringLiteral("W~y~suwanie arkusza"),
                          NewSItem(QStringLiteral("Emulac~j~a polskich fontów"),
                                   NewSItem(QStringLiteral("Druk w ~t~le"),
                                            NewSItem(QStringLiteral("Druk wszystkic~h~ listów"),
                                                     NewSItem(QStringLiteral("Emulacja symboli gra~f~icznych"),
                                                              NewSItem(QStringLiteral("Wydruk tekstu na mar~g~inesie"),
                                                                       NewSItem(QStringLiteral("~R~estart drukarki (tylko OKI)"))))))))));
    AStrona->Insert(ustawienia);
    AStrona->Insert(new TPageLabel(R(2, 10, 18, 11), QStringLiteral("Ustawienia:"), ustawienia));
}

uint32_t UruchomModalnie(TDialog* ADialog, void* ADane, size_t ARozmiar)
{
    // With no application to run it, the dialog is freed here because the caller does not touch it
    // again. The cancel result makes ParametryWydrukuUruchom leave the record unchanged.
    if (!Application) {
        ADialog->Free();
        return cmCancel;
    }
    return Application->ExecuteDialog(ADialog, ADane, ARozmiar);
}

}  // namespace

QStringList ParametryWydrukuSterowniki()
{
    QStringList names = ServiceLocator::GetService<IRvParametryDruku>()->DriverNames();
    // The driver boxes work with positions in this list, so whatever turns a driver into an index
    // must use the same order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

TDialog* ParametryWydrukuDialog(const QStringList& ASterowniki)
{
    auto* d = new TParametryWydrukuDialog(ASterowniki);
    d->Options |= ofCentered;
    d->HelpCtx = hcParametryWydruku;
    std::vector<tv::TCollection*> strony;
    // The 3 is the highest page index, not the number of pages: strony[0] to strony[3] are filled.
    NewPageCollections(strony, 3);
    for (tv::TCollection* s : strony)
        Strona(s, d->Sterowniki);
    d->PageControl = new TPageControl(
        R(2, 1, 48, 2),
        NewGItem(QStringLiteral(" DezadaRira "), strony[0],
                 NewGItem(QStringLiteral(" PKP "), strony[1],
                          NewGItem(QStringLiteral(" Czyste "), strony[2], NewGItem(QStringLiteral(" Użytkownika "), strony[3])))));
    // The page control is inserted ahead of the other data views because the record begins with
    // the number of the shown page.
    d->Insert(d->PageControl);
    d->Insert(new TPagePanel(R(2, 2, 74, 15)));
    InsertPageViews(d, strony, 3);
    // There are five choices but only four pages: the graphic kind, number 4, has none.
    auto* arkusz = new TRadioButtons(
        R(2, 16, 74, 17),
        NewSItem(QStringLiteral("DezadaRira"),
                 NewSItem(QStringLiteral("PKP"),
                          NewSItem(QStringLiteral("Czystych"),
                                   NewSItem(QStringLiteral("Użytkownika"), NewSItem(QStringLiteral("Graficzny")))))));
    d->Insert(arkusz);
    d->Insert(new TLabel(R(2, 15, 67, 16), QStringLiteral("~W~ydruk na dokumentach:"), arkusz));
    d->Insert(new TButton(R(22, 18, 35, 20), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(38, 18, 51, 20), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    d->Insert(new TButton(R(54, 18, 67, 20), QStringLiteral("Po~m~oc"), cmPomoc, bfNormal));
    // Puts the focus on the first control that can take it, instead of leaving it with the last
    // button inserted.
    d->SelectNext(false);
    return d;
}

TDialog* PrintSetupDialog()
{
    return ParametryWydrukuDialog(ParametryWydrukuSterowniki());
}

bool ParametryWydrukuUruchom(TParametryProgramu& AParametry, const TUruchomDialog& AUruchom)
{
    // This is a view into AParametry, not a copy, so writing through it at the end changes the
    // caller's record.
    std::span<uint8_t> blok = AParametry.Blok(bdArkusze);
    std::vector<uint8_t> dane(blok.begin(), blok.end());
    // the dialog works on a copy of the block: the record changes only on OK
    TParametryProgramu robocze;
    // Only this block is filled in the working object; its other blocks are neither used by the
    // dialog nor copied back.
    std::memcpy(robocze.Blok(bdArkusze).data(), dane.data(), dane.size());
    PrintSheetsDriversToIndexes(robocze);
    std::span<uint8_t> rekord = robocze.Blok(bdArkusze);
    const uint8_t aktywny = rekord[TBlokArkusze::Aktywny.Off];
    if (aktywny < 4) {
        // the sheet kind in use is the page shown first
        rekord[0] = aktywny;
        // The page number takes two bytes, low byte first, so page 2 is stored as 2, 0. A kind of
        // 4 or more leaves the stored page as it was.
        rekord[1] = 0;
    }
    TDialog* dialog = PrintSetupDialog();
    // A function given by the caller replaces the modal run. It receives the same buffer, which is
    // both the dialog's input and its result.
    const uint32_t wynik = AUruchom ? AUruchom(dialog, rekord.data(), rekord.size())
                                    : UruchomModalnie(dialog, rekord.data(), rekord.size());
    // This has to come before the copy below, or list positions would be stored where the record
    // keeps driver ids.
    PrintSheetsIndexesToDrivers(robocze);
    if (wynik != cmOK)
        return false;
    std::memcpy(blok.data(), rekord.data(), rekord.size());
    // OK marks the parameters as changed even when the values are the same as before.
    AParametry.SetZmieniony(true);
    return true;
}
