// The CIM note while it is edited: the validator, the R27 source and the
// weighbridge writer, the payment points with the route and the stations,
// the route sections, the wagons' customs data and pick-lists, the
// sections made once, the workbook it makes; and the two tools a user runs
// on carrier CIM files.

#include "CIMTestNotes.h"
#include "documents/contract/HbCheckSum.h"
#include "ELPTestSupport.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "framework/HbXMLSerializerOXml.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Rows give their values in the order of the fields. String fields get room for 100 characters,
// other types take size 0. Appending leaves the table on its last row, so it is moved back to the
// first, which is the row the pick-list methods read. The caller must keep the returned pointer
// while the table is in use.
std::unique_ptr<TMemTable> Table(const QList<std::pair<const char*, TFieldType>>& AFields, const QList<QList<Variant>>& ARows)
{
    auto t = std::make_unique<TMemTable>();
    for (const auto& [name, type] : AFields)
        t->FieldDefs().Add(QString::fromLatin1(name), type, type == ftString ? 100 : 0);
    t->CreateDataSet();
    for (const auto& row : ARows)
        t->AppendRecord(row);
    t->First();
    return t;
}

// Knows a single name, for 27011200 in language 2. Any other pair clears the name and returns
// false, which lets a test see whether an old foreign name is wiped.
class TNHMNames : public TInterfacedObject, public virtual INHMNameFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool FindNameByNumber(const QString& ANumber, QString& AName, int32_t ALanguageId) override
    {
        AName = ALanguageId == 2 && ANumber == QLatin1String("27011200") ? QStringLiteral("Steinkohle") : QString();
        return !AName.isEmpty();
    }
};

// Only the customs procedures (general dictionary "07") have items.
class TDictionaries : public TInterfacedObject, public virtual IELPDictionariesData {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<TELPDictionaryGeneralItem> Customs;
    QList<TELPDictionaryAdditionalChargeItem> AdditionalChargesData(const TELPItemPredicate<TELPDictionaryAdditionalChargeItem>&) override { return {}; }
    // Both this list and Customs start empty and are filled by the tests that need them. The
    // remaining dictionaries answer with nothing.
    QList<TELPDictionaryBorderPointItem> BorderPoints;
    QList<TELPDictionaryBorderPointItem> BorderPointsData(const TELPItemPredicate<TELPDictionaryBorderPointItem>& APredicate) override
    {
        QList<TELPDictionaryBorderPointItem> r;
        // An empty predicate lets all rows through; calling it unchecked would throw.
        for (const auto& i : BorderPoints)
            if (!APredicate || APredicate(i))
                r << i;
        return r;
    }
    QList<TELPDictionarySMGSBorderPointItem> BorderPointsSMGSData(const TELPItemPredicate<TELPDictionarySMGSBorderPointItem>&) override { return {}; }
    QList<TELPDictionaryCIMSMGSBorderStationItem> BorderStationsCIMSMGSData(const TELPItemPredicate<TELPDictionaryCIMSMGSBorderStationItem>&) override { return {}; }
    QList<TELPDictionaryFrighterItem> FrightersData(const TELPItemPredicate<TELPDictionaryFrighterItem>&) override { return {}; }
    QList<TELPDictionaryGeneralItem> GeneralData(TELPDictionaryGeneral AIndex, const TELPItemPredicate<TELPDictionaryGeneralItem>&) override
    {
        // The predicate is not applied here, so callers get the whole customs list and must find
        // their row themselves.
        return AIndex == dgCustomsProcedures ? Customs : QList<TELPDictionaryGeneralItem>{};
    }
    QList<TELPDictionaryGeneralItem> GeneralDataByName(const RawUTF8&, const TELPItemPredicate<TELPDictionaryGeneralItem>&) override { return {}; }
    QList<TELPDictionaryRIDCommodityItem> RIDCommodityData(const TELPItemPredicate<TELPDictionaryRIDCommodityItem>&) override { return {}; }
    QList<TELPDictionarySidingItem> SidingsData(const TELPItemPredicate<TELPDictionarySidingItem>&) override { return {}; }
    QList<TELPDictionarySMGSCommodityItem> SMGSCommodityData(const TELPItemPredicate<TELPDictionarySMGSCommodityItem>&) override { return {}; }
    QList<TELPDictionaryTariffItem> TariffsData(const TELPItemPredicate<TELPDictionaryTariffItem>&) override { return {}; }
    QList<TELPDictionaryUTILengthCodeItem> UTILengthCodesData(const TELPItemPredicate<TELPDictionaryUTILengthCodeItem>&) override { return {}; }
    QList<TELPDictionaryWagonAdministrationItem> WagonAdministrationsData(const TELPItemPredicate<TELPDictionaryWagonAdministrationItem>&) override { return {}; }
    QList<TELPDictionaryWagonOwnerItem> WagonOwnersData(const TELPItemPredicate<TELPDictionaryWagonOwnerItem>&) override { return {}; }
};

// Counts how often an observable calls it, so a test can tell one announcement from two.
class TCounter : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute() override { ++Runs; }
};

// Counts the payment-point rebuilds: each one announces the station name.
class TRefreshes : public THbChangedNotifiedAbstract {
public:
    int Count = 0;
    void Notify(TObject*, const QStringList& ANames) override
    {
        // Counts reports rather than names. Setting the paying station's name sends
        // StationNameView as well, so a test that counts rebuilds must not set that name itself.
        if (ANames.contains(QStringLiteral("StationNameView")))
            ++Count;
    }
};

