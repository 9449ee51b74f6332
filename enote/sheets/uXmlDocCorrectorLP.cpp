/*
 * Brings sheet elements saved in earlier layouts to the section names and text positions used now.
 * Each corrector tests for the old sections, or for the workbook's size, and leaves the sheet
 * alone when the test fails; otherwise it rewrites the element in place through the SheetSection
 * helpers. The two functions at the end bundle correctors into groups, and for the enclosure's
 * second lines the order within the group matters.
 */
#include "enote/sheets/uXmlDocCorrectorLP.h"

namespace {

QString Name(const char* APattern, int AIndex) { return QString::asprintf(APattern, AIndex); }

// The workbook's own size, when the sheet sits in a "Skoroszyt" that has one.
bool OldWorkbook(const pugi::xml_node& ASheetNode, int ALimit)
{
    pugi::xml_node root = ASheetNode.root().first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (!root || QString::fromUtf8(root.name()).compare(QLatin1String("Skoroszyt"), Qt::CaseInsensitive) != 0)
        return false;
    const pugi::xml_attribute size = root.attribute("Size");
    // Without a Size the age is unknown and the sheet counts as current, while a Size that is not
    // a number counts as 0 and so as old.
    if (!size)
        return false;
    bool ok = false;
    int value = QString::fromUtf8(size.value()).trimmed().toInt(&ok);
    if (!ok)
        value = 0;  // not a number: an old workbook
    return value <= ALimit;
}

// Inserts ABlanks blanks after character AAfter of each second row line of
// at least AMinLength characters, in sheets that mark that line as used.
void WidenSecondLines(pugi::xml_node ASheetNode, int ALimit, int AMinLength, int AAfter, int ABlanks)
{
    // Must run once per sheet: a widened line still passes the length test, and nothing here
    // records that it was done.
    if (!OldWorkbook(ASheetNode, ALimit))
        return;
    if (!SheetSectionExists(ASheetNode, QStringLiteral("PRZYB_2_LN_")) ||
        SheetSectionRead(ASheetNode, QStringLiteral("PRZYB_2_LN_")) != QLatin1String("1"))
        return;
    for (int i = 1; i <= 70; ++i) {
        const QString name = Name("LINIA2_%.2d__", i);
        if (!SheetSectionExists(ASheetNode, name))
            continue;
        QString text = SheetSectionRead(ASheetNode, name);
        if (text.size() < AMinLength)
            continue;
        // AAfter is below AMinLength in both calls, so the insertion point lies inside the text:
        // with 132 and 11 blanks the last character of a 133-character line moves from index 132
        // to 143.
        text.insert(AAfter, QString(ABlanks, u' '));
        SheetSectionWrite(ASheetNode, name, text);
    }
}

} // namespace

void TXmlDocCorrectorLPOswiadczenia::Correct(pugi::xml_node ASheetNode)
{
    const QString first = QStringLiteral("OSWIADCZEN1");
    const QString second = QStringLiteral("OSWIADCZEN2");
    bool any = SheetSectionExists(ASheetNode, first) || SheetSectionExists(ASheetNode, second);
    for (int i = 3; i <= 5; ++i)
        any = any || SheetSectionExists(ASheetNode, Name("OSWIADCZE%d_", i));
    if (!any)
        return;
    if (SheetSectionExists(ASheetNode, first)) {
        TextSplit(ASheetNode, QStringLiteral("OSW_NAD_%.2d_"), SheetSectionRead(ASheetNode, first), 75, 2, 1);
        SheetSectionRemove(ASheetNode, first);
    }
    if (SheetSectionExists(ASheetNode, second)) {
        TextSplit(ASheetNode, QStringLiteral("OSW_NAD_%.2d_"), SheetSectionRead(ASheetNode, second), 75, 5, 3);
        SheetSectionRemove(ASheetNode, second);
    }
    for (int i = 3; i <= 5; ++i) {
        const QString old = Name("OSWIADCZE%d_", i);
        if (!SheetSectionExists(ASheetNode, old))
            continue;
        // Old boxes 3, 4 and 5 become rows 06, 07 and 08, behind the rows split from the first two
        // texts, which start at 01 and 03.
        SheetSectionWrite(ASheetNode, Name("OSW_NAD_%.2d_", i + 3), SheetSectionRead(ASheetNode, old));
        SheetSectionRemove(ASheetNode, old);
    }
}

void TXmlDocCorrectorLPList::Correct(pugi::xml_node ASheetNode)
{
    const QString list = QStringLiteral("LIST_______");
    if (!SheetSectionExists(ASheetNode, list))
        return;
    TextSplit(ASheetNode, QStringLiteral("LIST_%.2d____"), SheetSectionRead(ASheetNode, list), 20, 2, 1);
    SheetSectionRemove(ASheetNode, list);
}

void TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNazwa::Correct(pugi::xml_node ASheetNode)
{
    WidenSecondLines(ASheetNode, 20629, 133, 132, 11);
}

void TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNumer::Correct(pugi::xml_node ASheetNode)
{
    WidenSecondLines(ASheetNode, 23221, 150, 149, 34);
}

void TRvDocR2xTabelaStanowiskoKorektor::Correct(pugi::xml_node ASheetNode)
{
    for (int i = 1; i <= 6; ++i) {
        const QString longName = Name("STANOWISKO%d", i);
        const QString name = Name("STANOWISK%d", i);
        if (SheetSectionExists(ASheetNode, longName))
            SheetSectionWrite(ASheetNode, name, SheetSectionRead(ASheetNode, longName));
        if (!SheetSectionExists(ASheetNode, name))
            continue;
        const QString text = SheetSectionRead(ASheetNode, name);
        // Up to 31 characters are the position alone and leave the signature section untouched; a
        // 40-character text puts 31 in the position and 9 in the signature.
        if (text.size() < 32)
            continue;
        SheetSectionWrite(ASheetNode, name, text.left(31));
        SheetSectionWrite(ASheetNode, Name("PODPIS_%d__", i), text.mid(31));
    }
}

IPtr<IXMLSheetCorrector> XmlLPCorrector()
{
    auto* g = new TXmlSheetCorrectorGroup;
    IPtr<IXMLSheetCorrector> r(g);
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorLPOswiadczenia));
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorLPList));
    return r;
}

IPtr<IXMLSheetCorrector> XmlLPEnclosure2002Corrector()
{
    auto* g = new TXmlSheetCorrectorGroup;
    IPtr<IXMLSheetCorrector> r(g);
    // Swapping these two changes the result, since the first lengthens the lines the second
    // measures: in a workbook up to size 20629 a line of 139 characters grows to 150, which just
    // reaches the next limit, and then to 184.
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNazwa));
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorLPEnclosure2002Przybory2LiniaNumer));
    return r;
}
