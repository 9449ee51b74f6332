/*
 * Describes one carrier's pre-printed form as data and hands it to the shared CIM 2006 printing
 * code. The table kUklad places the fields, the two CreateInfo functions give fonts and printable
 * lengths, and GetSectionsPrintInfo joins those two behind the wagon number decorator. The bundle
 * makes the layout factory on request, and the factory answers with the table. The tables are tied
 * together by group and line numbers alone, so moving or splitting a field may need an edit in
 * more than one of them.
 */
#include "editor/printing/forms/uRvDocCIM2006PrintBroKal.h"

#include "editor/printing/forms/uRvDocCIM2006PrintClasses.h"
#include "platform/di/Container.h"

namespace {

using R = TRvRodzajPozycji;
// Short names keep a table row on one line. A marks just the row of 3605 and N just the row of
// 3631, the wagon number box. A row with a step down has to end above the field below it: 3643 has
// 14 lines from Y 1290 by 38, so its last line is at 1290 + 13 * 38 = 1784, above 3675 at 1860.
constexpr R P = R::Pole, A = R::PoleAuto, S = R::Odstepy, N = R::Specjalna;

// Group, lines, item, row group, X, Y, step down, gap, step right, every n-th line.
constexpr TRvPozycjaUkladu kUklad[] = {
    {3600, 1, 1, P, 8, 600, 235},
    {3601, 1, 1, P, 8, 1015, 235},
    {3671, 1, 1, P, 9, 1250, 235},
    {3606, 1, 1, P, 4, 1500, 330},
    {3602, 1, 2, P, 1, 860, 310, 60},
    {3602, 3, 7, P, 1, 285, 330, 32},
    {3602, 8, 10, P, 1, 350, 490, 32},
    {3603, 1, 2, P, 2, 860, 550, 55},
    {3603, 3, 7, P, 2, 285, 580, 32},
    {3603, 8, 10, P, 2, 350, 740, 32},
    {3605, 1, 8, A, 4, 1115, 330, 30},
    {3612, 1, 7, P, 7, 1115, 560, 29},
    {3613, 1, 1, P, 7, 505, 780},
    {3615, 1, 1, S, 9, 850, 780, 0, 12},
    {3616, 1, 1, S, 9, 915, 780, 0, 12},
    {3614, 1, 3, P, 7, 120, 830, 35},
    {3617, 1, 1, S, 9, 1425, 780, 0, 15},
    {3625, 1, 1, P, 7, 1115, 825},
    {3626, 1, 1, P, 7, 1240, 855},
    {3626, 2, 2, P, 7, 1115, 885},
    {3621, 1, 1, P, 7, 1640, 785},
    {3648, 1, 1, P, 10, 770, 970},
    {3649, 1, 1, P, 10, 835, 970},
    {3629, 1, 4, P, -5, 120, 990, 32},
    {3630, 1, 1, P, 7, 590, 1110},
    {3630, 2, 4, P, 7, 120, 1135, 28},
    {3641, 1, 1, P, 8, 1035, 1235},
    {3642, 1, 1, P, 8, 1220, 1235},
    {3631, 1, 2, N, 5, 1120, 950, 50},
    {3633, 1, 3, S, 9, 1670, 950, 33, 12},
    {3634, 1, 3, S, 9, 1845, 950, 33, 12},
    {3635, 1, 1, P, 8, 1130, 1130},
    {3636, 1, 1, P, 7, 1340, 1130},
    {3637, 1, 1, P, 8, 1130, 1185},
    {3637, 2, 2, S, 8, 1340, 1185, 0, 15},
    {3637, 3, 3, P, 7, 1480, 1185},
    {3643, 1, 14, P, 3, 120, 1290, 38},
    {3644, 1, 5, S, 9, 1270, 1250, 45, 10},
    {3683, 1, 5, P, kUstawieniaECLub10, 1470, 1250, 45},
    {3645, 1, 5, P, 9, 1560, 1250, 45},
    {3646, 1, 5, P, 9, 1725, 1285, 104, 0, 0, 2},
    {3646, 2, 6, P, 7, 1790, 1285, 104, 0, 0, 2},
    {3650, 1, 2, P, 7, 1500, 2820, 35},
    {3675, 1, 1, P, 8, 250, 1860},
    {3676, 1, 1, P, 8, 320, 1860},
    {3679, 1, 1, P, 8, 250, 1920},
    {3680, 1, 1, P, 8, 320, 1920},
    {3677, 1, 1, P, 8, 670, 1860},
    {3681, 1, 1, P, 10, 170, 1980},
    {3651, 1, 1, S, 8, 1280, 1850, 0, 0},
    // the shipped structure keeps box 57 in three lines of 3651: its codes
    // (line 2) where the codes of 3652 go, its last part (line 3) where 3653 goes
    {3651, 2, 2, S, 8, 1355, 1850, 0, 0},
    {3651, 3, 3, S, 8, 1705, 1850, 0, 0},
    {3652, 1, 5, S, 8, 1355, 1850, 0, 0, 69},
    {3653, 1, 1, S, 8, 1705, 1850, 0, 0},
    {3653, 2, 2, S, 9, 1775, 1850, 0, 12},
    {3666, 1, 3, P, 10, 1110, 1920, 30},
    {3661, 1, 5, P, 10, 140, 2415, 35},
    {3663, 1, 5, P, 10, 650, 2415, 35},
    {3664, 1, 5, P, 10, 1245, 2415, 35},
    {3665, 1, 5, P, 10, 1860, 2415, 35},
    {3672, 1, 2, P, 10, 120, 2630, 40},
    {3667, 1, 1, S, 8, 1650, 2630, 0, 5},
    {3668, 1, 1, S, 8, 1760, 2630, 0, 5},
    {3669, 1, 1, S, 8, 1580, 2730, 0, 6},
    {3670, 1, 1, S, 8, 1760, 2730, 0, 6},
};

TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory* Nowy(TPrnLN* APrnl)
{
    // A plain function, because its address is passed to the factory creator at registration.
    return new TRvDocCIM2006BroKalPrintStructures(APrnl);
}

}  // namespace

