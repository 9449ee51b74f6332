#pragma once
// The settings page "Połączenie" of the carrier's service: connection,
// context and proxy options, and a test of a connection made with the
// values on the page before they are saved.
//
// Ownership: a widget owned by its host page; it keeps the test process and
// its progress window from the first test for its own lifetime.

#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataSet;
class THbFieldBinder;
struct IELPSystemConnectionTestProces;
struct IHbProgress;

inline constexpr const char* SELPConnectionTestTitle = "Test połączenia z systemem ELP";

// The two addresses the server box suggests (production, test): installation
// settings, keys "ELPAdresProdukcyjny" and "ELPAdresTestowy" of section
// [Pressdeck] in Carvantis.ini beside the program; none when not set.
QStringList QDELPServerSuggestions();

class TfOpcjeELPConnection : public QWidget {
public:
    // ACredentialsKinds: the names of the credential kinds by value.
    TfOpcjeELPConnection(QWidget* AOwner, TDataSet* AOpcje, const QList<QPair<int, QString>>& ACredentialsKinds);
    ~TfOpcjeELPConnection() override;

    QComboBox* ServerAddress() const { return FServer; }
    QLineEdit* UserName() const { return FUser; }
    QLineEdit* Password() const { return FPassword; }
    QComboBox* CredentialsKind() const { return FKind; }
    QSpinBox* CredentialsTimeOut() const { return FKindTimeOut; }
    QCheckBox* Forwarder() const { return FForwarder; }
    QList<QWidget*> ContextControls() const;
    QPushButton* TestButton() const { return FTest; }
    // Runs the connection test with the page's values (errors shown).
    void TestConnection();

private:
    void Follow();
    void RunTest();
    THbFieldBinder* FBinder;
    QComboBox* FServer;
    QLineEdit* FUser;
    QLineEdit* FPassword;
    QSpinBox* FTimeOut;
    QComboBox* FKind;
    QSpinBox* FKindTimeOut;
    QLineEdit* FCountry;
    QLineEdit* FRegon;
    QSpinBox* FUnit;
    QCheckBox* FForwarder;
    QCheckBox* FFromShipment;
    QLineEdit* FProxyHost;
    QSpinBox* FProxyPort;
    QLineEdit* FProxyUser;
    QLineEdit* FProxyPassword;
    QPushButton* FTest;
    IPtr<IELPSystemConnectionTestProces> FProcess;
    IPtr<IHbProgress> FProgress;
};

void RegisterSetupELPConnectionFactory();
