/*
 * Joins the generic editors for documents, sections and lists with the interfaces that the CIM
 * forms ask for. A form starts at TELPCIMEditViewModel and asks it for a section; the answer works
 * directly on that part of the edited note, either on one section object or on a list shown as a
 * data set. Most classes are thin and forward to their generic base, so the CIM rules sit in the
 * few overrides with code of their own. Pick-lists are named by factory and come through
 * TELPOwnedDataSet. The sections share one note, so they depend on each other: route items and
 * stations feed the payment points, and the shipment kind decides LetterCUV for the wagons.
 */
#pragma once
// The view-models of the CIM note while it is edited: the note's edit
// view-model (over the e-note editors' generic levels) with its section
// view-models, the route sections, the paying with its payment points and
// additional charges, the stations and the wagons with their customs data
// and detail view-models.
//
// Ownership: the edit view-model owns the edited note and holds its section
// view-models; these hold the note and its sections by plain pointer and
// must not outlive the edit view-model. Data sets a view-model makes
// without an owner (dictionaries, points) are freed with it. The paying
// view-model owns its points; THbDataSetInstanceFactory hands out a data
// set it does not own.

#include "enote/cim/uELPCIM.Finders.h"
#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "enote/cim/vm/uELPCIMVM.Processes.h"
#include "enote/editor/uELPCommonVM.Objects.h"

#include <functional>
#include <memory>

// Hands out one existing data set, whatever the owner asked for.
class THbDataSetInstanceFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(THbDataSetInstanceFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbDataSetInstanceFactory(TDataSet* ADataSet) : FDataSet(ADataSet) {}
    // The owner argument is ignored and the same pointer is returned at each call. Two callers
    // therefore share one data set with one current row, and neither may free it. The data set has
    // to outlive this factory and whoever still uses what it handed out.
    TDataSet* CreateDataSet(TComponent*) override { return FDataSet; }

private:
    // A plain pointer with no check: a null given to the constructor is handed out as null.
    TDataSet* FDataSet;
};

// A structure section's view-model with the interface its form asks for.
template <class T, class I>
class TELPCIMStructViewModel : public TStructViewModel<T>, public virtual I {
public:
    using TStructViewModel<T>::TStructViewModel;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TStructViewModel<T>::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TStructViewModel<T>::_AddRef(); }
    int32_t _Release() override { return TStructViewModel<T>::_Release(); }
    T* GetData() override { return TStructViewModel<T>::GetData(); }
    IPtr<IDocumentSectionEditVM> Section() override { return TStructViewModel<T>::Section(); }
};

// Works on the same TELPCIMShipment type as the shipment info view-model below; the two differ
// only in the interface they offer. Keep state that both need in the shipment itself, because
// neither class can see the other.
class TELPCIMShipmentKindEditViewModel : public TELPCIMStructViewModel<TELPCIMShipment, IELPCIMShipmentKindEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
};

class TELPCIMShipmentInfoEditViewModel : public TELPCIMStructViewModel<TELPCIMShipment, IELPCIMShipmentInfoEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
};

// A data set from a named factory, made on first use, owned, opened at
// every call.
class TELPOwnedDataSet {
public:
    // Only the name is stored here. Nothing is created yet, so a section whose pick-list is not
    // opened costs no data set.
    explicit TELPOwnedDataSet(QString AFactoryName) : FFactoryName(std::move(AFactoryName)) {}
    ~TELPOwnedDataSet();
    // The class holds its data set by plain pointer and frees it, so a copy would lead to the same
    // data set being freed twice. Deleting both copy operations also makes the view-models that
    // hold such a member non-copyable.
    TELPOwnedDataSet(const TELPOwnedDataSet&) = delete;
    TELPOwnedDataSet& operator=(const TELPOwnedDataSet&) = delete;
    TDataSet* Opened();
    // Returns what is there without creating or opening it: null until the first Opened(). Use it
    // to look at the data set, not to obtain one.
    TDataSet* Get() const { return FDataSet; }

private:
    QString FFactoryName;
    TDataSet* FDataSet = nullptr;
};

class TELPCIMConsignorEditViewModel : public TELPCIMStructViewModel<TELPCIMConsignor, IELPCIMConsignorEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
    // The data set belongs to this view-model, so the pointer is good only while the view-model
    // lives. A caller must not free it.
    TDataSet* Countries() override { return FCountries.Opened(); }

private:
    // The consignee names the same factory but has its own TELPOwnedDataSet. Each section opens
    // its own instance instead of borrowing one from its neighbour.
    TELPOwnedDataSet FCountries{QStringLiteral("DSF_ELP_COUNTRIES_LETTERS")};
};

