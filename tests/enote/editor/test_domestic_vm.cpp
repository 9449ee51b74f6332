// The domestic note's view-models: the edit view-model and its sections,
// the data factory and validator, the wagons view-model with its checks,
// the station, commodity, statement and attachment rules, the R27 source
// and the weighbridge writer over a workbook saved and read back.

#include "ELPWorkbookFixture.h"
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/service/HbELPPKPCargo.Factories.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QString. The macros open that namespace when Qt is built with one and expand to nothing
// otherwise. With it a failed comparison of two QStrings prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
QT_END_NAMESPACE

namespace {

// The scripted yes/no question: records what it was asked, answers Answer.
class TQuestions : public TInterfacedObject, public virtual IHbBooleanResultViewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    class TView : public TInterfacedObject, public virtual IHbBooleanResultView {
    public:
        HB_INTERFACED_OBJECT_METHODS
        explicit TView(bool AAnswer) : FAnswer(AAnswer) {}
        bool Execute() override { return FAnswer; }

    private:
        bool FAnswer;
    };
    // The text is formatted at once with the global settings, which the fixture has set to Polish,
    // so Asked holds the finished sentence. Answer is copied into the view here: a test has to set
    // it before the call that asks, not after. The dialog type plays no part.
    IPtr<IHbBooleanResultView> ProduceFmt(const QString& message, const QList<Variant>& params, TMsgDlgType) override
    {
        Asked << Format(message, params, FormatSettings());
        return IPtr<IHbBooleanResultView>(new TView(Answer));
    }
    QStringList Asked;
    bool Answer = true;
};

class TFileNames : public TInterfacedObject, public virtual IQDDocumentDefaultDataFileNames {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFileNames(const QString& ADir) : FDir(ADir) {}
    // The path always lies in the folder given, whether or not a file is there. "ltELPDocCountry"
    // gives <dir>/DefaultData_ltELPDocCountry.sht, and a note finds default data only after a test
    // has put a file under that name.
    QString DefaultDataFileName(const QString& ADocumentId) override
    {
        return FDir + QStringLiteral("/DefaultData_%1.sht").arg(ADocumentId);
    }

private:
    QString FDir;
};

// Knows a single station, under its six-digit number with the leading zero, so a caller that
// passes "12345" unpadded gets false. On a miss AName is left as it was, which makes clearing an
// old name the view-model's own task.
class TStations : public TInterfacedObject, public virtual IWOTStationNameFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool FindNameByNumber(const QString& ANumber, QString& AName) override
    {
        if (ANumber != QStringLiteral("012345"))
            return false;
        AName = QStringLiteral("Zabrze Makoszowy");
        return true;
    }
    void Clear() override {}
};

// The edit view-model made by the program's registration, with its list
// sections shown.
class TProbe : public TELPCountryEditViewModel {
public:
    using TELPCountryEditViewModel::TELPCountryEditViewModel;
    // A list section joins DataSetEditVMs() when it is first asked for, so the size tells both
    // whether a section has been made and whether it was added twice. The cast lets it be compared
    // with plain int literals.
    int ListSections() const { return int(DataSetEditVMs().size()); }
};

// QStringLiteral works on a string literal only, so the build has to define CARV_FIXTURES_DIR as a
// quoted path.
const QString kFixtures = QStringLiteral(CARV_FIXTURES_DIR);

// The container and the format settings are global to the process, so SetUp builds them anew and
// TearDown puts them back. GoogleTest makes a new fixture object for each test, which gives every
// test its own empty Note, temporary folder and scripted question.
class DomesticVM : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before the registrations, so that nothing another test left in the global
        // container mixes with the types registered here.
        GlobalContainer().Clear();
        elpfixture::RegisterStore();
        RegisterELPDocumentProcessTypes();
        RegisterELPCountryVMTypes();
        Saved = FormatSettings();
        // The expected messages depend on these settings: "2,00%" needs the decimal comma, and the
        // group separator in "1 000 kg" is a no-break space.
        FormatSettings() = TFormatSettings::Polish();
        // Saved is filled before this check on purpose of order: GoogleTest skips the test body
        // after a fatal failure in SetUp but still runs TearDown, which then puts back real
        // settings and not empty ones.
        ASSERT_TRUE(Dir.isValid());
        FileNames = IPtr<IQDDocumentDefaultDataFileNames>(new TFileNames(Dir.path()));
        // Code that resolves the interface from the container and NewEdit, which passes FileNames
        // itself, are given one and the same object and so look in the same temporary folder.
        GlobalContainer().RegisterInstance<IQDDocumentDefaultDataFileNames>(FileNames);
    }
    void TearDown() override
    {
        FormatSettings() = Saved;
        GlobalContainer().Clear();
    }
    // Only the data factory is handed over; the other dependencies are null or empty. The factory
    // looks in the temporary folder, so a file copied there beforehand shows in the note of the
    // next view-model made here.
    IPtr<TProbe> NewEdit()
    {
        IPtr<IDocumentEditDataFactory> data(new TELPCountryDocumentDataFactory(FileNames));
        return IPtr<TProbe>(new TProbe(data, nullptr, {}, {}, {}, {}, {}, nullptr, nullptr));
    }
    // A wagons view-model over Note with the scripted question.
    IPtr<TELPCountryWagonsEditVM> Wagons()
    {
        // Note is passed by address and belongs to the fixture, so the view-model must not outlive
        // the test. It also means that a change made to Note after this call is seen by the
        // checks, which the load limit test relies on.
        return IPtr<TELPCountryWagonsEditVM>(new TELPCountryWagonsEditVM(
            &Note, IPtr<IHbBooleanResultViewFactory>(Questions), {}, {}, {}, {}, nullptr, nullptr, nullptr, nullptr));
    }
    // The order id is taken before Add, while Count() is still the number of earlier wagons: with
    // two in the list the new one gets 3. The wagon is handed to the note's list, and the pointer
    // returned is for setting further values, not for deleting.
    TELPCountryWagon* AddWagon(const QString& ANumber)
    {
        auto* w = new TELPCountryWagon;
        w->SetNumber(ANumber);
        w->SetOrderId(Note.WagonsList().Count() + 1);
        Note.WagonsList().Add(w);
        return w;
    }
    // Setting the master is what places the UTI under its wagon. No list is touched here, yet the
    // checks count it from then on.
    TELPCountryWagonUTI* AddUTI(TELPCountryWagon* AWagon, const QString& ANumber)
    {
        auto* u = new TELPCountryWagonUTI;
        u->SetMaster(AWagon);
        u->SetNumber(ANumber);
        return u;
    }

    TFormatSettings Saved;
    QTemporaryDir Dir;
    IPtr<IQDDocumentDefaultDataFileNames> FileNames;
    TELPCountryData Note;
    // The raw pointer is for scripting answers and reading Asked; QuestionsRef below holds the
    // reference. Without that reference the object would go with the last view-model that used it
    // and leave this pointer dangling. QuestionsRef is initialised from Questions, so the order of
    // the two declarations matters.
    TQuestions* Questions = new TQuestions;
    IPtr<IHbBooleanResultViewFactory> QuestionsRef{Questions};
};

