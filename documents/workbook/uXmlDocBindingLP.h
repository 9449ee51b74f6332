/*
 * Declares the LP sheet, which holds one bound accessor per box, and the folder that owns the
 * layout and creates such sheets.
 */
#pragma once
// The sheet binding of the domestic consignment note "LP" and its folder.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingLPIntf.h"

class TShtBindingDocumentSheetLP : public TShtBindingDocumentSheetBase, public virtual IShtBindingDocumentSheetLP {
    HB_CLASS(TShtBindingDocumentSheetLP, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetLP(const TShtSectionStructsPtr& AStruct);
    // Getters return the accessor bound in the constructor, so repeated calls reach the same
    // object.
    SHT_LP_SHEET(SHT_GETTER_IMPL)

private:
    SHT_LP_SHEET(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderLP : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>,
                                    public virtual IShtBindingDocumentFolderLP {
    HB_CLASS(TShtBindingDocumentFolderLP, TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>)
public:
    TShtBindingDocumentFolderLP();
    // Defined per form because only here is the concrete sheet class known.
    IPtr<IShtBindingDocumentSheetLP> NewSheet() override;
};
