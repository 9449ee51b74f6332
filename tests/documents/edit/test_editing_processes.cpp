// The editor's commands on the sample document, with the clipboard set by
// each test: copy and the paste group, the text-table paste, copy-down,
// the seal commands and the deletion of saved defaults.

#include "EditFixtures.h"
#include "documents/edit/uDocumentEdit.Processes.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace editfx;

namespace {

// Gives each test a new document with the wagons W0 to W2, noted n0 to n2, a view model over it
// and an empty clipboard. The view model is built on a plain pointer to the document, so the
// document has to outlive it.
class EditingProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and GoogleTest then skips the test body, so no
        // test runs against a null view model.
        ASSERT_TRUE(EnsureGuiApp());
        RegisterSampleDocumentTypes();
        // The registration has to come before Resolve, which asks this container for the factory.
        RegisterHbRvDataSections(FContainer);
        FSections = FContainer.Resolve<IHbRvDataSectionsFactory>();
        FDoc.reset(THbBoundObject::Create<TSampleDocument>());
        FDoc->Title = QStringLiteral("List 1");
        FDoc->Consignee->Name = QStringLiteral("Odbiorca");
        for (int i = 0; i < 3; ++i)
            FDoc->AddWagon(QStringLiteral("W%1").arg(i))->Notes = QStringLiteral("n%1").arg(i);
        FVM = IPtr<TSampleEditVM>(new TSampleEditVM(FDoc.get(), FSections));
        // Each entry is a field name, an equals sign and the caption. Header cells may match
        // either side. The order counts as well: a table without a header is laid over the fields
        // in this sequence, starting with Owner.
        FWagonNames = {QStringLiteral("Owner=Właściciel"), QStringLiteral("Number=Numer wagonu"),
                       QStringLiteral("MassNetto=Masa netto"), QStringLiteral("Notes=Uwagi")};
        FVM->WagonsSection()->SetValueNames(FWagonNames);
        ClearClipboard();
    }
    void TearDown() override
    {
        // The view model goes first, while the document it points to still exists. Emptying the
        // clipboard keeps one test's text from reaching the next.
        FVM.reset();
        ClearClipboard();
    }

    IPtr<IDocumentEditVM> EditVM() { return IPtr<IDocumentEditVM>(FVM.get()); }
    // The order is the priority, because the group stops at the first member that pastes: the own
    // section format, then the focused control, then text read as a table.
    IPtr<IDocumentDataPasteProcess> Group()
    {
        return IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteProcessGroup(
            {IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteProcess(FSections)),
             IPtr<IDocumentDataPasteProcess>(new TControlPasteFromTextProcess()),
             IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteFromTextProcess(FSections))}));
    }
    // Reads one field of all wagons in row order, so a test can compare a whole column at once. A
    // name other than Number, Owner or Notes yields the net mass as text.
    QStringList Column(const QString& name)
    {
        QStringList r;
        for (TSampleWagon* w : FDoc->Wagons)
            r << (name == u"Number" ? w->Number : name == u"Owner" ? w->Owner : name == u"Notes" ? w->Notes
                                                                                              : QString::number(w->MassNetto));
        return r;
    }

    TContainer FContainer;
    IPtr<IHbRvDataSectionsFactory> FSections;
    // Members are destroyed in reverse order, so the view model declared after the document is
    // released before it even without TearDown.
    std::unique_ptr<TSampleDocument> FDoc;
    IPtr<TSampleEditVM> FVM;
    QStringList FWagonNames;
};

} // namespace

