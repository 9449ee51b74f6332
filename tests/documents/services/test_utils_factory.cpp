// The utility registrations: the transport transliteration and the reader of
// a workbook's carrier shipment ids.

#include "documents/import/HbShtFile.h"
#include "framework/HbLanguagesUtils.h"
#include "platform/di/Container.h"
#include "documents/services/HbRvUtils.Factory.h"

#include <gtest/gtest.h>

namespace {

TEST(HbRvUtilsFactory, CargoIsTransliteratedByItsSoundInTheCaseItHad)
{
    GlobalContainer().Clear();
    THbRvUtilsPreparator::Prepare();
    IPtr<IHbStringConversion> c = ServiceLocator::GetService<IHbStringConversion>(TRANSPORTATION_PL_TO_RU_TRANSLITERATION);
    THbLanguageTransliterationPL2RU plain;
    const struct {
        const char* text;
        const char* spoken;  // as it is transliterated
    } cases[] = {
        {"PKP CARGO S.A.", "PKP KARGO S.A."},
        {"pkp cargo", "pkp kargo"},
        {"Cargo Łódź", "Kargo Łódź"},
        {"CaRgO", "KaRgO"},
        {"Kolej", "Kolej"},
    };
    for (const auto& x : cases) {
        const QString spoken = plain.Execute(QString::fromUtf8(x.spoken));
        EXPECT_EQ(c->Execute(QString::fromUtf8(x.text)), spoken) << x.text;
    }
    // the letter case stays: small letters give small Russian letters
    EXPECT_EQ(c->Execute(QStringLiteral("cargo")), c->Execute(QStringLiteral("CARGO")).toLower());
    EXPECT_NE(c->Execute(QStringLiteral("cargo")), c->Execute(QStringLiteral("CARGO")));
    // a new conversion at each resolution
    EXPECT_NE(c, ServiceLocator::GetService<IHbStringConversion>(TRANSPORTATION_PL_TO_RU_TRANSLITERATION));
    EXPECT_NE(dynamic_cast<THbSHTDocumentELPId*>(ServiceLocator::GetService<IHbSHTDocumentELPId>().get()), nullptr);
    GlobalContainer().Clear();
}

} // namespace
