/*
 * Shows how a long command is going in a small tool window and turns a click on btCancel into a
 * stop of the running transfer. TfpProgress passes texts and positions to a group of two displays,
 * the bar and the text line, and looks after the window itself. Start shows the window and puts a
 * transfer check in force that runs the event loop and answers from FCancelled. Stop and Error
 * both end in Hide, which lifts that check.
 */
#include "enote/editor/widgets/ufProgress.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

class TEditProgress : public TInterfacedObject, public virtual IHbProgress {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TEditProgress(QLineEdit* AEdit) : FEdit(AEdit) {}
    void Error() override {}
    uint32_t GetPosition() override { return 0; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return 0; }
    void SetInfo(const QString& AText) override
    {
        if (FEdit) {
            FEdit->setText(AText);
            // setText leaves the cursor at the end, which would scroll a long text to its tail.
            FEdit->setCursorPosition(0);
            FEdit->repaint();
        }
    }
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t) override {}
    void SetStep(uint32_t) override {}
    void SetTotal(uint32_t) override {}
    void NextStep() override {}
    void Start() override {}
    void Stop() override {}

private:
    QPointer<QLineEdit> FEdit;
};

} // namespace

IPtr<IHbProgress> ELPLineEditProgress(QLineEdit* AEdit)
{
    return IPtr<IHbProgress>(new TEditProgress(AEdit));
}

QWidget* ELPShownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
// caption alone, so the user has btCancel and no close button.
TfProgress::TfProgress(QWidget* AParent) : QWidget(AParent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fProgress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    teText = new QLineEdit(this);
    teText->setObjectName(QStringLiteral("teText"));
    teText->setReadOnly(true);
    teText->setFrame(false);
    teText->setFocusPolicy(Qt::NoFocus);
    // the window's own colour: a line of text, not a field to type in
    QPalette p = teText->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    teText->setPalette(p);
    layout->addWidget(teText);
    auto* row = new QHBoxLayout;
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    row->addWidget(pbProgress, 1);
    btCancel = new QPushButton(SELPProgressCancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    row->addWidget(btCancel);
    layout->addLayout(row);
    resize(381, 83);
}

TfpProgress::TfpProgress() : FForm(new TfProgress)
{
    // FForm is declared before the group, so the bar and the line exist by now and are destroyed
    // after the displays that point at them.
    FProgresGroup = IPtr<IHbProgressGroup>(new THbProgressGroup(
        {IPtr<IHbProgress>(new THbcxProgressBarAdapter(FForm->pbProgress)), ELPLineEditProgress(FForm->teText)}));
    QObject::connect(FForm->btCancel, &QPushButton::clicked, FForm.get(), [this] {
        FCancelled = true;
        FForm->btCancel->setEnabled(false);
    });
}

TfpProgress::~TfpProgress()
{
    FCheck.reset();
}

void TfpProgress::Start()
{
    FProgresGroup->Start();
    FCancelled = false;
    FForm->btCancel->setEnabled(true);
    // With the window at 381 by 83 and the main window's centre at (500, 400), the corner goes to
    // (310, 359). Without a main window the position is left as it is.
    if (QWidget* main = ELPShownMainWindow())
        FForm->move(main->geometry().center() - QPoint(FForm->width() / 2, FForm->height() / 2));
    // the other windows take no input while a command runs in between its calls
    FForm->setWindowModality(Qt::ApplicationModal);
    // Qt applies a changed modality when a window is next shown, so it is set before this call.
    FForm->show();
    FForm->raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A second Start without a Stop keeps the check already in force. FCancelled was cleared
    // above, so a click from an earlier run cannot stop this one.
    if (!FCheck)
        FCheck = std::make_unique<THttpTransferCheckScope>([this] {
            // paints, and takes the click on "Przerwij", while the carrier answers
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !FCancelled;
        });
}

void TfpProgress::Hide()
{
    // The check goes first, so no later transfer asks a hidden window. FCancelled is kept, and
    // Cancelled still answers for the finished run until the next Start.
    FCheck.reset();
    FForm->hide();
}

void TfpProgress::Stop()
{
    FProgresGroup->Stop();
    Hide();
}

void TfpProgress::Error()
{
    FProgresGroup->Error();
    Hide();
}

void TfpProgress::SetInfo(const QString& AText)
{
    FProgresGroup->SetInfo(AText);
    if (FForm->isVisible()) {
        FForm->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

IPtr<IHbProgress> TfpProgress::SetTitle(const QString& AText)
{
    FForm->setWindowTitle(AText);
    return IPtr<IHbProgress>(this);
}