// Registers the services that the view models look up, then puts small test classes in place of
// the name finder and the dictionaries, so no dictionary database is needed. Tests make their own
// view model, which keeps their edits apart.
class cim_vm : public ::testing::Test {
protected:
    void SetUp() override
    {
        elptest::Register();
        RegisterELPCIMModelTypes();
        RegisterELPCIMTransferServices();
        RegisterELPCIMViewModelTypes();
        GlobalContainer().RegisterFactory<IDocumentELPWorkbookVMFactory>(
            [] { return IPtr<IDocumentELPWorkbookVMFactory>(new TELPWorkbookViewModelFactory); });
        GlobalContainer().RegisterInstance<INHMNameFinder>(IPtr<INHMNameFinder>(new TNHMNames));
        // This instance holds no rows. A test that needs some fills another one and hands it to
        // the view model or the finder directly.
        GlobalContainer().RegisterInstance<IELPDictionariesData>(IPtr<IELPDictionariesData>(new TDictionaries));
        GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
    }
    // The service is asked for by interface, but the tests need the class behind it to reach
    // EditData. The new pointer is taken while the first still holds the object, so the object
    // survives the return.
    IPtr<TELPCIMEditViewModel> EditVM()
    {
        IPtr<IELPCIMEditVM> vm = ServiceLocator::GetService<IELPCIMEditVM>();
        return IPtr<TELPCIMEditViewModel>(dynamic_cast<TELPCIMEditViewModel*>(vm.get()));
    }
    // All fields are set before the item enters the note, so listeners see one finished item
    // rather than a row of edits. The name is made from the code: 0110 becomes "0110 nazwa".
    static TELPCIMRouteItem* Route(TELPCIMData* ANote, const char* ACode, const char* AIn, const char* AOut = "")
    {
        auto* r = new TELPCIMRouteItem;
        r->SetBorderPointCode(QString::fromLatin1(ACode));
        r->SetBorderPointName(QString::fromLatin1(ACode) + QStringLiteral(" nazwa"));
        r->SetBorderPointAdministrationIn(QString::fromLatin1(AIn));
        r->SetBorderPointAdministrationOut(QString::fromLatin1(AOut));
        // From here the note keeps the item; the returned pointer is only for further edits.
        ANote->RouteItemsList().Add(r);
        return r;
    }
    // The interface does not offer the list, so the class is reached by a cast. The codes keep
    // their list order, which the tests compare as well.
    static QStringList Points(IELPCIMPayingEditVM* AVM)
    {
        QStringList r;
        for (TELPCIMPayingPointData* p : dynamic_cast<TELPCIMPayingEditVM*>(AVM)->PointsList())
            r << p->Code();
        return r;
    }
};

TEST_F(cim_vm, TheValidatorWantsTheConsigneesCountry)
{
    TELPCIMData note;
    IPtr<IELPDocumentValidator> validator = ServiceLocator::GetService<IELPDocumentValidator>(ELPCIMValidatorName);
    // A leftover warning is put in first, to show that Validate replaces the array instead of
    // adding to it.
    TValidationResultArray results{TValidationResult::Create(vsWarning, QStringLiteral("stare"), QString())};
    // True means that something was found, not that the note is in order: the complete note below
    // returns false with an empty array.
    EXPECT_TRUE(validator->Validate(&note, results));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].Status, vsError);
    EXPECT_EQ(results[0].Info, QStringLiteral("Nie wybrano kraju odbiorcy."));
    EXPECT_EQ(results[0].Field, QStringLiteral("Consignee.CountryCode"));

    note.Consignee()->SetCountryCode(QStringLiteral("DE"));
    EXPECT_FALSE(validator->Validate(&note, results));
    EXPECT_TRUE(results.isEmpty());

    TDocumentEditData* other = ServiceLocator::GetService<IDocumentEditDataFactory>(ELPCIMDocumentDataFactoryName)->Produce(false);
    // The factory returns a plain pointer that the caller has to free.
    std::unique_ptr<TDocumentEditData> made(other);
    EXPECT_TRUE(dynamic_cast<TELPCIMData*>(other));
    // Validate casts the document to the CIM type, and null fails that cast with an exception
    // instead of returning a result.
    EXPECT_THROW(validator->Validate(nullptr, results), EInvalidCast);
}

// Four wagons in two notes give three rows, as the one whose number is only blanks is skipped.
// Numbers lose their outer spaces, and lengths go from metres to whole centimetres, 14.5 becoming
// 1450.
TEST_F(cim_vm, TheR27SourceTakesNumberedWagonsOfEveryNoteInCentimetres)
{
    TDocumentEditDataList list(true);
    auto* first = new TELPCIMData;
    first->Stations()->Despatch()->SetCode(QStringLiteral("123456"));
    first->Stations()->Despatch()->SetName(QStringLiteral("Bogdanka"));
    const struct {
        const char* number;
        double length;
    } wagons[] = {{" 315145612347 ", 14.5}, {"   ", 12.0}, {"315145612354", 14.57}};
    int order = 0;
    for (const auto& w : wagons) {
        auto* wagon = new TELPCIMWagon;
        wagon->SetOrderId(++order);
        wagon->SetNumber(QString::fromLatin1(w.number));
        wagon->SetMass(23000);
        wagon->SetMassDeclareByConsignor(40000);
        wagon->SetLength(w.length);
        first->WagonsList().Add(wagon);
    }
    list.Add(first);
    auto* second = new TELPCIMData;
    auto* w = new TELPCIMWagon;
    w->SetNumber(QStringLiteral("335145612340"));
    second->WagonsList().Add(w);
    list.Add(second);

    TDocumentR27GenerationData data;
    TELPCIMGenerateR27Source(&list).Read(&data);
    ASSERT_EQ(data.WagonsList().Count(), 3);
    EXPECT_EQ(data.WagonsList()[0]->Number(), QStringLiteral("315145612347"));
    EXPECT_EQ(data.WagonsList()[0]->Length(), 1450);
    // The wagon's own mass becomes the tare and the mass declared by the consignor the net mass;
    // swapping them would still give plausible numbers.
    EXPECT_EQ(data.WagonsList()[0]->MassTara(), 23000);
    EXPECT_EQ(data.WagonsList()[0]->MassNetto(), 40000);
    // Notes are the despatch station's code and name with a space between. The second note has no
    // station, and its row gets an empty text rather than a lone space.
    EXPECT_EQ(data.WagonsList()[0]->Notes(), QStringLiteral("123456 Bogdanka"));
    // 14.57 has no exact binary form, so a product that is cut off instead of rounded could lose a
    // centimetre.
    EXPECT_EQ(data.WagonsList()[1]->Length(), 1457);
    EXPECT_EQ(data.WagonsList()[2]->Notes(), QString());
}

