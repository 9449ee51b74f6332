// The list view-models the note editors share, over in-memory data sets:
// a pick-list row copied into the edited row, attached files told apart
// ignoring case, statement values, a new commodity row's mass, field copy
// and the detail kinds' text.

#include "ELPWorkbookFixture.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "platform/di/Container.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>

namespace {

// Counts the two kinds of signal in place of sounding them.
class TBeeps : public TInterfacedObject, public virtual IQDSignal {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Warnings = 0, Errors = 0;
    void Error() override { ++Errors; }
    void Warning() override { ++Warnings; }
};

class TCountryNames : public TInterfacedObject, public virtual IHbELPCountryCodeTextPreparator {
public:
    HB_INTERFACED_OBJECT_METHODS
    void PrepareText(QString& text) override
    {
        // Only PL is known. Other codes stay as they are, since the text is changed in place.
        if (text == QStringLiteral("PL"))
            text = QStringLiteral("%1 - %2").arg(text, QStringLiteral("Polska"));
    }
};

// The note kinds name the pick-lists; these stand in for them.
class TPackagesVM : public TELPCommodityPackagesEditVM {
public:
    QString NotepadId() override { return QStringLiteral("nPackages"); }
};
class TProtectionVM : public TELPWagonTechnicalProtectionEditVM {
public:
    QString NotepadId() override { return QStringLiteral("nProtection"); }
};
class TForeignAttachmentsVM : public TELPForeignAttachmentsEditVM {
public:
    using TELPForeignAttachmentsEditVM::TELPForeignAttachmentsEditVM;
    QString NotepadId() override { return QStringLiteral("nAttachments"); }
};
class TStatementsVM : public TELPStatementsEditVM<TELPCountryStatement> {
public:
    using TELPStatementsEditVM<TELPCountryStatement>::TELPStatementsEditVM;
    // Left empty because the statement test picks no code from a list.
    void ItemCodeSet(TDataSet*, TDataSet*) override {}
};

// Builds an in-memory data set from field definitions and rows. The values of a row go by
// position, in the order of the fields, and the caller owns the result.
std::unique_ptr<TMemTable> Table(const QList<std::pair<const char*, TFieldType>>& AFields, const QList<QList<Variant>>& ARows)
{
    auto t = std::make_unique<TMemTable>();
    // Text fields need a width, here 100; the other types are given 0.
    for (const auto& [name, type] : AFields)
        t->FieldDefs().Add(QString::fromLatin1(name), type, type == ftString ? 100 : 0);
    t->CreateDataSet();
    for (const auto& row : ARows)
        t->AppendRecord(row);
    // Appending leaves the cursor on the last row, while the tests expect to stand on the first.
    t->First();
    return t;
}

class ELPCommonVM : public ::testing::Test {
protected:
    // The types are registered before a test makes its notes and wagons.
    void SetUp() override { RegisterELPCountryModelTypes(); }
};

TEST_F(ELPCommonVM, AFileAnotherRowHoldsBeepsAndItsOwnRowIsRewritten)
{
    TELPCountryData note;
    for (const char* name : {"/home/k/Zalacznik.PDF", "/home/k/druga.pdf"}) {
        auto* f = new TELPAttachmentFile;
        f->SetFullFileName(QString::fromLatin1(name));
        note.AttachmentsFilesList().Add(f);
    }
    IPtr<TBeeps> beeps(new TBeeps);
    IPtr<TELPAttachmentsFilesEditVM> vm(
        new TELPAttachmentsFilesEditVM(&note.AttachmentsFilesList(), nullptr, nullptr, nullptr, beeps));
    TDataSet* ds = vm->CreateDataSet(nullptr);
    // Record numbers count from one, so this is druga.pdf. The name added to it differs from the
    // first row's only in case, so it counts as taken: one warning, no row left in editing, and
    // both names as before.
    ds->SetRecNo(2);
    vm->AddFileName(ds, QStringLiteral("/home/k/zalacznik.pdf"));
    EXPECT_EQ(beeps->Warnings, 1);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(note.AttachmentsFiles()[0]->FullFileName(), QStringLiteral("/home/k/Zalacznik.PDF"));
    EXPECT_EQ(note.AttachmentsFiles()[1]->FullFileName(), QStringLiteral("/home/k/druga.pdf"));

    // Now the cursor stands on the row that holds the name already. A row is no duplicate of
    // itself, so the new spelling is written without a second beep, and it reaches the note's own
    // list.
    ds->SetRecNo(1);
    vm->AddFileName(ds, QStringLiteral("/home/k/zalacznik.pdf"));
    EXPECT_EQ(beeps->Warnings, 1);
    EXPECT_EQ(note.AttachmentsFiles()[0]->FullFileName(), QStringLiteral("/home/k/zalacznik.pdf"));
    // An empty name is a mistake by the caller and raises an exception rather than a beep.
    EXPECT_THROW(vm->AddFileName(ds, QString()), EArgumentException);
    // Index 7 lies past the two files, and the answer is still true.
    EXPECT_TRUE(vm->FileExists(7));
}

TEST_F(ELPCommonVM, APickedPackageGetsOneOnlyInPlaceOfNone)
{
    auto source = Table({{"Kod", ftString}, {"Nazwa", ftString}}, {{Variant("11"), Variant(QStringLiteral("Skrzynia"))}});
    IPtr<TELPCommodityPackagesEditVM> vm(new TPackagesVM);
    // An amount of 0 counts as not given and becomes 1, while 5 was entered by the user and stays.
    for (int amount : {0, 5}) {
        SCOPED_TRACE(amount);
        auto data = Table({{"CargoKind", ftString}, {"CustomName", ftString}, {"Amount", ftInteger}},
                          {{Variant("99"), Variant("x"), Variant(amount)}});
        // The row starts with the code 99, whose texts may be typed. After the pick it holds 11,
        // and the same question is answered no.
        EXPECT_TRUE(vm->ItemDataEditable(data.get()));
        vm->ItemCodeSet(data.get(), source.get());
        // The row is back in browse state, so the method has posted it; its callers need not.
        EXPECT_EQ(data->State(), dsBrowse);
        EXPECT_EQ(data->FieldByName("CargoKind")->AsString(), QStringLiteral("11"));
        EXPECT_EQ(data->FieldByName("CustomName")->AsString(), QStringLiteral("Skrzynia"));
        EXPECT_EQ(data->FieldByName("Amount")->AsInteger(), amount == 0 ? 1 : 5);
        EXPECT_FALSE(vm->ItemDataEditable(data.get()));
    }
}

TEST_F(ELPCommonVM, OnlyTheCatchAllCodeTakesTypedTexts)
{
    IPtr<TELPAttachmentsEditVM> attachments(new TForeignAttachmentsVM(nullptr, nullptr, nullptr, nullptr, "Attachments"));
    IPtr<TELPWagonTechnicalProtectionEditVM> protection(new TProtectionVM);
    // The catch-all code is compared as text and differs between the lists: 099 for documents, 99
    // for protection. Each of them is an ordinary code in the other list.
    const struct {
        const char* field;
        const char* code;
        bool editable;
    } cases[] = {{"Code", "099", true}, {"Code", "99", false}, {"Code", "001", false},
                 {"ProtectionCode", "99", true}, {"ProtectionCode", "099", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.code);
        // The row has nothing but its code field, so the answer can rest on the code alone.
        auto data = Table({{c.field, ftString}}, {{Variant(QString::fromLatin1(c.code))}});
        const bool editable = QByteArray(c.field) == "Code" ? attachments->ItemDataEditable(data.get())
                                                             : protection->ItemDataEditable(data.get());
        EXPECT_EQ(editable, c.editable);
    }
    // Without a data set there is no row to edit, and the answer is no rather than an error.
    EXPECT_FALSE(attachments->ItemDataEditable(nullptr));
    EXPECT_EQ(attachments->ItemCopiesMaxValue(), 99);
    EXPECT_EQ(protection->ItemMaxValueAmount(), 999);
    // The largest double means that the mass has no practical upper limit.
    EXPECT_EQ(protection->ItemMaxValueMass(), std::numeric_limits<double>::max());
}

TEST_F(ELPCommonVM, AForeignDocumentRowTakesBothNamesAndOneCopyInPlaceOfNone)
{
    IPtr<TELPForeignAttachmentsEditVM> vm(new TForeignAttachmentsVM(nullptr, nullptr, nullptr, nullptr, "Attachments"));
    // This list has a foreign name beside the domestic one, and both go into the row.
    auto source = Table({{"Kod", ftString}, {"Nazwa", ftString}, {"NazwaObcy", ftString}},
                        {{Variant("021"), Variant(QStringLiteral("Faktura")), Variant(QStringLiteral("Rechnung"))}});
    auto data = Table({{"Code", ftString}, {"Name", ftString}, {"NameForeign", ftString}, {"Copies", ftInteger}},
                      {{Variant("099"), Variant("x"), Variant("y"), Variant(0)}});
    vm->ItemCodeSet(data.get(), source.get());
    EXPECT_EQ(data->FieldByName("Code")->AsString(), QStringLiteral("021"));
    EXPECT_EQ(data->FieldByName("NameForeign")->AsString(), QStringLiteral("Rechnung"));
    // As with packages, 0 copies count as not given and become 1.
    EXPECT_EQ(data->FieldByName("Copies")->AsInteger(), 1);
}

TEST_F(ELPCommonVM, ANewCommodityRowTakesTheWagonsMassOnlyWhenItsDetailsGiveNone)
{
    TELPCountryData note;
    // Two wagons with the same declared mass. They differ in one point: the second gets a
    // commodity detail that has a mass of its own, 500.
    auto* bare = new TELPCountryWagon;
    note.WagonsList().Add(bare);
    bare->SetMassDeclareByConsignor(12000);
    auto* detailed = new TELPCountryWagon;
    note.WagonsList().Add(detailed);
    detailed->SetMassDeclareByConsignor(12000);
    auto* c = new TELPCountryWagonCommodity;
    c->SetMaster(detailed);
    c->SetMassDeclareByConsignor(500);
    // Checked beforehand, because the empty mass expected below proves something only if this
    // wagon has a detail and still reports 12000.
    ASSERT_EQ(detailed->CommodityDetailsCount(), 1);
    ASSERT_EQ(detailed->MassDeclareByConsignorValue(), 12000);

    TELPWagonCommodityMassNettoDataSetEvent event;
    const struct {
        TELPWagon* wagon;
        bool mass;
    } cases[] = {{bare, true}, {detailed, false}};
    for (const auto& k : cases) {
        auto rows = Table({{"MasterId", ftLargeint}, {"MassDeclareByConsignor", ftInteger}}, {});
        event.Execute(rows.get());  // not inserting: nothing
        rows->Append();
        // The new row knows its wagon only by this id, from which the event finds the wagon and
        // its mass. It must be set before the event runs.
        rows->FieldByName("MasterId")->SetAsLargeInt(int64_t(k.wagon->Id()));
        event.Execute(rows.get());
        if (k.mass)
            EXPECT_EQ(rows->FieldByName("MassDeclareByConsignor")->AsInteger(), 12000);
        else
            EXPECT_TRUE(rows->FieldByName("MassDeclareByConsignor")->IsNull());
        // The row was never posted, so it is dropped before the table goes away.
        rows->Cancel();
    }
}

TEST_F(ELPCommonVM, FieldCopyNeedsArraysOfOneLength)
{
    try {
        // Two target fields against three source fields: fields are paired by position, so unequal
        // lengths are refused when the object is made, before any row is touched.
        TELPDataSetClear bad({"A", "B"}, {"A", "B", "C"});
        ADD_FAILURE() << "made";
    } catch (const EArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Length arrays different."));
    }
    // Code is filled from Kod and Name from Nazwa. Other is in neither list, so copying and
    // clearing both leave it alone.
    IPtr<IELPDataSetClear> copy(new TELPDataSetClear({"Code", "Name"}, {"Kod", "Nazwa"}));
    auto source = Table({{"Kod", ftString}, {"Nazwa", ftString}}, {{Variant("PL"), Variant(QStringLiteral("Polska"))}});
    auto data = Table({{"Code", ftString}, {"Name", ftString}, {"Other", ftString}}, {{Variant("x"), Variant("y"), Variant("z")}});
    copy->SetValues(data.get(), source.get());
    EXPECT_EQ(data->State(), dsEdit);  // the caller posts
    EXPECT_EQ(data->FieldByName("Name")->AsString(), QStringLiteral("Polska"));
    copy->Clear(data.get());
    EXPECT_TRUE(data->FieldByName("Code")->IsNull());
    EXPECT_EQ(data->FieldByName("Other")->AsString(), QStringLiteral("z"));
    // SetValues and Clear leave the row in editing, and the test has no wish to post it.
    data->Cancel();
}

TEST_F(ELPCommonVM, DetailKindsAreNamedInTheirOrder)
{
    // The text follows a fixed order and not the one in which the kinds are written: seals and
    // commodities read as "towarów, plomb". The full set has a wording of its own, and the empty
    // set gives an empty text.
    const struct {
        TELPWagonDetailKinds kinds;
        const char* text;
    } cases[] = {{{wdkSeal, wdkCommodity}, "towarów, plomb"},
                 {{wdkUTI, wdkCommodity, wdkTechnicalProtection, wdkSeal}, "wszystkich detali"},
                 {{wdkTechnicalProtection}, "zabezpieczeń technicznych"},
                 {{}, ""}};
    for (const auto& c : cases) {
        // A text left over from before, so the empty case shows that the function overwrites it.
        QString text = QStringLiteral("stale");
        WagonDetailKindsText(c.kinds, text);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST_F(ELPCommonVM, StatementValuesShowCountryNamesUnlessEditedAndTakeNoNewRows)
{
    TELPCountryData note;
    // The first statement has code 005, for which a display text is added below; the second has
    // 099, for which there is none.
    auto* first = new TELPCountryStatement;
    first->SetStatement("005");
    note.StatementsList().Add(first);
    auto* second = new TELPCountryStatement;
    second->SetStatement("099");
    note.StatementsList().Add(second);
    // Added out of order on purpose, the second statement's value first, so that the ordering
    // check below has something to prove.
    note.StatementsDataList().Add(new TELPCountryStatementData(second, 0));
    note.StatementsDataList().Add(new TELPCountryStatementData(first, 1));
    note.StatementsDataList().Add(new TELPCountryStatementData(first, 0));
    IPtr<TStatementsVM> vm(new TStatementsVM(
        &note.StatementsList(), nullptr, nullptr, nullptr, &note.StatementsDataList(), QStringLiteral("nELPOswiadczenia")));
    vm->DataGetTextAdd("005", IPtr<IELPStatementDataDisplayText>(
                                  new TELPStatementDataCountryDisplayText(IPtr<IHbELPCountryCodeTextPreparator>(new TCountryNames))));
    // The tuples hold the statement's index, whether the field is being edited, and the text
    // expected. The name appears only for statement 0 outside editing. Editing needs the bare
    // code, statement 1 has no display text, and index 5 does not exist, so there PL stays.
    for (const auto& [statement, editing, shown] :
         {std::tuple{0, false, "PL - Polska"}, std::tuple{0, true, "PL"}, std::tuple{1, false, "PL"}, std::tuple{5, false, "PL"}}) {
        QString text = QStringLiteral("PL");
        vm->DetailsDataText(statement, 0, editing, text);
        EXPECT_EQ(text, QString::fromLatin1(shown)) << statement << editing;
    }
    EXPECT_EQ(vm->NotepadId(), QStringLiteral("nELPOswiadczenia"));

    TDataSet* details = vm->CreateDataSetDetails(nullptr);
    ASSERT_EQ(details->RecordCount(), 3);
    QList<uintptr_t> order;
    // The ids are read as unsigned numbers, so the comparison below does not depend on a sign bit.
    for (details->First(); !details->Eof(); details->Next())
        order << uintptr_t(details->FieldByName("StatementId")->Value().ToInt64());
    // Values of one statement stand together, although they were added mixed.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // A new row is refused with an abort, and neither the data set nor the note's list has gained
    // a value afterwards.
    EXPECT_THROW(details->Append(), EAbort);
    EXPECT_EQ(details->RecordCount(), 3);
    EXPECT_EQ(note.StatementsDataList().Count(), 3);
}

}  // namespace

namespace {

// Notes the workbooks whose status was asked for through ExecuteCurrent. The two wider calls fail
// the test at once, since updating one shipment must not reach for them.
class TStatusLog : public TInterfacedObject, public virtual IELPDocumentStatusProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<IDocumentELPWorkbookVM*> Current;
    void ProgressAdd(const IPtr<IHbProgress>&) override {}
    void ExecuteAll(const IPtr<IDocumentELPWorkbookVM>&) override { ADD_FAILURE() << "all"; }
    void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) override { Current << AWorkbook.get(); }
    void ExecuteItems(const IPtr<IDocumentELPWorkbookVM>&, const QList<int>&) override { ADD_FAILURE() << "items"; }
};

class TCurrent : public TInterfacedObject, public virtual IDocumentELPCurrentWorkbook {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentELPWorkbookVM> Workbook;
    bool DocumentELPViewModel(IPtr<IDocumentELPWorkbookVM>& AViewModel) override
    {
        AViewModel = Workbook;
        // Without a workbook the answer is false and the caller's pointer is set to null.
        return bool(Workbook);
    }
};

class TNHMNames : public TInterfacedObject, public virtual INHMNameFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool FindNameByNumber(const QString& ANumber, QString& AName, int32_t ALanguageId) override
    {
        // Knows one number in one language. Otherwise the name is emptied and the result is false.
        AName = ANumber == QStringLiteral("27011210") && ALanguageId == 2 ? QStringLiteral("Steinkohle") : QString();
        return !AName.isEmpty();
    }
};

