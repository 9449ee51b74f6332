// The seal dialogs and the document type selection as a user meets them:
// shown offscreen over the real processes and view-models, driven with
// QTest, checked for captions, item texts, enabled states and the look of
// the first-seal edit, and grabbed to PNG (CARV_GRAB_DIR) for a look.

#include "WidgetsTestApp.h"
#include "documents/edit/uDocumentEdit.Objects.h"
#include "documents/edit/uDocumentEdit.Processes.h"
#include "documents/edit/widgets/uDocumentEdit.SealsClearParams.h"
#include "documents/edit/widgets/uDocumentEdit.SealsGenerateParams.h"
#include "documents/edit/widgets/uDocumentUI.SelectDocType.h"
#include "framework/ui/cxEdits.h"
#include "platform/rtl/Exceptions.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Stands for a wagon in the seal tests. It has no fields because the tests only use how many rows
// there are and which ones are selected.
class TRow : public THbBoundObject {
    HB_CLASS(TRow, THbBoundObject)
};

// Shows the real form over the view-model the process made, lets the test
// look and act, then answers as the dialog would.
template <class I, class VM, class Form>
class TShownDialog : public TInterfacedObject, public virtual I {
public:
    HB_INTERFACED_OBJECT_METHODS
    std::function<void(Form*)> Look;
    // The form is shown without a modal loop: Look runs straight away and must click a button
    // itself, and the result is read right after it returns. A Look that clicks nothing leaves the
    // result at its initial 0, which is Rejected, so it counts as Cancel.
    bool Execute(const IPtr<VM>& vm) override
    {
        Form form;
        form.SetViewModel(vm);
        PlaceOnMainWindow(&form);
        form.show();
        Look(&form);
        const bool ok = form.result() == QDialog::Accepted;
        // The caller still holds the view-model after the local form is gone, so the form is
        // unbound before it is destroyed.
        form.SetViewModel(nullptr);
        return ok;
    }
};

// Takes the place of the generating step and only counts its runs, so a test can tell OK, which
// adds one, from Cancel, which adds none.
class TCountingGenerate : public TInterfacedObject, public virtual IDocumentWagonsSealsGenerateExecuteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute(TWagonsSealsGenerateParams* const&) override { ++Runs; }
};

// The same counter for the clearing step.
class TCountingClear : public TInterfacedObject, public virtual IDocumentWagonsSealsClearExecuteProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    int Runs = 0;
    void Execute(TWagonsSealsClearParams* const&) override { ++Runs; }
};

// Gives each test three fresh rows; the expected totals, such as "Wszystkie (3)", rest on that
// number.
class ParamsDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App());
        RegisterDocumentEditModelTypes();
        // SetUp runs before every test, but the row class needs registering once per program run,
        // hence the static flag. It must happen before the first Create<TRow>() below.
        static bool done = false;
        if (!done) {
            done = true;
            ClassRegistrar<TRow>();
            THbBoundObject::RegisterFactory<TRow>();
        }
        for (int i = 0; i < 3; ++i)
            FRows.Add(THbBoundObject::Create<TRow>());
    }
    TObjectList<TRow> FRows{true};
};

// Both signs are needed: bold text in another colour, or red text in normal weight, does not count
// as the error look.
bool IsRedBold(QLineEdit* e)
{
    return e->font().bold() && e->palette().color(QPalette::Text) == QColor(Qt::red);
}

} // namespace

