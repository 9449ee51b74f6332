/*
 * Describes the pick-lists of the consignment-note editors in one table and turns each entry into
 * a preparation process in a notepads registry. The table pairs a notepad name with the name of a
 * registered data-set factory and a layout of title, columns and filter. Adding the entries
 * resolves the factories at once, while the data set, columns and filter of a notepad are made
 * only when its process runs. The views and the services their factories need must therefore be
 * registered before the entries are added. Captions stay untranslated in the table and are
 * translated during that run.
 */
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/editor/uELPCountry.Notepads.h"

#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/ui/notepad/HbNotepadFilter.h"
#include <QCoreApplication>
#include "platform/di/Container.h"

// The preparator keeps its own copy of the layout, moved from the by-value parameter, so it
// doesn't refer back to the table entry it was made from. The name and the factory go to the base
// class, and Prepare uses them from there.
TELPNotepadPreparator::TELPNotepadPreparator(const QString& notepadName,
                                             const IPtr<IHbDataSetFactory>& dataSetFactory, TELPNotepadLayout layout)
    : THbNotepadPrepareProcessDataSetFactory(notepadName, dataSetFactory), FLayout(std::move(layout))
{
}

// Builds the notepad from the stored factory and layout: data options first, then title and
// columns, then at most one filter. The notepad is looked up by name and added if the registry has
// none.
void TELPNotepadPreparator::Prepare(IHbNotepads* notepads)
{
    // Counted before any other work, so a run that fails further down is included.
    ++FRuns;
    THbNotepad* notepad = notepads->FindOrAdd(FNotepadName);
    // The options class has to be set before DataOptions() is read: the static_cast below is
    // unchecked and relies on the object being of exactly this kind.
    notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
    auto* data = static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions());
    data->SetReadOnly(true);
    data->SetSortLocal(true);
    data->SetKeepActiveOnClose(true);
    // The notepad is passed as owner, so the data set lives and dies with it. A dictionary view
    // hands over a closed table here, and its rows are read only when it is opened.
    data->SetDataSet(FDataSetFactory->CreateDataSet(notepad));

    // The context "ELP" must stay the same as in the table's translation marks, otherwise the
    // lookup finds nothing and the source text is shown.
    notepad->SetWindowTitle(QCoreApplication::translate("ELP", FLayout.Title));
    for (const auto& c : FLayout.Columns) {
        TNotatnikColumn* column = notepad->Columns()->Add(QString::fromLatin1(c.Field),
                                                          QCoreApplication::translate("ELP", c.Caption), c.Width);
        column->ReadOnly = true;
        column->TitleButton = true;
        // A column marked Fixed is left out of the automatic fitting and stays at the width given
        // in the layout.
        column->AutoFitColWidth = !c.Fixed;
        column->SetFieldKind(c.Key ? HbNotepad::fkFieldID : HbNotepad::fkData);
        // Sort counts from 1 and 0 means unsorted, while SortIndex counts from 0. For the SMGS
        // border points KodWe has 1 and StacjaNazwaWe has 2, giving indexes 0 and 1: rows go by
        // entry country, then by entry station.
        if (c.Sort > 0) {
            column->SortOrder = nsoAscending;
            column->SortIndex = c.Sort - 1;
        }
    }
    // The check box takes precedence: a layout with both settings would get no text filter. A
    // layout with neither, such as the technical protection lists, has no filter class set here.
    if (FLayout.SidingsCheckBox) {
        notepad->SetFilterOptionsClass(THbNotepadFilterCheckBoxDataSetFiltered::StaticClass());
        auto* filter = static_cast<THbNotepadFilterCheckBoxDataSetFiltered*>(notepad->FilterOptions());
        filter->CheckBoxCaption = QCoreApplication::translate("ELP", "Ogranicz do wybranej stacji nadania/przeznaczenia");
        // The list starts out restricted to the chosen station; the user clears the box to see the
        // others.
        filter->CheckBoxChecked = true;
        filter->CheckBoxHint = QCoreApplication::translate(
            "ELP", "Włączenie/wyłączenie ograniczania listy punktów nadania/bocznic do wybranej stacji nadania lub "
                   "przeznaczenia");
    } else if (!FLayout.TextFilterFields.isEmpty()) {
        // As with the data options, the class is set before FilterOptions() is cast to it.
        notepad->SetFilterOptionsClass(THbNotepadTextFilterTextInAnyField::StaticClass());
        static_cast<THbNotepadTextFilterTextInAnyField*>(notepad->FilterOptions())->FieldNames =
            FLayout.TextFilterFields;
    }
}