// ---------------------------------------------------------------- edit view-model

TEST_F(DomesticVM, EachSectionIsMadeOnceAndListSectionsJoinTheUpdatesOnce)
{
    IPtr<TProbe> edit = NewEdit();
    // Both temporaries live until the comparison is done, so two separately made sections could
    // not share an address. Equal pointers therefore prove that the getter keeps the section it
    // made.
    EXPECT_EQ(edit->Consignor().get(), edit->Consignor().get());
    EXPECT_EQ(edit->Consignee().get(), edit->Consignee().get());
    EXPECT_EQ(edit->Commodity().get(), edit->Commodity().get());
    EXPECT_EQ(edit->Paying().get(), edit->Paying().get());
    EXPECT_EQ(edit->Stations().get(), edit->Stations().get());
    EXPECT_EQ(edit->Shipment().get(), edit->Shipment().get());
    EXPECT_EQ(edit->Consignor()->GetData(), edit->EditData()->Consignor());
    EXPECT_EQ(edit->Commodity()->GetData(), edit->EditData()->Commodity());
    EXPECT_EQ(edit->EditDataObject(), edit->EditData());
    // The six sections asked for so far each edit one object and not a list, so none of them has
    // joined the updates.
    EXPECT_EQ(edit->ListSections(), 0);
    // The second round asks for everything again: were a section to join on each request and not
    // on its making, the count after the loop would be above five.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(edit->Wagons().get(), edit->Wagons().get());
        EXPECT_EQ(edit->Statements().get(), edit->Statements().get());
        EXPECT_EQ(edit->StatementsNotApplicable().get(), edit->StatementsNotApplicable().get());
        EXPECT_EQ(edit->Attachments().get(), edit->Attachments().get());
        EXPECT_EQ(edit->AttachmentsFiles().get(), edit->AttachmentsFiles().get());
    }
    EXPECT_EQ(edit->ListSections(), 5);
    // the payer codes of the carrier dictionaries' registration
    TELPPKPCargoFactoriesPreparator::Prepare();
    // The first view-model made its paying section before the payer codes were registered and
    // keeps that section, so a new view-model is needed to see them.
    IPtr<TProbe> other = NewEdit();
    ASSERT_TRUE(other->Paying()->Codes());
    EXPECT_TRUE(other->Paying()->DataSetFactory());
}

TEST_F(DomesticVM, ANewNoteCarriesTheSavedDefaultDataWhenTheFileExists)
{
    // The folder is still empty here. This is the counterpart to the check after the copy: a
    // missing file is no error and leaves the note as made.
    EXPECT_TRUE(NewEdit()->EditData()->Consignor()->Name().isEmpty());
    ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/enote/editor/three-notes.sht"),
                            FileNames->DefaultDataFileName(QStringLiteral("ltELPDocCountry"))));
    IPtr<TProbe> edit = NewEdit();
    EXPECT_FALSE(edit->EditData()->Consignor()->Name().isEmpty());
    EXPECT_EQ(edit->EditData()->WagonsList().Count(), 2);
    // the program's factory by its name does the same
    IPtr<IDocumentEditDataFactory> named =
        GlobalContainer().Resolve<IDocumentEditDataFactory>(QStringLiteral("ELP_COUNTRY_DOCUMENT_DATA_FACTORY"));
    EXPECT_EQ(named->DocumentId(), QStringLiteral("ltELPDocCountry"));
    // Produce hands over a raw pointer that the caller has to delete, hence the unique_ptr. The
    // argument false asks for a plain note: the default data file is in place, yet the note has no
    // wagons where the loaded one has two.
    std::unique_ptr<TDocumentEditData> plain(named->Produce(false));
    ASSERT_TRUE(dynamic_cast<TELPCountryData*>(plain.get()));
    EXPECT_EQ(dynamic_cast<TELPCountryData*>(plain.get())->WagonsList().Count(), 0);
}

