#pragma once
// The view-models of the domestic note's sections as its forms see them:
// the note's edit view-model with one view-model per section, the stations,
// the default commodity, the payer, the consignor statements and the
// stations' factory.

#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/model/uELPCountry.Model.h"
#include "framework/data/HbDataSetPersistent.h"

struct IELPCountryConsignorEditVM : virtual IStructViewModel<TELPCountryConsignor> {
    HB_INTERFACE(IELPCountryConsignorEditVM, "{3A7C1E95-D2B8-4F60-8E14-9B6A5C3D2F70}")
};

struct IELPCountryConsigneeEditVM : virtual IStructViewModel<TELPCountryConsignee> {
    HB_INTERFACE(IELPCountryConsigneeEditVM, "{9D2F6B84-1E3A-4C57-B0A9-7E5C4D3B2A18}")
};

struct IELPCountryStationsEditVM : virtual IELPStationsEditVM<TELPCountryStations> {
    HB_INTERFACE(IELPCountryStationsEditVM, "{C5E8A2D1-7B4F-4936-A0E2-1F9D8C7B6A53}")
};

// A new stations view-model per call.
struct IELPCountryStationsEditVMFactory : virtual IInterface {
    HB_INTERFACE(IELPCountryStationsEditVMFactory, "{4B1D9E7C-3A6F-4852-9C0E-D8B7A6F5E421}")
    virtual IPtr<IELPCountryStationsEditVM> Produce(TELPCountryStations* AData,
                                                    const IPtr<IDocumentSectionEditVM>& ASection) = 0;
};

// The note's default commodity: NHM and RID from their pick-lists.
struct IELPCountryCommodityEditVM : virtual IStructViewModel<TELPCommodity> {
    HB_INTERFACE(IELPCountryCommodityEditVM, "{6E0A3C5B-8D1F-4A74-B2E9-5C4F3A2D1B96}")
    virtual void NHMValuesSet(TDataSet* ASource) = 0;
    virtual QString RIDNotepadId() = 0;
    virtual void RIDValuesSet(TDataSet* ASource) = 0;
    virtual void RIDValuesClear() = 0;
};

struct IELPCountryPayingEditVM : virtual IStructViewModel<TELPCountryPaying> {
    HB_INTERFACE(IELPCountryPayingEditVM, "{2F8B6D4A-9C3E-4E15-A7D0-8B1C6E5F4A39}")
    virtual IPtr<IHbDbEnumerationNames<int>> Codes() = 0;
    // The payer codes for the code pick-list.
    virtual IPtr<IHbDataSetFactory> DataSetFactory() = 0;
};

// The consignor's statements with their data values.
struct IELPCountryStatementsEditVM : virtual IELPItemEditVM, virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IELPCountryStatementsEditVM, "{A1C7E3F9-5B2D-4068-9E4A-3D6B8F1C2E75}")
    // The data values, owned by AOwner (by the view-model without one).
    virtual TDataSet* CreateDataSetDetails(TComponent* AOwner) = 0;
    virtual void DetailsDataText(int AStatementIndex, int ADataIndex, bool AEditing, QString& AText) = 0;
    // The pick-list of a statement's data values; empty when they are typed.
    virtual QString DetailsDataNotepadId(int AStatementIndex) = 0;
    virtual void DetailsDataSet(int AStatementIndex, int ADataIndex, TDataSet* ASource) = 0;
};

// The domestic note while it is edited: one view-model per section, made
// on first request and kept.
struct IELPCountryEditVM : virtual IInterface {
    HB_INTERFACE(IELPCountryEditVM, "{E7B3F1A5-2C9D-4D80-B6E3-0A5F4C8D1B27}")
    virtual IPtr<IELPAttachmentsEditVM> Attachments() = 0;
    virtual IPtr<IELPCountryCommodityEditVM> Commodity() = 0;
    virtual IPtr<IELPCountryConsigneeEditVM> Consignee() = 0;
    virtual IPtr<IELPCountryConsignorEditVM> Consignor() = 0;
    // The edited note (the view-model's).
    virtual TELPCountryData* EditData() = 0;
    virtual IPtr<IELPCountryPayingEditVM> Paying() = 0;
    virtual IPtr<IELPCountryStatementsEditVM> Statements() = 0;
    virtual IPtr<IELPStatementsNotAplicableEditVM> StatementsNotApplicable() = 0;
    virtual IPtr<IELPCountryStationsEditVM> Stations() = 0;
};
