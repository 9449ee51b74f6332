/*
 * Supplies what a CIM note adds to the shared wagons grid form: the tables of its columns, detail
 * lists and hints, and the few answers that need the CIM view-model. The tables are gathered into
 * one layout value, which the base form receives while it is being constructed. The drop-down
 * lists and the overrides come into play later and read the view-model attached at that moment, so
 * they also cope with none being attached. One view-model object is seen through two interfaces,
 * the CIM one kept here and the wagons one handed to the base, and both are set together.
 */
#include "enote/cim/widgets/ufELPCIMWagonsGrid.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/DB.h"

namespace {

// The wagons view: caption, band (0 Wagon, 1 Towary, 2 ARC/MRN/Cło,
// 3 Pozycje), field, the sample text its width fits, alignment.
const std::vector<TELPWagonsGridColumnDef> WagonColumns = {
    {wcRecNo, "", 0, "", "####", taRightJustify},
    {wcProtective, "Ochronny", 0, "Protective", "Ochronny", taCenter},
    {wcUTI, "", 0, "UTI", "UTI.", taCenter},
    {wcNumber, "Numer", 0, "NumberFormatted", "00-00-0000000-0.W", taLeftJustify, 120},
    {wcAxis, "Osi", 0, "Axis", ".000", taRightJustify},
    {wcMaxWeight, "Granica obciążenia", 0, "MaxWeight", "X000.0", taRightJustify},
    // the wagon's exported length (a CIM wagon has no load length)
    {wcLoadLength, "Długość", 0, "Length", "000.00", taRightJustify},
    {wcTareByClient, "Tara klienta", 0, "TareByClient", "Tara kl.", taCenter},
    {wcMass, "Tara", 0, "Mass", "0,000,000", taRightJustify},
    {wcMassNetto, "Masa netto", 0, "MassDeclareByConsignor", "0,000,000", taRightJustify},
    {wcNHM, "NHM", 1, "", "0000 00 00/", taLeftJustify},
    {wcNHMName, "NHM - nazwa", 1, "CommodityNHMName", "", taLeftJustify},
    {wcARC, "ARC", 2, "ARC", "###############", taLeftJustify},
    {wcMRNType, "MRN - typ", 2, "MRNType", "EXPORT E MRN", taLeftJustify},
    {wcMRN, "MRN - numer", 2, "MRN", "0000000000", taLeftJustify, 80},
    {wcCustomsCode, "Kod", 2, "CustomsProcedureCode", "00.", taLeftJustify, 50, "Procedura celna - kod"},
    {wcCustomsData, "Procedura celna - dane", 2, "CustomsProcedureData", "0000000000", taLeftJustify, 80},
    {wcCommodityCount, "Towary", 3, "", "####", taCenter},
    {wcUTICount, "UTI", 3, "", "####", taRightJustify},
    {wcProtectionCount, "Przybory", 3, "", "####", taRightJustify},
    {wcProtectionMass, "Masa przyborów", 3, "", "#,###", taRightJustify},
    {wcSealsCount, "Plomby", 3, "", "####", taRightJustify},
};

// The commodities on two lines: the German texts under the Polish ones,
// empty cells under the rest ("" second field).
const std::vector<TELPWagonsGridListColumn> CommodityColumns = {
    {"Lp.", "", "####", -1, ""},
    {"NHM", "NHM", "0000 00 00", -1, "SensitiveNumber", "Nr towaru wrażliwego", false, 70},
    {"NHM - nazwa", "NHMName", "", -1, "NHMNameForeign", "NHM - nazwa j. niemiecki"},
    {"Masa netto", "MassDeclareByConsignor", "0,000,000", -1, ""},
    {"Id", "RID_Id", "####", -1, ""},
    {"Kod", "RIDCode", "####", -1, ""},
    {"RID - nazwa", "RIDName", "", -1, "RIDNameForeign", "RID - nazwa w języku niemieckim", true},
    {"Opis dodatkowy NHM/RID", "DescriptionNhmRid", "", -1, "DescriptionNhmRidForeign",
     "Opis dodatkowy NHM/RID w języku niemieckim"},
    {"Opakowania", "", "####", -1, ""},
};
// A unit's commodities: as a wagon's without the packages, the German
// captions shorter.
std::vector<TELPWagonsGridListColumn> UTICommodityColumns()
{
    // The range stops one short of the end, so the nine commodity columns give eight: "Opakowania"
    // is dropped by its position. It must stay the last entry of CommodityColumns, or a unit's
    // list loses some other column instead.
    std::vector<TELPWagonsGridListColumn> c(CommodityColumns.begin(), CommodityColumns.end() - 1);
    // Columns are found by the text of their field names, so reordering them does no harm. The
    // captions change in the copy and leave the wagon's own list as it was.
    for (TELPWagonsGridListColumn& d : c)
        if (qstrcmp(d.Field, "RIDName") == 0)
            d.SecondCaption = "RID - nazwa j. niemiecki";
        else if (qstrcmp(d.Field, "DescriptionNhmRid") == 0)
            d.SecondCaption = "Opis dodatkowy NHM/RID - j. niemiecki";
    return c;
}
const std::vector<TELPWagonsGridListColumn> PackageColumns = {
    {"Lp.", "", "####"},
    {"Kod", "CargoKind", "WW"},
    {"Liczba", "Amount", "00"},
    {"Nazwa opakowania", "CustomName", ""},
    {"Nazwa opakowania w języku niemieckim", "CustomNameForeign", ""},
    {"Numer", "Number", "000000000"}};
// The names MRNType and CustomsProcedureCode are repeated in the constructor's lookups, and the
// second one in ListCellHint as well; a rename here has to be made there too.
const std::vector<TELPWagonsGridListColumn> UTIColumns = {
    {"Rodzaj", "Kind", "Rodzaj UTI"},
    {"Kod długości", "CodeLength", "Kod dł."},
    {"Kod NHM", "Code", "0000 00 00"},
    {"Numer", "Number", "WWWWW 000000-0"},
    {"Masa", "Mass", "00,000"},
    {"Masa netto", "MassDeclaredByConsignor", "0,000,000"},
    {"NHM", "CommodityNHM", "0000 00 00/"},
    {"NHM - nazwa", "CommodityNHMName", ""},
    {"ARC", "ARC", "###############"},
    {"MRN - typ", "MRNType", "EXPORT E MRN"},
    {"MRN", "MRN", "0000000000"},
    {"Kod procedur celnych", "CustomsProcedureCode", "00."},
    {"Dane procedur celnych", "CustomsProcedureData", "0000000000"},
    {"Towary", "", "####"},
    {"Plomby", "", "####"},
};
// Members are set by position, so the values between the sample text and a width or column hint
// are there to reach that later place.
const std::vector<TELPWagonsGridListColumn> ProtectionColumns = {
    {"Lp.", "", "####"},           {"Kod", "ProtectionCode", "00", -1, nullptr, "", false, 0, "Kod zabezpieczeń technicznych"},     {"Numer", "Number", "000000000"},
    {"Oznaczenie", "Marking", ""},  {"Liczba", "Amount", "000"},         {"Masa sztuki", "MassItem", "00.000,00"},
    {"Masa", "Mass", "0.000.000,00"}, {"Pojemność", "Volume", "00,0"},  {"Nazwa", "Name", "", -1, nullptr, "", false, 200},
    {"Nazwa w języku niemieckim", "NameForeign", "", -1, nullptr, "", false, 200}};
// Serves both the wagon's seals and a unit's seals (gtvPlomby and gtvUTIPlomby), so a change here
// shows in two lists.
const std::vector<TELPWagonsGridListColumn> SealColumns = {
    {"Lp.", "", "####"}, {"Liczba", "Amount", "00", -1, nullptr, "", false, 60}, {"Znaki", "Signs", ""}};

// A free function, because the base constructor takes the layout before the derived part of the
// form exists. Nothing in it may depend on the form or its view-model.
TELPWagonsGridLayout CIMLayout()
{
    TELPWagonsGridLayout l;
    l.ObjectName = QStringLiteral("fELPCIMWagonsGrid");
    l.Caption = SELPCIMWagonsGridCaption;
    // The order is fixed by WagonColumns, whose band numbers 0 to 3 are positions in this list.
    l.Bands = {QStringLiteral("Wagon"), QStringLiteral("Towary"), QStringLiteral("ARC/MRN/Cło"),
               QStringLiteral("Pozycje")};
    l.Columns = WagonColumns;
    // The ampersands mark the access keys T, U, 1 and B; a new or changed caption should keep them
    // distinct.
    l.LevelCaptions = {QStringLiteral("21.-25 &Towary/Opakowania"), QStringLiteral("21.-25. &UTI"),
                       QStringLiteral("2&1. Przybory"), QStringLiteral("Plom&by")};
    // The first four lists stand in the order of the level captions above. The lists nested deeper
    // follow: the packages of a commodity, then a unit's commodities and seals. The closing true
    // goes with the two lists whose rows take two lines.
    l.Lists = {{"gtbvTowary", CommodityColumns, {}, true}, {"gtvUTI", UTIColumns},
               {"gtvPrzybory", ProtectionColumns},          {"gtvPlomby", SealColumns},
               {"gtvOpakowania", PackageColumns},           {"gtbvUTITowary", UTICommodityColumns(), {}, true},
               {"gtvUTIPlomby", SealColumns}};
    // Four hints in the order of the tabs, then a fifth for copying the details of all kinds at
    // once.
    l.CopyHints = {
        QStringLiteral("Skopiowanie danych towaru z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych UTI z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych zabezpieczeń technicznych z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych plomb z bieżącego wagonu do kolejnych wagonów w dokumencie."),
        QStringLiteral("Skopiowanie danych wszystkich detali z bieżącego wagonu do kolejnych wagonów w dokumencie.")};
    l.CopyMenuHint = QStringLiteral("Kopiowanie danych detali do kolejnych wagonów z dokumencie.");
    l.MassCorrectHint = QStringLiteral("Włączenie/wyłączenie automatycznej korekty mas wagonów.\nPrzy włączonej "
                                       "korekcie masy mniejsze niż 10.000 kg są odpowiednio przeliczane na kilogramy.");
    // Same order as the first four lists; the nested lists have no hint here.
    l.ListCopyHints = {QStringLiteral("Kopiowanie pozycji towarowych do kolejnych wagonów"),
                       QStringLiteral("Kopiowanie pozycji UTI do kolejnych wagonów"),
                       QStringLiteral("Kopiowanie pozycji zabezpieczeń technicznych do kolejnych wagonów"),
                       QStringLiteral("Kopiowanie pozycji plomb do kolejnych wagonów")};
    l.LengthOnlyCUV = true;
    // room for a two-line commodity with its packages open
    l.DetailHeight = 230;
    // Besides the second-line fields of the commodities this names the German texts of the
    // packages and of the protections, which have columns of their own.
    l.ForeignFields = {QStringLiteral("DescriptionNHMRIDForeign"), QStringLiteral("SensitiveNumber"),
                       QStringLiteral("NHMNameForeign"),           QStringLiteral("RIDNameForeign"),
                       QStringLiteral("CustomNameForeign"),        QStringLiteral("NameForeign")};
    return l;
}

} // namespace

