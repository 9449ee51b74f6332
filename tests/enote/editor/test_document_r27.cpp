// The R27 notice: its data (defaults, services, copy, clear, check sum),
// the generator over a real workbook view-model (sheets of 45, append,
// overwrite, skipped wagons, the mass marks, the arrival fields, a missing
// destination file), the edit view-model's sections, the weight writer, the
// wagon-number check, and a workbook saved as .sht and read back equal.

#include "ELPWorkbookFixture.h"
#include "documents/contract/HbCheckSum.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "enote/editor/uDocumentR27.Factories.h"
#include "enote/editor/uDocumentR27.Generate.h"
#include "enote/editor/uDocumentR27VM.Objects.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A new counter for each call, so no sum carries over into the next.
IPtr<IHbCheckSum32> CheckSum() { return IPtr<IHbCheckSum32>(new THbCheckSumCRC32); }

// Starts from 0, so two notices can be compared by this one number. The temporary counter lives
// until the full expression ends, which is long enough for the raw pointer passed on.
uint32_t SumOf(TDocumentR27Data& AData) { return AData.CalcCheckSum(CheckSum().get(), 0); }

// A notice's edit view-model and workbook with the store and a real check sum.
struct TNotice {
    TNotice()
    {
        elpfixture::RegisterStore();
        RegisterDocumentR27Factories();
        Edit = new TDocumentR27EditViewModel(nullptr, nullptr, IPtr<IDocumentEditDataFactory>(new TDocumentR27DataFactory(nullptr)));
        // EditRef holds the counted reference; Edit is a plain pointer to the same object, kept
        // for members the interface lacks, and is valid only while EditRef lives.
        EditRef = IPtr<IDocumentR27EditVM>(Edit);
        // Assigned before CreateWorkbook, so that the workbook can get its check sum and its file
        // storage from here.
        Edit->WorkbookServices = [] {
            TDocumentWorkbookServices s;
            s.CheckSum = CheckSum();
            s.Storage = IPtr<IELPDocumentsStorage>(new TELPDocumentsStorageService);
            return s;
        };
        Workbook = EditRef->CreateWorkbook();
    }
    // The index is not checked, so it must be below Workbook->Count().
    TDocumentR27Data* Sheet(int AIndex) { return dynamic_cast<TDocumentR27Data*>(Workbook->DocumentsList()[AIndex]); }
    // Gives the number of wagons on each sheet in order, so {45, 45, 10} means three sheets
    // holding 100 wagons.
    QList<int> Counts()
    {
        QList<int> r;
        for (int i = 0; i < Workbook->Count(); ++i)
            r << Sheet(i)->WagonsList().Count();
        return r;
    }
    TDocumentR27EditViewModel* Edit;
    IPtr<IDocumentR27EditVM> EditRef;
    IPtr<IDocumentWorkbookVM> Workbook;
};

// The workbook window as the generator sees it.
class TView : public TInterfacedObject, public virtual IDocumentWorkbookView {
public:
    // The counting methods come in through both bases; these overrides send them to the one
    // counter of TInterfacedObject.
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TView(const IPtr<IDocumentWorkbookVM>& AVM) : VM(AVM) {}
    // A query for the workbook view-model is answered by VM itself, so whoever holds only the
    // window can reach the workbook through it. Other queries stay with the window.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        if (iid == IDocumentWorkbookVM::IID)
            return VM->QueryInterface(iid, obj);
        return TInterfacedObject::QueryInterface(iid, obj);
    }
    QWidget* Form() override { return nullptr; }
    // Keeps only the size of each call, so the list shows both how often the view was refreshed
    // and with how many elements.
    void UpdateView(const QList<TDocumentViewElement>& AElements) override { Updated << AElements.size(); }
    void PreviewAdd(QWidget*, bool, const IPtr<IDocumentPrintPreviewProcess>&) override {}
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}
    IPtr<IDocumentWorkbookVM> VM;
    QList<int> Updated;
};

