#pragma once
// Correctors of sheets written by older versions, run before a sheet is
// read: the Polish note's statements and list box ("LP"), the second line
// of the wagon enclosure's rows ("LP_ZAL2002"), and the positions and
// signatures of the R27/R28 lists. Each is stateless and changes only the
// sheet element it is given; a missing attribute is skipped.
#include "documents/workbook/uXmlDocCorrector.h"

class TXmlDocCorrectorLPOswiadczenia : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorLPOswiadczenia, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

class TXmlDocCorrectorLPList : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorLPList, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// Workbooks up to size 20629: 11 blanks after character 132 of a longer
// second row line.
class TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNazwa : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNazwa, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// Workbooks up to size 23221: 34 blanks after character 149 of a second row
// line of 150 characters or more.
class TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNumer : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNumer, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

class TRvDocR2xTabelaStanowiskoKorektor : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TRvDocR2xTabelaStanowiskoKorektor, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// New groups: "LP" (statements, then the list box) and "LP_ZAL2002" (names,
// then numbers).
IPtr<IXMLSheetCorrector> XmlLPCorrector();
IPtr<IXMLSheetCorrector> XmlLPEnclosure2002Corrector();