// The lambdas capture the form and not a view-model, since none is attached yet. With none
// attached they return a null data set, and after a change of view-model they follow the new one.
TfELPCIMWagonsGrid::TfELPCIMWagonsGrid(QWidget* AParent) : TfELPWagonsGridForm(CIMLayout(), AParent)
{
    // the lists read the view-model attached at the time they open
    auto mrnTypes = [this]() -> TDataSet* { return FCIMViewModel ? FCIMViewModel->MRNTypes() : nullptr; };
    auto customs = [this]() -> TDataSet* { return FCIMViewModel ? FCIMViewModel->CustomsProcedures() : nullptr; };
    // The names in the inner braces are fields of the lookup's data set: the MRN types show their
    // name alone, the customs procedures code and name.
    SetWagonLookup(wcMRNType, {mrnTypes, {QStringLiteral("Nazwa")}});
    SetWagonLookup(wcCustomsCode, {customs, {QStringLiteral("Kod"), QStringLiteral("Nazwa")}});
    // Units take the same two sources as the wagons, but their columns are addressed by list and
    // field name instead of a column id.
    SetListLookup(wglUTI, QStringLiteral("MRNType"), {mrnTypes, {QStringLiteral("Nazwa")}});
    SetListLookup(wglUTI, QStringLiteral("CustomsProcedureCode"),
                  {customs, {QStringLiteral("Kod"), QStringLiteral("Nazwa")}});
}

