// Per-copy rubric printing: the rules of a form's configuration, the
// service that finds a form's configuration in the options repository, and
// the print program's script functions (margins, copy pictures, DrukujDane).

#include "framework/HbAppOptions.h"
#include "framework/HbBoundObject.h"
#include "framework/HbClassLists.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "printprog/reports/uDrukRubrykInfo.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/ufrxFunkcje.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One configuration item in short form. The tables fill it by position, so the order of the
// members matters: {"R", "1 3"} means an active item with doWykonaj.
struct TItem {
    const char* rubryka;
    const char* egzemplarze;   // nullptr: an item without a rule
    TWydrukOperacja operacja = doWykonaj;
    bool aktywna = true;
};

// Builds a real configuration from the short form. Items are added in list order, which the tests
// depend on, because the first active item of a rubric decides.
std::unique_ptr<TRubrykaDrukInfo> Config(std::initializer_list<TItem> items)
{
    // The rule class is set by name further down, so the types are registered first. RubrykiRepo
    // also registers them in SetUp, so repeated registration has to be accepted.
    RegisterDrukRubrykTypes();
    auto c = std::make_unique<TRubrykaDrukInfo>();
    // The unique_ptr owns the object, so interface references that come and go must not end its
    // life as well.
    c->RemoveReferenceCount();
    for (const TItem& i : items) {
        TRubrykaDrukInfoItem* item = c->DrukInfoColl()->Add();
        item->SetRubrykaId(QString::fromLatin1(i.rubryka));
        item->SetAktywna(i.aktywna);
        if (i.egzemplarze) {
            item->SetDrukInfoClassName(QStringLiteral("TRubrykaDrukInfoKopie"));
            auto* rule = static_cast<TRubrykaDrukInfoKopie*>(item->DrukInfo());
            rule->SetEgzemplarze(QString::fromLatin1(i.egzemplarze));
            rule->SetOperacja(i.operacja);
        }
    }
    return c;
}

// The answers for copies 1, 2 and 3 as "TFT".
QString Answers(IQDRubrykaDrukInfo& info, const char* rubryka)
{
    QString s;
    // A list "1 3" gives "TFT" with doWykonaj and "FTF" with doPomin.
    for (int copy = 1; copy <= 3; ++copy)
        s += info.Drukuj(QString::fromLatin1(rubryka), copy) ? u'T' : u'F';
    return s;
}

TEST(DrukRubryk, TheFirstActiveItemOfTheRubricDecidesPerCopy)
{
    // Two rows traced: "01  3 " splits into "01" and "3", and copy 1 is compared as "1", so only
    // copy 3 prints. With an inactive first item, its "1" is skipped and the second item, written
    // "r", gives "FTT" from "2 3".
    const struct {
        const char* name;
        // The braces of the table initialise this member directly, so the arrays behind the lists
        // live as long as cases. A list copied to a longer-lived place would dangle.
        std::initializer_list<TItem> items;
        const char* r;      // answers for rubric R
        const char* other;  // answers for another rubric
    } cases[] = {
        {"print on 1 and 3", {{"R", "1 3"}}, "TFT", "TTT"},
        {"leave out on 1 and 3", {{"R", "1 3", doPomin}}, "FTF", "TTT"},
        {"inactive item", {{"R", "1 3", doWykonaj, false}}, "TTT", "TTT"},
        {"two items: the first counts", {{"R", "1"}, {"R", "2 3"}}, "TFF", "TTT"},
        {"an inactive first item lets the second decide", {{"R", "1", doWykonaj, false}, {"r", "2 3"}}, "FTT", "TTT"},
        {"no rule: never", {{"R", nullptr}}, "FFF", "TTT"},
        {"numbers compare as texts", {{"R", "01  3 "}}, "FFT", "TTT"},
        {"rubric ids ignore case", {{"r", "2"}}, "FTF", "TTT"},
    };
    for (const auto& c : cases) {
        auto config = Config(c.items);
        EXPECT_EQ(Answers(*config, "R"), QString::fromLatin1(c.r)) << c.name;
        // A rubric that has no item prints on each copy, unlike an active item without a rule,
        // which answers false.
        EXPECT_EQ(Answers(*config, "Inna"), QString::fromLatin1(c.other)) << c.name;
    }
}

