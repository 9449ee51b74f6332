/*
 * Checks colour arithmetic, the grouping of change signals, and the text and font decorators down
 * to the canvas they paint. A decorator is set up through its setters, a CountingNotifier counts
 * the signals that leave it, and ApplyFontDecorator or ApplyTextDecorator then writes the settings
 * into a plain font or canvas whose fields are compared. Font classes are found by name only while
 * RegisterHbGraphicTypes is in force, so tests that look one up with success call it first.
 * TRecordingRegistry goes into the global container to catch what that registration announces.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbColors.h"
#include "framework/ui/HbGraphic.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>

namespace {

// The interface methods are forwarded so that the reference count of TInterfacedObject serves
// IChangeNotifier too. The test's IPtr and the one given to the decorator then share one count,
// and Count stays readable while both hold the object.
class CountingNotifier : public TInterfacedObject, public virtual IChangeNotifier {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Changed() override { ++Count; }
    int Count = 0;
};

TEST(Colors, StandardTableInOrderWithPolishNames)
{
    QList<QPair<TColor, QString>> rows;
    GetColorValuesPl([&](TColor c, const QString& n) { rows.append({c, n}); });
    // ASSERT stops the test here on a short table, since rows[11] and last() below need the rows
    // to exist.
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows.first(), qMakePair(TColor(0), QStringLiteral("Czarny")));
    // TColor holds red in the low byte, then green, then blue: 0x00FFFF is full red plus full
    // green, which is yellow.
    EXPECT_EQ(rows[11], qMakePair(TColor(0x00FFFF), QStringLiteral("Żółty")));
    EXPECT_EQ(rows.last(), qMakePair(TColor(0xFFFFFF), QStringLiteral("Biały")));
}

// The percentage is taken of 255, not of the channel's own value, and added to or taken from each
// channel by itself. 20% is 51 (0x33), so black brightens to 0x333333 and white darkens to
// 0xCCCCCC. A negative percentage reverses the direction: -10 takes 25.5 from 0x30, 0x20 and 0x10,
// giving 22.5, 6.5 and -9.5, which round and clamp to 0x17, 0x07 and 0. In the last row 0xF0 +
// 25.5 stops at 0xFF while the two zero channels rise to 0x1A.
TEST(Colors, BrighterAndDarkerClampEachChannel)
{
    struct Case {
        TColor in;
        double pct;
        bool bright;
        TColor out;
    } cases[] = {
        {0x000000, 20, true, 0x333333},  {0xFFFFFF, 20, false, 0xCCCCCC}, {0xFFFFFF, 20, true, 0xFFFFFF},
        {0x000000, 20, false, 0x000000}, {0x102030, -10, true, 0x000717}, {0x0000F0, 10, true, 0x1A1AFF},
    };
    for (const Case& c : cases) {
        const TColor got = c.bright ? ColorBrighter(c.in, c.pct) : ColorDarker(c.in, c.pct);
        EXPECT_EQ(got, c.out) << std::hex << c.in;
    }
}

// Disable calls nest: signals are held until as many Enable calls have come, and then one signal
// stands for all the changes made meanwhile.
TEST(ChangeSupport, NestedDisableEnableGiveOneSignal)
{
    THbColorDecorator d;
    IPtr<CountingNotifier> n(new CountingNotifier());
    d.SetChangeNotify(IPtr<IChangeNotifier>(n.get()));
    d.ChangeSupport()->Disable();
    d.ChangeSupport()->Disable();
    d.SetChangeKind(cckBright);
    d.SetPercent(10);
    d.ChangeSupport()->Enable();
    // One Disable is still open here, so this change joins the two made before it.
    d.SetPercent(30);
    d.ChangeSupport()->Enable();
    EXPECT_EQ(n->Count, 1);
    d.ChangeSupport()->Disable();
    d.ChangeSupport()->Enable();
    EXPECT_EQ(n->Count, 1); // nothing changed, nothing signalled
    d.SetPercent(30);
    EXPECT_EQ(n->Count, 1); // the same value signals nothing
    d.SetPercent(31);
    EXPECT_EQ(n->Count, 2);
}

// The setters differ in kind (colour, size, style) but belong to one decorator, so its single
// ChangeSupport folds them into one signal.
TEST(ChangeSupport, ThreeFontSettersBetweenDisableAndEnableGiveOneSignal)
{
    THbFontDecorator d;
    IPtr<CountingNotifier> n(new CountingNotifier());
    d.SetChangeNotify(IPtr<IChangeNotifier>(n.get()));
    d.ChangeSupport()->Disable();
    d.SetColor(0x0000FF);
    d.SetSize(2);
    d.SetStyleBold(dvAdd);
    EXPECT_EQ(n->Count, 0);
    d.ChangeSupport()->Enable();
    EXPECT_EQ(n->Count, 1);
}

// Assign copies several properties yet must signal the target once, as if its setters had run
// between Disable and Enable. The copied values are then proved by applying the target to a font.
TEST(FontDecorator, AssignSignalsTargetOnceAndApplies)
{
    THbFontDecorator src, dst;
    src.SetColor(0x00FF00);
    src.SetSize(3);
    src.SetStyleItalic(dvAdd);
    src.SetStyleBold(dvRemove);
    IPtr<CountingNotifier> n(new CountingNotifier());
    dst.SetChangeNotify(IPtr<IChangeNotifier>(n.get()));
    dst.Assign(&src);
    EXPECT_EQ(n->Count, 1);
    vcl::TFont font;
    // The starting font is chosen to show each rule: size 10 plus 3 gives 13, and bold is on so
    // that dvRemove has something to take away.
    font.Font.setPointSize(10);
    font.Font.setBold(true);
    ApplyFontDecorator(font, &dst);
    EXPECT_EQ(font.Color, 0x00FF00);
    EXPECT_EQ(font.Font.pointSize(), 13);
    EXPECT_TRUE(font.Font.italic());
    EXPECT_FALSE(font.Font.bold());
    // With skSet the size is absolute: the font goes from 13 to 3, not to 16.
    dst.SetSizeKind(skSet);
    ApplyFontDecorator(font, &dst);
    EXPECT_EQ(font.Font.pointSize(), 3);
    THbColorDecorator other;
    // A colour decorator can't take its values from a font decorator, and Assign throws instead of
    // copying nothing in silence.
    EXPECT_ANY_THROW(other.Assign(&src));
}

// A class name that can't be resolved raises no error; it leaves the decorator without a font
// part. Applying it then sets the brush from the colour and must not touch the canvas font, which
// is why that font starts with a colour of its own.
TEST(TextDecorator, UnknownFontClassKeepsOnlyTheColour)
{
    THbTextDecorator d;
    d.SetFontClassName(QStringLiteral("TNieznanyFont"));
    EXPECT_EQ(d.FontObject(), nullptr);
    EXPECT_EQ(d.FontDecorator(), nullptr);
    d.SetColor(0x0000FF);
    vcl::TCanvas canvas;
    canvas.Font.Color = 0x111111;
    ApplyTextDecorator(canvas, &d);
    EXPECT_EQ(canvas.BrushColor, 0x0000FF);
    EXPECT_EQ(canvas.Font.Color, 0x111111);
}

TEST(TextDecorator, FontDecoratorChangesReachTheClient)
{
    RegisterHbGraphicTypes();
    THbTextDecorator d;
    IPtr<CountingNotifier> n(new CountingNotifier());
    d.SetChangeNotify(IPtr<IChangeNotifier>(n.get()));
    d.SetFontClassName(QStringLiteral("THbFontDecorator"));
    ASSERT_NE(d.FontDecorator(), nullptr);
    // Setting the font class may signal by itself, so the count is taken after it and only the
    // change to the inner decorator is measured.
    const int before = n->Count;
    d.FontDecorator()->SetStyleUnderline(dvAdd);
    EXPECT_EQ(n->Count, before + 1);
    vcl::TCanvas canvas;
    ApplyTextDecorator(canvas, &d);
    EXPECT_TRUE(canvas.Font.Font.underline());
    EXPECT_EQ(canvas.BrushColor, clWindow); // clDefault leaves the brush
}

// The font part may be a whole TFont definition instead of a decorator. FontObject() and
// FontDecorator() look at the same part as two different types, so at most one of them is non-null
// here.
TEST(TextDecorator, PlatformFontIsMadeByClassNameAndSignalsItsChanges)
{
    RegisterHbGraphicTypes();
    THbTextDecorator d;
    IPtr<CountingNotifier> n(new CountingNotifier());
    d.SetChangeNotify(IPtr<IChangeNotifier>(n.get()));
    d.SetFontClassName(QStringLiteral("TFont"));
    ASSERT_NE(d.FontObject(), nullptr);
    EXPECT_EQ(d.FontClass(), vcl::TFontObject::StaticClass());
    EXPECT_EQ(d.FontDecorator(), nullptr);
    const int before = n->Count;
    d.FontObject()->SetSize(14);
    d.FontObject()->SetStyle({vcl::fsBold});
    d.FontObject()->SetColor(0x0000FF);
    // No Disable is open, so each of the three setters signals on its own.
    EXPECT_EQ(n->Count, before + 3);
    vcl::TCanvas canvas;
    ApplyTextDecorator(canvas, &d);
    EXPECT_EQ(canvas.Font.Font.pointSize(), 14);
    EXPECT_TRUE(canvas.Font.Font.bold());
    EXPECT_EQ(canvas.Font.Color, 0x0000FF);

    // Another class frees the font and makes the new one; none clears both.
    d.SetFontClass(THbFontDecorator::StaticClass());
    EXPECT_EQ(d.FontObject(), nullptr);
    ASSERT_NE(d.FontDecorator(), nullptr);
    EXPECT_EQ(d.FontClassName(), QStringLiteral("THbFontDecorator"));
    d.SetFontClass(nullptr);
    EXPECT_EQ(d.Font(), nullptr);
    EXPECT_TRUE(d.FontClassName().isEmpty());
}

// The target starts without a font part, so reading must create it from the stored class name
// before size and style have anywhere to go. The XML is attached to the checks to show what was
// written.
TEST(TextDecorator, StreamsColourFontClassAndFont)
{
    RegisterHbGraphicTypes();
    THbTextDecorator src;
    src.SetColor(0x00FF00);
    src.SetFontClassName(QStringLiteral("TFont"));
    src.FontObject()->SetSize(11);
    src.FontObject()->SetStyle({vcl::fsItalic, vcl::fsUnderline});
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(&src);
    THbTextDecorator dst;
    THbXMLSerializerCore::ObjectDeserializeFromString(&dst, xml);
    EXPECT_EQ(dst.Color(), 0x00FF00) << qPrintable(xml);
    ASSERT_NE(dst.FontObject(), nullptr) << qPrintable(xml);
    EXPECT_EQ(dst.FontObject()->Size(), 11);
    EXPECT_EQ(dst.FontObject()->Style(), (vcl::TFontStyles{vcl::fsItalic, vcl::fsUnderline}));
}

// Records what is registered in the options-repository registry.
class TRecordingRegistry : public TInterfacedObject, public virtual IHbObjectRepositoryRegistry {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void RegisterKind(const QString&, const QString&) override {}
    void UnregisterKind(const QString&) override {}
    // Each call becomes one string, "+kind|class|caption" to add and "-kind|class" to remove, so a
    // test can compare content and order in one step.
    void RegisterKindClass(const QString& kind, const QString& className, const QString& caption) override
    {
        Calls << QStringLiteral("+%1|%2|%3").arg(kind, className, caption);
    }
    // Goes through the overload that takes a name, so registering by class or by name leaves the
    // same record.
    void RegisterKindClass(const QString& kind, TClass cls, const QString& caption) override
    {
        RegisterKindClass(kind, cls->Name(), caption);
    }
    void UnregisterKindClass(const QString& kind, const QString& className) override
    {
        Calls << QStringLiteral("-%1|%2").arg(kind, className);
    }
    void UnregisterKindClass(const QString& kind, TClass cls) override { UnregisterKindClass(kind, cls->Name()); }
    // Removal without a kind is recorded as "-class" alone, which keeps it apart from removal
    // within a kind.
    void UnRegisterKindClass(const QString& className) override { Calls << QStringLiteral("-%1").arg(className); }
    void UnRegisterKindClass(TClass cls) override { UnRegisterKindClass(cls->Name()); }
    QStringList Calls;
};

TEST(TextDecorator, RegisteredInTheViewOptionsKindAndFontClassList)
{
    IPtr<TRecordingRegistry> reg(new TRecordingRegistry);
    // The recorder must be in the container before the types are registered, because registration
    // reaches it only from there.
    GlobalContainer().RegisterInstance<IHbObjectRepositoryRegistry>(IPtr<IHbObjectRepositoryRegistry>(reg.get()));
    RegisterHbGraphicTypes();
    EXPECT_EQ(reg->Calls, QStringList{QStringLiteral("+Widoki - parametry|THbTextDecorator|Parametry wyświetlania tekstu")});
    THbClassList* list = SelectableClassRegistry().SelectedClass().GetClassList(QStringLiteral("HbFontDecoratorClassListId"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SelectClassList(),
              (QStringList{QStringLiteral("THbFontDecorator=Dekorator fontu"), QStringLiteral("TFont=Definicja fontu")}));

    UnregisterHbGraphicTypes();
    EXPECT_EQ(reg->Calls.last(), QStringLiteral("-Widoki - parametry|THbTextDecorator"));
    // Unregistering also takes the class out of the lookup by name, which is what makes
    // SetFontClassName below end with no font.
    EXPECT_EQ(FindClass(QStringLiteral("TFont")), nullptr);
    THbTextDecorator d;
    d.SetFontClassName(QStringLiteral("TFont"));  // no longer known by name
    EXPECT_EQ(d.Font(), nullptr);
    // Puts the classes back, since the registry is global and later tests in the same process
    // share it.
    RegisterHbGraphicTypes();
}

// One call changes both the font and the background in place, each by its own decorator. 20% of
// 255 is 51, so black text rises to 0x333333 and a white background falls to 0xCCCCCC.
TEST(TextColorDecorator, LightensFontAndDarkensBackground)
{
    THbTextColorDecorator d;
    d.Font()->SetChangeKind(cckBright);
    d.Font()->SetPercent(20);
    d.Background()->SetChangeKind(cckDark);
    d.Background()->SetPercent(20);
    vcl::TFont font;
    font.Color = 0x000000;
    TColor back = 0xFFFFFF;
    d.SetDecorator(font, back);
    EXPECT_EQ(font.Color, 0x333333);
    EXPECT_EQ(back, 0xCCCCCC);
}

} // namespace
