// The wizard "Import danych ważenia wagonów" as a user meets it: shown
// offscreen over the real view-model with a test reader and write process,
// driven with QTest through its pages, checked for captions, button
// states, grid rows and texts, the error style of wagon numbers and the
// messages shown; grabbed to PNG (CARV_GRAB_DIR) for a look.

#include "WidgetsTestApp.h"
#include "Jet4Writer.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/weighbridge/uQDWeightDataImport.ProcelWag.h"
#include "documents/weighbridge/uQDWeightDataImport.Schenck.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.Wizard.h"
#include "documents/weighbridge/uQDWeightDataImport.VM.h"
#include "framework/HbExcept.h"
#include "framework/HbTrainUtils.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include "platform/rtl/Exceptions.h"
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The message boxes shown while `action` runs: their texts, each closed.
QStringList MessagesDuring(const std::function<void()>& action)
{
    // A message box blocks `action` in its own event loop, so the boxes are dealt with from a
    // timer that keeps firing inside that loop. Every 10 ms it looks for an active modal message
    // box, notes its text and closes it, after which `action` goes on. Several boxes in a row are
    // listed in order; with none the list is empty.
    QStringList texts;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->reject();
        }
    });
    // The timer has to run before `action` starts, as nothing after that call is reached while a
    // box is open.
    timer.start();
    action();
    QCoreApplication::processEvents();
    return texts;
}

// A click on the box itself (a wide check box's middle is empty space).
void Click(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The edit's text replaced as a user does it, then the focus leaves.
void Retype(QLineEdit* edit, const QString& text)
{
    // Ctrl+A and Backspace empty the edit first, so an empty `text` leaves it cleared. The closing
    // Tab matters: moving the focus away is what ends the editing, as it does for a user.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A 12-digit number with its right check digit, or with a wrong one.
QString WagonNumber(const QString& first11, bool correct)
{
    // Tries the last digits 0 to 9 and returns the first number whose check gives the wanted
    // answer. With `correct` false that is simply the lowest digit that fails. If no digit fits,
    // the result is empty.
    for (int d = 0; d < 10; ++d) {
        const QString n = first11 + QString::number(d);
        if (CyfraPoprawna(n) == correct)
            return n;
    }
    return QString();
}

// Replaces the real reader. A test fills Next with the wagons to deliver, or sets Error to make
// the read fail, and afterwards looks at From and To to see which range was asked for.
class TReader : public TInterfacedObject, public virtual IWeightDataReadProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<TWagonWeightData*> Next;  // handed over on Execute
    // When not empty, Execute throws it as the message of the exception.
    QString Error;
    TDateTime From, To;
    QList<IPtr<IHbProgress>> Progress;
    // The order counts: the range is recorded and the progress reported before a set Error throws,
    // so a failed read has still gone through the progress display, and the wagon list has not
    // been touched.
    void Execute(TWeightImportData* d) override
    {
        From = d->Options()->DateFrom();
        To = d->Options()->DateTo();
        for (const IPtr<IHbProgress>& p : Progress)
            p->SetInfo(QStringLiteral("Plik 0305.txt"));
        if (!Error.isEmpty())
            throw HbException(Error);
        d->WagonWeightList().Clear();
        for (TWagonWeightData* w : Next)
            d->WagonWeightList().Add(w);
        // The wagons now belong to the import data. Emptying Next keeps the destructor from
        // deleting them a second time, and also means that a second read delivers no wagons.
        Next.clear();
    }
    void ProgressAdd(const IPtr<IHbProgress>& p) override { Progress << p; }
    // Deletes only what was never handed over, for example after a test that ends in a read error.
    ~TReader() override { qDeleteAll(Next); }
};

// Replaces the writing step: it counts its runs and keeps the numbers of the selected wagons in
// their order. Numbers are copied, not pointers, so they can be compared whatever later happens to
// the wagons.
class TWriter : public TInterfacedObject, public virtual IDocumentWeightDataWriteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Written;
    int Runs = 0;
    void Execute(TWeightImportData* d) override
    {
        ++Runs;
        for (TWagonWeightData* w : d->WagonWeightSelected())
            Written << w->Number;
    }
};

