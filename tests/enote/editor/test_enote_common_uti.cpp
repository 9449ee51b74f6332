// The UTI grid's common view-model over a domestic note: numbers by kind,
// defaults after a kind is chosen, duplicates across the note, the
// commodity shown for a unit and the unit to copy defaults from.

#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/db/MemTable.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixed code lists that cover the three situations a chosen kind can meet: kind 1 has a single
// length code, kind 3 has several, and the others have none. The one accepted commodity code is
// the same for every kind.
class TCodes : public TInterfacedObject, public virtual IHbELPUTICodesUtils {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList KindLengthCodes(int32_t kind) override
    {
        return kind == 1 ? QStringList{"22G1"} : kind == 3 ? QStringList{"L1", "L2", "L3"} : QStringList{};
    }
    bool KindNHMCodeCorrect(int32_t, const QString& nhm) override { return nhm == QStringLiteral("99999999"); }
    QString KindNHMCodeDefault(int32_t) override { return QStringLiteral("99999999"); }
    QStringList KindNHMCodes(int32_t) override { return {QStringLiteral("99999999")}; }
};

// The note's own wagons view-model, the note taken as a UTI shipment.
class TWagons : public TELPCountryWagonsEditVM {
public:
    explicit TWagons(TELPCountryData& ANote)
        : TELPCountryWagonsEditVM(&ANote, nullptr, {}, {}, {}, {}, nullptr, nullptr, nullptr, nullptr)
    {
    }
    // Without this the domestic note would have to be set up as a UTI shipment first.
    bool LetterUTI() override { return true; }
};

// Four wagons without units; each test adds the units it needs. VM is declared after Note and so
// is destroyed before it, which matters because the wagons view-model was given the note's
// address.
class UTIEditVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterELPCountryModelTypes();
        for (int k = 0; k < 4; ++k) {
            auto* w = new TELPCountryWagon;
            w->SetNumber(QStringLiteral("3151456789%1").arg(k));
            Note.WagonsList().Add(w);
        }
        VM = IPtr<TELPWagonUTIEditVM>(new TELPWagonUTIEditVM(IPtr<IHbELPUTICodesUtils>(new TCodes),
                                                             IPtr<IELPWagonsEditVM>(new TWagons(Note))));
    }
    // Setting the master is what attaches the unit to its wagon, so the order of the calls for a
    // wagon gives the units their positions.
    TELPCountryWagonUTI* Add(int AWagon, const QString& ANumber)
    {
        auto* u = new TELPCountryWagonUTI;
        u->SetMaster(Note.WagonsList()[AWagon]);
        u->SetNumber(ANumber);
        return u;
    }
    TELPCountryData Note;
    IPtr<TELPWagonUTIEditVM> VM;
};

TEST_F(UTIEditVM, KindsOneAndSixTakeFourLettersSevenDigitsAndTheNumberCheck)
{
    // The mask is wrapped in a group and anchored at both ends, so a number that merely contains a
    // right one does not match.
    const QRegularExpression mask(QStringLiteral("^(?:%1)$").arg(VM->UTINumberMask(1)));
    EXPECT_TRUE(mask.match(QStringLiteral("CSQU3054383")).hasMatch());
    // A digit stands in the fourth place, where a letter is due; the next number is one digit
    // short.
    EXPECT_FALSE(mask.match(QStringLiteral("CSQ13054383")).hasMatch());
    EXPECT_FALSE(mask.match(QStringLiteral("CSQU305438")).hasMatch());
    EXPECT_EQ(VM->UTINumberMask(6), VM->UTINumberMask(1));
    EXPECT_EQ(VM->UTINumberMask(3), QString());
    EXPECT_EQ(VM->UTINumberMaxLength(3), 11);
    // The last digit is the check digit. By the ISO 6346 weights the first ten characters of
    // CSQU305438 sum to 6185, and 6185 modulo 11 is 3, so the ending 3 passes and 4 does not.
    EXPECT_TRUE(VM->NumberCorrect(1, QStringLiteral("CSQU3054383")));
    EXPECT_FALSE(VM->NumberCorrect(6, QStringLiteral("CSQU3054384")));
    // Kind 3 has an empty mask and no check digit, so even a single letter is accepted.
    EXPECT_TRUE(VM->NumberCorrect(3, QStringLiteral("A")));
}

