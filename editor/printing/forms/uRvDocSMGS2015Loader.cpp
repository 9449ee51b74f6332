/*
 * Takes the loader the base class prepares for a recognised file and wraps it in a converting one,
 * handing over the SMGS to SMGS2015 copy list.
 */
#include "editor/printing/forms/uRvDocSMGS2015Loader.h"

#include "editor/printing/forms/uRvDocSMGS2015Converter.h"
#include "editor/printing/forms/uRvDocumentLoader.h"

IPtr<IDocumentLoadProcess> TRvSMGS2015StoreOperationFactory::PrepareLoader(TDocumentRecognizeInfo* AInfo)
{
    return CreateConvertLoader(AInfo, TRvDocumentFileOperationFactory::PrepareLoader(AInfo), QStringLiteral("SMGS2015"),
                               QStringLiteral("SMGS"), TRvDocSMGSToSMGS2015Converter::CreateConverter());
}