TEST_F(EditingProcesses, OneColumnAppendsRowsUnderTheDefaultPasteColumnAndSkipsBlankLines)
{
    FVM->WagonsSection()->Enter();
    FVM->WagonsSection()->SetCurrentRow(1);
    // The text mixes three kinds of line ending with an empty line and one of spaces only, which
    // leaves the three values a, b and c. No column is current, so they go to Notes in new rows,
    // and the current row 1 plays no part.
    SetClipboardText(QStringLiteral("a\r\n\r\nb\n   \nc\r"));
    EXPECT_TRUE(Group()->Execute(EditVM()));
    ASSERT_EQ(FDoc->Wagons.Count(), 6) << "after the existing rows, blank lines skipped";
    EXPECT_EQ(Column(QStringLiteral("Notes")),
              (QStringList{"n0", "n1", "n2", "a", "b", "c"}));
    EXPECT_EQ(Column(QStringLiteral("Number")), (QStringList{"W0", "W1", "W2", "", "", ""}));
    ASSERT_EQ(FVM->Moves.size(), 1);
    // The new rows have the indexes 3, 4 and 5, so the cursor is sent to 6, one past the last
    // wagon.
    EXPECT_EQ(FVM->Moves.first(), qMakePair(6, QString())) << "the row after the last one pasted";
}

TEST_F(EditingProcesses, OneColumnIntoAnotherColumnOverwritesFromTheCurrentRow)
{
    FVM->WagonsSection()->Enter();
    FVM->WagonsSection()->SetCurrentRow(1);
    // Choosing a column other than the default one switches from appending to overwriting. Two
    // values from row 1 on fill rows 1 and 2, so the move goes to row 3 and no wagon is added.
    FVM->WagonsSection()->SetCurrentValueName(QStringLiteral("Owner"));
    SetClipboardText(QStringLiteral("PKP\nDB"));
    EXPECT_TRUE(Group()->Execute(EditVM()));
    EXPECT_EQ(Column(QStringLiteral("Owner")), (QStringList{"", "PKP", "DB"}));
    EXPECT_EQ(FVM->Moves.value(0), qMakePair(3, QString()));
}

