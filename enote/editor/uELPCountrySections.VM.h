#pragma once
// The domestic note ("ltELPDocCountry") as the editor window edits it so far:
// the edited note, its workbook, and the view-models of the sections the
// window shows — the shipment information and the attached files. The full
// note editor adds its own sections on the same edit view-model base.
//
// Ownership: reference counted. The edit view-model owns the edited note
// and keeps its section view-models (made on first use); the workbook
// view-model it makes holds it, not the other way round.

#include "documents/edit/uDocumentEditVM.Objects.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "enote/editor/uELPCountryVM.Objects.h"

// The document type and workbook id of domestic notes.
inline const QString SELPCountryDocumentType = QStringLiteral("ltELPDocCountry");
inline const QString SELPCountryWorkbookId = QStringLiteral("ELPDocCountry");

class TELPCountryData;

// New domestic notes: TELPCountryDocumentDataFactory of the domestic view-models.

class TELPCountrySectionsEditViewModel : public TDocumentEditViewModel, public virtual IELPDocumentEditVM {
    HB_CLASS(TELPCountrySectionsEditViewModel, TDocumentEditViewModel)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentEditViewModel::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentEditViewModel::_AddRef(); }
    int32_t _Release() override { return TDocumentEditViewModel::_Release(); }

    // The services are read from the program's container when first needed.
    TELPCountrySectionsEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                                     const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory);
    ~TELPCountrySectionsEditViewModel() override;

    // A new workbook of domestic notes over this edit view-model.
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override;
    TDocumentEditData* EditDataObject() override;
    TELPCountryData* EditData();

    IPtr<IELPAttachmentsFilesEditVM> AttachmentsFiles() override;
    IPtr<IELPShipmentEditVM> Shipment() override;

private:
    TELPCountryData* FEditData = nullptr;  // owned
    IPtr<IELPAttachmentsFilesEditVM> FAttachmentsFilesVM;
    IPtr<IELPShipmentEditVM> FShipmentVM;
};