// Stands in for the application's windows and records what the generator asks of it. NewWindow
// makes a whole notice with a view on its workbook; FindWindow knows only the windows a test has
// put into Open, and returns null for other names.
class TWindows : public TInterfacedObject, public virtual IDocumentR27GeneratorWindows {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentWorkbookView> NewWindow(const QString& ACaption) override
    {
        Captions << ACaption;
        // Held by pointer, so a reference a test takes to a notice stays valid when the vector
        // grows.
        Notices.push_back(std::make_unique<TNotice>());
        Views << IPtr<TView>(new TView(Notices.back()->Workbook));
        // Makes a second counted reference to the view just stored, so Views and the caller share
        // one object.
        return IPtr<IDocumentWorkbookView>(Views.last().get());
    }
    IPtr<IDocumentWorkbookView> FindWindow(const QString& AFileName) override
    {
        return Open.contains(AFileName) ? IPtr<IDocumentWorkbookView>(Open[AFileName].get()) : nullptr;
    }
    // A fixed number makes the caption predictable: with the name from TKinds it becomes
    // "Zawiadomienie R27 3".
    int NextWindowNumber() override { return 3; }
    QStringList Captions;
    std::vector<std::unique_ptr<TNotice>> Notices;
    QList<IPtr<TView>> Views;
    QMap<QString, IPtr<TView>> Open;
};

// Gives the same document name for whatever kind is asked, which is the part of the caption before
// the window number.
class TKinds : public TInterfacedObject, public virtual IQDDokumentyInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Nazwa(const QString&) override { return QStringLiteral("Zawiadomienie R27"); }
    int Pozycja(const QString&) override { return 0; }
    bool Typ(const QString&, QString&) override { return false; }
};

// Pads the running number to eight digits after 3151, so AFirst 1 gives 315100000001 and AFirst
// 500 gives 315100000500. A different AFirst keeps two batches apart. The net mass is never zero
// for the counts used here, so these wagons count as loaded, and their check digits are not
// computed.
void AddWagons(TDocumentR27GenerationData& AData, int ACount, int AFirst = 1)
{
    for (int i = 0; i < ACount; ++i) {
        auto* w = THbBoundObject::Create<TDocumentR27GenerationWagon>();
        w->SetNumber(QStringLiteral("3151%1").arg(AFirst + i, 8, 10, QChar(u'0')));
        w->SetMassNetto(20000 + i);
        w->SetMassTara(21000);
        w->SetNotes(QStringLiteral("012345 Stacja"));
        AData.WagonsList().Add(w);
    }
}

// Changes one value of each sort (a text with a default, a flag, a text without one, an action,
// the services, the wagons) and expects DataClear to undo them all.
TEST(DocumentR27Data, ANewNoticeHasItsDefaultsAndClearingRestoresThem)
{
    RegisterDocumentR27ModelTypes();
    std::unique_ptr<TDocumentR27Data> d(THbBoundObject::Create<TDocumentR27Data>());
    EXPECT_EQ(d->Info()->Prefix(), QStringLiteral("Info."));
    EXPECT_EQ(d->Info()->RecordBDO(), QStringLiteral("000000758"));
    EXPECT_TRUE(d->Info()->PKPAnnotations());
    EXPECT_TRUE(d->Info()->PKPSignature());
    ASSERT_EQ(d->ActionsList().Count(), 5);
    const QStringList kinds{"Gotowość wagonów zgłoszona", "Zgłoszenie przyjął", "Zawiadomienie sporządził",
                            "Zawiadomienie doręczono", "Zawiadomienie odebrał"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d->ActionsList()[i]->KindDescription(), kinds[i]);

    d->Info()->SetRecordBDO(QStringLiteral("1"));
    d->Info()->SetPKPSignature(false);
    d->Info()->SetStation(QStringLiteral("Gdynia"));
    d->ActionsList()[2]->SetEmploymentData(QStringLiteral("Jan Nowak"));
    // One text is accepted where the notice has eight places; after clearing, all eight are there
    // again and empty.
    d->SetServices({QStringLiteral("a")});
    d->WagonsList().Add(THbBoundObject::Create<TDocumentR27Wagon>());
    d->DataClear();
    EXPECT_EQ(d->Info()->RecordBDO(), QStringLiteral("000000758"));
    EXPECT_TRUE(d->Info()->PKPSignature());
    EXPECT_TRUE(d->Info()->Station().isEmpty());
    // Clearing empties the five actions but does not remove them, so the indexes used for them
    // stay valid.
    EXPECT_EQ(d->ActionsList().Count(), 5);
    EXPECT_TRUE(d->ActionsList()[2]->EmploymentData().isEmpty());
    EXPECT_EQ(d->Services(), QStringList(8, QString()));
    EXPECT_EQ(d->WagonsList().Count(), 0);
}

