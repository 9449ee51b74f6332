/*
 * Builds the settings page for the carrier's connection and runs a connection test on the values
 * still standing in its controls. The factory registered at the end turns the credential kinds'
 * names into a list and gives it to the widget. The constructor makes the controls, names them
 * after their fields, binds them by those names, loads them and lets Follow set which are enabled.
 * TestConnection handles the cursor and errors around RunTest, which copies the controls into the
 * process's options and executes it. The process and its progress window are made at the first
 * test and reused.
 */
#include "printprog/shell/uSetupELPConnection.h"

#include "enote/model/uELPDocument.Intf.h"
#include "framework/HbFileUtils.h"
#include "framework/data/HbDataSetPersistent.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/shell/uELPCredentials.h"
#include "printprog/shell/uMainFormProcesses.h"
#include "printprog/shell/uQDUtils.h"
#include "printprog/shell/uQDEnums.h"
#include "printprog/shell/uSetup.h"
#include "printprog/shell/uSetupPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QStringList QDELPServerSuggestions()
{
    const QString ini = FindFileCaseInsensitive(AppDir() + QStringLiteral("/Carvantis.ini"));
    // Without the file the list is empty and the server box just offers no suggestions; an address
    // can still be typed.
    if (!QFileInfo(ini).isFile())
        return {};
    TMemIniFile file(ini);
    QStringList result;
    for (const char* key : {"ELPAdresProdukcyjny", "ELPAdresTestowy"}) {
        // A missing key reads as empty, and a value of blanks becomes empty once trimmed; both are
        // skipped, so the result holds no, one or two addresses, the production one first.
        const QString address = file.ReadString(QStringLiteral("Pressdeck"), QString::fromLatin1(key), QString()).trimmed();
        if (!address.isEmpty())
            result << address;
    }
    return result;
}

