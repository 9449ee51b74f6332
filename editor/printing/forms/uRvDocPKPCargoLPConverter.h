#pragma once
// The LP annex of the old form into the 2002 annex: fields of equal field
// name; and the store operations of the 2002 annex window on files, which
// load old annexes through that conversion.

#include "editor/notepads/uRvDocStore.h"
#include "editor/printing/forms/uRvDocDaneCopy.h"

struct TRvDocLPAnnexToLPAnnex2002Converter {
    static IPtr<IDocumentCopy> CreateConverter();
};

class TRvPKPCargoAnnex2002StoreOperationFactory : public TRvDocumentFileOperationFactory {
    HB_CLASS(TRvPKPCargoAnnex2002StoreOperationFactory, TRvDocumentFileOperationFactory)
public:
    explicit TRvPKPCargoAnnex2002StoreOperationFactory(const QString& ADocumentId = QStringLiteral("LP_ZAL2002"))
        : TRvDocumentFileOperationFactory(ADocumentId), FDocumentId(ADocumentId) {}
    IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) override;

private:
    QString FDocumentId;
};