// Builds one wagon for the reader. The masses are whole numbers a thousand times what the grid
// shows, so 40120 appears as "40,12", while MaxWeight is given as displayed, 60.5 as "60,5". The
// caller takes over the new object.
TWagonWeightData* Weighing(const QString& number, int netto, int tare, const QString& group, TDateTime when)
{
    auto* w = new TWagonWeightData;
    w->Number = number;
    w->MassNetto = netto;
    w->MassTareChecked = tare;
    w->GroupId = group;
    w->AxlesCount = 4;
    w->MaxWeight = 60.5;
    // A netto of 0 means an empty wagon, which then carries no commodity. The loaded and empty
    // filters are tested with these wagons.
    w->CommoditySymbol = netto > 0 ? QStringLiteral("WEGIEL") : QString();
    w->ConsigneeSymbol = QStringLiteral("ODB-%1").arg(group);
    w->WeightDateTime = when;
    return w;
}

// Column indexes of the wagon grid, in the order of its columns. The hidden last column has its
// index too. A change in the column order of the grid has to be followed here, or Cell reads the
// wrong column.
enum { cLp, cNumber, cCommodity, cGroup, cAxles, cTare, cNetto, cMaxWeight, cConsignee, cWeighed, cId };

// Opens the wizard over a real view-model, with the test reader in front and the test writer
// behind it. The reader offers five wagons, whose groups, dates and loads are chosen so that each
// filter leaves a different, known number of rows.
class WeightImportWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App());
        RegisterDocumentEditModelTypes();
        reader = IPtr<TReader>(new TReader);
        writer = IPtr<TWriter>(new TWriter);
        // Both numbers share their first 11 digits and differ only in the last, so a difference in
        // style between them can come only from the check digit.
        good = WagonNumber(QStringLiteral("31514550012"), true);
        bad = WagonNumber(QStringLiteral("31514550012"), false);
        // Three wagons are loaded and two empty (the second and the last). The groups are A7
        // twice, B1 twice and C2 once; two were weighed on 5 March and three on 6 March. The third
        // number has 11 digits on purpose. The counts in the tests below depend on this set.
        reader->Next = {
            Weighing(good, 40120, 23450, QStringLiteral("A7"), EncodeDateTime(2024, 3, 5, 18, 0, 0, 0)),
            Weighing(bad, 0, 22000, QStringLiteral("A7"), EncodeDateTime(2024, 3, 5, 18, 5, 0, 0)),
            Weighing(QStringLiteral("31514550019"), 41000, 23000, QStringLiteral("B1"), EncodeDateTime(2024, 3, 6, 6, 0, 0, 0)),
            Weighing(WagonNumber(QStringLiteral("33123456712"), true), 39000, 24000, QStringLiteral("B1"),
                     EncodeDateTime(2024, 3, 6, 7, 30, 0, 0)),
            Weighing(WagonNumber(QStringLiteral("31512345678"), true), 0, 21000, QStringLiteral("C2"),
                     EncodeDateTime(2024, 3, 6, 8, 0, 0, 0)),
        };
        // The test keeps its own pointers to the reader and the writer, so that it can prepare the
        // one and question the other while the view-model uses them.
        vm = IPtr<TWeightDataImportVM>(new TWeightDataImportVM(IPtr<IWeightDataReadProcess>(reader.get())));
        vm->SetProcess(IPtr<IDocumentWeightDataWriteProcess>(writer.get()));
        form = std::make_unique<TfWeightDataImportWizard>();
        form->SetViewModel(IPtr<IWeightDataImportVM>(vm.get()));
        form->show();
        QCoreApplication::processEvents();
    }
    // The form goes first, while the view-model it is bound to is still held by the fixture.
    void TearDown() override { form.reset(); }

    TDBGridEh* Grid() { return form->FViewWagons->gtvWagons; }
    QString Cell(int row, int col) { return Grid()->CellText(row, col); }
    // The numbers as displayed, in row order. Only the rows that pass the current filters are
    // counted. As the cells are formatted, expected values have to go through FormatTruckNum too.
    QStringList Numbers()
    {
        QStringList r;
        for (int i = 0; i < Grid()->DataSet->RecordCount(); ++i)
            r << Cell(i, cNumber);
        return r;
    }
    // The range typed, then "Dalej".
    QStringList ReadWith(const QString& from, const QString& to)
    {
        // the end first: the options keep the start at or before it
        Retype(form->FViewOptions->edtDateTo, to);
        Retype(form->FViewOptions->edtDateFrom, from);
        // The click runs inside MessagesDuring because a missing date or a read error opens a
        // message box, which would otherwise hold up the test. An empty result means that no
        // message was shown.
        return MessagesDuring([this] { QTest::mouseClick(form->btnNext, Qt::LeftButton); });
    }
    // The painted font of a wagon number cell.
    vcl::TFont NumberFont(int row)
    {
        // Asks the column for the style of the cell instead of looking at pixels. The style
        // depends on the number in the row, so the data set has to stand on that row while the
        // column is asked.
        TColumnEh* column = Grid()->Columns().Items(cNumber);
        TColCellParamsEh p;
        TDataSetRowScope scope(Grid()->DataSource()->DataSet(), row);
        column->GetColCellParams(false, p);
        return p.Font;
    }
    void SelectRows(const QList<int>& rows)
    {
        TDataSet* ds = Grid()->DataSource()->DataSet();
        for (int r : rows) {
            // MoveBy counts from the current row, so each step starts again from the first one.
            // Without First, the rows {0, 2, 3} would be sought at 0, 2 and 5.
            ds->First();
            ds->MoveBy(r);
            Grid()->SelectedRows().SetCurrentRowSelected(true);
        }
        // Lets queued updates run, so that the label and the buttons show the new selection before
        // a test reads them.
        QCoreApplication::processEvents();
    }

    IPtr<TReader> reader;
    IPtr<TWriter> writer;
    IPtr<TWeightDataImportVM> vm;
    std::unique_ptr<TfWeightDataImportWizard> form;
    QString good, bad;
};