std::span<const TRvPozycjaUkladu> TRvSheetPrintCIM2006BroKalFactory::Uklad()
{
    // The span refers to a constant array with static storage, so it stays valid after the factory
    // is gone and nobody has to free it.
    return kUklad;
}

IPtr<IRvSectionsFontInfo> TRvCIM2006BroKalSectionsFontInfoFactory::CreateInfo()
{
    // For 3606, 3605, 3602, 3603, 3631 and 3643 the third number repeats the row group of the
    // layout table, so keep the two in step. Group 3629 differs: the layout gives it -5, this list
    // 10.
    IPtr<TRvSectionsFontInfo> f(new TRvSectionsFontInfo(7, false));
    f->Add(3606, 1, 4, false);
    f->Add(3605, 0, 4, true);
    f->Add(3602, 0, 1, false);
    f->Add(3603, 0, 2, false);
    f->Add(3631, 0, 5, false);
    f->Add(3643, 0, 3, false);
    f->Add(3629, 0, 10, true);
    return IPtr<IRvSectionsFontInfo>(f.get());
}

IPtr<IRvSectionsLengthInfo> TRvCIM2006BroKalSectionsLengthInfoFactory::CreateInfo()
{
    IPtr<TRvSectionsLengthInfo> l(new TRvSectionsLengthInfo);
    const TRvSectionLengthInfo wpisy[] = {
        {3606, 1, 500},  {3602, 5, 540},  {3602, 6, 840},  {3602, 7, 840},  {3602, 8, 770},  {3602, 9, 770},
        {3602, 10, 0},   {3603, 5, 840},  {3603, 6, 840},  {3603, 7, 840},  {3603, 8, 770},  {3603, 9, 0},
        {3605, 1, 390},  {3605, 2, 860},  {3605, 3, 860},  {3605, 4, 860},  {3605, 5, 860},  {3605, 6, 860},
        {3605, 7, 860},  {3605, 8, 0},    {3605, 9, 0},    {3636, 1, 660},  {3637, 3, 570},  {3630, 0, 1010},
        {3630, 1, 630},  {3643, 0, 1160}, {3646, 2, 180},  {3646, 4, 180},  {3646, 6, 180},  {3650, 0, 530},
        {3614, 0, 1010}, {3629, 0, 990},  {3629, 1, 625},  {3625, 1, 860},  {3626, 2, 860},  {3621, 1, 335},
        {3661, 6, 0},    {3663, 0, 610},  {3663, 6, 0},    {3664, 0, 610},  {3664, 6, 0},    {3665, 6, 0},
    };
    for (const TRvSectionLengthInfo& w : wpisy)
        l->Add(w);
    return IPtr<IRvSectionsLengthInfo>(l.get());
}

IPtr<IRvSectionsPrintInfo> TRvDocCIM2006BroKalPrintStructures::GetSectionsPrintInfo()
{
    // Built on the first call and kept, so the fonts, the lengths and the options object are
    // fetched once. The decorator must stay outermost: it answers the length queries for 3631
    // before the plain information sees them.
    if (!FSectionsPrintInfo)
        FSectionsPrintInfo = IPtr<IRvSectionsPrintInfo>(new TRvCIM2006WagonNumPrintInfo(IPtr<IRvSectionsPrintInfo>(
            new TRvSectionsPrintInfo(TRvCIM2006BroKalSectionsFontInfoFactory::CreateInfo(),
                                     TRvCIM2006BroKalSectionsLengthInfoFactory::CreateInfo(), GetSheetPrintOptions()))));
    return FSectionsPrintInfo;
}

IPtr<IRvSheetPrintFactory> TRvDocCIM2006BroKalPrintStructures::MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                                                 IPtr<IRvDocPrintOptionsInfo> AOptions)
{
    // Both references are moved into the new factory, so the parameters must not be used after
    // this line.
    return IPtr<IRvSheetPrintFactory>(new TRvSheetPrintCIM2006BroKalFactory(std::move(APrinter), std::move(AOptions)));
}

void RegisterRvDocCIM2006PrintBroKal()
{
    // The lambda makes a new creator at each call. The "BK" in the service name has to match the
    // id added to the template list below.
    GlobalContainer().RegisterFactory<IRvDocumentPrintStructuresFactory>(
        [] { return IPtr<IRvDocumentPrintStructuresFactory>(new TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator(&Nowy)); },
        RvDocPrintStructFactoryServiceName(QStringLiteral("CIM2006"), QStringLiteral("BK")));
    IPtr<IRvDocPrintTemplates> t = GlobalContainer().Resolve<IRvDocPrintTemplates>(RV_DOC_PRINT_TEMPLATES_CIM2006);
    t->Add(QStringLiteral("BK"), QStringLiteral("BRO-KAL"));
    // The id is named as default after its entry has been added. The other carrier's registration
    // makes no such call.
    t->SetDefaultId(QStringLiteral("BK"));
}
