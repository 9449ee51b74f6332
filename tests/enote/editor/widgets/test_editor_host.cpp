// The editor window of editable documents as the user sees it, offscreen,
// over a ten-note domestic workbook: the position box and its typed
// positions, the navigator's buttons, the keyboard button, zoom by Ctrl and
// the wheel, the preview tabs and their rebuilding after an edit, the layout
// file, the save question on closing and the delete question; and its two
// section forms "Przesyłka" and "Pliki załączone" with their texts, colours
// and error style. A picture of the whole window is kept beside the tests.

#include "../ELPWorkbookFixture.h"
#include "enote/editor/uDocumentViewLayout.h"
#include "enote/editor/uDocumentViewScaled.h"
#include "enote/editor/uELPCountrySections.VM.h"
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/editor/widgets/uELPShipment.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "enote/editor/widgets/ufELPCountrySections.h"
#include "enote/model/intake/forms/uDocumentUI.Forms.h"
#include "documents/edit/widgets/uDocumentEdit.Registrations.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "documents/contract/HbCheckSum.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace elpfixture;

namespace {

// Counts error and warning beeps apart, so a test can tell a refused position, which raises
// Errors, from a duplicate attachment, which raises Warnings. The counters run on for the whole
// test and are not reset between steps.
class TSignal : public TInterfacedObject, public virtual IQDSignal {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Error() override { ++Errors; }
    void Warning() override { ++Warnings; }
    int Errors = 0;
    int Warnings = 0;
};

class TZoomSeen : public TInterfacedObject, public virtual IPreviewZoomChangedCallBack {
public:
    HB_INTERFACED_OBJECT_METHODS
    void ZoomChanged() override { ++Count; }
    int Count = 0;
};

// Gives the same path for saving and for restoring, so what ViewConfigSave writes is the file
// ViewConfigRestore reads. The folder is the fixture's temporary one, which keeps the layout files
// of separate tests apart.
class TViewFiles : public TInterfacedObject, public virtual IQDDocumentViewConfigFileNames {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TViewFiles(const QString& AFolder) : FFolder(AFolder) {}
    QString FileNameRestore(const QString& AName) override { return FFolder + u'/' + AName; }
    QString FileNameSave(const QString& AName) override { return FFolder + u'/' + AName; }
    QString FFolder;
};

// A document view that only records what the host asks of it.
class TStubView : public QWidget, public virtual IEditableDocumentView, public virtual IHbMVVMView<IDocumentEditVM> {
public:
    explicit TStubView(const IPtr<IDocumentEditVM>& AEdit) : FEdit(AEdit)
    {
        auto* layoutControl = new QWidget(this);
        // Taller than the 700 pixel window that MakeHost opens, so the stub has a real extent of
        // its own.
        layoutControl->setMinimumSize(600, 900);
        auto* l = new QVBoxLayout(this);
        l->addWidget(layoutControl);
    }
    // Each interface has its own base part in this object, so the cast must name that base before
    // the address becomes a void pointer. A query for IInterface gets the IEditableDocumentView
    // pointer. For an unknown id the output is set to null and E_NOINTERFACE returned.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        void* p = nullptr;
        if (iid == IEditableDocumentView::IID || iid == IInterface::IID)
            p = static_cast<IEditableDocumentView*>(this);
        else if (iid == IHbMVVMView<IDocumentEditVM>::IID)
            p = static_cast<IHbMVVMView<IDocumentEditVM>*>(this);
        *obj = p;
        return p ? S_OK : E_NOINTERFACE;
    }
    // References are not counted: letting go of an interface pointer does not delete the widget.
    // Its life follows the rules of QWidget, not those of IPtr.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IDocumentEditVM> GetViewModel() override { return FEdit; }
    void SetViewModel(const IPtr<IDocumentEditVM>& A) override { FEdit = A; }
    void DataLoaded() override { ++Loaded; }
    void SectionsCollapse() override {}
    void SectionsExpand() override {}
    void ViewChanged() override { ++Changed; }
    void ViewRestore(const QString& AFileName) override { Restored << AFileName; }
    void ViewSave(const QString& AFileName) override { Saved << AFileName; }
    int Loaded = 0, Changed = 0;
    QStringList Restored, Saved;
    IPtr<IDocumentEditVM> FEdit;
};

// A preview the host shows in a tab; the refresh counts its runs.
class TRefresh : public TInterfacedObject, public virtual IDocumentPrintPreviewProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(IDocumentListPtr&) override
    {
        ++Runs;
        // The document list is left as it came and the result is false, since the tests look just
        // at Runs.
        return false;
    }
    int Runs = 0;
};

