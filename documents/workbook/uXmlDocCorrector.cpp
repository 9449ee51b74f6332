/*
 * Runs correctors over a sheet node and offers helpers to test, read, write, remove and split its
 * sections. A section may be stored as a child element or as an attribute; reading looks at the
 * child first, while writing goes to the attribute.
 */
#include "documents/workbook/uXmlDocCorrector.h"
#include "documents/workbook/uCommonDocXMLUtils.h"
#include "platform/rtl/Format.h"

// Correctors run in list order on the same node, so a later one sees the changes of those before
// it.
void TXmlSheetCorrectorGroup::Correct(pugi::xml_node ASheetNode)
{
    for (const IPtr<IXMLSheetCorrector>& c : FCorrectors)
        c->Correct(ASheetNode);
}

bool SheetSectionExists(const pugi::xml_node& ANode, const QString& AName)
{
    const QByteArray n = AName.toUtf8();
    return ANode.child(n.constData()) || ANode.attribute(n.constData());
}

QString SheetSectionRead(const pugi::xml_node& ANode, const QString& AName)
{
    const QByteArray n = AName.toUtf8();
    if (pugi::xml_node child = ANode.child(n.constData()))
        return XMLNodeText(child);
    return XMLNodeText(ANode.attribute(n.constData()));
}

void SheetSectionWrite(pugi::xml_node ANode, const QString& AName, const QString& AValue)
{
    const QByteArray n = AName.toUtf8();
    pugi::xml_attribute a = ANode.attribute(n.constData());
    if (!a)
        a = ANode.append_attribute(n.constData());
    a.set_value(AValue.toUtf8().constData());
}

void SheetSectionRemove(pugi::xml_node ANode, const QString& AName)
{
    const QByteArray n = AName.toUtf8();
    // Removes every child of that name, as each call takes away one.
    while (ANode.remove_child(n.constData())) {
    }
    ANode.remove_attribute(n.constData());
}

// ACount is the last number, not a number of pieces. "abcdefgh" with length 3, from 1 to 3, gives
// "abc", "def" and "gh".
void TextSplit(pugi::xml_node ANode, const QString& APattern, QString AText, int ALineLength, int ACount, int AFrom)
{
    for (int n = AFrom; n <= ACount && !AText.isEmpty(); ++n) {
        SheetSectionWrite(ANode, Format(APattern, {Variant(n)}), AText.left(ALineLength));
        AText.remove(0, ALineLength);
    }
}