TEST_F(DomesticVM, ValidatingAnyNoteGivesFalseAndNoResults)
{
    IPtr<IELPDocumentValidator> v =
        GlobalContainer().Resolve<IELPDocumentValidator>(QStringLiteral("IID_COUNTRY_ELP_VALIDATOR_PROCESS"));
    TValidationResultArray results;
    // False goes together with an empty result array and means there is nothing to report. The
    // second call repeats the question with a wagon whose number is empty, to show that the note's
    // content does not change the answer.
    EXPECT_FALSE(v->Validate(&Note, results));
    AddWagon(QString());
    EXPECT_FALSE(v->Validate(&Note, results));
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(DomesticVM, TheProgramRegistrationMakesTheEditViewModelAndItsWorkbook)
{
    // Resolved from the container and not built by NewEdit, so this also proves that the
    // registrations made in SetUp are enough to construct the view-model with its dependencies.
    IPtr<IELPCountryEditVM> edit = GlobalContainer().Resolve<IELPCountryEditVM>();
    ASSERT_TRUE(edit);
    IPtr<IDocumentEditVM> doc;
    ASSERT_TRUE(Supports<IDocumentEditVM>(edit, &doc));
    EXPECT_EQ(doc->DocumentId(), QStringLiteral("ltELPDocCountry"));
    IPtr<IDocumentWorkbookVM> book = doc->CreateWorkbook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->FileId(), QStringLiteral("ELPDocCountry"));
    EXPECT_TRUE(Supports<IDocumentGenerateR27Source>(book));
    EXPECT_TRUE(Supports<IDocumentWeightDataWriteProcess>(book));
    // Interfaces are counted by reference, so objects that hold one another would never be freed.
    // The workbook drops its references by hand before the local pointers go out of scope.
    book->ClearReferences();
}

// ---------------------------------------------------------------- wagons

TEST_F(DomesticVM, WagonNumbersCountOnlyDecimalDigitsAndTwelveTakeTheCheckDigit)
{
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    const QString good = QStringLiteral("315145678902");
    ASSERT_TRUE(CyfraPoprawna(good));
    // Raises the last digit by one, modulo 10 so that a 9 becomes 0 and the length stays twelve:
    // 315145678902 turns into 315145678903. One digit alone fits the first eleven, so the result
    // must be wrong.
    const QString bad = good.left(11) + QString::number((good.right(1).toInt() + 1) % 10);
    // Four digits are not checked and pass. "31 51 4567 890-3" has twelve once spaces and dash are
    // dropped, and fails. The last text has eleven ASCII digits and an Arabic-Indic three, which
    // QChar::isDigit would accept: counted in, it would make the wrong number 315145678903 and
    // fail, so a pass shows that it is not counted.
    struct Case {
        QString Text;
        bool Correct;
    } cases[] = {{QStringLiteral("1234"), true},
                 {good, true},
                 {bad, false},
                 {QStringLiteral("31 51 4567 890-") + bad.right(1), false},
                 // letters and other digits do not make twelve
                 {QStringLiteral("31514567890٣x"), true}};
    for (const Case& c : cases)
        EXPECT_EQ(vm->WagonNumberCorrect(c.Text), c.Correct) << c.Text.toStdString();
}

TEST_F(DomesticVM, ThreeWagonsWithOneNumberEachListTheOtherPositions)
{
    for (int i = 0; i < 3; ++i)
        AddWagon(QStringLiteral("315145678902"));
    AddWagon(QStringLiteral("315145678900"));
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    // The message quotes the number in its formatted shape. Taking it from the wagon keeps the
    // layout of that shape out of this check.
    const QString formatted = Note.WagonsList()[0]->NumberFormatted();
    // Positions in the message count from 1 and leave out the wagon asked about: index 0 shares
    // its number with positions 2 and 3, index 1 with 1 and 3.
    const QStringList others{QStringLiteral("2,3"), QStringLiteral("1,3"), QStringLiteral("1,2")};
    for (int i = 0; i < 3; ++i) {
        QString text;
        EXPECT_EQ(vm->WagonNumberStatus(i, text), vsError);
        EXPECT_EQ(text, QStringLiteral("Numer wagonu: %1 jest już wpisany dla pozycji: %2").arg(formatted, others[i]));
    }
    // Filled beforehand, so the check after the call proves that a good number empties the text
    // and does not merely leave it alone.
    QString text = QStringLiteral("x");
    EXPECT_EQ(vm->WagonNumberStatus(3, text), vsOk);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(DomesticVM, TheLoadLimitWarnsUpToTwoPercentAndErrsAbove)
{
    TELPCountryWagon* w = AddWagon(QStringLiteral("315145678902"));
    // The wagon's limit is in tonnes while the masses passed in are in kilograms, so 25.0 stands
    // for 25000 kg.
    w->SetMaxWeight(25.0);
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    // A Limit of 0 falls back on the wagon's own maximum; another value takes its place. The share
    // is reckoned from the limit: 500 of 25000 is 2.00% and still a warning, 600 is 2.40% and an
    // error, and a mass equal to the limit passes. With 30.0 given, 31000 kg is 1000 over 30000,
    // or 3.33%.
    struct Case {
        int Netto;
        double Limit;
        TValidationStatus Status;
        QString Text;
    } cases[] = {
        {25500, 0, vsWarning, QStringLiteral("Masa netto nadawcy przekracza granicę obciążenia o: 500 kg (2,00%)")},
        {25600, 0, vsError, QStringLiteral("Masa netto nadawcy przekracza granicę obciążenia o: 600 kg (2,40%)")},
        {25000, 0, vsOk, QString()},
        {31000, 30.0, vsError, QStringLiteral("Masa netto nadawcy przekracza granicę obciążenia o: 1\u00A0000 kg (3,33%)")},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(vm->WagonMassNettoLimit(0, text, c.Netto, c.Limit), c.Status) << c.Netto;
        EXPECT_EQ(text, c.Text);
    }
    // no limit at all: whatever the mass
    w->SetMaxWeight(0);
    QString text;
    EXPECT_EQ(vm->WagonMassNettoLimit(0, text, 999999, 0), vsOk);
    // An index outside the list is answered with vsOk and raises nothing, even though the mass is
    // far beyond any limit.
    EXPECT_EQ(vm->WagonMassNettoLimit(7, text, 999999, 0), vsOk);
    // the UTIs' tare counts and is named
    w->SetMaxWeight(25.0);
    AddUTI(w, QStringLiteral("ABCU1234560"))->SetMass(2000);
    // 23400 kg of load and 2000 kg of UTI make 25400, which is 400 over 25000 or 1.60%. The load
    // alone would have passed, so the warning comes from the UTI's mass.
    EXPECT_EQ(vm->WagonMassNettoLimit(0, text, 23400, 0), vsWarning);
    EXPECT_EQ(text, QStringLiteral("Masa netto nadawcy i jednostek UTI przekracza granicę obciążenia o: 400 kg (1,60%)"));
}

TEST_F(DomesticVM, AUTINumberOnTwoWagonsIsAnErrorOfBothUntilTheShipmentIsNoLongerUTI)
{
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    TELPCountryWagon* b = AddWagon(QStringLiteral("315145678900"));
    // A wagon without any UTI serves as the counterpart: it has to stay vsOk while the other two
    // are in error.
    AddWagon(QStringLiteral("315145678919"));
    AddUTI(a, QStringLiteral("ABCU1234560"));
    AddUTI(b, QStringLiteral("ABCU1234560"));
    // The second wagon gets a further number that occurs once. It must not be counted, so the text
    // for both wagons speaks of one repeated number.
    AddUTI(b, QStringLiteral("ABCU1234561"));
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    int told = 0;
    // Counts the notices. A change of the shipment type to UTI and one away from it are each
    // expected to bring exactly one.
    vm->LetterChangeObservable().Attach(IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([&] { ++told; })));
    // Repeated numbers matter only while the shipment type is stUTI. The UTIs were all in place
    // before, so it is the change of type that brings the errors out.
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    EXPECT_EQ(told, 1);
    const QString expected = QStringLiteral(
        "Dla wagonu znaleziono 1 powtórzony numer jednostek UTI.\r\nRozwiń dane wagonu aby sprawdzić szczegóły.");
    for (int i = 0; i < 2; ++i) {
        QString text;
        EXPECT_EQ(vm->WagonUTINumberDuplicated(i, text), vsError);
        EXPECT_EQ(text, expected);
    }
    QString text;
    EXPECT_EQ(vm->WagonUTINumberDuplicated(2, text), vsOk);
    // Each place is a pair of wagon index and UTI index within that wagon, both counted from 0.
    // The repeated number is the first UTI of each wagon, hence (0, 0) and (1, 0).
    const auto places = vm->UTINumbersDuplicated().values(QStringLiteral("ABCU1234560"));
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], std::make_pair(0, 0));
    EXPECT_EQ(places[1], std::make_pair(1, 0));
    Note.ShipmentInfo()->SetShipmentType(stWagon);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(vm->WagonUTINumberDuplicated(0, text), vsOk);
    EXPECT_TRUE(text.isEmpty());
    // Ends the view-model's subscription to the shipment data: the change of type after it is no
    // longer passed on and the count stays at 2.
    vm->CleanUpReferences();
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    EXPECT_EQ(told, 2);
}