// Walks through one dialog from its opening state to OK, then opens it a second time from the same
// process to see which values are kept. The steps inside Look build on each other: the seal count
// of 2 set early decides the last number expected later.
TEST_F(ParamsDialogs, GenerateOpensOnAllWagonsAndGuardsTheFirstSign)
{
    using TDialog = TShownDialog<IDocumentWagonsSealsGenerateParams, IDocumentWagonsSealsGenerateParamsVM,
                                 TfWagonSealsGenerateParams>;
    // The test keeps its own pointer next to the one given to the process, so that Look can be
    // replaced between the two runs.
    IPtr<TDialog> dialog(new TDialog);
    IPtr<TCountingGenerate> execute(new TCountingGenerate);
    dialog->Look = [&](TfWagonSealsGenerateParams* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Generowanie plomb dla wagonów"));
        EXPECT_EQ(f->rdgWagons->title(), QStringLiteral("Wagony: "));
        EXPECT_EQ(f->rdgWagons->Button(0)->text(), QStringLiteral("Bieżący (1)"));
        EXPECT_EQ(f->rdgWagons->Button(1)->text(), QStringLiteral("Wybrane (1)"));
        EXPECT_EQ(f->rdgWagons->Button(2)->text(), QStringLiteral("Wszystkie (3)"));
        EXPECT_TRUE(f->rdgWagons->Button(2)->isChecked()) << "one wagon selected: all wagons";
        // With a single selected wagon the "Wybrane" choice is disabled although its caption still
        // gives the count.
        EXPECT_FALSE(f->rdgWagons->Button(1)->isEnabled());
        EXPECT_TRUE(f->rbNumbered->isChecked());
        EXPECT_FALSE(f->Buttons.btnOk->isEnabled()) << "numbered without a first sign";
        EXPECT_EQ(f->leNumberFrom->maxLength(), 25);
        EXPECT_EQ(f->Buttons.btnHelp->text(), QStringLiteral("Po&moc"));
        EXPECT_EQ(f->Buttons.btnOk->toolTip(), QStringLiteral("Zamknięcie okienka i zatwierdzenie wykonanych zmian"));

        // seals per wagon: 1 to 99
        EXPECT_EQ(f->edtSealsCount->minimum(), 1);
        EXPECT_EQ(f->edtSealsCount->maximum(), 99);
        // Selecting the old value first makes the typed digits replace it instead of being added
        // to it.
        f->edtSealsCount->selectAll();
        QTest::keyClicks(f->edtSealsCount, QStringLiteral("150"));
        // Only the upper limit is checked, so it does not matter whether the box refuses the third
        // digit or corrects the value.
        EXPECT_LE(f->edtSealsCount->value(), 99);
        f->edtSealsCount->selectAll();
        QTest::keyClicks(f->edtSealsCount, QStringLiteral("2"));
        EXPECT_EQ(f->edtSealsCount->value(), 2);
        EXPECT_EQ(f->leAllSealsCount->text(), QStringLiteral("6")) << "3 wagons × 2";

        QTest::keyClicks(f->leNumberFrom, QStringLiteral("ABC"));
        EXPECT_TRUE(IsRedBold(f->leNumberFrom)) << "no trailing digits to number";
        EXPECT_FALSE(f->Buttons.btnOk->isEnabled());
        Grab(f, "seals-generate-error.png");

        // "ABC" stays in the edit. What was an error for numbered signs is valid as a fixed text,
        // so the error look must go and OK must be enabled without any retyping.
        QTest::mouseClick(f->rbText, Qt::LeftButton);
        EXPECT_FALSE(f->rbNumbered->isChecked());
        EXPECT_FALSE(IsRedBold(f->leNumberFrom));
        EXPECT_TRUE(f->Buttons.btnOk->isEnabled()) << "fixed signs";
        EXPECT_EQ(f->leNumberTo->text(), QStringLiteral("ABC")) << "the same sign as last";

        QTest::mouseClick(f->rbNumbered, Qt::LeftButton);
        f->leNumberFrom->clear();
        QTest::keyClicks(f->leNumberFrom, QStringLiteral("PL0098"));
        // Three wagons with two seals each need six signs, the first one included, so the last is
        // 98 + 5 = 103. The four-digit width is kept: 0098 runs on to 0103.
        EXPECT_EQ(f->leNumberTo->text(), QStringLiteral("PL0103"));
        // The click goes 8 pixels from the left edge, on the box itself; the middle of a wide
        // check box can be empty space that does not react.
        QTest::mouseClick(f->chkDeleteExistingSeals, Qt::LeftButton, {}, QPoint(8, f->chkDeleteExistingSeals->height() / 2));
        // Ticking the removal of existing seals turns its caption bold.
        EXPECT_TRUE(f->chkDeleteExistingSeals->font().bold());
        EXPECT_TRUE(f->Buttons.btnOk->isEnabled());
        Grab(f, "seals-generate.png");
        // This has to be the last step, since it sets the result that Execute reads as the answer.
        QTest::mouseClick(f->Buttons.btnOk, Qt::LeftButton);
    };
    TDocumentSealsGenerateProcess process{IPtr<IDocumentWagonsSealsGenerateParams>(dialog.get())};
    // The list holds the positions of the selected rows, here only the second of the three.
    // Execute returns true when the dialog was accepted.
    EXPECT_TRUE(process.Execute({1}, &FRows, IPtr<IDocumentWagonsSealsGenerateExecuteProcess>(execute.get())));
    EXPECT_EQ(execute->Runs, 1);
    // The parameters can still be read after the run and hold what was entered in the dialog.
    EXPECT_TRUE(process.ParamsData()->WagonSealsClear());
    EXPECT_EQ(process.ParamsData()->WagonSealsCount(), 2);

    // the values entered are proposed again; Cancel changes nothing
    dialog->Look = [&](TfWagonSealsGenerateParams* f) {
        EXPECT_EQ(f->leNumberFrom->text(), QStringLiteral("PL0098"));
        EXPECT_EQ(f->edtSealsCount->value(), 2);
        EXPECT_FALSE(f->chkDeleteExistingSeals->isChecked()) << "removal starts off each time";
        EXPECT_TRUE(f->rdgWagons->Button(1)->isEnabled()) << "two wagons selected";
        // With two wagons selected the preselection moves from "Wszystkie" to "Wybrane"; compare
        // the first run, where one selected wagon gave all of them.
        EXPECT_TRUE(f->rdgWagons->Button(1)->isChecked());
        QTest::mouseClick(f->Buttons.btnCancel, Qt::LeftButton);
    };
    EXPECT_FALSE(process.Execute({0, 2}, &FRows, IPtr<IDocumentWagonsSealsGenerateExecuteProcess>(execute.get())));
    // The counter still shows the one run from the first dialog, so Cancel did not reach the
    // generating step.
    EXPECT_EQ(execute->Runs, 1);
}

