// The weighbridge import view-model: the wagon filter as the grid applies
// it, the checks before reading and writing, the hand-over of the chosen
// weighings, and a read error that keeps the list.

#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/weighbridge/uQDWeightDataImport.ScalexWK.h"
#include "documents/weighbridge/uQDWeightDataImport.VM.h"
#include "framework/HbExcept.h"
#include "framework/HbTrainUtils.h"
#include "platform/db/DB.h"
#include <gtest/gtest.h>

namespace {

// Runs the view-model without files or a database: this reader throws on each Execute, TWriter
// notes what it is given, and the weighings are made by hand. The fixture builds a new view-model
// with three weighings for each test. The filter tests change the filter data and read the wagons
// back through a data set, as a grid would. The other tests go through the import process, the
// option check, the wagon number check and a failing read.
class TNoReader : public TInterfacedObject, public virtual IWeightDataReadProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TWeightImportData*) override { throw HbException(SWeightDataNoFiles); }
    void ProgressAdd(const IPtr<IHbProgress>&) override {}
};

// Stands for the import into a document. It notes the numbers of the selected weighings, not of
// the whole list, so a test can tell whether it ran and with what.
class TWriter : public TInterfacedObject, public virtual IDocumentWeightDataWriteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Written;
    void Execute(TWeightImportData* d) override
    {
        for (TWagonWeightData* w : d->WagonWeightSelected())
            Written << w->Number;
    }
};

// Makes one weighing with symbols derived from its arguments: a net mass of 40000 gives WEG1, as
// 40000 % 3 is 1, and group B1 gives the consignee K-B1. The net mass is the one thing here that
// tells a loaded wagon from an empty one.
TWagonWeightData* Weighing(const QString& number, int netto, const QString& group, TDateTime when)
{
    auto* w = new TWagonWeightData;
    w->Number = number;
    w->MassNetto = netto;
    w->GroupId = group;
    w->CommoditySymbol = QStringLiteral("WEG%1").arg(netto % 3);
    w->ConsigneeSymbol = QStringLiteral("K-%1").arg(group);
    w->WeightDateTime = when;
    return w;
}

class ImportVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentEditModelTypes();
        // After the registration of the model types, as the view-model brings its own data object,
        // which is filled next.
        vm = IPtr<TWeightDataImportVM>(new TWeightDataImportVM(IPtr<IWeightDataReadProcess>(new TNoReader)));
        auto& list = vm->GetData()->WagonWeightList();
        // The three differ in what the filter looks at: two are loaded and one has a net mass of
        // 0, two groups begin with A, and two were weighed on 5 March, at 18:00 and at 00:00. The
        // 6:00 of the next day must not be mixed with them.
        list.Add(Weighing(QStringLiteral("315145500123"), 40000, QStringLiteral("A7"), EncodeDateTime(2024, 3, 5, 18, 0, 0, 0)));
        list.Add(Weighing(QStringLiteral("311234500001"), 0, QStringLiteral("A8"), EncodeDateTime(2024, 3, 6, 6, 0, 0, 0)));
        list.Add(Weighing(QStringLiteral("315145500124"), 41000, QStringLiteral("B1"), EncodeDateTime(2024, 3, 5, 0, 0, 0, 0)));
    }
    // Goes through the data set from the first record to the end and returns the wagon numbers it
    // meets. It starts with First, so it can be called again on the same data set after a filter
    // change.
    QStringList Shown(TDataSet* ds)
    {
        QStringList r;
        ds->First();
        while (!ds->Eof()) {
            r << ds->FieldByName(QStringLiteral("Number"))->AsString();
            ds->Next();
        }
        return r;
    }
    IPtr<TWeightDataImportVM> vm;
};

} // namespace

