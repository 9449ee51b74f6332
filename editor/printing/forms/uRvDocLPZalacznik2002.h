#pragma once
// The reader of LP annex 2002 DBF files: files of version rZalPl5 keep the
// header boxes and the 55 wagon rows under DBF names of their own ("%2d"
// row numbers, "0" in place of the blank in files without "NUM_WAGON 1").

#include "editor/model/uRvDocumentDbfData.h"

class TDocumentDbfReaderLPZ2002 : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderLPZ2002, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderLPZ2002();

protected:
    void ReadRecord() override;
};
