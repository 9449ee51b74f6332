/*
 * Looks up codes in dictionary data sets and returns the texts a consignment note prints for them.
 * Look-ups hand their key values and field names to Read, which gives the texts back in the order
 * of the names, so callers pick them by position. The classes on top join names into one text,
 * fall back on a second carrier list or transliterate a missing foreign name. The data set and its
 * index are shared state: the border point look-up narrows the index for a moment and has to put
 * it back for the next caller.
 */
#include "enote/sheets/uELPDocumentConverterSMGS.h"

bool TELPSMGSDictionaryData::Read(const QList<Variant>& AKeys, const QStringList& AFields, QStringList& ATexts)
{
    // One empty string per field, so that callers can index the result even after a failed
    // look-up: two fields and an unknown key give {"", ""}.
    ATexts = QStringList(AFields.size(), QString());
    if (!FindKey(AKeys))
        return false;
    // Collected apart, so that a field missing halfway leaves ATexts all empty instead of partly
    // filled.
    QStringList texts;
    for (const QString& name : AFields) {
        TField* f = DataSet()->FindField(name);
        if (!f)
            return false;
        texts << f->AsString();
    }
    ATexts = texts;
    return true;
}

QString TELPSMGSDictionaryData::Transliterate(const QString& AText) const
{
    return FTransliteration ? FTransliteration->Execute(AText) : AText;
}

bool TELPSMGSBorderPointsData::Dane(const QString& AKodWe, const QString& AKodWy, TELPSMGSBorderPointData& ADane)
{
    ADane = {};
    const QStringList fields{QStringLiteral("StacjaNazwaWe"), QStringLiteral("StacjaNrWe"),
                             QStringLiteral("StacjaNazwaWy")};
    QStringList texts;
    bool found = false;
    if (!AKodWe.isEmpty()) {
        // Exit code before entry code, as in the index "StacjaNrWy;StacjaNrWe" and the reverse of
        // the parameter order.
        found = Read({Variant(AKodWy), Variant(AKodWe)}, fields, texts);
    } else {
        TMemTable* t = DataSet();
        if (!FIndexReady)
            return false;
        // by the exit code alone for this look-up; the full index comes back
        // whatever happens
        struct Restore {
            TMemTable* Table;
            QString Names;
            ~Restore()
            {
                // An exception leaving a destructor would end the program, so a failed restore is
                // swallowed.
                try {
                    Table->SetIndexFieldNames(Names);
                } catch (...) {
                }
            }
        } restore{t, FIndexFieldNames};
        // The part before the first semicolon: "StacjaNrWy;StacjaNrWe" becomes "StacjaNrWy", so
        // the single key value meets a single index field.
        t->SetIndexFieldNames(FIndexFieldNames.section(u';', 0, 0));
        found = Read({Variant(AKodWy)}, fields, texts);
    }
    if (found)
        ADane = {texts[0], texts[1], texts[2]};
    return found;
}

TELPSMGSCariersData::TELPSMGSCariersData(const IPtr<IHbDataSetFactory>& ADbFactory,
                                         const IPtr<IHbStringConversion>& ATransliteration,
                                         const IPtr<IHbRICSCarriers>& ADataCarriers)
    : TELPSMGSDictionaryData(ADbFactory, QStringLiteral("Kod")), FDataCarriers(ADataCarriers)
{
    // An inherited member can't stand in the initializer list, hence the assignment here.
    FTransliteration = ATransliteration;
}

bool TELPSMGSCariersData::Symbol(const QString& ACodeNum, QString& AText)
{
    AText.clear();
    QStringList texts;
    const bool known = Read({Variant(ACodeNum)}, {QStringLiteral("NazwaObcy")}, texts);
    QString foreign = texts.value(0);
    bool ok = false;
    // The dictionary was asked with the text as given, the RICS list is asked with its number:
    // "0051" is searched as "0051" and as 51. Text that is no number asks for -1.
    const int code = ACodeNum.trimmed().toInt(&ok);
    const QString shortName = FDataCarriers ? FDataCarriers->ShortName(ok ? code : -1) : QString();
    const bool result = known || !shortName.isEmpty();
    if (!result)
        return false;
    // Also covers a code the dictionary knows but has no foreign name for.
    if (foreign.isEmpty())
        foreign = Transliterate(shortName);
    AText = shortName + u'/' + foreign;
    return true;
}