class TELPCIMConsigneeEditViewModel : public TELPCIMStructViewModel<TELPCIMConsignee, IELPCIMConsigneeEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
    TDataSet* Countries() override { return FCountries.Opened(); }

private:
    TELPOwnedDataSet FCountries{QStringLiteral("DSF_ELP_COUNTRIES_LETTERS")};
};

class TELPCIMAdditionalDataEditVM : public TELPCIMStructViewModel<TELPCIMAdditionalData, IELPCIMAdditionalDataEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
    IPtr<IHbDataSetFactory> DSFactoryTransitProcCodes() override;
};

class TELPCIMFinancialGuaranteesEditVM
    : public TELPCIMStructViewModel<TELPCIMFinancialGuarantees, IELPCIMFinancialGuaranteesEditVM> {
public:
    using TELPCIMStructViewModel::TELPCIMStructViewModel;
    IPtr<IHbDataSetFactory> DSFactoryCurrencies() override;

private:
    // Must stay declared before FCurrenciesFactory. Members are destroyed in reverse order, so the
    // factory reference is dropped first and the data set is freed after it.
    TELPOwnedDataSet FCurrencies{QStringLiteral("DSF_ELP_CURRENCIES")};
    IPtr<IHbDataSetFactory> FCurrenciesFactory;
};

// The default commodity with NHM and RID from their pick-lists.
class TELPCIMForeignCommodityEditVM : public TELPForeignCommodityEditViewModel, public virtual IELPForeignCommodityEditVM {
public:
    using TELPForeignCommodityEditViewModel::TELPForeignCommodityEditViewModel;
    // These forwards join the generic commodity editor with the interface of the form. The calls
    // are qualified with the base's name and so bind to its code directly; an unqualified call
    // would resolve to the override itself and recurse without end.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        return TELPForeignCommodityEditViewModel::QueryInterface(iid, obj);
    }
    int32_t _AddRef() override { return TELPForeignCommodityEditViewModel::_AddRef(); }
    int32_t _Release() override { return TELPForeignCommodityEditViewModel::_Release(); }
    TELPForeignCommodity* GetData() override { return TELPForeignCommodityEditViewModel::GetData(); }
    IPtr<IDocumentSectionEditVM> Section() override { return TELPForeignCommodityEditViewModel::Section(); }
    void NHMValuesSet(TDataSet* ASource) override { TELPForeignCommodityEditViewModel::NHMValuesSet(ASource); }
    QString RIDNotepadId() override { return TELPForeignCommodityEditViewModel::RIDNotepadId(); }
    void RIDValuesSet(TDataSet* ASource) override { TELPForeignCommodityEditViewModel::RIDValuesSet(ASource); }
    void RIDValuesClear() override { TELPForeignCommodityEditViewModel::RIDValuesClear(); }
};

// Statements "024" and "025" take their data values (countries) from the
// countries' pick-list.
class TELPCIMStatementsEditVM : public TELPForeignStatementsEditVM, public virtual IELPCIMStatementsEditVM {
public:
    // The statements and their details arrive as two separate lists, both by plain pointer, so the
    // note that holds them must outlive this view-model.
    TELPCIMStatementsEditVM(TObjectList<TELPStatementForeign>* AStatements, TObjectList<TELPForeignStatementData>* ADetails,
                            const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                            const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                            TLazyCopyItemsDownProcess ACopyItemsDownProcess);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TELPForeignStatementsEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TELPForeignStatementsEditVM::_AddRef(); }
    int32_t _Release() override { return TELPForeignStatementsEditVM::_Release(); }

    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override { TELPForeignStatementsEditVM::ItemCodeSet(AData, ASource); }
    bool ItemDataEditable(TDataSet* AData) override { return TELPForeignStatementsEditVM::ItemDataEditable(AData); }
    QString NotepadId() override { return TELPForeignStatementsEditVM::NotepadId(); }
    // This call and DetailsDataText name TELPStatementsEditVMBase, while the forwards above name
    // TELPForeignStatementsEditVM. A qualified call is not dispatched virtually, so the version
    // visible in the named class runs.
    TDataSet* CreateDataSetDetails(TComponent* AOwner) override { return TELPStatementsEditVMBase::CreateDataSetDetails(AOwner); }
    void DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText) override
    {
        TELPStatementsEditVMBase::DetailsDataText(AStatementIndex, ADataIndex, AEditing, AText);
    }
    // Only the statement index is needed, because the pick-list depends on the kind of statement
    // and not on which of its data values is edited. This and DetailsDataSet have to agree on that
    // choice: the row chosen in the list named here is the source that the other one reads.
    QString DetailsDataNotepadId(int AStatementIndex) override;
    void DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource) override;

