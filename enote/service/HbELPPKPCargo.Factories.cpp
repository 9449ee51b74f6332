/*
 * Registers named factories in the global container for document correctors and payer code names,
 * with Prepare as the entry point. A corrector factory, when called, builds a fresh chain:
 * character conversions are grouped per language, joined with that language's allowed characters
 * into a string corrector, and handed to a document corrector. The CIM and SMGS variants add a
 * second language to the Polish one.
 */
#include "enote/service/HbELPPKPCargo.Factories.h"

#include "platform/di/Container.h"

namespace {

// Seven dash-like characters, from the soft hyphen U+00AD to the horizontal bar U+2015, share the
// plain ASCII hyphen as their replacement.
IPtr<IHbCharConversion> Dashes()
{
    return IPtr<IHbCharConversion>(new THbELPCharCorrectorChange(
        {QChar(0x00AD), QChar(0x02D7), QChar(0x2010), QChar(0x2012), QChar(0x2013), QChar(0x2014), QChar(0x2015)},
        QChar(u'-')));
}

// Tab, line feed and carriage return are paired with a space rather than with nothing, so that
// neighbouring words stay apart.
IPtr<IHbCharConversion> LineBreaks()
{
    return IPtr<IHbCharConversion>(
        new THbELPCharCorrectorChange({QChar(0x0009), QChar(0x000A), QChar(0x000D)}, QChar(u' ')));
}

IPtr<IHbCharConversion> Diacritics()
{
    return IPtr<IHbCharConversion>(new THbELPCharCorrectorDiacritic);
}

IPtr<IHbStringConversion> Corrector(const QString& allowed, const IPtr<IHbCharConversion>& conversion)
{
    return IPtr<IHbStringConversion>(
        new THbELPStringCorrector(IPtr<IHbCharCondition>(new THbELPCharsAllowed(allowed)), conversion));
}

} // namespace

IPtr<IHbCharConversion> TELPPKPCargoFactoriesPreparator::CharsConversionPL()
{
    return IPtr<IHbCharConversion>(new THbELPCharCorrectorGroup({Diacritics(), Dashes(), LineBreaks()}));
}

IPtr<IHbCharConversion> TELPPKPCargoFactoriesPreparator::CharsConversionDE()
{
    return IPtr<IHbCharConversion>(new THbELPCharCorrectorGroup({Diacritics(), Dashes(), LineBreaks()}));
}

// Leaves out LineBreaks(), unlike the PL and DE groups, so the three cannot simply be merged into
// one.
IPtr<IHbCharConversion> TELPPKPCargoFactoriesPreparator::CharsConversionRU()
{
    return IPtr<IHbCharConversion>(new THbELPCharCorrectorGroup({Diacritics(), Dashes()}));
}

IPtr<IHbStringConversion> TELPPKPCargoFactoriesPreparator::StringCorrectorPL()
{
    return Corrector(SELPCharsAllowedPL, CharsConversionPL());
}

IPtr<IHbStringConversion> TELPPKPCargoFactoriesPreparator::StringCorrectorDE()
{
    return Corrector(SELPCharsAllowedDE, CharsConversionDE());
}

IPtr<IHbStringConversion> TELPPKPCargoFactoriesPreparator::StringCorrectorRU()
{
    return Corrector(SELPCharsAllowedRU, CharsConversionRU());
}

// The three factories share one interface, so the registered name is what tells them apart. The
// lambdas capture nothing and build their correctors when called, not at registration.
void TELPPKPCargoFactoriesPreparator::PrepareCorrectors()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IHbXMLDocumentProcess>(
        [] { return IPtr<IHbXMLDocumentProcess>(new THbELPDocumentCorrector(StringCorrectorPL())); },
        SELPDocumentCorrectorCountry);
    c.RegisterFactory<IHbXMLDocumentProcess>(
        [] {
            // The Polish corrector goes first and the second language follows with its marker,
            // "De" here and "Ru" for SMGS; corrector and marker must be changed as a pair.
            return IPtr<IHbXMLDocumentProcess>(
                new THbELPDocumentCorrector(StringCorrectorPL(), StringCorrectorDE(), QStringLiteral("De")));
        },
        SELPDocumentCorrectorCIM);
    c.RegisterFactory<IHbXMLDocumentProcess>(
        [] {
            return IPtr<IHbXMLDocumentProcess>(
                new THbELPDocumentCorrector(StringCorrectorPL(), StringCorrectorRU(), QStringLiteral("Ru")));
        },
        SELPDocumentCorrectorSMGS);
}

IPtr<IHbDbEnumerationNames<int>> TELPPKPCargoFactoriesPreparator::PayerCodes()
{
    // QT_TRANSLATE_NOOP only marks the texts for translation, so the names stored below are the
    // Polish originals. The number in a text repeats its key and must be kept equal to it.
    static const std::pair<int, const char*> codes[] = {
        {11, QT_TRANSLATE_NOOP("ELP", "nadawca (11)")},
        {12, QT_TRANSLATE_NOOP("ELP", "nadawca wg umowy rozliczeniowej (12)")},
        {13, QT_TRANSLATE_NOOP("ELP", "płatnik w imieniu nadawcy wg umowy handlowej (13)")},
        {21, QT_TRANSLATE_NOOP("ELP", "odbiorca (21)")},
        {22, QT_TRANSLATE_NOOP("ELP", "odbiorca wg umowy rozliczeniowej (22)")},
        {23, QT_TRANSLATE_NOOP("ELP", "płatnik w imieniu odbiorcy wg umowy handlowej (23)")},
        {31, QT_TRANSLATE_NOOP("ELP", "płatnik wg umowy (31)")},
    };
    IPtr<IHbDbEnumerationNames<int>> names(new THbDbEnumerationNames<int>());
    for (const auto& [code, name] : codes)
        names->AddOrUpdate(code, QString::fromUtf8(name));
    return names;
}

void TELPPKPCargoFactoriesPreparator::Prepare()
{
    // Passes the function itself, so the table is built when the factory is called.
    GlobalContainer().RegisterFactory<IHbDbEnumerationNames<int>>(&PayerCodes, SELPKrajPlatnikKody);
    PrepareCorrectors();
}
