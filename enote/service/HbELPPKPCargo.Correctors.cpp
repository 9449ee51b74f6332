/*
 * Replaces characters that the carrier does not accept, working from a single code unit up to a
 * whole XML tree. The document corrector finds the leaf elements and hands their joined text to a
 * string corrector, which asks a condition about each unit and a conversion about those that fail.
 * Two answers have a special meaning along this path: a null QChar tells the group to ask its next
 * member, and "?" tells the string corrector to keep the original.
 */
#include "enote/service/HbELPPKPCargo.Correctors.h"

#include <QHash>
#include <vector>

const QString SELPCharsAllowedPL = QStringLiteral("ąęśćżźłóńĄĘŚĆŹŻŁÓŃ„”");
const QString SELPCharsAllowedDE = QStringLiteral("ÄäÖöÜüßẞ");
// The range U+0410 to U+044F holds the 64 letters from А to я; Ё and ё lie outside it and are
// added one by one.
const QString SELPCharsAllowedRU = [] {
    QString s;
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        s += QChar(c);
    s += QChar(0x0401);
    s += QChar(0x0451);
    s += QStringLiteral("Љ„”\t\n\r");
    return s;
}();

// ---------------------------------------------------------------- THbELPCharsAllowed

THbELPCharsAllowed::THbELPCharsAllowed(const QString& ACharsAllowed)
{
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        FCharsAllowed.insert(c);
    FCharsAllowed.insert(0xA0);
    FCharsAllowed.insert(0xA7);
    for (const QChar c : ACharsAllowed)
        FCharsAllowed.insert(c.unicode());
}

bool THbELPCharsAllowed::Passed(QChar AChar)
{
    const char16_t c = AChar.unicode();
    // The control characters among these are not in a separator category, so the switch below
    // would miss them. White space is accepted before the set is consulted, so Remove cannot make
    // it fail.
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x85)
        return true;
    switch (AChar.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return FCharsAllowed.contains(c);
    }
}

// Changes this object in place and returns it for chaining, so every holder of the object sees the
// smaller set.
THbELPCharsAllowed* THbELPCharsAllowed::Remove(const QList<QChar>& AChars)
{
    for (const QChar c : AChars)
        FCharsAllowed.remove(c.unicode());
    return this;
}

// ---------------------------------------------------------------- conversions

THbELPCharCorrectorChange::THbELPCharCorrectorChange(const QList<QChar>& ACharsFrom, QChar ACharTo) : FCharTo(ACharTo)
{
    for (const QChar c : ACharsFrom)
        FCharsFrom.insert(c.unicode());
}

QChar THbELPCharCorrectorChange::Execute(QChar AChar)
{
    return FCharsFrom.contains(AChar.unicode()) ? FCharTo : QChar(0);
}

namespace {

// The letters that do not decompose and their ASCII letters.
const QHash<char16_t, char>& FoldTable()
{
    // Built on the first call and then shared. One unit maps to one char, so a replacement of two
    // letters cannot be expressed here.
    static const QHash<char16_t, char> table = [] {
        struct TFold {
            char16_t From;
            char To;
        };
        static const TFold folds[] = {
#include "ELPDiacriticFold.inc"
        };
        QHash<char16_t, char> t;
        for (const TFold& f : folds)
            t.insert(f.From, f.To);
        return t;
    }();
    return table;
}

} // namespace

QChar THbELPCharCorrectorDiacritic::Execute(QChar AChar)
{
    // Anything that is not a letter comes back as itself, which a group takes as an answer.
    // Surrogate halves are not letters either, so a pair stays whole.
    if (!AChar.isLetter() || AChar.unicode() < 0x80)
        return AChar;
    QChar b = AChar;
    const QString decomposed = QString(AChar).normalized(QString::NormalizationForm_D);
    // For example, ą becomes a plus a combining ogonek and yields a, while ł has no decomposition
    // and goes on to the table. The base may itself be outside ASCII: ǿ gives ø, which is then
    // looked up.
    if (decomposed.size() >= 2)
        b = decomposed.at(0);
    if (b.unicode() >= 0x80) {
        const auto it = FoldTable().constFind(b.unicode());
        return it == FoldTable().constEnd() ? QChar(u'?') : QChar(char16_t(*it));
    }
    return b;
}