TEST(DrukRubryk, AssignCopiesRulesAndChangedCopyListsAreReadAgain)
{
    auto source = Config({{"R", "1 3", doPomin}, {"S", nullptr, doWykonaj, false}});
    TRubrykaDrukInfo copy;
    copy.RemoveReferenceCount();
    copy.Assign(source.get());
    ASSERT_EQ(copy.DrukInfoColl()->Count(), 2);
    EXPECT_EQ(Answers(copy, "R"), QStringLiteral("FTF"));
    EXPECT_EQ(copy.DrukInfoColl()->GetItems(0)->DrukInfoClassName(), QStringLiteral("TRubrykaDrukInfoKopie"));
    EXPECT_EQ(copy.DrukInfoColl()->GetItems(1)->DrukInfo(), nullptr);
    EXPECT_FALSE(copy.DrukInfoColl()->GetItems(1)->Aktywna());
    EXPECT_EQ(copy.DrukInfoColl()->GetItems(0)->DisplayName(), QStringLiteral("R"));
    // the answer follows a changed list, not the first one read
    auto* rule = static_cast<TRubrykaDrukInfoKopie*>(copy.DrukInfoColl()->GetItems(0)->DrukInfo());
    // Answers has already read "1 3" from this rule. With "2", the copied operation doPomin leaves
    // out copy 2 alone.
    rule->SetEgzemplarze(QStringLiteral("2"));
    EXPECT_EQ(Answers(copy, "R"), QStringLiteral("TFT"));
    // a class outside the rules is refused
    EXPECT_THROW(copy.DrukInfoColl()->GetItems(0)->SetDrukInfoClassName(QStringLiteral("TRubrykaDrukInfo")), EInvalidCast);
    EXPECT_THROW(copy.DrukInfoColl()->GetItems(0)->SetDrukInfoClassName(QStringLiteral("TNieMaTakiej")), Exception);
}

TEST(DrukRubryk, TheClassListOffersTheCopiesRule)
{
    RegisterDrukRubrykTypes();
    THbClassList* list = SelectableClassRegistry().SelectedClass().GetClassList(QD_RUBRYKA_DRUK_INFO_LIST_ID);
    // The whole list is compared, so another class registered under this identifier makes the test
    // fail.
    EXPECT_EQ(list->SelectClassList(), QStringList{QStringLiteral("TRubrykaDrukInfoKopie=Lista egzemplarzy")});
}

// A repository of files in a folder of the test's own.
class RubrykiRepo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options left over from an earlier test are closed before a new set is opened.
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        GlobalContainer().RegisterType<IQDFormularzDrukInfo, TRubrykiDrukInfo>().AsSingleton();
        RegisterDrukRubrykTypes();
        PrepareObjRepoFileOptions(FDir.path(), QStringLiteral("test_root"));
        FRepo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    void TearDown() override
    {
        // The fixture drops its own reference first, so it does not keep the repository alive
        // while the options and the container are taken down.
        FRepo = nullptr;
        UnregisterDrukRubrykTypes();
        HbAppOptionsFinalize();
        GlobalContainer().Clear();
    }
    void Store(const QString& form, std::initializer_list<TItem> items)
    {
        auto config = Config(items);
        FRepo->PreparePath(QStringLiteral("\\Aplikacja\\Dokumenty\\%1\\Druk").arg(form));
        FRepo->OptionsSet(QDRubrykiDrukPath(form), HbLevelAplikacja, config.get(), {osoAllowCreate});
        FRepo->Save();
    }
    // Declared before FRepo, so the folder is destroyed after the repository reference.
    QTemporaryDir FDir;
    IPtr<IHbObjectRepository> FRepo;
};

TEST_F(RubrykiRepo, AFormsConfigurationIsReadOnceAndAFormWithoutOneAnswersFalse)
{
    Store(QStringLiteral("LP"), {{"R", "1 3"}});
    IPtr<IQDFormularzDrukInfo> info = ServiceLocator::GetService<IQDFormularzDrukInfo>();
    EXPECT_TRUE(info->Drukuj(QStringLiteral("LP"), QStringLiteral("R"), 1));
    EXPECT_FALSE(info->Drukuj(QStringLiteral("lp"), QStringLiteral("R"), 2));
    EXPECT_TRUE(info->Drukuj(QStringLiteral("LP"), QStringLiteral("Inna"), 2));
    // A repository that holds no configuration for the form gives false, although a configuration
    // without an item for the rubric gives true, as on the line above.
    EXPECT_FALSE(info->Drukuj(QStringLiteral("CIM"), QStringLiteral("R"), 1));
    // the first configuration found stays; a form found later is read then
    Store(QStringLiteral("LP"), {{"R", "2"}});
    Store(QStringLiteral("CIM"), {{"R", "2"}});
    // The stored list is now "2", yet copy 2 is still refused, because the service keeps the "1 3"
    // it read at the first question.
    EXPECT_FALSE(info->Drukuj(QStringLiteral("LP"), QStringLiteral("R"), 2));
    // The earlier failed search for CIM was not remembered, so this question finds the new
    // configuration.
    EXPECT_TRUE(info->Drukuj(QStringLiteral("CIM"), QStringLiteral("R"), 2));
    EXPECT_FALSE(info->Drukuj(QStringLiteral("CIM"), QStringLiteral("R"), 1));
}

