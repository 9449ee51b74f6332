#pragma once
// The store operations of the SMGS 2015 annex window on files: old SMGS
// annexes are loaded through the conversion into the 2015 annex.

#include "editor/notepads/uRvDocStore.h"

class TRvSMGS2015AnnexStoreOperationFactory : public TRvDocumentFileOperationFactory {
    HB_CLASS(TRvSMGS2015AnnexStoreOperationFactory, TRvDocumentFileOperationFactory)
public:
    TRvSMGS2015AnnexStoreOperationFactory() : TRvDocumentFileOperationFactory(QStringLiteral("SMGS2015_Zal")) {}
    IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) override;
};
