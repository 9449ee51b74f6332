/*
 * Holds the program's shared state (options, folders, settings file, icons, exception log) in one
 * data module and offers parts of it to other code through small container services. The
 * constructor publishes the module in GDMMain and then runs Create, which finds the folders, opens
 * the settings storage, sets up the log and reads the options, in that order. The adapters in the
 * second half keep no state of their own: they go through GDMMain on each call and so give the
 * current values. Without a module they throw, except the character coding adapter, which falls
 * back to defaults.
 */
#include "printprog/shell/uDMMain.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbErrorForm.h"
#include <QGuiApplication>

#include "printprog/shell/udmDokumentyKreator.h"

#include "documents/contract/uQDOpcjeKodowanie.h"
#include "documents/contract/uQDWeightDataImportOptions.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOptionsIntf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Does not own the module. The constructor sets it and the destructor clears it; with two modules,
// the one built last is the one found.
TDMMain* GDMMain = nullptr;

// An empty folder stays empty, because adding the slash would turn it into the root folder "/".
// "/a/b" becomes "/a/b/", and "/a/b/" is left as it is.
QString WithDelimiter(const QString& AFolder)
{
    return AFolder.isEmpty() || AFolder.endsWith(QLatin1Char('/')) ? AFolder : AFolder + QLatin1Char('/');
}

// The login name of the user running the program.
QString LoginName()
{
    // LOGNAME is asked only when USER is unset or empty; with neither, the name is empty.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

} // namespace

TDMMain* DMMain()
{
    return GDMMain;
}

// The image lists get this module as their owner, while the options are held by FOpcje. Create
// resolves ICommonParametryPliki from the container, so that service has to be registered before
// the module is built.
TDMMain::TDMMain(TComponent* AOwner)
    : TComponent(AOwner), FOpcje(OpcjeCreate()), FImageList(new TQDImageList(this)),
      FImageListButtons(new TQDImageList(this)), FNavigator(new TQDImageList(this))
{
    FImageList->SetName(QStringLiteral("cxImageList"));
    FImageListButtons->SetName(QStringLiteral("cxImageListButtons"));
    FNavigator->SetName(QStringLiteral("ilNavigator"));
    LoadImages(FImageList, QStringLiteral("Ikony"));
    // Set before Create, so that code reached while the options load already finds the module
    // through DMMain().
    GDMMain = this;
    Create();
}

void TDMMain::LoadImages(TQDImageList* AList, const QString& AFolder)
{
    // "<index>.svg" of the folder beside the program; a missing index stays an empty icon
    const QDir dir(AppDir() + u'/' + AFolder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool number = false;
        // The whole base name must be a number: "12.svg" goes to index 12, while "12a.svg" and
        // "12.old.svg" are skipped. The upper limit of 999 keeps a stray large number from filling
        // the list with thousands of empty icons.
        const int index = f.completeBaseName().toInt(&number);
        if (!number || index < 0 || index > 999)
            continue;
        QList<QIcon>& images = AList->Images();
        // Pads the list up to the index, so files may come in any order: with 3 images and index
        // 5, three empty icons are added and the last is then replaced.
        while (images.size() <= index)
            images.append(QIcon());
        images[index] = QIcon(f.absoluteFilePath());
    }
}

TDMMain::~TDMMain()
{
    FExceptionControl.reset(); // gives the application its handler back
    // A module built later may have taken the pointer over; it must not be cleared then.
    if (GDMMain == this)
        GDMMain = nullptr;
}

// Built on first use and kept. The creator belongs to this module and gets a plain pointer to the
// options, which FOpcje goes on owning.
TdmDokumentyKreator* TDMMain::DokumentyKreator()
{
    if (!FDokumentyKreator) {
        FDokumentyKreator = new TdmDokumentyKreator(this);
        FDokumentyKreator->SetOpcje(FOpcje.get());
    }
    return FDokumentyKreator;
}

std::unique_ptr<TQDOpcje> TDMMain::OpcjeCreate()
{
    return std::make_unique<TQDOpcje>();
}