namespace {

// Marks a literal for translation and leaves it unchanged. The lists below are built during static
// initialisation, before a translator can be installed, so translating here would fix the source
// text. The macro is undefined after the table to keep its one-letter name out of later code.
#define N QT_TRANSLATE_NOOP

// Shared by several entries. The CIM statements append a KodCIM column with operator+, which
// builds a new list and leaves this one as it is.
const QList<TELPNotepadColumn> StatementColumns = {{"Kod", N("ELP", "Kod"), 30, true, true},
                                                    {"Nazwa", N("ELP", "Treść"), 250}};
// No column carries a sort number, so the rows come in the order the data set delivers.
const QList<TELPNotepadColumn> KeyAndName = {{"Kod", N("ELP", "Kod"), 30, true, true},
                                              {"Nazwa", N("ELP", "Nazwa"), 500}};
// Sorted by Kod, although Id is the first column.
const QList<TELPNotepadColumn> RIDColumns = {{"Id", N("ELP", "Id"), 40, true},
                                              {"Kod", N("ELP", "Kod"), 40, true, false, 1},
                                              {"Nazwa", N("ELP", "Nazwa"), 500}};
// Sorted by name, not by code.
const QList<TELPNotepadColumn> CarrierColumns = {{"Kod", N("ELP", "Kod"), 40, true},
                                                  {"Nazwa", N("ELP", "Nazwa"), 300, false, false, 1}};

} // namespace