private:
    // The result points into the note's own list and is not owned by the caller. Do not keep it
    // across changes to the list, since a removed statement may be gone.
    TELPStatementForeign* StatementAt(int AIndex) const;
    // Static because the answer depends on the statement alone, not on the state of the
    // view-model.
    static bool CountryStatement(const TELPStatementForeign* AStatement);
    TObjectList<TELPStatementForeign>* FStatements;
};

// Adds no behaviour to the generic data-set editor. It exists to give that editor the interface
// type the form asks for, and the inherited constructors take the list and the services unchanged.
class TELPCIMStatementsNotApplicableEditVM : public TDocumentDataSetEditVM, public virtual IELPStatementsNotAplicableEditVM {
    HB_CLASS(TELPCIMStatementsNotApplicableEditVM, TDocumentDataSetEditVM)
public:
    using TDocumentDataSetEditVM::TDocumentDataSetEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
};

// Code setting, editability and the limit on copies follow the generic foreign attachments. What
// differs for CIM is the pick-list id returned by NotepadId.
class TELPCIMAttachmentsEditVM : public TELPForeignAttachmentsEditVM, public virtual IELPCIMAttachmentsEditVM {
public:
    using TELPForeignAttachmentsEditVM::TELPForeignAttachmentsEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TELPForeignAttachmentsEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TELPForeignAttachmentsEditVM::_AddRef(); }
    int32_t _Release() override { return TELPForeignAttachmentsEditVM::_Release(); }
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override { TELPForeignAttachmentsEditVM::ItemCodeSet(AData, ASource); }
    bool ItemDataEditable(TDataSet* AData) override { return TELPForeignAttachmentsEditVM::ItemDataEditable(AData); }
    int ItemCopiesMaxValue() override { return TELPForeignAttachmentsEditVM::ItemCopiesMaxValue(); }
    QString NotepadId() override { return QStringLiteral("nELPCIM_Zalaczniki"); }
};

// ---------------------------------------------------------------- route sections

class TELPCIMRouteSectionsVM : public TDocumentDataSetEditVM, public virtual IELPCIMRouteSectionsEditVM {
    HB_CLASS(TELPCIMRouteSectionsVM, TDocumentDataSetEditVM)
public:
    // The rows to edit and the whole note come as separate pointers: the list is what the data set
    // shows, while the note gives access to data outside the list, such as the stations. The list
    // should belong to that same note, or the rules would be worked out from another route.
    TELPCIMRouteSectionsVM(TObjectList<TELPCIMRouteItem>* ADataList, TELPCIMData* ADocumentData, const QString& APrefix,
                           TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                           const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                           const IPtr<IDocumentEditCurrentSection>& ACurrentSection);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }

    // A new row enters on the railway the route has reached.
    TDataSet* CreateDataSet(TComponent* AOwner) override;
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    // True for each row without looking at it. Finer limits are left to separate questions such as
    // AgreementTradeEditable and FrighterEditable, which do receive the row.
    bool ItemDataEditable(TDataSet*) override { return true; }
    QString NotepadId() override { return QStringLiteral("nELPCIM_PrzejsciaGraniczne"); }
    QString BorderPointsFilter(TDataSet* AData) override;
    bool AgreementTradeEditable(TDataSet* AData) override;
    bool FrighterEditable(TDataSet* AData) override;
    IPtr<IELPDataSetClear> FrighterData() override;
    IPtr<IELPDataSetClear> FrighterInvoicedData() override;
    IPtr<IELPDataSetClear> FrighterSubcontractorData() override;
    IPtr<IELPDataSetClear> TariffData() override;
    // Opens the tariff list at each call, so fetch it once and keep the pointer while working with
    // it instead of calling this in a loop.
    TDataSet* Tariff() override { return FTariff.Opened(); }
    QString TariffCode(int AIndex) override;
    QString TariffName(const QString& ACode) override;
    QString DestinationCountryNum() override;
    // The same question as LastItemData, asked by position in the list here and by the current row
    // of a data set there. Keep the two in step when the rule changes.
    bool LastItem(int AIndex) override;
    bool LastItemData(TDataSet* AData) override;

private:
    // Neither the list nor the note is owned. Both pointers are valid only as long as the edited
    // note exists.
    TObjectList<TELPCIMRouteItem>* FDataList;
    TELPCIMData* FDocumentData;
    IPtr<IELPDataSetClear> FFreighterData, FFreighterInvoicedData, FFreighterSubcontractorData;
    TELPOwnedDataSet FTariff{QStringLiteral("DSF_ELP_CIM_TARIFFS")};
    // Declared after FTariff and so released before it, which keeps the tariff data set alive for
    // as long as this object holds the reference.
    IPtr<IELPDataSetClear> FTariffData;
    IPtr<IHbELPFinderNameByCode> FTariffNames;
};

