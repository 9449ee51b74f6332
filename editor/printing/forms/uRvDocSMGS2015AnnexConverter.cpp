/*
 * Builds the list of copy steps that carries an old annex into the 2015 one: fields of the same
 * number first, then two single fields gathered in group 1359 and five groups renumbered.
 */
#include "editor/printing/forms/uRvDocSMGS2015AnnexConverter.h"

IPtr<IDocumentCopy> TRvDocSMGSToSMGS2015AnnexConverter::CreateConverter()
{
    IPtr<TRvDocumentCopyList> l(new TRvDocumentCopyList);
    const auto add = [&l](IDocumentCopy* c) { l->AddItem(IPtr<IDocumentCopy>(c)); };
    add(new TRvDocumentSameFieldsCopy);
    add(new TRvDocumentFieldFromToCopy(2300, 1359, 1, 1));
    add(new TRvDocumentFieldFromToCopy(2301, 1359, 1, 2));
    for (auto [z, na] : {std::pair{2310, 1322}, {2311, 1323}, {2312, 1324}, {2313, 1347}, {2324, 1334}})
        add(new TRvDocumentFieldsGroupFromToCopy(z, na, 1, 0, 0));
    return IPtr<IDocumentCopy>(l);
}
