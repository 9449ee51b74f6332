/*
 * Wraps the base class's loader in a converting one, handing it the new and old annex names and
 * the copy steps between them.
 */
#include "editor/printing/forms/uRvDocSMGS2015AnnexLoader.h"

#include "editor/printing/forms/uRvDocSMGS2015AnnexConverter.h"
#include "editor/printing/forms/uRvDocumentLoader.h"

IPtr<IDocumentLoadProcess> TRvSMGS2015AnnexStoreOperationFactory::PrepareLoader(TDocumentRecognizeInfo* AInfo)
{
    return CreateConvertLoader(AInfo, TRvDocumentFileOperationFactory::PrepareLoader(AInfo),
                               QStringLiteral("SMGS2015_Zal"), QStringLiteral("SMGS_ZAL"),
                               TRvDocSMGSToSMGS2015AnnexConverter::CreateConverter());
}