// A notepad name or field name here is also a contract with the lookup edits: the sidings' edit
// refers to nELPKrajBocznice with the fields code and name, so a rename must be made in both
// places. Column and filter fields must exist in the data set of the named view.
const QList<TELPNotepadDef>& ELPNotepads()
{
    // Built on the first call, copying the column lists above. Those are namespace-scope objects,
    // so a call from another file's static initialiser could find them not yet constructed.
    static const QList<TELPNotepadDef> defs = {
        {"nELPKrajBocznice", "DSF_ELP_COUNTRY_SIDING_CODES",
         {N("ELP", "Punkty nadania/bocznice"),
          {{"code", N("ELP", "Kod"), 60, true, true},
           {"name", N("ELP", "Nazwa"), 300, false, false, 1},
           {"administrationCode", N("ELP", "Kraj"), 30, true},
           {"stationCode", N("ELP", "Stacja"), 60, true}}, {}, true}},
        {"nELPKraje", "DSF_ELP_COUNTRIES", {N("ELP", "Kraje"), KeyAndName, {"Kod", "Nazwa"}}},
        {"nELPOswiadczeniaNadawcy", "DSF_ELP_COUNTRY_STATEMENTS", {N("ELP", "Oświadczenia nadawcy"), StatementColumns, {"Kod", "Nazwa"}}},
        {"nELPKrajZabezpieczeniaTechniczne", "DSF_ELP_COUNTRY_TECHNICAL_PROTECTION",
         {N("ELP", "Zabezpieczenia techniczne (przybory)"), KeyAndName}},
        {"nELPZalaczniki", "DSF_ELP_COUNTRY_ATTACHMENTS", {N("ELP", "Załączniki"), StatementColumns, {"Kod", "Nazwa"}}},
        {"nELPKrajOpakowania", "DSF_ELP_COUNTRY_PACKAGES", {N("ELP", "Towary - opakowania"), KeyAndName, {"Kod", "Nazwa"}}},
        {"nELPTowaryRID", "DSF_ELP_COUNTRY_COMMODITY_RID", {N("ELP", "Towary RID"), RIDColumns, {"Id", "Kod", "Nazwa"}}},
        {"nELPCIMOswiadczeniaNadawcy", "DSF_ELP_CIM_STATEMENTS",
         {N("ELP", "Oświadczenia nadawcy CIM"), StatementColumns + QList<TELPNotepadColumn>{{"KodCIM", N("ELP", "Kod CIM"), 30, true}}, {"Kod", "Nazwa"}}},
        {"nELPCIM_TowaryRID", "DSF_ELP_CIM_COMMODITY_RID", {N("ELP", "Towary RID CIM"), RIDColumns, {"Id", "Kod", "Nazwa"}}},
        {"nELPCIM_Opakowania", "DSF_ELP_CIM_PACKAGES", {N("ELP", "Opakowania CIM"), KeyAndName, {"Kod", "Nazwa"}}},
        {"nELPCIM_Zalaczniki", "DSF_ELP_CIM_ATTACHMENTS", {N("ELP", "Załączniki"), StatementColumns, {"Kod", "Nazwa"}}},
        {"nELPCIM_OplatyDodatkowe", "DSF_ELP_CIM_ADDITIONAL_CHARGES",
         {N("ELP", "Opłaty dodatkowe"), {{"Kod", N("ELP", "Kod"), 40}, {"Nazwa", N("ELP", "Opis"), 400}}}},
        {"nELPCIM_PrzejsciaGraniczne", "DSF_ELP_CIM_BORDER_POINTS",
         {N("ELP", "Przejścia graniczne"),
          {{"Kod", N("ELP", "Kod"), 40, true},
           {"KodWe", N("ELP", "Kraj wejścia"), 30, true, false, 1},
           {"Nazwa", N("ELP", "Nazwa"), 300, false, false, 2}}, {"Kod", "KodWe", "Nazwa"}}},
        {"nELPCIM_Przewoznicy", "DSF_ELP_CIM_FRIGHTERS", {N("ELP", "Przewoźnicy"), CarrierColumns, {"Kod", "Nazwa"}}},
        {"nELPCIMZabezpieczeniaTechniczne", "DSF_ELP_CIM_TECHNICAL_PROTECTION",
         {N("ELP", "Zabezpieczenia techniczne (przybory)"), KeyAndName}},
        {"nELPSMGSOswiadczeniaNadawcy", "DSF_ELP_SMGM_STATEMENTS", {N("ELP", "Oświadczenia nadawcy SMGS"), StatementColumns, {"Kod", "Nazwa"}}},
        {"nELPSMGS_TowarySMGS", "DSF_ELP_SMGM_COMMODITY", {N("ELP", "Towary SMGS"), RIDColumns, {"Id", "Kod", "Nazwa"}}},
        // the captions of this one are the field names themselves
        {"nELPSMGS_TowaryAdnotacje", "DSF_ELP_SMGS_COMMODITY_ANNOTATIONS",
         {N("ELP", "Towary - adnotacje"), {{"Kod", "Kod", 40, true}, {"Nazwa", "Nazwa", 500}}}},
        {"nELPSMGS_Opakowania", "DSF_ELP_SMGS_PACKAGES", {N("ELP", "Opakowania SMGS"), KeyAndName, {"Kod", "Nazwa"}}},
        {"nELPSMGS_SposobUstaleniaMasy", "DSF_ELP_SMGS_WEIGHTING_METHODS", {N("ELP", "Sposób ustalenia masy"), KeyAndName}},
        {"nELPSMGS_Zalaczniki", "DSF_ELP_SMGS_ATTACHMENTS", {N("ELP", "Załączniki"), StatementColumns, {"Kod", "Nazwa"}}},
        {"nELPSMGS_Przewoznicy", "DSF_ELP_SMGS_FRIGHTERS", {N("ELP", "Przewoźnicy"), CarrierColumns, {"Kod", "Nazwa"}}},
        {"nELPSMGS_PunktyGraniczne", "DSF_ELP_SMGS_BORDER_POINTS",
         {N("ELP", "Punkty graniczne"),
          {{"KodWy", N("ELP", "Wyjście|kraj"), 30, true},
           {"StacjaNazwaWy", N("ELP", "Wyjście|stacja"), 160},
           {"KodWe", N("ELP", "Wejście|kraj"), 30, true, false, 1},
           {"StacjaNazwaWe", N("ELP", "Wejście|stacja"), 160, false, false, 2}}}},
        {"nELPSMGS_WagonyWlasciciele", "DSF_ELP_SMGS_WAGON_OWNERS",
         {N("ELP", "Właściciele wagonów"),
          {{"Id", N("ELP", "Id"), 60, true}, {"Kod", N("ELP", "Kod"), 60, true},
           {"Nazwa", N("ELP", "Nazwa"), 250, false, false, 1}}, {"Kod", "Nazwa"}}},
        // the domestic note's stations and goods from the rail reference data
        {"nStacjeWOT", "DSF_STATIONS_WOT",
         {N("ELP", "Stacje WOT"), {{"st_numer", N("ELP", "Numer"), 70, true}, {"st_nazwa", N("ELP", "Nazwa"), 400, false, false, 1}}, {"st_numer", "st_nazwa"}}},
        {"nTowaryNHM", "DSF_ARTICLES_NHM",
         {N("ELP", "Spis towarów NHM"),
          {{"nhm_numer", N("ELP", "Numer"), 80, true, false, 1}, {"nhm_nazwa", N("ELP", "Nazwa"), 500}}, {"nhm_numer", "nhm_nazwa"}}},
        // the CIM note's stations abroad, of the country its data set is given
        {"nStacjeDIUM", "DSF_STATIONS_DIUM",
         {N("ELP", "Stacje DIUM"), {{"Numer", N("ELP", "Numer"), 60, true}, {"Nazwa", N("ELP", "Nazwa"), 400, false, false, 1}}, {"Numer", "Nazwa"}}},
    };
    return defs;
}