// ---------------------------------------------------------------- paying

// One payment point: a border point of the route, "STN" or "STP".
class TELPCIMPayingPointData : public THbBoundObject {
    HB_CLASS(TELPCIMPayingPointData, THbBoundObject)
public:
    // Leaves all three strings empty, for a point that is filled through the setters afterwards.
    TELPCIMPayingPointData() = default;
    // Mind the order of the arguments: administration, name, code, while the fields are declared
    // as administration, code, name. All three are strings, so a swapped call compiles and puts,
    // for example, "STN" into the name instead of the code.
    TELPCIMPayingPointData(const QString& AAdministration, const QString& AName, const QString& ACode)
        : FAdministration(AAdministration), FCode(ACode), FName(AName)
    {
    }
    const QString& Administration() const { return FAdministration; }
    // The setters only store the value. They raise no notification, so whoever changes a point
    // must also see to it that what shows the point is refreshed.
    void SetAdministration(const QString& AValue) { FAdministration = AValue; }
    const QString& Code() const { return FCode; }
    void SetCode(const QString& AValue) { FCode = AValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }

private:
    QString FAdministration, FCode, FName;
};

// Shows a point's "STN"/"STP" as the note's dispatch or destination station.
class THbFieldGetTextStationData : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextStationData, THbFieldGetTextDelegate)
public:
    // Keeps the stations by plain pointer and reads them when a field asks for its text, so they
    // must live at least as long as this delegate stays attached to a field.
    explicit THbFieldGetTextStationData(TELPCIMStations* AStations) : FStations(AStations) {}
    TELPCIMStations* Stations() const { return FStations; }
    void GetText(TField* ASender, QString& AText, bool ADisplayText) override;

protected:
    // The varying step of GetText: the base class deals with the point and its station, the
    // derived class says which property of the station is shown. Both derived classes dereference
    // the argument unchecked, so GetText must not pass null.
    virtual QString StationText(TELPCIMStation* AStation) = 0;

private:
    TELPCIMStations* FStations;
};

// Differs from THbFieldGetTextStationName only in the property it reads. The code comes formatted
// through CodeFmt(), so treat it as text for display and not as the stored value.
class THbFieldGetTextStationCode : public THbFieldGetTextStationData {
    HB_CLASS(THbFieldGetTextStationCode, THbFieldGetTextStationData)
public:
    using THbFieldGetTextStationData::THbFieldGetTextStationData;

protected:
    QString StationText(TELPCIMStation* AStation) override { return AStation->CodeFmt(); }
};

class THbFieldGetTextStationName : public THbFieldGetTextStationData {
    HB_CLASS(THbFieldGetTextStationName, THbFieldGetTextStationData)
public:
    using THbFieldGetTextStationData::THbFieldGetTextStationData;

protected:
    QString StationText(TELPCIMStation* AStation) override { return AStation->Name(); }
};

class TELPCIMPayingAdditionalChargesEditVM : public TDocumentDataSetEditVM,
                                             public virtual IELPCIMPayingAdditionalChargesEditVM {
    HB_CLASS(TELPCIMPayingAdditionalChargesEditVM, TDocumentDataSetEditVM)
public:
    // The base constructor takes the same services in another order: list, current section,
    // section factory, copy process, prefix. The copy process is taken by value and moved on, so
    // it must not be used here after that call.
    TELPCIMPayingAdditionalChargesEditVM(TObjectList<TELPCIMPayingCharge>* ADataList, TELPCIMData* ADocumentData,
                                         const QString& APrefix, TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                                         const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                                         const IPtr<IDocumentEditCurrentSection>& ACurrentSection)
        : TDocumentDataSetEditVM(ADataList, ACurrentSection, ADataSectionFactory, std::move(ACopyItemsDownProcess), APrefix),
          FDocumentData(ADocumentData)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
    // With ItemDataEditable returning false for each row, this is the way a charge's values get
    // into AData: they are taken from the chosen row of ASource.
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    // Charges are chosen from the pick-list, never typed.
    bool ItemDataEditable(TDataSet*) override { return false; }
    QString NotepadId() override { return QStringLiteral("nELPCIM_OplatyDodatkowe"); }

private:
    TELPCIMData* FDocumentData;
};

// Edits the paying section and keeps a list of the points that can be chosen for payment. Those
// points are built from data outside the section, the route items and the stations, so the list
// has to be refreshed when either of them changes.
class TELPCIMPayingEditVM : public TELPCIMStructViewModel<TELPCIMPaying, IELPCIMPayingEditVM> {
public:
    using TAdditionalChargesFactory = std::function<IPtr<IELPCIMPayingAdditionalChargesEditVM>()>;
    // The route items and the stations are the note's (not owned).
    TELPCIMPayingEditVM(TELPCIMPaying* AData, TObjectList<TELPCIMRouteItem>* ARouteItems, TELPCIMStations* AStations,
                        TAdditionalChargesFactory AAdditionalChargesFactory, const IPtr<IDocumentSectionEditVM>& ASection);
    ~TELPCIMPayingEditVM() override;

