#pragma once
// The mail dialog of the preview, "Wyślij e-mailem...": which pages
// ("letters") go, in which format the attachment is written, to whom and
// with which subject. The caller fills it, shows it modally and reads the
// answers; the dialog itself only checks the recipient's address. Its form
// store keeps the placement, the choice of pages, the recipient and the
// subject per user.
//
// Ownership: a QDialog owned by its Qt parent; it owns its form store, not
// the store host.

#include "framework/ui/stores/HbFormStore.h"
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

// One row of the export-format dictionary the combo box offers.
struct TQDExportFormat {
    QString Id;
    QString Nazwa;
    QString Rozszerzenie;
};

class TFSend : public QDialog {
    Q_OBJECT
public:
    // AHost: where the form store keeps its values (nullptr: the store-host
    // repository's default, if any).
    explicit TFSend(QWidget* parent = nullptr, THbCustomStoreHost* AHost = nullptr);
    ~TFSend() override;

    static constexpr int HelpContext = 600;

    // Caller's preparation, before showing.
    void SetFormats(const QList<TQDExportFormat>& AFormats);
    void SetAttachmentFormat(const QString& AId);
    QString AttachmentFormat() const { return FAttachmentFormat; }
    int FCurrent = 0;                   // current page; 0: none
    bool FOdbiorcaAdresWymagany = false;
    QStringList FPages;                 // the texts of the pages offered

    // After OK: the numbers (position + 1) of the marked pages, last first.
    QList<int> SelectedLettersList() const;
    QString Odbiorca() const;
    QString Subject() const;

    // The controls by their names (tests and the form store).
    QComboBox* CBExportAs = nullptr;
    QListWidget* CLLetters = nullptr;
    QMenu* PMMenu = nullptr;
    QRadioButton* RBAll = nullptr;
    QRadioButton* RBCurrent = nullptr;
    QRadioButton* RBSelected = nullptr;
    QLineEdit* leOdbiorca = nullptr;
    QLineEdit* leSubject = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BHelp = nullptr;
    THbFormStore* FormStorage() const { return FFormStorage.get(); }

    // Marks only the current page.
    void MarkCurrentLetter();
    void MarkAll(bool AChecked);
    // The OK button's checks; raises HbException with the focus on the
    // recipient, else closes with OK.
    void CheckAndAccept();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OptionChanged();
    void LoadValues();
    void SaveValues();

    QString FAttachmentFormat;
    std::unique_ptr<THbFormStore> FFormStorage;
    bool FFilled = false;
};