// Builds the chain a weighbridge import runs through: an edit view model, a workbook over it, and
// the writer over the workbook. Import is the input: its options say which values to take, and its
// two lists hold the weighings. Tests add notes, choose the current one, add weighings and then
// run the writer.
class cim_vm_weights : public cim_vm {
protected:
    void SetUp() override
    {
        // Must come first, as the edit view model below is made through the services registered
        // there.
        cim_vm::SetUp();
        Edit = EditVM();
        Workbook = IPtr<TDocumentWorkbookViewModel>(
            new TDocumentWorkbookViewModel(IPtr<IDocumentEditVM>(Edit.get()), ELPCIMWorkbookFileId, QString(), {}));
        Writer = IPtr<TELPCIMWeightDataWriteProcess>(new TELPCIMWeightDataWriteProcess(IPtr<IDocumentWorkbookVM>(Workbook.get())));
        Import.SetOptions(new TWeightImportOptionsData);
        TWeightImportItems items;
        for (TWeightImportItem i : {wiiNumber, wiiAxles, wiiMassTare, wiiMaxWeight, wiiMassNetto, wiiCommodityNum, wiiCommodityName})
            items.Include(i);
        Import.Options()->SetImportItems(items);
        // The weighed tare is preferred unless a test switches this on.
        Import.Options()->SetTareDeclared(false);
    }
    // Order ids start at 1 while the numbers start at 0, so 95 wagons have ids 1 to 95. The note
    // is filled before it joins the workbook and does not have to become the current one; tests
    // call GotoItem for that.
    TELPCIMData* AddNote(int AWagons)
    {
        auto* note = new TELPCIMData;
        for (int i = 0; i < AWagons; ++i) {
            auto* w = new TELPCIMWagon;
            w->SetOrderId(i + 1);
            w->SetNumber(QString::number(i));
            note->WagonsList().Add(w);
        }
        Workbook->DocumentsList().Add(note);
        return note;
    }
    // Numbers are a fixed beginning and the index in five digits, so index 3 gives 315145600003. A
    // second call starts again from 0 and repeats numbers, and tests that mix two commodities rely
    // on those weighings still being written.
    void Weigh(int ACount, const char* ACommodity = "27011200", const char* AName = "Węgiel")
    {
        for (int i = 0; i < ACount; ++i) {
            auto* w = new TWagonWeightData;
            w->Number = QStringLiteral("3151456%1").arg(i, 5, 10, QLatin1Char('0'));
            w->AxlesCount = 4;
            w->MassTareChecked = 20950;
            w->MassNetto = 60000;
            w->CommoditySymbol = QString::fromUtf8(ACommodity);
            w->CommodityName = QString::fromUtf8(AName);
            Import.WagonWeightList().Add(w);
            // The same object stands in both lists, so an edit made through the selected list is
            // seen in the other.
            Import.WagonWeightSelected().Add(w);
        }
    }
    TELPCIMData* Note(int AIndex) { return dynamic_cast<TELPCIMData*>(Workbook->DocumentsList()[AIndex]); }

    // The members stand in the order they build on each other. Destruction runs backwards, so the
    // writer goes before the workbook and the workbook before the edit view model.
    IPtr<TELPCIMEditViewModel> Edit;
    IPtr<TDocumentWorkbookViewModel> Workbook;
    IPtr<TELPCIMWeightDataWriteProcess> Writer;
    TWeightImportData Import;
};

// A note holds at most 99 wagons. Of ten weighings, 99 - 95 = 4 still fit and the other 6 open a
// second note.
TEST_F(cim_vm_weights, ALastNoteOf95TakesFourAndANewNoteTheOtherSix)
{
    AddNote(95);
    Workbook->GotoItem(0);
    Weigh(10);
    Writer->Execute(&Import);
    ASSERT_EQ(Workbook->DocumentsList().Count(), 2);
    EXPECT_EQ(Note(0)->WagonsList().Count(), 99);
    EXPECT_EQ(Note(1)->WagonsList().Count(), 6);
    // Index 94 is the last wagon that was there before, with id 95, so the four new ones must
    // continue to 99.
    EXPECT_EQ(Note(0)->WagonsList().Last()->OrderId(), Note(0)->WagonsList()[94]->OrderId() + 4);
    QList<int> orders;
    for (TELPCIMWagon* w : Note(1)->WagonsList())
        orders << w->OrderId();
    // Numbering starts again at 1 in the new note instead of running on from 99.
    EXPECT_EQ(orders, (QList<int>{1, 2, 3, 4, 5, 6}));
    // the notes' update brackets are closed
    EXPECT_TRUE(Note(0)->Notifier()->Enabled());
    EXPECT_TRUE(Note(1)->Notifier()->Enabled());
}

// The first note is current and has four free places, yet it gets nothing: the target is the last
// note of the workbook, and an empty one takes all ten.
TEST_F(cim_vm_weights, WithALaterNoteTheWeighingsGoToTheLast)
{
    AddNote(95);
    AddNote(0);
    Workbook->GotoItem(0);
    Weigh(10);
    Writer->Execute(&Import);
    ASSERT_EQ(Workbook->DocumentsList().Count(), 2);
    EXPECT_EQ(Note(0)->WagonsList().Count(), 95);
    EXPECT_EQ(Note(1)->WagonsList().Count(), 10);
    // one commodity for all: the note's default, no details
    EXPECT_EQ(Note(1)->Commodity()->NHM(), QStringLiteral("27011200"));
    EXPECT_EQ(Note(1)->WagonsCommodityList().Count(), 0);
}

// The code is the same for all three weighings but one name differs, and that is enough to make
// two commodities. The note's default then stays empty and each wagon gets a commodity of its own.
TEST_F(cim_vm_weights, TwoCommodityNamesGiveEachWagonItsOwn)
{
    AddNote(0);
    Workbook->GotoItem(0);
    Weigh(2, "27011200", "Węgiel");
    Weigh(1, "27011200", "Węgiel kamienny");
    Writer->Execute(&Import);
    ASSERT_EQ(Note(0)->WagonsList().Count(), 3);
    EXPECT_TRUE(Note(0)->Commodity()->NHM().isEmpty());
    ASSERT_EQ(Note(0)->WagonsCommodityList().Count(), 3);
    EXPECT_EQ(Note(0)->WagonsList()[2]->Commodity().first()->NHMName(), QStringLiteral("Węgiel kamienny"));
    // With a commodity on the wagon, the weighed net mass is written to that commodity.
    EXPECT_EQ(Note(0)->WagonsList()[2]->Commodity().first()->MassDeclareByConsignor(), 60000);
}

// A wagon added after another takes that one's flag; a weighing's own tare
// must win over it.
TEST_F(cim_vm_weights, EachWagonKeepsItsOwnTareFlag)
{
    AddNote(0);
    Workbook->GotoItem(0);
    Weigh(2);
    // The first wagon keeps its weighed tare and so has the flag. The second has only a declared
    // tare of 21000 and must end without it, though adding it behind the first would copy true.
    Import.WagonWeightSelected()[1]->MassTareChecked = 0;
    Import.WagonWeightSelected()[1]->MassTareDecl = 21000;
    Writer->Execute(&Import);
    ASSERT_EQ(Note(0)->WagonsList().Count(), 2);
    EXPECT_TRUE(Note(0)->WagonsList()[0]->TareByClient());
    EXPECT_FALSE(Note(0)->WagonsList()[1]->TareByClient());
    EXPECT_EQ(Note(0)->WagonsList()[1]->Mass(), 21000);
}

