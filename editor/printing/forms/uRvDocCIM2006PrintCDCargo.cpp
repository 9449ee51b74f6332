/*
 * Supplies the positions, fonts and printable lengths of the "CD" form and the bundle that
 * delivers them to the common CIM 2006 printing code. A print gets the bundle through the service
 * registered at the end, then takes the section information and the layout factory from it. The
 * section information is shared within one bundle, while a layout factory is made anew for each
 * request. The numbers belong to this form alone and are not derived from those of the "BK" form,
 * so a correction there does not carry over.
 */
#include "editor/printing/forms/uRvDocCIM2006PrintCDCargo.h"

#include "editor/printing/forms/uRvDocCIM2006PrintClasses.h"
#include "platform/di/Container.h"

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole, A = R::PoleAuto, S = R::Odstepy, N = R::Specjalna;

// Group, lines, item, row group, X, Y, step down, gap, step right, every n-th line.
constexpr TRvPozycjaUkladu kUklad[] = {
    {3600, 1, 1, P, 8, 535, 135},
    {3601, 1, 1, P, 8, 1015, 135},
    {3671, 1, 1, P, 9, 1280, 130},
    {3606, 1, 1, P, 4, 1550, 240},
    {3602, 1, 2, P, 1, 820, 230, 60},
    {3602, 3, 7, P, 1, 220, 230, 32},
    {3602, 8, 10, P, 1, 320, 390, 32},
    {3603, 1, 2, P, 2, 820, 480, 60},
    {3603, 3, 7, P, 2, 220, 510, 32},
    {3603, 8, 10, P, 2, 320, 670, 32},
    {3605, 1, 8, A, 4, 1140, 240, 30},
    {3612, 1, 7, P, 7, 1140, 485, 32},
    {3613, 1, 1, P, 7, 440, 740},
    {3615, 1, 1, S, 8, 815, 740, 0, 15},
    {3616, 1, 1, S, 8, 895, 740, 0, 15},
    {3614, 1, 3, P, 7, 40, 790, 35},
    {3617, 1, 1, S, 9, 1465, 735, 0, 15},
    {3625, 1, 1, P, 7, 1140, 780},
    {3626, 1, 1, P, 7, 1250, 810},
    {3626, 2, 2, P, 7, 1140, 850},
    {3621, 1, 1, P, 7, 1730, 735},
    {3648, 1, 1, P, 10, 750, 950},
    {3649, 1, 1, P, 10, 815, 950},
    {3629, 1, 4, P, -5, 40, 950, 33},
    {3630, 1, 1, P, 7, 550, 1095},
    {3630, 2, 4, P, 7, 40, 1125, 32},
    {3641, 1, 1, P, 8, 1035, 1240},
    {3642, 1, 1, P, 8, 1240, 1240},
    {3631, 1, 2, N, 5, 1140, 940, 50},
    {3633, 1, 3, S, 9, 1735, 920, 35, 15},
    {3634, 1, 3, S, 9, 1925, 920, 35, 15},
    {3635, 1, 1, P, 8, 1135, 1120},
    {3636, 1, 1, P, 7, 1430, 1120},
    {3637, 1, 1, P, 8, 1135, 1175},
    {3637, 2, 2, S, 8, 1375, 1175, 0, 15},
    {3637, 3, 3, P, 7, 1510, 1175},
    {3643, 1, 14, P, 3, 40, 1310, 40},
    {3644, 1, 5, S, 9, 1290, 1270, 45, 15},
    {3683, 1, 5, P, kUstawieniaECLub10, 1515, 1270, 45},
    {3645, 1, 5, P, 8, 1605, 1270, 45},
    {3646, 1, 5, P, 8, 1790, 1290, 115, 0, 0, 2},
    {3646, 2, 6, P, 7, 1890, 1290, 115, 0, 0, 2},
    {3650, 1, 2, P, 7, 1525, 2980, 35},
    {3675, 1, 1, P, 8, 165, 1920},
    {3676, 1, 1, P, 8, 260, 1920},
    {3679, 1, 1, P, 8, 165, 1990},
    {3680, 1, 1, P, 8, 260, 1990},
    {3677, 1, 1, P, 8, 630, 1920},
    {3681, 1, 1, P, 10, 90, 2040},
    {3651, 1, 1, S, 8, 1300, 1910, 0, 0},
    // the shipped structure keeps box 57 in three lines of 3651: its codes
    // (line 2) where the codes of 3652 go, its last part (line 3) where 3653 goes
    {3651, 2, 2, S, 8, 1390, 1910, 0, 0},
    {3651, 3, 3, S, 8, 1775, 1910, 0, 0},
    {3652, 1, 5, S, 8, 1390, 1910, 0, 0, 75},
    {3653, 1, 1, S, 8, 1775, 1910, 0, 0},
    {3653, 2, 2, S, 9, 1855, 1910, 0, 15},
    {3666, 1, 3, P, 10, 1130, 1990, 33},
    {3661, 1, 5, P, 10, 40, 2530, 35},
    {3663, 1, 5, P, 10, 620, 2530, 35},
    {3664, 1, 5, P, 10, 1280, 2530, 35},
    {3665, 1, 5, P, 10, 1930, 2530, 35},
    {3672, 1, 2, P, 10, 40, 2770, 40},
    {3667, 1, 1, S, 8, 1705, 2780, 0, 12},
    {3668, 1, 1, S, 8, 1830, 2780, 0, 12},
    {3669, 1, 1, S, 8, 1628, 2885, 0, 12},
    {3670, 1, 1, S, 8, 1830, 2885, 0, 12},
};

TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory* Nowy(TPrnLN* APrnl)
{
    // Gives a new bundle bound to the printer passed in; nothing is cached here.
    return new TRvDocCIM2006CDCargoPrintStructures(APrnl);
}

}  // namespace

std::span<const TRvPozycjaUkladu> TRvSheetPrintCIM2006CDCargoFactory::Uklad()
{
    // Returns a view of the constant table, not a copy; the array lives as long as the program.
    return kUklad;
}

IPtr<IRvSectionsFontInfo> TRvCIM2006CDCargoSectionsFontInfoFactory::CreateInfo()
{
    // The row groups given here agree with the layout table for the groups listed. Unlike the "BK"
    // form, 3629 has no entry, although the layout gives it the same -5.
    IPtr<TRvSectionsFontInfo> f(new TRvSectionsFontInfo(7, false));
    f->Add(3606, 1, 4, false);
    f->Add(3605, 0, 4, true);
    f->Add(3602, 0, 1, false);
    f->Add(3603, 0, 2, false);
    f->Add(3631, 0, 5, false);
    f->Add(3643, 0, 3, false);
    return IPtr<IRvSectionsFontInfo>(f.get());
}

IPtr<IRvSectionsLengthInfo> TRvCIM2006CDCargoSectionsLengthInfoFactory::CreateInfo()
{
    IPtr<TRvSectionsLengthInfo> l(new TRvSectionsLengthInfo);
    const TRvSectionLengthInfo wpisy[] = {
        {3606, 1, 500}, {3602, 5, 560}, {3602, 10, 0}, {3603, 9, 0},  {3605, 1, 400},   {3605, 8, 0},
        {3605, 9, 0},   {3636, 1, 660}, {3637, 3, 570}, {3630, 0, 1080}, {3630, 1, 630}, {3643, 0, 1210},
        {3646, 2, 170}, {3646, 4, 170}, {3646, 6, 170}, {3650, 0, 530}, {3661, 6, 0},    {3663, 6, 0},
        {3664, 6, 0},   {3665, 6, 0},
    };
    for (const TRvSectionLengthInfo& w : wpisy)
        l->Add(w);
    // The returned interface reference is taken while l still holds the object, so the list
    // outlives the local reference.
    return IPtr<IRvSectionsLengthInfo>(l.get());
}

IPtr<IRvSectionsPrintInfo> TRvDocCIM2006CDCargoPrintStructures::GetSectionsPrintInfo()
{
    // The inner object combines fonts, lengths and options; the outer one changes only how the
    // length of 3631 is asked for. The options object is the one present at the first call, since
    // later calls return the stored result.
    if (!FSectionsPrintInfo)
        FSectionsPrintInfo = IPtr<IRvSectionsPrintInfo>(new TRvCIM2006WagonNumPrintInfo(IPtr<IRvSectionsPrintInfo>(
            new TRvSectionsPrintInfo(TRvCIM2006CDCargoSectionsFontInfoFactory::CreateInfo(),
                                     TRvCIM2006CDCargoSectionsLengthInfoFactory::CreateInfo(), GetSheetPrintOptions()))));
    return FSectionsPrintInfo;
}

IPtr<IRvSheetPrintFactory> TRvDocCIM2006CDCargoPrintStructures::MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                                                  IPtr<IRvDocPrintOptionsInfo> AOptions)
{
    // A new factory for each call, which takes over both references.
    return IPtr<IRvSheetPrintFactory>(new TRvSheetPrintCIM2006CDCargoFactory(std::move(APrinter), std::move(AOptions)));
}

void RegisterRvDocCIM2006PrintCDCargo()
{
    // The service name is built from the document kind and the template id, so "CD" here and in
    // the list entry below must stay the same.
    GlobalContainer().RegisterFactory<IRvDocumentPrintStructuresFactory>(
        [] { return IPtr<IRvDocumentPrintStructuresFactory>(new TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator(&Nowy)); },
        RvDocPrintStructFactoryServiceName(QStringLiteral("CIM2006"), QStringLiteral("CD")));
    GlobalContainer().Resolve<IRvDocPrintTemplates>(RV_DOC_PRINT_TEMPLATES_CIM2006)->Add(QStringLiteral("CD"), QStringLiteral("ČD Cargo"));
}