// The order matters: PrepareFolders fills the paths that the settings storage and the options
// reading use, and PrepareExceptionLog sets the log file name, without which Log drops the lines
// the reading reports.
void TDMMain::Create()
{
    try {
        PrepareFolders();
        PrepareIniStorage();
        PrepareExceptionLog();
        QDOpcjeWczytajKopie(FOpcje.get(), FPliki, [this](const QString& ALine) { Log(ALine); });
    } catch (const Exception& e) {
        // the program goes on with the options read so far
        FCreateError = e.Message();
        // If the failure came before the log file name was set, this line is dropped and
        // FCreateError alone keeps the message.
        Log(QStringLiteral("%1: %2").arg(QString::fromLatin1(e.ClassName()), e.Message()));
    }
}

// Looked up in the container on first use and kept from then on, as Params() does.
IPtr<ICommonParametryPliki> TDMMain::ParametryPliki()
{
    if (!FParametryPliki)
        FParametryPliki = ServiceLocator::GetService<ICommonParametryPliki>();
    return FParametryPliki;
}

IPtr<IQDParams> TDMMain::Params()
{
    if (!FParams)
        FParams = ServiceLocator::GetService<IQDParams>();
    return FParams;
}

void TDMMain::PrepareFolders()
{
    QString user = ParametryPliki()->GetFolderProfilUzytkownika();
    // A blank profile folder, or one that cannot be created, is replaced by the system folder; if
    // that is no directory either, the user folder stays empty.
    if (user.trimmed().isEmpty() || !QDir().mkpath(user)) {
        const QString system = SpecialFolderPath(THbSpecialFolder::SystemRoot);
        user = QFileInfo(system).isDir() ? system : QString();
    }
    FFolderUzytkownika = WithDelimiter(user);
    FFolderProfilu = WithDelimiter(ParametryPliki()->GetFolderProfilAplikacji());
    // Both folders already end in a slash or are empty, so the file names can simply be appended.
    FPliki.Profil = FFolderProfilu + QDConfigFileName;
    FPliki.Uzytkownik = FFolderUzytkownika + QDConfigFileName;
    FPliki.StaryIni = FFolderUzytkownika + QDOldIniFileName;
}

void TDMMain::PrepareIniStorage()
{
    // Without a user folder the settings file goes beside the program.
    const QString folder = FFolderUzytkownika.trimmed().isEmpty() ? WithDelimiter(AppDir()) : FFolderUzytkownika;
    FAppIniFileStorage = std::make_unique<TMemIniFile>(folder + QDParamsIniFileName);
}

void TDMMain::PrepareExceptionLog()
{
    // the suite's log folder, with or without a profile: never beside the
    // installed program
    FLogFileName = WithDelimiter(AppLogFolder()) + QDLogFileName;
    FScreenShotsFolder = WithDelimiter(AppLogFolder()) + QDLogFolderName;
    // When the folder cannot be made, an empty path is passed on below in place of one that does
    // not exist.
    if (!QDir().mkpath(FScreenShotsFolder))
        FScreenShotsFolder = QString();
    FUserName = LoginName();
    // Created once; a repeated call only sets the values again on the same object.
    if (!FExceptionControl)
        FExceptionControl = std::make_unique<THbExceptionControl>(nullptr);
    FExceptionControl->SetLogFileName(FLogFileName);
    FExceptionControl->ScreenShotsOptions()->SetSavePath(FScreenShotsFolder);
    FExceptionControl->SetUserName(FUserName);
    FExceptionControl->SetShowDouble(false);
    // a conversion error is told as plainly as the framework's own errors
    FExceptionControl->ClassifyException = [](TObject*, const std::exception& e, THbExceptionAction& action) {
        // Other exceptions leave action as it was passed in.
        if (auto* x = dynamic_cast<const Exception*>(&e); x && ShowAsPlainMessage(*x))
            action = eaStandard;
    };
    // nobody would see its report on a platform without a screen: the
    // program's own handler writes the error to standard error there
    const QString platform = QGuiApplication::platformName();
    // Automatic handling needs both a running THbApplication and a platform with a screen.
    FExceptionControl->SetAutoEnable(THbApplication::Instance() && platform != QLatin1String("offscreen")
                                     && platform != QLatin1String("minimal"));
}

