#pragma once
// What the editors' parameter dialogs share: the OK, Cancel and Help
// buttons with their actions and hints, the wagon choice radio group, the
// window frame (title bar with the system menu only, centred on the main
// window, the program's icon) and the modal run with the normal cursor.
//
// Ownership: every widget and action is a child of its form.

#include "framework/HbProcesses.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbForms.h"
#include <QPointer>
#include <QPushButton>

class QBoxLayout;
class TcxRadioGroup;

inline const QString SFormActOkHint = QStringLiteral("Zamknięcie okienka i zatwierdzenie wykonanych zmian");
inline const QString SFormActCancelHint = QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian.");

struct TDialogButtons {
    THbPermissionProcessIntfAction* actOk = nullptr;
    THbAction* actCancel = nullptr;
    THbHelpContextAction* actHelp = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    // The buttons show the actions' state.
    void Refresh();
};

// The three buttons at the right end of a row added to `layout`; Cancel
// closes the form with Cancel, OK runs actOk.
TDialogButtons CreateDialogButtons(THbForm* form, QBoxLayout* layout);

// "Wagony: " with "Bieżący (1)", "Wybrane", "Wszystkie" side by side.
TcxRadioGroup* CreateWagonsRadioGroup(QWidget* parent);
// The item captions with the counts: "Wybrane (%d)", "Wszystkie (%d)".
void SetWagonsRadioCounts(TcxRadioGroup* group, int selected, int all);

// OK's process of a dialog: runs the view-model's process, then closes the
// form with OK; available while that process is. Holds the process; the
// form only weakly (it may go first).
class TCloseAfterProcess : public THbCustomProcess {
public:
    TCloseAfterProcess(const IPtr<IHbProcess>& AProcess, QDialog* AForm) : FProcess(AProcess), FForm(AForm) {}
    bool Available() override { return FProcess && FProcess->Available(); }
    void Execute() override;
    void CreateCustomData() override {}

private:
    IPtr<IHbProcess> FProcess;
    QPointer<QDialog> FForm;
};

// Title bar with the system menu only.
void SetDialogFrame(QDialog* form);
// Centres the form on the program's main window (the active one, else
// the first top-level window shown), with its icon.
void PlaceOnMainWindow(QDialog* form);
// Shows the form modally with the normal cursor; True on OK.
bool ExecuteParamsForm(QDialog* form);