// Checks that the page and the option data agree in both directions: the boxes start as the
// options say, and a click changes the options.
TEST_F(WeightImportWizard, TheOptionsPageShowsAndSetsTheImportOptions)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Import danych ważenia wagonów"));
    EXPECT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpOptions);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Opcje importu danych ważenia"));
    EXPECT_FALSE(form->btnBack->isEnabled());
    EXPECT_TRUE(form->btnNext->isEnabled());
    EXPECT_FALSE(form->btnImport->isEnabled());
    EXPECT_EQ(form->btnImport->text(), QStringLiteral("&Importuj"));
    // The order matters: caption i, check box i and import item i must all stand for the same
    // option.
    const QStringList captions{QStringLiteral("Numer wagonu"),  QStringLiteral("Ilość osi"),
                               QStringLiteral("Masa tara"),     QStringLiteral("Granica obciążenia"),
                               QStringLiteral("Masa netto"),    QStringLiteral("Odbiorca"),
                               QStringLiteral("Numer NHM"),     QStringLiteral("Nazwa towaru")};
    TWeightImportOptionsData* options = vm->GetData()->Options();
    for (int i = 0; i < captions.size(); ++i) {
        QCheckBox* chk = form->FViewOptions->chkItems[i];
        EXPECT_EQ(chk->text(), captions[i]);
        EXPECT_EQ(chk->isChecked(), options->GetImportItem(i)) << "shown as the options hold it";
        Click(chk);
        // Compares with the box and not with a fixed value, since some items may start on and
        // others off.
        EXPECT_EQ(options->GetImportItem(i), chk->isChecked()) << "a click reaches item " << i;
    }
    EXPECT_TRUE(form->FViewOptions->chkWeightDataImportTareDecl->isChecked());
    Click(form->FViewOptions->chkWeightDataImportTareDecl);
    EXPECT_FALSE(options->TareDeclared());
    Grab(form.get(), "weight_import_options.png");
}