// The weighed tare is used when there is one, unless the option asks for the declared tare and
// that is not 0. The flag tells which was taken: 20950 weighed gives true, 21000 declared gives
// false. The last case asks for a declared tare of 0 and falls back to the weighed one.
TEST_F(cim_vm_weights, TheTareWeighedOrDeclared)
{
    const struct {
        int checked, declared;
        bool tareDeclared;
        int mass;
        bool byClient;
    } cases[] = {{0, 21000, false, 21000, false}, {20950, 21000, false, 20950, true},
                 {20950, 21000, true, 21000, false}, {20950, 0, true, 20950, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked * 10 + c.declared);
        // The cases share one fixture, so the workbook and both lists are emptied each time. The
        // selected list goes first, as it points at the same weighings as the full one.
        Workbook->DocumentsList().Clear();
        Import.WagonWeightSelected().Clear();
        Import.WagonWeightList().Clear();
        AddNote(0);
        Workbook->GotoItem(0);
        Weigh(1);
        Import.WagonWeightSelected()[0]->MassTareChecked = c.checked;
        Import.WagonWeightSelected()[0]->MassTareDecl = c.declared;
        Import.Options()->SetTareDeclared(c.tareDeclared);
        Writer->Execute(&Import);
        TELPCIMWagon* w = Note(0)->WagonsList().First();
        EXPECT_EQ(w->Mass(), c.mass);
        EXPECT_EQ(w->TareByClient(), c.byClient);
        EXPECT_EQ(w->Axis(), 4);
    }
}

// Code 1 offers the route's border points and then STP, the destination. Code 2 depends on the
// Incoterms: EXW and FCA leave only STN, the despatch station, DAP offers the same as code 1, and
// the other terms tried leave STP. The comparison minds case, so "exw" falls among the others.
TEST_F(cim_vm, PaymentPointsFollowFrancoAndTheIncoterms)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    Route(note, "0110", "51", "54");
    // A section with no border point code gives no payment point, so it is missing from each
    // expected list.
    Route(note, "", "54", "80");
    Route(note, "0211", "54", "80");
    IPtr<IELPCIMPayingEditVM> paying = vm->Paying();
    const struct {
        int code;
        const char* incoterms;
        QStringList points;
    } cases[] = {{1, "", {"0110", "0211", "STP"}}, {2, "EXW", {"STN"}},      {2, "FCA", {"STN"}},
                 {2, "DAP", {"0110", "0211", "STP"}}, {2, "CPT", {"STP"}}, {2, "DAF", {"STP"}},
                 {2, "exw", {"STP"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.incoterms);
        note->PayingCIM()->SetCode(c.code);
        note->PayingCIM()->SetIncotermsCode(QString::fromLatin1(c.incoterms));
        paying->RefreshPointsList();
        EXPECT_EQ(Points(paying.get()), c.points);
    }
    // The last case left STP alone in the list. The search ignores case, unlike the Incoterms, and
    // returns -1 for a code not offered.
    EXPECT_EQ(paying->PointIndex(QStringLiteral("stp")), 0);
    EXPECT_EQ(paying->PointIndex(QStringLiteral("0110")), -1);
}

// A chosen station must be one of the offered points. When a change of terms removes it from the
// list, the section moves to a point that is still there.
TEST_F(cim_vm, FromFrancoToCPTTheBorderPointGivesWayToTheDestination)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    Route(note, "0110", "51", "54");
    Route(note, "0211", "54", "80");
    note->PayingCIM()->SetCode(1);
    IPtr<IELPCIMPayingEditVM> paying = vm->Paying();
    paying->RefreshPointsList();
    // Setting just the code fills in name and administration from the route item with that code.
    // This works because the paying section's view model already exists and listens.
    note->PayingCIM()->SetStationCode(QStringLiteral("0211"));
    EXPECT_EQ(note->PayingCIM()->StationName(), QStringLiteral("0211 nazwa"));
    EXPECT_EQ(note->PayingCIM()->StationAdministration(), QStringLiteral("54"));
    EXPECT_TRUE(paying->AdditionalChargesEditable());

    // The term is set while code 1 still applies, and the change of code then makes it count. The
    // points shrink to STP, so 0211 is replaced, and the railway 54 that came with it is cleared.
    note->PayingCIM()->SetIncotermsCode(QStringLiteral("CPT"));
    note->PayingCIM()->SetCode(2);
    EXPECT_EQ(Points(paying.get()), QStringList{"STP"});
    EXPECT_EQ(note->PayingCIM()->StationCode(), QStringLiteral("STP"));
    EXPECT_TRUE(note->PayingCIM()->StationAdministration().isEmpty());
    // Under code 1 the additional charges could be edited; with this code and term they cannot.
    EXPECT_FALSE(paying->AdditionalChargesEditable());
    // the additional charges' list is made once, in the update collection
    EXPECT_EQ(paying->AdditionalChargesVM(), paying->AdditionalChargesVM());
    EXPECT_EQ(paying->AdditionalChargesVM()->NotepadId(), QStringLiteral("nELPCIM_OplatyDodatkowe"));
}

// Counts the rebuilds of the payment points after each kind of edit. A needless rebuild shows as
// clearly as a missing one, since the exact number is compared every time.
TEST_F(cim_vm, PointsAreRefreshedByStationsRouteAndTheOutermostBracket)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    // without the paying section nothing is refreshed, and nothing fails
    Route(note, "0110", "51", "54");
    vm->BeginUpdate();
    vm->EndUpdate();

    // Asking for the section creates it, and only from here on do edits lead to a rebuild.
    IPtr<IELPCIMPayingEditVM> paying = vm->Paying();
    IPtr<TRefreshes> refreshes(new TRefreshes);
    note->PayingCIM()->Notifier()->Attach(refreshes.get());

    note->Stations()->Despatch()->SetCode(QStringLiteral("123456"));
    EXPECT_EQ(refreshes->Count, 1);
    note->Stations()->Destination()->SetName(QStringLiteral("Frankfurt"));
    EXPECT_EQ(refreshes->Count, 2);
    // The consignor has no part in the points, so the count stays at 2.
    note->Consignor()->SetName(QStringLiteral("Kopalnia"));
    EXPECT_EQ(refreshes->Count, 2);

    // An edit inside an item already in the list must count too, not only adding and removing
    // items.
    note->RouteItemsList()[0]->SetBorderPointCode(QStringLiteral("0111"));
    EXPECT_EQ(refreshes->Count, 3);

    // Brackets nest. The added section waits through the inner EndUpdate, and only the outer one
    // rebuilds, once, taking the count from 3 to 4.
    vm->BeginUpdate();
    vm->BeginUpdate();
    Route(note, "0211", "54", "80");
    EXPECT_EQ(refreshes->Count, 3);
    vm->EndUpdate();
    EXPECT_EQ(refreshes->Count, 3);
    vm->EndUpdate();
    EXPECT_EQ(refreshes->Count, 4);
    EXPECT_EQ(Points(paying.get()), (QStringList{"0111", "0211", "STP"}));
    // Detached by hand, because the local pointer is released before the view model when the test
    // ends.
    note->PayingCIM()->Notifier()->Detach(refreshes.get());
}

