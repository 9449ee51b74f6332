// The UTI number's editing rules shared by the wagons grids: the kind's mask
// and maximum length with upper case, and the pattern the number is shown
// through. The grid's own use of them is in the wagons grid's tests.

#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/editor/widgets/uELPUI.UTINumber.h"
#include <gtest/gtest.h>

namespace {

TEST(UTINumberEdit, TheValidatorTakesTheKindsMaskInUpperCaseUpToItsLength)
{
    struct TCase {
        QString Mask;
        const char* Typed;
        QValidator::State State;
        const char* Result;
    };
    const QString checked = SELPUTINumberMask;
    const TCase cases[] = {
        {checked, "", QValidator::Intermediate, ""},
        {checked, "cs", QValidator::Intermediate, "CS"},
        {checked, "csqu305", QValidator::Intermediate, "CSQU305"},
        {checked, "csqu3054383", QValidator::Acceptable, "CSQU3054383"},
        {checked, "CSQU30543830", QValidator::Invalid, "CSQU30543830"},  // beyond 11
        {checked, "CS1", QValidator::Invalid, "CS1"},                    // a digit among the letters
        {checked, "CSQUA", QValidator::Invalid, "CSQUA"},                // a fifth letter
        {checked, "CSQU 305", QValidator::Invalid, "CSQU 305"},
        {QString(), "a-1 x", QValidator::Acceptable, "A-1 X"},           // no mask: any text
        {QString(), "", QValidator::Acceptable, ""},
        {QString(), "abcdefghijkl", QValidator::Invalid, "ABCDEFGHIJKL"},
    };
    for (const TCase& c : cases) {
        TELPUTINumberValidator v(c.Mask, 11);
        QString text = QString::fromLatin1(c.Typed);
        int pos = int(text.size());
        EXPECT_EQ(v.validate(text, pos), c.State) << c.Typed << " mask " << c.Mask.toStdString();
        EXPECT_EQ(text, QString::fromLatin1(c.Result)) << c.Typed;
    }
}

TEST(UTINumberEdit, ANumberIsShownThroughTheSystemsPattern)
{
    EXPECT_EQ(SELPUTINumberPattern, QStringLiteral("##########-#"));
    EXPECT_EQ(ELPUTINumberShown(QStringLiteral("CSQU3054383")), QStringLiteral("CSQU305438-3"));
    EXPECT_EQ(ELPUTINumberShown(QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(ELPUTINumberShown(QString()), QString());
    // the pattern's dash follows the tenth character, the rest is appended
    EXPECT_EQ(ELPUTINumberShown(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGHIJ-"));
    EXPECT_EQ(ELPUTINumberShown(QStringLiteral("ABCDEFGHIJKL")), QStringLiteral("ABCDEFGHIJ-KL"));
}

} // namespace