TEST_F(DomesticVM, CopyingDetailsAsksOnlyWhenFollowingWagonsHaveSomeAndThenCopies)
{
    TELPCountryWagon* first = AddWagon(QStringLiteral("315145678902"));
    for (int i = 0; i < 3; ++i)
        AddWagon(QStringLiteral("31514567890%1").arg(i + 2));
    // One entry that stands for two seals. The counts further on add up this amount and not the
    // number of rows.
    first->SealsAdd(QStringLiteral("PL 1"), 2, QString());
    auto* c = new TELPCountryWagonCommodity;
    c->SetMaster(first);
    c->SetNHM(QStringLiteral("27011200"));
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    const TELPWagonDetailKinds kinds{wdkCommodity, wdkSeal};
    // The source wagon has both kinds of detail itself and is not counted, as only the wagons
    // after it could lose anything. With nothing to lose the confirmation is given without a
    // question.
    EXPECT_EQ(vm->WagonDetailsContains(kinds, 0, 0), 0);
    EXPECT_TRUE(vm->WagonDetailsCopyConfirm(kinds, 0, 0));
    EXPECT_TRUE(Questions->Asked.isEmpty());

    Note.WagonsList()[1]->SealsAdd(QStringLiteral("X"), 1, QString());
    Note.WagonsList()[3]->SealsAdd(QStringLiteral("Y"), 1, QString());
    Questions->Answer = false;
    // 0 as the last argument sets no bound, so the wagons at index 1 and 3 are both counted. In
    // the later call 1 stops short of index 3 and leaves a single wagon. The answer no comes back
    // as false.
    EXPECT_FALSE(vm->WagonDetailsCopyConfirm(kinds, 0, 0));
    ASSERT_EQ(Questions->Asked.size(), 1);
    EXPECT_TRUE(Questions->Asked[0].contains(QStringLiteral(
        "Dla 2 wagonów znaleziono wpisane wcześniej detale, które zostaną usunięte.")));
    EXPECT_TRUE(Questions->Asked[0].contains(QStringLiteral("wagonu nr: 1 (")));
    // up to the third wagon only one has details: "wagonu"
    EXPECT_TRUE(vm->WagonDetailsCopyConfirm(kinds, 0, 1) == false);
    EXPECT_TRUE(Questions->Asked[1].contains(QStringLiteral("Dla 1 wagonu znaleziono")));

    // The copy runs although the last answer was no: it does not ask by itself, so a caller has to
    // call WagonDetailsCopyConfirm first and heed the result.
    vm->WagonDetailsCopyToNext(kinds, 0, 2);
    for (int i = 1; i <= 2; ++i) {
        // The wagon at index 1 had one seal of its own. A count of 2 and not 3 shows that the copy
        // replaces earlier details and does not add to them.
        EXPECT_EQ(vm->WagonDetailsSealsCount(i), 2) << i;
        EXPECT_EQ(vm->WagonDetailsCommodityNHMNumber(i), first->CommodityNHM()) << i;
    }
    // This wagon lies past the range that was copied and keeps the seal it had.
    EXPECT_EQ(vm->WagonDetailsSealsCount(3), 1);
    EXPECT_EQ(vm->WagonDetailsSealsSum(), 2 + 2 + 2 + 1);
}