// Answers the next message box with the button of the role, recording its
// text and whether No was its default.
struct TAnswer {
    QString Text;
    bool DefaultNo = false;
    bool Seen = false;
    // Call this before the action that opens the box. The box blocks its caller in an event loop
    // of its own, and the timer fires inside that loop. The timer keeps a pointer to this object,
    // so the answer must outlive the wait.
    void Next(QMessageBox::StandardButton AButton)
    {
        QTimer::singleShot(0, [this, AButton] { Poll(AButton, 0); });
    }
    // Looks for an active message box and, if there is none yet, tries again every 10 ms, up to
    // 200 times, which is about two seconds. After that it gives up without a word and Seen keeps
    // its value, so the test has to check Seen or the effect of the answer.
    void Poll(QMessageBox::StandardButton AButton, int ATries)
    {
        // A modal window of another kind gives null here as well, and the search goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (ATries < 200)
                QTimer::singleShot(10, [this, AButton, ATries] { Poll(AButton, ATries + 1); });
            return;
        }
        // Stays true after the first box. When one answer is used twice, the second box shows
        // itself through its effect, such as the lower note count or the closed window.
        Seen = true;
        Text = box->text();
        DefaultNo = box->defaultButton() == box->button(QMessageBox::No);
        // A box without the wanted button is rejected, because otherwise its loop would go on and
        // the test would hang.
        if (QAbstractButton* b = box->button(AButton))
            b->click();
        else
            box->reject();
    }
};

class EditorHost : public ::testing::Test {
protected:
    // Runs once for each fixture class, so also for the two form fixtures derived from this one.
    // The check for an instance matters because a program may have just one QApplication.
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        // Locals without static would be gone when this method returns.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);  // lives to the end of the test program
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The container is global to the program. Clearing it first keeps registrations of an
        // earlier test from mixing with the ones made here.
        GlobalContainer().Clear();
        RegisterStore();
        // what pressdeck's root gives the windows, in its order
        RegisterDocumentUIForms();
        RegisterELPDocumentProcessTypes();
        RegisterELPEditorWidgetsTypes();
        RegisterDocumentEditServices(GlobalContainer());
        // the print program's check sum (registered by its shell)
        GlobalContainer().RegisterFactory<IHbCheckSum32>([] { return IPtr<IHbCheckSum32>(new THbCheckSumCRC32); });
        // The bare pointer is for reading the counters, while signalRef keeps the object alive.
        // The factory below hands out this same object each time, so beeps asked for through the
        // container and through the host's SetSignal reach the same counters.
        signal = new TSignal;
        signalRef = IPtr<IQDSignal>(signal);
        // the print program's beep (registered by its main window's dialogs)
        GlobalContainer().RegisterFactory<IQDSignal>([s = signalRef] { return s; });
    }
    void TearDown() override
    {
        // The window goes before the container is cleared, so whatever its destruction may look up
        // is still registered. A test that made no host deletes a null pointer, which does
        // nothing.
        delete host;
        host = nullptr;
        GlobalContainer().Clear();
    }

    // Ten notes; the first one sent, marked as a group, with two attached
    // files of which the second is gone from the disk.
    void Notes(TDocumentEditDataList& ANotes)
    {
        // This file is really written to the disk. The second name used below is given to a note
        // without a file being made for it.
        present = dir.filePath(QStringLiteral("świadectwo.pdf"));
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.close();
        for (int i = 0; i < 10; ++i) {
            auto* note = new TELPCountryData;
            note->Consignor()->SetName(QStringLiteral("Nadawca %1").arg(i + 1));
            ANotes.Add(note);
        }
        auto* first = dynamic_cast<TELPCountryData*>(ANotes.Items(0));
        // Kept in the note as plain digits. The form shows it with a dash after the second one, as
        // 10-0234.
        first->ShipmentInfo()->SetShipmentId(QStringLiteral("100234"));
        first->ShipmentInfo()->SetShipmentStatus(QStringLiteral("Rejestrowana"));
        first->ShipmentInfo()->SetKeySendDate(TDateTime(46384.0));
        first->ShipmentInfo()->SetKeySendNumber(QStringLiteral("NN/77"));
        // Set without a group id, which is the state the form paints red. The shipment test adds
        // the id later and expects green.
        first->ShipmentInfo()->SetGroup(true);
        // The order counts: the present file becomes row 0 of the grid and the missing one row 1,
        // and the colour check relies on that.
        for (const QString& name : {present, dir.filePath(QStringLiteral("usunięty.docx"))}) {
            auto* file = new TELPAttachmentFile;
            file->SetFullFileName(name);
            first->AttachmentsFilesList().Add(file);
        }
    }

    // The host over the sections view, as the domestic factory builds it
    // but without a keyboard unless asked.
    void MakeHost(bool AKeyboard = false, bool AStub = false)
    {
        // Configures the window before the document is set, then fills the workbook and shows it.
        // Just one of view and stub is set afterwards, the other stays null, so a test that asked
        // for the stub must not touch view.
        host = new TfDocumentEdit(nullptr);
        host->SetSignal(signalRef);
        host->SetViewStoreConfig(IPtr<IQDDocumentViewConfigFileNames>(new TViewFiles(dir.path())));
        host->SetViewStoreFileName(SELPCountryViewStoreFileName);
        if (AKeyboard)
            host->SetEditKeyboard(ServiceLocator::GetService<IQDDocumentEditKeyboardFactory>()->Produce(kbPolish, kmSystem));
        // The tests reach the notes through this bare pointer, which does not keep the object
        // alive. The reference made next takes it over, and the document view carries it on after
        // this method ends.
        edit = new TELPCountrySectionsEditViewModel(
            IPtr<IDocumentEditDataFactory>(new TELPCountryDocumentDataFactory(nullptr)), nullptr);
        IPtr<IDocumentEditVM> editRef(edit);
        if (AStub) {
            stub = new TStubView(editRef);
            host->SetDocument(stub);
        } else {
            view = new TfELPCountrySectionsView;
            view->SetViewModel(editRef);
            host->SetDocument(view);
        }
        vm = host->GetViewModel();
        ASSERT_TRUE(vm);
        // read as from a file, so that only edits count as changes
        Notes(vm->DocumentsList());
        // The notes make a round trip: saved to memory, cleared from the list, then loaded again.
        // Notes added straight to the list could count as unsaved changes, and then the closing
        // test would be asked a question before it had edited anything.
        TMemoryStream stream;
        vm->SaveToStream(stream);
        // Saving leaves the position at the end of the stream, so loading must start again from
        // zero.
        stream.SetPosition(0);
        vm->DocumentsList().Clear();
        vm->LoadFromStream(stream, dir.filePath(QStringLiteral("dziesięć.sht")));
        // Shows that the round trip lost no note. A failed assertion here ends just this method,
        // and the test that called it goes on.
        ASSERT_EQ(vm->Count(), 10);
        host->resize(1000, 700);
        host->UpdateView({dveData, dveInfo, dveFileName});
        host->show();
        // Lets the events of showing and laying out run, so that sizes and visibility are settled
        // before a test looks at them.
        QApplication::processEvents();
    }

    // Replaces the whole text of the box and confirms it with Return, as a user would. Since the
    // old text is overwritten, a typed 7 arrives as 7 and is not mixed with the former 3/10.
    void Type(const QString& AText)
    {
        host->edtInfo->setFocus();
        host->edtInfo->setText(AText);
        QTest::keyClick(host->edtInfo, Qt::Key_Return);
    }

    // ADelta is in eighths of a degree, so 120 is one notch of a common wheel, positive away from
    // the user. The pixel delta is left empty, so the angle alone carries the movement. The event
    // is delivered at once, without a turn of the event loop.
    static void Wheel(QWidget* AWidget, int ADelta, Qt::KeyboardModifiers AMods)
    {
        const QPointF at(10, 10);
        QWheelEvent e(at, AWidget->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, AMods, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(AWidget, &e);
    }

    // Removed with the fixture object, which is after TearDown has deleted the window.
    QTemporaryDir dir;
    QString present;
    // Owned by the fixture and deleted in TearDown. The view or the stub given to it is not
    // deleted separately.
    TfDocumentEdit* host = nullptr;
    TfELPCountrySectionsView* view = nullptr;
    TStubView* stub = nullptr;
    TELPCountrySectionsEditViewModel* edit = nullptr;
    IPtr<IDocumentWorkbookVM> vm;
    TSignal* signal = nullptr;
    IPtr<IQDSignal> signalRef;
};