TEST(DocumentR27Data, ServicesCopyAndCheckSum)
{
    RegisterDocumentR27ModelTypes();
    std::unique_ptr<TDocumentR27Data> d(THbBoundObject::Create<TDocumentR27Data>());
    // The flat list holds first the A texts of the four rows, then their B texts. Row 2 thus takes
    // index 2, "3a", and index 2 + 4 = 6, "3b".
    const QStringList eight{"1a", "2a", "3a", "4a", "1b", "2b", "3b", "4b"};
    d->SetServices(eight);
    EXPECT_EQ(d->Services(), eight);
    EXPECT_EQ(d->ServicesList()[2]->ServiceA(), QStringLiteral("3a"));
    EXPECT_EQ(d->ServicesList()[2]->ServiceB(), QStringLiteral("3b"));
    // too long an array gives nothing more
    d->SetServices(eight + QStringList{"9"});
    EXPECT_EQ(d->Services(), eight);

    auto* w = THbBoundObject::Create<TDocumentR27Wagon>();
    w->SetNumber(QStringLiteral("315123456789"));
    // Blanks around the number are ignored, while the decimal "21,5" further down gives 0 instead
    // of an exception.
    w->SetLoadMass(QStringLiteral(" 21 "));
    w->SetOrderId(7);
    d->WagonsList().Add(w);
    EXPECT_EQ(w->LoadMassValue(), 21);
    w->SetLoadMass(QStringLiteral("21,5"));
    EXPECT_EQ(w->LoadMassValue(), 0);
    // The setter takes the dashes out, so Number holds bare digits.
    w->SetNumberFormatted(QStringLiteral("31-51-2345678-9"));
    EXPECT_EQ(w->Number(), QStringLiteral("315123456789"));

    std::unique_ptr<TDocumentR27Data> copy(THbBoundObject::Create<TDocumentR27Data>());
    copy->Assign(d.get());
    EXPECT_EQ(copy->Services(), eight);
    ASSERT_EQ(copy->WagonsList().Count(), 1);
    EXPECT_EQ(copy->WagonsList()[0]->OrderId(), 1);  // renumbered
    // The copy has wagon objects of its own; changing it must not touch the source.
    EXPECT_NE(copy->WagonsList()[0], w);
    // Equal sums stand for equal content here. The next step changes a single hour in the copy,
    // which must be enough to make them differ.
    EXPECT_EQ(SumOf(*copy), SumOf(*d));
    copy->ActionsList()[4]->SetDoneHour(QStringLiteral("12:00"));
    EXPECT_NE(SumOf(*copy), SumOf(*d));
}

// Runs the whole way through Execute: no destination is set, so a new window is asked for and the
// wagons are spread over its workbook. Two of the 102 are unselected, which leaves 100 = 45 + 45 +
// 10.
TEST(DocumentR27Generator, HundredWagonsIntoANewNoticeGiveSheetsOf45_45And10)
{
    IPtr<TWindows> windows(new TWindows);
    // The generator gets its own counted reference, so the test can still look into windows
    // afterwards.
    TDocumentR27Generator generator(IPtr<IDocumentR27GeneratorWindows>(windows.get()), IPtr<IQDDokumentyInfo>(new TKinds));
    std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*data, 102);
    data->WagonsList()[5]->SetSelected(false);
    data->WagonsList()[50]->SetSelected(false);
    data->SetArriveDocNum(QStringLiteral("123"));
    data->SetArriveDocHour(QStringLiteral("10"));
    TDocumentR27GenerationData* p = data.get();
    generator.Execute(p);
    ASSERT_EQ(windows->Captions, QStringList{QStringLiteral("Zawiadomienie R27 3")});
    TNotice& n = *windows->Notices.front();
    EXPECT_EQ(n.Counts(), (QList<int>{45, 45, 10}));
    // One refresh with three elements: the view is updated once for the whole run, not once per
    // sheet.
    EXPECT_EQ(windows->Views.first()->Updated, QList<int>{3});
    TDocumentR27Data* first = n.Sheet(0);
    TDocumentR27Data* third = n.Sheet(2);
    // the unselected sixth wagon is skipped and not counted
    EXPECT_EQ(first->WagonsList()[5]->Number(), data->WagonsList()[6]->Number());
    // The last wagon is number 99 among the selected, counted from 0 (45 + 45 + 9). Both skipped
    // wagons lie before it, so it is source index 101.
    EXPECT_EQ(third->WagonsList()[9]->Number(), data->WagonsList()[101]->Number());
    for (int s = 0; s < 3; ++s) {
        // Numbering starts again at 1 on every sheet.
        EXPECT_EQ(n.Sheet(s)->WagonsList()[0]->OrderId(), 1) << s;
        EXPECT_EQ(n.Sheet(s)->Info()->RecordBDO(), QStringLiteral("000000758"));
    }
    const TDocumentR27Wagon* w = third->WagonsList()[0];
    EXPECT_EQ(w->LoadKind(), QStringLiteral("Ł"));
    EXPECT_EQ(w->Notes(), QStringLiteral("012345 Stacja"));
    // The arrival fields are given once for the whole run and copied to the wagon; the day was not
    // given and stays empty.
    EXPECT_EQ(w->ProvidedDocNum(), QStringLiteral("123"));
    EXPECT_EQ(w->ProvidedHour(), QStringLiteral("10"));
    EXPECT_TRUE(w->ProvidedDay().isEmpty());
}

