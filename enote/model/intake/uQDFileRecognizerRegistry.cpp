/*
 * Fills the shared recogniser service with four links, three of them over one document-kind table
 * and the last for DBF files. The order counts: the first link to accept ends the search, and a
 * link that reads an id unknown to the table raises an exception, so later links are not asked.
 */
#include "enote/model/intake/uQDFileRecognizerRegistry.h"

#include "enote/model/intake/uQDFileRecognizerCore.h"
#include "enote/model/intake/uQDFileRecognizerDbf.h"
#include "platform/di/Container.h"

void RegisterRecognizeServices()
{
    IPtr<IQDDocRecognizerService> service = ServiceLocator::GetService<IQDDocRecognizerService>();
    // a chain built already is not built twice
    if (auto* own = dynamic_cast<TQDDocRecognizerService*>(service.get()); own && own->Count() > 0)
        return;
    IPtr<IQDDocumentIdToTypeAndFilter> table = ServiceLocator::GetService<IQDDocumentIdToTypeAndFilter>();
    // No display format is given, so the default "%s" shows the id as it stands.
    service->Add(IPtr<IQDDocTypeRecognizer>(
        new TQDDocRecognizerStd(table, IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerSHT), QStringLiteral("%s"))));
    service->Add(IPtr<IQDDocTypeRecognizer>(
        new TQDDocRecognizerStd(table, IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP), QStringLiteral("ELP_%s"),
                                QString::fromUtf8(SQDCarrierNoteOfKind))));
    service->Add(IPtr<IQDDocTypeRecognizer>(new TQDDocRecognizerStd(
        table, IPtr<IHbDocTypeRecognizer>(new THbDocTypeRecognizerELPArrival), QStringLiteral("ELP_ARR_%s"),
        QString::fromUtf8(SQDCarrierArrivalOfKind))));
    // Made without a dictionaries module: it turns to dmSlowniki() only when a table is first
    // needed, not during registration.
    service->Add(IPtr<IQDDocTypeRecognizer>(new TFileRecognizerDbf));
}