// ---------------------------------------------------------------- the picture

TEST_F(EditorHost, ATenNoteWorkbookShowsItsPositionTheSystemKeyboardAndTheSectionsOfTheActiveNote)
{
    MakeHost();
    EXPECT_EQ(host->edtInfo->text(), QStringLiteral("1/10"));
    EXPECT_EQ(host->btnKeyboard->text(), QStringLiteral("Systemowa"));
    EXPECT_FALSE(host->btnKeyboard->isEnabled()) << "no edit keyboard";
    EXPECT_FALSE(host->actFirst->isEnabled());
    EXPECT_FALSE(host->actPrior->isEnabled());
    EXPECT_TRUE(host->actNext->isEnabled());
    EXPECT_TRUE(host->actLast->isEnabled());
    EXPECT_EQ(host->actNext->toolTip(), QStringLiteral("Przejście do następnego listu w pliku."));
    EXPECT_EQ(host->actDelete->toolTip(), QStringLiteral("Usunięcie bieżącego listu z aktywnego okna."));
    EXPECT_EQ(view->grpShipment->title(), QStringLiteral("Przesyłka"));
    EXPECT_EQ(view->grpAttachmentsFiles->title(), QStringLiteral("Pliki załączone"));
    TfELPShipment* s = view->Shipment;
    EXPECT_EQ(s->leShipmentId->text(), QStringLiteral("10-0234"));
    EXPECT_EQ(s->leStatus->text(), QStringLiteral("Rejestrowana"));
    EXPECT_EQ(s->leSendNumber->text(), QStringLiteral("NN/77"));
    EXPECT_FALSE(s->leSendDate->text().isEmpty());
    EXPECT_TRUE(s->leStatus->isEnabled());
    EXPECT_TRUE(s->chkGrupowa->isChecked());
    EXPECT_TRUE(s->chkGrupowa->font().bold());
    // The first note is marked as a group but has no group id yet, hence red and not green.
    EXPECT_EQ(s->chkGrupowa->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0)) << "a group not yet grouped";
    TDBGridEh* grid = view->AttachmentsFiles->cxGrid;
    ASSERT_EQ(grid->DataSource()->DataSet()->RecordCount(), 2);
    // The first index is the row and the second the column, both from zero, while the number shown
    // in the cell starts at one.
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(grid->CellText(0, 1), present);
    EXPECT_EQ(view->AttachmentsFiles->Navigator->InfoPanel()->text(), QStringLiteral("1 z 2"));
    EXPECT_EQ(view->AttachmentsFiles->clmnRecNo->DisplayTitle(), QStringLiteral("Lp."));
    EXPECT_EQ(view->AttachmentsFiles->clmnFileName->DisplayTitle(), QStringLiteral("Nazwa"));
    // the missing file's row is red, the other is not
    const QImage picture = host->grab().toImage();
    // The picture is for people to look at. No expectation depends on it, and the result of saving
    // is not checked.
    picture.save(QStringLiteral(ELP_PROGRESS_PNG_DIR "/editor-host.png"));
    const QImage shot = grid->viewport()->grab().toImage();
    const int rowHeight = grid->rowHeight(0);
    // Counts the red pixels in the band of one row, taking the height of row 0 for each row. With
    // a height of 20, row 1 would cover y from 20 to 39. The limits are loose because smoothed
    // letters have paler edges than pure red.
    auto reds = [&](int ARow) {
        int n = 0;
        for (int y = ARow * rowHeight; y < (ARow + 1) * rowHeight && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    EXPECT_EQ(reds(0), 0);
    // A few pixels might pass by chance, so more than ten are wanted, while the row of the present
    // file must have none.
    EXPECT_GT(reds(1), 10) << "the file gone from the disk";
    // the factory's window has the keyboard, in the system mode
    IPtr<IDocumentWorkBookViewFactory> factory(new TELPCountryEditViewFactory);
    IPtr<IDocumentWorkbookView> made = factory->Produce(nullptr);
    auto* madeHost = qobject_cast<TfDocumentEdit*>(made->Form());
    ASSERT_TRUE(madeHost);
    EXPECT_TRUE(madeHost->btnKeyboard->isEnabled());
    EXPECT_EQ(madeHost->btnKeyboard->text(), QStringLiteral("Systemowa"));
    EXPECT_EQ(madeHost->ViewStoreFileName(), QStringLiteral("DocumentView_ELPCountry.ini"));
    // The interface reference is let go while the window still exists. In the other order,
    // releasing it would touch an object already deleted.
    made = nullptr;
    delete madeHost;
}

// ---------------------------------------------------------------- navigation

TEST_F(EditorHost, APositionTypedGoesThereAndAnyOtherBeepsAndRestoresTheBox)
{
    MakeHost();
    // The cases run in one window and build on each other, so their order matters. 3/10 moves to
    // note 3. Then 0 and 11 lie outside 1 to 10 and x is no number, so each adds a beep and the
    // position stays 3. 7 and 10/10 move without a beep, and the empty text brings the fourth
    // beep.
    const struct {
        const char* Typed;
        int Active;   // 1-based after it
        int Beeps;    // total so far
    } cases[] = {{"3/10", 3, 0}, {"0", 3, 1}, {"11", 3, 2}, {"x", 3, 3}, {"7", 7, 3}, {"10/10", 10, 3}, {"", 10, 4}};
    for (const auto& c : cases) {
        Type(QString::fromUtf8(c.Typed));
        // ActiveIndex counts from zero, the box from one.
        EXPECT_EQ(vm->ActiveIndex() + 1, c.Active) << c.Typed;
        EXPECT_EQ(signal->Errors, c.Beeps) << c.Typed;
        EXPECT_EQ(host->edtInfo->text(), QStringLiteral("%1/10").arg(c.Active)) << c.Typed << ": the box shows the position";
    }
    // the buttons follow: at the last note back, and on to a new note
    EXPECT_TRUE(host->actFirst->isEnabled());
    EXPECT_TRUE(host->actPrior->isEnabled());
    EXPECT_TRUE(host->actNext->isEnabled()) << "past the last comes a new note";
    EXPECT_FALSE(host->actLast->isEnabled());
    host->actFirst->trigger();
    EXPECT_EQ(host->edtInfo->text(), QStringLiteral("1/10"));
    host->actNext->trigger();
    EXPECT_EQ(host->edtInfo->text(), QStringLiteral("2/10"));
    // the second note was never sent: its shipment form is empty
    EXPECT_TRUE(view->Shipment->leShipmentId->text().isEmpty());
    // Without sending data the status field is disabled as well as empty, unlike on the first
    // note.
    EXPECT_FALSE(view->Shipment->leStatus->isEnabled());
    EXPECT_FALSE(view->Shipment->chkGrupowa->font().bold());
    EXPECT_EQ(view->AttachmentsFiles->cxGrid->DataSource()->DataSet()->RecordCount(), 0);
}

TEST_F(EditorHost, TheViewHearsOfEveryNoteChangeAndTheMainWindowNavigatesThroughTheHost)
{
    MakeHost(false, true);
    // Opening may load the view more than once, so the count is taken as a starting point and the
    // later check asks for exactly one more.
    const int loaded = stub->Loaded;
    EXPECT_GE(loaded, 1) << "the first note shown";
    // the main window asks the window itself for its navigator
    IPtr<IDocumentNavigated> n;
    // The window has several interface bases, so the cast first picks one of them as the way to
    // IInterface. The query then has to find the navigator from there, as it would for a caller
    // that knows nothing of the window's class.
    ASSERT_TRUE(Supports<IDocumentNavigated>(static_cast<IInterface*>(static_cast<IDocumentFileName*>(host)), &n));
    n->Next();
    EXPECT_EQ(host->edtInfo->text(), QStringLiteral("2/10"));
    // One step means one load: a second notice for the same move would fail here.
    EXPECT_EQ(stub->Loaded, loaded + 1);
    IPtr<IDocumentELPWorkbookVM> elp;
    EXPECT_TRUE(Supports<IDocumentELPWorkbookVM>(static_cast<IInterface*>(static_cast<IDocumentFileName*>(host)), &elp));
    IPtr<IDocumentViewScaled> zoom;
    EXPECT_TRUE(Supports<IDocumentViewScaled>(static_cast<IInterface*>(static_cast<IDocumentFileName*>(host)), &zoom));
}

TEST_F(EditorHost, DeletingAsksWithNoAsTheDefault)
{
    MakeHost();
    host->actNext->trigger();  // the first note was sent: it is not deleted here
    TAnswer answer;
    // Queued first, because trigger does not return until the box is closed.
    answer.Next(QMessageBox::No);
    host->actDelete->trigger();
    EXPECT_TRUE(answer.Seen);
    EXPECT_EQ(answer.Text, QStringLiteral("Usunąć bieżący list z dokumentu?"));
    EXPECT_TRUE(answer.DefaultNo);
    EXPECT_EQ(vm->Count(), 10);
    answer.Next(QMessageBox::Yes);
    host->actDelete->trigger();
    EXPECT_EQ(vm->Count(), 9);
    // The second of ten notes is gone, so the position stays 2 and the total falls to 9.
    EXPECT_EQ(host->edtInfo->text(), QStringLiteral("2/9"));
}

TEST_F(EditorHost, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    MakeHost();
    EXPECT_TRUE(host->CloseQuery()) << "nothing changed: no question";
    // A click on the form is a real edit of the note, and that is what makes the question appear.
    view->Shipment->chkUTI->click();
    TAnswer answer;
    answer.Next(QMessageBox::Cancel);
    // Qt returns false from close when the window refused the close event, so Cancel has to travel
    // from the box through the close query to the event.
    EXPECT_FALSE(host->close());
    EXPECT_TRUE(answer.Seen);
    EXPECT_TRUE(answer.Text.startsWith(QStringLiteral("Czy zapisać"))) << answer.Text.toStdString();
    EXPECT_TRUE(host->isVisible()) << "the window stays";
    answer.Next(QMessageBox::No);
    EXPECT_TRUE(host->close()) << "no: closed without saving";
}

// ---------------------------------------------------------------- keyboard

TEST_F(EditorHost, TheKeyboardButtonShowsTheModeAndTheChosenLayout)
{
    MakeHost(true);
    EXPECT_TRUE(host->btnKeyboard->isEnabled());
    EXPECT_EQ(host->btnKeyboard->text(), QStringLiteral("Systemowa"));
    QStringList items;
    // Separators are left out of this list, so the first layout is item 3 here although it is
    // action 4 in the menu.
    for (QAction* a : host->pmKeyboards->actions())
        if (!a->isSeparator())
            items << a->text();
    ASSERT_EQ(items.size(), 3 + 19);
    EXPECT_EQ(items.mid(0, 3), (QStringList{"Klawiatura automatyczna", "Klawiatura systemowa", "Klawiatura wybrana"}));
    EXPECT_EQ(items[3], QStringLiteral("Klawiatura &polska"));
    EXPECT_TRUE(host->actKeyboardSystem->isChecked());
    host->actKeyboardAuto->trigger();
    EXPECT_EQ(host->btnKeyboard->text(), QStringLiteral("Auto (polska)"));
    host->actKeyboardDirect->trigger();
    // Three modes and a separator fill places 0 to 3, and the layouts follow from place 4 in the
    // order of their enumeration. A new entry above them would shift this index.
    QAction* german = host->pmKeyboards->actions().at(4 + int(kbGerman));
    german->trigger();
    EXPECT_EQ(host->btnKeyboard->text(), QStringLiteral("niemiecka"));
    EXPECT_TRUE(german->isChecked());
    EXPECT_TRUE(host->actKeyboardDirect->isChecked());
}

// ---------------------------------------------------------------- zoom

TEST_F(EditorHost, CtrlWheelZoomIsGatheredOnceAndNeverGoesBelowTheInitialScale)
{
    MakeHost();
    IPtr<TZoomSeen> seen(new TZoomSeen);
    host->ViewScaled()->SetZoomChangedCallback(IPtr<IPreviewZoomChangedCallBack>(seen.get()));
    // Setting the callback may already call it, so the checks compare with this count and not with
    // zero.
    const int told = seen->Count;
    // The window opens at 110 percent, so dividing by 1.1 gives back the size at 100. A font of
    // 9.9 points now would mean 9 designed, and 11.25 at 125 percent.
    const qreal designed = view->font().pointSizeF() / 1.1;
    QWidget* viewport = host->sbDocument->viewport();
    // One notch down from the initial scale must change nothing and must not call the callback.
    Wheel(viewport, -120, Qt::ControlModifier);
    QTest::qWait(150);
    EXPECT_EQ(host->ViewScaled()->GetZoomScale(), 110);
    EXPECT_EQ(seen->Count, told) << "nothing changed";
    // The three events are sent without a turn of the event loop, so the timer cannot fire between
    // them. Together they add 15 percent, from 110 to 125, and are reported as one change.
    for (int i = 0; i < 3; ++i)
        Wheel(viewport, 120, Qt::ControlModifier);
    EXPECT_EQ(host->ViewScaled()->GetZoomScale(), 110) << "gathered until the timer";
    QTest::qWait(150);
    EXPECT_EQ(host->ViewScaled()->GetZoomScale(), 125);
    EXPECT_EQ(seen->Count, told + 1) << "one change";
    EXPECT_TRUE(host->Scaled());
    EXPECT_NEAR(view->font().pointSizeF(), designed * 1.25, 0.01);
    EXPECT_NEAR(view->Shipment->chkGrupowa->font().pointSizeF(), designed * 1.25, 0.01) << "a bold box follows too";
    host->ViewScaled()->ZoomFitToWidth();
    EXPECT_EQ(host->ViewScaled()->GetZoomScale(), 110);
    // a plain wheel scrolls 15 pixels
    host->resize(1000, 200);
    // The scroll bar gets its new range from the layout that follows the resize, so that has to
    // run before the range is read.
    QApplication::processEvents();
    QScrollBar* v = host->sbDocument->verticalScrollBar();
    // With a shorter range the bar would stop at its end, and the check for 15 pixels would
    // measure the limit instead of the step.
    ASSERT_GT(v->maximum(), 15);
    v->setValue(0);
    Wheel(viewport, -120, Qt::NoModifier);
    EXPECT_EQ(v->value(), 15);
    Wheel(viewport, 120, Qt::NoModifier);
    EXPECT_EQ(v->value(), 0);
    try {
        // The constructor must throw. If it returns, FAIL ends the test, and an exception of
        // another type is not caught here and fails it too.
        TDocumentViewScaled bad(0, nullptr);
        FAIL() << "an initial scale of 0";
    } catch (const EArgumentOutOfRangeException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("AInitialScale")));
    }
}

