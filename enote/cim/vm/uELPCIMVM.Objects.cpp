/*
 * Puts the sections of one CIM note behind view-models that work on the note's own objects, not on
 * copies. TELPCIMEditViewModel makes a section's view-model on its first request, keeps it, and
 * lets go of it before the base frees the note. The payment points depend on other sections: they
 * are rebuilt when the stations, the route, the incoterms code or the franco code change. Rows
 * picked from a dictionary reach the note's grids field by field, by name. The classes that listen
 * to a notifier keep their callback object and detach it before they go.
 */
#include "enote/cim/vm/uELPCIMVM.Objects.h"

#include "enote/editor/uELPCountry.DataSets.h"
#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "platform/di/Container.h"
#include "framework/HbRTTIUtils.h"
#include "platform/rtl/Format.h"

namespace {

// Copies one field as text. A source or source field that is missing writes an empty text, so the
// target never keeps the value of an earlier pick; a missing target field is skipped. The target
// row must already be in an edit state, which the callers see to.
void FieldSet(TDataSet* AData, const QString& ATo, TDataSet* ASource, const QString& AFrom)
{
    TField* from = ASource ? ASource->FindField(AFrom) : nullptr;
    TField* to = AData ? AData->FindField(ATo) : nullptr;
    if (to)
        to->SetAsString(from ? from->AsString() : QString());
}

// A missing data set or field reads as empty text, so callers cannot tell it from a field that is
// really empty.
QString FieldText(TDataSet* AData, const QString& AName)
{
    TField* f = AData ? AData->FindField(AName) : nullptr;
    return f ? f->AsString() : QString();
}

} // namespace

// ================================================================ small sections

TELPOwnedDataSet::~TELPOwnedDataSet() { delete FDataSet; }

// The data set is created without an owner component because the destructor deletes it. Open runs
// at each call, so a data set that was closed in the meantime is handed out open again.
TDataSet* TELPOwnedDataSet::Opened()
{
    if (!FDataSet)
        FDataSet = ServiceLocator::GetService<IHbDataSetFactory>(FFactoryName)->CreateDataSet(nullptr);
    FDataSet->Open();
    return FDataSet;
}

IPtr<IHbDataSetFactory> TELPCIMAdditionalDataEditVM::DSFactoryTransitProcCodes()
{
    return ServiceLocator::GetService<IHbDataSetFactory>(QStringLiteral("DSF_ELP_CIM_TRANSIT_PROCEDURES"));
}

// The factory wraps the one data set that FCurrencies owns. Its users therefore share one current
// record, and the data set lives only as long as this view-model.
IPtr<IHbDataSetFactory> TELPCIMFinancialGuaranteesEditVM::DSFactoryCurrencies()
{
    if (!FCurrenciesFactory)
        FCurrenciesFactory = IPtr<IHbDataSetFactory>(new THbDataSetInstanceFactory(FCurrencies.Opened()));
    return FCurrenciesFactory;
}

// ================================================================ statements

TELPCIMStatementsEditVM::TELPCIMStatementsEditVM(TObjectList<TELPStatementForeign>* AStatements,
                                                 TObjectList<TELPForeignStatementData>* ADetails,
                                                 const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                                 const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                                                 TLazyCopyItemsDownProcess ACopyItemsDownProcess)
    : TELPForeignStatementsEditVM(AStatements, std::move(ACopyItemsDownProcess), ACurrentSection, ADataSectionFactory,
                                  ADetails, QStringLiteral("nELPCIMOswiadczeniaNadawcy")),
      FStatements(AStatements)
{
    // These are the two codes that CountryStatement tests. A further statement with country data
    // has to be added in both places, or its picked code would be shown without the display text.
    if (IPtr<IELPStatementDataDisplayText> text = ServiceLocator::TryGetService<IELPStatementDataDisplayText>()) {
        DataGetTextAdd(QStringLiteral("024"), text);
        DataGetTextAdd(QStringLiteral("025"), text);
    }
}

// Gives null for a missing list and for an index outside it, so the callers need only one test.
// With two statements, indexes 0 and 1 are valid, while -1 and 2 give null.
TELPStatementForeign* TELPCIMStatementsEditVM::StatementAt(int AIndex) const
{
    return FStatements && AIndex >= 0 && AIndex < FStatements->Count() ? (*FStatements)[AIndex] : nullptr;
}

bool TELPCIMStatementsEditVM::CountryStatement(const TELPStatementForeign* AStatement)
{
    return AStatement &&
           (AStatement->Statement() == QLatin1String("024") || AStatement->Statement() == QLatin1String("025"));
}

QString TELPCIMStatementsEditVM::DetailsDataNotepadId(int AStatementIndex)
{
    if (CountryStatement(StatementAt(AStatementIndex)))
        return QStringLiteral("nELPKraje");
    return TELPForeignStatementsEditVM::DetailsDataNotepadId(AStatementIndex);
}

// Replaces a data value that already exists and never adds one: with two values, data index 2 is
// ignored. Statements other than "024" and "025" are left unchanged, as is the value when there is
// no source row.
void TELPCIMStatementsEditVM::DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource)
{
    TELPStatementForeign* s = StatementAt(AStatementIndex);
    if (!CountryStatement(s) || !ASource || ADataIndex < 0 || ADataIndex >= s->Data().size())
        return;
    s->SetDataItem(ADataIndex, FieldText(ASource, QStringLiteral("Kod")));
}

// ================================================================ route sections

TELPCIMRouteSectionsVM::TELPCIMRouteSectionsVM(TObjectList<TELPCIMRouteItem>* ADataList, TELPCIMData* ADocumentData,
                                               const QString& APrefix, TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                               const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                               const IPtr<IDocumentEditCurrentSection>& ACurrentSection)
    : TDocumentDataSetEditVM(ADataList, ACurrentSection, ADataSectionFactory, std::move(ACopyItemsDownProcess), APrefix),
      FDataList(ADataList), FDocumentData(ADocumentData),
      FTariffNames(ServiceLocator::TryGetService<IHbELPFinderNameByCode>(ELPCIMFinderTariffName))
{
}