TELPSMGSCountriesKPPData::TELPSMGSCountriesKPPData(const IPtr<IHbDataSetFactory>& ADbFactory,
                                                   const IPtr<IHbStringConversion>& ATransliteration)
    : TELPSMGSDictionaryData(ADbFactory, QStringLiteral("KodNumeryczny"))
{
    FTransliteration = ATransliteration;
}

bool TELPSMGSCountriesKPPData::Symbol(const QString& AKodNum, QString& AKodLiterowy, QString& AKodLiterowyObcy)
{
    QStringList texts;
    const bool found =
        Read({Variant(AKodNum)}, {QStringLiteral("KodLiterowy"), QStringLiteral("KodLiterowyObcy")}, texts);
    AKodLiterowy = texts[0];
    AKodLiterowyObcy = texts[1];
    return found;
}

bool TELPSMGSCountriesKPPData::Symbol(const QString& AKodNum, QString& AKodLiterowy)
{
    QString foreign;
    return Symbol(AKodNum, AKodLiterowy, foreign);
}

bool TELPSMGSNamesData::Names(const QString& AKod, QString& ANazwa, QString& ANazwaObcy)
{
    QStringList texts;
    const bool found = Read({Variant(AKod)}, {QStringLiteral("Nazwa"), QStringLiteral("NazwaObcy")}, texts);
    ANazwa = texts[0];
    ANazwaObcy = texts[1];
    return found;
}

QString TELPSMGSWeightMethodData::Clean(const QString& AText)
{
    QString r;
    QChar close;
    for (const QChar c : AText) {
        // Inside a span everything is dropped up to the awaited bracket. Spans don't nest, and the
        // blanks around one both stay: "a (b) c" gives "a  c".
        if (!close.isNull()) {
            if (c == close)
                close = QChar();
            continue;
        }
        if (c == u'(')
            close = u')';
        else if (c == u'[')
            close = u']';
        else
            r += c;
    }
    return r.trimmed();
}

QString TELPSMGSWeightMethodData::Opis(const QString& AKod)
{
    QString name, foreign;
    if (!Names(AKod, name, foreign))
        return QString();
    // Compared as exact text, so "2" takes the plain form below.
    if (AKod == QStringLiteral("02"))
        return Clean(name) + QStringLiteral(": %s/") + Clean(foreign) + QStringLiteral(": %s");
    return name + u'/' + foreign;
}

QString TELPSMGSWeightMethodData::OpisWagi(const QString& AKod, const QString& AWaga, const QString& AWagaObcy)
{
    QString name, foreign;
    if (!Names(AKod, name, foreign))
        return QString();
    // Same layout as in Opis with the places filled; a change to one has to be made in the other.
    if (AKod == QStringLiteral("02"))
        return Clean(name) + QStringLiteral(": ") + AWaga + u'/' + Clean(foreign) + QStringLiteral(": ") + AWagaObcy;
    return name + u'/' + foreign;
}

TELPSMGSWagonOwnersData::TELPSMGSWagonOwnersData(const IPtr<IHbDataSetFactory>& ADbFactory,
                                                 const IPtr<IHbStringConversion>& ATransliteration)
    : TELPSMGSDictionaryData(ADbFactory, QStringLiteral("Id"))
{
    FTransliteration = ATransliteration;
}

bool TELPSMGSWagonOwnersData::Nazwy(int AId, QString& ANazwa, QString& ANazwaObcy)
{
    QStringList texts;
    const bool found = Read({Variant(AId)}, {QStringLiteral("Nazwa"), QStringLiteral("NazwaObcy")}, texts);
    ANazwa = texts[0];
    ANazwaObcy = texts[1];
    if (found && ANazwaObcy.isEmpty() && !ANazwa.isEmpty())
        ANazwaObcy = Transliterate(ANazwa);
    return found;
}
