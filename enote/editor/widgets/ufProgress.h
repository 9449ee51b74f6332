#pragma once
// The progress window of the long e-note commands (sending, status,
// dictionaries): a small tool window on top of the main window with one
// line of text, a bar and "Przerwij". While it is shown the window keeps
// the program responsive during the carrier's calls and lets the user stop
// them; the rest of the program takes no input meanwhile.
//
// Ownership: TfpProgress is reference counted and owns its window (made
// without a parent, freed with it).

#include "enote/editor/uELPDocument.Processes.h"
#include "framework/MsgHttp.h"
#include <QWidget>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

inline const QString SELPProgressCancel = QStringLiteral("Przerwij");

// A one-line text box as a progress display: the info text is shown from its
// start and painted at once (the carrier's calls keep the event loop busy).
// Only the info is shown; the box may go before the display.
IPtr<IHbProgress> ELPLineEditProgress(QLineEdit* AEdit);
// The program's main window when one is shown, else nullptr: the windows of
// the e-note commands centre on it.
QWidget* ELPShownMainWindow();

class TfProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfProgress(QWidget* AParent = nullptr);
    QProgressBar* pbProgress;
    QLineEdit* teText;
    QPushButton* btCancel;
};

class TfpProgress : public TInterfacedObject, public virtual IHbProgress, public virtual IHbProgressCancel {
    HB_CLASS(TfpProgress, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TfpProgress();
    ~TfpProgress() override;

    void Error() override;
    uint32_t GetPosition() override { return FProgresGroup->GetPosition(); }
    uint32_t GetStep() override { return FProgresGroup->GetStep(); }
    uint32_t GetTotal() override { return FProgresGroup->GetTotal(); }
    // The line at once, repainted: the window shows it during a blocking call.
    void SetInfo(const QString& AText) override;
    // The window's caption; the progress itself.
    IPtr<IHbProgress> SetTitle(const QString& AText) override;
    void SetPosition(uint32_t AValue) override { FProgresGroup->SetPosition(AValue); }
    void SetStep(uint32_t AValue) override { FProgresGroup->SetStep(AValue); }
    void SetTotal(uint32_t AValue) override { FProgresGroup->SetTotal(AValue); }
    void NextStep() override { FProgresGroup->NextStep(); }
    // Shown centred on the main window; the carrier's calls check it from now.
    void Start() override;
    void Stop() override;
    // True once "Przerwij" was pressed during this run.
    bool Cancelled() override { return FCancelled; }

    TfProgress* Form() const { return FForm.get(); }

private:
    void Hide();
    std::unique_ptr<TfProgress> FForm;
    IPtr<IHbProgressGroup> FProgresGroup;
    std::unique_ptr<THttpTransferCheckScope> FCheck;
    bool FCancelled = false;
};
