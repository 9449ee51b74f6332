// The legacy text and number routines.

#include "editor/model/uRvTekstUtils.h"

#include "RvAppDoubles.h"
#include <gtest/gtest.h>

namespace {

TEST(TekstUtils, CheckMaskComparesOnlyTheMasksLength)
{
    struct TCase {
        const char* Mask;
        QString Text;
        bool Ok;
    };
    const QChar nul(0);
    // Text beyond the mask is ignored, so 12x passes 00, but text shorter than the mask fails. A 9
    // accepts a blank or a null character, while ? refuses the null. The mask character x fails
    // even against x.
    const TCase cases[] = {
        {"00", "1a", false}, {"00", "12x", true}, {"00", "1", false},    {"99", QString(" ") + nul, true},
        {"??", QString("a") + nul, false},        {"?", "x", true},     {"x", "x", false},
        {"0", QString(QChar(0x00A0)), true},  // the thousands separator
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CheckMask(c.Mask, c.Text), c.Ok) << c.Mask << " / " << c.Text.toStdString();
}

TEST(TekstUtils, NumbersInFixedWidths)
{
    // The grouped form of 1234567 needs nine characters: width 10 pads it on the left, while width
    // 5 drops the separators and keeps the first five digits.
    EXPECT_EQ(FormatLong(5, 1234567), "12345");
    EXPECT_EQ(FormatLong(10, 1234567), QString(" 1") + QChar(0x00A0) + "234" + QChar(0x00A0) + "567");
    EXPECT_EQ(FormatLong(3, 42), " 42");
    EXPECT_EQ(FormatL(8, 2, 3.14159), "    3,14");
    EXPECT_EQ(FormatL(4, 0, 12.6), "  13");
    // The full text 12345,5 has 7 characters, so the tail starts at position 7 - 4 - 1 = 2,
    // counted from 1, and gives 234 after the question mark.
    EXPECT_EQ(FormatL(4, 1, 12345.5), "?234") << "too long: '?' and w - 1 characters from length - w - 1";
    // Reading stops at the first character that is no part of a number; with no number at all the
    // value is 0.
    EXPECT_EQ(FormatLS("2.5abc", 5, 1), "  2,5");
    EXPECT_EQ(FormatLS("x", 3, 0), "  0");
}

TEST(TekstUtils, NumberTests)
{
    EXPECT_TRUE(IsNumber("  12"));
    EXPECT_TRUE(IsNumber("-7"));
    // Blanks are accepted before the number but not after it.
    EXPECT_FALSE(IsNumber("12 "));
    EXPECT_FALSE(IsNumber("1,5")) << "a comma reads as a point: no whole number";
    EXPECT_FALSE(IsNumber(""));
    EXPECT_FALSE(IsNumber("99999999999"));
    // Here blanks, commas and points may stand anywhere, but at least one digit is required.
    EXPECT_TRUE(TylkoLiczba(" 1,5."));
    EXPECT_FALSE(TylkoLiczba(" ,."));
    EXPECT_FALSE(TylkoLiczba("1a"));
    // Takes 5 characters from position 2, counted from 1, and keeps their digits; the last
    // argument limits how many digits are returned.
    EXPECT_EQ(OdczytajLiczbeZLancucha("ab12c345", 2, 5, 9), "123") << "b12c3";
    EXPECT_EQ(OdczytajLiczbeZLancucha("12345", 1, 5, 3), "123");
    EXPECT_EQ(OdczytajLiczbeZLancucha("12", 5, 3, 3), "");
}

TEST(TekstUtils, BlanksAndLines)
{
    EXPECT_EQ(UsunZbedneSpacje(" "), "");
    EXPECT_EQ(UsunZbedneSpacje(""), "");
    // Null characters count as blanks: the two between a and b shrink to one space.
    EXPECT_EQ(UsunZbedneSpacje(QString("  a") + QChar(0) + QChar(0) + "b  "), "a b");
    // The line ends after the last blank that fits, and that blank is counted: "abc " gives 4.
    // Without a blank the text is cut at the width.
    EXPECT_EQ(WydzielLinieTekstu("abc def", 5), 4);
    EXPECT_EQ(WydzielLinieTekstu("abc", 5), 3);
    EXPECT_EQ(WydzielLinieTekstu("abcdefgh", 5), 5);
    EXPECT_FALSE(HasLang1("abc", 0));
    EXPECT_FALSE(HasLang2("abc", 9));
}

// Records what it is given instead of drawing a window. Show sets the flag only if caption and
// text are both present by then, so a call made too early leaves it false.
class TTestProgressView : public TNullProgress, public virtual IProgressView {
    HB_CLASS(TTestProgressView, TNullProgress)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TNullProgress::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TNullProgress::_AddRef(); }
    int32_t _Release() override { return TNullProgress::_Release(); }
    void SetTitle(const QString& v) override { Title = v; }
    void SetInfoText(const QString& v) override { Info = v; }
    void Hide() override { Shown = false; }
    void Show() override { Shown = !Title.isEmpty() && !Info.isEmpty(); }
    QString Title, Info;
    bool Shown = false;
};

TEST(TekstUtils, AProgressViewIsShownWithItsCaptionAndText)
{
    // Registered first, so that CreateProgressView gets this object; the pointer comparison below
    // confirms it.
    auto* v = RegisterDouble<IProgressView>(new TTestProgressView);
    IPtr<IProgressView> got = CreateProgressView("Odczyt", "Odczyt pliku: a.sht");
    EXPECT_EQ(got.get(), static_cast<IProgressView*>(v));
    EXPECT_EQ(v->Title, "Odczyt");
    EXPECT_EQ(v->Info, "Odczyt pliku: a.sht");
    EXPECT_TRUE(v->Shown) << "shown once caption and text are set";
}

}  // namespace
