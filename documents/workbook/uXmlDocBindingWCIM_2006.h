/*
 * Splits the wagon list into an enclosure layer, which knows just the section with the NHM codes,
 * and the form layer with the remaining sections. In each layer a folder describes the sections
 * and a sheet gives access to them. The getters, fields and bindings of a sheet come from one
 * macro list per layer.
 */
#pragma once
// The wagon list of the CIM note of 2006 ("WCIM_2006"): the enclosure base
// shared by the CIM wagon-list bindings (the NHM code per line) and the form.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingCIM2006Intf.h"

// X receives the getter, its field, the section number and a last argument, 0 here. The number
// must be the one the folder registers with AddStruct.
#define SHT_CIM2006_ENCLOSURE_BASE(X) X(GetWagonyTowarNHM, FWagonTowarNHM, 1399, 0)

// Binds the NHM section alone; a form derives from it and adds its own list, as the class below
// does.
class TShtBindingDocumentSheetCIM2006_EnclosureBase : public TShtBindingDocumentSheetBase,
                                                      public virtual IShtBindingDocumentSheetCIM2006Enclosure {
    HB_CLASS(TShtBindingDocumentSheetCIM2006_EnclosureBase, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetCIM2006_EnclosureBase(const TShtSectionStructsPtr& AStruct);
    SHT_CIM2006_ENCLOSURE_BASE(SHT_GETTER_IMPL)

protected:
    SHT_CIM2006_ENCLOSURE_BASE(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderCIM2006EnclosureBase
    : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure> {
    HB_CLASS(TShtBindingDocumentFolderCIM2006EnclosureBase,
             TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure>)
public:
    TShtBindingDocumentFolderCIM2006EnclosureBase(const QString& ADocumentId, int ADocumentSize);
};

class TShtBindingDocumentSheetWCIM_2006 : public TShtBindingDocumentSheetCIM2006_EnclosureBase {
    HB_CLASS(TShtBindingDocumentSheetWCIM_2006, TShtBindingDocumentSheetCIM2006_EnclosureBase)
public:
    explicit TShtBindingDocumentSheetWCIM_2006(const TShtSectionStructsPtr& AStruct);
    SHT_WCIM2006_OWN(SHT_GETTER_IMPL)

private:
    SHT_WCIM2006_OWN(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderWCIM_2006 : public TShtBindingDocumentFolderCIM2006EnclosureBase,
                                           public virtual IShtBindingDocumentFolderCIM2006Enclosure {
    HB_CLASS(TShtBindingDocumentFolderWCIM_2006, TShtBindingDocumentFolderCIM2006EnclosureBase)
public:
    TShtBindingDocumentFolderWCIM_2006();
    // Creates the form's own sheet class but returns it as the enclosure interface.
    IPtr<IShtBindingDocumentSheetCIM2006Enclosure> NewSheet() override;
};
