/*
 * Wraps the base class's loader in a converting one that turns an LP_ZAL document into the
 * factory's own document id, copying the fields by name with the converter built here.
 */
#include "editor/printing/forms/uRvDocPKPCargoLPConverter.h"

#include "editor/printing/forms/uRvDocumentLoader.h"

IPtr<IDocumentCopy> TRvDocLPAnnexToLPAnnex2002Converter::CreateConverter()
{
    IPtr<TRvDocumentCopyList> l(new TRvDocumentCopyList);
    l->AddItem(IPtr<IDocumentCopy>(new TRvDocumentSameFieldsByNameCopy));
    return IPtr<IDocumentCopy>(l);
}

IPtr<IDocumentLoadProcess> TRvPKPCargoAnnex2002StoreOperationFactory::PrepareLoader(TDocumentRecognizeInfo* AInfo)
{
    return CreateConvertLoader(AInfo, TRvDocumentFileOperationFactory::PrepareLoader(AInfo), FDocumentId,
                               QStringLiteral("LP_ZAL"), TRvDocLPAnnexToLPAnnex2002Converter::CreateConverter());
}
