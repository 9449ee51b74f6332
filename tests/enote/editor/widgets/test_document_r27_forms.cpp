// The R27 notice's editor and generator wizard as the user sees them
// (offscreen): the groups, labels, hints, limits and columns; the fields
// bound both ways; collapsing and expanding the sections; the wagon number
// in the error colour; two windows with data of their own; the wizard's
// pages and buttons, every wagon chosen at start, the message when none is,
// the file name enabled by "Utwórz nowy dokument", a generation error
// keeping the wizard open.

#include "../ELPWorkbookFixture.h"
#include "enote/editor/uDocumentR27.Factories.h"
#include "enote/editor/uDocumentR27.Generate.h"
#include "enote/editor/widgets/uDocumentR27.Form.h"
#include "enote/editor/widgets/uDocumentR27.GenerateView.h"
#include "framework/HbExcept.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include <gtest/gtest.h>

namespace {

// Each test gets a new editor from the factory, shown and laid out. The registrations are done
// once for the suite, before the first editor is created, and the wizard tests below inherit them.
class DocumentR27Forms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        elpfixture::RegisterStore();
        RegisterDocumentR27Factories();
        RegisterDocumentR27Windows();
    }
    void SetUp() override
    {
        // The layout is held by the smart pointer, so it is destroyed with the fixture at the end
        // of each test.
        Layout.reset(TDocumentR27EditViewFactory::CreateLayout(nullptr));
        Layout->resize(1000, 800);
        Layout->show();
        QApplication::processEvents();
    }
    // The text of the next message box, which is closed.
    static void CloseNextMessage(QString& AText)
    {
        QTimer::singleShot(50, [&AText] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    AText = box->text();
                    // Accepting the box ends its loop, and the click that opened it can return to
                    // the test.
                    box->accept();
                    return;
                }
        });
    }
    std::unique_ptr<TflcDocumentR27> Layout;
};

