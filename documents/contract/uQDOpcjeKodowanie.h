#pragma once
// The three options the import of legacy DBF documents reads from the print
// program's options: the code page of files without a code-page byte and the
// default first and second document languages. The print program's options
// object answers this interface; a program that registers none (the editor)
// gets the defaults below.

#include "documents/workbook/HbConvert.h"
#include "platform/rtti/Interfaces.h"

inline constexpr TStandardyZnakow QDKodowanieZnakiPlDomyslne = szLatin2;
inline constexpr TLanguages QDKodowanieZestaw1Domyslne = lgCirilic;
inline constexpr TLanguages QDKodowanieZestaw2Domyslne = lgCzech;

struct IQDOpcjeKodowanie : virtual IInterface {
    HB_INTERFACE(IQDOpcjeKodowanie, "{5D0C9C41-7A2E-4C55-9E0B-3F1B2A6C8D17}")
    virtual TStandardyZnakow GetKodowanieZnakiPl() = 0;
    virtual TLanguages GetKodowanieZestaw1() = 0;
    virtual TLanguages GetKodowanieZestaw2() = 0;
};

// The values of the registered options, or the defaults when none is registered.
struct TQDKodowanie {
    TStandardyZnakow ZnakiPl = QDKodowanieZnakiPlDomyslne;
    TLanguages Zestaw1 = QDKodowanieZestaw1Domyslne;
    TLanguages Zestaw2 = QDKodowanieZestaw2Domyslne;
};
TQDKodowanie QDOpcjeKodowanie();
