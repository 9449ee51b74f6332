// Small configuration blocks: services put into a process's data, amounts in
// words (whole units, the keyboard's language, a value gone), wagon lengths
// (series checks, the wagon-type dialog and its No), the "SeriaWagonu"
// expression function and the number display hook.
#include "RvProcessTestEnv.h"

#include "editor/model/uRvLiczbaSlownie.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "editor/processes/fields/uRvAppEditorsGroupMove.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/ADExpression.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

namespace {

// 10: three amounts; 20: their words; 30: three wagon numbers; 40: their lengths.
std::vector<TFieldSpec> Layout()
{
    // Every group has three rows, so row n of a source group (10 or 30) is answered in row n of
    // its result group (20 or 40). The tests address cells by group id and a row counted from 1.
    return Groups({Group(10, 3, 12), Group(20, 3, 80), Group(30, 3, 12), Group(40, 3, 6)});
}

// Keyboard language double. The container creates the object and the tests never hold it, so the
// reported code is static and is set through the class. The fixture puts it back to "pol" before
// each test.
class TTestJezyk : public TInterfacedObject, public virtual IRvDokJezykKlawiatury {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLangIsoId() override { return Code; }
    static inline QString Code;
};

// Series 5352000..: two types; 7811500: one period; anything else one type.
class TTestDlugosci : public TInterfacedObject, public virtual IRvAppWagonyDlugosci {
public:
    HB_INTERFACED_OBJECT_METHODS
    int TypesCount(const QString& ASeria, bool& AJedenOkres) override
    {
        // For "7811500" the count is also 2, so only the one-period flag tells the caller that no
        // question is needed. The flag is written on every call, whatever the series.
        AJedenOkres = ASeria == u"7811500";
        return ASeria.startsWith(u"5352") || AJedenOkres ? 2 : 1;
    }
    // 1404 equals the first entry of TypesClone, so a 1446 in a result can only come from the type
    // picked in the dialog.
    int FindLength(const QString& ASeria, bool) override { return ASeria.startsWith(u"5352") ? 1404 : 1650; }
    QList<TRvWagonTypDlugosc> TypesClone(const QString&) override
    {
        return {{QStringLiteral("Eaos"), 1404}, {QStringLiteral("Eaos wzmocniony"), 1446}};
    }
};

// Stands in for the wagon-type dialog: it logs each question and replies from a queue, so a test
// can script the user's answers in order.
class TTestWybor : public TInterfacedObject, public virtual IRvDokWyborTypuWagonu {
public:
    HB_INTERFACED_OBJECT_METHODS
    uint32_t Wybierz(const QString& APozycja, const QString& AWagon, const QList<TRvWagonTypDlugosc>& ATypy,
                     int& AIndeks) override
    {
        // One entry holds position, wagon number and count of offered types, for example "1
        // 315253520011 2".
        Asked << APozycja + u' ' + AWagon + u' ' + QString::number(ATypy.size());
        // The second type is reported even when the answer is a refusal, so a process that read
        // the index without checking the answer would write 1446 and fail the tests.
        AIndeks = 1;
        // An empty queue acts as a cancelled dialog (11). The tests queue 10 to accept the choice
        // and 13 for No.
        return Answers.isEmpty() ? 11 : Answers.takeFirst();
    }
    static inline QStringList Asked;
    static inline QList<uint32_t> Answers;
};

class TTestSerie : public TInterfacedObject, public virtual IHbTruckSeriesResolver {
public:
    // Takes four characters from the fifth on: 315253520011 gives "seria 5352".
    HB_INTERFACED_OBJECT_METHODS
    QString Resolve(const QString& ANumber) override { return QStringLiteral("seria ") + ANumber.mid(4, 4); }
};

void RegisterDoubles()
{
    // The fixture is constructed anew for each test while the container is global, so the flag
    // keeps the doubles from being registered more than once per run.
    static bool done = false;
    if (done)
        return;
    done = true;
    GlobalContainer().RegisterType<IRvDokJezykKlawiatury, TTestJezyk>();
    GlobalContainer().RegisterType<IRvAppWagonyDlugosci, TTestDlugosci>();
    GlobalContainer().RegisterType<IRvDokWyborTypuWagonu, TTestWybor>();
    GlobalContainer().RegisterType<IHbTruckSeriesResolver, TTestSerie>();
}

class Small : public ::testing::Test {
protected:
    Small() : W(Layout())
    {
        RegisterDoubles();
        // The doubles keep their state in statics that outlive a test, so it is reset here; a
        // leftover answer or question would otherwise leak into the next one.
        TTestJezyk::Code = QStringLiteral("pol");
        TTestWybor::Asked.clear();
        TTestWybor::Answers.clear();
    }
    // A template because the modifiers under test are separate classes; it needs only the value,
    // result, custom data and active field members used below.
    template <class M>
    void Setup(M& AM, int AFrom, int ATo)
    {
        AM.Wartosci()->SetId(AFrom);
        AM.Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorGrupy"));
        AM.Wynik()->SetId(ATo);
        AM.Wynik()->SetIndeksTyp(dfikOffset);
        AM.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(W.ListData.get())));
        AM.PolaAktywne()->Add()->SetId(AFrom);
    }
    void Run(TRvDokProcesAutoModyfikator& AM, int AGroup)
    {
        // The current field has to be set before Execute and has to match the group that Setup
        // entered as active.
        W.Current.FieldId = AGroup;
        AM.Execute();
    }
    TTestWorkbook W;
};

}  // namespace

