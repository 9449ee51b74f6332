/*
 * Prints the NLCDC note by placing document fields at fixed coordinates on one page. CreateForm
 * builds the print parameters, options and printer factory, opens the window on them and then
 * attaches the sheet factory, which needs that window. For a page, CreateEngine walks the layout
 * table through RvUlozPozycje and fills a new engine with one item per field line present in the
 * document. Fonts, attributes and offsets are read from the appearance section each time they are
 * asked for, so a changed appearance counts at the next query.
 */
#include "editor/printing/forms/uRvDocNLCDCPrint.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"
#include "textui/MsgBox.h"

#include <array>

TWygladListCDCargo RvWygladListCDCargo()
{
    // Without program parameters the view lies over a static block of zeros, so fonts, attributes
    // and offsets all read as 0. The block is shared by all such views and must stay unwritten.
    static std::array<uint8_t, TWygladListCDCargo::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    return p ? p->Widok<TWygladListCDCargo>(bdWidokListCDCargo) : TWygladListCDCargo(std::span<uint8_t>(pusty));
}

// ---------------------------------------------------------------- options

int32_t TRvDocNLCDCPrintOptions::Czcionki(int32_t ACzc)
{
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    // Rows 3 to 5 give the fixed font numbers 0 to 2, so setting 4 yields 1. Only rows 1 and 2
    // reach the appearance below; 0 and numbers above 5 give font 0, the same as row 3.
    if (ACzc >= 3 && ACzc <= 5)
        return ACzc - 3;
    // the dialog keeps the font in the low byte
    return ACzc >= 1 && ACzc <= 5 ? RvWygladListCDCargo().U16(TWygladListCDCargo::Czcionki, ACzc - 1) & 0xFF : 0;
}

uint16_t TRvDocNLCDCPrintOptions::Atrybuty(int32_t AIndex)
{
    // Attributes, unlike fonts, come from the appearance for all five rows. Rows count from 1 and
    // the stored words from 0, so row 5 reads word 4.
    if (AIndex < 1 || AIndex > 5)
        return 0;
    return RvWygladListCDCargo().U16(TWygladListCDCargo::Atrybuty, AIndex - 1);
}

int32_t TRvDocNLCDCPrinterFactoryOptions::OffsetX(TRodzajWydruku)
{
    return RvWygladListCDCargo().I32(TWygladListCDCargo::OffsetX);
}

int32_t TRvDocNLCDCPrinterFactoryOptions::OffsetY(TRodzajWydruku)
{
    return RvWygladListCDCargo().I32(TWygladListCDCargo::OffsetY);
}

QString TRvDocNLCDCargoOptionsInfo::MarginesUwaga()
{
    QString t;
    // The text is filled only while test prints are on; otherwise the note is empty.
    if (FList->WydrukiTestoweProgramu())
        FList->LiniaInformacyjna(t);
    return t;
}

// ---------------------------------------------------------------- layout

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole;
// RvUlozPozycje has no item of its own for this kind and asks its caller for one; the lambda in
// CreateEngine supplies the right-aligned item.
constexpr R S = R::Specjalna;  // right-aligned in its field
constexpr R O = R::Odstepy;    // characters 1.5 mm apart

