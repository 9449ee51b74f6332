/*
 * Decides from group 1406 which pages of the wagon list are printed and which filled lines fall
 * beyond them.
 */
#include "editor/printing/forms/uRvDocCIM2000PrintClasses.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"

bool TRvCIM2000SheetPrintPageInfo::PrintPage(TRvDokDane* ADocument, int32_t APageIndex)
{
    for (int32_t i = (APageIndex - 1) * WierszyNaStrone + 1; i <= APageIndex * WierszyNaStrone; ++i)
        if (!RvTekstPola(ADocument, 1406, i).isEmpty())
            return true;
    return false;
}

QList<int32_t> RvCIM2000LiniePozaStronami(TRvDokDane* ADocument)
{
    QList<int32_t> linie;
    // A missing document or structure counts as no lines and gives an empty list.
    const int32_t n = ADocument && ADocument->StructInfo() ? ADocument->StructInfo()->GetGroupCount(1406) : 0;
    for (int32_t i = 2 * TRvCIM2000SheetPrintPageInfo::WierszyNaStrone + 1; i <= n; ++i)
        if (!RvTekstPola(ADocument, 1406, i).isEmpty())
            linie << i;
    return linie;
}