// Tries the Next button without dates first, then with a full range, and follows the data up to
// the texts and the error style in the grid.
TEST_F(WeightImportWizard, DalejNeedsBothDatesThenReadsAndShowsTheWagons)
{
    // Both dates are missing, yet only one message is expected, the one about the start of the
    // range.
    EXPECT_EQ(ReadWith(QString(), QString()),
              QStringList{QStringLiteral("Brak daty rozpoczęcia zakresu danych.")});
    EXPECT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpOptions) << "the wizard stays";
    // The reader sets From on each run, so a value still at 0 shows that it was not called.
    EXPECT_EQ(reader->From.Value, 0.0) << "nothing read";
    EXPECT_TRUE(ReadWith(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-07")).isEmpty());
    EXPECT_EQ(reader->From.Value, EncodeDate(2024, 3, 1).Value);
    EXPECT_EQ(reader->To.Value, EncodeDate(2024, 3, 7).Value);
    EXPECT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpWagons);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Wybór wagonów do importu"));
    EXPECT_TRUE(form->btnBack->isEnabled());
    EXPECT_FALSE(form->btnNext->isEnabled());
    EXPECT_TRUE(form->btnImport->isEnabled());
    // The reader sends this text to every progress receiver added to it, so finding it here shows
    // that the wizard's progress page was among them.
    EXPECT_EQ(form->FViewProgress->edtStatus->text(), QStringLiteral("Plik 0305.txt")) << "the progress page reported";

    ASSERT_EQ(Grid()->DataSet->RecordCount(), 5);
    EXPECT_EQ(Grid()->Columns().Items(cWeighed)->DisplayTitle(), QStringLiteral("Ważony"));
    EXPECT_FALSE(Grid()->Columns().Items(cId)->Visible);
    // The grid shows the number with the PKP formatting and not as the plain digits of the wagon.
    EXPECT_EQ(Cell(0, cNumber), FormatTruckNum(good, nkPKP));
    EXPECT_EQ(Cell(0, cTare), QStringLiteral("23,45"));
    EXPECT_EQ(Cell(0, cNetto), QStringLiteral("40,12"));
    EXPECT_EQ(Cell(0, cMaxWeight), QStringLiteral("60,5"));
    EXPECT_EQ(Cell(0, cWeighed), QStringLiteral("2024-03-05 18:00"));
    // The current row of all rows, then the number selected. Being on the first row does not
    // select it.
    EXPECT_EQ(form->FViewWagons->lblInfo->text(), QStringLiteral("1 z 5, wybranych: 0"));

    // the error style: 12 digits with a wrong check digit only
    const TColor red = TColor(0x0000FF);
    EXPECT_NE(NumberFont(0).Color, red);
    EXPECT_EQ(NumberFont(1).Color, red) << bad.toStdString();
    EXPECT_NE(NumberFont(2).Color, red) << "11 digits are not checked";
    Grab(form.get(), "weight_import_wagons.png");

    QTest::mouseClick(form->btnBack, Qt::LeftButton);
    EXPECT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpOptions);
}

