// The notepad window driven offscreen: the chooser and the browser, their
// tool bars, commands, grid keys and closing rules.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stations notepad over SQLite; errors the window shows are collected.
struct NotepadWindow : StationsDb {
    // The query, the notepad and the lock manager are created with new and given this owner; no
    // test here deletes them itself.
    TComponent owner;
    THbNotepad* notepad = nullptr;
    TSqlQuery* q = nullptr;
    // Stays null until AllowChanges() runs, so a test that asks the manager about its transaction
    // has to call that first.
    TDBLockManager* manager = nullptr;
    // Filled by the exception handler set in SetUp. Tests compare the whole list, so one message
    // too many fails them just as a missing one does.
    QStringList shown;
    void SetUp() override
    {
        StationsDb::SetUp();
        // The handler captures this fixture, while the application object lives on between tests.
        // TearDown has to remove it, or a later error would write into a destroyed list.
        THbApplication::Instance()->SetOnException(
            [this](QObject*, const std::exception& e) { shown << THbApplication::ExceptionMessage(e); });
        q = new TSqlQuery(&owner);
        Point(*q);
        notepad = new THbNotepad(&owner);
        notepad->SetName("Stacje");
        notepad->SetDefaultData(false);
        notepad->SetWindowTitle("Stacje kolejowe");
        // The order of these calls gives the column numbers the tests use: 0 is ID, 1 is KOD and 2
        // is NAZWA, the last one.
        notepad->Columns()->Add("ID", "Id", 40)->SetFieldKind(HbNotepad::fkFieldID);
        // SQLite's texts reach the data layer as memo fields: shown as their text
        auto asText = [](TField* f, QString& text, bool) { text = f->AsString(); };
        notepad->Columns()->Add("KOD", "Kod", 60)->OnGetText = asText;
        notepad->Columns()->Add("NAZWA", "Nazwa stacji", 220)->OnGetText = asText;
        // The class has to be chosen before Options() is called, because Options() casts
        // DataOptions() to it without a check.
        notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        Options()->SetDataSet(q);
    }
    void TearDown() override { THbApplication::Instance()->SetOnException(nullptr); }
    THbNotepadDataOptionsExternalDataSet* Options()
    {
        return static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions());
    }
    // Editing allowed: a lock manager and the rights to edit, add and delete.
    void AllowChanges()
    {
        // Each call makes a new manager and points the notepad at it. A test that calls this twice
        // leaves the first manager with the owner, and the member holds the second.
        manager = new TDBLockManager(&owner);
        manager->Local = true;
        manager->SetActive(true);
        Options()->LockProperties()->SetManager(manager);
        Options()->LockProperties()->SetTableName("STACJE");
        Options()->LockProperties()->SetFieldIdName("ID");
        notepad->SetModyfikacja(true);
        // Sets bits 2, 3 and 4, which is 28. Bit 3 alone is the right to add: the test that keeps
        // only that bit finds edit and delete disabled.
        notepad->UserRight = (1 << 2) | (1 << 3) | (1 << 4);
    }
    // The tool bar of the notebook's current page.
    static QString Bar(TFNotatnik* w)
    {
        // The tool bar is looked up inside the current page only, so its name tells which state
        // the window shows. With no tool bar the result is empty, and a comparison fails instead
        // of crashing.
        QToolBar* bar = w->nPages()->currentWidget()->findChild<QToolBar*>();
        return bar ? bar->objectName() : QString();
    }
    static QString Cell(TFNotatnik* w, int row, int col)
    {
        // Reads the model's display text rather than the field, so the column order and the
        // OnGetText handlers take part in the result.
        return w->DBG()->model()->data(w->DBG()->model()->index(row, col)).toString();
    }
    static void Ready(TFNotatnik* w)
    {
        // Waits for page 1 of the wait/work notebook, for 100 rounds of 10 ms or about one second.
        // Running out of rounds is not reported here; the checks that follow would show it. The
        // actions are updated last, so that their enabled and visible flags match the loaded data.
        for (int i = 0; i < 100 && w->nWaitWork()->currentIndex() != 1; ++i)
            QTest::qWait(10);
        w->UpdateActions();
    }
    int Rows(const QString& where = "1=1")
    {
        // A separate query on the same connection counts what is in the table, whatever the
        // notepad's own query has loaded, filtered or is editing. The condition goes into the
        // statement as written, so text values need their own quotes.
        TSqlQuery c;
        c.SetConnection(&conn);
        c.SetSQL("select count(*) as n from stacje where " + where);
        c.Open();
        return c.FieldByName("N")->AsInteger();
    }
};

} // namespace

