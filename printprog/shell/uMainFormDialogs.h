#pragma once
// The main window's small dialogs: the about box, the zoom choice and the
// go-to of a document or page; the program's error display; and the
// desktop's beep as the editors' signal. Each dialog is a Qt window owned
// by its parent.

#include "documents/contract/uQDSignalIntf.h"
#include <QDialog>
#include <QString>

class QButtonGroup;
class QLabel;
class QSpinBox;

// "O programie...": the version, the commit the build records (no line
// without one) and the maker's address (an installation setting; no link
// without one), opened in the desktop's browser when clicked.
class TFAboutBox : public QDialog {
    Q_OBJECT
public:
    TFAboutBox(const QString& AVersion, const QString& ACommit, const QString& AAddress, QWidget* parent = nullptr);
    QLabel* Version = nullptr;
    QLabel* lblCommit = nullptr;
    QLabel* LAddress = nullptr;
};

// "Powiększenie": the zoom indexes of the scale box.
class TFSizing : public QDialog {
    Q_OBJECT
public:
    explicit TFSizing(QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    QButtonGroup* Items = nullptr;
};

// "Idź do listu...": a number from 1 to FMax; a number outside stays with
// the range message.
class TFGotoPage : public QDialog {
    Q_OBJECT
public:
    explicit TFGotoPage(QWidget* parent = nullptr);
    int FCurrent = 0;
    int FMax = 0;
    int GetPageNo() const;
    QSpinBox* NEPage = nullptr;
    // Shows the range message (the application's error display by default).
    std::function<void(const QString&)> ShowError;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// True when the program runs on a platform nobody sees (offscreen, minimal):
// questions and error boxes then go to standard error and nothing waits.
bool QDHeadless();
// Shows the error: a box captioned "Błąd" with a display, else one line on
// standard error.
void QDShowError(const QString& AMessage, QWidget* AParent = nullptr);
// The same without waiting: a box that stays while the program goes on
// (queued commands keep running); without a screen as QDShowError.
void QDShowErrorNonModal(const QString& AMessage, QWidget* AParent);

// Shows the help page of a help context in the desktop's browser.
void QDShowHelpContext(int AContext);

void RegisterQDSignal();