void TDMMain::SaveValues()
{
    // Params() is asked only when the settings are kept in the profile, since && stops at the
    // first false; otherwise admin is false and the service is not even resolved.
    const bool admin = FOpcje->Ogolne()->Ustawienia == utProfil && Params()->GetModeAdmin();
    QDOpcjeZapiszKopie(FOpcje.get(), FPliki, admin, [this](const QString& ALine) { Log(ALine); });
}

// Compares by class name up the inheritance chain, so classes derived from EConvertError count
// too.
bool TDMMain::ShowAsPlainMessage(const Exception& AError)
{
    return AError.InheritsFrom("EConvertError");
}

// Opens and closes the file for each line, so no handle is held between calls. Before
// PrepareExceptionLog has run, the name is empty and the line is dropped.
void TDMMain::Log(const QString& ALine) const
{
    if (FLogFileName.isEmpty())
        return;
    // UTF-8 and LF as the exception reports beside it; a log that cannot be
    // written loses the line, nothing else
    QDir().mkpath(QFileInfo(FLogFileName).absolutePath());
    QFile log(FLogFileName);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + ALine + u'\n').toUtf8());
}

// ---------------------------------------------------------------- adapters

namespace {

// The adapters' way to the options. The reference is good only while the module lives, so they
// fetch it anew on each call and do not keep it.
TQDOpcje& Opcje()
{
    if (!GDMMain)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    return *GDMMain->Opcje();
}

// Gives an adapter its class declaration and the three reference counting overrides. It leaves the
// access at public, so the methods written after it need no label of their own.
#define QD_ADAPTER(NAME)                                                                         \
    HB_CLASS(NAME, TInterfacedObject)                                                            \
public:                                                                                          \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); } \
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }                          \
    int32_t _Release() override { return TInterfacedObject::_Release(); }

class TQDSendMailOptions : public TInterfacedObject, public virtual IQDSendMailOptions {
    QD_ADAPTER(TQDSendMailOptions)
    TQDMailKind GetKind() override { return Opcje().Mail()->Rodzaj; }
    THbSendMailClientOptions* GetSmtpOptions() override { return Opcje().Mail()->OpcjeSMTP(); }
};

class TQDPreviewExportOptions : public TInterfacedObject, public virtual IQDPreviewExportOptions {
    QD_ADAPTER(TQDPreviewExportOptions)
    QString FormatDomyslnyEksport() override { return Opcje().FormatDomyslnyEksport; }
    QString FormatDomyslnyWysylka() override { return Opcje().FormatDomyslnyWysylka; }
    bool EksportUstawParametry() override { return Opcje().EksportUstawParametry; }
};

class TQDExportOptions : public TInterfacedObject, public virtual IQDExportOptions {
    QD_ADAPTER(TQDExportOptions)
    bool BitmapMonochrom() override { return Opcje().EksportBMPMonochrom; }
    int BitmapResolution() override { return Opcje().EksportBMPRozdzielczosc; }
    int JPEGQuality() override { return Opcje().EksportBMPJakoscJPG; }
    bool PDFUseSynopse() override { return Opcje().Export()->PDFUseSynopse; }
};

class TQDNetworkConnectionOptionsIntf : public TInterfacedObject, public virtual IQDNetworkConnectionOptions {
    QD_ADAPTER(TQDNetworkConnectionOptionsIntf)
    QString ProxyHost() override { return Opcje().NetworkConnection()->ProxyHost; }
    // The option is a number but the interface wants text: 8080 becomes "8080", and 0 becomes "0",
    // not an empty string.
    QString ProxyPort() override { return QString::number(Opcje().NetworkConnection()->ProxyPort); }
    QString ProxyUserName() override { return Opcje().NetworkConnection()->ProxyUserName; }
    QString ProxyPassword() override { return Opcje().NetworkConnection()->ProxyPasswordPlain(); }
};

class TQDELPConnectionOptionsIntf : public TInterfacedObject, public virtual IQDELPConnectionOptions {
    QD_ADAPTER(TQDELPConnectionOptionsIntf)
    bool BehalfOfFromShipment() override
    {
        const TQDOptionsELPConnection* c = Opcje().ELPConnection();
        // Forwarder alone is enough: when it is set, the answer is true even with
        // BehalfOfFromShipment off.
        return c->Forwarder || c->BehalfOfFromShipment;
    }
    QString UserName() override { return Opcje().ELPConnection()->ServerUserName; }
    QString UserPassword() override { return Opcje().ELPConnection()->ServerPasswordPlain(); }
};

