/*
 * Changes a recognised LP_ZAL id to LP_ZAL2002 while the program option is on; absent parameters
 * count as off.
 */
#include "editor/printing/forms/uRvDocPKPCargoLPOptions.h"

#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"

bool TRvDocPKPCargoLPAnnex2002Options::GetKonwertujStary()
{
    return FOpcje && FOpcje->Zal2002Import();
}

IPtr<IRvDocPKPCargoLPAnnex2002Options> TRvDocPKPCargoLPAnnex2002RecognizeItem::Options()
{
    if (!FOptions)
        FOptions = ServiceLocator::GetService<IRvDocPKPCargoLPAnnex2002Options>();
    return FOptions;
}

void TRvDocPKPCargoLPAnnex2002RecognizeItem::DocumentIdPrepare(TDocumentRecognizeInfo& AInfo)
{
    // The id is tested first, so other documents never cause the options to be fetched.
    if (AInfo.DokumentId() == QLatin1String("LP_ZAL") && Options()->GetKonwertujStary())
        AInfo.SetDokumentId(QStringLiteral("LP_ZAL2002"));
}