TEST_F(Small, AmountsInWordsTakeWholeUnitsAndBlankWhatIsNoLongerThere)
{
    TRvDokGenerujWartosciSlowne m;
    Setup(m, 10, 20);
    m.SetJezyk(wsjPolski);
    // The fraction is cut, not rounded: 1234,99 must read as 1234, where rounding would give 1235.
    W.Set(10, 1, QStringLiteral("1234,99"));
    W.Set(10, 2, QStringLiteral("0"));
    W.Set(10, 3, QStringLiteral("15"));
    // Old text next to a zero amount. It must end up blank, so the process has to clear the cell
    // and not merely skip the row.
    W.Set(20, 2, QStringLiteral("stare"));
    Run(m, 10);
    EXPECT_EQ(W.Text(20, 1), LiczbaSlownie(1234, 0));
    EXPECT_EQ(W.Text(20, 2), QString());
    EXPECT_EQ(W.Text(20, 3), LiczbaSlownie(15, 0));
}

TEST_F(Small, AmountsInWordsFollowTheKeyboardLanguageOnAuto)
{
    // On auto, "ger" gives 1, "rus" gives 2 and "eng" falls to 0. The last two rows show that an
    // explicit setting wins over the keyboard: German stays 1 although the code is "rus".
    struct Case {
        TRvDokWartosciSlowneJezyki Jezyk;
        const char* Code;
        int Expected;
    } cases[] = {{wsjAuto, "ger", 1}, {wsjAuto, "rus", 2}, {wsjAuto, "eng", 0}, {wsjNiemiecki, "rus", 1},
                 {wsjRosyjski, "pol", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        TRvDokGenerujWartosciSlowne m;
        m.SetJezyk(c.Jezyk);
        TTestJezyk::Code = QString::fromUtf8(c.Code);
        EXPECT_EQ(m.JezykNumer(), c.Expected);
    }
    TRvDokGenerujWartosciSlowne m;
    // A value outside the enum must raise an error that names the number, not fall back to a
    // default language.
    m.SetJezyk(TRvDokWartosciSlowneJezyki(7));
    try {
        m.JezykNumer();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wartość nie obsługiwana: 7"));
    }
}

TEST_F(Small, AmountInWordsOfAValueNoLongerVisitedIsBlanked)
{
    TRvDokGenerujWartosciSlowne m;
    Setup(m, 10, 20);
    // This iterator looks for the last value in place of the one set up by Setup. Once row 2 is
    // emptied the group holds no value to visit, yet the words written by the first run must still
    // go.
    m.Wartosci()->SetIteratorClassName(QStringLiteral("TRvDokIteratorOstatniaWartosc"));
    m.SetJezyk(wsjPolski);
    W.Set(10, 2, QStringLiteral("7"));
    Run(m, 10);
    EXPECT_EQ(W.Text(20, 2), LiczbaSlownie(7, 0));
    W.Set(10, 2, QString());
    Run(m, 10);
    EXPECT_EQ(W.Text(20, 2), QString());
}

TEST_F(Small, WagonLengthsAskOnlyForSeriesOfSeveralTypesAndNoStopsAsking)
{
    TRvDokWagonyDlugosci m;
    Setup(m, 30, 40);
    W.Set(30, 1, QStringLiteral("315253520011"));  // two types: asked
    W.Set(30, 2, QStringLiteral("3152535A0011"));  // a letter in the series: skipped
    W.Set(30, 3, QStringLiteral("315278115007"));  // one number period: no dialog
    // Only one answer is queued. Accepting with 10 takes index 1, hence 1446 in row 1, while row 3
    // gets 1650 from FindLength without a dialog.
    TTestWybor::Answers = {10};
    Run(m, 30);
    EXPECT_EQ(TTestWybor::Asked, QStringList{"1 315253520011 2"});
    EXPECT_EQ(W.Text(40, 1), QStringLiteral("1446"));
    EXPECT_EQ(W.Text(40, 2), QString());
    EXPECT_EQ(W.Text(40, 3), QStringLiteral("1650"));
    // the same wagon again with its length written: not asked again
    TTestWybor::Asked.clear();
    Run(m, 30);
    EXPECT_TRUE(TTestWybor::Asked.isEmpty());
}

TEST_F(Small, WagonLengthsNoAnswerWritesNothingAndTheRestTakeTheTablesLength)
{
    TRvDokWagonyDlugosci m;
    Setup(m, 30, 40);
    W.Set(30, 1, QStringLiteral("315253520011"));
    W.Set(30, 2, QStringLiteral("315253520029"));
    W.Set(30, 3, QStringLiteral("315253520037"));
    // No leaves the wagon asked about blank and ends the questions for this run; the two others
    // then take 1404 from FindLength.
    TTestWybor::Answers = {13};
    Run(m, 30);
    EXPECT_EQ(TTestWybor::Asked.size(), 1);
    EXPECT_EQ(W.Text(40, 1), QString());
    EXPECT_EQ(W.Text(40, 2), QStringLiteral("1404"));
    EXPECT_EQ(W.Text(40, 3), QStringLiteral("1404"));
    // a new run asks again; a cancelled dialog writes nothing and goes on
    TTestWybor::Asked.clear();
    // Rows 2 and 3 already have lengths, so only row 1 is asked about. The earlier No does not
    // carry over to a new run.
    TTestWybor::Answers = {11};
    Run(m, 30);
    EXPECT_EQ(TTestWybor::Asked, QStringList{"1 315253520011 2"});
    EXPECT_EQ(W.Text(40, 1), QString());
}

TEST_F(Small, DataPreparationAddsTheActiveItemsServices)
{
    TRvDokCustomDataPrepare p;
    TPrepareCustomDataItem* a = p.PrepareData()->Add();
    a->SetStructureGUID(GUIDToString(IHbDataSetContainer::IID));
    TPrepareCustomDataItem* off = p.PrepareData()->Add();
    off->SetStructureGUID(QStringLiteral("{00000000-0000-0000-0000-00000000BEEF}"));
    // The id is unknown to the container, so the first Execute succeeds only because inactive
    // items are left out.
    off->SetActive(false);
    off->SetDescription(QStringLiteral("wyłączony"));
    // The name shown is the description when there is one and the GUID otherwise; an item with
    // neither still gets some text.
    EXPECT_EQ(a->DisplayName(), GUIDToString(IHbDataSetContainer::IID));
    EXPECT_EQ(off->DisplayName(), QStringLiteral("wyłączony"));
    EXPECT_FALSE(p.PrepareData()->Add()->DisplayName().isEmpty());
    // Removes the nameless item just added (index 2, counted from zero), so that Execute meets
    // only the two prepared ones.
    p.PrepareData()->Delete(2);

    IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    p.SetCustomData(data);
    EXPECT_FALSE(CustomDataSupports<IHbDataSetContainer>(data));
    p.Execute();
    EXPECT_TRUE(CustomDataSupports<IHbDataSetContainer>(data));
    EXPECT_EQ(CustomDataSupports<IHbInterfaceContainer>(data.get(), true)->GetCount(), 1);
    // an unknown id: the container's error
    off->SetActive(true);
    EXPECT_THROW(p.Execute(), Exception);
    // only a container is taken
    EXPECT_THROW(p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(W.ListData.get()))), EIntfNotSupported);
}

