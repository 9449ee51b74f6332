#pragma once
// The reader of CTL note DBF files: the NHM code from "NR_NHM_____", which
// the structure does not name.

#include "editor/model/uRvDocumentDbfData.h"

class TDocumentDbfReaderCTL : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderCTL, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderCTL();

protected:
    void ReadRecord() override;
};
