/*
 * Pairs the folder, which holds the section table, with the type of sheet it creates. Both sheet
 * classes expand a macro list twice in the class body, for the getters and for the fields behind
 * them, and a third time in the constructor to bind them. A new entry in a list therefore reaches
 * all three places at once. The annex adds its own list to the one inherited from the enclosure
 * base.
 */
#pragma once
// The wagon annex of the SMGS note of 2015 ("SMGS2015_Zal"): the enclosure
// base (the additional description of a wagon) and the annex.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingSMGS2015Intf.h"

// The interface is a virtual base, so a class that reaches it by more than one virtual path still
// holds a single copy of it.
class TShtBindingDocumentSheetSMGS2015_EnclosureBase : public TShtBindingDocumentSheetBase,
                                                       public virtual IShtBindingDocumentSheetSMGS2015Enclosure {
    HB_CLASS(TShtBindingDocumentSheetSMGS2015_EnclosureBase, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetSMGS2015_EnclosureBase(const TShtSectionStructsPtr& AStruct);
    SHT_SMGS2015_ENCLOSURE_BASE(SHT_GETTER_IMPL)

protected:
    SHT_SMGS2015_ENCLOSURE_BASE(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderSMGS2015EnclosureBase
    : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015Enclosure> {
    HB_CLASS(TShtBindingDocumentFolderSMGS2015EnclosureBase,
             TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015Enclosure>)
public:
    TShtBindingDocumentFolderSMGS2015EnclosureBase(const QString& ADocumentId, int ADocumentSize);
};

class TShtBindingDocumentSheetSMGS2015_Zal : public TShtBindingDocumentSheetSMGS2015_EnclosureBase {
    HB_CLASS(TShtBindingDocumentSheetSMGS2015_Zal, TShtBindingDocumentSheetSMGS2015_EnclosureBase)
public:
    explicit TShtBindingDocumentSheetSMGS2015_Zal(const TShtSectionStructsPtr& AStruct);
    SHT_SMGS2015_ZAL_OWN(SHT_GETTER_IMPL)

private:
    SHT_SMGS2015_ZAL_OWN(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderSMGS2015_Zal : public TShtBindingDocumentFolderSMGS2015EnclosureBase,
                                              public virtual IShtBindingDocumentFolderSMGS2015Enclosure {
    HB_CLASS(TShtBindingDocumentFolderSMGS2015_Zal, TShtBindingDocumentFolderSMGS2015EnclosureBase)
public:
    TShtBindingDocumentFolderSMGS2015_Zal();
    // The sheet is created as the annex class but returned through the enclosure interface.
    IPtr<IShtBindingDocumentSheetSMGS2015Enclosure> NewSheet() override;
};
