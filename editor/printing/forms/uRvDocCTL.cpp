/*
 * Reads a record the inherited way first, then stores the extra column's text in field 3241/1 if
 * found.
 */
#include "editor/printing/forms/uRvDocCTL.h"

TDocumentDbfReaderCTL::TDocumentDbfReaderCTL()
{
    Options()->SetUserLanguageInfoClass(TUserLanguageInfo::StaticClass());
}

void TDocumentDbfReaderCTL::ReadRecord()
{
    TRvDocumentDbfDataLoader::ReadRecord();
    QString t;
    if (DbfFieldText(QStringLiteral("NR_NHM_____"), t))
        FCurrBuffer->SetStr(3241, 1, 0, t);
}