// One data set serves all the cases, so a filter change has to reach a data set that already
// exists.
TEST_F(ImportVM, TheFilterDecidesWhichWeighingsTheGridShows)
{
    TDataSet* grid = vm->CreateWagonsDataSet(nullptr);
    TWeightImportFilterData* f = vm->WagonsFilterData();
    EXPECT_EQ(Shown(grid).size(), 3);
    // 1234 occurs in the middle of 311234500001 and must not match, as the number is compared at
    // its end. The group is compared at its start and the consignee anywhere, both without regard
    // to case: b1 finds K-B1. The day case needs the time cut off, not rounded, or 18:00 would
    // fall on 6 March.
    const struct {
        const char* name;
        std::function<void()> set;
        QStringList shown;
    } cases[] = {
        {"number end", [f] { f->SetWagonNumber(QStringLiteral("123")); }, {"315145500123"}},
        {"number elsewhere is no match", [f] { f->SetWagonNumber(QStringLiteral("1234")); }, {}},
        {"group start, any case", [f] { f->SetGroupId(QStringLiteral("a")); }, {"315145500123", "311234500001"}},
        {"loaded only", [f] { f->SetWagonEmpty(false); }, {"315145500123", "315145500124"}},
        {"empty only", [f] { f->SetWagonLoaded(false); }, {"311234500001"}},
        {"neither: nothing", [f] { f->SetWagonLoaded(false); f->SetWagonEmpty(false); }, {}},
        {"the day of 18:00", [f] { f->SetWeightData(EncodeDateTime(2024, 3, 5, 0, 0, 0, 0)); }, {"315145500123", "315145500124"}},
        {"consignee part", [f] { f->SetConsignee(QStringLiteral("b1")); }, {"315145500124"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an open filter, or the condition of the case before would still
        // apply. An empty date means any day, and both flags set show loaded and empty wagons
        // alike.
        f->SetWagonNumber(QString());
        f->SetGroupId(QString());
        f->SetConsignee(QString());
        f->SetCommodity(QString());
        f->SetWagonLoaded(true);
        f->SetWagonEmpty(true);
        f->SetWeightData(TDateTime());
        c.set();
        EXPECT_EQ(Shown(grid), c.shown);
    }
}

TEST_F(ImportVM, EveryWagonsDataSetFollowsAFilterChangeAndAFreedOneIsLeftAlone)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    TDataSet* first = vm->CreateWagonsDataSet(owner.get());
    TDataSet* second = vm->CreateWagonsDataSet(nullptr);
    // From here the pointer first is dangling. The filter change below must reach the second data
    // set without touching the freed one.
    owner.reset(); // the first data set goes with its owner
    vm->WagonsFilterData()->SetWagonNumber(QStringLiteral("123"));
    (void)first;
    EXPECT_EQ(Shown(second), QStringList{"315145500123"});
    vm->WagonsFilterData()->SetWagonNumber(QString());
    EXPECT_EQ(Shown(second).size(), 3);
}

// The selection is looked at when the process runs, not when it is fetched: the same process
// object fails with nothing chosen and works once a wagon is selected.
TEST_F(ImportVM, ImportNeedsAChoiceAndHandsItOver)
{
    IPtr<TWriter> writer(new TWriter);
    vm->SetProcess(IPtr<IDocumentWeightDataWriteProcess>(writer.get()));
    IPtr<IHbProcess> import = vm->GetExecuteProcess();
    // Available although nothing is selected yet; the missing choice is told by Execute.
    EXPECT_TRUE(import->Available());
    try {
        import->Execute();
        ADD_FAILURE() << "no wagon chosen";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie zaznaczono wagonów do wykonania importu danych z ważenia."));
    }
    // The check must come before the writer is called.
    EXPECT_TRUE(writer->Written.isEmpty());
    vm->GetData()->WagonWeightSelected().Add(vm->GetData()->WagonWeightList().Items(2));
    import->Execute();
    EXPECT_EQ(writer->Written, QStringList{"315145500124"});
}

TEST_F(ImportVM, OptionsNeedBothDates)
{
    TWeightImportOptionsData* o = vm->GetData()->Options();
    o->SetDateFrom(TDateTime());
    o->SetDateTo(EncodeDateTime(2024, 3, 5, 0, 0, 0, 0));
    // The inner block checks the message and throws the exception on, so that EXPECT_THROW still
    // sees it.
    EXPECT_THROW(
        {
            try {
                vm->ValidateOptions();
            } catch (const HbException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Brak daty rozpoczęcia zakresu danych."));
                throw;
            }
        },
        HbException);
    o->SetDateTo(EncodeDateTime(2024, 3, 5, 0, 0, 0, 0));
    o->SetDateFrom(EncodeDateTime(2024, 3, 1, 0, 0, 0, 0));
    EXPECT_NO_THROW(vm->ValidateOptions());
}

TEST_F(ImportVM, WagonNumbersOfTwelveDigitsAreChecked)
{
    // Eleven digits and the control digit computed from them. The bad number takes the next digit,
    // modulo 10 so that 9 becomes 0 and the length stays 12.
    const QString good = QStringLiteral("31514550001") + QString::number(ControlCipher(QStringLiteral("31514550001")));
    const QString bad = QStringLiteral("31514550001") + QString::number((ControlCipher(QStringLiteral("31514550001")) + 1) % 10);
    EXPECT_TRUE(vm->WagonNumberCorrect(good));
    EXPECT_FALSE(vm->WagonNumberCorrect(bad));
    EXPECT_TRUE(vm->WagonNumberCorrect(bad.left(10) + QStringLiteral("9"))) << "11 digits are not checked";
}

// The three weighings must still be there after the exception. A list cleared before the read has
// succeeded would be empty here.
TEST_F(ImportVM, AReadErrorKeepsTheList)
{
    EXPECT_THROW(vm->ReadData(), HbException);
    EXPECT_EQ(vm->GetData()->WagonWeightList().Count(), 3);
}