TEST_F(EditingProcesses, TablesMapTheirColumnsByHeaderOrByTheWagonNumbers)
{
    // WagonNumber completes the eleven digits to a full number. With false as its second argument
    // the result carries a wrong check digit.
    const QString n1 = WagonNumber(QStringLiteral("31514550001"));
    const QString n2 = WagonNumber(QStringLiteral("31514550002"));
    // Each case pastes a text into an empty list and states the four columns expected afterwards.
    // Fields that the text does not supply stay empty, or 0 for the mass, and a header row never
    // becomes a wagon.
    const struct {
        const char* name;
        QString text;
        QStringList owners, numbers, masses, notes;
    } cases[] = {
        {"captions in another order",
         QStringLiteral("Uwagi\tNumer wagonu\tMasa netto\nx\t%1\t1200\ny\t%2\t1300").arg(n1, n2),
         {"", ""}, {n1, n2}, {"1200", "1300"}, {"x", "y"}},
        {"a header cell equal to a field name",
         QStringLiteral("MassNetto\tUwagi\n500\tp\n600\tq"), {"", ""}, {"", ""}, {"500", "600"}, {"p", "q"}},
        {"no header: the wagon numbers of the second column land on the number field",
         QStringLiteral("PKP\t%1\t17\nDB\t%2\t18").arg(n1, n2), {"PKP", "DB"}, {n1, n2}, {"17", "18"}, {"", ""}},
        {"wrong check digits in every row still name the column",
         QStringLiteral("PKP\t%1\nDB\t%2").arg(WagonNumber(QStringLiteral("31514550001"), false),
                                              WagonNumber(QStringLiteral("31514550002"), false)),
         {"PKP", "DB"}, {WagonNumber(QStringLiteral("31514550001"), false), WagonNumber(QStringLiteral("31514550002"), false)},
         {"0", "0"}, {"", ""}},
        {"rows shorter than the header read as empty cells",
         QStringLiteral("Uwagi\tMasa netto\tWłaściciel\nx\t5\ny"), {"", ""}, {"", ""}, {"5", "0"}, {"x", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one document and view model, so rows, recorded moves and the current
        // column are reset first. Rows left from the case before would precede the two expected
        // ones.
        FDoc->Wagons.Clear();
        FVM->Moves.clear();
        FVM->WagonsSection()->SetCurrentValueName(QString());
        FVM->WagonsSection()->SetCurrentRow(0);
        FVM->WagonsSection()->Enter();
        SetClipboardText(c.text);
        EXPECT_TRUE(Group()->Execute(EditVM()));
        EXPECT_EQ(Column(QStringLiteral("Owner")), c.owners);
        EXPECT_EQ(Column(QStringLiteral("Number")), c.numbers);
        EXPECT_EQ(Column(QStringLiteral("MassNetto")), c.masses);
        EXPECT_EQ(Column(QStringLiteral("Notes")), c.notes);
    }
}

TEST_F(EditingProcesses, TextWithAStructureFocusedChangesNothing)
{
    FVM->Consignee->Enter();
    SetClipboardText(QStringLiteral("Nowy\tKraków"));
    // The group's answer is left unchecked on purpose of scope: what counts here is that neither
    // the structure's fields nor the wagon list changed.
    Group()->Execute(EditVM());
    EXPECT_EQ(FDoc->Consignee->Name, QStringLiteral("Odbiorca"));
    EXPECT_TRUE(FDoc->Consignee->City.isEmpty());
    EXPECT_EQ(FDoc->Wagons.Count(), 3);
}

TEST_F(EditingProcesses, NothingIsPastedWithoutAFocusedSectionOrWithoutText)
{
    SetClipboardText(QStringLiteral("a\nb"));
    // The three conditions are taken away one at a time: the focus, the text, then the columns.
    // The clipboard holds text during the first check, so only the missing focus can explain the
    // refusal.
    EXPECT_FALSE(Group()->Execute(EditVM())) << "no section has the focus";
    FVM->WagonsSection()->Enter();
    ClearClipboard();
    EXPECT_FALSE(Group()->Execute(EditVM())) << "an empty clipboard";
    FVM->WagonsSection()->SetValueNames({});
    SetClipboardText(QStringLiteral("a\nb"));
    // The table paste runs by itself here, so the answer is its own and not that of another group
    // member.
    EXPECT_FALSE(TDocumentDataPasteFromTextProcess(FSections).Execute(EditVM())) << "a section without columns";
    EXPECT_EQ(FDoc->Wagons.Count(), 3);
}

TEST_F(EditingProcesses, TheDocumentCopiedPastesBackInTheOwnFormatFirst)
{
    // No section has been entered, so copying takes the whole document and does not depend on the
    // focus.
    TDocumentDataCopyProcess(FSections).Execute(EditVM());
    EXPECT_TRUE(Clipboard().HasFormat(FSections->Produce()->GetClipbrdFormat()));
    EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT)) << "the clipboard was emptied first";

    std::unique_ptr<TSampleDocument> other(THbBoundObject::Create<TSampleDocument>());
    // This one wagon tells replacing from appending: after the paste the count is 3, whereas
    // appending would give 4.
    other->AddWagon(QStringLiteral("X"));
    IPtr<TSampleEditVM> vm(new TSampleEditVM(other.get(), FSections));
    // The paste needs a focused section, yet title and consignee are filled too: the focus on the
    // wagons does not limit what the own format restores.
    vm->WagonsSection()->Enter();
    IPtr<IDocumentDataPasteProcess> group = Group();
    EXPECT_TRUE(group->Execute(IPtr<IDocumentEditVM>(vm.get())));
    EXPECT_EQ(other->Title, QStringLiteral("List 1"));
    EXPECT_EQ(other->Consignee->Name, QStringLiteral("Odbiorca"));
    ASSERT_EQ(other->Wagons.Count(), 3) << "a list without PasteArrayAdd is replaced";
    EXPECT_EQ(other->Wagons.Items(2)->Notes, QStringLiteral("n2"));
    EXPECT_EQ(vm->Moves.value(0), qMakePair(3, QString()));
    EXPECT_EQ(vm->UpdateCount(), 0) << "the update bracket is closed";
}