TDataSet* TELPCIMRouteSectionsVM::CreateDataSet(TComponent* AOwner)
{
    TDataSet* ds = TDocumentDataSetEditVM::CreateDataSet(AOwner);
    TObjectList<TELPCIMRouteItem>* list = FDataList;
    TELPCIMData* note = FDocumentData;
    // The handler keeps plain pointers to the route list and the note, so the data set must not
    // outlive either of them.
    ELPDataSetChain(ds->OnNewRecord, [list, note](TDataSet* d) {
        TField* in = d->FindField(QStringLiteral("BorderPointAdministrationIn"));
        if (!in)
            return;
        // A new section starts where the route so far ends: with a last item that goes out at
        // "54", the new row comes in at "54". The first section starts at the dispatch station's
        // administration. The value comes from the last item of the list, wherever the new row
        // stands in the grid.
        in->SetAsString(list->Count() == 0 ? note->DispatchStationAdministration()
                                           : list->Last()->BorderPointAdministrationOut());
    });
    return ds;
}

// "KodWy" fills the administration in and "KodWe" the administration out. BorderPointsFilter uses
// the same pairing, so both have to change together, or the list would offer points that do not
// continue the route.
void TELPCIMRouteSectionsVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    if (!AData || !ASource)
        return;
    ELPDataSetEdit(AData);
    FieldSet(AData, QStringLiteral("BorderPointCode"), ASource, QStringLiteral("Kod"));
    FieldSet(AData, QStringLiteral("BorderPointName"), ASource, QStringLiteral("Nazwa"));
    FieldSet(AData, QStringLiteral("BorderPointAdministrationIn"), ASource, QStringLiteral("KodWy"));
    FieldSet(AData, QStringLiteral("BorderPointAdministrationOut"), ASource, QStringLiteral("KodWe"));
    ELPDataSetPost(AData);
}

QString TELPCIMRouteSectionsVM::BorderPointsFilter(TDataSet* AData)
{
    // The base condition keeps the points that start from the row's administration in. Without a
    // data set the value is empty, giving KodWy=''.
    const QString filter = Format(QStringLiteral("%s='%s'"), {Variant(QStringLiteral("KodWy")),
                                                              Variant(FieldText(AData, QStringLiteral("BorderPointAdministrationIn")))});
    if (!AData)
        return filter;
    // RecNo counts from 1 and the list from 0. A row with another one after it must also keep its
    // exit, or the next section would lose its start: row 2 of 3 with in "51" and out "54" gives
    // KodWy='51' and KodWe='54'. The last row may end anywhere and gets the first condition alone.
    // The count test covers a row that has no item in the list yet.
    const int row = AData->RecNo();
    if (row > 0 && row < AData->RecordCount() && row - 1 < FDataList->Count())
        return Format(QStringLiteral("%s and %s='%s'"),
                      {Variant(filter), Variant(QStringLiteral("KodWe")),
                       Variant((*FDataList)[row - 1]->BorderPointAdministrationOut())});
    return filter;
}

// The trade agreement and the tariff number exclude each other: once a tariff number is entered,
// the trade field is closed until the number is emptied.
bool TELPCIMRouteSectionsVM::AgreementTradeEditable(TDataSet* AData)
{
    return FieldText(AData, QStringLiteral("AgreementTariffNumber")).isEmpty();
}

// The carrier can be entered from the second section on; the first section keeps it closed.
bool TELPCIMRouteSectionsVM::FrighterEditable(TDataSet* AData)
{
    if (!AData)
        return false;
    // For a row still being inserted the record number alone is not enough: in an empty route the
    // new row is the first section whatever its number, so the list must hold at least one item as
    // well.
    if (AData->State() == dsInsert)
        return FDataList->Count() > 0 && AData->RecNo() != 1;
    return AData->RecNo() > 1;
}

// Made once and kept. The note's fields and the dictionary's fields stand in two lists of the same
// length and order, so a field added to one needs its partner at the same position in the other.
IPtr<IELPDataSetClear> TELPCIMRouteSectionsVM::FrighterData()
{
    if (!FFreighterData)
        FFreighterData = IPtr<IELPDataSetClear>(new TELPDataSetClear(
            {QStringLiteral("AgreementAnotherCarrier"), QStringLiteral("AgreementAnotherCarrierName")},
            {QStringLiteral("Kod"), QStringLiteral("Nazwa")}));
    return FFreighterData;
}

IPtr<IELPDataSetClear> TELPCIMRouteSectionsVM::FrighterInvoicedData()
{
    if (!FFreighterInvoicedData)
        FFreighterInvoicedData = IPtr<IELPDataSetClear>(
            new TELPDataSetClear({QStringLiteral("AgreementInvoiced"), QStringLiteral("AgreementInvoicedName")},
                                 {QStringLiteral("Kod"), QStringLiteral("Nazwa")}));
    return FFreighterInvoicedData;
}

IPtr<IELPDataSetClear> TELPCIMRouteSectionsVM::FrighterSubcontractorData()
{
    if (!FFreighterSubcontractorData)
        FFreighterSubcontractorData = IPtr<IELPDataSetClear>(new TELPDataSetClear(
            {QStringLiteral("AgreementSubcontractor"), QStringLiteral("AgreementSubcontractorName")},
            {QStringLiteral("Kod"), QStringLiteral("Nazwa")}));
    return FFreighterSubcontractorData;
}

// Only the tariff's code is stored in the route item. Its name is not kept there and comes from
// TariffName when it is needed.
IPtr<IELPDataSetClear> TELPCIMRouteSectionsVM::TariffData()
{
    if (!FTariffData)
        FTariffData = IPtr<IELPDataSetClear>(
            new TELPDataSetClear({QStringLiteral("AgreementTariffNumber")}, {QStringLiteral("Kod")}));
    return FTariffData;
}

QString TELPCIMRouteSectionsVM::TariffCode(int AIndex)
{
    return AIndex >= 0 && AIndex < FDataList->Count() ? (*FDataList)[AIndex]->AgreementTariffNumber() : QString();
}

// The name is cleared after a failed look-up, so text the finder may have left in it does not
// reach the caller. A missing finder gives an empty name as well.
QString TELPCIMRouteSectionsVM::TariffName(const QString& ACode)
{
    QString name;
    if (!FTariffNames || !FTariffNames->FindNameByCode(ACode, name))
        name.clear();
    return name;
}

QString TELPCIMRouteSectionsVM::DestinationCountryNum()
{
    return FDocumentData->Stations()->Destination()->Administration();
}

// "Last" is decided by the country, not by the position: the item that comes in at the
// destination's administration is the last one. With items coming in at "51", "54" and "80" and a
// destination in "80", index 2 gives true and index 1 gives false.
bool TELPCIMRouteSectionsVM::LastItem(int AIndex)
{
    return AIndex >= 0 && AIndex < FDataList->Count() &&
           (*FDataList)[AIndex]->BorderPointAdministrationIn() == DestinationCountryNum();
}

