#pragma once
// The import filters of the domestic note's intermodal-unit annex: three
// levels under the master; rows of the lower two levels that carry no data
// are hidden after the import.

#include "documents/import/uPlikiImportFilterDbf.h"
#include "documents/import/uPlikiImportFilterSht.h"

// Filters "DetailL2" and "DetailL3" of the container to rows where any field
// but "MasterId" and "Lp" holds a value.
void PrepareContainer(const IPtr<IHbDataSetContainer>& ADocumentData);

class TImportFilterDbfToLpZalacznikUTI : public TImportFilterDbfToMasterDetail {
    HB_CLASS(TImportFilterDbfToLpZalacznikUTI, TImportFilterDbfToMasterDetail)
public:
    TImportFilterDbfToLpZalacznikUTI();
};

class TImportFilterShtToLpZalacznikUTI : public TImportFilterShtToMasterDetail {
    HB_CLASS(TImportFilterShtToLpZalacznikUTI, TImportFilterShtToMasterDetail)
public:
    TImportFilterShtToLpZalacznikUTI();
    void Execute() override;
};

// Puts both annex filters into the program's container under their class names.
void RegisterLpZalacznikUTIFiltrImportuTypes();
