#pragma once
// The options the import of legacy DBF documents reads (the print program
// sets them from its options file): the code page of files without a
// code-page byte and the default first and second document languages.

#include "documents/workbook/HbConvert.h"

class TQDOpcje {
public:
    TStandardyZnakow FKodowanieZnakiPl = szLatin2;
    TLanguages FKodowanieZestaw1 = lgCirilic;
    TLanguages FKodowanieZestaw2 = lgCzech;
};

// The program's options object.
TQDOpcje& QDOpcje();