TEST_F(EditingProcesses, BrokenSectionDataFailsThePasteAndClosesTheUpdate)
{
    TClipboard& c = Clipboard();
    c.Open();
    c.Clear();
    // The bytes are stored under the own format's number, so the paste process accepts them as its
    // own and fails only while reading them. Under another format it would have nothing to read.
    c.SetAsBytes(FSections->Produce()->GetClipbrdFormat(), QByteArray("<Root/>"));
    c.Close();
    FVM->WagonsSection()->Enter();
    EXPECT_THROW(TDocumentDataPasteProcess(FSections).Execute(EditVM()), ERvDataSectionsException);
    // The update bracket has to be closed on the exception path as well; a count left above 0
    // would mean that the view model is still in the middle of an update.
    EXPECT_EQ(FVM->UpdateCount(), 0);
    EXPECT_EQ(FDoc->Wagons.Count(), 3);
}

namespace {
// A group member with a fixed answer. It appends its name to a list owned by the test, which
// therefore has to outlive it.
class TScriptedPaste : public TInterfacedObject, public virtual IDocumentDataPasteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    TScriptedPaste(QString name, bool result, QStringList* calls) : FName(std::move(name)), FResult(result), FCalls(calls) {}
    bool Execute(const IPtr<IDocumentEditVM>&) override
    {
        *FCalls << FName;
        return FResult;
    }

private:
    QString FName;
    bool FResult;
    QStringList* FCalls;
};
} // namespace

TEST_F(EditingProcesses, TheGroupStopsAtTheFirstMemberThatPastes)
{
    QStringList calls;
    auto member = [&calls](const char* name, bool result) {
        return IPtr<IDocumentDataPasteProcess>(new TScriptedPaste(QString::fromLatin1(name), result, &calls));
    };
    // The third member would also answer true, so its absence from the calls shows that the group
    // stopped at the second. When all answer false, as below, each one is tried and the group
    // answers false.
    TDocumentDataPasteProcessGroup group({member("own", false), member("edit", true), member("table", true)});
    EXPECT_TRUE(group.Execute(EditVM()));
    EXPECT_EQ(calls, (QStringList{"own", "edit"}));
    calls.clear();
    EXPECT_FALSE(TDocumentDataPasteProcessGroup({member("own", false), member("table", false)}).Execute(EditVM()));
    EXPECT_EQ(calls, (QStringList{"own", "table"}));
}

TEST_F(EditingProcesses, CopyDownAsksOnceForTheColumnsChosen)
{
    IPtr<TRecordingQuestions> questions(new TRecordingQuestions);
    // The process gets its question through a factory, so the test can choose the answer and read
    // the wording and kind of what was asked.
    TDocumentCopyItemsDownProcess process{IPtr<IHbBooleanResultViewFactory>(questions.get())};
    IPtr<IDocumentDataSetEditVM> list(FVM->Wagons.get());

    EXPECT_FALSE(process.Execute(list, {}, 0));
    EXPECT_TRUE(questions->Asked.isEmpty()) << "no column: no question";

    questions->Answer = false;
    EXPECT_FALSE(process.Execute(list, {QStringLiteral("Notes")}, 0));
    // One column is asked about in the singular; several use another sentence that states their
    // number, as the (2) further down shows.
    EXPECT_EQ(questions->Asked.value(0), QStringLiteral("Skopiować dane z wybranej kolumny do kolejnych wierszy tabeli?"));
    EXPECT_EQ(questions->Kinds.value(0), mtConfirmation);
    EXPECT_EQ(Column(QStringLiteral("Notes")), (QStringList{"n0", "n1", "n2"}));

    questions->Answer = true;
    // The last argument is the source row. Row 1 is copied into the rows after it, so only row 2
    // changes, to n1 and W1, while row 0 keeps its own values.
    EXPECT_TRUE(process.Execute(list, {QStringLiteral("Notes"), QStringLiteral("Number")}, 1));
    EXPECT_EQ(questions->Asked.value(1), QStringLiteral("Skopiować dane z wybranych kolumn (2) do kolejnych wierszy tabeli?"));
    EXPECT_EQ(Column(QStringLiteral("Notes")), (QStringList{"n0", "n1", "n1"}));
    EXPECT_EQ(Column(QStringLiteral("Number")), (QStringList{"W0", "W1", "W1"}));
}

