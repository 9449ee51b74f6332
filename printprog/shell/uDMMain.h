#pragma once
// The print program's main data module: the one options object with its two
// files ("qdconfig.xml", the profile and the user copy), the per-user ini
// storage "QDParams.ini" the windows keep their placement in, the settings of
// the exception log ("Pressdeck.log", screenshots in "Pressdeck", both in the suite's log folder), the image lists
// of the main window, and the adapters through which the rest of the program
// reads the options.
//
// Ownership: the module owns the options object, the ini storage and its
// image lists for its whole life (the options are never replaced, so
// references to them and to their option objects stay valid). One module
// lives at a time; DMMain() answers it while it lives, and the adapters read
// its options at each call.

#include "framework/uCommonIntf.h"
#include "platform/rtti/Classes.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "printprog/shell/uQDCommandLineParams.h"

#include <QIcon>
#include <QList>
#include <memory>

class TMemIniFile;
class TQDOpcje;
class TdmDokumentyKreator;

inline const QString QDLogFileName = QStringLiteral("Pressdeck.log");
inline const QString QDLogFolderName = QStringLiteral("Pressdeck");

// An image list: the icons of one group of the program's actions, by index.
class TQDImageList : public TComponent {
    HB_CLASS(TQDImageList, TComponent)
public:
    explicit TQDImageList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    QList<QIcon>& Images() { return FImages; }
    int Count() const { return int(FImages.size()); }

private:
    QList<QIcon> FImages;
};

struct IQDMainActionImages : virtual IInterface {
    HB_INTERFACE(IQDMainActionImages, "{F7663800-FAED-4413-9491-E446D808C0BF}")
    virtual TQDImageList* Images() = 0;
};

struct IQDAppImages : virtual IInterface {
    HB_INTERFACE(IQDAppImages, "{58CAD6E7-0E36-4977-A8D2-649B186C7D9D}")
    virtual TQDImageList* ButtonImages() = 0;
    virtual TQDImageList* MainActionImages() = 0;
    virtual TQDImageList* NavigatorImages() = 0;
};

class THbExceptionControl;

class TDMMain : public TComponent {
    HB_CLASS(TDMMain, TComponent)
public:
    // Runs the creation steps: "QDParams.ini", the exception log's settings,
    // the options read from their files. An error ends the steps where it
    // happens; it is written to the log and kept in CreateError(), and the
    // module goes on with the options read so far.
    explicit TDMMain(TComponent* AOwner = nullptr);
    ~TDMMain() override;

    TQDOpcje* Opcje() const { return FOpcje.get(); }
    // A new options object with all defaults (the settings' defaults button).
    static std::unique_ptr<TQDOpcje> OpcjeCreate();
    // Writes the options: the user copy, or with utProfil the profile copy,
    // which only administrator mode may write ("-Mode:Admin").
    void SaveValues();

    // Resolved from the service locator on first use and kept.
    IPtr<ICommonParametryPliki> ParametryPliki();
    IPtr<IQDParams> Params();

    // The user folder (created when missing; the system folder when it
    // cannot be; empty, so names stay relative, when neither exists) and the
    // application profile folder, each with a trailing '/' unless empty.
    const QString& FolderUzytkownika() const { return FFolderUzytkownika; }
    const QString& FolderProfilu() const { return FFolderProfilu; }
    const TQDOpcjePliki& Pliki() const { return FPliki; }
    TMemIniFile* AppIniFileStorage() const { return FAppIniFileStorage.get(); }

    // The exception log's settings.
    const QString& LogFileName() const { return FLogFileName; }
    // The application's handler of unhandled exceptions: its log, pictures
    // and user; installed on the program's application object when there
    // is a screen to show its report on.
    THbExceptionControl* ExceptionControl() const { return FExceptionControl.get(); }
    const QString& ScreenShotsFolder() const { return FScreenShotsFolder; }
    const QString& UserName() const { return FUserName; }
    // A conversion error is shown as a plain message, not as an error report.
    static bool ShowAsPlainMessage(const Exception& AError);
    // Appends a time-stamped line to the log; never given a secret.
    void Log(const QString& ALine) const;
    const QString& CreateError() const { return FCreateError; }

    TQDImageList* cxImageList() const { return FImageList; }
    TQDImageList* cxImageListButtons() const { return FImageListButtons; }
    TQDImageList* ilNavigator() const { return FNavigator; }

    // The document instance creator, made on first request over the options
    // and owned by the module (a component of it).
    TdmDokumentyKreator* DokumentyKreator();

private:
    void Create();
    void PrepareFolders();
    void PrepareIniStorage();
    static void LoadImages(TQDImageList* AList, const QString& AFolder);
    void PrepareExceptionLog();

    std::unique_ptr<TQDOpcje> FOpcje;
    IPtr<ICommonParametryPliki> FParametryPliki;
    IPtr<IQDParams> FParams;
    std::unique_ptr<TMemIniFile> FAppIniFileStorage;
    QString FFolderUzytkownika;
    QString FFolderProfilu;
    TQDOpcjePliki FPliki;
    QString FLogFileName;
    std::unique_ptr<THbExceptionControl> FExceptionControl;
    QString FScreenShotsFolder;
    QString FUserName;
    QString FCreateError;
    TQDImageList* FImageList;         // owned as components
    TQDImageList* FImageListButtons;
    TQDImageList* FNavigator;
    TdmDokumentyKreator* FDokumentyKreator = nullptr;  // owned as a component
};

// The main data module while it lives, else null.
TDMMain* DMMain();

// Registers the adapters over the main data module's options: the send-mail,
// export, proxy, carrier-connection and weighbridge options, the image lists
// and the encodings the DBF import reads. Each raises "Brak modułu danych
// programu." when no module lives at the call, but the encodings, which then
// answer their defaults.
void RegisterDMMainTypes();

// The registered image lists, from the service locator.
IPtr<IQDAppImages> IQDAppImagesIntf();