// Each getter is called twice and must return the same object. Otherwise a form asking again would
// get a section without the state and listeners of the first.
TEST_F(cim_vm, SectionsAreMadeOnceOverTheEditedNote)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    EXPECT_EQ(vm->DocumentId(), QStringLiteral("ltELPDocCIM"));
    EXPECT_EQ(vm->ShipmentKind(), vm->ShipmentKind());
    // The kind section and the info section are two view models over the same data, the note's
    // ShipmentCIM, so an edit in one changes what the other shows. The note's own ShipmentInfo is
    // a different object.
    EXPECT_EQ(vm->ShipmentKind()->GetData(), vm->EditData()->ShipmentCIM());
    EXPECT_EQ(vm->ShipmentInfo()->GetData(), vm->EditData()->ShipmentCIM());
    EXPECT_NE(static_cast<void*>(vm->ShipmentInfo().get()), static_cast<void*>(vm->ShipmentKind().get()));
    EXPECT_EQ(vm->Consignor()->GetData(), vm->EditData()->Consignor());
    EXPECT_EQ(vm->Consignee(), vm->Consignee());
    EXPECT_EQ(vm->Commodity()->GetData(), vm->EditData()->CommodityCIM());
    EXPECT_EQ(vm->Commodity()->RIDNotepadId(), QStringLiteral("nELPCIM_TowaryRID"));
    EXPECT_EQ(vm->AdditionalData(), vm->AdditionalData());
    EXPECT_EQ(vm->FinancialGuarantees(), vm->FinancialGuarantees());
    EXPECT_EQ(vm->Paying(), vm->Paying());
    EXPECT_EQ(vm->RouteSections(), vm->RouteSections());
    EXPECT_EQ(vm->Stations(), vm->Stations());
    EXPECT_EQ(vm->Stations()->GetDocumentData(), vm->EditData());
    EXPECT_EQ(vm->Wagons(), vm->Wagons());
    EXPECT_EQ(vm->Statements(), vm->Statements());
    EXPECT_EQ(vm->Statements()->NotepadId(), QStringLiteral("nELPCIMOswiadczeniaNadawcy"));
    EXPECT_EQ(vm->StatementsNotApplicable(), vm->StatementsNotApplicable());
    EXPECT_EQ(vm->Attachments(), vm->Attachments());
    EXPECT_EQ(vm->Attachments()->NotepadId(), QStringLiteral("nELPCIM_Zalaczniki"));
    // an update bracket reaches the list sections once each
    vm->BeginUpdate();
    vm->EndUpdate();
}

// Whether a data field takes a country depends on both the statement and the field. Of the two
// statements only 024 accepts one, in its second field; with 012 the same call changes nothing.
TEST_F(cim_vm, StatementsOfCountriesTakeTheCodeFromTheCountriesPickList)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    for (const char* code : {"024", "012"}) {
        auto* s = new TELPStatementForeign(clGerman);
        s->SetStatement(QString::fromLatin1(code));
        // Two empty texts give the statement two fields to fill, numbered 0 and 1.
        s->SetData({QString(), QString()});
        note->StatementsList().Add(s);
    }
    IPtr<IELPCIMStatementsEditVM> statements = vm->Statements();
    EXPECT_EQ(statements->DetailsDataNotepadId(0), QStringLiteral("nELPKraje"));
    EXPECT_TRUE(statements->DetailsDataNotepadId(1).isEmpty());
    auto countries = Table({{"Kod", ftString}, {"Nazwa", ftString}}, {{Variant("DE"), Variant("Niemcy")}});
    statements->DetailsDataSet(0, 1, countries.get());
    statements->DetailsDataSet(1, 1, countries.get());
    // Field 5 does not exist, and the call is ignored instead of making the list longer.
    statements->DetailsDataSet(0, 5, countries.get());
    EXPECT_EQ(note->StatementsList()[0]->Data(), (QStringList{"", "DE"}));
    EXPECT_EQ(note->StatementsList()[1]->Data(), (QStringList{"", ""}));
}