TEST(DocumentTextTable, LetterShareAndHeaderTest)
{
    using namespace DocumentTextTable;
    // The share is a rounded percentage in which a space counts with the letters: "Łódź 5" has 5
    // of 6 characters, 83.3, giving 83, and "ab1" has 2 of 3, giving 67. An empty cell is 0 and
    // involves no division.
    const struct {
        QString cell;
        int share;
    } shares[] = {{"", 0}, {"Ab c", 100}, {"12", 0}, {"a1", 50}, {"ab1", 67}, {"Łódź 5", 83}};
    for (const auto& s : shares)
        EXPECT_EQ(LetterShare(s.cell), s.share) << s.cell.toStdString();
    EXPECT_FALSE(HasHeaderRow({{"Numer"}})) << "one row is never a header";
    // The first row is compared with the second by letter share. "Numer" and "x" are both 100, but
    // "Masa" stands against a missing cell, 100 to 0, and that makes a header. In the next check
    // the shares agree in both columns, so there is none.
    EXPECT_TRUE(HasHeaderRow({{"Numer", "Masa"}, {"x"}})) << "a missing cell reads as empty";
    EXPECT_FALSE(HasHeaderRow({{"abc", "12"}, {"def", "34"}}));
    // A lone carriage return also ends a row, and the empty line is dropped. The line starting
    // with a tab stays, with an empty first cell, so its later cells keep their columns.
    EXPECT_EQ(SplitRows(QStringLiteral("a\tb\r\n\r\n\tc\rd")),
              (QList<QStringList>{{"a", "b"}, {"", "c"}, {"d"}}));
    EXPECT_EQ(WagonNumberColumn({{"x", "31 51 4550 001"}}, 0), -1) << "11 digits are no wagon number";
    // The valid number is in the second column of the second row, but the first row has a single
    // cell, so that column is not searched.
    EXPECT_EQ(WagonNumberColumn({{"x"}, {"y", WagonNumber(QStringLiteral("31514550001"))}}, 0), -1)
        << "columns are those of the first row";
}

// ---------------------------------------------------------------- seals

namespace {
template <class I, class VM>
class TRecordingDialog : public TInterfacedObject, public virtual I {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Answer = true;
    int Shown = 0;
    // These starting values differ from what the tests expect, so a dialog that was never shown
    // cannot pass for one that saw the right data.
    int32_t KindSeen = -1, AllSeen = -1, SelectedSeen = -1;
    bool ListSeen = false, ClearSeen = true, Available = false;
    bool RunOk = false;
    bool Execute(const IPtr<VM>& vm) override
    {
        ++Shown;
        auto* d = vm->GetData();
        KindSeen = d->WagonsDataKind();
        AllSeen = d->WagonsCountAll();
        SelectedSeen = d->WagonsCountSelected();
        ListSeen = d->WagonsList() != nullptr;
        // Only the generating parameters have this flag. The compile-time condition discards the
        // line for the clearing dialog, which would not compile with it.
        if constexpr (std::is_same_v<VM, IDocumentWagonsSealsGenerateParamsVM>)
            ClearSeen = d->WagonSealsClear();
        IPtr<IHbProcess> p = vm->GetExecuteProcess();
        Available = p->Available();
        // Running the process and answering are separate settings, so a test can have the dialog
        // accept without any action being run.
        if (RunOk && Available)
            p->Execute();
        return Answer;
    }
};
using TGenerateDialog = TRecordingDialog<IDocumentWagonsSealsGenerateParams, IDocumentWagonsSealsGenerateParamsVM>;
using TClearDialog = TRecordingDialog<IDocumentWagonsSealsClearParams, IDocumentWagonsSealsClearParamsVM>;

// Counts the runs and copies the first seal number while the parameters are at hand.
class TCountingGenerate : public TInterfacedObject, public virtual IDocumentWagonsSealsGenerateExecuteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    QString FirstSeen;
    void Execute(TWagonsSealsGenerateParams* const& d) override
    {
        ++Runs;
        FirstSeen = d->SealsNumberFrom();
    }
};
} // namespace

