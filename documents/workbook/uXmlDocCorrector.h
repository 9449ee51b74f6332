#pragma once
// A group of sheet correctors run in order, and the helpers the correctors use
// on a sheet node. A section is read from the child element of its name when
// there is one (old files), else from the attribute; it is written as an
// attribute.

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include <QList>
#include <QString>

using TXmlSheetCorrectorList = QList<IPtr<IXMLSheetCorrector>>;

class TXmlSheetCorrectorGroup : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlSheetCorrectorGroup, TInterfacedObject)
public:
    void Add(const IPtr<IXMLSheetCorrector>& ACorrector) { FCorrectors.append(ACorrector); }
    void Clear() { FCorrectors.clear(); }
    int Count() const { return int(FCorrectors.size()); }
    // Every corrector in the order of adding.
    void Correct(pugi::xml_node ASheetNode) override;

private:
    TXmlSheetCorrectorList FCorrectors;
};

bool SheetSectionExists(const pugi::xml_node& ANode, const QString& AName);
QString SheetSectionRead(const pugi::xml_node& ANode, const QString& AName);
// Replaces the attribute of that name or appends one.
void SheetSectionWrite(pugi::xml_node ANode, const QString& AName, const QString& AValue);
// Removes the section in whichever form it is kept.
void SheetSectionRemove(pugi::xml_node ANode, const QString& AName);

// Writes AText as sections APattern formatted with n = AFrom .. ACount, each
// with the next ALineLength characters; stops when the text is used up.
void TextSplit(pugi::xml_node ANode, const QString& APattern, QString AText, int ALineLength, int ACount, int AFrom);