// Runs the dialog twice from one process: first with two selected wagons and OK, then with one and
// Cancel.
TEST_F(ParamsDialogs, ClearAsksForTheWagonsAndRunsOnOk)
{
    using TDialog = TShownDialog<IDocumentWagonsSealsClearParams, IDocumentWagonsSealsClearParamsVM, TfWagonSealsClearParams>;
    IPtr<TDialog> dialog(new TDialog);
    IPtr<TCountingClear> execute(new TCountingClear);
    dialog->Look = [&](TfWagonSealsClearParams* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Usunięcie plomb dla wagonów"));
        EXPECT_EQ(f->lblMessage->text(), QStringLiteral("Usunąć plomby przypisane do wagonów?"));
        EXPECT_TRUE(f->lblMessage->wordWrap());
        // The size is compared with the form's own font, not with a fixed number, so the check
        // holds whatever the default font of the platform is.
        EXPECT_DOUBLE_EQ(f->lblMessage->font().pointSizeF(), f->font().pointSizeF() + 2);
        EXPECT_EQ(f->rdgWagons->Button(1)->text(), QStringLiteral("Wybrane (2)"));
        EXPECT_EQ(f->rdgWagons->Button(2)->text(), QStringLiteral("Wszystkie (3)"));
        EXPECT_TRUE(f->rdgWagons->Button(1)->isEnabled());
        EXPECT_TRUE(f->rdgWagons->Button(1)->isChecked());
        EXPECT_TRUE(f->Buttons.btnOk->isEnabled());
        Grab(f, "seals-clear.png");
        // The dialog opens on "Wybrane", so moving to "Wszystkie" makes the value checked after
        // the run differ from the preselected one.
        QTest::mouseClick(f->rdgWagons->Button(2), Qt::LeftButton);
        QTest::mouseClick(f->Buttons.btnOk, Qt::LeftButton);
    };
    TDocumentWagonsSealsClearProcess process{IPtr<IDocumentWagonsSealsClearParams>(dialog.get())};
    EXPECT_TRUE(process.Execute({0, 1}, &FRows, IPtr<IDocumentWagonsSealsClearExecuteProcess>(execute.get())));
    EXPECT_EQ(execute->Runs, 1);
    // The value 2 is the index of the "Wszystkie" button in the group.
    EXPECT_EQ(process.ParamsData()->WagonsDataKind(), 2) << "the user's choice reached the parameters";

    dialog->Look = [](TfWagonSealsClearParams* f) {
        EXPECT_FALSE(f->rdgWagons->Button(1)->isEnabled());
        QTest::mouseClick(f->Buttons.btnCancel, Qt::LeftButton);
    };
    EXPECT_FALSE(process.Execute({2}, &FRows, IPtr<IDocumentWagonsSealsClearExecuteProcess>(execute.get())));
    EXPECT_EQ(execute->Runs, 1);
}