TEST_F(EditingProcesses, GeneratingSealsProposesAllWagonsForOneSelectedAndKeepsTheParameters)
{
    IPtr<TGenerateDialog> dialog(new TGenerateDialog);
    IPtr<TCountingGenerate> execute(new TCountingGenerate);
    TDocumentSealsGenerateProcess process{IPtr<IDocumentWagonsSealsGenerateParams>(dialog.get())};
    // Set to true beforehand so that the false seen by the dialog proves a reset at each start,
    // while the number PL100 has to survive it.
    process.ParamsData()->SetWagonSealsClear(true);
    process.ParamsData()->SetSealsNumberFrom(QStringLiteral("PL100"));
    dialog->RunOk = true;

    // The braces hold the selected row indexes. One row proposes kind 2, all wagons; the two rows
    // 0 and 2 below propose kind 1 with a selected count of 2.
    EXPECT_TRUE(process.Execute({1}, &FDoc->Wagons, IPtr<IDocumentWagonsSealsGenerateExecuteProcess>(execute.get())));
    EXPECT_EQ(dialog->KindSeen, 2) << "one selected wagon: all wagons";
    EXPECT_EQ(dialog->AllSeen, 3);
    EXPECT_TRUE(dialog->ListSeen);
    EXPECT_FALSE(dialog->ClearSeen) << "removal of old seals starts off";
    EXPECT_EQ(execute->Runs, 1);
    EXPECT_EQ(execute->FirstSeen, QStringLiteral("PL100"));
    // The parameters live on between calls, so the pointer to the document's wagons must not stay
    // in them after Execute.
    EXPECT_EQ(process.ParamsData()->WagonsList(), nullptr) << "the rows are not kept";

    dialog->Answer = false;
    EXPECT_FALSE(process.Execute({0, 2}, &FDoc->Wagons, IPtr<IDocumentWagonsSealsGenerateExecuteProcess>(execute.get())));
    EXPECT_EQ(dialog->KindSeen, 1);
    EXPECT_EQ(dialog->SelectedSeen, 2);
    EXPECT_EQ(process.ParamsData()->SealsNumberFrom(), QStringLiteral("PL100")) << "kept for the next time";
}

TEST_F(EditingProcesses, TheGenerateProcessIsAvailableOnlyWithAUsableFirstSign)
{
    std::unique_ptr<TWagonsSealsGenerateParams> data(THbBoundObject::Create<TWagonsSealsGenerateParams>());
    data->SetWagonsList(&FDoc->Wagons);
    data->SetWagonsDataKind(2);
    // No execute process is passed, since the test asks only about availability and runs nothing.
    TDocumentWagonsSealsGenerateParamsVM vm(data.get(), nullptr);
    // With numbering on, the first sign needs digits to count from, so "ABC10" will do while "ABC"
    // and an empty text will not. With numbering off, both of these are accepted.
    const struct {
        bool numbered;
        const char* first;
        bool available;
    } cases[] = {{true, "", false}, {true, "ABC", false}, {true, "ABC10", true}, {false, "ABC", true}, {false, "", true}};
    for (const auto& c : cases) {
        data->SetSealsNumbered(c.numbered);
        data->SetSealsNumberFrom(QString::fromLatin1(c.first));
        EXPECT_EQ(vm.GetExecuteProcess()->Available(), c.available) << c.numbered << " " << c.first;
    }
}

