/*
 * Turns the stored language and folder options into values the program can use, and names the
 * profile's files and the run's temporary folder. The option objects keep their texts as entered;
 * macros are resolved when a folder or file name is asked for. The documents folder feeds the file
 * names: Plik and DoRozwin define it as a macro before they expand anything. The two container
 * factories look up the stored options in the repository and fall back to default objects when
 * none can be had.
 */
#include "editor/processes/uRvOpcjeObj.h"

#include "framework/HbAppOptions.h"

#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/StringList.h"
#include <QDir>

// ---------------------------------------------------------------- TRvOpcjeJezyki

QString TRvOpcjeJezyki::ZestawyText() const
{
    TStringList l;
    for (const QString& s : FZestawy)
        l.Add(s);
    return l.CommaText();
}

// The inverse of ZestawyText: "pl,de" becomes the list "pl", "de". The old list is cleared after
// the text is parsed and is replaced as a whole.
void TRvOpcjeJezyki::SetZestawyText(const QString& value)
{
    TStringList l;
    l.SetCommaText(value);
    FZestawy.clear();
    for (int i = 0; i < l.Count(); ++i)
        FZestawy << l[i];
}

QString TRvOpcjeJezyki::JezykZestawu(uint8_t zestaw)
{
    // The unsigned argument needs no lower check. With two ids stored, position 1 gives the second
    // id and position 2 an empty string.
    return zestaw < FZestawy.size() ? FZestawy[zestaw] : QString();
}

int TRvOpcjeJezyki::JezykZestawuEnum(uint8_t zestaw)
{
    // The languages service is looked up once and kept, so options that are merely loaded or
    // copied do not need it.
    if (!FJezykiInfo)
        FJezykiInfo = ServiceLocator::GetService<IRvAppLanguagesInfo>();
    return FJezykiInfo->IndexOfIsoId(JezykZestawu(zestaw));
}