TEST_F(ELPCommonVM, UpdateStatusReadsTheCurrentWorkbookOnlyWhenThereIsOne)
{
    // Starts from an empty container, so the status process found there can only be the one
    // registered here.
    GlobalContainer().Clear();
    IPtr<TStatusLog> status(new TStatusLog);
    GlobalContainer().RegisterInstance<IELPDocumentStatusProcess>(IPtr<IELPDocumentStatusProcess>(status));
    IPtr<TCurrent> current(new TCurrent);
    TELPShipmentInfo info;
    IPtr<TELPShipmentEditViewModel> vm(new TELPShipmentEditViewModel(&info, nullptr, IPtr<IDocumentELPCurrentWorkbook>(current)));
    // There is no workbook yet, so the process must not be called at all.
    vm->UpdateStatus();
    EXPECT_TRUE(status->Current.isEmpty());
    // Set after the view-model was made: UpdateStatus has to ask for the current workbook on each
    // call and not remember the first answer.
    current->Workbook = IPtr<IDocumentELPWorkbookVM>(new TELPWorkbookViewModel(
        IPtr<IDocumentEditVM>(new elpfixture::TEditVM), QStringLiteral("ELPDocCountry"), nullptr, nullptr, {}));
    vm->UpdateStatus();
    ASSERT_EQ(status->Current.size(), 1);
    EXPECT_EQ(status->Current[0], current->Workbook.get());
    current->Workbook = nullptr;
    // The container is global and would otherwise hand this test's status log to the tests that
    // follow.
    GlobalContainer().Clear();
}