// The other tests answer through TShownDialog; this one runs the production dialog class, which
// blocks in its own event loop until it is closed.
TEST_F(ParamsDialogs, TheRealDialogRunsModallyUntilTheUserAnswers)
{
    // The test owns the parameters and the view-model gets a plain pointer to them, so they have
    // to stay alive for as long as it is used.
    std::unique_ptr<TWagonsSealsClearParams> data(THbBoundObject::Create<TWagonsSealsClearParams>());
    data->SetWagonsList(&FRows);
    data->SetWagonsDataKind(2);
    IPtr<IDocumentWagonsSealsClearParamsVM> vm(new TDocumentWagonsSealsClearParamsVM(data.get(), nullptr));
    QString seen;
    // The timer must be started before Execute, because Execute does not return while the dialog
    // is open. It fires inside the dialog's event loop, notes the caption and presses Cancel.
    QTimer::singleShot(50, [&seen] {
        if (auto* f = qobject_cast<TfWagonSealsClearParams*>(QApplication::activeModalWidget())) {
            seen = f->windowTitle();
            f->Buttons.btnCancel->click();
        }
    });
    EXPECT_FALSE(TDocumentWagonsSealsClearParams().Execute(vm));
    EXPECT_EQ(seen, QStringLiteral("Usunięcie plomb dla wagonów"));
    // The rows belong to the fixture, so the parameters let go of the list before they are
    // deleted.
    data->SetWagonsList(nullptr);
}

// ---------------------------------------------------------------- type selection

namespace {
// A small fixed catalogue that gives the registry its names and sort positions.
class TCatalogue : public TInterfacedObject, public virtual IQDDokumentyInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Nazwa(const QString& t) override
    {
        return t == u"ltCIM" ? QStringLiteral("List przewozowy CIM")
               : t == u"ltELP" ? QStringLiteral("List przewozowy krajowy")
               : t == u"ltR27" ? QStringLiteral("Zawiadomienie R27")
                               : QString();
    }
    // The positions differ from the order in which the test below registers the types: ltCIM,
    // ltELP, ltR27 have 5, 1, 3, so a sorted list shows ltELP, ltR27, ltCIM.
    int Pozycja(const QString& t) override { return t == u"ltCIM" ? 5 : t == u"ltELP" ? 1 : 3; }
    bool Typ(const QString&, QString&) override { return false; }
};
} // namespace