    bool AdditionalChargesEditable() override;
    // The charges live in a list that this class is not given; it gets only the paying section,
    // the route items and the stations. The factory passed to the constructor supplies the
    // view-model, so this class needs no access to the rest of the note.
    IPtr<IELPCIMPayingAdditionalChargesEditVM> AdditionalChargesVM() override;
    IPtr<IHbDataSetFactory> DSFactoryIncotermsCodes() override;
    IPtr<IHbDataSetFactory> DSFactoryPoints() override;
    int PointIndex(const QString& ACode) override;
    // The points hold copies of their strings, not links to the route items, so a changed border
    // point does not reach the list by itself. Call this after a change to the route or the
    // stations, and look up positions with PointIndex again afterwards, because they may have
    // moved.
    void RefreshPointsList() override;

    // Gives out the list itself and not a copy. The list owns its points, so a pointer or index
    // taken from it should not be kept across RefreshPointsList.
    const TObjectList<TELPCIMPayingPointData>& PointsList() const { return FPointsList; }
    const IPtr<IHbChangedNotified>& ChangeNotified() const { return FChangeNotified; }

private:
    // Receives the names of the changed properties, so that the reaction can be limited to the
    // ones that matter. Code called from here that writes to the paying section can raise a
    // further notification.
    void PayingChanged(const THbNameSet& ANames);
    void StationFromPoint();

    IPtr<IELPCIMPayingAdditionalChargesEditVM> FAdditionalCharges;
    TAdditionalChargesFactory FAdditionalChargesFactory;
    IPtr<IHbChangedNotified> FChangeNotified;
    TObjectList<TELPCIMRouteItem>* FDataRouteItems;
    TELPOwnedDataSet FDataSetIncoterms{QStringLiteral("DSF_ELP_CIM_INCOTERMS")};
    TELPCIMStations* FDataStations;
    TDataSet* FPointsDataSet = nullptr;
    IPtr<IHbDataSet> FPointsDataSetIntf;
    // Constructed with true, so the list owns its points: removing one or clearing the list
    // deletes the objects. Nothing else may free them.
    TObjectList<TELPCIMPayingPointData> FPointsList{true};
    bool FRefreshing = false;
};

// ---------------------------------------------------------------- stations

class TELPCIMStationsEditVM : public TELPStationsEditViewModel<TELPCIMStations, IELPCIMStationsEditVM> {
public:
    using TBase = TELPStationsEditViewModel<TELPCIMStations, IELPCIMStationsEditVM>;
    // The station name finder is passed as a lazy service and the country finder as a ready one,
    // so looking up the first can wait until a station name is needed.
    TELPCIMStationsEditVM(TELPCIMData* ADocumentData, TELPLazyIntf<IWOTStationNameFinder> AStationNameFinder,
                          const IPtr<IHbELPFinderNameByCode>& ACountryFinder, const IPtr<IDocumentSectionEditVM>& ASection);
    TDataSet* Countries() override { return FCountries.Opened(); }
    bool CountryName(const QString& ACode, QString& AName) override;
    // The dispatch country can be changed only while the route is empty: 0 items gives true, 1
    // item already gives false. The count is read at each call, so deleting the last route item
    // makes the change available again.
    bool DispatchCountryChangeAvailable() override { return FDocumentData->RouteItemsList().Count() == 0; }
    // Compares the administration as text, not as a number: "51" gives true, while "051" or an
    // empty administration gives false. The value is read at each call, so the answer follows a
    // change of station at once.
    bool DispatchSidingListAvailable() override { return GetData()->Despatch()->Administration() == QLatin1String("51"); }
    // Looks at the destination alone, so the two siding lists are independent: with "51" at
    // dispatch and another administration at destination, only the dispatch list is available.
    bool DestinationSidingListAvailable() override
    {
        return GetData()->Destination()->Administration() == QLatin1String("51");
    }
    TELPCIMData* GetDocumentData() override { return FDocumentData; }
    const IPtr<IHbELPFinderNameByCode>& CountryFinder() const { return FCountryFinder; }

private:
    TELPOwnedDataSet FCountries{QStringLiteral("DSF_ELP_COUNTRIES")};
    IPtr<IHbELPFinderNameByCode> FCountryFinder;
    // Not owned, and dereferenced without a check in DispatchCountryChangeAvailable, so the
    // constructor needs a real note.
    TELPCIMData* FDocumentData;
};

