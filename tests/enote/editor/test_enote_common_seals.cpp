// The seal commands over chosen wagons of a domestic note and the shared
// weighbridge writing rules: numbering across wagons, the duplicate
// question before any change, and a failed run leaving the wagons as they
// were.

#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/model/uELPCountry.Model.h"
#include "framework/HbExcept.h"
#include <gtest/gtest.h>

namespace {

// Answers the questions from a script and keeps their texts.
class TScriptedQuestions : public TInterfacedObject, public virtual IHbBooleanResultViewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Asked;
    // Taken from the front, one for each question. When the list runs out the answer is no, so a
    // question a test did not expect does not pass as agreed.
    QList<bool> Answers;
    IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params, TMsgDlgType) override
    {
        QString text = message;
        // Each parameter fills the first %s still left in the text, so they go in from left to
        // right; the 2 is the length of "%s". The message needs a %s for each parameter.
        for (const Variant& v : params)
            text.replace(text.indexOf(QStringLiteral("%s")), 2, v.ToString());
        // Logged when the question is produced, whether or not it is then executed.
        Asked << text;
        const bool answer = Answers.isEmpty() ? false : Answers.takeFirst();
        return IPtr<IHbBooleanResultView>(new TAnswer(answer));
    }

private:
    // Carries an answer that was settled when the question was produced; Execute just gives it
    // back.
    class TAnswer : public TInterfacedObject, public virtual IHbBooleanResultView {
    public:
        HB_INTERFACED_OBJECT_METHODS
        explicit TAnswer(bool AAnswer) : FAnswer(AAnswer) {}
        bool Execute() override { return FAnswer; }

    private:
        bool FAnswer;
    };
};

// A wagon whose seal model refuses one sign (a model error in mid-run).
class TRefusingWagon : public TELPCountryWagon {
    HB_CLASS(TRefusingWagon, TELPCountryWagon)
public:
    // Static, so one sign is refused on whichever wagon it lands. It would also carry over into
    // the next test, which is why SetUp empties it; an empty value refuses nothing.
    inline static QString Refused;
    void SealsAdd(const QString& ANumber, int32_t ACount, const QString& AForeign) override
    {
        if (!Refused.isEmpty() && ANumber == Refused)
            throw Exception(QStringLiteral("seal refused"));
        TELPCountryWagon::SealsAdd(ANumber, ACount, AForeign);
    }
};