class TQDWeightDataImportOptions : public TInterfacedObject, public virtual IQDWeightDataImportOptions {
    QD_ADAPTER(TQDWeightDataImportOptions)
    QString ConnectionString() override { return Opcje().WeightImportData()->ConnectionString; }
    QString WeightSystemId() override
    {
        const QString id = Opcje().WeightImportData()->SystemId;
        // An empty id never reaches the caller: the exception tells the user to choose the
        // weighing system in the settings.
        if (id.isEmpty())
            throw HbException(QStringLiteral("Brak konfiguracji systemu wagowego.\r\n\r\n"
                                             "Wybierz rodzaj systemu wagowego w ustawieniach programu."));
        return id;
    }
};

// Without a module the import still reads files: it gets the defaults.
class TQDOpcjeKodowanieIntf : public TInterfacedObject, public virtual IQDOpcjeKodowanie {
    QD_ADAPTER(TQDOpcjeKodowanieIntf)
    TStandardyZnakow GetKodowanieZnakiPl() override
    {
        // Tests GDMMain directly, because Opcje() would throw where a default is wanted.
        return GDMMain ? GDMMain->Opcje()->KodowanieZnakiPl : QDKodowanieZnakiPlDomyslne;
    }
    TLanguages GetKodowanieZestaw1() override
    {
        return GDMMain ? GDMMain->Opcje()->KodowanieZestaw1 : QDKodowanieZestaw1Domyslne;
    }
    TLanguages GetKodowanieZestaw2() override
    {
        return GDMMain ? GDMMain->Opcje()->KodowanieZestaw2 : QDKodowanieZestaw2Domyslne;
    }
};

// Counterpart of Opcje() for the image adapters, which need the module itself; it fails with the
// same message.
TDMMain& Module()
{
    if (!GDMMain)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    return *GDMMain;
}

// Hands out the same list as MainActionImages() of TQDAppImages. The list belongs to the module,
// so the pointer must not be deleted or kept beyond it.
class TQDMainActionImages : public TInterfacedObject, public virtual IQDMainActionImages {
    QD_ADAPTER(TQDMainActionImages)
    TQDImageList* Images() override { return Module().cxImageList(); }
};

class TQDAppImages : public TInterfacedObject, public virtual IQDAppImages {
    QD_ADAPTER(TQDAppImages)
    TQDImageList* ButtonImages() override { return Module().cxImageListButtons(); }
    TQDImageList* MainActionImages() override { return Module().cxImageList(); }
    TQDImageList* NavigatorImages() override { return Module().ilNavigator(); }
};

} // namespace

void RegisterDMMainTypes()
{
    // No adapter touches the module while being constructed; it is needed only once a method is
    // called. As they hold no state, the singletons and the others behave alike for callers.
    TContainer& c = GlobalContainer();
    c.RegisterType<IQDSendMailOptions, TQDSendMailOptions>().AsSingleton();
    c.RegisterType<IQDExportOptions, TQDExportOptions>().AsSingleton();
    c.RegisterType<IQDPreviewExportOptions, TQDPreviewExportOptions>().AsSingleton();
    c.RegisterType<IQDNetworkConnectionOptions, TQDNetworkConnectionOptionsIntf>();
    c.RegisterType<IQDELPConnectionOptions, TQDELPConnectionOptionsIntf>();
    c.RegisterType<IQDWeightDataImportOptions, TQDWeightDataImportOptions>();
    c.RegisterType<IQDMainActionImages, TQDMainActionImages>();
    c.RegisterType<IQDAppImages, TQDAppImages>();
    c.RegisterType<IQDOpcjeKodowanie, TQDOpcjeKodowanieIntf>();
}

// Works only after RegisterDMMainTypes has run, and the returned object's methods throw while
// there is no module.
IPtr<IQDAppImages> IQDAppImagesIntf()
{
    return ServiceLocator::GetService<IQDAppImages>();
}