// The same test as LastItem, but on the grid's current record, so it also sees values that are
// typed and not yet in the list. A closed or empty data set has no such record and gives false.
bool TELPCIMRouteSectionsVM::LastItemData(TDataSet* AData)
{
    return AData && AData->Active() && !AData->IsEmpty() &&
           FieldText(AData, QStringLiteral("BorderPointAdministrationIn")) == DestinationCountryNum();
}

// ================================================================ paying

void THbFieldGetTextStationData::GetText(TField* ASender, QString& AText, bool ADisplayText)
{
    // The stored text is the answer while the field is edited; the station's text replaces it only
    // for display.
    AText = ASender ? ASender->AsString() : QString();
    if (!ADisplayText || !FStations)
        return;
    // "STN" stands for the dispatch station and "STP" for the destination. Showing them through
    // the stations keeps the display in step with the note, while the point itself holds nothing
    // but the placeholder. Codes of border points pass through unchanged.
    if (AText.compare(QLatin1String("STN"), Qt::CaseInsensitive) == 0)
        AText = StationText(FStations->Despatch());
    else if (AText.compare(QLatin1String("STP"), Qt::CaseInsensitive) == 0)
        AText = StationText(FStations->Destination());
}

void TELPCIMPayingAdditionalChargesEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    if (!AData || !ASource)
        return;
    ELPDataSetEdit(AData);
    FieldSet(AData, QStringLiteral("Code"), ASource, QStringLiteral("Kod"));
    FieldSet(AData, QStringLiteral("Name"), ASource, QStringLiteral("Nazwa"));
    ELPDataSetPost(AData);
}

// The points list is empty after construction. It is filled by RefreshPointsList, which runs on
// request or after a change of the franco or incoterms code.
TELPCIMPayingEditVM::TELPCIMPayingEditVM(TELPCIMPaying* AData, TObjectList<TELPCIMRouteItem>* ARouteItems,
                                         TELPCIMStations* AStations, TAdditionalChargesFactory AAdditionalChargesFactory,
                                         const IPtr<IDocumentSectionEditVM>& ASection)
    : TELPCIMStructViewModel(AData, ASection), FAdditionalChargesFactory(std::move(AAdditionalChargesFactory)),
      FDataRouteItems(ARouteItems), FDataStations(AStations)
{
    // The callback keeps a plain pointer to this view-model, so it has to be detached before the
    // view-model goes. It is held in a member because Detach needs the same object that was
    // attached.
    FChangeNotified = IPtr<IHbChangedNotified>(
        new THbChangedNotifiedProc([this](TObject*, const THbNameSet& names) { PayingChanged(names); }));
    AData->Notifier()->Attach(FChangeNotified.get());
}

TELPCIMPayingEditVM::~TELPCIMPayingEditVM()
{
    // The paying data must still exist at this point, which is why the note's view-model releases
    // this one before the note is freed.
    if (TELPCIMPaying* p = GetData())
        p->Notifier()->Detach(FChangeNotified.get());
    // the data set shows the points: it goes first
    FPointsDataSetIntf = nullptr;
    delete FPointsDataSet;
}

// Single charges can be chosen only for a franco payment that does not already cover all
// additional charges.
bool TELPCIMPayingEditVM::AdditionalChargesEditable()
{
    return GetData()->CodeFranco() && !GetData()->AllAdditionalCharges();
}

IPtr<IELPCIMPayingAdditionalChargesEditVM> TELPCIMPayingEditVM::AdditionalChargesVM()
{
    // The factory also adds the new view-model to the note's list sections, so it must run only
    // once. Without a factory the result stays null.
    if (!FAdditionalCharges && FAdditionalChargesFactory)
        FAdditionalCharges = FAdditionalChargesFactory();
    return FAdditionalCharges;
}

IPtr<IHbDataSetFactory> TELPCIMPayingEditVM::DSFactoryIncotermsCodes()
{
    return ServiceLocator::GetService<IHbDataSetFactory>(QStringLiteral("DSF_ELP_CIM_INCOTERMS"));
}

IPtr<IHbDataSetFactory> TELPCIMPayingEditVM::DSFactoryPoints()
{
    // The data set is made once and shows FPointsList itself, which RefreshPointsList then changes
    // in place. The factory around it is new at each call, but its users still get the same data
    // set and share its current record.
    if (!FPointsDataSet) {
        auto* ds = new THbObjectDataSet(nullptr);
        ds->SetDataList(&FPointsList);
        ds->SetTrackChanges(true);
        // The points hold "STN" or "STP" both as code and as name. These display texts turn them
        // into the real station's code and name without changing what is stored.
        RvDisplayFieldThrough(ds, QStringLiteral("Code"), std::make_shared<THbFieldGetTextStationCode>(FDataStations));
        RvDisplayFieldThrough(ds, QStringLiteral("Name"), std::make_shared<THbFieldGetTextStationName>(FDataStations));
        ds->Open();
        FPointsDataSet = ds;
    }
    return IPtr<IHbDataSetFactory>(new THbDataSetInstanceFactory(FPointsDataSet));
}