// Three wagons and a set of parameters that picks the first two, with two numbered seals each, old
// seals kept and duplicates checked. The tests change just what they are about.
class WagonSeals : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterELPCountryModelTypes();
        TRefusingWagon::Refused.clear();
        for (int k = 0; k < 3; ++k) {
            auto* w = new TRefusingWagon;
            w->SetOrderId(k + 1);
            w->SetNumber(QStringLiteral("3151456789%1").arg(k));
            Note.WagonsList().Add(w);
        }
        // The parameters hold a pointer to the note's own list, so what a run writes is seen
        // through Note.
        Params.SetWagonsList(&Note.WagonsList());
        // With kind 1 the run follows the index list set on the next line, whose indexes count
        // from zero.
        Params.SetWagonsDataKind(1);
        Params.SetWagonsIdxArray({0, 1});
        Params.SetSealsNumbered(true);
        Params.SetWagonSealsClear(false);
        Params.SetWagonSealsCheckDuplicates(true);
        Params.SetWagonSealsCount(2);
    }
    // Shows a wagon's seals as sign, x and amount: one seal PL0098 reads "PL0098x1", three pieces
    // of ABC read "ABCx3".
    QStringList Seals(int AWagon)
    {
        QStringList r;
        for (auto* s : Note.WagonsList()[AWagon]->Seals())
            r << QStringLiteral("%1x%2").arg(s->Signs()).arg(s->Amount());
        return r;
    }
    // Runs the command once with the current Params and folds the outcome into a text: empty for
    // success, "abort" for a question answered no, otherwise the error message.
    QString Generate()
    {
        try {
            // A new process for each run, so nothing but Params, Note and the shared Questions
            // carries over from one call to the next.
            IPtr<IDocumentWagonsSealsGenerateExecuteProcess> p(new TELPWagonsSealsGenerateExecuteProcess(Questions));
            TWagonsSealsGenerateParams* params = &Params;
            // Caught ahead of the general Exception, so a refused question can be told from a real
            // error.
            p->Execute(params);
        } catch (const EAbort&) {
            return QStringLiteral("abort");
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    // Declared before Params, so it is destroyed after it and the list pointer kept there never
    // outlives its list.
    TELPCountryData Note;
    TWagonsSealsGenerateParams Params;
    IPtr<TScriptedQuestions> Questions{new TScriptedQuestions};
};

TEST_F(WagonSeals, NumberedSealsRunOnAcrossTheWagonsByTheirPrefixNumber)
{
    struct Case {
        const char* from;
        int perWagon;
        QStringList first, second;
    };
    // The zeros in front are kept while the number fits: PL0098 with two seals a wagon gives 0098
    // and 0099, then 0100 and 0101. When the digits run out the number grows wider, as A99 is
    // followed by A100.
    const Case cases[] = {
        {"PL0098", 2, {"PL0098x1", "PL0099x1"}, {"PL0100x1", "PL0101x1"}},
        {"A99", 1, {"A99x1"}, {"A100x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Seals are not cleared by the run itself here, so those of the previous case have to go
        // first.
        for (auto* w : Note.Wagons())
            w->SealsClear();
        Params.SetSealsNumberFrom(QString::fromUtf8(c.from));
        Params.SetWagonSealsCount(c.perWagon);
        EXPECT_EQ(Generate(), QString());
        EXPECT_EQ(Seals(0), c.first);
        EXPECT_EQ(Seals(1), c.second);
        // The third wagon is not among the indexes 0 and 1.
        EXPECT_TRUE(Seals(2).isEmpty());
    }
}

TEST_F(WagonSeals, APatternWithoutDigitsIsRefusedNumberedAndOneEntryUnnumbered)
{
    // Clearing is switched on below, so if this seal survives, the pattern was refused before the
    // wagons were touched.
    Note.WagonsList()[0]->SealsAdd("OLD", 1, QString());
    for (const char* pattern : {"ABC", ""}) {
        SCOPED_TRACE(pattern);
        Params.SetSealsNumberFrom(QString::fromUtf8(pattern));
        Params.SetWagonSealsClear(true);
        EXPECT_EQ(Generate(), QStringLiteral("Nie można wykonać numerowania plomb dla wzorca: %1").arg(pattern));
        EXPECT_EQ(Seals(0), QStringList{"OLDx1"});
        EXPECT_TRUE(Seals(1).isEmpty());
    }
    // Without numbering the pattern is taken as it stands: one entry with amount 3 in place of
    // three entries. Clearing is still on from the loop, so OLD disappears.
    Params.SetSealsNumbered(false);
    Params.SetSealsNumberFrom("ABC");
    Params.SetWagonSealsCount(3);
    EXPECT_EQ(Generate(), QString());
    EXPECT_EQ(Seals(0), QStringList{"ABCx3"});
    EXPECT_EQ(Seals(1), QStringList{"ABCx3"});
}

TEST_F(WagonSeals, ADuplicateIsAskedBeforeAnyChangeAndNoChangesNothing)
{
    // Two wagons with two seals each, starting at PL0098, need the numbers 0098 to 0101, so the
    // third of them meets this seal.
    Note.WagonsList()[1]->SealsAdd("PL0100", 1, QString());
    Params.SetSealsNumberFrom("PL0098");
    Questions->Answers = {false};
    EXPECT_EQ(Generate(), QStringLiteral("abort"));
    ASSERT_EQ(Questions->Asked.size(), 1);
    EXPECT_EQ(Questions->Asked[0], QStringLiteral("Plomba numer: PL0100 jest już przypisana do wagonu: %1\r\n"
                                                  "Wykonać przypisanie plomb?")
                                       .arg(Note.WagonsList()[1]->NumberFormatted()));
    // The first wagon's numbers were free, yet it got none either: the question comes before the
    // first write.
    EXPECT_TRUE(Seals(0).isEmpty());
    EXPECT_EQ(Seals(1), QStringList{"PL0100x1"});

    Questions->Answers = {true};
    EXPECT_EQ(Generate(), QString());
    EXPECT_EQ(Seals(0), (QStringList{"PL0098x1", "PL0099x1"}));
    // Agreeing does not make a second entry. The amount of PL0100 on the second wagon goes from 1
    // to 2.
    EXPECT_EQ(Seals(1), (QStringList{"PL0100x2", "PL0101x1"}));
}

TEST_F(WagonSeals, WithTheCheckOffOrSealsClearedFirstNoQuestionIsAsked)
{
    // One variable drives both flags. With false there is no check and no clearing, so the seal
    // already there is added to and ends as x2. With true the check is on, but the old seal is to
    // be cleared and so is no duplicate, which leaves x1.
    for (bool clearFirst : {false, true}) {
        SCOPED_TRACE(clearFirst);
        for (auto* w : Note.Wagons())
            w->SealsClear();
        Note.WagonsList()[0]->SealsAdd("PL0098", 1, QString());
        Params.SetSealsNumberFrom("PL0098");
        Params.SetWagonSealsClear(clearFirst);
        Params.SetWagonSealsCheckDuplicates(clearFirst);
        Questions->Asked.clear();
        EXPECT_EQ(Generate(), QString());
        EXPECT_TRUE(Questions->Asked.isEmpty());
        EXPECT_EQ(Seals(0).first(), clearFirst ? QStringLiteral("PL0098x1") : QStringLiteral("PL0098x2"));
    }
}

TEST_F(WagonSeals, AllWagonsIgnoreTheIndexesAndClearingTakesTheChosenOnes)
{
    // Kind 2 takes the whole list, so the index 1 set below has no effect: with one seal a wagon,
    // the numbers 7, 8 and 9 go to the three wagons.
    Params.SetWagonsDataKind(2);
    Params.SetWagonsIdxArray({1});
    Params.SetSealsNumberFrom("7");
    Params.SetWagonSealsCount(1);
    EXPECT_EQ(Generate(), QString());
    EXPECT_EQ(Seals(0), QStringList{"7x1"});
    EXPECT_EQ(Seals(2), QStringList{"9x1"});

    TWagonsSealsClearParams clear;
    clear.SetWagonsList(&Note.WagonsList());
    clear.SetWagonsDataKind(0);
    // Index 7 lies past the three wagons and is passed over without an error, while index 2 is
    // cleared.
    clear.SetWagonsIdxArray({2, 7});
    IPtr<IDocumentWagonsSealsClearExecuteProcess> p(new TDocumentWagonsSealsClearExecuteProcess);
    TWagonsSealsClearParams* params = &clear;
    p->Execute(params);
    EXPECT_EQ(Seals(0), QStringList{"7x1"});
    EXPECT_TRUE(Seals(2).isEmpty());
}

TEST_F(WagonSeals, AFailureWhileWritingLeavesEveryWagonAsItWas)
{
    Note.WagonsList()[0]->SealsAdd("KEEP", 2, QString());
    // Set to show that undoing the run brings back the seals without losing the wagon's other
    // data.
    Note.WagonsList()[0]->SetMass(21000);
    // With two seals a wagon, X0001 and X0002 belong to the first wagon and X0003 is the first of
    // the second. The error therefore falls in the middle of the run, after the first wagon had
    // its turn.
    TRefusingWagon::Refused = QStringLiteral("X0003");
    Params.SetSealsNumberFrom("X0001");
    Params.SetWagonSealsClear(true);
    EXPECT_EQ(Generate(), QStringLiteral("seal refused"));
    EXPECT_EQ(Seals(0), QStringList{"KEEPx2"});
    EXPECT_EQ(Note.WagonsList()[0]->Mass(), 21000);
    EXPECT_TRUE(Seals(1).isEmpty());
}

TEST(WeightDataWrite, TheCommodityTakesTheSymbolAndNameTheOptionsImport)
{
    struct Case {
        bool num, name;
        const char* symbol;
        const char* nhm;
        const char* nhmName;
    };
    // An eight-digit symbol is taken as the NHM number. A symbol such as WEG empties the number
    // when the name is imported as well, but is written as it stands when only the number is. With
    // only the name chosen, the old number stays.
    const Case cases[] = {
        {true, true, "12345678", "12345678", "Węgiel"},
        {true, true, "WEG", "", "Węgiel"},
        {true, false, "WEG", "WEG", "old name"},
        {false, true, "12345678", "old", "Węgiel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        TELPCommodity commodity;
        commodity.SetNHM("old");
        commodity.SetNHMName("old name");
        TWagonWeightData weight;
        weight.CommoditySymbol = QString::fromUtf8(c.symbol);
        weight.CommodityName = QStringLiteral("Węgiel");
        TWeightImportOptionsData options;
        TWeightImportItems items;
        if (c.num)
            items.Include(wiiCommodityNum);
        if (c.name)
            items.Include(wiiCommodityName);
        options.SetImportItems(items);
        TELPWeightDataWriteBaseProcess::CommodityWrite(&commodity, weight, options);
        EXPECT_EQ(commodity.NHM(), QString::fromUtf8(c.nhm));
        EXPECT_EQ(commodity.NHMName(), QString::fromUtf8(c.nhmName));
    }
}

TEST(WeightDataWrite, NamesDifferingInCaseAreNotUniform)
{
    TWeightImportData data;
    const char* names[] = {"Węgiel", "WĘGIEL", "Koks"};
    for (const char* n : names) {
        auto* w = new TWagonWeightData;
        w->CommoditySymbol = "2701";
        w->CommodityName = QString::fromUtf8(n);
        // The same record goes into both lists, the weighings and the selected ones.
        data.WagonWeightList().Add(w);
        data.WagonWeightSelected().Add(w);
    }
    EXPECT_FALSE(TELPWeightDataWriteBaseProcess::CommodityUniform(data, 0, 2));
    EXPECT_TRUE(TELPWeightDataWriteBaseProcess::CommodityUniform(data, 1, 1));
    // Positions 3 to 5 lie past the three records, and having nothing to compare counts as
    // uniform.
    EXPECT_TRUE(TELPWeightDataWriteBaseProcess::CommodityUniform(data, 3, 5));
    // An end past the list does not stop the comparison: from position 1 on, WĘGIEL still meets
    // Koks.
    EXPECT_FALSE(TELPWeightDataWriteBaseProcess::CommodityUniform(data, 1, 9));
}

}  // namespace
