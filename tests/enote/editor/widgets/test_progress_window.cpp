// The progress window of the carrier commands as the user sees it during a
// real upload to the fake carrier (offscreen): the caption, each step's
// text in order with the bar moving, shown from Start and gone at Stop or
// Error; "Przerwij" pressed during a slow answer ends the command with its
// message while the window stays responsive, and the notes done keep their
// ids.

#include "../ELPWorkbookFixture.h"
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/editor/widgets/ufProgress.h"
#include "enote/service/FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "framework/HbExcept.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace elpfixture;

namespace {

// What the window shows each time the command tells a step.
struct TSeen {
    bool Visible;
    QString Caption, Text;
    int Bar, Maximum;
};

// A second listener on the same upload that records the window instead of the message. It reads
// the widgets each time a step is told, so it depends on the window having been updated for that
// step first.
class TWatch : public TInterfacedObject, public virtual IHbProgress {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWatch(TfProgress* AForm) : FForm(AForm) {}
    QList<TSeen> Seen;
    QList<QImage> Pictures;
    // The text passed in is ignored on purpose: the tests compare what the form displays. Each
    // call adds one entry to Seen and one to Pictures, so the same index means the same step in
    // both.
    void SetInfo(const QString&) override
    {
        Seen << TSeen{FForm->isVisible(), FForm->windowTitle(), FForm->teText->text(), FForm->pbProgress->value(),
                      FForm->pbProgress->maximum()};
        Pictures << FForm->grab().toImage();
    }
    void Error() override {}
    uint32_t GetPosition() override { return 0; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return 0; }
    // Returns itself so that calls can be chained, as the interface asks; the title is not kept.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t) override {}
    void SetStep(uint32_t) override {}
    void SetTotal(uint32_t) override {}
    void NextStep() override {}
    void Start() override {}
    void Stop() override {}

private:
    // The form of the fixture's window, borrowed and not deleted here.
    TfProgress* FForm;
};

// Fixed answers for the upload: not on behalf of the shipment's party, and no user of its own. The
// user for the connection is set in the fixture's SetUp.
class TOptions : public TInterfacedObject, public virtual IQDELPConnectionOptions {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool BehalfOfFromShipment() override { return false; }
    QString UserName() override { return QString(); }
    QString UserPassword() override { return QString(); }
};

class ProgressWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);  // lives to the end of the test program
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no upload is tried without a
        // running fake.
        ASSERT_TRUE(fake.Running());
        IPtr<IELPSystemConnectionOptionsData> data(new TELPSystemConnectionOptionsData);
        // Only the address leads to the fake; the connection factory, the sender and the upload
        // process are the real classes.
        data->SetServerAddress(fake.Url());
        data->SetUserName(QStringLiteral("nadawca"));
        data->SetUserPassword(QStringLiteral("haslo"));
        data->SetUserDomain(edCLT);
        data->SetTimeOut(10000);
        IPtr<IQDELPConnectionOptions> options(new TOptions);
        IPtr<IELPSystemConnectionFactory> connections(new TELPSystemConnectionFactory(
            IPtr<IELPSystemConnectionOptionsFactory>(new TELPSystemConnectionOptionsDataFactory(data)), nullptr, nullptr));
        upload = IPtr<TELPDocumentUploadProcess>(new TELPDocumentUploadProcess(
            connections, false, IPtr<IELPShipmentSender>(new TELPShipmentSender(options)), options));
        window = new TfpProgress;
        windowRef = IPtr<IHbProgress>(window);
        windowRef->SetTitle(QStringLiteral("Rejestrowanie przesyłki ELP"));
        // The window is added before the watch, because the watch reads what the window has just
        // shown.
        upload->ProgressAdd(windowRef);
        watch = new TWatch(window->Form());
        watchRef = IPtr<IHbProgress>(watch);
        upload->ProgressAdd(watchRef);
    }
    static void Save(const QImage& AImage, const QString& AName)
    {
        AImage.save(QStringLiteral(ELP_PROGRESS_PNG_DIR "/") + AName);
    }

    TFakeCarrier fake;
    IPtr<TELPDocumentUploadProcess> upload;
    // The raw pointer gives access to Form(), which the IHbProgress reference is not used for; the
    // reference next to it holds the same object.
    TfpProgress* window;
    IPtr<IHbProgress> windowRef;
    TWatch* watch;
    IPtr<IHbProgress> watchRef;
};

} // namespace