// ---------------------------------------------------------------- wagons

class TELPCIMWagonCommodityItemEditVM : public TInterfacedObject, public virtual IELPWagonCommodityItemEditVM {
    // Holds no note and no row of its own. Each method gets the data set to fill, so one instance
    // can serve different rows and wagons; its only state is the name finder.
    HB_CLASS(TELPCIMWagonCommodityItemEditVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPCIMWagonCommodityItemEditVM(const IPtr<INHMNameFinder>& ANHMNameFinder) : FNHMNameFinder(ANHMNameFinder) {}
    // NHM number and name from the goods pick-list; the German name from the
    // goods database (language 2), empty when it knows none.
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    // A row is not typed in directly. Its values come through ItemCodeSet and ItemRIDSet, so that
    // number, names and RID data stay as the pick-lists gave them.
    bool ItemDataEditable(TDataSet*) override { return false; }
    QString NotepadId() override { return QStringLiteral("nELPCIM_TowaryRID"); }
    void ItemRIDSet(TDataSet* AData, TDataSet* ASource) override;
    // The counterpart of ItemRIDSet. Whatever field that method learns to fill has to be emptied
    // here too, or old RID data would stay on a row that no longer has any.
    void ItemRIDClear(TDataSet* AData) override;

private:
    IPtr<INHMNameFinder> FNHMNameFinder;
};

// Inherits the NHM and RID handling and adds only the mass limit. A change in the base class
// therefore affects the goods of wagons and, through the item view-model, the goods of UTIs as
// well.
class TELPCIMWagonCommodityEditVM : public TELPCIMWagonCommodityItemEditVM, public virtual IELPWagonCommodityEditVM {
public:
    using TELPCIMWagonCommodityItemEditVM::TELPCIMWagonCommodityItemEditVM;
    int ItemMaxValueMassDeclaredByConsignor() override;
};

class TELPCIMCommodityPackagesEditVM : public TELPCommodityPackagesEditVM {
    HB_CLASS(TELPCIMCommodityPackagesEditVM, TELPCommodityPackagesEditVM)
public:
    QString NotepadId() override { return QStringLiteral("nELPCIM_Opakowania"); }

protected:
    // Overrides the protected assigning step and leaves the public ItemCodeSet of the base in
    // place. The technical protection view-model below replaces ItemCodeSet itself, so there the
    // whole operation is its own.
    void ItemCodeAssign(TDataSet* AData, TDataSet* ASource) override;
};

class TELPCIMTechnicalProtectionEditVM : public TELPWagonTechnicalProtectionEditVM {
    HB_CLASS(TELPCIMTechnicalProtectionEditVM, TELPWagonTechnicalProtectionEditVM)
public:
    void ItemCodeSet(TDataSet* AData, TDataSet* ASource) override;
    QString NotepadId() override { return QStringLiteral("nELPCIMZabezpieczeniaTechniczne"); }
};

using TELPCIMWagonUTIEditVM = TELPWagonUTIEditVMOf<TELPCIMWagonUTI>;

// Extends the generic wagon list with customs data and with the CIM versions of the detail
// view-models. The seal processes, the mass corrector and the copying of items are passed on to
// the base as services, while the pick-lists and dictionaries are kept here.
class TELPCIMWagonsEditVM : public TELPWagonsEditVM<TELPCIMData>, public virtual IELPCIMWagonEditVM {
public:
    using TBase = TELPWagonsEditVM<TELPCIMData>;
    TELPCIMWagonsEditVM(TELPCIMData* AData, const IPtr<IHbBooleanResultViewFactory>& AResultViewFactory,
                        TLazySealsClearExecute AWagonSealsClearExecuteProcess, TLazySealsClear AWagonSealsClearProcess,
                        TLazySealsGenerateExecute AWagonSealsGenerateExecuteProcess,
                        TLazySealsGenerate AWagonSealsGenerateProcess,
                        const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                        TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                        const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                        const IPtr<IDocumentEditCurrentSection>& ACurrentSection);
    ~TELPCIMWagonsEditVM() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TBase::_AddRef(); }
    int32_t _Release() override { return TBase::_Release(); }

    TDataSet* CustomsProcedures() override { return FDataSetCustomsProcedures.Opened(); }
    TDataSet* MRNTypes() override { return FDataSetMRNTypes.Opened(); }
    // Answers from the code alone, without moving the CustomsProcedures() data set, whose current
    // row may be in use by a form.
    QString CustomsProceduresCodeHint(const QString& ACode) override;
    // Without a note the answer is false and no shipment is touched. With one, the kind is read
    // from the shipment at each call and not stored here, so it cannot lag behind a change made in
    // the shipment kind section.
    bool LetterCUV() override { return FData && FData->ShipmentCIM()->KindCUV(); }