// A program run without an options repository (a bare export) prints
// every rubric instead of failing on the missing service.
TEST(DrukRubryk, WithoutAnOptionsRepositoryEveryRubricPrints)
{
    GlobalContainer().Clear();
    ASSERT_FALSE(GlobalContainer().HasService<IHbObjectRepository>());
    IPtr<IQDFormularzDrukInfo> info(new TRubrykiDrukInfo);
    EXPECT_TRUE(info->Drukuj(QStringLiteral("LP"), QStringLiteral("23"), 2));
    EXPECT_TRUE(info->Drukuj(QStringLiteral("R27"), QStringLiteral("R"), 1));
}

// ---------------------------------------------------------------- script functions

class TFakeFileNames : public TInterfacedObject, public virtual IQDDocumentsFileNames, public virtual IQDFileNamesOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Add(const QString&, TQDFileNamesOptionsFactoryFnc) override {}
    // One object plays both interfaces: for R27 in any letter case it hands out a counted
    // reference to itself, otherwise nullptr.
    IPtr<IQDFileNamesOptions> FileOptions(const QString& id) override
    {
        return id.compare(QLatin1String("R27"), Qt::CaseInsensitive) == 0 ? IPtr<IQDFileNamesOptions>(this) : nullptr;
    }
    QString FileName(int copy) override { return QStringLiteral("tlo%1.png").arg(copy); }
};

class TCountingDrukInfo : public TInterfacedObject, public virtual IQDFormularzDrukInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Drukuj(const QString& form, const QString& rubric, int copy) override
    {
        // The two texts are filled in by one call, so a percent marker inside the form or rubric
        // would not be replaced by the other text.
        Calls << QStringLiteral("%1/%2/%3").arg(form, rubric).arg(copy);
        return copy == 1;
    }
    // The container creates the object and the test holds no pointer to it, so the record is
    // static. It outlives the object and has to be cleared before use.
    static inline QStringList Calls;
};

class ScriptFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalContainer().Clear();
        RegisterFrxFunkcje();
    }
    void TearDown() override
    {
        UnregisterFrxFunkcje();
        GlobalContainer().Clear();
    }
    Variant Calc(const QString& expression)
    {
        // A new engine for each expression, so only the container's services can carry state from
        // one call to the next.
        TfrxReportEngine e;
        return e.Calc(expression);
    }
};

TEST_F(ScriptFunctions, SyntaxLinesDescriptionsAndTheConstant)
{
    TfrxReportEngine e;
    const struct {
        const char* name;
        const char* syntax;
        const char* description;
    } expected[] = {
        {"MarginesyUstaw", "procedure MarginesyUstaw(const AControl: TfrxReportPage; const ALeftMargin, ATopMargin: Integer);",
         "Ustawienie wartości marginesów z zachowaniem rozmiaru strony."},
        {"DokumentPlikGrafiki", "function DokumentPlikGrafiki(const ADocumentId: String; const AEgzemplarz: Word): String;",
         "Funkcja zwraca nazwę pliku graficznego, który ma być użyty jako podkład do wydruku określonego egzemplarza "
         "dokumentu."},
        {"DrukujDane",
         "function DrukujDane(const AFormularzId: String; const ARubrykaId: String; const AEgzemplarz: Integer): Boolean;",
         "Określenie czy treść danej rubryki ma być drukowana."},
    };
    for (const auto& x : expected) {
        const TfrxScriptMethod* m = e.Script().FindMethod(QString::fromLatin1(x.name));
        ASSERT_NE(m, nullptr) << x.name;
        EXPECT_EQ(m->Syntax, QString::fromUtf8(x.syntax));
        EXPECT_EQ(m->Description, QString::fromUtf8(x.description));
        EXPECT_TRUE(m->Category.isEmpty());
    }
    EXPECT_EQ(VarToStr(e.Calc(QStringLiteral("ltR27"))), QStringLiteral("ltR27"));
    // The two modules must stand next to each other in this order. If the first is absent, the
    // slice cannot equal the expected pair.
    EXPECT_EQ(frxModuleClasses().mid(frxModuleClasses().indexOf(QStringLiteral("TfrxFunkcjePressdeck")), 2),
              (QStringList{QStringLiteral("TfrxFunkcjePressdeck"), QStringLiteral("TfrxFunkcjeQDDruk")}));
}

