#include "printprog/shell/uQdFactories.h"
#include "framework/HbFileUtils.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/di/Container.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uQDServer.h"
#include "printprog/shell/uQDUtils.h"

IPtr<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>> CreatePdfPageFormatNames()
{
    IPtr<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>> n(new THbDbEnumerationNames<TQDAttachmentPdfPageFormat>(30, false));
    n->AddOrUpdate(appfPNG, QStringLiteral("PNG"));
    n->AddOrUpdate(appfJPEG, QStringLiteral("JPEG"));
    return n;
}

IPtr<IHbDbEnumerationNames<TQDAttachmentPNGKind>> CreatePngKindNames()
{
    IPtr<IHbDbEnumerationNames<TQDAttachmentPNGKind>> n(new THbDbEnumerationNames<TQDAttachmentPNGKind>(30, false));
    n->AddOrUpdate(apk16m, QStringLiteral("kolor 16M"));
    n->AddOrUpdate(apk256, QStringLiteral("kolor 256"));
    n->AddOrUpdate(apkGray, QStringLiteral("skala szarości"));
    return n;
}

IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> CreateCredentialsKindNames()
{
    IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> n(new THbDbEnumerationNames<TQDELPCredentialsKind>(30, false));
    n->AddOrUpdate(ckConfiguration, QStringLiteral("z konfiguracji"));
    n->AddOrUpdate(ckAskForPeriod, QStringLiteral("pytaj użytkownika"));
    n->AddOrUpdate(ckAskEverytime, QStringLiteral("zawsze pytaj użytkowika"));
    return n;
}

void RegisterQdFactoriesTypes()
{
    // the options' classes: without them the options files read and write nothing
    RegisterQDOpcjeTypes();
    RegisterEnumType<TQDAttachmentPdfPageFormat>("TQDAttachmentPdfPageFormat", {"appfPNG", "appfJPEG"});
    RegisterEnumType<TQDAttachmentPNGKind>("TQDAttachmentPNGKind", {"apk16m", "apk256", "apkGray"});
    RegisterEnumType<TQDELPCredentialsKind>("TQDELPCredentialsKind",
                                            {"ckConfiguration", "ckAskForPeriod", "ckAskEverytime"});
}

void PrepareQdFactoriesTypes()
{
    RegisterQdFactoriesTypes();
    TContainer& c = GlobalContainer();

    // The data layer's default memory data set (the lookup lists need it).
    THbFDDefaultMemoryDataSetCreator::Register(c);

    // The profile's folders: the main data module keeps its files there.
    c.RegisterType<ICommonParametryPliki, TCommonParametryPliki>().AsSingleton();

    // The command line and the batch result. One parsed command line serves
    // both interfaces.
    c.RegisterType<IQDCommandLineParams, TQDCommandLineParams>().AsSingleton();
    c.RegisterFactory<IQDParams>([] {
        IPtr<IQDCommandLineParams> p = GlobalContainer().Resolve<IQDCommandLineParams>();
        return IPtr<IQDParams>(p.get());
    });
    c.RegisterFactory<IQDAppResult>([] {
        return IPtr<IQDAppResult>(new TQDAppResult(GlobalContainer().Resolve<IQDCommandLineParams>()));
    });

    // The options of the main data module seen through narrow interfaces
    // (mail, export, proxy, carrier connection, weighbridge, image lists,
    // legacy encodings); they need the module when called, not when built.
    RegisterDMMainTypes();

    // New-document options and the enumeration names.
    c.RegisterType<IQDDocumentNewOptions, TQDDocumentNewOptions>();
    c.RegisterFactory<IHbEnumerationNames<QString>>(
         [] { return THbFileNameMacroResolver::EnumNames(THbMacroValues{mvDefault}); },
         QString::fromLatin1(QD_SETUP_MACROS_ENUM_NAMES))
        .AsSingleton();
    c.RegisterFactory<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>>(
        CreatePdfPageFormatNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES));
    c.RegisterFactory<IHbDbEnumerationNames<TQDAttachmentPNGKind>>(
        CreatePngKindNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES));
    c.RegisterFactory<IHbDbEnumerationNames<TQDELPCredentialsKind>>(
        CreateCredentialsKindNames, QString::fromLatin1(QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES));

    // Password coder, check sum and recent files.
    RegisterQDUtilsTypes();

    // The command server, its queue and the dispatcher of queued commands.
    RegisterQDServerTypes();
}