TEST_F(DocumentR27Forms, TheEditorShowsItsGroupsLabelsHintsAndColumns)
{
    EXPECT_EQ(Layout->lgrDocumentData->Caption(), QStringLiteral("Dokument"));
    EXPECT_EQ(Layout->lgrNaglowekDane->Caption(), QStringLiteral("Obsługi planowe, Czynności"));
    EXPECT_EQ(Layout->lgrObslugi->Caption(), QStringLiteral("Obsługi"));
    EXPECT_EQ(Layout->lgrCzynnosci->Caption(), QStringLiteral("Czynności"));
    EXPECT_EQ(Layout->lgrWagons->Caption(), QStringLiteral("Wagony"));
    EXPECT_EQ(Layout->lgrFoot->Caption(), QStringLiteral("Uwagi, podpis"));
    // the expanded row shows its inner groups only
    EXPECT_FALSE(Layout->lgrNaglowekDane->CaptionShown());
    EXPECT_FALSE(Layout->lgrNaglowekDane->FrameShown());
    EXPECT_TRUE(Layout->lgrObslugi->CaptionLabel()->isVisible());

    TfDocumentR27Document* head = Layout->fDocument;
    EXPECT_EQ(head->leZawiadomienieNr.Label->text(), QStringLiteral("Zawiadomienie nr:"));
    EXPECT_EQ(head->leWagonyGotowe.Label->text(), QStringLiteral("o wagonach gotowych do zabrania z:"));
    EXPECT_EQ(head->lePodmiotDysponujacy.Label->text(),
              QStringLiteral("Nazwa Podmiotu, który dysponował przekazanymi wagonami:"));
    EXPECT_EQ(head->leRejestrBDO.Label->text(), QStringLiteral("Rejestr BDO:"));
    EXPECT_EQ(head->leStacja.Label->text(), QStringLiteral("Stacja:"));
    // A new notice already carries this value before the user types anything.
    EXPECT_EQ(head->leRejestrBDO.Edit->text(), QStringLiteral("000000758"));
    // The limit sits in the edit itself, so a longer text cannot be typed.
    EXPECT_EQ(head->leZawiadomienieNr.Edit->maxLength(), 20);
    TfDocumentR27Foot* foot = Layout->fFoot;
    EXPECT_EQ(foot->leUwagi.Label->text(), QStringLiteral("Uwagi:"));
    EXPECT_EQ(foot->leUwagi.Edit->toolTip(), QStringLiteral("Tekst uwag drukowany w pionie z boku tabeli wagonów."));
    EXPECT_EQ(foot->lePodpisKasjera.Label->text(), QStringLiteral("Podpis kasjera:"));
    EXPECT_EQ(foot->chkSygnaturaPKP->text(), QStringLiteral("Sygnatura PKP"));
    EXPECT_EQ(foot->chkSygnaturaPKP->toolTip(), QStringLiteral("Włączenie/wyłączenie drukowania sygnatury PKP."));
    EXPECT_EQ(foot->chkAdnotacjePKP->text(), QStringLiteral("Adnotacje PKP"));
    EXPECT_EQ(foot->chkAdnotacjePKP->toolTip(), QStringLiteral("Włączenie/wyłączenie drukowania adnotacji PKP."));
    EXPECT_TRUE(foot->chkSygnaturaPKP->isChecked());
    EXPECT_TRUE(foot->chkAdnotacjePKP->isChecked());

    QStringList wagons;
    for (int i = 0; i < Layout->fWagons->Grid()->ColumnCount(); ++i)
        wagons << Layout->fWagons->Grid()->Column(i)->TitleCaption;
    EXPECT_EQ(wagons, (QStringList{"Lp.", "Numery wagonów", "wg wykazu", "dnia", "godz.", "załadowania", "wyładowania",
                                   "w dysp.-godz.", "ł-ładowny lub pr.-próżny", "Masa towaru", "Usterki techniczne",
                                   "(stacja przeznaczenia wagonu ładownego, dane o przyborach ładunkowych)"}));
    // The mask takes groups of 2, 2, 7 and 1 digits with hyphens between them, 12 digits in all,
    // as in 31-51-2345678-0.
    EXPECT_EQ(Layout->fWagons->ColumnByName(QStringLiteral("clmnWagonNumber"))->EditMask,
              QStringLiteral("\\d\\d\\-\\d\\d\\-\\d{7}\\-\\d"));
    QStringList actions;
    // The loop starts at 1, so the title of the first column is not compared.
    for (int i = 1; i < Layout->fActions->Grid()->ColumnCount(); ++i)
        actions << Layout->fActions->Grid()->Column(i)->TitleCaption;
    EXPECT_EQ(actions, (QStringList{"dnia", "godz.", "stanowisko służbowe", "podpis - imię i nazwisko"}));
    ASSERT_NE(Layout->fActions->DataSet(), nullptr);
    // A new notice opens with a fixed set of rows, five for the actions and four for the services,
    // without the user adding them.
    EXPECT_EQ(Layout->fActions->DataSet()->RecordCount(), 5);
    EXPECT_EQ(Layout->fServices->DataSet()->RecordCount(), 4);
    EXPECT_EQ(Layout->ViewModel()->Wagons()->Section()->GetCaption(), QStringLiteral("Wagony"));
    QImage shot = Layout->grab().toImage();
    // The picture is kept for looking at; the test checks only that the grab gave an image, not
    // that the file was written.
    shot.save(QStringLiteral(CARV_BINARY_DIR "/tests/enote/editor/widgets/r27-editor.png"));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(DocumentR27Forms, EditsWriteTheNoticeAndTheNoticeShowsInTheEdits)
{
    TDocumentR27Info* info = Layout->ViewModel()->EditData()->Info();
    QLineEdit* station = Layout->fDocument->leStacja.Edit;
    station->setFocus();
    station->setText(QStringLiteral("Gdynia Port"));
    // setText does not emit editingFinished, so the test emits it as leaving the field would.
    emit station->editingFinished();
    QApplication::processEvents();
    EXPECT_EQ(info->Station(), QStringLiteral("Gdynia Port"));
    // The other direction: the value is set on the notice and must reach the edit without any call
    // to the form.
    info->SetCashierSign(QStringLiteral("Anna Kowalska"));
    QApplication::processEvents();
    EXPECT_EQ(Layout->fFoot->lePodpisKasjera.Edit->text(), QStringLiteral("Anna Kowalska"));
    // The box starts checked, so one click clears it, and the notice has the new value at once.
    Layout->fFoot->chkSygnaturaPKP->click();
    EXPECT_FALSE(info->PKPSignature());
}

TEST_F(DocumentR27Forms, CollapsingAndExpandingAllSectionsRestoresTheRowWithoutAFrame)
{
    Layout->SectionsCollapse();
    QApplication::processEvents();
    // These are the four outer groups. The inner groups are not checked here; they disappear
    // together with the row that holds them.
    for (TDocumentLayoutGroup* g : {Layout->lgrDocumentData, Layout->lgrNaglowekDane, Layout->lgrWagons, Layout->lgrFoot})
        EXPECT_FALSE(g->Expanded()) << g->objectName().toStdString();
    // collapsed, the row is one captioned bar
    EXPECT_TRUE(Layout->lgrNaglowekDane->CaptionShown());
    EXPECT_TRUE(Layout->lgrNaglowekDane->FrameShown());
    EXPECT_FALSE(Layout->fServices->isVisible());
    Layout->SectionsExpand();
    QApplication::processEvents();
    EXPECT_TRUE(Layout->lgrNaglowekDane->Expanded());
    // After a fold the row must go back to having no frame, or it would be drawn as a box around
    // its two inner groups.
    EXPECT_FALSE(Layout->lgrNaglowekDane->FrameShown());
    EXPECT_TRUE(Layout->fServices->isVisible());
    EXPECT_TRUE(Layout->fActions->isVisible());
    EXPECT_TRUE(Layout->lgrObslugi->CaptionLabel()->isVisible());
    // a click on "Obsługi" or the button of "Czynności" folds the row
    emit Layout->lcLayoutControl->CaptionClicked(Layout->lgrObslugi);
    EXPECT_FALSE(Layout->lgrNaglowekDane->Expanded());
    // The button toggles: the row is folded at this point, so the click opens it. click() also
    // works while the button is hidden inside the folded row.
    Layout->lgrCzynnosci->Button(0)->click();
    EXPECT_TRUE(Layout->lgrNaglowekDane->Expanded());
    EXPECT_FALSE(Layout->lgrNaglowekDane->FrameShown());
}

TEST_F(DocumentR27Forms, AWrongCheckDigitTurnsTheWagonNumberToTheErrorColour)
{
    TDocumentR27Data* data = Layout->ViewModel()->EditData();
    TDataSet* ds = Layout->fWagons->DataSet();
    ds->Append();
    // This number has 2 + 2 + 5 = 9 digits, fewer than the 12 the mask holds, so there is no check
    // digit to judge yet.
    ds->FieldByName(QStringLiteral("NumberFormatted"))->SetAsString(QStringLiteral("31-51-23456"));
    ds->Post();
    ds->Append();
    // All 12 digits are present. With the weights 2 and 1 in turn, and the digits of each product
    // added, the first eleven give 46. The check digit would be 4, so the 0 at the end is wrong.
    ds->FieldByName(QStringLiteral("NumberFormatted"))->SetAsString(QStringLiteral("31-51-2345678-0"));
    ds->Post();
    // Posting the rows in the data set has put both wagons into the notice's own list.
    ASSERT_EQ(data->WagonsList().Count(), 2);
    // Makes sure the second number really counts as wrong before its colour is judged.
    ASSERT_FALSE(DocumentR27WagonNumberCorrect(data->WagonsList()[1]->Number()));
    TDBGridEh* grid = Layout->fWagons->Grid();
    QApplication::processEvents();
    const QImage shot = grid->grab().toImage();
    shot.save(QStringLiteral(CARV_BINARY_DIR "/tests/enote/editor/widgets/r27-wagons.png"));
    // the red pixels of a record's row
    auto redIn = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // visualRect is given in viewport coordinates, but the picture shows the whole grid with
        // its header, so the top of the row has to be mapped to the grid first.
        const QPoint at = grid->viewport()->mapTo(grid, QPoint(0, cell.top()));
        int red = 0;
        for (int y = at.y(); y < at.y() + cell.height() && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // A range and not pure red, because smoothed letters have edges that are mixed
                // with the background.
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    ++red;
            }
        return red;
    };
    EXPECT_EQ(redIn(0), 0);  // 11 digits: the normal colour
    // The exact number of pixels depends on the font, so a small lower bound is used.
    EXPECT_GT(redIn(1), 10);  // 12 with a wrong check digit: the error colour
    EXPECT_EQ(TfDocumentR27Wagons::NumberColor(true), QColor(Qt::black));
    EXPECT_EQ(TfDocumentR27Wagons::NumberColor(false), QColor(Qt::red));
}