#undef N

void PrepareELPNotepads(const IPtr<IHbNotepads>& notepads)
{
    // Entries are added in table order. If resolving a view throws, the entries before it are
    // already in the registry and the later ones are not added. Resolving DSF_STATIONS_DIUM also
    // resolves the REST client factory, and the WOT and NHM views their data managers, so these
    // services are needed already at this point.
    for (const auto& def : ELPNotepads()) {
        // an unknown view fails here, when the notepads are added
        auto factory = GlobalContainer().Resolve<IHbDataSetFactory>(QString::fromLatin1(def.View));
        // the domestic note's rail lists have preparators of their own
        IPtr<IHbNotepadsPrepareProcess> p;
        // The names are C strings, so they are compared by content and not by pointer. The two
        // rail preparators receive only the factory: a change to the name, columns or filter of
        // their table entries doesn't reach them from here.
        if (qstrcmp(def.Name, "nStacjeWOT") == 0)
            p = IPtr<IHbNotepadsPrepareProcess>(new TQVELPStacjeWOTPreparator(factory));
        else if (qstrcmp(def.Name, "nTowaryNHM") == 0)
            p = IPtr<IHbNotepadsPrepareProcess>(new TQVELPTowaryNHMPreparator(factory));
        else
            p = IPtr<IHbNotepadsPrepareProcess>(new TELPNotepadPreparator(QString::fromLatin1(def.Name), factory, def.Layout));
        notepads->PrepareProcessAdd(p, true);
    }
}
