#pragma once
// The annex of the old SMGS form into the SMGS 2015 annex.

#include "editor/printing/forms/uRvDocDaneCopy.h"

struct TRvDocSMGSToSMGS2015AnnexConverter {
    static IPtr<IDocumentCopy> CreateConverter();
};