TfOpcjeELPConnection::TfOpcjeELPConnection(QWidget* AOwner, TDataSet* AOpcje, const QList<QPair<int, QString>>& ACredentialsKinds)
    : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fOpcjeELPConnection"));
    FBinder = new TQDFieldBinder(this, AOpcje);
    FBinder->setObjectName(QStringLiteral("binder"));
    // The object name doubles as the field name: the binder calls further down read it back. A
    // control must pass through here before it is bound, and a changed name binds it to another
    // field.
    auto named = [](QWidget* w, const char* field) {
        w->setObjectName(QString::fromLatin1(field));
        return w;
    };
    auto* outer = new QVBoxLayout(this);

    auto* connection = new QGroupBox(QStringLiteral(" Parametry połączenia: "), this);
    auto* cf = new QFormLayout(connection);
    FServer = new QComboBox(connection);
    FServer->setEditable(true);
    FServer->setInsertPolicy(QComboBox::NoInsert);
    FServer->addItems(QDELPServerSuggestions());
    FServer->setToolTip(QStringLiteral("Adres serwera obsługującego komunikację B2B z systemem ELP."));
    cf->addRow(QStringLiteral("Serwer:"), named(FServer, "ELPConnection.ServerAddress"));
    FUser = new QLineEdit(connection);
    cf->addRow(QStringLiteral("Login:"), named(FUser, "ELPConnection.ServerUserName"));
    FPassword = new QLineEdit(connection);
    AddPasswordRevealButton(FPassword);
    cf->addRow(QStringLiteral("Hasło:"), named(FPassword, "ELPConnection.ServerPassword"));
    FTimeOut = new QSpinBox(connection);
    FTimeOut->setRange(0, 3600000);
    FTimeOut->setSingleStep(1000);
    FTimeOut->setToolTip(QStringLiteral("Maksymalny czas oczekiwania na odpowiedź serwera wyrażony w milisekundach"));
    cf->addRow(QStringLiteral("Timeout [ms]:"), named(FTimeOut, "ELPConnection.ServerTimeOut"));
    FKind = new QComboBox(connection);
    // The kind's value travels as item data, because Follow compares that value and not the
    // position in the list.
    for (const auto& [value, name] : ACredentialsKinds)
        FKind->addItem(name, value);
    cf->addRow(QStringLiteral("Dane logowania:"), named(FKind, "ELPConnection.CredentialsKind"));
    FKindTimeOut = new QSpinBox(connection);
    // The upper limit is 365 days in seconds, 24 * 3600 * 365 = 31 536 000, which fits an int; a
    // step is one minute.
    FKindTimeOut->setRange(0, 24 * 3600 * 365);
    FKindTimeOut->setSingleStep(60);
    cf->addRow(QStringLiteral("Ważność danych logowania [s]:"), named(FKindTimeOut, "ELPConnection.CredentialsTimeOut"));
    outer->addWidget(connection);

    auto* context = new QGroupBox(QStringLiteral(" Kontekst: "), this);
    auto* xf = new QFormLayout(context);
    FCountry = new QLineEdit(context);
    xf->addRow(QStringLiteral("Kraj:"), named(FCountry, "ELPConnection.BehalfOfCountryCode"));
    FRegon = new QLineEdit(context);
    FRegon->setToolTip(QStringLiteral("Numer regon nadawcy."));
    xf->addRow(QStringLiteral("Regon:"), named(FRegon, "ELPConnection.BehalfOfRegon"));
    FUnit = new QSpinBox(context);
    FUnit->setRange(0, 999999);
    FUnit->setToolTip(QStringLiteral("Numer jednostki organizacyjnej nadawcy"));
    xf->addRow(QStringLiteral("Jednostka:"), named(FUnit, "ELPConnection.BehalfOfOrganizationalUnit"));
    FForwarder = new QCheckBox(QStringLiteral("Spedytor"), context);
    xf->addRow(named(FForwarder, "ELPConnection.Forwarder"));
    FFromShipment = new QCheckBox(QStringLiteral("Kontekst z danych przesyłki"), context);
    xf->addRow(named(FFromShipment, "ELPConnection.BehalfOfFromShipment"));
    outer->addWidget(context);

    auto* proxy = new QGroupBox(QStringLiteral(" Konfiguracja proxy: "), this);
    auto* pf = new QFormLayout(proxy);
    FProxyHost = new QLineEdit(proxy);
    pf->addRow(QStringLiteral("Serwer:"), named(FProxyHost, "NetworkConnection.ProxyHost"));
    FProxyPort = new QSpinBox(proxy);
    FProxyPort->setRange(0, 65535);
    pf->addRow(QStringLiteral("Port:"), named(FProxyPort, "NetworkConnection.ProxyPort"));
    FProxyUser = new QLineEdit(proxy);
    pf->addRow(QStringLiteral("Login:"), named(FProxyUser, "NetworkConnection.ProxyUserName"));
    FProxyPassword = new QLineEdit(proxy);
    AddPasswordRevealButton(FProxyPassword);
    pf->addRow(QStringLiteral("Hasło:"), named(FProxyPassword, "NetworkConnection.ProxyPassword"));
    outer->addWidget(proxy);

    FTest = new QPushButton(QStringLiteral("Test połączenia"), this);
    FTest->setObjectName(QStringLiteral("btnTest"));
    FTest->setToolTip(QStringLiteral("Wykonanie testu połączenia z systemem ELP dla wprowadzonych wartości"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FTest);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // Bound by its text, as an address typed by hand has no item in the list.
    FBinder->BindText(FServer, FServer->objectName());
    for (QLineEdit* e : {FUser, FPassword, FCountry, FRegon, FProxyHost, FProxyUser, FProxyPassword})
        FBinder->Bind(e, e->objectName());
    for (QSpinBox* s : {FTimeOut, FKindTimeOut, FUnit, FProxyPort})
        FBinder->Bind(s, s->objectName());
    FBinder->BindLookup(FKind, FKind->objectName());
    FBinder->Bind(FForwarder, FForwarder->objectName());
    FBinder->Bind(FFromShipment, FFromShipment->objectName());
    // Loading can change the forwarder box and the kind, so the enabled state is worked out again
    // whatever the argument says.
    FBinder->OnLoaded = [this](const QString&) { Follow(); };
    connect(FForwarder, &QCheckBox::toggled, this, &TfOpcjeELPConnection::Follow);
    connect(FKind, &QComboBox::currentIndexChanged, this, &TfOpcjeELPConnection::Follow);
    connect(FTest, &QPushButton::clicked, this, &TfOpcjeELPConnection::TestConnection);
    // an installation without the carrier's processes offers no test
    FTest->setEnabled(GlobalContainer().HasService(IELPSystemConnectionTestProces::IID));
    FBinder->Load();
    // The toggled and index signals fire on a change alone. A forwarder box that was unticked and
    // loads as unticked sends none, so the first state is set here.
    Follow();
}

TfOpcjeELPConnection::~TfOpcjeELPConnection() = default;

// The forwarder box itself is left out: disabled along with the others, it could not be unticked
// again.
QList<QWidget*> TfOpcjeELPConnection::ContextControls() const { return {FCountry, FRegon, FUnit, FFromShipment}; }

// Works out the enabled state anew from the two deciding controls and changes no values, so it may
// run at any time and repeatedly. A disabled control keeps its content, and RunTest still reads
// it.
void TfOpcjeELPConnection::Follow()
{
    for (QWidget* w : ContextControls())
        w->setEnabled(!FForwarder->isChecked());
    FKindTimeOut->setEnabled(FKind->currentData().toInt() == ckAskForPeriod);
}

