/*
 * Turns carrier texts into the form that screens and sheets show. Shipment numbers are reduced to
 * digits and laid into a mask, and bracketed remarks are cut out of names. The country list reads
 * the general dictionary through a small adapter and leaves the splitting of names and the
 * filtering to the template in the header.
 */
#include "enote/model/uELPTextUtils.h"
#include "framework/HbStrUtils.h"

QString ShipmentIdFormat(const QString& AText)
{
    if (AText.isEmpty())
        return QString();
    return FormatText(StrKeepChars(AText, StrRange09()), ELPShipmentIdMask);
}

QString TextRemoveParenthesized(const QString& AText)
{
    QString s = AText;
    qsizetype a = s.indexOf(u'(');
    // Each pass cuts one bracketed part and searches again from the start. "A (x), (y) B" first
    // loses "(x), ", as just a comma and a blank stand between the brackets, then "(y) ", which
    // leaves "A B".
    while (a >= 0) {
        const qsizetype close = s.indexOf(u')', a + 1);
        // An opening bracket that is never closed ends the search, and the text from it on stays.
        if (close < 0)
            break;
        qsizetype b = close + 1;  // just after the ")"
        const qsizetype next = s.indexOf(u'(', b);
        if (next >= 0) {
            bool joined = true;
            for (qsizetype i = b; i < next && joined; ++i)
                joined = s[i] == u' ' || s[i] == u',';
            s.remove(a, (joined ? next : b) - a);
        } else {
            // the last bracketed part takes the blanks after it when a blank stands before it
            if (a > 0 && b < s.size() - 1 && s[a - 1] == u' ')
                while (b < s.size() && s[b] == u' ')
                    ++b;
            s.remove(a, b - a);
        }
        a = s.indexOf(u'(');
    }
    s = s.trimmed();
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (s.endsWith(QStringLiteral(" .")))
        s.remove(s.size() - 2, 1);
    return s;
}

bool CountryNameSplit(const QString& AName, QString& ACountryName, QString& ASymbol)
{
    const QString name = AName.trimmed();
    const qsizetype blank = name.lastIndexOf(u' ');
    const QString last = blank < 0 ? name : name.mid(blank + 1);
    // A name that is nothing but "(PL)" gives an empty country name and the symbol "PL".
    if (!last.isEmpty() && last.startsWith(u'(') && last.endsWith(u')') && last.size() >= 2) {
        ASymbol = last.mid(1, last.size() - 2);
        ACountryName = blank < 0 ? QString() : name.left(blank);
        return true;
    }
    ASymbol.clear();
    ACountryName = name;
    return false;
}

QList<TELPDictionaryCountryItem> CountriesFromDictionary(
    const IPtr<IELPDictionariesData>& ADictionaries, const TELPItemPredicate<TELPDictionaryGeneralItem>& APredicate,
    bool AOnlyWithLetterCodes)
{
    struct TTexts {
        QString code, name;
    };
    // the store's items as texts, for the routine above
    struct TDictionaries {
        IELPDictionariesData* data;
        QList<TTexts> GeneralData(int AIndex, const TELPItemPredicate<TELPDictionaryGeneralItem>& APredicate)
        {
            QList<TTexts> texts;
            for (const auto& item : data->GeneralData(static_cast<TELPDictionaryGeneral>(AIndex), APredicate))
                texts.append({QString::fromUtf8(item.code), QString::fromUtf8(item.name)});
            return texts;
        }
    } dictionaries{ADictionaries.get()};
    // Ties the literal 7 in the header's template to the enumeration; a renumbering stops the
    // build here.
    static_assert(dgCountries == 7);
    return CountriesFromDictionary<TELPDictionaryCountryItem>(dictionaries, APredicate, AOnlyWithLetterCodes);
}
