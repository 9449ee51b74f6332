#pragma once
// The view-models of the CIM note's sections as its forms see them: the
// note's edit view-model with one view-model per section, the route
// sections with their carriers and tariffs, the paying with its payment
// points and additional charges, the stations, the wagons' customs data.

#include "enote/cim/uELPCIM.Model.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/data/HbDbIntf.h"

struct IELPCIMShipmentKindEditVM : virtual IStructViewModel<TELPCIMShipment> {
    HB_INTERFACE(IELPCIMShipmentKindEditVM, "{6F1B2A3C-4D5E-4F60-8172-93A4B5C6D7E8}")
};

struct IELPCIMShipmentInfoEditVM : virtual IStructViewModel<TELPCIMShipment> {
    HB_INTERFACE(IELPCIMShipmentInfoEditVM, "{7A2C3B4D-5E6F-4071-8283-94B5C6D7E8F9}")
};

struct IELPCIMConsignorEditVM : virtual IStructViewModel<TELPCIMConsignor> {
    HB_INTERFACE(IELPCIMConsignorEditVM, "{8B3D4C5E-6F70-4182-9394-A5C6D7E8F90A}")
    // The countries with their letter codes, owned by the view-model, open.
    virtual TDataSet* Countries() = 0;
};

struct IELPCIMConsigneeEditVM : virtual IStructViewModel<TELPCIMConsignee> {
    HB_INTERFACE(IELPCIMConsigneeEditVM, "{9C4E5D6F-7081-4293-A4A5-B6D7E8F90A1B}")
    virtual TDataSet* Countries() = 0;
};

struct IELPCIMAdditionalDataEditVM : virtual IStructViewModel<TELPCIMAdditionalData> {
    HB_INTERFACE(IELPCIMAdditionalDataEditVM, "{AD5F6E70-8192-43A4-B5B6-C7E8F90A1B2C}")
    virtual IPtr<IHbDataSetFactory> DSFactoryTransitProcCodes() = 0;
};

struct IELPCIMFinancialGuaranteesEditVM : virtual IStructViewModel<TELPCIMFinancialGuarantees> {
    HB_INTERFACE(IELPCIMFinancialGuaranteesEditVM, "{BE607F81-92A3-44B5-86C7-D8F90A1B2C3D}")
    // The currencies: one open data set, the same factory at every call.
    virtual IPtr<IHbDataSetFactory> DSFactoryCurrencies() = 0;
};

struct IELPForeignCommodityEditVM : virtual IStructViewModel<TELPForeignCommodity> {
    HB_INTERFACE(IELPForeignCommodityEditVM, "{CF718092-A3B4-45C6-97D8-E90A1B2C3D4E}")
    virtual void NHMValuesSet(TDataSet* ASource) = 0;
    virtual QString RIDNotepadId() = 0;
    virtual void RIDValuesSet(TDataSet* ASource) = 0;
    virtual void RIDValuesClear() = 0;
};

// The consignor's statements with their data values.
struct IELPCIMStatementsEditVM : virtual IELPForeignStatementsEditVM, virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPCIMStatementsEditVM, "{D08291A3-B4C5-46D7-A8E9-F0A1B2C3D4E5}")
    virtual TDataSet* CreateDataSetDetails(TComponent* AOwner) = 0;
    virtual void DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText) = 0;
    // The pick-list of a statement's data values; empty when they are typed.
    virtual QString DetailsDataNotepadId(int AStatementIndex) = 0;
    virtual void DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource) = 0;
};

struct IELPCIMAttachmentsEditVM : virtual IELPAttachmentsEditVM, virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPCIMAttachmentsEditVM, "{E193A2B4-C5D6-47E8-B9FA-01B2C3D4E5F6}")
};

// The route: one row per section; rows are the note's route items.
struct IELPCIMRouteSectionsEditVM : virtual IELPItemEditVM, virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPCIMRouteSectionsEditVM, "{F2A4B3C5-D6E7-48F9-8A0B-12C3D4E5F607}")
    virtual QString BorderPointsFilter(TDataSet* AData) = 0;
    virtual bool AgreementTradeEditable(TDataSet* AData) = 0;
    virtual bool FrighterEditable(TDataSet* AData) = 0;
    virtual IPtr<IELPDataSetClear> FrighterData() = 0;
    virtual IPtr<IELPDataSetClear> FrighterInvoicedData() = 0;
    virtual IPtr<IELPDataSetClear> FrighterSubcontractorData() = 0;
    virtual IPtr<IELPDataSetClear> TariffData() = 0;
    virtual TDataSet* Tariff() = 0;
    virtual QString TariffCode(int AIndex) = 0;
    virtual QString TariffName(const QString& ACode) = 0;
    virtual QString DestinationCountryNum() = 0;
    virtual bool LastItem(int AIndex) = 0;
    virtual bool LastItemData(TDataSet* AData) = 0;
};