TEST_F(ELPCommonVM, TheForeignCommodityTakesThePickedNHMAndRIDRows)
{
    TELPForeignCommodity commodity;
    // Set first, because the foreign name is looked up by this number and not taken from the
    // picked row.
    commodity.SetNHM("27011210");
    TELPForeignCommodityEditViewModel vm(&commodity, nullptr, QStringLiteral("nRID"), 2,
                                         IPtr<INHMNameFinder>(new TNHMNames));
    // The row has only the domestic name. The foreign one comes from the finder, asked for
    // 27011210 in language 2, the language given to the constructor.
    auto nhm = Table({{"nhm_nazwa", ftString}}, {{Variant(QStringLiteral("Węgiel kamienny"))}});
    vm.NHMValuesSet(nhm.get());
    EXPECT_EQ(commodity.NHMName(), QStringLiteral("Węgiel kamienny"));
    EXPECT_EQ(commodity.NHMNameForeign(), QStringLiteral("Steinkohle"));
    // Here the picked row brings both names itself, so no finder is needed.
    auto rid = Table({{"Id", ftString}, {"Nazwa", ftString}, {"NazwaObcy", ftString}, {"Kod", ftString}},
                     {{Variant("1203"), Variant(QStringLiteral("Benzyna")), Variant(QStringLiteral("Benzin")), Variant("UN1203")}});
    vm.RIDValuesSet(rid.get());
    EXPECT_EQ(commodity.RID_Id(), QStringLiteral("1203"));
    EXPECT_EQ(commodity.RIDCode(), QStringLiteral("UN1203"));
    EXPECT_EQ(commodity.RIDNameForeign(), QStringLiteral("Benzin"));
    // Clearing empties the id, code and name in the commodity, but the name of the pick-list
    // stays, as it came with the constructor.
    vm.RIDValuesClear();
    EXPECT_TRUE(commodity.RID_Id().isEmpty() && commodity.RIDCode().isEmpty() && commodity.RIDName().isEmpty());
    EXPECT_EQ(vm.RIDNotepadId(), QStringLiteral("nRID"));
}

}  // namespace