TEST_F(NotepadWindow, AChooseOnlyChooserShowsSelectAndChoosesOnDoubleClick)
{
    QString caption, bar, page, find, findHint;
    bool chooseEnabled = false;
    int currentId = 0;
    QStringList cells;
    // ExecuteModal does not return until the window closes, so the callback must be registered
    // before it. The callback copies what it sees into the locals above, which are checked once
    // the window is done.
    OnNextModal([&](QWidget* w) {
        auto* f = qobject_cast<TFNotatnik*>(w);
        ASSERT_TRUE(f);
        Ready(f);
        caption = f->windowTitle();
        bar = Bar(f);
        page = f->nPages()->currentWidget()->objectName();
        // The caption comes from the button's default action if it has one, otherwise from the
        // button, whereas the hint is read from the button itself.
        if (auto* b = f->findChild<QToolButton*>(QStringLiteral("sbFind2"))) {
            find = b->defaultAction() ? b->defaultAction()->text() : b->text();
            findHint = b->toolTip();
        }
        chooseEnabled = f->aWybierz->isEnabled();
        currentId = q->FieldByName("ID")->AsInteger();
        cells = {Cell(f, 0, 1), Cell(f, 2, 2), Cell(f, 3, 2)};
        // Saves a picture of the window only when the environment variable names a file. Without
        // it the test runs the same way.
        const QString png = QString::fromUtf8(qgetenv("NOTEPAD_WINDOW_PNG"));
        if (!png.isEmpty())
            f->grab().save(png);
        const QRect cell = f->DBG()->visualRect(f->DBG()->model()->index(2, 2));
        // Row 2, column 2 is the cell with Brno, the record with ID 3. Double-clicking it accepts
        // the dialog, which is where the Accepted result and the column values below come from.
        QTest::mouseDClick(f->DBG()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(f->DBG()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    const int result = notepad->ExecuteModal(Variant(3), "NAZWA", "ID", true);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(caption, "Notatnik: Stacje kolejowe");
    EXPECT_EQ(bar, "TBChooseOnly");
    EXPECT_EQ(page, "Select");
    EXPECT_EQ(find, "&Szukanie");
    EXPECT_EQ(findHint, "Szukanie (F3)");
    EXPECT_TRUE(chooseEnabled);
    EXPECT_EQ(currentId, 3) << "the initial key is shown first";
    EXPECT_EQ(cells, QStringList({"KRK", "Brno", "Łódź Kaliska"}));
    // The chosen record's values are asked from the notepad after the window has returned its
    // result but before FormRelease() drops the form.
    EXPECT_EQ(notepad->ColumnValue("NAZWA"), Variant("Brno"));
    EXPECT_EQ(notepad->ColumnValue("ID"), Variant(3));
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
    notepad->FormRelease();
    EXPECT_FALSE(notepad->NotepadForm());
}

TEST_F(NotepadWindow, TheStartingStateFollowsChooseOnlyAndModyfikacja)
{
    // The two flags are not equal in weight: a browser needs chooseOnly to be false and modify to
    // be true. With both false the window is still a chooser.
    struct Case {
        const char* name;
        bool chooseOnly;
        bool modify;
        const char* bar;
    };
    const Case cases[] = {
        {"choose only", true, true, "TBChooseOnly"},
        {"a browser with changes", false, true, "TBStandard"},
        {"without changes: a chooser", false, false, "TBChooseOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same notepad serves all the cases, so each one has to set the permission again. The
        // last case has to switch off what the first two switched on.
        if (c.modify)
            AllowChanges();
        else
            notepad->SetModyfikacja(false);
        QString bar;
        bool addVisible = false;
        OnNextModal([&](QWidget* w) {
            auto* f = qobject_cast<TFNotatnik*>(w);
            Ready(f);
            bar = Bar(f);
            addVisible = f->aDataAdd->isVisible();
            // Closing the window without a choice is what makes ExecuteModal return Rejected.
            f->close();
        });
        EXPECT_EQ(notepad->ExecuteModal(c.chooseOnly), QDialog::Rejected);
        EXPECT_EQ(bar, c.bar);
        // The add action follows the right to change, not the tool bar: in the first case the
        // window is a chooser and the action is visible all the same.
        EXPECT_EQ(addVisible, c.modify);
    }
}

TEST_F(NotepadWindow, CommandsFollowDataRightsAndReadOnly)
{
    notepad->SetModyfikacja(false);
    Options()->LockProperties()->SetManager(nullptr);
    notepad->UserRight = (1 << 2) | (1 << 3) | (1 << 4);
    // Modyfikacja needs a key column; without a manager the data stay read-only
    notepad->SetModyfikacja(true);
    TFNotatnik* w = notepad->Execute();
    ASSERT_TRUE(w);
    Ready(w);
    EXPECT_EQ(Bar(w), "TBStandard");
    EXPECT_FALSE(w->aDataAdd->isEnabled()) << "read-only data";
    // Only adding is greyed out by read-only data. Editing stays enabled because the user has the
    // right to it, and the refusal comes as a message when it is triggered.
    EXPECT_TRUE(w->aDataEdit->isEnabled());
    EXPECT_FALSE(w->aWybierz->isEnabled()) << "choosing is for sSelect";
    EXPECT_TRUE(w->AExport->isEnabled()) << "the grid's export over open data";
    EXPECT_TRUE(w->APrint->isEnabled());
    w->DBG()->setFocus();
    // An exception raised by a triggered action ends up in the application's handler, not in the
    // test. Two triggers therefore leave two equal messages in the list, and the table keeps its
    // four rows.
    w->aDataEdit->trigger();
    w->aDataDelete->trigger();
    EXPECT_EQ(shown, QStringList({"Program pracuje w trybie: Tylko do odczytu.",
                                  "Program pracuje w trybie: Tylko do odczytu."}));
    EXPECT_EQ(Bar(w), "TBStandard");
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(notepad->Execute(), w) << "an open browser is brought forward";

    notepad->UserRight = 1 << 3; // add only
    // A changed right reaches the actions only when they are updated, so the flags are read after
    // this call.
    w->UpdateActions();
    EXPECT_FALSE(w->aDataEdit->isEnabled());
    EXPECT_FALSE(w->aDataDelete->isEnabled());
    w->close();
    // Pending events run before the form is asked for again. From here on w points to a window
    // that is gone and must not be used.
    QApplication::processEvents();
    EXPECT_FALSE(notepad->NotepadForm()) << "a closed browser frees itself";
}

TEST_F(NotepadWindow, EnterOnTheLastColumnSavesTheRow)
{
    AllowChanges();
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    // The query is moved directly, not through the grid, so the actions are updated before one of
    // them is triggered.
    q->Locate("ID", 2);
    w->UpdateActions();
    w->aDataEdit->trigger();
    EXPECT_EQ(Bar(w), "TBEdycja");
    EXPECT_EQ(w->TrybEdycji(), reEdycja);
    EXPECT_TRUE(manager->ActiveTransaction()) << "the record is locked";
    // RecNo() counts from 1 and grid rows from 0, so the second record gives row 1.
    const int row = q->RecNo() - 1;
    // Column 1 is KOD, which has a column after it, so Enter only moves on. Column 2 is the last,
    // and there Enter saves and returns the window to its browsing tool bar.
    w->DBG()->SetSelectedIndex(1);
    ASSERT_TRUE(w->DBG()->SetCellText(row, w->DBG()->SelectedIndex(), "WWA"));
    EXPECT_EQ(q->FieldByName("KOD")->AsString(), "WWA");
    QTest::keyClick(w->DBG(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(DataSetIsEditing(q)) << "Enter on another column moves on";
    w->DBG()->SetSelectedIndex(2);
    QTest::keyClick(w->DBG(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Bar(w), "TBStandard");
    EXPECT_FALSE(DataSetIsEditing(q));
    EXPECT_FALSE(manager->ActiveTransaction());
    EXPECT_EQ(w->TrybEdycji(), reBrak);
    // Counted in the table by another query, so this shows that the new code was written and not
    // merely held in the edited record.
    EXPECT_EQ(Rows("kod = 'WWA'"), 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
    w->close();
}

TEST_F(NotepadWindow, ClosingWhileEditingCancelsFirst)
{
    AllowChanges();
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    w->aDataEdit->trigger();
    ASSERT_TRUE(DataSetIsEditing(q));
    q->FieldByName("NAZWA")->SetAsString("zmiana");
    // The guarded pointer turns null when the window is destroyed, while the plain w would be left
    // dangling. It is the only one that can be tested after the close.
    QPointer<TFNotatnik> alive(w);
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(alive) << "cancelled, then closed";
    EXPECT_EQ(Rows("nazwa = 'zmiana'"), 0);
    EXPECT_FALSE(manager->ActiveTransaction());
}

TEST_F(NotepadWindow, DeleteAsksFirst)
{
    AllowChanges();
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    q->Locate("ID", 4);
    w->UpdateActions();
    // No has to come first: it leaves record 4 in place, with 4 rows, for the Yes that brings the
    // count down to 3.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        // Registered in each round, because each trigger opens a new question. The text is copied
        // before the click, which closes the box.
        OnNextModal([&](QWidget* box) {
            question = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->button(answer)->click();
        });
        w->aDataDelete->trigger();
        EXPECT_EQ(question, "Potwierdzasz usunięcie wybranej pozycji?");
        EXPECT_EQ(Rows(), answer == QMessageBox::Yes ? 3 : 4);
        EXPECT_EQ(w->TrybEdycji(), reBrak);
    }
    w->close();
}

TEST_F(NotepadWindow, TheBrowserIsASubWindowOfTheMainWindowsArea)
{
    QMainWindow main;
    auto* area = new QMdiArea();
    main.setCentralWidget(area);
    main.show();
    TFNotatnik* w = notepad->Execute();
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->widget(), w);
    // The browser sits inside main's area, and main is destroyed at the end of this scope, so the
    // window is released while its surroundings still exist.
    notepad->FormRelease();
}

TEST_F(NotepadWindow, AFilterControlMustBeANotepadFilter)
{
    // A plain widget does not implement the filter interface, and that is enough for Execute() to
    // refuse it.
    notepad->OnFilterCreate = [](TObject*) -> QObject* { return new QWidget(); };
    EXPECT_THROW(
        {
            try {
                notepad->Execute();
            } catch (const Exception& e) {
                // The text is checked here and the exception is thrown again, so that EXPECT_THROW
                // can still check its type.
                EXPECT_EQ(e.Message(), "Kontrolka filtru nie obsługuje interfejsu INotatnikFiltr.");
                throw;
            }
        },
        Exception);
    // A refused filter leaves no half-built form behind, so the same notepad can be opened again
    // below with a proper one.
    EXPECT_FALSE(notepad->NotepadForm());

    notepad->OnFilterCreate = nullptr;
    notepad->SetFilterOptionsDef(new THbNotepadTextFilterTextInAnyField({"NAZWA"}));
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    auto* edit = w->pFiltr()->findChild<QLineEdit*>("btnText");
    ASSERT_TRUE(edit);
    EXPECT_TRUE(w->pFiltr()->isVisible());
    // Each change of the text filters at once. No name contains \"kat\", so nothing is left;
    // \"ska\" is found at the end of Kaliska, so a match need not be at the start of the name.
    edit->setText("kat");
    EXPECT_EQ(q->RecordCount(), 0);
    edit->setText("ska");
    EXPECT_EQ(q->RecordCount(), 1) << "Łódź Kaliska";
    const QString png = QString::fromUtf8(qgetenv("NOTEPAD_BROWSER_PNG"));
    if (!png.isEmpty())
        w->grab().save(png);
    notepad->FormRelease();
}

TEST_F(NotepadWindow, PrintingListsTheRowsInAPdf)
{
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    q->Locate("ID", 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stacje.pdf");
    {
        // The inner block destroys the printer before the file is read, so the PDF is complete by
        // then.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        w->PrintGrid(&printer);
    }
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 3) << "the current record stays";
    QProcess text;
    // Needs the pdftotext program. The last argument sends the text to standard output, and if the
    // program cannot start, the wait below fails and ends the test.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Notatnik: Stacje kolejowe")) << out.toStdString();
    EXPECT_TRUE(out.contains("Nazwa stacji"));
    for (const char* name : {"Kraków Główny", "Warszawa Zachodnia", "Brno", "Łódź Kaliska"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(name))) << name;

    bool printed = false;
    // Comparing the sender shows that the handler gets the notepad itself and not the window or
    // the action.
    notepad->OnPrint = [&](TObject* sender) { printed = sender == notepad; };
    w->UpdateActions();
    w->APrint->trigger();
    EXPECT_TRUE(printed) << "the notepad's own printing replaces the preview";
    notepad->FormRelease();
}

namespace {
// The lowest byte is red and the third is blue, the reverse of the usual hex notation. 0xC0FFFF
// gives red 255, green 255 and blue 192.
QColor Rgb(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

TEST_F(NotepadWindow, AColouredNotepadShadesOddRecords)
{
    notepad->ColorUseDefaultStyle = false;
    notepad->ColorNormalBack = 0xC0FFFF; // BGR: light yellow
    int painted = 0;
    notepad->OnGetCellParams = [&](TColumnEh*, vcl::TFont&, TColor&, TGridDrawState) { ++painted; };
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    ASSERT_TRUE(w->RowColors());
    // The current record goes to the last row and the selected column to the first, so the cells
    // sampled in rows 0 and 1 carry no highlight of their own.
    q->Locate("ID", 4);
    w->DBG()->SetSelectedIndex(0);
    const QImage shot = w->DBG()->viewport()->grab().toImage();
    auto pixel = [&](int row) {
        const QRect cell = w->DBG()->visualRect(w->DBG()->model()->index(row, 2));
        // Sampled three pixels in from the right edge, where a short name in a wide column leaves
        // the background bare.
        return shot.pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(pixel(0), Rgb(w->RowColors()->ColorEven())) << "record 1: the derived shade";
    EXPECT_EQ(pixel(1), Rgb(0xC0FFFF)) << "record 2: the base colour";
    EXPECT_NE(pixel(0), pixel(1));
    EXPECT_GT(painted, 0) << "the notepad has the last word";
    notepad->FormRelease();
}

TEST_F(NotepadWindow, WithServerSortingATitleClickReadsAgainInTheNewOrder)
{
    TMacroQuery mq;
    Point(mq);
    mq.SetTemplate("select id, kod, nazwa from stacje order by &order_by", {"order_by"});
    // Replaces the options class chosen in SetUp, so the fixture's Options() must not be used in
    // this test; its cast would no longer fit.
    notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
    auto* sqlOptions = static_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad->DataOptions());
    // With local sorting off, a title click has to run the query again instead of reordering the
    // loaded records.
    sqlOptions->SetSortLocal(false);
    sqlOptions->SetDataSet(&mq);
    IPtr<IHbNotepadSQLSupportClient> client = sqlOptions->SQLSupportClient();
    // the query's preparator puts the grid's order into the query
    notepad->SetQueryParams = [&](TObject*, TDataSet*) {
        // No title has been clicked when the window first opens, so the order is empty. The macro
        // then falls back to id, because \"order by\" with nothing after it is not valid SQL.
        const QString order = client->OrderBy();
        mq.SetMacro("order_by", order.isEmpty() ? QStringLiteral("id") : order);
    };
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    ASSERT_TRUE(mq.Locate("ID", 3));
    EXPECT_EQ(Cell(w, 0, 2), "Kraków Główny");
    const int opens = mq.Opens;
    QHeaderView* header = w->DBG()->horizontalHeader();
    const int section = 2;
    // The signal is emitted directly, so the test depends on no pixel position. One click must
    // cost exactly one new opening of the query.
    emit header->sectionClicked(section); // the title of "Nazwa stacji" clicked
    EXPECT_EQ(mq.Opens, opens + 1) << "read again";
    EXPECT_EQ(mq.Macro("order_by"), "NAZWA");
    EXPECT_EQ(Cell(w, 0, 2), "Brno");
    EXPECT_EQ(Cell(w, 0, 0), "3") << "every column shows its own field again";
    EXPECT_EQ(mq.FieldByName("ID")->AsInteger(), 3) << "the current record stays";
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
    notepad->FormRelease();
}

TEST_F(NotepadWindow, AConditionalChooserShowsOnlyWhatTheConditionAllows)
{
    TMacroQuery mq;
    Point(mq);
    mq.SetTemplate("select id, kod, nazwa from stacje &where_local order by id", {"where_local"});
    notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
    auto* sqlOptions = static_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad->DataOptions());
    sqlOptions->SetDataSet(&mq);
    // Two conditions meet here. id > 1 leaves records 2, 3 and 4, and the one passed with the call
    // drops the station with code LDZ, so two rows remain.
    sqlOptions->SetSQLWhereSelect("id > 1");
    IPtr<IHbQueryConditionExecutor> condition(new THbDataSetConditionExecutorStatic("kod <> 'LDZ'"));
    int rows = 0;
    QString where;
    OnNextModal([&](QWidget* w) {
        Ready(qobject_cast<TFNotatnik*>(w));
        // The count and the macro are read while the window is open, because the call's condition
        // is withdrawn when ExecuteModal returns.
        rows = mq.RecordCount();
        where = mq.Macro("where_local");
        w->close();
    });
    notepad->ExecuteModal(Variant::Null(), QString(), QString(), true, condition);
    EXPECT_EQ(where, "where (id > 1) and (kod <> 'LDZ')");
    EXPECT_EQ(rows, 2) << "WAW and BRN";
    EXPECT_EQ(sqlOptions->SQLWhereCurrent(), "") << "the condition goes with the call";
    EXPECT_FALSE(notepad->SetQueryParamsRef);
    notepad->FormRelease();
}

TEST_F(NotepadWindow, AFailedCancelKeepsTheWindowOpenInItsEditState)
{
    AllowChanges();
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    w->aDataEdit->trigger();
    ASSERT_EQ(Bar(w), "TBEdycja");
    // Closing while editing cancels first, so an exception from the cancel has to stop the close
    // as well. Otherwise the unfinished edit would vanish with the window.
    q->BeforeCancel = [](TDataSet*) { throw Exception("Nie można anulować."); };
    QPointer<TFNotatnik> alive(w);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(alive) << "the window stays";
    EXPECT_EQ(w->State(), sEdit);
    EXPECT_EQ(Bar(w), "TBEdycja");
    EXPECT_EQ(shown, QStringList({"Nie można anulować."}));
    // Once the handler is removed, the same edit can be cancelled normally, which shows that the
    // failed attempt left the window usable.
    q->BeforeCancel = nullptr;
    w->aEditCancel->trigger();
    EXPECT_EQ(Bar(w), "TBStandard");
    w->close();
}

TEST_F(NotepadWindow, AddingToReadOnlyDataIsRefused)
{
    notepad->SetModyfikacja(true);
    notepad->UserRight = 1 << 3;
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    EXPECT_FALSE(w->aDataAdd->isEnabled());
    try {
        // Calling the method, rather than triggering its action, lets the exception reach this
        // test instead of the application's handler. The disabled action would not run anyway.
        w->DataAdd();
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), "Program pracuje w trybie: Tylko do odczytu.");
    }
    EXPECT_EQ(w->State(), sBrowse);
    EXPECT_FALSE(DataSetIsEditing(q));
    notepad->FormRelease();
}

namespace {
// Shows the current station's name under the grid.
class TStationDetails : public THbNotepadDetailsPresenter {
    HB_CLASS(TStationDetails, THbNotepadDetailsPresenter)
public:
    // The text is set once, when the control is made, and depends only on whether the source has a
    // data set. The object name is what the test searches for in the details panel.
    QObject* PrepareControl(QObject* owner, TDataSource* master) override
    {
        auto* label = new QLabel(qobject_cast<QWidget*>(owner));
        label->setObjectName("details");
        label->setText(master->DataSet() ? "Szczegóły stacji" : "");
        return label;
    }
};
} // namespace

TEST_F(NotepadWindow, TheDetailsActionShowsAndHidesThePresentersControl)
{
    {
        TFNotatnik* w = notepad->Execute();
        Ready(w);
        EXPECT_FALSE(w->aDetails->isVisible()) << "no presenter, no details";
        notepad->FormRelease();
    }
    // The presenter is set while no window is open, and the next Execute() builds its control.
    notepad->Details()->SetDetailPresenterRef(new TStationDetails());
    notepad->Details()->Visible = true;
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    EXPECT_TRUE(w->aDetails->isVisible());
    EXPECT_TRUE(w->aDetails->isChecked());
    EXPECT_TRUE(w->pnlDetails()->isVisible()) << "visible details show when the window opens";
    ASSERT_TRUE(w->pnlDetails()->findChild<QLabel*>("details"));
    w->aDetails->trigger();
    EXPECT_FALSE(w->pnlDetails()->isVisible());
    w->aDetails->trigger();
    EXPECT_TRUE(w->pnlDetails()->isVisible());
    // Switching the details off hides the action only after the actions have been updated.
    notepad->Details()->Active = false;
    w->UpdateActions();
    EXPECT_FALSE(w->aDetails->isVisible());
    notepad->FormRelease();
}

TEST_F(NotepadWindow, TheSearchTextFindsARecordWhenTheWindowOpensAndLater)
{
    // Set before there is a window, so the search has to wait for the data. \"kalis\" matches
    // inside Kaliska regardless of case.
    notepad->SetInplaceSearchText("kalis");
    TFNotatnik* w = notepad->Execute();
    Ready(w);
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 4) << "Łódź Kaliska, found in any column";
    EXPECT_EQ(notepad->InplaceSearchText(), "kalis");
    // With the window open the search runs at once and moves to record 3. The text belongs to the
    // notepad, so it is still there after the form is released.
    notepad->SetInplaceSearchText("BRN");
    EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 3);
    notepad->FormRelease();
    EXPECT_EQ(notepad->InplaceSearchText(), "BRN");
}
