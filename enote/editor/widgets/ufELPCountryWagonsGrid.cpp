/*
 * Describes the wagons grid of a domestic note as data and leaves the grid itself to the base
 * form. The column tables are constants; CountryLayout gathers them with bands, tab captions and
 * hints into one layout, which the constructor passes to TfELPWagonsGridForm. Several parts of the
 * layout are tied together only by position, so a band, tab or hint can't be moved alone. Beyond
 * that the class only answers for its view-model interface and keeps the keyboard.
 */
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"

namespace {

// The wagons view: caption, band (0 Wagon, 1 Towary, 2 Pozycje), field,
// the sample text its width fits, alignment.
const std::vector<TELPWagonsGridColumnDef> WagonColumns = {
    {wcRecNo, "Lp.", 0, "", "####", taRightJustify},
    {wcProtective, "Ochronny", 0, "Protective", "Ochronny", taCenter},
    {wcUTI, "UTI", 0, "UTI", "UTI.", taCenter},
    {wcNumber, "Numer", 0, "NumberFormatted", "00-00-0000000-0.W", taLeftJustify},
    {wcAxis, "Osi", 0, "Axis", ".000", taRightJustify},
    {wcMaxWeight, "Granica obciążenia", 0, "MaxWeight", "X000.0", taRightJustify},
    {wcLoadLength, "Długość", 0, "LoadLength", "000.00", taRightJustify},
    {wcTareByClient, "Tara klienta", 0, "TareByClient", "Tara kl.", taCenter},
    {wcMass, "Tara", 0, "Mass", "0,000,000", taRightJustify},
    {wcMassNetto, "Masa netto", 0, "MassDeclareByConsignor", "0,000,000", taRightJustify},
    {wcNHM, "NHM", 1, "", "0000 00 00/", taLeftJustify},
    {wcNHMName, "NHM - nazwa", 1, "CommodityNHMName", "", taLeftJustify},
    {wcCommodityCount, "Towary", 2, "", "####", taRightJustify},
    {wcUTICount, "UTI", 2, "", "####", taRightJustify},
    {wcProtectionCount, "Przybory", 2, "", "####", taRightJustify},
    {wcProtectionMass, "Masa przyborów", 2, "", "#,###", taRightJustify},
    {wcSealsCount, "Plomby", 2, "", "####", taRightJustify},
};

// The detail lists: caption, field, sample text (empty: stretches), band.
const std::vector<TELPWagonsGridListColumn> CommodityColumns = {
    {"Lp.", "", "####"},
    {"NHM", "NHM", "0000 00 00"},
    {"NHM - nazwa", "NHMName", ""},
    {"Masa netto", "MassDeclareByConsignor", "0,000,000"},
    {"Id", "RID_Id", "####", 0},
    {"Kod", "RIDCode", "####", 0},
    {"RID - nazwa", "RIDName", "", 0},
    {"Opis dodatkowy NHM/RID", "DescriptionNhmRid", ""},
    {"Opakowania", "", "####", 1},
};
// An empty field name, as for "Lp.", means that the column is not bound to a field of the row.
const std::vector<TELPWagonsGridListColumn> PackageColumns = {
    {"Lp.", "", "####"}, {"Kod", "CargoKind", "WW"}, {"Liczba", "Amount", "00"}, {"Nazwa opakowania", "CustomName", ""}};
// No column here names a band, and the list built from this table is given no band captions
// either.
const std::vector<TELPWagonsGridListColumn> UTIColumns = {
    {"Rodzaj", "Kind", "Rodzaj UTI"},
    {"Kod długości", "CodeLength", "Kod dł."},
    {"Kod NHM", "Code", "0000 00 00/"},
    {"Numer", "Number", "WWWWW 000000-0"},
    {"Masa", "Mass", "00,000"},
    {"Masa netto", "MassDeclaredByConsignor", "0,000,000"},
    {"NHM", "CommodityNHM", "0000 00 00/"},
    {"NHM - nazwa", "CommodityNHMName", ""},
    {"Towary", "", "####"},
    {"Plomby", "", "####"},
};
// The samples only set widths, so their separators need not agree: "0.000.000,00" reserves room
// for twelve characters whatever format the values have.
const std::vector<TELPWagonsGridListColumn> ProtectionColumns = {
    {"Lp.", "", "####"},          {"Kod", "ProtectionCode", "00"},     {"Numer", "Number", "000000000"},
    {"Oznaczenie", "Marking", ""}, {"Liczba", "Amount", "000"},         {"Masa sztuki", "MassItem", "00.000,00"},
    {"Masa", "Mass", "0.000.000,00"}, {"Pojemność", "Volume", "00,0"}, {"Nazwa", "Name", ""}};
// Shared by the seals of the wagon and those of the unit; a change here shows in both lists.
const std::vector<TELPWagonsGridListColumn> SealColumns = {
    {"Lp.", "", "####"}, {"Liczba", "Amount", "00"}, {"Znaki", "Signs", ""}};

TELPWagonsGridLayout CountryLayout()
{
    TELPWagonsGridLayout l;
    l.ObjectName = QStringLiteral("fELPCountryWagonsGrid");
    l.Caption = SELPWagonsGridCaption;
    // The order must follow the band numbers in WagonColumns: "NHM" with band 1 falls under
    // "Towary", "Plomby" with band 2 under "Pozycje".
    l.Bands = {QStringLiteral("Wagon"), QStringLiteral("Towary"), QStringLiteral("Pozycje")};
    l.Columns = WagonColumns;
    // The ampersand marks the access key of a tab: T, U, 9 and B, so the four don't clash.
    l.LevelCaptions = {QStringLiteral("13. &Towary/18. Opakowania"), QStringLiteral("13. &UTI"),
                       QStringLiteral("1&9. Przybory"), QStringLiteral("Plom&by")};
    // Band 0 of the commodity columns is "RID" and band 1 is "Pozycje"; columns that give no
    // number keep the default of their type.
    const QStringList ridBands{QStringLiteral("RID"), QStringLiteral("Pozycje")};
    // the unit's commodities as the wagon's without their packages
    std::vector<TELPWagonsGridListColumn> utiCommodity(CommodityColumns.begin(), CommodityColumns.end() - 1);
    // The first four lists stand in the order of LevelCaptions; the other three hold packages and
    // the details of a unit. The copy in utiCommodity drops the last of the nine commodity
    // columns, so "Opakowania" has to stay last, or the units would lose another column.
    l.Lists = {{"gtbvTowary", CommodityColumns, ridBands}, {"gtvUTI", UTIColumns},
               {"gtvPrzybory", ProtectionColumns},         {"gtvPlomby", SealColumns},
               {"gtvOpakowania", PackageColumns},          {"gtbvUTITowary", utiCommodity, ridBands},
               {"gtvUTIPlomby", SealColumns}};
    // The first four hints follow the order of the tabs, and the fifth is for copying all details
    // at once.
    l.CopyHints = {
        QStringLiteral("Skopiowanie danych towaru z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych jednostek UTI z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych zabezpieczeń technicznych z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych plomb z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie wszystkich detali z bieżącego wagonu do kolejnych wagonów w dokumencie.")};
    l.CopyMenuHint = QStringLiteral("Kopiowanie detali do kolejnych wagonów");
    // Takes hints 0 to 3, one for each tab, and leaves out the one for all details.
    l.ListCopyHints = l.CopyHints.mid(0, 4);
    return l;
}

} // namespace

TfELPCountryWagonsGrid::TfELPCountryWagonsGrid(QWidget* AParent) : TfELPWagonsGridForm(CountryLayout(), AParent) {}

HRESULT TfELPCountryWagonsGrid::QueryInterface(const TGUID& iid, void** obj)
{
    // This interface is answered here, with the cast made from this class; other requests go on to
    // the base form.
    if (iid == IHbMVVMView<IELPWagonsEditVM>::IID) {
        *obj = static_cast<IHbMVVMView<IELPWagonsEditVM>*>(this);
        return S_OK;
    }
    return TfELPWagonsGridForm::QueryInterface(iid, obj);
}

TfELPCountryWagonsGrid* TfELPCountryWagonsGrid::PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    KeepKeyboard(AKeyboard);
    // Returning the form lets the call be chained to its creation.
    return this;
}