    // This and the three detail getters after it each have an interface field below that keeps the
    // view-model. The counted reference lets a form hold on to one while this object drops its
    // own.
    IPtr<IELPWagonCommodityEditVM> WagonDetailsCommodityVM() override;
    IPtr<IELPWagonPackagesEditVM> WagonDetailsCommodityPackagesVM() override;
    IPtr<IELPWagonTechnicalProtectionEditVM> WagonDetailsTechnicalProtectionVM() override;
    IPtr<IELPWagonCommodityItemEditVM> WagonDetailsUTICommodityVM() override;
    void CleanUpReferences() override;

    // Not const and returns a reference to the field, so do not keep the reference across
    // SetDictionariesData; copy the pointer if it must last.
    const IPtr<IELPDictionariesData>& DictionariesData();
    // Replaces the reference only. A procedures dictionary already held in
    // FDictionaryCustomsProcedures stays as it is, so set the dictionaries before the first hint
    // is asked for.
    void SetDictionariesData(const IPtr<IELPDictionariesData>& AValue) { FDictionariesData = AValue; }

protected:
    IPtr<IELPWagonUTIEditVM> CreateUTIEditVM() override;

private:
    void DetachKind();

    TELPOwnedDataSet FDataSetCustomsProcedures{QStringLiteral("DSF_ELP_CIM_CUSTOMS_PROCEDURES")};
    TELPOwnedDataSet FDataSetMRNTypes{QStringLiteral("DSF_ELP_CIM_MRN_TYPES")};
    IPtr<IELPDictionariesData> FDictionariesData;
    // Optional, so that "not loaded yet" differs from "loaded and empty". With a bare hash, an
    // empty dictionary would look unloaded each time.
    std::optional<QHash<QString, QString>> FDictionaryCustomsProcedures;
    IPtr<IELPWagonCommodityEditVM> FEditVMCommodity;
    IPtr<IELPWagonPackagesEditVM> FEditVMCommodityPackages;
    IPtr<IELPWagonTechnicalProtectionEditVM> FEditVMTechnicalProtection;
    IPtr<IELPWagonCommodityItemEditVM> FEditVMUTICommodity;
    IPtr<IHbChangedNotified> FKindChanged;
    // A plain pointer that belongs with FKindChanged: it names the note the subscription was made
    // on, which need not be the one in FData after a change of note. Set and clear the two
    // together.
    TELPCIMData* FKindNote = nullptr;
};

// ---------------------------------------------------------------- the note

class TELPCIMEditViewModel : public TELPDocumentWagonsEditViewModel<TELPCIMData>, public virtual IELPCIMEditVM {
public:
    using TBase = TELPDocumentWagonsEditViewModel<TELPCIMData>;
    // The country finder and the country symbol finder have the same type and stand side by side,
    // so a swapped call compiles and gives wrong names without an error. The seal processes and
    // the station name finder are lazy and need not be resolvable when the view-model is built.
    TELPCIMEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                         const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, const IPtr<IQDSignal>& ASignal,
                         TELPLazyIntf<IDocumentWagonsSealsGenerateProcess> AWagonSealsGenerateProcess,
                         TELPLazyIntf<IDocumentWagonsSealsGenerateExecuteProcess> AWagonSealsGenerateExecuteProcess,
                         TELPLazyIntf<IDocumentWagonsSealsClearProcess> AWagonSealsClearProcess,
                         TELPLazyIntf<IDocumentWagonsSealsClearExecuteProcess> AWagonSealsClearExecuteProcess,
                         TLazyCopyItemsDownProcess ADocumentCopyItemsDownProcess,
                         const IPtr<IHbWagonMassCorrector>& AWagonMassCorrector,
                         const IPtr<IHbELPFinderNameByCode>& ACountryFinder,
                         const IPtr<IHbELPFinderNameByCode>& ACountrySymbolFinder,
                         TELPLazyIntf<IWOTStationNameFinder> AStationNameFinder);
    ~TELPCIMEditViewModel() override;
    // As in the section classes, the interface and the generic base meet here, and one reference
    // count serves both.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TBase::_AddRef(); }
    int32_t _Release() override { return TBase::_Release(); }

    // The container's registration: the named services and the processes
    // resolved lazily.
    static IPtr<IELPCIMEditVM> Create();

    void EndUpdate() override;
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override;

    // Each section getter from here to Stations() has a matching field below that holds its
    // view-model. These view-models point into the edited note, so a reference kept by a form must
    // be dropped before this object goes.
    IPtr<IELPCIMAdditionalDataEditVM> AdditionalData() override;
    IPtr<IELPCIMAttachmentsEditVM> Attachments() override;
    IPtr<IELPForeignCommodityEditVM> Commodity() override;
    IPtr<IELPCIMConsignorEditVM> Consignor() override;
    IPtr<IELPCIMConsigneeEditVM> Consignee() override;
    // Gives out the owned note itself by plain pointer. Changes made through it are changes to the
    // note being edited, and the caller must not free it.
    TELPCIMData* EditData() override { return FEditData; }
    IPtr<IELPCIMFinancialGuaranteesEditVM> FinancialGuarantees() override;
    IPtr<IELPCIMPayingEditVM> Paying() override;
    IPtr<IELPCIMRouteSectionsEditVM> RouteSections() override;
    IPtr<IELPCIMShipmentInfoEditVM> ShipmentInfo() override;
    IPtr<IELPCIMShipmentKindEditVM> ShipmentKind() override;
    IPtr<IELPCIMStatementsEditVM> Statements() override;
    IPtr<IELPStatementsNotAplicableEditVM> StatementsNotApplicable() override;
    IPtr<IELPCIMStationsEditVM> Stations() override;
    // Both bases declare this method. The forward settles on the generic one, and the CIM wagon
    // view-model enters through the CreateWagonsVM override.
    IPtr<IELPWagonsEditVM> Wagons() override { return TBase::Wagons(); }

    const IPtr<IHbELPFinderNameByCode>& CountryFinder() const { return FCountryFinder; }
    // Value() resolves the service when it is asked for, so a missing registration shows up here
    // and not when the view-model is created.
    IPtr<IWOTStationNameFinder> StationNameFinder() { return FStationNameFinder.Value(); }
    // The lazy services the workbook gets.
    IPtr<IELPExportProcess> ProcessExportELP();
    IPtr<IELPDocumentValidator> ProcessValidator();