QChar THbELPCharCorrectorGroup::Execute(QChar AChar)
{
    // The diacritic conversion never returns null for a real character, so it must be added before
    // the others. In the list {diacritic, dash change} a dash reaches the change first; in the
    // reverse order the diacritic conversion would return the dash and end the search.
    for (qsizetype i = FList.size() - 1; i >= 0; --i) {
        const QChar r = FList.at(i)->Execute(AChar);
        if (!r.isNull())
            return r;
    }
    return AChar;
}

QString THbELPStringCorrector::Execute(const QString& AText)
{
    QString r = AText;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (FCharCondition->Passed(c))
            continue;
        const QChar to = FCharCorrector->Execute(c);
        // With the German set and the diacritic conversion, "Kraków" becomes "Krakow", while
        // "Köln" keeps its allowed ö.
        if (to != u'?')
            r[i] = to;
    }
    return r;
}

// ---------------------------------------------------------------- THbELPDocumentCorrector

THbELPDocumentCorrector::THbELPDocumentCorrector(const IPtr<IHbStringConversion>& ACorrectorNative,
                                                 const IPtr<IHbStringConversion>& ACorrectorForeign,
                                                 const QString& ACorrectorForeignSuffix)
    : FCorrectorNative(ACorrectorNative), FCorrectorForeign(ACorrectorForeign),
      FCorrectorForeignSuffix(ACorrectorForeignSuffix)
{
}

void THbELPDocumentCorrector::CorrectLeaf(pugi::xml_node ANode)
{
    const QString name = QString::fromUtf8(ANode.name());
    IPtr<IHbStringConversion> corrector = FCorrectorNative;
    // The empty test matters because every name ends with an empty suffix, which would send all
    // elements to the foreign corrector.
    if (!FCorrectorForeignSuffix.isEmpty() && FCorrectorForeign &&
        name.endsWith(FCorrectorForeignSuffix, Qt::CaseInsensitive))
        corrector = FCorrectorForeign;
    QString text;
    for (pugi::xml_node c = ANode.first_child(); c; c = c.next_sibling())
        text += QString::fromUtf8(c.value());
    if (text.isEmpty() || !corrector)
        return;
    const QByteArray corrected = corrector->Execute(text).toUtf8();
    // Several text nodes are merged into one, so the old ones must go before the corrected text is
    // appended.
    while (ANode.first_child())
        ANode.remove_child(ANode.first_child());
    ANode.append_child(pugi::node_pcdata).set_value(corrected.constData());
}

void THbELPDocumentCorrector::Execute(pugi::xml_document& ADocument)
{
    pugi::xml_node root = ADocument.document_element();
    if (!root)
        return;
    // depth first, children before their parent is judged
    struct TFrame {
        pugi::xml_node Node;
        pugi::xml_node Next;  // the next child to visit
        bool OnlyText = true;
    };
    std::vector<TFrame> stack{{root, root.first_child(), true}};
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (top.Next) {
            const pugi::xml_node child = top.Next;
            // Advance before the push below, which may reallocate the vector and leave the
            // reference top dangling.
            top.Next = child.next_sibling();
            if (child.type() != pugi::node_pcdata)
                top.OnlyText = false;
            if (child.type() == pugi::node_element)
                stack.push_back({child, child.first_child(), true});
            continue;
        }
        // Copied because pop_back destroys the frame. The parent's frame already points at the
        // next sibling, so replacing this node's children does not disturb the walk.
        const TFrame done = top;
        stack.pop_back();
        if (done.OnlyText)
            CorrectLeaf(done.Node);
    }
}
