// The dialog "Parametry grupowania przesyłek" as the user sees it
// (offscreen): its texts and limits, OK enabled only while date, administration
// and station are there, the caller's parameters changed on OK only.

#include "enote/editor/widgets/uELPUI.GroupParams.h"
#include "framework/HbRTTIUtils.h"
#include "platform/rtl/DateTime.h"
#include <QApplication>
#include "framework/ui/DBCtrlsEh.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same filled `given`. Run puts it through the real grouping process,
// with a callback in place of the modal loop: the callback works the dialog's widgets and its true
// or false stands for how the user closed it.
class GroupParamsDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so it is made only when no other suite has
        // made it. QApplication keeps a reference to argc and uses argv for its whole life, hence
        // the static variables above.
        if (!QApplication::instance())
            new QApplication(argc, argv);
        RegisterELPDocumentModelTypes();
    }
    void SetUp() override
    {
        // Three valid values, so that OK starts enabled and a test has to spoil one of them to see
        // it disabled.
        given.SetDateTime(EncodeDateTime(2026, 12, 28, 9, 30, 0, 0));
        given.SetAdministration(QStringLiteral("51"));
        given.SetStationCode(QStringLiteral("123456"));
    }
    // DialogExec is static and outlives the test. Left set, it would run this test's callback in
    // the next process that asks for the dialog.
    void TearDown() override { TELPDocumentGroupingParamsProcess::DialogExec = nullptr; }
    // Makes a new process and view-model for each call, so only `given` carries over from one Run
    // to the next. The result is that of Execute: the tests expect false after a cancel and true
    // after an accepted dialog.
    bool Run(const std::function<bool(TfELPGroupingParams&)>& AUser)
    {
        // Has to be set before Execute, which is where the callback is called with the dialog.
        TELPDocumentGroupingParamsProcess::DialogExec = AUser;
        TELPDocumentGroupingParamsProcess process(IPtr<IELPDocumentGroupingParamsVM>(new TELPDocumentGroupingParamsVM));
        return process.Execute(&given);
    }
    TELPShipmentsGroupData given;
};

} // namespace

