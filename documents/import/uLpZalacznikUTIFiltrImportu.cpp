/*
 * Sets up the import filters of a document with detail levels below the first: both name the read
 * processor for three levels. The sheet filter also narrows the two lower data sets, once the base
 * import is done, to rows that hold a value.
 */
#include "documents/import/uLpZalacznikUTIFiltrImportu.h"

#include "platform/di/Container.h"

void PrepareContainer(const IPtr<IHbDataSetContainer>& ADocumentData)
{
    for (const char* name : {"DetailL2", "DetailL3"}) {
        TDataSet* ds = ADocumentData->GetByName(QLatin1String(name));
        QStringList parts;
        // For fields MasterId, Lp, A and B the filter becomes "A is not null or B is not null".
        for (TField* f : ds->FieldList()) {
            const QString n = f->FieldName();
            if (n.compare(QLatin1String("MasterId"), Qt::CaseInsensitive) == 0
                || n.compare(QLatin1String("Lp"), Qt::CaseInsensitive) == 0)
                continue;
            parts << QStringLiteral("%1 is not null").arg(n);
        }
        ds->SetFilter(parts.join(QLatin1String(" or ")));
        ds->SetFiltered(true);
    }
}

TImportFilterDbfToLpZalacznikUTI::TImportFilterDbfToLpZalacznikUTI()
{
    // Replaces the name set by the base constructor, which has already run; the file processor
    // chosen there stays.
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetailL3");
}

TImportFilterShtToLpZalacznikUTI::TImportFilterShtToLpZalacznikUTI()
{
    FReadProcessorClass = QStringLiteral("TReadProcessorMasterDetailL3");
}

void TImportFilterShtToLpZalacznikUTI::Execute()
{
    TImportFilterShtToMasterDetail::Execute();
    PrepareContainer(FDocumentData);
}

void RegisterLpZalacznikUTIFiltrImportuTypes()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IDocumentImportFilter, TImportFilterShtToLpZalacznikUTI>(
         QStringLiteral("TImportFilterShtToLpZalacznikUTI"))
        .AsTransient();
    c.RegisterType<IDocumentImportFilter, TImportFilterDbfToLpZalacznikUTI>(
         QStringLiteral("TImportFilterDbfToLpZalacznikUTI"))
        .AsTransient();
}