// Starts from a workbook that already has one filled-in but wagonless sheet. Appending uses that
// sheet for the first 45 wagons, and the sheet added for the other 5 must carry over everything
// but the wagons.
TEST(DocumentR27Generator, LaterSheetsRepeatTheHeaderActionsServicesAndFoot)
{
    TNotice n;
    auto* sheet = dynamic_cast<TDocumentR27Data*>(n.Workbook->CreateNewData(true));
    sheet->Info()->SetStation(QStringLiteral("Gdańsk Port"));
    sheet->Info()->SetCashierSign(QStringLiteral("Kasjer"));
    sheet->ActionsList()[1]->SetDoneDate(QStringLiteral("2026-12-28"));
    sheet->SetServices({"s1", "", "", "", "", "", "", "s8"});
    // CreateNewData only makes the sheet; it joins the workbook with this Add.
    n.Workbook->DocumentsList().Add(sheet);
    std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*data, 50);
    TDocumentR27Generator::Generate(n.Workbook.get(), data.get());
    ASSERT_EQ(n.Counts(), (QList<int>{45, 5}));
    TDocumentR27Data* second = n.Sheet(1);
    EXPECT_EQ(second->Info()->Station(), QStringLiteral("Gdańsk Port"));
    EXPECT_EQ(second->Info()->CashierSign(), QStringLiteral("Kasjer"));
    EXPECT_EQ(second->ActionsList()[1]->DoneDate(), QStringLiteral("2026-12-28"));
    EXPECT_EQ(second->Services().last(), QStringLiteral("s8"));
}

TEST(DocumentR27Generator, AppendFillsTheLastSheetOverwriteReplacesOnlyItsWagons)
{
    TNotice n;
    std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*data, 85);
    // The workbook has no sheet yet, so Generate makes the first one itself.
    TDocumentR27Generator::Generate(n.Workbook.get(), data.get());
    ASSERT_EQ(n.Counts(), (QList<int>{45, 40}));
    const QString kept = n.Sheet(0)->WagonsList()[0]->Number();

    std::unique_ptr<TDocumentR27GenerationData> more(THbBoundObject::Create<TDocumentR27GenerationData>());
    // Of these ten, five fill the second sheet from 40 to 45 and five open a third. Numbers from
    // 500 on tell them from the first batch.
    AddWagons(*more, 10, 500);
    TDocumentR27Generator::Generate(n.Workbook.get(), more.get());
    EXPECT_EQ(n.Counts(), (QList<int>{45, 45, 5}));

    // Until here the default, appending, applied. Overwriting drops only the wagons of the last
    // sheet: its 5 give way to the 10 new ones, and the full sheets before it stay.
    more->SetWagonService(rwsOverwrite);
    TDocumentR27Generator::Generate(n.Workbook.get(), more.get());
    EXPECT_EQ(n.Counts(), (QList<int>{45, 45, 10}));
    EXPECT_EQ(n.Sheet(2)->WagonsList()[0]->Number(), more->WagonsList()[0]->Number());
    EXPECT_EQ(n.Sheet(0)->WagonsList()[0]->Number(), kept);
}