TEST_F(DomesticVM, SumsAndEditabilityOfWagonsAndTheirDetails)
{
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    TELPCountryWagon* b = AddWagon(QStringLiteral("315145678900"));
    a->SetMassDeclareByConsignor(20000);
    b->SetMassDeclareByConsignor(1000);
    IPtr<TELPCountryWagonsEditVM> vm = Wagons();
    EXPECT_TRUE(vm->WagonMassNettoEditable(0, false));
    // There is no wagon at index 5, and a missing wagon counts as not editable.
    EXPECT_FALSE(vm->WagonMassNettoEditable(5, false));
    // As plain doubles the three masses add up to about 1.0, which would be 10000 in raw units of
    // a ten-thousandth. Each one first becomes 0.3333, so the sum is 9999. It also shows that the
    // mass is not multiplied by the amount of 2, while the counts are 3 times 2.
    for (double mass : {0.33333, 0.33333, 0.33334}) {
        auto* p = new TELPCountryTechnicalProtection;
        p->SetMaster(a);
        p->SetAmount(2);
        p->SetMass(mass);
    }
    EXPECT_EQ(vm->WagonDetailsTechnicalProtectionCount(0), 6);
    EXPECT_EQ(vm->WagonDetailsTechnicalProtectionSum(), 6);
    // 0.3333 + 0.3333 + 0.3333: rounded at each step
    EXPECT_EQ(vm->WagonDetailsTechnicalProtectionMass(0).Raw(), 9999);
    EXPECT_EQ(vm->WagonDetailsTechnicalProtectionMassSum().Raw(), 9999);
    EXPECT_EQ(vm->WagonMassNettoSum(), 21000);
    auto* c = new TELPCountryWagonCommodity;
    c->SetMaster(b);
    c->SetMassDeclareByConsignor(1500);
    EXPECT_FALSE(vm->WagonMassNettoEditable(1, true));
    // The mass comes from the wagon's commodity row, not from the 1000 declared on the wagon
    // itself.
    EXPECT_EQ(vm->WagonDetailsCommodityMass(1), 1500);
    EXPECT_EQ(vm->WagonDetailsCommodityCount(1), 1);
    // No commodity row has the index 3, and the count for a missing row is 0.
    EXPECT_EQ(vm->WagonDetailsCommodityPackagesCount(1, 3), 0);
    // No UTI was entered, and the answer is still 2, as many as there are wagons.
    EXPECT_EQ(vm->WagonUTICount(), 2);

    // a new seal row starts with one seal, a new wagon gets the next order id
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    // The data sets belong to owner, which is declared after vm and so destroyed before it. They
    // never outlive the view-model that made them.
    TDataSet* seals = vm->CreateDataSetSeals(owner.get());
    seals->Append();
    EXPECT_EQ(seals->FieldByName(QStringLiteral("Amount"))->AsInteger(), 1);
    // The default amount was all that mattered; cancelling drops the new row before it is posted.
    seals->Cancel();
    TDataSet* wagons = vm->CreateDataSet(owner.get());
    EXPECT_EQ(wagons->Name(), QStringLiteral("Wagony"));
    wagons->Append();
    wagons->FieldByName(QStringLiteral("Number"))->SetAsString(QStringLiteral("315145678919"));
    // Post is the step that puts the new wagon into the note. Its order id follows the last
    // wagon's: 2 plus 1 gives 3.
    wagons->Post();
    ASSERT_EQ(Note.WagonsList().Count(), 3);
    EXPECT_EQ(Note.WagonsList().Last()->OrderId(), Note.WagonsList()[1]->OrderId() + 1);
    EXPECT_EQ(vm->WagonDetailsUTIVM().get(), vm->WagonDetailsUTIVM().get());
    EXPECT_EQ(vm->WagonDetailsCommodityVM()->ItemMaxValueMassDeclaredByConsignor(), 9999999);
    EXPECT_EQ(vm->WagonDetailsCommodityPackagesVM()->NotepadId(), QStringLiteral("nELPKrajOpakowania"));
    EXPECT_EQ(vm->WagonDetailsTechnicalProtectionVM()->NotepadId(), QStringLiteral("nELPKrajZabezpieczeniaTechniczne"));
    vm->CleanUpReferences();
}

// ---------------------------------------------------------------- sections

TDataSet* PickRow(TComponent* AOwner, const QList<std::pair<QString, QString>>& AFields)
{
    // Stands in for the row a user has picked. The fields have to be defined before Open, and
    // after Post the only record is the current one, so a view-model can read it straight away.
    // The owner given frees the table; values are limited to 60 characters.
    auto* ds = new TMemTable(AOwner);
    for (const auto& f : AFields)
        ds->FieldDefs().Add(f.first, ftString, 60);
    ds->Open();
    ds->Append();
    for (const auto& f : AFields)
        ds->FieldByName(f.first)->SetAsString(f.second);
    ds->Post();
    return ds;
}