protected:
    // The hook through which the generic document view-model gets a CIM wagon view-model. The
    // return type is the general interface, so callers that need customs data must ask for
    // IELPCIMWagonEditVM.
    IPtr<IELPWagonsEditVM> CreateWagonsVM() override;

private:
    // Links the route to the paying: a border point added, removed or altered in the route changes
    // the points that can be chosen for payment. The paying view-model does not own the route
    // items and depends on this path to stay current.
    void RouteItemsChanged();
    void PayingRefresh();

    IPtr<IELPCIMAdditionalDataEditVM> FAdditionalDataVM;
    IPtr<IELPCIMAttachmentsEditVM> FAttachmentsVM;
    IPtr<IELPForeignCommodityEditVM> FCommodityVM;
    IPtr<IELPCIMConsigneeEditVM> FConsigneeVM;
    IPtr<IELPCIMConsignorEditVM> FConsignorVM;
    IPtr<IHbELPFinderNameByCode> FCountryFinder;
    IPtr<IHbELPFinderNameByCode> FCountrySymbolFinder;
    IPtr<IELPCIMFinancialGuaranteesEditVM> FFinancialGuarantees;
    IPtr<IELPCIMPayingEditVM> FPaying;
    IPtr<IHbChangedNotified> FPayingChanged;
    TELPLazyIntf<IELPExportProcess> FProcessExportELP;
    TELPLazyIntf<IELPDocumentValidator> FProcessValidator;
    IPtr<IELPCIMRouteSectionsEditVM> FRouteSectionsVM;
    IPtr<IELPCIMShipmentInfoEditVM> FShipmentInfoVM;
    IPtr<IELPCIMShipmentKindEditVM> FShipmentKindVM;
    IPtr<IELPCIMStatementsEditVM> FStatements;
    IPtr<IELPStatementsNotAplicableEditVM> FStatementsNotApplicable;
    TELPLazyIntf<IWOTStationNameFinder> FStationNameFinder;
    IPtr<IELPCIMStationsEditVM> FStations;
    // Identifies the subscription to the route items' change event, and FRouteItemsAttached tells
    // whether there is one. Change both together: the handler must be detached once, and not after
    // the list it was attached to is gone.
    TEvent<TObjectList<TELPCIMRouteItem>&, TELPCIMRouteItem*, TCollectionChangedAction>::Handle FRouteItemsHandle{};
    bool FRouteItemsAttached = false;
};

// Declared inline so that the units including this header share one string; a plain const at this
// level would give each of them its own copy.
inline const QString ELPCIMWorkbookFileId = QStringLiteral("ELPDocCIM");

// The CIM note's editor services: the data factory, the validator, the
// tariff, additional-charge and border-point finders (silent), the edit
// view-model, the payment point class. Needs the e-note editor's and the
// carrier dictionaries' registrations.
void RegisterELPCIMViewModelTypes();
