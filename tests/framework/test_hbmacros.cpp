/*
 * Checks how macros in a text are replaced by their values, how circular references are reported
 * and how macro definitions are edited and merged. A source supplies names and values by index;
 * the resolver takes the source, looks for circles and then replaces in rounds until nested macros
 * are gone. The tests use a counting list, the macro info object and a property bag as sources.
 * Tests that create generators by class name register the types first.
 */
#include "framework/HbMacrosUtils.h"

#include "framework/HbClassLists.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// A plain list of macros that counts how often each value is produced.
class TListSource : public THbMacroAdapterBase {
    HB_CLASS(TListSource, THbMacroAdapterBase)
public:
    QList<QPair<QString, QString>> Macros;
    QList<int> Produced;
    int32_t GetCount() override { return int32_t(Macros.size()); }
    QString GetName(int32_t i) override { return Macros[i].first; }
    QString GetValue(int32_t i) override
    {
        // The list grows only as far as the highest index read, so an empty list means that no
        // value was produced.
        while (Produced.size() <= i)
            Produced.append(0);
        ++Produced[i];
        return Macros[i].second;
    }
};

class TNoCheckSource : public TListSource {
public:
    // The circle check reads values too, so it is switched off here to count only the reads made
    // by replacing.
    void CheckCircularRef() override {}
};

QString Resolve(const QList<QPair<QString, QString>>& macros, const QString& text)
{
    // The interface pointer takes the object over; the raw pointer may be used only while the
    // resolver lives.
    auto* src = new TListSource;
    src->Macros = macros;
    THbMacrosResolver r{IPtr<IHbMacroDataSource>(src)};
    return r.ResolveFromText(text);
}

} // namespace

