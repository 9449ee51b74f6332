#include "editor/app/files/uRvAppPliki.h"

#include "editor/app/files/uRvPlikiDialog.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbClassLists.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/StringList.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString KindDokumentyProcesy = QStringLiteral("Dokumenty - procesy");

template <class I, class T>
IPtr<I> Dane()
{
    if (IPtr<I> d = ServiceLocator::TryGetService<I>())
        return d;
    return IPtr<I>(new T);
}

IPtr<IHbInterfaceContainer> Kontener(std::initializer_list<IPtr<IInterface>> dane)
{
    IPtr<IHbInterfaceContainer> c = ServiceLocator::TryGetService<IHbInterfaceContainer>();
    if (!c)
        c = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
    for (const IPtr<IInterface>& d : dane)
        c->Add(d);
    return c;
}

template <class I>
IPtr<IInterface> Jako(const IPtr<I>& p)
{
    return IPtr<IInterface>(static_cast<IInterface*>(p.get()));
}

}  // namespace

void TRvAppPlikiDialog::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppPlikiDialog*>(dest)) {
        d->FTitle = FTitle;
        d->FFilter = FFilter;
        d->FFilterIndex = FFilterIndex;
        d->FDefaultExt = FDefaultExt;
        d->FInitialDir = FInitialDir;
        d->FOptions = FOptions;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- dialogs

TRvAppPlikiDialogProces::TRvAppPlikiDialogProces() : FDialog(new TRvAppPlikiDialog) {}

TRvAppPlikiDialogProces::~TRvAppPlikiDialogProces()
{
    delete FDialog;
}

QString TRvAppPlikiDialogProces::FolderPoczatkowy(const QString& folder) const
{
    QString f = folder.isEmpty() ? FDialog->InitialDir() : folder;
    if (f.contains(u'%')) {
        if (IPtr<ICommonParametryPliki> p = ServiceLocator::TryGetService<ICommonParametryPliki>())
            f = p->Rozwin(f);
    }
    return NativePath(f);
}

TRvPlikiDialogStan TRvAppPlikiDialogProces::Stan(TRvPlikiDialogStan::TRodzaj rodzaj) const
{
    TRvPlikiDialogStan stan;
    stan.Rodzaj = rodzaj;
    stan.Tytul = FDialog->Title();
    stan.Filtr = FDialog->Filter();
    stan.FiltrIndex = FDialog->FilterIndex();
    stan.DomyslneRozszerzenie = FDialog->DefaultExt();
    return stan;
}

void TRvAppPlikiDialogProces::UstawWynik(bool ok)
{
    IPtr<IHbProcessResult> wynik;
    if (CustomDataSupports<IHbProcessResult>(GetCustomData(), &wynik))
        wynik->SetResult(ok);
}

void TRvAppPlikiOtworzDialog::CreateCustomData()
{
    FCustomData = Jako(Kontener({Jako(Dane<IRvAppPlikiOdczytDane, TRvAppPlikiOdczytDane>()),
                                 Jako(Dane<IHbProcessResult, THbProcessResult>()),
                                 Jako(Dane<IRvAppPlikiFolder, TRvAppPlikiFolder>())}));
}

void TRvAppPlikiOtworzDialog::Execute()
{
    IPtr<IRvAppPlikiOdczytDane> dane = CustomDataSupports<IRvAppPlikiOdczytDane>(GetCustomData().get(), true);
    IPtr<IRvAppPlikiFolder> folder;
    CustomDataSupports<IRvAppPlikiFolder>(GetCustomData(), &folder);
    TRvPlikiDialogStan stan = Stan(TRvPlikiDialogStan::rdOtworz);
    stan.WielePlikow = dane->GetOpcjaWielePlikow();
    stan.PlikMusiIstniec = Dialog()->Options().Contains(ofFileMustExist);
    stan.Folder = FolderPoczatkowy(folder ? folder->GetFolder() : QString());
    const bool ok = RvPlikiDialogWykonaj(stan);
    UstawWynik(ok);
    if (ok)
        dane->GetPliki() = stan.Wynik;
}

void TRvAppPlikiZapiszDialog::CreateCustomData()
{
    FCustomData = Jako(Kontener({Jako(Dane<IHbProcessResult, THbProcessResult>()),
                                 Jako(Dane<IRvAppPlikiZapisDane, TRvAppPlikiZapisDane>())}));
}

void TRvAppPlikiZapiszDialog::Execute()
{
    IPtr<IRvAppPlikiZapisDane> dane = CustomDataSupports<IRvAppPlikiZapisDane>(GetCustomData().get(), true);
    TRvPlikiDialogStan stan = Stan(TRvPlikiDialogStan::rdZapisz);
    const QString plik = NativePath(dane->GetPlik());
    QString folder;
    if (!plik.isEmpty()) {
        const QFileInfo fi(plik);
        if (plik.contains(u'/'))
            folder = fi.path();
        stan.Nazwa = fi.completeBaseName();
    }
    stan.Folder = FolderPoczatkowy(folder);
    const bool ok = RvPlikiDialogWykonaj(stan);
    UstawWynik(ok);
    if (ok && !stan.Wynik.isEmpty())
        dane->SetPlik(stan.Wynik.first());
}

void TRvAppFolderWybierzDialog::CreateCustomData()
{
    FCustomData = Jako(Kontener({Jako(Dane<IHbProcessResult, THbProcessResult>()),
                                 Jako(Dane<IRvAppPlikiZapisDane, TRvAppPlikiZapisDane>()),
                                 Jako(Dane<IRvAppPlikiFolder, TRvAppPlikiFolder>())}));
}

void TRvAppFolderWybierzDialog::Execute()
{
    IPtr<IRvAppPlikiZapisDane> dane = CustomDataSupports<IRvAppPlikiZapisDane>(GetCustomData().get(), true);
    IPtr<IRvAppPlikiFolder> folder;
    CustomDataSupports<IRvAppPlikiFolder>(GetCustomData(), &folder);
    QString start = dane->GetPlik();
    if (start.isEmpty() && folder)
        start = folder->GetFolder();
    TRvPlikiDialogStan stan = Stan(TRvPlikiDialogStan::rdFolder);
    stan.Folder = FolderPoczatkowy(start);
    const bool ok = RvPlikiDialogWykonaj(stan);
    UstawWynik(ok);
    if (ok && !stan.Wynik.isEmpty()) {
        dane->SetPlik(stan.Wynik.first());
        if (folder)
            folder->SetFolder(stan.Wynik.first());
    }
}

// ---------------------------------------------------------------- list file

void TRvAppPlikiZapiszZmianeDoListyPlikow::CreateCustomData()
{
    FCustomData = Jako(Kontener({Jako(Dane<IRvAppZmianaNazwyInfo, TRvAppZmianaNazwyInfo>())}));
}

void TRvAppPlikiZapiszZmianeDoListyPlikow::Execute()
{
    IPtr<IRvAppZmianaNazwyInfo> info = CustomDataSupports<IRvAppZmianaNazwyInfo>(GetCustomData().get(), true);
    const QString stara = info->GetNazwaStara();
    if (stara.isEmpty())
        return;
    const QString nowa = info->GetNazwaNowa();
    if (nowa == stara)
        return;
    IPtr<IRvAppCommandLineParams> cmd = ServiceLocator::TryGetService<IRvAppCommandLineParams>();
    if (!cmd || !cmd->GetSaveOnPrint())
        return;
    const QString lista = cmd->GetOpenFileNamesList();
    if (lista.isEmpty() || !QFileInfo(lista).isFile())
        return;
    TStringList linie;
    linie.LoadFromFile(lista);
    for (int i = 0; i < linie.Count(); ++i) {
        if (linie[i].compare(stara, Qt::CaseInsensitive) == 0) {
            linie.Put(i, nowa);
            linie.Add(stara);
            linie.SaveToFile(lista);
            return;
        }
    }
}

// ---------------------------------------------------------------- registration

void RegisterRvAppPliki()
{
    RegisterEnumType<TRvPlikiOpcja>(QStringLiteral("TRvPlikiOpcja"),
                                    {"ofAllowMultiSelect", "ofFileMustExist", "ofOverwritePrompt"},
                                    QStringLiteral("TRvPlikiOpcje"));
    ClassRegistrar<TRvAppPlikiDialog>()
        .Property<QString>("Title", &TRvAppPlikiDialog::Title, &TRvAppPlikiDialog::SetTitle)
        .Property<QString>("Filter", &TRvAppPlikiDialog::Filter, &TRvAppPlikiDialog::SetFilter)
        .Property<int>("FilterIndex", &TRvAppPlikiDialog::FilterIndex, &TRvAppPlikiDialog::SetFilterIndex)
        .Default(Variant(1))
        .Property<QString>("DefaultExt", &TRvAppPlikiDialog::DefaultExt, &TRvAppPlikiDialog::SetDefaultExt)
        .Property<QString>("InitialDir", &TRvAppPlikiDialog::InitialDir, &TRvAppPlikiDialog::SetInitialDir)
        .Property<TRvPlikiOpcje>("Options", &TRvAppPlikiDialog::Options, &TRvAppPlikiDialog::SetOptions);
    ClassRegistrar<TRvAppPlikiDialogProces>(false).Property<TRvAppPlikiDialog*>(
        "Dialog", &TRvAppPlikiDialogProces::Dialog, &TRvAppPlikiDialogProces::SetDialog);
    ClassRegistrar<TRvAppPlikiOtworzDialog>();
    ClassRegistrar<TRvAppPlikiZapiszDialog>();
    ClassRegistrar<TRvAppFolderWybierzDialog>();
    ClassRegistrar<TRvAppPlikiZapiszZmianeDoListyPlikow>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKind(KindDokumentyProcesy, KindDokumentyProcesy);
    for (TClass cls : {TRvAppPlikiOtworzDialog::StaticClass(), TRvAppPlikiZapiszDialog::StaticClass(),
                       TRvAppFolderWybierzDialog::StaticClass()})
        RegisterKindClass(RvKindProcesy, cls, QString());
    RegisterKindClass(KindDokumentyProcesy, TRvAppPlikiZapiszZmianeDoListyPlikow::StaticClass(), QString());
}