// Checks the selection in both directions: the id passed in decides the row chosen at the start,
// and the same variable receives the id of the row accepted.
TEST_F(ParamsDialogs, TheTypeSelectionListsByPositionAndAnswersTheChosenId)
{
    IPtr<IDocumentsEditableRegistry> registry(new TDocumentsEditableRegistry(IPtr<IQDDokumentyInfo>(new TCatalogue)));
    for (const char* id : {"ltCIM", "ltELP", "ltR27"})
        registry->Add(QString::fromLatin1(id));
    IPtr<TQDDocumentEditIdSelectorView> view(new TQDDocumentEditIdSelectorView(registry));

    // ShowForm replaces the way the form is run. It has to return whether the form was accepted,
    // as Select goes by that answer.
    view->ShowForm = [](TfDocumentSelect* f) {
        f->show();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Wybór dokumentu"));
        EXPECT_EQ(f->lblDocuments->text(), QStringLiteral("Dokumenty:"));
        EXPECT_EQ(f->lstDocuments->count(), 3);
        EXPECT_EQ(f->lstDocuments->item(0)->text(), QStringLiteral("List przewozowy krajowy"));
        EXPECT_EQ(f->lstDocuments->item(2)->text(), QStringLiteral("List przewozowy CIM"));
        // ltR27 has position 3, between 1 and 5, so it stands in row 1.
        EXPECT_EQ(f->lstDocuments->currentRow(), 1) << "the given type is chosen";
        EXPECT_TRUE(f->Buttons.btnOk->isEnabled());
        Grab(f, "select-doctype.png");
        // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport
        // and not to the list widget.
        const QRect r = f->lstDocuments->visualItemRect(f->lstDocuments->item(2));
        QTest::mouseClick(f->lstDocuments->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f->lstDocuments->viewport(), Qt::LeftButton, {}, r.center());
        return f->result() == QDialog::Accepted;
    };
    QString id = QStringLiteral("ltR27");
    EXPECT_TRUE(view->Select(id));
    EXPECT_EQ(id, QStringLiteral("ltCIM")) << "a double click is OK";

    view->ShowForm = [](TfDocumentSelect* f) {
        EXPECT_EQ(f->lstDocuments->currentRow(), -1) << "an unknown id is not chosen";
        EXPECT_FALSE(f->Buttons.btnOk->isEnabled());
        // The form is not shown in this run; click() works on the button all the same.
        f->Buttons.btnCancel->click();
        return f->result() == QDialog::Accepted;
    };
    id = QStringLiteral("ltUnknown");
    EXPECT_FALSE(view->Select(id));
    // After Cancel the variable keeps the value it came with, even though no row matched it.
    EXPECT_EQ(id, QStringLiteral("ltUnknown"));
}

// Uses the Select overload that also takes an action and a caption.
TEST_F(ParamsDialogs, TheSameDialogChoosesTheTypeWhoseDefaultsGo)
{
    IPtr<IDocumentsEditableRegistry> registry(new TDocumentsEditableRegistry(IPtr<IQDDokumentyInfo>(new TCatalogue)));
    registry->Add(QStringLiteral("ltELP"));
    registry->Add(QStringLiteral("ltCIM"));
    // Records the index it is given on each run, which shows both that the action ran and for
    // which type.
    struct TAction : TInterfacedObject, virtual IDocumentTypeDataProcess {
        HB_INTERFACED_OBJECT_METHODS
        QList<int> Seen;
        void Execute(TDocumentTypeData* const& d) override { Seen << d->DocTypeIndex(); }
    };
    IPtr<TAction> action(new TAction);
    IPtr<TQDDocumentEditIdSelectorView> view(new TQDDocumentEditIdSelectorView(registry));
    view->ShowForm = [](TfDocumentSelect* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Usuwanie danych domyślnych"));
        // ltELP has position 1 and ltCIM position 5, so row 1 is ltCIM.
        f->lstDocuments->setCurrentRow(1);
        f->Buttons.btnOk->click();
        return f->result() == QDialog::Accepted;
    };
    QString id;
    EXPECT_TRUE(view->Select(id, IPtr<IDocumentTypeDataProcess>(action.get()), QStringLiteral("Usuwanie danych domyślnych")));
    EXPECT_EQ(action->Seen, QList<int>{1}) << "OK runs the action with the chosen row";
    EXPECT_EQ(id, QStringLiteral("ltCIM"));
}