// Answers for the CIM view interface itself and leaves other ids to the base. The cast picks the
// right base subobject, and no reference is added because the form is not counted.
HRESULT TfELPCIMWagonsGrid::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IHbMVVMView<IELPCIMWagonEditVM>::IID) {
        *obj = static_cast<IHbMVVMView<IELPCIMWagonEditVM>*>(this);
        return S_OK;
    }
    return TfELPWagonsGridForm::QueryInterface(iid, obj);
}

TfELPCIMWagonsGrid* TfELPCIMWagonsGrid::PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    KeepKeyboard(AKeyboard);
    return this;
}

// FCIMViewModel is set before the base attaches, so an override called during attaching already
// sees the new view-model. A null argument clears both sides.
void TfELPCIMWagonsGrid::SetViewModel(const IPtr<IELPCIMWagonEditVM>& AViewModel)
{
    // A cast across to a sibling interface of the same object; it gives null when the object does
    // not implement it.
    auto* wagons = dynamic_cast<IELPWagonsEditVM*>(AViewModel.get());
    FCIMViewModel = wagons ? AViewModel : nullptr;
    AttachViewModel(IPtr<IELPWagonsEditVM>(wagons));
}

// A wagons view-model that is not a CIM one becomes null in the cast, which detaches the previous
// view-model instead of leaving it in place.
void TfELPCIMWagonsGrid::SetWagonsViewModel(const IPtr<IELPWagonsEditVM>& AViewModel)
{
    SetViewModel(IPtr<IELPCIMWagonEditVM>(dynamic_cast<IELPCIMWagonEditVM*>(AViewModel.get())));
}