TEST(DocumentR27Generator, MassItemsGiveTheMassAndTheLoadedOrEmptyMark)
{
    struct TCase {
        int Netto, Tara;
        bool ItemNetto, ItemTara;
        QString Mass, Kind;
    };
    // With a net mass of 0 the wagon is empty: the mass is the tare if that item is chosen,
    // otherwise "0". With 30000 it is loaded: the mass is the net or, without that item, blank, as
    // the tare never takes its place. The mark needs at least one of the two items, so the last
    // row has none.
    const TCase cases[] = {
        {0, 21, true, true, "21", "Pr."},
        {0, 21, true, false, "0", "Pr."},
        {0, 21, false, true, "21", "Pr."},
        {30000, 21, true, true, "30000", "Ł"},
        {30000, 21, false, true, "", "Ł"},
        {30000, 21, false, false, "", ""},
    };
    for (const TCase& c : cases) {
        // A new workbook for each case, so the one wagon is always the first on the first sheet.
        TNotice n;
        std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
        AddWagons(*data, 1);
        data->WagonsList()[0]->SetMassNetto(c.Netto);
        data->WagonsList()[0]->SetMassTara(c.Tara);
        data->SetWagonItemMassNetto(c.ItemNetto);
        data->SetWagonItemMassTara(c.ItemTara);
        // AddWagons gives each wagon a note, so the empty Notes checked below come from this
        // switch.
        data->SetWagonItemNotes(false);
        TDocumentR27Generator::Generate(n.Workbook.get(), data.get());
        const TDocumentR27Wagon* w = n.Sheet(0)->WagonsList()[0];
        EXPECT_EQ(w->LoadMass(), c.Mass) << c.Netto << c.ItemNetto << c.ItemTara;
        EXPECT_EQ(w->LoadKind(), c.Kind) << c.Netto << c.ItemNetto << c.ItemTara;
        EXPECT_TRUE(w->Notes().isEmpty());
    }
}

// The same data and the same path are run twice, first without and then with an open window for
// it. The file does not exist either time, so the second run shows that an open window is enough.
TEST(DocumentR27Generator, AMissingDestinationFileStopsAndMakesNothing)
{
    IPtr<TWindows> windows(new TWindows);
    TDocumentR27Generator generator(IPtr<IDocumentR27GeneratorWindows>(windows.get()), IPtr<IQDDokumentyInfo>(new TKinds));
    std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*data, 3);
    data->SetDestinationNew(false);
    data->SetDestinationFileName(QStringLiteral("/nowhere/r27.sht"));
    TDocumentR27GenerationData* p = data.get();
    try {
        generator.Execute(p);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pliku z dokumentem R27 o nazwie: /nowhere/r27.sht"));
    }
    // No caption means NewWindow was never called: the missing file is noticed before a window is
    // made.
    EXPECT_TRUE(windows->Captions.isEmpty());

    // an open window of the file is used as it is
    TNotice open;
    // The key must equal the destination file name, since FindWindow compares the whole text.
    windows->Open[QStringLiteral("/nowhere/r27.sht")] = IPtr<TView>(new TView(open.Workbook));
    generator.Execute(p);
    EXPECT_TRUE(windows->Captions.isEmpty());
    // The three wagons landed in the open notice, and only once, so the failed run left nothing
    // behind.
    EXPECT_EQ(open.Counts(), QList<int>{3});
}