TEST_F(ProgressWindow, AnUploadShowsItsStepsInOrderWithTheBarMoving)
{
    TBook book(2);
    EXPECT_FALSE(window->Form()->isVisible()) << "hidden until Start";
    // Runs on the test's own thread and returns when the command is over, so Seen is complete on
    // the next lines.
    upload->ExecuteAll(book.VMRef);
    EXPECT_FALSE(window->Form()->isVisible()) << "hidden by Stop";
    // Three steps before the first note and two for each note: 3 + 2 x 2 = 7 texts.
    const QStringList texts{"Walidacja dokumentów ELP...", "Nawiązywanie połączenia z systemem ELP...", "Pobrano token.",
                            "Wysyłanie przesyłki nr: 1",   "Wysłano przesyłkę nr: 1",                   "Wysyłanie przesyłki nr: 2",
                            "Wysłano przesyłkę nr: 2"};
    // ASSERT, not EXPECT, since the loop and Pictures[3] below index into the lists and must not
    // run past a short one.
    ASSERT_EQ(watch->Seen.size(), texts.size());
    // Starts below zero so that a first position of 0 passes. Equal neighbours pass too, and the
    // check after the loop asks that the bar has moved overall.
    int bar = -1;
    for (int i = 0; i < texts.size(); ++i) {
        const TSeen& s = watch->Seen[i];
        EXPECT_TRUE(s.Visible) << i;
        EXPECT_EQ(s.Caption, QStringLiteral("Rejestrowanie przesyłki ELP"));
        EXPECT_EQ(s.Text, texts[i]);
        EXPECT_EQ(s.Maximum, 6) << "2 x 2 notes + 2";
        EXPECT_GE(s.Bar, bar) << "the bar never goes back";
        bar = s.Bar;
    }
    EXPECT_GT(watch->Seen.last().Bar, watch->Seen.first().Bar);
    EXPECT_EQ(window->Form()->size(), QSize(381, 83));
    EXPECT_TRUE(window->Form()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->Form()->btCancel->text(), QStringLiteral("Przerwij"));
    // Index 3 is the fourth step, the sending of note 1.
    Save(watch->Pictures[3], QStringLiteral("progress-sending-1.png"));
}

TEST_F(ProgressWindow, AnErrorHidesTheWindow)
{
    TBook book(1);
    // The upload is answered with status 400, so the command must end in an exception and the
    // window must be hidden by another way than a normal end.
    fake.Answer("POST", "api/b2b/shipment/upload", 400, R"({"errors":[{"message":"Zły dokument"}],"warnings":[]})");
    EXPECT_THROW(upload->ExecuteAll(book.VMRef), HbException);
    EXPECT_FALSE(window->Form()->isVisible());
    // Sending note 1 was the last step told before the refusal. Hiding the form does not clear its
    // text.
    EXPECT_EQ(window->Form()->teText->text(), QStringLiteral("Wysyłanie przesyłki nr: 1")) << "the text stays";
}

TEST_F(ProgressWindow, PrzerwijStopsASlowCarrierAndTheNotesDoneKeepTheirIds)
{
    TBook book(3);
    // Each upload is held for 1500 ms, so the first note is answered at about 1500 and the second
    // would be at about 3000. The click at 2200 falls between them.
    fake.Config(QJsonObject{{"delays", QJsonObject{{"shipment/upload", 1500}}}});
    QElapsedTimer clock;
    // pressed while the second note waits for the carrier
    QTimer::singleShot(2200, window->Form(), [this] {
        Save(window->Form()->grab().toImage(), QStringLiteral("progress-before-stop.png"));
        QTest::mouseClick(window->Form()->btCancel, Qt::LeftButton);
    });
    clock.start();
    QString message;
    try {
        upload->ExecuteAll(book.VMRef);
    } catch (const HbException& e) {
        // If nothing is thrown the message stays empty and the comparison below fails.
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Operacja została przerwana przez użytkownika."));
    EXPECT_LT(clock.elapsed(), 3400) << "the slow answer is not waited for";
    // The first note was answered before the click and keeps its number. The second was still
    // waiting and the third had not had its turn, so both stay without one.
    EXPECT_EQ(book.Info(0)->ShipmentId(), QStringLiteral("1001"));
    EXPECT_TRUE(book.Info(1)->ShipmentId().isEmpty());
    EXPECT_TRUE(book.Info(2)->ShipmentId().isEmpty());
    EXPECT_FALSE(window->Form()->isVisible());
}