TEST(MacrosResolver, ResolvesNestedValuesIgnoringCase)
{
    // In the second case %A% turns into "%B% %C%", then "%D% %D%", then "1 1". Reaching %D% along
    // two paths is not a circle and must not raise.
    struct Case {
        QList<QPair<QString, QString>> Macros;
        QString Text;
        QString Expected;
    } cases[] = {
        {{{"%A%", "x%B%y"}, {"%B%", "1"}}, "%a%", "x1y"},
        {{{"%A%", "%B% %C%"}, {"%B%", "%D%"}, {"%C%", "%D%"}, {"%D%", "1"}}, "%A%", "1 1"},
        {{{"%A%", "v"}}, "a %A% b %a%", "a v b v"},
        {{{"%A%", "v"}}, "no macros here", "no macros here"},
        {{{"%ZAŻÓŁĆ%", "ok"}}, "%zażółć%", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolve(c.Macros, c.Text), c.Expected) << c.Text.toStdString();
}

TEST(MacrosResolver, ValuesAreProducedOnlyForMacrosThatOccur)
{
    auto* src = new TNoCheckSource;
    src->Macros = {{"%A%", "x"}, {"%B%", "y"}};
    THbMacrosResolver r{IPtr<IHbMacroDataSource>(src)};
    EXPECT_EQ(r.ResolveFromText(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_TRUE(src->Produced.isEmpty());
    EXPECT_EQ(r.ResolveFromText(QStringLiteral("%b%%b%")), QStringLiteral("yy"));
    EXPECT_EQ(src->Produced.value(0), 0);
    EXPECT_EQ(src->Produced.value(1), 1);  // once per round, not per occurrence
}

TEST(MacrosResolver, CircularReferencesRaiseBeforeReplacing)
{
    // Found is the macro on the circle, not the one that leads into it: %A% goes to %B%, %B% to
    // %C% and back to %b%, so %B% is reported.
    struct Case {
        QList<QPair<QString, QString>> Macros;
        QString Found;
    } cases[] = {
        {{{"%A%", "%B%"}, {"%B%", "%A%"}}, "%A%"},
        {{{"%A%", "x%A%"}}, "%A%"},
        {{{"%A%", "%B%"}, {"%B%", "%C%"}, {"%C%", "%b%"}}, "%B%"},
    };
    for (const Case& c : cases) {
        try {
            // The text holds no macro at all, so the error must come from checking the
            // definitions.
            Resolve(c.Macros, QStringLiteral("text"));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Circular reference for macro: %1 found.").arg(c.Found));
        }
    }
}

TEST(MacroInfo, ActiveItemsOnlyAndCopyOrUpdateByName)
{
    RegisterHbMacrosUtilsTypes();
    THbMacroInfo info;
    auto* a = info.Macros()->Add();
    a->SetMacroName(QStringLiteral("%D%"));
    a->SetMacroValueClassName(QStringLiteral("THbMacroValueCurrentDate"));
    // Setting the class name has created the generator, which makes this cast valid. The quoted
    // format is literal text, so the result does not depend on the day.
    static_cast<THbMacroValueCurrentDate*>(a->MacroValue())->SetFormat(QStringLiteral("\"fixed\""));
    auto* b = info.Macros()->Add();
    b->SetMacroName(QStringLiteral("%OFF%"));
    b->SetMacroValueClassName(QStringLiteral("THbMacroValueCurrentDate"));
    b->SetActive(false);
    EXPECT_TRUE(info.MacrosChanged());

    std::unique_ptr<THbMacrosResolver> r(info.MacroResolverPrepare());
    // An inactive macro is not known to the resolver, so its name stays in the text.
    EXPECT_EQ(r->ResolveFromText(QStringLiteral("%d%/%OFF%")), QStringLiteral("fixed/%OFF%"));
    EXPECT_FALSE(info.MacrosChanged());

    THbMacroInfo other;
    auto* o = other.Macros()->Add();
    o->SetMacroName(QStringLiteral("%off%"));
    o->SetActive(true);
    // Names match without case: %off% updates the existing %OFF% instead of adding a third item,
    // and its spelling and active flag are taken over.
    info.CopyOrUpdate(&other);
    ASSERT_EQ(info.Macros()->Count(), 2);
    EXPECT_TRUE(info.Macros()->GetItems(1)->Active());
    EXPECT_EQ(info.Macros()->GetItems(1)->MacroName(), QStringLiteral("%off%"));
}

TEST(MacroInfo, GeneratorClassMustBeAGenerator)
{
    RegisterHbMacrosUtilsTypes();
    THbMacroInfo info;
    auto* a = info.Macros()->Add();
    EXPECT_THROW(a->SetMacroValueClassName(QStringLiteral("NoSuchGenerator")), EClassNotFound);
    EXPECT_THROW(a->SetMacroValueClassName(QStringLiteral("THbMacroInfo")), EInvalidCast);
    // A refused class name must leave no generator behind.
    EXPECT_EQ(a->MacroValue(), nullptr);
    a->SetMacroValueClassName(QString());
    EXPECT_EQ(a->MacroValueClassName(), QString());
}

TEST(MacroInfo, CurrentDateIsAChoosableGenerator)
{
    RegisterHbMacrosUtilsTypes();
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(HB_MACROS_GENERATORS_LIST_ID);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->contains(QStringLiteral("THbMacroValueCurrentDate=Bieżąca data")));
}

TEST(MacrosResolver, PropertyBagSourceChecksOnlyAfterAChange)
{
    auto* bag = new THbProperties;
    bag->Items(bag->Add(QStringLiteral("%A%"), QString(), pkString))->SetAsString(QStringLiteral("x%B%y"));
    bag->Items(bag->Add(QStringLiteral("%B%"), QString(), pkString))->SetAsString(QStringLiteral("1"));
    THbMacrosResolver r(HbPropertiesMacroDataSource(bag, true));
    EXPECT_EQ(r.ResolveFromText(QStringLiteral("%a%")), QStringLiteral("x1y"));
    // Resolving clears the changed mark, and the next edit sets it again, which is what makes the
    // following call check for circles.
    EXPECT_FALSE(bag->Changed());
    bag->Items(1)->SetAsString(QStringLiteral("%A%"));
    EXPECT_THROW(r.ResolveFromText(QStringLiteral("t")), Exception);
    // values produced at reading
    int n = 0;
    bag->Items(1)->SetAsString(QStringLiteral("v"));
    bag->Items(1)->SetOnGetText([&n](THbProperty*, QString& text) { text = QString::number(++n); });
    const QString first = r.ResolveFromText(QStringLiteral("%B%"));
    // Only the difference is compared: the first call may read the value for the check as well,
    // the second reads it once for replacing.
    EXPECT_EQ(r.ResolveFromText(QStringLiteral("%B%")).toInt(), first.toInt() + 1);
}
