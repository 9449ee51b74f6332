#pragma once
// The SMGS consignment note of the old form into the SMGS 2015 form: the
// copy list of the conversion and its three rules of its own (goods,
// charges, loaded by). Addresses are (group, number) of the old SMGS and
// the SMGS 2015 structures.

#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"
#include "editor/printing/forms/uRvDocDaneCopy.h"

// Goods: box 1345 of the new form from the old goods lines (1343 packing,
// 1345 description, 1310 the lines below the n wagon lines of 1349), the
// NHM and RID codes and the container; box 1344 from the old 1344.
class TRvDocSMGS2015TowaryConverter : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocSMGS2015TowaryConverter, TRvDocumentCopyBase)
protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;
};

// Charges: box 1314 lines 1-6 as they stand, 7 from the old 7 and 8, 8 from
// the old boxes 1367-1371.
class TRvDocSMGS2015OplatyConverter : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocSMGS2015OplatyConverter, TRvDocumentCopyBase)
protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;
};

// Loaded by: the old marks (1315, 4) railway and (1315, 5) sender as text.
class TRvDocSMGS2015ZaladowanoConverter : public TRvDocumentCopyBase {
    HB_CLASS(TRvDocSMGS2015ZaladowanoConverter, TRvDocumentCopyBase)
protected:
    void DoCopy(IDocumentDataSource* ASource, TRvDokDane& ADestination) override;
};

struct TRvDocSMGSToSMGS2015Converter {
    static IPtr<IDocumentCopy> CreateConverter();
};

// The conversion for those who convert one document at a time (the SMGS
// notepads).
class TRvDocSMGSToSMGS2015ConverterService : public TInterfacedObject, public virtual IRvDocSMGSToSMGS2015Converter {
    HB_CLASS(TRvDocSMGSToSMGS2015ConverterService, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Convert(const TRvDokDane& ASource, TRvDokDane& ADest) override;
};

// Registers the conversion above as the one IRvDocSMGSToSMGS2015Converter
// (the SMGS notepads' carry-over into SMGS 2015 asks for it).
void RegisterRvDocSMGSToSMGS2015ConverterTypes();