// ---------------------------------------------------------------- previews

TEST_F(EditorHost, PreviewTabsComeBesideTheDocumentAndAnEditRebuildsThePreview)
{
    MakeHost(false, true);
    IPtr<TRefresh> refresh(new TRefresh);
    // The second argument tells whether the earlier previews are closed first, the third is the
    // process that rebuilds the preview after an edit.
    host->PreviewAdd(new QLabel(QStringLiteral("pierwszy")), false, IPtr<IDocumentPrintPreviewProcess>(refresh.get()));
    QTabWidget* tabs = host->ViewPages();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Dokument"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Podgląd wydruku"));
    EXPECT_EQ(tabs->currentIndex(), 1) << "a preview with a refresh shows";
    EXPECT_FALSE(tabs->tabBar()->tabButton(0, QTabBar::RightSide)) << "the document's tab has no close button";
    EXPECT_TRUE(tabs->tabBar()->tabButton(1, QTabBar::RightSide));
    EXPECT_EQ(stub->Changed, 1);
    host->PreviewAdd(new QLabel(QStringLiteral("drugi")), false, nullptr);
    EXPECT_EQ(tabs->count(), 3) << "the first preview stays";
    // With true the two earlier previews go, which leaves the document's tab and this one.
    host->PreviewAdd(new QLabel(QStringLiteral("trzeci")), true, nullptr);
    ASSERT_EQ(tabs->count(), 2) << "only the new one";
    // The label is searched for below the tab's page, so it need not be the page itself.
    EXPECT_EQ(qobject_cast<QLabel*>(tabs->widget(1)->findChild<QLabel*>())->text(), QStringLiteral("trzeci"));
    // back and forth without an edit: no rebuilding
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(refresh->Runs, 0);
    // an edit of the note, then the preview: rebuilt
    tabs->setCurrentIndex(0);
    // The note is changed directly, because the stub has no fields to type in. The rebuilding is
    // due when the preview tab is shown again, and it runs the process given with the first
    // preview, although the later ones brought none.
    edit->EditData()->ShipmentInfo()->SetShipmentUTI(true);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(refresh->Runs, 1);
}