void TRvOpcjeJezyki::AssignTo(TPersistent* dest) const
{
    // FJezykiInfo is left out, as the target looks the service up for itself. A target of another
    // class goes to the base.
    if (auto* d = dynamic_cast<TRvOpcjeJezyki*>(dest)) {
        d->FWybrany = FWybrany;
        d->FZestawy = FZestawy;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- TRvOpcjeSciezki

TRvOpcjeSciezki::TRvOpcjeSciezki()
{
    // The repository owns these options, so interface references that come and go must not delete
    // them. The factory below turns counting on again for an object of its own.
    SetRefCountOn(false);
}

QString TRvOpcjeSciezki::Folder(const QString& value)
{
    if (!FResolver)
        FResolver = IPtr<THbFileNameMacroResolver>(new THbFileNameMacroResolver);
    const QString v = FResolver->ExpandFileNameValue(value);
    // Tested after the macros are expanded, so a macro that resolves to blank or to a connection
    // text also comes back without folder treatment: "a=b" stays "a=b", while "docs\in" goes on to
    // become "docs/in/".
    if (v.trimmed().isEmpty() || v.contains(u'=') || v.contains(u';'))
        return v;
    QString path = FindFileCaseInsensitive(NativePath(v));
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void TRvOpcjeSciezki::AssignTo(TPersistent* dest) const
{
    // Copies the raw texts, macros included, not the resolved folders; the target makes its own
    // resolver.
    if (auto* d = dynamic_cast<TRvOpcjeSciezki*>(dest)) {
        d->FBazaDanych1 = FBazaDanych1;
        d->FBazaDanych2 = FBazaDanych2;
        d->FDokumenty = FDokumenty;
        d->FEksporty = FEksporty;
        d->FWydruki = FWydruki;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- TRvAppParametryPliki

QString TRvAppParametryPliki::GetProfilNazwa()
{
    if (IPtr<IRvAppCommandLineParams> cl = ServiceLocator::TryGetService<IRvAppCommandLineParams>()) {
        const QString name = cl->GetProfileName();
        if (!name.isEmpty())
            return name;
    }
    return TCommonParametryPliki::GetProfilNazwa();
}

// Must run before any expansion that may use %RV_APP_DOCUMENTS%. Without registered folder options
// that macro is not touched here.
void TRvAppParametryPliki::Przygotuj()
{
    PrepareAll();
    // The documents folder may change between calls: defined anew each time.
    if (IPtr<IRvOpcjeSciezki> s = ServiceLocator::TryGetService<IRvOpcjeSciezki>())
        Resolver()->DefineMacro(QStringLiteral("%RV_APP_DOCUMENTS%"), s->FolderDokumenty());
}

QString TRvAppParametryPliki::Plik(const QString& name)
{
    Przygotuj();
    return ExpandFile(name);
}

QString TRvAppParametryPliki::DoRozwin(const QString& value)
{
    Przygotuj();
    return Resolver()->ExpandNameValue(value);
}

QString TRvAppParametryPliki::GetPlikNazwaRvIni()
{
    // The profile folder's macro is defined here too, so the name does not
    // depend on which call came first; the folder options stay untouched.
    PrepareFolderProfilAplikacji();
    return ExpandFile(QStringLiteral("%APP_PROFILE%\\rv.ini"));
}

// ---------------------------------------------------------------- TRvAppSessionTempDir

TRvAppSessionTempDir::~TRvAppSessionTempDir()
{
    // An exception leaving a destructor would end the program, so a failed clean-up is swallowed.
    try {
        RemoveDir();
    } catch (...) {
    }
}

QString TRvAppSessionTempDir::GetDir()
{
    // FTempDir doubles as the "already made" mark, which keeps the name the same until RemoveDir
    // clears it.
    if (!FTempDir.isEmpty())
        return FTempDir;
    const QString temp = SpecialFolderPath(THbSpecialFolder::Temp);
    const QString sub = GetTempSubDir(true, false);
    // FUnique is kept apart from the returned path because it is what gets deleted. With "/tmp",
    // "~Hb1" and the suffix "a", FUnique is "/tmp/~Hb1" and the result "/tmp/~Hb1/a/".
    FUnique = temp + u'/' + sub;
    QString dir = FUnique + u'/';
    if (IPtr<IRvAppCommandLineParams> cl = ServiceLocator::TryGetService<IRvAppCommandLineParams>()) {
        // One folder name only: the command line never leads out of the run's folder.
        const QString suffix = cl->GetTempDirSuffix();
        if (!suffix.isEmpty() && !suffix.contains(u'/') && !suffix.contains(u'\\') && suffix != u"." &&
            suffix != u"..")
            dir += suffix + u'/';
    }
    FTempDir = dir;
    return FTempDir;
}

void TRvAppSessionTempDir::RemoveDir()
{
    // The test is essential: a QDir on an empty path means the current directory, which would then
    // be wiped.
    if (!FUnique.isEmpty())
        QDir(FUnique).removeRecursively();
    FUnique.clear();
    FTempDir.clear();
}

void RegisterRvOpcjeObjTypes()
{
    // The default of -1 repeats the initial value of FWybrany; keep the two equal. Zestawy is
    // stored through its comma text, not as a list.
    ClassRegistrar<TRvOpcjeJezyki>()
        .Property<int32_t>("Wybrany", &TRvOpcjeJezyki::Wybrany, &TRvOpcjeJezyki::SetWybrany)
        .Default(Variant(-1))
        .Property<QString>("Zestawy", &TRvOpcjeJezyki::ZestawyText, &TRvOpcjeJezyki::SetZestawyText);
    ClassRegistrar<TRvOpcjeSciezki>()
        .Property<QString>("BazaDanych1", &TRvOpcjeSciezki::BazaDanych1, &TRvOpcjeSciezki::SetBazaDanych1)
        .Property<QString>("BazaDanych2", &TRvOpcjeSciezki::BazaDanych2, &TRvOpcjeSciezki::SetBazaDanych2)
        .Property<QString>("Dokumenty", &TRvOpcjeSciezki::Dokumenty, &TRvOpcjeSciezki::SetDokumenty)
        .Property<QString>("Eksporty", &TRvOpcjeSciezki::Eksporty, &TRvOpcjeSciezki::SetEksporty)
        .Property<QString>("Wydruki", &TRvOpcjeSciezki::Wydruki, &TRvOpcjeSciezki::SetWydruki);
    RegisterClass(TRvOpcjeJezyki::StaticClass());
    RegisterClass(TRvOpcjeSciezki::StaticClass());
}

void RegisterRvAppParametryJezyki()
{
    GlobalContainer().RegisterFactory<IRvAppParametryJezyki>([] {
        auto* j = new TRvOpcjeJezyki;
        // Holds the new object before the repository is touched. The stored options are copied
        // into it, so the receiver does not share the repository's object.
        IPtr<IRvAppParametryJezyki> r(j);
        if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
            try {
                if (repo->HasOptions(RV_OPCJE_JEZYKI_PATH))
                    if (auto* stored = dynamic_cast<TRvOpcjeJezyki*>(repo->FindObject(RV_OPCJE_JEZYKI_PATH)))
                        j->Assign(stored);
            } catch (const Exception&) {
                // unreadable options: no set chosen
            }
        }
        return r;
    });
}

void RegisterRvOpcjeSciezki()
{
    GlobalContainer().RegisterFactory<IRvOpcjeSciezki>([] {
        if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
            try {
                if (repo->HasOptions(RV_OPCJE_SCIEZKI_PATH))
                    if (auto* stored = dynamic_cast<TRvOpcjeSciezki*>(repo->FindObject(RV_OPCJE_SCIEZKI_PATH)))
                        return IPtr<IRvOpcjeSciezki>(stored);
            } catch (const Exception&) {
                // unreadable options: no folders set
            }
        }
        auto* empty = new TRvOpcjeSciezki;
        // Counting goes on before the first reference is taken, so the last release frees this
        // object, which no repository owns.
        empty->SetRefCountOn(true);
        return IPtr<IRvOpcjeSciezki>(empty);
    });
}
