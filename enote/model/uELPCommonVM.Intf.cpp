/*
 * Appends validation findings to lists, per document too, and looks them up by status; the search
 * across documents runs the single-list search on each document's findings in turn.
 */
#include "enote/model/uELPCommonVM.Intf.h"

void ValidationResultsAdd(TValidationResultArray& AResults, const TValidationResult& AResult) { AResults.append(AResult); }

bool ValidationResultsFind(const TValidationResultArray& AResults, TValidationStatus AStatus, TValidationResult& AResult)
{
    // Status is matched exactly, not as a minimum: a search for vsWarning passes over a vsError
    // entry.
    for (const TValidationResult& r : AResults)
        if (r.Status == AStatus) {
            AResult = r;
            return true;
        }
    // The reset leaves Status at vsOk, so only the return value tells a miss from a found vsOk
    // result.
    AResult = TValidationResult();
    return false;
}

void DocumentValidationResultsAdd(TDocumentValidationResultsArray& AArray, int32_t AIndex,
                                  const TValidationResultArray& AResults)
{
    AArray.append(TDocumentValidationResults::Create(AIndex, AResults));
}

bool DocumentValidationResultsFind(const TDocumentValidationResultsArray& AArray, TValidationStatus AStatus,
                                   TValidationResult& AResult)
{
    for (const TDocumentValidationResults& d : AArray)
        if (ValidationResultsFind(d.Results, AStatus, AResult))
            return true;
    // With an empty AArray the inner search never runs, so AResult must be reset here.
    AResult = TValidationResult();
    return false;
}