// ---------------------------------------------------------------- layout file

TEST_F(EditorHost, TheLayoutFileKeepsCollapsedSectionsAndADamagedOneLeavesTheDesign)
{
    MakeHost();
    view->SectionsCollapse();
    host->ViewConfigSave();
    const QString file = dir.filePath(QStringLiteral("DocumentView_ELPCountry.ini"));
    ASSERT_TRUE(QFile::exists(file));
    TDocumentViewLayout layout;
    ASSERT_TRUE(layout.LoadFromFile(file, QStringLiteral("ELPCountry")));
    ASSERT_TRUE(layout.Section(QStringLiteral("grpShipment")));
    EXPECT_FALSE(layout.Section(QStringLiteral("grpShipment"))->Expanded);
    EXPECT_FALSE(layout.LoadFromFile(file, QStringLiteral("R27"))) << "another kind's file";
    // The sections are opened between saving and restoring, so a collapsed section afterwards can
    // come from the file alone.
    view->SectionsExpand();
    host->ViewConfigRestore();
    // A checked group box is an expanded section, an unchecked one is collapsed.
    EXPECT_FALSE(view->grpShipment->isChecked()) << "read back";
    EXPECT_FALSE(view->Shipment->isVisible());
    // a damaged file, a file of another version: the designed layout
    view->SectionsExpand();
    // The second text is well formed and asks for a collapsed section, so a box still checked
    // proves that the version was looked at and the whole file left aside.
    for (const QByteArray& text : {QByteArray("\xff\xfe[[[\x00\x01"), QByteArray("[DocumentView]\r\nVersion=7\r\nKind=ELPCountry\r\n"
                                                                                   "[Section.grpShipment]\r\nExpanded=0\r\n")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closing writes the text out to the disk. Without it the restore could read an empty
        // file.
        f.close();
        host->ViewConfigRestore();
        EXPECT_TRUE(view->grpShipment->isChecked());
    }
    host->ViewConfigRemove();
    EXPECT_FALSE(QFile::exists(file));
}

// ---------------------------------------------------------------- "Przesyłka"

class ShipmentForm : public EditorHost {};

TEST_F(ShipmentForm, AGroupNoteIsRedUntilItsGroupIdArrivesThenGreenAndANullViewModelClears)
{
    MakeHost();
    TfELPShipment* s = view->Shipment;
    TELPShipmentInfo* info = edit->EditData()->ShipmentInfo();
    EXPECT_EQ(s->chkGrupowa->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    // The id is set on the note and not through the form, so the colour changes just because the
    // form listens to the note.
    info->SetGroupId(QStringLiteral("G1"));
    EXPECT_TRUE(s->chkGrupowa->font().bold());
    EXPECT_EQ(s->chkGrupowa->palette().color(QPalette::WindowText), QColor(0, 0x80, 0)) << "grouped";
    // the switches write the note
    s->chkUTI->click();
    EXPECT_TRUE(info->ShipmentUTI());
    // Here the change goes the other way, from the form to the note, and the bold type must go
    // with the flag.
    s->chkGrupowa->click();
    EXPECT_FALSE(info->Group());
    EXPECT_FALSE(s->chkGrupowa->font().bold()) << "not a group any more";
    EXPECT_EQ(s->chkUTI->toolTip(), QStringLiteral("Flaga umożliwiająca włączenie/wyłączenie UTI."));
    EXPECT_EQ(s->chkGrupowa->toolTip(), QStringLiteral("Flaga umożliwiająca włączenie/wyłączenie przesyłki grupowej."));
    EXPECT_TRUE(s->leShipmentId->isReadOnly());
    EXPECT_TRUE(s->leStatus->font().bold());
    s->SetViewModel(nullptr);
    EXPECT_TRUE(s->leShipmentId->text().isEmpty());
    EXPECT_TRUE(s->leStatus->text().isEmpty());
    EXPECT_TRUE(s->leSendNumber->text().isEmpty());
    EXPECT_FALSE(s->leStatus->isEnabled());
    EXPECT_FALSE(s->chkUTI->isChecked());
    // The note lives on after the form has let go of it. A form still listening would show the new
    // status.
    info->SetShipmentStatus(QStringLiteral("Przyjęta"));
    EXPECT_TRUE(s->leStatus->text().isEmpty()) << "detached";
}

// ---------------------------------------------------------------- "Pliki załączone"

class AttachmentsFilesForm : public EditorHost {
protected:
    // Makes a small file that really exists and returns its full path. The file is closed when the
    // local object ends, so the path can be used at once.
    QString File(const QString& AName)
    {
        const QString path = dir.filePath(AName);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }
};

TEST_F(AttachmentsFilesForm, ThreeFilesChosenAtOnceAddThreeRowsInTheDialogsOrder)
{
    MakeHost();
    // The first note already holds two files, which would blur the counts below.
    host->actNext->trigger();  // a note without files
    TfELPAttachmentsFiles* form = view->AttachmentsFiles;
    // The names are not in alphabetical order on purpose of the check: a list sorted on the way
    // would give a, b, c and fail.
    const QStringList chosen{File("c.pdf"), File("a.xlsx"), File("b.doc")};
    QString title;
    QStringList filters;
    bool many = false;
    // Stands in for showing the dialog. It gets the dialog already prepared, so title, filters and
    // mode can be read, fills in the chosen files and returns true for accepted. It refers to
    // locals of the test, which must still exist when the click is handled.
    form->OpenDialogExec = [&](QFileDialog& d, QStringList& files) {
        title = d.windowTitle();
        filters = d.nameFilters();
        many = d.fileMode() == QFileDialog::ExistingFiles;
        files = chosen;
        return true;
    };
    form->Navigator->Click(nbAppend);
    // Runs the event loop for a moment, so that work the click has left for later is done before
    // the results are read.
    QTest::qWait(20);
    EXPECT_EQ(title, QStringLiteral("Wybierz plik do załączenia do listu"));
    EXPECT_EQ(filters.value(0), QStringLiteral("Wszystkie obsługiwane pliki (*.pdf *.doc *.docx *.xls *.xlsx)"));
    EXPECT_EQ(filters.size(), 4);
    EXPECT_TRUE(many);
    TDataSet* ds = form->DataSet();
    ASSERT_EQ(ds->RecordCount(), 3);
    const QList<TELPAttachmentFile*> files = edit->EditData()->AttachmentsFiles();
    ASSERT_EQ(files.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(files[i]->FullFileName(), chosen[i]);
    // the same file again from another row: a beep, nothing added
    form->OpenDialogExec = [&](QFileDialog&, QStringList& f) {
        // This is a.xlsx, already in the middle row, so the duplicate has to be found among all
        // rows and not just the last one.
        f = {chosen[1]};
        return true;
    };
    form->Navigator->Click(nbAppend);
    QTest::qWait(20);
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(edit->EditData()->AttachmentsFiles().size(), 3);
    // The total is one, so adding the three files before gave no warning either.
    EXPECT_EQ(signal->Warnings, 1) << "the duplicate beeps";
}

TEST_F(AttachmentsFilesForm, CancellingFromTheNewRowLeavesNoEmptyRowAndAFileGoneShowsInError)
{
    MakeHost();
    TfELPAttachmentsFiles* form = view->AttachmentsFiles;
    // False stands for a cancelled dialog.
    form->OpenDialogExec = [](QFileDialog&, QStringList&) { return false; };
    form->Navigator->Click(nbAppend);
    QTest::qWait(20);
    EXPECT_EQ(form->DataSet()->RecordCount(), 2);
    // The grid must have left insert mode too. The right count alone would not show that the begun
    // row was given up.
    EXPECT_NE(form->DataSet()->State(), dsInsert);
    EXPECT_EQ(edit->EditData()->AttachmentsFiles().size(), 2);
    // the present file removed after it was attached
    ASSERT_TRUE(QFile::remove(present));
    IPtr<IELPAttachmentsFilesEditVM> files = edit->AttachmentsFiles();
    // The answer follows the disk at the time of the call, not the state when the file was
    // attached. Index 0 is the file just removed.
    EXPECT_FALSE(files->FileExists(0));
    EXPECT_EQ(form->StyleContentError().TextColor, QColor(0xFF, 0, 0));
}

} // namespace