struct IELPCIMPayingAdditionalChargesEditVM : virtual IELPItemEditVM, virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPCIMPayingAdditionalChargesEditVM, "{03B5C4D6-E7F8-490A-9B1C-23D4E5F60718}")
};

struct IELPCIMPayingEditVM : virtual IStructViewModel<TELPCIMPaying> {
    HB_INTERFACE(IELPCIMPayingEditVM, "{14C6D5E7-F809-4A1B-8C2D-34E5F6071829}")
    virtual bool AdditionalChargesEditable() = 0;
    virtual IPtr<IELPCIMPayingAdditionalChargesEditVM> AdditionalChargesVM() = 0;
    virtual IPtr<IHbDataSetFactory> DSFactoryIncotermsCodes() = 0;
    virtual IPtr<IHbDataSetFactory> DSFactoryPoints() = 0;
    // 0-based; -1 when no point has the code (letter case ignored).
    virtual int PointIndex(const QString& ACode) = 0;
    virtual void RefreshPointsList() = 0;
};

struct IELPCIMStationsEditVM : virtual IELPStationsEditVM<TELPCIMStations> {
    HB_INTERFACE(IELPCIMStationsEditVM, "{25D7E6F8-091A-4B2C-9D3E-45F607182A3B}")
    virtual TDataSet* Countries() = 0;
    virtual bool CountryName(const QString& ACode, QString& AName) = 0;
    virtual bool DispatchCountryChangeAvailable() = 0;
    virtual bool DispatchSidingListAvailable() = 0;
    virtual bool DestinationSidingListAvailable() = 0;
    virtual TELPCIMData* GetDocumentData() = 0;
};

// What the wagons grid of a CIM note adds: customs data and the CUV flag.
struct IELPCIMWagonEditVM : virtual IInterface {
    HB_INTERFACE(IELPCIMWagonEditVM, "{36E8F709-1A2B-4C3D-8E4F-56071829AB4C}")
    virtual TDataSet* CustomsProcedures() = 0;
    virtual TDataSet* MRNTypes() = 0;
    virtual QString CustomsProceduresCodeHint(const QString& ACode) = 0;
    virtual bool LetterCUV() = 0;
};

// The CIM note while it is edited: one view-model per section, made on
// first request and kept.
struct IELPCIMEditVM : virtual IInterface {
    HB_INTERFACE(IELPCIMEditVM, "{47F9081A-2B3C-4D4E-9F50-6718293ABC5D}")
    virtual IPtr<IELPCIMAdditionalDataEditVM> AdditionalData() = 0;
    virtual IPtr<IELPCIMAttachmentsEditVM> Attachments() = 0;
    virtual IPtr<IELPForeignCommodityEditVM> Commodity() = 0;
    virtual IPtr<IELPCIMConsignorEditVM> Consignor() = 0;
    virtual IPtr<IELPCIMConsigneeEditVM> Consignee() = 0;
    // The edited note (the view-model's, not a copy).
    virtual TELPCIMData* EditData() = 0;
    virtual IPtr<IELPCIMFinancialGuaranteesEditVM> FinancialGuarantees() = 0;
    virtual IPtr<IELPCIMPayingEditVM> Paying() = 0;
    virtual IPtr<IELPCIMRouteSectionsEditVM> RouteSections() = 0;
    virtual IPtr<IELPCIMShipmentInfoEditVM> ShipmentInfo() = 0;
    virtual IPtr<IELPCIMShipmentKindEditVM> ShipmentKind() = 0;
    virtual IPtr<IELPCIMStatementsEditVM> Statements() = 0;
    virtual IPtr<IELPStatementsNotAplicableEditVM> StatementsNotApplicable() = 0;
    virtual IPtr<IELPCIMStationsEditVM> Stations() = 0;
    virtual IPtr<IELPWagonsEditVM> Wagons() = 0;
};
