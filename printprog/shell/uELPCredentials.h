#pragma once
// The carrier-service login the program asks for when its options say so:
// the dialog "Logowanie do systemu ELP" and the process the credential
// sources run it through (IELPCredentialsReadProcess).
//
// Ownership: the dialog lives only while the process runs it; the process
// holds the password coder it was given.

#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/shell/uQDUtils.h"
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

inline constexpr const char* SELPCredentialsCaption = "Logowanie do systemu ELP";

class TfELPCredentials : public QDialog {
    Q_OBJECT
public:
    explicit TfELPCredentials(QWidget* parent = nullptr);
    QLineEdit* UserLogin() const { return FLogin; }
    QLineEdit* UserPassword() const { return FPassword; }
    QPushButton* OkButton() const { return FOk; }

private:
    void UpdateOk();
    QLineEdit* FLogin;
    QLineEdit* FPassword;
    QPushButton* FOk;
};

// Adds the reveal button to a password box: pressed, the text shows.
void AddPasswordRevealButton(QLineEdit* AEdit);

class TELPCredentialsFormProcess : public TInterfacedObject, public virtual IELPCredentialsReadProcess {
    HB_CLASS(TELPCredentialsFormProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPCredentialsFormProcess(const IPtr<IQDPasswordCoder>& APassword) : FPassword(APassword) {}
    // The boxes take AData as it is; anything but OK aborts silently; on OK
    // the login and the encoded password come back.
    void Execute(TELPCredentialsData& AData) override;
    // Lets a test answer the dialog: true for OK.
    std::function<bool(TfELPCredentials&)> DialogExec;

private:
    IPtr<IQDPasswordCoder> FPassword;
};

void RegisterELPCredentialsTypes();