TEST_F(Small, SeriaWagonuAsksTheResolverAndPassesNullOn)
{
    IPtr<IADStanExpressionDataSource> src = CreateNamedValuesDataSource(
        {QStringLiteral("NR"), QStringLiteral("PUSTY")}, {Variant(QStringLiteral("315253520011")), Variant::Null()},
        {dtWideString, dtWideString});
    EXPECT_EQ(EvaluateExpression(src, QStringLiteral("SeriaWagonu(NR)")).ToString(), QStringLiteral("seria 5352"));
    // Given an empty string the double would still return "seria ", so a null result shows that
    // null is passed on without its text being used.
    EXPECT_TRUE(EvaluateExpression(src, QStringLiteral("SeriaWagonu(PUSTY)")).IsNull());
}

TEST(FieldDisplay, NumbersAreScaledAndFormattedOnlyWithAMultiplier)
{
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("M"), ftFloat);
    t.CreateDataSet();
    t.Append();
    t.FieldByName(QStringLiteral("M"))->SetAsFloat(2.5);
    t.Post();
    auto* k = new THbFieldGetTextKorektorLiczb(t.FieldByName(QStringLiteral("M")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("M"))->DisplayText(), QStringLiteral("2,5"));
    k->SetMnoznik(1000);
    // 2.5 times 1000. The format set next uses a dot in its pattern, but the text comes out with a
    // decimal comma.
    EXPECT_EQ(t.FieldByName(QStringLiteral("M"))->DisplayText(), QStringLiteral("2500"));
    k->SetFormat(QStringLiteral("0.00"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("M"))->DisplayText(), QStringLiteral("2500,00"));
}