TEST_F(DomesticVM, TheSidingFilterGoesByTheStationCodeAndTheNameComesFromWOT)
{
    IPtr<TELPCountryStationsEditViewModel> vm(new TELPCountryStationsEditViewModel(
        Note.Stations(), nullptr,
        TELPLazyIntf<IWOTStationNameFinder>([] { return IPtr<IWOTStationNameFinder>(new TStations); })));
    // Without a station code there is nothing to filter by: the text is empty and the list counts
    // as unfiltered.
    Note.Stations()->Despatch()->SetCode(QString());
    EXPECT_TRUE(vm->DispatchSidingListFilter().isEmpty());
    EXPECT_FALSE(vm->DispatchSidingListFiltered());
    Note.Stations()->Despatch()->SetCode(QStringLiteral("12345"));
    // The code is padded with zeros to six digits, so "12345" entered by hand matches the siding
    // list's "012345".
    EXPECT_EQ(vm->DispatchSidingListFilter(), QStringLiteral("stationCode='012345'"));
    EXPECT_TRUE(vm->DispatchSidingListFiltered());

    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    vm->DestinationSidingSetValuesFromNotepad(
        PickRow(owner.get(), {{"administrationCode", "51"}, {"stationCode", "012345"}}));
    EXPECT_EQ(Note.Stations()->Destination()->Name(), QStringLiteral("Zabrze Makoszowy"));
    EXPECT_EQ(Note.Stations()->Destination()->Administration(), QStringLiteral("51"));
    // An old name is set first, since the finder does not know 999999. The name must end up empty,
    // or the note would show the former station's name next to the new code.
    Note.Stations()->Despatch()->SetName(QStringLiteral("stara"));
    vm->DispatchSidingSetValuesFromNotepad(PickRow(owner.get(), {{"administrationCode", "51"}, {"stationCode", "999999"}}));
    EXPECT_EQ(Note.Stations()->Despatch()->Code(), QStringLiteral("999999"));
    EXPECT_TRUE(Note.Stations()->Despatch()->Name().isEmpty());

    // the WOT database out of reach: the siding's station stays, nameless
    IPtr<TELPCountryStationsEditViewModel> unreadable(new TELPCountryStationsEditViewModel(
        Note.Stations(), nullptr, TELPLazyIntf<IWOTStationNameFinder>([]() -> IPtr<IWOTStationNameFinder> {
            // The finder is made only when a name is looked up, so the exception arises inside the
            // setter and not while the view-model is constructed. The setter has to absorb it and
            // still store the code.
            throw std::runtime_error("Database driver not available");
        })));
    Note.Stations()->Destination()->SetName(QStringLiteral("stara"));
    EXPECT_NO_THROW(unreadable->DestinationSidingSetValuesFromNotepad(
        PickRow(owner.get(), {{"administrationCode", "51"}, {"stationCode", "012345"}})));
    EXPECT_EQ(Note.Stations()->Destination()->Code(), QStringLiteral("012345"));
    EXPECT_TRUE(Note.Stations()->Destination()->Name().isEmpty());
}

TEST_F(DomesticVM, StatementsTwentyFourAndFiveTakeCountriesOnlyNinetyNineIsTyped)
{
    IPtr<TProbe> edit = NewEdit();
    // The three codes cover three ways to fill the details: 024 picks from the countries, 011
    // offers no list, 099 is typed by hand. Each starts with "DE", so a change is easy to tell
    // from no change.
    for (const char* code : {"024", "011", "099"}) {
        auto* s = new TELPCountryStatement;
        s->SetStatement(QString::fromLatin1(code));
        s->SetData({QStringLiteral("DE")});
        edit->EditData()->StatementsList().Add(s);
    }
    IPtr<IELPCountryStatementsEditVM> vm = edit->Statements();
    EXPECT_EQ(vm->NotepadId(), QStringLiteral("nELPOswiadczeniaNadawcy"));
    EXPECT_EQ(vm->DetailsDataNotepadId(0), QStringLiteral("nELPKraje"));
    EXPECT_TRUE(vm->DetailsDataNotepadId(1).isEmpty());
    // An index beyond the list gives an empty id and raises nothing.
    EXPECT_TRUE(vm->DetailsDataNotepadId(9).isEmpty());
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    TDataSet* country = PickRow(owner.get(), {{"Kod", "CZ"}, {"Nazwa", "Czechy"}});
    // Only the first of the three calls may take effect. The second aims at statement 011, which
    // has no pick list, and the third at a detail with index 5, which does not exist.
    vm->DetailsDataSet(0, 0, country);
    vm->DetailsDataSet(1, 0, country);
    vm->DetailsDataSet(0, 5, country);
    EXPECT_EQ(edit->EditData()->StatementsList()[0]->Data(), QStringList{QStringLiteral("CZ")});
    EXPECT_EQ(edit->EditData()->StatementsList()[1]->Data(), QStringList{QStringLiteral("DE")});

    TDataSet* rows = vm->CreateDataSet(owner.get());
    const bool editable[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        // Record numbers start at 1 while the note's list starts at 0, hence i + 1.
        rows->SetRecNo(i + 1);
        EXPECT_EQ(vm->ItemDataEditable(rows), editable[i]) << i;
    }
    rows->SetRecNo(2);
    vm->ItemCodeSet(rows, PickRow(owner.get(), {{"Kod", "012"}, {"Nazwa", "Oświadczenie"}}));
    EXPECT_EQ(edit->EditData()->StatementsList()[1]->Statement(), QStringLiteral("012"));
    EXPECT_EQ(edit->EditData()->StatementsList()[1]->StatementContent(), QStringLiteral("Oświadczenie"));
}