// Builds a route of two sections through the data set, the way a grid does, and checks after each
// step which fields are filled in and which may be edited.
TEST_F(cim_vm, RouteSectionsEnterOnTheRailwayReachedCarriersAndTariffs)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    note->Stations()->Despatch()->SetAdministration(QStringLiteral("51"));
    note->Stations()->Destination()->SetAdministration(QStringLiteral("80"));
    IPtr<IELPCIMRouteSectionsEditVM> route = vm->RouteSections();
    auto* sections = dynamic_cast<TELPCIMRouteSectionsVM*>(route.get());
    TDataSet* ds = sections->CreateDataSet(nullptr);

    ds->Append();
    // The first section starts on the railway of the despatch station.
    EXPECT_EQ(ds->FieldByName("BorderPointAdministrationIn")->AsString(), QStringLiteral("51"));
    auto point = Table({{"Kod", ftString}, {"Nazwa", ftString}, {"KodWy", ftString}, {"KodWe", ftString}},
                       {{Variant("0211"), Variant("Kunowice"), Variant("51"), Variant("80")}});
    // Choosing a border point copies the row and also posts the record, so the item is already in
    // the note and no Post is needed here.
    route->ItemCodeSet(ds, point.get());
    EXPECT_EQ(ds->State(), dsBrowse);
    ASSERT_EQ(note->RouteItemsList().Count(), 1);
    EXPECT_EQ(note->RouteItemsList()[0]->BorderPointName(), QStringLiteral("Kunowice"));
    EXPECT_EQ(note->RouteItemsList()[0]->BorderPointAdministrationOut(), QStringLiteral("80"));
    EXPECT_FALSE(route->FrighterEditable(ds));
    // Being the only row does not make a section the last one; the second, added below, is.
    EXPECT_FALSE(route->LastItem(0));

    ds->Append();
    // A following section starts on the railway the previous one ended on, 80 here, so the rows
    // form a chain.
    EXPECT_EQ(ds->FieldByName("BorderPointAdministrationIn")->AsString(), QStringLiteral("80"));
    EXPECT_TRUE(route->FrighterEditable(ds));
    ds->FieldByName("AgreementTariffNumber")->SetAsString(QStringLiteral("T1"));
    ds->Post();
    // A tariff number and a trade agreement exclude each other: once T1 is posted, the agreement
    // is closed for this row but stays open for the first.
    EXPECT_FALSE(route->AgreementTradeEditable(ds));
    EXPECT_TRUE(route->FrighterEditable(ds));
    EXPECT_TRUE(route->LastItem(1));
    EXPECT_TRUE(route->LastItemData(ds));
    EXPECT_EQ(route->TariffCode(1), QStringLiteral("T1"));
    // An index past the end gives an empty text rather than an error.
    EXPECT_TRUE(route->TariffCode(5).isEmpty());
    EXPECT_EQ(route->DestinationCountryNum(), QStringLiteral("80"));
    // The last section knows only the railway it starts from. The first is also bound by the start
    // of the section after it, so its filter has both sides.
    EXPECT_EQ(route->BorderPointsFilter(ds), QStringLiteral("KodWy='80'"));
    ds->First();
    EXPECT_TRUE(route->AgreementTradeEditable(ds));
    EXPECT_EQ(route->BorderPointsFilter(ds), QStringLiteral("KodWy='51' and KodWe='80'"));

    auto carrier = Table({{"Kod", ftString}, {"Nazwa", ftString}}, {{Variant("3151"), Variant("PKP Cargo")}});
    // SetValues only writes into the current record, so the test has to open it for editing and
    // post it, unlike with ItemCodeSet above.
    ds->Edit();
    route->FrighterSubcontractorData()->SetValues(ds, carrier.get());
    ds->Post();
    EXPECT_EQ(note->RouteItemsList()[0]->AgreementSubcontractorName(), QStringLiteral("PKP Cargo"));
}

TEST_F(cim_vm, StationsSidingsOnlyOnPolishRailwaysDispatchCountryFixedByARoute)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    IPtr<IELPCIMStationsEditVM> stations = vm->Stations();
    // Siding lists exist for railway 51 only: the despatch station gets a filter by its code,
    // while the destination on 80 gets no list and an empty filter.
    note->Stations()->Despatch()->SetAdministration(QStringLiteral("51"));
    note->Stations()->Destination()->SetAdministration(QStringLiteral("80"));
    note->Stations()->Despatch()->SetCode(QStringLiteral("123456"));
    EXPECT_TRUE(stations->DispatchSidingListAvailable());
    EXPECT_FALSE(stations->DestinationSidingListAvailable());
    EXPECT_EQ(stations->DispatchSidingListFilter(), QStringLiteral("stationCode='123456'"));
    EXPECT_TRUE(stations->DestinationSidingListFilter().isEmpty());
    EXPECT_TRUE(stations->DispatchCountryChangeAvailable());
    // The route starts on the despatch railway, so once a section exists the country may no longer
    // be changed under it.
    Route(note, "0211", "51", "80");
    EXPECT_FALSE(stations->DispatchCountryChangeAvailable());
}

TEST_F(cim_vm, WagonsCustomsHintsTheCUVLetterAndTheGermanNames)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    IPtr<IELPWagonsEditVM> wagons = vm->Wagons();
    auto* cim = dynamic_cast<TELPCIMWagonsEditVM*>(wagons.get());
    ASSERT_TRUE(cim);
    IPtr<TDictionaries> dictionaries(new TDictionaries);
    // The underscore is needed because export is a C++ keyword.
    TELPDictionaryGeneralItem export_;
    export_.code = "EX";
    export_.codeCIM = "10";
    export_.name = "Wywóz";
    TELPDictionaryGeneralItem national;
    national.code = "40";
    national.name = "Dopuszczenie";
    dictionaries->Customs = {export_, national};
    cim->SetDictionariesData(IPtr<IELPDictionariesData>(dictionaries.get()));
    // An item is found by its CIM code if it has one, and by its general code only if it has not.
    // So 10 finds the first item and EX finds nothing, while 40 finds the second.
    EXPECT_EQ(cim->CustomsProceduresCodeHint(QStringLiteral("10")), QStringLiteral("Wywóz"));
    EXPECT_TRUE(cim->CustomsProceduresCodeHint(QStringLiteral("EX")).isEmpty());
    EXPECT_EQ(cim->CustomsProceduresCodeHint(QStringLiteral("40")), QStringLiteral("Dopuszczenie"));
    EXPECT_TRUE(cim->CustomsProceduresCodeHint(QString()).isEmpty());

    IPtr<TCounter> letter(new TCounter);
    // The observer hears of two changes, the note's kind and the shipment with units. Each edit
    // must call it exactly once.
    wagons->LetterChangeObservable().Attach(IPtr<IHbAsceticProcess>(letter.get()));
    EXPECT_FALSE(cim->LetterCUV());
    note->ShipmentCIM()->SetKindCUV(true);
    EXPECT_TRUE(cim->LetterCUV());
    EXPECT_EQ(letter->Runs, 1);
    note->ShipmentInfo()->SetShipmentUTI(true);
    EXPECT_EQ(letter->Runs, 2);
    wagons->LetterChangeObservable().Detach(IPtr<IHbAsceticProcess>(letter.get()));

    // the pick-lists' rows: NHM with the German name of language 2
    auto goods = Table({{"nhm_numer", ftString}, {"nhm_nazwa", ftString}},
                       {{Variant("27011200"), Variant("Węgiel")}, {Variant("99999999"), Variant("Inne")}});
    auto row = Table({{"NHM", ftString}, {"NHMName", ftString}, {"NHMNameForeign", ftString}},
                     {{Variant(""), Variant(""), Variant("")}});
    IPtr<IELPWagonCommodityEditVM> commodity = wagons->WagonDetailsCommodityVM();
    EXPECT_EQ(commodity, wagons->WagonDetailsCommodityVM());
    // Copies the current row of the pick-list into the edited row, and asks the name finder for
    // the German name, as the list itself has only the Polish one.
    commodity->ItemCodeSet(row.get(), goods.get());
    EXPECT_EQ(row->FieldByName("NHMNameForeign")->AsString(), QStringLiteral("Steinkohle"));
    goods->Next();
    commodity->ItemCodeSet(row.get(), goods.get());
    EXPECT_EQ(row->FieldByName("NHM")->AsString(), QStringLiteral("99999999"));
    // No German name is known for this code. The field must be emptied, or the new commodity would
    // keep the name of the previous one.
    EXPECT_TRUE(row->FieldByName("NHMNameForeign")->AsString().isEmpty());
    // The largest declared mass has seven digits.
    EXPECT_EQ(commodity->ItemMaxValueMassDeclaredByConsignor(), 9999999);

    auto packages = Table({{"Kod", ftString}, {"Nazwa", ftString}, {"NazwaObcy", ftString}},
                          {{Variant("BX"), Variant("Skrzynia"), Variant("Kiste")}});
    auto package = Table({{"CargoKind", ftString}, {"CustomName", ftString}, {"CustomNameForeign", ftString},
                          {"Amount", ftInteger}},
                         {{Variant(""), Variant(""), Variant(""), Variant(0)}});
    // Here the foreign name comes from the pick-list's own column, not from the name finder.
    wagons->WagonDetailsCommodityPackagesVM()->ItemCodeSet(package.get(), packages.get());
    EXPECT_EQ(package->FieldByName("CustomName")->AsString(), QStringLiteral("Skrzynia"));
    EXPECT_EQ(package->FieldByName("CustomNameForeign")->AsString(), QStringLiteral("Kiste"));
    auto protection = Table({{"ProtectionCode", ftString}, {"Name", ftString}, {"NameForeign", ftString},
                             {"Amount", ftInteger}},
                            {{Variant(""), Variant(""), Variant(""), Variant(0)}});
    auto protections = Table({{"Kod", ftString}, {"Nazwa", ftString}, {"NazwaObcy", ftString}},
                             {{Variant("01"), Variant("Kłonica"), Variant("Runge")}});
    // Works like the packages, but writes to differently named fields: ProtectionCode and Name in
    // place of CargoKind and CustomName.
    wagons->WagonDetailsTechnicalProtectionVM()->ItemCodeSet(protection.get(), protections.get());
    EXPECT_EQ(protection->FieldByName("Name")->AsString(), QStringLiteral("Kłonica"));
    EXPECT_EQ(protection->FieldByName("NameForeign")->AsString(), QStringLiteral("Runge"));
    EXPECT_EQ(wagons->WagonDetailsTechnicalProtectionVM()->NotepadId(), QStringLiteral("nELPCIMZabezpieczeniaTechniczne"));
}