TEST_F(GroupParamsDialog, ShowsTheParametersWithTheirTextsAndLimits)
{
    Run([](TfELPGroupingParams& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Parametry grupowania przesyłek"));
        EXPECT_EQ(d.findChild<QGroupBox*>("grpParams")->title(), QStringLiteral("&Parametry:"));
        QStringList labels;
        // findChildren goes down the whole widget tree, so labels inside the group box are found
        // too. The check below asks only that each text is there, not where or in which order.
        for (QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        for (const char* t : {"Data i czas:", "Kod zarządu:", "Kod stacji:"})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
        // The hour 9 from SetUp is shown with a leading zero, and the seconds are not shown.
        EXPECT_EQ(d.deDateTime->text(), QStringLiteral("2026-12-28 09:30")) << "the settings' date separator";
        EXPECT_EQ(d.deDateTime->toolTip(), QStringLiteral("Data i czas grupowania przesyłek"));
        EXPECT_EQ(d.leAdministration->text(), QStringLiteral("51"));
        EXPECT_EQ(d.leAdministration->maxLength(), 2);
        EXPECT_EQ(d.leAdministration->toolTip(), QStringLiteral("Kod zarządu kolei utworzenia grupowania"));
        EXPECT_EQ(d.leStationCode->maxLength(), 10);
        EXPECT_EQ(d.leStationCode->toolTip(), QStringLiteral("Kod stacji kolei utworzenia grupowania"));
        EXPECT_EQ(d.btnOk->text(), QStringLiteral("OK"));
        EXPECT_EQ(d.btnOk->toolTip(), QStringLiteral("Zamknięcie okienka i zatwierdzenie wykonanych zmian"));
        EXPECT_EQ(d.btnCancel->text(), QStringLiteral("Anuluj"));
        EXPECT_EQ(d.btnCancel->toolTip(), QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian."));
        EXPECT_EQ(d.btnHelp->text(), QStringLiteral("Po&moc"));
        EXPECT_TRUE(d.btnOk->isEnabled());
        d.grab().save(QStringLiteral(ELP_PROGRESS_PNG_DIR "/group-params.png"));
        // Ends the run as a cancel, since this test only looks at the dialog.
        return false;
    });
}

TEST_F(GroupParamsDialog, OkFollowsTheValidityAndOnlyOkCopiesBack)
{
    // an empty station code, then a zero date keep OK disabled
    EXPECT_FALSE(Run([](TfELPGroupingParams& d) {
        // Date and administration are still valid here, so the empty station code alone must
        // disable OK.
        d.leStationCode->clear();
        EXPECT_FALSE(d.btnOk->isEnabled());
        QTest::keyClicks(d.leStationCode, "654321");
        EXPECT_TRUE(d.btnOk->isEnabled());
        // The station code was made valid again just above, which leaves the cleared date as the
        // only reason for the disabled button.
        d.deDateTime->clear();
        EXPECT_FALSE(d.btnOk->isEnabled()) << "no date and time";
        QTest::keyClicks(d.deDateTime, "2026-12-29 07:15");
        EXPECT_TRUE(d.btnOk->isEnabled()) << "a typed date and time";
        // The click sets the dialog's result at once, so the next line can read it: Rejected here,
        // which makes Run return false.
        d.btnCancel->click();
        return d.result() == QDialog::Accepted;
    }));
    // The dialog held 654321 and 2026-12-29 07:15 when it was cancelled. Both fields of `given`
    // must still have the values from SetUp.
    EXPECT_EQ(given.StationCode(), QStringLiteral("123456")) << "cancelled after edits: as it was";
    EXPECT_EQ(given.GetDateTime(), EncodeDateTime(2026, 12, 28, 9, 30, 0, 0));

    EXPECT_TRUE(Run([](TfELPGroupingParams& d) {
        // Cleared first, because keyClicks adds to the text already there. With room for two
        // characters, typing 567 leaves 56.
        d.leAdministration->clear();
        QTest::keyClicks(d.leAdministration, "567");  // the third character is refused
        d.btnOk->click();
        return d.result() == QDialog::Accepted;
    }));
    EXPECT_EQ(given.Administration(), QStringLiteral("56"));
    // This second dialog was filled from `given` again, so the code typed in the cancelled run
    // must not show up here.
    EXPECT_EQ(given.StationCode(), QStringLiteral("123456"));

    // a date and time typed in the dialog reaches the caller through the binding
    EXPECT_TRUE(Run([](TfELPGroupingParams& d) {
        d.deDateTime->clear();
        QTest::keyClicks(d.deDateTime, "2027-01-04 13:05");
        d.btnOk->click();
        return d.result() == QDialog::Accepted;
    }));
    // The typed text has no seconds, so 13:05 must come back with seconds and milliseconds of zero
    // for the values to be equal.
    EXPECT_EQ(given.GetDateTime(), EncodeDateTime(2027, 1, 4, 13, 5, 0, 0));
}

// The dialog's buttons are the editors' shared ones: Help is the help-context
// action, OK closes the dialog only through the view-model's process.
TEST_F(GroupParamsDialog, OkIsTheViewModelsProcessAndHelpTheContextAction)
{
    // Built directly, without Run, so that the view-model can be attached and detached by hand.
    TfELPGroupingParams d;
    EXPECT_NE(d.Buttons.actHelp, nullptr);
    EXPECT_EQ(d.btnHelp->text(), QStringLiteral("Po&moc"));
    IPtr<IELPDocumentGroupingParamsVM> vm(new TELPDocumentGroupingParamsVM);
    // The data is filled before the view-model is attached, so OK is expected to be enabled right
    // after SetViewModel.
    vm->GetData()->Assign(&given);
    d.SetViewModel(vm);
    EXPECT_TRUE(d.btnOk->isEnabled());
    EXPECT_TRUE(vm->GetExecuteProcess()->Available());
    EXPECT_EQ(vm->GetExecuteProcess().get(), vm->GetExecuteProcess().get()) << "made once";
    d.SetViewModel(nullptr);
    EXPECT_EQ(d.Buttons.actOk->Process(), nullptr) << "detached: OK has no process";
    // With no process behind OK the click must not accept the dialog. The result of a new QDialog
    // is Rejected, so it has to stay that way.
    d.btnOk->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    // The local `vm` still holds the view-model after the dialog has let go of it, so its data can
    // be read to show that the edit did not arrive.
    d.leStationCode->setText(QStringLiteral("999"));
    EXPECT_EQ(vm->GetData()->StationCode(), QStringLiteral("123456")) << "a detached edit writes nothing";
}

TEST(ELPShipmentsGroupData, ChangesAreToldOnceAndTheLimitsValidate)
{
    RegisterELPDocumentModelTypes();
    // The validators are shared by the whole program. Clearing before preparing gives the defaults
    // whatever ran earlier, and the clearing at the end leaves none of them behind.
    THbAttributesValidator::ClearValidators();
    THbAttributesValidator::PrepareDefaultValidators();
    TELPShipmentsGroupData d;
    QStringList told;
    // Both forms of Notify write to the same list, so a change is recorded whichever form the
    // notifier calls.
    struct TListen : TInterfacedObject, IHbChangedNotified {
        HB_INTERFACED_OBJECT_METHODS
        QStringList* Told = nullptr;
        void Notify(TObject*, const THbNameSet& names) override { *Told << names.values(); }
        void Notify(TObject*, const QStringList& names) override { *Told << names; }
    };
    auto* listen = new TListen;
    IPtr<IHbChangedNotified> listenRef(listen);
    listen->Told = &told;
    d.Notifier()->Attach(listen);
    d.SetAdministration(QStringLiteral("51"));
    d.SetAdministration(QStringLiteral("51"));
    EXPECT_EQ(told, QStringList{"Administration"}) << "the same value tells nothing";
    d.SetStationCode(QStringLiteral("123"));
    EXPECT_NO_THROW(d.Validate());
    // The setter takes the long value without complaint; the limit of two is applied by Validate.
    d.SetAdministration(QStringLiteral("512"));
    EXPECT_THROW(d.Validate(), Exception) << "three characters of administration";
    // Back to a valid administration, so the next exception can come only from the eleven
    // characters of station code, one above its limit of ten.
    d.SetAdministration(QStringLiteral("51"));
    d.SetStationCode(QStringLiteral("12345678901"));
    EXPECT_THROW(d.Validate(), Exception) << "eleven of station code";
    // Locals are destroyed in reverse order, so `d` outlives both the listener and `told`.
    // Detaching keeps it from holding a listener that is gone.
    d.Notifier()->Detach(listen);
    THbAttributesValidator::ClearValidators();
}