// Tries the filters one after another and takes each off before the next, so that every count
// shows the effect of one filter alone.
TEST_F(WeightImportWizard, TypedFiltersNarrowTheGrid)
{
    ReadWith(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-07"));
    TfWeightDataImportPageWagons* page = form->FViewWagons;
    QTest::keyClicks(page->leFilterWagonNum, QStringLiteral("0019"));
    EXPECT_EQ(Numbers(), QStringList{FormatTruckNum(QStringLiteral("31514550019"), nkPKP)}) << "the number's end";
    EXPECT_TRUE(page->leFilterWagonNum->actions().first()->isVisible()) << "the clear button shows";
    page->leFilterWagonNum->actions().first()->trigger();
    EXPECT_EQ(Numbers().size(), 5);
    EXPECT_FALSE(page->leFilterWagonNum->actions().first()->isVisible());

    // A lower-case "b" finds both wagons of group B1.
    QTest::keyClicks(page->leFilterGroupId, QStringLiteral("b"));
    EXPECT_EQ(Numbers().size(), 2) << "group starts with it, any case";
    page->leFilterGroupId->clear();

    QTest::keyClicks(page->leFilterWeightDate, QStringLiteral("2024-03-05"));
    // The date filter needs the Tab to finish the editing, while the two text filters above act as
    // the user types.
    QTest::keyClick(page->leFilterWeightDate, Qt::Key_Tab);
    // The two wagons of 5 March were weighed at 18:00 and 18:05. Only the day is compared, or a
    // time after midnight would fail the filter.
    EXPECT_EQ(Numbers().size(), 2) << "18:00 passes its day";
    EXPECT_TRUE(page->actWeightDateClear->isVisible());
    page->actWeightDateClear->trigger();
    EXPECT_EQ(Numbers().size(), 5);
    EXPECT_TRUE(page->leFilterWeightDate->text().isEmpty()) << "a date 0 shows empty";

    // Both boxes start ticked, so this click turns the empty wagons off and leaves the three with
    // a netto above 0.
    Click(page->chkFilterEmpty);
    EXPECT_EQ(Numbers().size(), 3) << "loaded only";
    Click(page->chkFilterLoaded);
    EXPECT_EQ(Numbers().size(), 0) << "both off: nothing";
    // Ticked again while the loaded ones stay off, this leaves the two wagons with a netto of 0.
    Click(page->chkFilterEmpty);
    EXPECT_EQ(Numbers().size(), 2) << "empty only";
}

// Presses the import button first with nothing selected, then with three rows, and checks what
// arrives at the writer.
TEST_F(WeightImportWizard, ImportujHandsTheSelectedRowsToTheWriteProcess)
{
    ReadWith(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-07"));
    EXPECT_EQ(MessagesDuring([this] { QTest::mouseClick(form->btnImport, Qt::LeftButton); }),
              QStringList{QStringLiteral("Nie zaznaczono wagonów do wykonania importu danych z ważenia.")});
    EXPECT_EQ(writer->Runs, 0) << "nothing written";
    EXPECT_TRUE(form->isVisible()) << "the wizard stays";

    // Row 1, the wagon with the wrong check digit, is left out, so a writer that was given all
    // rows would show up in the comparison below.
    SelectRows({0, 2, 3});
    EXPECT_EQ(vm->GetData()->WagonWeightSelected().Count(), 3);
    // Only the end of the label is compared, as its first part depends on which row is current
    // after the selecting.
    EXPECT_TRUE(form->FViewWagons->lblInfo->text().endsWith(QStringLiteral(", wybranych: 3")))
        << form->FViewWagons->lblInfo->text().toStdString();
    Grab(form.get(), "weight_import_selected.png");
    QTest::mouseClick(form->btnImport, Qt::LeftButton);
    // The fourth wagon's number gets its check digit in SetUp, so it is read from the list instead
    // of being written out here. The grid has the same row order as the list.
    EXPECT_EQ(writer->Written, (QStringList{good, QStringLiteral("31514550019"), vm->GetData()->WagonWeightList()[3]->Number}));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// The reader throws after the wizard has moved to the reading page. The message must be the
// reader's own text, and Cancel must remain as the way out.
TEST_F(WeightImportWizard, AReadErrorIsShownAndLeavesTheReadingPage)
{
    reader->Error = QStringLiteral("Nie znaleziono plików do odczytu danych ważenia.");
    EXPECT_EQ(ReadWith(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-07")), QStringList{reader->Error});
    EXPECT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpReading);
    EXPECT_FALSE(form->btnImport->isEnabled());
    EXPECT_TRUE(form->btnCancel->isEnabled()) << "the user can leave";
    QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(WeightImportWizard, TheViewProcessShowsTheWizardAndAbortsWithoutImport)
{
    // The fixture's form is dropped because the process under test opens a wizard of its own on
    // the same view-model.
    form.reset();
    TWeightDataImportViewProcess view(&ExecuteWeightDataImportWizard);
    QString caption;
    // Started before Execute, which blocks while the wizard is open. The timer fires in the
    // wizard's event loop and presses Cancel.
    QTimer::singleShot(50, [&caption] {
        if (auto* w = qobject_cast<TfWeightDataImportWizard*>(QApplication::activeModalWidget())) {
            caption = w->windowTitle();
            w->btnCancel->click();
        }
    });
    // Leaving without an import is reported as EAbort, not as a return value, so whatever would
    // follow in the caller is skipped.
    EXPECT_THROW(view.Execute(IPtr<IWeightDataImportVM>(vm.get())), EAbort);
    EXPECT_EQ(caption, SWeightImportWizardCaption);
}

// The real Schenck reader behind the wizard: the wagons of an Access file
// of the weighbridge reach the grid as the user sees them.
TEST_F(WeightImportWizard, ASchenckDatabaseIsReadIntoTheWagonGrid)
{
    using jet4::Type;
    // Holds the database file and removes it with the directory at the end of the test.
    QTemporaryDir dir;
    jet4::Table archive{QStringLiteral("Archiwum"),
                        {{QStringLiteral("id_archiwum"), Type::Int32}, {QStringLiteral("data_1"), Type::Text, 14},
                         {QStringLiteral("data_2"), Type::Text, 14}, {QStringLiteral("typ_wazenia"), Type::Int16},
                         {QStringLiteral("nr_rej"), Type::Text, 20}, {QStringLiteral("id_towaru"), Type::Int32},
                         {QStringLiteral("id_dostawcy"), Type::Int32},
                         {QStringLiteral("tara_deklarowana"), Type::Double}, {QStringLiteral("sklad"), Type::Text, 20},
                         {QStringLiteral("netto"), Type::Double}, {QStringLiteral("tara"), Type::Double},
                         {QStringLiteral("osie"), Type::Int16}, {QStringLiteral("nosnosc"), Type::Double},
                         {QStringLiteral("wazenie_1"), Type::Double}, {QStringLiteral("wazenie_2"), Type::Double}},
                        {}};
    // The number is stored with spaces and a dash and has to reach the grid as the plain `good`
    // number would. The time is text: "20240305101500" is shown as 2024-03-05 10:15. The masses
    // are stored as displayed, 40.12 and 23.45.
    archive.Rows.push_back({2, QStringLiteral("20240305101500"), QVariant(), 1, QStringLiteral("3151 4550 012-") + good.right(1),
                            1, 1, 22.0, QStringLiteral("A7"), 40.12, 23.45, 4, 60.5, 0.0, 0.0});
    // Weighed at 09:40, before the row above, but written after it. The reader must therefore sort
    // by time to show this wagon first.
    archive.Rows.push_back({1, QStringLiteral("20240305094000"), QVariant(), 1, bad, 1, 1, 22.0, QStringLiteral("A7"),
                            0.0, 22.0, 4, 60.5, 0.0, 0.0});
    // The archive refers to goods and customers by id: the id_towaru of 1 leads to "WEGIEL" here,
    // and the id_dostawcy of 1 to "ODB-A7" in the next table.
    jet4::Table goods{QStringLiteral("Towary"),
                      {{QStringLiteral("id_towaru"), Type::Int32}, {QStringLiteral("skrot"), Type::Text, 10},
                       {QStringLiteral("nazwa"), Type::Text, 40}},
                      {{1, QStringLiteral("WEGIEL"), QStringLiteral("Węgiel kamienny")}}};
    jet4::Table customers{QStringLiteral("Kontrahenci"),
                          {{QStringLiteral("id_kontrahenta"), Type::Int32}, {QStringLiteral("skrot"), Type::Text, 10},
                           {QStringLiteral("nazwa"), Type::Text, 40}},
                          {{1, QStringLiteral("ODB-A7"), QStringLiteral("Elektrownia")}}};
    // The options below pass only the directory, so the reader has to find the file in it by
    // itself; the file name is part of the test.
    jet4::Write(dir.filePath(QStringLiteral("Waga2000.mdb")), {archive, goods, customers});

    // Import settings that lead the reader to the temporary directory.
    class TOptions : public TInterfacedObject, public virtual IQDWeightDataImportOptions {
    public:
        HB_INTERFACED_OBJECT_METHODS
        explicit TOptions(QString path) : FPath(std::move(path)) {}
        QString ConnectionString() override { return FPath; }
        QString WeightSystemId() override { return IID_WEIGHT_DATA_SCHENCK_WAGMASTER; }
        QString FPath;
    };
    // The fixture's form is bound to the old view-model, so it goes before that one is replaced.
    form.reset();
    vm = IPtr<TWeightDataImportVM>(new TWeightDataImportVM(IPtr<IWeightDataReadProcess>(
        new TQDWeightDataReaderSchenckWagMaster(IPtr<IQDWeightDataImportOptions>(new TOptions(dir.path()))))));
    vm->SetProcess(IPtr<IDocumentWeightDataWriteProcess>(writer.get()));
    form = std::make_unique<TfWeightDataImportWizard>();
    form->SetViewModel(IPtr<IWeightDataImportVM>(vm.get()));
    form->resize(900, 500);
    form->show();
    QCoreApplication::processEvents();

    // Start and end are the same day, and weighings at 09:40 and 10:15 must be found: the end date
    // takes in its whole day.
    EXPECT_TRUE(ReadWith(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05")).isEmpty());
    // An assertion that stops the test, because the cell checks below make sense only when the
    // wagons page has been reached.
    ASSERT_EQ(form->ActivePage(), TfWeightDataImportWizard::wpWagons);
    ASSERT_EQ(Grid()->DataSet->RecordCount(), 2);
    EXPECT_EQ(Cell(0, cNumber), FormatTruckNum(bad, nkPKP)) << "oldest first";
    EXPECT_EQ(Cell(1, cNumber), FormatTruckNum(good, nkPKP));
    EXPECT_EQ(Cell(1, cNetto), QStringLiteral("40,12"));
    EXPECT_EQ(Cell(1, cTare), QStringLiteral("23,45"));
    EXPECT_EQ(Cell(1, cWeighed), QStringLiteral("2024-03-05 10:15"));
    EXPECT_EQ(Cell(1, cCommodity), QStringLiteral("WEGIEL"));
    EXPECT_EQ(Cell(1, cConsignee), QStringLiteral("ODB-A7"));
    // The bad number comes first here because of its earlier time, so the red style is expected in
    // row 0 and not in row 1 as with the test reader.
    EXPECT_EQ(NumberFont(0).Color, TColor(0x0000FF)) << "the wrong check digit is marked";
    Grab(form.get(), "weight_import_schenck.png");
}

} // namespace