// Only the first wagon has a unit, so its values are the only ones there are to copy. Kind, length
// code, code and mass are offered as defaults for the new row.
TEST_F(cim_vm, TheUTIOfANewRowCopiesTheNearestOnesDefaults)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    note->ShipmentInfo()->SetShipmentUTI(true);
    for (int i = 0; i < 2; ++i)
        note->WagonsList().Add(new TELPCIMWagon);
    auto* u = new TELPCIMWagonUTI;
    u->SetMaster(note->WagonsList()[0]);
    u->SetKind(1);
    u->SetCodeLength(QStringLiteral("22"));
    u->SetCode(QStringLiteral("22G1"));
    u->SetMass(2200);
    IPtr<IELPWagonUTIEditVM> uti = vm->Wagons()->WagonDetailsUTIVM();
    auto row = Table({{"Kind", ftInteger}, {"CodeLength", ftString}, {"Code", ftString}, {"Mass", ftInteger}},
                     {{Variant(0), Variant(""), Variant(""), Variant(0)}});
    // The values are written into an open record, so the row must be in edit state before the
    // call.
    row->Edit();
    QString focus;
    ASSERT_TRUE(uti->CopyDefaultDataFrom(1, row.get(), focus));
    // The number differs from unit to unit and is not copied, so the method names it as the field
    // the user should go to next.
    EXPECT_EQ(focus, QStringLiteral("Number"));
    EXPECT_EQ(row->FieldByName("Code")->AsString(), QStringLiteral("22G1"));
    EXPECT_EQ(row->FieldByName("Mass")->AsInteger(), 2200);
}

// The workbook class is shared with other documents, so the test looks at what it makes: the R27
// source and the weight writer must be the CIM ones.
TEST_F(cim_vm, TheWorkbookGetsTheCIMR27SourceAndWeightWriter)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    IPtr<IDocumentWorkbookVM> workbook = vm->CreateWorkbook();
    ASSERT_TRUE(workbook);
    EXPECT_EQ(workbook->FileId(), QStringLiteral("ELPDocCIM"));
    auto* base = dynamic_cast<TDocumentWorkbookViewModel*>(workbook.get());
    ASSERT_TRUE(base);
    EXPECT_TRUE(dynamic_cast<TELPCIMGenerateR27Source*>(base->GenerateR27Source().get()));
    EXPECT_TRUE(dynamic_cast<TELPCIMWeightDataWriteProcess*>(base->ProcessWriteWeightData().get()));
    IPtr<IDocumentELPWorkbookVM> elp;
    ASSERT_TRUE(Supports<IDocumentELPWorkbookVM>(workbook.get(), &elp));
    // After this the view model is still in use, and it must go on handing out its validator and
    // export.
    workbook->ClearReferences();
    EXPECT_TRUE(vm->ProcessValidator());
    EXPECT_TRUE(vm->ProcessExportELP());
}

// Border points are keyed by code and the railway entered, as decimal text;
// a later item of one key replaces the earlier.
TEST_F(cim_vm, TheBorderPointFinderKeysByCodeAndAdministrationIn)
{
    IPtr<TDictionaries> dictionaries(new TDictionaries);
    const TELPDate always{};
    dictionaries->BorderPoints = {
        TELPDictionaryBorderPointItem{80, 51, QStringLiteral("0211"), always, always, 1, QStringLiteral("Kunowice")},
        TELPDictionaryBorderPointItem{54, 51, QStringLiteral("0211"), always, always, 2, QStringLiteral("Zebrzydowice")},
        TELPDictionaryBorderPointItem{80, 51, QStringLiteral("0211"), always, always, 3, QStringLiteral("Kunowice Gr.")}};
    IPtr<IELPBorderPointFinder> finder(new TELPBorderPointFinder(IPtr<IELPDictionariesData>(dictionaries.get()), true));
    TELPDictionaryBorderPointItem item;
    // The first and third items share the key 0211 and 80, and the later one wins, so the id is 3.
    // The second has the same code but railway 54 and keeps a key of its own.
    ASSERT_TRUE(finder->FindData(QStringLiteral("0211"), QStringLiteral("80"), item));
    EXPECT_EQ(item.id, 3);
    EXPECT_EQ(item.administrationOut, 51);
    QString name;
    EXPECT_TRUE(finder->FindName(QStringLiteral("0211"), QStringLiteral("54"), name));
    EXPECT_EQ(name, QStringLiteral("Zebrzydowice"));
    // Railways are compared as text, so 080 is not 80. A failed search also clears the name left
    // by the call before.
    EXPECT_FALSE(finder->FindName(QStringLiteral("0211"), QStringLiteral("080"), name));
    EXPECT_TRUE(name.isEmpty());
}

