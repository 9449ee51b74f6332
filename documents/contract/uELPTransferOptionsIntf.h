#pragma once
// The options of the carrier-XML transfer, as the e-note transfer reads
// them: the print program keeps them with its settings, the e-note
// libraries below it only read them through this view.

#include "platform/rtti/Interfaces.h"

// Which commodity an imported carrier note gets when it names none.
enum TELPImportDefaultCommodity { idcNone, idcSimple, idcDetailed };

struct IQDELPTransferOptions : virtual IInterface {
    HB_INTERFACE(IQDELPTransferOptions, "{9266EE43-1CBA-426A-AA69-4DBD3A1B3BF9}")
    virtual bool ExportCorrectChars() = 0;
    virtual TELPImportDefaultCommodity ImportFindDefaultCommodity() = 0;
};
