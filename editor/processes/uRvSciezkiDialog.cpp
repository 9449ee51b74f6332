/*
 * Lets the user edit the five folders of the folder options, by typing or through a folder-choice
 * process. SetOpcjeSciezki must be called before OK can save anything; it fills the lines, and
 * HandleEvent writes them back on cmOK. Row number, button command and position in Linie run in
 * the same order, and the code relies on that.
 */
#include "editor/processes/uRvSciezkiDialog.h"

#include "framework/HbClassLists.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

using namespace tv;

namespace {

// One row of the dialog. EtykietaX2 is the right edge of a label that starts at column 1, so a
// longer text needs a larger value.
struct TWiersz {
    const char16_t* Etykieta;
    int EtykietaX2;
    uint32_t Komenda;
};

// Rows from the top, three lines apart.
const TWiersz kWiersze[5] = {
    {u"Dla ~p~lików danych:", 20, cmSciezkaDokumenty},
    {u"Dla głównej ~b~azy danych:", 26, cmSciezkaBazaDanych1},
    {u"Dla d~r~ugiej bazy danych:", 26, cmSciezkaBazaDanych2},
    {u"Dla ~d~ruku do pliku:", 21, cmSciezkaEksporty},
    {u"Dla eksportu ~d~okumentów:", 25, cmSciezkaWydruki},
};

}  // namespace

TSciezkiDialog::TSciezkiDialog() : TDialog(R(0, 0, 68, 22), QStringLiteral("Ścieżki dostępu"))
{
    Options |= ofCentered;
    HelpCtx = hcSciezkiDialog;
    for (int i = 0; i < 5; ++i) {
        // The labels stand at rows 2, 5, 8, 11 and 14 with the input line one row below, which
        // leaves row 18 free for the buttons.
        const int y = 2 + 3 * i;
        auto* linia = new TInputLine(R(2, y + 1, 61, y + 2), 250);
        Insert(linia);
        Insert(new TButton(R(61, y + 1, 66, y + 3), QStringLiteral("↓"), kWiersze[i].Komenda, bfNormal));
        Insert(new TLabel(R(1, y, kWiersze[i].EtykietaX2, y + 1), QString::fromUtf16(kWiersze[i].Etykieta), linia));
        Linie[size_t(i)] = linia;
    }
    Insert(new TButton(R(31, 18, 41, 20), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(43, 18, 53, 20), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Insert(new TButton(R(55, 18, 65, 20), QStringLiteral("Po~m~oc"), cmPomoc, bfNormal));
    SelectNext(false);
}

void TSciezkiDialog::SetOpcjeSciezki(TRvOpcjeSciezki* opcje)
{
    FOpcje = opcje;
    const QString wartosci[5] = {opcje->FolderDokumenty(), opcje->FolderBazaDanych1(), opcje->FolderBazaDanych2(),
                                 opcje->FolderEksporty(), opcje->FolderWydruki()};
    for (int i = 0; i < 5; ++i) {
        // The cut at 250 matches the length limit given to the input lines in the constructor.
        Linie[size_t(i)]->Data = wartosci[i].left(250);
        Linie[size_t(i)]->SelectAll(true);
    }
    DrawView();
}

void TSciezkiDialog::HandleEvent(TEvent& event)
{
    // The event is not cleared here: it must still reach TDialog::HandleEvent below, which closes
    // the dialog.
    if (event.What == evCommand && event.Command == cmOK && FOpcje) {
        FOpcje->SetDokumenty(Linie[0]->Data);
        FOpcje->SetBazaDanych1(Linie[1]->Data);
        FOpcje->SetBazaDanych2(Linie[2]->Data);
        FOpcje->SetEksporty(Linie[3]->Data);
        FOpcje->SetWydruki(Linie[4]->Data);
    } else if (event.What == evCommand && event.Command >= cmSciezkaDokumenty && event.Command <= cmSciezkaWydruki) {
        // The five commands are consecutive, so the offset is the row: cmSciezkaBazaDanych2 is
        // 3419 - 3417 = 2, thus Linie[2]. A new command must keep this run unbroken.
        TInputLine* linia = Linie[size_t(event.Command - cmSciezkaDokumenty)];
        ClearEvent(event);
        linia->Select();
        WybierzFolder(linia);
        return;
    } else if (event.What == evKeyDown && event.KeyCode == kbDown) {
        // The down key opens the choice when an input line is current; on a button it passes to
        // the base as usual.
        if (auto* linia = dynamic_cast<TInputLine*>(Current)) {
            ClearEvent(event);
            WybierzFolder(linia);
            return;
        }
    }
    TDialog::HandleEvent(event);
}

void TSciezkiDialog::WybierzFolder(TInputLine* linia)
{
    IPtr<IHbProcess> proces = CreateProcess(RvProcesWyborFolderu);
    IPtr<IRvAppPlikiFolder> folder;
    if (CustomDataSupports<IRvAppPlikiFolder>(proces->GetCustomData(), &folder))
        folder->SetFolder(linia->Data);
    // A cancelled choice, or a process whose data offers no IRvAppPlikiFolder, leaves the line as
    // it was.
    if (!RunDialogProcess(proces) || !folder)
        return;
    linia->Data = folder->GetFolder().left(linia->MaxLen);
    linia->SelectAll(true);
    linia->DrawView();
}
