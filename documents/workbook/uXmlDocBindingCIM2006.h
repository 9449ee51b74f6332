/*
 * Joins the shared sheet and folder bases to the typed CIM2006 interfaces, with a sheet's getters
 * and fields generated from one list and its sections bound in the constructor.
 */
#pragma once
// The sheet binding of the CIM consignment note of 2006 and its folder.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingCIM2006Intf.h"

class TShtBindingDocumentSheetCIM2006 : public TShtBindingDocumentSheetBase,
                                        public virtual IShtBindingDocumentSheetCIM2006 {
    HB_CLASS(TShtBindingDocumentSheetCIM2006, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetCIM2006(const TShtSectionStructsPtr& AStruct);
    SHT_CIM2006_SHEET(SHT_GETTER_IMPL)

private:
    // Takes the same list as the getters above, so each getter has its field.
    SHT_CIM2006_SHEET(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderCIM2006 : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>,
                                         public virtual IShtBindingDocumentFolderCIM2006 {
    HB_CLASS(TShtBindingDocumentFolderCIM2006, TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>)
public:
    TShtBindingDocumentFolderCIM2006();
    IPtr<IShtBindingDocumentSheetCIM2006> NewSheet() override;
};