TEST_F(DomesticVM, AnAttachmentKeepsItsCopiesAndANewRowGetsOne)
{
    IPtr<TProbe> edit = NewEdit();
    auto* kept = new TELPCountryAttachment;
    kept->SetCopies(3);
    edit->EditData()->AttachmentsList().Add(kept);
    edit->EditData()->AttachmentsList().Add(new TELPCountryAttachment);
    IPtr<IELPAttachmentsEditVM> vm = edit->Attachments();
    EXPECT_EQ(vm->NotepadId(), QStringLiteral("nELPZalaczniki"));
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    IPtr<IDocumentDataSetEditVM> list;
    ASSERT_TRUE(Supports<IDocumentDataSetEditVM>(vm, &list));
    TDataSet* rows = list->CreateDataSet(owner.get());
    TDataSet* kind = PickRow(owner.get(), {{"Kod", "A1"}, {"Nazwa", "Świadectwo"}});
    for (int i = 1; i <= 2; ++i) {
        rows->SetRecNo(i);
        // A pick sets code and name, and the number of copies only where none was given yet. So
        // the 3 copies of the first row survive and the second row gets 1.
        vm->ItemCodeSet(rows, kind);
    }
    EXPECT_EQ(kept->Copies(), 3);
    EXPECT_EQ(kept->Code(), QStringLiteral("A1"));
    EXPECT_EQ(edit->EditData()->AttachmentsList()[1]->Copies(), 1);
    EXPECT_EQ(edit->EditData()->AttachmentsList()[1]->Name(), QStringLiteral("Świadectwo"));
}

TEST_F(DomesticVM, TheDefaultCommodityTakesRIDAndNHMFromTheirPickLists)
{
    IPtr<TProbe> edit = NewEdit();
    IPtr<IELPCountryCommodityEditVM> vm = edit->Commodity();
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    // Clearing comes first here, on a commodity with nothing set, to show that it may be called at
    // any time.
    vm->RIDValuesClear();
    vm->RIDValuesSet(PickRow(owner.get(), {{"Id", "1"}, {"Kod", "UN"}, {"Nazwa", "x"}}));
    TELPCommodity* c = edit->EditData()->Commodity();
    EXPECT_EQ(c->RID_Id(), QStringLiteral("1"));
    EXPECT_EQ(c->RIDCode(), QStringLiteral("UN"));
    EXPECT_EQ(c->RIDName(), QStringLiteral("x"));
    // The NHM list names its columns differently from the RID list: nhm_numer and nhm_nazwa in
    // place of Kod and Nazwa.
    vm->NHMValuesSet(PickRow(owner.get(), {{"nhm_numer", "27011200"}, {"nhm_nazwa", "Węgiel"}}));
    EXPECT_EQ(c->NHMName(), QStringLiteral("Węgiel"));
    vm->RIDValuesClear();
    EXPECT_TRUE(c->RID_Id().isEmpty() && c->RIDCode().isEmpty() && c->RIDName().isEmpty());
    EXPECT_EQ(vm->RIDNotepadId(), QStringLiteral("nELPTowaryRID"));
}

// ---------------------------------------------------------------- R27 and weighbridge

TEST_F(DomesticVM, TheR27SourceSkipsBlankNumbersAndNotesTheDispatchStation)
{
    TDocumentEditDataList list(true);
    auto* a = new TELPCountryData;
    a->Stations()->Despatch()->SetCode(QStringLiteral("12345"));
    a->Stations()->Despatch()->SetName(QStringLiteral("Gliwice "));
    auto* w = new TELPCountryWagon;
    // The spaces around the number have to be gone in the result, and a number made of spaces
    // alone counts as blank.
    w->SetNumber(QStringLiteral(" 315145678902 "));
    w->SetMass(22000);
    w->SetMassDeclareByConsignor(40000);
    w->SetLoadLength(14.5);
    a->WagonsList().Add(w);
    auto* blank = new TELPCountryWagon;
    blank->SetNumber(QStringLiteral("   "));
    a->WagonsList().Add(blank);
    list.Add(a);
    list.Add(new TELPCountryData);  // no wagons
    auto* b = new TELPCountryData;
    b->Stations()->Despatch()->SetCode(QStringLiteral("654321"));
    auto* w2 = new TELPCountryWagon;
    w2->SetNumber(QStringLiteral("315145678900"));
    b->WagonsList().Add(w2);
    list.Add(b);

    TDocumentR27GenerationData data;
    // Three notes with two wagons, none and one go in. The blank number drops one wagon and the
    // empty note adds nothing, so two come out in the order of the notes. The length is multiplied
    // by 1000: 14.5 becomes 14500.
    TELPCountryGenerateR27Source(&list).Read(&data);
    ASSERT_EQ(data.WagonsList().Count(), 2);
    const TDocumentR27GenerationWagon* r = data.WagonsList()[0];
    EXPECT_EQ(r->Number(), QStringLiteral("315145678902"));
    EXPECT_EQ(r->MassTara(), 22000);
    EXPECT_EQ(r->MassNetto(), 40000);
    EXPECT_EQ(r->Length(), 14500);
    // The code is padded to six digits and the name trimmed. Without a name, as in the second
    // note, the code stands alone with no space after it.
    EXPECT_EQ(r->Notes(), QStringLiteral("012345 Gliwice"));
    EXPECT_EQ(data.WagonsList()[1]->Notes(), QStringLiteral("654321"));
}

// 120 weighings of two goods, tare weighed or marked.
void Weighings(TWeightImportData& AData, int ACount, TWeightImportItems AItems, bool ATwoGoods = true)
{
    auto* options = new TWeightImportOptionsData;
    options->SetImportItems(AItems);
    options->SetTareDeclared(false);
    AData.SetOptions(options);
    for (int i = 0; i < ACount; ++i) {
        auto* w = new TWagonWeightData;
        // The running number is padded to five digits, which keeps the whole at twelve characters:
        // i = 7 gives 315145500007.
        w->Number = QStringLiteral("3151455%1").arg(i, 5, 10, QChar(u'0'));
        w->MassNetto = 40000 + i;
        // even: only the marked tare; odd: only the weighed one
        w->MassTareDecl = i % 2 ? 0 : 22000;
        w->MassTareChecked = i % 2 ? 22100 : 0;
        const bool coal = !ATwoGoods || i % 2 == 0;
        w->CommoditySymbol = coal ? QStringLiteral("27011200") : QStringLiteral("27040000");
        w->CommodityName = coal ? QStringLiteral("Węgiel") : QStringLiteral("Koks");
        AData.WagonWeightList().Add(w);
        // The same object stands in both lists, so at most one of them can be the owner that
        // deletes it.
        AData.WagonWeightSelected().Add(w);
    }
}