TEST_F(DocumentR27Forms, ASecondWindowHasItsOwnNotice)
{
    std::unique_ptr<TflcDocumentR27> second(TDocumentR27EditViewFactory::CreateLayout(nullptr));
    // Both the view model and its data must differ; a shared one would carry the edits of one
    // window into the other, as the station set below would show.
    EXPECT_NE(second->ViewModel().get(), Layout->ViewModel().get());
    EXPECT_NE(second->ViewModel()->EditData(), Layout->ViewModel()->EditData());
    Layout->ViewModel()->EditData()->Info()->SetStation(QStringLiteral("A"));
    EXPECT_TRUE(second->ViewModel()->EditData()->Info()->Station().isEmpty());
    EXPECT_TRUE(second->objectName().isEmpty());
}

// Builds the wizard over seven wagons. It takes the suite registrations and CloseNextMessage from
// its base, but its SetUp does not call the base one, so Layout stays null and must not be used in
// these tests.
class DocumentR27Wizard : public DocumentR27Forms {
protected:
    void SetUp() override
    {
        VM = IPtr<IDocumentGenerateR27VM>(new TDocumentGenerateR27VM);
        for (int i = 0; i < 7; ++i) {
            auto* w = THbBoundObject::Create<TDocumentR27GenerationWagon>();
            // The index is padded to two digits, so the numbers run from 315140000000 to
            // 315140000006, each 12 digits long.
            w->SetNumber(QStringLiteral("3151400000%1").arg(i, 2, 10, QChar(u'0')));
            w->SetMassNetto(1000 * i);
            // The wagons are added before the wizard gets the view model, and none is marked as
            // selected here. The full choice seen in the first test is therefore made when the
            // wizard opens.
            VM->GetData()->WagonsList().Add(w);
        }
        Wizard = std::make_unique<TfDocumentR27GenerateView>();
        Wizard->SetViewModel(VM);
        Wizard->show();
        QApplication::processEvents();
    }
    // Detaches the view model while the wizard and the model both still exist, before the members
    // are destroyed.
    void TearDown() override { Wizard->SetViewModel(nullptr); }
    IPtr<IDocumentGenerateR27VM> VM;
    std::unique_ptr<TfDocumentR27GenerateView> Wizard;
};