TEST_F(UTIEditVM, AChosenKindSetsItsLengthCodeAndCommodity)
{
    TMemTable row;
    row.FieldDefs().Add("CodeLength", ftString, 10);
    row.FieldDefs().Add("Code", ftString, 10);
    row.CreateDataSet();
    // A single code is filled in and the focus moves on to the number. With several codes a valid
    // one such as L2 stays, a wrong one such as X9 gives way to the first, L1, and the focus stays
    // on the code. With no codes known, X9 is left alone.
    const struct {
        int kind;
        const char* current;
        const char* length;
        const char* focus;
    } cases[] = {{1, "", "22G1", "Number"}, {3, "L2", "L2", "CodeLength"}, {3, "X9", "L1", "CodeLength"},
                 {5, "X9", "X9", "CodeLength"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        row.Append();
        row.FieldByName("CodeLength")->SetAsString(QString::fromLatin1(c.current));
        // Not a commodity code the kind accepts, so the default has to replace it.
        row.FieldByName("Code")->SetAsString("11");
        QString focus;
        VM->UTIKindSetDefaultValues(c.kind, &row, focus);
        EXPECT_EQ(row.FieldByName("CodeLength")->AsString(), QString::fromLatin1(c.length));
        EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        EXPECT_EQ(row.FieldByName("Code")->AsString(), QStringLiteral("99999999"));
        // Drops the unposted row, so each case starts on a new one.
        row.Cancel();
    }
}

TEST_F(UTIEditVM, ADuplicateNumberListsItsOtherPlaces)
{
    Add(0, "CSQU3054383");
    Add(2, "TGHU1111111");
    Add(2, "CSQU3054383");
    Add(1, "MSKU0000001");
    QString message;
    // The arguments are wagon and unit counted from zero, whereas the message counts from one:
    // wagon index 2 and unit index 1 read as wagon 3, position 2. The unit asked about is not
    // listed itself.
    EXPECT_EQ(VM->UTINumberDuplicated(0, 0, message), vsError);
    EXPECT_EQ(message, QStringLiteral("Znaleziono powtórzone numery jednostek UTI:\r\ndla wagonu nr: 3 (%1) w pozycji: 2")
                           .arg(Note.WagonsList()[2]->NumberFormatted()));
    EXPECT_EQ(VM->UTINumberDuplicated(2, 1, message), vsError);
    EXPECT_TRUE(message.endsWith(QStringLiteral("dla wagonu nr: 1 (%1) w pozycji: 1").arg(Note.WagonsList()[0]->NumberFormatted())));
    EXPECT_EQ(VM->UTINumberDuplicated(1, 0, message), vsOk);
    // The text left by the previous call is emptied when there is no duplicate.
    EXPECT_EQ(message, QString());
    // A wagon index past the note is no error.
    EXPECT_EQ(VM->UTINumberDuplicated(9, 0, message), vsOk);
}

TEST_F(UTIEditVM, TheNearestUnitIsTheWagonsLastThenOneBeforeThenOneAfter)
{
    Add(0, "AAAU0000001");
    Add(0, "AAAU0000002");
    Add(3, "DDDU0000001");
    IPtr<IELPDetailUTI> found;
    // Wagon 1 has no units. Wagon 0 before it is preferred to wagon 3 after it, and of its two
    // units the last is taken.
    ASSERT_TRUE(VM->FindUTINearest(1, found));
    EXPECT_EQ(found->GetNumber(), QStringLiteral("AAAU0000002"));
    // A wagon with units of its own is answered from them, without looking at its neighbours.
    ASSERT_TRUE(VM->FindUTINearest(3, found));
    EXPECT_EQ(found->GetNumber(), QStringLiteral("DDDU0000001"));
    TELPCountryData empty;
    IPtr<TELPWagonUTIEditVM> none(new TELPWagonUTIEditVM(nullptr, IPtr<IELPWagonsEditVM>(new TWagons(empty))));
    EXPECT_FALSE(none->FindUTINearest(0, found));
}

TEST_F(UTIEditVM, PastTheUnitsTheNoteDefaultCommodityIsShown)
{
    auto* u = Add(0, "AAAU0000001");
    u->SetMassDeclaredByConsignor(1500);
    Note.Commodity()->SetNHMName(QStringLiteral("Węgiel kamienny"));
    QString name;
    // Wagon 0 has one unit, so position 5 is past the end and the name comes from the note's
    // commodity. A wagon that does not exist, as in the call with 9, gives false.
    EXPECT_TRUE(VM->CommodityNHMName(0, 5, name));
    EXPECT_EQ(name, QStringLiteral("Węgiel kamienny"));
    EXPECT_FALSE(VM->CommodityNHMName(9, 0, name));
    // Starts at a value no call returns here, so the results below must have been written.
    int mass = -1;
    EXPECT_TRUE(VM->CommodityMass(0, 0, mass));
    EXPECT_EQ(mass, 1500);
    // Unlike the name, the mass has no fallback to the note: past the last unit the answer is
    // false and the value is set to 0.
    EXPECT_FALSE(VM->CommodityMass(0, 1, mass));
    EXPECT_EQ(mass, 0);
}

}  // namespace