void TfOpcjeELPConnection::TestConnection()
{
    // Qt keeps override cursors on a stack, so this call needs exactly one restore on either way
    // out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RunTest();
    } catch (const std::exception& e) {
        // Restored before the message, which would otherwise stand under the wait cursor.
        QApplication::restoreOverrideCursor();
        QDSetupShowError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TfOpcjeELPConnection::RunTest()
{
    // Made at the first test and kept, so the progress window is added to the process once and not
    // again at later tests.
    if (!FProcess) {
        FProcess = ServiceLocator::GetService<IELPSystemConnectionTestProces>();
        FProgress = IPtr<IHbProgress>(new TQDProgressWindow(this));
        FProgress->SetTitle(QString::fromUtf8(SELPConnectionTestTitle));
        FProcess->ProgressAdd(FProgress);
    }
    // All options set below are written anew at every test, so nothing from an earlier test with
    // other values stays behind. The validity time and the shipment context box are not passed on.
    IPtr<IELPSystemConnectionOptionsData> o = FProcess->ConnectionOptions();
    o->SetBehalfOfCountryCode(FCountry->text());
    o->SetBehalfOfOrganizationalUnit(FUnit->value());
    o->SetBehalfOfRegon(FRegon->text());
    o->SetProxyHost(FProxyHost->text());
    o->SetProxyPort(QString::number(FProxyPort->value()));
    o->SetProxyUserName(FProxyUser->text());
    // The text and not the index, so that a typed address is tested as well as a suggested one.
    o->SetServerAddress(FServer->currentText());
    o->SetTimeOut(uint32_t(FTimeOut->value()));
    o->SetUserDomain(FForwarder->isChecked() ? edLOC : edCLT);

    IPtr<IQDPasswordCoder> coder = ServiceLocator::GetService<IQDPasswordCoder>();
    // The boxes hold the stored (encoded) passwords until the user types
    // another: an unchanged box means the saved password.
    if (FKind->currentIndex() > 0) {
        // For a kind past the first in the list the password box is ignored. The read process gets
        // the typed login, and the login and password it leaves in the record are used, the
        // password after decoding.
        TELPCredentialsData data;
        data.UserLogin = FUser->text();
        ServiceLocator::GetService<IELPCredentialsReadProcess>()->Execute(data);
        o->SetUserName(data.UserLogin);
        o->SetUserPassword(coder->Decode(data.UserPassword));
    } else {
        o->SetUserName(FUser->text());
        // Example: the saved password is "abc" and encodes to "XYZ". A box still showing "XYZ"
        // sends "abc"; a box where "new" was typed sends "new" as it is, without decoding.
        const QString saved = ServiceLocator::GetService<IQDELPConnectionOptions>()->UserPassword();
        o->SetUserPassword(FPassword->text() != coder->Encode(saved) ? FPassword->text() : saved);
    }
    const QString savedProxy = ServiceLocator::GetService<IQDNetworkConnectionOptions>()->ProxyPassword();
    o->SetProxyPassword(FProxyPassword->text() != coder->Encode(savedProxy) ? FProxyPassword->text() : savedProxy);
    // Runs once the options are complete; an exception from here passes up to TestConnection,
    // which shows it.
    FProcess->Execute();
}

namespace {

class TQDOpcjeELPConnectionFabryka : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDOpcjeELPConnectionFabryka, TInterfacedObject)
public:
    // These three forward to TInterfacedObject, so there is one reference count whichever base the
    // object is held through.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TQDOpcjeELPConnectionFabryka(IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> AKinds)
        : EnumNamesCredentialsKind(std::move(AKinds))
    {
    }
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) override
    {
        // The order of the names is kept and matters: RunTest uses the typed login and password
        // for the first kind. Without names the kind box stays empty, its index is -1, and the
        // typed ones are used too.
        QList<QPair<int, QString>> kinds;
        if (EnumNamesCredentialsKind)
            for (const auto& r : EnumNamesCredentialsKind->ToArray())
                kinds.append({int(r.Id), r.Name});
        return new TfOpcjeELPConnection(AOwner, AOpcje, kinds);
    }
    IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> EnumNamesCredentialsKind;
};

} // namespace

void RegisterSetupELPConnectionFactory()
{
    // The names are resolved when a factory is asked for, not at this call, so their service may
    // be registered later.
    GlobalContainer().RegisterFactory<IQDOptionsPageFactory>(
        [] {
            return IPtr<IQDOptionsPageFactory>(new TQDOpcjeELPConnectionFabryka(GlobalContainer().Resolve<IHbDbEnumerationNames<TQDELPCredentialsKind>>(
                QString::fromLatin1(QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES))));
        },
        QString::fromLatin1(SSetupFactoryPrefix) + QStringLiteral("PKPCargoELP_Connection"));
}