TEST_F(DocumentR27Wizard, ItOpensOnTheWagonsWithEveryWagonChosen)
{
    EXPECT_EQ(Wizard->windowTitle(), QStringLiteral("Generowanie dokumentu R27"));
    EXPECT_EQ(Wizard->PageTitle(), QStringLiteral("Wagony"));
    EXPECT_EQ(Wizard->PageDescription(), QStringLiteral("Wybór wagonów, które zostaną wpisane do dokumentu R27"));
    EXPECT_EQ(Wizard->btnBack->text(), QStringLiteral("&Cofnij"));
    EXPECT_EQ(Wizard->btnCancel->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(Wizard->btnFinish->text(), QStringLiteral("&Wykonaj"));
    EXPECT_EQ(Wizard->btnNext->text(), QStringLiteral("&Dalej"));
    EXPECT_FALSE(Wizard->btnBack->isEnabled());
    EXPECT_TRUE(Wizard->btnNext->isEnabled());
    // The wizard can be finished from its first page; the options page is not a required step.
    EXPECT_TRUE(Wizard->btnFinish->isEnabled());
    EXPECT_EQ(Wizard->FPageWagons->gtvWagons->SelectedRows().Count(), 7);
    // The selection in the grid and the marks on the wagons are two separate states that have to
    // stay in step, so both are counted.
    EXPECT_EQ(VM->GetData()->WagonsSelected(), 7);
    EXPECT_EQ(Wizard->FPageWagons->Navigator->InfoPanel()->text(), QStringLiteral("1 z 7"));
    // a row taken out of the choice is taken out of the wagons
    TDBGridEh* grid = Wizard->FPageWagons->gtvWagons;
    // First and Next put the cursor on the second record, which is index 1 in the list. Clearing
    // the selection of the current row then leaves 7 - 1 = 6 wagons.
    grid->DataSource()->DataSet()->First();
    grid->DataSource()->DataSet()->Next();
    grid->SelectedRows().SetCurrentRowSelected(false);
    EXPECT_FALSE(VM->GetData()->WagonsList()[1]->Selected());
    EXPECT_EQ(VM->GetData()->WagonsSelected(), 6);
    Wizard->grab().toImage().save(QStringLiteral(CARV_BINARY_DIR "/tests/enote/editor/widgets/r27-wizard.png"));
}

TEST_F(DocumentR27Wizard, NextWithoutAWagonShowsTheMessageAndStays)
{
    // Clearing the grid selection also clears the marks on the wagons, and the check behind the
    // Next button has nothing left to pass.
    Wizard->FPageWagons->gtvWagons->SelectedRows().Clear();
    EXPECT_EQ(VM->GetData()->WagonsSelected(), 0);
    QString message;
    // Has to stand before the click, which does not return until the message box is closed.
    CloseNextMessage(message);
    Wizard->btnNext->click();
    EXPECT_EQ(message, QStringLiteral("Nie zaznaczono wagonów do generowania dokumentu R27.\r\nAby przejść do "
                                      "następnego kroku zaznacz conajmniej jeden wagon."));
    EXPECT_EQ(Wizard->ActivePage(), TfDocumentR27GenerateView::wcpWagons);
    // With wagons chosen again the same button moves on. The options page is the last one, so Next
    // is disabled there and Back becomes available.
    Wizard->FPageWagons->gtvWagons->SelectedRows().SelectAll();
    Wizard->btnNext->click();
    EXPECT_EQ(Wizard->ActivePage(), TfDocumentR27GenerateView::wcpOptions);
    EXPECT_EQ(Wizard->PageTitle(), QStringLiteral("Opcje generowania"));
    EXPECT_EQ(Wizard->PageDescription(), QStringLiteral("Wybór parametrów generowania dokumentu R27."));
    EXPECT_TRUE(Wizard->btnBack->isEnabled());
    EXPECT_FALSE(Wizard->btnNext->isEnabled());
}

TEST_F(DocumentR27Wizard, TheOptionsAreBoundAndTheNewDocumentBoxGovernsTheFileName)
{
    // The wizard still stands on its first page here, so the options are bound from the start and
    // not only once their page is opened.
    TfDocumentR27GeneratePageOptions* o = Wizard->FPageOptions;
    EXPECT_EQ(o->lblWagonyPodstawiono->text(), QStringLiteral("Wagony podstawiono:"));
    EXPECT_EQ(o->chkItemsNumber->text(), QStringLiteral("Numer wagonu"));
    EXPECT_EQ(o->chkItemsNetto->text(), QStringLiteral("Masa netto"));
    EXPECT_EQ(o->chkItemsTara->text(), QStringLiteral("Masa tara"));
    EXPECT_EQ(o->chkItemsNotes->text(), QStringLiteral("Uwagi"));
    EXPECT_EQ(o->chkDestinationNew->text(), QStringLiteral("Utwórz nowy dokument"));
    EXPECT_EQ(o->chkDestinationOverride->text(), QStringLiteral("Nadpisz dane dokumentu"));
    EXPECT_TRUE(o->chkItemsNumber->isChecked() && o->chkItemsNetto->isChecked() && o->chkItemsNotes->isChecked());
    EXPECT_FALSE(o->chkItemsTara->isChecked());
    EXPECT_TRUE(o->chkDestinationNew->isChecked());
    // A new document needs no existing file, so the name can be entered only while the box is
    // cleared. The two clicks below go through both states, and the data follows each time.
    EXPECT_FALSE(o->edtDestinationFileName->isEnabled());
    o->chkDestinationNew->click();
    EXPECT_TRUE(o->edtDestinationFileName->isEnabled());
    EXPECT_FALSE(VM->GetData()->DestinationNew());
    o->chkDestinationNew->click();
    EXPECT_FALSE(o->edtDestinationFileName->isEnabled());
    EXPECT_TRUE(VM->GetData()->DestinationNew());
    // This item is the one that starts unchecked, so the click adds it to the set instead of
    // taking it out.
    o->chkItemsTara->click();
    o->chkDestinationOverride->click();
    EXPECT_TRUE(VM->GetData()->WagonItems().Contains(driMassTara));
    // The overwrite box sets how wagons are handled; it is separate from the box for a new
    // document, which is checked again by now.
    EXPECT_EQ(VM->GetData()->WagonService(), rwsOverwrite);
    // Here the value goes from the data to the edit.
    VM->GetData()->SetArriveDocNum(QStringLiteral("77"));
    QApplication::processEvents();
    EXPECT_EQ(o->leWykazNR->text(), QStringLiteral("77"));
}

// The generator as the wizard runs it: a missing file.
class TFailingGenerator : public TInterfacedObject, public virtual IDocumentR27GeneratorProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TDocumentR27GenerationData* const&) override
    {
        // Counted before the throw, so that a failed run is counted too.
        ++Runs;
        throw HbException(QStringLiteral("Nie znaleziono pliku z dokumentem R27 o nazwie: /x.sht"));
    }
    int Runs = 0;
};

TEST_F(DocumentR27Wizard, AGenerationErrorKeepsTheWizardOpen)
{
    // Both pointers hold the same object: the view model gets it through the interface, and the
    // typed one stays here to read Runs.
    IPtr<TFailingGenerator> generator(new TFailingGenerator);
    VM->SetProcess(IPtr<IDocumentR27GeneratorProcess>(generator.get()));
    QString message;
    CloseNextMessage(message);
    Wizard->btnFinish->click();
    EXPECT_EQ(generator->Runs, 1);
    // The exception text has no full stop at its end; the wizard adds one when it shows the
    // message.
    EXPECT_EQ(message, QStringLiteral("Nie znaleziono pliku z dokumentem R27 o nazwie: /x.sht."));
    EXPECT_TRUE(Wizard->isVisible());
    // A visible window alone would not be enough: the result must not be Accepted either, or the
    // caller would take the failed run for a success.
    EXPECT_NE(Wizard->result(), QDialog::Accepted);
}

} // namespace
