#pragma once
// Bases of the LP enclosure bindings: the wagon list binds the additional
// description per wagon; the intermodal-unit enclosure binds the six
// sections every UTI enclosure binding shares. The folder bases define those
// sections and leave NewSheet to the form.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingLPIntf.h"

#define SHT_LP_ZALWAGON_BASE(X) X(GetWagonOpisDodatkowy, FWagonOpisDodatkowy, 2490, 0)

class TShtBindingDocumentSheetLP_ZalWagonBase : public TShtBindingDocumentSheetBase,
                                                public virtual IShtBindingDocumentSheetLPWagonEnclosure {
    HB_CLASS(TShtBindingDocumentSheetLP_ZalWagonBase, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetLP_ZalWagonBase(const TShtSectionStructsPtr& AStruct);
    SHT_LP_ZALWAGON_BASE(SHT_GETTER_IMPL)

protected:
    SHT_LP_ZALWAGON_BASE(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderZalWagonBase
    : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPWagonEnclosure> {
    HB_CLASS(TShtBindingDocumentFolderZalWagonBase, TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPWagonEnclosure>)
public:
    TShtBindingDocumentFolderZalWagonBase(const QString& ADocumentId, int ADocumentSize);
};

class TShtBindingDocumentSheetLP_ZalUTIBase : public TShtBindingDocumentSheetBase,
                                              public virtual IShtBindingDocumentSheetLPUTIEnclosure {
    HB_CLASS(TShtBindingDocumentSheetLP_ZalUTIBase, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetLP_ZalUTIBase(const TShtSectionStructsPtr& AStruct);
    SHT_LP_ZALUTI_BASE(SHT_GETTER_IMPL)

protected:
    SHT_LP_ZALUTI_BASE(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderZalUTIBase
    : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure> {
    HB_CLASS(TShtBindingDocumentFolderZalUTIBase, TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure>)
public:
    TShtBindingDocumentFolderZalUTIBase(const QString& ADocumentId, int ADocumentSize);
};
