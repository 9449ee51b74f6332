#pragma once
// The store operations of the SMGS 2015 window on files: old SMGS notes are
// loaded through the conversion into the 2015 form.

#include "editor/notepads/uRvDocStore.h"

class TRvSMGS2015StoreOperationFactory : public TRvDocumentFileOperationFactory {
    HB_CLASS(TRvSMGS2015StoreOperationFactory, TRvDocumentFileOperationFactory)
public:
    TRvSMGS2015StoreOperationFactory() : TRvDocumentFileOperationFactory(QStringLiteral("SMGS2015")) {}
    IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) override;
};