// group, lines, kind, setting, X, Y, step down, gap
constexpr TRvPozycjaUkladu kUklad[] = {
    {4001, 3, 7, P, 5, 270, 290, 35}, {4001, 1, 1, S, 3, 830, 290},   {4001, 2, 2, S, 3, 830, 360},
    {4002, 1, 1, P, 5, 310, 475},     {4003, 1, 1, P, 5, 595, 475},   {4004, 1, 1, P, 5, 820, 475},
    {4014, 1, 1, P, 3, 1875, 220},    {4015, 1, 5, P, 5, 1120, 310, 38},
    {4005, 3, 7, P, 5, 270, 560, 35}, {4005, 1, 1, S, 3, 830, 540},   {4005, 2, 2, S, 3, 830, 610},
    {4006, 1, 1, P, 5, 310, 745},     {4007, 1, 1, P, 5, 595, 745},   {4008, 1, 1, P, 5, 820, 745},
    {4058, 1, 2, P, 5, 1120, 550, 40}, {4058, 3, 4, P, 5, 1600, 550, 40},
    {4059, 1, 2, P, 5, 1265, 550, 40}, {4059, 3, 4, P, 5, 1760, 550, 40},
    {4017, 1, 1, P, 1, 1120, 710},    {4018, 1, 1, P, 3, 1620, 710},  {4019, 1, 1, P, 3, 1840, 710},
    {4020, 1, 1, P, 3, 1950, 710},    {4009, 1, 1, P, 5, 340, 800},   {4009, 2, 3, P, 5, 90, 835, 35},
    {4021, 1, 1, P, 3, 1970, 810},    {4023, 1, 1, P, 5, 1440, 825},  {4022, 1, 1, P, 3, 1110, 830},
    {4024, 1, 1, P, 3, 1110, 875},    {4025, 1, 1, P, 3, 1510, 875},  {4060, 1, 1, P, 3, 1810, 880},
    {4061, 1, 1, P, 3, 1860, 880},    {4062, 1, 1, P, 3, 1920, 880},  {4063, 1, 1, P, 3, 1980, 880},
    {4011, 1, 1, P, 4, 780, 930},     {4012, 1, 1, P, 3, 900, 930},   {4029, 1, 1, P, 5, 1130, 940},
    {4030, 1, 1, P, 3, 1950, 940},    {4013, 1, 5, P, 5, 90, 960, 35}, {4031, 1, 1, P, 5, 1250, 1000},
    {4032, 1, 1, P, 3, 1950, 1085},   {4033, 1, 1, P, 5, 1120, 1100}, {4033, 2, 3, P, 5, 1355, 1140, 40},
    {4027, 1, 1, O, 3, 875, 1200, 0, 15}, {4028, 1, 1, P, 5, 180, 1210}, {4035, 1, 1, P, 3, 1110, 1215},
    {4036, 1, 1, P, 4, 1190, 1215},   {4037, 1, 1, P, 3, 1290, 1215}, {4038, 1, 1, P, 3, 1190, 1270},
    {4039, 1, 1, P, 3, 1445, 1270},   {4040, 1, 1, P, 3, 1650, 1270}, {4041, 1, 1, P, 3, 1920, 1270},
    {4028, 2, 2, P, 5, 180, 1280},    {4042, 1, 1, P, 3, 1290, 1350}, {4046, 1, 8, P, 5, 90, 1380, 40},
    {4044, 1, 1, P, 2, 1580, 1420},   {4045, 1, 1, P, 3, 1810, 1420}, {4043, 1, 1, P, 3, 1330, 1445},
    {4048, 1, 1, P, 5, 1770, 1735},
    // the box of two lines at two places: its second line at the second
    {4047, 1, 1, P, 5, 90, 1755},     {4047, 2, 2, P, 5, 90, 1795},
    {4050, 1, 1, P, 5, 1740, 1790},   {4051, 1, 1, P, 5, 1970, 1790}, {4052, 1, 1, P, 3, 140, 1935},
    {4053, 1, 1, P, 3, 260, 1935},    {4054, 1, 1, P, 3, 460, 1935},
    {4055, 1, 1, O, 3, 1715, 2780, 0, 15}, {4056, 1, 1, O, 4, 1710, 2870, 0, 15}, {4057, 1, 1, P, 5, 1680, 2970},
};

}  // namespace

IPtr<IRvSheetPrintEngine> TRvSheetPrintNLCDCargoFactory::CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                                                      int32_t)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    // The shift of the whole layout is set once on the engine, so the coordinates in the table do
    // not include it.
    engine->SetOffsetX(-55);
    engine->SetOffsetY(-110);
    IPtr<IRvSheetPrinter> printer = FPrinter;
    RvUlozPozycje(*engine, kUklad, printer, ADane, [&](const TRvPozycjaUkladu& p, uint16_t linia) {
        return IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(printer, ADane, p.Grupa, linia, p.Ustawienia,
                                                                        {poWithCR, poAlignToRight}));
    });
    return IPtr<IRvSheetPrintEngine>(engine.get());
}

// ---------------------------------------------------------------- creator

TPrnLN* TRvAppFormKreatorNLCDC::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    const QString id = QStringLiteral("NLCDC");
    // One parameter object is shared by the sheet options, the printer options and the printer
    // factory, so all three work from the same effective settings.
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    IPtr<IRvSheetPrintOptions> opcje(new TRvDocNLCDCPrintOptions(id, params));
    IPtr<TRvDocumentPrinterDskFactory> drukarka(
        new TRvDocumentPrinterDskFactory(id, -118, 12, 136, 200, IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocNLCDCPrinterFactoryOptions(params)),
                                         IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
    drukarka->SetParametryDruku(params);
    IPtr<IRvDocumentPrintStructures> s(
        new TRvDocumentPrintStructures(IPtr<IRvDocumentPrinterFactory>(drukarka.get()), nullptr, nullptr, opcje));
    auto* form = new TLeglN(formKind != RvFormaNotatnik, std::move(workbook), s);
    // The handler keeps a plain pointer to the window, so it must not be called once the window is
    // gone.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    // This step has to come last: the window takes the structures in its constructor, while the
    // sheet printer and the options info need the finished window. Until it runs the structures
    // have no sheet factory from this method.
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvSheetPrintNLCDCargoFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)), IPtr<IRvDocPrintOptionsInfo>(new TRvDocNLCDCargoOptionsInfo(form)))));
    return form;
}