TEST_F(DomesticVM, OneHundredTwentyWeighingsFillTheLastNoteAndANewOneAndSurviveSaving)
{
    IPtr<IELPCountryEditVM> edit = GlobalContainer().Resolve<IELPCountryEditVM>();
    IPtr<IDocumentEditVM> doc;
    ASSERT_TRUE(Supports<IDocumentEditVM>(edit, &doc));
    IPtr<IDocumentWorkbookVM> book = doc->CreateWorkbook();
    book->LoadFromFile(kFixtures + QStringLiteral("/enote/editor/three-notes-last-empty.sht"));
    ASSERT_EQ(book->Count(), 3);
    // The first note is made current although the weighings belong in the empty last one, which
    // shows that the writer does not go by the current note.
    book->GotoItem(0);
    IPtr<IDocumentWeightDataWriteProcess> writer;
    ASSERT_TRUE(Supports<IDocumentWeightDataWriteProcess>(book, &writer));
    TWeightImportData data;
    Weighings(data, 120, {wiiNumber, wiiMassTare, wiiMassNetto, wiiCommodityNum, wiiCommodityName});
    // The writer works on the workbook's notes, not on the edited copy. UpdateData first posts the
    // copy's changes, and UpdateEditData afterwards refreshes the copy; left out, a later post
    // could put the old content back over the written one.
    book->UpdateData();
    writer->Execute(&data);
    book->UpdateEditData();
    const QString saved = Dir.path() + QStringLiteral("/weighed.sht");
    book->SaveToFile(saved);
    book->ClearReferences();

    IPtr<IDocumentEditVM> doc2;
    // A second view-model reads the file, so the checks below see what was saved and not what is
    // still in memory.
    ASSERT_TRUE(Supports<IDocumentEditVM>(GlobalContainer().Resolve<IELPCountryEditVM>(), &doc2));
    IPtr<IDocumentWorkbookVM> again = doc2->CreateWorkbook();
    ASSERT_TRUE(again);
    again->LoadFromFile(saved);
    ASSERT_EQ(again->Count(), 4);
    auto note = [&](int i) { return dynamic_cast<TELPCountryData*>(again->DocumentsList().Items(i)); };
    EXPECT_EQ(note(0)->WagonsList().Count(), 2);
    EXPECT_EQ(note(1)->WagonsList().Count(), 2);
    // A note takes up to 99 wagons: 120 weighings fill the empty third note with 99 and leave 21
    // for a new fourth one.
    ASSERT_EQ(note(2)->WagonsList().Count(), 99);
    ASSERT_EQ(note(3)->WagonsList().Count(), 21);
    // each wagon with its own commodity (two goods); tare by the rule
    TELPCountryWagon* first = note(2)->WagonsList()[0];
    EXPECT_EQ(first->Number(), QStringLiteral("315145500000"));
    EXPECT_EQ(first->CommodityNHMName(), QStringLiteral("Węgiel"));
    // Weighing 0 has only the marked tare, so 22000 is taken and TareByClient stays false.
    // Weighing 1 has only the weighed one: 22100, with TareByClient set.
    EXPECT_EQ(first->Mass(), 22000);
    EXPECT_FALSE(first->TareByClient());
    TELPCountryWagon* second = note(2)->WagonsList()[1];
    EXPECT_EQ(second->CommodityNHMName(), QStringLiteral("Koks"));
    EXPECT_EQ(second->Mass(), 22100);
    EXPECT_TRUE(second->TareByClient());
    TELPCountryWagon* last = note(3)->WagonsList().Last();
    EXPECT_EQ(last->Number(), QStringLiteral("315145500119"));
    EXPECT_EQ(last->Commodity().size(), 1);
    EXPECT_EQ(last->MassDeclareByConsignor(), 40119);
    // the new note has no default data
    EXPECT_TRUE(note(3)->Consignor()->Name().isEmpty());
    again->ClearReferences();
}

TEST_F(DomesticVM, OneGoodIntoAnEmptyNoteBecomesItsDefaultCommodity)
{
    elpfixture::TBook book(1);
    // Equips the fixture's workbook with the domestic note's services before the writer is asked
    // for.
    ELPCountryWorkbookServicesSet(book.VM);
    TWeightImportData data;
    Weighings(data, 3, {wiiNumber, wiiCommodityNum, wiiCommodityName}, false);
    IPtr<IDocumentWeightDataWriteProcess> writer = book.VM->ProcessWriteWeightData();
    writer->Execute(&data);
    EXPECT_EQ(book.Note(0)->WagonsList().Count(), 3);
    EXPECT_EQ(book.Note(0)->Commodity()->NHM(), QStringLiteral("27011200"));
    EXPECT_EQ(book.Note(0)->Commodity()->NHMName(), QStringLiteral("Węgiel"));
    // With a single good in an empty note the commodity goes to the note itself, and no wagon gets
    // a row of its own.
    EXPECT_EQ(book.Note(0)->WagonsCommodityList().Count(), 0);
    // only the consignee: empty wagons
    TWeightImportData consignee;
    // Only the items in this set are imported. The weighings do carry numbers and masses, but the
    // two wagons added have an empty number and a mass of 0.
    Weighings(consignee, 2, {wiiConsignee});
    writer->Execute(&consignee);
    ASSERT_EQ(book.Note(0)->WagonsList().Count(), 5);
    EXPECT_TRUE(book.Note(0)->WagonsList().Last()->Number().isEmpty());
    EXPECT_EQ(book.Note(0)->WagonsList().Last()->Mass(), 0);
    book.VM->ClearReferences();
}

} // namespace