// Without a view-model the note counts as a plain CIM one.
bool TfELPCIMWagonsGrid::NoteCUV() const
{
    return FCIMViewModel && FCIMViewModel->LetterCUV();
}

// Rows count from 0, so with five records the rows 0 to 4 get a hint, while -1 and 5 give an empty
// text. The value is read by row number, without moving the current record here.
QString TfELPCIMWagonsGrid::WagonCellHint(TELPWagonsGridColumnId AId, int ARow) const
{
    TDataSet* ds = WagonsData();
    if (AId != wcCustomsCode || !FCIMViewModel || !ds || !ds->Active() || ARow < 0 || ARow >= ds->RecordCount())
        return QString();
    TField* f = ds->FindField(QStringLiteral("CustomsProcedureCode"));
    return f ? FCIMViewModel->CustomsProceduresCodeHint(VarToStr(ds->RowValue(ARow, f))) : QString();
}

// The cell's text is itself the code to look up, so no row is needed.
QString TfELPCIMWagonsGrid::ListCellHint(int AList, const QString& AFieldName, const QString& AText) const
{
    // a unit's customs procedure is named by its code's hint, as a wagon's
    if (AList != wglUTI || !FCIMViewModel || AFieldName.compare(QLatin1String("CustomsProcedureCode"), Qt::CaseInsensitive) != 0)
        return QString();
    return FCIMViewModel->CustomsProceduresCodeHint(AText);
}
