/*
 * Builds the engine that prints the CIM 2006 note on its pre-printed form from a table of field
 * positions. CreateEngine is not bound to one layout: it asks virtual-style hooks for the offsets,
 * the table and the place of the margin note, and leaves the placing of the fields to
 * RvUlozPozycje. The table here is the one the pre-printed form's factory returns from Uklad.
 */
#include "editor/printing/forms/uRvDocCIM2006PrintBD.h"

#include "editor/printing/forms/uRvDocCIM2006PrintClasses.h"
#include "platform/di/Container.h"

namespace {

using R = TRvRodzajPozycji;
// N marks the lines whose print item comes from the callback in CreateEngine. As examples of the
// last columns, 3652 with a step right of 75 puts its five lines at X 1390, 1465, 1540, 1615 and
// 1690, and the two rows of 3646 take every second line, so 1, 3, 5 stand in one column and 2, 4,
// 6 in the next.
constexpr R P = R::Pole, A = R::PoleAuto, S = R::Odstepy, N = R::Specjalna;

// Group, lines, item, row group, X, Y, step down, gap, step right, every n-th line.
constexpr TRvPozycjaUkladu kUklad[] = {
    {3600, 1, 1, P, 8, 575, 90},
    {3601, 1, 1, P, 8, 1085, 90},
    {3671, 1, 1, P, 9, 1270, 70},
    {3606, 1, 1, P, 4, 1490, 190},
    {3602, 1, 2, P, 1, 820, 170, 60},
    {3602, 3, 7, P, 1, 210, 190, 34},
    {3602, 8, 10, P, 1, 300, 360, 34},
    {3603, 1, 2, P, 2, 820, 480, 60},
    {3603, 3, 7, P, 2, 210, 510, 37},
    {3603, 8, 10, P, 2, 300, 695, 37},
    {3605, 1, 8, A, 4, 1125, 220, 30},
    {3612, 1, 7, P, 7, 1125, 500, 38},
    {3613, 1, 1, P, 7, 440, 785},
    {3615, 1, 1, S, 8, 790, 785, 0, 15},
    {3616, 1, 1, S, 8, 870, 785, 0, 15},
    {3614, 1, 3, P, 7, 40, 825, 35},
    {3617, 1, 1, S, 8, 1440, 785, 0, 15},
    {3625, 1, 1, P, 7, 1120, 825},
    {3626, 1, 1, P, 7, 1270, 860},
    {3626, 2, 2, P, 7, 1120, 895},
    {3621, 1, 1, P, 7, 1700, 785},
    {3648, 1, 1, P, 10, 730, 945},
    {3649, 1, 1, P, 10, 815, 945},
    {3629, 1, 5, P, -5, 20, 955, 33},
    {3630, 1, 1, P, 7, 500, 1140},
    {3630, 2, 4, P, 7, 20, 1170, 35},
    {3641, 1, 1, P, 8, 925, 1310},
    {3642, 1, 1, P, 8, 1190, 1310},
    {3631, 1, 2, N, 5, 1130, 970, 50},
    {3633, 1, 3, S, 8, 1705, 970, 35, 15},
    {3634, 1, 3, S, 9, 1910, 970, 35, 15},
    {3635, 1, 1, P, 8, 1160, 1150},
    {3693, 1, 1, P, 10, 1310, 1100},
    {3636, 1, 1, P, 7, 1400, 1150},
    {3637, 1, 1, P, 8, 1160, 1220},
    {3637, 2, 2, S, 8, 1385, 1220, 0, 15},
    {3637, 3, 3, P, 7, 1560, 1220},
    {3643, 1, 14, P, 3, 30, 1360, 35},
    {3644, 1, 5, S, 8, 1280, 1310, 45, 15},
    {3645, 1, 5, P, 8, 1530, 1310, 45},
    {3646, 1, 5, P, 8, 1740, 1310, 95, 0, 0, 2},
    {3646, 2, 6, P, 7, 1830, 1315, 95, 0, 0, 2},
    {3774, 1, 7, P, 10, 1268, 1590, 35},
    {3650, 1, 2, P, 7, 1525, 2950, 35},
    {3675, 1, 1, P, 8, 165, 1870},
    {3676, 1, 1, P, 8, 255, 1870},
    {3679, 1, 1, P, 8, 165, 1935},
    {3680, 1, 1, P, 8, 255, 1935},
    {3677, 1, 1, P, 8, 640, 1870},
    {3681, 1, 1, P, 10, 90, 1990},
    {3651, 1, 1, S, 8, 1300, 1875, 0, 0},
    // the shipped structure keeps box 57 in three lines of 3651: its codes
    // (line 2) where the codes of 3652 go, its last part (line 3) where 3653 goes
    {3651, 2, 2, S, 8, 1390, 1875, 0, 0},
    {3651, 3, 3, S, 8, 1775, 1875, 0, 0},
    {3652, 1, 5, S, 8, 1390, 1875, 0, 0, 75},
    {3653, 1, 1, S, 8, 1775, 1875, 0, 0},
    {3653, 2, 2, S, 9, 1855, 1875, 0, 15},
    {3666, 1, 3, P, 10, 1130, 1940, 35},
    {3661, 1, 5, P, 10, 40, 2490, 35},
    {3663, 1, 5, P, 10, 620, 2490, 35},
    {3664, 1, 5, P, 10, 1270, 2490, 35},
    {3665, 1, 5, P, 10, 1930, 2490, 35},
    {3672, 1, 2, P, 10, 40, 2720, 40},
    {3667, 1, 1, S, 8, 1705, 2730, 0, 15},
    {3668, 1, 1, S, 9, 1830, 2730, 0, 15},
    {3669, 1, 1, S, 9, 1630, 2840, 0, 15},
    {3670, 1, 1, S, 9, 1830, 2840, 0, 15},
};

}  // namespace

// The page index is not used: the layout is the same whichever page is asked for.
IPtr<IRvSheetPrintEngine> TRvSheetPrintCIM2006LayoutFactory::CreateEngine(TRvDokDane* ADane,
                                                                          IPtr<IRvPrintQueue> APrintQueue, int32_t)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(PrzesuniecieX());
    engine->SetOffsetY(PrzesuniecieY());
    IPtr<IRvSheetPrinter> printer = FPrinter;
    // The callback captures the printer and the document pointer by reference to locals, so it may
    // be called only while this method runs.
    RvUlozPozycje(*engine, Uklad(), printer, ADane, [&](const TRvPozycjaUkladu& p, uint16_t linia) {
        return IPtr<IRvSheetItemPrinter>(new TRvDocCIMNrWagonuPrintItem(printer, ADane, p.Grupa, linia));
    });
    // Gives null when the options do not offer this interface; the margin note is then left out.
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        engine->PrintInfoList().Add(MarginesX(), MarginesY(),
                                    IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(printer, margines, 10, {poWithCR})));
    // Takes its own counted reference, so the engine outlives the local pointer.
    return IPtr<IRvSheetPrintEngine>(engine.get());
}

std::span<const TRvPozycjaUkladu> TRvSheetPrintCIM2006BellerFactory::Uklad()
{
    // The result only points at the table, which works because kUklad lives as long as the
    // program; a table local to the method would not do.
    return kUklad;
}

IPtr<IRvCIM2006BellerPrintOptions> TRvSheetPrintCIM2006BellerFactory::Options()
{
    // Asked for once and then kept; RegisterRvDocCIM2006Types registers the factory for this
    // interface, so it has to run before the first call.
    if (!FOptions)
        FOptions = ServiceLocator::GetService<IRvCIM2006BellerPrintOptions>();
    return FOptions;
}