TEST(DocumentR27Generator, ASavedNoticeReadsBackEqualAndTakesMoreWagons)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r27.sht"));
    TNotice n;
    std::unique_ptr<TDocumentR27GenerationData> data(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*data, 47);
    TDocumentR27Generator::Generate(n.Workbook.get(), data.get());
    // The changes cover a list, a text inside an action and a flag moved from its default, spread
    // over both sheets, so a value lost in saving would show in the comparison after reading.
    n.Sheet(0)->SetServices({"1a", "2a", "3a", "4a", "1b", "2b", "3b", "4b"});
    n.Sheet(1)->ActionsList()[3]->SetEmploymentRole(QStringLiteral("dyżurny"));
    n.Sheet(1)->Info()->SetPKPAnnotations(false);
    n.Workbook->SaveToFile(file);

    // A second notice with its own workbook, so what is compared really came from the file.
    TNotice back;
    back.Workbook->LoadFromFile(file);
    ASSERT_EQ(back.Counts(), (QList<int>{45, 2}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(SumOf(*back.Sheet(i)), SumOf(*n.Sheet(i))) << i;
    EXPECT_EQ(back.Sheet(0)->Services().last(), QStringLiteral("4b"));
    EXPECT_FALSE(back.Sheet(1)->Info()->PKPAnnotations());
    EXPECT_EQ(back.Sheet(1)->WagonsList()[1]->OrderId(), 2);

    // the generator appends to the saved file's last sheet
    IPtr<TWindows> windows(new TWindows);
    TDocumentR27Generator generator(IPtr<IDocumentR27GeneratorWindows>(windows.get()), IPtr<IQDDokumentyInfo>(new TKinds));
    std::unique_ptr<TDocumentR27GenerationData> more(THbBoundObject::Create<TDocumentR27GenerationData>());
    AddWagons(*more, 3, 900);
    more->SetDestinationNew(false);
    more->SetDestinationFileName(file);
    TDocumentR27GenerationData* p = more.get();
    // No window is open for the file, so the generator makes one and loads the file into it. The
    // last sheet had 2 wagons and takes the 3 new ones, giving 5.
    generator.Execute(p);
    ASSERT_EQ(windows->Notices.size(), 1u);
    EXPECT_EQ(windows->Notices.front()->Counts(), (QList<int>{45, 5}));
}

TEST(DocumentR27VM, SectionsAreMadeOnceAndTwoNoticesDoNotShare)
{
    TNotice a, b;
    // Each call returns a counted pointer, so the raw addresses are compared to see that it is the
    // same object and not an equal one.
    EXPECT_EQ(a.EditRef->Wagons().get(), a.EditRef->Wagons().get());
    EXPECT_EQ(a.EditRef->Info().get(), a.EditRef->Info().get());
    EXPECT_NE(a.EditRef->EditData(), b.EditRef->EditData());
    // The section works on the document's own Info object, not on a copy, so edits made through it
    // reach the data directly.
    EXPECT_EQ(a.EditRef->Info()->GetData(), a.EditRef->EditData()->Info());
    EXPECT_EQ(a.EditRef->Info()->Section()->Prefix(), QStringLiteral("Info."));
    // Four rows for eight texts, since each row holds an A and a B service.
    EXPECT_EQ(a.EditRef->Services()->Count(), 4);
    EXPECT_EQ(a.EditRef->Actions()->Count(), 5);
    EXPECT_EQ(a.EditRef->DocumentId(), QStringLiteral("ltDocumentR27"));
    auto* workbook = dynamic_cast<TDocumentWorkbookViewModel*>(a.Workbook.get());
    ASSERT_NE(workbook, nullptr);
    // The id for printing and the id of the file are separate values, and only the first carries a
    // version.
    EXPECT_EQ(workbook->FileIdPrint(), QStringLiteral("R27v2"));
    EXPECT_EQ(workbook->FileId(), QStringLiteral("DocumentR27"));
    // The weight writer is reached by asking the workbook for this interface, the way the weighing
    // test below gets it.
    EXPECT_TRUE(Supports<IDocumentWeightDataWriteProcess>(a.Workbook));
}

TEST(DocumentR27VM, WagonNumberCorrectCountsDigits)
{
    TNotice n;
    IPtr<IDocumentR27WagonsEditVM> wagons = n.EditRef->Wagons();
    // Numbers shorter than twelve digits are accepted here; the check digit decides for the
    // twelve-digit ones below.
    EXPECT_TRUE(wagons->WagonNumberCorrect(QStringLiteral("12345678")));
    EXPECT_TRUE(wagons->WagonNumberCorrect(QStringLiteral("31-51-23456")));  // 11 digits
    EXPECT_FALSE(wagons->WagonNumberCorrect(QStringLiteral("315123456780")));
    // of the ten last digits of a 12-digit number exactly one is right
    int right = 0;
    // Trying all ten endings avoids writing down the right digit. It also shows that the dashes do
    // not disturb the check.
    for (int d = 0; d < 10; ++d)
        right += wagons->WagonNumberCorrect(QStringLiteral("31-51-2345678-%1").arg(d)) ? 1 : 0;
    EXPECT_EQ(right, 1);
}

// Sends 50 weighings through the workbook's weight writer. The existing sheet takes 45, and a
// second one is added for the other 5.
TEST(DocumentR27VM, WeighingsFillSheetsOf45AndAnEmptyWagonTakesItsTare)
{
    TNotice n;
    auto* first = dynamic_cast<TDocumentR27Data*>(n.Workbook->CreateNewData(true));
    first->Info()->SetDocumentNum(QStringLiteral("7/2026"));
    n.Workbook->DocumentsList().Add(first);
    // This list owns the weighings, and import only refers to them. As import is declared later it
    // is destroyed first, so its pointers never outlive the objects.
    TObjectList<TWagonWeightData> owned(true);
    TWeightImportData import;
    import.Options()->SetImportItems(TWeightImportItems{wiiNumber, wiiMassNetto, wiiMassTare});
    for (int i = 0; i < 50; ++i) {
        auto* w = new TWagonWeightData;
        w->Number = QStringLiteral("3151234567%1").arg(i, 2, 10, QChar(u'0'));
        // Only the last wagon is empty: net 0 and no checked tare, which leaves the declared 23000
        // as its mass.
        w->MassNetto = i == 49 ? 0 : 25000;
        w->MassTareChecked = i == 49 ? 0 : 22000;
        w->MassTareDecl = 23000;
        owned.Add(w);
        import.WagonWeightSelected().Add(w);
    }
    IPtr<IDocumentWeightDataWriteProcess> write;
    ASSERT_TRUE(Supports<IDocumentWeightDataWriteProcess>(n.Workbook, &write));
    write->Execute(&import);
    ASSERT_EQ(n.Counts(), (QList<int>{45, 5}));
    // The header set on the first sheet is repeated on the added one.
    EXPECT_EQ(n.Sheet(1)->Info()->DocumentNum(), QStringLiteral("7/2026"));
    EXPECT_EQ(n.Sheet(1)->WagonsList()[0]->OrderId(), 1);
    EXPECT_EQ(n.Sheet(1)->WagonsList()[4]->OrderId(), 5);
    const TDocumentR27Wagon* loaded = n.Sheet(0)->WagonsList()[0];
    EXPECT_EQ(loaded->LoadMass(), QStringLiteral("25000"));
    EXPECT_EQ(loaded->LoadKind(), QStringLiteral("Ł"));
    // Weighing 49 is the fifth wagon of the second sheet: 49 - 45 = 4.
    const TDocumentR27Wagon* empty = n.Sheet(1)->WagonsList()[4];
    EXPECT_EQ(empty->LoadMass(), QStringLiteral("23000"));  // no checked tare: the declared one
    // The weight writer marks an empty wagon "Pr", without the full stop that the generator puts
    // in "Pr.".
    EXPECT_EQ(empty->LoadKind(), QStringLiteral("Pr"));
}

TEST(DocumentR27VM, TheGenerationViewModelChecksTheChosenWagons)
{
    TDocumentGenerateR27VM vm;
    EXPECT_TRUE(vm.GetData()->DestinationNew());
    EXPECT_EQ(vm.GetData()->WagonService(), rwsAppend);
    EXPECT_TRUE(vm.GetData()->WagonItemNumber() && vm.GetData()->WagonItemMassNetto() && vm.GetData()->WagonItemNotes());
    EXPECT_FALSE(vm.GetData()->WagonItemMassTara());
    // Selected is not set here, and the page check below passes, so a new wagon starts out
    // selected.
    AddWagons(*vm.GetData(), 2);
    EXPECT_NO_THROW(vm.PageExitValidateWagons());
    // One selected wagon would be enough for the check to pass, so all of them are unselected.
    for (TDocumentR27GenerationWagon* w : vm.GetData()->WagonsList())
        w->SetSelected(false);
    try {
        vm.PageExitValidateWagons();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie zaznaczono wagonów do generowania dokumentu R27.\r\nAby przejść do "
                                              "następnego kroku zaznacz conajmniej jeden wagon."));
    }
    // the execute process is always there and runs the generator
    IPtr<IHbProcess> run = vm.GetExecuteProcess();
    ASSERT_TRUE(run && run->Available());
    // The wagons are still unselected at this point: the check belongs to leaving the page, and
    // neither Available nor Execute repeats it.
    EXPECT_NO_THROW(run->Execute());
}

} // namespace