TEST_F(ScriptFunctions, MarginsMoveThePageContentKeepingItsSize)
{
    // The page starts with margins of 10, and a value of 0 or less leaves its direction alone.
    // Left 15 gives right 10 + 10 - 15 = 5, and top 40 gives bottom 20 - 40 = -20.
    const struct {
        double left, top;
        double l, t, r, b;
    } cases[] = {
        {15, 0, 15, 10, 5, 10},
        {0, 20, 10, 20, 10, 0},
        {-3, 40, 10, 40, 10, -20},   // far moves leave negative opposite margins
        {25, 25, 25, 25, -5, -5},
    };
    for (const auto& c : cases) {
        TfrxReportEngine e;
        // Each case needs a fresh page, because a margin moved by the previous case would change
        // the starting values.
        e.LoadFromString(R"(<report version="1"><page Name="Page1"/></report>)");
        e.RunStatements(QStringLiteral("MarginesyUstaw(Page1, %1, %2)").arg(c.left).arg(c.top));
        const TfrxPage* p = e.Template().FindPage(QStringLiteral("Page1"));
        EXPECT_DOUBLE_EQ(p->LeftMargin, c.l) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(p->TopMargin, c.t) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(p->RightMargin, c.r) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(p->BottomMargin, c.b) << c.left << "," << c.top;
    }
    TfrxReportEngine e;
    e.LoadFromString(R"(<report version="1"><page Name="Page1"/></report>)");
    EXPECT_THROW(e.RunStatements(QStringLiteral("MarginesyUstaw('Brak', 5, 5)")), EfrxReportError);
}

TEST_F(ScriptFunctions, CopyPicturesAndRubricQuestions)
{
    // without the services: no picture, nothing printed
    EXPECT_EQ(VarToStr(Calc(QStringLiteral("DokumentPlikGrafiki('R27', 2)"))), QString());
    // A missing service means false here, whereas TRubrykiDrukInfo without a repository answers
    // true.
    EXPECT_FALSE(Calc(QStringLiteral("DrukujDane('LP', 'R', 1)")).ToBool());

    // The services are added only now, after the same functions have run without them, so the
    // functions may not settle on a missing service at registration.
    GlobalContainer().RegisterInstance<IQDDocumentsFileNames>(IPtr<IQDDocumentsFileNames>(new TFakeFileNames));
    GlobalContainer().RegisterType<IQDFormularzDrukInfo, TCountingDrukInfo>().AsSingleton();
    EXPECT_EQ(VarToStr(Calc(QStringLiteral("DokumentPlikGrafiki('r27', 2)"))), QStringLiteral("tlo2.png"));
    // The fake would return "tlo0.png", so the empty text shows that copy 0 is turned away before
    // the file name is asked for.
    EXPECT_EQ(VarToStr(Calc(QStringLiteral("DokumentPlikGrafiki('R27', 0)"))), QString());
    EXPECT_EQ(VarToStr(Calc(QStringLiteral("DokumentPlikGrafiki('R27', 65536)"))), QString());   // a Word: 0
    EXPECT_EQ(VarToStr(Calc(QStringLiteral("DokumentPlikGrafiki('LP', 1)"))), QString());

    TCountingDrukInfo::Calls.clear();
    // two reports, each with its own groups, ask the one service
    EXPECT_TRUE(Calc(QStringLiteral("DrukujDane('LP', 'R', 1)")).ToBool());
    EXPECT_FALSE(Calc(QStringLiteral("DrukujDane('LP', 'S', 2)")).ToBool());
    EXPECT_EQ(TCountingDrukInfo::Calls, (QStringList{QStringLiteral("LP/R/1"), QStringLiteral("LP/S/2")}));
}

} // namespace