namespace {

class TTestMoveEvent : public TInterfacedObject, public virtual IEventDataInputLineFirstPosChanged {
public:
    HB_INTERFACED_OBJECT_METHODS
    tv::TInputLine* GetInputLine() override { return Line; }
    int32_t GetFirstPos() override { return Pos; }
    void SetFirstPos(int32_t AValue) override { Pos = AValue; }
    // Not owned. The test declares the editors before the event, so they are destroyed after it.
    tv::TInputLine* Line = nullptr;
    int32_t Pos = 0;
};

// A field editor 12 wide (10 characters shown) holding AText in group AGroup.
std::unique_ptr<TOknoInput> Editor(int AGroup, const QString& AText)
{
    auto e = std::make_unique<TOknoInput>(tv::TRect{{0, 0}, {12, 1}}, 100, 1);
    e->SetGroupIndex(AGroup);
    e->Data = AText;
    return e;
}

}  // namespace

TEST(EditorsGroupMove, TheOtherEditorsOfTheGroupFollowHeldToTheirText)
{
    auto scrolled = Editor(5, QString(30, u'a'));
    auto same = Editor(5, QString(30, u'b'));
    auto shorter = Editor(5, QString(14, u'c'));  // 14 - 10: at most 4
    auto tiny = Editor(5, QStringLiteral("d"));
    auto other = Editor(6, QString(30, u'e'));
    // Counts change notices from the editors being moved. It must stay 0: a follower that
    // announced its own move would start the process again.
    int echoes = 0;
    for (TOknoInput* e : {same.get(), shorter.get(), tiny.get()})
        e->OnFirstPosChanged = [&](tv::TInputLine*, int32_t&) { ++echoes; };
    IPtr<TTestMoveEvent> ev(new TTestMoveEvent);
    ev->Line = scrolled.get();
    ev->Pos = 7;
    IPtr<IHbInterfaceContainer> data(new THbInterfaceContainer);
    data->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IEventDataInputLineFirstPosChanged*>(ev.get()))));
    // The list also holds the scrolled editor itself and one from group 6, so the process has to
    // pick the followers by group.
    QList<tv::TView*> views{scrolled.get(), same.get(), shorter.get(), tiny.get(), other.get()};
    data->Add(IPtr<IInterface>(static_cast<IInterface*>(
        static_cast<IEventDataMediatorControlsList*>(new TEventDataMediatorControlsList(views)))));
    TRvAppEditorsGroupMoveProcess p;
    // without the control list it is not available
    p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IEventDataInputLineFirstPosChanged*>(ev.get()))));
    EXPECT_FALSE(p.Available());
    p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(data.get())));
    ASSERT_TRUE(p.Available());
    p.Execute();
    EXPECT_EQ(same->GetFirstPos(), 7);
    // Position 7 is held to 14 - 10 = 4 here, and to 0 for the single character, which fits
    // without scrolling.
    EXPECT_EQ(shorter->GetFirstPos(), 4);
    EXPECT_EQ(tiny->GetFirstPos(), 0);
    EXPECT_EQ(other->GetFirstPos(), 0);
    EXPECT_EQ(echoes, 0);
    // a scrolled editor of group 0 moves nothing
    scrolled->SetGroupIndex(0);
    // The container holds this same event object, so the new position is seen without setting the
    // data again. If the process still acted, the follower would go from 7 to 2.
    ev->Pos = 2;
    p.Execute();
    EXPECT_EQ(same->GetFirstPos(), 7);
}