// The first match wins. When the route names the same border point twice, the administration and
// name come from its earlier section.
int TELPCIMPayingEditVM::PointIndex(const QString& ACode)
{
    for (int i = 0; i < FPointsList.Count(); ++i)
        if (FPointsList[i]->Code().compare(ACode, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rebuilds the points on offer and then fits the chosen station to them. A franco payment offers
// the border points and "STP". Without franco, "EXW" and "FCA" offer "STN" alone, "DAP" offers the
// border points and "STP", and other codes offer "STP" alone. So "DAP" with two named border
// points gives three points.
void TELPCIMPayingEditVM::RefreshPointsList()
{
    TELPCIMPaying* p = GetData();
    if (FPointsDataSet)
        FPointsDataSet->DisableControls();
    // The setters below change the paying data, whose notifier leads back to PayingChanged. The
    // flag makes it ignore these changes; without it the refresh could start itself again while
    // the list is half built.
    FRefreshing = true;
    try {
        FPointsList.Clear();
        const QString incoterms = p->IncotermsCode();
        const bool franco = p->CodeFranco();
        const bool stationOnly = incoterms == QLatin1String("EXW") || incoterms == QLatin1String("FCA");
        if (!franco && stationOnly)
            FPointsList.Add(new TELPCIMPayingPointData(QString(), QStringLiteral("STN"), QStringLiteral("STN")));
        // Route items without a border point code are left out, since the code is what the chosen
        // station is matched by.
        if (franco || incoterms == QLatin1String("DAP"))
            for (TELPCIMRouteItem* r : *FDataRouteItems)
                if (!r->BorderPointCode().isEmpty())
                    FPointsList.Add(new TELPCIMPayingPointData(r->BorderPointAdministrationIn(), r->BorderPointName(),
                                                               r->BorderPointCode()));
        if (franco || !stationOnly)
            FPointsList.Add(new TELPCIMPayingPointData(QString(), QStringLiteral("STP"), QStringLiteral("STP")));
        // A chosen station stays only while the new list still offers it. After a change from
        // "DAP" to "EXW" without franco, the code of a border point finds no match and is emptied.
        const int index = PointIndex(p->StationCode());
        if (index >= 0) {
            p->SetStationName(FPointsList[index]->Name());
            p->SetStationAdministration(FPointsList[index]->Administration());
        } else {
            p->SetStationCode(QString());
        }
        p->RefreshStationName();
    } catch (...) {
        // The flag and the controls are restored before the error goes on. A flag left set would
        // make PayingChanged ignore later changes, and controls left disabled would stop showing
        // the data set.
        FRefreshing = false;
        if (FPointsDataSet)
            FPointsDataSet->EnableControls();
        throw;
    }
    FRefreshing = false;
    if (FPointsDataSet) {
        // The data set reads the rebuilt list again before the controls wake up, so they do not
        // draw rows whose points were freed by Clear. A closed data set needs no refresh.
        if (FPointsDataSet->Active())
            FPointsDataSet->Refresh();
        FPointsDataSet->EnableControls();
    }
}

// Name and administration follow the station code and are emptied when no point has it. Code "STP"
// gives the name "STP" and an empty administration, because the station points carry none.
void TELPCIMPayingEditVM::StationFromPoint()
{
    TELPCIMPaying* p = GetData();
    const int index = PointIndex(p->StationCode());
    p->SetStationName(index >= 0 ? FPointsList[index]->Name() : QString());
    p->SetStationAdministration(index >= 0 ? FPointsList[index]->Administration() : QString());
}

void TELPCIMPayingEditVM::PayingChanged(const THbNameSet& ANames)
{
    if (FRefreshing)
        return;
    // A new franco or incoterms code changes which points are on offer, so the list is rebuilt
    // first; StationFromPoint below looks the station up in that list.
    const bool code = ANames.contains(QStringLiteral("Code")) || ANames.contains(QStringLiteral("IncotermsCode"));
    if (code)
        RefreshPointsList();
    if (ANames.contains(QStringLiteral("StationCode")))
        StationFromPoint();
    auto* structure = dynamic_cast<TDocumentStructData*>(GetData());
    // With a single point left there is nothing to choose, so it is taken at once: "EXW" without
    // franco selects "STN". While the whole structure is being assigned this is skipped, so the
    // assigned station is not replaced halfway through.
    if (code && !(structure && structure->Assigning()) && FPointsList.Count() == 1) {
        TELPCIMPaying* p = GetData();
        p->SetStationAdministration(FPointsList[0]->Administration());
        // FRefreshing is off again here, so a change reported for the code reaches
        // StationFromPoint. The refresh that follows finds the code in the list and sets the name
        // and administration from the point.
        p->SetStationCode(FPointsList[0]->Code());
        RefreshPointsList();
    }
}

// ================================================================ stations

TELPCIMStationsEditVM::TELPCIMStationsEditVM(TELPCIMData* ADocumentData,
                                             TELPLazyIntf<IWOTStationNameFinder> AStationNameFinder,
                                             const IPtr<IHbELPFinderNameByCode>& ACountryFinder,
                                             const IPtr<IDocumentSectionEditVM>& ASection)
    : TBase(ADocumentData->Stations(), ASection, std::move(AStationNameFinder)), FCountryFinder(ACountryFinder),
      FDocumentData(ADocumentData)
{
}

// False always comes with an empty name, whether the finder is missing or does not know the code.
bool TELPCIMStationsEditVM::CountryName(const QString& ACode, QString& AName)
{
    AName.clear();
    if (!FCountryFinder || !FCountryFinder->FindNameByCode(ACode, AName)) {
        AName.clear();
        return false;
    }
    return true;
}

// ================================================================ wagons

void TELPCIMWagonCommodityItemEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    if (!AData || !ASource)
        return;
    ELPDataSetEdit(AData);
    FieldSet(AData, QStringLiteral("NHM"), ASource, QStringLiteral("nhm_numer"));
    FieldSet(AData, QStringLiteral("NHMName"), ASource, QStringLiteral("nhm_nazwa"));
    QString foreign;
    // The picked row has no foreign name to copy, so it is looked up by the NHM number. When none
    // is found the field is still written, empty, so the foreign name of the previous code does
    // not stay beside the new one.
    if (!FNHMNameFinder || !FNHMNameFinder->FindNameByNumber(FieldText(ASource, QStringLiteral("nhm_numer")), foreign, 2))
        foreign.clear();
    if (TField* f = AData->FindField(QStringLiteral("NHMNameForeign")))
        f->SetAsString(foreign);
    ELPDataSetPost(AData);
}

// Writes the same four RID fields that ItemRIDClear empties. A field added here has to be added
// there too, or clearing would leave part of the old RID entry in the row.
void TELPCIMWagonCommodityItemEditVM::ItemRIDSet(TDataSet* AData, TDataSet* ASource)
{
    if (!AData || !ASource)
        return;
    ELPDataSetEdit(AData);
    FieldSet(AData, QStringLiteral("RIDName"), ASource, QStringLiteral("Nazwa"));
    FieldSet(AData, QStringLiteral("RID_Id"), ASource, QStringLiteral("Id"));
    FieldSet(AData, QStringLiteral("RIDCode"), ASource, QStringLiteral("Kod"));
    FieldSet(AData, QStringLiteral("RIDNameForeign"), ASource, QStringLiteral("NazwaObcy"));
    ELPDataSetPost(AData);
}

void TELPCIMWagonCommodityItemEditVM::ItemRIDClear(TDataSet* AData)
{
    if (!AData)
        return;
    ELPDataSetEdit(AData);
    // Fields the data set does not have are skipped, so one method serves data sets with fewer RID
    // columns.
    for (const char* name : {"RIDName", "RID_Id", "RIDCode", "RIDNameForeign"})
        if (TField* f = AData->FindField(QString::fromLatin1(name)))
            f->SetAsString(QString());
    ELPDataSetPost(AData);
}

int TELPCIMWagonCommodityEditVM::ItemMaxValueMassDeclaredByConsignor()
{
    // The limit is read from the model class by the property's name, with 9999999 for when none is
    // given there. The name is plain text, so renaming the property in the model would not be
    // noticed by the compiler.
    return PropertyMaxValueDef(TELPCIMWagonCommodity::StaticClass(), QStringLiteral("MassDeclareByConsignor"), 9999999);
}

void TELPCIMCommodityPackagesEditVM::ItemCodeAssign(TDataSet* AData, TDataSet* ASource)
{
    TELPCommodityPackagesEditVM::ItemCodeAssign(AData, ASource);
    // This method neither starts the edit nor posts the row, unlike the ItemCodeSet methods, so
    // the foreign name relies on the edit state that the caller or the base method has set up.
    FieldSet(AData, QStringLiteral("CustomNameForeign"), ASource, QStringLiteral("NazwaObcy"));
}

void TELPCIMTechnicalProtectionEditVM::ItemCodeSet(TDataSet* AData, TDataSet* ASource)
{
    if (!AData || !ASource)
        return;
    ELPDataSetEdit(AData);
    FieldSet(AData, QStringLiteral("ProtectionCode"), ASource, QStringLiteral("Kod"));
    FieldSet(AData, QStringLiteral("Name"), ASource, QStringLiteral("Nazwa"));
    FieldSet(AData, QStringLiteral("NameForeign"), ASource, QStringLiteral("NazwaObcy"));
    // The base method runs after the CIM fields are written and before the post, so that its own
    // changes belong to the same edit of the row.
    TELPWagonTechnicalProtectionEditVM::ItemCodeSet(AData, ASource);
    ELPDataSetPost(AData);
}

TELPCIMWagonsEditVM::TELPCIMWagonsEditVM(TELPCIMData* AData, const IPtr<IHbBooleanResultViewFactory>& AResultViewFactory,
                                         TLazySealsClearExecute AWagonSealsClearExecuteProcess,
                                         TLazySealsClear AWagonSealsClearProcess,
                                         TLazySealsGenerateExecute AWagonSealsGenerateExecuteProcess,
                                         TLazySealsGenerate AWagonSealsGenerateProcess,
                                         const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                                         TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                         const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                         const IPtr<IDocumentEditCurrentSection>& ACurrentSection)
    : TBase(AData, AResultViewFactory, std::move(AWagonSealsClearExecuteProcess), std::move(AWagonSealsClearProcess),
            std::move(AWagonSealsGenerateExecuteProcess), std::move(AWagonSealsGenerateProcess), AWagonMassCorrector,
            std::move(ACopyItemsDownProcess), ADataSectionFactory, ACurrentSection),
      FKindNote(AData)
{
    // a change between CIM and CIM/CUV changes the letter as the shipment type does
    THbAsceticProcessObservable* observable = &LetterChangeObservable();
    // The callback holds only the base's observable, not the view-model. The name it looks for is
    // the full path from the note, because it listens to the note's notifier and not to the
    // shipment's.
    FKindChanged = IPtr<IHbChangedNotified>(new THbChangedNotifiedProc([observable](TObject*, const THbNameSet& names) {
        if (names.contains(QStringLiteral("ShipmentCIM.Kind")))
            observable->Notify();
    }));
    AData->Notifier()->Attach(FKindChanged.get());
}

TELPCIMWagonsEditVM::~TELPCIMWagonsEditVM() { DetachKind(); }

// Runs from both CleanUpReferences and the destructor. Setting the note to null makes the second
// call do nothing, so the destructor does not touch a note that may have been freed after the
// clean-up.
void TELPCIMWagonsEditVM::DetachKind()
{
    if (FKindNote && FKindChanged)
        FKindNote->Notifier()->Detach(FKindChanged.get());
    FKindNote = nullptr;
}

void TELPCIMWagonsEditVM::CleanUpReferences()
{
    // The callback is detached first, while the note is still there, and only then does the base
    // give up its references.
    DetachKind();
    TBase::CleanUpReferences();
}

const IPtr<IELPDictionariesData>& TELPCIMWagonsEditVM::DictionariesData()
{
    // A service that is not found is not remembered: the member stays null and the next call looks
    // again.
    if (!FDictionariesData)
        FDictionariesData = ServiceLocator::TryGetService<IELPDictionariesData>();
    return FDictionariesData;
}

QString TELPCIMWagonsEditVM::CustomsProceduresCodeHint(const QString& ACode)
{
    if (ACode.isEmpty())
        return QString();
    // The table is built at the first hint and then kept, with the entries valid on that day. It
    // is an optional so that a table without entries still counts as built and is not read again
    // at each hint.
    if (!FDictionaryCustomsProcedures) {
        QHash<QString, QString> map;
        if (const IPtr<IELPDictionariesData>& data = DictionariesData())
            for (const TELPDictionaryGeneralItem& item :
                 data->GeneralData(dgCustomsProcedures, TELPDictionaryGeneralItem::PredicateForDate(Date())))
                map.insert(QString::fromUtf8(item.codeCIM.isEmpty() ? item.code : item.codeCIM), QString::fromUtf8(item.name));
        FDictionaryCustomsProcedures = std::move(map);
    }
    // An unknown code gives an empty hint.
    return FDictionaryCustomsProcedures->value(ACode);
}

IPtr<IELPWagonCommodityEditVM> TELPCIMWagonsEditVM::WagonDetailsCommodityVM()
{
    if (!FEditVMCommodity)
        FEditVMCommodity = IPtr<IELPWagonCommodityEditVM>(
            new TELPCIMWagonCommodityEditVM(ServiceLocator::TryGetService<INHMNameFinder>()));
    return FEditVMCommodity;
}

IPtr<IELPWagonPackagesEditVM> TELPCIMWagonsEditVM::WagonDetailsCommodityPackagesVM()
{
    if (!FEditVMCommodityPackages)
        FEditVMCommodityPackages = IPtr<IELPWagonPackagesEditVM>(new TELPCIMCommodityPackagesEditVM);
    return FEditVMCommodityPackages;
}

IPtr<IELPWagonTechnicalProtectionEditVM> TELPCIMWagonsEditVM::WagonDetailsTechnicalProtectionVM()
{
    if (!FEditVMTechnicalProtection)
        FEditVMTechnicalProtection = IPtr<IELPWagonTechnicalProtectionEditVM>(new TELPCIMTechnicalProtectionEditVM);
    return FEditVMTechnicalProtection;
}

IPtr<IELPWagonCommodityItemEditVM> TELPCIMWagonsEditVM::WagonDetailsUTICommodityVM()
{
    if (!FEditVMUTICommodity)
        FEditVMUTICommodity = IPtr<IELPWagonCommodityItemEditVM>(
            new TELPCIMWagonCommodityItemEditVM(ServiceLocator::TryGetService<INHMNameFinder>()));
    return FEditVMUTICommodity;
}

IPtr<IELPWagonUTIEditVM> TELPCIMWagonsEditVM::CreateUTIEditVM()
{
    // Unlike the getters above, this makes a new view-model at each call and keeps none. The UTI
    // view-model receives this wagons view-model as a counted reference.
    return IPtr<IELPWagonUTIEditVM>(new TELPCIMWagonUTIEditVM(ServiceLocator::TryGetService<IHbELPUTICodesUtils>(),
                                                              IPtr<IELPWagonsEditVM>(this)));
}

// ================================================================ the note

TELPCIMEditViewModel::TELPCIMEditViewModel(
    const IPtr<IDocumentEditDataFactory>& ADataFactory, const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
    const IPtr<IQDSignal>& ASignal, TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> AWagonSealsGenerateProcess,
    TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> AWagonSealsGenerateExecuteProcess,
    TELPLazyIntf<IDocumentWagonsSealsClearProcess> AWagonSealsClearProcess,
    TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> AWagonSealsClearExecuteProcess,
    TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess, const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
    const IPtr<IHbELPFinderNameByCode>& ACountryFinder, const IPtr<IHbELPFinderNameByCode>& ACountrySymbolFinder,
    TELPLazyIntf<IWOTStationNameFinder> AStationNameFinder)
    : TBase(ADataFactory, AWagonMassCorrector, std::move(ADocumentCopyItemsDownProcess),
            std::move(AWagonSealsClearExecuteProcess), std::move(AWagonSealsClearProcess),
            std::move(AWagonSealsGenerateExecuteProcess), std::move(AWagonSealsGenerateProcess), ADataSectionFactory,
            ASignal),
      FCountryFinder(ACountryFinder), FCountrySymbolFinder(ACountrySymbolFinder),
      FProcessExportELP([] { return ServiceLocator::TryGetService<IELPExportProcess>(QStringLiteral("IID_CIM_ELP_EXPORT_PROCESS")); }),
      FProcessValidator([] { return ServiceLocator::TryGetService<IELPDocumentValidator>(ELPCIMValidatorName); }),
      FStationNameFinder(std::move(AStationNameFinder))
{
    // the payment points follow the stations' codes and names
    FPayingChanged = IPtr<IHbChangedNotified>(new THbChangedNotifiedProc([this](TObject*, const THbNameSet& names) {
        // Until Paying is first requested there are no points to keep up to date.
        if (!FPaying)
            return;
        for (const char* name : {"Stations.Destination.Code", "Stations.Destination.Name", "Stations.Despatch.Code",
                                 "Stations.Despatch.Name"})
            if (names.contains(QString::fromLatin1(name))) {
                // One rebuild is enough for a notification, even when it names several of the four
                // fields; a new destination that changes both code and name refreshes the points
                // once.
                FPaying->RefreshPointsList();
                return;
            }
    }));
    FEditData->Notifier()->Attach(FPayingChanged.get());
    // and the route, outside update brackets
    FRouteItemsHandle = FEditData->RouteItemsList().OnChanged.Add(
        [this](TObjectList<TELPCIMRouteItem>&, TELPCIMRouteItem*, TCollectionChangedAction) { RouteItemsChanged(); });
    // Records that the handle is valid, so the destructor removes the list handler only if it was
    // really added.
    FRouteItemsAttached = true;
}

TELPCIMEditViewModel::~TELPCIMEditViewModel()
{
    // The callbacks are removed before the sections are released, so no change can call into a
    // half-destroyed view-model. The order also matters for the paying section: its own destructor
    // still detaches from the note's paying data.
    if (FEditData) {
        FEditData->Notifier()->Detach(FPayingChanged.get());
        if (FRouteItemsAttached)
            FEditData->RouteItemsList().OnChanged.Remove(FRouteItemsHandle);
    }
    // the sections point into the note, which the base frees
    FPaying = nullptr;
    FStations = nullptr;
    FAdditionalDataVM = nullptr;
    FAttachmentsVM = nullptr;
    FCommodityVM = nullptr;
    FConsigneeVM = nullptr;
    FConsignorVM = nullptr;
    FFinancialGuarantees = nullptr;
    FRouteSectionsVM = nullptr;
    FShipmentInfoVM = nullptr;
    FShipmentKindVM = nullptr;
    FStatements = nullptr;
    FStatementsNotApplicable = nullptr;
}

IPtr<IELPCIMEditVM> TELPCIMEditViewModel::Create()
{
    TContainer& c = GlobalContainer();
    // The type_identity argument only carries the interface type into the generic lambda. The
    // service itself is looked up when it is first needed, so the seal processes may be registered
    // after this view-model is made.
    auto lazy = [](auto tag) {
        using I = typename decltype(tag)::type;
        return TELPLazyIntf<I>([] { return ServiceLocator::TryGetService<I>(); });
    };
    // The data factory is fetched with Resolve because there is no note to edit without it. The
    // services fetched with TryResolve or TryGetService may be absent and arrive as null.
    return IPtr<IELPCIMEditVM>(new TELPCIMEditViewModel(
        c.Resolve<IDocumentEditDataFactory>(ELPCIMDocumentDataFactoryName), c.TryResolve<IHbRvDataSectionsFactory>(),
        c.TryResolve<IQDSignal>(), lazy(std::type_identity<IDocumentWagonsSealsGenerateProcess>{}),
        lazy(std::type_identity<IDocumentWagonsSealsGenerateExecuteProcess>{}),
        lazy(std::type_identity<IDocumentWagonsSealsClearProcess>{}),
        lazy(std::type_identity<IDocumentWagonsSealsClearExecuteProcess>{}),
        [] { return ServiceLocator::TryGetService<IDocumentCopyItemsDownProcess>(); },
        c.TryResolve<IHbWagonMassCorrector>(),
        ServiceLocator::TryGetService<IHbELPFinderNameByCode>(QStringLiteral("IID_ELP_FINDER_COUNTRY_NAME")),
        ServiceLocator::TryGetService<IHbELPFinderNameByCode>(QStringLiteral("ELP_FINDER_COUNTRIES_SYMBOL")),
        lazy(std::type_identity<IWOTStationNameFinder>{})));
}

void TELPCIMEditViewModel::PayingRefresh()
{
    if (FPaying)
        FPaying->RefreshPointsList();
}

void TELPCIMEditViewModel::RouteItemsChanged()
{
    // Inside an update bracket each added or removed item would rebuild the points again. They are
    // left alone here, and EndUpdate catches up: five items added in one bracket cause one
    // refresh, not five.
    if (!Updating())
        PayingRefresh();
}

void TELPCIMEditViewModel::EndUpdate()
{
    // The base goes first because it lowers the count tested below. With two nested brackets the
    // first EndUpdate leaves the count at 1 and refreshes nothing; the second brings it to 0 and
    // refreshes, whether or not the route has changed.
    TBase::EndUpdate();
    if (UpdateCount() == 0)
        PayingRefresh();
}

// Looked up on first use, so the transfer services need not be registered before the view-model is
// made.
IPtr<IELPExportProcess> TELPCIMEditViewModel::ProcessExportELP() { return FProcessExportELP.Value(); }
IPtr<IELPDocumentValidator> TELPCIMEditViewModel::ProcessValidator() { return FProcessValidator.Value(); }

IPtr<IDocumentWorkbookVM> TELPCIMEditViewModel::CreateWorkbook()
{
    // The two process getters keep a plain pointer to this view-model, while the workbook is also
    // given a counted reference to it. The processes are thus looked up only when the workbook
    // asks for them.
    IPtr<IDocumentELPWorkbookVM> workbook = ServiceLocator::GetService<IDocumentELPWorkbookVMFactory>()->Produce(
        IPtr<IDocumentEditVM>(this), ELPCIMWorkbookFileId, [this] { return ProcessExportELP(); },
        [this] { return ProcessValidator(); });
    // The CIM source and weight process can be set only on this workbook class. If the factory
    // gives another one, the workbook is returned without them.
    if (auto* vm = dynamic_cast<TDocumentWorkbookViewModel*>(workbook.get())) {
        // The source is given the address of the workbook's own document list, so it must not be
        // used after the workbook is gone.
        vm->SetGenerateR27Source(IPtr<IDocumentGenerateR27Source>(new TELPCIMGenerateR27Source(&vm->DocumentsList())));
        vm->SetProcessWriteWeightData(
            IPtr<IDocumentWeightDataWriteProcess>(new TELPCIMWeightDataWriteProcess(IPtr<IDocumentWorkbookVM>(vm))));
    }
    return workbook;
}

// Shipment kind and shipment info are two views of the same shipment object, each with its own
// section view-model, so a value changed through one is seen by the other.
IPtr<IELPCIMShipmentKindEditVM> TELPCIMEditViewModel::ShipmentKind()
{
    if (!FShipmentKindVM)
        FShipmentKindVM = IPtr<IELPCIMShipmentKindEditVM>(
            new TELPCIMShipmentKindEditViewModel(FEditData->ShipmentCIM(), CreateSectionViewModel(FEditData->ShipmentCIM())));
    return FShipmentKindVM;
}

IPtr<IELPCIMShipmentInfoEditVM> TELPCIMEditViewModel::ShipmentInfo()
{
    if (!FShipmentInfoVM)
        FShipmentInfoVM = IPtr<IELPCIMShipmentInfoEditVM>(
            new TELPCIMShipmentInfoEditViewModel(FEditData->ShipmentCIM(), CreateSectionViewModel(FEditData->ShipmentCIM())));
    return FShipmentInfoVM;
}

IPtr<IELPCIMConsignorEditVM> TELPCIMEditViewModel::Consignor()
{
    if (!FConsignorVM)
        FConsignorVM = IPtr<IELPCIMConsignorEditVM>(
            new TELPCIMConsignorEditViewModel(FEditData->Consignor(), CreateSectionViewModel(FEditData->Consignor())));
    return FConsignorVM;
}

IPtr<IELPCIMConsigneeEditVM> TELPCIMEditViewModel::Consignee()
{
    if (!FConsigneeVM)
        FConsigneeVM = IPtr<IELPCIMConsigneeEditVM>(
            new TELPCIMConsigneeEditViewModel(FEditData->Consignee(), CreateSectionViewModel(FEditData->Consignee())));
    return FConsigneeVM;
}

IPtr<IELPForeignCommodityEditVM> TELPCIMEditViewModel::Commodity()
{
    if (!FCommodityVM) {
        TELPCIMCommodity* c = FEditData->CommodityCIM();
        FCommodityVM = IPtr<IELPForeignCommodityEditVM>(new TELPCIMForeignCommodityEditVM(
            c, CreateSectionViewModel(c), QStringLiteral("nELPCIM_TowaryRID"), 2));
    }
    return FCommodityVM;
}

IPtr<IELPCIMAdditionalDataEditVM> TELPCIMEditViewModel::AdditionalData()
{
    if (!FAdditionalDataVM)
        FAdditionalDataVM = IPtr<IELPCIMAdditionalDataEditVM>(new TELPCIMAdditionalDataEditVM(
            FEditData->AdditionalData(), CreateSectionViewModel(FEditData->AdditionalData())));
    return FAdditionalDataVM;
}

IPtr<IELPCIMFinancialGuaranteesEditVM> TELPCIMEditViewModel::FinancialGuarantees()
{
    if (!FFinancialGuarantees)
        FFinancialGuarantees = IPtr<IELPCIMFinancialGuaranteesEditVM>(new TELPCIMFinancialGuaranteesEditVM(
            FEditData->FinancialGuarantees(), CreateSectionViewModel(FEditData->FinancialGuarantees())));
    return FFinancialGuarantees;
}

IPtr<IELPCIMPayingEditVM> TELPCIMEditViewModel::Paying()
{
    if (!FPaying) {
        TELPCIMData* note = FEditData;
        // Runs when the additional charges are first requested, not when the paying section is
        // made. It goes back to this view-model through a plain pointer, so the paying section
        // must not ask for the charges after this object is gone.
        auto charges = [this, note] {
            return ListSectionAdd<IELPCIMPayingAdditionalChargesEditVM>(new TELPCIMPayingAdditionalChargesEditVM(
                &note->PayingCIM()->AdditionalChargesList(), note, QStringLiteral("PayingCIM.AdditionalCharges."),
                CopyDownGetter(), DataSectionFactory(), CurrentSectionHolder()));
        };
        // The paying section gets the note's live route list and stations. A later refresh
        // therefore sees their current content and nothing has to be passed to it.
        FPaying = IPtr<IELPCIMPayingEditVM>(new TELPCIMPayingEditVM(
            note->PayingCIM(), &note->RouteItemsList(), note->Stations(),
            [charges] { return IPtr<IELPCIMPayingAdditionalChargesEditVM>(charges()); },
            CreateSectionViewModel(note->PayingCIM())));
    }
    return FPaying;
}

IPtr<IELPCIMRouteSectionsEditVM> TELPCIMEditViewModel::RouteSections()
{
    // List sections go through ListSectionAdd, while the sections over a single structure get
    // their own section view-model from CreateSectionViewModel. A new list section should follow
    // the first pattern.
    if (!FRouteSectionsVM)
        FRouteSectionsVM = ListSectionAdd<IELPCIMRouteSectionsEditVM>(new TELPCIMRouteSectionsVM(&FEditData->RouteItemsList(), FEditData,
                                                                     QStringLiteral("RouteItems."), CopyDownGetter(),
                                                                     DataSectionFactory(), CurrentSectionHolder()));
    return FRouteSectionsVM;
}

IPtr<IELPCIMStationsEditVM> TELPCIMEditViewModel::Stations()
{
    if (!FStations)
        FStations = IPtr<IELPCIMStationsEditVM>(new TELPCIMStationsEditVM(
            FEditData, FStationNameFinder, FCountryFinder, CreateSectionViewModel(FEditData->Stations())));
    return FStations;
}

IPtr<IELPWagonsEditVM> TELPCIMEditViewModel::CreateWagonsVM()
{
    // The wagons view-model is new at each call. The seal processes are passed on as copies of the
    // lazy getters, so making it does not look them up.
    return IPtr<IELPWagonsEditVM>(new TELPCIMWagonsEditVM(
        FEditData, ServiceLocator::TryGetService<IHbBooleanResultViewFactory>(), FWagonSealsClearExecuteProcess,
        FWagonSealsClearProcess, FWagonSealsGenerateExecuteProcess, FWagonSealsGenerateProcess, FWagonMassCorrector,
        CopyDownGetter(), DataSectionFactory(), CurrentSectionHolder()));
}

IPtr<IELPCIMStatementsEditVM> TELPCIMEditViewModel::Statements()
{
    // Statements and their data values are two lists of the note and are handed over together,
    // because the view-model shows the values as details of a statement.
    if (!FStatements)
        FStatements = ListSectionAdd<IELPCIMStatementsEditVM>(new TELPCIMStatementsEditVM(&FEditData->StatementsList(),
                                                                 &FEditData->StatementsDataList(), DataSectionFactory(),
                                                                 CurrentSectionHolder(), CopyDownGetter()));
    return FStatements;
}

IPtr<IELPStatementsNotAplicableEditVM> TELPCIMEditViewModel::StatementsNotApplicable()
{
    if (!FStatementsNotApplicable)
        FStatementsNotApplicable = ListSectionAdd<IELPStatementsNotAplicableEditVM>(new TELPCIMStatementsNotApplicableEditVM(
            &FEditData->StatementsNotApplicableList(), CurrentSectionHolder(), DataSectionFactory(), CopyDownGetter(),
            QStringLiteral("StatementsNotApplicable")));
    return FStatementsNotApplicable;
}

IPtr<IELPCIMAttachmentsEditVM> TELPCIMEditViewModel::Attachments()
{
    if (!FAttachmentsVM)
        FAttachmentsVM = ListSectionAdd<IELPCIMAttachmentsEditVM>(new TELPCIMAttachmentsEditVM(&FEditData->AttachmentsList(), CurrentSectionHolder(),
                                                                     DataSectionFactory(), CopyDownGetter(),
                                                                     QStringLiteral("Attachments")));
    return FAttachmentsVM;
}

// ================================================================ registration

void RegisterELPCIMViewModelTypes()
{
    RegisterELPCIMModelTypes();
    static bool classes = false;
    // The flag covers the property registration alone, which must not run twice for one class. The
    // container registrations below are repeated at each call.
    if (!classes) {
        classes = true;
        using P = TELPCIMPayingPointData;
        // "Code" and "Name" are the names DSFactoryPoints attaches its display texts to, so a
        // renamed property has to be renamed there too. Codes take up to 10 characters,
        // administrations 2 and names 100.
        ClassRegistrar<P>()
            .Property<QString>(QStringLiteral("Administration"), &P::Administration, &P::SetAdministration)
            .Attr(std::make_shared<MaxLengthInfoAttribute>(2))
            .Attr(std::make_shared<ColumnDataAttribute>())
            .Property<QString>(QStringLiteral("Code"), &P::Code, &P::SetCode)
            .Attr(std::make_shared<MaxLengthInfoAttribute>(10))
            .Attr(std::make_shared<ColumnDataAttribute>())
            .Property<QString>(QStringLiteral("Name"), &P::Name, &P::SetName)
            .Attr(std::make_shared<MaxLengthInfoAttribute>(100))
            .Attr(std::make_shared<ColumnDataAttribute>());
    }
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IDocumentEditDataFactory>(
        [] {
            // The default data file names are optional: without that service the factory is still
            // made and gets null.
            return IPtr<IDocumentEditDataFactory>(
                new TELPCIMDocumentDataFactory(ServiceLocator::TryGetService<IQDDocumentDefaultDataFileNames>()));
        },
        ELPCIMDocumentDataFactoryName);
    c.RegisterFactory<IELPDocumentValidator>([] { return IPtr<IELPDocumentValidator>(new TELPCIMDocumentValidator); },
                                             ELPCIMValidatorName);
    // silent: a dictionary that cannot be read leaves the finder empty
    c.RegisterFactory<IHbELPFinderNameByCode>(
        [] {
            return IPtr<IHbELPFinderNameByCode>(
                new TTariffDataFinder(ServiceLocator::GetService<IELPDictionariesData>(), true));
        },
        ELPCIMFinderTariffName);
    c.RegisterFactory<IHbELPFinderNameByCode>(
        [] {
            return IPtr<IHbELPFinderNameByCode>(
                new TELPCIMAdditionalChargeFinder(ServiceLocator::GetService<IELPDictionariesData>(), true));
        },
        ELPCIMFinderAdditionalChargeName);
    // This finder has an interface of its own and needs no name. The tariff and charge finders
    // share IHbELPFinderNameByCode and can be told apart only by the names they are registered
    // under.
    c.RegisterFactory<IELPBorderPointFinder>([] {
        return IPtr<IELPBorderPointFinder>(
            new TELPBorderPointFinder(ServiceLocator::GetService<IELPDictionariesData>(), true));
    });
    // Goes through Create, so the services a view-model takes are looked up at the moment an
    // editor asks for one, after the registrations above have run.
    c.RegisterFactory<IELPCIMEditVM>([] { return TELPCIMEditViewModel::Create(); });
}
