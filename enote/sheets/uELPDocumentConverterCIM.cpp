/*
 * Turns codes into texts through keyed look-ups in data sets; the classes differ in key and field
 * names, and Lookup answers a failed search with an empty string.
 */
#include "enote/sheets/uELPDocumentConverterCIM.h"
#include <QLocale>

QString TELPCIMDictionaryData::Lookup(const QList<Variant>& AKeys, const QString& AFieldName)
{
    // The key search comes first because the field is read from the record it finds.
    if (!FindKey(AKeys))
        return QString();
    TField* f = DataSet()->FindField(AFieldName);
    return f ? f->AsString() : QString();
}

TELPCIMCountriesData::TELPCIMCountriesData(const IPtr<IHbDataSetFactory>& ADbFactory)
    : TELPCIMDictionaryData(ADbFactory, QStringLiteral("SYMBOL_CYFR"))
{
    FNameFieldNames.insert(QStringLiteral("pol"), QStringLiteral("nazwa_pl"));
    FNameFieldNames.insert(QStringLiteral("ger"), QStringLiteral("nazwa_de"));
    FNameFieldNames.insert(QStringLiteral("eng"), QStringLiteral("nazwa_en"));
}

QString TELPCIMCountriesData::Name(const QString& ADigitSymbol, const QString& ALanguage)
{
    // The map's keys are lower case, so "GER" is lowered before it finds nazwa_de.
    const auto it = FNameFieldNames.constFind(QLocale().toLower(ALanguage));
    if (it == FNameFieldNames.constEnd())
        return QString();
    return Lookup({Variant(ADigitSymbol)}, *it);
}

QString TRvRICSCariersData::Key(int ACode)
{
    if (ACode < 0)
        return QStringLiteral("-");  // no four-digit key has it
    // Four is a minimum width: 80 gives "0080", while 12345 keeps its five digits.
    return QStringLiteral("%1").arg(ACode, 4, 10, QChar(u'0'));
}

QString TRvRICSCariersData::Field(int ACode, const QString& AFieldName)
{
    if (ACode < 0)
        return QString();
    return Lookup({Variant(Key(ACode))}, AFieldName);
}