TEST_F(EditingProcesses, RemovingSealsAsksForTheWagonsAndIsAlwaysAvailable)
{
    IPtr<TClearDialog> dialog(new TClearDialog);
    TDocumentWagonsSealsClearProcess process{IPtr<IDocumentWagonsSealsClearParams>(dialog.get())};
    // The null execute process is never reached, because RunOk is off in this dialog. An empty
    // selection is treated like a single wagon and proposes all of them.
    EXPECT_TRUE(process.Execute({}, &FDoc->Wagons, nullptr));
    EXPECT_EQ(dialog->KindSeen, 2);
    EXPECT_TRUE(dialog->Available);
    dialog->Answer = false;
    EXPECT_FALSE(process.Execute({0, 1, 2}, &FDoc->Wagons, nullptr));
    // Three of three wagons are selected, yet the kind is 1: the proposal follows the size of the
    // selection, not whether it covers the list.
    EXPECT_EQ(dialog->KindSeen, 1);
    EXPECT_EQ(process.ParamsData()->WagonsList(), nullptr);
}

// ---------------------------------------------------------------- saved defaults

namespace {
// Ids and DisplayNames are parallel lists, matched by index.
class TFixedRegistry : public TInterfacedObject, public virtual IDocumentsEditableRegistry {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Ids, DisplayNames;
    void Add(const QString&) override {}
    QStringList IdValues() override { return Ids; }
    bool NameById(const QString& id, QString& name) override
    {
        // An unknown id has index -1, for which value() returns an empty string, so the lookup
        // answers false just as for a type without a name.
        name = DisplayNames.value(int(Ids.indexOf(id)));
        return !name.isEmpty();
    }
    QStringList Names() override { return DisplayNames; }
};

class TFolderFileNames : public TInterfacedObject, public virtual IQDDocumentDefaultDataFileNames {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFolderFileNames(QString dir) : FDir(std::move(dir)) {}
    QString DefaultDataFileName(const QString& id) override { return FDir + QStringLiteral("/DefaultData_") + id + ".sht"; }

private:
    QString FDir;
};
} // namespace

TEST_F(EditingProcesses, DeletingSavedDefaultsAsksWithTheTypeNameAndRemovesTheFile)
{
    QTemporaryDir dir;
    IPtr<TFixedRegistry> registry(new TFixedRegistry);
    registry->Ids = {QStringLiteral("ltA"), QStringLiteral("ltB"), QStringLiteral("ltC")};
    registry->DisplayNames = {QStringLiteral("List A"), QStringLiteral("List B"), QString()};
    IPtr<TRecordingQuestions> questions(new TRecordingQuestions);
    TQDDocumentDataDefaultDeleteProcess process(IPtr<IDocumentsEditableRegistry>(registry.get()),
                                                IPtr<IHbBooleanResultViewFactory>(questions.get()),
                                                IPtr<IQDDocumentDefaultDataFileNames>(new TFolderFileNames(dir.path())));
    const QString fileB = dir.path() + "/DefaultData_ltB.sht";
    // Opening for writing creates the empty file. The temporary QFile closes it at the end of the
    // statement, so no open handle hinders the removal.
    QFile(fileB).open(QIODevice::WriteOnly);
    std::unique_ptr<TDocumentTypeData> data(THbBoundObject::Create<TDocumentTypeData>());

    data->SetDocTypeIndex(1);
    questions->Answer = false;
    process.Execute(data.get());
    EXPECT_EQ(questions->Asked.value(0), QStringLiteral("Usunąć zapisane wartości domyślne dla dokumentu: List B"));
    EXPECT_TRUE(QFile::exists(fileB)) << "No keeps the file";

    questions->Answer = true;
    process.Execute(data.get());
    EXPECT_FALSE(QFile::exists(fileB));
    // The file is already gone, but the question still comes: the process asks before it deals
    // with the file.
    process.Execute(data.get());
    EXPECT_EQ(questions->Asked.size(), 3) << "a missing file is no error";

    data->SetDocTypeIndex(2);
    process.Execute(data.get());
    EXPECT_EQ(questions->Asked.size(), 3) << "a type without a name asks nothing";

    // a file that cannot be removed (here: a folder holding a file)
    data->SetDocTypeIndex(0);
    // The folder bears the very name of the file to delete and is not empty, so the removal fails
    // although the path exists. That is reported as an exception, unlike a missing file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("DefaultData_ltA.sht/inner")));
    EXPECT_THROW(process.Execute(data.get()), EInOutError);
}
