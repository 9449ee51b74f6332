/*
 * Builds the program and editor parameter dialogs and the colour dialog, and carries their results
 * into the program parameters. The two parameter dialogs go through one routine, which runs them
 * on a copy of their section and writes the copy back unless they are cancelled. The section has
 * no field names: a control's place in the record follows from the order of insertion, and a
 * choice is stored by its position in the item list. Reordering either changes the meaning of
 * saved parameters.
 */
#include "editor/app/ParamDlg.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "textui/DialogBuild.h"
#include "textui/PageCtrl.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogsExt.h"

#include <cstring>
#include <vector>

using namespace tv;

namespace {

// NewSItem puts an item in front of an existing chain, so the texts are walked backwards to come
// out in the order written.
TSItem* Items(std::initializer_list<const char*> texts)
{
    TSItem* chain = nullptr;
    for (auto it = std::rbegin(texts); it != std::rend(texts); ++it)
        chain = NewSItem(QString::fromUtf8(*it), chain);
    return chain;
}

// Used by both import groups. The stored value is the position in this list, so a new kind belongs
// at the end.
TSItem* RodzajeWag()
{
    return Items({"Pivotex", "Procelwag", "Schenck Terra", "Schenck Wagmaster", "System zintegrowany", "Waga CEMET",
                  "SoftProTrain"});
}

void Przyciski(TDialog* d, const QString& cancel)
{
    d->Insert(new TButton(R(49, 2, 61, 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    d->Insert(new TButton(R(49, 5, 61, 7), cancel, cmCancel, bfNormal));
    d->Insert(new TButton(R(49, 8, 61, 10), QStringLiteral("Po~m~oc"), cmParametryPomoc, bfNormal));
}

// The dialog's data is the leading part of the section; bytes beyond DataSize stay untouched. The
// dialog is freed here when it does not fit or nothing can run it; otherwise `run` or
// ExecuteDialog has to dispose of it.
bool Uruchom(TParametryProgramu& parametry, TBlokDsk blok, TDialog* dialog, const TUruchomDialogParametrow& run)
{
    std::span<uint8_t> sekcja = parametry.Blok(blok);
    const size_t size = size_t(dialog->DataSize());
    if (size > sekcja.size()) {
        dialog->Free();
        throw Exception(QStringLiteral("Dane okna parametrów nie mieszczą się w bloku %1.").arg(BlokOpis(blok).Nazwa));
    }
    // the section changes only when the dialog is confirmed
    std::vector<uint8_t> dane(sekcja.begin(), sekcja.begin() + std::ptrdiff_t(size));
    // Stays so when there is neither `run` nor an application, and the section is then left alone.
    uint32_t result = cmCancel;
    if (run) {
        result = run(dialog, dane.data(), dane.size());
    } else if (Application) {
        result = Application->ExecuteDialog(dialog, dane.data(), dane.size());
    } else {
        dialog->Free();
    }
    if (result == cmCancel)
        return false;
    // OK on what was shown changes nothing: quitting asks nothing then
    if (std::memcmp(sekcja.data(), dane.data(), dane.size()) != 0)
        parametry.SetZmieniony(true);
    std::memcpy(sekcja.data(), dane.data(), dane.size());
    return true;
}

}  // namespace

TDialog* PProgramuDialog()
{
    TRect r = R(8, 1, 71, 25);
    auto* d = new TDialog(r, QStringLiteral("Parametry programu"));
    d->Options |= ofCentered;
    d->HelpCtx = 524;
    // Takes two bytes of the record ahead of the icon boxes; without it each later value would
    // move to another place in the section.
    d->Insert(new TDataBuffer(2));
    auto* ikony = new TCheckBoxes(R(2, 3, 47, 5), Items({"Ikony ~e~dycyjne", "Ikony ~n~arzędziowe"}));
    d->Insert(ikony);
    d->Insert(new TLabel(R(2, 2, 37, 3), QStringLiteral("~I~kony dla myszy"), ikony));
    d->Insert(new TDataBuffer(2));
    auto* opcje = new TCheckBoxes(
        R(2, 7, 47, 11), Items({"~W~łączenie dźwięku", "Wydruki ~t~estowe", "Twórz pliki ~B~AK", "Kontrola pola wy~d~ruku"}));
    d->Insert(opcje);
    d->Insert(new TLabel(R(2, 6, 31, 7), QStringLiteral("~P~arametry:"), opcje));
    // Seven items on four rows: the group continues in a second column.
    auto* glowna = new TRadioButtons(R(2, 13, 47, 17), RodzajeWag());
    d->Insert(glowna);
    d->Insert(new TLabel(R(2, 12, 35, 13), QStringLiteral("~I~mport (waga główna):"), glowna));
    auto* dodatkowa = new TRadioButtons(R(2, 19, 47, 23), RodzajeWag());
    d->Insert(dodatkowa);
    d->Insert(new TLabel(R(2, 18, 35, 19), QStringLiteral("~I~mport (waga dodatkowa):"), dodatkowa));
    Przyciski(d, QStringLiteral("An~u~luj"));
    d->SelectNext(false);
    return d;
}

TParametryEdytoraDialog::TParametryEdytoraDialog() : TDialog(R(8, 2, 71, 21), QStringLiteral("Parametry edytora"))
{
    Options |= ofCentered;
    HelpCtx = 523;
    // Five groups make up the record in this order: conversion, driver, layouts, correctness
    // control, additions. Labels and buttons add no values, so they may stand between or after
    // them.
    auto* konwersja = new TRadioButtons(R(2, 2, 23, 10), Items({"~B~ez polskich", "Mazo~v~ia", "~D~HN", "Latin ~2~", "~I~SO",
                                                                 "D~H~N 2", "Windows CP ~1~250", "CP ~8~52"}));
    Insert(konwersja);
    Insert(new TLabel(R(1, 1, 15, 2), QStringLiteral("Konwersja do:"), konwersja));
    auto* sterownik = new TRadioButtons(
        R(26, 2, 47, 10), Items({"Brak", "Mazovia", "DHN", "Latin 2", "ISO", "DHN 2", "Windows CP 1250", "CP 852"}));
    Insert(sterownik);
    Insert(new TLabel(R(25, 1, 47, 2), QStringLiteral("Sterownik klawiatury:"), sterownik));
    auto* uklady = new TCheckBoxes(R(2, 12, 47, 13), Items({"Polska maszynistki", "Rosyjska "}));
    Insert(uklady);
    Insert(new TLabel(R(1, 11, 19, 12), QStringLiteral("~U~kłady klawiatur:"), uklady));
    auto* kontrola = new TRadioButtons(R(2, 15, 23, 18), Items({"Całkowita", "Częściowa", "Wyłączona"}));
    Insert(kontrola);
    Insert(new TLabel(R(1, 14, 23, 15), QStringLiteral("Kon~t~rola poprawności:"), kontrola));
    auto* dodatki = new TCheckBoxes(R(24, 15, 49, 17), Items({"Cz~y~szczenie listu", "Automatyczna edyc~j~a"}));
    Insert(dodatki);
    Insert(new TLabel(R(24, 14, 33, 15), QStringLiteral("D~o~datki:"), dodatki));
    Przyciski(this, QStringLiteral("Anuluj"));
    SelectNext(false);
}

bool ParametryProgramuUruchom(TParametryProgramu& parametry, const TUruchomDialogParametrow& run)
{
    return Uruchom(parametry, bdProgram, PProgramuDialog(), run);
}

bool ParametryEdytoraUruchom(TParametryProgramu& parametry, const TUruchomDialogParametrow& run)
{
    return Uruchom(parametry, bdEdytor, new TParametryEdytoraDialog, run);
}

TColorGroup* KoloryGrupy()
{
    // Each call takes the following group as its last argument, so the nesting reads in list
    // order, from the desktop to the calendar.
    return ColorGroup(
        RvTekst(3051), DesktopColorItems(),
        ColorGroup(QStringLiteral("Menu"), MenuColorItems(),
                   ColorGroup(QStringLiteral("Okna dialogowe"), DialogColorItems(2, PageControlColors(nullptr, 32)),
                              ColorGroup(QStringLiteral("Kalendarz"),
                                         WindowColorItems(1, ColorItem(RvTekst(3052), 22))))));
}

bool KoloryUruchom(TParametryProgramu& parametry, int screenMode, QByteArray& palette, const TUruchomDialogParametrow& run)
{
    auto* dialog = new TColorDialog(KoloryGrupy());
    QByteArray edited = palette;
    // The dialog's record is not the palette but a pointer to it, hence the address of `p`.
    // `edited` has to live until the run ends, and a cancelled run leaves `palette` as it was.
    QByteArray* p = &edited;
    uint32_t result = cmCancel;
    if (run)
        result = run(dialog, &p, sizeof p);
    else if (Application)
        result = Application->ExecuteDialog(dialog, &p);
    else
        dialog->Free();
    if (result == cmCancel)
        return false;
    // Compared before `palette` is overwritten. Confirming unchanged colours still stores them for
    // the mode but does not mark the parameters changed.
    if (edited != palette)
        parametry.SetZmieniony(true);
    palette = edited;
    parametry.SetPalette(screenMode, palette);
    return true;
}
