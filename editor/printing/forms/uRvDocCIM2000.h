#pragma once
// The reader of CIM 2000 note DBF files. Files of version rCim235 keep box
// 2217 as one text of 66-character lines, which the newer layout holds in
// pairs of fields (an odd one and the even one after it); they keep the
// codes of boxes 2234 and 2235 as one text after their first field, which
// the layout holds in fields of two characters.

#include "editor/model/uRvDocumentDbfData.h"

class TDocumentDbfReaderCIM2000 : public TRvDocumentDbfDataLoader {
    HB_CLASS(TDocumentDbfReaderCIM2000, TRvDocumentDbfDataLoader)
public:
    TDocumentDbfReaderCIM2000();

protected:
    void PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr) override;

private:
    // Box 2217 of an rCim235 file: slices of 66 from field 1, 3, 5, ...,
    // each trimmed on the right, its rest in the following even field.
    void Wiersze2217(QString& AText);
    // The rest of a 2234/2235 text after field 1: two characters a field
    // up to the group's end; what is still left is dropped.
    void Kody(QString& AText, int AGroup);
};
