#include "printprog/shell/uQdFactories.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uQDUtils.h"

IPtr<IHbEnumerationNames<TQDAttachmentPdfPageFormat>> CreatePdfPageFormatNames()
{
    IPtr<IHbEnumerationNames<TQDAttachmentPdfPageFormat>> n(new THbEnumerationNames<TQDAttachmentPdfPageFormat>);
    n->AddOrUpdate(appfPNG, QStringLiteral("PNG"));
    n->AddOrUpdate(appfJPEG, QStringLiteral("JPEG"));
    return n;
}

IPtr<IHbEnumerationNames<TQDAttachmentPNGKind>> CreatePngKindNames()
{
    IPtr<IHbEnumerationNames<TQDAttachmentPNGKind>> n(new THbEnumerationNames<TQDAttachmentPNGKind>);
    n->AddOrUpdate(apk16m, QStringLiteral("kolor 16M"));
    n->AddOrUpdate(apk256, QStringLiteral("kolor 256"));
    n->AddOrUpdate(apkGray, QStringLiteral("skala szarości"));
    return n;
}

IPtr<IHbEnumerationNames<TQDELPCredentialsKind>> CreateCredentialsKindNames()
{
    IPtr<IHbEnumerationNames<TQDELPCredentialsKind>> n(new THbEnumerationNames<TQDELPCredentialsKind>);
    n->AddOrUpdate(ckConfiguration, QStringLiteral("z konfiguracji"));
    n->AddOrUpdate(ckAskForPeriod, QStringLiteral("pytaj użytkownika"));
    n->AddOrUpdate(ckAskEverytime, QStringLiteral("zawsze pytaj użytkowika"));
    return n;
}

void PrepareQdFactoriesTypes()
{
    TContainer& c = GlobalContainer();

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

    // New-document options and the enumeration names.
    c.RegisterType<IQDDocumentNewOptions, TQDDocumentNewOptions>();
    c.RegisterFactory<IHbEnumerationNames<QString>>(
         [] { return THbFileNameMacroResolver::EnumNames(THbMacroValues{mvDefault}); },
         QString::fromLatin1(QD_SETUP_MACROS_ENUM_NAMES))
        .AsSingleton();
    c.RegisterFactory<IHbEnumerationNames<TQDAttachmentPdfPageFormat>>(
        CreatePdfPageFormatNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES));
    c.RegisterFactory<IHbEnumerationNames<TQDAttachmentPNGKind>>(
        CreatePngKindNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES));
    c.RegisterFactory<IHbEnumerationNames<TQDELPCredentialsKind>>(
        CreateCredentialsKindNames, QString::fromLatin1(QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES));

    // Password coder, check sum and recent files.
    RegisterQDUtilsTypes();
}