// The points' grid shows "STN" and "STP" as the note's stations.
TEST_F(cim_vm, ThePointsGridShowsTheStationsForSTNAndSTP)
{
    IPtr<TELPCIMEditViewModel> vm = EditVM();
    TELPCIMData* note = vm->EditData();
    note->Stations()->Destination()->SetCode(QStringLiteral("654321"));
    note->Stations()->Destination()->SetName(QStringLiteral("Frankfurt (Oder)"));
    // With code 1 and no route the only point is the destination, hence the single record expected
    // below.
    note->PayingCIM()->SetCode(1);
    IPtr<IELPCIMPayingEditVM> paying = vm->Paying();
    paying->RefreshPointsList();
    IPtr<IHbDataSetFactory> points = paying->DSFactoryPoints();
    TDataSet* ds = points->CreateDataSet(nullptr);
    EXPECT_EQ(ds, paying->DSFactoryPoints()->CreateDataSet(nullptr)) << "one data set";
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->First();
    // The field still holds the bare code STP, and only the displayed text is replaced by the
    // station's. Code that stores or compares the value must read AsString.
    EXPECT_EQ(ds->FieldByName("Code")->AsString(), QStringLiteral("STP"));
    EXPECT_EQ(ds->FieldByName("Code")->DisplayText(), note->Stations()->Destination()->CodeFmt());
    EXPECT_EQ(ds->FieldByName("Name")->DisplayText(), QStringLiteral("Frankfurt (Oder)"));
}

// ---------------------------------------------------------------- the tools

QString RunTool(const char* ATool, const QStringList& AArgs, int& ACode)
{
    // Runs one of the built programs and waits up to 60 seconds. The rest of the environment is
    // passed on, with HB_APPDIR set to the folder of the binaries.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HB_APPDIR"), QStringLiteral(CARV_BINARY_DIR));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CARV_BINARY_DIR "/") + QString::fromLatin1(ATool), AArgs);
    EXPECT_TRUE(p.waitForFinished(60000));
    ACode = p.exitCode();
    // Error output is appended to normal output, so a test that compares the whole text also
    // proves that the tool wrote no errors.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A file that cannot be opened reads as empty, without a failure of its own, so a test should look
// at the tool's exit code before comparing contents.
QByteArray ReadAll(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Golden has the carrier's form and is read by the import process. Published has the store's own
// form and is read property by property by the serializer.
const QString Golden = QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/full.golden.xml");
const QString Published = QStringLiteral(CARV_FIXTURES_DIR "/enote/cim/full.xml");

TEST(cim_vm_tools, ElpTransferRoundTripOfTheGoldenGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("wynik.xml"));
    int code = -1;
    const QString text = RunTool("elp-transfer", {"roundtrip", "--kind", "cim", Golden, out}, code);
    ASSERT_EQ(code, 0) << text.toStdString();
    // Compares bytes, so a different order of elements, spacing or encoding fails even when the
    // data are equal.
    EXPECT_EQ(ReadAll(out), ReadAll(Golden));
    QProcess lint;
    // Only checks that the output is well-formed. The program xmllint has to be installed, as the
    // wait fails when it cannot be started.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0);
}

// The note the store keeps (full.xml) exported as the carrier's file and
// that file opened: the note the import makes.
TEST(cim_vm_tools, ElpOpenListsTheCIMNoteTheImportMakes)
{
    QTemporaryDir dir;
    const QString carrier = dir.filePath(QStringLiteral("list.xml"));
    int code = -1;
    RunTool("elp-transfer", {"roundtrip", "--kind", "cim", Published, carrier}, code);
    ASSERT_EQ(code, 0);
    // Both files go through the same steps: the one just exported, and the stored one it should be
    // equivalent to in form.
    for (const QString& file : {carrier, Golden}) {
        // Without --load the tool only names the document type; with it, the note is read and
        // listed.
        const QString id = RunTool("elp-open", {file}, code);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(id.contains(QStringLiteral("type: ltELPCIM"))) << id.toStdString();
        const QString listed = RunTool("elp-open", {"--load", file}, code);
        ASSERT_EQ(code, 0) << listed.toStdString();
        // The tool registers its services in its own process. This test has no fixture, so it must
        // register them here before it can run the import itself.
        elptest::Register();
        RegisterELPCIMTransferServices();
        GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
        auto doc = XmlDom::NewXMLDocument();
        doc->LoadFromBytes(ReadAll(file));
        // Execute sets this pointer to the note it makes, and the caller has to free it.
        TELPDocumentData* data = nullptr;
        ServiceLocator::GetService<IELPImportProcess>(ELPCIMImportProcessName)->Execute(doc, data);
        std::unique_ptr<TELPDocumentData> note(data);
        THbCheckSumCRC32 sum;
        // The number after the class name is the note's check sum. It is calculated again in this
        // process, so an equal line means the tool read the same content, not merely the same
        // number of wagons.
        EXPECT_EQ(listed, QStringLiteral("1 TELPCIMData %1 CIM wagons: 2\n").arg(note->CalcCheckSum(&sum, 0)));
    }
    // the note in the store's own form is listed as it is kept
    const QString kept = RunTool("elp-open", {"--load", Published}, code);
    ASSERT_EQ(code, 0) << kept.toStdString();
    pugi::xml_document xml;
    THbXMLSerializer::LoadDocument(xml, ReadAll(Published));
    TELPCIMData stored;
    // Reads the stored form directly, without the import, to get the sum that the tool's listing
    // must show.
    THbXMLSerializerCore::ReadPublished(xml.document_element(), &stored, THbXMLPublishedRead{});
    THbCheckSumCRC32 sum;
    EXPECT_EQ(kept, QStringLiteral("1 TELPCIMData %1 CIM wagons: 2\n").arg(stored.CalcCheckSum(&sum, 0)));
    // a file that is neither says so
    QFile other(dir.filePath(QStringLiteral("inny.xml")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The text is well-formed XML, so it can only be refused for its unknown root element.
    other.write("<Inny/>");
    // Closing writes out the buffered text; otherwise the tool could find the file still empty.
    other.close();
    RunTool("elp-open", {"--load", other.fileName()}, code);
    EXPECT_NE(code, 0);
}

} // namespace
